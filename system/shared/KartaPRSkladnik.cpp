#include "system/shared/KartaPRSkladnik.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

// The hour-count time edit without an upper limit, as far as a work card converts through it: the text
// hh:mm (hours may run past 24) and its value in decimal hours.
namespace CzasIloscGodzin {

QString TwoDigits(int64_t value)
{
    QString text = QString::number(value);
    if (text.size() == 1)
        text.prepend(u'0');
    return text;
}

// The canonical text; empty for an empty or unreadable text. A "," (else a ".") is a decimal point of
// the hours: 1,5 is 01:30.
QString NormalizeText(QString text)
{
    if (text.isEmpty())
        return QString();
    bool dziesietnie = false;
    qsizetype i = text.indexOf(u',');
    if (i < 0)
        i = text.indexOf(u'.');
    if (i >= 0) {
        text[i] = u':';
        dziesietnie = true;
    }
    const bool ujemny = text.startsWith(u'-');
    if (ujemny)
        text.remove(0, 1);
    const qsizetype p = text.indexOf(u':');
    int32_t godziny = 0;
    if (p != 0 && !TryStrToInt(p < 0 ? text : text.left(p), godziny))
        return QString();
    int32_t minuty = 0;
    if (p >= 0 && p + 1 < text.size()) {
        QString tekstMinut = Trim(text.mid(p + 1));
        if (tekstMinut.size() == 1)
            tekstMinut += u'0';
        if (dziesietnie && tekstMinut.size() >= 5)
            tekstMinut.truncate(4);
        if (!TryStrToInt(tekstMinut, minuty))
            return QString();
        if (dziesietnie)
            minuty = static_cast<int32_t>(
                std::nearbyint(double(minuty) * 60.0 / std::pow(10.0, double(tekstMinut.size()))));
    }
    if (minuty >= 60)
        minuty = 59;
    return (ujemny ? QStringLiteral("-") : QString()) + TwoDigits(godziny) + u':' + TwoDigits(minuty);
}

// Decimal hours of a text; 0 when it cannot be read.
Currency Numeric(const QString& text)
{
    QString czas = NormalizeText(text);
    const bool ujemny = czas.startsWith(u'-');
    if (ujemny)
        czas.remove(0, 1);
    const qsizetype p = czas.indexOf(u':');
    int32_t godziny = 0;
    int32_t minuty = 0;
    if (p < 1 || !TryStrToInt(czas.left(p), godziny) || !TryStrToInt(czas.mid(p + 1), minuty))
        return Currency();
    // Minutes in sixtieths never fall on a half of the fourth decimal, so plain rounding is exact.
    const Currency wynik = Currency::FromDouble(double(godziny) + double(minuty) / 60.0);
    return ujemny ? -wynik : wynik;
}

// The text of decimal hours, minutes rounded half to even; empty when the hours do not fit the edit.
QString ValueText(Currency value)
{
    // The magnitude is taken unsigned: the lowest amount has no positive counterpart.
    const int64_t raw = value.Raw();
    const uint64_t a = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    const uint64_t scale = Currency::Scale;
    const uint64_t ulamek = (a % scale) * 60;
    uint64_t minuty = ulamek / scale;
    const uint64_t reszta = ulamek % scale;
    if (reszta * 2 > scale || (reszta * 2 == scale && minuty % 2 == 1))
        ++minuty;
    return NormalizeText((raw < 0 ? QStringLiteral("-") : QString()) + TwoDigits(static_cast<int64_t>(a / scale))
                         + u':' + TwoDigits(static_cast<int64_t>(minuty)));
}

} // namespace CzasIloscGodzin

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
        FWartoscCurr = FWartosc.isEmpty() ? Currency() : CzasIloscGodzin::Numeric(FWartosc);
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
    const QString czas = CzasIloscGodzin::ValueText(FWartoscCurr);
    return czas.isEmpty() ? QStringLiteral("0:00") : czas;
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
