/*
 * Runs the modal window in which the columns of a printed table are set up: a list of printed
 * columns beside a grid with one row per column, sorted by full name. SetToPanel fills the grid
 * from the parameter and GetFromPanel writes it back, so cell edits stay in the grid between the
 * two calls. One row number indexes the grid, fListaColumnSorted, fShownTitles and fWybrane alike,
 * so they must be rebuilt together. The grid passes keys, double clicks and drops to the panel,
 * which marks or unmarks the row while the base class handles the printed list. Run creates, fills
 * and sizes the panel, in that order, before showing the window.
 */
#include "print/tables/ui/PrintTableAdvanceParams.h"

#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "print/tables/PrintParamTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using Global::JestPoleNaLiscie;

namespace {

constexpr int MessageSize = 100;
// Compared with the sum of the horizontal and vertical distance from the press: 3 pixels right and
// 1 down make 4 and start a drag.
constexpr int GridDragDistance = 4;
// Rows whose ColumnType equals this have no box in the summing column, and KeySpace leaves that
// cell alone.
const QString AmountKind = QStringLiteral("1");
// The two flag columns keep their state as cell text; readers test for "1" and take other text as
// not set.
const QString Flag1 = QStringLiteral("1");
const QString Flag0 = QStringLiteral("0");

// The printer mark of chosen columns: two 16 x 16 pictures, the corner pixel (0, 15) the transparent colour.
QImage PrinterBitmap()
{
    // RGB32 carries no transparency, so the background is a mask colour. The drawing starts at x +
    // 1 and ends at row 14, which leaves pixel (0, 15) in that colour for the caller to pick up.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    for (int i = 0; i < 2; ++i) {
        const QColor body = i == 0 ? QColor(64, 64, 64) : QColor(160, 160, 160);
        const int x = i * 16;
        painter.fillRect(x + 4, 1, 8, 5, Qt::white);
        painter.setPen(body);
        // A one-pixel pen draws a rectangle one pixel wider than its argument, so 7 covers the
        // same 8 columns as the white fill.
        painter.drawRect(x + 4, 1, 7, 5);
        painter.fillRect(x + 1, 6, 14, 6, body);
        painter.fillRect(x + 4, 10, 8, 5, Qt::white);
        painter.drawRect(x + 4, 10, 7, 4);
    }
    return image;
}

// A tick for "&Zapisz", a cross for "&Anuluj".
QImage ButtonGlyph(bool aTick)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(aTick ? QColor(0, 128, 0) : QColor(192, 0, 0), 2.5));
    if (aTick) {
        painter.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)}));
    } else {
        painter.drawLine(4, 4, 12, 12);
        painter.drawLine(12, 4, 4, 12);
    }
    return image;
}

// Draws every cell of the grid and gives its width cells a three-digit editor.
class TGridDelegate : public QStyledItemDelegate {
public:
    // The grid is the parent object and so destroys the delegate; setItemDelegate does not take
    // ownership.
    TGridDelegate(TPanelPrintTableExt* aPanel, TMyStringGrid* aGrid)
        : QStyledItemDelegate(aGrid), fPanel(aPanel), fGrid(aGrid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        QPalette colours = editor->palette();
        colours.setColor(QPalette::Base, Qt::white);
        editor->setPalette(colours);
        editor->setAutoFillBackground(true);
        // The mask permits up to three digits but requires none, so 999 or an empty text can still
        // be entered; SetEditText turns both into a valid width.
        if (index.column() == TPanelPrintTableExt::ColMin || index.column() == TPanelPrintTableExt::ColMax)
            editor->setInputMask(QStringLiteral("000"));
        return editor;
    }

    // The whole text is selected, so the first key typed replaces the old value.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        line->setText(index.data().toString());
        line->selectAll();
    }

    // The text goes through SetEditText instead of straight into the model, so that the width
    // rules apply. The cell is then read back, because the stored text may differ from the typed
    // one, and it becomes the value that a later Escape restores.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        fGrid->SetEditText(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
        fPanel->SetCellValueBeforeEdit(fGrid->Cells(index.column(), index.row()));
    }

    // The base class is not called, so background, mark, boxes and text all have to be drawn here.
    // The painter is shared between cells, hence the save and restore around the pen and brush
    // changes.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& colours = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.state & QStyle::State_HasFocus;
        QColor background = colours.color(QPalette::Base);
        QColor text = colours.color(QPalette::Text);
        // The current cell gets the highlight colours only while the grid has the focus; without
        // it a slightly darker background still shows where the selection is.
        if (selected && focused) {
            background = colours.color(QPalette::Highlight);
            text = colours.color(QPalette::HighlightedText);
        } else if (selected) {
            background = Global::DarkenColor(background, 15);
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(text);
        const int row = index.row();
        const int col = index.column();
        const QString value = index.data().toString();
        QRect area = option.rect.adjusted(3, 0, -3, 0);
        if (col == TPanelPrintTableExt::ColKolumna && fPanel->Wybrany(row)) {
            const TvhImageList& images = fPanel->ImageList();
            fPanel->ImageList().Draw(*painter, option.rect.left() + 3,
                                     option.rect.top() + (option.rect.height() - images.Height()) / 2, 0);
            // Makes room for the 16-pixel mark and a 3-pixel gap, taking the same from the right
            // side. A cell 150 wide keeps 150 - 6 - 38 = 106 pixels for its text.
            area.adjust(19, 0, -19, 0);
        }
        if (col == TPanelPrintTableExt::ColGrupuj || col == TPanelPrintTableExt::ColSumuj) {
            if (col == TPanelPrintTableExt::ColGrupuj || !fPanel->IsAmountRow(row)) {
                // The box is the largest centred square inside a 4-pixel margin: a 60 x 20 cell
                // leaves 52 x 12, so the side is 12.
                const QRect box = option.rect.adjusted(4, 4, -4, -4);
                const int side = std::min(box.width(), box.height());
                const QRect square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
                painter->setPen(colours.color(QPalette::WindowText));
                painter->setBrush(Qt::white);
                // One pixel less each way, because the outline would otherwise reach one pixel
                // beyond the square.
                painter->drawRect(square.adjusted(0, 0, -1, -1));
                if (value == u"1") {
                    painter->setPen(QPen(Qt::black, 2));
                    painter->drawPolyline(QPolygon({QPoint(square.left() + 3, square.center().y()),
                                                    QPoint(square.center().x() - 1, square.bottom() - 3),
                                                    QPoint(square.right() - 3, square.top() + 3)}));
                }
            }
        } else {
            const Qt::Alignment horizontal =
                col == TPanelPrintTableExt::ColMin || col == TPanelPrintTableExt::ColMax ? Qt::AlignRight
                                                                                         : Qt::AlignLeft;
            const QString shown = painter->fontMetrics().elidedText(value, Qt::ElideRight, area.width());
            painter->drawText(area, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
        }
        painter->restore();
    }

private:
    TPanelPrintTableExt* fPanel;
    TMyStringGrid* fGrid;
};

} // namespace

TMyStringGrid::TMyStringGrid(TPanelPrintTableExt* aPanel, QWidget* aParent) : QTableWidget(aParent), fPanel(aPanel)
{
    setColumnCount(6);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid; the arrows move between cells.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TGridDelegate(aPanel, this));
    setAcceptDrops(true);
    // In a scroll area drag events arrive at the viewport, which hands them to the grid's
    // handlers, so the viewport has to accept drops too.
    viewport()->setAcceptDrops(true);
    // Starting widths only: SetToPanel widens a column whose caption needs more.
    const int widths[] = {150, 150, 50, 50, 60, 60};
    for (int i = 0; i < 6; ++i)
        setColumnWidth(i, widths[i]);
}

// The column comes first here, while item() takes the row first. A cell that was never set gives
// an empty string, and so does row or column -1, which currentCellChanged reports when no cell is
// current.
QString TMyStringGrid::Cells(int aCol, int aRow) const
{
    const QTableWidgetItem* cell = item(aRow, aCol);
    return cell ? cell->text() : QString();
}

// Cells are created on first use, and their flags are fixed then: only the title and the two
// widths can be edited in place. The name stays read-only, and the flag cells change through
// KeySpace. The grid owns the item after setItem.
void TMyStringGrid::SetCells(int aCol, int aRow, const QString& aValue)
{
    QTableWidgetItem* cell = item(aRow, aCol);
    if (!cell) {
        cell = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (aCol >= TPanelPrintTableExt::ColOpis && aCol <= TPanelPrintTableExt::ColMax)
            flags |= Qt::ItemIsEditable;
        cell->setFlags(flags);
        setItem(aRow, aCol, cell);
    }
    cell->setText(aValue);
}

// Titles are stored as given; only widths are corrected. They are trimmed first, so blanks alone
// count as empty and become "0", and a number above MaxWidthMm is reported and replaced by that
// limit.
void TMyStringGrid::SetEditText(int aRow, int aCol, const QString& aValue)
{
    QString value = aValue;
    if (aCol == TPanelPrintTableExt::ColMin || aCol == TPanelPrintTableExt::ColMax) {
        value = value.trimmed();
        if (value.isEmpty())
            value = QStringLiteral("0");
        if (Global::StrToInt0(value) > TPanelPrintTableExt::MaxWidthMm) {
            Inf(QStringLiteral("Wartość minimalna nie może być większ niż 180mm."), MessageSize);
            value = QString::number(TPanelPrintTableExt::MaxWidthMm);
        }
    }
    SetCells(aCol, aRow, value);
}

void TMyStringGrid::keyPressEvent(QKeyEvent* event)
{
    // Caught before the base class, for which any key is a trigger to edit. In the title column
    // Space still goes there and opens the editor.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier
        && currentColumn() >= TPanelPrintTableExt::ColGrupuj) {
        fPanel->KeySpace();
        return;
    }
    // Enter is the grid's own: it opens the editor of an editable cell and never reaches the window's buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (currentItem() && (currentItem()->flags() & Qt::ItemIsEditable))
            editItem(currentItem());
        return;
    }
    // Reached only with no editor open, since an open editor handles Escape itself. It takes back
    // the value already stored in the cell.
    if (event->key() == Qt::Key_Escape && currentColumn() >= TPanelPrintTableExt::ColOpis
        && currentColumn() <= TPanelPrintTableExt::ColMax) {
        fPanel->KeyEscape();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// The base class goes first, so the pressed cell is already the current one when a drag starts;
// ZaznaczKolumne takes its column from the current row.
void TMyStringGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    fPressed = event->button() == Qt::LeftButton;
    fPressPos = event->position().toPoint();
}

// The base class is not called, so moving with the button down does not change the selection and
// the dragged row stays current.
void TMyStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!fPressed || !(event->buttons() & Qt::LeftButton) || currentRow() < 0
        || (event->position().toPoint() - fPressPos).manhattanLength() < GridDragDistance)
        return;
    // Cleared before exec, which runs its own event loop, so one press starts one drag.
    fPressed = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(TColumnListBox::DragData(this));
    drag->exec(Qt::MoveAction);
}

void TMyStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    // The first press of the double click set this; left set, a small move with the button still
    // down would start a drag.
    fPressed = false;
    fPanel->GridDblClick();
}

void TMyStringGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (fPanel->AcceptsDrag(TColumnListBox::DragSource(event->mimeData()), this))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMyStringGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (fPanel->AcceptsDrag(TColumnListBox::DragSource(event->mimeData()), this))
        event->acceptProposedAction();
    else
        event->ignore();
}

// A drop here takes the column out of the printed list. Where on the grid it lands does not
// matter, because each column already has its sorted row.
void TMyStringGrid::dropEvent(QDropEvent* event)
{
    QWidget* source = TColumnListBox::DragSource(event->mimeData());
    if (!fPanel->AcceptsDrag(source, this)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    fPanel->UsunZDrukowanych(false, 0);
    const QPoint pos = event->position().toPoint();
    fPanel->PrzeciaganieNadLista(source, this, pos.x(), pos.y());
}

TPanelPrintTableExt::TPanelPrintTableExt(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintTableMain(aOwner, aEditForKit, aPrintParam), fImageList(16, 16)
{
    resize(width(), 272);
    fListaWidocznych->resize(165, fListaWidocznych->height());
    fGrid = new TMyStringGrid(this, this);
    const int top = FirstLineHeight();
    // Leaves one line free above the grid and one below it for the check box. The width of 100 is
    // provisional until SetPositions.
    fGrid->setGeometry(0, top, 100, height() - 2 * top);
    connect(fGrid, &QTableWidget::currentCellChanged, this, [this](int row, int col) { CellSelected(row, col); });
    fListaWidocznych->setGeometry(0, fGrid->y(), 165, fGrid->height());
    fTylkoSuma = new QCheckBox(QStringLiteral("Drukuj tylko podsumowanie (tylko dla kolumn: Sumuj wg)"), this);
    fTylkoSuma->setGeometry(0, 256, std::max(290, fTylkoSuma->sizeHint().width()), fTylkoSuma->sizeHint().height());
    // Grows the panel when the check box reaches below it: at y 256 with a height of 20 it ends at
    // 276, so the height goes from 272 to 276.
    resize(width(), std::max(height(), fTylkoSuma->geometry().bottom() + 1));
    UlozPrzyciski(0, fGrid->y());
    const QImage printer = PrinterBitmap();
    fImageList.AddMasked(printer, printer.pixelColor(0, 15));
}

TPanelPrintTableExt::~TPanelPrintTableExt() = default;

// A row outside the sorted list, including -1, is simply not an amount row, so callers need no
// range check.
bool TPanelPrintTableExt::IsAmountRow(int aRow) const
{
    return aRow >= 0 && aRow < fListaColumnSorted.size() && fListaColumnSorted.at(aRow)->ColumnType == AmountKind;
}

void TPanelPrintTableExt::SetFocus()
{
    setFocus();
    fGrid->setFocus();
}

// Lays out list, buttons and grid from left to right with gaps of 5; the grid takes what remains
// up to aRight. With aLeft 0 the list covers pixels 0 to 164, so the buttons start at 164 + 1 + 5
// = 170.
void TPanelPrintTableExt::SetPositions(int aLeft, int aLine2, int aRight)
{
    TPanelPrintTableMain::SetPositions(aLeft, aLine2, aRight);
    fListaWidocznych->move(aLeft, fListaWidocznych->y());
    const int buttonsLeft = fListaWidocznych->geometry().right() + 1 + 5;
    UlozPrzyciski(buttonsLeft, fGrid->y());
    const int gridLeft = buttonsLeft + ButtonsWidth() + 5;
    fGrid->setGeometry(gridLeft, fGrid->y(), std::max(0, aRight - gridLeft), fGrid->height());
}

// Adds up the same widths and gaps that SetPositions uses, so the two must change together. Call
// it after SetToPanel, which may widen columns. Room for a vertical scroll bar is always counted,
// so its appearance does not cover the last column.
int TPanelPrintTableExt::NeededWidth() const
{
    const int grid = fGrid->horizontalHeader()->length() + 2 * fGrid->frameWidth()
                     + fGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fGrid);
    return std::max(fListaWidocznych->width() + 5 + ButtonsWidth() + 5 + grid, fTylkoSuma->width());
}

void TPanelPrintTableExt::SetToPanel()
{
    TPanelPrintTableMain::SetToPanel();
    const TPrintParamTable* param = TableParam();
    // These are plain pointers to objects owned by fListaColumn, so the list has to be rebuilt
    // whenever the columns are.
    fListaColumnSorted.clear();
    for (const auto& column : fListaColumn)
        fListaColumnSorted.append(column.get());
    // Stable, so columns with equal names keep the order they have in fListaColumn.
    std::stable_sort(fListaColumnSorted.begin(), fListaColumnSorted.end(), [](TParamColumn* a, TParamColumn* b) {
        return Global::vhAnsiCompareTxt(a->FullName, b->FullName, true) < 0;
    });
    // This removes the header items as well as the cells, so the captions have to be set again
    // afterwards.
    fGrid->clear();
    fGrid->setRowCount(int(fListaColumnSorted.size()));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Kolumna"), QStringLiteral("Opis drukowany"),
                                      QStringLiteral("Min(mm)"), QStringLiteral("Max(mm)"),
                                      QStringLiteral("Grupuj wg."), QStringLiteral("Sumuj wg.")});
    // A column is never narrower than its caption.
    for (int col = 0; col < fGrid->columnCount(); ++col)
        fGrid->setColumnWidth(col, std::max(fGrid->columnWidth(col), fGrid->horizontalHeader()->sectionSizeHint(col)));
    fWybrane.assign(fListaColumnSorted.size(), 0);
    fShownTitles.clear();
    for (int row = 0; row < fListaColumnSorted.size(); ++row) {
        const TParamColumn* column = fListaColumnSorted.at(row);
        fWybrane[row] = JestPoleNaLiscie(column->ConstName, param->ColumnOrder) ? 1 : 0;
        // Remembers the title exactly as shown, possibly shortened, so that GetFromPanel can tell
        // a user's edit from a cut made for display.
        fShownTitles << SkrocNazwe(column->UserName);
        fGrid->SetCells(ColKolumna, row, SkrocNazwe(column->FullName));
        fGrid->SetCells(ColOpis, row, fShownTitles.last());
        // Widths are shown and written back as whole millimetres: 12.5 appears as 12.
        fGrid->SetCells(ColMin, row, QString::number(column->MinWidth.Trunc()));
        fGrid->SetCells(ColMax, row, QString::number(column->MaxWidth.Trunc()));
        fGrid->SetCells(ColGrupuj, row, JestPoleNaLiscie(column->ConstName, param->ColumnGroup) ? Flag1 : Flag0);
        fGrid->SetCells(ColSumuj, row, JestPoleNaLiscie(column->ConstName, param->ColumnSum) ? Flag1 : Flag0);
    }
    fTylkoSuma->setChecked(param->OnlySummation);
    if (fGrid->rowCount() > 0)
        fGrid->setCurrentCell(0, 0);
}

void TPanelPrintTableExt::GetFromPanel()
{
    TPrintParamTable* param = TableParam();
    QString groups;
    QString sums;
    for (int row = 0; row < fListaColumnSorted.size(); ++row) {
        TParamColumn* column = fListaColumnSorted.at(row);
        const QString title = fGrid->Cells(ColOpis, row);
        // Only a changed title is written. Without this test an untouched long title would be
        // replaced by its shortened form.
        if (title != fShownTitles.value(row))
            column->UserName = title;
        column->MinWidth = Currency(int64_t(Global::StrToInt0(fGrid->Cells(ColMin, row))));
        column->MaxWidth = Currency(int64_t(Global::StrToInt0(fGrid->Cells(ColMax, row))));
        // Both lists are built in row order, so their names follow the sorting by full name and
        // not the order of printing.
        if (fGrid->Cells(ColGrupuj, row) == u"1")
            groups = Global::AppendWithSep(groups, column->ConstName, QStringLiteral(";"));
        if (fGrid->Cells(ColSumuj, row) == u"1")
            sums = Global::AppendWithSep(sums, column->ConstName, QStringLiteral(";"));
    }
    param->ColumnGroup = groups;
    param->ColumnSum = sums;
    param->OnlySummation = fTylkoSuma->isChecked();
    // The base class writes back last, when the column objects already hold their new titles and
    // widths.
    TPanelPrintTableMain::GetFromPanel();
}

// Keeps the text that KeyEscape puts back; it is taken anew each time another cell becomes
// current.
void TPanelPrintTableExt::CellSelected(int aRow, int aCol)
{
    fCellValueBeforeEdit = fGrid->Cells(aCol, aRow);
}

// A change in fWybrane alters no cell text, so the model signals nothing and the row must be
// repainted explicitly.
void TPanelPrintTableExt::RepaintRow(int aRow)
{
    for (int col = 0; col < fGrid->columnCount(); ++col)
        fGrid->update(fGrid->model()->index(aRow, col));
}

// A double click in any column but the first also ends here, so the column is checked again: on
// titles and widths nothing happens.
void TPanelPrintTableExt::KeySpace()
{
    const int row = fGrid->currentRow();
    const int col = fGrid->currentColumn();
    if (row < 0 || (col != ColGrupuj && col != ColSumuj) || (col == ColSumuj && IsAmountRow(row)))
        return;
    fGrid->SetCells(col, row, fGrid->Cells(col, row) == u"1" ? Flag0 : Flag1);
}

void TPanelPrintTableExt::KeyEscape()
{
    const int row = fGrid->currentRow();
    const int col = fGrid->currentColumn();
    if (row >= 0 && col >= ColOpis && col <= ColMax)
        fGrid->SetCells(col, row, fCellValueBeforeEdit);
}

void TPanelPrintTableExt::GridDblClick()
{
    const int row = fGrid->currentRow();
    if (row < 0)
        return;
    if (fGrid->currentColumn() != ColKolumna) {
        KeySpace();
        return;
    }
    if (!Wybrany(row)) {
        ZaznaczKolumne(false, 0);
        return;
    }
    // The printed list has its own order, so the item is found by comparing column pointers. It is
    // made current and selected before the removal, and the loop ends at once because the list has
    // changed.
    for (int i = 0; i < fListaWidocznych->count(); ++i)
        if (ColumnOf(fListaWidocznych->item(i)) == fListaColumnSorted.at(row)) {
            fListaWidocznych->setCurrentRow(i);
            fListaWidocznych->item(i)->setSelected(true);
            UsunZDrukowanych(false, 0);
            return;
        }
}

// The chosen test keeps a column from entering the printed list twice, whether it comes by button,
// double click or drag.
void TPanelPrintTableExt::ZaznaczKolumne(bool aAtPosition, int aPosition)
{
    const int row = fGrid->currentRow();
    if (row < 0 || Wybrany(row))
        return;
    DodajDoListy(fListaWidocznych, fListaColumnSorted.at(row), aAtPosition, aPosition);
    fWybrane[row] = 1;
    RepaintRow(row);
}

// The position is ignored: the column never left its grid row, so only its mark is cleared. A
// column not found in the grid is passed over.
void TPanelPrintTableExt::OdznaczKolumne(TParamColumn* aColumn, bool, int)
{
    const qsizetype row = fListaColumnSorted.indexOf(aColumn);
    if (row < 0)
        return;
    fWybrane[row] = 0;
    RepaintRow(int(row));
}

bool TPanelPrintTableExt::AcceptsDrag(QWidget* Source, QWidget* Target) const
{
    if (Target == fGrid)
        return Source == fListaWidocznych;
    return TPanelPrintTableMain::AcceptsDrag(Source, Target);
}

// The base class handles its own drags first; a drag from the grid then inserts the current row's
// column at the row under the pointer. With items 20 high and row 2 on top, Y = 45 gives 45 / 20 +
// 2 = row 4.
void TPanelPrintTableExt::PrzeciaganieNadLista(QWidget* Sender, QWidget* Target, int X, int Y)
{
    TPanelPrintTableMain::PrzeciaganieNadLista(Sender, Target, X, Y);
    if (Sender == fGrid && Target == fListaWidocznych)
        ZaznaczKolumne(true, fListaWidocznych->RowAt(Y));
}

TfPrintTableAdvanceParams::TfPrintTableAdvanceParams(QWidget* aOwner) : TcsEZForm(aOwner)
{
    setObjectName(QStringLiteral("fPrintTableAdvanceParams"));
    setWindowTitle(QStringLiteral("Ustawienie tabeli"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    P_Main = new QFrame(this);
    P_Main->setObjectName(QStringLiteral("P_Main"));
    P_Param = new QFrame(P_Main);
    P_Param->setObjectName(QStringLiteral("P_Param"));
    // The smallest size of the panel area; Run enlarges it when the columns or the check box need
    // more.
    P_Param->setFixedSize(751, 274);
    auto* main = new QVBoxLayout(P_Main);
    main->setContentsMargins(16, 15, 16, 6);
    main->addWidget(P_Param);
    P_Buttons = new QFrame(this);
    P_Buttons->setObjectName(QStringLiteral("P_Buttons"));
    BB_Zapisz = new TvhBitBtn(QStringLiteral("&Zapisz"), P_Buttons);
    BB_Zapisz->setObjectName(QStringLiteral("BB_Zapisz"));
    BB_Zapisz->SetGlyph(ButtonGlyph(true));
    BB_Anuluj = new TvhBitBtn(QStringLiteral("&Anuluj"), P_Buttons);
    BB_Anuluj->setObjectName(QStringLiteral("BB_Anuluj"));
    BB_Anuluj->SetGlyph(ButtonGlyph(false));
    auto* buttons = new QHBoxLayout(P_Buttons);
    buttons->setContentsMargins(8, 5, 11, 4);
    buttons->setSpacing(6);
    buttons->addStretch();
    for (TvhBitBtn* button : {BB_Zapisz, BB_Anuluj}) {
        button->setMinimumSize(75, 27);
        buttons->addWidget(button);
    }
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(P_Main, 1);
    window->addWidget(P_Buttons);
    // The window takes the size its panel asks for, and keeps it.
    window->setSizeConstraint(QLayout::SetFixedSize);
    connect(BB_Zapisz, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BB_Anuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Shows the window for aParam and returns true only after OK. The panel's contents are written
// back only in that case.
bool TfPrintTableAdvanceParams::Run(TPrintParamTable* aParam)
{
    fPanelPrintTableExt = new TPanelPrintTableExt(P_Param, false, aParam);
    // Sized in its own style and fonts before it shows, so that it opens centred.
    ensurePolished();
    // Must come before NeededWidth, because filling the grid settles the column widths. If they
    // need 800 pixels, the area becomes 800 wide; if 600, it stays at 751.
    fPanelPrintTableExt->SetToPanel();
    P_Param->setFixedSize(std::max(751, fPanelPrintTableExt->NeededWidth()),
                          std::max(274, fPanelPrintTableExt->height()));
    fPanelPrintTableExt->setGeometry(0, 0, P_Param->width(), fPanelPrintTableExt->height());
    fPanelPrintTableExt->SetPositions(0, 0, P_Param->width());
    // Applies the new fixed size to the window's layout now, not after it has been shown.
    layout()->activate();
    if (ShowModal() != mrOk)
        return false;
    fPanelPrintTableExt->GetFromPanel();
    delete fPanelPrintTableExt;
    // CanIntercept and showEvent test this pointer, so it must not keep the address of the deleted
    // panel.
    fPanelPrintTableExt = nullptr;
    return true;
}

// Answering false leaves the navigation keys to the grid. Before Run creates the panel there is no
// grid, and the base class decides alone.
bool TfPrintTableAdvanceParams::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    // The grid's in-place editor is the grid's as well: its arrows move between rows.
    const TMyStringGrid* grid = fPanelPrintTableExt ? fPanelPrintTableExt->Grid() : nullptr;
    if (grid && Ctrl && (Ctrl == grid || grid->isAncestorOf(Ctrl)))
        return false;
    return TcsEZForm::CanIntercept(KeyType, Ctrl);
}

// The window moves by the distance between the two centres, frame included: a screen centre at x
// 960 and a frame centre at x 500 shift it 460 pixels right. A disabled panel does not get the
// focus.
void TfPrintTableAdvanceParams::showEvent(QShowEvent* event)
{
    TcsEZForm::showEvent(event);
    // Its size is known only now: it follows its panel's columns.
    if (const QScreen* place = screen())
        move(place->availableGeometry().center() - frameGeometry().center() + pos());
    if (fPanelPrintTableExt && fPanelPrintTableExt->isEnabled())
        fPanelPrintTableExt->SetFocus();
}
