/*
 * Keeps a time as a signed 32-bit count of seconds and translates it to and from text in four
 * kinds, decimal hours and date-time values. ParseText and FormatSeconds are the two directions,
 * both steered by the kind and by whether seconds are shown. Setters and step keys change the
 * count and rewrite the text from it, while typed text is read only when the focus leaves. That
 * reading takes what is displayed, so whatever the current kind leaves out of the text is gone
 * from the count afterwards. Sums run in 64 bits and are compared with the limit before they are
 * narrowed.
 */
#include "controls/edits/vhCzasEdit.h"

#include "controls/edits/CzasEditText.h"
#include "controls/edits/DateEdit.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/CzasTekst.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace CzasEditText;
using namespace CzasTekst;
using namespace vhCzasEdit;

namespace {

QString CurrToStr(Currency value)
{
    QString text = value.ToDecimalText();
    text.replace(u'.', FormatSettings().DecimalSeparator);
    return text;
}

// 2147483647 seconds is 596523:14:07. The same bound holds for both signs, so a checked magnitude
// can be negated without leaving 32 bits.
constexpr int64_t MaksSekund = std::numeric_limits<int32_t>::max();

// The number of a part of the text; 0 when it is blank or unreadable. Digits too many for any number are
// a time out of range.
int64_t Czesc(const QString& czesc, const QString& tekst)
{
    if (const std::optional<int64_t> liczba = Liczba(czesc))
        return *liczba;
    const QString cyfry = czesc.trimmed();
    if (!cyfry.isEmpty() && std::all_of(cyfry.begin(), cyfry.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw ECzasPozaZakresem(tekst);
    return 0;
}

// Hours, minutes and (only when they are read) seconds; a blank or unreadable part is 0.
TCzas CzytajCzesci(const TCzesciCzasu& czesci, bool sekundy, const QString& tekst)
{
    TCzas czas;
    czas.Ujemny = czesci.Ujemny;
    // value() returns an empty string for a part the text does not have, and Czesc turns that into
    // 0.
    czas.Godziny = Czesc(czesci.Czesci.value(0), tekst);
    czas.Minuty = Czesc(czesci.Czesci.value(1), tekst);
    if (sekundy)
        czas.Sekundy = Czesc(czesci.Czesci.value(2).left(10), tekst);
    return czas;
}

// The seconds of a time; each part is checked before it is multiplied, so that nothing overflows.
int32_t Sekundy(const TCzas& czas, const QString& tekst)
{
    // The largest hours that pass, 596523, make 2147482800 seconds, so each product stays within
    // the limit and the sum fits 64 bits. 596523:14:08 passes here and is refused only by the test
    // of the sum.
    if (czas.Godziny > MaksSekund / 3600 || czas.Minuty > MaksSekund / 60 || czas.Sekundy > MaksSekund)
        throw ECzasPozaZakresem(tekst);
    const int64_t wynik = czas.Godziny * 3600 + czas.Minuty * 60 + czas.Sekundy;
    if (wynik > MaksSekund)
        throw ECzasPozaZakresem(tekst);
    return static_cast<int32_t>(czas.Ujemny ? -wynik : wynik);
}

} // namespace

ECzasPozaZakresem::ECzasPozaZakresem(const QString& aCzas)
    : ERangeError(QStringLiteral("Czas %1 jest poza zakresem: najwyżej 596523:14:07 godzin.").arg(aCzas))
{
}

TvhCzasEdit::TvhCzasEdit(QWidget* parent) : QLineEdit(parent)
{
    ShowValue();
}

void TvhCzasEdit::SetRodzajCzasu(TvhRodzaj value)
{
    if (value == FRodzajCzasu)
        return;
    FRodzajCzasu = value;
    ShowValue();
}

void TvhCzasEdit::SetSecondActive(bool value)
{
    if (value == FSecondActive)
        return;
    FSecondActive = value;
    ShowValue();
}

void TvhCzasEdit::SetCzas(int32_t value)
{
    FCzas = value;
    ShowValue();
}

void TvhCzasEdit::ShowValue()
{
    setText(FormatSeconds(FCzas));
}

Currency TvhCzasEdit::SecondsToHours(int32_t seconds)
{
    // Widened before the sign is dropped, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const int64_t a = std::llabs(int64_t(seconds));
    const double hours = double(a / 3600) + double((a % 3600) / 60) / 60.0 + double(a % 60) / 3600.0;
    // The amount counts ten-thousandths of an hour: 100 seconds are 0.02777... hours, 277.8
    // ten-thousandths, rounded to 278, so 0.0278.
    const Currency value = Currency::FromRaw(RoundHalfEven(hours * 10000.0));
    return seconds < 0 ? -value : value;
}

int32_t TvhCzasEdit::HoursToSeconds(Currency hours) const
{
    const int64_t raw = std::llabs(hours.Raw());
    const int64_t h = raw / Currency::Scale;
    const int64_t f = raw % Currency::Scale;
    const int64_t t = f * 3600 / 10000;
    // Without seconds the fraction is cut down to whole minutes, not rounded. For 1.51 hours f is
    // 5100 and t is 1836, so the result is 5400 seconds (1:30), or 5436 when seconds are active.
    int64_t result = h * 3600 + (t / 60) * 60;
    if (FSecondActive)
        result += t % 60;
    if (result > MaksSekund)
        throw ECzasPozaZakresem(CurrToStr(hours));
    return static_cast<int32_t>(hours.Raw() < 0 ? -result : result);
}

TDateTime TvhCzasEdit::SecondsToDateTime(int32_t seconds)
{
    const int64_t a = std::llabs(int64_t(seconds));
    // Built from the magnitude and then negated as a whole, so -129600 seconds become -1.5 days.
    // DateTimeToSeconds mirrors this by working on the absolute value.
    const double value = double(a / 86400) + double(a % 86400) / 86400.0;
    return seconds < 0 ? -value : value;
}

int32_t TvhCzasEdit::DateTimeToSeconds(TDateTime value)
{
    const TDateTime a(std::fabs(value.Value()));
    // Not a number converts to nothing; the days are compared before the time of day is taken or anything is
    // converted: a double of any size may come.
    if (std::isnan(a.Value()))
        return 0;
    const double days = std::floor(a.Value());
    // The limit is 24855 whole days. That last day fits only up to 3:14:07, which the second test,
    // on the full sum, decides.
    if (days > double(MaksSekund / 86400))
        throw ECzasPozaZakresem(std::isinf(days) ? QString::number(value.Value())
                                                 : QStringLiteral("%1:00:00").arg(days * 24, 0, 'f', 0));
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    a.TimePart().DecodeTime(hour, minute, second, msec);
    const int64_t result = static_cast<int64_t>(days) * 86400 + hour * 3600 + minute * 60 + second;
    if (result > MaksSekund)
        throw ECzasPozaZakresem(QStringLiteral("%1:%2:%3")
                                    .arg(days * 24 + hour, 0, 'f', 0)
                                    .arg(minute, 2, 10, QLatin1Char('0'))
                                    .arg(second, 2, 10, QLatin1Char('0')));
    return static_cast<int32_t>(value.Value() < 0 ? -result : result);
}

int32_t TvhCzasEdit::ParseText(const QString& value) const
{
    // Here "," and "." are colons as well, and a clock reads its digits as h:mm or h:mm:ss.
    TRegulyCzytania reguly;
    TCzas czas;
    switch (FRodzajCzasu) {
    case rCzas24h:
        reguly.BezZnaku = true;
        reguly.Dzielenie = dcZegarSekundy;
        czas = CzytajCzesci(PodzielCzas(value, reguly), FSecondActive, value);
        NaZegar(czas);
        break;
    case rCzas:
        czas = CzytajCzesci(PodzielCzas(value, reguly), FSecondActive, value);
        break;
    case rIloscGodz: {
        // All three marks become the decimal separator, so "1:5" means 1.5 hours here, 5400
        // seconds, and not one hour and five minutes.
        QString text = value;
        for (const QChar separator : {u',', u'.', u':'})
            text.replace(separator, FormatSettings().DecimalSeparator);
        Currency hours;
        if (TryStrToCurr(text, hours))
            return HoursToSeconds(hours);
        // A number too large for an amount is still a number, and out of range.
        bool number = false;
        QLocale::c().toDouble(QString(text).replace(FormatSettings().DecimalSeparator, u'.'), &number);
        if (number)
            throw ECzasPozaZakresem(value);
        return 0;
    }
    case rIloscSekund: {
        const TCzesciCzasu czesci = PodzielCzas(value, reguly);
        czas.Ujemny = czesci.Ujemny;
        // Only a text that stays in one piece is a count of seconds; one that splits into several
        // parts gives 0.
        czas.Sekundy = czesci.Czesci.size() == 1 ? Czesc(czesci.Czesci.at(0), value) : 0;
        break;
    }
    }
    return Sekundy(czas, value);
}

QString TvhCzasEdit::FormatSeconds(int32_t seconds) const
{
    const int64_t a = std::llabs(int64_t(seconds));
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    switch (FRodzajCzasu) {
    case rCzas24h:
    case rCzas: {
        // A time of day shows no sign and no whole days.
        const bool zegar = FRodzajCzasu == rCzas24h;
        // A count of 90000 seconds (25 hours) is shown on the clock as 1:00, while FCzas itself
        // stays 90000 until the text is read back.
        const int64_t shown = zegar ? a % 86400 : a;
        TCzas czas;
        czas.Ujemny = !zegar && seconds < 0;
        czas.Godziny = shown / 3600;
        czas.Minuty = (shown % 3600) / 60;
        czas.Sekundy = shown % 60;
        return Tekst(czas, FSecondActive);
    }
    case rIloscGodz:
        return sign + CurrToStr(SecondsToHours(static_cast<int32_t>(a)));
    case rIloscSekund:
        return sign + QString::number(a);
    }
    return {};
}

// Empty hook for subclasses. It runs before the text is read, so a text it changes is the one that
// gets parsed.
void TvhCzasEdit::BeforeExit() {}

void TvhCzasEdit::keyPressEvent(QKeyEvent* event)
{
    if (const int step = StepDirection(*event)) {
        // The keypad flag is removed so that step keys on the keypad count as unmodified. With
        // other modifiers, or in a read-only edit, the key is still swallowed but changes nothing.
        const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
        if (!isReadOnly() && isEnabled() && (shift == Qt::NoModifier || shift == Qt::ControlModifier)) {
            const bool ctrl = shift == Qt::ControlModifier;
            // A step is a minute, or an hour with Ctrl; with seconds shown it is a second, or a
            // minute with Ctrl. It starts from FCzas, so text typed but not yet read is
            // overwritten.
            const int32_t delta = FSecondActive ? (ctrl ? 60 : 1) : (ctrl ? 3600 : 60);
            const int64_t stepped = int64_t(FCzas) + (step > 0 ? delta : -delta);
            // At the end of the range the key does nothing.
            if (std::llabs(stepped) <= MaksSekund) {
                FCzas = static_cast<int32_t>(stepped);
                PostHomeKey(*this);
                ShowValue();
            }
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only printable characters are filtered. Control characters such as Backspace go on to
    // QLineEdit, and pasted text is not checked here, so ParseText has to cope with any text.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        const QChar c = typed.at(0);
        if (!c.isDigit() && c != u'-' && c != u',' && c != u'.' && c != u':') {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TvhCzasEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a popup is not leaving: the text stays unread and OnExit is not
    // called.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    BeforeExit();
    try {
        FCzas = ParseText(text());
    } catch (const ECzasPozaZakresem& error) {
        // The value stays as it was and the text as typed, for the person to put right.
        Inf(error.Message(), 100);
        selectAll();
        // The focus is still moving during this event, so it is taken back from the event loop.
        // With this as the context, the call is dropped if the edit is destroyed first. OnExit is
        // skipped on this path.
        QTimer::singleShot(0, this, [this] { setFocus(); });
        return;
    }
    // An emptied edit stays blank instead of showing a zero time, although FCzas has been set from
    // the empty text.
    if (!text().isEmpty())
        setText(FormatSeconds(FCzas));
    if (OnExit)
        OnExit(this);
}
