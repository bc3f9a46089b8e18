#pragma once

#include "platform/data/DataSource.h"

#include <QString>

#include <functional>

class QObject;

// The data link of a control that shows and edits one field: it finds the field by name when the data
// set opens and tells the control when the field's value, the editing state or the link's activity
// changes, and when the data set wants the control's pending value.
class TFieldDataLink : public TDataLink {
public:
    using TLinkEvent = std::function<void()>;

    TFieldDataLink() = default;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& name);
    TField* Field() const { return FField; }
    // The control the link serves (not owned).
    QObject* Control() const { return FControl; }
    void SetControl(QObject* control) { FControl = control; }
    // A data source set by the form that must not be replaced while the form loads.
    bool DataSourceFixed() const { return FDataSourceFixed; }
    void SetDataSourceFixed(bool fixed) { FDataSourceFixed = fixed; }

    // The link is writable and its field can be changed.
    bool CanModify() const;
    // The data set edits and the field can be changed.
    bool Editing() const { return FEditing; }
    // Puts the data set into edit mode when the field can be changed; true when it then edits.
    bool Edit();
    // The control holds a value that has not been written into the field yet.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Shows the field's value again and forgets the control's pending value.
    void Reset() { RecordChanged(nullptr); }

    TLinkEvent OnDataChange;
    TLinkEvent OnEditingChange;
    TLinkEvent OnUpdateData;
    TLinkEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetEditing(bool editing);

    QString FFieldName;
    TField* FField = nullptr;
    QObject* FControl = nullptr;
    bool FDataSourceFixed = false;
    bool FEditing = false;
    bool FModified = false;
};
