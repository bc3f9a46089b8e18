#include "controls/edits/DBEdit.h"

#include "platform/data/Field.h"

#include <QFocusEvent>

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::Edited);
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    setReadOnly(value);
}

void TDBEdit::DataChange()
{
    const QString shown = Field() != nullptr ? Field()->Text() : QString();
    // Writing the same text again would move the caret while the user types.
    if (shown != text())
        setText(shown);
}

void TDBEdit::UpdateData()
{
    if (Field() != nullptr)
        Field()->SetText(text());
}

void TDBEdit::Edited()
{
    const QString typed = text();
    if (!FDataLink->Edit()) {
        DataChange();
        return;
    }
    // Starting the edit shows the field again; the typed text stays.
    if (text() != typed)
        setText(typed);
    FDataLink->Modified();
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (FDataLink->IsModified())
        FDataLink->UpdateRecord();
}
