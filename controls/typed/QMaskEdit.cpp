/*
 * Gives a line edit a data type that governs what may be typed, how the text is tidied and what
 * value it yields. A printable key goes from keyPressEvent to TypeChar, which filters it, inserts
 * it and repairs the text. Gaining the focus rewrites the text through Value and SetValue and
 * strips separators from numbers; losing it runs CheckOnExit, and a refusal brings the focus back.
 * FLeaving guards that check against focus changes caused by its own messages. Settypdanych wipes
 * text, mask and range, so the type has to be set before them.
 */
#include "controls/typed/QMaskEdit.h"

#include "controls/edits/KwotaEditText.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/Variants.h"
#include "platform/rtl/CodePoints.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

// This is what displayText() gives for the date mask with nothing typed, so the blanks must match
// DateTimeMask position by position: the comparisons with it are exact.
const QString TQMaskEdit::BlankDateTime = QStringLiteral("    -  -     :  ");
const QString TQMaskEdit::DateTimeMask = QStringLiteral("!9000-00-00 90:00");

namespace {

// The Polish letters the text type accepts besides printable ASCII: Windows-1250 positions and Unicode.
bool IsPolishLetter(char16_t c)
{
    static const char16_t cp1250[] = {140, 143, 156, 159, 163, 165, 175, 179, 185,
                                      191, 198, 202, 209, 211, 230, 234, 241, 243};
    for (char16_t p : cp1250)
        if (c == p)
            return true;
    return (c >= 260 && c <= 263) || c == 280 || c == 281 || (c >= 321 && c <= 324) || c == 346 || c == 347 ||
           (c >= 377 && c <= 380);
}

// Qt's mask for the stored notation: 9 optional and 0 required digits swap, "!" has no counterpart.
QString QtMask(const QString& mask)
{
    // For example "!9000-00-00 90:00" becomes "0999-99-99 09:99; ". The part after the semicolon
    // makes the space Qt's blank character, which BlankDateTime relies on. An empty mask stays
    // empty, so Qt uses no mask at all.
    QString result;
    for (QChar c : mask) {
        if (c == u'!')
            continue;
        result += c == u'9' ? u'0' : c == u'0' ? u'9' : c;
    }
    return result.isEmpty() ? QString() : result + QStringLiteral("; ");
}

} // namespace

TQMaskEdit::TQMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited is not emitted by setText, so writing the capitals back does not call this
    // handler again. setText moves the caret to the end, hence the saved position.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!FUpperCase || typed == typed.toUpper())
            return;
        const int caret = cursorPosition();
        setText(typed.toUpper());
        setCursorPosition(caret);
    });
    // Connected second, so the limit is applied to the text already turned into capitals.
    connect(this, &QLineEdit::textEdited, this, [this] { KeepCharacterLimit(); });
}

void TQMaskEdit::SetCharacterLimit(int32_t value)
{
    // Zero and negative values both mean no limit. A limit of 10 lets Qt hold 20 UTF-16 units, and
    // 32767 is Qt's own default maximum.
    FCharacterLimit = value > 0 ? value : 0;
    // Room for every character as a pair; the characters themselves are counted as they come.
    setMaxLength(FCharacterLimit > 0 ? int(std::min<qsizetype>(2 * qsizetype(FCharacterLimit), 32767)) : 32767);
}

void TQMaskEdit::KeepCharacterLimit()
{
    if (FCharacterLimit <= 0)
        return;
    QString t = text();
    // With a limit of 5, "abcXYde" and the caret after "Y", the excess is 2, so "XY" goes and the
    // caret lands after "c". The text that stood behind the caret survives.
    const qsizetype excess = CodePointCount(t) - FCharacterLimit;
    if (excess <= 0)
        return;
    const qsizetype end = std::min<qsizetype>(cursorPosition(), t.size());
    const qsizetype start = CodePointsBefore(t, end, excess);
    t.remove(start, end - start);
    setText(t);
    setCursorPosition(int(start));
}

bool TQMaskEdit::IsNumeric() const
{
    return FTypDanych == QMaskEdit::TWORD || FTypDanych == QMaskEdit::TINTEGER || FTypDanych == QMaskEdit::TDOUBLE ||
           FTypDanych == QMaskEdit::TINTEGER_Z_SEPARATOR;
}

// Works on its own copy and leaves the shown text alone. Number parsing goes through here because
// the shown form may carry thousand separators and the currency sign.
QString TQMaskEdit::Plain(QString text) const
{
    text.remove(FormatSettings().ThousandSeparator);
    if (!FormatSettings().CurrencyString.isEmpty())
        text.remove(FormatSettings().CurrencyString);
    return text.trimmed();
}

// Keeps the stored notation for EditMask() and hands Qt the translated one. An empty value removes
// the mask, which also switches Text() back to text().
void TQMaskEdit::SetEditMask(const QString& value)
{
    FEditMask = value;
    setInputMask(QtMask(value));
}

// The comparisons with BlankDateTime and the fixed columns in TestDateTimeValue depend on the
// blanks being kept here.
QString TQMaskEdit::Text() const { return FEditMask.isEmpty() ? text() : displayText(); }

void TQMaskEdit::SetText(const QString& value) { setText(value); }

void TQMaskEdit::Settypdanych(TtypDanych value)
{
    // Setting the same type again keeps the text, mask and range; only a real change wipes them.
    if (value == FTypDanych)
        return;
    FTypDanych = value;
    ShowAligned();
    SetEditMask(QString());
    clear();
    FMin = FMax = 0;
    FMinCheck = FMaxCheck = false;
}

// A changed minimum clears the text, and text and boolean types ignore the call. A negative
// minimum for TWORD is stored as 0. Setting 0 never switches the check on, so a lower limit of 0
// needs SetMinCheck(true) as well.
void TQMaskEdit::SetMin(int32_t value)
{
    if (value == FMin || FTypDanych == QMaskEdit::TSTRING || FTypDanych == QMaskEdit::TBOOLEAN ||
        FTypDanych == QMaskEdit::TWIDESTRING)
        return;
    clear();
    FMin = FTypDanych == QMaskEdit::TWORD && value < 0 ? 0 : value;
    if (value != 0)
        FMinCheck = true;
}

// Unlike SetMin this keeps the text. TWORD is capped at 65535, and the non-numeric types leave
// FMax as it was. A maximum of 0 is enforced only after SetMaxCheck(true).
void TQMaskEdit::SetMax(int32_t value)
{
    if (value == FMax)
        return;
    if (FTypDanych == QMaskEdit::TWORD)
        FMax = std::min(value, 65535);
    else if (FTypDanych == QMaskEdit::TINTEGER || FTypDanych == QMaskEdit::TDOUBLE ||
             FTypDanych == QMaskEdit::TINTEGER_Z_SEPARATOR)
        FMax = value;
    if (FMax != 0)
        FMaxCheck = true;
}

// Values above 4 are ignored. Text already present is cut to the new precision, not rounded.
void TQMaskEdit::SetPrecision(uint8_t value)
{
    if (value > 4 || value == Fprecyzja)
        return;
    Fprecyzja = value;
    if (text().isEmpty())
        return;
    CutDecimals();
    QString t = text();
    // CutDecimals leaves the separator itself behind: with a decimal comma and precision 0,
    // "12,34" becomes "12,", and this loop makes it "12".
    while (!t.isEmpty() && (t.endsWith(FormatSettings().DecimalSeparator) || t.endsWith(FormatSettings().ThousandSeparator)))
        t.chop(1);
    setText(t);
}

void TQMaskEdit::SetMaxHeight(int value)
{
    FMaxHeight = value;
    // Every way of sizing the control, layouts included, stays under the limit.
    setMaximumHeight(FMaxHeight > 0 ? FMaxHeight : QWIDGETSIZE_MAX);
}

void TQMaskEdit::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// Goes through Settypdanych, so a changed type also clears the text and range. It is not the exact
// inverse of podajTyp: ftFloat is reported back as ftCurrency and ftSmallint as ftBoolean. An
// unsupported type shows a message and keeps the current one.
void TQMaskEdit::ustawTyp(TFieldType AType)
{
    switch (AType) {
    case ftString:
        Settypdanych(QMaskEdit::TSTRING);
        break;
    case ftSmallint:
        Settypdanych(QMaskEdit::TBOOLEAN);
        break;
    case ftInteger:
        Settypdanych(QMaskEdit::TINTEGER);
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        Settypdanych(QMaskEdit::TDOUBLE);
        break;
    case ftDateTime:
        Settypdanych(QMaskEdit::TQDATETIME);
        break;
    case ftWideString:
        Settypdanych(QMaskEdit::TWIDESTRING);
        break;
    default:
        BladOk(QStringLiteral("Zły typ danych dla komponentu QEdit."), 100);
        break;
    }
}

TFieldType TQMaskEdit::podajTyp() const
{
    switch (FTypDanych) {
    case QMaskEdit::TINTEGER:
    case QMaskEdit::TINTEGER_Z_SEPARATOR:
        return ftInteger;
    case QMaskEdit::TDOUBLE:
        return ftCurrency;
    case QMaskEdit::TSTRING:
        return ftString;
    case QMaskEdit::TBOOLEAN:
        return ftBoolean;
    case QMaskEdit::TQDATETIME:
        return ftDateTime;
    case QMaskEdit::TWIDESTRING:
        return ftWideString;
    // TWORD ends up here, as no field type is assigned to it.
    default:
        return ftUnknown;
    }
}

// ---- typing

void TQMaskEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Editing keys and the clipboard shortcuts stay with Qt. Pasted text therefore does not pass
    // the filter of TypeChar; for numbers and dates it is examined on leaving. The test for empty
    // text must come first, because the last one reads typed[0].
    if (typed.isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || (control && (event->key() == Qt::Key_C || event->key() == Qt::Key_V ||
                                                      event->key() == Qt::Key_X)) ||
        !typed[0].isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    TypeChar(typed[0]);
    // A refused character is accepted as an event too, so it does not travel on to the parent
    // widget.
    event->accept();
}

// The order matters: filter by type, refuse a repeated sign, settle the date mask, insert, then
// repair the result. The repairs work on the text with the new character already in it.
bool TQMaskEdit::TypeChar(QChar key)
{
    const char16_t c = key.unicode();
    const QChar decimal = FormatSettings().DecimalSeparator;
    bool accepted = false;
    switch (FTypDanych) {
    case QMaskEdit::TWORD:
    case QMaskEdit::TQDATETIME:
        accepted = key.isDigit() && c < 128;
        break;
    case QMaskEdit::TINTEGER:
    case QMaskEdit::TINTEGER_Z_SEPARATOR:
        accepted = (key.isDigit() && c < 128) || c == u'-';
        break;
    case QMaskEdit::TDOUBLE:
        accepted = (key.isDigit() && c < 128) || c == u'-' || c == u'.' || c == u',';
        // Either key gives the decimal separator in force, whichever of the two it is.
        if (c == u'.' || c == u',')
            key = decimal;
        break;
    case QMaskEdit::TSTRING:
        accepted = (c >= 32 && c <= 126) || IsPolishLetter(c);
        break;
    case QMaskEdit::TBOOLEAN:
        // The field holds one letter, so a key is taken only while it is empty; the accepted keys
        // are stored as "T" or "N", and Value() tests for "T".
        if (text().isEmpty()) {
            if (QStringLiteral("1TtYy").contains(key)) {
                key = u'T';
                accepted = true;
            } else if (QStringLiteral("0Nn").contains(key)) {
                key = u'N';
                accepted = true;
            }
        }
        break;
    case QMaskEdit::TWIDESTRING:
        accepted = true;
        break;
    }
    // A second minus or separator is refused, unless the whole text is selected and about to be
    // replaced. TWORD is left out because its filter passes digits only.
    if (accepted && IsNumeric() && FTypDanych != QMaskEdit::TWORD && selectedText() != text()) {
        const QString had = text();
        for (QChar once : {QChar(u'-'), QChar(u'.'), QChar(u','), QChar(u'+')})
            if (key == once && had.contains(once)) {
                accepted = false;
                break;
            }
    }
    // The mask has to be in place before the digit is inserted, so that the digit falls into its
    // first position. It appears with the first accepted digit, and a refused key in a blank field
    // takes it away again, which is why this runs before the refusal below.
    if (FTypDanych == QMaskEdit::TQDATETIME) {
        const QString shown = Text();
        if (!shown.isEmpty() && shown != BlankDateTime)
            SetEditMask(DateTimeMask);
        else
            SetEditMask(accepted ? DateTimeMask : QString());
    }
    if (!accepted)
        return false;
    insert(QString(key));
    if (FTypDanych != QMaskEdit::TSTRING && FTypDanych != QMaskEdit::TQDATETIME && FTypDanych != QMaskEdit::TWIDESTRING) {
        QString t = text();
        // A minus typed inside the number moves to the front: "12" with "-" typed at its end
        // becomes "-12". One character leaves from before the caret and one is added at the start,
        // so the old caret position still fits.
        const int minus = t.indexOf(u'-', 1);
        if (minus > 0) {
            t.remove(minus, 1);
            t.prepend(u'-');
            const int caret = cursorPosition();
            setText(t);
            setCursorPosition(caret);
        }
    }
    if (FTypDanych == QMaskEdit::TDOUBLE)
        CutDecimals();
    return true;
}

// Drops digits from the end of the text, not at the caret: with precision 2, typing 9 right after
// the comma in "1,23" gives "1,923" and then "1,92". Text without a decimal separator is
// untouched.
void TQMaskEdit::CutDecimals()
{
    QString t = text();
    const int separator = t.indexOf(FormatSettings().DecimalSeparator);
    if (separator < 0)
        return;
    const int caret = cursorPosition();
    while (t.size() - separator - 1 > Fprecyzja)
        t.chop(1);
    setText(t);
    // The caret may have stood in the part just cut off, so it is held within the new length.
    setCursorPosition(std::min(caret, int(t.size())));
}

// ---- focus

void TQMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // An optional field that is empty is skipped, so that entering it does not fill it with a
    // value.
    if (FWymagane || !text().isEmpty())
        FormatThroughValue();
    if (IsNumeric()) {
        setText(Plain(text()));
        // Selection waits for the event loop, because a mouse click that gives the focus would
        // otherwise place the caret afterwards and undo it.
        QTimer::singleShot(0, this, [this] { selectAll(); });
    }
    FFocused = true;
    ShowAligned();
}

void TQMaskEdit::FormatThroughValue()
{
    // Reading the value and writing it back brings the text to the form SetValue produces. Dates
    // are left as typed.
    if (FTypDanych == QMaskEdit::TQDATETIME)
        return;
    SetValue(Value());
}

void TQMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Returning here leaves FFocused and the alignment to the outer call, which decides the
    // result.
    if (FLeaving)
        return;
    bool leave = false;
    {
        // A message shown while checking takes the focus again: that is no second leave.
        const auto leaving = ValueForScope(FLeaving, true, false);
        leave = CheckOnExit();
    }
    if (!leave) {
        // The focus is still moving during this event, so it is fetched back from the event loop.
        // FFocused stays true, and the number keeps its alignment for editing.
        QTimer::singleShot(0, this, [this] { setFocus(); });
        return;
    }
    FFocused = false;
    ShowAligned();
}

// For a number the order is: strip leading zeros, fill a required blank, check, run OnExit, then
// format. The handler thus sees a checked text that is not yet formatted.
bool TQMaskEdit::CheckOnExit()
{
    if (FTypDanych == QMaskEdit::TQDATETIME) {
        // A blank date leaves at once, without running OnExit.
        const QString shown = Text();
        if (shown.isEmpty() || shown == BlankDateTime || Value().isNull())
            return true;
        // A malformed date does not hold the focus: TestDateTimeValue has already replaced it with
        // the current time, and the user is only told.
        if (!TestDateTimeValue(true))
            Inf(QStringLiteral("Wprowadzona wartość dla daty lub czasu ma niepoprawny format - ustawione zostały "
                               "domyślne wartości!"),
                100);
        return RunExit();
    }
    if (IsNumeric()) {
        QString t = text();
        const QChar decimal = FormatSettings().DecimalSeparator;
        bool changed = true;
        // "007" loses one zero per turn until "7" is left, and "-05" becomes "-5". A zero before
        // the decimal separator stays, as in "0,5", and so does a single "0".
        while (changed) {
            changed = false;
            if (t.size() > 1 && t[0] == u'0' && t[1] != decimal) {
                t.remove(0, 1);
                changed = true;
            } else if (t.size() >= 3 && t[0] == u'-' && t[1] == u'0' && t[2] != decimal) {
                t.remove(1, 1);
                changed = true;
            }
        }
        // A required TDOUBLE with precision 2 and a decimal comma gets "0,00", the other cases
        // "0".
        if (FWymagane && t.isEmpty())
            t = FTypDanych == QMaskEdit::TDOUBLE && Fprecyzja > 0 ? QStringLiteral("0") + decimal + QString(Fprecyzja, u'0')
                                                                 : QStringLiteral("0");
        // CheckNumber reads the control's own text, so the tidied form has to be written back
        // first.
        setText(t);
        if (!CheckNumber())
            return false;
    }
    if (!RunExit())
        return false;
    if (FWymagane || !text().isEmpty())
        FormatThroughValue();
    return true;
}

// An empty text passes, whatever the range. FLeaving is put back to its earlier value and not
// simply cleared, since CheckOnExit calls this while the flag is already set.
bool TQMaskEdit::CheckNumber()
{
    const QString t = text();
    if (!IsNumeric() || t.isEmpty())
        return true;
    // A message shown while checking takes the focus: that is no leave of its own.
    const auto leaving = ValueForScope(FLeaving, true, bool(FLeaving));
    const QString plain = Plain(t);
    int64_t v = 0;
    bool ok = false;
    QString failure;
    if (FTypDanych == QMaskEdit::TDOUBLE) {
        Currency amount;
        ok = KwotaEditText::ReadAmount(plain, amount, failure);
        // FMin and FMax are integers, so an amount is compared through the whole number that
        // WholeOf gives.
        if (ok)
            v = KwotaEditText::WholeOf(amount);
    } else {
        // The whole number is read; one beyond the 32 bits of an integer is refused with a word.
        ok = KwotaEditText::ReadWhole(plain, v, failure);
        if (ok && !KwotaEditText::Fits32(v))
            failure = QStringLiteral("Przekroczono zakres");
    }
    // A range failure sets only the message and leaves ok true, which is why the test below looks
    // at both.
    if (ok && FTypDanych == QMaskEdit::TWORD && v >= 65536)
        failure = QStringLiteral("Przekroczono zakres");
    if (!ok || !failure.isEmpty()) {
        if (!failure.isEmpty())
            BladOk(failure, 100);
        QPalette red = palette();
        red.setColor(QPalette::Base, Qt::red);
        setPalette(red);
        QApplication::beep();
        // Text that cannot be read or does not fit the type is replaced with 0, while a value
        // outside Min and Max stays as typed for correction.
        setText(QStringLiteral("0"));
        setPalette(QPalette());
        return false;
    }
    // The flag decides, not the limit, so a limit of 0 can be enforced. Both limits are themselves
    // allowed values.
    if (FMinCheck && v < FMin) {
        Inf(QStringLiteral("Podaj wartość większą lub równą : ") + QString::number(FMin), 100);
        return false;
    }
    if (FMaxCheck && v > FMax) {
        Inf(QStringLiteral("Podaj wartość mniejszą lub równą: ") + QString::number(FMax), 100);
        return false;
    }
    return true;
}

bool TQMaskEdit::RunExit()
{
    // Without a handler the leave counts as accepted.
    return !OnExit || WykonajPokazujacBlad([this] { OnExit(this); });
}

// ---- value

QVariant TQMaskEdit::Value() const
{
    switch (FTypDanych) {
    case QMaskEdit::TDOUBLE: {
        const QString plain = Plain(text());
        // An empty amount gives an invalid variant, so callers can tell it from zero.
        if (plain.isEmpty())
            return {};
        Currency amount;
        if (TryStrToCurr(plain, amount))
            return QVariant::fromValue(amount);
        // A number beyond the amounts stays as typed, so that formatting through the value keeps it until
        // leaving refuses it.
        return KwotaEditText::BeyondAmounts(plain) ? QVariant(plain) : QVariant::fromValue(Currency());
    }
    case QMaskEdit::TSTRING:
    case QMaskEdit::TWIDESTRING:
        return text();
    case QMaskEdit::TBOOLEAN:
        // Everything but "T" reads as false, the empty field included.
        return text() == QLatin1String("T");
    // The date is returned as text, not as a QDateTime. The trimmed comparison also catches a
    // blank mask whose outer spaces differ.
    case QMaskEdit::TQDATETIME: {
        const QString shown = Text();
        return shown == BlankDateTime || shown.trimmed() == QLatin1String("-  -     :") ? QString() : shown;
    }
    default: {
        // The whole number as shown; one beyond 32 bits is refused on leaving, and a window reading it as an
        // integer before that would take a cut number.
        int64_t number = 0;
        QString failure;
        // Text that cannot be read gives 0 as well, so a caller cannot tell it from a typed zero.
        if (!KwotaEditText::ReadWhole(Plain(text()), number, failure) || !KwotaEditText::Fits32(number))
            number = 0;
        return KwotaEditText::WholeVariant(number);
    }
    }
}

void TQMaskEdit::SetValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        setText(QString());
        return;
    }
    // A string is shown as it is, whatever the type. Dates are set this way, and an amount too
    // large for Currency returns unchanged from Value().
    if (value.typeId() == QMetaType::QString) {
        setText(value.toString());
        return;
    }
    bool ok = true;
    switch (FTypDanych) {
    case QMaskEdit::TWORD:
    case QMaskEdit::TINTEGER:
        setText(QString::number(value.toLongLong(&ok)));
        break;
    case QMaskEdit::TDOUBLE:
        // A Currency is formatted directly, without a detour through double that could change its
        // last digits.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            setText(Global::CurrToStrRounded(value.value<Currency>(), Fprecyzja, QString()));
            break;
        }
        try {
            setText(Global::CurrToStrRounded(Global::ZAOK(value.toDouble(&ok), Fprecyzja), Fprecyzja, QString()));
        } catch (const EConvertError&) {
            // No amount: the text goes, as for any value that cannot be shown.
            ok = false;
        }
        break;
    case QMaskEdit::TSTRING:
    case QMaskEdit::TWIDESTRING:
        setText(value.toString());
        break;
    case QMaskEdit::TBOOLEAN:
        setText(value.toBool() ? QStringLiteral("T") : QStringLiteral("N"));
        break;
    case QMaskEdit::TINTEGER_Z_SEPARATOR:
        setText(Global::FloatToStrRounded(value.toLongLong(&ok), 0, QString()));
        break;
    // A date given as anything but a string leaves the text unchanged.
    case QMaskEdit::TQDATETIME:
        break;
    }
    // A failed conversion has already written its fallback number above, so the text is cleared
    // here.
    if (!ok)
        setText(QString());
}

void TQMaskEdit::NonZero(const QString& AText)
{
    // An empty text does not wipe out a zero already shown, but it does clear any other number.
    if (AText.isEmpty() && Value().toDouble() == 0)
        return;
    SetValue(QString(AText).remove(FormatSettings().ThousandSeparator));
}

// Returns true for a valid date. With aPopraw, false means the text was replaced with the current
// time, and a blank field is cleared and reported as true.
bool TQMaskEdit::TestDateTimeValue(bool aPopraw)
{
    if (FTypDanych != QMaskEdit::TQDATETIME)
        return false;
    const QString t = Text();
    const QDate today = QDate::currentDate();
    // Positions count from 1: in "2024-03-15 08:30" the month is at 6, the day at 9, the hour at
    // 12 and the minute at 15. A part that is not a number takes the fallback and makes the whole
    // invalid.
    const auto part = [&t](int from, int length, int fallback, bool& valid) {
        bool ok = false;
        const int value = t.mid(from - 1, length).trimmed().toInt(&ok);
        if (!ok)
            valid = false;
        return ok ? value : fallback;
    };
    bool valid = true;
    const int year = part(1, 4, today.year(), valid);
    const int month = part(6, 2, 1, valid);
    const int day = part(9, 2, 1, valid);
    const int hour = part(12, 2, 0, valid);
    const int minute = part(15, 2, 0, valid);
    // Catches parts that are numbers but no real date, such as 2023-02-30.
    valid = valid && QDate::isValid(year, month, day) && QTime::isValid(hour, minute, 0);
    if (valid)
        return true;
    if (!aPopraw)
        return false;
    if (!t.isEmpty() && t != BlankDateTime) {
        setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        return false;
    }
    // The mask goes before the text, so the field is truly empty and TypeChar can start afresh.
    SetEditMask(QString());
    clear();
    return true;
}

// ---- painting

void TQMaskEdit::ShowAligned()
{
    // Without the focus numbers stand at the right edge.
    setAlignment(IsNumeric() && !FFocused ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TQMaskEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}
