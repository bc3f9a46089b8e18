#pragma once

#include "platform/data/FieldDataLink.h"

#include <QCheckBox>

#include <memory>

class TDataSource;
class TField;

// The check box over one field of a data set: a boolean field is shown as it is, any other by its text,
// checked when the text is one of ValueChecked, unchecked when one of ValueUnchecked (";"-separated,
// letter case ignored), greyed otherwise. A click puts the data set into edit mode; the state goes into
// the field when the data set asks or the box is left.
class TDBCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    ~TDBCheckBox() override;

    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source) { FDataLink->SetDataSource(source); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool value) { FDataLink->SetReadOnly(value); }
    TField* Field() const { return FDataLink->Field(); }
    const QString& ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString& value);
    const QString& ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString& value);
    // The box's background.
    QColor Color() const;
    void SetColor(const QColor& value);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    Qt::CheckState FieldState() const;
    void DataChange();
    void UpdateData();
    void Clicked();

    std::unique_ptr<TFieldDataLink> FDataLink;
    QString FValueChecked = QStringLiteral("True");
    QString FValueUnchecked = QStringLiteral("False");
};
