#include "controls/edits/CzasEdit.h"

#include "controls/edits/DateEdit.h"
#include "platform/rtl/Exception.h"

#include <QKeyEvent>

#include <cmath>
#include <optional>

namespace CzasEditText {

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

using namespace CzasEditText;

namespace {

std::optional<int64_t> ToInt(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Hours and minutes of a normalised text "[-]hh:mm".
struct THoursMinutes {
    bool Negative = false;
    int64_t Hours = 0;
    int64_t Minutes = 0;
};

std::optional<THoursMinutes> ReadNormalized(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    THoursMinutes result;
    if (text.startsWith(u'-')) {
        result.Negative = true;
        text.remove(0, 1);
    }
    const int colon = text.indexOf(u':');
    const auto hours = ToInt(colon < 0 ? text : text.left(colon));
    const auto minutes = colon < 0 ? std::optional<int64_t>(0) : ToInt(text.mid(colon + 1));
    if (!hours || !minutes)
        return std::nullopt;
    result.Hours = *hours;
    result.Minutes = *minutes;
    return result;
}

} // namespace

TCzasEdit::TCzasEdit(QWidget* parent) : QLineEdit(parent)
{
    SetNumeric(Currency(0));
}

void TCzasEdit::SetRodzajCzasu(CzasEdit::TvhRodzaj value)
{
    if (value == FRodzajCzasu)
        return;
    FRodzajCzasu = value;
    if (value == CzasEdit::rCzas24h)
        FMaxIlosc = false;
    NormalizeInPlace();
}

void TCzasEdit::SetMaxIloscGodzin(uint16_t value)
{
    if (value == fMaxIloscGodzin)
        return;
    fMaxIloscGodzin = value;
    NormalizeInPlace();
}

void TCzasEdit::NormalizeInPlace()
{
    setText(NormalizeText(text()));
}

QString TCzasEdit::NormalizeText(const QString& value) const
{
    if (value.isEmpty())
        return {};
    QString text = value;
    bool decimalEntry = false;
    int separator = text.indexOf(u',');
    if (separator < 0)
        separator = text.indexOf(u'.');
    if (separator >= 0) {
        text[separator] = u':';
        decimalEntry = true;
    }
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text.remove(0, 1);
    }
    // p: the 1-based place of the colon, 0 when there is none.
    int p = text.indexOf(u':') + 1;
    if (p == 0) {
        if (FRodzajWpisywania == rwDwaMiejscOdKonMin) {
            if (text.size() == 1)
                text.prepend(u'0');
            p = int(text.size()) - 1;
            text.insert(text.size() - 2, u':');
        } else if (FRodzajCzasu == CzasEdit::rCzas24h && (text.size() == 3 || text.size() == 4)) {
            // Three digits are h:mm ("730" is 07:30) unless they also read as a time hh:m0 ("123" is 12:30):
            // a valid time is never read as another one.
            const auto hours = ToInt(text.left(2));
            const auto tens = ToInt(text.mid(2));
            const bool hhm = hours && tens && *hours <= 23 && *tens <= 5;
            const int place = text.size() == 3 && !hhm ? 1 : 2;
            text.insert(place, u':');
            p = place + 1;
        }
    }
    std::optional<int64_t> hours = 0;
    if (p >= 2)
        hours = ToInt(text.left(p - 1));
    else if (p == 0)
        hours = ToInt(text);
    std::optional<int64_t> minutes = 0;
    if (p >= 1 && p < text.size()) {
        QString minutesText = text.mid(p).trimmed();
        if (minutesText.size() == 1)
            minutesText.append(u'0');
        if (decimalEntry && minutesText.size() >= 5)
            minutesText.truncate(4);
        minutes = ToInt(minutesText);
        if (minutes && decimalEntry)
            minutes = RoundHalfEven(double(*minutes) * 60.0 / std::pow(10.0, double(minutesText.size())));
    }
    if (!hours || !minutes)
        return {};
    int64_t h = *hours;
    int64_t m = *minutes;
    if (m >= 60)
        m = 59;
    if (FRodzajCzasu == CzasEdit::rCzas24h && h > 23) {
        h = 23;
    } else if (FMaxIlosc) {
        const int64_t limit = fMaxIloscGodzin;
        if (h > limit && m == 0)
            h = limit;
        else if (h >= limit && m > 0)
            h = limit - 1;
    }
    return (negative ? QStringLiteral("-") : QString()) + TwoDigits(h) + u':' + TwoDigits(m);
}

Currency TCzasEdit::RoundToDigits(double x, int n)
{
    const double significant = QString::number(x, 'g', 15).toDouble();
    QString text = QString::number(significant, 'f', 15);
    text.truncate(x < 0 ? 17 : 16);
    if (text.endsWith(u'0') || text.endsWith(u'5')) {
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

Currency TCzasEdit::Numeric()
{
    const auto read = ReadNormalized(NormalizeText(text()));
    if (!read) {
        clear();
        return Currency(0);
    }
    const Currency value = RoundToDigits(double(read->Hours) + double(read->Minutes) / 60.0, 4);
    return read->Negative ? -value : value;
}

void TCzasEdit::SetNumeric(Currency value)
{
    const double a = std::fabs(value.ToDouble());
    const auto h = static_cast<int64_t>(a);
    const int64_t m = RoundHalfEven((a - double(h)) * 60.0);
    const QString sign = value < Currency(0) ? QStringLiteral("-") : QString();
    setText(NormalizeText(sign + TwoDigits(h) + u':' + TwoDigits(m)));
}

TDateTime TCzasEdit::DateTime()
{
    const Currency n = Numeric();
    const double a = std::fabs(n.ToDouble());
    const auto h = static_cast<int64_t>(a);
    const int64_t m = RoundHalfEven((a - double(h)) * 60.0);
    const double days = double(h / 24) + double(h % 24) / 24.0 + double(m) / 1440.0;
    return n < Currency(0) ? -days : days;
}

void TCzasEdit::SetDateTime(TDateTime value)
{
    const TDateTime a(std::fabs(value.Value()));
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    a.TimePart().DecodeTime(hour, minute, second, msec);
    const int64_t hours = static_cast<int64_t>(std::floor(a.Value())) * 24 + hour;
    const QString sign = value.Value() < 0 ? QStringLiteral("-") : QString();
    setText(NormalizeText(sign + TwoDigits(hours) + u':' + TwoDigits(minute)));
}

void TCzasEdit::BeforeExit() {}

bool TCzasEdit::AcceptsChar(QChar typed) const
{
    if (typed == u'-' || typed.isDigit())
        return true;
    if (typed == u',' || typed == u'.' || typed == u':') {
        const QString current = text();
        return !current.contains(u':') && !current.contains(u',') && !current.contains(u'.');
    }
    return false;
}

void TCzasEdit::keyPressEvent(QKeyEvent* event)
{
    if (const int step = StepDirection(*event)) {
        const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
        if (!EditReadOnly() && isEnabled() && (shift == Qt::NoModifier || shift == Qt::ControlModifier)) {
            const Currency delta = shift == Qt::ControlModifier ? Currency(1) : Currency::FromRaw(167);
            SetNumeric(Numeric() + (step > 0 ? delta : -delta));
            Stepped();
            PostHomeKey(*this);
        }
        // The step key is used up: typing its character too would spoil the value just set.
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Return
        && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape && event->key() != Qt::Key_Tab
        && event->key() != Qt::Key_Backtab && event->key() != Qt::Key_Delete && !AcceptsChar(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TCzasEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    try {
        BeforeExit();
    } catch (const EAbort&) {
        // The field refused the value and the edit has the focus back.
        return;
    }
    if (OnExit)
        OnExit(this);
    NormalizeInPlace();
}
