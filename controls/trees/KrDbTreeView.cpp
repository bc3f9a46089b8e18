/*
 * Fills a tree from the rows of a data set and answers questions about the selected node. The data
 * link calls RefreshData when the data set opens or closes, which leads to Rebuild or to an empty
 * tree. Rebuild walks the rows once and either adds each node at once or collects the rows in
 * FList, from which BuildFromCollected sorts and places them. FList lives only during a rebuild,
 * and the data set's position is put back afterwards.
 */
#include "controls/trees/KrDbTreeView.h"

#include "controls/lists/vhObjectList.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <QTreeWidgetItemIterator>

#include <functional>
#include <limits>
#include <unordered_set>

using KrDbTreeView::TRecordList;

namespace {

const QChar kEnDash(0x2013);

// Paints nothing while the nodes change.
auto NodesUpdate(QWidget& tree)
{
    // The earlier state is restored rather than plain true, so a caller that had already switched
    // painting off keeps it off.
    const bool wasEnabled = tree.updatesEnabled();
    tree.setUpdatesEnabled(false);
    return TFinally([&tree, wasEnabled] { tree.setUpdatesEnabled(wasEnabled); });
}

// An id as an integer: null is 0, a value outside 32 bits a range error naming the field.
int ReadId(const TField& field)
{
    if (field.IsNull())
        return 0;
    const int64_t value = field.AsLargeInt();
    // The check is made on the 64-bit value, before the cast could silently change it to another
    // id.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ERangeError(QStringLiteral("Range check error: %1 = %2").arg(field.FieldName()).arg(value));
    return int(value);
}

QStringList FieldNames(const QString& list) { return list.split(u';', Qt::SkipEmptyParts); }

// The cast is unchecked: FList may hold nothing but TRecordList objects, as CollectRow ensures,
// and search keys must be of that type too.
const TRecordList& Entry(const TObject* object) { return static_cast<const TRecordList&>(*object); }

// The parent ids of a searched entry and a listed one, the order the collected rows are sorted in first.
int CompareParent(const TObject* found, const TObject* item)
{
    const int a = Entry(found).ParentId;
    const int b = Entry(item).ParentId;
    return a < b ? -1 : (a > b ? 1 : 0);
}

void SetNode(QTreeWidgetItem& node, const QString& caption, const QVariant& id, int image)
{
    node.setText(0, caption);
    node.setData(0, TKrDbTreeView::IdRole, id);
    node.setData(0, TvhTreeView::ImageIndexRole, image);
}

int NodeId(const QTreeWidgetItem& node) { return node.data(0, TKrDbTreeView::IdRole).toInt(); }

QString SubtreeIds(const QTreeWidgetItem& node)
{
    // Goes depth first: node 1 with children 2 and 3, where 2 has child 4, gives "1;2;4;3".
    QString text = QString::number(NodeId(node));
    for (int i = 0; i < node.childCount(); ++i)
        text += u';' + SubtreeIds(*node.child(i));
    return text;
}

} // namespace

void TKrDbTvDataLink::ActiveChanged()
{
    TDataLink::ActiveChanged();
    FOwnerTv->RefreshData();
}

TKrDbTreeView::TKrDbTreeView(QWidget* parent) : TvhTreeView(parent), FdataLink(std::make_unique<TKrDbTvDataLink>(this))
{
    SetReadOnly(true);
    SetChangeDelay(50);
}

TKrDbTreeView::~TKrDbTreeView() = default;

void TKrDbTreeView::SetDataSource(TDataSource* value)
{
    FdataLink->SetDataSource(value);
}

void TKrDbTreeView::SetFieldName(QString& member, const QString& value)
{
    if (value == member)
        return;
    // The data set is closed before the name changes, so no tree stays built from a mix of old and
    // new fields. Set all the names first, then open.
    if (FdataLink->Active())
        FdataLink->DataSet()->Close();
    member = value;
}

void TKrDbTreeView::SetParentIdField(const QString& value) { SetFieldName(FParentIdField, value); }
void TKrDbTreeView::SetDetailFields(const QString& value) { SetFieldName(FDetailFields, value); }
void TKrDbTreeView::SetIdField(const QString& value) { SetFieldName(FIdField, value); }

void TKrDbTreeView::RefreshData()
{
    // The insert type, secondary tree and first node caption are only read during a rebuild, so
    // after changing them on an open data set call this method.
    if (FdataLink->Active())
        Rebuild();
    else
        EmptyTree();
}

void TKrDbTreeView::EmptyTree()
{
    const auto update = NodesUpdate(*this);
    clear();
}

void TKrDbTreeView::CheckFields(TDataSet& dataSet) const
{
    // Checking every name up front lets the row methods use FieldByName without their own checks.
    // The tree is already cleared by then, so a wrong name leaves it empty.
    QStringList names{FParentIdField};
    names += FieldNames(FDetailFields);
    names += FIdField;
    for (const QString& name : names) {
        if (!dataSet.FindField(name))
            throw Exception(QStringLiteral("Niepoprawna nazwa pola: ") + name);
    }
}

QString TKrDbTreeView::RowCaption(TDataSet& dataSet) const
{
    QStringList values;
    // An empty value still takes its place: "A", "" and "C" become "A––C", so
    // GetSelectedNodesStr(3) still finds "C".
    for (const QString& name : FieldNames(FDetailFields))
        values += dataSet.FieldByName(name)->AsString().trimmed();
    return values.join(kEnDash);
}

int TKrDbTreeView::RowImage()
{
    int image = -1;
    if (OnSetImageForDbNode)
        OnSetImageForDbNode(this, image);
    return image;
}

void TKrDbTreeView::Rebuild()
{
    const auto update = NodesUpdate(*this);
    clear();
    TDataSet* dataSet = FdataLink->DataSet();
    if (!dataSet || FParentIdField.isEmpty() || FDetailFields.isEmpty() || FIdField.isEmpty())
        return;
    CheckFields(*dataSet);
    const TBookmark bookmark = dataSet->GetBookmark();
    const TDataSet::TControlsDisabledScope silence(*dataSet);
    // Declared after silence, so it runs before it on leaving, also on an exception: the cursor
    // returns to its row while the controls are still disabled. The collected entries are freed
    // here too.
    const TFinally restore([&] {
        if (dataSet->BookmarkValid(bookmark))
            dataSet->GotoBookmark(bookmark);
        if (FList)
            FList->ClearFree();
        FList.reset();
    });
    QHash<int, QTreeWidgetItem*> firstById;
    QSet<int> repeatedIds;
    dataSet->First();
    while (!dataSet->Eof()) {
        // Bof holds only on the first row, so the extra node is added once, and not at all for an
        // empty data set. Its image is asked for with that first row current.
        if (dataSet->Bof() && !FFirstNullNodeStr.isEmpty())
            SetNode(*new QTreeWidgetItem(this), FFirstNullNodeStr, QVariant(), RowImage());
        if (FInsertType == KrDbTreeView::itKod)
            AddNodeAtOnce(*dataSet, firstById, repeatedIds);
        else
            CollectRow(*dataSet);
        dataSet->Next();
    }
    if (FInsertType == KrDbTreeView::itParent)
        BuildFromCollected();
}

void TKrDbTreeView::AddNodeAtOnce(TDataSet& dataSet, QHash<int, QTreeWidgetItem*>& firstById, QSet<int>& repeatedIds)
{
    const int parentId = ReadId(*dataSet.FieldByName(FParentIdField));
    const int id = ReadId(*dataSet.FieldByName(FIdField));
    QTreeWidgetItem* parentNode = nullptr;
    // A parent is found only if its row came earlier; otherwise the row becomes a root. For a
    // repeated parent id the first node in tree order counts, not the first added: if 5 was added
    // under 2 and then under 1, with 1 above 2, the child goes to the 5 under 1.
    if (parentId != 0 && parentId != id)
        parentNode = repeatedIds.contains(parentId) ? FirstNodeWithId(parentId) : firstById.value(parentId);
    auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(this);
    SetNode(*node, RowCaption(dataSet), id, RowImage());
    if (firstById.contains(id))
        repeatedIds.insert(id);
    else
        firstById.insert(id, node);
}

void TKrDbTreeView::CollectRow(TDataSet& dataSet)
{
    if (!FList)
        FList = std::make_unique<TvhObjectList>();
    auto entry = std::make_unique<TRecordList>();
    entry->CurrentId = ReadId(*dataSet.FieldByName(FIdField));
    const int parentId = ReadId(*dataSet.FieldByName(FParentIdField));
    // A row naming itself as parent is stored as a root, with parent 0.
    entry->ParentId = parentId == entry->CurrentId ? 0 : parentId;
    entry->DetailStr = RowCaption(dataSet);
    entry->idimage = RowImage();
    FList->Add(entry.release());
}

void TKrDbTreeView::BuildFromCollected()
{
    if (!FList || FList->Count() == 0)
        return;
    TvhObjectList& list = *FList;
    // Sorting brings the entries of one parent together, with siblings in caption order. The loop
    // over lastParent below relies on this grouping.
    list.Sort([](const TObject* a, const TObject* b) {
        const int byParent = CompareParent(a, b);
        return byParent != 0 ? byParent : Global::vhAnsiCompareStr(Entry(a).DetailStr, Entry(b).DetailStr, true);
    });
    QHash<int, const TRecordList*> byId;
    // Walking backwards lets the earliest entry in sorted order win when an id is repeated, since
    // insert() replaces the value.
    for (int i = list.Count() - 1; i >= 0; --i)
        byId.insert(Entry(list.Items(i)).CurrentId, &Entry(list.Items(i)));

    // The topmost ancestor of the first entry; a loop of parents ends at the entry met again.
    const TRecordList* root = &Entry(list.Items(0));
    std::unordered_set<const TRecordList*> climbed{root};
    // With entries 7 (parent 3) and 3 (parent 9), and 9 not listed, the climb goes from 7 to 3 and
    // stops, so the first group of roots has parent 9.
    while (const TRecordList* parent = byId.value(root->ParentId)) {
        if (!climbed.insert(parent).second)
            break;
        root = parent;
    }

    // Each entry followed by its subtree; an entry already on the way down is not placed under itself
    // again, and a root already placed in a loop of parents is not placed twice.
    std::unordered_set<const TRecordList*> path;
    std::unordered_set<const TRecordList*> placed;
    std::function<void(const TRecordList&, QTreeWidgetItem*)> add = [&](const TRecordList& entry, QTreeWidgetItem* parentNode) {
        auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(this);
        SetNode(*node, entry.DetailStr, entry.CurrentId, entry.idimage);
        path.insert(&entry);
        placed.insert(&entry);
        TRecordList key;
        key.ParentId = entry.CurrentId;
        // Children are looked up by id, so a row whose parent id occurs twice appears under both
        // nodes, unlike in AddNodeAtOnce, which picks one.
        for (int n = 0; const TObject* child = list.FindSubObject(&key, n, true, CompareParent); ++n) {
            if (!path.contains(&Entry(child)))
                add(Entry(child), node);
        }
        // Only the way down from the root is barred, so the entry may still be placed again in
        // another branch.
        path.erase(&entry);
    };
    const auto addRoots = [&](int parentId, bool again) {
        TRecordList key;
        key.ParentId = parentId;
        for (int n = 0; const TObject* entry = list.FindSubObject(&key, n, true, CompareParent); ++n) {
            if (again || !placed.contains(&Entry(entry)))
                add(Entry(entry), nullptr);
        }
    };

    const int rootParent = root->ParentId;
    addRoots(rootParent, false);
    // Every other entry whose parent is not listed starts a tree of its own.
    const bool secondary = FSecondaryTree > 0 && FSecondaryTree != rootParent;
    int lastParent = rootParent;
    for (int i = 0; i < list.Count(); ++i) {
        const int parentId = Entry(list.Items(i)).ParentId;
        // Skips parents already handled, those that are listed themselves, and the secondary
        // group, which is added after this loop.
        if (parentId == lastParent || byId.contains(parentId) || (secondary && parentId == FSecondaryTree))
            continue;
        lastParent = parentId;
        addRoots(parentId, false);
    }
    if (secondary)
        addRoots(FSecondaryTree, true);
    // Entries whose parents only lead round a loop start a tree at the first of them.
    for (int i = 0; i < list.Count(); ++i) {
        // If 5 has parent 6 and 6 has parent 5, neither was reached above. Entry 6 sorts first, by
        // its parent 5, and becomes the root; 5 goes under it, and the path check stops 6 from
        // following again.
        if (!placed.contains(&Entry(list.Items(i))))
            add(Entry(list.Items(i)), nullptr);
    }
}

QTreeWidgetItem* TKrDbTreeView::FirstNodeWithId(int id) const
{
    // The extra first node holds no id and reads as 0, like a row with a null id.
    for (QTreeWidgetItemIterator it(const_cast<TKrDbTreeView*>(this)); *it; ++it) {
        if (NodeId(**it) == id)
            return *it;
    }
    return nullptr;
}

int TKrDbTreeView::SelIdFieldValue() const
{
    const QTreeWidgetItem* node = currentItem();
    return node ? NodeId(*node) : -1;
}

void TKrDbTreeView::SetSelIdFieldValue(int value)
{
    if (QTreeWidgetItem* node = FirstNodeWithId(value))
        setCurrentItem(node);
}

QString TKrDbTreeView::ChildSelectedNodesIdStr()
{
    // This moves the current item, so it may also emit the tree's selection signals.
    if (!currentItem() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    const QTreeWidgetItem* node = currentItem();
    return node ? SubtreeIds(*node) : QString();
}

QString TKrDbTreeView::GetSelectedNodesStr(int Index) const
{
    QStringList parts;
    for (const QTreeWidgetItem* node = currentItem(); node; node = node->parent()) {
        QString part = node->text(0);
        // Index counts from 1, and a caption with too few parts gives an empty string.
        if (Index > 0)
            part = part.split(kEnDash).value(Index - 1);
        // Hyphens inside a caption become en dashes, so those left in the result are the
        // separators between levels: "A-B" under "C" reads "C - A–B".
        parts.prepend(part.replace(u'-', kEnDash));
    }
    return parts.join(QStringLiteral(" - "));
}
