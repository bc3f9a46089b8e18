#pragma once

#include "platform/data/FieldDataLink.h"

#include <QLineEdit>

#include <memory>

class TDataSource;
class TField;

// The line edit over one field of a data set: it shows the field's text, puts the data set into edit
// mode when the user types and writes the text into the field when the data set asks or the edit is left.
class TDBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source) { FDataLink->SetDataSource(source); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool value);
    TField* Field() const { return FDataLink->Field(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void DataChange();
    void UpdateData();
    void Edited();

    std::unique_ptr<TFieldDataLink> FDataLink;
};
