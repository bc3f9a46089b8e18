#pragma once

#include "platform/data/FieldDataLink.h"

#include <QComboBox>
#include <QList>

#include <cstdint>
#include <memory>

class TField;

// Which rows of the lookup table a select reads.
enum TRecordKind : uint8_t { rkActive, rkNotActive, rkAll };

// A combo bound to an integer key field that reads its lookup table itself with one SELECT built from its
// properties, shows the display columns of each row and writes the chosen key. With the activity filter
// only active rows are listed, and an inactive row the field holds is added last, in italics.
class TvhDBLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    // The key of the empty item that clears the field.
    static constexpr int EmptyItemKey = -2;

    explicit TvhDBLookupComboBox(QWidget* parent = nullptr);
    ~TvhDBLookupComboBox() override;

    QString ListTableName;
    QString ListID_FieldName;
    QString ListDisplayFields;
    QString ListTableWhere;
    QString ListOrderBy;
    QString ValueSeparator = QStringLiteral(" - ");
    bool NullValueEmptyItem = false;

    bool EnableFiltrColActive() const { return FEnableFiltrColActive; }
    void SetEnableFiltrColActive(bool value);
    const QString& ColActiveName() const { return FColActiveName; }
    void SetColActiveName(const QString& value) { FColActiveName = value; }
    int CBItemIndex() const { return currentIndex(); }

    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool value) { FDataLink->SetReadOnly(value); }
    TField* Field() const { return FDataLink->Field(); }

    // The select of the lookup rows of a kind.
    QString BuildSelect(TRecordKind kind) const;
    // Forgets the list and the inactive rows, loads them again and shows the field again.
    void RefreshLockupList();
    // Writes the chosen key into the field; a refusal refocuses the combo, shows the field and goes on.
    void StoreData();
    // The key of an item, or 0 for none.
    int ItemKey(int index) const;
    // The key of the inactive row added to the items, 0 for none.
    int Id_RecNotActive() const { return FId_RecNotActive; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct TRow {
        QString Text;
        int Key = 0;
    };

    void LoadList();
    QList<TRow> FillList(TRecordKind kind) const;
    void DataChange();
    void SelectId(int id);
    void UpdateData();
    void UserSelected(int index);
    void RunStore();

    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FListLoaded = false;
    bool FListNotActiveRecLoaded = false;
    bool FInUpdateRecord = false;
    QList<TRow> FListNotActiveRec;
    bool FEnableFiltrColActive = false;
    QString FColActiveName = QStringLiteral("AKTYWNY");
    int FId_RecNotActive = 0;
    int FLastItemIndex = 0;
    bool FDroppedDown = false;
    QMetaObject::Connection FSourceDestroyed;
};
