/*
 * Shows a data set as a flat table by moving it to the asked row, reading the text and moving it
 * back. The model does not watch the data set, so Reset must follow each change of its shape for
 * views to ask again.
 */
#include "windows/browse/DataSetTableModel.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

TDataSetTableModel::TDataSetTableModel(TDataSet* ADataSet, QObject* parent)
    : QAbstractTableModel(parent), FDataSet(ADataSet)
{
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FDataSet->Active())
        return 0;
    return FDataSet->RecordCount();
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FDataSet->Active() ? 0 : FDataSet->FieldCount();
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !FDataSet->Active())
        return {};
    // Controls are held off during the trip so they do not follow it, and the old row is restored
    // before they wake. Model rows count from 0 and RecNo from 1: row 4 is record 5.
    const int saved = FDataSet->RecNo();
    FDataSet->DisableControls();
    FDataSet->SetRecNo(index.row() + 1);
    const QString text = FDataSet->Fields()[index.column()]->DisplayText();
    FDataSet->SetRecNo(saved);
    FDataSet->EnableControls();
    return text;
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A closed data set has zero columns, so this bound also covers it.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columnCount())
        return {};
    return FDataSet->Fields()[section]->DisplayLabel();
}

void TDataSetTableModel::Reset()
{
    beginResetModel();
    // Fetching inside the reset means views ask for the row count only once all rows are in.
    if (FDataSet->Active())
        FDataSet->FetchAll();
    endResetModel();
}
