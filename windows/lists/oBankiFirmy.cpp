/*
 * Fills a read-only browse window with bank accounts joined to their banks. The constructor only
 * prepares the form, while Mcreate builds the query, opens it and refreshes the grid, so there are
 * no rows to show before Mcreate has run.
 */
#include "windows/lists/oBankiFirmy.h"

#include "controls/buttons/vhMenuPanel.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "tables/generated/Registry.h"

TfBankiFirmy::TfBankiFirmy(QWidget* AOwner) : TfRE_formaBazyProsta(AOwner)
{
    FormCreate();
}

void TfBankiFirmy::FormCreate()
{
    setWindowTitle(QStringLiteral("Banki firmy"));
    WylaczEdycje(true, true);
    P_przyciski()->SetMenuOrderSet(true);
}

void TfBankiFirmy::Mcreate(bool Dictionary)
{
    SetWindowId(kWindowId);
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    TvhQuery& main = *QueryMain();
    main.SqlSet(QStringLiteral("dk.id_defkbi,dk.nazwa as NazwaD,dk.KontoBankowe,BN.Nazwa as NazwaB"),
                QStringLiteral("DEFKBI DK join Bank BN on BN.id_Bank = DK.id_bank"),
                QStringLiteral("DK.TYPKBI = 2 and DK.Aktywny = 1"));
    main.SetIdColumns(QStringLiteral("Id_DEFKBI"));
    TField* bank = main.AddField(tables::DefId_T_BANK, QStringLiteral("NAZWA"), QStringLiteral("BN"));
    // Both joined tables have a column NAZWA, which the select list renames to NazwaB and NazwaD.
    // Each field has to carry the alias of its own column, or the two names could not be told
    // apart.
    bank->SetFieldName(QStringLiteral("NazwaB"));
    bank->SetDisplayLabel(QStringLiteral("Nazwa banku"));
    main.AddField(tables::DefId_T_DEFKBI, QStringLiteral("ID_DEFKBI"), QStringLiteral("DK"));
    TField* konto = main.AddField(tables::DefId_T_DEFKBI, QStringLiteral("NAZWA"), QStringLiteral("DK"));
    konto->SetFieldName(QStringLiteral("NazwaD"));
    konto->SetDisplayLabel(QStringLiteral("Nazwa konta"));
    main.AddField(tables::DefId_T_DEFKBI, QStringLiteral("KONTOBANKOWE"), QStringLiteral("DK"))
        ->SetDisplayLabel(QStringLiteral("Nr konta"));
    // Set before vhOpen, so that the query is already tied to the company's transaction when it
    // opens.
    main.SetTransaction(GlobalFirmaTransaction);
    main.vhOpen(QString());
    RefreshGrid();
    PlikDoDruku = &main;
}
