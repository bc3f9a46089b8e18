#pragma once

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/vhCxGridColumn.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QVariant>
#include <functional>
#include <vector>

class TDataSet;
class TField;

// The rows of the advanced grid's table view: the data set's rows sorted by the grouped and the sorted
// columns and gathered under one group row per value of each grouped column, nested in group-index
// order. The cells are read from the data set in place; only the keys of grouping and sorting are kept.
class TvhCxGridModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum TNodeKind : uint8_t { nkRoot, nkGroup, nkData, nkGroupFooter };
    // The data set's 0-based row of a data row, under this role.
    static constexpr int DataRowRole = Qt::UserRole + 1;

    explicit TvhCxGridModel(QObject* parent = nullptr);

    void SetDataSet(TDataSet* ADataSet);
    TDataSet* DataSet() const { return FRows.DataSet(); }
    std::vector<TvhCxGridColumn>& Columns() { return FColumns; }
    const std::vector<TvhCxGridColumn>& Columns() const { return FColumns; }
    // 0 hidden, 1 the group's summaries in its own row, 2 a summary row at the end of the group.
    void SetGroupFooters(int value);
    int GroupFooters() const { return FGroupFooters; }
    // The column whose cell of a group row shows the group's caption and value.
    void SetGroupTextColumn(int column) { FGroupTextColumn = column; }
    QString GroupText(const QModelIndex& group) const;
    // Binds the columns to the data set's fields and builds the rows again.
    void Rebuild();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    TNodeKind Kind(const QModelIndex& index) const;
    // The data set's 0-based row of a data row, -1 for any other.
    int DataRow(const QModelIndex& index) const;
    // The row showing the data set's row, invalid when none does.
    QModelIndex IndexOfDataRow(int dataRow) const;
    // The columns that group, in group-index order.
    std::vector<int> GroupColumns() const;
    int GroupLevelCount() const { return int(FGroupColumns.size()); }
    // The value a group row stands for and the column it groups.
    QVariant GroupValue(const QModelIndex& index) const;
    int GroupColumn(const QModelIndex& index) const;
    // What a field's column shows for the field's text, where a list shows its values in other words (a number
    // as its description); keyed by the field's name, case ignored.
    using TTekstPola = std::function<QString(const QString& AText)>;
    void SetFieldTexts(QHash<QString, TTekstPola> ATexts);
    // A column's value in the data set's row.
    QVariant Value(int dataRow, int column) const;
    // The text the column shows for the data set's row: its field's text in the column's words.
    QString Text(int dataRow, int column) const;
    // The same for the field read in the current row.
    QString ShownText(int column, const TField& AField) const;
    // The value as text, whatever the field shows: empty for null.
    QString ValueText(int dataRow, int column) const;
    // The footer's summary of the whole data, and of one group, already formatted.
    QString FooterText(int column) const;
    QString GroupFooterText(const QModelIndex& group, int column) const;
    // Their values: none for a total beyond its range, whose text tells why.
    QVariant FooterValue(int column) const;
    QVariant GroupSummary(const QModelIndex& group, int column, TcxSummaryKind kind) const;
    int DataRowCount() const { return int(FOrder.size()); }
    // Whether any column's filter box holds rows back.
    bool Filtered() const;
    // The different texts of a column over all the data set's rows, in text order, blanks left out.
    QStringList DistinctTexts(int column) const;
    const TDataSetTableModel& RowReader() const { return FRows; }

private:
    struct TNode {
        TNodeKind Kind = nkRoot;
        int Parent = -1;
        int RowInParent = 0;
        int DataRow = -1;
        int GroupColumn = -1;
        QVariant GroupValue;
        std::vector<int> Children;
        // The data rows under a group, as a range of FOrder.
        int First = 0;
        int Last = 0;
    };

    void BindFields();
    void FilterRows(int count);
    void SortRows();
    void BuildTree();
    int AddNode(TNode node);
    const TNode& NodeOf(const QModelIndex& index) const;
    std::vector<QVariant> ColumnValues(int column, int first, int last) const;
    QString SummaryText(int column, TcxSummaryKind kind, const QString& format, int first, int last) const;
    // The summary of the rows first..last; none for a total beyond its range.
    QVariant SummaryValue(int column, TcxSummaryKind kind, int first, int last) const;

    TDataSetTableModel FRows;
    std::vector<TvhCxGridColumn> FColumns;
    std::vector<int> FGroupColumns;
    std::vector<int> FOrder;
    std::vector<TNode> FNodes;
    std::vector<int> FNodeOfDataRow;
    QHash<QString, TTekstPola> FFieldTexts;
    int FGroupFooters = 0;
    int FGroupTextColumn = 0;
};
