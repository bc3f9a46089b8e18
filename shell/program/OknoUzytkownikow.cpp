/*
 * Sets up the browse window over the UZYTKOWNIK table of the system database: the constructor
 * gives the title, and Mcreate ties the main query to its table, key, editor and rights before the
 * first read.
 */
#include "shell/program/OknoUzytkownikow.h"

#include "database/joinMaker.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "system/config/Konfiguracja.h"
#include "system/session/ui/oUzytkownicyEd.h"
#include "tables/generated/Registry.h"

namespace {

TfRE_formaBazyProsta* OknoUzytkownikow = nullptr;

} // namespace

TfUzytkownicy::TfUzytkownicy(QWidget* AOwner) : TfRE_FORMABAZYINFOSZCZEG(AOwner)
{
    setWindowTitle(QStringLiteral("Użytkownicy"));
}

void TfUzytkownicy::Mcreate(bool Dictionary)
{
    SetWindowId(kWindowId);
    TfRE_FORMABAZYINFOSZCZEG::Mcreate(Dictionary);
    TvhQuery& main = *QueryMain();
    PlikDoDruku = &main;
    DMedycjaClass = [] { return std::make_unique<TDMuzytkownikEd>(); };
    POknoMDI = &OknoUzytkownikow;
    // A null Konfig gives false, so the window then opens as it does for a user who is not an
    // administrator.
    const bool admin = Konfig && Konfig->AktUserAdmin();
    WylaczEdycje(!admin, false);
    // Accounts are made inactive, never deleted: the register and the documents keep pointing at them.
    AD_Usun->setEnabled(false);
    AD_Usun->setVisible(false);
    main.SetPrimaryTableName(QStringLiteral("UZYTKOWNIK"));
    main.SetIdColumns(QStringLiteral("ID_UZYTKOWNIK"));
    main.SetDatabase(GlobalSystemDatabase);
    main.SetTransaction(GlobalSystemTransaction);
    // The title set in the constructor is read here, and the alias U must match the one in the
    // active filter and in the sort order below.
    auto master = std::make_unique<TJoinTable>(tables::DefId_T_systemdb_UZYTKOWNIK, windowTitle(), QStringLiteral("U"),
                                               QStringLiteral("ID_UZYTKOWNIK;LOGIN;NAZWISKOIMIE;AKTYWNY;OSTLOGOWANIE"),
                                               QStringLiteral("ID_UZYTKOWNIK"), QString(), jtMaster);
    master->ReqiredColumns = QStringLiteral("ID_UZYTKOWNIK;LOGIN");
    SetJoinTable(std::move(master));
    EnableFiltrColActive(QStringLiteral("U"), QStringLiteral("AKTYWNY"));
    main.SetSqlOrderBy(QStringLiteral("U.LOGIN"));
    // The table, key, database, transaction, joins and order are set above this line, because the
    // first read uses them.
    main.vhOpen(QString());
    RefreshGrid();
    if (FMarkEnable == meEnable)
        PrepareMark(&main);
}
