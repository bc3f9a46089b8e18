/*
 * Binds a table view to a data set so that the current row of one is the current record of the
 * other. The private link passes data set events to the grid, which resets or extends the model
 * and then moves the view's current index; a row chosen in the view goes back as a record number,
 * and FSyncing stops the two directions from answering each other. Column widths, visibility and
 * order live in the model and are pushed to the header, whose signals are blocked meanwhile. Title
 * clicks and a stored sort change the query's order, while keys, wheel and indicator clicks turn
 * into searches, record moves and marks.
 */
#include "controls/grids/KrDBGrid.h"

#include "controls/grids/KrDBGridDraw.h"
#include "controls/grids/KrDBGridHooks.h"
#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "database/vhRamQuery.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

using namespace Global;

// Hears the data set through the grid's data source.
class TKrDBGrid::TGridLink : public TDataLink {
public:
    explicit TGridLink(TKrDBGrid& grid) : FGrid(grid) {}

protected:
    void ActiveChanged() override { FGrid.LinkActive(Active()); }
    void DataSetChanged() override { FGrid.DataSetChanged(); }
    void DataSetScrolled(int) override { FGrid.DataSetScrolled(); }
    void RecordChanged(TField*) override { FGrid.viewport()->update(); }

private:
    // The grid owns the link through FLink, so the reference stays valid as long as the link
    // exists.
    TKrDBGrid& FGrid;
};

void TKrDBGridWin10Options::SetDrawVertLines(bool value)
{
    fDrawVertLines = value;
    fGrid->viewport()->update();
}

void TKrDBGridWin10Options::SetDrawHorizLines(bool value)
{
    fDrawHorizLines = value;
    fGrid->viewport()->update();
}

void TKrDBGridWin10Options::SetTitleBrushColor(const QColor& value)
{
    fTitleBrushColor = value;
    fGrid->update();
    fGrid->horizontalHeader()->viewport()->update();
}

void TKrDBGridWin10Options::SetCheckBoxBrushColor(const QColor& value)
{
    fCheckBoxBrushColor = value;
    fGrid->update();
    // The mark boxes lie in the indicator, which is the vertical header and has a viewport of its
    // own to repaint.
    fGrid->verticalHeader()->viewport()->update();
}

TKrDBGrid::TKrDBGrid(QWidget* AOwner)
    : QTableView(AOwner), FModel(std::make_unique<TDataSetTableModel>(nullptr)),
      FLink(std::make_unique<TGridLink>(*this)), fWin10Options(std::make_unique<TKrDBGridWin10Options>(this))
{
    FTitle = new TKrDBGridTitle(this);
    FIndicator = new TKrDBGridIndicator(this);
    setHorizontalHeader(FTitle);
    setVerticalHeader(FIndicator);
    FDelegate = new TKrDBGridDelegate(this);
    setItemDelegate(FDelegate);
    // The view does not own the model; FModel does, which is why the destructor takes it off the
    // view again.
    setModel(FModel.get());
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    FIndicator->setDefaultSectionSize(18);
    FIndicator->setMinimumSectionSize(1);
    FTitle->setMinimumSectionSize(1);
    FTitle->setDefaultSectionSize(64);
    FTitle->setStretchLastSection(false);
    // The corner button is an internal child of QTableView with no accessor, so it is looked up by
    // type. The event filter then lets the grid paint it.
    FCorner = findChild<QAbstractButton*>();
    if (FCorner != nullptr)
        FCorner->installEventFilter(this);
    connect(FTitle, &TKrDBGridTitle::TitleClick, this, &TKrDBGrid::OnTitleClickEvent);
    connect(FTitle, &TKrDBGridTitle::TitleRightClick, this, [this](int column) { TitleRightClick(column); });
    connect(FTitle, &QHeaderView::sectionResized, this, &TKrDBGrid::SectionResized);
    connect(FTitle, &QHeaderView::sectionMoved, this, &TKrDBGrid::SectionMoved);
    // The view keeps delegates by column index, not by field, so whatever shifts the indexes must
    // place them again.
    connect(FModel.get(), &QAbstractItemModel::columnsMoved, this, [this] { PlaceColumnDelegates(); });
    connect(FModel.get(), &QAbstractItemModel::columnsInserted, this, [this] { PlaceColumnDelegates(); });
    connect(FModel.get(), &QAbstractItemModel::columnsRemoved, this, [this] { PlaceColumnDelegates(); });
    connect(FModel.get(), &QAbstractItemModel::modelReset, this, [this] { PlaceColumnDelegates(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int pos) {
        if (OnScrolling)
            OnScrolling(this, pos);
    });
    fMarkBitmap = QPixmap(QStringLiteral(":/grids/MARK.png"));
    fMarkDarkBitmap = QPixmap(QStringLiteral(":/grids/MARK_HARD.png"));
    FOptions = dgTitles | dgIndicator | dgColumnResize | dgColLines | dgTabs | dgRowSelect | dgConfirmDelete |
               dgCancelOnExit | dgTitleClick | dgTitleHotTrack;
    // Goes through SetOptions and ApplyOptions, so this call also brings the options assigned just
    // above into effect. It must stay after the headers are created.
    SetWin10Look(DefaultWin10Look);
}

TKrDBGrid::~TKrDBGrid()
{
    // The source is let go first, so that the link is detached while the grid is still whole. The
    // model comes off next because members are destroyed before the QTableView base, which would
    // otherwise still point to it.
    FLink->SetDataSource(nullptr);
    setModel(nullptr);
}

// The model gets its data set after the link is attached, so a notification raised during
// attaching would find the model without it. For a source that is already active, LinkActive is
// therefore run here, once both are in place.
void TKrDBGrid::SetDataSource(TDataSource* ASource)
{
    FDataSource = ASource;
    FLink->SetDataSource(ASource);
    FModel->SetDataSet(DataSet());
    if (FLink->Active())
        LinkActive(true);
    else
        ApplyColumnsToView();
}

TDataSet* TKrDBGrid::DataSet() const { return FDataSource != nullptr ? FDataSource->DataSet() : nullptr; }

TvhQuery* TKrDBGrid::Query() const { return qobject_cast<TvhQuery*>(DataSet()); }

// Record numbers start at 1 and rows at 0, so record 5 is row 4. The result is -1 without an open
// data set or when it is empty.
int TKrDBGrid::CurrRow() const
{
    TDataSet* data = DataSet();
    return data != nullptr && data->Active() && !data->IsEmpty() ? data->RecNo() - 1 : -1;
}

// ---- columns and options

TColumn* TKrDBGrid::FindColumn(const QString& FieldName)
{
    const int index = FindColumnIndex(FieldName);
    return index >= 0 ? &FModel->Column(index) : nullptr;
}

int TKrDBGrid::FindColumnIndex(const QString& FieldName) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (SameTextAnsi(Columns(i).FieldName, FieldName))
            return i;
    return -1;
}

void TKrDBGrid::SetColumnWidth(int index, int width)
{
    FModel->Column(index).Width = width;
    // Without the block the header would report the new width to SectionResized, which would treat
    // it as a drag by the user and call ColWidthsChanged. The earlier state is restored rather
    // than false, so a caller's own block survives.
    const bool blocked = FTitle->blockSignals(true);
    FTitle->resizeSection(index, width);
    FTitle->blockSignals(blocked);
}

void TKrDBGrid::SetColumnVisible(int index, bool visible)
{
    // Must be written before the view hides the column: hiding makes the header report a size of
    // 0, and SectionResized ignores that for a column no longer visible. In the other order the
    // stored width would become 0.
    FModel->Column(index).Visible = visible;
    setColumnHidden(index, !visible);
}

void TKrDBGrid::MoveColumn(int from, int to)
{
    FModel->MoveColumn(from, to);
    ApplyColumnsToView();
}

void TKrDBGrid::SetColumnDelegate(const QString& AFieldName, QAbstractItemDelegate* ADelegate)
{
    // Keys are upper-cased here and in each lookup, so the case of a field name does not matter.
    // The map holds QPointers, so a delegate destroyed elsewhere reads as null and is passed over
    // when columns are placed.
    FColumnDelegates.insert(AFieldName.toUpper(), ADelegate);
    PlaceColumnDelegates();
}

void TKrDBGrid::PlaceColumnDelegates()
{
    if (FColumnDelegates.isEmpty())
        return;
    // A column the view gave a field's delegate gives it up first: the field may stand elsewhere now.
    for (int i = 0; i < FDelegatedColumns; ++i)
        if (std::any_of(FColumnDelegates.cbegin(), FColumnDelegates.cend(),
                        [held = itemDelegateForColumn(i)](const QPointer<QAbstractItemDelegate>& delegate) {
                            // The null test matters because an entry whose delegate was destroyed
                            // is null too and would match a column that has no delegate.
                            return held != nullptr && delegate == held;
                        }))
            setItemDelegateForColumn(i, nullptr);
    // Grows but never shrinks: after a change from 10 columns to 6, the loop above still visits
    // 10, so a delegate left on a dropped index does not turn up on another field when the columns
    // return.
    FDelegatedColumns = std::max(FDelegatedColumns, ColumnCount());
    for (int i = 0; i < ColumnCount(); ++i)
        if (QAbstractItemDelegate* delegate = FColumnDelegates.value(Columns(i).FieldName.toUpper()))
            setItemDelegateForColumn(i, delegate);
}

// Pushes the model's widths and visibility to the header in one go. Needed after a model reset, as
// the header then builds its sections anew with default sizes.
void TKrDBGrid::ApplyColumnsToView()
{
    const bool blocked = FTitle->blockSignals(true);
    for (int i = 0; i < ColumnCount(); ++i) {
        FTitle->resizeSection(i, Columns(i).Width);
        setColumnHidden(i, !Columns(i).Visible);
    }
    FTitle->blockSignals(blocked);
}

int TKrDBGrid::IndicatorWidth() const { return (FOptions & dgIndicator) ? (FWin10Look ? 19 : 11) : 0; }

void TKrDBGrid::SetOptions(TDBGridOptions value)
{
    // The adjusted value is the one stored, so in this look Options() may differ from what the
    // caller passed.
    if (FWin10Look)
        value = (value & ~(dgColLines | dgRowLines)) | dgAlwaysShowSelection;
    FOptions = value;
    ApplyOptions();
}

// Carries FOptions over to the view and headers. LinkActive calls it again because MarksEnabled,
// and with it the indicator, depends on the query behind the grid.
void TKrDBGrid::ApplyOptions()
{
    if (FWin10Look) {
        // The Windows-10 look shows the indicator only for marking.
        if (MarksEnabled())
            FOptions |= dgIndicator;
        else
            FOptions &= ~dgIndicator;
    }
    FTitle->setVisible(FOptions & dgTitles);
    FIndicator->setVisible(FOptions & dgIndicator);
    FIndicator->setFixedWidth(IndicatorWidth());
    // Fixed stops the user's dragging only; widths set by code through resizeSection still take
    // effect.
    FTitle->setSectionResizeMode((FOptions & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    setSelectionBehavior((FOptions & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setTabKeyNavigation(FOptions & dgTabs);
    update();
    viewport()->update();
}

bool TKrDBGrid::ColumnMovingEnabled() const { return FTitle->sectionsMovable(); }

void TKrDBGrid::SetColumnMovingEnabled(bool value) { FTitle->setSectionsMovable(value); }

int TKrDBGrid::DefaultRowHeight() const { return FIndicator->defaultSectionSize(); }

void TKrDBGrid::SetDefaultRowHeight(int value) { FIndicator->setDefaultSectionSize(value); }

void TKrDBGrid::SetFlat(bool value)
{
    FFlat = value;
    update();
    viewport()->update();
}

void TKrDBGrid::SetWin10Look(bool value)
{
    // The look has to be stored before SetOptions runs, since both the option changes and the
    // indicator width depend on it. FFlat always becomes its opposite here, overriding an earlier
    // SetFlat.
    FWin10Look = value;
    FFlat = !value;
    SetOptions(FOptions);
}

void TKrDBGrid::SectionResized(int logical, int, int newSize)
{
    // A hidden column keeps its width.
    if (logical < 0 || logical >= ColumnCount() || !Columns(logical).Visible || FTitle->isSectionHidden(logical))
        return;
    FModel->Column(logical).Width = newSize;
    ColWidthsChanged();
}

void TKrDBGrid::SectionMoved(int, int oldVisual, int newVisual)
{
    // The header keeps its sections in place; the model's columns move, so an index is a place.
    const bool blocked = FTitle->blockSignals(true);
    // Undoes the header's own move. If column 1 is dragged to place 3, the section goes back from
    // 3 to 1 and the model then moves column 1 to 3. Otherwise the header's visual and logical
    // indexes would differ, and the indexes used throughout the grid would name the wrong column.
    FTitle->moveSection(newVisual, oldVisual);
    FTitle->blockSignals(blocked);
    MoveColumn(oldVisual, newVisual);
    // Letting go of a dragged title can also count as a click on it; SortVhQuery uses this flag to
    // drop that one click.
    FOnTitleClickByMovedColumn = true;
    if (OnColumnMoved)
        OnColumnMoved(oldVisual, newVisual);
}

// ---- the data link

void TKrDBGrid::LinkActive(bool Value)
{
    if (Value) {
        // The reset comes first because the later steps work on the model's columns. The stored
        // sort precedes ApplyColumnsToView, so the widths are applied after any reordering of the
        // query.
        FModel->Reset();
        PerformColumnsCorrection();
        ApplyStoredSort();
        ApplyOptions();
        ApplyColumnsToView();
        FFitColumnsPending = true;
        if (isVisible())
            FitColumnsToValues();
        AutoSizeColumnsNow();
    } else {
        FModel->Reset();
    }
    ClearFingerSearchBuffer();
    SyncCurrentRow();
    if (OnAfterLinkActive)
        OnAfterLinkActive();
}

void TKrDBGrid::DataSetChanged()
{
    TDataSet* data = DataSet();
    // A data set reopened while its controls were disabled reports only a change: its fields are new.
    FModel->BindColumns();
    // More model rows than records means rows have gone, for example 50 rows after a delete that
    // left 49 records. Only then is the model reset, and the widths and hidden columns are applied
    // again; otherwise it just follows the records fetched.
    if (data != nullptr && data->Active() && FModel->rowCount() > data->RecordCount()) {
        FModel->Reset();
        ApplyColumnsToView();
    } else {
        FModel->FollowFetched();
    }
    SyncCurrentRow();
    viewport()->update();
    FIndicator->viewport()->update();
}

void TKrDBGrid::DataSetScrolled()
{
    // Moving past the rows fetched so far fetches the next ones.
    FModel->FollowFetched();
    SyncCurrentRow();
    viewport()->update();
    FIndicator->viewport()->update();
}

// Moves the view to the data set's record. Setting the index calls currentChanged, which would set
// the record number in turn; FSyncing breaks that circle.
void TKrDBGrid::SyncCurrentRow()
{
    if (FSyncing)
        return;
    FSyncing = true;
    const int row = CurrRow();
    if (row >= 0 && row < FModel->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        // The user's column is kept but limited to those present: column 7 becomes 4 when five
        // columns are left, and 0 when there are none.
        setCurrentIndex(FModel->index(row, std::max(0, std::min(column, ColumnCount() - 1))));
    }
    FSyncing = false;
    // The first rows to appear after an empty model need the header and scroll bar geometry worked
    // out anew.
    if (fLastRowCount == 0 && FModel->rowCount() > 0)
        updateGeometries();
    fLastRowCount = FModel->rowCount();
}

void TKrDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    TDataSet* data = DataSet();
    // Takes a move made in the view to the data set: row 4 becomes record 5. A change that came
    // from SyncCurrentRow is left alone, since the record is already right. OnSelectCell below is
    // told in both cases.
    if (!FSyncing && current.isValid() && data != nullptr && data->Active() && current.row() != CurrRow()) {
        FSyncing = true;
        data->SetRecNo(current.row() + 1);
        FSyncing = false;
    }
    if (current.isValid() && OnSelectCell)
        OnSelectCell(this, current.column(), current.row());
    FIndicator->viewport()->update();
}

// ---- marks

bool TKrDBGrid::MarksEnabled() const
{
    TvhQuery* query = Query();
    return query != nullptr && query->MarkEnabled();
}

// RowMarked takes no row, so it is asked from inside ReadRow, which is given the row. In-memory
// queries are covered here though MarksEnabled accepts only a TvhQuery. Other data sets give
// false.
bool TKrDBGrid::RowIsMarked(int row) const
{
    TDataSet* data = DataSet();
    bool marked = false;
    if (auto* query = qobject_cast<TvhQuery*>(data); query != nullptr && query->MarkEnabled())
        FModel->ReadRow(row, [&marked, query] { marked = query->RowMarked(); });
    else if (auto* ram = qobject_cast<TvhRamQuery*>(data); ram != nullptr && ram->MarkEnabled())
        FModel->ReadRow(row, [&marked, ram] { marked = ram->RowMarked(); });
    return marked;
}

// Serves both the drawing and the hit test in IndicatorClick, so an override moves the two
// together. A cell of 19 by 18 pixels gives a box of 13 by 12, or 13 by 10 with row lines.
QRect TKrDBGrid::MarkCheckBoxRect(const QRect& ACellRect) const
{
    QRect box = ACellRect.adjusted(3, 3, -3, -3);
    if (FOptions & dgRowLines)
        box.adjust(0, 1, 0, -1);
    return box;
}

void TKrDBGrid::DrawMarkCheckBox(QPainter& APainter, const QRect& ARect, bool AChecked)
{
    TDataSet* data = DataSet();
    if (!MarksEnabled() || data == nullptr || data->IsEmpty())
        return;
    APainter.save();
    const QRect box = MarkCheckBoxRect(ARect);
    if (AChecked) {
        APainter.fillRect(box, fWin10Options->CheckBoxBrushColor());
        APainter.setPen(QPen(Qt::white, 1));
        // The tick uses fixed offsets from the box's top left corner and does not grow with the
        // row height.
        APainter.drawPolyline(QPolygon({QPoint(box.left() + 2, box.top() + 7), QPoint(box.left() + 4, box.top() + 9),
                                        QPoint(box.left() + 11, box.top() + 2)}));
    } else {
        APainter.setPen(QColor(150, 150, 150));
        APainter.setBrush(Qt::NoBrush);
        // A one-pixel outline from drawRect reaches one pixel past the rectangle's width and
        // height, so the rectangle is made smaller to keep the frame inside the box.
        APainter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    APainter.restore();
}

bool TKrDBGrid::IndicatorClick(int row, const QPoint& pos)
{
    TvhQuery* query = Query();
    // MarksEnabled is false without a query, so the test order protects the call on the pointer.
    if (!MarksEnabled() || query->IsEmpty())
        return false;
    const QRect cell(0, FIndicator->sectionViewportPosition(row), IndicatorWidth(), FIndicator->sectionSize(row));
    if (!MarkCheckBoxRect(cell).contains(pos))
        return false;
    const int r0 = query->RecNo();
    {
        // ReverseMarkRow works on the current record, so the query visits the clicked row and
        // returns by bookmark. Controls are disabled meanwhile, to keep the grid from following
        // the detour. A click on the current row needs no return.
        TDataSet::TControlsDisabledScope quiet(*query);
        const TBookmark bookmark = query->GetBookmark();
        query->SetRecNo(row + 1);
        query->ReverseMarkRow();
        if (query->RecNo() != r0)
            query->GotoBookmark(bookmark);
    }
    viewport()->update();
    FIndicator->viewport()->update();
    return true;
}

// ---- title-click sorting

bool TKrDBGrid::CanSortColumn(int AColumn) const
{
    if (!TitleClickSortEnabled || AColumn < 0 || AColumn >= ColumnCount())
        return false;
    // The handler can only veto: it is asked after the basic conditions hold and finds the answer
    // preset to true.
    bool can = true;
    if (OnCanSortColumn)
        OnCanSortColumn(Columns(AColumn), can);
    return can;
}

void TKrDBGrid::OnTitleClickEvent(int AColumn)
{
    if (!CanSortColumn(AColumn))
        return;
    // Read before the sort, because reloading the query can reset the horizontal position that
    // SetHorScrollPos puts back.
    OldHorScrollPos = horizontalScrollBar()->value();
    if (Query() != nullptr)
        SortVhQuery(AColumn);
    SetHorScrollPos();
}

// Repeated clicks on one title go through ascending, descending and the original order. With an
// original order of NAME ASC, clicks on CITY give CITY ASC, CITY DESC, NAME ASC and then CITY ASC
// again. A click on another title starts that column at ascending.
void TKrDBGrid::SortVhQuery(int AColumn)
{
    TvhQuery* query = Query();
    if (query->SqlSelect().isEmpty())
        return;
    if (FOnTitleClickByMovedColumn) {
        FOnTitleClickByMovedColumn = false;
        return;
    }
    const TColumn& column = Columns(AColumn);
    if (column.Field == nullptr)
        return;
    QString name = DirectlyFromFieldName ? column.Field->FieldName() : GetFieldSqlName(column.Field);
    QString orderType;
    // The original order is saved once per round. Going from one title to another keeps it, so the
    // third click does not return to the previous column's sort.
    if (!FOrginalSqlOrderModify) {
        FOrginalSqlOrderBy = query->SqlOrderBy();
        FOrginalSqlOrderType = query->SqlOrderType();
        FOrginalSqlOrderModify = true;
    }
    if (name != FLastSortFieldName) {
        // A title sort orders by a single name, so a list of several is taken as an order set
        // elsewhere and becomes the one to return to.
        if (query->SqlOrderBy().split(u',').size() > 1) {
            FOrginalSqlOrderBy = query->SqlOrderBy();
            FOrginalSqlOrderType = query->SqlOrderType();
        }
        FLastSortFieldName = name;
        FColumnSortType = cstASC;
        orderType = QStringLiteral("ASC");
    } else if (FColumnSortType == cstNONE) {
        FColumnSortType = cstASC;
        orderType = QStringLiteral("ASC");
    } else if (FColumnSortType == cstASC) {
        FColumnSortType = cstDESC;
        orderType = QStringLiteral("DESC");
    } else {
        FColumnSortType = cstNONE;
        name = FOrginalSqlOrderBy;
        orderType = FOrginalSqlOrderType;
        // The round is over, so the next click saves the query's order afresh.
        FOrginalSqlOrderModify = false;
    }
    SortKeepingRow(*query, name, orderType);
}

void SortKeepingRow(TvhQuery& query, const QString& orderBy, const QString& orderType)
{
    // The id is read before sorting, as the query may stand on another row afterwards. With no id
    // column or several, or a query left closed by the sort, the row is not looked for.
    const bool keep = query.Active() && GetIloscPol(query.IdColumns()) == 1;
    const QVariant id = keep ? query.IdValue() : QVariant();
    query.SetSort(orderBy, orderType);
    if (keep && query.Active())
        query.vhLocate(query.IdColumns(), id, {}, QString());
}

void TKrDBGrid::ApplyStoredSort()
{
    TvhQuery* query = Query();
    if (!EnableColumnSort || FSortStrAssigned || query == nullptr || !query->Active())
        return;
    // Set before the attempt, so the stored sort is tried once per grid: neither a failure nor a
    // later activation repeats it. While the query is closed the method returns earlier and the
    // attempt stays open.
    FSortStrAssigned = true;
    if ((query->SqlOrderBy() == SortStr && query->SqlOrderType() == SortTypeStr) || SortStr.isEmpty())
        return;
    try {
        bool all = true;
        for (const QString& item : SortStr.split(u',')) {
            const QString name = item.trimmed();
            bool found = false;
            for (int i = 0; i < query->FieldCount() && !found; ++i)
                found = query->Fields()[i]->Origin().compare(name, Qt::CaseInsensitive) == 0 ||
                        GetFieldSqlName(query->Fields()[i]).compare(name, Qt::CaseInsensitive) == 0;
            // Last resort, by the plain field name after the first dot: K.NAME is looked up as
            // NAME. Without a dot indexOf gives -1, so mid starts at 0 and takes the whole name.
            if (!found)
                found = query->FindField(name.mid(name.indexOf(u'.') + 1)) != nullptr;
            all = all && found;
        }
        // One unknown item is enough to discard the whole stored sort, since part of the list
        // would give a different order.
        if (all) {
            TDataSet::TControlsDisabledScope quiet(*query);
            query->SetSort(SortStr, SortTypeStr);
        } else {
            SortStr.clear();
        }
    } catch (const std::exception&) {
        // A remembered sort that cannot be applied leaves the query in its own order.
    }
}

// ---- keys and mouse

void TKrDBGrid::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Printable characters, the space included, and Backspace go to KeyPress and are not handed to
    // QTableView from here. With Ctrl or Alt held a character counts as a command and goes to
    // KeyDown.
    const bool character = !text.isEmpty() && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character || event->key() == Qt::Key_Backspace) {
        KeyPress(event->key() == Qt::Key_Backspace ? QChar(8) : text.at(0));
        event->accept();
        return;
    }
    KeyDown(event);
}

void TKrDBGrid::SetHorScrollPos()
{
    // The range follows the columns only once the pending layout of a reset model is done.
    executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(OldHorScrollPos);
}

void TKrDBGrid::KeyDown(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // With whole rows selected, moving between cells would show nothing, so Left and Right scroll
    // the view by one step instead.
    if ((FOptions & dgRowSelect) && HorizScrollKeyMoving && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        QScrollBar* bar = horizontalScrollBar();
        bar->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
    } else if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier) &&
               (key == Qt::Key_Period || key == Qt::Key_Greater)) {
        event->accept();
    } else if ((mods & Qt::ControlModifier) && !(mods & (Qt::ShiftModifier | Qt::AltModifier)) && key == Qt::Key_C) {
        event->accept();
    } else {
        QTableView::keyPressEvent(event);
    }
    if (key == Qt::Key_Escape || key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left ||
        key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)
        ClearFingerSearchBuffer();
    if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier) && (key == Qt::Key_Period || key == Qt::Key_Greater))
        ShowKeyValues();
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::ShiftModifier | Qt::AltModifier)) && key == Qt::Key_C)
        CopyToClipboard();
    viewport()->update();
}

void TKrDBGrid::mousePressEvent(QMouseEvent* event)
{
    // Told before the base class handles the press, so the handler still finds the old current row
    // and record.
    if (EveryMouseDown)
        EveryMouseDown(this, event->button(), event->modifiers(), event->position().toPoint().x(),
                       event->position().toPoint().y());
    ClearFingerSearchBuffer();
    QTableView::mousePressEvent(event);
}

// Turns the wheel into record moves, one per event whatever the angle; the view follows through
// the data link. The handlers run before the move. The event is accepted even when the wheel is
// disabled or the data set closed, so a parent does not scroll instead.
void TKrDBGrid::wheelEvent(QWheelEvent* event)
{
    const bool down = event->angleDelta().y() < 0;
    TDataSet* data = DataSet();
    if (data == nullptr) {
        verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                                : QAbstractSlider::SliderSingleStepSub);
    } else if (!DisableMouseWheel && data->Active()) {
        if (down && OnMouseWheelDown)
            OnMouseWheelDown(this);
        if (!down && OnMouseWheelUp)
            OnMouseWheelUp(this);
        if (down)
            data->Next();
        else
            data->Prior();
        if (DoFocusOnMouseScroll)
            setFocus(Qt::MouseFocusReason);
    }
    viewport()->update();
    event->accept();
}

void TKrDBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    AutoSizeColumnsNow();
}

void TKrDBGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The corner shows whether the query is filtered but gets no signal when that changes, so it
    // is repainted along with the grid.
    if (FCorner != nullptr)
        FCorner->update();
}

bool TKrDBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCorner && event->type() == QEvent::Paint) {
        PaintCorner(FCorner);
        // Returning true ends the paint event here; otherwise the button would draw itself over
        // the grid's painting.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TKrDBGrid::PaintCorner(QWidget* corner)
{
    QPainter painter(corner);
    const QRect r = corner->rect();
    painter.fillRect(r, FWin10Look ? fWin10Options->TitleBrushColor() : QColor(214, 214, 214));
    TvhQuery* query = Query();
    // The blue patch appears while an open query has a filter text and titles are shown. The
    // rectangle is built from inclusive corner points, so it leaves two pixels free at the left,
    // top and bottom and one at the right.
    if (query != nullptr && query->Active() && (FOptions & dgTitles) && !query->SqlWhereFilter().isEmpty())
        painter.fillRect(QRect(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 1, r.bottom() - 2)),
                         QColor(62, 102, 174));
}
