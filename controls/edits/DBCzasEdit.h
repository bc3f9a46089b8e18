#pragma once

#include "controls/edits/CzasEdit.h"
#include "platform/data/FieldDataLink.h"

#include <memory>

class TDataSource;
class TField;

// The time edit bound to a field: a date-time field through DateTime, any other through Numeric.
// Typing does not start editing the data set; the edit is read-only unless the link edits.
class TDBCzasEdit : public TCzasEdit {
    Q_OBJECT

public:
    explicit TDBCzasEdit(QWidget* parent = nullptr);
    ~TDBCzasEdit() override;

    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool value) { FDataLink->SetReadOnly(value); }
    TField* Field() const { return FDataLink->Field(); }

protected:
    // Writes a pending value into the field; a refusal is shown and the focus stays here.
    void BeforeExit() override;
    bool EditReadOnly() const override { return isReadOnly(); }
    // A stepped value is a change of the field like a typed one.
    void Stepped() override { FDataLink->Modified(); }
    void focusInEvent(QFocusEvent* event) override;

private:
    void DataChange();
    void UpdateData();
    void EditingChange();

    std::unique_ptr<TFieldDataLink> FDataLink;
    QMetaObject::Connection FSourceDestroyed;
    bool FFocused = false;
};
