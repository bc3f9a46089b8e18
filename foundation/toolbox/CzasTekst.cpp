/*
 * Turns typed time texts into hours and minutes, converts these to and from decimal hours, and
 * writes them back as text. PodzielCzas brings every accepted spelling to parts split at colons,
 * CzytajGodzinyMinuty reads the parts as numbers, and CzytajCzas joins both and limits the
 * minutes. Text that cannot be read travels back as an empty optional.
 */
#include "foundation/toolbox/CzasTekst.h"

#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CzasTekst {

namespace {

// Whether three characters read as a valid time hh:m0.
bool GodzinaIDziesiatkiMinut(const QString& text)
{
    // "123" gives 12 and 3 and passes; "730" gives 73, which is no hour, and fails.
    const auto hours = Liczba(text.left(2));
    const auto tens = Liczba(text.mid(2));
    return hours && tens && *hours <= OstatniaGodzinaZegara && *tens <= 5;
}

QString WstawDwukropki(QString text, TDzielenieCyfr dzielenie)
{
    const qsizetype size = text.size();
    switch (dzielenie) {
    case dcBrak:
        break;
    case dcMinutyOdKonca:
        // "5" becomes "05" and then ":05", whose empty hours are later read as 0.
        if (size == 1)
            text.prepend(u'0');
        if (size >= 1)
            text.insert(text.size() - 2, u':');
        break;
    case dcZegar:
        // "123" is cut to "12:3", and the lone 3 is later read as 30 minutes; "730" is cut to
        // "7:30".
        if (size == 3 || size == 4)
            text.insert(size == 3 && GodzinaIDziesiatkiMinut(text) ? 2 : size - 2, u':');
        break;
    case dcZegarSekundy:
        // The colon before the minutes goes in first: "12345" becomes "1:2345". The next step
        // measures the grown text again and makes it "1:23:45".
        if (size >= 5)
            text.insert(size - 4, u':');
        if (size >= 3)
            text.insert(text.size() - 2, u':');
        break;
    }
    return text;
}

} // namespace

TCzesciCzasu PodzielCzas(QString text, const TRegulyCzytania& reguly)
{
    TCzesciCzasu wynik;
    if (reguly.UlamekGodziny) {
        qsizetype separator = text.indexOf(u',');
        if (separator < 0)
            separator = text.indexOf(u'.');
        // The fraction flag is set only when a separator was found, so "7:30" typed with a colon
        // keeps its plain minutes.
        if (separator >= 0) {
            text[separator] = u':';
            wynik.UlamekGodziny = true;
        }
    } else {
        text.replace(u',', u':');
        text.replace(u'.', u':');
    }
    if (reguly.BezZnaku) {
        text.remove(u'-');
    } else if (text.startsWith(u'-')) {
        wynik.Ujemny = true;
        text.remove(0, 1);
    }
    if (!text.contains(u':'))
        text = WstawDwukropki(text, reguly.Dzielenie);
    // Splitting an empty text still gives one empty part, so the first part exists for
    // CzytajGodzinyMinuty.
    wynik.Czesci = text.split(u':');
    return wynik;
}

std::optional<int64_t> Liczba(const QString& czesc)
{
    const QString text = czesc.trimmed();
    if (text.isEmpty() || !Global::IsDigitsOnly(text))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Digits too many for 64 bits give no number.
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<TCzas> CzytajGodzinyMinuty(const TCzesciCzasu& czesci)
{
    if (czesci.Czesci.size() > 2)
        return std::nullopt;
    TCzas czas;
    czas.Ujemny = czesci.Ujemny;
    const QString& godziny = czesci.Czesci.at(0);
    // Empty hours count as 0 only when a colon was there; a wholly empty text is refused.
    const auto h = godziny.isEmpty() && czesci.Czesci.size() == 2 ? std::optional<int64_t>(0) : Liczba(godziny);
    if (!h)
        return std::nullopt;
    czas.Godziny = *h;
    if (czesci.Czesci.size() < 2 || czesci.Czesci.at(1).isEmpty())
        return czas;
    QString minuty = czesci.Czesci.at(1).trimmed();
    // A lone digit is tens: 12:3 is 12:30, 1,5 is an hour and a half.
    if (minuty.size() == 1)
        minuty.append(u'0');
    // Decimals beyond four are cut: "1,33333" keeps 3333, and 3333 * 60 / 10000 = 19.998 rounds to
    // 20 minutes.
    if (czesci.UlamekGodziny && minuty.size() >= 5)
        minuty.truncate(4);
    const auto m = Liczba(minuty);
    if (!m)
        return std::nullopt;
    czas.Minuty = czesci.UlamekGodziny ? RoundHalfEven(double(*m) * 60.0 / std::pow(10.0, double(minuty.size()))) : *m;
    return czas;
}

std::optional<TCzas> CzytajCzas(const QString& text, const TRegulyCzytania& reguly)
{
    auto czas = CzytajGodzinyMinuty(PodzielCzas(text, reguly));
    // This also catches a fraction rounded up to a full hour: ",9999" gives 59.994, rounded to 60,
    // and ends as 59.
    if (czas)
        czas->Minuty = std::min(czas->Minuty, OstatniaMinuta);
    return czas;
}

std::optional<Currency> GodzinyDziesietne(const TCzas& czas)
{
    // Keeps the hours times Scale within 64 bits.
    if (czas.Godziny >= std::numeric_limits<int64_t>::max() / Currency::Scale)
        return std::nullopt;
    const Currency value = RoundToDigits(double(czas.Godziny) + double(czas.Minuty) / 60.0, 4);
    return czas.Ujemny ? -value : value;
}

TCzas CzasZGodzin(Currency godziny)
{
    // Whole numbers throughout: the magnitude is taken unsigned, as the lowest amount has no positive counterpart.
    const int64_t raw = godziny.Raw();
    const uint64_t a = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    const uint64_t scale = Currency::Scale;
    const uint64_t ulamek = (a % scale) * 60;
    uint64_t minuty = ulamek / scale;
    const uint64_t reszta = ulamek % scale;
    // A half goes to the even minute: 0.025 hours is 1.5 minutes and gives 2, 0.075 is 4.5 and
    // gives 4.
    if (reszta * 2 > scale || (reszta * 2 == scale && minuty % 2 == 1))
        ++minuty;
    TCzas czas;
    czas.Ujemny = raw < 0;
    czas.Godziny = static_cast<int64_t>(a / scale);
    // 0.9999 hours rounds to 60 minutes, which becomes 59 instead of carrying into the hours.
    czas.Minuty = std::min(static_cast<int64_t>(minuty), OstatniaMinuta);
    return czas;
}

void NaZegar(TCzas& czas)
{
    czas.Godziny = std::min(czas.Godziny, OstatniaGodzinaZegara);
    czas.Minuty = std::min(czas.Minuty, OstatniaMinuta);
    czas.Sekundy = std::min(czas.Sekundy, OstatniaMinuta);
}

QString Tekst(const TCzas& czas, bool sekundy)
{
    QString text = (czas.Ujemny ? QStringLiteral("-") : QString()) + Global::TwoDigits(czas.Godziny) + u':'
                   + Global::TwoDigits(czas.Minuty);
    if (sekundy)
        text += u':' + Global::TwoDigits(czas.Sekundy);
    return text;
}

int64_t RoundHalfEven(double value)
{
    // std::nearbyint follows the current rounding mode, which is half to even unless a program
    // changes it.
    return static_cast<int64_t>(std::nearbyint(value));
}

Currency RoundToDigits(double x, int n)
{
    // Fifteen significant digits drop binary noise such as 0.30000000000000004.
    const double significant = QString::number(x, 'g', 15).toDouble();
    QString text = QString::number(significant, 'f', 15);
    text.truncate(x < 0 ? 17 : 16);
    if (text.endsWith(u'0') || text.endsWith(u'5')) {
        // The unit is the text with its digits zeroed and the last set to 1. For 2.5 it is
        // 0.00000000000001, so rounding to 0 decimals gives 3. A minus sign is kept, so negative
        // values move away from zero.
        QString unit = text;
        for (QChar& c : unit) {
            if (c.isDigit())
                c = u'0';
        }
        unit[unit.size() - 1] = u'1';
        x += unit.toDouble();
    }
    return Currency::FromDecimalText(QString::number(x, 'f', n));
}

} // namespace CzasTekst
