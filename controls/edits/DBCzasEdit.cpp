/*
 * Moves a time between the edit and a field in both directions, choosing days or decimal hours by
 * the field's type. The link's editing state drives the read-only flag, and typed or stepped
 * values only mark the link modified until the record is updated on leaving.
 */
#include "controls/edits/DBCzasEdit.h"

#include "foundation/messages/komunikaty.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"

#include <QFocusEvent>

TDBCzasEdit::TDBCzasEdit(QWidget* parent) : TCzasEdit(parent), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    FDataLink->OnEditingChange = [this] { EditingChange(); };
    setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, [this] { FDataLink->Modified(); });
}

TDBCzasEdit::~TDBCzasEdit() = default;

void TDBCzasEdit::SetDataSource(TDataSource* source)
{
    if (!FDataLink->DataSourceFixed())
        FDataLink->SetDataSource(source);
    // The former source must be let go first, or its destruction would later detach the new one.
    disconnect(FSourceDestroyed);
    if (source != nullptr)
        FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

void TDBCzasEdit::DataChange()
{
    TField* field = Field();
    if (field == nullptr)
        return;
    // A null field is shown as zero time, not as an empty text.
    if (field->IsNull())
        SetNumeric(Currency(0));
    else if (field->DataType() == ftDateTime)
        SetDateTime(field->AsDateTime());
    else
        SetNumeric(field->AsCurrency());
}

void TDBCzasEdit::UpdateData()
{
    TField* field = Field();
    if (field == nullptr)
        return;
    if (field->DataType() == ftDateTime)
        field->SetAsDateTime(DateTime());
    else
        field->SetAsCurrency(Numeric());
}

void TDBCzasEdit::EditingChange()
{
    setReadOnly(!FDataLink->Editing());
}

void TDBCzasEdit::focusInEvent(QFocusEvent* event)
{
    // FFocused stays set through popups and refused exits, so coming back does not reset the link
    // and lose the typed value.
    if (event->reason() != Qt::PopupFocusReason && !FFocused) {
        FFocused = true;
        FDataLink->Reset();
    }
    TCzasEdit::focusInEvent(event);
}

void TDBCzasEdit::BeforeExit()
{
    try {
        FDataLink->UpdateRecord();
    } catch (const Exception& error) {
        BladOk(error.Message(), 100);
        setFocus(Qt::OtherFocusReason);
        // Abort ends the exit in focusOutEvent without OnExit, and skips clearing FFocused below.
        Abort();
    }
    FFocused = false;
}
