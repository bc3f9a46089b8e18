/*
 * Opens the input, choice, sort, copy and identifier windows and checks what they show, refuse and
 * return. A modal call does not return until its dialog closes, so a test first hands WhenModal a
 * function that plays the user, then makes the call, and checks afterwards what the function noted
 * in captured locals. The sort dialog is tested twice, on a closed query for its preloaded state
 * and on an embedded database for its effect on query and grid. Hooks and configuration are
 * global, so their order of set-up and reset matters.
 */
#include "windows/dialogs/CzytajCos.h"
#include "windows/dialogs/KrDBGridDialogs.h"
#include "windows/dialogs/fRE_sort.h"
#include "windows/dialogs/formaWyb.h"
#include "windows/dialogs/oKrDBGridSchowek.h"
#include "windows/dialogs/oKrDbgValuesOfFields.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGridHooks.h"
#include "database/tests/FirmaTest.h"
#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The starting 0 lies below the minimum of 1, so the first OK gives the message and leaves the
// dialog open; 4 lies within 1 to 10 and closes it. The single text in the list shows that the
// second OK raised no message.
TEST(CzytajIntegerLimitsTest, ZeroUnderAMinimumOfOneIsRefusedAndTheDialogStays)
{
    wintest::TMessages messages;
    int32_t value = 0;
    bool stayed = false;
    // Registered before CzytajInteger, which blocks until the dialog closes; anything placed after
    // that call would come too late to press a button.
    wintest::WhenModal([&stayed](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        stayed = dialog->isVisible();
        dialog->Edit->SetValue(4);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(CzytajInteger(QStringLiteral("Ilość"), value, 1, 10, false));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Podaj wartość większą lub równą: 1")));
}

TEST(CzytajCurrencyTest, TheRangeRulesRefuseAtOkWithTheirMessagesOrSilently)
{
    // Messages holds the texts expected from one refused OK; an empty list means the dialog
    // refuses without a word.
    struct TCase {
        TZakresMinMax Range;
        Currency Min;
        Currency Max;
        QStringList Messages;
    };
    // Each case starts from a zero amount, which breaks all three rules: it is not positive, it is
    // zero, and it is below 1. The second rule refuses silently. The limit is printed as 1,00 with
    // the two decimals asked for in the call.
    const QList<TCase> cases = {
        {tzmm_Dodatnie, Currency(), Currency(), {QStringLiteral("Podaj wartość >0")}},
        {tzmm_RozneOdZera, Currency(), Currency(), {}},
        {tzmm_MinMax, Currency(1), Currency(5), {QStringLiteral("Podaj wartość większą lub równą: 1,00")}},
    };
    for (const TCase& c : cases) {
        // Created anew for each case, so that a message of the previous one is not counted again.
        wintest::TMessages messages;
        Currency value;
        bool stayed = false;
        wintest::WhenModal([&stayed](QWidget* modal) {
            auto* dialog = static_cast<TfCzytajCos*>(modal);
            QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
            stayed = dialog->isVisible();
            // After the refused OK only the cancel button can end the call, which then returns
            // false.
            QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        });
        EXPECT_FALSE(CzytajCurrency(QStringLiteral("Kwota"), value, 2, c.Min, c.Max, c.Range, false, true));
        EXPECT_TRUE(stayed) << int(c.Range);
        EXPECT_EQ(messages.Texts, c.Messages) << int(c.Range);
    }
}

TEST(CzytajCurrencyTest, KeepingTheFirstCharacterLetsTypingContinueTheNumber)
{
    Currency value(5);
    QString shown;
    wintest::WhenModal([&shown](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        shown = dialog->Edit->text();
        QTest::keyClicks(dialog->Edit, QStringLiteral("7"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    // The 5 already in the edit is not replaced by the first key, so typing 7 gives 57. Both
    // bounds are zero with tzmm_MinMax, and 57 still passes: two zero bounds set no limit.
    EXPECT_TRUE(CzytajCurrency(QStringLiteral("Podaj"), value, 2, Currency(), Currency(), tzmm_MinMax, true, false));
    EXPECT_EQ(shown, QStringLiteral("5"));
    EXPECT_EQ(value, Currency(57));
}

TEST(CzytajDateTest, AZeroDateShowsAnEmptyEditAndTheChosenDateComesBack)
{
    TDateTime date;
    QString shown;
    wintest::WhenModal([&shown](QWidget* modal) {
        auto* edit = modal->findChild<TDateEdit*>();
        // An ASSERT inside the lambda leaves only the lambda, not the test, but it keeps the lines
        // below from using a null edit.
        ASSERT_NE(edit, nullptr);
        shown = edit->text();
        edit->SetDate(TDateTime::EncodeDate(2026, 3, 1));
        QTest::mouseClick(static_cast<TfCzytajCos*>(modal)->BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(CzytajDate(QStringLiteral("Data"), date, TDateTime(), TDateTime()));
    // An empty date edit may still show the separators of its mask, so dots, dashes and spaces are
    // taken out before the text is called empty.
    EXPECT_TRUE(shown.trimmed().remove(u'.').remove(u'-').remove(u' ').isEmpty()) << shown.toStdString();
    EXPECT_EQ(date, TDateTime::EncodeDate(2026, 3, 1));
}

TEST(CzytajListeTest, OnlyItemsOfTheListCanBeCheckedAndComeBackInTheListsOrder)
{
    // Holds one name the list does not offer, "Obce", and the others in reverse order, so that
    // both the dropping and the reordering can be seen: the dialog shows Jeden and Trzy checked.
    QStringList checked{QStringLiteral("Trzy"), QStringLiteral("Obce"), QStringLiteral("Jeden")};
    QStringList shownChecked;
    wintest::WhenModal([&shownChecked](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                shownChecked << list->item(i)->text();
        list->item(1)->setCheckState(Qt::Checked);
        // This button makes the call return false, yet the marks are still written back, with
        // "Dwa" between the other two. A caller has to look at the result, not at the list, to
        // learn how the dialog was closed.
        QTest::mouseClick(static_cast<TfCzytajCos*>(modal)->BitBtn2, Qt::LeftButton);
    });
    const QStringList items{QStringLiteral("Jeden"), QStringLiteral("Dwa"), QStringLiteral("Trzy")};
    EXPECT_FALSE(CzytajListe(QStringLiteral("Kolumny"), items, checked));
    EXPECT_EQ(shownChecked, (QStringList{QStringLiteral("Jeden"), QStringLiteral("Trzy")}));
    EXPECT_EQ(checked, items);
}

TEST(FormaWybTest, WithoutAHeaderRowTheFirstItemIsRowZeroAndWithOneRowOne)
{
    for (const bool header : {false, true}) {
        // The empty title is replaced by the default "Wybór".
        TformaWyb dialog(nullptr, QString(), 0, 0, QString());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wybór"));
        // "bn" as the first caption means that there is no header row; any other text, such as
        // "Symbol", makes one.
        dialog.UstawQwyb({header ? QStringLiteral("Symbol") : QStringLiteral("bn"), QStringLiteral("Opis")}, {60, 200});
        dialog.Add({QStringLiteral("A"), QStringLiteral("Pierwszy")});
        dialog.Add({QStringLiteral("B"), QStringLiteral("Drugi")});
        wintest::WhenModal([](QWidget* modal) {
            auto* wyb = static_cast<TformaWyb*>(modal);
            QTest::mouseClick(wyb->BBok, Qt::LeftButton);
        });
        // RunNr() counts the header as row 0, so the first item is 1 with a header and 0 without.
        // RowCount() counts it too: two items give 3 or 2.
        EXPECT_EQ(dialog.RunNr(), header ? 1 : 0);
        EXPECT_EQ(dialog.RowCount(), header ? 3 : 2);
        // The header stands above the rows: it does not scroll, and the cursor never reaches it.
        EXPECT_EQ(dialog.SG->horizontalHeader()->isVisibleTo(&dialog), header);
        // Row 0 keeps the numbering but is hidden, and its texts are shown by the horizontal
        // header instead. That is also why Key_Up from row 1 has nowhere to go.
        EXPECT_EQ(dialog.SG->isRowHidden(0), header);
        if (header) {
            EXPECT_EQ(dialog.SG->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Symbol"));
            dialog.SG->setFocus();
            dialog.SG->setCurrentCell(1, 0);
            QTest::keyClick(dialog.SG, Qt::Key_Up);
            EXPECT_EQ(dialog.SG->currentRow(), 1);
        }
        EXPECT_FALSE(dialog.SG->showGrid());
        // The same dialog is run a second time, with a new function for the new modal call.
        // RunSt() returns the first column of the chosen row, here "B" of the last one.
        wintest::WhenModal([](QWidget* modal) {
            auto* wyb = static_cast<TformaWyb*>(modal);
            wyb->SG->setCurrentCell(wyb->SG->rowCount() - 1, 0);
            QTest::mouseClick(wyb->BBok, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.RunSt(), QStringLiteral("B"));
    }
}

TEST(FormaWybTest, CountsThatDisagreeRaiseTheDialogsErrors)
{
    TformaWyb dialog(nullptr, QStringLiteral("Wybierz"), 10, 10, QString());
    try {
        // One caption against two widths. FAIL() after the call reports a missing exception; it
        // returns from the test instead of throwing, so the catch cannot hide it.
        dialog.UstawQwyb({QStringLiteral("A")}, {10, 20});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd wywołania procedury wyboru."));
    }
    // The failed call leaves the dialog usable: with matching counts it now has one column, and an
    // item of two texts is refused.
    dialog.UstawQwyb({QStringLiteral("A")}, {10});
    try {
        dialog.Add({QStringLiteral("1"), QStringLiteral("2")});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd dodania pozycji w procedurze wyboru."));
    }
}

// A closed query with the fields of a contractors' list.
class TSortQuery : public TvhQuery {
public:
    // Creates the fields by hand, so that the dialog can list them without a database. The last
    // two arguments of SqlSet are the order the dialog has to recognise.
    TSortQuery()
    {
        for (const QString& name : {QStringLiteral("KOD"), QStringLiteral("NAZWA"), QStringLiteral("MIASTO")}) {
            auto* field = CreateField<TStringField>(name);
            // The order is written with SQL names, "K.KOD, K.NAZWA"; the origin ties a field named
            // KOD to its K.KOD there.
            field->SetOrigin(QStringLiteral("K.") + name);
        }
        SqlSet(QStringLiteral("K.KOD, K.NAZWA, K.MIASTO"), QStringLiteral("KONTRAH K"), QString(), QString(),
               QString(), QStringLiteral("K.KOD, K.NAZWA"), QStringLiteral("DESC"));
    }
};

TEST(SortDialogTest, TheQuerysOrderIsPreloadedInOrderWithTheDescendingChoice)
{
    TSortQuery query;
    TKrDBGrid grid;
    TfRE_sort dialog(nullptr, &grid, &query);
    dialog.LoadFields();
    ASSERT_EQ(dialog.Boxes().size(), 3);
    QStringList captions;
    // Each flag starts as the opposite of what is expected, so the test also fails if the function
    // never runs.
    bool desc = false, one = true, findEnabled = false;
    wintest::WhenModal([&](QWidget* modal) {
        auto* sort = static_cast<TfRE_sort*>(modal);
        // The number in brackets comes from the dialog and is the column's place in the order. The
        // "+" is added here to record the check mark.
        for (TmyCheckBox* box : sort->Boxes())
            captions << box->text() + (box->isChecked() ? QStringLiteral("+") : QString());
        desc = sort->RB_DESC->isChecked();
        one = sort->CB_Jedna->isChecked();
        findEnabled = sort->RGFindColumn->isEnabled();
        QTest::mouseClick(sort->BBanuluj, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.RunSortWnd());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("KOD (1)+"), QStringLiteral("NAZWA (2)+"), QStringLiteral("MIASTO")}));
    EXPECT_TRUE(desc);
    // Two columns are preloaded, so the one-column option has to start unchecked; with the single
    // ordering column of the database test it starts checked.
    EXPECT_FALSE(one);
    EXPECT_TRUE(findEnabled);
}

// Contractors in an embedded database, read by a query whose fields carry their SQL names.
class TSortedContractors : public TvhQuery {
public:
    using TvhQuery::TvhQuery;

protected:
    // The fields are there only once the query is open, so their origins are set at this point,
    // and before the base method, so that whatever it sets off already finds them.
    void DoAfterOpen() override
    {
        for (int i = 0; i < FieldCount(); ++i)
            Fields()[i]->SetOrigin(QStringLiteral("K.") + Fields()[i]->FieldName());
        TvhQuery::DoAfterOpen();
    }
};

// Three contractors whose orders by ID, code and name all differ, so a sort by the wrong column
// would be noticed. The query opens ordered by ID_KONTRAH, ascending, and the tests start from
// that state.
class SortDialogDatabaseTest : public vhdbtest::TFirmaTest {
protected:
    SortDialogDatabaseTest()
        : TFirmaTest(QStringLiteral(R"(
CREATE TABLE KONTRAH (ID_KONTRAH INTEGER NOT NULL, KOD VARCHAR(10), NAZWA VARCHAR(40), MIASTO VARCHAR(40),
  CONSTRAINT PK_KONTRAH PRIMARY KEY (ID_KONTRAH));
INSERT INTO KONTRAH VALUES (1, 'B', 'Zeta', 'Opole');
INSERT INTO KONTRAH VALUES (2, 'A', 'Alfa', 'Łódź');
INSERT INTO KONTRAH VALUES (3, 'C', 'Beta', 'Kraków');
GRANT ALL ON KONTRAH TO PUBLIC;
)"))
    {
        FQuery = std::make_unique<TSortedContractors>();
        FQuery->SetTransaction(&FTr);
        FQuery->SetIdColumns(QStringLiteral("ID_KONTRAH"));
        FQuery->SqlSet(QStringLiteral("K.ID_KONTRAH, K.KOD, K.NAZWA, K.MIASTO"), QStringLiteral("KONTRAH K"), QString(),
                       QString(), QString(), QStringLiteral("K.ID_KONTRAH"), QStringLiteral("ASC"));
        FQuery->vhOpen(QString());
    }
    ~SortDialogDatabaseTest() override
    {
        // The query works on the transaction of the base fixture and must be gone before the base
        // destructor runs.
        FQuery.reset();
    }

    std::unique_ptr<TSortedContractors> FQuery;
};

// Clicks the indicator at the left edge, as the middle of a wide box may lie outside the area that
// reacts.
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

TEST_F(SortDialogDatabaseTest, OneColumnKeepsTheFirstMarkAndOkSortsTheQueryMovesTheColumnAndKeepsTheRow)
{
    TDataSource source;
    source.SetDataSet(FQuery.get());
    TKrDBGrid grid;
    grid.SetDataSource(&source);
    QList<QPair<int, int>> moves;
    grid.OnColumnMoved = [&moves](int from, int to) { moves << qMakePair(from, to); };
    // Moves off the first row, so that finding ID 3 again after the sort proves the row was kept
    // and not merely that the query stands at its start.
    FQuery->Locate(QStringLiteral("ID_KONTRAH"), 3);
    TfRE_sort dialog(nullptr, &grid, FQuery.get());
    dialog.LoadFields();
    wintest::WhenModal([](QWidget* modal) {
        auto* sort = static_cast<TfRE_sort*>(modal);
        EXPECT_TRUE(sort->CB_Jedna->isChecked());
        // Turning the option off lets marks add up: ID_KONTRAH from the query, then MIASTO and
        // NAZWA make three. Turning it on again cuts them back to the first mark, and marking
        // NAZWA then replaces that one instead of joining it.
        ClickBox(sort->CB_Jedna);
        ClickBox(sort->Boxes()[3]);
        ClickBox(sort->Boxes()[2]);
        EXPECT_EQ(sort->Marked().size(), 3);
        ClickBox(sort->CB_Jedna);
        EXPECT_EQ(sort->Marked().size(), 1);
        EXPECT_FALSE(sort->RGFindColumn->isEnabled());
        ClickBox(sort->Boxes()[2]);
        EXPECT_EQ(sort->Marked().size(), 1);
        EXPECT_EQ(sort->Marked().first()->text(), QStringLiteral("NAZWA (1)"));
        sort->RB_DESC->setChecked(true);
        ClickBox(sort->CB_MoveToFirst);
        sort->SetFindColumnIndex(0);
        QTest::mouseClick(sort->BBzapisz, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog.RunSortWnd());
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.NAZWA"));
    EXPECT_EQ(FQuery->SqlOrderType(), QStringLiteral("DESC"));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 3);
    EXPECT_EQ(grid.Columns(0).FieldName, QStringLiteral("NAZWA"));
    // The fields stand as ID_KONTRAH, KOD, NAZWA, MIASTO, so NAZWA travels from 2 to 0, and the
    // grid reports it as one move.
    EXPECT_EQ(moves, (QList<QPair<int, int>>{{2, 0}}));
    EXPECT_EQ(grid.FingerSearchColNo, 0);
    // Comes after the check of the kept row, because it leaves that row. Descending by name the
    // order is Zeta, Beta, Alfa.
    FQuery->First();
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Zeta"));
}

TEST(CopyDialogTest, WithoutMarksZaznaczoneIsDisabledAndOnlyOkGivesARange)
{
    // Puts the dialogs' functions into the global KrDBGridHooks, through which the call below is
    // made; the end of the test sets the hooks back to an empty set.
    ZainstalujDialogiSiatki();
    struct TCase {
        bool Marks;
        bool ClickOk;
        int Range;
        bool Headers;
    };
    // The range is 0 for everything, 1 for the marked rows and -1 for a cancelled dialog. With
    // marks present the marked rows are already chosen, as the function never selects a range
    // itself.
    for (const TCase& c : {TCase{false, true, 0, true}, TCase{true, true, 1, false}, TCase{true, false, -1, false}}) {
        bool selectedEnabled = !c.Marks;
        QString caption;
        wintest::WhenModal([&](QWidget* modal) {
            auto* dialog = static_cast<TfCopyGridToClip*>(modal);
            caption = dialog->windowTitle();
            selectedEnabled = dialog->RB_Selected->isEnabled();
            // Clicks only when the box differs from the wanted state, so the test does not depend
            // on how the dialog opens.
            if (dialog->CB_CopyHeaders->isChecked() != c.Headers)
                QTest::mouseClick(dialog->CB_CopyHeaders, Qt::LeftButton);
            QTest::mouseClick(c.ClickOk ? dialog->BBzapisz : dialog->BBanuluj, Qt::LeftButton);
        });
        // Starts as the opposite of the wanted value, which proves that the hook writes it, even
        // when the dialog is cancelled.
        bool headers = !c.Headers;
        EXPECT_EQ(KrDBGridHooks.KopiowanieDoSchowka(nullptr, c.Marks, headers), c.Range);
        EXPECT_EQ(caption, QStringLiteral("Kopiowanie do schowka"));
        EXPECT_EQ(selectedEnabled, c.Marks);
        EXPECT_EQ(headers, c.Headers);
    }
    KrDBGridHooks = TKrDBGridHooks();
}

TEST(ValuesOfFieldsTest, TheWindowListsItsIdProfileAndEveryIdField)
{
    // NAZWA stands between the two ID_ fields, so the list has to skip a field in the middle and
    // not just stop at the first one that does not fit.
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("ID_FIRMA"), ftInteger);
    data.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    data.FieldDefs().Add(QStringLiteral("ID_KONTRAH"), ftInteger);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(QStringLiteral("ID_FIRMA"))->SetAsInteger(7);
    data.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Firma"));
    data.FieldByName(QStringLiteral("ID_KONTRAH"))->SetAsInteger(42);
    data.Post();
    TfKrDbgValuesOfFields window;
    window.Fill(&data, QStringLiteral("Brak"), QStringLiteral("Brak"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wartości identyfikatorów"));
    QStringList rows;
    for (int r = 0; r < 4; ++r)
        rows << window.SG_Main->item(r, 0)->text() + u'=' + window.SG_Main->item(r, 1)->text();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("w_ID=Brak"), QStringLiteral("profil=Brak"), QStringLiteral("ID_FIRMA=7"),
                                 QStringLiteral("ID_KONTRAH=42")}));
    // Two fixed rows and two ID fields fill rows 0 to 3; a cell here would mean that NAZWA was
    // listed as well.
    EXPECT_EQ(window.SG_Main->item(4, 0), nullptr);
    EXPECT_FALSE(window.M_Sql->isVisibleTo(&window));
}

TEST(ValuesOfFieldsTest, TheStatementShowsForServiceUsersAndTheUserSetting)
{
    systest::TSystemAndCompany db;
    TvhQuery query;
    query.SetSQL({QStringLiteral("SELECT K.ID_KONTRAH"), QStringLiteral("FROM KONTRAH K")});
    TfKrDbgValuesOfFields window;
    window.Fill(&query, QStringLiteral("Brak"), QStringLiteral("Brak"));
    // Has to be checked before TKonfig is created below, since from then on the user type and the
    // setting decide.
    EXPECT_FALSE(window.M_Sql->isVisibleTo(&window)) << "a program without a configuration";

    TKonfig konfig;
    konfig.KonfUser->SetOwnerIdValue(5);
    // The statement shows when either the user is utSerwis or the setting is on; only an ordinary
    // user with the setting off does not see it.
    const struct {
        TUserType type;
        bool pokazSql;
        bool shown;
    } cases[] = {{utZwykly, false, false}, {utZwykly, true, true}, {utSerwis, false, true}, {utSerwis, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, setting %2").arg(c.type).arg(c.pokazSql).toStdString());
        konfig.SetAktUserType(c.type);
        konfig.SetPokazSQL(c.pokazSql);
        // The same window is filled again in each case, so Fill has to work out the visibility and
        // the size anew each time instead of only when the window is built.
        window.Fill(&query, QStringLiteral("Brak"), QStringLiteral("Brak"));
        EXPECT_EQ(window.M_Sql->isVisibleTo(&window), c.shown);
        EXPECT_EQ(window.size(), c.shown ? QSize(500, 500) : QSize(305, 312));
        if (c.shown) {
            EXPECT_EQ(window.M_Sql->toPlainText(), query.TextSQL());
        }
    }
}

} // namespace
