/*
 * Keeps a check box and a data set field in step through a field link. The link's data change sets
 * the box from the field, and its update request writes the box back. A click asks the link for
 * edit mode first and then marks the link modified, which is what makes leaving the box update the
 * record.
 */
#include "controls/edits/DBCheckBox.h"

#include "platform/data/Field.h"

#include <QFocusEvent>
#include <QStringList>

#include <algorithm>

namespace {

bool JestNaLiscie(const QString& text, const QString& lista)
{
    // Items are compared untrimmed, so a space after ";" belongs to the value. An empty list still
    // holds one empty item and matches an empty text.
    const QStringList values = lista.split(u';');
    return std::any_of(values.cbegin(), values.cend(),
                       [&text](const QString& value) { return value.compare(text, Qt::CaseInsensitive) == 0; });
}

} // namespace

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    // The clicked signal comes from the user's clicks and not from setCheckState, so showing a
    // field never starts an edit.
    connect(this, &QCheckBox::clicked, this, &TDBCheckBox::Clicked);
}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::SetValueChecked(const QString& value)
{
    FValueChecked = value;
    DataChange();
}

void TDBCheckBox::SetValueUnchecked(const QString& value)
{
    FValueUnchecked = value;
    DataChange();
}

QColor TDBCheckBox::Color() const { return palette().color(QPalette::Window); }

void TDBCheckBox::SetColor(const QColor& value)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, value);
    setPalette(colours);
    setAutoFillBackground(true);
}

Qt::CheckState TDBCheckBox::FieldState() const
{
    const TField* field = Field();
    if (field == nullptr || field->IsNull())
        return Qt::Unchecked;
    if (field->DataType() == ftBoolean)
        return field->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    const QString text = field->Text();
    // ValueChecked is tried first and wins when a text stands in both lists.
    if (JestNaLiscie(text, FValueChecked))
        return Qt::Checked;
    if (JestNaLiscie(text, FValueUnchecked))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void TDBCheckBox::DataChange()
{
    const Qt::CheckState state = FieldState();
    // The third state exists only while the field's text matches neither list; otherwise a click
    // could reach grey.
    setTristate(state == Qt::PartiallyChecked);
    setCheckState(state);
}

void TDBCheckBox::UpdateData()
{
    TField* field = Field();
    if (field == nullptr)
        return;
    if (checkState() == Qt::PartiallyChecked) {
        // Grey has no text of its own and is written as null.
        field->Clear();
        return;
    }
    const bool checked = checkState() == Qt::Checked;
    if (field->DataType() == ftBoolean) {
        field->SetAsBoolean(checked);
        return;
    }
    // The first value of the list is the one written.
    const QString value = (checked ? FValueChecked : FValueUnchecked).section(u';', 0, 0);
    // With "Y;Yes" a checked box writes "Y"; an empty first item makes the field null.
    if (value.isEmpty())
        field->Clear();
    else
        field->SetText(value);
}

void TDBCheckBox::Clicked()
{
    // Taken before Edit, which may overwrite the box through DataChange.
    const Qt::CheckState clicked = checkState();
    if (!FDataLink->Edit()) {
        DataChange();
        return;
    }
    // Starting the edit shows the field again; the clicked state stays.
    setTristate(false);
    setCheckState(clicked);
    FDataLink->Modified();
}

void TDBCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (FDataLink->IsModified())
        FDataLink->UpdateRecord();
}
