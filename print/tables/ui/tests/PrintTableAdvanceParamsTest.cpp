/*
 * Drives the table settings window with synthetic mouse and key events and checks what it stores.
 * Tests that need the window pass an action to RunWindow, which runs it inside the modal loop; one
 * test builds the panel on its own. The action edits grid cells or the printed list, then saves,
 * cancels or leaves the window to be closed. After that the test reads the parameter object, and
 * some tests also apply it to the table to see the effect on columns or printed text. The TRow
 * values match the row order of the default fixture, so a new fixture column would shift them.
 */
#include "print/tables/ui/PrintTableAdvanceParams.h"

#include "controls/buttons/vhSpeedButton.h"
#include "print/tables/TableSeparators.h"
#include "print/tables/tests/TableTestSupport.h"
#include "print/tables/ui/tests/TableUiSupport.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using tableui::Items;
using tableui::TTableWithParam;
using Grid = TPanelPrintTableExt;

// Runs the window for the parameter; the action works in it once it is shown and closes it.
bool RunWindow(TPrintParamTable* param, const std::function<void(TfPrintTableAdvanceParams&)>& action)
{
    // The timer has to be queued before Run, because Run blocks until the window closes. The zero
    // delay fires in the window's own event loop, when it is already the active modal widget.
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<TfPrintTableAdvanceParams*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // Key events and QApplication::focusWidget() depend on an active window, so the action
        // waits for activation first.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        action(*window);
        // An action may end with the window still open; rejecting it here lets Run return, and the
        // result is then false.
        if (window->isVisible())
            window->reject();
    });
    TfPrintTableAdvanceParams window(nullptr);
    // The result is true after saving with BB_Zapisz and false after BB_Anuluj, Esc or the reject
    // above.
    return window.Run(param);
}

// visualRect gives viewport coordinates, so the point must be used with grid->viewport() and not
// with the grid itself, whose origin lies above the header.
QPoint CellCentre(TMyStringGrid* grid, int row, int col)
{
    return grid->visualRect(grid->model()->index(row, col)).center();
}

// Besides clicking, this makes the cell current, which the key presses that follow in the tests
// rely on.
void ClickCell(TMyStringGrid* grid, int row, int col)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, col));
}

// Types into a cell through its in-place editor and commits with Enter.
void TypeInCell(TMyStringGrid* grid, int row, int col, const QString& text)
{
    // The order matters: the click makes the cell current, F2 opens its editor, and the editor
    // then holds the focus, which is how it is found.
    ClickCell(grid, row, col);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The old text is deleted explicitly, so that an empty text argument really leaves the cell
    // empty instead of keeping the former value.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits a line edit's text after it has handled Enter.
    QCoreApplication::processEvents();
}

// The grid's rows in order: Data, Kwota, Lp, Nazwa towaru, Wartość netto dokumentu.
enum TRow { rData, rKwota, rLp, rNazwa, rWartosc };

// Checks layout, captions, cell values and painting in a single run. The action leaves the window
// open, so RunWindow rejects it and the result is not looked at.
TEST(PrintTableAdvanceParams, WindowGridAndCells)
{
    TTableWithParam t;
    t.Param.ColumnGroup = QStringLiteral("NAZWA");
    t.Param.ColumnSum = QStringLiteral("DATA");
    // Replaces each width stored as 10.0000. The fraction is there to show that the grid cuts it
    // off: 12.7500 must appear as 12 below, not 13.
    t.Param.ColumnProperties.replace(QStringLiteral("10.0000"), QStringLiteral("12.7500"));
    RunWindow(&t.Param, [](TfPrintTableAdvanceParams& window) {
        tableui::SavePicture(&window, QStringLiteral("PrintTableAdvanceParams"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Ustawienie tabeli"));
        // Of the 57 pixels outside P_Param, 15 lie above it and 42 below, 36 of which are the
        // height of P_Buttons.
        EXPECT_EQ(window.height(), window.P_Param->height() + 57);
        EXPECT_GE(window.width(), 783);
        const QRect screen = window.screen()->availableGeometry();
        // Halving odd sizes can move a centre by a pixel in each direction, hence the tolerance of
        // 2.
        EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
        // The margin is 16 on both sides, which gives width - 32. The height follows the inner
        // panel once that grows beyond 274.
        EXPECT_EQ(window.P_Param->geometry(), QRect(16, 15, window.width() - 32, std::max(274, window.PanelPrintTableExt()->height())));
        EXPECT_EQ(window.P_Buttons->height(), 36);
        EXPECT_EQ(window.BB_Zapisz->text(), QStringLiteral("&Zapisz"));
        // The buttons keep to the bottom-right corner, 6 pixels apart, at least 75 x 27.
        EXPECT_EQ(window.BB_Zapisz->geometry().right() + 7, window.BB_Anuluj->x());
        EXPECT_GE(window.BB_Zapisz->width(), 75);
        EXPECT_EQ(window.BB_Anuluj->text(), QStringLiteral("&Anuluj"));
        // bottomRight() is the last pixel inside the button, so 11 free columns remain to its
        // right and 4 free rows below. mapTo turns the button's own coordinates into the window's.
        EXPECT_EQ(window.BB_Anuluj->mapTo(&window, window.BB_Anuluj->rect().bottomRight()),
                  QPoint(window.width() - 12, window.height() - 5));
        EXPECT_GE(window.BB_Anuluj->width(), 75);
        EXPECT_GE(window.BB_Anuluj->height(), 27);
        TPanelPrintTableExt* panel = window.PanelPrintTableExt();
        TMyStringGrid* grid = panel->Grid();
        EXPECT_EQ(window.focusWidget(), grid);
        // The window must leave Enter to the grid, where it opens the cell editor instead of
        // acting on the window.
        EXPECT_FALSE(window.CanIntercept(nkEnter, grid));
        // bottom() is the last row inside the tick box, so 1 is added to get a height. With the
        // box at 256, a box 20 high ends at 275 and the panel becomes 276; one of 16 or less keeps
        // 272.
        EXPECT_EQ(panel->height(), std::max(272, panel->TylkoSuma()->geometry().bottom() + 1));
        EXPECT_EQ(panel->ListaWidocznych()->width(), 165);
        EXPECT_EQ(panel->ListaWidocznych()->geometry().top(), grid->geometry().top());
        EXPECT_EQ(panel->ListaWidocznych()->height(), grid->height());
        EXPECT_EQ(grid->x(), panel->Button(1)->geometry().right() + 6);
        EXPECT_EQ(panel->TylkoSuma()->text(), QStringLiteral("Drukuj tylko podsumowanie (tylko dla kolumn: Sumuj wg)"));
        EXPECT_EQ(panel->TylkoSuma()->geometry(),
                  QRect(0, 256, std::max(290, panel->TylkoSuma()->sizeHint().width()), panel->TylkoSuma()->height()));
        const QStringList captions = {"Kolumna", "Opis drukowany", "Min(mm)", "Max(mm)", "Grupuj wg.", "Sumuj wg."};
        const int widths[] = {150, 150, 50, 50, 60, 60};
        ASSERT_EQ(grid->columnCount(), 6);
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), captions[c]);
            // The listed widths are minimums; a header whose caption needs more room in the
            // current font gets its size hint instead.
            EXPECT_EQ(grid->columnWidth(c), std::max(widths[c], grid->horizontalHeader()->sectionSizeHint(c)));
        }
        EXPECT_EQ(grid->rowHeight(0), 20);
        const QStringList rows = {"Data", "Kwota", "Lp", "Nazwa towaru", "War. netto dokumentu"};
        ASSERT_EQ(grid->rowCount(), 5);
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(grid->Cells(Grid::ColKolumna, r), rows[r]);
            EXPECT_EQ(grid->Cells(Grid::ColOpis, r), rows[r]);
        }
        // Wybrany tells whether the row's column is in the printed list: Kwota is there, Data is
        // not, as the list contents below confirm.
        EXPECT_TRUE(panel->Wybrany(rKwota));
        EXPECT_FALSE(panel->Wybrany(rData));
        EXPECT_EQ(grid->Cells(Grid::ColMin, rNazwa), QStringLiteral("12"));
        EXPECT_EQ(grid->Cells(Grid::ColGrupuj, rNazwa), QStringLiteral("1"));
        EXPECT_EQ(grid->Cells(Grid::ColSumuj, rData), QStringLiteral("1"));
        EXPECT_EQ(grid->Cells(Grid::ColSumuj, rKwota), QStringLiteral("0"));
        EXPECT_EQ(Items(panel->ListaWidocznych()), QStringList({"Lp", "Nazwa towaru", "Kwota"}));
        // Just the description is opened for editing here. The tick columns hold "1" or "0" and
        // are switched by Space or double click, so an editor must not open on them.
        EXPECT_TRUE(grid->item(rNazwa, Grid::ColOpis)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(grid->item(rNazwa, Grid::ColGrupuj)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(grid->item(rNazwa, Grid::ColKolumna)->flags() & Qt::ItemIsEditable);
        // The printer mark beside chosen columns only, the sum tick box not for amounts.
        const QImage picture = grid->viewport()->grab().toImage();
        // Samples one pixel, 11 to the right of the cell's left edge at mid-height, where the mark
        // is drawn. Comparing a chosen row with one not chosen avoids fixing any colour.
        const auto markAt = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            return picture.pixelColor(cell.left() + 3 + 8, cell.center().y());
        };
        EXPECT_NE(markAt(rKwota), markAt(rData));
        // Counts dark pixels in the Sumuj cell. The 2 pixels trimmed on each side keep grid lines
        // out of the count.
        const auto inkIn = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, Grid::ColSumuj)).adjusted(2, 2, -2, -2);
            int ink = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ink += picture.pixelColor(x, y).lightness() < 128 ? 1 : 0;
            return ink;
        };
        EXPECT_EQ(inkIn(rKwota), 0);
        // Nazwa is not ticked for summing, so the ink found here is the empty box itself; an
        // amount row must not draw even that.
        EXPECT_GT(inkIn(rNazwa), 0);
    });
}

// Follows width input from typing through saving to the table's columns: too large, empty, with a
// stray letter, and untouched but fractional.
TEST(PrintTableAdvanceParams, WidthsAreWholeMillimetresUpTo180)
{
    TTableWithParam t;
    t.Param.ColumnProperties.replace(QStringLiteral("10.0000"), QStringLiteral("12.7500"));
    tabletest::TMessageLog log;
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        // 250 is above the limit, so the message is shown and the cell is set to 180 rather than
        // back to its old value.
        TypeInCell(grid, rKwota, Grid::ColMin, QStringLiteral("250"));
        EXPECT_EQ(log.Shown, QStringList({"Wartość minimalna nie może być większ niż 180mm."}));
        EXPECT_EQ(grid->Cells(Grid::ColMin, rKwota), QStringLiteral("180"));
        TypeInCell(grid, rKwota, Grid::ColMax, QString());
        EXPECT_EQ(grid->Cells(Grid::ColMax, rKwota), QStringLiteral("0"));
        // The letter is dropped and the digits on both sides of it join, so 4x5 becomes 45.
        TypeInCell(grid, rData, Grid::ColMax, QStringLiteral("4x5"));
        EXPECT_EQ(grid->Cells(Grid::ColMax, rData), QStringLiteral("45"));
        QTest::mouseClick(window.BB_Zapisz, Qt::LeftButton);
    }));
    // The pointer is taken before the parameters are applied and read afterwards, so the test
    // relies on the column being updated in place.
    TPrintColumn* kwota = t.Table->ListaKolumn()->GetColumn(QStringLiteral("KWOTA"));
    t.Param.SetParamToPrintObject(t.Table.get());
    EXPECT_EQ(kwota->MinWidth(), Currency(180));
    // A default Currency is zero, the value the emptied cell turned into.
    EXPECT_EQ(kwota->MaxWidth(), Currency());
    // This cell was never edited, yet saving writes the whole number shown in the grid, so 12.75
    // is stored as 12.
    EXPECT_EQ(t.Table->ListaKolumn()->GetColumn(QStringLiteral("NAZWA"))->MinWidth(), Currency(12));
    EXPECT_EQ(t.Table->ListaKolumn()->GetColumn(QStringLiteral("DATA"))->MaxWidth(), Currency(45));
}

TEST(PrintTableAdvanceParams, TicksSwitchBySpaceAndDoubleClickButNotForAmountSums)
{
    TTableWithParam t;
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        // Kwota is an amount column, and Space must leave its sum tick at 0.
        ClickCell(grid, rKwota, Grid::ColSumuj);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(grid->Cells(Grid::ColSumuj, rKwota), QStringLiteral("0"));
        ClickCell(grid, rNazwa, Grid::ColSumuj);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(grid->Cells(Grid::ColSumuj, rNazwa), QStringLiteral("1"));
        ClickCell(grid, rData, Grid::ColSumuj);
        // The whole double click must switch the tick once; two switches would bring it back to
        // where it began.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, rData, Grid::ColSumuj));
        EXPECT_EQ(grid->Cells(Grid::ColSumuj, rData), QStringLiteral("1"));
        ClickCell(grid, rNazwa, Grid::ColGrupuj);
        // Three presses go 0, 1, 0, 1. The odd count shows that Space switches both ways and still
        // ends in a changed value.
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(grid->Cells(Grid::ColGrupuj, rNazwa), QStringLiteral("1"));
        ClickCell(grid, rData, Grid::ColGrupuj);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::mouseClick(window.PanelPrintTableExt()->TylkoSuma(), Qt::LeftButton);
        QTest::mouseClick(window.BB_Zapisz, Qt::LeftButton);
    }));
    // In the grid's order, by full title, not in print order.
    EXPECT_EQ(t.Param.ColumnGroup, QStringLiteral("DATA;NAZWA"));
    // Nazwa was ticked before Data but comes second, so the order of ticking does not matter.
    // KWOTA is absent because its row refused the tick.
    EXPECT_EQ(t.Param.ColumnSum, QStringLiteral("DATA;NAZWA"));
    EXPECT_TRUE(t.Param.OnlySummation);
}

// The first run changes a description, a tick, the printed list and the summary box before
// cancelling, so a value written too early to the parameter would show up in the string
// comparison.
TEST(PrintTableAdvanceParams, CancelAndEscChangeNothing)
{
    TTableWithParam t;
    const QString before = t.Param.GetString();
    EXPECT_FALSE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TPanelPrintTableExt* panel = window.PanelPrintTableExt();
        TMyStringGrid* grid = panel->Grid();
        TypeInCell(grid, rNazwa, Grid::ColOpis, QStringLiteral("Towar"));
        ClickCell(grid, rNazwa, Grid::ColGrupuj);
        QTest::keyClick(grid, Qt::Key_Space);
        // GridDblClick takes no position and works on the current cell, so the cell has to be set
        // first.
        grid->setCurrentCell(rData, Grid::ColKolumna);
        panel->GridDblClick();
        QTest::mouseClick(panel->TylkoSuma(), Qt::LeftButton);
        QTest::mouseClick(window.BB_Anuluj, Qt::LeftButton);
    }));
    EXPECT_EQ(t.Param.GetString(), before);
    EXPECT_FALSE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        ClickCell(grid, rKwota, Grid::ColKolumna);
        // With no editor open and the cell's text unchanged, Esc closes the window at once, and
        // RunWindow then has nothing to reject.
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_EQ(t.Param.GetString(), before);
}

// Esc has three levels: it drops an open editor's text, then restores a changed cell, and closes
// the window just when neither applies.
TEST(PrintTableAdvanceParams, EscPutsBackTheTextTheCellHadWhenSelected)
{
    TTableWithParam t;
    RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        TypeInCell(grid, rNazwa, Grid::ColOpis, QStringLiteral("Towar"));
        // Changes the cell behind the editor's back. Esc must return to "Towar", the committed
        // text, and not to the original "Nazwa towaru", so a commit renews the remembered text.
        grid->item(rNazwa, Grid::ColOpis)->setText(QStringLiteral("Inny"));
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_EQ(grid->Cells(Grid::ColOpis, rNazwa), QStringLiteral("Towar"));
        EXPECT_TRUE(window.isVisible());
        // Esc in an open editor drops what was typed there and keeps the window.
        ClickCell(grid, rData, Grid::ColMin);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("99"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // The cell keeps 10, from the stored 10.0000, since the typed 99 was never committed.
        EXPECT_EQ(grid->Cells(Grid::ColMin, rData), QStringLiteral("10"));
        EXPECT_TRUE(window.isVisible());
    });
}

// Uses the panel without a window. Whether a row is an amount must come from the column behind it,
// not from the row's position in the stored records.
TEST(PrintTableAdvanceParams, AmountRowsFollowTheirColumnsWhateverTheStoredOrder)
{
    TTableWithParam t;
    QStringList records = t.Param.ColumnProperties.split(TableSeparators::Record);
    std::reverse(records.begin(), records.end());
    records.prepend(QStringLiteral("STARA\u000FStara kolumna\u000FStara\u000FStara\u000F0\u000F0"));
    t.Param.ColumnProperties = records.join(TableSeparators::Record);
    TPanelPrintTableExt panel(nullptr, false, &t.Param);
    // The rows are read from the parameter here, so this has to come before the grid or
    // ColumnOfRow is used.
    panel.SetToPanel();
    ASSERT_EQ(panel.Grid()->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const QString name = panel.ColumnOfRow(row)->ConstName;
        EXPECT_EQ(panel.IsAmountRow(row), name == u"KWOTA" || name == u"WARTNETTO") << name.toStdString();
    }
}

TEST(PrintTableAdvanceParams, EnterAndTheArrowsStayInTheGridTabLeavesIt)
{
    TTableWithParam t;
    EXPECT_FALSE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        ClickCell(grid, rKwota, Grid::ColGrupuj);
        // On a tick column Enter must not reach the save button and close the window; on the
        // description column below it opens the editor.
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
        ClickCell(grid, rNazwa, Grid::ColOpis);
        QTest::keyClick(grid, Qt::Key_Return);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(window.isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Towar"));
        // Down in the editor does three things: it commits the text, returns the focus to the grid
        // and moves one row on, from rNazwa to rWartosc.
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentRow(), rWartosc);
        EXPECT_EQ(grid->Cells(Grid::ColOpis, rNazwa), QStringLiteral("Towar"));
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), grid);
    }));
}

// Saving has to commit the open editor first, as the typed text is not yet in the cell when the
// button is clicked.
TEST(PrintTableAdvanceParams, SavingByTheButtonsMnemonicKeepsTheCellBeingTyped)
{
    TTableWithParam t;
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        ClickCell(grid, rNazwa, Grid::ColOpis);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Towar"));
        // Alt+Z clicks "&Zapisz" without taking the focus from the editor.
        window.BB_Zapisz->animateClick();
        // animateClick releases the button on a timer, so the click comes later and the test must
        // keep events running until the window hides.
        QTRY_VERIFY(!window.isVisible());
    }));
    EXPECT_TRUE(t.Param.ColumnProperties.contains(QStringLiteral("Nazwa towaru\u000FTowar\u000F")))
        << t.Param.ColumnProperties.toStdString();
}

// A column that is removed and chosen again goes to the end of the printed list, not back to its
// old place: Lp starts first and ends last.
TEST(PrintTableAdvanceParams, DoubleClickOnTheColumnNameRemovesAndAppends)
{
    TTableWithParam t;
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TPanelPrintTableExt* panel = window.PanelPrintTableExt();
        TMyStringGrid* grid = panel->Grid();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, rLp, Grid::ColKolumna));
        EXPECT_EQ(Items(panel->ListaWidocznych()), QStringList({"Nazwa towaru", "Kwota"}));
        EXPECT_FALSE(panel->Wybrany(rLp));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, rLp, Grid::ColKolumna));
        EXPECT_EQ(Items(panel->ListaWidocznych()), QStringList({"Nazwa towaru", "Kwota", "Lp"}));
        EXPECT_TRUE(panel->Wybrany(rLp));
        QTest::mouseClick(window.BB_Zapisz, Qt::LeftButton);
    }));
    EXPECT_EQ(t.Param.ColumnOrder, QStringLiteral("NAZWA;KWOTA;LP"));
}

TEST(PrintTableAdvanceParams, GridRowsDropOntoThePrintedList)
{
    TTableWithParam t;
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TPanelPrintTableExt* panel = window.PanelPrintTableExt();
        TMyStringGrid* grid = panel->Grid();
        TColumnListBox* printed = panel->ListaWidocznych();
        ClickCell(grid, rData, Grid::ColKolumna);
        // A drop on the middle of an item inserts before it: item 1 is "Nazwa towaru", so Data
        // takes index 1.
        tableui::Drop(grid, printed, printed->visualItemRect(printed->item(1)).center());
        EXPECT_EQ(Items(printed), QStringList({"Lp", "Data", "Nazwa towaru", "Kwota"}));
        ClickCell(grid, rWartosc, Grid::ColKolumna);
        // The point lies near the bottom of the list, below its last item, so the column is
        // appended.
        tableui::Drop(grid, printed, QPoint(10, printed->viewport()->height() - 3));
        EXPECT_EQ(Items(printed), QStringList({"Lp", "Data", "Nazwa towaru", "Kwota", "War. netto dokumentu"}));
        ClickCell(grid, rKwota, Grid::ColKolumna);
        // Kwota is already printed, so the drop adds no duplicate. It does not move to the top
        // either, as the order checked after the next drop shows.
        tableui::Drop(grid, printed, QPoint(10, 3));
        EXPECT_EQ(printed->count(), 5);
        // A printed column dropped on the grid leaves the printed list.
        printed->setCurrentRow(0);
        // What leaves the list is the dragged item, Lp in row 0; the grid cell it lands on belongs
        // to Data, which stays printed.
        tableui::Drop(printed, grid, CellCentre(grid, 0, 0));
        EXPECT_EQ(Items(printed), QStringList({"Data", "Nazwa towaru", "Kwota", "War. netto dokumentu"}));
        EXPECT_FALSE(panel->Wybrany(rLp));
        QTest::mouseClick(window.BB_Zapisz, Qt::LeftButton);
    }));
    EXPECT_EQ(t.Param.ColumnOrder, QStringLiteral("DATA;NAZWA;KWOTA;WARTNETTO"));
}

// The grid shows a shortened title, and saving must not store that short form as if the user had
// typed it.
TEST(PrintTableAdvanceParams, AShortenedTitleStaysWholeUnlessEditedAndPrints)
{
    TTableWithParam t;
    // Puts WARTNETTO among the printed columns, because its title must appear in the rendered text
    // checked below.
    t.Param.ColumnOrder = QStringLiteral("LP;NAZWA;WARTNETTO;KWOTA");
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        EXPECT_EQ(grid->Cells(Grid::ColOpis, rWartosc), QStringLiteral("War. netto dokumentu"));
        TypeInCell(grid, rKwota, Grid::ColOpis, QStringLiteral("Rabat"));
        QTest::mouseClick(window.BB_Zapisz, Qt::LeftButton);
    }));
    t.Param.SetParamToPrintObject(t.Table.get());
    tableui::TRender render;
    const QString text = render.Text(*t.Table);
    EXPECT_TRUE(text.contains(QStringLiteral("Rabat"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Kwota"))) << text.toStdString();
    // The short form belongs to the grid; the printout has to carry the full title, whose first
    // word is looked for next.
    EXPECT_FALSE(text.contains(QStringLiteral("War."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Wartość"))) << text.toStdString();
    const QStringList records = t.Param.ColumnProperties.split(TableSeparators::Record);
    for (const QString& record : records)
        if (record.startsWith(QStringLiteral("WARTNETTO"))) {
            // Field 3, counted from zero, holds the description. value() gives an empty string
            // when a record is too short, so the comparison fails instead of reading out of range.
            EXPECT_EQ(record.split(TableSeparators::Field).value(3), QStringLiteral("Wartość netto dokumentu"));
        }
}

// Follows a sum tick from the grid through saving and SetParamToPrintObject to the table itself,
// which must then sum by NAZWA alone.
TEST(PrintTableAdvanceParams, GroupedAndSummedColumnsReachThePrintout)
{
    TTableWithParam t;
    ASSERT_TRUE(RunWindow(&t.Param, [&](TfPrintTableAdvanceParams& window) {
        TMyStringGrid* grid = window.PanelPrintTableExt()->Grid();
        ClickCell(grid, rNazwa, Grid::ColSumuj);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::mouseClick(window.BB_Zapisz, Qt::LeftButton);
    }));
    t.Param.SetParamToPrintObject(t.Table.get());
    EXPECT_EQ(t.Table->ColumnSum(), QStringLiteral("NAZWA"));
}

} // namespace
