/*
 * Presents a data set to Qt views as a flat table without storing any cell text. FRowCount is the
 * number of rows the view has been told about; the data set may hold more, and FollowFetched
 * closes the gap by announcing the difference. Columns live in FColumns and are tied to fields by
 * name in BindColumns, so they outlast a closed data set. A cell request goes from data through
 * CellText to ReadRow, which lets the field read that row for the length of one callback. Changes
 * of shape stay between Qt's begin and end calls, which keeps attached views in step.
 */
#include "controls/grids/DataSetTableModel.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <utility>

namespace {

// A column made for a field is as wide as the field's display width in average characters of the lists'
// font, at most forty of them, and never narrower than its title.
int SzerokoscKolumny(const TField* AField, const QString& ATytul)
{
    const int maksZnakow = 40;
    // The cell's margins, and as much again for the title's (its sort mark).
    const int margines = 12;
    const QFontMetrics komorki(QApplication::font("QTableView"));
    const QFontMetrics tytuly(QApplication::font("QHeaderView"));
    // A display width of 0 counts as 1 character and one of 100 as 40. With 6-pixel characters, a
    // display width of 10 and a 50-pixel title, the result is max(60, 50 + 12) + 12 = 74.
    const int znaki = std::clamp(AField->DisplayWidth(), 1, maksZnakow);
    return std::max(znaki * komorki.averageCharWidth(), tytuly.horizontalAdvance(ATytul) + margines) + margines;
}

} // namespace

TDataSetTableModel::TDataSetTableModel(TDataSet* ADataSet, QObject* parent)
    : QAbstractTableModel(parent), FDataSet(ADataSet)
{
    Reset();
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children, so the answer there
    // must be 0.
    return parent.isValid() ? 0 : FRowCount;
}

bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && FDataSet != nullptr && FDataSet->Active() && !FDataSet->AllFetched();
}

void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        FDataSet->FetchMore();
    // Fetching alone changes nothing for the view; this step announces the new rows.
    FollowFetched();
}

void TDataSetTableModel::FollowFetched()
{
    // A closed data set counts as 0 rows, so rows still shown from before lead to a reset.
    const int count = FDataSet != nullptr && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    if (count < FRowCount) {
        Reset();
    } else if (count > FRowCount) {
        // With 50 rows known and 80 fetched, rows 50 to 79 are announced. FRowCount has to change
        // between the begin and end calls, because Qt expects the old count before and the new one
        // after.
        beginInsertRows({}, FRowCount, count - 1);
        FRowCount = count;
        endInsertRows();
    }
}

void TDataSetTableModel::FetchAllRows()
{
    if (FDataSet != nullptr && FDataSet->Active())
        FDataSet->FetchAll();
    FollowFetched();
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

bool TDataSetTableModel::ReadRow(int row, const std::function<void()>& action) const
{
    if (FDataSet == nullptr || !FDataSet->Active())
        return false;
    // Model rows start at 0 while VisibleRecord counts from 1.
    TRecordBuffer record = FDataSet->VisibleRecord(row + 1);
    if (record == nullptr)
        return false;
    const TDataSetState state = FDataSet->State() == dsInactive ? dsBrowse : FDataSet->State();
    // The temporary record is tied to this scope, so action has to take what it needs from the
    // fields before it returns, as CellText does by copying the text out.
    TDataSet::TTempRecord temp(*FDataSet, record, state);
    action();
    return true;
}

QString TDataSetTableModel::CellText(int row, int column) const
{
    if (column < 0 || column >= FColumns.size())
        return {};
    TField* field = FColumns[column].Field;
    if (field == nullptr)
        return {};
    QString text;
    // When ReadRow finds no such row the lambda is not run and the text stays empty.
    ReadRow(row, [&text, field] { text = field->DisplayText(); });
    return text;
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return CellText(index.row(), index.column());
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= FColumns.size())
        return {};
    return FColumns[section].Caption;
}

void TDataSetTableModel::SetDataSet(TDataSet* ADataSet)
{
    FDataSet = ADataSet;
    Reset();
}

void TDataSetTableModel::Reset()
{
    beginResetModel();
    // A closed data set ends with no rows but keeps its columns; BindColumns then just clears
    // their fields.
    FRowCount = 0;
    if (FDataSet != nullptr && FDataSet->Active()) {
        FRowCount = FDataSet->RecordCount();
        if (FDefaultColumns) {
            // A field's column keeps its title, width and state: the grid sizes its sections from them and saves
            // them with the layout.
            const QList<TColumn> poprzednie = std::exchange(FColumns, {});
            for (int i = 0; i < FDataSet->FieldCount(); ++i) {
                TField* field = FDataSet->Fields()[i];
                if (!field->Visible())
                    continue;
                // Matching is by field name. The column order follows the data set's fields, which
                // loses no user order: moving a column clears FDefaultColumns, and this branch is
                // then skipped.
                const auto poprzednia = std::find_if(poprzednie.cbegin(), poprzednie.cend(), [field](const TColumn& c) {
                    return c.FieldName == field->FieldName();
                });
                FColumns.append(poprzednia != poprzednie.cend()
                                    ? *poprzednia
                                    : TColumn{field->FieldName(), field->DisplayLabel(),
                                              SzerokoscKolumny(field, field->DisplayLabel()), true, false, nullptr});
            }
        }
    }
    // Needed even for columns carried over, since their Field pointers date from the earlier
    // binding.
    BindColumns();
    endResetModel();
}

void TDataSetTableModel::BindColumns()
{
    const bool active = FDataSet != nullptr && FDataSet->Active();
    for (TColumn& column : FColumns) {
        // A null Field is the sign CellText uses to return empty text for a closed data set or an
        // unknown name.
        column.Field = active ? FDataSet->FindField(column.FieldName) : nullptr;
        // A column made before its field existed holds the field's name as its title until the field tells its own.
        if (column.Field != nullptr && column.Caption == column.FieldName)
            column.Caption = column.Field->DisplayLabel();
    }
}

void TDataSetTableModel::SetColumns(const QList<TColumn>& columns)
{
    beginResetModel();
    FColumns = columns;
    // From here on Reset leaves the column list alone and only binds it again.
    FDefaultColumns = false;
    BindColumns();
    endResetModel();
}

TColumn& TDataSetTableModel::AddColumn(const QString& FieldName)
{
    // First and last are both the current size, meaning one column appended at the end.
    beginInsertColumns({}, int(FColumns.size()), int(FColumns.size()));
    TColumn column;
    column.FieldName = FieldName;
    // The name stands in as the title; if no field is found now, BindColumns recognises this
    // equality later and puts in the field's own label.
    column.Caption = FieldName;
    if (FDataSet != nullptr && FDataSet->Active())
        column.Field = FDataSet->FindField(FieldName);
    if (column.Field != nullptr) {
        column.Caption = column.Field->DisplayLabel();
        column.Width = SzerokoscKolumny(column.Field, column.Caption);
    }
    FColumns.append(column);
    FDefaultColumns = false;
    endInsertColumns();
    // The reference points into FColumns, so use it before the list is next changed.
    return FColumns.last();
}

void TDataSetTableModel::RemoveColumn(int index)
{
    // The index must name an existing column, from 0 to the column count less one.
    beginRemoveColumns({}, index, index);
    FColumns.removeAt(index);
    FDefaultColumns = false;
    endRemoveColumns();
}

void TDataSetTableModel::MoveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= FColumns.size() || to >= FColumns.size())
        return;
    // Qt names the place before which the column lands.
    beginMoveColumns({}, from, from, {}, to > from ? to + 1 : to);
    // QList takes the final position, unlike Qt's model call: moving column 1 to 3 passes 4 there
    // and 3 here.
    FColumns.move(from, to);
    FDefaultColumns = false;
    endMoveColumns();
}
