#pragma once

#include "platform/data/FieldDataLink.h"

#include <QComboBox>

#include <memory>

class TDataSource;
class TField;

// The editable combo box over one field of a data set: its text is the field's; typing or picking an
// item puts the data set into edit mode, and the text goes into the field when the data set asks or the
// box is left.
class TDBComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    ~TDBComboBox() override;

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
