#include "controls/edits/CzasEditText.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace CzasEditText {

namespace {

// Whether three characters read as a valid time hh:m0.
bool GodzinaIDziesiatkiMinut(const QString& text)
{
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
        if (size == 1)
            text.prepend(u'0');
        if (size >= 1)
            text.insert(text.size() - 2, u':');
        break;
    case dcZegar:
        if (size == 3 || size == 4)
            text.insert(size == 3 && GodzinaIDziesiatkiMinut(text) ? 2 : size - 2, u':');
        break;
    case dcZegarSekundy:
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
    wynik.Czesci = text.split(u':');
    return wynik;
}

std::optional<int64_t> Liczba(const QString& czesc)
{
    const QString text = czesc.trimmed();
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void NaZegar(TCzas& czas)
{
    czas.Godziny = std::min(czas.Godziny, OstatniaGodzinaZegara);
    czas.Minuty = std::min(czas.Minuty, OstatniaMinuta);
    czas.Sekundy = std::min(czas.Sekundy, OstatniaMinuta);
}

QString Tekst(const TCzas& czas, bool sekundy)
{
    QString text = (czas.Ujemny ? QStringLiteral("-") : QString()) + TwoDigits(czas.Godziny) + u':'
                   + TwoDigits(czas.Minuty);
    if (sekundy)
        text += u':' + TwoDigits(czas.Sekundy);
    return text;
}

QString TwoDigits(int64_t value)
{
    QString text = QString::number(value);
    if (text.size() == 1)
        text.prepend(u'0');
    return text;
}

int64_t RoundHalfEven(double value)
{
    return static_cast<int64_t>(std::nearbyint(value));
}

int StepDirection(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::KeypadModifier))
        return 0;
    if (event.key() == Qt::Key_Plus)
        return 1;
    if (event.key() == Qt::Key_Minus)
        return -1;
    return 0;
}

} // namespace CzasEditText
