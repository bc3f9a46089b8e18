/*
 * Shows and edits a date field through a link, with a mask, date limits and a popup calendar. The
 * edit is read-only until the link is editing, so key handling asks for edit mode before the line
 * edit sees the key. Text changes go through Change, which writes complete dates at once; steps
 * and the calendar write the field directly. Leaving checks the limits, updates the record and
 * returns to the display text.
 */
#include "controls/edits/DBDateEdit.h"

#include "controls/edits/DBDateEditPopup.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QKeyEvent>

QString TmyFieldDataLink::GetDisplayText() const
{
    if (!Field())
        return {};
    const QString text = Field()->DisplayText();
    // An empty display text stays empty; a text in some other format is replaced by the short
    // date, which fits the edit.
    TDateTime value;
    if (!text.isEmpty() && !TryStrToDate(text, value))
        return DateToStr(Field()->AsDateTime());
    return text;
}

TDBDateEdit::TDBDateEdit(QWidget* parent)
    : QLineEdit(parent), FDataLink(std::make_unique<TmyFieldDataLink>()), FDateBtn(new TDateButton(this))
{
    setReadOnly(true);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnEditingChange = [this] { setReadOnly(!FDataLink->Editing()); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    connect(FDateBtn, &QToolButton::clicked, this, [this] { OpenCalendar(FDateBtn); });
    // textChanged also fires for text set by code, so FSettingText keeps a refresh from the field
    // from counting as a user change.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!FSettingText)
            Change();
    });
}

TDBDateEdit::~TDBDateEdit() = default;

void TDBDateEdit::SetDataSource(TDataSource* source)
{
    if (!FDataLink->DataSourceFixed())
        FDataLink->SetDataSource(source);
    // Dropping the old connection first keeps a former source's destruction from detaching the
    // present one.
    disconnect(FSourceDestroyed);
    if (source)
        FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

TDateTime TDBDateEdit::Date() const
{
    return Field() ? Field()->AsDateTime() : TDateTime(0);
}

void TDBDateEdit::SetDate(TDateTime value)
{
    if (!Field())
        return;
    // A date outside the active limits is moved to the limit here rather than refused.
    Field()->SetAsDateTime(FLimits.Clamped(value));
}

void TDBDateEdit::SetDateFromPopup(TDateTime date)
{
    // SetDate writes the field directly and does not start editing itself.
    FDataLink->Edit();
    SetDate(date);
}

void TDBDateEdit::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    FDateBtn->setEnabled(enabled);
}

void TDBDateEdit::Reset()
{
    FDataLink->Reset();
    selectAll();
}

void TDBDateEdit::DataChange()
{
    QString shown;
    if (Field()) {
        if (inputMask().isEmpty())
            setInputMask(DateEditMask());
        // The field's editing text is shown only while the user is in the edit and may change it;
        // otherwise the display text is shown.
        shown = FFocused && FDataLink->CanModify() ? Field()->Text() : FDataLink->GetDisplayText();
    }
    // Writing the same text again would move the caret while the user types.
    if (shown == text())
        return;
    FSettingText = true;
    setText(shown);
    FSettingText = false;
}

void TDBDateEdit::UpdateData()
{
    // An empty mask means null. A partly filled one raises EDBEditError, so a fragment never
    // reaches the field.
    if (IsEmptyDateText(MaskedDateText(*this))) {
        Field()->Clear();
        return;
    }
    if (!hasAcceptableInput())
        throw EDBEditError();
    Field()->SetText(text());
}

void TDBDateEdit::Change()
{
    // Only a complete date is written at once; an incomplete one waits for the exit check.
    if (Field() && hasAcceptableInput() && Global::IsDateText(text()) && text() != Field()->Text())
        Field()->SetText(text());
    FDataLink->Modified();
    if (OnChange)
        OnChange(this);
}

bool TDBDateEdit::EditCanModify()
{
    if (NoEnterInEditState)
        return false;
    return FDataLink->Edit();
}

void TDBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool keypadStep = (event->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Plus || key == Qt::Key_Minus);
    if (keypadStep) {
        if (!FDataLink->ReadOnly() && isEnabled() && Field()) {
            // The field must be in edit mode before SetDate writes the stepped date, which is also
            // held within the limits.
            FDataLink->Edit();
            SetDate(SteppedDate(Date(), key == Qt::Key_Plus ? 1 : -1, event->modifiers()));
            PostHomeKey(*this);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        Reset();
        event->accept();
        FDateBtn->update();
        return;
    }
    // Delete and Shift+Insert change the text without typing a printable character, so they ask
    // for edit mode separately. If it is refused, the edit stays read-only and the key changes
    // nothing.
    if (key == Qt::Key_Delete || (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)))
        FDataLink->Edit();
    const QString typed = event->text();
    // A character the field would refuse is dropped before it can put the data set into edit mode.
    const char16_t first = typed.isEmpty() ? 0 : typed.at(0).unicode();
    if (Field() && first >= 32 && first <= 255 && first != 127 && !Field()->IsValidChar(QChar(first))) {
        QApplication::beep();
        event->accept();
        FDateBtn->update();
        return;
    }
    const bool editingChar = key == Qt::Key_Backspace || event->matches(QKeySequence::Paste)
                             || event->matches(QKeySequence::Cut)
                             || (!typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() <= 0x2D9);
    // This has to precede the base handler: the granted edit lifts read-only through
    // OnEditingChange, and without that the first typed character would be lost.
    if (editingChar)
        EditCanModify();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        NoEnterInEditState = true;
        QLineEdit::keyPressEvent(event);
        NoEnterInEditState = false;
    } else {
        QLineEdit::keyPressEvent(event);
    }
    if (key == Qt::Key_F6) {
        // The null sender lets OnClickBtn tell F6 from the button, which passes itself.
        OpenCalendar(nullptr);
        event->accept();
    }
    FDateBtn->update();
}

void TDBDateEdit::focusInEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason && !FFocused) {
        FFocused = true;
        FDataLink->Reset();
    }
    QLineEdit::focusInEvent(event);
}

bool TDBDateEdit::CheckOnExit()
{
    const auto check = [this] {
        const QString typed = MaskedDateText(*this);
        // Limits are tested only while the data set is being edited, so an untouched old date
        // outside them does not hold the user here. An empty text skips the test too.
        if (FDataLink->Editing() && !IsEmptyDateText(typed))
            FLimits.Check(StrToDate(typed));
        FDataLink->UpdateRecord();
    };
    try {
        // The limit is set without FSettingText, so it passes through Change like a typed date.
        return CheckDateOnExit(*this, check, [this](TDateTime limit) { setText(DateToStr(limit)); });
    } catch (const Exception& error) {
        // A field or data set that refuses the value: the user is told and the focus stays.
        BladOk(error.Message(), 100);
        setFocus();
    }
    return false;
}

void TDBDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // After a refusal FFocused stays true, so the returning focus does not reset the link and the
    // typed text can be corrected.
    if (!CheckOnExit())
        return;
    // Cleared before the reset, because DataChange picks the display text by this flag.
    FFocused = false;
    FDataLink->Reset();
    setCursorPosition(0);
    if (OnExit)
        OnExit(this);
}

void TDBDateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceDateButton(*this, *FDateBtn);
}

void TDBDateEdit::OpenCalendar(QObject* sender)
{
    if (FDataLink->ReadOnly() || !FDataLink->CanModify())
        return;
    setFocus();
    // The calendar opens on a date within the limits; one outside them is corrected in the field
    // first.
    const TDateTime limited = FLimits.Clamped(Date());
    if (limited != Date()) {
        FDataLink->Edit();
        SetDate(limited);
    }
    if (OnClickBtn)
        OnClickBtn(sender);
    {
        // The calendar lives only in this block. The guarded pointer turns null when it is
        // destroyed, so Calendar() gives null at other times.
        TfrmCalPop calendar(this);
        frmCalendar = &calendar;
        calendar.Run();
    }
    setFocus();
    FDateBtn->update();
}

TfrmCalPop* TDBDateEdit::Calendar() const
{
    return frmCalendar;
}
