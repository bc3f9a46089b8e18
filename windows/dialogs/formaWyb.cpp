/*
 * Shows a modal table of text rows and reports which one the user picked. The caller sets the
 * columns with UstawQwyb, adds rows with Add, then calls RunNr or RunSt, which both go through
 * Show to size the window and wait for an answer. A titles row, when there is one, takes table row
 * 0 and is counted in FrowCount, so row numbers and sizes include it. The OK button and a double
 * click end the dialog with the same result.
 */
#include "windows/dialogs/formaWyb.h"

#include "foundation/forms/ModalResult.h"
#include "platform/rtl/Exception.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// Lines between the columns only, none between the rows.
class TColumnLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class draws the cell first, so the line along the right edge lies on top of it.
    // Saving and restoring the painter keeps the changed pen out of the cells drawn next.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TformaWyb::TformaWyb(QWidget* Aowner, const QString& tytul, int x, int y, const QString&)
    : TXPForm(Aowner), Fx(x), Fy(y)
{
    setWindowTitle(tytul.isEmpty() ? QStringLiteral("Wybór") : tytul);
    resize(264, 281);
    SG = new QTableWidget(this);
    SG->setGeometry(0, 0, 264, 248);
    SG->horizontalHeader()->hide();
    SG->horizontalHeader()->setSectionsClickable(false);
    SG->horizontalHeader()->setHighlightSections(false);
    SG->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SG->verticalHeader()->hide();
    SG->verticalHeader()->setDefaultSectionSize(18);
    SG->setShowGrid(false);
    SG->setItemDelegate(new TColumnLinesDelegate(SG));
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    SG->setFont(font);
    BBok = new QPushButton(QStringLiteral("OK"), this);
    BBok->resize(75, 25);
    BBok->setDefault(true);
    BBanuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    BBanuluj->resize(75, 25);
    // Without auto-default this button does not become the default one on focus, so Enter keeps
    // meaning OK.
    BBanuluj->setAutoDefault(false);
    connect(BBok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(SG, &QTableWidget::cellDoubleClicked, this, [this] { SGDblClick(); });
}

void TformaWyb::UstawQwyb(const QStringList& nazwy, const QList<int>& dlugosci)
{
    // The loop below indexes both lists with one counter, so they must be equally long.
    if (nazwy.size() != dlugosci.size())
        throw Exception(QStringLiteral("Błąd wywołania procedury wyboru."));
    Fnaglowek = nazwy.isEmpty() || nazwy.first() != QLatin1String("bn");
    // Counts the titles as a row: with a header the first Add fills row 1, without one it fills
    // row 0.
    FrowCount = Fnaglowek ? 1 : 0;
    SG->setColumnCount(int(nazwy.size()));
    // Row 0 must exist even without a header, as the loop writes the names there. The first Add
    // then replaces them, and Show drops the row if nothing was added.
    SG->setRowCount(std::max(1, FrowCount));
    for (int i = 0; i < nazwy.size(); ++i) {
        SG->setItem(0, i, new QTableWidgetItem(nazwy[i]));
        SG->setColumnWidth(i, dlugosci[i]);
    }
}

void TformaWyb::Add(const QStringList& pozycja)
{
    // The column count comes from UstawQwyb, so that call has to come before the first Add.
    if (pozycja.size() != SG->columnCount())
        throw Exception(QStringLiteral("Błąd dodania pozycji w procedurze wyboru."));
    ++FrowCount;
    SG->setRowCount(FrowCount);
    for (int i = 0; i < pozycja.size(); ++i)
        SG->setItem(FrowCount - 1, i, new QTableWidgetItem(pozycja[i]));
}

int TformaWyb::Show()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (Fx != 0 || Fy != 0)
        move(Fx, Fy);
    // Adds one pixel per column for its line and 4 for the edges: columns of 50 and 150 give 4 +
    // 51 + 151 = 206.
    int clientWidth = 4;
    for (int i = 0; i < SG->columnCount(); ++i)
        clientWidth += SG->columnWidth(i) + 1;
    const int rowHeight = SG->verticalHeader()->defaultSectionSize();
    // The table may fill about half the screen: 1080 pixels and rows of 18 give a limit of 30.
    // With 31 rows the grid is 30 * 19 + 3 = 573 high and gets a scroll bar with 18 more pixels of
    // width; with 10 rows it is 193 high and has none.
    const int limit = screen.height() / rowHeight / 2;
    int gridHeight = 0;
    if (limit < FrowCount) {
        gridHeight = limit * (rowHeight + 1) + 3;
        clientWidth += 18;
        SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        gridHeight = FrowCount * (rowHeight + 1) + 3;
        SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    SG->setRowCount(FrowCount);
    SG->setGeometry(0, 0, clientWidth, gridHeight);
    const int clientHeight = gridHeight + 35;
    resize(clientWidth, clientHeight);
    // The two buttons stand 5 pixels either side of the middle, in the 35-pixel strip left under
    // the grid.
    BBok->move(clientWidth / 2 - BBok->width() - 5, clientHeight - BBok->height() - 5);
    BBanuluj->move(clientWidth / 2 + 5, clientHeight - BBanuluj->height() - 5);
    // The header row keeps its place as row 0, so that the first item is row 1, but is shown by the
    // title bar above the rows: it neither scrolls nor takes the cursor.
    SG->horizontalHeader()->setVisible(Fnaglowek);
    if (Fnaglowek && SG->rowCount() > 0) {
        QStringList titles;
        for (int i = 0; i < SG->columnCount(); ++i)
            titles << (SG->item(0, i) != nullptr ? SG->item(0, i)->text() : QString());
        SG->setHorizontalHeaderLabels(titles);
        SG->horizontalHeader()->setFixedHeight(rowHeight + 1);
        SG->setRowHidden(0, true);
        // A current row below 1 is either no row (-1) or the hidden titles row, so the cursor goes
        // to the first item. A row already chosen stays current.
        if (SG->currentRow() < 1 && FrowCount > 1)
            SG->setCurrentCell(1, 0);
    } else if (SG->currentRow() < 0 && FrowCount > 0) {
        SG->setCurrentCell(0, 0);
    }
    // Centring waits until here because it uses the window's final size. A position with one zero,
    // such as 0, 50, is not centred.
    if (Fx == 0 && Fy == 0)
        move(screen.center() - rect().center());
    return ShowModal();
}

// Confirming with no current row also gives -1, the same answer as cancelling.
int TformaWyb::RunNr() { return Show() == mrOk ? SG->currentRow() : -1; }

QString TformaWyb::RunSt()
{
    if (Show() != mrOk)
        return {};
    // With no current row there is no item either, and the result is the empty text.
    const auto* item = SG->item(SG->currentRow(), 0);
    return item != nullptr ? item->text() : QString();
}

void TformaWyb::SGDblClick() { done(mrOk); }
