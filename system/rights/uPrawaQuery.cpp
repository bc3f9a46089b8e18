#include "system/rights/uPrawaQuery.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "system/rights/ListaPraw.h"

#include <QVariantList>

namespace {

const QString KeyColumns =
    QStringLiteral("ID_O1;ID_WO1;ID_O2;ID_WO2;ID_O3;ID_WO3;ID_O4;ID_WO4;ID_O5;ID_WO5;ID_OKNA;ID_AKCJI");

} // namespace

TQueryDlaGrupy::TQueryDlaGrupy(int32_t AId_Grupa) : FId_Grupa(AId_Grupa), FPrawaQuery(std::make_unique<TvhQuery>())
{
    FPrawaQuery->SetDatabase(GlobalSystemDatabase);
    FPrawaQuery->SetTransaction(GlobalSystemTransaction);
    FPrawaQuery->CreateCache(QStringLiteral("PRAWA"), GlobalSystemDatabase);
    FPrawaQuery->SetSQL({QStringLiteral("SELECT POZWOLENIE ,ID_O1, ID_WO1 ,ID_O2, ID_WO2 ,ID_O3, ID_WO3 ,ID_O4, ID_WO4 "
                                        ",ID_O5, ID_WO5 ,ID_OKNA, ID_AKCJI FROM PRAWODOOPCJI WHERE ID_GRUPAUZYT = "
                                        ":ID_GRUPAUZYT")});
    FPrawaQuery->ParamByName(QStringLiteral("ID_GRUPAUZYT")).SetAsInteger(AId_Grupa);
}

TQueryDlaGrupy::~TQueryDlaGrupy() = default;

void TQueryDlaGrupy::getPozwolenie(const TPrawoData& APrawoData, bool& jest, bool& pozwolenie)
{
    if (!FPrawaQuery->Active()) {
        FPrawaQuery->ParamByName(QStringLiteral("ID_GRUPAUZYT")).SetAsInteger(FId_Grupa);
        FPrawaQuery->vhOpen(QString());
    }
    QVariantList key;
    for (int i = 1; i <= 5; ++i)
        key << APrawoData.GetID_O(i) << APrawoData.GetID_WO(i);
    key << APrawoData.FDef->FWindowId << APrawoData.FDef->FActionId;
    jest = FPrawaQuery->Locate(KeyColumns, key);
    pozwolenie = jest && FPrawaQuery->FieldByName(QStringLiteral("POZWOLENIE"))->AsInteger() != 0;
}

void TPrawaQuery::sprawdzPrawo(int32_t AId_Grupa, const TPrawoData& APrawoData, bool& jest, bool& pozwolenie)
{
    for (const auto& grupa : FListaQueryGrup)
        if (grupa->FId_Grupa == AId_Grupa) {
            grupa->getPozwolenie(APrawoData, jest, pozwolenie);
            return;
        }
    FListaQueryGrup.push_back(std::make_unique<TQueryDlaGrupy>(AId_Grupa));
    FListaQueryGrup.back()->getPozwolenie(APrawoData, jest, pozwolenie);
}
