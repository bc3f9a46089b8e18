/*
 * Shows a data set as a tree of group, data and footer rows for Qt's item views. Rebuild runs the
 * whole chain: it fetches the rows, binds the columns to fields, filters and sorts row numbers
 * into FOrder, and splits that order into nodes. A model index carries its node's position in
 * FNodes, with the root at 0, so indexes taken before a rebuild must not be used after it. Groups
 * and summaries are ranges of FOrder, first included and last excluded, while cell values are read
 * from the data set when asked for.
 */
#include "controls/grids/vhCxGridModel.h"

#include "controls/grids/vhCxGridSummary.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"

#include <QFont>

#include <algorithm>
#include <numeric>

TvhCxGridModel::TvhCxGridModel(QObject* parent) : QAbstractItemModel(parent), FRows(nullptr)
{
    // The root must exist before the first Rebuild, because NodeOf answers an invalid index with
    // node 0.
    FNodes.push_back(TNode{});
}

void TvhCxGridModel::SetDataSet(TDataSet* ADataSet)
{
    FRows.SetDataSet(ADataSet);
    Rebuild();
}

void TvhCxGridModel::SetGroupFooters(int value)
{
    if (FGroupFooters == value)
        return;
    FGroupFooters = value;
    // Mode 2 has footer rows of its own in the tree, so a new mode needs new nodes and not just a
    // repaint.
    Rebuild();
}

void TvhCxGridModel::Rebuild()
{
    // The order of these steps matters: filtering and sorting read the bound fields, sorting takes
    // FGroupColumns as its leading keys, and BuildTree relies on rows of one group lying next to
    // each other. The reset around them tells the views to drop their indexes.
    beginResetModel();
    FRows.Reset();
    FRows.FetchAllRows();
    BindFields();
    FGroupColumns = GroupColumns();
    SortRows();
    BuildTree();
    endResetModel();
}

void TvhCxGridModel::BindFields()
{
    // Without an open data set each column's field becomes null, and the readers below then give
    // an empty value or text instead of touching an old field.
    TDataSet* data = DataSet();
    for (TvhCxGridColumn& column : FColumns)
        column.Field = data != nullptr && data->Active() ? data->FindField(column.FieldName) : nullptr;
}

std::vector<int> TvhCxGridModel::GroupColumns() const
{
    std::vector<int> grouped;
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (FColumns[i].GroupIndex >= 0)
            grouped.push_back(i);
    // Columns with the same group index keep their column order. Group indexes 1, -1, 0 for
    // columns 0, 1, 2 give the list 2, 0.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [this](int a, int b) { return FColumns[a].GroupIndex < FColumns[b].GroupIndex; });
    return grouped;
}

void TvhCxGridModel::SortRows()
{
    TDataSet* data = DataSet();
    const int count = data != nullptr && data->Active() ? data->RecordCount() : 0;
    // This must come first and must run for a count of 0 too, as it refills FOrder and so drops
    // the rows of an earlier build.
    FilterRows(count);
    // The keys: the grouped columns first, then the sorted ones by their sort index.
    std::vector<int> keyColumns = FGroupColumns;
    std::vector<int> sorted;
    // A grouped column is left out here because it is already among the leading keys.
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (FColumns[i].SortOrder != TcxSortOrder::soNone && FColumns[i].GroupIndex < 0)
            sorted.push_back(i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](int a, int b) { return FColumns[a].SortIndex < FColumns[b].SortIndex; });
    keyColumns.insert(keyColumns.end(), sorted.begin(), sorted.end());
    if (keyColumns.empty() || FOrder.empty())
        return;
    const size_t width = keyColumns.size();
    // The keys lie in one flat array indexed by the data set's row, not by the place in FOrder, so
    // rows held back by a filter have their slots as well. With two key columns, the second key of
    // row 3 is at 3 * 2 + 1 = 7. Reading them beforehand spares the comparison from moving through
    // the data set.
    std::vector<QVariant> keys(size_t(count) * width);
    for (int row = 0; row < count; ++row)
        FRows.ReadRow(row, [&] {
            for (size_t k = 0; k < width; ++k) {
                TField* field = FColumns[keyColumns[k]].Field;
                keys[size_t(row) * width + k] = field != nullptr && !field->IsNull() ? field->Value() : QVariant();
            }
        });
    // FOrder starts in data set order and the sort is stable, so rows with equal keys stay in that
    // order.
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](int a, int b) {
        // The first key that differs decides. A descending column turns the null test round too,
        // which puts its nulls last. A grouped column without a sort order sorts ascending.
        for (size_t k = 0; k < width; ++k) {
            const QVariant& va = keys[size_t(a) * width + k];
            const QVariant& vb = keys[size_t(b) * width + k];
            // Nulls come first, as the grid pack orders them.
            if (va.isNull() != vb.isNull())
                return va.isNull() != (FColumns[keyColumns[k]].SortOrder == TcxSortOrder::soDescending);
            if (va.isNull())
                continue;
            const QPartialOrdering order = QVariant::compare(va, vb);
            // Values that are equal, or that cannot be compared with each other, leave the
            // decision to the next key.
            if (order == QPartialOrdering::Equivalent || order == QPartialOrdering::Unordered)
                continue;
            const bool less = order == QPartialOrdering::Less;
            return FColumns[keyColumns[k]].SortOrder == TcxSortOrder::soDescending ? !less : less;
        }
        return false;
    });
}

bool TvhCxGridModel::Filtered() const
{
    return std::any_of(FColumns.begin(), FColumns.end(),
                       [](const TvhCxGridColumn& column) { return column.Filter.Active(); });
}

void TvhCxGridModel::FilterRows(int count)
{
    // Starts from every row, 0 to count - 1, so a filter that was cleared brings its rows back.
    FOrder.resize(count);
    std::iota(FOrder.begin(), FOrder.end(), 0);
    std::vector<int> filtered;
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (FColumns[i].Filter.Active() && FColumns[i].Field != nullptr)
            filtered.push_back(i);
    if (filtered.empty())
        return;
    // A row stays only if it passes the filter of every filtered column. The test is on the text
    // the user sees, with a null taken as an empty text. The return inside the callback ends only
    // the reading, so the verdict travels out in passes.
    std::erase_if(FOrder, [&](int row) {
        bool passes = true;
        FRows.ReadRow(row, [&] {
            for (int column : filtered) {
                const TvhCxGridColumn& c = FColumns[column];
                if (!c.Filter.Passes(c.Field->IsNull() ? QString() : ShownText(column, *c.Field))) {
                    passes = false;
                    return;
                }
            }
        });
        return !passes;
    });
}

QStringList TvhCxGridModel::DistinctTexts(int column) const
{
    TDataSet* data = DataSet();
    TField* field = FColumns[column].Field;
    if (field == nullptr || data == nullptr || !data->Active())
        return {};
    QStringList texts;
    // Goes over the data set's rows and not FOrder, so texts held back by the current filter are
    // still offered.
    for (int row = 0; row < data->RecordCount(); ++row)
        FRows.ReadRow(row, [&] {
            if (!field->IsNull())
                texts.append(ShownText(column, *field));
        });
    texts.removeAll(QString());
    texts.sort(Qt::CaseInsensitive);
    // The sort ignores case but this comparison does not, so "Abc" and "ABC" both stay in the
    // list.
    texts.removeDuplicates();
    return texts;
}

int TvhCxGridModel::AddNode(TNode node)
{
    // The caller must have set Parent to an existing node. The node is appended before any
    // reference is taken, since growing FNodes may move its elements. The count of the parent's
    // children before the append is the new node's row: the third child gets row 2.
    FNodes.push_back(std::move(node));
    const int id = int(FNodes.size()) - 1;
    TNode& parent = FNodes[FNodes[id].Parent];
    FNodes[id].RowInParent = int(parent.Children.size());
    parent.Children.push_back(id);
    return id;
}

void TvhCxGridModel::BuildTree()
{
    FNodes.clear();
    FNodes.push_back(TNode{});
    // The root spans all shown rows. Without grouped columns it stays the only entry of the level,
    // and the data rows go directly under it.
    FNodes[0].Last = int(FOrder.size());
    // Indexed by the data set's row: filtered rows have no node.
    FNodeOfDataRow.assign(FOrder.empty() ? 0 : size_t(*std::max_element(FOrder.begin(), FOrder.end())) + 1, -1);
    // Groups are split level by level over ranges of the sorted rows.
    std::vector<int> level{0};
    // Each pass splits the ranges of the level above into runs of equal values. Values A A B B B C
    // give the ranges 0 to 2, 2 to 5 and 5 to 6, and the next grouped column splits each of these
    // again.
    for (int column : FGroupColumns) {
        std::vector<int> next;
        for (int parent : level) {
            // The bounds are copied because AddNode may move the nodes in memory during the loop.
            const int first = FNodes[parent].First;
            const int last = FNodes[parent].Last;
            int start = first;
            while (start < last) {
                const QVariant value = Value(FOrder[start], column);
                int end = start + 1;
                while (end < last) {
                    const QVariant other = Value(FOrder[end], column);
                    // Nulls form one group of their own: a null matches a null but no value.
                    if (other.isNull() != value.isNull() ||
                        (!value.isNull() && QVariant::compare(other, value) != QPartialOrdering::Equivalent))
                        break;
                    ++end;
                }
                TNode group;
                group.Kind = nkGroup;
                group.Parent = parent;
                group.GroupColumn = column;
                group.GroupValue = value;
                group.First = start;
                group.Last = end;
                next.push_back(AddNode(std::move(group)));
                start = end;
            }
        }
        level = std::move(next);
    }
    // The level now holds the deepest groups, and only these get data rows as children.
    for (int parent : level) {
        for (int i = FNodes[parent].First; i < FNodes[parent].Last; ++i) {
            TNode row;
            row.Kind = nkData;
            row.Parent = parent;
            row.DataRow = FOrder[i];
            FNodeOfDataRow[FOrder[i]] = AddNode(std::move(row));
        }
    }
    // Footers are added after all groups and data rows, which makes each one the last child of its
    // group. The loop also reaches the footers it appends, but they are not groups, so it ends.
    if (FGroupFooters == 2)
        for (size_t id = 1; id < FNodes.size(); ++id)
            if (FNodes[id].Kind == nkGroup) {
                TNode footer;
                footer.Kind = nkGroupFooter;
                footer.Parent = int(id);
                footer.First = FNodes[id].First;
                footer.Last = FNodes[id].Last;
                AddNode(std::move(footer));
            }
}

const TvhCxGridModel::TNode& TvhCxGridModel::NodeOf(const QModelIndex& index) const
{
    return FNodes[index.isValid() ? size_t(index.internalId()) : 0];
}

int TvhCxGridModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as Qt's tree views expect; parent() therefore gives its indexes
    // in column 0 too.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(NodeOf(parent).Children.size());
}

int TvhCxGridModel::columnCount(const QModelIndex&) const { return int(FColumns.size()); }

QModelIndex TvhCxGridModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNode& node = NodeOf(parent);
    if (row < 0 || row >= int(node.Children.size()) || column < 0 || column >= int(FColumns.size()))
        return {};
    // The child's position in FNodes goes into the index, and NodeOf later finds the node by it.
    return createIndex(row, column, quintptr(node.Children[row]));
}

QModelIndex TvhCxGridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int parentId = FNodes[child.internalId()].Parent;
    // Top-level rows have the root, node 0, as their parent, and the root is shown to Qt as the
    // invalid index.
    if (parentId <= 0)
        return {};
    return createIndex(FNodes[parentId].RowInParent, 0, quintptr(parentId));
}

TvhCxGridModel::TNodeKind TvhCxGridModel::Kind(const QModelIndex& index) const { return NodeOf(index).Kind; }

int TvhCxGridModel::DataRow(const QModelIndex& index) const { return index.isValid() ? NodeOf(index).DataRow : -1; }

QModelIndex TvhCxGridModel::IndexOfDataRow(int dataRow) const
{
    // The table reaches only up to the largest shown row. With rows 4 and 1 shown it has five
    // entries, -1 for rows 0, 2 and 3, while row 7 lies past its end; both cases give an invalid
    // index.
    if (dataRow < 0 || dataRow >= int(FNodeOfDataRow.size()) || FNodeOfDataRow[dataRow] < 0)
        return {};
    const int id = FNodeOfDataRow[dataRow];
    return createIndex(FNodes[id].RowInParent, 0, quintptr(id));
}

QVariant TvhCxGridModel::GroupValue(const QModelIndex& index) const { return NodeOf(index).GroupValue; }

int TvhCxGridModel::GroupColumn(const QModelIndex& index) const { return NodeOf(index).GroupColumn; }

QVariant TvhCxGridModel::Value(int dataRow, int column) const
{
    TField* field = FColumns[column].Field;
    if (field == nullptr)
        return {};
    // Stays invalid for a null field, so callers cannot tell a null from a column without a field.
    QVariant value;
    FRows.ReadRow(dataRow, [&value, field] {
        if (!field->IsNull())
            value = field->Value();
    });
    return value;
}

void TvhCxGridModel::SetFieldTexts(QHash<QString, TTekstPola> ATexts)
{
    FFieldTexts.clear();
    // The keys are stored in upper case because ShownText and data() look them up that way.
    for (auto it = ATexts.begin(); it != ATexts.end(); ++it)
        FFieldTexts.insert(it.key().toUpper(), it.value());
    // The filters test the shown texts, so new words can change which rows pass.
    Rebuild();
}

QString TvhCxGridModel::Text(int dataRow, int column) const
{
    TField* field = FColumns[column].Field;
    if (field == nullptr)
        return {};
    QString text;
    FRows.ReadRow(dataRow, [&] { text = ShownText(column, *field); });
    return text;
}

QString TvhCxGridModel::ShownText(int column, const TField& AField) const
{
    const QString text = AField.DisplayText();
    if (FFieldTexts.isEmpty())
        return text;
    const auto tekst = FFieldTexts.constFind(FColumns[column].FieldName.toUpper());
    // The function receives the field's display text, already formatted, and not its raw value.
    return tekst == FFieldTexts.constEnd() ? text : (*tekst)(text);
}

QString TvhCxGridModel::ValueText(int dataRow, int column) const
{
    TField* field = FColumns[column].Field;
    if (field == nullptr)
        return {};
    QString text;
    FRows.ReadRow(dataRow, [&text, field] {
        // Reads the field's own text, past both its display text and the replacement words.
        if (!field->IsNull())
            text = field->AsString();
    });
    return text;
}

std::vector<QVariant> TvhCxGridModel::ColumnValues(int column, int first, int last) const
{
    // The bounds are places in FOrder, with last not below first, so a summary takes in only the
    // rows that pass the filters.
    std::vector<QVariant> values;
    values.reserve(size_t(last - first));
    for (int i = first; i < last; ++i)
        values.push_back(Value(FOrder[i], column));
    return values;
}

QString TvhCxGridModel::SummaryText(int column, TcxSummaryKind kind, const QString& format, int first,
                                    int last) const
{
    if (kind == skNone)
        return {};
    // Footers are drawn, not run: a total beyond its range shows why there is no number.
    try {
        return vhCxSummary::Format(vhCxSummary::Calculate(kind, ColumnValues(column, first, last)), format);
    } catch (const EOverflow& error) {
        return error.Message();
    }
}

QVariant TvhCxGridModel::SummaryValue(int column, TcxSummaryKind kind, int first, int last) const
{
    // A total beyond its range has no value: its footer shows the message instead.
    try {
        return vhCxSummary::Calculate(kind, ColumnValues(column, first, last));
    } catch (const EOverflow&) {
        return {};
    }
}

QVariant TvhCxGridModel::FooterValue(int column) const
{
    return SummaryValue(column, FColumns[column].FooterKind, 0, int(FOrder.size()));
}

QString TvhCxGridModel::FooterText(int column) const
{
    const TvhCxGridColumn& c = FColumns[column];
    return SummaryText(column, c.FooterKind, c.FooterFormat, 0, int(FOrder.size()));
}

QString TvhCxGridModel::GroupFooterText(const QModelIndex& group, int column) const
{
    const TNode& node = NodeOf(group);
    const TvhCxGridColumn& c = FColumns[column];
    // The group's range covers the rows of all groups nested in it, so an outer group's footer
    // sums up the inner ones too.
    return SummaryText(column, c.GroupFooterKind, c.GroupFooterFormat, node.First, node.Last);
}

QVariant TvhCxGridModel::GroupSummary(const QModelIndex& group, int column, TcxSummaryKind kind) const
{
    const TNode& node = NodeOf(group);
    return SummaryValue(column, kind, node.First, node.Last);
}

QVariant TvhCxGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TNode& node = NodeOf(index);
    if (role == DataRowRole)
        return node.DataRow;
    if (role == Qt::TextAlignmentRole && node.Kind == nkData) {
        // A number shown in words reads as text.
        const TvhCxGridColumn& column = FColumns[index.column()];
        return column.Field != nullptr && column.Field->Alignment() == taRightJustify
                       && (FFieldTexts.isEmpty() || !FFieldTexts.contains(column.FieldName.toUpper()))
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (node.Kind) {
    case nkData:
        return Text(node.DataRow, index.column());
    // With summaries in the group's own row, the caption takes only the group text column and the
    // other cells show summaries. In the other modes column 0 gives the caption as well.
    case nkGroup:
        // A spanned group row shows its first column's cell.
        if (index.column() == FGroupTextColumn || (FGroupFooters != 1 && index.column() == 0))
            return GroupText(index);
        return FGroupFooters == 1 ? GroupFooterText(index, index.column()) : QString();
    case nkGroupFooter:
        // The footer's parent is the group row, whose range and columns' group summary settings
        // give the text.
        return GroupFooterText(this->parent(index), index.column());
    default:
        return {};
    }
}

QString TvhCxGridModel::GroupText(const QModelIndex& group) const
{
    const TNode& node = NodeOf(group);
    if (node.Kind != nkGroup)
        return {};
    // The first row of the range speaks for the whole group, as all its rows share the value.
    // Reading it through Text keeps the display format and the replacement words: the caption
    // "Status" with the text "Open" gives "Status : Open".
    const QString value = node.First < node.Last ? Text(FOrder[node.First], node.GroupColumn) : QString();
    return FColumns[node.GroupColumn].Caption + QStringLiteral(" : ") + value;
}

QVariant TvhCxGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(FColumns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return FColumns[section].Caption;
    // A filtered column shows its title in bold.
    if (role == Qt::FontRole && FColumns[section].Filter.Active()) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}
