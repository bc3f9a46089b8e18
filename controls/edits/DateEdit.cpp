/*
 * Turns a line edit into the entry of one date, whose only store is the text: Date reads it anew
 * on each call and SetDate clamps to the limits before writing. Taking the focus lays the mask of
 * the short date format over the text, and leaving runs CheckOnExit, which must pass before OnExit
 * is called. The check reports a refusal by throwing, and CheckDateOnExit picks the reaction from
 * the type of the exception. Keypad steps and SetDateFromPopup both go through SetDate, so the
 * limits hold for them too.
 */
#include "controls/edits/DateEdit.h"

#include "controls/edits/DBDateEditPopup.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>

namespace {

constexpr double NoDateSentinel = 186471; // 15 July 2410, the "no date" of old data

// The calendar picture on the date button.
QPixmap DateButtonGlyph()
{
    QPixmap glyph(13, 10);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 12, 9);
    painter.fillRect(1, 1, 11, 2, QColor(0, 0, 128));
    for (int y = 4; y <= 8; y += 2)
        for (int x = 2; x <= 10; x += 2)
            painter.drawPoint(x, y);
    return glyph;
}

} // namespace

QString DateEditMask()
{
    // Upper case lets one comparison serve both spellings of a letter. With the format
    // "yyyy-MM-dd" the mask becomes "9999\-99\-99;_"; the backslash keeps a character from being
    // taken as a mask code.
    const QString format = FormatSettings().ShortDateFormat.toUpper();
    const QChar separator = FormatSettings().DateSeparator;
    QString mask;
    for (const QChar c : format) {
        if (c == u'R' || c == u'Y' || c == u'M' || c == u'D')
            mask += u'9';
        else if (c == u'/')
            mask += QStringLiteral("\\") + separator;
        else
            mask += QStringLiteral("\\") + c;
    }
    return mask + QStringLiteral(";_");
}

QString MaskedDateText(const QLineEdit& edit)
{
    // With a mask, text() leaves out the blank positions and the later characters move left.
    // displayText keeps every position, which SelectWrongDatePart needs to find a part by its
    // place in the format.
    if (edit.inputMask().isEmpty())
        return edit.text();
    QString text = edit.displayText();
    text.replace(u'_', u' ');
    return text;
}

bool IsEmptyDateText(const QString& text)
{
    const QChar separator = FormatSettings().DateSeparator;
    for (const QChar c : text)
        if (c != u' ' && c != u'_' && c != separator)
            return false;
    return true;
}

void SelectWrongDatePart(QLineEdit& edit)
{
    const QString text = MaskedDateText(edit);
    const QString format = FormatSettings().ShortDateFormat;
    struct TPart {
        QString Name;
        int Low;
        int High;
    };
    // The order decides which part is selected first. The High of 0 marks the day as the last
    // resort: once year and month have passed, the day is selected without being read.
    const TPart parts[] = {{QStringLiteral("YYYY"), 1, 9999},
                           {QStringLiteral("YY"), 1, 99},
                           {QStringLiteral("MM"), 1, 12},
                           {QStringLiteral("DD"), 1, 0}};
    for (const TPart& part : parts) {
        const int position = Global::PosNoCase(part.Name, format);
        if (position == 0)
            continue;
        int32_t number = 0;
        const bool isNumber = TryStrToInt(text.mid(position - 1, 2), number);
        if (part.High == 0 || !isNumber || number < part.Low || number > part.High) {
            edit.setSelection(position - 1, int(part.Name.size()));
            return;
        }
    }
    edit.selectAll();
}

void FlashDateEdit(QLineEdit& edit)
{
    const QPalette normal = edit.palette();
    QPalette red = normal;
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    edit.setPalette(red);
    // repaint draws at once. A queued update would wait for the event loop, which the sleep below
    // holds up, and the red would not be seen.
    edit.repaint();
    QThread::msleep(300);
    edit.setPalette(normal);
    edit.repaint();
}

TDateTime SteppedDate(TDateTime date, int direction, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // The pair must be tested before Ctrl alone, which would also match it. Shift alone falls
    // through to the step of one day.
    if (ctrl && shift)
        return IncMonth(date, 12 * direction);
    if (ctrl)
        return IncMonth(date, direction);
    return TDateTime(date.Value() + direction);
}

void PostHomeKey(QWidget& edit)
{
    // The events go on the heap because the queue takes them over and deletes them after delivery.
    QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier));
    QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Home, Qt::NoModifier));
}

void TDateLimits::SetMin(TDateTime value)
{
    FMin = value;
    // The limit overwrites the check flag, so a call of SetCheckMin has to come after SetMin to
    // last. Setting 0 turns the check off.
    FCheckMin = value.Value() != 0;
}

void TDateLimits::SetMax(TDateTime value)
{
    FMax = value;
    FCheckMax = value.Value() != 0;
}

TDateTime TDateLimits::Clamped(TDateTime date) const
{
    // The comparison is strict, so a date equal to a limit passes. The lower limit is tested first
    // and wins if the two limits cross.
    if (FCheckMin && TDateTime::Compare(date, FMin) < 0)
        return FMin;
    if (FCheckMax && TDateTime::Compare(date, FMax) > 0)
        return FMax;
    return date;
}

void TDateLimits::Check(TDateTime date) const
{
    if (FCheckMin && TDateTime::Compare(date, FMin) < 0)
        throw EOutOfRangeError(FMin);
    if (FCheckMax && TDateTime::Compare(date, FMax) > 0)
        throw EOutOfRangeError(FMax);
}

bool CheckDateOnExit(QLineEdit& edit, const std::function<void()>& check,
                     const std::function<void(TDateTime limit)>& showLimit)
{
    try {
        check();
        return true;
    } catch (const EOutOfRangeError& error) {
        FlashDateEdit(edit);
        // The focus comes back before the text is set or selected, here and in the handlers below.
        // Taking the focus makes a TDateEdit write its text again under the mask, which would undo
        // a selection made earlier.
        edit.setFocus();
        showLimit(error.Limit);
    } catch (const EDBEditError&) {
        FlashDateEdit(edit);
        edit.setFocus();
        edit.selectAll();
    } catch (const EConvertError&) {
        FlashDateEdit(edit);
        edit.setFocus();
        SelectWrongDatePart(edit);
    }
    return false;
}

void PlaceDateButton(QLineEdit& edit, TDateButton& button)
{
    // The places are those of the client area inside the frame.
    const int frame = edit.hasFrame() ? 2 : 0;
    const int h = edit.height();
    // In a framed edit 100 wide and 22 high the button gets x 78, y 2, width 20 and height 18,
    // which leaves 2 pixels at the right. The text margin of 20 matches its width.
    if (edit.hasFrame())
        button.setGeometry(edit.width() - h - 2 + frame, frame, h - 2, h - 4);
    else
        button.setGeometry(edit.width() - h - 2, 1, h - 2, h - 2);
    edit.setTextMargins(0, 0, h - 2, 0);
    button.update();
}

TDateButton::TDateButton(QWidget* parent) : TvhSpeedButton(parent)
{
    SetSpacing(0);
    SetGlyph(DateButtonGlyph());
    setCursor(Qt::ArrowCursor);
    // A click must not take the focus from the edit, or pressing the button would start the exit
    // check.
    setFocusPolicy(Qt::NoFocus);
    show();
}

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent), FDateBtn(new TDateButton(this))
{
    connect(FDateBtn, &QToolButton::clicked, this, &TDateEdit::OpenCalendar);
}

TDateEdit::~TDateEdit() = default;

TDateTime TDateEdit::Date() const
{
    const QString text = MaskedDateText(*this);
    if (IsEmptyDateText(text))
        return 0;
    TDateTime value;
    return TryStrToDate(text, value) ? value : TDateTime(0);
}

void TDateEdit::SetDate(TDateTime value)
{
    // Clamping comes before the test for no date, so 0 under a checked lower limit above 0 is
    // shown as that limit and not as an empty text.
    const TDateTime limited = FLimits.Clamped(value);
    if (limited != value)
        SetText(DateToStr(limited));
    else if (value.Value() == 0 || value.Value() == NoDateSentinel)
        SetText(QString());
    else
        SetText(DateToStr(value));
}

void TDateEdit::SetText(const QString& value)
{
    // Under a mask even an empty text would still show the separators. While the edit has the
    // focus the mask stays, as it is needed for typing.
    if (value.isEmpty() && !hasFocus())
        setInputMask(QString());
    setText(value);
}

void TDateEdit::SetDateFromPopup(TDateTime date)
{
    SetDate(date);
}

void TDateEdit::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    FDateBtn->setEnabled(enabled);
}

void TDateEdit::SetBackground(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

void TDateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceDateButton(*this, *FDateBtn);
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool keypadStep = (event->modifiers() & Qt::KeypadModifier)
                            && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus);
    if (keypadStep && !isReadOnly() && isEnabled()) {
        SetDate(SteppedDate(Date(), event->key() == Qt::Key_Plus ? 1 : -1, event->modifiers()));
        // Writing the new date leaves the caret at the end of the text; the posted key moves it
        // after this handler has returned.
        PostHomeKey(*this);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_F6) {
        OpenCalendar();
        event->accept();
    }
    FDateBtn->update();
}

void TDateEdit::focusInEvent(QFocusEvent* event)
{
    // Focus that returns from a pop-up finds the text and the mask as they were left, so nothing
    // is rebuilt.
    if (event->reason() != Qt::PopupFocusReason) {
        const QString kept = text();
        // The text is emptied first so that the mask starts blank and the kept date is then laid
        // into it from the first position. A kept text of separators only is dropped.
        setText(QString());
        setInputMask(DateEditMask());
        if (!IsEmptyDateText(kept))
            setText(kept);
        if (FUzyjWlasnychKolorow)
            SetBackground(QApplication::palette().color(QPalette::Base));
    }
    QLineEdit::focusInEvent(event);
}

bool TDateEdit::CheckOnExit()
{
    const auto check = [this] {
        const QString text = MaskedDateText(*this);
        if (!IsEmptyDateText(text)) {
            // The order gives each refusal its own exception: an unreadable date fails in
            // StrToDate, one with blank mask positions at hasAcceptableInput, and one past a limit
            // in Check.
            const TDateTime value = StrToDate(text);
            if (!hasAcceptableInput())
                throw EDBEditError();
            FLimits.Check(value);
            SetDate(value);
        }
        // The text is read again because SetDate writes an empty one for the "no date" value. The
        // mask goes first, or clearing the text would leave its separators on show.
        if (IsEmptyDateText(MaskedDateText(*this))) {
            setInputMask(QString());
            setText(QString());
        }
    };
    return CheckDateOnExit(*this, check, [this](TDateTime limit) { SetDate(limit); });
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a pop-up such as a menu taking the focus is not a leaving, so the date may
    // stay unfinished meanwhile.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!CheckOnExit())
        return;
    setCursorPosition(0);
    if (OnExit)
        OnExit(this);
    if (FUzyjWlasnychKolorow)
        SetBackground(isReadOnly() ? QColor(198, 195, 198) : QColor(231, 227, 231));
}

void TDateEdit::OpenCalendar()
{
    if (isReadOnly())
        return;
    // The default fills in only for an edit without a readable date, and only when it is above 0.
    if (FDefaultDate.Value() > 0 && Date().Value() == 0)
        SetDate(FDefaultDate);
    setFocus();
    const TDateTime limited = FLimits.Clamped(Date());
    if (limited != Date())
        SetDate(limited);
    {
        // The calendar lives only in this block. frmCalendar is a QPointer and turns null when the
        // block ends, so Calendar gives null once it is closed.
        TfrmCalPop calendar(this, FCalendarFontSize);
        frmCalendar = &calendar;
        calendar.Run();
    }
    setFocus();
    FDateBtn->update();
}

TfrmCalPop* TDateEdit::Calendar() const
{
    return frmCalendar;
}
