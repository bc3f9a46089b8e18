/*
 * Tests the counting and summing of a list's rows against a test database. Ctrl+L in the list
 * opens the dialog of choices, and confirming it opens the window of results; the helper Zlicz
 * drives both and copies what the second showed into TWyniki. Most expected figures come from
 * plain SQL put to the same database through a separate transaction. The fixture owns the current
 * list, which some tests replace. The hooks for printing, help and rights are global, so whoever
 * sets one also clears it.
 */
#include "controls/grids/DataSetTableModel.h"
#include "windows/browse/ZliczPola.h"
#include "windows/browse/ZliczZapytania.h"
#include "windows/browse/fRE_Zlicz.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/edit/HelpHooks.h"
#include "controls/grids/KrDBGrid.h"

#include "database/tests/FirmaTest.h"
#include "database/DefFields.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Returns the script that the fixture's database is made from. Town 1 gets region max(1, 0) = 1
// and town 2 also region 1, so both lie in W01, while town 12 lies in W11. The populations run
// from 100 to 1200 and add up to 7800. The tests' fixed counts rest on these rows.
QString Schema()
{
    QString ddl = QStringLiteral(
        "CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), WOJ VARCHAR(10), "
        "LUDNOSC INTEGER);\nGRANT ALL ON MIASTO TO PUBLIC;\n");
    // Eleven regions, the first with two towns.
    for (int id = 1; id <= 12; ++id)
        ddl += QStringLiteral("INSERT INTO MIASTO VALUES (%1, 'M%1', 'W%2', %3);\n")
                   .arg(id)
                   .arg(std::max(1, id - 1), 2, 10, QLatin1Char('0'))
                   .arg(id * 100);
    // A text key whose values hold apostrophes, and a key of two integer columns.
    ddl += QStringLiteral(
        "CREATE TABLE KRAJ (KOD VARCHAR(20) NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));\nGRANT ALL ON KRAJ TO PUBLIC;\n"
        "INSERT INTO KRAJ VALUES ('IE', 'Irlandia');\nINSERT INTO KRAJ VALUES ('O''N', 'Apostrof');\n"
        "INSERT INTO KRAJ VALUES ('PL', 'Polska');\nINSERT INTO KRAJ VALUES (''') or (1=1', 'Sztuczka');\n"
        "CREATE TABLE PARA (A INTEGER NOT NULL, B INTEGER NOT NULL, PRIMARY KEY (A, B));\n"
        "GRANT ALL ON PARA TO PUBLIC;\n");
    // The pairs share values in both columns on purpose. If 1/2 and 2/3 are marked, testing A and
    // B separately would also let 1/3 through and count three rows instead of two.
    for (const char* para : {"1, 2", "1, 3", "2, 3", "3, 4"})
        ddl += QStringLiteral("INSERT INTO PARA VALUES (%1);\n").arg(QLatin1String(para));
    return ddl;
}

// A list window over one table, ready for use when its constructor ends: the query is described,
// tied to the transaction and opened, and only then is the grid refreshed and the marking
// prepared. The transaction must outlive the list.
class TTestList : public TfRE_formaBazyProsta {
public:
    TTestList(TvhTransaction& transaction, const QString& table, const QString& idColumns, const QString& columns)
    {
        SetWindowId(8881);
        // The printing test expects this title as the subtitle of the printout.
        setWindowTitle(QStringLiteral("Miasta"));
        Mcreate(false);
        QueryMain()->SetPrimaryTableName(table);
        QueryMain()->SetIdColumns(idColumns);
        // The key columns come separated by semicolons, but SQL needs commas: "A;B" becomes "A,B".
        // The copy is needed because replace changes the string it is called on.
        QueryMain()->SqlSet(columns, table, QString(), QString(), QString(), QString(idColumns).replace(u';', u','));
        QueryMain()->SetTransaction(&transaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
        PrepareMark(QueryMain(), idColumns);
    }
};

class TMiastaList : public TTestList {
public:
    explicit TMiastaList(TvhTransaction& transaction)
        : TTestList(transaction, QStringLiteral("MIASTO"), QStringLiteral("ID_MIASTO"),
                    QStringLiteral("ID_MIASTO, NAZWA, WOJ, LUDNOSC"))
    {
    }
};

// Opens the list of towns before each test and gives it the focus, so that a test can send keys to
// the grid at once.
class ZliczTest : public vhdbtest::TFirmaTest {
protected:
    ZliczTest() : TFirmaTest(Schema())
    {
        // Grants whatever right is asked for, so the outcome does not depend on any user's rights.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
        FList = std::make_unique<TMiastaList>(FTr);
        FList->show();
        // Focus and key handling depend on the window being active, so the test waits for that
        // before it sets the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(FList.get()));
        FList->DBGrid()->setFocus();
    }
    ~ZliczTest() override
    {
        // The list goes first, while the rights handler is still set and before the base class
        // takes down the transaction its query runs on.
        FList.reset();
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }
    // Gives the expected value straight from MIASTO, past the list and its query. It reads in a
    // transaction of its own, so rows added by a test have to be committed before they are counted
    // here.
    QString Sql(const QString& select, const QString& where = QStringLiteral("1=1"))
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        return reader.PodajzQuery(select, "MIASTO", where).AsString();
    }
    // Puts another list in place of the towns.
    void Lista(const QString& table, const QString& idColumns, const QString& columns)
    {
        // The new list is built before the old one is destroyed by the assignment. Pointers taken
        // from the old list, such as its query, must not be used afterwards.
        FList = std::make_unique<TTestList>(FTr, table, idColumns, columns);
        FList->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FList.get()));
        FList->DBGrid()->setFocus();
    }
    // Marks the rows whose key (the texts of its columns joined by "/") is listed; the number marked.
    int Zaznacz(const QStringList& keys)
    {
        // Walks the whole query and compares each row's key with the list, so a row of PARA with A
        // = 1 and B = 2 is looked up as "1/2". A key that matches no row is passed over, which is
        // why callers compare the returned number with the number of keys. The cursor ends on the
        // first row again.
        TvhQuery& query = *FList->QueryMain();
        const QStringList columns = query.IdColumns().split(u';');
        query.vhFirst(QString());
        for (; !query.Eof(); query.vhNext(QString())) {
            QStringList key;
            for (const QString& column : columns)
                key << query.FieldByName(column)->AsString();
            if (keys.contains(key.join(u'/')))
                query.MarkRow();
        }
        query.vhFirst(QString());
        return query.MarkCount();
    }
    // A text that the box does not hold gives index -1, which leaves the box with nothing
    // selected.
    static void Wybierz(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }
    static void Picture(QWidget* widget, const QString& name)
    {
        // The picture goes one folder above the test executable.
        widget->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + name);
    }

    // Holds copies of what the results window showed, because that window is closed by the time
    // Zlicz returns. The numbers are kept as displayed, with their separators. Without groups the
    // fields about the grid keep their starting values.
    struct TWyniki {
        int Width = 0;
        int GridWidth = 0;
        int Panel = 0;
        int Lines = 0;
        QString Ilosc;
        QString Kwota;
        QString PierwszaGrupa;
        // The group column's text of every line.
        QStringList Grupy;
        QString OstatniaIlosc;
        QString OstatnieLp;
        // The grid's lines that show whole, and the left edges of its columns with those of their labels.
        int WidoczneLinie = 0;
        QList<int> Kolumny;
        QList<int> Naglowki;
        QRect Pomoc;
        // Starts as true, so a test that expects no print button fails if the results were not
        // read at all.
        bool Druk = true;
    };
    // Ctrl+L with the choice made by the action in the dialog; the results window is read and closed.
    TWyniki Zlicz(const std::function<void(TfRE_Zlicz&)>& choose, const QString& picture = QString())
    {
        TWyniki wyniki;
        // Two waits are nested here: this one acts on the dialog of choices and starts a second
        // one for the results. Both capture by reference, which holds because the key click at the
        // end returns after both windows have closed.
        wintest::WhenModal([&](QWidget* modal) {
            auto& dialog = *static_cast<TfRE_Zlicz*>(modal);
            choose(dialog);
            // In every state the choices leave it, the dialog shows its texts whole.
            EXPECT_EQ(vhtest::LayoutFaults(dialog), std::vector<std::string>());
            if (!picture.isEmpty())
                Picture(&dialog, picture + QStringLiteral("-dialog.png"));
            // The second wait is started before the dialog is confirmed, since the click on
            // BBzapisz may itself open the results. The dialog can still be the active modal
            // window then, so it is passed as the one to skip.
            wintest::WhenModal(
                [&](QWidget* results) {
                    auto& spis = *static_cast<tfRE_ZliczSpis*>(results);
                    // The results too show their texts whole, whatever their columns.
                    EXPECT_EQ(vhtest::LayoutFaults(spis), std::vector<std::string>());
                    wyniki.Width = spis.width();
                    wyniki.GridWidth = spis.DBCtrlGrid1->width();
                    wyniki.Panel = spis.PanelHeight();
                    // A hidden grid means that no groups were asked for and counts as no lines;
                    // this also guards the reading of the last line below.
                    wyniki.Lines = spis.DBCtrlGrid1->isVisible() ? spis.DBCtrlGrid1->model()->rowCount() : 0;
                    if (wyniki.Lines > 0) {
                        const QAbstractItemModel* lines = spis.DBCtrlGrid1->model();
                        // Column 0 holds the line number, column 1 the group and column 2 the
                        // count.
                        wyniki.PierwszaGrupa = lines->index(0, 1).data().toString();
                        for (int i = 0; i < wyniki.Lines; ++i)
                            wyniki.Grupy << lines->index(i, 1).data().toString();
                        wyniki.OstatniaIlosc = lines->index(wyniki.Lines - 1, 2).data().toString();
                        wyniki.OstatnieLp = lines->index(wyniki.Lines - 1, 0).data().toString();
                        QTableView& siatka = *spis.DBCtrlGrid1;
                        // A line counts as shown whole if its top is not above the viewport and
                        // its bottom not below it; one cut by the edge is left out.
                        for (int i = 0; i < wyniki.Lines; ++i)
                            if (siatka.rowViewportPosition(i) >= 0
                                && siatka.rowViewportPosition(i) + siatka.rowHeight(i) <= siatka.viewport()->height())
                                ++wyniki.WidoczneLinie;
                        // Column positions are relative to the grid, so they are moved into the
                        // window's coordinates for comparison with the labels.
                        for (int i = 0; i < lines->columnCount(); ++i)
                            wyniki.Kolumny << siatka.mapTo(&spis, QPoint(siatka.columnViewportPosition(i), 0)).x();
                        // There are four labels here even when a second operand gives the grid a
                        // fifth column, so comparisons of the two lists stop at four.
                        for (const QLabel* naglowek : {spis.L_Lp, spis.L_nazwaPola, spis.L_ilosc, spis.L_kwota})
                            wyniki.Naglowki << naglowek->x();
                    }
                    wyniki.Ilosc = spis.DBText4->text();
                    wyniki.Kwota = spis.DBT_kwotaS->text();
                    wyniki.Druk = spis.BB_Druk->isVisible();
                    wyniki.Pomoc = spis.BBpomoc->geometry();
                    // The help button is pressed in each run; the help test relies on this for its
                    // second call.
                    QTest::mouseClick(spis.BBpomoc, Qt::LeftButton);
                    // The print button is pressed when it shows, which the tests expect with a
                    // ZliczHooks::DrukujWyniki handler set and not without one.
                    if (wyniki.Druk)
                        QTest::mouseClick(spis.BB_Druk, Qt::LeftButton);
                    if (!picture.isEmpty())
                        Picture(&spis, picture + QStringLiteral("-wyniki.png"));
                    // Comes last, as everything above needs the window open. Closing it lets the
                    // key click below return.
                    QTest::mouseClick(spis.BBanuluj, Qt::LeftButton);
                },
                modal);
            QTest::mouseClick(dialog.BBzapisz, Qt::LeftButton);
        });
        QTest::keyClick(FList->DBGrid(), Qt::Key_L, Qt::ControlModifier);
        return wyniki;
    }

    // The list under test; the fixture owns it and Lista replaces it.
    std::unique_ptr<TTestList> FList;
};

TEST_F(ZliczTest, GroupedCountsAndSumsMatchTheDatabaseAndTheChoiceIsKept)
{
    const TWyniki wyniki = Zlicz(
        [](TfRE_Zlicz& dialog) {
            // No row is marked yet, so counting the marked ones is not on offer.
            EXPECT_FALSE(dialog.RB_Zaznacz->isEnabled());
            QTest::mouseClick(dialog.RB_LiczOraz, Qt::LeftButton);
            Wybierz(dialog.CB_KolOper, QStringLiteral("LUDNOSC"));
            // The numeric columns are the operands; the text ones the groups.
            EXPECT_EQ(dialog.CB_KolOper->count(), 2);
            // Four entries, as many as the list has columns.
            EXPECT_EQ(dialog.CB_KolGrup->count(), 4);
            QTest::mouseClick(dialog.RB_Grup, Qt::LeftButton);
            Wybierz(dialog.CB_KolGrup, QStringLiteral("WOJ"));
            Wybierz(dialog.CB_Sort, QStringLiteral("Kolumnie ilości"));
            EXPECT_EQ(dialog.CB_Sort->count(), 3);
        },
        QStringLiteral("zlicz"));
    EXPECT_EQ(wyniki.Ilosc, Sql("COUNT(*)"));
    // The window may separate thousands with a plain or a no-break space, while the database gives
    // bare digits, so both kinds are removed before comparing.
    EXPECT_EQ(QString(wyniki.Kwota).remove(u' ').remove(QChar(0xa0)), Sql("SUM(LUDNOSC)"));
    EXPECT_EQ(wyniki.Width, 495);
    EXPECT_EQ(wyniki.GridWidth, 495 - 34);
    // Eleven groups scroll in a panel of ten lines; the most populous region comes last.
    EXPECT_EQ(wyniki.Lines, 11);
    EXPECT_EQ(wyniki.WidoczneLinie, 10);
    // The loop below reads four entries from each list: line number, group, count and amount.
    ASSERT_EQ(wyniki.Kolumny.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(wyniki.Kolumny[i], wyniki.Naglowki[i], 2) << i;
    EXPECT_EQ(wyniki.Panel, 315);
    EXPECT_FALSE(wyniki.Druk);
    // The group query is still reachable through the list after both windows have closed, so its
    // text can be checked here.
    const QString sql = FList->ZliczDialog()->GrupQuery()->SQL().join(u'\n');
    EXPECT_TRUE(sql.contains(QStringLiteral("COUNT(*) as XYZilosc, SUM(LUDNOSC) as STR$Kwota"))) << sql.toStdString();
    // Position 2 in the select list is the count, which matches the sorting chosen in the dialog.
    // W01, the one region with two towns, therefore comes last.
    EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY 2"))) << sql.toStdString();
    // The list itself keeps the choice between runs, which is where the second run below takes it
    // from.
    EXPECT_TRUE(FList->FRB_Group);
    EXPECT_FALSE(FList->FRB_Licz);

    // The next run starts from the same choice; only the group column changes.
    const TWyniki again = Zlicz([](TfRE_Zlicz& dialog) {
        EXPECT_TRUE(dialog.RB_Grup->isChecked());
        EXPECT_EQ(dialog.CB_KolOper->currentText(), QStringLiteral("LUDNOSC"));
        Wybierz(dialog.CB_KolGrup, QStringLiteral("NAZWA"));
        dialog.SetPropCB_Sort(-1);
    });
    // Each of the twelve towns has a name of its own, so grouping by name gives a line per town.
    EXPECT_EQ(again.Lines, 12);
}

// The count is over the rows the list shows: its "only active" condition, the join builder's condition and a
// condition with a bound value all hold, for the totals and the groups alike.
TEST_F(ZliczTest, TheCountIsOverTheRowsTheListShows)
{
    TvhQuery& query = *FList->QueryMain();
    // The query is closed while its conditions change and opened again afterwards, so that the
    // list shows the narrowed rows before counting starts.
    query.vhClose(QString());
    query.SetSqlWhereProgColActive(QStringLiteral("(WOJ <> 'W01')"));
    query.SetSqlWhereJoinMaker(QStringLiteral("(LUDNOSC > 300)"));
    query.SetSqlWhereProg2(QStringLiteral("(ID_MIASTO <= :DO)"));
    // The value is bound after the condition that brings in :DO has been set.
    query.Params().ParamByName(QStringLiteral("DO")).SetAsInteger(10);
    ASSERT_TRUE(query.vhOpen(QString()));
    // The same three conditions written as plain SQL. They leave towns 4 to 10: seven rows in
    // seven regions, W03 to W09, with a total population of 4900.
    const QString shown = QStringLiteral("WOJ <> 'W01' AND LUDNOSC > 300 AND ID_MIASTO <= 10");
    // Checks first that the list itself shows these rows, so a later difference lies in the
    // counting.
    ASSERT_EQ(QString::number(query.vhRecordCount(QString())), Sql("COUNT(*)", shown));
    const TWyniki wyniki = Zlicz([](TfRE_Zlicz& dialog) {
        QTest::mouseClick(dialog.RB_LiczOraz, Qt::LeftButton);
        Wybierz(dialog.CB_KolOper, QStringLiteral("LUDNOSC"));
        QTest::mouseClick(dialog.RB_Grup, Qt::LeftButton);
        Wybierz(dialog.CB_KolGrup, QStringLiteral("WOJ"));
    });
    EXPECT_EQ(wyniki.Ilosc, Sql("COUNT(*)", shown));
    EXPECT_EQ(QString(wyniki.Kwota).remove(u' ').remove(QChar(0xa0)), Sql("SUM(LUDNOSC)", shown));
    EXPECT_EQ(QString::number(wyniki.Lines), Sql("COUNT(DISTINCT WOJ)", shown));
}

TEST_F(ZliczTest, MarkedRowsAloneAreCountedWithoutGroups)
{
    // Marks two rows with the keyboard: Insert marks the current row and Down moves on.
    FList->QueryMain()->vhFirst(QString());
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Down);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    ASSERT_EQ(FList->QueryMain()->MarkCount(), 2);
    const TWyniki wyniki = Zlicz([](TfRE_Zlicz& dialog) {
        // With marks present the choice of marked rows is preselected; this test changes nothing
        // in the dialog.
        EXPECT_TRUE(dialog.RB_Zaznacz->isChecked());
        EXPECT_TRUE(dialog.RB_Zaznacz->isVisible());
        EXPECT_GT(dialog.BBzapisz->y(), dialog.RB_Zaznacz->geometry().bottom()) << "the buttons under the marks' choice";
    });
    EXPECT_EQ(wyniki.Ilosc, QStringLiteral("2"));
    EXPECT_EQ(wyniki.Width, 348);
    EXPECT_EQ(wyniki.Panel, 103);
    // Without groups the grid stays hidden, so no lines are read, and the window is narrower than
    // with an operand: 348 against 495.
    EXPECT_EQ(wyniki.Lines, 0);
    EXPECT_TRUE(FList->FRB_Zaznacz);
    EXPECT_EQ(ZliczZapytania::WarunekUzytkownika(*FList->QueryMain(), true),
              QStringLiteral("(ID_MIASTO in ") + FList->QueryMain()->GetMarkedRows(QStringLiteral("ID_MIASTO")) + u')');
    // A query that shows distinct rows must be counted by distinct keys, or repeated rows would be
    // added in; the name of the result column stays the same.
    FList->QueryMain()->SetSqlDistinct(true);
    EXPECT_EQ(ZliczZapytania::WyrazenieLiczenia(*FList->QueryMain()),
              QStringLiteral("COUNT(DISTINCT ID_MIASTO) as XYZilosc"));
}

// Only the marked rows count, whatever their key: a text key whose values hold apostrophes, a key of two
// integer columns and a key of one; also when the list's condition has changed since the marking.
TEST_F(ZliczTest, MarkedRowsCountByEveryColumnOfTheirKey)
{
    // Marked holds keys in the form Zaznacz takes, such as "1/2". LaterCondition is put on the
    // list after the marking, and null leaves the list as it was. Expected is the number of marked
    // rows that the list still shows.
    struct TCase {
        const char* Table;
        const char* IdColumns;
        const char* Columns;
        QStringList Marked;
        const char* LaterCondition;
        int Expected;
    };
    // A stored key whose apostrophe would end an SQL text too early if it were not doubled; the
    // rest of the key would then be read as part of the condition.
    const QString sztuczka = QStringLiteral("') or (1=1");
    // With 1/2 and 2/3 marked, the later condition A <> 2 removes the second, so 1 remains;
    // without it the count is 2.
    const TCase cases[] = {
        {"KRAJ", "KOD", "KOD, NAZWA", {QStringLiteral("O'N"), sztuczka, QStringLiteral("PL")}, nullptr, 3},
        {"KRAJ", "KOD", "KOD, NAZWA", {QStringLiteral("O'N")}, nullptr, 1},
        {"KRAJ", "KOD", "KOD, NAZWA", {sztuczka}, nullptr, 1},
        {"PARA", "A;B", "A, B", {QStringLiteral("1/2"), QStringLiteral("2/3")}, nullptr, 2},
        {"PARA", "A;B", "A, B", {QStringLiteral("1/2"), QStringLiteral("2/3")}, "A <> 2", 1},
        {"PARA", "A;B", "A, B", {QStringLiteral("3/4")}, nullptr, 1},
        {"MIASTO", "ID_MIASTO", "ID_MIASTO, NAZWA", {QStringLiteral("3"), QStringLiteral("7")}, nullptr, 2},
        {"MIASTO", "ID_MIASTO", "ID_MIASTO, NAZWA", {QStringLiteral("3"), QStringLiteral("7")}, "ID_MIASTO <> 7", 1},
    };
    for (const TCase& c : cases) {
        // A null LaterCondition becomes an empty text in this trace.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.Table), c.Marked.join(u' '),
                                                     QLatin1String(c.LaterCondition))
                         .toStdString());
        Lista(QLatin1String(c.Table), QLatin1String(c.IdColumns), QLatin1String(c.Columns));
        // Makes sure that each listed key was found and marked, as Zaznacz passes over unknown
        // ones.
        ASSERT_EQ(Zaznacz(c.Marked), c.Marked.size());
        // The marks are made first and the condition changes afterwards, so the count has to
        // respect both the remembered keys and the list's present rows.
        if (c.LaterCondition != nullptr) {
            FList->QueryMain()->Close();
            FList->QueryMain()->SetSqlWhereUser(QLatin1String(c.LaterCondition));
            ASSERT_TRUE(FList->QueryMain()->vhOpen(QString()));
        }
        const TWyniki wyniki = Zlicz([](TfRE_Zlicz& dialog) { EXPECT_TRUE(dialog.RB_Zaznacz->isChecked()); });
        EXPECT_EQ(wyniki.Ilosc, QString::number(c.Expected));
    }
}

TEST_F(ZliczTest, BothWindowsOpenTheCountingHelpFromTheirButtonsBelowTheChoices)
{
    QList<int32_t> contexts;
    // The handler captures a local list by reference, so it is cleared right after the run, before
    // that list goes out of scope.
    EditHelp::PokazPomoc = [&](int32_t context, const QString&) { contexts << context; };
    QRect ok;
    int wybory = 0;
    const TWyniki wyniki = Zlicz([&](TfRE_Zlicz& dialog) {
        ok = dialog.BBzapisz->geometry();
        wybory = dialog.CB_Sort->geometry().bottom();
        EXPECT_FALSE(dialog.RB_Zaznacz->isVisible());
        EXPECT_EQ(dialog.BBpomoc->text(), QStringLiteral("Pomoc"));
        EXPECT_EQ(dialog.BBpomoc->y(), ok.y());
        QTest::mouseClick(dialog.BBpomoc, Qt::LeftButton);
    });
    EditHelp::PokazPomoc = nullptr;
    // One call comes from the button clicked in the dialog above, the other from the click Zlicz
    // makes in the results window.
    EXPECT_EQ(contexts, QList<int32_t>({10013, 10013}));
    EXPECT_GT(ok.y(), wybory);
    // "Pomoc" at the bottom right corner, as wide as its caption needs.
    EXPECT_EQ(wyniki.Pomoc.right() + 1, wyniki.Width - 6);
    // The button starts 35 - 29 = 6 pixels below the panel.
    EXPECT_EQ(wyniki.Pomoc.y(), wyniki.Panel + 35 - 29);
    EXPECT_GE(wyniki.Pomoc.width(), 75);
}

// Long captions of the counted columns and of the group column widen the results' columns and the window.
TEST_F(ZliczTest, LongCaptionsWidenTheResults)
{
    // The captions are set before the run because the dialog offers the columns under them, and
    // the choices below are found by those texts.
    FList->QueryMain()->FieldByName(QStringLiteral("LUDNOSC"))
        ->SetDisplayLabel(QStringLiteral("Liczba mieszkańców według ostatniego spisu powszechnego"));
    FList->QueryMain()->FieldByName(QStringLiteral("ID_MIASTO"))
        ->SetDisplayLabel(QStringLiteral("Identyfikator miasta w rejestrze gmin"));
    FList->QueryMain()->FieldByName(QStringLiteral("WOJ"))
        ->SetDisplayLabel(QStringLiteral("Województwo według podziału administracyjnego"));
    const TWyniki wyniki = Zlicz(
        [](TfRE_Zlicz& dialog) {
            QTest::mouseClick(dialog.RB_LiczOraz, Qt::LeftButton);
            Wybierz(dialog.CB_Oper, QStringLiteral("Średnią"));
            Wybierz(dialog.CB_KolOper, QStringLiteral("Liczba mieszkańców według ostatniego spisu powszechnego"));
            // The second operand adds a second amount, which makes five columns: line number,
            // group, count and two amounts.
            Wybierz(dialog.CB_KolOper2, QStringLiteral("Identyfikator miasta w rejestrze gmin"));
            QTest::mouseClick(dialog.RB_Grup, Qt::LeftButton);
            Wybierz(dialog.CB_KolGrup, QStringLiteral("Województwo według podziału administracyjnego"));
        },
        QStringLiteral("zlicz-dlugie"));
    EXPECT_GT(wyniki.Width, 643);
    EXPECT_EQ(wyniki.Lines, 11);
    ASSERT_EQ(wyniki.Kolumny.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(wyniki.Kolumny[i], wyniki.Naglowki[i], 2) << i;
}

TEST_F(ZliczTest, CountsReadWithTheirThousandsGrouped)
{
    // Adds the rows 100 to 1099, a thousand of them, all in region W99. The numbers start above
    // the twelve towns already there, so no key repeats.
    ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 1100) DO BEGIN "
        "INSERT INTO MIASTO VALUES (:I, 'X', 'W99', 1); I = I + 1; END END")));
    // Sql reads in another transaction and would not see the new rows uncommitted; the retaining
    // form keeps this transaction going for the open list.
    ASSERT_TRUE(FTr.vhCommitRetaining(QString()));
    const TWyniki wyniki = Zlicz([](TfRE_Zlicz& dialog) {
        QTest::mouseClick(dialog.RB_Grup, Qt::LeftButton);
        Wybierz(dialog.CB_KolGrup, QStringLiteral("WOJ"));
        Wybierz(dialog.CB_Sort, QStringLiteral("Kolumnie ilości"));
    });
    const auto digits = [](QString text) { return text.remove(u' ').remove(QChar(0xa0)); };
    const QString total = Sql("COUNT(*)");
    ASSERT_EQ(total, QStringLiteral("1012"));
    EXPECT_EQ(digits(wyniki.Ilosc), total);
    // The displayed count is one character longer than its digits: 1012 takes five places with one
    // separator.
    EXPECT_EQ(wyniki.Ilosc.size(), total.size() + 1) << wyniki.Ilosc.toStdString();
    // Sorting by count puts W99 last, with its 1000 rows.
    EXPECT_EQ(digits(wyniki.OstatniaIlosc), QStringLiteral("1000"));
    EXPECT_EQ(wyniki.OstatniaIlosc.size(), 5) << wyniki.OstatniaIlosc.toStdString();
    // Without an operand the lines are one narrower.
    EXPECT_EQ(wyniki.GridWidth, 348 - 35);
}

// The aggregate of an integer column: a decimal for SUM, an integer for MAX; the group lines are numbered
// and print with their totals.
TEST_F(ZliczTest, SumOfAnIntegerColumnIsDecimalAndItsMaximumAnInteger)
{
    // Operacja is the caption to choose in the dialog, Sql the same aggregate for the expected
    // value, and Dziesietna tells whether the amount must be a decimal field or an integer one.
    struct TCase {
        const char* Operacja;
        const char* Sql;
        bool Dziesietna;
    };
    for (const TCase& c : {TCase{"Sumę", "SUM(LUDNOSC)", true}, TCase{"Maksimum", "MAX(LUDNOSC)", false}}) {
        SCOPED_TRACE(c.Sql);
        TZliczWydruk wydruk;
        QString ostatnieLp;
        // Called from the print button while the results are open. The description is copied for
        // the checks below, but the last line is read here, while the group query stands ready for
        // printing.
        ZliczHooks::DrukujWyniki = [&](const TZliczWydruk& w) {
            wydruk = w;
            w.Grupy->Last();
            ostatnieLp = w.Grupy->FieldByName(QStringLiteral("Lp"))->AsString();
        };
        const TWyniki wyniki = Zlicz([&c](TfRE_Zlicz& dialog) {
            QTest::mouseClick(dialog.RB_LiczOraz, Qt::LeftButton);
            Wybierz(dialog.CB_Oper, QString::fromUtf8(c.Operacja));
            Wybierz(dialog.CB_KolOper, QStringLiteral("LUDNOSC"));
            QTest::mouseClick(dialog.RB_Grup, Qt::LeftButton);
            Wybierz(dialog.CB_KolGrup, QStringLiteral("WOJ"));
        });
        // The handler refers to variables of this pass of the loop, so it is cleared before they
        // go.
        ZliczHooks::DrukujWyniki = nullptr;
        // The totals and the groups come from separate queries, and the amount must have the same
        // kind of field in both.
        for (TvhQuery* query : {FList->ZliczDialog()->SumQuery(), FList->ZliczDialog()->GrupQuery()}) {
            const TField* kwota = query->FindField(QStringLiteral("STR$Kwota"));
            ASSERT_NE(kwota, nullptr);
            EXPECT_EQ(dynamic_cast<const TBCDField*>(kwota) != nullptr, c.Dziesietna);
            EXPECT_EQ(dynamic_cast<const TIntegerField*>(kwota) != nullptr, !c.Dziesietna);
        }
        // The database gives 7800 for the sum and 1200 for the maximum.
        EXPECT_EQ(QString(wyniki.Kwota).remove(u' ').remove(QChar(0xa0)), Sql(QString::fromLatin1(c.Sql)));
        EXPECT_EQ(wyniki.PierwszaGrupa, QStringLiteral("W01"));
        // The numbering must reach the number of regions, 11, both on the screen and in the
        // printed query.
        EXPECT_EQ(wyniki.OstatnieLp, QStringLiteral("11"));
        EXPECT_EQ(ostatnieLp, QStringLiteral("11"));
        ASSERT_TRUE(wyniki.Druk);
        EXPECT_EQ(wydruk.Tytul, QStringLiteral("Wyniki zliczania"));
        EXPECT_EQ(wydruk.Ustawienia, 1980);
        EXPECT_EQ(wydruk.Podtytul, QStringLiteral("Miasta"));
        QStringList kolumny;
        // Each printed column is folded into one text of field, caption and width, so that a
        // single comparison covers them all and their order.
        for (const TZliczKolumnaDruku& k : std::as_const(wydruk.Kolumny))
            kolumny << QStringLiteral("%1/%2/%3").arg(k.Pole, k.Tekst).arg(k.Szerokosc);
        EXPECT_EQ(kolumny, QStringList({QStringLiteral("Lp/Lp/5"), QStringLiteral("WOJ/WOJ/50"),
                                        QStringLiteral("XYZilosc/Ilość/16"),
                                        QStringLiteral("STR$Kwota/%1: LUDNOSC/16").arg(QString::fromUtf8(c.Operacja))}));
        // The totals line has a caption, the count of 12 towns and the amount, which must read
        // exactly as in the window.
        ASSERT_EQ(wydruk.Razem.size(), 3);
        EXPECT_EQ(wydruk.Razem[0].Tekst, QStringLiteral("RAZEM: "));
        EXPECT_EQ(wydruk.Razem[0].Szerokosc, 51);
        EXPECT_EQ(wydruk.Razem[1].Tekst, QStringLiteral("12"));
        EXPECT_EQ(wydruk.Razem[2].Tekst, wyniki.Kwota);
        EXPECT_EQ(wydruk.Razem[2].Szerokosc, 17);
    }
}

// A column the list shows in words through a delegate of its own is grouped under those words, on the screen
// and in the printout's lines.
TEST_F(ZliczTest, AColumnShownInWordsGroupsAndPrintsUnderTheWordsTheListShows)
{
    // Shows the numbers 0 to 3 as Polish words, while the stored value stays a number.
    class TSlownie : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QString displayText(const QVariant& value, const QLocale&) const override
        {
            static const QStringList slowa{QStringLiteral("zero"), QStringLiteral("jeden"), QStringLiteral("dwa"),
                                           QStringLiteral("trzy")};
            // A number outside the list falls back to its own text.
            return slowa.value(value.toInt(), value.toString());
        }
    };
    Lista(QStringLiteral("PARA"), QStringLiteral("A;B"), QStringLiteral("A, B"));
    // Set after Lista, since that call made the list now in use. The list is also the delegate's
    // parent and deletes it.
    FList->DBGrid()->SetColumnDelegate(QStringLiteral("A"), new TSlownie(FList.get()));
    QStringList wydruk;
    ZliczHooks::DrukujWyniki = [&wydruk](const TZliczWydruk& w) {
        ASSERT_GE(w.Kolumny.size(), 2);
        // The group is the second printed column, after the line number. Its text is read through
        // DisplayText, which has to give the word and not the number.
        const TField* grupa = w.Grupy->FieldByName(w.Kolumny[1].Pole);
        for (w.Grupy->First(); !w.Grupy->Eof(); w.Grupy->Next())
            wydruk << grupa->DisplayText();
    };
    const TWyniki wyniki = Zlicz([](TfRE_Zlicz& dialog) {
        QTest::mouseClick(dialog.RB_Grup, Qt::LeftButton);
        Wybierz(dialog.CB_KolGrup, QStringLiteral("A"));
        Wybierz(dialog.CB_Sort, QStringLiteral("Kolumnie grupowanej"));
    });
    ZliczHooks::DrukujWyniki = nullptr;
    // Sorting goes by the stored values 1, 2, 3; sorted as words, "dwa" would come before "jeden".
    // The value 1 occurs twice in PARA, so four rows make three groups.
    const QStringList slowa{QStringLiteral("jeden"), QStringLiteral("dwa"), QStringLiteral("trzy")};
    EXPECT_EQ(wyniki.Grupy, slowa);
    EXPECT_EQ(wydruk, slowa);
}

// A decimal operand with a definition becomes a framework field of that definition under the new name,
// the events on either side of its making.
TEST(ZliczPolaTest, ADefinedDecimalOperandGivesAFrameworkFieldBetweenItsEvents)
{
    TdefPola definicja;
    definicja.FieldName = QStringLiteral("KWOTA");
    definicja.FieldType = ftBCD;
    definicja.size = 2;
    definicja.visible = true;
    definicja.DisplayLabel = QStringLiteral("Kwota");
    TvhQuery lista;
    TField* operand = lista.AddField(definicja, QStringLiteral("D"));
    TvhQuery grupy;
    QStringList log;
    // Makes a callback that logs its name and the number of fields at the moment of the call. The
    // name is captured by value because the parameter is gone when the callback runs.
    const auto zdarzenie = [&](const char* name) {
        return [&log, &definicja, &grupy, name](TdefPola* d) {
            EXPECT_EQ(d, &definicja);
            log << QStringLiteral("%1 %2").arg(QString::fromLatin1(name)).arg(grupy.FieldCount());
        };
    };
    const TField* kwota = ZliczPola::DodajKwote(grupy, *operand, 0, QStringLiteral("STR$Kwota2"), zdarzenie("przed"),
                                                zdarzenie("po"));
    // No field exists at the first event and one at the second, so the field is made between them.
    EXPECT_EQ(log, QStringList({QStringLiteral("przed 0"), QStringLiteral("po 1")}));
    EXPECT_EQ(kwota->FieldName(), QStringLiteral("STR$Kwota2"));
    // The new field points to the operand's own definition and keeps the alias "D"; its name is
    // the one passed to DodajKwote. The definition must therefore outlive both queries.
    EXPECT_EQ(GetFieldDefPola(kwota), &definicja);
    EXPECT_EQ(GetFieldAliasTab(kwota), QStringLiteral("D"));
    EXPECT_NE(dynamic_cast<const TBCDField*>(kwota), nullptr);
}

} // namespace
