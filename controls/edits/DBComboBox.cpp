/*
 * Ties the combo box's text to a field through a link. User edits and picks both end in Edited,
 * which secures edit mode and marks the link modified; leaving the box then updates the record.
 */
#include "controls/edits/DBComboBox.h"

#include "platform/data/Field.h"

#include <QFocusEvent>
#include <QLineEdit>

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent), FDataLink(std::make_unique<TFieldDataLink>())
{
    setEditable(true);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDBComboBox::Edited);
    connect(this, &QComboBox::activated, this, &TDBComboBox::Edited);
}

TDBComboBox::~TDBComboBox() = default;

void TDBComboBox::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    // This stops typing only. A picked item still reaches Edited, which puts the field's text back
    // if the link refuses the edit.
    lineEdit()->setReadOnly(value);
}

void TDBComboBox::DataChange()
{
    const QString shown = Field() != nullptr ? Field()->Text() : QString();
    // Setting an equal text again would move the caret during typing.
    if (shown != currentText())
        setEditText(shown);
}

void TDBComboBox::UpdateData()
{
    if (Field() != nullptr)
        Field()->SetText(currentText());
}

void TDBComboBox::Edited()
{
    const QString typed = currentText();
    if (!FDataLink->Edit()) {
        DataChange();
        return;
    }
    // Starting the edit shows the field again; the typed text stays.
    if (currentText() != typed)
        setEditText(typed);
    FDataLink->Modified();
}

void TDBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (FDataLink->IsModified())
        FDataLink->UpdateRecord();
}
