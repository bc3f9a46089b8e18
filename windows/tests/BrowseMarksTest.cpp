/*
 * Checks the marking of rows in a browse list and what is later done with the marks: walking them,
 * filtering, refreshing and returning them as a choice. The fixture shows one list of four towns
 * with the focus in its grid; tests press the marking keys or trigger the actions, then read the
 * result by walking the rows or counting the marks. Marks belong to the query and outlast a change
 * of the listed rows, so the number of marks and the number of rows walked may differ. Two tests
 * build further lists of their own to try choosing from a modal window.
 */
#include "controls/grids/DataSetTableModel.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/buttons/vhMenuPanel.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include "database/tests/FirmaTest.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Ids 1 and 3 are active, 2 and 4 are not; the filter tests rely on this split.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), AKTYWNY SMALLINT);
INSERT INTO MIASTO VALUES (1, 'Gdańsk', 1);
INSERT INTO MIASTO VALUES (2, 'Sopot', 0);
INSERT INTO MIASTO VALUES (3, 'Gdynia', 1);
INSERT INTO MIASTO VALUES (4, 'Hel', 0);
GRANT ALL ON MIASTO TO PUBLIC;
)");
}

// Unlike a list that waits for its caller to run Mcreate, this one is open and ready for marking
// once constructed, so a factory can hand it over as it is.
class TMiastaList : public TfRE_formaBazyProsta {
public:
    explicit TMiastaList(TvhTransaction& transaction)
    {
        SetWindowId(7771);
        Mcreate(false);
        QueryMain()->SetPrimaryTableName(QStringLiteral("MIASTO"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_MIASTO"));
        QueryMain()->SqlSet(QStringLiteral("M.ID_MIASTO, M.NAZWA"), QStringLiteral("MIASTO M"), QString(), QString(),
                            QString(), QStringLiteral("M.ID_MIASTO"));
        QueryMain()->SetTransaction(&transaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
        // Marking is prepared last, when the query has its id column and is open.
        PrepareMark(QueryMain());
    }
};

class BrowseMarksTest : public vhdbtest::TFirmaTest {
protected:
    BrowseMarksTest() : TFirmaTest(Schema())
    {
        // Set before the list is built, because creating a list already asks for rights.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
        FList = std::make_unique<TMiastaList>(FTr);
        FList->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FList.get()));
        FList->DBGrid()->setFocus();
    }
    ~BrowseMarksTest() override
    {
        // The list goes first, so that the handler is still there while it is being destroyed.
        FList.reset();
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }
    // Collects the ids in the order the list's own loop visits them. With true the marked rows
    // come in the order of marking, with false in the order of the list; the result is empty when
    // there is no first row.
    QList<int> Walk(bool wgKolZaz)
    {
        QList<int> ids;
        for (bool ok = FList->QMainPierwszyPentla(wgKolZaz); ok; ok = FList->QMainNastepnyPentla(wgKolZaz))
            ids << FList->QueryMain()->IdValue().toInt();
        return ids;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(FList->DBGrid(), key, modifiers);
    }

    std::unique_ptr<TMiastaList> FList;
};

TEST_F(BrowseMarksTest, MarkedRowsAreWalkedInMarkingOrderPassingOverThoseNoLongerListed)
{
    FList->FSelectFromListType = biblStr::sftMarked;
    EXPECT_TRUE(Walk(false).isEmpty());
    // With nothing marked, the proposed selection is the single current row; once marks exist it
    // becomes the marked rows.
    EXPECT_EQ(FList->QMainGetDefSelection(), biblStr::sftOneSelected);
    // Ins marks and moves down: 4 first, then 1 and 2.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Insert);
    // Row 4 is the last one, so Ins marks it and the cursor has nowhere further to go.
    EXPECT_EQ(FList->QueryMain()->IdValue().toInt(), 4);
    Key(Qt::Key_Home, Qt::ControlModifier);
    // Puts the query itself on row 1, so that the two Ins presses mark 1 and then 2.
    FList->QueryMain()->vhFirst(QString());
    Key(Qt::Key_Insert);
    Key(Qt::Key_Insert);
    EXPECT_EQ(FList->QMainGetDefSelection(), biblStr::sftMarked);
    EXPECT_EQ(FList->QMainIloscDoPentli(), 3);
    EXPECT_EQ(Walk(true), QList<int>({4, 1, 2}));
    EXPECT_EQ(Walk(false), QList<int>({1, 2, 4}));

    // Only active rows: 2 and 4 drop out of the list and out of the walk, not out of the marks.
    FList->EnableFiltrColActive(QStringLiteral("M"), QStringLiteral("AKTYWNY"));
    EXPECT_EQ(FList->P_przyciski()->findChild<TvhMenuPanel*>(QStringLiteral("P_find"))->width(), 138);
    Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(FList->AS_FiltrColActive->isChecked());
    EXPECT_EQ(FList->GridModel()->rowCount(), 2);
    EXPECT_EQ(FList->QueryMain()->SqlWhereProgColActive(), QStringLiteral("(M.AKTYWNY = 1)"));
    EXPECT_EQ(Walk(true), QList<int>({1}));
    // Still 3 although the walk gave one row: this counts the marks, including those of rows 2 and
    // 4 that the filter hides.
    EXPECT_EQ(FList->QMainIloscDoPentli(), 3);

    // Ctrl+Ins reverses every mark of the listed rows; Ctrl+Shift+Ins clears the whole set.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    // Of the listed rows 1 was marked and 3 was not, so after the reversal only 3 is walked.
    EXPECT_EQ(Walk(false), QList<int>({3}));
    Key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FList->QMainIloscDoPentli(), 0);
    FList->FSelectFromListType = biblStr::sftAll;
    // With all rows selected the walk ignores marks and gives every listed row, here the two
    // active ones.
    EXPECT_EQ(Walk(false), QList<int>({1, 3}));
}

// With the advanced grid as the main grid the marking keys work whatever control is active.
TEST_F(BrowseMarksTest, TheAdvancedGridAsTheMainGridTakesTheMarkingKeys)
{
    FList->CxGridWinMgr()->ShowDBcxGridMain();
    ASSERT_TRUE(FList->CxGridWinMgr()->IsDBcxGridMain());
    // Makes sure that the simple grid does not have the focus, so the marks that follow cannot be
    // due to it.
    ASSERT_FALSE(FList->DBGrid()->hasFocus());
    FList->AM_ZaznAll->trigger();
    EXPECT_EQ(FList->QueryMain()->MarkCount(), FList->QueryMain()->vhRecordCount(QString()));
    FList->AM_OdznAll->trigger();
    EXPECT_EQ(FList->QueryMain()->MarkCount(), 0);
    EXPECT_TRUE(FList->QueryMain()->Active());
}

TEST_F(BrowseMarksTest, MarksPreparedWithoutAControlAreTakenByTheAdvancedGrid)
{
    // Prepares the marks again with no control to go with them; marking all rows must still work
    // once the advanced grid is the main one.
    FList->PrepareMarkFocus(FList->QueryMain(), nullptr);
    FList->CxGridWinMgr()->ShowDBcxGridMain();
    FList->AM_ZaznAll->trigger();
    EXPECT_EQ(FList->QueryMain()->MarkCount(), FList->QueryMain()->vhRecordCount(QString()));
}

// Two different failures: first no column has been named for the filter, then the named column
// does not exist and the database's own message is shown. After the second the action is
// unchecked, the condition is empty and the query is open again with all four rows.
TEST_F(BrowseMarksTest, AFailedOnlyActiveSwitchIsReportedAndTheListKeepsItsCondition)
{
    wintest::TMessages messages;
    Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Nie można ustawić filtru ponieważ funkcja jest nieaktywna.")));
    FList->EnableFiltrColActive(QStringLiteral("M"), QStringLiteral("BRAK_KOLUMNY"));
    Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_TRUE(messages.Texts.at(1).contains(QStringLiteral("BRAK_KOLUMNY"))) << messages.Texts.at(1).toStdString();
    EXPECT_FALSE(FList->AS_FiltrColActive->isChecked());
    EXPECT_TRUE(FList->QueryMain()->SqlWhereProgColActive().isEmpty());
    EXPECT_TRUE(FList->QueryMain()->Active());
    EXPECT_EQ(FList->GridModel()->rowCount(), 4);
}

TEST_F(BrowseMarksTest, RefreshIsHeldOffWhileEveryRowIsMarked)
{
    // The fifth town is added and committed in a separate transaction, so the list learns of it
    // only by reading again.
    TvhTransaction writer;
    writer.SetDefaultDatabase(&FDb);
    writer.StartTransaction();
    WykonajSQLwTransakcji(&writer, QStringLiteral("INSERT INTO MIASTO VALUES (5, 'Puck', 1)"));
    writer.Commit();
    // A refresh asked for while the marks change is not run: the list still holds its four rows.
    QList<int> rowsSeen;
    // Asks for a refresh from within the marking itself, at each change of the marks, and notes
    // how many rows the list has afterwards.
    FList->QueryMain()->SetOnMarkCahnged([this, &rowsSeen](QObject*) {
        FList->Odswiez();
        rowsSeen << FList->GridModel()->rowCount();
    });
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_FALSE(rowsSeen.isEmpty());
    EXPECT_EQ(rowsSeen.last(), 4);
    EXPECT_EQ(FList->QueryMain()->MarkCount(), 4);
    // The handler refers to a local list and the window outlives this test's body, so it must be
    // removed here. That also leaves F11 as a plain refresh: five rows, with the new one unmarked.
    FList->QueryMain()->SetOnMarkCahnged(nullptr);
    Key(Qt::Key_F11);
    EXPECT_EQ(FList->GridModel()->rowCount(), 5);
    EXPECT_EQ(FList->QueryMain()->MarkCount(), 4);
}

} // namespace

namespace {

TEST_F(BrowseMarksTest, AChoiceOfMarkedRowsKeepsToItsLimit)
{
    wintest::TMessages messages;
    // Closes the fixture's list, so the test works with its own list only; the destructor's later
    // reset then finds nothing to destroy.
    FList.reset();
    TMiastaList list(FTr);
    list.SetMultiSelectDictionary(true);
    list.FNiePokazywacOknaZakresuWyboru = true;
    list.FSelectFromListType = biblStr::sftMarked;
    list.fMaxIloscZaznaczonych = 3;
    // Chosen with nothing marked, then with all four, then with three.
    QStringList seen;
    // Each pass tries to accept the choice and notes whether the window stayed open. No marks:
    // refused, then all 4 are marked. Four against a limit of 3: refused, then one is unmarked.
    // Three: accepted, and the window closes, giving 1, 1, 0.
    std::function<void()> choose = [&] {
        list.AZ_ZamknijWybierzExecute();
        seen << QString::number(list.isVisible());
        if (seen.size() == 1)
            list.QueryMain()->MarkAllRows();
        else if (seen.size() == 2)
            list.QueryMain()->UnMarkRow();
        if (list.isVisible())
            QTimer::singleShot(0, &list, choose);
    };
    // Must be arranged before the call below, which returns only after the window is closed.
    wintest::WhenModal([&](QWidget*) { choose(); });
    QVariant values;
    EXPECT_EQ(list.ShowDictionaryWndZazn(QStringLiteral("ID_MIASTO"), values), drOk);
    EXPECT_EQ(seen, QStringList({"1", "1", "0"}));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Nie zaznaczono żadnego wiersza."),
                                           QStringLiteral("Zaznaczono 4 wierszy. Maksymalnie można zaznaczyć 3.\n"
                                                          "W celu wybrania większej ilości wierszy można określić filtr.")}));
    EXPECT_EQ(list.QMainIloscDoPentli(), 3);
    // The chosen ids come back as one text separated by commas.
    EXPECT_EQ(values.toString().split(u',').size(), 3);
}

TEST_F(BrowseMarksTest, TheLikeSearchAnswersAOneRowFindUnseenAndKeepsQuotesInTheirLiteral)
{
    TvhTransaction& transaction = FTr;
    // Each search gets a new list from the factory, so nothing carries over from the one before.
    const TfRE_formaBazyProsta::TListFactory factory = [&transaction] {
        return std::make_unique<TMiastaList>(transaction);
    };
    int32_t id = 0;
    // The spaces around the text and the letter case do not matter: " hel " finds only 'Hel', and
    // its id 4 is returned with drOk. No modal handler is set up, as no window is expected.
    EXPECT_EQ(TfRE_formaBazyProsta::ShowDictionaryWndLike(factory, id, QStringLiteral(" hel "),
                                                          {QStringLiteral("M.NAZWA")}, false, QString()),
              drOk);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(TfRE_formaBazyProsta::WarunekLike(QStringLiteral("O'Hara"), {QStringLiteral("A"), QStringLiteral("B")},
                                                QStringLiteral("C = 1")),
              QStringLiteral("((upper(A) like upper('%O''Hara%')) or (upper(B) like upper('%O''Hara%'))) and (C = 1)"));
    // Nothing found: the list shows every row of its additional condition, and Esc cancels.
    int rows = -1;
    wintest::WhenModal([&rows](QWidget* modal) {
        auto* list = static_cast<TfRE_formaBazyProsta*>(modal);
        rows = list->GridModel()->rowCount();
        QTest::keyClick(list->DBGrid(), Qt::Key_Escape);
    });
    id = 7;
    // The quotes are doubled, so the whole text is looked for as a name and matches nothing. The
    // list then opens with the two active towns, and cancelling leaves the caller's id at 7.
    EXPECT_EQ(TfRE_formaBazyProsta::ShowDictionaryWndLike(factory, id, QStringLiteral("x' or 1=1 or 'y"),
                                                          {QStringLiteral("M.NAZWA")}, false,
                                                          QStringLiteral("M.AKTYWNY = 1")),
              drCancel);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(id, 7);
}

} // namespace
