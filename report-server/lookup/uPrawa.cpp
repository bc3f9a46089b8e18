#include "report-server/lookup/uPrawa.h"

IDMprawa* DMprawa = nullptr;

namespace Prawa {

bool JestPrawoDoAkcji(int32_t AIdOkna, int32_t AIdAkcji, bool APokazBrakPrawa, const QString& ADodatkowyTekst,
                      int32_t AIdGrupyUzytkownika)
{
    return !DMprawa || DMprawa->JestPrawoDoAkcji(AIdOkna, AIdAkcji, APokazBrakPrawa, ADodatkowyTekst, AIdGrupyUzytkownika);
}

int32_t ObiektPrawWiersza(const QString& ATableName, const QString& AParam)
{
    const QString table = ATableName.toUpper();
    if (table == QLatin1String("MIEJSCESPRZEDAZY"))
        return 10030;
    if (table == QLatin1String("MIEJSCEZAKUPU"))
        return 10040;
    if (table == QLatin1String("MAGAZYN"))
        return 10010;
    if (table == QLatin1String("GRUPAKONTRAH"))
        return 10180;
    if (table == QLatin1String("GRUPAKART"))
        return 10100;
    if (table == QLatin1String("DEFKBI")) {
        if (AParam == QLatin1String("1"))
            return 10050;
        if (AParam == QLatin1String("2"))
            return 10060;
        if (AParam == QLatin1String("3"))
            return 10070;
        if (AParam == QLatin1String("4"))
            return 10190;
    }
    return 0;
}

bool SprawdzPrawoDoWiersza(int32_t AIdO, int32_t AId, bool APokazBrakPrawa)
{
    if (!DMprawa)
        return true;
    const int32_t remembered = DMprawa->GetStanObjPraw(AIdO);
    DMprawa->SetStanObjPraw(AIdO, AId);
    bool allowed = false;
    try {
        allowed = DMprawa->JestPrawoDoAkcji(AIdO, 0, APokazBrakPrawa, QString(), -1);
    } catch (...) {
        DMprawa->SetStanObjPraw(AIdO, remembered);
        throw;
    }
    if (!allowed)
        DMprawa->SetStanObjPraw(AIdO, remembered);
    return allowed;
}

} // namespace Prawa
