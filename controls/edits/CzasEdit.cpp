/*
 * Turns typed or assigned times into one canonical text and reads every value back from that text.
 * Setters build a time, format it and pass it through NormalizeText, which also applies the clock
 * or hour-count limits; Numeric reads the text again, and DateTime is worked out from Numeric.
 * Keypad steps take the same path, so they obey the same limits as typing. On leaving, a hook may
 * refuse the value before the exit handler runs and the text is tidied.
 */
#include "controls/edits/CzasEdit.h"

#include "controls/edits/CzasEditText.h"
#include "controls/edits/DateEdit.h"
#include "foundation/toolbox/CzasTekst.h"
#include "platform/rtl/Exception.h"

#include <QKeyEvent>

#include <cmath>
#include <optional>

using namespace CzasEditText;
using namespace CzasTekst;

TCzasEdit::TCzasEdit(QWidget* parent) : QLineEdit(parent)
{
    // A new edit starts with zero time, not with an empty text.
    SetNumeric(Currency(0));
}

void TCzasEdit::SetRodzajCzasu(CzasEdit::TvhRodzaj value)
{
    if (value == FRodzajCzasu)
        return;
    FRodzajCzasu = value;
    // The cap must go before the text is normalized, or a limit meant for hour counts would still
    // cut clock hours. Switching back to a count does not bring it back.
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
    // Here "," and "." type a decimal fraction of the hour, and a clock prefers reading three digits hh:m0.
    TRegulyCzytania reguly = RegulyIlosciGodzin;
    // The entry mode wins over the clock rule. Typed "130" is 1:30 with the minutes taken from the
    // end, while the clock rule prefers 13:00.
    if (FRodzajWpisywania == rwDwaMiejscOdKonMin)
        reguly.Dzielenie = dcMinutyOdKonca;
    else if (FRodzajCzasu == CzasEdit::rCzas24h)
        reguly.Dzielenie = dcZegar;
    auto czas = CzytajCzas(value, reguly);
    if (!czas)
        return {};
    if (FRodzajCzasu == CzasEdit::rCzas24h && czas->Godziny > OstatniaGodzinaZegara) {
        czas->Godziny = OstatniaGodzinaZegara;
    } else if (FMaxIlosc) {
        // The cap holds for hours and minutes together. With a limit of 999, 1000:00 becomes
        // 999:00, but 999:30 becomes 998:30, because keeping the minutes at 999 hours would exceed
        // the limit.
        const int64_t limit = fMaxIloscGodzin;
        if (czas->Godziny > limit && czas->Minuty == 0)
            czas->Godziny = limit;
        else if (czas->Godziny >= limit && czas->Minuty > 0)
            czas->Godziny = limit - 1;
    }
    return Tekst(*czas);
}

Currency TCzasEdit::Numeric()
{
    const QString normalized = NormalizeText(text());
    const auto read = normalized.isEmpty() ? std::nullopt : CzytajGodzinyMinuty(PodzielCzas(normalized, {}));
    const auto value = read ? GodzinyDziesietne(*read) : std::nullopt;
    // An unreadable text is wiped and counts as zero, so this getter can change what the edit
    // shows.
    if (!value) {
        clear();
        return Currency(0);
    }
    return *value;
}

void TCzasEdit::SetNumeric(Currency value)
{
    setText(NormalizeText(Tekst(CzasZGodzin(value))));
}

TDateTime TCzasEdit::DateTime()
{
    const Currency n = Numeric();
    const double a = std::fabs(n.ToDouble());
    const auto h = static_cast<int64_t>(a);
    // Decimal hours are rounded, so whole minutes must be restored: 1:10 is held as 1.1667, and
    // 0.1667 * 60 = 10.002 gives 10.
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
    TCzas czas;
    czas.Ujemny = value.Value() < 0;
    // Whole days become hours and seconds are dropped: 1.0625 days is 24 + 1 hours and 30 minutes,
    // 25:30. The sign is kept apart, so the split works on the absolute value.
    czas.Godziny = static_cast<int64_t>(std::floor(a.Value())) * 24 + hour;
    czas.Minuty = minute;
    setText(NormalizeText(Tekst(czas)));
}

void TCzasEdit::BeforeExit() {}

bool TCzasEdit::AcceptsChar(QChar typed) const
{
    if (typed == u'-' || typed.isDigit())
        return true;
    if (typed == u',' || typed == u'.' || typed == u':') {
        const QString current = text();
        // One separator per text, whichever of the three it is.
        return !current.contains(u':') && !current.contains(u',') && !current.contains(u'.');
    }
    return false;
}

void TCzasEdit::keyPressEvent(QKeyEvent* event)
{
    if (const int step = StepDirection(*event)) {
        const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
        if (!EditReadOnly() && isEnabled() && (shift == Qt::NoModifier || shift == Qt::ControlModifier)) {
            // Ctrl steps by an hour, a plain step by 0.0167 hour, which rounds to one minute. Any
            // other modifier leaves the value alone.
            const Currency delta = shift == Qt::ControlModifier ? Currency(1) : Currency::FromRaw(167);
            SetNumeric(Numeric() + (step > 0 ? delta : -delta));
            // Setting the text from code does not raise textEdited, so descendants learn of the
            // step here, once the new value is in place.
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
    // Switching windows or opening a popup is not leaving the field, so nothing is checked or
    // reported.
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
