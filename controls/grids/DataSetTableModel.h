#pragma once

#include "controls/grids/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

class TDataSet;
class TField;

// A read-only table model over an open data set: each cell is read from the data set's row when the view
// asks, nothing is copied and the data set's cursor does not move; rows are fetched as the view needs them. Its columns are the visible fields of
// the data set (the default columns) until a grid gives it columns of its own.
class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetTableModel(TDataSet* ADataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The view asks for rows as it is scrolled down: the next chunk of the cursor is fetched then.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ADataSet);

    // Re-reads the shape after the data set was opened, closed or re-queried: the rows fetched so far are
    // the model's rows, the default columns are made again and the columns bound to the fields.
    void Reset();
    // Takes in the rows the data set fetched on its own (moving, locating); resets when rows went away.
    void FollowFetched();
    // Fetches every row of the cursor, for work over all rows (copying, sums of marked rows).
    void FetchAllRows();

    // The columns in display order.
    const QList<TColumn>& Columns() const { return FColumns; }
    TColumn& Column(int index) { return FColumns[index]; }
    // True while the columns were made from the data set rather than given.
    bool DefaultColumns() const { return FDefaultColumns; }
    // Takes the columns as they are from now on (no longer the default ones).
    void SetColumns(const QList<TColumn>& columns);
    TColumn& AddColumn(const QString& FieldName);
    void RemoveColumn(int index);
    void MoveColumn(int from, int to);

    // Runs action with the fields reading the row (0-based), the cursor unmoved; false for no such row.
    bool ReadRow(int row, const std::function<void()>& action) const;
    // The cell's text as the grid shows it.
    QString CellText(int row, int column) const;

    // Points every column at the data set's field of its name (none while the data set is closed).
    void BindColumns();

private:
    TDataSet* FDataSet;
    QList<TColumn> FColumns;
    bool FDefaultColumns = true;
    // The rows the view knows of; the data set may have fetched more since.
    int FRowCount = 0;
};
