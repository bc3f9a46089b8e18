/*
 * Edits a list of window sets in a modal dialog: the sets on the left, the windows of the current
 * set on the right, the set's name above. Prepare fills fGroups with copies, and the editing and
 * deleting work on those. SelectRow is the centre: it stores the name of the set being left, moves
 * fLastRow and refills the window list and the name field. fLastRow is the index of the current
 * set in both fGroups and SG_Main, or -1 when there is none. Each filling measures the texts, fits
 * the grid and then spreads the columns, in that order.
 */
#include "shell/docking/fDockGroup.h"

#include "foundation/messages/komunikaty.h"
#include "shell/desktop/VclUtils.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QWhatsThis>

namespace {

// The current row in light blue with the highlight-text colour, the others in the grid's colour; the text
// in the cell shrunk by 2 pixels.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // The grid is found through the delegate's parent, so the delegate has to be created with
        // the table as its parent; with another parent no row is marked. The mark follows the
        // current row, not the selection.
        const auto* grid = qobject_cast<const QTableWidget*>(parent());
        const bool current = grid != nullptr && grid->currentRow() == aIndex.row();
        aPainter->fillRect(aOption.rect, current ? QColor(142, 192, 253) : aOption.palette.color(QPalette::Base));
        aPainter->setPen(aOption.palette.color(current ? QPalette::HighlightedText : QPalette::Text));
        aPainter->drawText(aOption.rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignVCenter,
                           aIndex.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
        // The 4 extra pixels match the 2 that paint takes off above and below the text: a font 15
        // high needs a row of at least 19.
        size.setHeight(std::max(size.height(), aOption.fontMetrics.height() + 1 + 3));
        return size;
    }
};

// The design's grids, and at least as many rows as shown there.
constexpr int GridWidth = 268;
constexpr int GridHeight = 250;
constexpr int VisibleRows = 7;
constexpr int CountWidth = 80;

int ScrollBarWidth(const QTableWidget* aGrid)
{
    return aGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, aGrid);
}

// The width the grid shows its columns in, a vertical scroll bar left out; known before the grid is shown.
int ViewWidth(const QTableWidget* aGrid)
{
    return aGrid->width() - 2 * aGrid->frameWidth() - ScrollBarWidth(aGrid);
}

// What a column's header and cells need, as the column fitting measures them.
int TextWidth(const QTableWidget* aGrid, int aColumn)
{
    int widest = aGrid->horizontalHeader()->sectionSizeHint(aColumn);
    const QFontMetrics metrics(aGrid->font());
    for (int row = 0; row < aGrid->rowCount(); ++row) {
        // The factor 1.25 is the one AutoSizeStringGrid uses, so the grid is fitted to the width
        // that call will ask for: a text of 100 pixels counts as 125. Cells without an item are
        // skipped.
        if (const QTableWidgetItem* cell = aGrid->item(row, aColumn))
            widest = std::max(widest, static_cast<int>(metrics.horizontalAdvance(cell->text()) * 1.25));
    }
    return widest;
}

QTableWidget* Grid(QWidget* aParent, const char* aName, const QStringList& aHeader)
{
    // Starts with one row, the least the filling methods leave, so an empty list still shows a
    // line.
    auto* grid = new QTableWidget(1, static_cast<int>(aHeader.size()), aParent);
    grid->setObjectName(QLatin1String(aName));
    grid->setHorizontalHeaderLabels(aHeader);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new TRowDelegate(grid));
    return grid;
}

void SetCell(QTableWidget* aGrid, int aRow, int aColumn, const QString& aText)
{
    // An existing item is reused; a new one belongs to the table once it is set.
    if (QTableWidgetItem* item = aGrid->item(aRow, aColumn))
        item->setText(aText);
    else
        aGrid->setItem(aRow, aColumn, new QTableWidgetItem(aText));
}

} // namespace

TfDockGroup::TfDockGroup(QWidget* aParent) : TXPForm(aParent)
{
    setObjectName(QStringLiteral("fDockGroup"));
    setWindowTitle(QStringLiteral("Zestawy okien"));
    SG_Main = Grid(this, "SG_Main", {QStringLiteral("Zestaw"), QStringLiteral("Liczba okien")});
    SG_Wnds = Grid(this, "SG_Wnds", {QStringLiteral("Okno")});
    LE_Name = new QLineEdit(this);
    LE_Name->setObjectName(QStringLiteral("LE_Name"));
    BB_DelGroup = new QToolButton(this);
    BB_DelGroup->setToolTip(QStringLiteral("Usuń (F8)"));
    BB_DelWindow = new QToolButton(this);
    BB_DelWindow->setToolTip(QStringLiteral("Usuń (F8)"));
    // The lists' own delete picture: a button with only a hint would be a blank square.
    for (QToolButton* usun : {BB_DelGroup, BB_DelWindow})
        usun->setIcon(QIcon(QStringLiteral(":/buttons/BTN_F8.png")));
    BB_Zapisz = new QPushButton(QStringLiteral("&Zapisz"), this);
    BB_Anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    BB_Pomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    BB_Tlumacz = new QPushButton(this);
    BB_Tlumacz->hide();

    auto* layout = new QGridLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Nazwa "), this));
    name->addWidget(LE_Name);
    layout->addLayout(name, 0, 0, 1, 2);
    layout->addWidget(SG_Main, 1, 0);
    layout->addWidget(SG_Wnds, 1, 1);
    layout->addWidget(BB_DelGroup, 2, 0, Qt::AlignLeft);
    layout->addWidget(BB_DelWindow, 2, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {BB_Tlumacz, BB_Zapisz, BB_Anuluj, BB_Pomoc})
        buttons->addWidget(button);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // A fixed size, the one its texts and grids need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // FitGrid activates the form's layout, so it can run only after the layout has been created
    // above.
    for (QTableWidget* grid : {SG_Main, SG_Wnds})
        FitGrid(grid);

    // Typing changes only the list's cell; SelectRow later copies the cell into the set. With no
    // current row the text goes to row 0.
    connect(LE_Name, &QLineEdit::textChanged, this, [this](const QString& aText) {
        SetCell(SG_Main, std::max(0, SG_Main->currentRow()), 0, aText);
    });
    connect(SG_Main, &QTableWidget::cellClicked, this, [this](int aRow, int) { SelectRow(aRow); });
    connect(BB_DelGroup, &QToolButton::clicked, this, &TfDockGroup::DeleteGroup);
    connect(BB_DelWindow, &QToolButton::clicked, this, &TfDockGroup::DeleteWindow);
    connect(BB_Zapisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(BB_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(BB_Pomoc, &QPushButton::clicked, this, [this] {
        QWhatsThis::showText(mapToGlobal(BB_Pomoc->pos()),
                             whatsThis().isEmpty() ? QStringLiteral("1_oProgramie") : whatsThis(), this);
    });
}

// An empty aGroups means the tab set's own groups, and aTabSet must not be null then; Run checks
// this before calling.
void TfDockGroup::Prepare(TvhDockTabSet* aTabSet, const TvhDockGroups& aGroups)
{
    fTabSet = aTabSet;
    fGroups.clear();
    for (const auto& group : aGroups.empty() ? aTabSet->Groups() : aGroups)
        fGroups.push_back(TvhDockGroup::Copy(*group));
    // The old index belongs to the previous list. It is dropped before SelectRow, which would
    // otherwise write a name back through it.
    fLastRow = -1;
    FillMain();
    SelectRow(ValidGroup(0) ? 0 : -1);
}

bool TfDockGroup::Run(TvhDockTabSet* aTabSet, const TvhDockGroups& aGroups)
{
    if (aTabSet == nullptr)
        return false;
    // The sets are filled before the dialog is shown, so the width below is measured on the real
    // texts.
    Prepare(aTabSet, aGroups);
    SG_Wnds->horizontalHeader()->setDefaultSectionSize(std::max(TextWidth(SG_Wnds, 0), SG_Wnds->width() - 4));
    return exec() == QDialog::Accepted;
}

void TfDockGroup::FillMain()
{
    SG_Main->setRowCount(std::max<int>(1, static_cast<int>(fGroups.size())));
    for (int row = 0; row < static_cast<int>(fGroups.size()); ++row) {
        SetCell(SG_Main, row, 0, fGroups[row]->Name);
        SetCell(SG_Main, row, 1, QString::number(fGroups[row]->ActionList.size()));
    }
    // Row 0 stays when there are no sets and may still hold the texts of a deleted one, so it is
    // blanked.
    if (fGroups.empty()) {
        SetCell(SG_Main, 0, 0, QString());
        SetCell(SG_Main, 0, 1, QString());
    }
    // The count column is at least 80 wide, or as wide as its header needs if that is more.
    const int count = std::max(CountWidth, SG_Main->horizontalHeader()->sectionSizeHint(1));
    SG_Main->setColumnWidth(1, count);
    SG_Main->setColumnWidth(0, TextWidth(SG_Main, 0));
    // Fitting may widen the grid, so it comes before ViewWidth is read for the name column.
    FitGrid(SG_Main);
    // The name column takes what is left beside the count column and a spare tenth of it: with a
    // view of 250 and a count column of 80 it gets 250 - 80 - 8 = 162, unless its text needs more.
    SG_Main->setColumnWidth(0, std::max(SG_Main->columnWidth(0), ViewWidth(SG_Main) - count - count / 10));
    TVclUtils::AutoSizeStringGrid(SG_Main);
}

void TfDockGroup::FillWindows()
{
    // Without a current set the count is 0, so the loop below is not entered and the null group is
    // never read.
    const TvhDockGroup* group = ValidGroup(fLastRow) ? fGroups[fLastRow].get() : nullptr;
    const int count = group != nullptr ? static_cast<int>(group->ActionList.size()) : 0;
    SG_Wnds->setRowCount(std::max(1, count));
    // The captions come from the actions of the first action list found under the main window. If
    // there is none, the rows are still counted but get no caption.
    QObject* actions = TVclUtils::FindComponentByAncestorClassName(vhDockingUtils::MainWindow(), true,
                                                                   QStringLiteral("TActionList"));
    for (int row = 0; row < count; ++row) {
        if (actions == nullptr)
            continue;
        for (QAction* action : actions->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
            // The set stores object names of actions, compared without regard to case; the user
            // sees the text of the first action that matches.
            if (action->objectName().compare(group->ActionList[row], Qt::CaseInsensitive) == 0) {
                SetCell(SG_Wnds, row, 0, action->text());
                break;
            }
        }
    }
    // Same order as in FillMain: measure the text, let the grid grow to it, then stretch the only
    // column over the view.
    SG_Wnds->setColumnWidth(0, TextWidth(SG_Wnds, 0));
    FitGrid(SG_Wnds);
    SG_Wnds->setColumnWidth(0, std::max(SG_Wnds->columnWidth(0), ViewWidth(SG_Wnds)));
    TVclUtils::AutoSizeStringGrid(SG_Wnds);
}

void TfDockGroup::FitGrid(QTableWidget* aGrid)
{
    int columns = 0;
    for (int column = 0; column < aGrid->columnCount(); ++column)
        columns += aGrid->columnWidth(column);
    const QHeaderView* header = aGrid->horizontalHeader();
    const int rowHeight = std::max(aGrid->verticalHeader()->defaultSectionSize(), aGrid->fontMetrics().height() + 4);
    const int frame = 2 * aGrid->frameWidth();
    // A tenth of the columns' width to spare beside them, as the design leaves beside the count column.
    aGrid->setMinimumSize(std::max(GridWidth, columns + columns / 10 + frame + ScrollBarWidth(aGrid)),
                          std::max(GridHeight, header->sizeHint().height() + VisibleRows * rowHeight + frame));
    // Applies the new minimum at once, so that callers reading the grid's width next get the
    // fitted one.
    layout()->activate();
}

void TfDockGroup::SelectRow(int aRow)
{
    // The name typed so far is in the cell of the row being left, so it is saved before fLastRow
    // moves on.
    if (ValidGroup(fLastRow) && SG_Main->item(fLastRow, 0) != nullptr)
        fGroups[fLastRow]->Name = SG_Main->item(fLastRow, 0)->text();
    // An invalid row becomes -1, which empties the name field and makes it read-only below.
    fLastRow = ValidGroup(aRow) ? aRow : -1;
    if (fLastRow >= 0)
        SG_Main->setCurrentCell(fLastRow, 0);
    FillWindows();
    // Filling the field is not an edit; unblocked, textChanged would write the text back into a
    // list cell.
    const QSignalBlocker quiet(LE_Name);
    LE_Name->setText(fLastRow >= 0 ? fGroups[fLastRow]->Name : QString());
    LE_Name->setReadOnly(fLastRow < 0);
}

void TfDockGroup::DeleteGroup()
{
    // The question is asked only when there is a set to delete.
    if (!ValidGroup(fLastRow) || !Pytanie(QStringLiteral("Na pewno usunąć ten zestaw okien?")))
        return;
    fGroups.erase(fGroups.begin() + fLastRow);
    // After the erase the same index names the next set: with A, B, C and index 1, it would now
    // mean C. It is cleared before SelectRow can store a name through it.
    fLastRow = -1;
    FillMain();
    SelectRow(ValidGroup(0) ? 0 : -1);
}

void TfDockGroup::DeleteWindow()
{
    if (!ValidGroup(fLastRow))
        return;
    TvhDockGroup* group = fGroups[fLastRow].get();
    const int row = SG_Wnds->currentRow();
    // With no windows the grid still has row 0; 0 >= 0 ends here, before the question.
    if (row < 0 || row >= group->ActionList.size()
        || !Pytanie(QStringLiteral("Na pewno usunąć to okno? Spowoduje to utratę informacji dotyczących "
                                   "umiejscowienia i wielkości.")))
        return;
    group->ActionList.removeAt(row);
    // IdList runs parallel to ActionList but may be shorter. Removing the same index keeps the
    // later ids beside their windows.
    if (row < group->IdList.size())
        group->IdList.removeAt(row);
    // FillWindows writes a cell only for an action it finds. After the last window is removed, the
    // one remaining row would otherwise keep its caption.
    SG_Wnds->clearContents();
    FillWindows();
    // Only the count cell is updated. FillMain would write the stored names over the list and lose
    // a name that has been typed but not yet saved by SelectRow.
    SetCell(SG_Main, fLastRow, 1, QString::number(group->ActionList.size()));
}
