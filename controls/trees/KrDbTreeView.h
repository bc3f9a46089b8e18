#pragma once

#include "controls/buttons/vhTreeView.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Object.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TDataSet;
class TField;
class TKrDbTreeView;
class TvhObjectList;

namespace KrDbTreeView {

// itKod adds nodes in data order; itParent collects the rows, sorts them and places them under their parents.
enum TInsertType { itKod, itParent };

// One collected row.
class TRecordList : public TObject {
public:
    int CurrentId = 0;
    int ParentId = 0;
    QString DetailStr;
    int idimage = -1;
};

} // namespace KrDbTreeView

// Rebuilds its tree view whenever the data set opens or closes.
class TKrDbTvDataLink : public TDataLink {
public:
    explicit TKrDbTvDataLink(TKrDbTreeView* OwnerTv) : FOwnerTv(OwnerTv) {}

protected:
    void ActiveChanged() override;

private:
    TKrDbTreeView* FOwnerTv;
};

// A tree view filled from a data set whose rows carry their own id and their parent's id: one node per
// row, captioned with chosen fields, holding the row's id (Qt::UserRole). The owner reads the selected
// id, the selected path and the ids of the selected node's subtree.
class TKrDbTreeView : public TvhTreeView {
    Q_OBJECT

public:
    using TInsertType = KrDbTreeView::TInsertType;
    // Called with the data set on the row of the node being added.
    using TSetImageForDbNodeEvent = std::function<void(QObject* Sender, int& NewImageIndex)>;

    static constexpr int IdRole = Qt::UserRole;

    explicit TKrDbTreeView(QWidget* parent = nullptr);
    ~TKrDbTreeView() override;

    TDataSource* DataSource() const { return FdataLink->DataSource(); }
    void SetDataSource(TDataSource* value);
    // Changing a field name while the data set is open closes the data set.
    QString ParentIdField() const { return FParentIdField; }
    void SetParentIdField(const QString& value);
    // ';'-separated names of the fields shown in a node.
    QString DetailFields() const { return FDetailFields; }
    void SetDetailFields(const QString& value);
    QString IdField() const { return FIdField; }
    void SetIdField(const QString& value);
    TInsertType InsertType() const { return FInsertType; }
    void SetInsertType(TInsertType value) { FInsertType = value; }
    // The parent id of a second group of roots added after the first; 0 for none.
    int SecondaryTree() const { return FSecondaryTree; }
    void SetSecondaryTree(int value) { FSecondaryTree = value; }
    // The caption of an extra first root node without id; empty for none.
    QString FirstNullNodeStr() const { return FFirstNullNodeStr; }
    void SetFirstNullNodeStr(const QString& value) { FFirstNullNodeStr = value; }
    TSetImageForDbNodeEvent OnSetImageForDbNode;

    // The selected node's id, -1 when nothing is selected; writing selects the first node with the id.
    int SelIdFieldValue() const;
    void SetSelIdFieldValue(int value);
    // The ids of the selected node's subtree as "id;child;grandchild;...", selecting the first node
    // when nothing is selected; empty without nodes.
    QString ChildSelectedNodesIdStr();
    // The captions from the root down to the selected node joined by " - ", with Index > 0 only the
    // Index-th '–'-separated part of each.
    QString GetSelectedNodesStr(int Index) const;

    // Rebuilds the tree when the data set is open, else empties it.
    void RefreshData();

private:
    using TRecordList = KrDbTreeView::TRecordList;

    void EmptyTree();
    void Rebuild();
    void CheckFields(TDataSet& dataSet) const;
    void SetFieldName(QString& member, const QString& value);
    QString RowCaption(TDataSet& dataSet) const;
    int RowImage();
    // Nodes already added by id: the first one, and the ids added more than once.
    void AddNodeAtOnce(TDataSet& dataSet, QHash<int, QTreeWidgetItem*>& firstById, QSet<int>& repeatedIds);
    void CollectRow(TDataSet& dataSet);
    void BuildFromCollected();
    QTreeWidgetItem* FirstNodeWithId(int id) const;

    std::unique_ptr<TKrDbTvDataLink> FdataLink;
    QString FParentIdField;
    QString FDetailFields;
    QString FIdField;
    QString FFirstNullNodeStr;
    TInsertType FInsertType = KrDbTreeView::itParent;
    std::unique_ptr<TvhObjectList> FList;
    int FSecondaryTree = 0;
};
