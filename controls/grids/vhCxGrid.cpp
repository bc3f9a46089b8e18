/*
 * Shows the rows of a data set as a tree of group and data rows, with a chart on a second page,
 * and lets the user sort, group, filter and export them. A data link turns changes of the data set
 * into RefreshRows, which rebuilds the model, lays its column list out on the header and selects
 * the data set's current row. That column list is the shared state: ActualizeColumns builds it
 * from the layout text and the data set's fields, and menus, title drags and filters write to it.
 * FRebuilding marks header signals that the code itself causes, so that they are not taken for the
 * user's. FSyncing stops the view and the data set from moving each other in a circle.
 */
#include "controls/grids/vhCxGrid.h"

#include "controls/grids/KrDBGridHooks.h"
#include "controls/grids/vhCxGridBuiltInMenus.h"
#include "controls/grids/vhCxGridButtonImages.h"
#include "controls/grids/vhCxGridGroupByBox.h"
#include "controls/grids/vhCxGridHooks.h"
#include "controls/grids/vhCxGridMenus.h"
#include "controls/grids/vhCxGridSummary.h"
#include "database/vhQuery.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "system/rights/DM_prawa.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>
#include <optional>

// The order of the pairs matters: the dialog is given a pair's number counted from 1, so 2
// preselects HTML, 4 the text files and 6 XLSX.
const QString TvhCxGrid::ExportFilter =
    QStringLiteral("Wszystkie typy|*.*|HTML|*.html|XML|*.XML|Tekstowe|*.txt|XLS|*.XLS|XLSX|*.xlsx");
// The four captions double as commands. ChooseFilterItem recognises them by their text, so they
// must differ from one another.
const QString TvhCxGrid::FilterAllCaption = QStringLiteral("(Wszystkie)");
const QString TvhCxGrid::FilterBlanksCaption = QStringLiteral("(Puste)");
const QString TvhCxGrid::FilterNonBlanksCaption = QStringLiteral("(Niepuste)");
const QString TvhCxGrid::FilterCustomCaption = QStringLiteral("(Użytkownika...)");

namespace {

// The save dialog of the export: the filter pairs "caption|mask" become Qt's "caption (mask)" entries.
QString AskExportFileNameDialog(QWidget* parent, const QString& filter, int filterIndex)
{
    QStringList entries;
    const QStringList parts = filter.split(u'|');
    // Steps over caption and mask together; a last caption without a mask is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(entries);
    // The index counts from 1. A number outside the list leaves the dialog's own first entry
    // chosen.
    if (filterIndex >= 1 && filterIndex <= entries.size())
        dialog.selectNameFilter(entries[filterIndex - 1]);
    // Cancelling gives an empty name, which ExportToFile takes as a wish to write nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The summary kind stored for a field: "FIELD:KIND" items, case ignored, the last match wins.
TcxSummaryKind KindOf(const QString& list, const QString& fieldName)
{
    // Without a name there is nothing to look up, and an empty name must not match an item whose
    // field part is empty.
    if (fieldName.isEmpty())
        return skNone;
    int kind = 0;
    const int count = Global::GetIloscPol(list);
    for (int n = 1; n <= count; ++n) {
        const QString item = Global::GetNazwaPola(list, n);
        if (Global::GetNazwaPola(item, 1, u':').compare(fieldName, Qt::CaseInsensitive) == 0)
            kind = Global::StrToInt0(Global::GetNazwaPola(item, 2, u':'));
    }
    // The number comes from saved text, so it is checked before the cast: outside skSum to
    // skAverage it counts as no summary.
    return kind >= skSum && kind <= skAverage ? TcxSummaryKind(kind) : skNone;
}

} // namespace

// A replaceable function: ExportToFile calls whatever is set here, and treats an unset one like a
// cancelled dialog.
TvhCxGrid::TAskFileName TvhCxGrid::AskFileName = AskExportFileNameDialog;

// A cancelled input box returns an empty text, and ChooseFilterItem then leaves the column's
// filter as it was.
TvhCxGrid::TAskFilterMask TvhCxGrid::AskFilterMask = [](QWidget* parent, const QString& caption) {
    return QInputDialog::getText(parent, TvhCxGrid::FilterCustomCaption, caption);
};

// Hears the data set: a re-read rebuilds the rows, a move follows the current row.
class TvhCxGrid::TGridLink : public TDataLink {
public:
    // The link keeps a plain reference to the grid that owns it, so the grid's destructor takes it
    // off the data source first.
    explicit TGridLink(TvhCxGrid& grid) : FGrid(grid) {}

protected:
    // RefreshRows returns at once while a rebuild is running, so a notice raised by the rebuild
    // itself does not start another one.
    void ActiveChanged() override { FGrid.RefreshRows(); }
    void DataSetChanged() override { FGrid.RefreshRows(); }
    // When the move began in the view, FSyncing is set and FollowDataSet does nothing.
    void DataSetScrolled(int) override { FGrid.FollowDataSet(); }

private:
    TvhCxGrid& FGrid;
};

// The strip left of the rows: the mark picture of marked rows.
class TvhCxGridIndicator : public QWidget {
public:
    TvhCxGridIndicator(TvhCxGrid* grid, TvhCxGridTableView* view) : QWidget(view), FGrid(grid), FView(view) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const int top = FView->viewport()->y();
        // Starts at the row under the viewport's top edge and walks down until a row begins below
        // the viewport, so the cost depends on the rows in sight and not on the size of the data.
        // An empty view gives an invalid index and the loop does not start.
        for (QModelIndex index = FView->indexAt(QPoint(1, 1)); index.isValid(); index = FView->indexBelow(index)) {
            const QRect row = FView->visualRect(index);
            if (row.top() > FView->viewport()->height())
                break;
            const int dataRow = FView->DataController().DataRow(index);
            // Rows without a data row, such as group rows, have a negative number and carry no
            // mark.
            if (dataRow < 0 || !FGrid->RowShowsMark(dataRow))
                continue;
            const QRect cell(0, top + row.top(), width(), row.height());
            painter.fillRect(cell, palette().window());
            painter.setPen(palette().light().color());
            painter.drawLine(cell.topLeft(), cell.topRight());
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
            painter.setPen(palette().dark().color());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.drawPixmap(cell.left() + 2, cell.top() + 4, FGrid->MarkBitmap());
        }
    }

private:
    TvhCxGrid* FGrid;
    TvhCxGridTableView* FView;
};

// The 18 x 18 pictures of the cell rules: a disc in a colour of its own for each index.
static QPixmap CellImage(int index)
{
    static const QColor colours[] = {Qt::darkGreen, Qt::darkYellow, Qt::darkCyan, Qt::red,
                                     Qt::darkBlue,  Qt::darkMagenta, QColor(255, 128, 0)};
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Seven colours repeat, so picture 8 looks like picture 1. The index must not be negative; the
    // delegate calls this with numbers from 0 up.
    painter.setBrush(colours[index % 7]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(2, 2, 14, 14));
    return picture;
}

// Cells whose value has a picture rule show the picture instead of the text.
class TvhCxGridDelegate : public QStyledItemDelegate {
public:
    TvhCxGridDelegate(TvhCxGrid* grid, TvhCxGridTableView* view) : QStyledItemDelegate(view), FGrid(grid), FView(view)
    {
    }

    // Picture cells are drawn completely here, background included; other cells go through the
    // standard drawing. Both ways end with the grid lines, which must come last because the fill
    // would cover them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TvhCxGridModel& model = FView->DataController();
        if (model.Kind(index) == TvhCxGridModel::nkData) {
            const TvhCxGridColumn& column = model.Columns()[index.column()];
            // The rules name values, not what the column shows for them.
            const int image = column.FieldName.isEmpty()
                                  ? -1
                                  : FGrid->FielsdToPaintImageInCell.GetImageIndexOf(
                                        column.FieldName, model.ValueText(model.DataRow(index), index.column()));
            if (image >= 0) {
                const QRect cell = option.rect;
                // The picture is transparent around its disc and the standard drawing is skipped,
                // so the background has to be filled by hand to match the neighbouring cells.
                painter->fillRect(cell, CellBrush(option, index));
                painter->drawPixmap(cell.left() + cell.width() / 2 - 8, cell.top() + cell.height() / 2 - 8,
                                    CellImage(image));
                DrawGridLines(painter, cell);
                return;
            }
        }
        QStyledItemDelegate::paint(painter, option, index);
        DrawGridLines(painter, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The view measures rows uniformly, so one fixed height serves them all. A RowHeight of 0
        // leaves the height to the style.
        return FView->RowHeight > 0 ? QSize(size.width(), FView->RowHeight) : size;
    }

private:
    // The cell's right edge always, its bottom edge when rows have lines, in the view's grid line colour.
    void DrawGridLines(QPainter* painter, const QRect& cell) const
    {
        // The colour comes from ApplyStyles. Until it has been set, cells are drawn without lines.
        if (!FView->GridLineColor.isValid())
            return;
        painter->save();
        painter->setPen(FView->GridLineColor);
        painter->drawLine(cell.topRight(), cell.bottomRight());
        if (FView->HorizontalGridLines)
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }

    // The brush the cell's own drawing fills it with: the highlight, the alternate or the base colour.
    QBrush CellBrush(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        // Works on a copy, because the option is handed in as const and initStyleOption fills in
        // the index's own brush. Selection wins over that brush, and the brush wins over the
        // alternating colours.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        if (cell.state & QStyle::State_Selected)
            return cell.palette.highlight();
        if (cell.backgroundBrush.style() != Qt::NoBrush)
            return cell.backgroundBrush;
        return cell.features & QStyleOptionViewItem::Alternate ? cell.palette.alternateBase() : cell.palette.base();
    }

    TvhCxGrid* FGrid;
    TvhCxGridTableView* FView;
};

// ---- table view

const QString TvhCxGridTableView::EmptyViewText = QStringLiteral("Brak danych do wyświetlenia");

// The view owns the model through FModel, while the indicator and the delegate are its Qt
// children. Mouse events of the titles arrive at the header's viewport, so the event filter is
// installed there and not on the header itself.
TvhCxGridTableView::TvhCxGridTableView(TvhCxGrid* AGrid)
    : QTreeView(AGrid), FGrid(AGrid), FModel(std::make_unique<TvhCxGridModel>()),
      FIndicator(new TvhCxGridIndicator(AGrid, this))
{
    setModel(FModel.get());
    // Lets Qt measure one row and use its height for the rest, which keeps long lists fast. It
    // holds only while rows really are equally high, as the delegate's RowHeight makes them.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With in-place editing off, typed characters are free for the incremental search in
    // keyPressEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    // The last title must not stretch by itself, as ShareAutoWidth hands out the view's width to
    // the pixel.
    header()->setStretchLastSection(false);
    setViewportMargins(IndicatorWidth, 0, 0, 0);
    setItemDelegate(new TvhCxGridDelegate(AGrid, this));
    connect(header(), &QHeaderView::sectionClicked, this, &TvhCxGridTableView::ColumnHeaderClick);
    header()->viewport()->installEventFilter(this);
    // The strip lies outside the viewport, so scrolling, expanding and collapsing do not repaint
    // it unless it is told.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, FIndicator, qOverload<>(&QWidget::update));
    connect(this, &QTreeView::expanded, FIndicator, qOverload<>(&QWidget::update));
    connect(this, &QTreeView::collapsed, FIndicator, qOverload<>(&QWidget::update));
}

// The base class lays out the viewport first, and the strip is then placed against its left edge.
// The new width is shared out again, which does nothing unless auto width is on.
void TvhCxGridTableView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    const QRect area = viewport()->geometry();
    FIndicator->setGeometry(area.left() - IndicatorWidth, area.top(), IndicatorWidth, area.height());
    FGrid->ShareAutoWidth(-1);
}

void TvhCxGridTableView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The text is painted after the base class has finished, so it lies on top of the cleared
    // area, 8 pixels below the upper edge.
    if (ShowsEmptyText()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, EmptyViewText);
    }
    FIndicator->update();
}

// Carries the user's move to the data set through SyncDataSetToView.
void TvhCxGridTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // While the view is still being constructed the grid's pointer does not name it yet, and such
    // early changes must not reach the data set.
    if (FGrid->DBTableView == this)
        FGrid->SyncDataSetToView(current);
    // On a group row, or with no row at all, the text typed so far has nothing to refer to and the
    // search starts afresh.
    if (FModel->DataRow(current) < 0)
        FIncSearchText.clear();
    FIndicator->update();
}

// Follows a title from press to release so that it can be dropped on the group box. A result of
// true means the titles must not see the event. The press and moves outside the box go through, so
// ordinary moving and resizing of titles keep working.
bool TvhCxGridTableView::HeaderMouseEvent(QMouseEvent* event)
{
    TvhCxGridGroupByBox* box = FGrid->GroupByBoxPanel();
    // The event is in the header's coordinates, so the position goes through the screen to reach
    // the box. A hidden box takes no drops.
    const QPoint inBox = box->mapFromGlobal(event->globalPosition().toPoint());
    const bool overBox = box->isVisible() && box->rect().contains(inBox);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int column = header()->logicalIndexAt(event->position().toPoint());
        // Remembers the field by name; the release turns it back into a column number with
        // FindColumn. A press with another button, or beside the titles, leaves the name empty and
        // so starts no drag.
        FDraggedField = event->button() == Qt::LeftButton && column >= 0 && column < int(FModel->Columns().size())
                            ? FModel->Columns()[column].FieldName
                            : QString();
        return false;
    }
    case QEvent::MouseMove:
        // Over the box the title is on its way to be grouped, not moved among the titles.
        return !FDraggedField.isEmpty() && overBox;
    case QEvent::MouseButtonRelease: {
        const QString field = FDraggedField;
        // Cleared before the substitute release is sent: that event passes through this same
        // filter again, and with the name empty it is let through to the titles instead of being
        // handled as a second drop.
        FDraggedField.clear();
        if (field.isEmpty() || !overBox)
            return false;
        // The titles end their press away from every title: no click, no sort.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), event->globalPosition(), event->button(),
                         event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(header()->viewport(), &away);
        const int column = FGrid->FindColumn(field);
        // The box says where among the existing groups the title was dropped; GroupByColumn
        // inserts it there and renumbers the groups.
        if (column >= 0)
            FGrid->GroupByColumn(column, box->DropIndexAt(inBox));
        return true;
    }
    default:
        return false;
    }
}

// Looks at the titles' mouse events before the header does. Moves and releases serve dragging to
// the group box. Presses are split by position between the filter box and the start of a drag.
bool TvhCxGridTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) &&
        HeaderMouseEvent(static_cast<QMouseEvent*>(event)))
        return true;
    // A press on the right end of a title opens the column's filter box instead of sorting.
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int column = header()->logicalIndexAt(mouse->position().toPoint());
        // Compares in viewport coordinates, so it holds when the view is scrolled sideways. For a
        // title starting at 100 and 80 wide, the filter part runs from 180 minus FilterButtonWidth
        // to its end.
        if (mouse->button() == Qt::LeftButton && column >= 0 &&
            mouse->position().x() >= header()->sectionViewportPosition(column) + header()->sectionSize(column) -
                                         FilterButtonWidth) {
            FGrid->ShowFilterBox(column);
            return true;
        }
        // The result can be ignored: a press is noted but not withheld, so the titles still get it
        // for sorting and moving.
        HeaderMouseEvent(mouse);
    }
    return QTreeView::eventFilter(watched, event);
}

// The order of the checks decides who gets a key: the filter box, the grid's own shortcut, the
// incremental search and last the tree's navigation.
void TvhCxGridTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && currentIndex().isValid()) {
        FGrid->ShowFilterBox(currentIndex().column());
        return;
    }
    FGrid->OnDBTableViewKeyDown(event);
    if (event->isAccepted() && event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier) &&
        (event->modifiers() & Qt::ShiftModifier))
        return;
    // Backspace shortens the text without moving the row, so the next character is searched from
    // where the user stands. With nothing typed the key goes on to the tree.
    if (event->key() == Qt::Key_Backspace && !FIncSearchText.isEmpty()) {
        FIncSearchText.chop(1);
        return;
    }
    const QString text = event->text();
    // Printable characters go to the search, found or not, and do not reach the tree's own
    // keyboard search. Ctrl and Alt combinations are left out so that shortcuts still work.
    if (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        IncrementalSearch(FIncSearchText + text);
        return;
    }
    if (event->key() == Qt::Key_Escape)
        FIncSearchText.clear();
    QTreeView::keyPressEvent(event);
}

// Extends the search by a character and keeps the new text when a row matches. After "A" has led
// to "ANNA", "AN" stays on that row because the search starts at the current one; a following "Z"
// with no match below leaves both row and text unchanged. It goes downwards and does not start
// again from the top.
void TvhCxGridTableView::IncrementalSearch(const QString& text)
{
    if (IncSearchColumn < 0 || IncSearchColumn >= int(FModel->Columns().size()))
        return;
    // The first row, from the current one on, whose text begins with what was typed.
    for (QModelIndex index = currentIndex().isValid() ? currentIndex().siblingAtColumn(0) : FModel->index(0, 0);
         index.isValid(); index = indexBelow(index)) {
        const int row = FModel->DataRow(index);
        // Group rows are passed over. indexBelow walks the rows as displayed, so those inside a
        // collapsed group are not found.
        if (row >= 0 && FModel->Text(row, IncSearchColumn).startsWith(text, Qt::CaseInsensitive)) {
            FIncSearchText = text;
            setCurrentIndex(index);
            return;
        }
    }
}

// ---- footer

TvhCxGridFooter::TvhCxGridFooter(TvhCxGridTableView* AView) : QWidget(AView->parentWidget()), FView(AView)
{
    // The footer is a separate widget under the view, so it must be told of each change that
    // shifts the titles: resizing, moving and sideways scrolling.
    connect(AView->header(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(AView->header(), &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(AView->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize TvhCxGridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

// Subtracts the viewport's offset to get into the titles' coordinates. A position beside the
// titles gives -1, which passes through the size check unchanged.
int TvhCxGridFooter::ColumnAt(const QPoint& APos) const
{
    const int column = FView->header()->logicalIndexAt(APos.x() - FView->viewport()->x());
    return column < int(FView->DataController().Columns().size()) ? column : -1;
}

void TvhCxGridFooter::contextMenuEvent(QContextMenuEvent* event)
{
    const int column = ColumnAt(event->pos());
    if (column >= 0)
        TvhCxGridBuiltInMenus::Popup(FView->Grid()->GridPopupMenu()->FooterMenu(column), event->globalPos());
}

void TvhCxGridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const TvhCxGridModel& model = FView->DataController();
    const QHeaderView* titles = FView->header();
    // The same offset as in ColumnAt, so a right click hits the column whose sum is drawn there.
    const int left = FView->viewport()->x();
    for (int c = 0; c < int(model.Columns().size()); ++c) {
        // Hidden columns and columns without a summary leave their place blank; the others stay
        // exactly under their titles.
        if (titles->isSectionHidden(c) || model.Columns()[c].FooterKind == skNone)
            continue;
        const QRect cell(left + titles->sectionViewportPosition(c), 2, titles->sectionSize(c) - 4, height() - 4);
        painter.setPen(palette().mid().color());
        painter.drawRect(cell);
        painter.setPen(palette().buttonText().color());
        painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, model.FooterText(c));
    }
}

// ---- the grid

TvhCxGrid::TvhCxGrid(QWidget* AOwner) : QWidget(AOwner), FLink(std::make_unique<TGridLink>(*this))
{
    setObjectName(Global::NextUniqueName());
    PngIL_Buttons = vhCxGridButtonImages::Create(this);
    QFont own(QStringLiteral("MS Sans Serif"));
    own.setPointSize(8);
    setFont(own);
    // The order matters: the menus' handlers act on the views, and UpdateChecks sets check marks
    // on items that CreateMenus has just made.
    CreateViews();
    CreateMenus();
    UpdateChecks();
}

// Detaches the link while the grid is still whole. A notice arriving later would call RefreshRows
// on members already destroyed.
TvhCxGrid::~TvhCxGrid() { FLink->SetDataSource(nullptr); }

// Builds the two pages and the table page's column of group box, view and footer. Styles are
// applied after the widgets exist because they touch the footer, the group box and the chart as
// well as the view.
void TvhCxGrid::CreateViews()
{
    FmarkBitmap = QPixmap(QStringLiteral(":/grids/CXMARK.png"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTabs = new QTabBar(this);
    FTabs->setObjectName(Global::NextUniqueName());
    FTabs->addTab(QStringLiteral("Tabela"));
    FTabs->addTab(QStringLiteral("Wykres"));
    FPages = new QStackedWidget(this);
    auto* tablePage = new QWidget(FPages);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    FGridPopupMenu = new TvhCxGridBuiltInMenus(*this);
    FGridPopupMenu->setObjectName(Global::NextUniqueName());
    FGroupByBox = new TvhCxGridGroupByBox(*this, tablePage);
    FGroupByBox->setObjectName(Global::NextUniqueName());
    FGroupByBox->setVisible(false);
    DBTableView = new TvhCxGridTableView(this);
    DBTableView->setParent(tablePage);
    DBTableView->setObjectName(Global::NextUniqueName());
    FFooter = new TvhCxGridFooter(DBTableView);
    FFooter->setParent(tablePage);
    tableLayout->addWidget(FGroupByBox);
    tableLayout->addWidget(DBTableView, 1);
    tableLayout->addWidget(FFooter);
    DBChartView = new QChartView(FPages);
    DBChartView->setObjectName(Global::NextUniqueName());
    DBChartView->setRenderHint(QPainter::Antialiasing);
    DBChartView->chart()->legend()->setAlignment(Qt::AlignBottom);
    FPages->addWidget(tablePage);
    FPages->addWidget(DBChartView);
    layout->addWidget(FTabs);
    layout->addWidget(FPages, 1);
    // The same 30 pixels that ActualizeColumns gives a column for which no width is known.
    DBTableView->header()->setDefaultSectionSize(30);
    DBTableView->setStyleSheet(QString());
    ApplyStyles();
    connect(FTabs, &QTabBar::currentChanged, this, &TvhCxGrid::OnvhCxGridActiveTabChanged);
    connect(DBTableView, &TvhCxGridTableView::ColumnHeaderClick, this, &TvhCxGrid::OnDBTableViewColumnHeaderClick);
    connect(DBTableView, &QTreeView::doubleClicked, this, [this] {
        if (OnAdditionalDBTableViewDblClick)
            OnAdditionalDBTableViewDblClick(this);
    });
    connect(DBTableView->header(), &QHeaderView::sectionMoved, this, &TvhCxGrid::SectionMoved);
    // With this policy Qt raises a signal in place of a menu of its own, for the rows here and for
    // the titles below.
    DBTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBTableView, &QWidget::customContextMenuRequested, this, &TvhCxGrid::OnDBTableViewContextMenu);
    DBTableView->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBTableView->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int column = DBTableView->header()->logicalIndexAt(pos);
        // Right of the last title the header reports -1, and no menu opens.
        if (column >= 0 && column < ColumnCount())
            TvhCxGridBuiltInMenus::Popup(FGridPopupMenu->HeaderMenu(column),
                                         DBTableView->header()->viewport()->mapToGlobal(pos));
    });
    // Fires for the code's own resizing too; SectionResized tells the two apart by FRebuilding.
    connect(DBTableView->header(), &QHeaderView::sectionResized, this, &TvhCxGrid::SectionResized);
}

namespace {

// A font set in pixels reports a point size of -1, so the size is then taken from the font
// actually resolved.
int FontSize(const QFont& font) { return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize(); }

// Changes one role and leaves the rest of the widget's palette, so successive calls for the same
// widget add up.
void Colour(QWidget* widget, QPalette::ColorRole role, Global::TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, Global::ColorToQColor(color));
    widget->setPalette(palette);
}

} // namespace

void TvhCxGrid::ApplyStyles()
{
    // Without interface properties the widgets keep Qt's own look, and the delegate draws neither
    // grid lines nor a fixed row height.
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    Colour(DBTableView, QPalette::Base, look.vhCxGrid_DataColor1);
    Colour(DBTableView, QPalette::AlternateBase, look.vhCxGrid_DataColor2);
    Colour(DBTableView, QPalette::Highlight, look.vhCxGrid_SelectionColor);
    // Without horizontal lines the rows alternate between the two data colours.
    DBTableView->setAlternatingRowColors(!look.vhCxGridShowRecordHorizontalLines);
    DBTableView->GridLineColor = Global::ColorToQColor(look.vhCxGrid_FooterColor);
    DBTableView->HorizontalGridLines = look.vhCxGridShowRecordHorizontalLines;
    DBTableView->setFont(look.vhCxGrid_DataFont);
    // Read by the delegate's sizeHint; the titles get their height from the same formula through
    // setFixedHeight.
    DBTableView->RowHeight = RowHeightForFont(FontSize(look.vhCxGrid_DataFont), false);
    QHeaderView* titles = DBTableView->header();
    titles->setFont(look.vhCxGrid_HeaderFont);
    Colour(titles, QPalette::Button, look.vhCxGrid_HeaderColor);
    Colour(titles, QPalette::Window, look.vhCxGrid_HeaderColor);
    titles->setFixedHeight(RowHeightForFont(FontSize(look.vhCxGrid_HeaderFont), true));
    // The list's type is spelled out because the two panels are of different classes and their
    // pointers need a common one.
    for (QWidget* panel : std::initializer_list<QWidget*>{FFooter, FGroupByBox}) {
        panel->setFont(look.vhCxGrid_DataFont);
        panel->setAutoFillBackground(true);
    }
    Colour(FFooter, QPalette::Window, look.vhCxGrid_FooterColor);
    Colour(FGroupByBox, QPalette::Window, look.vhCxGrid_GroupByBoxColor);
    QChart* chart = DBChartView->chart();
    chart->setBackgroundBrush(Global::ColorToQColor(look.vhCxChart_BackgroundColor));
    chart->legend()->setFont(look.vhCxChart_DataFont);
    chart->setTitleFont(look.vhCxChart_HeaderFont);
}

// Scales the height with the screen's resolution, in whole pixels. A font of 8 gives 16 + 1 = 17
// for a row and 16 + 3 = 19 for the titles at 96 dpi, 21 and 23 at 120 dpi, and 29 and 31 from 145
// dpi. The larger limit is tested first, as such a screen also passes the smaller one. With no
// screen, 96 is assumed.
int TvhCxGrid::RowHeightForFont(int size, bool header)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 96;
    int h = 2 * size;
    if (ppi >= 145)
        h = 3 * size + size / 2;
    else if (ppi >= 120)
        h = 2 * size + size / 2;
    return header ? h + 3 : h + 1;
}

QChart* TvhCxGrid::Chart() const { return DBChartView->chart(); }

// The level is the number of the tab: 0 for the table, 1 for the chart.
int TvhCxGrid::ActiveLevel() const { return FTabs->currentIndex(); }

void TvhCxGrid::SetActiveLevel(int level) { FTabs->setCurrentIndex(level); }

// FDataSource is set first because a notice from the link leads to FollowDataSet, which reads it.
// A null source is passed on, so the link and the model both let go of the old data.
void TvhCxGrid::SetDataSource(TDataSource* ASource)
{
    FDataSource = ASource;
    FLink->SetDataSource(ASource);
    DBTableView->DataController().SetDataSet(ASource != nullptr ? ASource->DataSet() : nullptr);
    FollowDataSet();
}

// Null also when the data set is of another class. Following, filtering and locating then still
// work through TDataSet, but keys, marks and the query's order are not available.
TvhQuery* TvhCxGrid::Query() const
{
    return FDataSource != nullptr ? qobject_cast<TvhQuery*>(FDataSource->DataSet()) : nullptr;
}

// ---- menus

void TvhCxGrid::CreateMenus()
{
    // Three separate sets, one for each place the items appear in. UpdateChecks keeps their check
    // marks the same.
    FPopupMenuItems = std::make_unique<TvhCxGridPopupMenus>();
    FMainMenuItems = std::make_unique<TvhCxGridPopupMenus>();
    FButtonMenuItems = std::make_unique<TvhCxGridPopupMenus>();
    BindMenus(*FPopupMenuItems);
    BindMenus(*FMainMenuItems);
    BindMenus(*FButtonMenuItems);
}

void TvhCxGrid::BindMenus(TvhCxGridPopupMenus& menus)
{
    // An item's failure (an export to a full disk) is shown where its work ends: nothing is thrown through Qt.
    const auto bind = [this](QAction* item, auto handler) {
        // The handler is copied into the connection, because bind's parameter is gone long before
        // the item is chosen.
        connect(item, &QAction::triggered, this, [handler] { WykonajPokazujacBlad(handler); });
    };
    bind(menus.ContractRows, [this] { OnContractRows(); });
    bind(menus.ExpandRows, [this] { OnExpandRows(); });
    bind(menus.GroupByBoxVisible, [this] { OnGroupByBoxVisible(); });
    bind(menus.MainFooter, [this] { OnMainFooter(); });
    bind(menus.GroupFootersAlways, [this] { OnGroupFootersAlways(); });
    bind(menus.GroupFootersAfterExpand, [this] { OnGroupFootersAfterExpand(); });
    bind(menus.AutoWidthColumns, [this] { OnAutoWidthColumns(); });
    bind(menus.LayoutStandard, [this] { OnLayoutStandard(); });
    bind(menus.LayoutFlat, [this] { OnLayoutFlat(); });
    bind(menus.LayoutUltrFlat, [this] { OnLayoutUltrFlat(); });
    bind(menus.LayoutOffice11, [this] { OnLayoutOffice11(); });
    bind(menus.LayoutNativStyle, [this] { OnLayoutNativStyle(); });
    bind(menus.ExportToFileHTML, [this] { OnExportToFileHTML(); });
    bind(menus.ExportToFileXML, [this] { OnExportToFileXML(); });
    bind(menus.ExportToFileTxt, [this] { OnExportToFileTxt(); });
    bind(menus.ExportToFileExcelXP2003, [this] { OnExportToFileExcelXP2003(); });
    bind(menus.ExportToFileExcel2007, [this] { OnExportToFileExcel2007(); });
    bind(menus.HelpDescription, [this] { OnHelpDescription(); });
}

// Must follow each change of a setting shown in the menus. setChecked raises no triggered signal,
// so setting the marks does not run the items' handlers.
void TvhCxGrid::UpdateChecks()
{
    for (TvhCxGridPopupMenus* menus : {FPopupMenuItems.get(), FMainMenuItems.get(), FButtonMenuItems.get()}) {
        menus->AutoWidthColumns->setChecked(AutoWidthColumns());
        menus->GroupByBoxVisible->setChecked(GroupByBox());
        menus->MainFooter->setChecked(Footer());
        // Footer mode 1 shows them all the time and 2 after expanding; with another value neither
        // item is checked.
        menus->GroupFootersAlways->setChecked(GroupFooters() == 1);
        menus->GroupFootersAfterExpand->setChecked(GroupFooters() == 2);
        // The position in this list is the layout's number, so layout 2 checks LayoutUltrFlat.
        // Changing the order would mark the wrong item.
        QAction* layouts[] = {menus->LayoutStandard, menus->LayoutFlat, menus->LayoutUltrFlat, menus->LayoutOffice11,
                              menus->LayoutNativStyle};
        for (int i = 0; i < 5; ++i)
            layouts[i]->setChecked(Layout() == i);
    }
}

void TvhCxGrid::ApplyPopupMenu(QMenu* ARootMenuItem)
{
    FPopupMenuItems->ApplyToMenu(ARootMenuItem, false);
    // Kept for OnDBTableViewContextMenu, which opens it for a right click outside the group footer
    // cells.
    FPopupMenu = ARootMenuItem;
}

void TvhCxGrid::ApplyMainMenu(QMenu* ARootMenuItem) { FMainMenuItems->ApplyToMainMenu(ARootMenuItem, false); }

void TvhCxGrid::ApplyButtoMenu(QMenu* ARootMenuItem) { FButtonMenuItems->ApplyToMenu(ARootMenuItem, true); }

void TvhCxGrid::SetVisibleAllPopupMenus(bool AVisible)
{
    FPopupMenuItems->SetVisible(AVisible);
    FMainMenuItems->SetVisible(AVisible);
    FButtonMenuItems->SetVisible(AVisible);
}

void TvhCxGrid::OnContractRows() { DBTableView->collapseAll(); }

void TvhCxGrid::OnExpandRows() { DBTableView->expandAll(); }

void TvhCxGrid::OnHelpDescription()
{
    if (vhCxGridHooks.ShowHelp)
        vhCxGridHooks.ShowHelp(cxGridHelpContext);
}

// ---- settings

void TvhCxGrid::SetAutoWidthColumns(bool value)
{
    PropSaverParams.AutoWidthColumns = value;
    // Auto width shares the view's width among all columns; otherwise each keeps its own width.
    if (value) {
        ShareAutoWidth(-1);
    } else {
        // The flag keeps SectionResized from taking these sizes for the user's and reporting each
        // one. The former value is put back instead of false, so a caller that had set it stays
        // protected.
        const bool was = FRebuilding;
        FRebuilding = true;
        for (int i = 0; i < ColumnCount(); ++i)
            DBTableView->header()->resizeSection(i, Columns()[i].Width);
        FRebuilding = was;
    }
    UpdateChecks();
}

// Divides the view's width among the visible columns in proportion to their stored widths. AKept
// names a column whose present size stays, as when the user has just dragged it; -1 means none.
void TvhCxGrid::ShareAutoWidth(int AKept)
{
    if (!AutoWidthColumns())
        return;
    QHeaderView* titles = DBTableView->header();
    std::vector<int> sharing;
    int64_t weights = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (i != AKept && !titles->isSectionHidden(i)) {
            sharing.push_back(i);
            // A width of 0 counts as 1, so a column still being shared out keeps the sum of
            // weights above zero and the divisions below are possible.
            weights += qMax(Columns()[i].Width, 1);
        }
    const int room = DBTableView->viewport()->width() - (AKept >= 0 ? titles->sectionSize(AKept) : 0);
    if (sharing.empty() || room <= 0)
        return;
    // A column whose share would cut its title keeps the title's width; the others share what is left.
    std::vector<int> sizes(sharing.size(), 0);
    int left = room;
    // Repeats because each column fixed at its title's width leaves less for the others, which may
    // push one already passed below its own title. With room for 200, stored widths 100, 20 and 80
    // and titles of 60, the second share is 20 and becomes 60; 140 pixels and a weight of 180
    // remain for the other two.
    for (bool fixed = true; fixed;) {
        fixed = false;
        for (size_t k = 0; k < sharing.size(); ++k) {
            const int column = sharing[k];
            const int title = qMax(titles->minimumSectionSize(),
                                   titles->fontMetrics().horizontalAdvance(Columns()[column].Caption) +
                                       2 * TvhCxGridTableView::FilterButtonWidth);
            if (sizes[k] == 0 && qMax(Columns()[column].Width, 1) * int64_t{left} / weights < title) {
                sizes[k] = title;
                // May drop below zero when the titles need more than there is. The remaining
                // shares then fall short as well, so the columns end at title width and the view
                // scrolls.
                left -= title;
                weights -= qMax(Columns()[column].Width, 1);
                fixed = true;
            }
        }
    }
    // The shares are taken from a fixed amount, while left goes on counting what has not been
    // given out. In the example above 140 gives 77 and 62, with 1 pixel left over.
    const int shared = left;
    size_t last = sharing.size();
    for (size_t k = 0; k < sharing.size(); ++k)
        if (sizes[k] == 0) {
            sizes[k] = static_cast<int>(qMax(Columns()[sharing[k]].Width, 1) * int64_t{shared} / weights);
            left -= sizes[k];
            last = k;
        }
    // The last shared column takes the pixels lost in rounding, here 63 instead of 62, so that 77
    // + 60 + 63 fills the 200 exactly. With no shared column there is nobody to take them.
    if (last < sharing.size())
        sizes[last] += left;
    const bool was = FRebuilding;
    FRebuilding = true;
    for (size_t k = 0; k < sharing.size(); ++k)
        titles->resizeSection(sharing[k], sizes[k]);
    FRebuilding = was;
}

void TvhCxGrid::SetGroupByBox(bool value)
{
    PropSaverParams.GroupByBox = value;
    FGroupByBox->setVisible(value);
    UpdateChecks();
}

void TvhCxGrid::SetFooter(bool value)
{
    PropSaverParams.Footer = value;
    FFooter->setVisible(value);
    UpdateChecks();
}

// Stores the number and translates it into the view's frame. An unknown number leaves the frame as
// it is and checks none of the layout items.
void TvhCxGrid::SetLayout(int value)
{
    PropSaverParams.Layout = value;
    FNativeStyle = value == 0;
    switch (value) {
    case 0:
    case 4:
        DBTableView->setFrameShape(QFrame::StyledPanel);
        break;
    case 1:
        DBTableView->setFrameShape(QFrame::Box);
        break;
    case 2:
        DBTableView->setFrameShape(QFrame::NoFrame);
        break;
    case 3:
        DBTableView->setFrameShape(QFrame::Panel);
        break;
    default:
        break;
    }
    UpdateChecks();
}

// The setting is stored first because SpanGroupRows reads it from there. The model is given 1, 2
// or, for another value, 0.
void TvhCxGrid::SetGroupFooters(int value)
{
    PropSaverParams.GroupFooters = value;
    DBTableView->DataController().SetGroupFooters(value == 1 || value == 2 ? value : 0);
    SpanGroupRows(QModelIndex());
    DBTableView->expandAll();
    UpdateChecks();
}

// Gives the place in the column list, which is also the header's logical index, or -1. Case is
// ignored.
int TvhCxGrid::FindColumn(const QString& AFieldName) const
{
    const auto& columns = DBTableView->DataController().Columns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[i].FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- layout text and columns

QString TvhCxGrid::ColumnsStr() const
{
    // Gives a text such as "ID:40;NAZWA:120", the form in which ActualizeColumns also reads the
    // wanted layout. Hidden columns are listed too.
    QStringList items;
    for (const TvhCxGridColumn& column : DBTableView->DataController().Columns())
        items << column.FieldName + u':' + QString::number(column.Width);
    return items.join(u';');
}

// The footer gets a number format for whichever summary it has, a group footer only for a sum.
void TvhCxGrid::ApplySummaries(TvhCxGridColumn& column) const
{
    column.FooterKind = KindOf(PropSaverParams.FooterKind, column.FieldName);
    column.FooterFormat = column.FooterKind != skNone ? cxSummaryFormat : QString();
    column.GroupFooterKind = KindOf(PropSaverParams.GroupFootersKind, column.FieldName);
    column.GroupFooterFormat = column.GroupFooterKind == skSum ? cxSummaryFormat : QString();
}

// Rebuilds the column list from the wanted layout text. If the grid already has the same fields in
// the same order it returns early; widths are not compared, and the settings and the row to locate
// are then not applied either.
void TvhCxGrid::ActualizeColumns(int AIDValueToLocate)
{
    Global::TKlepsydraScope hourglass;
    const QString current = ColumnsStr();
    const QString wanted = FColumnsStr;
    const int currentCount = Global::GetIloscPol(current);
    if (currentCount == Global::GetIloscPol(wanted)) {
        bool same = true;
        for (int n = 1; n <= currentCount && same; ++n)
            same = Global::GetNazwaPola(Global::GetNazwaPola(current, n), 1, u':')
                       .compare(Global::GetNazwaPola(Global::GetNazwaPola(wanted, n), 1, u':'), Qt::CaseInsensitive) ==
                   0;
        if (same)
            return;
    }
    TDataSet* data = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    TvhQuery* query = Query();
    // The data's controls come back on however the columns' building ends.
    std::optional<TDataSet::TControlsDisabledScope> wylaczone;
    // Held in an optional so that it can be ended before the rows are rebuilt, yet still ends by
    // itself if building the columns throws.
    if (data != nullptr)
        wylaczone.emplace(*data);
    std::vector<TvhCxGridColumn> columns;
    // Query keys come separated by semicolons, while the readers of KeyFieldNames split at commas.
    if (query != nullptr)
        DBTableView->KeyFieldNames = QString(query->IdColumns()).replace(u';', u',');
    const auto addColumn = [this, &columns](const QString& fieldName, const QString& caption, int width, bool visible) {
        TvhCxGridColumn column;
        column.FieldName = fieldName;
        column.Caption = caption.isEmpty() ? fieldName : caption;
        column.Width = width;
        column.Visible = visible;
        ApplySummaries(column);
        columns.push_back(std::move(column));
    };
    const auto captionOf = [data](const QString& fieldName) {
        const TField* field = data != nullptr ? data->FindField(fieldName) : nullptr;
        return field != nullptr ? field->DisplayLabel() : fieldName;
    };
    const int wantedCount = Global::GetIloscPol(wanted);
    if (wantedCount > 0) {
        QStringList names;
        for (int n = 1; n <= wantedCount; ++n) {
            const QString item = Global::GetNazwaPola(wanted, n);
            const QString name = Global::GetNazwaPola(item, 1, u':');
            names << name;
            // A width the grid already has wins over the one in the layout text, and 30 is the
            // last resort. If the text says "NAZWA:120" and the column now stands at 150, it stays
            // at 150.
            int width = 0;
            for (int c = 1; c <= currentCount && width == 0; ++c) {
                const QString had = Global::GetNazwaPola(current, c);
                if (Global::GetNazwaPola(had, 1, u':').compare(name, Qt::CaseInsensitive) == 0)
                    width = Global::StrToInt0(Global::GetNazwaPola(had, 2, u':'));
            }
            if (width == 0)
                width = Global::StrToInt0(Global::GetNazwaPola(item, 2, u':'));
            addColumn(name, captionOf(name), width != 0 ? width : 30, true);
        }
        // Fields the layout does not name still become columns, but hidden ones, at 7 pixels for
        // each character of display width.
        if (data != nullptr)
            for (int f = 0; f < data->FieldCount(); ++f) {
                const TField* field = data->Fields()[f];
                if (!names.contains(field->FieldName(), Qt::CaseInsensitive))
                    addColumn(field->FieldName(), field->DisplayLabel(), field->DisplayWidth() * 7, false);
            }
    } else if (data != nullptr) {
        // Without a layout text the data set decides on order and visibility. A display width of 3
        // would give 21 pixels and is raised to 30; one of 10 gives 70.
        for (int f = 0; f < data->FieldCount(); ++f) {
            const TField* field = data->Fields()[f];
            addColumn(field->FieldName(), field->DisplayLabel(), qMax(30, field->DisplayWidth() * 7), field->Visible());
        }
    }
    // The new list replaces the old one before the settings and the saved grouping and sorting are
    // applied, since those write into its columns.
    DBTableView->DataController().Columns() = std::move(columns);
    SetAutoWidthColumns(PropSaverParams.AutoWidthColumns);
    SetGroupByBox(PropSaverParams.GroupByBox);
    SetLayout(PropSaverParams.Layout);
    SetFooter(PropSaverParams.Footer);
    // Goes to the model directly instead of through SetGroupFooters, as RefreshRows below spans
    // and expands the rows anyway.
    DBTableView->DataController().SetGroupFooters(
        PropSaverParams.GroupFooters == 1 || PropSaverParams.GroupFooters == 2 ? PropSaverParams.GroupFooters : 0);
    UpdateChecks();
    ApplyGrouping();
    ApplySortOrder();
    // Comes after the saved sorting, so the query's own order wins for the column it names.
    ApplyQueryOrder();
    // Writes the kinds back as they were accepted, which drops saved items for unknown fields or
    // with invalid numbers.
    StoreFooterKinds();
    StoreGroupFooterKinds();
    // Switches the data's controls on again before the rebuild and the locating, which would
    // otherwise run inside the scope.
    wylaczone.reset();
    RefreshRows();
    if (AIDValueToLocate > 0)
        LocateKey(AIDValueToLocate);
}

// Reads items such as "KLIENT:0;MIASTO:1", where the number is the level. The names must match
// exactly, case included. A column without an item keeps the index it has.
void TvhCxGrid::ApplyGrouping()
{
    const int count = Global::GetIloscPol(PropSaverParams.ColumnGrupBy);
    for (TvhCxGridColumn& column : Columns())
        for (int n = 1; n <= count; ++n) {
            const QString item = Global::GetNazwaPola(PropSaverParams.ColumnGrupBy, n);
            if (Global::GetNazwaPola(item, 1, u':') != column.FieldName)
                continue;
            // A group index that is no number is left out rather than failing the whole layout.
            bool ok = false;
            const int index = Global::GetNazwaPola(item, 2, u':').trimmed().toInt(&ok);
            if (ok)
                column.GroupIndex = index;
        }
}

// Items read "FIELD:ORDER:INDEX", so "DATA:2:0" sorts by DATA descending as the first key.
// StoreSortOrder writes the enumeration's own number, so its values must stay in step with the 1
// and 2 tested here.
void TvhCxGrid::ApplySortOrder()
{
    const int count = Global::GetIloscPol(PropSaverParams.SortOrder);
    for (TvhCxGridColumn& column : Columns())
        for (int n = 1; n <= count; ++n) {
            const QString item = Global::GetNazwaPola(PropSaverParams.SortOrder, n);
            if (Global::GetNazwaPola(item, 1, u':') != column.FieldName)
                continue;
            const int order = Global::StrToInt0(Global::GetNazwaPola(item, 2, u':'));
            column.SortOrder = order == 1   ? TcxSortOrder::soAscending
                               : order == 2 ? TcxSortOrder::soDescending
                                            : TcxSortOrder::soNone;
            column.SortIndex = Global::StrToInt0(Global::GetNazwaPola(item, 3, u':'));
        }
}

// Takes the first column of the query's order and drops the table prefix: "k.NAZWA, k.ID" gives
// NAZWA. Nothing changes if the grid has no such column.
void TvhCxGrid::ApplyQueryOrder()
{
    const TvhQuery* query = Query();
    if (query == nullptr)
        return;
    QString field = Global::GetNazwaPola(query->SqlOrderBy(), 1, u',').trimmed();
    if (field.contains(u'.'))
        field = field.mid(field.indexOf(u'.') + 1);
    const int column = field.isEmpty() ? -1 : FindColumn(field);
    if (column < 0)
        return;
    Columns()[column].SortOrder = query->SqlOrderType().toUpper().contains(QLatin1String("DESC"))
                                      ? TcxSortOrder::soDescending
                                      : TcxSortOrder::soAscending;
}

// Columns that are not grouped are left out of the text, so ApplyGrouping finds no item for them.
void TvhCxGrid::StoreGrouping()
{
    QStringList items;
    for (const TvhCxGridColumn& column : Columns())
        if (column.GroupIndex >= 0)
            items << column.FieldName + u':' + QString::number(column.GroupIndex);
    PropSaverParams.ColumnGrupBy = items.join(u';');
}

void TvhCxGrid::StoreSortOrder()
{
    QStringList items;
    for (const TvhCxGridColumn& column : Columns())
        items << column.FieldName + u':' + QString::number(int(column.SortOrder)) + u':' +
                     QString::number(column.SortIndex);
    PropSaverParams.SortOrder = items.join(u';');
}

void TvhCxGrid::StoreFooterKinds()
{
    QStringList items;
    for (const TvhCxGridColumn& column : Columns())
        if (column.FooterKind != skNone)
            items << column.FieldName + u':' + QString::number(int(column.FooterKind));
    PropSaverParams.FooterKind = items.join(u';');
}

void TvhCxGrid::StoreGroupFooterKinds()
{
    QStringList items;
    for (const TvhCxGridColumn& column : Columns())
        if (column.GroupFooterKind != skNone)
            items << column.FieldName + u':' + QString::number(int(column.GroupFooterKind));
    PropSaverParams.GroupFootersKind = items.join(u';');
}

// Copies the state of the columns into PropSaverParams, the texts the Apply methods read back. It
// has to run before those settings are saved, because grouping and sorting by the user change the
// columns alone.
void TvhCxGrid::StoreDataToSave()
{
    StoreGrouping();
    StoreSortOrder();
    StoreFooterKinds();
    StoreGroupFooterKinds();
}

// Sets one column's level and leaves the others' numbers alone. GroupByColumn is the way to insert
// a level with renumbering.
void TvhCxGrid::SetColumnGroupIndex(int column, int groupIndex)
{
    Columns()[column].GroupIndex = groupIndex;
    RefreshRows();
}

void TvhCxGrid::SetColumnSort(int column, TcxSortOrder order, int sortIndex)
{
    Columns()[column].SortOrder = order;
    Columns()[column].SortIndex = sortIndex;
    RefreshRows();
}

// A repaint is enough, since the footer asks the model for its texts each time it is painted.
void TvhCxGrid::SetColumnFooterKind(int column, TcxSummaryKind kind)
{
    Columns()[column].FooterKind = kind;
    Columns()[column].FooterFormat = kind != skNone ? cxSummaryFormat : QString();
    FFooter->update();
}

void TvhCxGrid::SetColumnGroupFooterKind(int column, TcxSummaryKind kind)
{
    Columns()[column].GroupFooterKind = kind;
    Columns()[column].GroupFooterFormat = kind == skSum ? cxSummaryFormat : QString();
    DBTableView->viewport()->update();
}

void TvhCxGrid::SetColumnWidth(int column, int width)
{
    Columns()[column].Width = width;
    // A real change of size comes back through SectionResized, which shares the rest under auto
    // width and calls OnColumnSizeChanged.
    DBTableView->header()->resizeSection(column, width);
}

// The header's signal does the rest: SectionMoved carries the new place into the column list.
void TvhCxGrid::MoveColumn(int from, int to) { DBTableView->header()->moveSection(from, to); }

QStringList TvhCxGrid::FilterBoxItems(int column) const
{
    QStringList items{FilterAllCaption, FilterBlanksCaption, FilterNonBlanksCaption, FilterCustomCaption};
    items += DBTableView->DataController().DistinctTexts(column);
    return items;
}

// Turns a chosen text into a filter. Any text that is not one of the four commands is taken as a
// cell's value, and an empty mask leaves the present filter standing.
void TvhCxGrid::ChooseFilterItem(int column, const QString& AItem)
{
    if (AItem == FilterAllCaption)
        SetColumnFilter(column, TvhCxGridColumnFilter());
    else if (AItem == FilterBlanksCaption || AItem == FilterNonBlanksCaption)
        SetColumnFilter(column, TvhCxGridColumnFilter::Blanks(AItem == FilterBlanksCaption));
    else if (AItem == FilterCustomCaption) {
        const QString mask = AskFilterMask ? AskFilterMask(this, Columns()[column].Caption) : QString();
        if (!mask.isEmpty())
            SetColumnFilter(column, TvhCxGridColumnFilter::OfMask(mask));
    } else
        SetColumnFilter(column, TvhCxGridColumnFilter::OfValues({AItem}));
}

void TvhCxGrid::SetColumnFilter(int column, const TvhCxGridColumnFilter& AFilter)
{
    Columns()[column].Filter = AFilter;
    RefreshRows();
    // The data set's row may be filtered out: it moves to the first row shown, and the view follows it.
    TDataSet* data = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    // No current row after the rebuild means that FollowDataSet found the data set's row hidden by
    // the filter. If the filter leaves no data row at all, the data set stays where it is.
    if (!DBTableView->currentIndex().isValid() && data != nullptr && data->Active())
        for (QModelIndex index = DBTableView->DataController().index(0, 0); index.isValid();
             index = DBTableView->indexBelow(index))
            if (DBTableView->DataController().DataRow(index) >= 0) {
                // Model rows count from 0 and record numbers from 1.
                data->SetRecNo(DBTableView->DataController().DataRow(index) + 1);
                FollowDataSet();
                break;
            }
    DBTableView->header()->viewport()->update();
}

// Offers the commands and the column's values, with the present choice checked. popup returns at
// once, so the menu lives on the heap and deletes itself on closing.
void TvhCxGrid::ShowFilterBox(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    auto* box = new QMenu(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const TvhCxGridColumnFilter& filter = Columns()[column].Filter;
    for (const QString& item : FilterBoxItems(column)) {
        QAction* action = box->addAction(item);
        action->setCheckable(true);
        action->setChecked((item == FilterAllCaption && !filter.Active()) ||
                           (item == FilterBlanksCaption && filter.Kind == fkBlanks) ||
                           (item == FilterNonBlanksCaption && filter.Kind == fkNonBlanks) ||
                           (item == FilterCustomCaption && filter.Kind == fkCustom) ||
                           (filter.Kind == fkValues && filter.Values.contains(item)));
        // The item's text and column number are captured by value, as the choice is made after
        // this method has returned.
        connect(action, &QAction::triggered, this,
                [this, column, item] { WykonajPokazujacBlad([&] { ChooseFilterItem(column, item); }); });
        if (item == FilterCustomCaption)
            box->addSeparator();
    }
    const QHeaderView* titles = DBTableView->header();
    box->popup(titles->viewport()->mapToGlobal(
        QPoint(titles->sectionViewportPosition(column), titles->height())));
}

// Works because the header is put back into the list's order after each rebuild, so the old visual
// place is also the place in the list.
void TvhCxGrid::SectionMoved(int, int oldVisual, int newVisual)
{
    if (FRebuilding)
        return;
    // The model keeps the view's order: the move goes into the columns and the header starts again from them.
    auto& columns = Columns();
    // Copied before the erase, which would destroy it. Moving place 0 to 2 in A, B, C, D leaves B,
    // C, D and then gives B, C, A, D: the new place counts after the removal.
    TvhCxGridColumn moved = columns[oldVisual];
    columns.erase(columns.begin() + oldVisual);
    columns.insert(columns.begin() + newVisual, std::move(moved));
    RefreshRows();
    if (OnColumnPosChanged)
        OnColumnPosChanged(newVisual);
}

// Takes over a width the user has dragged. Sizes set by the code arrive with FRebuilding on and
// are ignored.
void TvhCxGrid::SectionResized(int logical, int, int newSize)
{
    if (FRebuilding || logical < 0 || logical >= ColumnCount())
        return;
    Columns()[logical].Width = newSize;
    // Under auto width the other columns give up or take the difference; the layout keeps what is shown.
    if (AutoWidthColumns()) {
        // The dragged column keeps its size while the others adapt. Their new sizes are then
        // stored as widths, so the next sharing starts from what the user sees.
        ShareAutoWidth(logical);
        QHeaderView* titles = DBTableView->header();
        for (int i = 0; i < ColumnCount(); ++i)
            if (!titles->isSectionHidden(i))
                Columns()[i].Width = titles->sectionSize(i);
    }
    if (OnColumnSizeChanged)
        OnColumnSizeChanged(logical);
}

// Makes the header match the column list in order, visibility and width. It needs the model's
// columns to be current, so RefreshRows calls it after the rebuild.
void TvhCxGrid::ApplyColumnsToView()
{
    FRebuilding = true;
    QHeaderView* titles = DBTableView->header();
    // The model's order is the view's order: the header starts from it again after every rebuild.
    for (int i = 0; i < ColumnCount(); ++i) {
        // Once step i is done, places 0 to i hold columns 0 to i; later moves come from further
        // right and do not disturb them.
        const int visual = titles->visualIndex(i);
        if (visual != i && visual >= 0)
            titles->moveSection(visual, i);
    }
    int textColumn = -1;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TvhCxGridColumn& column = Columns()[i];
        // A grouped column is hidden among the titles, its values being shown in the group rows.
        const bool shown = column.Visible && column.GroupIndex < 0;
        DBTableView->setColumnHidden(i, !shown);
        titles->resizeSection(i, column.Width);
        if (shown && textColumn < 0)
            textColumn = i;
    }
    // Group texts go to the first visible column, or to column 0 if none is visible.
    DBTableView->DataController().SetGroupTextColumn(qMax(textColumn, 0));
    FGroupByBox->update();
    FRebuilding = false;
    ShareAutoWidth(-1);
    FFooter->update();
}

// The single way to bring changed data or columns into view. Rebuilding loses the spans, the
// expansion and the current row, so these are restored in this order; FollowDataSet comes last
// because it needs the finished rows.
void TvhCxGrid::RefreshRows()
{
    if (FRebuilding)
        return;
    FRebuilding = true;
    DBTableView->DataController().Rebuild();
    FRebuilding = false;
    ApplyColumnsToView();
    SpanGroupRows(QModelIndex());
    DBTableView->expandAll();
    FollowDataSet();
}

// Goes down through nested groups. Spans belong to a row under its parent, so they must be set
// again for each level after a rebuild.
void TvhCxGrid::SpanGroupRows(const QModelIndex& parent)
{
    TvhCxGridModel& model = DBTableView->DataController();
    // Group rows span the whole width unless their own row shows the group's summaries.
    const bool span = PropSaverParams.GroupFooters != 1;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.Kind(index) != TvhCxGridModel::nkGroup)
            continue;
        DBTableView->setFirstColumnSpanned(row, parent, span);
        SpanGroupRows(index);
    }
}

// Moves the view to the data set's row. Selecting it raises currentChanged, which would move the
// data set in turn; FSyncing stops that. A row hidden by the filter has no index, and the view
// stays where it is.
void TvhCxGrid::FollowDataSet()
{
    TDataSet* data = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    if (FSyncing || data == nullptr || !data->Active() || data->IsEmpty())
        return;
    FSyncing = true;
    const QModelIndex index = DBTableView->DataController().IndexOfDataRow(data->RecNo() - 1);
    if (index.isValid())
        DBTableView->setCurrentIndex(index);
    FSyncing = false;
}

// The opposite way: the view's row becomes the data set's. On a group row the data set keeps its
// record.
void TvhCxGrid::SyncDataSetToView(const QModelIndex& current)
{
    TDataSet* data = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    const int row = DBTableView->DataController().DataRow(current);
    if (FSyncing || data == nullptr || !data->Active() || row < 0)
        return;
    FSyncing = true;
    data->SetRecNo(row + 1);
    FSyncing = false;
}

// ---- keys and marks

bool TvhCxGrid::IsKey64() const
{
    // Judged by the first key field: type ftBCD means that the key needs 64 bits. Without rows the
    // answer is false.
    TvhQuery* query = Query();
    if (query == nullptr || query->IsEmpty())
        return false;
    const TField* field = query->FindField(Global::GetNazwaPola(DBTableView->KeyFieldNames, 1, u','));
    return field != nullptr && field->DataType() == ftBCD;
}

// The value 0 stands for no query, no row, no key field and an empty key alike.
int32_t TvhCxGrid::GetKeyValue() const
{
    TvhQuery* query = Query();
    if (query == nullptr || query->IsEmpty())
        return 0;
    const TField* field = query->FindField(Global::GetNazwaPola(DBTableView->KeyFieldNames, 1, u','));
    return field != nullptr && !field->IsNull() ? field->AsInteger() : 0;
}

int64_t TvhCxGrid::GetKeyValue64() const
{
    TvhQuery* query = Query();
    if (query == nullptr || query->IsEmpty())
        return 0;
    const TField* field = query->FindField(Global::GetNazwaPola(DBTableView->KeyFieldNames, 1, u','));
    return field != nullptr && !field->IsNull() ? field->AsLargeInt() : 0;
}

bool TvhCxGrid::LocateKey(int32_t AKey) { return LocateKey64(AKey); }

// Moves the data set first and lets the view follow. The result tells whether the data set found
// the key, which holds even if a filter keeps that row out of view.
bool TvhCxGrid::LocateKey64(int64_t AKey)
{
    TDataSet* data = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    const QString key = Global::GetNazwaPola(DBTableView->KeyFieldNames, 1, u',');
    if (data == nullptr || !data->Active() || key.isEmpty() || data->FindField(key) == nullptr)
        return false;
    if (!data->Locate(key, QVariant(qlonglong(AKey))))
        return false;
    FollowDataSet();
    return true;
}

// Asks the query's mark list about a row that need not be the current one, so the question is put
// inside ReadRow. The result leaves through a captured variable, since a return in there ends just
// the inner function.
bool TvhCxGrid::RowShowsMark(int dataRow) const
{
    TvhQuery* query = Query();
    if (query == nullptr || !query->MarkEnabled())
        return false;
    bool marked = false;
    DBTableView->DataController().RowReader().ReadRow(dataRow, [&] {
        if (query->MarkedRows() != nullptr || query->MarkedRows64() != nullptr) {
            const TField* field = query->FindField(Global::GetNazwaPola(DBTableView->KeyFieldNames, 1, u','));
            const QString text = field != nullptr ? field->AsString() : QString();
            // Numeric mark lists take a number; a key that is empty or not made of digits counts
            // as unmarked.
            if (text.isEmpty() || !Global::IsDigitsOnly(text))
                return;
            marked = query->MarkedRows() != nullptr ? query->MarkedRows()->JestZaznaczony(text.toInt())
                                                    : query->MarkedRows64()->JestZaznaczony(text.toLongLong());
        } else if (query->MarkedRowsStr() != nullptr) {
            // Text keys are read from the drawn row's own key fields.
            marked = query->MarkedRowsStr()->JestZaznaczony();
        }
    });
    return marked;
}

// Collects the keys of the marked rows into FMarkList, which is emptied first, so a closed query
// leaves an empty list. The controls are off during the walk so that the grid does not follow
// every step, and come back once the old place is restored.
void TvhCxGrid::WriteMarketRowsFromQuery(TvhQuery* AQueryMain)
{
    FMarkList.clear();
    if (AQueryMain == nullptr || !AQueryMain->Active())
        return;
    const TBookmark place = AQueryMain->GetBookmark();
    const TDataSet::TControlsDisabledScope wylaczone(*AQueryMain);
    for (AQueryMain->vhFirst(QString()); !AQueryMain->Eof(); AQueryMain->vhNext(QString()))
        if (AQueryMain->RowMarked())
            FMarkList.append(AQueryMain->IdValue().toInt());
    // An empty query has no row to go back to.
    if (AQueryMain->BookmarkValid(place))
        AQueryMain->GotoBookmark(place);
}

// The counterpart: the query's marks are replaced by those in FMarkList. Old marks are removed
// even if the query is closed, while new ones need its rows.
void TvhCxGrid::WriteMarketRowsToQuery(TvhQuery* AQueryMain)
{
    if (AQueryMain == nullptr)
        return;
    AQueryMain->UnMarkAllRows(false);
    if (!AQueryMain->Active())
        return;
    const TBookmark place = AQueryMain->GetBookmark();
    const TDataSet::TControlsDisabledScope wylaczone(*AQueryMain);
    for (AQueryMain->vhFirst(QString()); !AQueryMain->Eof(); AQueryMain->vhNext(QString()))
        if (FMarkList.contains(AQueryMain->IdValue().toInt()))
            AQueryMain->MarkRow();
    if (AQueryMain->BookmarkValid(place))
        AQueryMain->GotoBookmark(place);
}

void TvhCxGrid::OnDBTableViewKeyDown(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // With Shift held, many keyboards report the period key as the greater-than sign, so both
    // codes are accepted. accept and ignore tell keyPressEvent whether the key was used.
    if ((event->key() == Qt::Key_Period || event->key() == Qt::Key_Greater) && (mods & Qt::ControlModifier) &&
        (mods & Qt::ShiftModifier)) {
        ShowKeyValues();
        event->accept();
        return;
    }
    event->ignore();
}

void TvhCxGrid::ShowKeyValues()
{
    TDataSet* data = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    if (data == nullptr || !data->Active() || !KrDBGridHooks.ShowValuesOfFields)
        return;
    if (IsKey64())
        LocateKey64(GetKeyValue64());
    else
        LocateKey(GetKeyValue());
    ShowValuesOfFieldsOfGrid(*this, data);
}

// Runs a change that reorders the rows and returns to the same record by its key, as row numbers
// mean nothing afterwards. The key must be read before the change. The cast back to 32 bits loses
// nothing, since that value came from GetKeyValue.
template <typename Change>
void TvhCxGrid::KeepingCurrentRow(Change change)
{
    const bool key64 = IsKey64();
    const int64_t key = key64 ? GetKeyValue64() : GetKeyValue();
    change();
    RefreshRows();
    if (key64)
        LocateKey64(key);
    else
        LocateKey(int32_t(key));
}

// The clicked column also becomes the one searched by typing. A column sorted ascending turns
// descending; from unsorted or descending it goes to ascending.
void TvhCxGrid::OnDBTableViewColumnHeaderClick(int column)
{
    DBTableView->IncSearchColumn = column;
    // The grid's own sort by a title: ascending first, then the other way.
    SortByColumn(column, Columns()[column].SortOrder == TcxSortOrder::soAscending ? TcxSortOrder::soDescending
                                                                                  : TcxSortOrder::soAscending);
}

void TvhCxGrid::SortByColumn(int column, TcxSortOrder order)
{
    KeepingCurrentRow([this, column, order] {
        // Clears the sorting of the other columns, so one title at a time decides the order.
        // Grouped columns keep theirs, as it orders the groups.
        for (TvhCxGridColumn& c : Columns())
            if (c.GroupIndex < 0) {
                c.SortOrder = TcxSortOrder::soNone;
                c.SortIndex = -1;
            }
        Columns()[column].SortOrder = order;
        Columns()[column].SortIndex = order != TcxSortOrder::soNone ? 0 : -1;
    });
}

int TvhCxGrid::GroupedColumnCount() const { return int(DBTableView->DataController().GroupColumns().size()); }

// The place in the list becomes the level, so levels run from 0 without gaps. Columns not listed
// are ungrouped, and an empty list removes the grouping altogether.
void TvhCxGrid::SetGroupColumns(const std::vector<int>& AColumns)
{
    KeepingCurrentRow([this, &AColumns] {
        for (TvhCxGridColumn& c : Columns())
            c.GroupIndex = -1;
        for (int i = 0; i < int(AColumns.size()); ++i)
            Columns()[AColumns[i]].GroupIndex = i;
    });
}

// Also moves a column that is grouped already. With groups 2 and 5, placing column 5 at 0 first
// leaves 2 and then gives 5, 2. The place counts after that removal and is limited to the list, so
// a too large one appends.
void TvhCxGrid::GroupByColumn(int column, int place)
{
    std::vector<int> groups = DBTableView->DataController().GroupColumns();
    std::erase(groups, column);
    groups.insert(groups.begin() + qBound(0, place, int(groups.size())), column);
    SetGroupColumns(groups);
}

void TvhCxGrid::UngroupColumn(int column)
{
    std::vector<int> groups = DBTableView->DataController().GroupColumns();
    std::erase(groups, column);
    SetGroupColumns(groups);
}

void TvhCxGrid::ClearGrouping() { SetGroupColumns({}); }

// Measures the title and the text of each data row in their own fonts, so the time grows with the
// rows. The added two button widths match the title's reserve in ShareAutoWidth.
void TvhCxGrid::BestFitColumn(int column)
{
    const TvhCxGridModel& model = DBTableView->DataController();
    int width = DBTableView->header()->fontMetrics().horizontalAdvance(Columns()[column].Caption);
    for (int row = 0; row < model.DataRowCount(); ++row)
        width = qMax(width, DBTableView->fontMetrics().horizontalAdvance(model.Text(row, column)));
    SetColumnWidth(column, width + 2 * TvhCxGridTableView::FilterButtonWidth);
}

void TvhCxGrid::OnDBTableViewContextMenu(const QPoint& pos)
{
    // A group footer cell offers its column's group summary; anywhere else the window's popup menu shows.
    const QModelIndex index = DBTableView->indexAt(pos);
    const TvhCxGridModel& model = DBTableView->DataController();
    const QPoint global = DBTableView->viewport()->mapToGlobal(pos);
    // In mode 1 the group row itself shows the summaries and so counts as a footer cell; in other
    // modes it gets the ordinary menu.
    const bool groupFooterCell = model.Kind(index) == TvhCxGridModel::nkGroupFooter ||
                                 (model.Kind(index) == TvhCxGridModel::nkGroup && GroupFooters() == 1);
    if (index.isValid() && groupFooterCell)
        TvhCxGridBuiltInMenus::Popup(FGridPopupMenu->GroupFooterMenu(index.column()), global);
    else if (FPopupMenu != nullptr)
        FPopupMenu->popup(global);
}

// ---- export

std::vector<int> TvhCxGrid::ExportColumns() const
{
    // Collects the columns from left to right as displayed and leaves out hidden ones, so a file
    // has the same columns as the screen.
    std::vector<int> columns;
    const QHeaderView* titles = DBTableView->header();
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const int logical = titles->logicalIndex(visual);
        if (logical >= 0 && !titles->isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

bool TvhCxGrid::CanExport() const { return JestPrawoDoAkcji(62350, 0, true); }

// Writes what the grid currently holds: the visible columns, with the footer if it is switched on.
void TvhCxGrid::ExportTo(TcxExportKind AKind, const QString& AFileName)
{
    const bool native = vhCxGridNativeExportFormat();
    TvhCxGridExporter(DBTableView->DataController(), ExportColumns(), Footer(), ChartTitle)
        .Export(AKind, AFileName, native);
}

// The right is checked before the user is asked for a name, and nothing is written without both.
// The filter index counts from 1, as in ExportFilter.
void TvhCxGrid::ExportToFile(TcxExportKind AKind, int AFilterIndex)
{
    if (!CanExport())
        return;
    const QString fileName = AskFileName ? AskFileName(this, ExportFilter, AFilterIndex) : QString();
    if (fileName.isEmpty())
        return;
    ExportTo(AKind, fileName);
}
