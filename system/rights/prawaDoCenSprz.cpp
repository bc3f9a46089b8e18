#include "system/rights/prawaDoCenSprz.h"

#include "system/rights/PrawoDoWiersza.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/trade-stock-bookkeeping.h"

namespace {

constexpr int32_t ObiektCenaUzycie = 10110;
constexpr int32_t ObiektCenaModyfikacja = 38370;
constexpr int32_t ObiektEdycjaCenyOknoPotw = 60100;
constexpr int32_t ObiektCenyMarzyMin = 60410;

std::unique_ptr<Global::TIntList> AktywneDefCeny() { return GetQDefCeny()->GetFiltrActive(); }

} // namespace

TPrawaDoCenSprz::TPrawaDoCenSprz(bool APrawoDoModyfikacji) : FPrawoDoModyfikacji(APrawoDoModyfikacji) {}

bool TPrawaDoCenSprz::JestPrawoDoCeny(int32_t AId_DefCeny)
{
    return prawa::SprawdzWiersz(FPrawoDoModyfikacji ? ObiektCenaModyfikacja : ObiektCenaUzycie, AId_DefCeny, false);
}

bool TPrawaDoCenSprz::JestPrawoDoCenyWithOkno(int32_t AId_DefCeny)
{
    return prawa::SprawdzWiersz(ObiektCenaUzycie, AId_DefCeny, true);
}

bool TPrawaDoCenSprz::PrawoDoEdycjiCenyOknoPotw(int32_t aId_DefCeny)
{
    return prawa::SprawdzWiersz(FPrawoDoModyfikacji ? 0 : ObiektEdycjaCenyOknoPotw, aId_DefCeny, false);
}

bool TPrawaDoCenSprz::JestPrawoDoCenMarzyMinNaOknieZmianyCeny(int32_t AID_DefCeny)
{
    return prawa::SprawdzWiersz(ObiektCenyMarzyMin, AID_DefCeny, false);
}

bool TPrawaDoCenSprz::JestPrawoDoWszystkich()
{
    return prawa::DlaWszystkich(*AktywneDefCeny(), [this](int32_t id) { return JestPrawoDoCeny(id); });
}

bool TPrawaDoCenSprz::NieMaPrawaDoZadnej()
{
    return prawa::DlaZadnego(*AktywneDefCeny(), [this](int32_t id) { return JestPrawoDoCeny(id); });
}

QString TPrawaDoCenSprz::GetDefCenWhere(const QString& AAliasTab)
{
    return prawa::WarunekIn(AAliasTab, QStringLiteral("ID_DEFCENY"), *AktywneDefCeny(),
                            [this](int32_t id) { return JestPrawoDoCeny(id); });
}
