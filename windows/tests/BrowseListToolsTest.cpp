/*
 * Drives a browse list window over a small table of towns and checks what a user sees or presses:
 * actions and rights, saved settings, bars, go-to, activation, sorting, closing, counting and the
 * operation register. Each test builds one or more lists on the fixture's transaction and runs
 * Mcreate or McreateGoTo before using them, since that call sets up the query. Values that shape
 * the window, such as its kind or database, go in before Mcreate. Rights, print and register hooks
 * are global functions shared by all windows, so whoever sets one clears it again. Expected rows
 * come from the seed data, narrowed by the list to ids 3, 4 and 5.
 */
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/Summary.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/browse/propSaverFBP.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/dialogs/fRE_sort.h"

#include "database/tests/FirmaTest.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "windows/tests/CxGridFilterSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds the script that the fixture's test database starts from.
QString Schema()
{
    QString ddl = QStringLiteral("CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                                 "KWOTA NUMERIC(15,2), AKTYWNY SMALLINT);\nGRANT ALL ON MIASTO TO PUBLIC;\n");
    // The amount and the flag follow from the id, so results can be worked out by hand: id 3 gives
    // 'Miasto 3', 300.25 and 1, id 4 gives 'Miasto 4', 400.25 and 0.
    for (int id = 1; id <= 6; ++id)
        ddl += QStringLiteral("INSERT INTO MIASTO VALUES (%1, 'Miasto %1', %2.25, %3);\n").arg(id).arg(id * 100).arg(id % 2);
    return ddl;
}

// A list of towns whose own set-up narrows the rows; the sum bar kind and the settings place are the test's.
class TMiastaList : public TfRE_formaBazyProsta {
public:
    // The list keeps only a reference to the transaction, so the transaction must outlive it.
    TMiastaList(TvhTransaction& transaction, int typPodsumowania = 0, const QString& katalog = QString())
        : FTransaction(transaction), FTyp(typPodsumowania)
    {
        SetWindowId(7771);
        // A user id is given only together with a settings directory; a list built without one
        // works as user 0 with an empty store directory.
        SetUserId(katalog.isEmpty() ? 0 : 5);
        SetStoreDirectory(katalog);
        setWindowTitle(QStringLiteral("Miasta"));
    }

    // The base call comes first because the lines after it configure the query through
    // QueryMain(). The transaction is set before opening, which needs it.
    void Mcreate(bool Dictionary) override
    {
        TfRE_formaBazyProsta::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("MIASTO"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_MIASTO"));
        QueryMain()->SqlSet(QStringLiteral("M.ID_MIASTO, M.NAZWA, M.KWOTA"), QStringLiteral("MIASTO M"), QString(),
                            QString(), QString(), QStringLiteral("M.ID_MIASTO"));
        // Two separate conditions, one in the user slot and one in a program slot, leave ids 3, 4
        // and 5 of the six. Tests that find three rows therefore see both conditions joined.
        QueryMain()->SetSqlWhereUser(QStringLiteral("M.ID_MIASTO > 2"));
        QueryMain()->SetSqlWhereProg2(QStringLiteral("M.ID_MIASTO < 6"));
        QueryMain()->SetTransaction(&FTransaction);
        // With FNotOpenQuery set the query is prepared but left closed, so that the caller can
        // still change its conditions before opening it.
        if (!FNotOpenQuery)
            QueryMain()->vhOpen(QString());
    }
    int GetTypPodsumowania() const override { return FTyp; }
    // The column name stands between semicolons, at both ends too.
    QString GetKolumnyPodsumowania() const override { return QStringLiteral(";KWOTA;"); }
    // Records each go-to call, which lets a test check both the id and that the call came exactly
    // once.
    void BeforeGoToOpen(int32_t goto_ID) override { GoToIds << goto_ID; }

    QList<int32_t> GoToIds;

private:
    TvhTransaction& FTransaction;
    int FTyp;
};

// Gives every test a fresh database made from Schema() and a rights handler that grants everything
// and notes what was asked.
class BrowseListToolsTest : public vhdbtest::TFirmaTest {
protected:
    BrowseListToolsTest() : TFirmaTest(Schema())
    {
        // The handler captures this fixture, so the destructor must remove it before the fixture
        // is gone. Each question adds two numbers to Asked, the window and then the action, and
        // tests compare the flat list.
        JestPrawoDoAkcjiOknaHandler = [this](int32_t window, int32_t action, bool) {
            Asked << window << action;
            return true;
        };
    }
    ~BrowseListToolsTest() override
    {
        // Puts back empty hooks even when a test stopped half way, so that nothing set by one test
        // runs in the next.
        BrowseHooks = TBrowseHooks();
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }
    // Reads through a transaction of its own, so the expected value is computed by the database
    // without passing through the list's query.
    QString Sql(const QString& select, const QString& where = QStringLiteral("1=1"))
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        return reader.PodajzQuery(select, "MIASTO", where).AsString();
    }
    // Waits for activation, not just for showing, because the list reacts to being activated and
    // key presses need the focus.
    static void Show(QWidget& window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QList<int32_t> Asked;
};

TEST_F(BrowseListToolsTest, TheActionTableGivesCaptionsKeysAndRights)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    // Right is the number held in the action's data; 0 stands on the rows that carry no right of
    // their own. The F9 test below shows the 5 of "Drukuj" reaching the rights handler.
    struct TRow {
        QAction* Action;
        const char* Caption;
        QKeySequence Key;
        int Right;
    };
    const QList<TRow> table{
        {list.AD_Pokaz, "Pokaż", QKeySequence(Qt::Key_F2), 1},
        {list.AD_Dodaj, "Dodaj", QKeySequence(Qt::Key_F3), 2},
        {list.AD_Popraw, "Popraw", QKeySequence(Qt::Key_F5), 3},
        {list.AD_Usun, "Usuń", QKeySequence(Qt::Key_F8), 4},
        {list.AD_Druk, "Drukuj", QKeySequence(Qt::Key_F9), 5},
        {list.AS_Sort, "Sortuj", QKeySequence(Qt::Key_F4), 0},
        {list.AS_Zlicz, "Zlicz", QKeySequence(Qt::CTRL | Qt::Key_L), 0},
        {list.AS_UstalFiltr, "Ustal filtr", QKeySequence(Qt::Key_F7), 0},
        {list.AS_FiltrAktywny, "Filtr aktywny", QKeySequence(Qt::CTRL | Qt::Key_F7), 0},
        {list.AS_FiltrColActive, "Pokaż tylko aktywne", QKeySequence(Qt::SHIFT | Qt::Key_F7), 0},
        {list.AS_Refresh, "Odśwież", QKeySequence(Qt::Key_F11), 0},
        {list.AW_IkonyVisible, "Pasek ikon", QKeySequence(), 0},
        {list.AW_PasekStanu, "Pasek stanu", QKeySequence(), 0},
        {list.AW_PokazPodsumowanie, "Pasek podsumowania", QKeySequence(), 0},
        {list.AW_ShowNaMaksa, "Zawsze pokaż zmaksymalizowane", QKeySequence(), 0},
        {list.AW_SaveWnd, "Zapisz wygląd okna", QKeySequence(), 0},
        {list.AW_ShowEdWindow, "Otwarte okna edycyjne", QKeySequence(), 0},
        {list.AW_EdycjaMenu, "Edycja menu", QKeySequence(), 0},
        {list.AD_PokazRejestr, "Rejestr operacji", QKeySequence(), 0},
        {list.AD_DrukDef, "Wydruki definiowane", QKeySequence(), 0},
        {list.AD_DefineWydrDefF3F5F8, "Definiuj automat. drukowanie formularzy", QKeySequence(), 0},
    };
    // The caption is streamed into the key and right checks, so a failure tells which row of the
    // table is wrong.
    for (const TRow& row : table) {
        EXPECT_EQ(row.Action->text(), QString::fromUtf8(row.Caption));
        EXPECT_EQ(row.Action->shortcut(), row.Key) << row.Caption;
        EXPECT_EQ(row.Action->data().toInt(), row.Right) << row.Caption;
    }
    EXPECT_EQ(list.AW_EdycjaMenu->toolTip(), QStringLiteral("Edycja wyglądu menu podręcznego"));
    EXPECT_FALSE(list.AW_EdycjaMenu->isVisible());

    // The popup menu in its order; "Okno" repeats it without "Serwis".
    QStringList popup;
    // Separators are left out, so the check covers the order of the items but not their grouping.
    for (QAction* item : list.PM_main()->actions())
        if (!item->isSeparator())
            popup << item->text();
    EXPECT_EQ(popup, (QStringList{"Pokaż", "Dodaj", "Popraw", "Usuń", "Drukuj", "Podstawowe", "Dodatkowe",
                                  "Organizacja danych", "Odśwież", "Sortuj", "Ustal filtr", "Filtr aktywny",
                                  "Pokaż tylko aktywne", "Zlicz", "Zaznaczanie", "Widok",
                                  "Pokaż tabele zaawansowaną/prostą", "Zapisz wygląd okna",
                                  "Rejestr operacji", "Serwis", "Wybierz i zamknij", "Zrezygnuj i zamknij",
                                  "Zamknij i wyczyść", "Zamknij"}));
    // The expected "Okno" menu is derived from the popup just checked, so a new item has to be
    // added to one literal list only.
    popup.removeAll(QStringLiteral("Serwis"));
    QStringList okno;
    for (QAction* item : list.MM_Okno()->actions())
        if (!item->isSeparator())
            okno << item->text();
    EXPECT_EQ(okno, popup);
    EXPECT_EQ(list.MM_Okno()->title(), QStringLiteral("Okno"));
}

TEST_F(BrowseListToolsTest, ActionsOfLaterSubsystemsRunTheirHooksBehindTheRights)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    // Creating the list asks one question. The id is 7770 though the window is 7771, because
    // rights use the id rounded down to tens.
    EXPECT_EQ(Asked, (QList<int32_t>{7770, 0}));
    Show(list);
    // The filter action stays only with the right to filters.
    EXPECT_EQ(Asked.mid(2, 2), (QList<int32_t>{60850, 0}));
    // Forgets the questions of creating and showing, so the later check sees only those caused by
    // printing.
    Asked.clear();
    list.DBGrid()->setFocus();
    QStringList ran;
    const auto hook = [&ran](const QString& name) {
        // The name is copied into the inner function while the result list is taken by reference,
        // so ran must live as long as the hook may be called.
        return [&ran, name](TfRE_formaBazyProsta*) { ran << name; };
    };
    BrowseHooks.DrukDef = hook(QStringLiteral("def"));
    // A descendant's print keeps its tag below 10000; the first F9 drops the old defined-print item.
    QAction* wlasny = list.DR_main()->addAction(QStringLiteral("Zestawienie miast"));
    wlasny->setProperty("Tag", 9999);
    // The items the menu shows: "Formularze definiowane" with its "Nowy raport", which has no work in a list, is
    // not among them.
    const auto captions = [&list] {
        QStringList texts;
        for (const QAction* item : list.DR_main()->actions())
            if (item->isVisible())
                texts << item->text();
        return texts;
    };
    // Before the first F9 the menu holds two visible items with this caption, and afterwards one;
    // the pair of checks proves that the old one was dropped.
    EXPECT_EQ(captions().count(QStringLiteral("Wydruki definiowane")), 2);
    QTest::keyClick(list.DBGrid(), Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.DR_main()));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Wydruki definiowane"), QStringLiteral("Zestawienie miast")}));
    EXPECT_FALSE(list.AD_DefineWydrDefF3F5F8->isVisible());
    const QPoint corner = list.findChild<QWidget*>(QStringLiteral("P_edycja"))->mapToGlobal(QPoint(0, 0));
    const QWidget* button = list.findChild<QWidget*>(QStringLiteral("SB_Drukuj"));
    // The menu opens just under the print button: its left edge plus 3 pixels, and the button's
    // height plus 3 below the top of the bar.
    EXPECT_EQ(list.DR_main()->pos(), corner + QPoint(button->x() + 3, button->height() + 3));
    // Clicks the item at its real place in the menu, so the whole path from F9 to the hook is
    // covered.
    QTest::mouseClick(list.DR_main(), Qt::LeftButton, {}, list.DR_main()->actionGeometry(list.AD_DrukDef).center());
    EXPECT_EQ(ran, (QStringList{"def"}));
    // One question for the whole way: F9 asks for right 5, and choosing the item in the menu asks
    // nothing more.
    EXPECT_EQ(Asked, (QList<int32_t>{7770, 5}));

    // A refused right stops the print, also from the button bar; an absent hook does nothing.
    JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return false; };
    list.AD_Druk->trigger();
    BrowseHooks.DrukDef = nullptr;
    list.AD_DrukDef->trigger();
    // The count is still the 1 from the click above, so neither trigger reached a hook.
    EXPECT_EQ(ran.size(), 1);
    list.hide();
}

TEST_F(BrowseListToolsTest, SettingsAreKeptPerUseWhileRightsStayWithTheRoundedId)
{
    // Declared before the lists so that it outlives them; the directory and the settings in it are
    // removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString normalFile;
    {
        TMiastaList list(FTr, 0, dir.path());
        list.Mcreate(false);
        // These values are picked to differ from what a fresh list has, as far as the later checks
        // show: FRB_Group starts false and the status bar starts checked, so reading them back
        // changed proves the load.
        list.FRB_Group = true;
        list.FRB_Licz = false;
        list.FCB_Oper = 2;
        list.FCB_KolOper = 1;
        list.AW_PasekStanu->trigger();
        list.SaveWindowSettings();
        normalFile = list.PropSaverProfileFile();
        EXPECT_TRUE(qobject_cast<TpropSaverFBP*>(list.PropSaver()) != nullptr);
        EXPECT_EQ(list.GetWindowIdPraw(), 7770);
    }
    EXPECT_EQ(QFileInfo(normalFile).fileName(), QStringLiteral("00007771set"));
    {
        // Opened as a dictionary, the same window stores under 7772 instead of 7771, so it starts
        // with its defaults and not with what the plain list has just saved. The id for rights
        // remains 7770.
        TMiastaList dictionary(FTr, 0, dir.path());
        dictionary.Mcreate(true);
        EXPECT_EQ(QFileInfo(dictionary.PropSaverProfileFile()).fileName(), QStringLiteral("00007772set"));
        EXPECT_FALSE(dictionary.FRB_Group);
        EXPECT_TRUE(dictionary.AW_PasekStanu->isChecked());
        EXPECT_EQ(dictionary.GetWindowIdPraw(), 7770);
        TMiastaList search(FTr, 0, dir.path());
        // The window kind is set before Mcreate, and the settings file then has number 7773.
        // WindowId() still returns 7771, so the shift concerns only the place of the settings.
        search.SetTypOkna(toBrowseSearch);
        search.Mcreate(false);
        EXPECT_EQ(QFileInfo(search.PropSaverProfileFile()).fileName(), QStringLiteral("00007773set"));
        EXPECT_EQ(search.WindowId(), 7771);
    }
    // A second plain list shares the file number of the first, and so takes over its saved sorting
    // of values and its hidden status bar.
    TMiastaList again(FTr, 0, dir.path());
    again.Mcreate(false);
    EXPECT_TRUE(again.FRB_Group);
    EXPECT_FALSE(again.FRB_Licz);
    EXPECT_EQ(again.FCB_Oper, 2);
    EXPECT_EQ(again.FCB_KolOper, 1);
    EXPECT_FALSE(again.AW_PasekStanu->isChecked());
    EXPECT_TRUE(again.SBmain()->isHidden());
}

// Every button of the bar shows an image, also the pick list's cancel button; a long filter name is shown
// whole in the status bar, which was cut at 250 pixels.
TEST_F(BrowseListToolsTest, EveryButtonShowsAnImageAndTheStatusBarCutsNoText)
{
    // Runs once as a plain list and once as a pick list, because the two show different buttons.
    for (const bool slownik : {false, true}) {
        TMiastaList list(FTr);
        list.Mcreate(slownik);
        list.resize(900, 400);
        int przyciski = 0;
        for (QToolButton* button : list.findChildren<QToolButton*>()) {
            // The list is not shown here, so isVisible() would be false for every button;
            // isVisibleTo() tells which would appear together with the window. Buttons without a
            // default action are not part of the check.
            if (!button->isVisibleTo(&list) || button->defaultAction() == nullptr)
                continue;
            ++przyciski;
            EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString() << (slownik ? " (pick list)" : "");
        }
        // Guards the loop above: if no buttons were found, its checks would pass without testing
        // anything.
        EXPECT_GT(przyciski, 5);
        if (slownik) {
            EXPECT_FALSE(list.AZ_ZamknijRezygnuj->icon().isNull());
        }
        // The picture is for looking at only; no check depends on it.
        list.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR))
                             .filePath(slownik ? QStringLiteral("pick-list.png") : QStringLiteral("browse-list.png")));
    }
    TMiastaList list(FTr);
    list.Mcreate(false);
    list.resize(700, 300);
    list.show();
    const QString nazwa = QStringLiteral("Kontrahenci z Łodzi i okolic, aktywni w ostatnim kwartale, bez zaległości");
    list.SetStatusFiltr(true, nazwa);
    // Lets the layout take in the new text before widths are measured.
    QCoreApplication::processEvents();
    auto* panel = list.SBmain()->findChild<QLabel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QStringLiteral("F I L T R aktywny - ") + nazwa);
    // Two limits together: the label is at least as wide as its text, and its right edge stays
    // inside the 700 pixel window.
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    EXPECT_LE(panel->mapTo(&list, panel->rect().bottomRight()).x(), list.width()) << "inside the window";
    list.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("browse-status-bar.png")));
    list.SetStatusFiltr(false, QString());
    QCoreApplication::processEvents();
    // With the filter off the panel does not shrink below its usual 250 pixels.
    EXPECT_GE(panel->width(), 250);
}

TEST_F(BrowseListToolsTest, TheGoToConstructionShowsOnlyItsRows)
{
    TMiastaList list(FTr);
    // Ids 1, 2 and 6 all lie outside the list's own range of 3 to 5. Finding three rows therefore
    // proves that the go-to condition replaced both of the list's conditions and was not added to
    // them.
    list.McreateGoTo(QStringLiteral("(M.ID_MIASTO in (1, 2, 6))"), 2, false);
    EXPECT_EQ(list.GoToIds, QList<int32_t>{2});
    EXPECT_EQ(list.QueryMain()->vhRecordCount(QString()), 3);
    EXPECT_TRUE(list.QueryMain()->SqlWhereUser().isEmpty());
    EXPECT_EQ(list.QueryMain()->SqlWhereProg(), QStringLiteral("(M.ID_MIASTO in (1, 2, 6))"));
    EXPECT_EQ(list.GoToIDWhere(), QStringLiteral("(M.ID_MIASTO in (1, 2, 6))"));
}

TEST_F(BrowseListToolsTest, TheFirstActivationDoesNotRefreshLaterOnesDo)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    ASSERT_EQ(list.GridModel()->rowCount(), 3);
    // The change is made in the list's own transaction, so a reopened query would see it at once;
    // the old name in the grid means that no refresh took place. Row index 1 is id 4, as the list
    // begins at 3, and column 1 is NAZWA.
    ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("UPDATE MIASTO SET NAZWA = 'Nowe' WHERE ID_MIASTO = 4")));
    Show(list);
    EXPECT_NE(list.GridModel()->data(list.GridModel()->index(1, 1)).toString(), QStringLiteral("Nowe"));
    // From here activation is called directly. The flag holds the refresh back, and clearing it
    // lets the very next activation read the new name.
    list.FWylaczRefreshOnActivate = true;
    list.FormActivate();
    EXPECT_NE(list.GridModel()->data(list.GridModel()->index(1, 1)).toString(), QStringLiteral("Nowe"));
    list.FWylaczRefreshOnActivate = false;
    list.FormActivate();
    EXPECT_EQ(list.GridModel()->data(list.GridModel()->index(1, 1)).toString(), QStringLiteral("Nowe"));
    list.hide();
}

// A list with non-modal edit windows.
class TMiastaListMdi : public TMiastaList {
public:
    using TMiastaList::TMiastaList;
    bool GetOknaEdModalne() const override { return false; }
};

// Covers which activations start the timer: the first one of a list does, a repeated one of the
// same list does not, and moving to another list does again.
TEST_F(BrowseListToolsTest, ANewlyActivatedListWithNonModalEditsStartsItsTimer)
{
    TMiastaListMdi first(FTr);
    first.Mcreate(false);
    TMiastaListMdi second(FTr);
    second.Mcreate(false);
    first.FWylaczRefreshOnActivate = true;
    first.FormActivate();
    EXPECT_TRUE(first.TimerShowMdiChild()->isActive());
    EXPECT_EQ(first.TimerShowMdiChild()->interval(), 100);
    // Stopped by hand, so that a timer running after the next activation could only have been
    // started by it.
    first.TimerShowMdiChild()->stop();
    first.FormActivate();
    EXPECT_FALSE(first.TimerShowMdiChild()->isActive());
    second.FormActivate();
    EXPECT_TRUE(second.TimerShowMdiChild()->isActive());
    // Calls the timer's work directly instead of waiting 100 ms. The work stops the timer, so it
    // runs once per start, and with no edit windows open the action ends up disabled.
    second.TimerShowMdiChildTimer();
    EXPECT_FALSE(second.TimerShowMdiChild()->isActive());
    EXPECT_FALSE(second.AW_ShowEdWindow->isEnabled());
}

// Kind 0 has no sum bar, kind 1 has one that the user switches on and off, and kind 2 has one from
// the start with no action to hide it.
TEST_F(BrowseListToolsTest, TheSumBarFollowsTheSummaryKind)
{
    for (int typ : {0, 1, 2}) {
        TMiastaList list(FTr, typ);
        list.Mcreate(false);
        Show(list);
        EXPECT_EQ(list.AW_PokazPodsumowanie->isVisible(), typ == 1) << typ;
        EXPECT_EQ(list.Summary() != nullptr, typ == 2) << typ;
        if (typ == 1) {
            list.AW_PokazPodsumowanie->trigger();
            ASSERT_NE(list.Summary(), nullptr);
            EXPECT_TRUE(list.Summary()->isVisible());
        }
        if (typ == 0)
            continue;
        // Reopening the query makes the bar total the rows again while it is in place.
        list.QueryMain()->vhClose(QString());
        list.QueryMain()->vhOpen(QString());
        EXPECT_DOUBLE_EQ(list.Summary()->GetSum(QStringLiteral("KWOTA")).ToDouble(),
                         Sql("SUM(KWOTA)", "ID_MIASTO > 2 AND ID_MIASTO < 6").replace(u',', u'.').toDouble());
        if (typ == 2) {
            list.resize(520, 260);
            QCoreApplication::processEvents();
            list.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/../lista-podsumowanie.png"));
        } else {
            list.AW_PokazPodsumowanie->trigger();
            EXPECT_FALSE(list.Summary()->isVisible());
        }
        list.hide();
    }
}

TEST_F(BrowseListToolsTest, F4RunsTheSortDialogAndTheListFollowsIt)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    Show(list);
    list.DBGrid()->setFocus();
    // Set up before the key press, because F4 opens a modal dialog and the click does not return
    // until that dialog is closed from inside this function.
    wintest::WhenModal([](QWidget* modal) {
        auto* sort = static_cast<TfRE_sort*>(modal);
        // A click toggles the box, so it is made only when the first column is not yet chosen.
        if (!sort->Boxes().front()->isChecked())
            QTest::mouseClick(sort->Boxes().front(), Qt::LeftButton);
        sort->RB_DESC->setChecked(true);
        QTest::mouseClick(sort->BBzapisz, Qt::LeftButton);
    });
    QTest::keyClick(list.DBGrid(), Qt::Key_F4);
    ASSERT_NE(list.SortDialog(), nullptr);
    EXPECT_EQ(list.QueryMain()->SqlOrderType(), QStringLiteral("DESC"));
    EXPECT_EQ(list.QueryMain()->SqlOrderBy(), QStringLiteral("ID_MIASTO"));
    // Descending order puts the highest listed id first, which is 5 because the list's own
    // conditions still hold 6 back.
    EXPECT_EQ(list.GridModel()->data(list.GridModel()->index(0, 0)).toInt(), 5);
    list.hide();
}

TEST_F(BrowseListToolsTest, TheCloseActionsFollowTheStateAndTheEditWindowsKind)
{
    struct TCase {
        bool Dictionary;
        bool Mdi;
        QList<bool> Shown; // Wybierz, Wyczyść, Rezygnuj, Zamknij
    };
    // The pick list offers choosing and clearing for both kinds of edit windows. The cancel action
    // needs a pick list with modal edits, and the plain close needs a plain list with modal edits.
    for (const TCase& c : {TCase{false, false, {false, false, false, true}}, TCase{true, false, {true, true, true, false}},
                           TCase{false, true, {false, false, false, false}}, TCase{true, true, {true, true, false, false}}}) {
        std::unique_ptr<TMiastaList> list = c.Mdi ? std::make_unique<TMiastaListMdi>(FTr) : std::make_unique<TMiastaList>(FTr);
        list->Mcreate(c.Dictionary);
        QList<bool> shown;
        // The same order as in TCase::Shown. An action counts as offered only when it is both
        // visible and enabled.
        for (QAction* action : {list->AZ_ZamknijWybierz, list->AZ_ZamknijWyczysc, list->AZ_ZamknijRezygnuj, list->AZ_Zamknij})
            shown << (action->isVisible() && action->isEnabled());
        EXPECT_EQ(shown, c.Shown) << c.Dictionary << c.Mdi;
        // The shortcut goes with the action: it is empty whenever cancelling is not offered.
        EXPECT_EQ(list->AZ_ZamknijRezygnuj->shortcut().isEmpty(), !c.Shown[2]);
    }
}

TEST_F(BrowseListToolsTest, CountingIsRefusedWhileTheAdvancedGridFilters)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    Show(list);
    // Asserted, because without a working filter the refusal below would not be tested.
    ASSERT_TRUE(wintest::FiltrujTabeleZaawansowana(*list.CxGridWinMgr(), QStringLiteral("NAZWA"),
                                                   QStringLiteral("Miasto 3")));
    // Collects the messages in place of a user, so it has to exist before the action is triggered.
    wintest::TMessages messages;
    list.AS_Zlicz->trigger();
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Opcja niedostępna przy włączonym filtrze w tabeli zaawansowanej.")));
    EXPECT_EQ(list.ZliczDialog(), nullptr);
    list.hide();
}

} // namespace

// "Rejestr operacji" shows the register of the row in the window's own database: the company's unless the window
// works on the system database.
TEST_F(BrowseListToolsTest, TheOperationRegisterOfARowIsTheOneOfTheWindowsDatabase)
{
    QList<biblStr::TRodzajBazyOkna> rodzaje;
    QList<int32_t> okna;
    // The function takes local lists by reference, so it is removed below, before they go out of
    // scope.
    EditRegister::PokazRejestrOper = [&](biblStr::TRodzajBazyOkna ARodzajBazy, int32_t AWindowId, int32_t) {
        rodzaje << ARodzajBazy;
        okna << AWindowId;
    };
    // A window with no database kind set is expected to report the company's, and one set to the
    // system database keeps it. The kind is assigned before Mcreate.
    for (const TRodzajBazyOkna rodzaj : {rboNone, rboSystem}) {
        TMiastaList list(FTr);
        list.FRodzajBazyOkna = rodzaj;
        list.Mcreate(false);
        list.SetWndIdRejOper(4560);
        list.AD_PokazRejestr->trigger();
    }
    EditRegister::PokazRejestrOper = nullptr;
    EXPECT_EQ(rodzaje, (QList<biblStr::TRodzajBazyOkna>{biblStr::rboFirma, biblStr::rboSystem}));
    // The id passed on is the one given to SetWndIdRejOper, not the window's own 7771.
    EXPECT_EQ(okna, (QList<int32_t>{4560, 4560}));
}
