/*
 * Exercises the base browse window over a real KRAJ table of three rows: reading through the grid,
 * rights, the close group, edit modules, marking, and keys in modal and plain runs. TKrajeList
 * sets the window up, and its DMedycjaClass factory makes either of two kinds of edit module,
 * TDmKraj or TDmKrajV1. Questions about rights go through the global JestPrawoDoAkcjiOknaHandler,
 * which tests set to lambdas over their own variables and the fixture clears. For modal runs the
 * user's steps are handed to WhenModal first, because the call that shows the window returns only
 * once it has closed.
 */
#include "controls/grids/DataSetTableModel.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "platform/data/MemDataSet.h"

#include "database/tests/FirmaTest.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/WindowRights.h"
#include "platform/rtl/Exception.h"
#include "windows/grids/vhCxGridWindowMenager.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString ListSchema()
{
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (10001, 'Polska');
INSERT INTO KRAJ VALUES (10002, 'Czechy');
INSERT INTO KRAJ VALUES (10003, 'Słowacja');
GRANT ALL ON KRAJ TO PUBLIC;
)");
}

// The delete module of a country.
class TDmKraj : public TDmEdycjaV2 {
public:
    using TDmEdycjaV2::TDmEdycjaV2;

protected:
    // The order of the steps counts: parameter 0 is the :ID of the condition and exists only once
    // SqlSet has given the text, and CreateEditable runs while the query is open. Opening for id
    // 0, which no country has, gives the columns without a row. The query is closed again before
    // the base class gets it.
    void AfterCreateDM() override
    {
        FQuery.SetPrimaryTableName(QStringLiteral("KRAJ"));
        FQuery.SetIdColumns(QStringLiteral("ID_KRAJ"));
        FQuery.SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = :ID"));
        FQuery.SetTransaction(TransactionEdit());
        FQuery.Params().Items(0).SetAsInteger(0);
        FQuery.vhOpen(QString());
        FQuery.CreateEditable(TransactionEdit(), true, false, false);
        FQuery.vhClose(QString());
        SetEditQuery(&FQuery);
    }

private:
    // Held by value, so it lives as long as the module; SetEditQuery is given its address.
    TvhQuery FQuery;
};

// A version 1 module of a country: records the keys it was given and adds rows by plain statements.
class TDmKrajV1 : public TREDmEdycja {
public:
    TDmKrajV1(TvhTransaction& transaction, QList<int>& calls) : TREDmEdycja(nullptr, &transaction), FCalls(calls) {}

    // Records the key and the id as they came in, before the base class can change the id. For F3
    // the new row's id is written back through Id, which is how the list learns where to stand;
    // other keys are only recorded and passed on. The base's answer is not used, and the key is
    // always reported as handled.
    bool ObsKl(Global::Tklawisz AKl, int32_t& Id) override
    {
        FCalls << AKl << Id;
        TREDmEdycja::ObsKl(AKl, Id);
        if (AKl == Global::F3) {
            Id = NextId++;
            // NextName goes between the quotes as it is, so it must not contain an apostrophe.
            WykonajSQL(QStringLiteral("INSERT INTO KRAJ VALUES (%1, '%2')").arg(Id).arg(NextName));
        }
        return true;
    }

    // Static because the window makes the module itself through the factory, leaving the test no
    // object to set up beforehand. The values outlast a test, so each use has to set them first;
    // every F3 raises NextId by one.
    inline static int32_t NextId = 10004;
    inline static QString NextName;

private:
    // Refers to a list in the test, which can so read the calls without holding the module.
    QList<int>& FCalls;
};

// The list of countries.
class TKrajeList : public TfRE_formaBazyProsta {
public:
    TKrajeList(TvhTransaction& transaction, bool dictionary, const QString& where = QString())
    {
        // Questions about rights for this window arrive with 4560, not with the number set here;
        // the tests below compare against 4560.
        SetWindowId(4561);
        Mcreate(dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("KRAJ"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_KRAJ"));
        QueryMain()->SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), where, QString(), QString(),
                            QStringLiteral("ID_KRAJ"));
        QueryMain()->SetTransaction(&transaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
        // Only a factory is stored here, no module is made yet, so a test can still put another
        // one in its place after construction.
        DMedycjaClass = [] { return TDmEdycjaV2::Create<TDmKraj>(); };
    }
};

class BrowseWindowTest : public vhdbtest::TFirmaTest {
protected:
    BrowseWindowTest() : TFirmaTest(ListSchema()) {}
    ~BrowseWindowTest() override
    {
        // The handlers capture variables of the test body by reference. Those are gone by now, and
        // a handler left in place would make the next test's window use them.
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }

};

TEST_F(BrowseWindowTest, TheGridReadsTheRowsWithoutMovingTheQuery)
{
    TKrajeList list(FTr, false);
    TDataSetTableModel& model = *list.GridModel();
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 2);
    // The query is put on record 2 while row 2 of the model, counted from 0, is the third country.
    // A model that moved the query to read and left it there would fail the last check.
    list.QueryMain()->SetRecNo(2);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Słowacja"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID_KRAJ"));
    EXPECT_EQ(list.QueryMain()->RecNo(), 2);
}

TEST_F(BrowseWindowTest, AListWithoutTheRightToOpenIsNotCreated)
{
    QList<int> asked;
    // The right is asked for while the window is being set up, so a refusal leaves the constructor
    // as EAbort. The single question has action 0 and showNoAccess true, which the list of numbers
    // holds as 1.
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t action, bool showNoAccess) {
        asked << window << action << showNoAccess;
        return false;
    };
    EXPECT_THROW(TKrajeList(FTr, false), EAbort);
    EXPECT_EQ(asked, QList<int>({4560, 0, 1}));
}

// The close group is 44 wide in a list and 76 in a dictionary unless the window chose other widths or its
// shown buttons need more (here the open-edit-windows button stands beside the close button); its close
// button, a blank caption at the right edge less 2, runs the close action of the state.
TEST_F(BrowseWindowTest, TheCloseGroupTakesTheWidthAndTheCloseActionOfTheWindowState)
{
    TKrajeList list(FTr, false);
    TKrajeList dictionary(FTr, true);
    const auto grupa = [](const TfRE_formaBazyProsta& window) {
        return window.P_przyciski()->findChild<TvhMenuPanel*>(QStringLiteral("P_Zamnkij"));
    };
    const auto sprawdz = [&grupa](const TfRE_formaBazyProsta& window, int width, QAction* action) {
        auto* zamknij = grupa(window)->findChild<QToolButton*>(QStringLiteral("SB_Zamknij"));
        EXPECT_EQ(grupa(window)->width(), width);
        EXPECT_EQ(zamknij->x(), width - 32 - 2);
        EXPECT_EQ(zamknij->defaultAction(), action);
        EXPECT_EQ(zamknij->text(), QStringLiteral(" "));
    };
    sprawdz(list, 76, list.AZ_Zamknij);
    sprawdz(dictionary, 108, dictionary.AZ_ZamknijRezygnuj);
    // The chosen width is used only in the dictionary state, which the next line enters: 120 is
    // kept because the shown buttons need just 108. Back in the normal state the width is 76
    // again.
    list.PCloseDictWidth = 120;
    list.SetStanOkna(soSlownik);
    sprawdz(list, 120, list.AZ_ZamknijRezygnuj);
    list.SetStanOkna(soNormal);
    sprawdz(list, 76, list.AZ_Zamknij);
    // Without the edit-windows button only the separator and the close button remain, 8 + 2 + 32 +
    // 2 = 44, so the group falls back to its plain width.
    list.AW_ShowEdWindow->setVisible(false);
    sprawdz(list, 44, list.AZ_Zamknij);
    // findChildren does not ask about visibility, so the names include hidden buttons too, such as
    // SB_PokazOknoEd, hidden just above.
    QStringList buttons;
    for (const auto* panelName : {"P_edycja", "P_find", "P_Zamnkij"})
        for (auto* button : list.P_przyciski()->findChild<TvhMenuPanel*>(QLatin1String(panelName))
                                ->findChildren<QToolButton*>())
            buttons << button->objectName();
    EXPECT_EQ(buttons, QStringList({"SB_Pokaz", "SB_Dodaj", "SB_Popraw", "SB_Usun", "SB_Drukuj", "SB_Sort",
                                    "SB_UstalFiltr", "SB_FiltrAktywny", "SB_FiltrColActive", "SB_ZamknijWybierz",
                                    "SB_PokazOknoEd", "SB_Zamknij"}));
}

// A list whose order no longer works opens in the database's order.
TEST_F(BrowseWindowTest, AListOpensUnsortedWhenItsOrderFails)
{
    TKrajeList list(FTr, false);
    list.QueryMain()->vhClose(QString());
    // KRAJ has no such column, so opening with this order must fail in the database. That vhOpen
    // still succeeds and SqlOrderBy is empty afterwards shows that the order was dropped, not kept
    // for the next opening.
    list.QueryMain()->SetSqlOrderBy(QStringLiteral("NIE_MA_TAKIEJ"));
    ASSERT_TRUE(list.QueryMain()->vhOpen(QString()));
    EXPECT_TRUE(list.QueryMain()->SqlOrderBy().isEmpty());
    EXPECT_EQ(list.QueryMain()->RecordCount(), 3);
}

// A module is made into the reference of its version and belongs to the window; a failure leaves the
// reference empty and reaches the caller.
TEST_F(BrowseWindowTest, AnEditModuleIsMadeIntoItsReferenceOrTheReferenceStaysEmpty)
{
    TKrajeList list(FTr, false);
    TDmEdycjaV2* v2 = nullptr;
    list.CreateDMv2(list.DMedycjaClass, v2);
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->parent(), &list);
    TREDmEdycja* v1 = nullptr;
    // The factory still makes a version 2 module, which does not fit a version 1 reference, so
    // CreateDM throws.
    EXPECT_THROW(list.CreateDM(list.DMedycjaClass, v1), Exception);
    EXPECT_EQ(v1, nullptr);
    // v2 still points to the module made above, so this also shows that a failed call clears an
    // earlier value and does not leave it standing.
    EXPECT_THROW(list.CreateDMv2([]() -> std::unique_ptr<QObject> { throw Exception(QStringLiteral("x")); }, v2),
                 Exception);
    EXPECT_EQ(v2, nullptr);
}

// The sort of a grid is saved only from a framework query and loaded only into the list grid.
TEST_F(BrowseWindowTest, AGridSortIsSavedFromAQueryAndLoadedIntoTheListGrid)
{
    TKrajeList list(FTr, false);
    EXPECT_TRUE(TfRE_formaBazyProsta::SaveDBGridSortPossible(list.DBGrid()));
    EXPECT_TRUE(TfRE_formaBazyProsta::LoadDBGridSortPossible(list.DBGrid()));
    QTableView plain;
    // A second view over the very same query: saving depends on the data behind the grid, loading
    // on which grid it is.
    TDataSetTableModel overQuery(list.QueryMain());
    plain.setModel(&overQuery);
    EXPECT_TRUE(TfRE_formaBazyProsta::SaveDBGridSortPossible(&plain));
    EXPECT_FALSE(TfRE_formaBazyProsta::LoadDBGridSortPossible(&plain));
    TMemDataSet memory;
    TDataSetTableModel overMemory(&memory);
    plain.setModel(&overMemory);
    EXPECT_FALSE(TfRE_formaBazyProsta::SaveDBGridSortPossible(&plain));
}

// A list that refuses the advanced grid: asked during the set-up, when its overrides already answer.
class TBezTabeliZaawansowanej : public TfRE_formaBazyProsta {
public:
    TBezTabeliZaawansowanej()
    {
        SetWindowId(4561);
        // Called from this class's own constructor, so the virtual call already reaches the
        // override below and Pytania has been set to 0. From a base constructor the base's version
        // would run and the count would stay 0.
        Mcreate(false);
    }
    void WlaczTabeleZaawansowana(QObject*, bool& AEnable) override
    {
        AEnable = false;
        ++Pytania;
    }
    int Pytania = 0;
};

TEST_F(BrowseWindowTest, TheAdvancedGridIsOfferedAsTheListDecidesDuringTheSetUp)
{
    TKrajeList list(FTr, false);
    ASSERT_NE(list.CxGridWinMgr()->AW_ShowKrGridxcGrid(), nullptr);
    TBezTabeliZaawansowanej refusing;
    EXPECT_EQ(refusing.Pytania, 1);
    EXPECT_EQ(refusing.CxGridWinMgr()->AW_ShowKrGridxcGrid(), nullptr);
}

TEST_F(BrowseWindowTest, MarkingStartsOnTheGivenQueryOnly)
{
    TKrajeList list(FTr, false);
    // A null query is accepted and leaves marking off; it does not fall back to the window's main
    // query.
    list.PrepareMark(nullptr);
    EXPECT_EQ(list.MarkQuery(), nullptr);
    EXPECT_FALSE(list.QueryMain()->MarkEnabled());
    list.PrepareMark(list.QueryMain());
    EXPECT_EQ(list.MarkQuery(), list.QueryMain());
    EXPECT_TRUE(list.QueryMain()->MarkEnabled());
    list.UnPrepareMark();
    EXPECT_FALSE(list.QueryMain()->MarkEnabled());
    EXPECT_EQ(list.MarkQuery(), nullptr);
}

TEST_F(BrowseWindowTest, ADictionaryRunStandsOnTheGivenIdAndAnswersTheChosenRow)
{
    TKrajeList list(FTr, true);
    EXPECT_TRUE(list.FTylkoAktywne);
    int32_t id = 10002;
    int startRow = -1;
    // The steps run while the dictionary is open. The given id 10002 puts the grid on row 1, Down
    // moves it to row 2, and Return chooses that row, so id comes back as 10003.
    wintest::WhenModal([&](QWidget*) {
        startRow = list.DBGrid()->currentIndex().row();
        list.DBGrid()->setFocus();
        QTest::keyClick(list.DBGrid(), Qt::Key_Down);
        QTest::keyClick(list.DBGrid(), Qt::Key_Return);
    });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_KRAJ"), id), drOk);
    EXPECT_EQ(startRow, 1);
    EXPECT_EQ(id, 10003);

    // A cancelled run sets id to 0 and does not leave the 10003 it was given.
    wintest::WhenModal([&](QWidget*) { QTest::keyClick(list.DBGrid(), Qt::Key_Escape); });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_KRAJ"), id), drCancel);
    EXPECT_EQ(id, 0);
}

TEST_F(BrowseWindowTest, TheDeleteKeyGoesToTheEditModuleWhenTheRightIsGranted)
{
    // One prepared "yes" waits for the question asked before deleting. The refused key press must
    // not use it up, and the empty PresetAnswers at the end shows that the granted one did.
    wintest::TMessages messages({TKomButtonType::kTak});
    TKrajeList list(FTr, false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.DBGrid()->setFocus();
    bool granted = false;
    QList<int> asked;
    // granted is captured by reference, so the same handler first refuses and later allows. The
    // refused press must ask for action 4 and leave the three rows alone; the allowed one removes
    // the first row, where the grid stands, so row 0 becomes 'Czechy'.
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t action, bool) {
        asked << window << action;
        return granted;
    };
    QTest::keyClick(list.DBGrid(), Qt::Key_F8);
    EXPECT_EQ(asked, QList<int>({4560, 4}));
    EXPECT_EQ(list.GridModel()->rowCount(), 3);
    granted = true;
    QTest::keyClick(list.DBGrid(), Qt::Key_F8);
    EXPECT_EQ(list.GridModel()->rowCount(), 2);
    EXPECT_EQ(list.GridModel()->data(list.GridModel()->index(0, 1)).toString(), QStringLiteral("Czechy"));
    EXPECT_TRUE(PresetAnswers.isEmpty());
    list.FDisablePrawa = true;
    EXPECT_TRUE(list.SprawdzPrawo(4560, 4, false));
    list.hide();
}

TEST_F(BrowseWindowTest, AVersionOneModuleServesTheKeysAndTheListStandsOnTheNewRow)
{
    wintest::TMessages messages;
    // The condition lets the second part of the test add a row that the database accepts but the
    // list does not show.
    TKrajeList list(FTr, false, QStringLiteral("NAZWA <> 'Ukryty'"));
    QList<int> calls;
    list.DMedycjaClass = [&] { return std::make_unique<TDmKrajV1>(FTr, calls); };
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.DBGrid()->setFocus();
    QList<int> asked;
    JestPrawoDoAkcjiOknaHandler = [&](int32_t, int32_t action, bool) {
        asked << action;
        return true;
    };

    // Enter shows the current row; a show never re-reads the list.
    QTest::keyClick(list.DBGrid(), Qt::Key_Down);
    QTest::keyClick(list.DBGrid(), Qt::Key_Return);
    // Down has moved from the first row to the second, so Return hands over F2 with id 10002,
    // after asking for action 1. The module lands in the version 1 reference and the version 2 one
    // stays null.
    EXPECT_EQ(calls, QList<int>({Global::F2, 10002}));
    EXPECT_EQ(asked, QList<int>({1}));
    ASSERT_NE(list.DMedycja(), nullptr);
    EXPECT_EQ(list.DmEdycjaV2(), nullptr);
    EXPECT_FALSE(list.DataModified());

    TDmKrajV1::NextId = 10004;
    TDmKrajV1::NextName = QStringLiteral("Węgry");
    // The module inserts 10004 and returns that id. The list then reads its rows again and looks
    // the id up, which puts it on row 3, the last by ID_KRAJ.
    QTest::keyClick(list.DBGrid(), Qt::Key_F3);
    EXPECT_EQ(list.GridModel()->rowCount(), 4);
    EXPECT_EQ(list.QueryMain()->IdValue().toInt(), 10004);
    EXPECT_EQ(list.DBGrid()->currentIndex().row(), 3);
    EXPECT_TRUE(list.DataModified());
    EXPECT_TRUE(messages.Texts.isEmpty());

    // A new row outside the list's conditions is only reported.
    TDmKrajV1::NextName = QStringLiteral("Ukryty");
    // This inserts 10005 as 'Ukryty', which the list's condition excludes: the row count stays 4
    // and the user gets the message below.
    QTest::keyClick(list.DBGrid(), Qt::Key_F3);
    EXPECT_EQ(list.GridModel()->rowCount(), 4);
    EXPECT_EQ(messages.Texts,
              QStringList(QStringLiteral("Dodany wiersz nie znalazł się w spisie. ^Wiersz nie spełnia warunków "
                                         "wyświetlania określonych dla aktualnego spisu.")));
    // After the key has been served the window is idle again, with no pending key and no edit
    // window.
    EXPECT_EQ(list.KlEd(), Global::F0);
    EXPECT_FALSE(list.EditWindowActive());
    list.hide();
}

TEST_F(BrowseWindowTest, ChoosingFromAnEmptyDictionaryClosesItWithCancel)
{
    // No id is below 0, so the dictionary opens with no row to choose.
    TKrajeList list(FTr, true, QStringLiteral("ID_KRAJ < 0"));
    int32_t id = 10002;
    bool closed = false;
    wintest::WhenModal([&](QWidget*) {
        list.DBGrid()->setFocus();
        QTest::keyClick(list.DBGrid(), Qt::Key_Return);
        // Read inside the step, right after the key, because once the modal call has returned the
        // window is hidden in any case. The result is the same as for Escape: drCancel and id 0.
        closed = !list.isVisible();
    });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_KRAJ"), id), drCancel);
    EXPECT_TRUE(closed);
    EXPECT_EQ(id, 0);
}

TEST_F(BrowseWindowTest, EscClosesAModalListOnlyWhenAllowed)
{
    TKrajeList list(FTr, false);
    bool stayed = false;
    wintest::WhenModal([&](QWidget*) {
        QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
        stayed = list.isVisible();
        // Escape has been ignored here, so the step has to end the modal run itself; otherwise
        // ShowModalWindow would not return.
        list.done(mrOk);
    });
    EXPECT_EQ(list.ShowModalWindow(false), mrOk);
    EXPECT_TRUE(stayed);
    wintest::WhenModal([&](QWidget*) { QTest::keyClick(list.DBGrid(), Qt::Key_Escape); });
    EXPECT_EQ(list.ShowModalWindow(true), mrCancel);
}

} // namespace
