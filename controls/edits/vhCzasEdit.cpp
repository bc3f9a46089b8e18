#include "controls/edits/vhCzasEdit.h"

#include "controls/edits/CzasEditText.h"
#include "controls/edits/DateEdit.h"
#include "foundation/toolbox/CzasTekst.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QKeyEvent>

#include <cmath>
#include <cstdlib>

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

// Hours, minutes and (only when they are read) seconds; a blank or unreadable part is 0.
TCzas CzytajCzesci(const TCzesciCzasu& czesci, bool sekundy)
{
    TCzas czas;
    czas.Ujemny = czesci.Ujemny;
    czas.Godziny = Liczba(czesci.Czesci.value(0)).value_or(0);
    czas.Minuty = Liczba(czesci.Czesci.value(1)).value_or(0);
    if (sekundy)
        czas.Sekundy = Liczba(czesci.Czesci.value(2).left(10)).value_or(0);
    return czas;
}

} // namespace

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
    const int64_t a = std::llabs(int64_t(seconds));
    const double hours = double(a / 3600) + double((a % 3600) / 60) / 60.0 + double(a % 60) / 3600.0;
    const Currency value = Currency::FromRaw(RoundHalfEven(hours * 10000.0));
    return seconds < 0 ? -value : value;
}

int32_t TvhCzasEdit::HoursToSeconds(Currency hours) const
{
    const int64_t raw = std::llabs(hours.Raw());
    const int64_t h = raw / Currency::Scale;
    const int64_t f = raw % Currency::Scale;
    const int64_t t = f * 3600 / 10000;
    int64_t result = h * 3600 + (t / 60) * 60;
    if (FSecondActive)
        result += t % 60;
    return static_cast<int32_t>(hours.Raw() < 0 ? -result : result);
}

TDateTime TvhCzasEdit::SecondsToDateTime(int32_t seconds)
{
    const int64_t a = std::llabs(int64_t(seconds));
    const double value = double(a / 86400) + double(a % 86400) / 86400.0;
    return seconds < 0 ? -value : value;
}

int32_t TvhCzasEdit::DateTimeToSeconds(TDateTime value)
{
    const TDateTime a(std::fabs(value.Value()));
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    a.TimePart().DecodeTime(hour, minute, second, msec);
    const double days = std::floor(a.Value());
    if (!std::isfinite(days) || days > 24855)
        return 0;
    const int64_t result = static_cast<int64_t>(days) * 86400 + hour * 3600 + minute * 60 + second;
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
        czas = CzytajCzesci(PodzielCzas(value, reguly), FSecondActive);
        NaZegar(czas);
        break;
    case rCzas:
        czas = CzytajCzesci(PodzielCzas(value, reguly), FSecondActive);
        break;
    case rIloscGodz: {
        QString text = value;
        for (const QChar separator : {u',', u'.', u':'})
            text.replace(separator, FormatSettings().DecimalSeparator);
        Currency hours;
        if (!TryStrToCurr(text, hours))
            hours = Currency(0);
        return HoursToSeconds(hours);
    }
    case rIloscSekund: {
        const TCzesciCzasu czesci = PodzielCzas(value, reguly);
        czas.Ujemny = czesci.Ujemny;
        czas.Sekundy = czesci.Czesci.size() == 1 ? Liczba(czesci.Czesci.at(0)).value_or(0) : 0;
        break;
    }
    }
    const int64_t result = czas.Godziny * 3600 + czas.Minuty * 60 + czas.Sekundy;
    return static_cast<int32_t>(czas.Ujemny ? -result : result);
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

void TvhCzasEdit::BeforeExit() {}

void TvhCzasEdit::keyPressEvent(QKeyEvent* event)
{
    if (const int step = StepDirection(*event)) {
        const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
        if (!isReadOnly() && isEnabled() && (shift == Qt::NoModifier || shift == Qt::ControlModifier)) {
            const bool ctrl = shift == Qt::ControlModifier;
            const int32_t delta = FSecondActive ? (ctrl ? 60 : 1) : (ctrl ? 3600 : 60);
            FCzas += step > 0 ? delta : -delta;
            PostHomeKey(*this);
            ShowValue();
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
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
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    BeforeExit();
    FCzas = ParseText(text());
    if (!text().isEmpty())
        setText(FormatSeconds(FCzas));
    if (OnExit)
        OnExit(this);
}
