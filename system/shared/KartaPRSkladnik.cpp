#include "system/shared/KartaPRSkladnik.h"

#include "foundation/toolbox/CzasTekst.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// A work card's time keeps its hours in a 32-bit integer: more is no time of it.
bool GodzinyKarty(const CzasTekst::TCzas& czas)
{
    return czas.Godziny <= std::numeric_limits<int32_t>::max();
}

// Decimal hours of a time read as the hour-count time edit without an upper limit reads it; 0 when the text
// cannot be read.
Currency GodzinyZTekstu(const QString& text)
{
    const auto czas = CzasTekst::CzytajCzas(text, CzasTekst::RegulyIlosciGodzin);
    const auto godziny = czas && GodzinyKarty(*czas) ? CzasTekst::GodzinyDziesietne(*czas) : std::nullopt;
    return godziny ? *godziny : Currency();
}

// A typed amount: the thousand separators dropped, "." taken as the decimal separator; the value is
// left alone when the text is no amount.
bool CzytajKwote(QString text, Currency& value)
{
    const TFormatSettings& ustawienia = FormatSettings();
    if (!ustawienia.ThousandSeparator.isNull())
        text.remove(ustawienia.ThousandSeparator);
    text.replace(u'.', ustawienia.DecimalSeparator);
    Currency wynik;
    if (!TryStrToCurr(text, wynik))
        return false;
    value = wynik;
    return true;
}

// A copy with every "." made a "-", and the number of dots replaced.
int KropkiNaMyslniki(const QString& text, QString& kopia)
{
    kopia = text;
    const int ile = int(kopia.count(u'.'));
    kopia.replace(u'.', u'-');
    return ile;
}

QString TekstDnia(TDateTime value)
{
    return FieldText::CurrToStr(Currency(static_cast<int64_t>(std::trunc(value.Value()))));
}

} // namespace

void TKartaPR_skladnik::SetWartosc(const QString& value)
{
    FWartosc = value;
    switch (typ) {
    case typBrak:
        FWartoscCurr = Currency();
        break;
    case typKwota:
        if (FWartosc.isEmpty())
            FWartoscCurr = Currency();
        else
            CzytajKwote(FWartosc, FWartoscCurr);
        break;
    case typData:
        CzytajDate();
        break;
    case typCzas:
        FWartoscCurr = FWartosc.isEmpty() ? Currency() : GodzinyZTekstu(FWartosc);
        break;
    default:
        break;
    }
}

// A written date ("2024-05-31", "31.05.2024") is kept as its day number, text and value alike; any other
// text is a day number already.
void TKartaPR_skladnik::CzytajDate()
{
    if (FWartosc.isEmpty()) {
        FWartoscCurr = Currency();
        return;
    }
    QString kopia;
    const int kropek = KropkiNaMyslniki(FWartosc, kopia);
    if (FWartosc.indexOf(u'-') > 0 || kropek > 1) {
        TDateTime dzien;
        if (!TryStrToDate(kopia, dzien))
            dzien = TDateTime();
        SetWartosc(TekstDnia(dzien));
        return;
    }
    CzytajKwote(FWartosc, FWartoscCurr);
}

void TKartaPR_skladnik::SetWartoscCurr(Currency value)
{
    FWartoscCurr = value;
    FWartosc = FieldText::CurrToStr(value);
}

void TKartaPR_skladnik::PodsumujKoszty()
{
    if (!FRozdzielacNaKoszty || !ListaKosztow)
        return;
    Currency suma;
    for (const TPozycjaKosztow& k : *ListaKosztow)
        suma += Global::StrToCurrNoThousands(k.Skladnik->Wartosc());
    SetWartosc(FieldText::CurrToStr(suma));
}

void TKartaPR_skladnik::PrzepiszZ(const TKartaPR_skladnik& aSkl)
{
    Kod = aSkl.Kod;
    wzor = aSkl.wzor;
    wzorP = aSkl.wzorP;
    WzorPlik = aSkl.WzorPlik;
    Liczyc = aSkl.Liczyc;
    Wymuszony = aSkl.Wymuszony;
    Nazwa = aSkl.Nazwa;
    IdKartaPR_Skladnik = aSkl.IdKartaPR_Skladnik;
    Przepisywac = aSkl.Przepisywac;
    NieLicz = aSkl.NieLicz;
}

QString TKartaPR_skladnik::DajCzas() const
{
    const CzasTekst::TCzas czas = CzasTekst::CzasZGodzin(FWartoscCurr);
    return GodzinyKarty(czas) ? CzasTekst::Tekst(czas) : QStringLiteral("0:00");
}

QString TKartaPR_skladnik::DajDate()
{
    if (FWartosc.isEmpty() && FWartoscCurr == Currency())
        return QString();
    bool zapisanaData = FWartosc.indexOf(u'.') > 0 && FWartosc.indexOf(u'-') > 0;
    QString kopia;
    const int kropek = KropkiNaMyslniki(FWartosc, kopia);
    if (FWartoscCurr == Currency() && kropek < 2) {
        if (CzytajKwote(FWartosc, FWartoscCurr))
            zapisanaData = false;
    }
    TDateTime dzien(FWartoscCurr.ToDouble());
    if (!FWartosc.isEmpty() && zapisanaData && !TryStrToDate(kopia, dzien))
        dzien = TDateTime();
    const QString wynik = DateToStr(dzien);
    SetWartosc(TekstDnia(dzien));
    return wynik;
}
