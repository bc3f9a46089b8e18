/*
 * Tests the column chooser and the appearance panel, alone and inside the print windows. The
 * panels are built through the parameter's own PanelClass, driven by simulated mouse and keyboard
 * input, and checked through their lists and, after GetFromPanel, through the parameter. The
 * sample table starts with "Lp", "Nazwa towaru" and "Kwota" printed and with "Data" and "Wartość
 * netto dokumentu" available. Tests with modal windows queue a timer before the blocking call, and
 * the timer's callback works the window from inside its event loop.
 */
#include "print/tables/ui/PanelPrintTable.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/vhComboBox.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/ui/PanelPrintParam.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "print/engine/ui/PrintWindow.h"
#include "print/engine/ui/PrintWindowExt.h"
#include "print/tables/tests/TableTestSupport.h"
#include "print/tables/ui/PrintTableAdvanceParams.h"
#include "print/tables/ui/tests/TableUiSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using tableui::Items;
using tableui::TTableWithParam;

// A panel built and shown the way the print window does it.
template <class TPanel>
std::unique_ptr<TPanel> Shown(TPrintParam* param, int right = 700)
{
    // The static_cast is unchecked, so TPanel has to be the class that the parameter's factory
    // builds. The panel gets no parent, which leaves the unique_ptr as its only owner.
    auto panel = std::unique_ptr<TPanel>(static_cast<TPanel*>(param->PanelClass()(nullptr, false, param)));
    panel->resize(right, panel->height());
    panel->SetPositions(0, 0, right);
    panel->SetToPanel();
    panel->show();
    return panel;
}

// Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
// list itself. The row has to exist.
void ClickItem(QListWidget* list, int row, bool twice = false)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST(SkrocNazwe, LongTitlesLoseTheirLongWordsButTheLast)
{
    // The limit lies between 22 and 23 characters: the first title has 7 + 1 + 5 + 1 + 9 = 23 and
    // loses the end of its first word, the second has 22 and stays whole. Five-letter "Hijkl" is
    // kept even in the shortened title, and a single word of 30 letters stays because it is also
    // the last.
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"Abcdefg Hijkl Mnopqrstu", "Abc. Hijkl Mnopqrstu"},
        {"Abcdefg Hijkl Mnopqrst", "Abcdefg Hijkl Mnopqrst"},
        {"Abcdefghijklmnopqrstuvwxyz1234", "Abcdefghijklmnopqrstuvwxyz1234"},
        {"Wartość netto dokumentu", "War. netto dokumentu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkrocNazwe(QString::fromUtf8(c.title)), QString::fromUtf8(c.shown)) << c.title;
}

TEST(PanelPrintTableSet, ShowsAndWritesBackTheAppearance)
{
    TPrintParamTableSet param(6, QStringLiteral("Tabela"));
    // Every setting is given a value here, so that each control can be compared with a known one,
    // and the string read at the end shows which of them changed.
    param.SetString(QStringLiteral("Underline:1^CountUderLine:3^Size:9^GreyTitle:0^SpaceIfZero:1^DontPrintColumnIfZero:0"));
    auto panel = Shown<TPanelPrintTableSet>(&param);
    tableui::SavePicture(panel.get(), QStringLiteral("PanelPrintTableSet"));

    TvhComboBox* combo = panel->CBUnderline();
    ASSERT_EQ(combo->Items().Count(), 3);
    // The position in the list and the stored key differ: "Zawsze" is item 1 with key 2, and
    // "Nigdy" is item 2 with key 1.
    const struct {
        const char* text;
        int key;
    } items[] = {{"Gdy złamano wiersz", 0}, {"Zawsze", 2}, {"Nigdy", 1}};
    for (int i = 0; i < 3; ++i) {
        combo->SetItemIndex(i);
        EXPECT_EQ(combo->Text(), QString::fromUtf8(items[i].text));
        EXPECT_EQ(combo->IntIndex(), items[i].key);
    }
    // The loop has moved the selection, so the panel is filled from the parameter again;
    // Underline:1 has to come out as "Nigdy".
    panel->SetToPanel();
    EXPECT_EQ(combo->Text(), QStringLiteral("Nigdy"));
    EXPECT_EQ(panel->EdCount()->Value().toInt(), 3);
    EXPECT_EQ(panel->EdSize()->Value().toInt(), 9);
    EXPECT_EQ(panel->EdSize()->Min(), 3);
    EXPECT_EQ(panel->EdSize()->Max(), 20);
    EXPECT_FALSE(panel->CBGreyTitle()->isChecked());
    EXPECT_TRUE(panel->CBSpaceIfZero()->isChecked());
    EXPECT_FALSE(panel->CBZeroColumns()->isChecked());
    EXPECT_EQ(panel->CBGreyTitle()->text(), QStringLiteral("Drukuj szare nagłówki"));
    EXPECT_EQ(panel->CBSpaceIfZero()->text(), QStringLiteral("Nie drukuj wartości zerowych"));
    EXPECT_EQ(panel->CBZeroColumns()->text(), QStringLiteral("Nie drukuj kolumn zerowych"));
    EXPECT_TRUE(panel->CBSpaceIfZero()->toolTip().startsWith(
        QStringLiteral("Ustawienie to powoduje, że zamiast wartości \"0.00\" w wierszach")));
    // Rows two pixels apart, boxes eight pixels right of the combo box, the panel ten pixels below the size.
    EXPECT_EQ(combo->y(), 15);
    // QRect::bottom() and right() give the last pixel inside the rectangle, one less than the
    // edge. So + 3 means a gap of two pixels, + 9 a gap of eight and + 11 a margin of ten.
    EXPECT_EQ(panel->EdCount()->y(), combo->geometry().bottom() + 3);
    EXPECT_EQ(panel->CBGreyTitle()->x(), combo->geometry().right() + 9);
    EXPECT_EQ(panel->height(), panel->EdSize()->geometry().bottom() + 11);

    // Both boxes start unticked, so one click each turns GreyTitle and DontPrintColumnIfZero from
    // 0 to 1.
    QTest::mouseClick(panel->CBGreyTitle(), Qt::LeftButton);
    QTest::mouseClick(panel->CBZeroColumns(), Qt::LeftButton);
    panel->EdSize()->setFocus();
    // The old 9 is selected first so that the typed 12 replaces it instead of joining it.
    panel->EdSize()->selectAll();
    QTest::keyClicks(panel->EdSize(), QStringLiteral("12"));
    // Item 1 is "Zawsze", so the string below holds its key, Underline:2. CountUderLine and
    // SpaceIfZero were not touched and keep 3 and 1.
    combo->SetItemIndex(1);
    panel->GetFromPanel();
    EXPECT_EQ(param.GetString(),
              u"Underline:2^CountUderLine:3^Size:12^GreyTitle:1^SpaceIfZero:1^DontPrintColumnIfZero:1");
}

TEST(PanelPrintTableSet, ALockedUnderlineIsShownAndKept)
{
    // With CanChanceUnderline off, the combo box and its label are disabled but still show the
    // value, and GetFromPanel has to leave utAlways in place.
    TPrintParamTableSet param(6, QStringLiteral("Tabela"));
    param.UnderLineRow = utAlways;
    param.CanChanceUnderline = false;
    auto panel = Shown<TPanelPrintTableSet>(&param);
    EXPECT_FALSE(panel->CBUnderline()->isEnabled());
    EXPECT_FALSE(panel->LabUnderline()->isEnabled());
    EXPECT_EQ(panel->CBUnderline()->Text(), QStringLiteral("Zawsze"));
    panel->GetFromPanel();
    EXPECT_EQ(param.UnderLineRow, utAlways);
}

TEST(PanelPrintTable, TheEnginesPanelListBuildsTheChooser)
{
    // The panel is built by the engine's list and not by Shown(). The test never calls SetToPanel,
    // so the filled list shows that the panel was loaded on the way through AddPanel.
    TTableWithParam t;
    QWidget window;
    TPanelPrintParamList panels;
    TPanelPrintParam* built = panels.AddPanel(&t.Param, &window, false);
    // AddPanel returns the base type; the dynamic_cast proves that the parameter's own panel class
    // was built.
    auto* chooser = dynamic_cast<TPanelPrintTable*>(built);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(Items(chooser->ListaWidocznych()), QStringList({"Lp", "Nazwa towaru", "Kwota"}));
    TPrintParamTableSet set(6, QStringLiteral("Tabela"));
    EXPECT_NE(dynamic_cast<TPanelPrintTableSet*>(panels.AddPanel(&set, &window, false)), nullptr);
}

TEST(PanelPrintTable, ListsCaptionsAndSummationChoices)
{
    TTableWithParam t;
    auto panel = Shown<TPanelPrintTable>(&t.Param);
    tableui::SavePicture(panel.get(), QStringLiteral("PanelPrintTable"));
    EXPECT_EQ(panel->height(), 198);
    EXPECT_FALSE(panel->FullParamEdit());
    EXPECT_EQ(panel->LabWidoczne()->text(), QStringLiteral("Kolumny na wydruku"));
    EXPECT_EQ(panel->LabDostepne()->text(), QStringLiteral("Kolumny do wybrania"));
    EXPECT_EQ(panel->LabSumowanie()->text(), QStringLiteral("Sposób sumowania"));
    EXPECT_EQ(panel->BZaawansowane()->text(), QStringLiteral("Zaawansowane"));
    EXPECT_EQ(Items(panel->ListaWidocznych()), QStringList({"Lp", "Nazwa towaru", "Kwota"}));
    // The available title has 23 characters and is therefore listed in its shortened form.
    EXPECT_EQ(Items(panel->ListaDostepnych()), QStringList({"Data", "War. netto dokumentu"}));
    EXPECT_EQ(panel->ListaWidocznych()->size(), QSize(165, 160));
    // The two lists start level, and the advanced button ends level with the available list and
    // with the right edge of the summation box.
    EXPECT_EQ(panel->ListaDostepnych()->geometry().top(), panel->ListaWidocznych()->geometry().top());
    EXPECT_EQ(panel->BZaawansowane()->geometry().bottom(), panel->ListaDostepnych()->geometry().bottom());
    EXPECT_EQ(panel->BZaawansowane()->geometry().right(), panel->CBSumowanie()->geometry().right());
    // Button() finds a button by its tag, not by its place on the panel. The tests below use these
    // numbers: 1 up, 2 down, 5 first, 6 last, 3 add and 4 remove.
    const struct {
        int tag;
        const char* hint;
    } buttons[] = {{1, "Przesuń w górę"},
                   {2, "Przesuń w dół"},
                   {5, "Ustaw jako pierwszą kolumnę"},
                   {6, "Ustaw Jako ostatnią kolumnę"},
                   {3, "Dodaj do drukowanych kolumn"},
                   {4, "Usuń z drukowanych kolumn"}};
    for (const auto& b : buttons)
        EXPECT_EQ(panel->Button(b.tag)->toolTip(), QString::fromUtf8(b.hint));
    // The first button starts level with the printed list and the last one ends level with it, so
    // the column of buttons spans the list's height.
    EXPECT_EQ(panel->Button(5)->y(), panel->ListaWidocznych()->y());
    EXPECT_EQ(panel->Button(4)->geometry().bottom(), panel->ListaWidocznych()->geometry().bottom());

    const QStringList plain = {"Bez podsumowania", "Na ostatniej stronie", "Na każdej stronie"};
    EXPECT_EQ(panel->CBSumowanie()->Items().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->CBSumowanie()->Items().Strings(i), plain[i]);
    // The balance choice is offered only when the parameter allows it. The flag is set after the
    // first panel was built, so a second panel is made from the same parameter to show the fourth
    // entry.
    t.Param.BalanceSumPossible = true;
    t.Param.Summation = stBalance;
    auto withBalance = Shown<TPanelPrintTable>(&t.Param);
    ASSERT_EQ(withBalance->CBSumowanie()->Items().Count(), 4);
    EXPECT_EQ(withBalance->CBSumowanie()->Text(), QStringLiteral("Saldo na każdej stronie"));
    // The advanced button's caption and every summation choice show whole, inside the panel.
    for (const TPanelPrintTable* p : {panel.get(), withBalance.get()}) {
        EXPECT_GE(p->BZaawansowane()->width(), p->BZaawansowane()->sizeHint().width());
        TvhComboBox* lista = p->CBSumowanie();
        // The room for text is the box's contents less its text margins; the check below asks for
        // four pixels more than the longest choice needs.
        const int tekst = lista->contentsRect().width() - lista->textMargins().left() - lista->textMargins().right();
        for (int i = 0; i < lista->Items().Count(); ++i)
            EXPECT_GE(tekst, lista->fontMetrics().horizontalAdvance(lista->Items().Strings(i)) + 4)
                << lista->Items().Strings(i).toStdString();
        EXPECT_LT(lista->geometry().right(), p->width());
    }
}

TEST(PanelPrintTable, ButtonsMoveAddAndRemoveColumns)
{
    TTableWithParam t;
    auto panel = Shown<TPanelPrintTable>(&t.Param);
    QListWidget* printed = panel->ListaWidocznych();
    const auto click = [&](int tag) { QTest::mouseClick(panel->Button(tag), Qt::LeftButton); };

    // Moving the first row up changes nothing. Button 6 then takes "Lp" to the end with the
    // selection following to row 2, where moving down again changes nothing, and button 5 brings
    // it back.
    ClickItem(printed, 0);
    click(1);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Nazwa towaru", "Kwota"}));
    click(6);
    EXPECT_EQ(Items(printed), QStringList({"Nazwa towaru", "Kwota", "Lp"}));
    EXPECT_EQ(printed->currentRow(), 2);
    click(2);
    EXPECT_EQ(Items(printed), QStringList({"Nazwa towaru", "Kwota", "Lp"}));
    click(5);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Nazwa towaru", "Kwota"}));
    // Removing the last row moves the selection to the new last row, 1. "Kwota" lands between
    // "Data" and "War. netto dokumentu" because the available list is sorted.
    ClickItem(printed, 2);
    click(4);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Nazwa towaru"}));
    EXPECT_EQ(printed->currentRow(), 1);
    EXPECT_EQ(Items(panel->ListaDostepnych()), QStringList({"Data", "Kwota", "War. netto dokumentu"}));

    // A double click does the work of the add button and appends the column at the end. With
    // "Data" gone, row 1 of the available list is "War. netto dokumentu", which the next click
    // adds.
    ClickItem(panel->ListaDostepnych(), 0, true);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Nazwa towaru", "Data"}));
    ClickItem(panel->ListaDostepnych(), 1);
    click(3);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Nazwa towaru", "Data", "War. netto dokumentu"}));
    // In the printed list a double click removes the column instead.
    ClickItem(printed, 0, true);
    EXPECT_EQ(Items(printed), QStringList({"Nazwa towaru", "Data", "War. netto dokumentu"}));

    // Item 2 is "Na każdej stronie". ColumnOrder holds the field names of the printed columns
    // alone, in printed order, separated by semicolons.
    panel->CBSumowanie()->SetItemIndex(2);
    panel->GetFromPanel();
    EXPECT_EQ(t.Param.ColumnOrder, QStringLiteral("NAZWA;DATA;WARTNETTO"));
    EXPECT_EQ(t.Param.Summation, stEveryPage);
}

TEST(PanelPrintTable, DragsBetweenAndWithinTheLists)
{
    TTableWithParam t;
    auto panel = Shown<TPanelPrintTable>(&t.Param);
    TColumnListBox* printed = panel->ListaWidocznych();
    TColumnListBox* available = panel->ListaDostepnych();
    // Both drop points are worked out once, before the lists change. A drop on the second row
    // inserts before it; a drop three pixels above the viewport's lower edge lies below the last
    // row and appends.
    const QPoint onRow1 = printed->visualItemRect(printed->item(1)).center();
    const QPoint belowLast(10, printed->viewport()->height() - 3);

    // A drag the platform ends without a drop changes nothing.
    const QPoint start = available->visualItemRect(available->item(0)).center();
    QTest::mousePress(available->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The move is built by hand so that it carries the left button as held; 30 pixels are well
    // past the usual distance that starts a drag.
    QMouseEvent away(QEvent::MouseMove, start + QPoint(0, 30), available->viewport()->mapToGlobal(start + QPoint(0, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(available->viewport(), &away);
    QTest::mouseRelease(available->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Nazwa towaru", "Kwota"}));
    ClickItem(available, 0);
    tableui::Drop(available, printed, onRow1);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Data", "Nazwa towaru", "Kwota"}));
    // "Data" has left the list, so row 0 is now "War. netto dokumentu", and the available list is
    // empty after this drop.
    ClickItem(available, 0);
    tableui::Drop(available, printed, belowLast);
    EXPECT_EQ(Items(printed), QStringList({"Lp", "Data", "Nazwa towaru", "Kwota", "War. netto dokumentu"}));
    EXPECT_EQ(available->count(), 0);

    // The press and release select "Lp" in row 0; the drop within the same list then moves it to
    // the end rather than adding a second one.
    QTest::mousePress(printed->viewport(), Qt::LeftButton, Qt::NoModifier,
                      printed->visualItemRect(printed->item(0)).center());
    QTest::mouseRelease(printed->viewport(), Qt::LeftButton, Qt::NoModifier,
                        printed->visualItemRect(printed->item(0)).center());
    tableui::Drop(printed, printed, belowLast);
    EXPECT_EQ(Items(printed), QStringList({"Data", "Nazwa towaru", "Kwota", "War. netto dokumentu", "Lp"}));

    // Row 1 is now "Nazwa towaru". Dropping it on the empty available list takes it off the
    // printout.
    ClickItem(printed, 1);
    tableui::Drop(printed, available, QPoint(10, 3));
    EXPECT_EQ(Items(available), QStringList({"Nazwa towaru"}));
    // The available list takes drags only from the printed list.
    ClickItem(available, 0);
    tableui::Drop(available, available, QPoint(10, 3));
    EXPECT_EQ(Items(available), QStringList({"Nazwa towaru"}));
}

TEST(PanelPrintTable, ADragOverTheScrollBarEndsScrollsOnePageOnce)
{
    // Forty columns make the printed list longer than its height, so the scroll bar shows and has
    // somewhere to go. Their names run from K00 to K39, two digits each.
    TPrintTable table(10);
    for (int i = 0; i < 40; ++i)
        table.AddTextColumn(QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Kolumna %1").arg(i), paLeft);
    TPrintParamTable param(1, QStringLiteral("Tabela"));
    param.GetParamFromPrintObject(&table);
    auto panel = Shown<TPanelPrintTable>(&param);
    TColumnListBox* printed = panel->ListaWidocznych();
    QScrollBar* bar = printed->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(bar->isVisible());
    // The drag events only borrow this data, so it has to outlive every event sent below.
    const std::unique_ptr<QMimeData> data(TColumnListBox::DragData(printed));
    // The moves are sent straight to the scroll bar, with no real drag running, so each position
    // is exact.
    const auto moveTo = [&](int y) {
        const QPoint pos(bar->width() / 2, y);
        QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    };
    // Entering at the middle of the bar must not scroll; only its ends do.
    QDragEnterEvent enter(QPoint(bar->width() / 2, bar->height() / 2), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_EQ(bar->value(), 0);
    // Two pixels from the lower end scrolls by one page and sets the ScrollDown flag. While the
    // flag stays set, a further move near that end scrolls no more.
    moveTo(bar->height() - 2);
    const int afterOne = bar->value();
    EXPECT_EQ(afterOne, bar->pageStep());
    EXPECT_TRUE(panel->ScrollDown());
    moveTo(bar->height() - 3);
    EXPECT_EQ(bar->value(), afterOne);
    // Going back to the middle clears the flag, so the next visit to the end scrolls another page.
    moveTo(bar->height() / 2);
    EXPECT_FALSE(panel->ScrollDown());
    moveTo(bar->height() - 2);
    // The second page may be cut short by the end of the list, hence the smaller of the maximum
    // and two pages.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), 2 * bar->pageStep()));
    // The upper end works the same way in the other direction, with a flag of its own.
    moveTo(2);
    EXPECT_TRUE(panel->ScrollUp());
    EXPECT_LT(bar->value(), std::min(bar->maximum(), 2 * bar->pageStep()));
}

TEST(PanelPrintTable, AChosenOrderPrintsInThatOrder)
{
    TTableWithParam t;
    auto panel = Shown<TPanelPrintTable>(&t.Param);
    QListWidget* printed = panel->ListaWidocznych();
    // Row 1, "Nazwa towaru", goes to the end, and then "War. netto dokumentu", row 1 of the
    // available list, is appended after it. That gives LP;KWOTA;NAZWA;WARTNETTO.
    ClickItem(printed, 1);
    QTest::mouseClick(panel->Button(6), Qt::LeftButton);
    ClickItem(panel->ListaDostepnych(), 1, true);
    panel->GetFromPanel();
    EXPECT_EQ(t.Param.ColumnOrder, QStringLiteral("LP;KWOTA;NAZWA;WARTNETTO"));
    // The chosen order reaches the table only through the parameter, so GetFromPanel has to come
    // first and this call before the rendering.
    t.Param.SetParamToPrintObject(t.Table.get());
    tableui::TRender render;
    const QString text = render.Text(*t.Table);
    const qsizetype kwota = text.indexOf(QStringLiteral("Kwota"));
    const qsizetype lp = text.indexOf(QStringLiteral("Lp"));
    const qsizetype nazwa = text.indexOf(QStringLiteral("Nazwa"));
    // The full word is searched for because the shortened title belongs to the panel's list, not
    // to the printout.
    const qsizetype wartosc = text.indexOf(QStringLiteral("Wartość"));
    // indexOf gives -1 for a missing title. With lp at least 0 and each position larger than the
    // one before, all four titles have to be present.
    EXPECT_TRUE(lp >= 0 && lp < kwota && kwota < nazwa && nazwa < wartosc) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Data"))) << text.toStdString();
}

TEST(PanelPrintTable, AdvancedSaveRebuildsTheChooserAndCancelKeepsIt)
{
    TTableWithParam t;
    auto panel = Shown<TPanelPrintTable>(&t.Param);
    ClickItem(panel->ListaWidocznych(), 0);
    QTest::mouseClick(panel->Button(4), Qt::LeftButton);
    // "Lp" was taken off on the panel only; writing it to the parameter first makes the string
    // kept below the state that a cancelled window has to leave.
    panel->GetFromPanel();
    const QString before = t.Param.GetString();

    // The click on the advanced button does not return until the window is closed, so the work
    // inside it is queued beforehand and runs in the window's own event loop.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfPrintTableAdvanceParams*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        TMyStringGrid* grid = window->PanelPrintTableExt()->Grid();
        grid->setCurrentCell(0, TPanelPrintTableExt::ColKolumna);
        // The double click ticks "Data" in the grid, but cancelling discards it: neither the lists
        // nor the parameter may change.
        window->PanelPrintTableExt()->GridDblClick();
        QTest::mouseClick(window->BB_Anuluj, Qt::LeftButton);
    });
    QTest::mouseClick(panel->BZaawansowane(), Qt::LeftButton);
    EXPECT_EQ(Items(panel->ListaWidocznych()), QStringList({"Nazwa towaru", "Kwota"}));
    EXPECT_EQ(t.Param.GetString(), before);

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfPrintTableAdvanceParams*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        TMyStringGrid* grid = window->PanelPrintTableExt()->Grid();
        // Row 0 is "Data", the first by full title.
        grid->setCurrentCell(0, TPanelPrintTableExt::ColKolumna);
        window->PanelPrintTableExt()->GridDblClick();
        // The same change is now saved. "Data" goes behind the columns already chosen, and the
        // chooser's lists are rebuilt from the parameter.
        QTest::mouseClick(window->BB_Zapisz, Qt::LeftButton);
    });
    QTest::mouseClick(panel->BZaawansowane(), Qt::LeftButton);
    EXPECT_EQ(Items(panel->ListaWidocznych()), QStringList({"Nazwa towaru", "Kwota", "Data"}));
    EXPECT_EQ(Items(panel->ListaDostepnych()), QStringList({"Lp", "War. netto dokumentu"}));
    EXPECT_EQ(t.Param.ColumnOrder, QStringLiteral("NAZWA;KWOTA;DATA"));
}

} // namespace

namespace {

// A defined printout closed after its columns were moved or taken off asks whether to save them; untouched it
// closes without the question.
TEST(PanelPrintTable, ColumnsChangedInADefinedPrintoutAreAChangeToSave)
{
    // The cases are: no change, the middle row moved down, the middle row moved up, and the first
    // row removed. Each of the last three really alters the order, so each has to raise the
    // question.
    const struct {
        int Wiersz;
        int Przycisk;   // 0: nothing changed
    } przypadki[] = {{0, 0}, {1, 2}, {1, 1}, {0, 4}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Przycisk);
        TGlobalParams global;
        TPrintParamList params(&global);
        params.SetTitle(QStringLiteral("Wydruki definiowane"));
        auto table = tableui::Sample();
        // Fills the list with the table's parameters, which the loop below then puts on the main
        // window and loads from their objects.
        table->DefaultPrintParam(1, QStringLiteral("Tabela"), &params);
        // The columns on the window itself, as a list's defined printout shows them.
        for (int i = 0; i < params.Count(); ++i) {
            params.ParamAt(i)->SetPrintParamOnWindow(ppwMain);
            if (auto* param = dynamic_cast<TPrintObjectParam*>(params.ParamAt(i)))
                param->GetParamFromObject();
        }
        TfPrintWindow window;
        window.fPrintParamList = &params;
        printtest::TScriptedMessages messages;
        // The question, if it comes, is answered with "no", so nothing is saved and all four cases
        // end with the same result. What tells them apart is the list of messages shown.
        messages.Answers = {TKomButtonType::kNie};
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            const auto panels = window.findChildren<TPanelPrintTable*>();
            // The count is tested before first() is used and reported only afterwards, so the
            // window is closed even when the panel is missing.
            if (panels.size() == 1 && p.Przycisk != 0) {
                ClickItem(panels.first()->ListaWidocznych(), p.Wiersz);
                QTest::mouseClick(panels.first()->Button(p.Przycisk), Qt::LeftButton);
            }
            EXPECT_EQ(panels.size(), 1);
            QTest::mouseClick(window.BBClose, Qt::LeftButton);
            // If the close button has not ended the window, this does; otherwise a failing case
            // would leave the test waiting in ShowModal for ever.
            if (window.isVisible())
                window.done(99);
        });
        EXPECT_EQ(window.ShowModal(), TfPrintWindow::ResultNotSaved);
        EXPECT_EQ(messages.Shown, p.Przycisk == 0 ? QStringList() : QStringList{QStringLiteral("Czy zapisać dane?")});
    }
}

TEST(PanelPrintTable, TheOptionsWindowShowsBothPanelsAndTheAdvancedWindow)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    auto table = tableui::Sample();
    table->DefaultPrintParam(1, QStringLiteral("Tabela"), &params);
    for (int i = 0; i < params.Count(); ++i)
        if (auto* param = dynamic_cast<TPrintObjectParam*>(params.ParamAt(i)))
            param->GetParamFromObject();
    // Object panels show under a kit of the user's own.
    TKitOfParams* own = params.AddNewKitOfParams(QStringLiteral("Magazyn"));
    // The new kit is filled with the current parameters and then selected by its ID, before the
    // window takes its parameters from the list.
    params.WriteToKitOfParams(own);
    params.SetKitOfParams(own->ID());
    TfPrintWindowExt window;
    window.fPrintParamList = &params;
    window.SetDefinedParams();
    bool advancedShown = false;
    // Two timers are nested: this one runs inside the options window, and the one queued in it
    // runs inside the advanced window that the click opens.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto choosers = window.findChildren<TPanelPrintTable*>();
        // With a wrong number of choosers the window is closed before returning, so that ShowModal
        // can end and the failure is reported.
        if (choosers.size() != 1) {
            ADD_FAILURE() << "choosers: " << choosers.size();
            window.done(TfPrintWindowExt::ResultCancel);
            return;
        }
        EXPECT_EQ(window.findChildren<TPanelPrintTableSet*>().size(), 1);
        TPanelPrintTable* chooser = choosers.first();
        // All five columns are printed at the start, so the double click on row 0, "Data", takes
        // it off instead of adding it.
        EXPECT_EQ(Items(chooser->ListaWidocznych()).size(), 5);
        QTimer::singleShot(0, [&] {
            auto* advanced = qobject_cast<TfPrintTableAdvanceParams*>(QApplication::activeModalWidget());
            ASSERT_NE(advanced, nullptr);
            advancedShown = true;
            EXPECT_EQ(advanced->windowTitle(), QStringLiteral("Ustawienie tabeli"));
            advanced->PanelPrintTableExt()->Grid()->setCurrentCell(0, TPanelPrintTableExt::ColKolumna);
            advanced->PanelPrintTableExt()->GridDblClick();
            QTest::mouseClick(advanced->BB_Zapisz, Qt::LeftButton);
        });
        // The click returns only after the advanced window has been saved, so the lists checked
        // next are the rebuilt ones.
        QTest::mouseClick(chooser->BZaawansowane(), Qt::LeftButton);
        EXPECT_EQ(Items(chooser->ListaWidocznych()), QStringList({"Lp", "Nazwa towaru", "War. netto dokumentu", "Kwota"}));
        EXPECT_EQ(Items(chooser->ListaDostepnych()), QStringList({"Data"}));
        window.done(TfPrintWindowExt::ResultCancel);
    });
    window.ShowModal();
    // Proves that the inner callback ran; its own checks would otherwise be skipped without a
    // trace.
    EXPECT_TRUE(advancedShown);
}

} // namespace

namespace {

TEST(PanelPrintTable, AvailableColumnsAndGridRowsFollowThePolishAlphabet)
{
    TPrintTable table(10);
    // Plain character codes would give Lp, Suma, Zakup, arkusz, Ślad, Źródło, so these titles tell
    // the Polish order from a simple comparison: small letters mix with capitals, Ś follows S and
    // Ź follows Z.
    const char* titles[] = {"Źródło", "Zakup", "Ślad", "Suma", "arkusz", "Lp"};
    for (int i = 0; i < 6; ++i)
        table.AddTextColumn(QStringLiteral("K%1").arg(i), QString::fromUtf8(titles[i]), paLeft);
    // Only K5, "Lp", is printed, which leaves the other five columns in the available list.
    table.SetColumnOrder(QStringLiteral("K5"));
    TPrintParamTable param(1, QStringLiteral("Tabela"));
    param.GetParamFromPrintObject(&table);
    auto panel = Shown<TPanelPrintTable>(&param);
    const QStringList alphabet = {"arkusz", "Suma", "Ślad", "Zakup", "Źródło"};
    EXPECT_EQ(Items(panel->ListaDostepnych()), alphabet);
    // Taking "Lp" off has to put it in its alphabetical place, between "arkusz" and "Suma", and
    // not at the end.
    ClickItem(panel->ListaWidocznych(), 0);
    QTest::mouseClick(panel->Button(4), Qt::LeftButton);
    EXPECT_EQ(Items(panel->ListaDostepnych()), QStringList({"arkusz", "Lp", "Suma", "Ślad", "Zakup", "Źródło"}));

    // The advanced grid is tested without its window. It lists printed and available columns
    // together, so all six appear in the same order, whichever of them the parameter prints.
    TPanelPrintTableExt grid(nullptr, false, &param);
    grid.SetToPanel();
    QStringList rows;
    for (int r = 0; r < grid.Grid()->rowCount(); ++r)
        rows << grid.Grid()->Cells(TPanelPrintTableExt::ColKolumna, r);
    EXPECT_EQ(rows, QStringList({"arkusz", "Lp", "Suma", "Ślad", "Zakup", "Źródło"}));
}

} // namespace
