/*
 * Shows parent and child records of a data set as a tree that folds, though the grid's model keeps
 * a row for hidden records too. The link object holds the expanded ids with the parent of each;
 * one pass over the data set turns them into a list of visible records with level and box status.
 * Expanding or collapsing changes the ids, then RefreshTree discards the list and ShowTreeRows
 * rebuilds it and hides the rows missing from it. Painting and mouse clicks read the same list.
 * Its entries are numbered from zero, but RecordLevel and RecordExpandable take a position from
 * one, with 0 for no record.
 */
#include "controls/grids/KrDBGrid_Tree.h"

#include "controls/grids/KrDBGridDraw.h"

#include "database/vhRamQuery.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// ---- the tree

int TVH_TreeGridDataLink::Level(int parentId, int recordCount) const
{
    // Climbs from the parent to the root, one level per step, where -1 stands for the parent of a
    // root. With 5 a root and 7 its child, both expanded, a record under 7 goes 7, 5, -1 and gets
    // level 2.
    int level = 0;
    int id = parentId;
    // A loop of parents ends after as many steps as there are rows.
    for (int steps = 0; id != -1 && steps < recordCount + 10; ++steps) {
        // One collapsed ancestor anywhere on the way hides the record, even if its direct parent
        // is still marked as expanded.
        if (!fVisList.contains(id) || !fRecordLink.contains(id))
            return -1;
        id = fRecordLink.value(id);
        ++level;
    }
    return level;
}

// Rebuilds the list of visible records in data set order and returns its length. The early exits
// leave the list empty and the count marked as not valid.
int TVH_TreeGridDataLink::CountMasterRows(TDataSet& ADataSet)
{
    FRecordList.clear();
    FRecordCount_FromBuf = false;
    if (!ADataSet.Active() || ADataSet.IsEmpty() || SlaveFieldName.isEmpty())
        return 0;
    TField* master = ADataSet.FindField(MasterFieldName);
    TField* slave = ADataSet.FindField(SlaveFieldName);
    if (master == nullptr || slave == nullptr)
        return 0;
    // The pass moves the cursor of the same data set the grid shows, so the place is kept and the
    // controls are silenced until it is back.
    const TBookmark place = ADataSet.GetBookmark();
    ADataSet.DisableControls();
    const int count = ADataSet.RecordCount();
    TRecordInfo previous;
    bool havePrevious = false;
    int previousIndex = -1;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        TRecordInfo info;
        info.DataSetRecord = ADataSet.RecNo() - 1;
        info.Master_ID = master->AsInteger();
        info.Slave_ID = slave->IsNull() ? 0 : slave->AsInteger();
        info.Level = slave->IsNull() ? 0 : Level(info.Slave_ID, count);
        // A parent is recognised only when its child is the very next record, so the data must be
        // sorted with children straight after their parent. With record 5 followed by one whose
        // slave value is 5, record 5 gets status 1 when collapsed and 2 when expanded; the child
        // needs not be visible itself.
        if (havePrevious && !slave->IsNull() && previous.Master_ID == info.Slave_ID && previousIndex >= 0) {
            FRecordList[previousIndex].ExpandedStatus = fVisList.contains(previous.Master_ID) ? 2 : 1;
        }
        // Stays -1 for a hidden record, so the next one cannot set a status on an entry that is
        // not in the list.
        previousIndex = -1;
        if (slave->IsNull() || info.Level != -1) {
            info.Treerecord = int(FRecordList.size());
            FRecordList.push_back(info);
            previousIndex = info.Treerecord;
        }
        previous = info;
        havePrevious = true;
    }
    // Counted before the controls hear of the data again: what they hear must not count once more.
    FRecordCount_Org = count;
    FRecordCount_FromBuf = true;
    ADataSet.GotoBookmark(place);
    ADataSet.EnableControls();
    return int(FRecordList.size());
}

int TVH_TreeGridDataLink::RecordExpandable(int ARecord) const
{
    if (FRecordList.empty() || ARecord <= 0 || ARecord > int(FRecordList.size()))
        return 0;
    const TRecordInfo& info = FRecordList[ARecord - 1];
    // A locked id reports 0 like a record without children, so it gets no box and a click does
    // nothing.
    return info.ExpandedStatus > 0 && fCustomLockExpandable.contains(info.Master_ID) ? 0 : info.ExpandedStatus;
}

int TVH_TreeGridDataLink::RecordLevel(int ARecord) const
{
    return ARecord <= 0 || ARecord > int(FRecordList.size()) ? 0 : FRecordList[ARecord - 1].Level;
}

int TVH_TreeGridDataLink::TreeRecordOf(int ADataSetRecord) const
{
    // Searches from the start on each call; -1 means the record is hidden under a collapsed parent
    // or not counted.
    for (const TRecordInfo& info : FRecordList)
        if (info.DataSetRecord == ADataSetRecord)
            return info.Treerecord;
    return -1;
}

void TVH_TreeGridDataLink::RecordExpand(int AId, const QVariant& AParent)
{
    // Id 0 is what CurrentId returns when there is no record, so it is never stored as expanded.
    if (AId == 0 || fVisList.contains(AId))
        return;
    fVisList.append(AId);
    fRecordLink.insert(AId, AParent.isNull() ? -1 : AParent.toInt());
}

void TVH_TreeGridDataLink::SetRecordColapse(int AId)
{
    if (AId == 0)
        return;
    // Only this id is dropped. Expanded descendants stay in the lists, hidden by Level, and
    // reappear as they were when the id is expanded again.
    fVisList.removeAll(AId);
    fRecordLink.remove(AId);
}

void TVH_TreeGridDataLink::ClearExpanded()
{
    fVisList.clear();
    fRecordLink.clear();
}

void TVH_TreeGridDataLink::SetCustomRecordExpandable(int AId, bool AExpandable)
{
    if (AExpandable) {
        fCustomLockExpandable.removeAll(AId);
        return;
    }
    // Collapsed before it is locked, as a locked row has no box with which the user could close
    // it.
    SetRecordColapse(AId);
    if (!fCustomLockExpandable.contains(AId))
        fCustomLockExpandable.append(AId);
}

// ---- drawing: the first column is indented by the level and shows the box

class TKrDBGridTreeDelegate : public QStyledItemDelegate {
public:
    explicit TKrDBGridTreeDelegate(TKrDBGrid_Tree* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The grid's general delegate still draws the cell's content; this one only shifts it
        // right and fills the gap.
        QAbstractItemDelegate* base = FGrid->itemDelegate();
        const int tree = FGrid->FST_DataLink.TreeRecordOf(index.row());
        if (!FGrid->TreeMode() || tree < 0) {
            base->paint(painter, option, index);
            return;
        }
        const int rowHeight = FGrid->DefaultRowHeight();
        const int level = FGrid->FST_DataLink.RecordLevel(tree + 1);
        // The first row height is room for the box, then a third of a row height per level: height
        // 18 at level 2 gives 18 + 2 * 6 = 30. The mouse handler uses the same formula, so both
        // must change together.
        const int indent = rowHeight + level * (rowHeight / 3);
        QStyleOptionViewItem moved(option);
        moved.rect.setLeft(option.rect.left() + indent);
        base->paint(painter, moved, index);
        const QRect area(option.rect.left(), option.rect.top(), indent, option.rect.height() - 1);
        const auto* cells = qobject_cast<const TKrDBGridDelegate*>(base);
        // The base delegate painted only the shifted rectangle, so the strip to its left needs the
        // row's background here.
        painter->fillRect(area,
                          cells != nullptr ? cells->CellBackground(index.row()) : option.palette.base().color());
        const int status = FGrid->FST_DataLink.RecordExpandable(tree + 1);
        if (status == 0)
            return;
        // The box sits at the right end of the indent, next to the text, and so moves right with
        // the level.
        const QRect box(area.right() - rowHeight + 1, area.top(), rowHeight, area.height());
        const QPoint centre = box.center();
        painter->save();
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(centre.x() - 5, centre.y() - 5, 10, 10);
        painter->drawLine(centre.x() - 3, centre.y(), centre.x() + 3, centre.y());
        // The upright line turns the minus of an expanded row into the plus of a collapsed one.
        if (status == 1)
            painter->drawLine(centre.x(), centre.y() - 3, centre.x(), centre.y() + 3);
        painter->restore();
    }

private:
    TKrDBGrid_Tree* FGrid;
};

// ---- the grid

TKrDBGrid_Tree::TKrDBGrid_Tree(QWidget* AOwner) : TKrDBGrid(AOwner), FTreeDelegate(new TKrDBGridTreeDelegate(this))
{
    setItemDelegateForColumn(0, FTreeDelegate);
}

// The delegate reads the grid's tree data while painting, so the column lets go of it before that
// data is destroyed.
TKrDBGrid_Tree::~TKrDBGrid_Tree() { setItemDelegateForColumn(0, nullptr); }

void TKrDBGrid_Tree::SetMasterField(const QString& value)
{
    FST_DataLink.MasterFieldName = value;
    // Tree mode needs both field names; emptying either one turns it off. Each call also collapses
    // the tree, through SetTreeMode.
    SetTreeMode(!value.isEmpty() && !FST_DataLink.SlaveFieldName.isEmpty());
}

void TKrDBGrid_Tree::SetSlaveField(const QString& value)
{
    FST_DataLink.SlaveFieldName = value;
    SetTreeMode(!value.isEmpty() && !FST_DataLink.MasterFieldName.isEmpty());
}

void TKrDBGrid_Tree::SetTreeMode(bool value)
{
    FST_DataLink.SetTreeMode(value);
    FST_DataLink.ClearExpanded();
    RefreshTree();
    // Sorted memory data takes the same sort again in the new mode, without stepping it on.
    TvhRamQuery* memory = ActiveMemData();
    if (!FSortStrAssigned || memory == nullptr || FLastSortFieldName.isEmpty())
        return;
    if (TreeMode())
        SortTree(*memory, FLastSortFieldName, false);
    else
        SortFlat(*memory, FLastSortFieldName, false);
}

void TKrDBGrid_Tree::LinkActive(bool Value)
{
    TKrDBGrid::LinkActive(Value);
    // A data set opened again starts collapsed; one closed forgets its locked ids.
    FST_DataLink.ClearExpanded();
    if (!Value)
        FST_DataLink.ClearLocked();
    RefreshTree();
    if (Value)
        ApplyRememberedMemSort();
}

void TKrDBGrid_Tree::DataSetChanged()
{
    TKrDBGrid::DataSetChanged();
    // Rows added or deleted need the tree counted again; the rows shown are set anew in any case.
    ShowTreeRows();
}

void TKrDBGrid_Tree::RefreshTree()
{
    FST_DataLink.InvalidateCount();
    ShowTreeRows();
}

void TKrDBGrid_Tree::ShowTreeRows()
{
    TDataSet* data = DataSet();
    const int rows = model()->rowCount();
    if (data == nullptr || !data->Active() || !TreeMode()) {
        // Rows hidden by an earlier tree must be shown again, or they would stay missing from the
        // flat grid.
        for (int row = 0; row < rows; ++row)
            setRowHidden(row, false);
        viewport()->update();
        return;
    }
    if (!FST_DataLink.CountValidFor(data->RecordCount()))
        FST_DataLink.CountMasterRows(*data);
    // The model's row number is taken as the zero-based data set record, so the two must run in
    // the same order.
    for (int row = 0; row < rows; ++row)
        setRowHidden(row, FST_DataLink.TreeRecordOf(row) < 0);
    viewport()->update();
}

int TKrDBGrid_Tree::CurrentTreeRecord() const
{
    const int row = CurrRow();
    // Counts from one; a hidden row gives -1 + 1 = 0, the same as no row at all.
    return row < 0 ? 0 : FST_DataLink.TreeRecordOf(row) + 1;
}

int TKrDBGrid_Tree::CurrentId() const
{
    TDataSet* data = DataSet();
    const TField* master = data != nullptr ? data->FindField(FST_DataLink.MasterFieldName) : nullptr;
    return master != nullptr && !data->IsEmpty() ? master->AsInteger() : 0;
}

void TKrDBGrid_Tree::RowExpand()
{
    TDataSet* data = DataSet();
    const TField* slave = data != nullptr ? data->FindField(FST_DataLink.SlaveFieldName) : nullptr;
    if (slave == nullptr)
        return;
    // A null parent is handed on as an empty variant, which the link stores as -1, the end of the
    // climb in Level.
    FST_DataLink.RecordExpand(CurrentId(), slave->IsNull() ? QVariant() : QVariant(slave->AsInteger()));
    RefreshTree();
}

void TKrDBGrid_Tree::RowColapse()
{
    FST_DataLink.SetRecordColapse(CurrentId());
    RefreshTree();
}

bool TKrDBGrid_Tree::CanColapse() const { return FST_DataLink.IsExpanded(CurrentId()); }

void TKrDBGrid_Tree::ColapseAll()
{
    FST_DataLink.ClearExpanded();
    // The current record may be a child that is about to be hidden, so the cursor goes to the
    // first record.
    if (DataSet() != nullptr && DataSet()->Active())
        DataSet()->First();
    RefreshTree();
}

void TKrDBGrid_Tree::ExpandAll()
{
    TDataSet* data = DataSet();
    if (data == nullptr || !data->Active() || !TreeMode())
        return;
    FST_DataLink.ClearExpanded();
    TField* master = data->FindField(FST_DataLink.MasterFieldName);
    TField* slave = data->FindField(FST_DataLink.SlaveFieldName);
    if (master == nullptr || slave == nullptr)
        return;
    const TBookmark place = data->GetBookmark();
    data->DisableControls();
    // Records without children are added too. This does no harm, since the box depends on the
    // record that follows and not on this list.
    for (data->First(); !data->Eof(); data->Next())
        FST_DataLink.RecordExpand(master->AsInteger(), slave->IsNull() ? QVariant() : QVariant(slave->AsInteger()));
    data->GotoBookmark(place);
    data->EnableControls();
    RefreshTree();
}

void TKrDBGrid_Tree::ExpandSave()
{
    if (!TreeMode())
        return;
    KrDBGrid_Tree::TVH_SaveExpandTree snapshot;
    snapshot.VisList = FST_DataLink.VisList();
    snapshot.RecordLink = FST_DataLink.RecordLink();
    // The current row is kept by position and not by id, so after a new sort or changed rows the
    // restore may land on another record.
    snapshot.ActiveRecord = CurrRow();
    snapshot.TopRow = verticalScrollBar()->value();
    fSaveExpand = snapshot;
}

void TKrDBGrid_Tree::ExpandRestore()
{
    // A snapshot is put back once.
    if (!TreeMode() || !fSaveExpand)
        return;
    // The ids go back first, so that the refresh shows the branches before the record and the
    // scroll position are set within them.
    FST_DataLink.VisList() = fSaveExpand->VisList;
    FST_DataLink.RecordLink() = fSaveExpand->RecordLink;
    RefreshTree();
    TDataSet* data = DataSet();
    // The kept row counts from zero and RecNo from one, so row 4 becomes record 5. A position past
    // the end of a shrunken data set is skipped.
    if (data != nullptr && fSaveExpand->ActiveRecord >= 0 && fSaveExpand->ActiveRecord < data->RecordCount())
        data->SetRecNo(fSaveExpand->ActiveRecord + 1);
    // Set last, because moving to the record can itself scroll the grid.
    verticalScrollBar()->setValue(fSaveExpand->TopRow);
    fSaveExpand.reset();
}

void TKrDBGrid_Tree::SetCustomRecordExpandable(int AId_Master, bool AExpandable)
{
    if (!TreeMode())
        return;
    FST_DataLink.SetCustomRecordExpandable(AId_Master, AExpandable);
    RefreshTree();
}

void TKrDBGrid_Tree::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first: RowExpand and RowColapse work on the current record, not on the
    // clicked cell, and so rely on the click having made that row current.
    TKrDBGrid::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!TreeMode() || !cell.isValid() || cell.column() != 0)
        return;
    const int tree = FST_DataLink.TreeRecordOf(cell.row());
    const int indent = DefaultRowHeight() + FST_DataLink.RecordLevel(tree + 1) * (DefaultRowHeight() / 3);
    // The whole indent reacts, not just the drawn box. At row height 18 and level 1 that is the
    // first 24 pixels; further right it is an ordinary click.
    if (event->position().x() >= visualRect(cell).left() + indent)
        return;
    const int status = FST_DataLink.RecordExpandable(tree + 1);
    if (status == 1)
        RowExpand();
    else if (status == 2)
        RowColapse();
}

void TKrDBGrid_Tree::keyPressEvent(QKeyEvent* event)
{
    TKrDBGrid::keyPressEvent(event);
    auto* memory = qobject_cast<TvhRamQuery*>(DataSet());
    if (event->key() != Qt::Key_Insert || memory == nullptr || !memory->Active() || !memory->MarkEnabled())
        return;
    // Marking is allowed unless the handler refuses it for this row. A refused row is stepped
    // over, so repeated Insert presses still move on through the data.
    bool allowed = true;
    if (OnCanMarkRow)
        OnCanMarkRow(memory->MarkField()->AsInteger(), allowed);
    // Marking moves the memory data to the next row itself.
    if (allowed)
        memory->MarkUnmarkRow();
    else
        memory->Next();
    event->accept();
    viewport()->update();
}
