#include "controls/edits/vhCzasEdit.h"

#include "controls/edits/CzasEdit.h"
#include "controls/edits/DateEdit.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QKeyEvent>

#include <cmath>
#include <cstdlib>

using CzasEditText::TwoDigits;
using namespace vhCzasEdit;

namespace {

// 0 for a blank or unreadable part.
int64_t TextToInt(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? value : 0;
}

QString CurrToStr(Currency value)
{
    QString text = value.ToDecimalText();
    text.replace(u'.', FormatSettings().DecimalSeparator);
    return text;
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
    const Currency value = Currency::FromRaw(CzasEditText::RoundHalfEven(hours * 10000.0));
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
    QString text = value;
    text.replace(u',', u':');
    text.replace(u'.', u':');
    int64_t result = 0;
    switch (FRodzajCzasu) {
    case rCzas24h: {
        text.remove(u'-');
        if (text.isEmpty())
            return 0;
        if (!text.contains(u':')) {
            if (text.size() == 3 || text.size() == 4) {
                text.insert(text.size() - 2, u':');
            } else if (text.size() >= 5) {
                text.insert(text.size() - 4, u':');
                text.insert(text.size() - 2, u':');
            }
        }
        const QStringList parts = text.split(u':');
        const int64_t hours = std::min<int64_t>(TextToInt(parts.value(0)), 23);
        const int64_t minutes = std::min<int64_t>(TextToInt(parts.value(1)), 59);
        result = hours * 3600 + minutes * 60;
        if (FSecondActive)
            result += std::min<int64_t>(TextToInt(parts.value(2).left(10)), 59);
        break;
    }
    case rCzas: {
        const bool negative = text.startsWith(u'-');
        if (negative)
            text.remove(0, 1);
        const QStringList parts = text.split(u':');
        result = TextToInt(parts.value(0)) * 3600 + TextToInt(parts.value(1)) * 60;
        if (FSecondActive)
            result += TextToInt(parts.value(2).left(10));
        if (negative)
            result = -result;
        break;
    }
    case rIloscGodz: {
        text.replace(u':', FormatSettings().DecimalSeparator);
        Currency hours;
        if (!TryStrToCurr(text, hours))
            hours = Currency(0);
        return HoursToSeconds(hours);
    }
    case rIloscSekund:
        result = TextToInt(text);
        break;
    }
    return static_cast<int32_t>(result);
}

QString TvhCzasEdit::FormatSeconds(int32_t seconds) const
{
    const int64_t a = std::llabs(int64_t(seconds));
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    switch (FRodzajCzasu) {
    case rCzas24h: {
        const int64_t day = a % 86400;
        QString text = TwoDigits(day / 3600) + u':' + TwoDigits((day % 3600) / 60);
        if (FSecondActive)
            text += u':' + TwoDigits(day % 60);
        return text;
    }
    case rCzas: {
        QString text = TwoDigits(a / 3600) + u':' + TwoDigits((a % 3600) / 60);
        if (FSecondActive)
            text += u':' + TwoDigits(a % 60);
        return sign + text;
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
    if (const int step = CzasEditText::StepDirection(*event)) {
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
