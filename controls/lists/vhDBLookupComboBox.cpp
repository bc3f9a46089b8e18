/*
 * Binds a combo box to an integer field and fills it from a lookup table. A change of the field
 * comes in through DataChange, which has SelectId load the list on first need and pick the item
 * with the field's key. A user's choice goes the other way: the data link is put into edit mode
 * and marked as modified, then RunStore has UpdateData write the key. FDroppedDown holds back
 * DataChange while the list is open, and FListLoaded decides whether LoadList reads anything.
 */
#include "controls/lists/vhDBLookupComboBox.h"

#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <QFont>
#include <QKeyEvent>

TvhDBLookupComboBox::TvhDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    // activated is emitted for the user's choices only, so the setCurrentIndex calls below do not
    // write back to the field.
    connect(this, &QComboBox::activated, this, [this](int index) { UserSelected(index); });
}

TvhDBLookupComboBox::~TvhDBLookupComboBox()
{
    FDataLink.reset();
}

void TvhDBLookupComboBox::SetDataSource(TDataSource* source)
{
    if (!FDataLink->DataSourceFixed())
        FDataLink->SetDataSource(source);
    // The former source's connection goes first; otherwise its destruction would detach the link
    // from the new source.
    disconnect(FSourceDestroyed);
    if (source != nullptr)
        FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

void TvhDBLookupComboBox::SetEnableFiltrColActive(bool value)
{
    FEnableFiltrColActive = value;
    setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { height: 17px; }"));
}

// The key column comes first because FillList reads field 0 as the key and the rest as text. With
// key ID, display fields KOD;NAZWA, table T, no condition and rkActive the result is SELECT ID,
// KOD, NAZWA FROM T WHERE (AKTYWNY = 1) ORDER BY KOD, NAZWA.
QString TvhDBLookupComboBox::BuildSelect(TRecordKind kind) const
{
    const QString display = Global::ZastapF(QStringLiteral(";"), QStringLiteral(", "), ListDisplayFields);
    QString text = QStringLiteral("SELECT ") + ListID_FieldName + QStringLiteral(", ") + display + u' '
                   + QStringLiteral("FROM ") + ListTableName + u' ';
    if (!ListTableWhere.isEmpty())
        text += QStringLiteral("WHERE ") + ListTableWhere + u' ';
    if (kind != rkAll) {
        const QString condition = QStringLiteral("(%1 = %2) ").arg(FColActiveName).arg(kind == rkActive ? 1 : 0);
        text += (ListTableWhere.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral(" AND ")) + condition;
    }
    return text + QStringLiteral("ORDER BY ") + (ListOrderBy.isEmpty() ? display : ListOrderBy);
}

int TvhDBLookupComboBox::ItemKey(int index) const
{
    return index < 0 || index >= count() ? 0 : itemData(index).toInt();
}

// The linked data set has to be a TvhQuery, which LoadList checks beforehand: source is used here
// without a test. The rows are read over that query's own database and transaction.
QList<TvhDBLookupComboBox::TRow> TvhDBLookupComboBox::FillList(TRecordKind kind) const
{
    auto* source = dynamic_cast<TvhQuery*>(FDataLink->DataSet());
    TvhQuery query;
    query.IgnoreCache();
    query.SetDatabase(source->Database());
    query.SetTransaction(source->Transaction());
    query.SetSelectSQL(BuildSelect(kind));
    QList<TRow> rows;
    // Closed also after a failed read; the read's error is then the one reported, not the close's.
    const TFinally close([&query] { query.Close(); });
    query.Open();
    query.First();
    while (!query.Eof()) {
        QStringList parts;
        for (int i = 1; i < query.Fields().Count(); ++i)
            parts << query.Fields().Fields(i)->AsString();
        rows << TRow{parts.join(ValueSeparator), query.Fields().Fields(0)->AsInteger()};
        query.Next();
    }
    return rows;
}

// The flag is raised only at the end, so a read that throws, or a data set that is not open yet,
// leaves the list to be tried again at the next call.
void TvhDBLookupComboBox::LoadList()
{
    if (FListLoaded)
        return;
    clear();
    FId_RecNotActive = 0;
    const TDataSet* dataSet = FDataLink->DataSet();
    if (dataSet == nullptr || !dataSet->Active() || dynamic_cast<const TvhQuery*>(dataSet) == nullptr)
        return;
    const Global::TKlepsydraScope wait;
    if (NullValueEmptyItem)
        addItem(QString(), EmptyItemKey);
    if (FEnableFiltrColActive) {
        for (const TRow& row : FillList(rkActive))
            addItem(row.Text, row.Key);
        FListNotActiveRec = FillList(rkNotActive);
        FListNotActiveRecLoaded = true;
    } else {
        for (const TRow& row : FillList(rkAll))
            addItem(row.Text, row.Key);
    }
    FListLoaded = true;
}

void TvhDBLookupComboBox::RefreshLockupList()
{
    FListLoaded = false;
    FListNotActiveRecLoaded = false;
    FListNotActiveRec.clear();
    LoadList();
    DataChange();
}

// Keeps at most one inactive row among the items. If 7 was added and 3 is now asked for, 7 is
// removed and 3 looked up; if 9 is asked for and is inactive, it is appended and remembered. A key
// found nowhere gives index -1, a blank combo.
void TvhDBLookupComboBox::SelectId(int id)
{
    LoadList();
    if (FId_RecNotActive != 0 && FId_RecNotActive != id) {
        const int added = findData(FId_RecNotActive);
        if (added >= 0)
            removeItem(added);
        FId_RecNotActive = 0;
    }
    int index = findData(id);
    if (index < 0 && FListNotActiveRecLoaded) {
        for (const TRow& row : FListNotActiveRec) {
            if (row.Key != id)
                continue;
            addItem(row.Text, row.Key);
            index = count() - 1;
            QFont italic = font();
            italic.setItalic(true);
            setItemData(index, italic, Qt::FontRole);
            FId_RecNotActive = id;
            break;
        }
    }
    setCurrentIndex(index);
}

void TvhDBLookupComboBox::DataChange()
{
    if (FDroppedDown)
        return;
    // A null field is looked up as key 0, not as the empty item, so it shows blank unless a row
    // has key 0.
    if (Field() == nullptr)
        setCurrentIndex(-1);
    else
        SelectId(Field()->IsNull() ? 0 : Field()->AsInteger());
}

void TvhDBLookupComboBox::UpdateData()
{
    TField* field = Field();
    if (field == nullptr)
        return;
    const int index = currentIndex();
    if (index < 0 || ItemKey(index) == EmptyItemKey)
        field->Clear();
    else
        field->SetAsInteger(ItemKey(index));
}

void TvhDBLookupComboBox::StoreData()
{
    // The second test stops a nested store: a message shown during UpdateRecord can take the focus
    // away and bring focusOutEvent here again.
    if (ReadOnly() || FInUpdateRecord)
        return;
    try {
        // Inside the try, so that the flag is down again before a refused value is shown back.
        const auto inUpdate = ValueForScope(FInUpdateRecord, true, false);
        FDataLink->UpdateRecord();
    } catch (...) {
        setFocus(Qt::OtherFocusReason);
        DataChange();
        throw;
    }
}

// Ends exceptions here, because the callers are Qt event handlers and slots, which must not let
// them through.
void TvhDBLookupComboBox::RunStore()
{
    try {
        StoreData();
    } catch (const EAbort&) {
        // The data set has told the user why the value was refused.
    } catch (const std::exception& error) {
        BladOk(ExceptionMessage(error), 100);
    }
}

void TvhDBLookupComboBox::UserSelected(int index)
{
    if (ReadOnly() || !FDataLink->Edit()) {
        // DataChange does nothing while the list is open, so for a read-only combo the item from
        // before is put back by hand.
        setCurrentIndex(ReadOnly() && FDroppedDown ? FLastItemIndex : index);
        DataChange();
        return;
    }
    FDataLink->Modified();
    RunStore();
}

void TvhDBLookupComboBox::showPopup()
{
    FDroppedDown = true;
    FLastItemIndex = currentIndex();
    try {
        LoadList();
    } catch (const std::exception& error) {
        FDroppedDown = false;
        BladOk(ExceptionMessage(error), 100);
        return;
    }
    QComboBox::showPopup();
}

void TvhDBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    FDroppedDown = false;
    if (ReadOnly()) {
        setCurrentIndex(FLastItemIndex);
        return;
    }
    if (FDataLink->IsModified())
        RunStore();
}

void TvhDBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool changesValue = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                              || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown
                              || event->key() == Qt::Key_Home || event->key() == Qt::Key_End
                              || (!event->text().isEmpty() && event->text().at(0).isPrint());
    // With the list closed Escape undoes the pending choice, and ignoring the event lets the
    // parent, such as a dialog, handle the key too.
    if (event->key() == Qt::Key_Escape && !FDroppedDown) {
        FDataLink->Reset();
        event->ignore();
        return;
    }
    // Edit is called before Qt changes the item, and only for keys that would change it. Alt
    // combinations pass, so Alt+Down can still open a read-only combo.
    if (changesValue && !(event->modifiers() & Qt::AltModifier) && (ReadOnly() || !FDataLink->Edit())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TvhDBLookupComboBox::wheelEvent(QWheelEvent* event)
{
    if (ReadOnly() || !FDataLink->Edit()) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

void TvhDBLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the popup or switching windows does not count as leaving the combo.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        RunStore();
}
