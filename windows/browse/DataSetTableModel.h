#pragma once

#include <QAbstractTableModel>

class TDataSet;

// A read-only table model over an open data set: each cell is read from the data set's row when the view
// asks, nothing is copied. The current row of the data set is kept.
class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetTableModel(TDataSet* ADataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    TDataSet* DataSet() const { return FDataSet; }

    // Re-reads the shape after the data set was opened, closed or re-queried.
    void Reset();

private:
    TDataSet* FDataSet;
};
