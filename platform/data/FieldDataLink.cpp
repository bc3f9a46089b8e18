/*
 * Finds a control's field by name and turns the data set's notifications into the link's
 * callbacks. Changes of name, activity or layout go through UpdateField; a different field
 * refreshes the editing state first and the shown value after it. The modified flag marks a
 * pending value, which UpdateData asks the control to hand over.
 */
#include "platform/data/FieldDataLink.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (FFieldName == name)
        return;
    FFieldName = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && !FField->ReadOnly() && FField->DataSet() && FField->DataSet()->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return FEditing;
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    // An editing data set is not enough: a read-only field or link keeps FEditing false.
    SetEditing(TDataLink::Editing() && CanModify());
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (field && field != FField)
        return;
    if (OnDataChange)
        OnDataChange();
    // Cleared after the callback, so a control that calls Modified() while it refreshes does not
    // count as changed.
    FModified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FField && OnUpdateData)
        OnUpdateData();
    FModified = false;
}

void TFieldDataLink::UpdateField()
{
    TField* field = nullptr;
    if (Active() && !FFieldName.isEmpty() && DataSet())
        field = DataSet()->FindField(FFieldName);
    if (field != FField) {
        FField = field;
        EditingChanged();
        RecordChanged(nullptr);
    }
}

void TFieldDataLink::SetEditing(bool editing)
{
    if (FEditing == editing)
        return;
    FEditing = editing;
    FModified = false;
    if (OnEditingChange)
        OnEditingChange();
}
