/*
 * Makes a line edit hold one type of value, chosen by FTypDanych. Typed characters pass TypeFilter
 * and then OnFilter before they are inserted; SetValue and GetValue turn variants into text and
 * back. Entering runs OnEnter and strips the thousand separators from a number. Leaving tidies the
 * number, reads it, checks the limits, runs OnExit and formats the text again, and a refusal at
 * one of these steps returns the focus. FFocused stays true until a leaving succeeds and also
 * decides how the edit is painted. Set the type first, then the limits, then the value, since the
 * earlier ones clear what follows.
 */
#include "controls/edits/QEdit.h"

#include "controls/edits/KwotaEditText.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

#include <cmath>
#include <limits>

namespace {

constexpr char16_t CtrlC = 3;
constexpr char16_t BackspaceKey = 8;
constexpr char16_t EnterKey = 13;
constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;

bool IsControlKey(char16_t key)
{
    return key == CtrlC || key == BackspaceKey || key == EnterKey || key == CtrlV || key == CtrlX;
}

bool IsPolishStringChar(char16_t key)
{
    static const std::u16string allowed = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"
                                          u"\u008C\u008F\u009C\u009F\u00A3\u00A5\u00AF\u00B3\u00B9\u00BF"
                                          u"\u00C6\u00CA\u00D1\u00D3\u00E6\u00EA\u00F1\u00F3";
    return allowed.find(key) != std::u16string::npos;
}

bool IsNumericType(TtypDanych typ)
{
    return typ == TWORD || typ == TINTEGER || typ == TDOUBLE || typ == TINTEGER_Z_SEPARATOR;
}

// The key as the type allows it; a null character when it does not.
char16_t TypeFilter(char16_t key, TtypDanych typ, bool textEmpty)
{
    const QChar decimal = FormatSettings().DecimalSeparator;
    switch (typ) {
    case TWORD:
        return key >= u'0' && key <= u'9' ? key : 0;
    case TINTEGER:
    case TINTEGER_Z_SEPARATOR:
        return (key >= u'0' && key <= u'9') || key == u'-' ? key : 0;
    case TDOUBLE:
        if ((key >= u'0' && key <= u'9') || key == u'-')
            return key;
        // Either key gives the decimal separator in force, so a "." from the keypad becomes ","
        // where the comma is set. If the separator is neither of the two, the key stays as typed.
        if (key == u'.' || key == u',')
            return decimal == u',' ? u',' : (decimal == u'.' ? u'.' : key);
        return 0;
    case TSTRING:
        return (key >= 32 && key <= 126) || IsPolishStringChar(key) ? key : 0;
    case TBOOLEAN:
        // A boolean holds a single letter, so a further key is refused until the text is deleted.
        // The accepted keys are stored as T or N, the two letters SetValue writes.
        if (!textEmpty)
            return 0;
        if (key == u'1' || key == u'T' || key == u'Y' || key == u't' || key == u'y')
            return u'T';
        if (key == u'0' || key == u'N' || key == u'n')
            return u'N';
        return 0;
    }
    return 0;
}

bool IsSignOrSeparator(char16_t key)
{
    return key == u'-' || key == u'.' || key == u',' || key == u'+';
}

// A "-" after the first position goes to the front.
void MinusToFront(QString& text)
{
    for (int at = text.indexOf(u'-', 1); at > 0; at = text.indexOf(u'-', 1)) {
        text.remove(at, 1);
        text.prepend(u'-');
    }
}

void CutDecimals(QString& text, uint8_t precision)
{
    const QChar decimal = FormatSettings().DecimalSeparator;
    // One character goes per pass and the length is measured again: "1,239" with precision 2 loses
    // the 9. The digits are cut, not rounded. With precision 0 the separator itself remains, as in
    // "12,".
    for (int at = text.indexOf(decimal); at >= 0 && text.size() - at - 1 > precision; at = text.indexOf(decimal))
        text.chop(1);
}

// The number as leaving tidies it: no leading zeros before the whole part.
QString WithoutLeadingZeros(QString value)
{
    const QChar decimal = FormatSettings().DecimalSeparator;
    // "007" becomes "7", while "0" and "0,5" keep their zero because it is the last digit or
    // stands before the separator. The second loop does the same behind a minus, so "-05" becomes
    // "-5".
    while (value.startsWith(u'0') && value.size() > 1 && value.at(1) != decimal)
        value.remove(0, 1);
    while (value.startsWith(QStringLiteral("-0")) && value.size() > 2 && value.at(2) != decimal)
        value.remove(1, 1);
    return value;
}

QString WithoutThousandsAndCurrency(QString text)
{
    const TFormatSettings& settings = FormatSettings();
    if (!settings.ThousandSeparator.isNull())
        Global::Zastap(QString(settings.ThousandSeparator), QString(), text);
    if (!settings.CurrencyString.isEmpty())
        Global::Zastap(settings.CurrencyString, QString(), text);
    return text;
}

bool VariantToNumber(const QVariant& value, long double& number)
{
    try {
        if (!value.isValid() || value.isNull())
            return false;
        // A Currency is a whole number of fractions of 1/Scale, so its raw value is divided to get
        // the number. Text is read as an amount first and follows the same path.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            number = static_cast<long double>(value.value<Currency>().Raw()) / Currency::Scale;
            return true;
        }
        if (value.metaType().id() == QMetaType::QString) {
            Currency amount;
            if (!TryStrToCurr(WithoutThousandsAndCurrency(value.toString()), amount))
                return false;
            number = static_cast<long double>(amount.Raw()) / Currency::Scale;
            return true;
        }
        number = VarToDouble(value);
        return true;
    } catch (const std::exception&) {
        // A value that cannot be read as a number is none, as an empty one is; the value itself stays.
        return false;
    }
}

// The value as an amount: currency and text exactly, any other number rounded to the decimals through ZAOK.
// False when it is no amount or lies beyond the amounts.
bool VariantToAmount(const QVariant& value, uint8_t decimals, Currency& amount)
{
    if (!value.isValid() || value.isNull())
        return false;
    // An amount and a text are passed on exactly as they are; decimals applies only to the other
    // numbers further down.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        amount = value.value<Currency>();
        return true;
    }
    if (value.metaType().id() == QMetaType::QString)
        return TryStrToCurr(WithoutThousandsAndCurrency(value.toString()), amount);
    try {
        amount = Global::ZAOK(VarToDouble(value), decimals);
        return true;
    } catch (const Exception&) {
        // Not a number, or one no amount can hold: shown as none, as an empty value is.
        return false;
    }
}

// The amount with the precision's decimals; where rounding to them would leave the range of amounts, with as
// many decimals as it has, so that what is shown reads back as the amount given.
QString ShownAmount(Currency amount, uint8_t decimals)
{
    const QString rounded = Global::CurrToStrRounded(amount, decimals, QString());
    Currency back;
    // Reading the rounded text back is the test for the range: if it cannot be read as an amount,
    // rounding has pushed it beyond the largest one.
    if (TryStrToCurr(WithoutThousandsAndCurrency(rounded), back))
        return rounded;
    int64_t fraction = amount.Raw() % Currency::Scale;
    uint8_t needed = 4;
    // Zeros at the end of the four decimals are dropped, though not below the precision asked for.
    // A fraction of 5800 becomes 580 and then 58, which ends the loop with two decimals.
    while (needed > decimals && fraction % 10 == 0) {
        fraction /= 10;
        --needed;
    }
    return Global::CurrToStrRounded(amount, needed, QString());
}

// Runs the enter or exit event. Nothing leaves a focus handler: a failure is shown here. False when it failed.
bool RunFocusEvent(const TQEdit::TEditNotifyEvent& event, TQEdit* sender)
{
    // An event that is not set counts as a success, so the focus handlers go on as usual.
    return !event || WykonajPokazujacBlad([&] { event(sender); });
}

QString InCase(const QString& text, TEditCharCase charCase)
{
    switch (charCase) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    case ecNormal:
        break;
    }
    return text;
}

// Keeps the text of a line edit in one letter case, whether typed, pasted or set.
class TCharCaseValidator : public QValidator {
public:
    TCharCaseValidator(TEditCharCase charCase, QObject* parent) : QValidator(parent), FCharCase(charCase) {}

    State validate(QString& input, int&) const override
    {
        // The text is changed in place and then reported as acceptable; the line edit takes over
        // what the validator has written into input.
        input = InCase(input, FCharCase);
        return Acceptable;
    }

private:
    TEditCharCase FCharCase;
};

} // namespace

bool QEditFiltrujZnak(QString& text, char16_t& key, TtypDanych typ, uint8_t precision, int& caret, int selLength)
{
    // The result tells whether the incoming key was an ordinary one, so it must be taken before
    // the filter overwrites key. On return key holds the character inserted, or 0 when none was.
    const bool result = !IsControlKey(key);
    key = TypeFilter(key, typ, text.isEmpty());
    if ((typ == TINTEGER || typ == TINTEGER_Z_SEPARATOR || typ == TDOUBLE) && IsSignOrSeparator(key)
        && text.contains(QChar(key)))
        key = 0;
    if (key != 0) {
        // The caret comes from the caller and may lie outside the text, so it is brought into
        // range before the selection is replaced.
        caret = std::clamp(caret, 0, int(text.size()));
        text.replace(caret, std::max(0, selLength), QString(QChar(key)));
        ++caret;
    }
    if (typ != TSTRING)
        MinusToFront(text);
    if (typ == TDOUBLE)
        CutDecimals(text, precision);
    if (IsNumericType(typ))
        while (text.startsWith(u'0') && (text.size() < 2 || text.at(1) != u',')) {
            text.remove(0, 1);
            if (caret > 0)
                --caret;
        }
    // Cutting may have shortened the text behind the caret. Typing 4 at the end of "1,23" with
    // precision 2 gives "1,234" and caret 5, then "1,23" and caret 4.
    caret = std::min(caret, int(text.size()));
    return result;
}

TQEdit::TQEdit(QWidget* parent) : QLineEdit(parent)
{
    // textChanged also fires for texts set by code, so OnChange hears SetValue, clearing and
    // reformatting as well as typing. A handler that changes the text is called again for its own
    // change.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TQEdit::~TQEdit() = default;

bool TQEdit::IsNumeric() const
{
    return IsNumericType(FTypDanych);
}

void TQEdit::Settypdanych(TtypDanych value)
{
    if (value == FTypDanych)
        return;
    // A text of the old type need not be readable in the new one. If there was a text, OnChange
    // runs here while the old type is still in place.
    clear();
    FTypDanych = value;
    // The limits belong to the old type and are dropped with their checks, so they have to be set
    // again after each change of type.
    FMin = 0;
    FMax = 0;
    FMinCheck = false;
    FMaxCheck = false;
    update();
}

void TQEdit::SetMin(int32_t value)
{
    if (value == FMin || FTypDanych == TSTRING || FTypDanych == TBOOLEAN)
        return;
    // A new lower limit empties the edit, so the value has to be set after it.
    clear();
    if (FTypDanych == TWORD && value < 0)
        value = 0;
    FMin = value;
    // Only a limit other than 0 turns the check on, and setting 0 later does not turn it off. A
    // negative limit for TWORD has become 0 by now and leaves the flag alone.
    if (value != 0)
        FMinCheck = true;
}

void TQEdit::SetMax(int32_t value)
{
    if (value == FMax)
        return;
    switch (FTypDanych) {
    case TWORD:
        // A word ends at 65535, so a higher limit is lowered to that. Unlike SetMin this method
        // keeps the text, and a value above the new limit is met by Accepts or on leaving.
        FMax = std::min(value, 65535);
        break;
    case TINTEGER:
    case TDOUBLE:
    case TINTEGER_Z_SEPARATOR:
        FMax = value;
        break;
    case TSTRING:
    case TBOOLEAN:
        break;
    }
    if (FMax != 0)
        FMaxCheck = true;
}

void TQEdit::SetCharCase(TEditCharCase value)
{
    if (value == FCharCase)
        return;
    FCharCase = value;
    // The cast limits the deletion to the validator made by this method. One set from outside is
    // replaced but stays with its owner.
    delete dynamic_cast<const TCharCaseValidator*>(validator());
    setValidator(value == ecNormal ? nullptr : new TCharCaseValidator(value, this));
    // A new validator does not go over the text already there, so it is put into the new case
    // here.
    setText(InCase(text(), value));
}

void TQEdit::SetPrecision(uint8_t value)
{
    // Amounts carry at most four decimals, so a higher precision is ignored and the old one stays.
    if (value > 4 || value == Fprecyzja)
        return;
    Fprecyzja = value;
    if (!text().isEmpty())
        CutToPrecision(true);
}

void TQEdit::CutToPrecision(bool dropTrailingSeparator)
{
    QString value = text();
    CutDecimals(value, Fprecyzja);
    const TFormatSettings& settings = FormatSettings();
    // After a change of precision "12," becomes "12". While the user types, the separator must
    // stay, or no decimals could be entered after it.
    if (dropTrailingSeparator && !value.isEmpty()
        && (value.back() == settings.DecimalSeparator
            || (!settings.ThousandSeparator.isNull() && value.back() == settings.ThousandSeparator)))
        value.chop(1);
    // Setting the same text again would move the caret to the end and lose the undo history.
    if (value == text())
        return;
    const int caret = cursorPosition();
    setText(value);
    if (!dropTrailingSeparator)
        setCursorPosition(std::min(caret, int(value.size())));
}

void TQEdit::ustawTyp(uint8_t code)
{
    switch (code) {
    case 1:
        Settypdanych(TSTRING);
        break;
    case 2:
        Settypdanych(TBOOLEAN);
        break;
    case 3:
        Settypdanych(TINTEGER);
        break;
    case 6:
    case 7:
    case 8:
        Settypdanych(TDOUBLE);
        break;
    default:
        // An unknown code is reported and leaves the type, the text and the limits as they are.
        BladOk(QStringLiteral("Zły typ danych dla komponentu QEdit."), 100);
        break;
    }
}

uint8_t TQEdit::podajTyp() const
{
    switch (FTypDanych) {
    case TSTRING:
        return 1;
    case TBOOLEAN:
        return 5;
    case TINTEGER:
    case TINTEGER_Z_SEPARATOR:
        return 3;
    case TDOUBLE:
        return 7;
    case TWORD:
        break;
    }
    return 0;
}

QVariant TQEdit::GetValue() const
{
    const QString value = IsNumeric() ? WithoutThousandsAndCurrency(text()) : text();
    switch (FTypDanych) {
    case TWORD:
    case TINTEGER:
    case TINTEGER_Z_SEPARATOR: {
        // The whole number as shown, within the edit's range: one beyond it is refused on leaving, and a window
        // reading it as an integer before that would take a cut number.
        int64_t number = 0;
        QString failure;
        // The number is set back to 0 because ReadWhole may have stored one beyond 32 bits, which
        // is allowed only with FWholeAmounts. An empty or unreadable text gives 0 too.
        if (!KwotaEditText::ReadWhole(value, number, failure) || (!FWholeAmounts && !KwotaEditText::Fits32(number)))
            number = 0;
        return KwotaEditText::WholeVariant(number);
    }
    case TDOUBLE: {
        Currency amount;
        if (TryStrToCurr(value, amount))
            return QVariant::fromValue(amount);
        // A text that is no amount gives a plain integer 0, not a Currency, so callers should not
        // rely on the type of the variant.
        return 0;
    }
    case TSTRING:
        return value;
    case TBOOLEAN:
        return value == QStringLiteral("T");
    }
    return {};
}

void TQEdit::SetValue(const QVariant& value)
{
    long double number = 0;
    QString shown;
    switch (FTypDanych) {
    case TWORD:
    case TINTEGER:
        // The bound lies just under the largest 64-bit integer, about 9.22e18, beyond which the
        // cast would be undefined. The cast drops the decimals, so 12.7 is shown as 12; a value
        // that is no number leaves the edit empty.
        if (VariantToNumber(value, number) && std::fabs(number) < 9.2e18L)
            shown = QString::number(static_cast<int64_t>(number));
        break;
    case TDOUBLE: {
        Currency amount;
        if (VariantToAmount(value, Fprecyzja, amount))
            shown = ShownAmount(amount, Fprecyzja);
        break;
    }
    case TINTEGER_Z_SEPARATOR:
        if (VariantToNumber(value, number))
            shown = Global::FloatToStrRounded(number, 0, QString());
        break;
    case TSTRING:
        shown = VarToStr(value);
        break;
    case TBOOLEAN:
        try {
            // A missing or null value counts as no and shows N. That differs from a value that
            // cannot be read as yes or no, which leaves the edit empty.
            shown = value.isValid() && !value.isNull() && VarToBoolean(value) ? QStringLiteral("T")
                                                                                : QStringLiteral("N");
        } catch (const std::exception&) {
            // A value that is no yes/no shows empty; the value itself stays.
            shown.clear();
        }
        break;
    }
    setText(shown);
}

void TQEdit::NonZero(const QString& text)
{
    const QVariant current = GetValue();
    long double number = 0;
    // An edit whose value is already zero keeps its text when an empty one is given, so a shown
    // "0,00" is not wiped.
    if (text.isEmpty() && VariantToNumber(current, number) && number == 0)
        return;
    QString cleaned = text;
    if (!FormatSettings().ThousandSeparator.isNull())
        Global::Zastap(QString(FormatSettings().ThousandSeparator), QString(), cleaned);
    SetValue(cleaned);
}

void TQEdit::keyPressEvent(QKeyEvent* event)
{
    // Pasting is caught before the base class sees it, so that OnFilter gets each pasted
    // character.
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    // These keys may carry a control character as their text, which the type filter would turn
    // into nothing. They therefore go straight to the line edit.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Backspace
        || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Select all, undo and redo are editing commands of the platform, not typed characters.
    const QString typed = event->text();
    // An empty text means a key such as an arrow, which the line edit handles itself. The
    // read-only test must stay here, because the insert in TypeChar would write into a read-only
    // edit too.
    if (typed.isEmpty() || isReadOnly() || event->matches(QKeySequence::SelectAll)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    bool printable = false;
    for (const QChar c : typed) {
        // One key event can bring several characters; one printable character among them marks the
        // event as handled, even if the filter refuses it.
        printable = printable || c.unicode() >= 32;
        TypeChar(c.unicode(), event->modifiers());
    }
    // A control character (Escape) still reaches the window, which may close on it.
    event->setAccepted(printable);
}

void TQEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's paste goes through the same filter as Ctrl+V.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions())
        if (action->objectName() == QStringLiteral("edit-paste")) {
            // The standard action is already connected to the plain paste of the line edit.
            // Without cutting that connection the clipboard would go in twice.
            action->disconnect();
            connect(action, &QAction::triggered, this, &TQEdit::Paste);
        }
    menu->exec(event->globalPos());
}

void TQEdit::TypeChar(char16_t key, Qt::KeyboardModifiers shift)
{
    key = TypeFilter(key, FTypDanych, text().isEmpty());
    if ((FTypDanych == TINTEGER || FTypDanych == TINTEGER_Z_SEPARATOR || FTypDanych == TDOUBLE)
        && IsSignOrSeparator(key)) {
        // When the whole text is selected the key replaces it, so an old sign or separator does
        // not count as a second one. "-5" selected in full still takes a new "-".
        const bool allSelected = !text().isEmpty() && selectionStart() == 0 && selectedText().size() == text().size();
        if (!allSelected && text().contains(QChar(key)))
            key = 0;
    }
    // The handler is called even for a key the type has refused, which it then sees as 0.
    if (OnFilter)
        OnFilter(this, key, shift);
    if (key != 0)
        insert(QString(QChar(key)));
    if (FTypDanych != TSTRING) {
        QString value = text();
        // A minus may be typed at any place: "12" followed by "-" becomes "-12". Setting the text
        // puts the caret at the end, so this is done only when there is a minus to move.
        if (value.indexOf(u'-', 1) > 0) {
            MinusToFront(value);
            setText(value);
        }
    }
    if (FTypDanych == TDOUBLE)
        CutToPrecision(false);
}

void TQEdit::Paste()
{
    if (isReadOnly())
        return;
    const QString clip = QApplication::clipboard()->text();
    // With a handler set, the clipboard goes in one character at a time, just as if typed, and the
    // first one accepted replaces the selection. Without one it goes in as a whole, and a number
    // is judged on leaving.
    if (!clip.isEmpty() && OnFilter) {
        for (const QChar c : clip)
            TypeChar(c.unicode(), Qt::NoModifier);
        return;
    }
    paste();
}

void TQEdit::Reformat()
{
    // Going through the value rewrites the text in the form of its type. An empty boolean becomes
    // N and an empty or unreadable number becomes zero, which is why the focus handlers leave out
    // an empty edit that is not required.
    SetValue(GetValue());
}

void TQEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // FFocused is still true when the focus comes back from another window or a pop-up, so OnEnter
    // does not run twice and the typed text is not reformatted. A return after a refused leaving
    // has another reason and does run OnEnter.
    if (FFocused && (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason))
        return;
    // The result is not used: a failure in OnEnter has been shown, and entering goes on.
    RunFocusEvent(OnEnter, this);
    if (FWymagane || !text().isEmpty())
        Reformat();
    if (IsNumeric()) {
        QString value = text();
        // The number is edited without its separators; the Reformat on leaving writes it anew.
        if (!FormatSettings().ThousandSeparator.isNull())
            Global::Zastap(QString(FormatSettings().ThousandSeparator), QString(), value);
        setText(value);
        selectAll();
    }
    FFocused = true;
    update();
}

bool TQEdit::ReadExitValue(int64_t& value, QString& failure)
{
    const QString cleaned = WithoutThousandsAndCurrency(text());
    // The cleaned text stays in the edit even if it is then refused. The reading itself is left to
    // ReadNumber, which changes nothing and so can serve Accepts as well.
    setText(cleaned);
    return ReadNumber(cleaned, value, failure);
}

bool TQEdit::ReadNumber(const QString& cleaned, int64_t& value, QString& failure) const
{
    if (FTypDanych == TDOUBLE) {
        // Every amount is taken, not only those within 32 bits; its whole number meets the limits.
        Currency amount;
        if (!KwotaEditText::ReadAmount(cleaned, amount, failure))
            return false;
        // The limits are whole numbers and meet the rounded amount: 10,5 counts as 10 and 11,5 as
        // 12. The decimals in the text are not touched.
        value = KwotaEditText::WholeOfHalvesToEven(amount);
        return true;
    }
    if (!KwotaEditText::ReadWhole(cleaned, value, failure))
        return false;
    // failure stays empty here, so a word out of range is refused with the red flash alone and no
    // message.
    if (FTypDanych == TWORD)
        return value >= 0 && value <= 65535;
    // With FWholeAmounts the bound is the largest whole number that still fits an amount, so
    // multiplying by Scale cannot overflow. Otherwise the bounds are those of a 32-bit integer.
    const int64_t most = FWholeAmounts ? std::numeric_limits<int64_t>::max() / Currency::Scale
                                       : std::numeric_limits<int32_t>::max();
    const int64_t least = FWholeAmounts ? -most : std::numeric_limits<int32_t>::min();
    if (value < least || value > most) {
        failure = QStringLiteral("Przekroczono zakres");
        return false;
    }
    return true;
}

bool TQEdit::Accepts() const
{
    if (!IsNumeric())
        return true;
    const QString cleaned = WithoutThousandsAndCurrency(WithoutLeadingZeros(text()));
    // An empty required edit is judged as the zero that leaving would write into it; one that is
    // not required passes without a check of the limits.
    if (cleaned.isEmpty())
        return !FWymagane || WithinLimits(0);
    int64_t value = 0;
    QString failure;
    return ReadNumber(cleaned, value, failure) && WithinLimits(value);
}

void TQEdit::FlashWrong()
{
    const QPalette normal = palette();
    QPalette red = normal;
    red.setColor(QPalette::Base, QColor(255, 0, 0));
    setPalette(red);
    // The red is drawn at once, since it has to be visible before this method puts the old palette
    // back. It lasts as long as the beep and the handler take.
    repaint();
    QApplication::beep();
    // A handler decides what becomes of the refused text; only without one is it replaced by "0".
    if (OnRefused)
        RunFocusEvent(OnRefused, this);
    else
        setText(QStringLiteral("0"));
    setPalette(normal);
    repaint();
    setFocus();
}

bool TQEdit::CheckLimits(int64_t value)
{
    QString message;
    // Both limits are inclusive, and each counts only while its flag is on.
    const bool belowMin = FMinCheck && value < FMin;
    const bool aboveMax = FMaxCheck && value > FMax;
    if (belowMin && aboveMax)
        message = QStringLiteral("Podaj wartość z zakresu \rod: %1\rdo: %2.").arg(FMin).arg(FMax);
    else if (belowMin)
        message = QStringLiteral("Podaj wartość większą lub równą : %1").arg(FMin);
    else if (aboveMax)
        message = QStringLiteral("Podaj wartość mniejszą lub równą: %1").arg(FMax);
    if (message.isEmpty())
        return true;
    Inf(message, 100);
    // The text stays as typed so that the user can correct it, unlike in FlashWrong.
    setFocus();
    return false;
}

void TQEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus (a message, a pop-up) is no leaving of the edit.
    if (!FFocused || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (IsNumeric()) {
        // The zeros go before the reading, and the text is set only if it has changed, so that
        // OnChange is not called for nothing.
        const QString value = WithoutLeadingZeros(text());
        if (value != text())
            setText(value);
        // A required empty edit gets its zero, which then meets the limits like a typed one.
        if (FWymagane && value.isEmpty())
            setText(FTypDanych == TDOUBLE ? Global::FloatToStrRounded(0, Fprecyzja, QString())
                                          : QStringLiteral("0"));
        if (!text().isEmpty()) {
            int64_t number = 0;
            QString failure;
            if (!ReadExitValue(number, failure)) {
                // A message appears only for a number out of range. A text that is no number has
                // an empty failure and just flashes.
                if (!failure.isEmpty())
                    BladOk(failure, 100);
                FlashWrong();
                return;
            }
            if (!CheckLimits(number))
                return;
        }
    }
    // OnExit runs after the checks, so its handler meets a number that has passed them, though not
    // yet formatted. If the handler fails, the focus returns.
    if (!RunFocusEvent(OnExit, this)) {
        setFocus();
        return;
    }
    if (FWymagane || !text().isEmpty())
        Reformat();
    // Reached only when nothing was refused. Each earlier return leaves the flag true, so the edit
    // goes on being painted as one in use and the next leaving is checked again.
    FFocused = false;
    update();
}

void TQEdit::PaintCopy(QPainter* painter, const QPoint& offset)
{
    // render calls paintEvent before it returns, so the flag covers just this drawing. It keeps
    // the caret and the selection out of the copy even when the edit has the focus.
    FPaintingCopy = true;
    render(painter, offset);
    FPaintingCopy = false;
}

void TQEdit::paintEvent(QPaintEvent* event)
{
    // The line edit paints itself while a number is being edited and for the other types. A number
    // without the focus, and any copy, is drawn below.
    if ((!IsNumeric() || FFocused) && !FPaintingCopy) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    // The base class is not called on this path, so the frame and the background have to be drawn
    // here first.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    const int border = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this) : 0;
    QString shown = FPaintingCopy ? InCase(text(), FCharCase) : text();
    // This path bypasses the hiding done by the line edit, so each character is replaced by the
    // password sign here.
    if (echoMode() == QLineEdit::Password || echoMode() == QLineEdit::PasswordEchoOnEdit)
        shown = QString(shown.size(), QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &frame, this)));
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const int left = border + textMargins().left();
    // Numbers end at the right edge: with a width of 100, a text 30 wide, a border of 2 and no
    // margin, drawing starts at 67.
    const int x = IsNumeric() ? width() - painter.fontMetrics().horizontalAdvance(shown) - left - 1 : left;
    // drawText takes the baseline, so the ascent is added to the centred top. A height of 22 with
    // a font 16 high and an ascent of 12 gives 15.
    const int y = (height() - painter.fontMetrics().height()) / 2 + painter.fontMetrics().ascent();
    painter.drawText(x, y, shown);
}
