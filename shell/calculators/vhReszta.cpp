/*
 * Works out change by a greedy walk: DajReszte takes as many pieces of a denomination as fit,
 * moves on through NastepnyNominal and has Pozycja write each entry. The largest banknote must be
 * set beforehand; at zero or below, the difference still comes back but the breakdown stays empty.
 */
#include "shell/calculators/vhReszta.h"

#include "platform/data/FieldText.h"

#include <cmath>

namespace {

const Currency Grosz = Currency::FromRaw(100);

} // namespace

void TvhReszta::MCreate(const QString& AWalutaSkr, const QString& AWalutaSkrBilon, Currency AMaxBanknot)
{
    FWalutaSkr = AWalutaSkr;
    FWalutaSkrBilon = AWalutaSkrBilon;
    FMaxBanknot = AMaxBanknot;
}

// Counts in raw units, 10000 to one: the text of 50 holds a 5, so 500000 / 5 * 2 gives 20; 20 and
// 10 halve to 10 and 5, and 5 gives 2.
Currency TvhReszta::NastepnyNominal(Currency D)
{
    const long double raw = static_cast<long double>(D.Raw());
    const long double nastepny = FieldText::CurrToStr(D).contains(u'5') ? raw / 5.0L * 2.0L : raw / 2.0L;
    return Currency::FromRaw(static_cast<int64_t>(std::nearbyint(nastepny)));
}

QString TvhReszta::Pozycja(int64_t AIlosc, Currency ANominal) const
{
    if (ANominal >= Currency(1))
        return QStringLiteral("%1*%2%3").arg(AIlosc).arg(ANominal.Trunc()).arg(FWalutaSkr);
    // Raw units over 100 are hundredths: 0.50 is raw 5000, written as 50.
    return QStringLiteral("%1*%2%3").arg(AIlosc).arg(ANominal.Raw() / 100).arg(FWalutaSkrBilon);
}

Currency TvhReszta::DajReszte(Currency AKwDoZaplaty, Currency AKwWplacona)
{
    FJakieWartosci.clear();
    const Currency reszta = AKwWplacona - AKwDoZaplaty;
    if (reszta < Currency(0) || FMaxBanknot <= Currency(0))
        return reszta;
    QStringList pozycje;
    Currency pozostalo = reszta;
    // The smallest coin ends the breakdown, whatever remains below it.
    for (Currency nominal = FMaxBanknot; pozostalo >= Grosz && nominal >= Grosz; nominal = NastepnyNominal(nominal)) {
        const int64_t ilosc = pozostalo.Raw() / nominal.Raw();
        if (ilosc > 0) {
            pozostalo = Currency::FromRaw(pozostalo.Raw() - ilosc * nominal.Raw());
            pozycje << Pozycja(ilosc, nominal);
        }
    }
    FJakieWartosci = pozycje.join(u';');
    return reszta;
}

void TvhReszta::PodajReszte(Currency& AWynik, QString& JakieWartosci, Currency AKwDoZaplaty, Currency AKwWplacona)
{
    AWynik = DajReszte(AKwDoZaplaty, AKwWplacona);
    JakieWartosci = FJakieWartosci;
}
