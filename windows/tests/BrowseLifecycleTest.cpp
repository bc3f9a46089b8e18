/*
 * Exercises a browse window over a six-row town table through its whole life: set-up, opening and
 * closing of data, modal dictionary runs, life as an MDI child, and the notices sent when it goes.
 * A small list class supplies the query, variants of it override one decision each, and a fixture
 * provides the table and the transaction the lists run on. Tests usually set global hooks or
 * settings first, then construct a list and call its set-up, because much of what they check is
 * decided in those two steps. Modal runs hand their key presses to a callback before the blocking
 * call is made.
 */
#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhStyle.h"
#include "controls/grids/KrDBGrid.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/forms/OknaHooks.h"

#include "database/tests/FirmaTest.h"
#include "database/uFIBControler.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "platform/rtl/StringList.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QDirIterator>
#include <QLayout>
#include <QMargins>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Activity is the id modulo 2, so towns 1, 3 and 5 are active and 2, 4 and 6 are not; the expected
// id lists below rest on this. The first arg fills both %1 places and the second fills %2: id 3
// gives (3, 'Miasto 3', 1).
QString Schema()
{
    QString ddl = QStringLiteral("CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                                 "AKTYWNY SMALLINT);\nGRANT ALL ON MIASTO TO PUBLIC;\n");
    for (int id = 1; id <= 6; ++id)
        ddl += QStringLiteral("INSERT INTO MIASTO VALUES (%1, 'Miasto %1', %2);\n").arg(id).arg(id % 2);
    return ddl;
}

// A list of towns offering "Pokaż tylko aktywne"; its own set-up reads the dictionary condition.
class TMiastaList : public TfRE_formaBazyProsta {
public:
    explicit TMiastaList(TvhTransaction& transaction, bool modalne = true)
        : FTransaction(transaction), FModalne(modalne)
    {
        // This number comes back in the recorded "UstawMenu PM_main MM_Okno 7781" entry, so the
        // two must change together.
        SetWindowId(7781);
        setWindowTitle(QStringLiteral("Miasta"));
    }

    // Runs the base set-up first, then describes the query, and opens it last. SQL, database and
    // transaction all have to be in place before vhOpen.
    void Mcreate(bool Dictionary) override
    {
        TfRE_formaBazyProsta::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("MIASTO"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_MIASTO"));
        QueryMain()->SqlSet(QStringLiteral("M.ID_MIASTO, M.NAZWA, M.AKTYWNY"), QStringLiteral("MIASTO M"), QString(),
                            QString(), QString(), QStringLiteral("M.ID_MIASTO"));
        // The condition is read here, in the middle of the set-up, so a caller's condition has to
        // be stored before Mcreate runs; set later, it would miss the first opening.
        QueryMain()->SetSqlWhereProg3(WhereSlownik());
        QueryMain()->SetDatabase(FTransaction.DefaultDatabase());
        QueryMain()->SetTransaction(&FTransaction);
        EnableFiltrColActive(QStringLiteral("M"), QStringLiteral("AKTYWNY"));
        // With FNotOpenQuery set the query is described but stays closed, which lets a test check
        // what opens it afterwards.
        if (!FNotOpenQuery)
            QueryMain()->vhOpen(QString());
        RefreshGrid();
    }
    // Answers from the constructor argument, so a test picks modal or non-modal edit windows per
    // list.
    bool GetOknaEdModalne() const override { return FModalne; }
    bool UseMenuReorder() const override { return FReorder; }
    void InitMenuReorder() override { Calls << QStringLiteral("InitMenuReorder"); }

    // Must be set before Mcreate to have the menu reorder set up; left false, PopupMenuReorder
    // stays null.
    bool FReorder = false;
    QStringList Calls;

private:
    // Held by reference, and its address is given to the query, so the transaction has to outlive
    // the list.
    TvhTransaction& FTransaction;
    bool FModalne;
};

// Records what a list tells the objects that follow it.
class TRecorder : public IPopupMenuReorder, public IWndControlObject {
public:
    explicit TRecorder(QStringList& calls) : FCalls(calls) {}
    void PrzygotujEdycjeMenu() override { FCalls << QStringLiteral("PrzygotujEdycjeMenu"); }
    void UstawMenu(QMenu* APopupMenu, QMenu* AMenuOkno, int32_t AWindowId) override
    {
        // The two names are filled in one pass and the number in a second, giving for instance
        // "UstawMenu PM_main MM_Okno 7781".
        FCalls << QStringLiteral("UstawMenu %1 %2 %3")
                      .arg(APopupMenu->objectName(), AMenuOkno->objectName())
                      .arg(AWindowId);
    }
    void ZwolnijZapytania() override { FCalls << QStringLiteral("ZwolnijZapytania"); }
    void ZmianaTytulu(QWidget*, const QString& ATytul) override { FCalls << QStringLiteral("Tytul ") + ATytul; }
    void Zniszczenie(QWidget*) override { FCalls << QStringLiteral("Zniszczenie"); }

private:
    QStringList& FCalls;
};

class BrowseLifecycleTest : public vhdbtest::TFirmaTest {
protected:
    BrowseLifecycleTest() : TFirmaTest(Schema())
    {
        // Grants every right asked for, so that no expectation here depends on the rights of a
        // user.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
    }
    // Resets the process-wide hooks. Some tests install lambdas that capture their own locals by
    // reference, and these would dangle once the test body has ended.
    ~BrowseLifecycleTest() override
    {
        BrowseHooks = TBrowseHooks();
        OknaHooks.ObszarMDI = nullptr;
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }
    // Collects the ids by walking the query from first to last, so the order is that of the query.
    // The walk moves the list's own cursor and leaves it at the end; a caller that needs the
    // current row must locate it again.
    static QList<int> Ids(TfRE_formaBazyProsta& list)
    {
        QList<int> ids;
        TvhQuery& query = *list.QueryMain();
        for (query.vhFirst(QString()); !query.Eof(); query.vhNext(QString()))
            ids << query.IdValue().toInt();
        return ids;
    }

};

// Checks that the remembered row is found by its id and not by its position, that CloseData(false)
// forgets it, and that an emptied table can still be closed and reopened.
TEST_F(BrowseLifecycleTest, ClosedDataOpensAgainOnTheRememberedRow)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    ASSERT_TRUE(list.QueryMain()->Locate(QStringLiteral("ID_MIASTO"), 4));
    list.CloseData(true);
    EXPECT_FALSE(list.QueryMain()->Active());
    // Removing a row ahead of the remembered one tells id from position: the rows left are 1, 3,
    // 4, 5, 6, so id 4 now sits at index 2, while the old index 3 would give id 5.
    ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("DELETE FROM MIASTO WHERE ID_MIASTO = 2")));
    list.OpenData(true);
    EXPECT_EQ(list.QueryMain()->IdValue().toInt(), 4);
    EXPECT_EQ(list.DBGrid()->currentIndex().row(), 2);
    list.CloseData(false);
    list.OpenData(false);
    // With nothing remembered the list starts on its first row, which is id 1.
    EXPECT_EQ(list.QueryMain()->IdValue().toInt(), 1);
    // An empty list remembers no row.
    ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("DELETE FROM MIASTO")));
    list.CloseData(true);
    list.OpenData(true);
    EXPECT_TRUE(list.QueryMain()->IsEmpty());
}

TEST_F(BrowseLifecycleTest, SetUpVariantsAndTheRowLookUps)
{
    TMiastaList closed(FTr);
    closed.McreateEx(false, false, false);
    EXPECT_FALSE(closed.QueryMain()->Active());
    EXPECT_TRUE(closed.FAutoFiltrDisabled);
    EXPECT_EQ(closed.FRodzajBazyOkna, rboFirma);
    EXPECT_GT(closed.FCreationTime.Value(), 0.0);
    EXPECT_EQ(closed.GetAktId64(), 0);
    closed.SetQueryFields(QStringLiteral("ID_MIASTO"));
    // Id 0 stands for no row: the look-up is refused and the query stays closed. The look-up of id
    // 3 that follows succeeds on the same closed list and lands on grid row 2, counted from zero.
    EXPECT_FALSE(closed.GoToId(0));
    EXPECT_FALSE(closed.QueryMain()->Active());
    EXPECT_TRUE(closed.GoToId(3));
    EXPECT_EQ(closed.GetAktId(), 3);
    EXPECT_EQ(closed.DBGrid()->currentIndex().row(), 2);

    TMiastaList dictionary(FTr);
    // A kind set before creation has to survive it; the list above, where nothing was set, ended
    // up with rboFirma.
    dictionary.FRodzajBazyOkna = rboSystem;
    dictionary.CreateDictionary();
    EXPECT_EQ(dictionary.FRodzajBazyOkna, rboSystem);
    EXPECT_EQ(dictionary.StanOkna(), soSlownik);
    EXPECT_FALSE(dictionary.FTylkoAktywne);
    EXPECT_FALSE(dictionary.isVisible());
    EXPECT_EQ(dictionary.GetTransakcja(), &FTr);
    EXPECT_EQ(dictionary.GetAktId(), 1);
    dictionary.SetQueryFields(QStringLiteral("ID_MIASTO"));
    EXPECT_FALSE(dictionary.GoToId64(0));
    EXPECT_TRUE(dictionary.GoToId64(4));
    EXPECT_EQ(dictionary.GetAktId64(), 4);
    EXPECT_EQ(dictionary.DBGrid()->currentIndex().row(), 3);
    EXPECT_TRUE(dictionary.LocateByFields(QStringLiteral("NAZWA"), QStringLiteral("Miasto 5")));
    // A failed look-up must not move the cursor, which is why the id is still 5 afterwards.
    EXPECT_FALSE(dictionary.LocateByFields(QStringLiteral("NAZWA"), QString()));
    EXPECT_EQ(dictionary.GetAktId(), 5);
    // Starts as false so that the true checked below can only have come from the call.
    bool flaga = false;
    dictionary.PodajFlageOpcji(flaga);
    EXPECT_TRUE(flaga);
}

TEST_F(BrowseLifecycleTest, TheSearchVariantsAddNothingAndCloseOnlyPlainly)
{
    TMiastaList search(FTr);
    search.CreateBrowseSearch(false);
    EXPECT_EQ(search.TypOkna(), toBrowseSearch);
    EXPECT_FALSE(search.QueryMain()->Active());
    EXPECT_FALSE(search.isVisible());
    EXPECT_FALSE(search.AD_Dodaj->isEnabled());
    EXPECT_EQ(search.AZ_ZamknijRezygnuj->text(), QStringLiteral("Zamknij"));
    EXPECT_TRUE(search.AZ_ZamknijRezygnuj->isVisible() && search.AZ_ZamknijRezygnuj->isEnabled());
    EXPECT_TRUE(search.AZ_ZamknijRezygnuj->shortcut().isEmpty());
    // The plain close action gives way to AZ_ZamknijRezygnuj, which took over the text "Zamknij"
    // above, so the user sees one way to close and not two.
    EXPECT_FALSE(search.AZ_Zamknij->isVisible() || search.AZ_Zamknij->isEnabled());

    // As a dictionary it keeps the cancel with Esc.
    TMiastaList dictionary(FTr);
    dictionary.CreateBrowseSearch(true);
    EXPECT_FALSE(dictionary.AD_Dodaj->isEnabled());
    EXPECT_EQ(dictionary.AZ_ZamknijRezygnuj->text(), QStringLiteral("Zrezygnuj i zamknij"));
    EXPECT_EQ(dictionary.AZ_ZamknijRezygnuj->shortcut(), QKeySequence(Qt::Key_Escape));

    TMiastaList goTo(FTr);
    // The condition leaves towns 2 and 5, and the requested id 5 is among them. The window must
    // come back hidden and with its go-to phase finished.
    goTo.McreateModalGoTo(QStringLiteral("(M.ID_MIASTO in (2, 5))"), 5, false);
    EXPECT_EQ(goTo.TypOkna(), toBrowseSearch);
    EXPECT_FALSE(goTo.isVisible());
    EXPECT_FALSE(goTo.GoToIDInProgress());
    EXPECT_EQ(Ids(goTo), QList<int>({2, 5}));
}

// mCreateWhereSlownik has to store the condition before it runs the overridden Mcreate, which
// reads it through WhereSlownik. If the order were reversed, all six towns would appear instead of
// 4, 5 and 6.
TEST_F(BrowseLifecycleTest, TheDictionaryConditionIsThereForTheDescendantsSetUp)
{
    TMiastaList list(FTr);
    list.mCreateWhereSlownik(true, QStringLiteral("M.ID_MIASTO > 3"));
    EXPECT_EQ(list.WhereSlownik(), QStringLiteral("M.ID_MIASTO > 3"));
    EXPECT_EQ(list.StanOkna(), soSlownik);
    EXPECT_EQ(Ids(list), QList<int>({4, 5, 6}));
}

// The active-only filter is switched on by the first modal run and not by Mcreate, hence six rows
// before it and 1, 3, 5 during it. The user's switching it off must then last into the second run.
TEST_F(BrowseLifecycleTest, AFirstDictionaryRunShowsOnlyActiveRowsAndLaterRunsKeepTheUsersChoice)
{
    TMiastaList list(FTr);
    list.Mcreate(true);
    EXPECT_EQ(Ids(list).size(), 6) << "the set-up itself switches nothing";
    int32_t id = 0;
    QList<int> shown;
    // The callback is handed over first because ShowStdDictionaryWnd does not return until the
    // window closes; it therefore has to end with a key that closes the window.
    wintest::WhenModal([&](QWidget*) {
        shown = Ids(list);
        list.DBGrid()->setFocus();
        // Shift+F7 turns the activity filter off, as the unchecked action shows after the run.
        QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ShiftModifier);
        QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
    });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_MIASTO"), id), drCancel);
    EXPECT_EQ(shown, QList<int>({1, 3, 5}));
    EXPECT_FALSE(list.AS_FiltrColActive->isChecked());

    wintest::WhenModal([&](QWidget*) {
        shown = Ids(list);
        QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
    });
    list.ShowStdDictionaryWnd(QStringLiteral("ID_MIASTO"), id);
    EXPECT_EQ(shown.size(), 6);
    EXPECT_TRUE(list.QueryMain()->SqlWhereProgColActive().isEmpty());
}

TEST_F(BrowseLifecycleTest, SavingTheLayoutByHandIsOfferedOnlyWhenItIsNotSavedOnExit)
{
    ASSERT_TRUE(zg_InterfaceProp);
    const bool saved = zg_InterfaceProp->AutoSaveOnExit;
    // A failed ASSERT returns from the test early, so the global setting is put back by a scope
    // guard holding a copy of the old value.
    const TFinally reset([saved] { zg_InterfaceProp->AutoSaveOnExit = saved; });
    TMiastaList list(FTr);
    list.Mcreate(false);
    for (bool onExit : {true, false}) {
        zg_InterfaceProp->AutoSaveOnExit = onExit;
        // sendEvent delivers before it returns, so the event may live on the stack and the
        // action's visibility can be checked at once.
        QEvent refresh(TfRE_formaPODSTAWA::WMRefreshGridLookType);
        QCoreApplication::sendEvent(&list, &refresh);
        EXPECT_EQ(list.AW_SaveWnd->isVisible(), !onExit);
    }
}

// A list without its activity column.
class TMiastaBezAktywnosci : public TMiastaList {
public:
    using TMiastaList::TMiastaList;
    bool AkceptujKolumne(QObject* Sender, const QString& FieldName) override
    {
        // Columns are refused by field name, and requests from any sender other than this list's
        // own grid are refused too.
        return Sender == DBGrid() && FieldName != QStringLiteral("AKTYWNY");
    }
};

// The unmodified list serves as the control. Refused columns are hidden and not removed, so the
// count stays 3 and AKTYWNY keeps index 2, its place in the select list.
TEST_F(BrowseLifecycleTest, TheGridAsksTheWindowWhichColumnsToShow)
{
    TMiastaList all(FTr);
    all.Mcreate(false);
    TMiastaBezAktywnosci list(FTr);
    list.Mcreate(false);
    ASSERT_EQ(list.DBGrid()->ColumnCount(), 3);
    all.DBGrid()->CheckColumnsAccept();
    list.DBGrid()->CheckColumnsAccept();
    EXPECT_FALSE(all.DBGrid()->isColumnHidden(2));
    EXPECT_FALSE(list.DBGrid()->isColumnHidden(1));
    EXPECT_TRUE(list.DBGrid()->isColumnHidden(2));
}

// A list whose rows may not be chosen.
class TMiastaBezWyboru : public TMiastaList {
public:
    using TMiastaList::TMiastaList;
    bool MoznaWybracWiersz() override
    {
        ++Asked;
        return false;
    }
    int Asked = 0;
};

// Return on a refused row must leave the window open, so the run ends by Esc with drCancel. A
// count of 1 shows that neither the set-up nor the Esc asked about the row.
TEST_F(BrowseLifecycleTest, AfterTheSetUpAChoiceAsksWhetherTheRowMayBeChosen)
{
    TMiastaBezWyboru list(FTr);
    list.Mcreate(true);
    int32_t id = 3;
    bool stayed = false;
    wintest::WhenModal([&](QWidget*) {
        list.DBGrid()->setFocus();
        QTest::keyClick(list.DBGrid(), Qt::Key_Return);
        stayed = list.isVisible();
        QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
    });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_MIASTO"), id), drCancel);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(list.Asked, 1);
}

TEST_F(BrowseLifecycleTest, TheFirstStatusPanelShowsTheFilterState)
{
    TMiastaList list(FTr);
    list.Mcreate(false);
    // An empty name drops the " - " tail as well, and an inactive filter clears the text even when
    // a name is passed.
    const struct {
        bool aktywny;
        QString nazwa;
        QString text;
    } cases[] = {{true, QStringLiteral("Warszawa"), QStringLiteral("F I L T R aktywny - Warszawa")},
                 {true, QString(), QStringLiteral("F I L T R aktywny")},
                 {false, QStringLiteral("Warszawa"), QString()}};
    for (const auto& c : cases) {
        list.SetStatusFiltr(c.aktywny, c.nazwa);
        EXPECT_EQ(list.StatusFiltr(), c.text);
    }
    list.SetStatusInfo(QStringLiteral("informacja"));
    EXPECT_EQ(list.StatusInfo(), QStringLiteral("informacja"));
}

TEST_F(BrowseLifecycleTest, AnMdiChildComesBackToNormalAndItsActionsRestWhileAnotherIsActive)
{
    QMdiArea area;
    area.resize(800, 600);
    // Lets ShowMdiWindow find the test's own area, a local variable; the fixture's destructor
    // clears the hook.
    OknaHooks.ObszarMDI = [&area] { return &area; };
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // The lists are on the heap because closing an MDI child deletes it. QPointer turns null when
    // that happens, which is what the end of the test checks.
    QPointer<TMiastaList> first = new TMiastaList(FTr);
    first->Mcreate(false);
    first->ShowMdiWindow();
    QMdiSubWindow* firstSub = area.subWindowList().value(0);
    ASSERT_NE(firstSub, nullptr);
    EXPECT_EQ(firstSub->widget(), first.data());
    EXPECT_TRUE(first->TimerWndState()->isActive());
    EXPECT_EQ(first->TimerWndState()->interval(), 50);
    firstSub->showMinimized();
    // Calls the timer's handler directly instead of waiting out the 50 ms. It must restore the
    // minimized child and stop the timer.
    first->TimerWndStateTimer();
    EXPECT_FALSE(first->TimerWndState()->isActive());
    EXPECT_FALSE(firstSub->isMinimized());

    QPointer<TMiastaList> second = new TMiastaList(FTr);
    second->Mcreate(false);
    second->ShowMdiWindow();
    ASSERT_EQ(area.activeSubWindow(), second->parentWidget());
    EXPECT_TRUE(first->AkcjeWstrzymane());
    EXPECT_FALSE(second->AkcjeWstrzymane());
    // Changes the row behind the first list's back: while its actions rest, a refresh must still
    // show "Miasto 1", and becoming active again must bring in "Nowe".
    ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("UPDATE MIASTO SET NAZWA = 'Nowe' WHERE ID_MIASTO = 1")));
    EXPECT_FALSE(first->UruchomAkcje(first->AS_Refresh));
    first->AS_Refresh->trigger();
    EXPECT_EQ(first->QueryMain()->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Miasto 1"));
    area.setActiveSubWindow(firstSub);
    EXPECT_FALSE(first->AkcjeWstrzymane());
    EXPECT_EQ(first->QueryMain()->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Nowe"));

    // A normal list goes with its closing.
    firstSub->close();
    // Deferred deletion normally waits for the event loop, so it is forced here before the pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // This list was never closed, so it is deleted by hand while the area and the transaction
    // still exist.
    delete second.data();
}

TEST_F(BrowseLifecycleTest, TheServiceItemIsThereOnlyForTheSecondServiceKindOfUser)
{
    systest::TSystemAndCompany db;
    TKonfig konfig;
    const std::pair<TUserType, bool> cases[] = {{utZwykly, false}, {utSerwis, false}, {utWlamywacz, true}};
    for (const auto& [type, shown] : cases) {
        konfig.SetAktUserType(type);
        // The user type is set before this construction, and Mcreate is not called, so the item's
        // visibility has to be settled by the constructor.
        TMiastaList list(FTr);
        auto* serwis = list.PM_main()->findChild<QAction*>(QStringLiteral("MI_Serwis999"));
        ASSERT_NE(serwis, nullptr);
        EXPECT_EQ(serwis->isVisible(), shown) << type;
        EXPECT_EQ(list.MM_Okno()->findChild<QAction*>(QStringLiteral("MI_Serwis999")), nullptr);
    }
}

TEST_F(BrowseLifecycleTest, CompanySettingsShapeTheCloseAndOpenEditWindowsButtons)
{
    systest::TSystemAndCompany db;
    TKonfig konfig;
    // The button for showing edit windows is hidden in the first case, where the list and the
    // company setting are both modal; in the other two one of them is not, and it is shown.
    const struct {
        bool modalne;
        bool oknaEdModalne;
        bool brakWyjscia;
        bool pokazOknoShown;
    } cases[] = {{true, true, false, false}, {true, false, true, true}, {false, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modalne << c.oknaEdModalne << c.brakWyjscia);
        konfig.SetOknaEdModalne(c.oknaEdModalne);
        konfig.SetBrakPrzyciskuWyjscieNaOknie(c.brakWyjscia);
        TMiastaList list(FTr, c.modalne);
        list.Mcreate(false);
        // A button reports itself visible only when its ancestors are shown, so the window has to
        // be on screen for these checks.
        list.show();
        auto* pokazOkno = list.P_przyciski()->findChild<QToolButton*>(QStringLiteral("SB_PokazOknoEd"));
        auto* zamknij = list.P_przyciski()->findChild<QToolButton*>(QStringLiteral("SB_Zamknij"));
        EXPECT_EQ(list.AW_ShowEdWindow->isVisible(), c.pokazOknoShown);
        EXPECT_EQ(pokazOkno->isVisible(), c.pokazOknoShown);
        EXPECT_FALSE(list.AW_ShowEdWindow->isEnabled());
        if (c.pokazOknoShown && c.modalne) {
            EXPECT_TRUE(pokazOkno->text().isEmpty());
        }
        // The close button stays away even when its action comes back.
        list.AZ_Zamknij->setVisible(true);
        EXPECT_EQ(zamknij->isVisible(), !c.brakWyjscia);
        EXPECT_EQ(zamknij->isEnabled(), !c.brakWyjscia && c.modalne);
        list.hide();
    }
}

TEST_F(BrowseLifecycleTest, TheWindows10LookFlattensTheGridPanelAndDropsTheFirstSpacer)
{
    QWidget glowne;
    // Declared after the widget, so it runs before the widget is destroyed and the style does not
    // keep a pointer to it.
    const TFinally przywroc([] { TvhStyle::Create(nullptr); });
    for (const bool win10 : {false, true}) {
        SCOPED_TRACE(win10);
        // The look is chosen before the list is built, since the panel's height and margins are
        // checked right after the set-up.
        TvhStyle::Create(&glowne)->SetWin10Look(win10);
        TMiastaList list(FTr);
        list.Mcreate(false);
        auto* edycja = list.P_przyciski()->findChild<TvhMenuPanel*>(QStringLiteral("P_edycja"));
        ASSERT_NE(edycja, nullptr);
        auto* odstep = edycja->findChild<TvhSpaceBar*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(odstep, nullptr);
        // The list is never shown, so isVisible would be false in both cases; isHidden reports the
        // spacer's own state.
        EXPECT_EQ(odstep->isHidden(), win10);
        EXPECT_EQ(list.P_przyciski()->height(), win10 ? 42 : 36);
        EXPECT_EQ(list.P_Browse()->layout()->contentsMargins(), win10 ? QMargins() : QMargins(2, 2, 2, 2));
    }
}

TEST_F(BrowseLifecycleTest, TheOperationStatisticsAreWrittenWhenANormalListGoes)
{
    systest::TSystemAndCompany db;
    TKonfig konfig;
    konfig.SetAktStanowisko(QStringLiteral("KASA1"));
    konfig.SetAktUser(5);
    QTemporaryDir folder;
    vhQuery::StatsFolder = folder.path();
    TStringList stats;
    OperationStats = &stats;
    // Declared after the folder and the string list, so the globals are cleared before the objects
    // they refer to are destroyed.
    const TFinally reset([] {
        OperationStats = nullptr;
        vhQuery::StatsFolder.clear();
    });
    // Searches subfolders as well, so the test does not depend on where below the folder the
    // report is put.
    const auto files = [&folder] {
        QStringList found;
        for (QDirIterator it(folder.path(), {QStringLiteral("*_raport.log")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        return found;
    };
    {
        TMiastaList dictionary(FTr);
        dictionary.Mcreate(true);
        EXPECT_EQ(dictionary.StatsUserName(), QStringLiteral("Nowak Anna"));
    }
    EXPECT_TRUE(files().isEmpty());
    {
        TMiastaList list(FTr);
        list.Mcreate(false);
        EXPECT_EQ(list.StatsStanowisko(), QStringLiteral("KASA1"));
    }
    const QStringList written = files();
    ASSERT_EQ(written.size(), 1);
    QFile log(written.front());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    // Guards the access to the second line, which must start with the workstation and the user's
    // name separated by tabs.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("KASA1\tNowak Anna\t"))) << lines.at(1).toStdString();
}

TEST_F(BrowseLifecycleTest, FollowersHearOfCaptionsMenusAndTheEnd)
{
    QStringList calls;
    BrowseHooks.UtworzMenuReorder = [&calls](TfRE_formaBazyProsta*) -> std::unique_ptr<IPopupMenuReorder> {
        return std::make_unique<TRecorder>(calls);
    };
    {
        // With FReorder left false the factory hook must not be used, so nothing has been recorded
        // when this list is gone.
        TMiastaList plain(FTr);
        plain.Mcreate(false);
        plain.FormActivate();
        EXPECT_EQ(plain.PopupMenuReorder(), nullptr);
    }
    EXPECT_TRUE(calls.isEmpty());
    TRecorder follower(calls);
    TfRE_formaBazyProsta* holder = nullptr;
    TfRE_formaBazyProsta* other = nullptr;
    // Lives outside the inner scope so that the variable pointing to it stays valid after the
    // other two lists are destroyed.
    TMiastaList kept(FTr);
    {
        TMiastaList list(FTr);
        holder = &list;
        // The list is given the address of a variable that points to it and must null that
        // variable when it goes. The second list gets a variable pointing elsewhere, which it has
        // to leave alone.
        list.POknoMDI = &holder;
        TMiastaList second(FTr);
        other = &kept;
        second.POknoMDI = &other;
        list.FReorder = true;
        list.FWndControlObject = &follower;
        list.Mcreate(false);
        EXPECT_EQ(list.Calls, QStringList{QStringLiteral("InitMenuReorder")});
        list.FWylaczRefreshOnActivate = true;
        list.FormActivate();
        list.setWindowTitle(QStringLiteral("Miasta 2"));
        list.close();
        // Closing may only hide this list: it is a local object, destroyed at the end of the
        // scope.
        EXPECT_EQ(list.GetLastCloseAction(), caHide);
    }
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(other, &kept) << "a variable holding another window stays";
    // The order matters as well as the content: menu preparation first, then the new caption, then
    // the release of queries and the end notice.
    EXPECT_EQ(calls, QStringList({QStringLiteral("PrzygotujEdycjeMenu"), QStringLiteral("UstawMenu PM_main MM_Okno 7781"),
                                  QStringLiteral("Tytul Miasta 2"), QStringLiteral("ZwolnijZapytania"),
                                  QStringLiteral("Zniszczenie")}));
}

} // namespace

namespace {

// Counts the saves of its settings instead of writing them.
class TMiastaZapisy : public TMiastaList {
public:
    using TMiastaList::TMiastaList;
    // The base version is not called, so no settings are stored and the counter shows exactly how
    // often a save was requested.
    void SaveWindowSettings() override { ++Zapisy; }
    int Zapisy = 0;
};

} // namespace

// Several closing paths can pass through the same close handling, so the danger is a double save
// as much as a missed one. One list is reused for all of them, and its counter is reset before
// each run.
TEST_F(BrowseLifecycleTest, EveryWayOfClosingSavesTheSettingsOnce)
{
    ASSERT_TRUE(zg_InterfaceProp);
    const bool saved = zg_InterfaceProp->AutoSaveOnExit;
    const TFinally reset([saved] { zg_InterfaceProp->AutoSaveOnExit = saved; });
    zg_InterfaceProp->AutoSaveOnExit = true;
    TMiastaZapisy list(FTr);
    list.Mcreate(true);
    const struct {
        const char* name;
        std::function<void()> close;
    } closings[] = {
        {"Esc", [&] { QTest::keyClick(list.DBGrid(), Qt::Key_Escape); }},
        {"Enter", [&] { QTest::keyClick(list.DBGrid(), Qt::Key_Return); }},
        {"Wybierz i zamknij", [&] { list.AZ_ZamknijWybierz->trigger(); }},
        {"Zrezygnuj i zamknij", [&] { list.AZ_ZamknijRezygnuj->trigger(); }},
        {"the window's close", [&] { list.close(); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        list.Zapisy = 0;
        int32_t id = 0;
        wintest::WhenModal([&](QWidget*) {
            list.DBGrid()->setFocus();
            closing.close();
        });
        list.ShowStdDictionaryWnd(QStringLiteral("ID_MIASTO"), id);
        EXPECT_FALSE(list.isVisible());
        EXPECT_EQ(list.Zapisy, 1);
    }

    // The same rule for a list shown without a modal run, where close() is called directly and has
    // to be accepted.
    TMiastaZapisy plain(FTr, false);
    plain.Mcreate(false);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_TRUE(plain.close());
    EXPECT_EQ(plain.Zapisy, 1);
}
