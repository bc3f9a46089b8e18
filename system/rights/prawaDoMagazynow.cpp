#include "system/rights/prawaDoMagazynow.h"

#include "database/vhFields.h"

#include "system/rights/PrawoDoWiersza.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/trade-stock-bookkeeping.h"

namespace {

constexpr int32_t ObiektMagazyn = 10010;

std::unique_ptr<Global::TIntList> AktywneMagazyny()
{
    TQMagazyn* magazyny = GetQMagazyn(0);
    return magazyny->GetFiltrBoolean(magazyny->AKTYWNY, true);
}

} // namespace

bool TPrawaDoMagazynow::JestPrawoDoMag(int32_t AId_Magazyn)
{
    return prawa::SprawdzWiersz(ObiektMagazyn, AId_Magazyn, false);
}

bool TPrawaDoMagazynow::JestPrawoDoWszystkich()
{
    return prawa::DlaWszystkich(*AktywneMagazyny(), [this](int32_t id) { return JestPrawoDoMag(id); });
}

bool TPrawaDoMagazynow::NieMaPrawaDoZadnego()
{
    return prawa::DlaZadnego(*AktywneMagazyny(), [this](int32_t id) { return JestPrawoDoMag(id); });
}

QString TPrawaDoMagazynow::GetMagWhere(const QString& AAliasTab)
{
    return prawa::WarunekIn(AAliasTab, QStringLiteral("ID_MAGAZYN"), *AktywneMagazyny(),
                            [this](int32_t id) { return JestPrawoDoMag(id); });
}
