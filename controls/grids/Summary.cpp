/*
 * Shows the column sums of a data grid in a small table that follows the grid's columns, widths
 * and scrolling, with an optional header and a row for the marked records. SetGrid and SetDataSet
 * hook into the events of both, calling the former handlers first and putting them back on
 * release. Opening the data set runs Start, which rebuilds the columns, has the database sum all
 * rows and adds up the marked ones from the grid's model; MarkChanged then only adjusts the marked
 * sums. Sums are kept as 128-bit raw Currency units in vectors parallel to
 * fCalculatedColumnsIndex, and are narrowed only when shown or asked for.
 */
#include "controls/grids/Summary.h"

#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "platform/data/Field.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <limits>

QString DefaultAmountFormat = QStringLiteral(",##0.00");

namespace {

const QString BeyondTheRange = QStringLiteral("Suma przekracza zakres kwot");

// Cells hold plain decimal text with the decimal separator of the settings, or the message of a sum beyond
// the range of amounts, shown as it is.
QString FormattedCell(const QString& text)
{
    // Text that is no number, such as the overflow message or a field name, comes back unchanged.
    // With a point as separator, "1234.5" is read as 12345000 at four decimals and then formatted
    // from that integer.
    int64_t raw = 0;
    if (!FieldText::TryStrToScaled(text, 4, raw))
        return text;
    return FieldText::FormatScaled(DefaultAmountFormat, raw, 4);
}

// Cells without a value are filled with the empty colour; numbers are formatted, right-aligned.
class TSummaryDelegate : public QStyledItemDelegate {
public:
    explicit TSummaryDelegate(TSummary* summary) : QStyledItemDelegate(summary), FSummary(summary) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        const bool header = FSummary->ShowHeader() && index.row() == 0;
        // The test is on the plain cell text before formatting: exactly "0" counts as empty unless
        // zeros are to be printed.
        const bool hasValue =
            !text.isEmpty() && (text != QLatin1String("0") || FSummary->PrindZerosValues || header);
        painter->save();
        painter->fillRect(option.rect, hasValue ? FSummary->palette().color(QPalette::Base) : FSummary->EmptyValuesColor);
        painter->setPen(FSummary->palette().color(QPalette::Mid));
        // Each cell draws only its right and bottom edge; the left and top lines come from its
        // neighbours.
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->setPen(FSummary->palette().color(QPalette::Text));
        if (hasValue) {
            const QString shown = header ? text : FormattedCell(text);
            const QRect r = option.rect.adjusted(3, 0, -3, 0);
            painter->drawText(r, (header ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(shown, Qt::ElideRight, r.width()));
        }
        painter->restore();
    }

private:
    TSummary* FSummary;
};

// The indicator cells in front of the sums, the view's row header so that they stay put while the sums
// scroll: framed on the left, right and bottom, the marked-rows row showing the mark picture.
class TSummaryIndicator : public QHeaderView {
public:
    explicit TSummaryIndicator(TSummary* summary) : QHeaderView(Qt::Vertical, summary), FSummary(summary)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(TSummary::IndicatorColumnWidth);
    }

protected:
    void paintSection(QPainter* painter, const QRect& r, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(r, FSummary->palette().color(QPalette::Base));
        painter->setPen(FSummary->palette().color(QPalette::Mid));
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        // The marked row lies directly under the header, so it is section 1 with a header and 0
        // without.
        if (FSummary->Grid() != nullptr && FSummary->SelectedRowShown() &&
            logicalIndex == (FSummary->ShowHeader() ? 1 : 0))
            painter->drawPixmap(r.left() + 2, r.top() + 2, FSummary->Grid()->MarkBitmap());
        painter->restore();
    }

private:
    TSummary* FSummary;
};

} // namespace

TSummary::TSummary(QWidget* AOwner)
    : QTableWidget(AOwner), EmptyValuesColor(QColor(240, 240, 240)), fLocalQuery(std::make_unique<TvhQuery>())
{
    // Must come before the settings made on verticalHeader() below, which would otherwise go to
    // the header replaced here.
    setVerticalHeader(new TSummaryIndicator(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setColumnCount(0);
    setRowCount(0);
    setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still work: the grid's scroll position is put into the horizontal
    // one, in pixels because of the scroll mode set below.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setItemDelegate(new TSummaryDelegate(this));
    // Without this the style's own minimum could keep rows, and likewise columns below, larger
    // than asked for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fDefaultRowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    setFixedHeight(18);
    FPBProgres = new QProgressBar(this);
    FPBProgres->setRange(0, 100);
    FPBProgres->setGeometry(0, 0, 200, fDefaultRowHeight);
    FPBProgres->hide();
}

// The handlers hooked into the grid and the data set capture this object, so they have to be taken
// off before it goes.
TSummary::~TSummary()
{
    ReleaseDataSet();
    ReleaseGrid();
}

void TSummary::SetDefaultRowHeight(int value)
{
    fDefaultRowHeight = value;
    verticalHeader()->setDefaultSectionSize(value);
    FitHeight();
}

// The number of table columns in front of the grid's own: with an indicator, grid column 3 is
// table column 4. Every conversion between the two goes through this shift.
int TSummary::Offset() const { return fGrid != nullptr && fGrid->IndicatorWidth() > 0 ? 1 : 0; }

// Puts back the handlers saved by SetGrid. Whatever was assigned to these events in the meantime
// is overwritten, so others hooking them later must unhook first.
void TSummary::ReleaseGrid()
{
    if (fGrid == nullptr)
        return;
    fGrid->OnColWidthsChanged = foldOnColWidthsChanged;
    fGrid->OnScrolling = foldOnScrolling;
    fGrid->OnColumnMoved = foldOnGridColumnMoved;
    fGrid->removeEventFilter(this);
    fGrid = nullptr;
}

void TSummary::ReleaseDataSet()
{
    if (fDataSet == nullptr)
        return;
    fDataSet->AfterOpen = foldOnAfterOpenDataSet;
    fDataSet->RemoveOnMarkChangeFromEventList(this);
    fDataSet = nullptr;
}

void TSummary::SetGrid(TKrDBGrid* value)
{
    // Needed also when the same grid is set again: the saved handler would otherwise be this
    // object's own lambda, which would then call itself without end. SetDataSet releases first for
    // the same reason.
    ReleaseGrid();
    fGrid = value;
    if (fGrid == nullptr)
        return;
    foldOnColWidthsChanged = fGrid->OnColWidthsChanged;
    foldOnScrolling = fGrid->OnScrolling;
    foldOnGridColumnMoved = fGrid->OnColumnMoved;
    fGrid->OnColWidthsChanged = [this](QObject* sender) {
        if (foldOnColWidthsChanged)
            foldOnColWidthsChanged(sender);
        ColWidthsChanged();
    };
    fGrid->OnScrolling = [this](QObject*, int pos) {
        if (foldOnScrolling)
            foldOnScrolling(this, pos);
        horizontalScrollBar()->setValue(pos);
    };
    fGrid->OnColumnMoved = [this](int from, int to) {
        if (foldOnGridColumnMoved)
            foldOnGridColumnMoved(from, to);
        ColumnMoved(from, to);
    };
    fGrid->installEventFilter(this);
    if (WithDepende)
        setFixedWidth(fGrid->width());
    setFont(fGrid->font());
    // Comes last, since SetDataSet leaves without hooking anything while fGrid is not set.
    if (auto* query = fGrid->Query())
        SetDataSet(query);
}

void TSummary::SetDataSet(TvhQuery* value)
{
    ReleaseDataSet();
    if (fGrid == nullptr || fGrid->DataSet() == nullptr || value == nullptr)
        return;
    fDataSet = value;
    foldOnAfterOpenDataSet = fDataSet->AfterOpen;
    // Sums are made at the next opening; for a data set that is already open, Start has to be
    // called directly.
    fDataSet->AfterOpen = [this](TDataSet* dataSet) {
        if (foldOnAfterOpenDataSet)
            foldOnAfterOpenDataSet(dataSet);
        Start();
    };
    // Sharing the list's transaction lets the sums see the same state of the data as the list.
    fLocalQuery->SetTransaction(fDataSet->Transaction());
    fLocalQuery->SetDatabase(fDataSet->Database());
    fDataSet->AddOnMarkChangedToEventList(this);
}

bool TSummary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fGrid && event->type() == QEvent::Resize && WithDepende)
        setFixedWidth(fGrid->width());
    // The resize is only observed here, never swallowed, so the grid still handles it.
    return QTableWidget::eventFilter(watched, event);
}

// Names are added to those given before and take effect at the next Start. While the list is
// empty, every column of a suitable type is summed.
void TSummary::AddCalculateColumns(const QStringList& Value) { fCalculatedColumns << Value; }

// The index and both value vectors are cleared together, because they are matched by position. An
// empty vector of marked sums also tells MarkChanged that nothing has been counted yet. The names
// of the columns to sum are kept.
void TSummary::Reset()
{
    setColumnCount(0);
    fCalculatedColumnsIndex.clear();
    fCalculatedValues.clear();
    fCalculatedSelectedValues.clear();
    ShowSelected(false);
}

void TSummary::Start()
{
    Reset();
    if (fGrid == nullptr || fDataSet == nullptr)
        return;
    // The columns come first, as the calculations find their cells through the index built here.
    // The marked row is shown before CalculateSelected, which writes its sums only when that row
    // is there.
    BuildColumns();
    if (fDataSet->MarkCount() > 0)
        ShowSelected(true);
    CalculateAll();
    // The marked sums start at zero without marks, so that the first mark brings the row with its sums.
    if (fDataSet->MarkEnabled())
        CalculateSelected();
    if (OnAfterCalcSummary)
        OnAfterCalcSummary(this);
}

void TSummary::BuildColumns()
{
    if (!fDataSet->Active())
        return;
    const int offset = fGrid->ColumnCount() > 0 ? Offset() : 0;
    // Reset has taken the marked row out, so only the header and the row of all sums are counted;
    // ShowSelected inserts the other one later.
    setRowCount(fShowHeader ? 2 : 1);
    setColumnCount(fGrid->ColumnCount() + offset);
    if (offset == 1) {
        setColumnWidth(0, IndicatorColumnWidth);
        setColumnHidden(0, true);
    }
    // The indicator column is drawn by the row header, which does not scroll.
    verticalHeader()->setVisible(offset == 1);
    for (int i = 0; i < fGrid->ColumnCount(); ++i) {
        const int c = i + offset;
        const TColumn& column = fGrid->Columns(i);
        if (fShowHeader)
            SetCellText(0, c, column.FieldName);
        const TField* field = column.Field;
        const bool amount = field != nullptr && field->DataType() == ftBCD && (CalculatedColumnsType & cd_Currency);
        const bool integer =
            field != nullptr && field->DataType() == ftInteger && (CalculatedColumnsType & cd_Integer);
        // Visibility is not asked, so a hidden column is summed too and GetSum answers for it.
        if ((amount || integer) && (fCalculatedColumns.isEmpty() || fCalculatedColumns.contains(column.FieldName)))
            fCalculatedColumnsIndex.push_back({i, c, integer});
        if (fWidthColumnDepended)
            setColumnWidth(c, column.Width);
        setColumnHidden(c, !column.Visible);
    }
    FitHeight();
}

void TSummary::CalculateAll()
{
    if (!fDataSet->Active() || fLocalQuery->Transaction() == nullptr || fCalculatedColumnsIndex.empty())
        return;
    // The database sums in 64 bits: an amount's sum goes there in parts that cannot overflow (whole
    // billions, the whole rest, the fraction), joined here in 128 bits.
    QStringList select;
    for (std::size_t k = 0; k < fCalculatedColumnsIndex.size(); ++k) {
        const TColumn& column = fGrid->Columns(fCalculatedColumnsIndex[k].GridColumn);
        QString name = GetFieldSqlName(column.Field);
        // For a field AMOUNT, "D.AMOUNT" is kept, while "D.TOTAL_X" is at least as long without
        // ending in the field name and gives way to AMOUNT. A shorter name such as "D.X" is used
        // as it is.
        if (name.size() >= column.FieldName.size() && !name.endsWith(column.FieldName))
            name = column.FieldName;
        if (fCalculatedColumnsIndex[k].Integer) {
            select << QStringLiteral("sum(%1) AS S%2A").arg(name).arg(k);
            continue;
        }
        // Two rows of 1500000000.50 give the parts 2, 1000000000 and 1.00, joined later as 2 *
        // 1000000000 + 1000000000 + 1 = 3000000001. The middle part may pass a billion, as the
        // parts are simply added up. The position k in the alias leads each result back to its
        // column.
        select << QStringLiteral("sum(cast(trunc(%1) as bigint) / 1000000000) AS S%2A").arg(name).arg(k)
               << QStringLiteral("sum(mod(cast(trunc(%1) as bigint), 1000000000)) AS S%2B").arg(name).arg(k)
               << QStringLiteral("sum(%1 - trunc(%1)) AS S%2C").arg(name).arg(k);
    }
    fLocalQuery->SetSqlSelect(select.join(u','));
    FPBProgres->show();
    if (FromTableName.isEmpty()) {
        fLocalQuery->SetSqlFrom(fDataSet->SqlFrom());
        fLocalQuery->SetAllWhereSQL(*fDataSet);
    } else {
        // The condition is set afresh at every computation, never appended to the last one.
        fLocalQuery->SetSqlFrom(FromTableName);
        fLocalQuery->SetSqlWhereProg(QString());
    }
    // Joined as it stands, without brackets, so a condition containing "or" has to bring its own.
    if (!AdditionalSqlWhere.isEmpty())
        fLocalQuery->SetSqlWhereProg(fLocalQuery->SqlWhereProg().isEmpty()
                                         ? AdditionalSqlWhere
                                         : fLocalQuery->SqlWhereProg() + QStringLiteral(" and ") + AdditionalSqlWhere);
    // The list may have been given another transaction since SetDataSet.
    if (fLocalQuery->Transaction() != fDataSet->Transaction())
        fLocalQuery->SetTransaction(fDataSet->Transaction());
    // The values the list binds to its conditions, so that the sums are of the rows it shows.
    fLocalQuery->Params().AssignValues(fDataSet->Params());
    std::vector<__int128> sums(fCalculatedColumnsIndex.size());
    // Also closes the query and hides the progress bar when opening fails or throws. The cells of
    // the sums then stay blank, as Start has emptied them before.
    const TFinally close([this] {
        fLocalQuery->Close();
        FPBProgres->hide();
    });
    if (!fLocalQuery->vhOpen(QString()))
        return;
    // A database sum over no rows is null, not zero; a null pointer stands for that here, and the
    // part then counts as 0.
    const auto part = [this](std::size_t k, char which) -> const TField* {
        const TField* field = fLocalQuery->FindField(QStringLiteral("S%1%2").arg(k).arg(QLatin1Char(which)));
        return field != nullptr && !field->IsNull() ? field : nullptr;
    };
    for (std::size_t k = 0; k < fCalculatedColumnsIndex.size(); ++k) {
        const TField* whole = part(k, 'A');
        if (fCalculatedColumnsIndex[k].Integer || whole == nullptr) {
            // Whole numbers are scaled like amounts, so that both kinds share one unit in the
            // vectors and in ShowSums.
            sums[k] = whole != nullptr ? __int128(whole->AsLargeInt()) * Currency::Scale : 0;
            continue;
        }
        const TField* rest = part(k, 'B');
        const TField* fraction = part(k, 'C');
        sums[k] = (__int128(whole->AsLargeInt()) * 1000000000 + (rest != nullptr ? rest->AsLargeInt() : 0)) *
                      Currency::Scale +
                  (fraction != nullptr ? fraction->AsCurrency().Raw() : 0);
    }
    fCalculatedValues = sums;
    ShowSums(AllRow(), sums);
}

void TSummary::ShowSums(int row, const std::vector<__int128>& sums)
{
    for (std::size_t k = 0; k < sums.size() && k < fCalculatedColumnsIndex.size(); ++k) {
        // FromWide gives no value for a sum that does not fit into Currency; the cell then gets
        // the message, while the exact sum stays in the vector.
        const std::optional<Currency> sum = Currency::FromWide(sums[k]);
        SetCellText(row, fCalculatedColumnsIndex[k].SummaryColumn, sum ? FieldText::CurrToStr(*sum) : BeyondTheRange);
    }
}

void TSummary::CalculateSelected()
{
    if (!fDataSet->Active() || fCalculatedColumnsIndex.empty())
        return;
    // Filled with zeros even without marks: from then on the vector is not empty, and MarkChanged
    // can adjust it instead of reading all rows again.
    fCalculatedSelectedValues.assign(fCalculatedColumnsIndex.size(), 0);
    if (fDataSet->MarkCount() > 0 && fDataSet->MarkEnabled()) {
        FPBProgres->show();
        TDataSetTableModel& model = *fGrid->GridModel();
        // Marked rows may lie beyond those the model has loaded so far.
        model.FetchAllRows();
        for (int row = 0; row < model.rowCount(); ++row) {
            // The number of steps is not known to the bar, so it goes round: every 500 rows add
            // 10, and after 100 comes 110 % 101 = 9.
            if (row % 500 == 0)
                FPBProgres->setValue((FPBProgres->value() + 10) % (FPBProgres->maximum() + 1));
            // Both the mark and the field values are read inside the callback, where the data set
            // stands for the row being read.
            model.ReadRow(row, [this] {
                if (!fDataSet->RowMarked())
                    return;
                for (std::size_t k = 0; k < fCalculatedColumnsIndex.size(); ++k) {
                    const TField* field = fGrid->Columns(fCalculatedColumnsIndex[k].GridColumn).Field;
                    if (field != nullptr && !field->IsNull())
                        fCalculatedSelectedValues[k] += field->AsCurrency().Raw();
                }
            });
        }
        FPBProgres->hide();
    }
    if (!fShowSelected)
        return;
    ShowSums(SelectedRow(), fCalculatedSelectedValues);
}

void TSummary::MarkChanged(QObject*, biblStr::TOnMarkChangeType MarkType)
{
    if (fDataSet == nullptr || !fDataSet->MarkEnabled())
        return;
    // Marks prepared after the sums started are counted once from the rows, this change with them.
    const bool counted = fCalculatedSelectedValues.empty();
    // The count from the rows already contains this change, so the loop below is skipped; adding
    // the row again would double it. The vector stays empty when the data set is closed or no
    // column is summed, and there is nothing to show then.
    if (counted) {
        CalculateSelected();
        if (fCalculatedSelectedValues.empty())
            return;
    }
    for (std::size_t k = 0; !counted && k < fCalculatedSelectedValues.size(); ++k) {
        const TField* field = fGrid->Columns(fCalculatedColumnsIndex[k].GridColumn).Field;
        // The value of the row the data set stands on, so changes of a single mark have to be
        // reported while it is still the current one.
        const __int128 current = field != nullptr && !field->IsNull() ? field->AsCurrency().Raw() : 0;
        const __int128 all = k < fCalculatedValues.size() ? fCalculatedValues[k] : 0;
        __int128& sum = fCalculatedSelectedValues[k];
        switch (MarkType) {
        case biblStr::mtMarkAllRows: sum = all; break;
        case biblStr::mtUnMarkAllRows: sum = 0; break;
        case biblStr::mtMarkRow: sum += current; break;
        case biblStr::mtUnMarkRow: sum -= current; break;
        // RowMarked has to give the state after the change: a row of 20 just marked adds 20, one
        // just unmarked takes 20 away.
        case biblStr::mtReverseMarkRows: sum += fDataSet->RowMarked() ? current : -current; break;
        // With 100 in all and 30 marked, the reversed marks sum to 70, without reading a row.
        case biblStr::mtReverseMarkAllRows: sum = all - sum; break;
        }
    }
    if (fDataSet->MarkCount() > 0) {
        // The row must exist before its sums are written, since SetCellText ignores cells outside
        // the table.
        ShowSelected(true);
        ShowSums(SelectedRow(), fCalculatedSelectedValues);
    } else {
        ShowSelected(false);
    }
    if (OnAfterCalcSummary)
        OnAfterCalcSummary(this);
}

// Inserts or removes the marked row exactly when the state changes; the first check keeps repeated
// calls from adding a second row or removing the row of all sums. Showing needs at least one mark,
// hiding does not.
void TSummary::ShowSelected(bool value)
{
    if (value == fShowSelected || fGrid == nullptr || fDataSet == nullptr)
        return;
    if (value && (!fDataSet->MarkEnabled() || fDataSet->MarkCount() == 0))
        return;
    fShowSelected = value;
    if (value) {
        insertRow(SelectedRow());
    } else {
        removeRow(SelectedRow());
    }
    FitHeight();
}

void TSummary::SetShowHeader(bool value)
{
    if (fGrid == nullptr || value == fShowHeader)
        return;
    fShowHeader = value;
    // The existing rows move with their cells, so no sum is computed again. Before the first Start
    // there are no columns to fill, and BuildColumns writes the names later.
    if (value) {
        insertRow(0);
        for (int i = 0; i < fGrid->ColumnCount() && i + Offset() < columnCount(); ++i)
            SetCellText(0, i + Offset(), fGrid->Columns(i).FieldName);
    } else {
        removeRow(0);
    }
    FitHeight();
}

void TSummary::updateGeometries()
{
    QTableWidget::updateGeometries();
    // The base class computes the maximum anew at each layout, so it is raised after that call.
    // With a smaller maximum, the grid's rightmost scroll positions would be cut off here and the
    // sums would stand beside their columns.
    if (fGrid != nullptr)
        horizontalScrollBar()->setMaximum(std::max(horizontalScrollBar()->maximum(), fGrid->horizontalScrollBar()->maximum()));
}

void TSummary::FitHeight()
{
    const int rows = std::max(1, rowCount());
    // Each row takes one pixel more than its height for the bottom line: at height 17, two rows
    // need (17 + 1) * 2 + 1 = 37. An empty table keeps the height of one row.
    setFixedHeight((fDefaultRowHeight + 1) * rows + 1);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, fDefaultRowHeight + 1);
    if (ParentCanGrow && parentWidget() != nullptr)
        parentWidget()->setFixedHeight(height() + ParentHeightPlus);
}

void TSummary::SetWidthColumnDepended(bool value)
{
    fWidthColumnDepended = value;
    // Turning it on runs a whole Start, database query included; turning it off leaves the widths
    // as they are.
    if (value && fGrid != nullptr)
        Start();
}

void TSummary::SetCellText(int row, int column, const QString& text)
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return;
    auto* cell = item(row, column);
    // The table owns the item once it is set, so a later text reuses it instead of making another.
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(text);
    // Gives the whole formatted value where the painted one is cut for lack of width.
    cell->setToolTip(FormattedCell(text));
}

// Answers for the first summed column with this field name. A column that is not summed, or sums
// not computed yet, give zero; a sum beyond the range throws instead of returning a wrong amount.
Currency TSummary::SumOf(const QString& aFieldName, const std::vector<__int128>& sums) const
{
    for (std::size_t k = 0; k < fCalculatedColumnsIndex.size() && k < sums.size(); ++k) {
        if (fGrid->Columns(fCalculatedColumnsIndex[k].GridColumn).FieldName != aFieldName)
            continue;
        const std::optional<Currency> sum = Currency::FromWide(sums[k]);
        if (!sum)
            throw EOverflow(BeyondTheRange);
        return *sum;
    }
    return {};
}

Currency TSummary::GetSum(const QString& aFieldName) const { return SumOf(aFieldName, fCalculatedValues); }

Currency TSummary::GetSumZazn(const QString& aFieldName) const
{
    // Without the marked row shown the answer is zero, whatever the vector still holds.
    return fShowSelected ? SumOf(aFieldName, fCalculatedSelectedValues) : Currency();
}

void TSummary::ColWidthsChanged()
{
    // Between a change of the grid's columns and the next Start the counts can differ, and the
    // widths would go to the wrong columns.
    if (!fWidthColumnDepended || fGrid == nullptr || columnCount() != fGrid->ColumnCount() + Offset())
        return;
    for (int i = 0; i < fGrid->ColumnCount(); ++i)
        if (columnWidth(i + Offset()) != fGrid->Columns(i).Width)
            setColumnWidth(i + Offset(), fGrid->Columns(i).Width);
}

void TSummary::ColumnMoved(int from, int to)
{
    if (from == to)
        return;
    const int sFrom = from + Offset();
    const int sTo = to + Offset();
    // Moving column 1 to 3 turns entry 1 into 3, 2 into 1 and 3 into 2, while 4 stays. The entries
    // keep their order in the vector, so the sums stored by position still belong to them.
    for (TEntry& entry : fCalculatedColumnsIndex) {
        if (entry.GridColumn == from) {
            entry.GridColumn = to;
            entry.SummaryColumn = sTo;
        } else if (from < to && entry.GridColumn > from && entry.GridColumn <= to) {
            --entry.GridColumn;
            --entry.SummaryColumn;
        } else if (from > to && entry.GridColumn >= to && entry.GridColumn < from) {
            ++entry.GridColumn;
            ++entry.SummaryColumn;
        }
    }
    if (sFrom >= columnCount() || sTo >= columnCount())
        return;
    // takeItem hands the cells over to this method; removeColumn would delete them if they were
    // still in the table. Cells never filled come as null and stay empty.
    QList<QTableWidgetItem*> moved;
    for (int r = 0; r < rowCount(); ++r)
        moved << takeItem(r, sFrom);
    const int width = columnWidth(sFrom);
    removeColumn(sFrom);
    // With the old column already removed, sTo is the final place for moves in either direction.
    // The new column starts at the default width, hence the width saved above.
    insertColumn(sTo);
    setColumnWidth(sTo, width);
    for (int r = 0; r < rowCount(); ++r)
        setItem(r, sTo, moved[r]);
}
