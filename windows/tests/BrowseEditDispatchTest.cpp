/*
 * Tests how a list window starts an edit, follows it and cleans up after it. TKrajeList opens a
 * query on KRAJ and supplies a factory for TDmKraj, which prepares the edit query and in turn
 * supplies a factory for TKrajWindow; on save the window copies its text into the field. The call
 * that starts an edit returns only when the edit is over, modal or not, so the steps of the user
 * are put on a timer beforehand. The fixture grants every right and resets the global handler and
 * edit counter after each test.
 */
#include "controls/grids/DataSetTableModel.h"
#include "windows/browse/ListaDM.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"

#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/WindowRights.h"
#include "platform/rtl/Exception.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/formaEDYCJA.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString Schema()
{
    // The id 5000000000 lies above 2147483647, the largest signed 32-bit number. That row is there
    // to give the list an id which the edit module must refuse.
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ BIGINT NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (10001, 'Polska');
INSERT INTO KRAJ VALUES (10002, 'Czechy');
INSERT INTO KRAJ VALUES (5000000000, 'Daleki');
GRANT ALL ON KRAJ TO PUBLIC;
)");
}

// The window of a country: the typed name goes into the field on save.
class TKrajWindow : public TREformaEDYCJAv2 {
public:
    TKrajWindow() { Nazwa = new QLineEdit(Pedycja); }
    // Called before the row is posted. Without this step the typed name would stay in the line
    // edit and the old name would be saved.
    void BeforePostDane() override
    {
        GetDmEdycja()->EditQuery()->FieldByName(QStringLiteral("NAZWA"))->SetAsString(Nazwa->text());
    }
    QLineEdit* Nazwa = nullptr;
};

class TDmKraj : public TDmEdycjaV2 {
public:
    using TDmEdycjaV2::TDmEdycjaV2;

protected:
    void AfterCreateDM() override
    {
        FQuery.SetPrimaryTableName(QStringLiteral("KRAJ"));
        FQuery.SetIdColumns(QStringLiteral("ID_KRAJ"));
        FQuery.SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = :ID"));
        FQuery.SetTransaction(TransactionEdit());
        // No row has the id 0, so the query opens without a record, is made editable and is closed
        // again. The set-up therefore leaves no country loaded.
        FQuery.Params().Items(0).SetAsInteger(0);
        FQuery.vhOpen(QString());
        FQuery.CreateEditable(TransactionEdit(), true, false, false);
        FQuery.vhClose(QString());
        // The value of this column names the edit in the list's menu, as in "Popraw (F5) :
        // Polska".
        FQuery.SetColumnShowEdWindowOpen(QStringLiteral("NAZWA"));
        SetEditQuery(&FQuery);
        SetOknoEdClass([](QWidget*) { return new TKrajWindow; });
    }

private:
    TvhQuery FQuery;
};

// A list of countries whose edits run in non-modal windows, or modally.
class TKrajeList : public TfRE_formaBazyProsta {
public:
    TKrajeList(TvhTransaction& transaction, bool modalne) : FModalne(modalne)
    {
        // The rights handler sees this window as 4560, one less than the number set here; the last
        // test compares against that.
        SetWindowId(4561);
        setWindowTitle(QStringLiteral("Kraje"));
        Mcreate(false);
        // Marks the ids of the list as 64-bit, so the row 5000000000 can be shown and selected
        // even though its edit is refused.
        fID64 = true;
        QueryMain()->SetPrimaryTableName(QStringLiteral("KRAJ"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_KRAJ"));
        // The last argument orders the rows by id as 10001, 10002 and 5000000000, so a test can
        // reach a row by a known number of key presses.
        QueryMain()->SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QString(), QString(), QString(),
                            QStringLiteral("ID_KRAJ"));
        QueryMain()->SetTransaction(&transaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
        DMedycjaClass = [] { return TDmEdycjaV2::Create<TDmKraj>(); };
    }
    bool GetOknaEdModalne() const override { return FModalne; }

private:
    bool FModalne;
};

// A list whose work after a saved edit fails.
class TFailingKrajeList : public TKrajeList {
public:
    using TKrajeList::TKrajeList;
    // By this time the edit is stored: the test still finds the new name in the database after
    // this exception.
    void PoEdycji(Global::Tklawisz) override { throw Exception(QStringLiteral("Po edycji: błąd")); }
};

class BrowseEditDispatchTest : public vhdbtest::TFirmaTest {
protected:
    BrowseEditDispatchTest() : TFirmaTest(Schema())
    {
        // Lets every action through, so a refusal can come only from the switch under test or from
        // a handler that the test installs itself.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
    }
    ~BrowseEditDispatchTest() override
    {
        // Both are globals. A test's own handler captures its local variables by reference, and a
        // count left over from a broken edit would falsify the next test.
        JestPrawoDoAkcjiOknaHandler = nullptr;
        LicznikEdycji = 0;
    }
    QString Nazwa(const QString& id)
    {
        // Reads in a transaction of its own, so the answer is what has been committed and not what
        // the list has loaded. For a deleted row it is empty.
        TvhTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        return reader.PodajzQuery("NAZWA", "KRAJ", "ID_KRAJ = " + id).AsString();
    }
};

TEST_F(BrowseEditDispatchTest, AVersionTwoModuleOnA64BitListTakesTheIdsThatFitAndNamesTheOthers)
{
    // One kTak answer is supplied for the delete of row 10001. The second attempt is refused
    // because of its id, and its message is the only text expected.
    wintest::TMessages messages({TKomButtonType::kTak});
    TKrajeList list(FTr, true);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.DBGrid()->setFocus();
    QTest::keyClick(list.DBGrid(), Qt::Key_F8);
    EXPECT_TRUE(Nazwa("10001").isEmpty());
    ASSERT_EQ(list.GridModel()->rowCount(), 2);
    // The delete leaves 10002 and 5000000000 with the cursor on the first of them, so one step
    // down reaches the large id.
    QTest::keyClick(list.DBGrid(), Qt::Key_Down);
    ASSERT_EQ(list.QueryMain()->IdValue().toLongLong(), 5000000000LL);
    QTest::keyClick(list.DBGrid(), Qt::Key_F8);
    EXPECT_EQ(Nazwa("5000000000"), QStringLiteral("Daleki"));
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Identyfikator wiersza poza zakresem: 5000000000")));
    // F0 means that no edit key is pending, also after the refused delete.
    EXPECT_EQ(list.KlEd(), Global::F0);
    list.hide();
}

TEST_F(BrowseEditDispatchTest, ANonModalEditIsBroughtUpAgainListedInTheMenuAndHoldsTheListOpen)
{
    wintest::TMessages messages;
    TKrajeList list(FTr, false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.DBGrid()->setFocus();
    QStringList menu;
    bool menuShown = false;
    QRect menuAt;
    QPoint underButton;
    int modulesDuringEdit = 0;
    bool openAfterClose = false;
    // The delay lets the F5 below open its window first. The lambda then plays the user while that
    // key click is still waiting, and it keeps what it sees in locals for the checks after the
    // edit.
    QTimer::singleShot(50, &list, [&] {
        auto* window = dynamic_cast<TKrajWindow*>(list.DmEdycjaV2()->OknoEd());
        ASSERT_NE(window, nullptr);
        // The same row again brings its window up; no second module is made.
        QTest::keyClick(list.DBGrid(), Qt::Key_F5);
        modulesDuringEdit = list.ListaDMV2()->Count();
        // The menu pops up under its button.
        list.AW_ShowEdWindow->trigger();
        for (QAction* action : list.PM_ShowEdWindows()->actions())
            menu << action->text();
        auto* button = list.P_przyciski()->findChild<QToolButton*>(QStringLiteral("SB_PokazOknoEd"));
        ASSERT_NE(button, nullptr);
        menuShown = list.PM_ShowEdWindows()->isVisible();
        menuAt = list.PM_ShowEdWindows()->geometry();
        // The menu is expected to start 4 pixels below the lower edge of its button.
        underButton = button->mapToGlobal(QPoint(0, button->height() + 4));
        list.PM_ShowEdWindows()->hide();
        // An attempt to close during the edit has to fail: the list stays visible and reports
        // caNone. Both are read here, since closing is allowed once the edit is over.
        list.close();
        openAfterClose = list.isVisible() && list.GetLastCloseAction() == caNone;
        window->Nazwa->setText(QStringLiteral("Rzeczpospolita"));
        // Saving ends the edit, which lets the F5 key click outside this lambda return.
        QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
    });
    QTest::keyClick(list.DBGrid(), Qt::Key_F5);
    EXPECT_EQ(modulesDuringEdit, 1);
    EXPECT_EQ(menu, QStringList(QStringLiteral("Popraw (F5) : Polska")));
    EXPECT_TRUE(menuShown);
    // Moved left only as far as the screen's edge asks.
    EXPECT_EQ(menuAt.top(), underButton.y());
    EXPECT_LE(menuAt.left(), underButton.x());
    EXPECT_GT(menuAt.right(), underButton.x());
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Na oknie : \"Kraje\"^jesteś w trakcie edycji.^^"
                                                         "Zapisz lub anuluj zmiany.")));
    EXPECT_EQ(Nazwa("10001"), QStringLiteral("Rzeczpospolita"));
    // Column 1 is NAZWA, the second in the select list. The grid must show the saved name without
    // the test refreshing it.
    EXPECT_EQ(list.GridModel()->data(list.GridModel()->index(0, 1)).toString(), QStringLiteral("Rzeczpospolita"));
    // The module is idle again and serves the next edit; the menu has nothing to offer.
    EXPECT_EQ(list.DmEdycjaV2()->ID_WeEd, -2);
    EXPECT_FALSE(list.AW_ShowEdWindow->isEnabled());
    EXPECT_EQ(LicznikEdycji, 0);
    list.OdswiezMenuOkienEd();
    EXPECT_TRUE(list.PM_ShowEdWindows()->actions().isEmpty());
    // The same close that was refused during the edit now goes through.
    EXPECT_TRUE(list.close());
    EXPECT_EQ(list.GetLastCloseAction(), caHide);
}

TEST_F(BrowseEditDispatchTest, AFailureAfterASavedEditLeavesNoKeyCountOrModuleBehind)
{
    // Both rounds work on the same database, so the second starts from the name Modalna and
    // replaces it with Okienkowa. The different names show which round wrote the row.
    for (const bool modalne : {true, false}) {
        SCOPED_TRACE(modalne ? "modal" : "MDI");
        wintest::TMessages messages;
        TFailingKrajeList list(FTr, modalne);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        bool activeDuringEdit = false;
        // No edit can give -1, so a lambda that never ran is noticed even in the modal round,
        // where the expected count is 0.
        int countDuringEdit = -1;
        QTimer::singleShot(50, &list, [&] {
            auto* window = dynamic_cast<TKrajWindow*>(list.DmEdycjaV2()->OknoEd());
            ASSERT_NE(window, nullptr);
            activeDuringEdit = list.EditWindowActive() && list.KlEd() == Global::F5;
            countDuringEdit = LicznikEdycji;
            window->Nazwa->setText(modalne ? QStringLiteral("Modalna") : QStringLiteral("Okienkowa"));
            QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
        });
        // The exception must reach the caller, yet the saved name stays, and the key, the active
        // flag and the counters have to be back at rest.
        EXPECT_THROW(list.WywolajEdycje(Global::F5), Exception);
        EXPECT_TRUE(activeDuringEdit);
        // The global counter counts the non-modal edit only: 0 in the modal round and 1 in the
        // other.
        EXPECT_EQ(countDuringEdit, modalne ? 0 : 1);
        EXPECT_EQ(Nazwa("10001"), modalne ? QStringLiteral("Modalna") : QStringLiteral("Okienkowa"));
        EXPECT_EQ(list.KlEd(), Global::F0);
        EXPECT_FALSE(list.EditWindowActive());
        EXPECT_EQ(LicznikEdycji, 0);
        if (!modalne) {
            EXPECT_EQ(list.LiczbaOtwartychOkienEd(), 0);
            EXPECT_FALSE(list.AW_ShowEdWindow->isEnabled());
        }
        list.hide();
    }
}

TEST_F(BrowseEditDispatchTest, SwitchedOffEditsAndRefusedRightsDoNotRun)
{
    TKrajeList list(FTr, true);
    EXPECT_EQ(list.AD_Popraw->text(), QStringLiteral("Popraw"));
    EXPECT_EQ(list.AD_Usun->data().toInt(), 4);
    EXPECT_FALSE(list.AZ_ZamknijWybierz->isVisible());
    // The fixture's handler still grants everything, so the refused delete below is due to this
    // switch alone. Showing a row stays possible.
    list.WylaczEdycje(true, false);
    EXPECT_FALSE(list.UruchomAkcje(list.AD_Usun));
    EXPECT_TRUE(list.AD_Pokaz->isEnabled());
    // After this call the delete gets as far as the question about rights. The handler refuses it,
    // so it has been asked once, for window 4560 and action 4, and the row stays.
    list.WylaczEdycje(false, true);
    QList<int> asked;
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t action, bool) {
        asked << window << action;
        return false;
    };
    EXPECT_FALSE(list.UruchomAkcje(list.AD_Usun));
    EXPECT_EQ(asked, QList<int>({4560, 4}));
    EXPECT_EQ(Nazwa("10001"), QStringLiteral("Polska"));
    // With this flag set, MaPrawo says yes although the installed handler refuses everything.
    list.FWlasneSprPraw = true;
    EXPECT_TRUE(list.MaPrawo(4, false));
}

} // namespace
