/*
 * Passes rights questions on to the configuration hooks and maps dictionary tables to rights
 * object numbers. For one row, the lookup gets the number from ObiektPrawWiersza and hands it with
 * the row's id to SprawdzPrawoDoWiersza.
 */
#include "report-server/lookup/uPrawa.h"

#include "foundation/system/KonfigRaportyHooks.h"

namespace Prawa {

bool JestPrawoDoAkcji(int32_t AIdOkna, int32_t AIdAkcji, bool APokazBrakPrawa, const QString& ADodatkowyTekst,
                      int32_t AIdGrupyUzytkownika)
{
    // The hook takes the user group before the extra text, the reverse of this function's order.
    return KonfigPrawoDoAkcji(AIdOkna, AIdAkcji, APokazBrakPrawa, AIdGrupyUzytkownika, ADodatkowyTekst);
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
    // The parameter is compared as exact text: "3" gives 10070, while "03" or an empty parameter
    // falls through to 0.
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
    return KonfigPrawoDoWiersza(AIdO, AId, APokazBrakPrawa);
}

} // namespace Prawa
