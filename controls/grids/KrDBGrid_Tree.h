#pragma once

#include "controls/grids/KrDBGrid.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace KrDBGrid_Tree {

// One visible row of the tree: the data set's row (0-based), its tree row, box state, level and ids.
// ExpandedStatus: 0 no children, 1 collapsed, 2 expanded.
struct TRecordInfo {
    int DataSetRecord = 0;
    int Treerecord = 0;
    int ExpandedStatus = 0;
    int Level = 0;
    int Master_ID = 0;
    int Slave_ID = 0;
};

using TVisList = QList<int>;
// For each expanded id its parent id, -1 for a row without parent.
using TRecordLinkList = QHash<int, int>;

struct TVH_SaveExpandTree {
    TVisList VisList;
    TRecordLinkList RecordLink;
    int ActiveRecord = 0;
    int TopRow = 0;
};

} // namespace KrDBGrid_Tree

// The tree of a flat data set whose rows name their own id and their parent's id: which rows show, at
// which level, and which parents show a box. A parent shows a box only when its first child directly
// follows it in the data set's order.
class TVH_TreeGridDataLink {
public:
    using TRecordInfo = KrDBGrid_Tree::TRecordInfo;

    QString MasterFieldName;
    QString SlaveFieldName;
    bool TreeMode() const { return FTreeMode; }
    void SetTreeMode(bool value) { FTreeMode = value && !MasterFieldName.isEmpty() && !SlaveFieldName.isEmpty(); }

    // Rebuilds the visible rows; the count of them.
    int CountMasterRows(TDataSet& ADataSet);
    const std::vector<TRecordInfo>& RecordList() const { return FRecordList; }
    // 1-based tree record: 0 none, 1 collapsed box, 2 expanded box (a locked id shows none).
    int RecordExpandable(int ARecord) const;
    int RecordLevel(int ARecord) const;
    // The tree record showing the data set's row, -1 when it is hidden.
    int TreeRecordOf(int ADataSetRecord) const;
    void RecordExpand(int AId, const QVariant& AParent);
    void SetRecordColapse(int AId);
    bool IsExpanded(int AId) const { return fVisList.contains(AId); }
    void ClearExpanded();
    void SetCustomRecordExpandable(int AId, bool AExpandable);
    // Forgets the ids that may not be expanded.
    void ClearLocked() { fCustomLockExpandable.clear(); }
    // The count is kept for the data set's record count it was made at; another count needs a new one.
    bool CountValidFor(int ARecordCount) const { return FRecordCount_FromBuf && FRecordCount_Org == ARecordCount; }
    void InvalidateCount() { FRecordCount_FromBuf = false; }
    KrDBGrid_Tree::TVisList& VisList() { return fVisList; }
    KrDBGrid_Tree::TRecordLinkList& RecordLink() { return fRecordLink; }

private:
    int Level(int parentId, int recordCount) const;

    bool FTreeMode = false;
    bool FRecordCount_FromBuf = false;
    int FRecordCount_Org = 0;
    KrDBGrid_Tree::TVisList fVisList;
    KrDBGrid_Tree::TRecordLinkList fRecordLink;
    std::vector<TRecordInfo> FRecordList;
    QList<int> fCustomLockExpandable;
};

// The data grid over memory data in tree mode: rows of a flat data set shown as a tree with boxes,
// indentation by level and a snapshot of the expanded rows; with the Insert key marking memory rows.
class TvhRamQuery;

class TKrDBGrid_Tree : public TKrDBGrid {
    Q_OBJECT

public:
    using TOnCanMarkRow = std::function<void(int AIdValue, bool& ACanMarkRow)>;
    // The owner's own sort of the tree: it gets the field, the last sort field and the sort type to step.
    using TOnSortTreeExternal = std::function<void(const QString& ASortFieldName, const QString& ALastSortFieldName,
                                                   TColumnSortType& AColumnSortType)>;

    explicit TKrDBGrid_Tree(QWidget* AOwner = nullptr);
    ~TKrDBGrid_Tree() override;

    QString MasterField() const { return FST_DataLink.MasterFieldName; }
    void SetMasterField(const QString& value);
    QString SlaveField() const { return FST_DataLink.SlaveFieldName; }
    void SetSlaveField(const QString& value);
    bool TreeMode() const { return FST_DataLink.TreeMode(); }
    void SetTreeMode(bool value);
    TVH_TreeGridDataLink& DataLink() { return FST_DataLink; }

    void ColapseAll();
    void ExpandAll();
    void ExpandSave();
    void ExpandRestore();
    bool CanColapse() const;
    void RowColapse();
    void RowExpand();
    void SetCustomRecordExpandable(int AId_Master, bool AExpandable);
    // Shows the rows of the tree again after the data or the expanded rows changed.
    void RefreshTree();
    // The tree record (1-based) of the grid's current row, 0 when none.
    int CurrentTreeRecord() const;

    TOnCanMarkRow OnCanMarkRow;
    TOnSortTreeExternal OnSortTreeExternal;

    // The sort of memory data by a title click: flat, or regrouped under the parents in tree mode.
    void OnTitleClickEvent(int AColumn) override;
    void SortMemData(int AColumn);
    // The arrow of the memory sort, the owner's when it shows one.
    TColumnSortType TitleSortArrow(int AColumn) const override;
    const QString& LastSortFieldName() const { return FLastSortFieldName; }
    void SetLastSortFieldName(const QString& value) { FLastSortFieldName = value; }
    bool SortStrAssigned() const { return FSortStrAssigned; }
    void SetSortStrAssigned(bool value) { FSortStrAssigned = value; }
    TColumnSortType ColumnSortType() const { return fColumnSortType; }
    // A sort shown by the owner instead of the grid's own.
    QString LastSortFieldNameExternal;
    TColumnSortType ColumnSortTypeExternal = cstNONE;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void LinkActive(bool Value) override;
    void DataSetChanged() override;
    void KeyPress(QChar Key) override;

private:
    friend class TKrDBGridTreeDelegate;
    int CurrentId() const;
    // Hides the rows the tree does not show, counting it again only when it is out of date.
    void ShowTreeRows();
    void SortFlat(TvhRamQuery& AData, const QString& AField, bool AStep);
    void SortTree(TvhRamQuery& AData, const QString& AField, bool AStep);
    void Regroup(TvhRamQuery& AData, const QString& AField, bool AStep);
    // The sort the owner stored (SortStr, SortTypeStr), put on memory data once when it opens.
    void ApplyRememberedMemSort();
    TvhRamQuery* ActiveMemData() const;

    TVH_TreeGridDataLink FST_DataLink;
    std::optional<KrDBGrid_Tree::TVH_SaveExpandTree> fSaveExpand;
    QString FLastSortFieldName;
    bool FSortStrAssigned = false;
    TColumnSortType fColumnSortType = cstNONE;
    QString FMemSearchStr;
    class TKrDBGridTreeDelegate* FTreeDelegate;
};
