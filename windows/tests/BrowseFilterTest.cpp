/*
 * Drives the filter of a list window from its menu and shortcut keys down to the rows that remain.
 * A saved filter is a row of FILTRDEF with a copy for each user in FILTRDEF_USER; the list loads
 * these into a menu and turns the settings text into a condition on its query. The fixture's Add
 * writes filters straight into the database, so it must run before the list loads its menu. Where
 * a dialog will block the call, its handler is registered first. The hooks for user, group, rights
 * and printing are global and are cleared after each test.
 */
#include "windows/browse/BrowseFilter.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/filters/AskedValuesWindow.h"
#include "windows/filters/FilterRow.h"
#include "windows/filters/FilterRowList.h"
#include "windows/filters/FilterValueControls.h"
#include "windows/filters/FilterWindow.h"
#include "windows/filters/SavedFiltersWindow.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/edits/QEdit.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "tables/KonfigHooks.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"
#include "windows/tests/SavedFiltersSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The clients are picked to give each filter its own result. Now* fits Nowak and Nowicki, while a
// text containing owi fits Nowicki alone, since Kowalski and Nowak have owa. Of the quantities 5,
// 7, 9 and 1, only Nowicki's 9 is above 8, and Kowalski's 5 and Abacki's 1 are below 6. UWAGI is
// in the table but not in the list's query, which the refused filter needs.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE KLIENT (ID_KLIENT INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), ILOSC INTEGER, UWAGI VARCHAR(40));
INSERT INTO KLIENT VALUES (1, 'Kowalski', 5, NULL);
INSERT INTO KLIENT VALUES (2, 'Nowak', 7, NULL);
INSERT INTO KLIENT VALUES (3, 'Nowicki', 9, NULL);
INSERT INTO KLIENT VALUES (4, 'Abacki', 1, NULL);
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, NAZWISKOIMIE VARCHAR(80));
)") + filtertest::FilterTablesDdl() + QStringLiteral(R"(
INSERT INTO UZYTKOWNIK VALUES (1, 'Administrator');
INSERT INTO UZYTKOWNIK VALUES (2, 'Nowak Jan');
INSERT INTO UZYTKOWNIK VALUES (3, 'Kowalska Anna');
GRANT ALL ON KLIENT TO PUBLIC;
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON FILTRDEF TO PUBLIC;
GRANT ALL ON FILTRDEF_USER TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_FILTRDEF TO PUBLIC;
)");
}

// The settings of one condition: column, operator and value come first, further fields follow
// after semicolons, and a brace closes it. The fifth field is 0 here and 1 in the filters that ask
// the user for the value.
const QString Nowi = QStringLiteral("K.NAZWA;=;Now*;;0;0;1{");
const QString NieWWidoku =
    QStringLiteral("Nie można ustawić filtru gdyż w filtrze użyto kolumn które nie są uwzględnione w aktualnym widoku.");

// A list of clients whose query has its fields before it opens, as lists built from definitions have.
class TKlienciList : public TfRE_formaBazyProsta {
public:
    explicit TKlienciList(TvhTransaction& transaction) : FTransaction(transaction)
    {
        SetWindowId(7771);
        setWindowTitle(QStringLiteral("Klienci"));
    }

    // The base class runs first, then the query gets its fields, its SQL and its transaction, and
    // only then is it opened. The fields have to exist before the open, because a start filter may
    // be applied on the way.
    void Mcreate(bool Dictionary) override
    {
        TfRE_formaBazyProsta::Mcreate(Dictionary);
        TvhQuery& query = *QueryMain();
        query.SetPrimaryTableName(QStringLiteral("KLIENT"));
        query.SetIdColumns(QStringLiteral("ID_KLIENT"));
        const auto field = [&query](TField* field, const QString& label) {
            // Filters name their columns with the table alias, as in K.NAZWA, so the origin is
            // built the same way. A column without a field here, such as UWAGI, counts as outside
            // the view.
            field->SetOrigin(QStringLiteral("K.") + field->FieldName());
            field->SetDisplayLabel(label);
        };
        field(query.CreateField<TIntegerField>(QStringLiteral("ID_KLIENT")), QStringLiteral("Id"));
        field(query.CreateField<TStringField>(QStringLiteral("NAZWA"), 40), QStringLiteral("Nazwa"));
        field(query.CreateField<TIntegerField>(QStringLiteral("ILOSC")), QStringLiteral("Ilość"));
        // Ordering by id gives Kowalski, Nowak, Nowicki, Abacki, and the lists of names expected
        // in the tests keep to that order.
        query.SqlSet(QStringLiteral("K.ID_KLIENT, K.NAZWA, K.ILOSC"), QStringLiteral("KLIENT K"), QString(), QString(),
                     QString(), QStringLiteral("K.ID_KLIENT"));
        query.SetTransaction(&FTransaction);
        // With the flag set the query is fully prepared but stays closed.
        if (!FNotOpenQuery)
            query.vhOpen(QString());
    }

    QStringList Names()
    {
        QStringList names;
        TvhQuery& query = *QueryMain();
        // Walks the list's own query, so it gives the rows that the filter leaves, in their order.
        // The query stands at its end afterwards.
        for (query.First(); !query.Eof(); query.Next())
            names << query.FieldByName(QStringLiteral("NAZWA"))->AsString();
        return names;
    }

private:
    // Held by reference, so the transaction must outlive the list. The tests pass the fixture's
    // FTr, which does.
    TvhTransaction& FTransaction;
};

class BrowseFilterTest : public vhdbtest::TFirmaTest {
protected:
    BrowseFilterTest() : TFirmaTest(Schema())
    {
        // The tests run as user 1. It is this user's copy of a filter that the list offers and
        // updates.
        tables::KonfigHooks.AktUser = [] { return 1; };
        tables::KonfigHooks.AktGrupa = [] { return 1; };
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
    }
    ~BrowseFilterTest() override
    {
        // The print hooks capture local variables of their test by reference and must not stay
        // installed after it.
        BrowseFilterHooks::DrukujLinie = nullptr;
        BrowseFilterHooks::UtworzTekst = nullptr;
        JestPrawoDoAkcjiOknaHandler = nullptr;
        tables::KonfigHooks.AktUser = nullptr;
        tables::KonfigHooks.AktGrupa = nullptr;
    }
    // A saved filter of the window with a copy for each of the users.
    int Add(const QString& name, const QString& settings, QList<int> users = {1, 2, 3}, int window = 7770,
            bool wywolaj = false, bool pozwol = true)
    {
        const int id = ++FNextId;
        // Name and settings are put between single quotes as they are, so a test must pass texts
        // without a single quote.
        FFile.Execute(QStringLiteral("INSERT INTO FILTRDEF (ID_FILTRDEF, ID_UZYTKOWNIK, IDOKNA, NAZWA, OPIS, DEFFILTRU, "
                                     "PRYWATNY, SKROTKLAWISZ, WYWOLAJ, POZWOL_WYLACZYC) VALUES (%1, 1, %2, '%3', "
                                     "'opis', '%4', 0, 0, %5, %6);")
                          .arg(id)
                          .arg(window)
                          .arg(name, settings)
                          .arg(int(wywolaj))
                          .arg(int(pozwol)));
        // A filter without a copy for user 1 does not get into the menu; the menu test uses this
        // for "Bez kopii".
        for (int user : users)
            FFile.Execute(QStringLiteral("INSERT INTO FILTRDEF_USER VALUES (%1, %2, '%3', 0, %4);")
                              .arg(id)
                              .arg(user)
                              .arg(settings)
                              .arg(id));
        return id;
    }
    QString Sql(const QString& select, const QString& from, const QString& where = QStringLiteral("1=1"))
    {
        return filtertest::ReadBySql(FFile, select, from, where);
    }
    static void Show(TKlienciList& list)
    {
        // The tests send their keys to the grid, which needs an active window and the focus to
        // react as it does for a user.
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        list.DBGrid()->setFocus();
    }
    static QAction* Item(TKlienciList& list, const QString& text)
    {
        // Searches by the visible text, so the menu must have been loaded before. Null means that
        // there is no such entry, which a test uses to prove a deletion. The tests look an item up
        // anew each time, since the menu can be rebuilt in between.
        for (QAction* action : list.PM_Filtr()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Add raises the number before using it, so the first filter gets 10001. Saved ids thus stay
    // clear of the tag 1 that an ad hoc filter carries.
    int FNextId = 10000;
};

} // namespace

TEST_F(BrowseFilterTest, TheMenuShowsThirteenSavedFiltersThenMoreAndTheFixedItems)
{
    // Thirteen filters just fill the menu, and fourteen is the first number that needs the extra
    // entry.
    for (int count : {13, 14}) {
        SCOPED_TRACE(count);
        // Both rounds use the same database, so the filters of the first are removed, the user
        // copies before the filters they belong to.
        FFile.Execute("DELETE FROM FILTRDEF_USER; DELETE FROM FILTRDEF;");
        for (int i = 1; i <= count; ++i)
            Add(QStringLiteral("F%1").arg(i), Nowi);
        // Neither of these two may show up: the first belongs to another window and the second has
        // no copy for user 1.
        Add(QStringLiteral("Inne okno"), Nowi, {1}, 4560);
        Add(QStringLiteral("Bez kopii"), Nowi, {2, 3});
        TKlienciList list(FTr);
        list.Mcreate(false);
        Show(list);
        // With saved filters F7 opens the menu. Without any it goes straight to the window for
        // building a filter, as a later test shows.
        QTest::keyClick(list.DBGrid(), Qt::Key_F7);
        EXPECT_TRUE(list.PM_Filtr()->isVisible());
        QStringList texts;
        for (QAction* action : list.PM_Filtr()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QStringList expected;
        for (int i = 1; i <= 13; ++i)
            expected << QStringLiteral("F%1").arg(i);
        // The fourteenth filter itself is not listed; this entry stands in its place and leads to
        // the complete list.
        if (count == 14)
            expected << QStringLiteral("Więcej ...");
        expected << "-" << "Definiowanie filtrów" << "-" << "Ustaw filtr";
        EXPECT_EQ(texts, expected);
        // The number of filter actions is 14 in both rounds, whether or not the last one is in
        // use.
        EXPECT_EQ(list.AC_Filtr().size(), 14);
        list.PM_Filtr()->hide();
        list.hide();
    }
}

TEST_F(BrowseFilterTest, ASavedFilterAppliesAndCtrlF7AndEscSwitchItOffAndOn)
{
    const int id = Add(QStringLiteral("Nowi"), Nowi);
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    // Fills the menu without showing it, so that Item has entries to search.
    list.ZaladujMenuFiltrow();
    Item(list, "Nowi")->trigger();
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny - Nowi");
    EXPECT_EQ(list.UstawionyTag, id);
    EXPECT_TRUE(list.AS_FiltrAktywny->isChecked());
    EXPECT_TRUE(Item(list, "Nowi")->isChecked());
    EXPECT_EQ(list.QueryMain()->ColumnToFiltr(), "K.NAZWA");
    // Leaves a picture of the filtered list in the build directory. The test compares nothing with
    // it and does not check whether saving worked.
    list.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("browse-filter-active.png")));

    // Ctrl+F7 works as a switch. The first press brings back all four clients and clears the
    // status, the check marks and the filtered column. The second press applies the same saved
    // filter again, and Esc then takes it off without closing the list.
    QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(list.Names().size(), 4);
    EXPECT_EQ(list.StatusFiltr(), "");
    EXPECT_FALSE(list.AS_FiltrAktywny->isChecked());
    EXPECT_FALSE(Item(list, "Nowi")->isChecked());
    EXPECT_EQ(list.QueryMain()->ColumnToFiltr(), "");

    QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    EXPECT_TRUE(Item(list, "Nowi")->isChecked());
    QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
    EXPECT_EQ(list.Names().size(), 4);
    EXPECT_TRUE(list.isVisible());
    list.hide();
}

TEST_F(BrowseFilterTest, AskedValuesAreKeptInTheUsersOwnCopy)
{
    const int id = Add(QStringLiteral("Pytaj"), QStringLiteral("K.NAZWA;=;Now*;;1;0;1{"));
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    list.ZaladujMenuFiltrow();
    wintest::WhenModal([](QWidget* modal) {
        auto* values = qobject_cast<TformaParPolUstaw*>(modal);
        ASSERT_NE(values, nullptr);
        ASSERT_EQ(values->Rows().size(), 1);
        TQEdit* edit = values->Rows()[0]->Values().Edit(1);
        edit->setFocus();
        // Selecting the old value first makes the typed Ko* replace Now* instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, "Ko*");
        QTest::mouseClick(values->BBok(), Qt::LeftButton);
    });
    Item(list, "Pytaj")->trigger();
    EXPECT_EQ(list.Names(), QStringList{"Kowalski"});
    // arg fills the lowest numbered marker, so this call puts the filter id into %1 and leaves %2
    // for the user number given in each check.
    const QString where = QStringLiteral("ID_FILTRDEF = %1 AND ID_UZYTKOWNIK = %2").arg(id);
    // The answer goes into the copy of user 1 alone, and user 2 keeps Now*. The text written back
    // has one more semicolon before the brace than the stored original, and the list's own
    // settings must show the same form.
    EXPECT_EQ(Sql("DEFFILTRU", "FILTRDEF_USER", where.arg(1)), "K.NAZWA;=;Ko*;;1;0;1;{");
    EXPECT_EQ(Sql("DEFFILTRU", "FILTRDEF_USER", where.arg(2)), "K.NAZWA;=;Now*;;1;0;1{");
    EXPECT_EQ(list.pUstawienia, "K.NAZWA;=;Ko*;;1;0;1;{");
    list.hide();
}

TEST_F(BrowseFilterTest, AnAutomaticFilterThatMayNotBeSwitchedOffComesBack)
{
    // The last two arguments make the filter start by itself when the list opens and forbid
    // switching it off.
    Add(QStringLiteral("Zawsze"), Nowi, {1, 2, 3}, 7770, true, false);
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny - Zawsze");
    // Both ways of switching off are tried in turn. After Ctrl+F7 and again after Esc the list
    // must still show the two filtered clients, and the status must still name the filter.
    QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    EXPECT_TRUE(list.AS_FiltrAktywny->isChecked());
    QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny - Zawsze");
    list.hide();
}

TEST_F(BrowseFilterTest, AFilterOnColumnsOutsideTheViewIsRefused)
{
    Add(QStringLiteral("Uwagi"), QStringLiteral("K.UWAGI;=;x;;0;0;1{"));
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    list.ZaladujMenuFiltrow();
    wintest::TMessages messages;
    Item(list, "Uwagi")->trigger();
    EXPECT_EQ(messages.Texts, QStringList{NieWWidoku});
    EXPECT_EQ(list.Names().size(), 4);
    EXPECT_FALSE(list.AS_FiltrAktywny->isChecked());
    // An empty condition proves that nothing of the refused filter stayed on the query, which fits
    // the four clients still listed.
    EXPECT_EQ(list.QueryMain()->SqlWhereFilter(), "");
    list.hide();
}

TEST_F(BrowseFilterTest, AFailingSwitchIsReportedAndTheCheckFollowsTheConditionPutBack)
{
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    // Sets a condition from outside, with a name but without any settings. KLIENT has no column
    // BRAK, so the database rejects the query as soon as Ctrl+F7 switches the condition on.
    list.FJestFilterWhereStrInny = true;
    list.FNazwaFiltru = QStringLiteral("Zewnętrzny");
    list.fActFilterWhereStr = QStringLiteral("(K.BRAK = 1)");
    wintest::TMessages messages;
    QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    ASSERT_EQ(messages.Texts.size(), 1);
    // The message carries the wording of the database, so the test looks only for the name of the
    // unknown column.
    EXPECT_TRUE(messages.Texts[0].contains("BRAK")) << messages.Texts[0].toStdString();
    EXPECT_FALSE(list.AS_FiltrAktywny->isChecked());
    EXPECT_EQ(list.StatusFiltr(), "");
    // The list goes back to the condition it had before the failure, here none, so the check mark,
    // the status and the four rows must all agree with that.
    EXPECT_EQ(list.QueryMain()->SqlWhereFilter(), "");
    EXPECT_EQ(list.Names().size(), 4);
    list.hide();
}

TEST_F(BrowseFilterTest, F7WithoutSavedFiltersBuildsAFilterAndSavesItForEveryUser)
{
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    wintest::WhenModal([](QWidget* modal) {
        auto* window = qobject_cast<TformaParPol*>(modal);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->BBZapisz()->isVisible());
        TparPola* row = window->LPP()->Row(0);
        row->SetSelectedField(QStringLiteral("K.NAZWA"));
        // Typed without an asterisk, the text may stand anywhere in the name, which is why it
        // finds Nowicki.
        QTest::keyClicks(row->ValueEdit(1), "owi");
        // The first click leads to the field for the name, and the second, with the name filled
        // in, saves the filter.
        QTest::mouseClick(window->BBZapisz(), Qt::LeftButton);
        QTest::keyClicks(window->QNazwa(), "Nowicy");
        QTest::mouseClick(window->BBZapisz(), Qt::LeftButton);
    });
    QTest::keyClick(list.DBGrid(), Qt::Key_F7);
    EXPECT_EQ(list.Names(), QStringList{"Nowicki"});
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny - Nowicy");
    // LIST joins the copies into one text, so a user who got none would be missing from it. Each
    // of the three users in UZYTKOWNIK must have the same settings.
    EXPECT_EQ(Sql("LIST(ID_UZYTKOWNIK || ':' || DEFFILTRU, ' ')", "FILTRDEF_USER"),
              "1:K.NAZWA;=;owi;;0;1;1{ 2:K.NAZWA;=;owi;;0;1;1{ 3:K.NAZWA;=;owi;;0;1;1{");
    EXPECT_EQ(Sql("IDOKNA || ':' || NAZWA", "FILTRDEF"), "7770:Nowicy");
    // Saving has to leave the menu loaded with the new filter, since the test does not load it
    // itself.
    ASSERT_TRUE(list.MenuZaladowane());
    EXPECT_TRUE(Item(list, "Nowicy")->isChecked());
    list.hide();
}

TEST_F(BrowseFilterTest, TheFilterStateGivesASubSelectOfIdsOrNothingForAnEmptyCondition)
{
    TKlienciList list(FTr);
    // This list is never shown and gets no direct Mcreate call: CreateFilter prepares what
    // ShowFilterWindow needs. No dialog handler is registered either, so the call has to work from
    // the settings alone.
    list.CreateFilter();
    QString settings = Nowi;
    QString sql;
    ASSERT_TRUE(list.ShowFilterWindow(QStringLiteral("ID_KLIENT"), settings, sql, false));
    // The text must work as a subquery inside IN, where it gives clients 2 and 3, Nowak and
    // Nowicki. It also has to stay on one line.
    EXPECT_EQ(Sql("LIST(ID_KLIENT, ',')", "KLIENT", "ID_KLIENT IN (" + sql + ")"), "2,3");
    EXPECT_FALSE(sql.contains(u'\n'));

    TKlienciList other(FTr);
    other.CreateFilter();
    QString empty;
    // The dash is a marker. For an empty condition the call returns false and must leave this
    // argument as it was.
    QString untouched = QStringLiteral("-");
    EXPECT_FALSE(other.ShowFilterWindow(QStringLiteral("ID_KLIENT"), empty, untouched, false));
    EXPECT_EQ(untouched, "-");
    EXPECT_EQ(other.QueryMain()->SqlWhereFilter(), "");
}

TEST_F(BrowseFilterTest, TheActiveFilterIsDescribedForPrintsOnlyWhileOn)
{
    // Two conditions joined by or, which stands between the closing brace of the first and the
    // opening of the second. Nowicki meets both, as 9 is above 8, and Nowak meets only the first,
    // so both are listed.
    Add(QStringLiteral("Dwa"), QStringLiteral("K.NAZWA;=;Now*;;0;0;1{ or }K.ILOSC;>;8;;0;0;3{"));
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    QStringList printed;
    QString text;
    BrowseFilterHooks::DrukujLinie = [&](TopisDruk*, const QStringList& lines, bool) { printed = lines; };
    // Puts the text, size and alignment into one string for a single comparison. The test needs no
    // print object, so the hook returns null.
    BrowseFilterHooks::UtworzTekst = [&](const QString& aText, int32_t size, int32_t align) -> TPrintObject* {
        text = aText + QStringLiteral("|%1|%2").arg(size).arg(align);
        return nullptr;
    };
    EXPECT_EQ(list.GetOpisFiltr(), "");
    list.GetPrintFiltrObject();
    // A call of the hook would have left at least its two bars in the text, so an empty text
    // proves that nothing was printed without a filter.
    EXPECT_EQ(text, "");
    list.ZaladujMenuFiltrow();
    Item(list, "Dwa")->trigger();
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    QStringList lines;
    list.GetWarunkiFiltru(lines);
    // The conditions are given with the field labels in place of the column names, and the or
    // appears as "lub" at the end of the first line.
    EXPECT_EQ(lines, (QStringList{"Nazwa = Now* lub ", "Ilość > 8"}));
    EXPECT_EQ(list.GetOpisFiltr(), "Filtr użytkownika: Nazwa = Now* lub Ilość > 8");
    list.GetPrintFiltrObject();
    // For printing, each condition starts with a tab and ends with a carriage return. The size is
    // 8 and the alignment 0.
    EXPECT_EQ(text, "\tNazwa = Now* lub \r\tIlość > 8\r|8|0");
    list.DrukujFiltr(nullptr, false);
    EXPECT_EQ(printed, lines);
    list.hide();
}

TEST_F(BrowseFilterTest, DefiningFiltersOpensTheSavedFiltersWindowWhichKeepsTheAppliedOneAndRebuildsTheMenu)
{
    const int first = Add(QStringLiteral("Nowi"), Nowi);
    const int second = Add(QStringLiteral("Mali"), QStringLiteral("K.ILOSC;<;6;;0;0;3{"));
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    list.ZaladujMenuFiltrow();
    Item(list, "Nowi")->trigger();
    QStringList texts;
    QString shown;
    wintest::WhenModal(
        [&](QWidget* modal) {
            auto* filtry = qobject_cast<TfFiltry*>(modal);
            shown = modal->windowTitle();
            {
                // Each delete gets its own TMessages, so the texts of the first are not mixed with
                // the answer for the second. The cursor starts on Nowi, which is applied and must
                // be refused; after one step down, Mali is deleted with the kTak answer.
                wintest::TMessages messages;
                QTest::keyClick(filtry->DBGrid(), Qt::Key_F8);
                texts = messages.Texts;
            }
            QTest::keyClick(filtry->DBGrid(), Qt::Key_Down);
            {
                wintest::TMessages messages({TKomButtonType::kTak});
                QTest::keyClick(filtry->DBGrid(), Qt::Key_F8);
            }
            // Esc leaves this window open: it closes by its button only.
            QTest::keyClick(filtry->DBGrid(), Qt::Key_Escape);
            EXPECT_TRUE(filtry->isVisible());
            QTest::mouseClick(filtry->P_przyciski()->findChild<QToolButton*>(QStringLiteral("SB_Zamknij")),
                              Qt::LeftButton);
        },
        &list);
    QTest::keyClick(list.DBGrid(), Qt::Key_F7);
    // In a freshly opened menu the first Up goes to the last entry, "Ustaw filtr". The second
    // passes over the separator to "Definiowanie filtrów", which Return then starts.
    QTest::keyClick(list.PM_Filtr(), Qt::Key_Up);
    QTest::keyClick(list.PM_Filtr(), Qt::Key_Up);
    QTest::keyClick(list.PM_Filtr(), Qt::Key_Return);
    // The window may open only after the key click has returned, so the test keeps processing
    // events until the handler has noted the title.
    QTRY_VERIFY(!shown.isEmpty());
    EXPECT_EQ(shown, "Filtry");
    EXPECT_EQ(texts, QStringList{"Nie można usunąć aktualnie ustawionego filtru."});
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF", "ID_FILTRDEF = " + QString::number(second)), "0");
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF", "ID_FILTRDEF = " + QString::number(first)), "1");
    // The deleted filter is gone from the menu without the test reloading it, while the applied
    // one is still in force and checked.
    EXPECT_EQ(Item(list, "Mali"), nullptr);
    EXPECT_TRUE(Item(list, "Nowi")->isChecked());
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny - Nowi");
    list.hide();
}

TEST_F(BrowseFilterTest, MoreOpensTheSavedFiltersAsAPickListAndAppliesTheChosenOne)
{
    // These thirteen fill the menu, so "Mali", added as the fourteenth, can be reached only
    // through "Więcej ...".
    for (int i = 1; i <= 13; ++i)
        Add(QStringLiteral("F%1").arg(i), Nowi);
    Add(QStringLiteral("Mali"), QStringLiteral("K.ILOSC;<;6;;0;0;3{"));
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    QString shown;
    wintest::WhenModal(
        [&](QWidget* modal) {
            auto* filtry = qobject_cast<TfFiltry*>(modal);
            shown = modal->windowTitle();
            // Ctrl+End goes to the last row, where the filter added last stands, and Return picks
            // it.
            QTest::keyClick(filtry->DBGrid(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(filtry->DBGrid(), Qt::Key_Return);
        },
        &list);
    QTest::keyClick(list.DBGrid(), Qt::Key_F7);
    // Three steps up pass "Ustaw filtr" and "Definiowanie filtrów" and stop at "Więcej ...", as
    // separators are passed over.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list.PM_Filtr(), Qt::Key_Up);
    QTest::keyClick(list.PM_Filtr(), Qt::Key_Return);
    QTRY_VERIFY(!shown.isEmpty());
    // The condition asks for a quantity below 6, which leaves Kowalski with 5 and Abacki with 1.
    EXPECT_EQ(list.Names(), (QStringList{"Kowalski", "Abacki"}));
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny - Mali");
    EXPECT_TRUE(Item(list, "Więcej ...") != nullptr);
    list.hide();
}

TEST_F(BrowseFilterTest, ACachedDictionaryFiltersItsLoadedRowsByText)
{
    Add(QStringLiteral("Nowi"), Nowi);
    TKlienciList list(FTr);
    // Set before Mcreate, so the list is already a cached one while it is being created.
    list.fCacheDictionary = true;
    list.Mcreate(false);
    Show(list);
    // The search ignores upper and lower case: OWI finds Nowicki and none of the other three.
    list.SetExternalCacheFiltr(QStringLiteral("OWI"));
    EXPECT_TRUE(list.JestFiltrSlownikaCache());
    EXPECT_EQ(list.Names(), QStringList{"Nowicki"});
    QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_FALSE(list.AS_FiltrAktywny->isChecked());
    EXPECT_EQ(list.Names().size(), 4);

    // A saved filter only asks for the text.
    list.ZaladujMenuFiltrow();
    wintest::WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TfCzytajCos*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The dialog offers the text used last, even though that filter has been switched off
        // since.
        EXPECT_EQ(dialog->Edit->text(), "OWI");
        dialog->Edit->clear();
        QTest::keyClicks(dialog->Edit, QStringLiteral("ack"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    Item(list, "Nowi")->trigger();
    EXPECT_EQ(list.Names(), QStringList{"Abacki"});
    // A cached list compares the text with the rows it has loaded, so nothing may reach the SQL.
    // The condition of the chosen filter is not used either, as Abacki does not fit Now*.
    EXPECT_EQ(list.QueryMain()->SqlWhereFilter(), "");
    list.hide();
}

TEST_F(BrowseFilterTest, EscInADictionarySwitchesTheFilterOffBeforeClosing)
{
    TKlienciList list(FTr);
    list.Mcreate(true);
    Show(list);
    // The settings and the finished condition are put in by hand, without a menu or a window, and
    // Ctrl+F7 then switches on what it finds here.
    list.pUstawienia = Nowi;
    list.fActFilterWhereStr = QStringLiteral("(UPPER(K.NAZWA) like 'NOW%')");
    QTest::keyClick(list.DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(list.Names().size(), 2);
    // While a filter is on, this key press is spent on switching it off: all four clients return,
    // the window stays open and no dictionary result is set.
    QTest::keyClick(list.DBGrid(), Qt::Key_Escape);
    EXPECT_EQ(list.Names().size(), 4);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.DictionaryResult(), drNone);
    list.hide();
}

TEST_F(BrowseFilterTest, CancellingTheQuestionsOfTheStartFilterLeavesTheListClosedSilently)
{
    Add(QStringLiteral("Pytaj"), QStringLiteral("K.NAZWA;=;Now*;;1;0;1{"), {1, 2, 3}, 7770, true, true);
    TKlienciList list(FTr);
    wintest::TMessages messages;
    QString caption;
    wintest::WhenModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // The start filter asks its question during Mcreate, before the query is open. Esc there ends
    // the creation with EAbort, which the caller can pass on without a message, and the query must
    // still be closed.
    EXPECT_THROW(list.Mcreate(false), EAbort);
    EXPECT_EQ(caption, "Podaj warunki przeglądania danych");
    EXPECT_FALSE(list.QueryMain()->Active());
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST_F(BrowseFilterTest, ASavedFiltersShortcutKeyAppliesIt)
{
    const int id = Add(QStringLiteral("Nowi"), Nowi);
    // Add stores 0 as the shortcut, so it is set here afterwards. The bit 0x4000 stands for Ctrl
    // and K has the code 0x4B, so the column gets 0x404B, that is 16459, and the menu entry must
    // show Ctrl+K.
    FFile.Execute(QStringLiteral("UPDATE FILTRDEF SET SKROTKLAWISZ = %1;").arg(0x4000 | 'K'));
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    // The menu has to be loaded by now without F7, or the shortcut would do nothing until the user
    // first opened the menu.
    ASSERT_TRUE(list.MenuZaladowane());
    EXPECT_EQ(Item(list, "Nowi")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QTest::keyClick(list.DBGrid(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(list.UstawionyTag, id);
    EXPECT_EQ(list.Names(), (QStringList{"Nowak", "Nowicki"}));
    list.hide();
}

TEST_F(BrowseFilterTest, AnAdHocFilterHasNoNameNoQuestionsAndTheTagOne)
{
    Add(QStringLiteral("Nowi"), Nowi);
    TKlienciList list(FTr);
    list.Mcreate(false);
    Show(list);
    list.ZaladujMenuFiltrow();
    Item(list, "Nowi")->trigger();
    wintest::WhenModal([](QWidget* modal) {
        auto* window = qobject_cast<TformaParPol*>(modal);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->BBZapisz()->isVisible());
        TparPola* row = window->LPP()->Row(0);
        // The window opens with the condition of the filter applied before. The save button and
        // the box for asking are hidden, since this filter is used at once and not stored.
        EXPECT_EQ(row->SelectedField(), "K.NAZWA");
        EXPECT_FALSE(row->Pytaj()->isVisible());
        // The row still holds Now* from the saved filter and is cleared so that only Aba* remains.
        row->ValueEdit(1)->clear();
        QTest::keyClicks(row->ValueEdit(1), "Aba*");
        QTest::mouseClick(window->BBok(), Qt::LeftButton);
    });
    Item(list, "Ustaw filtr")->trigger();
    EXPECT_EQ(list.Names(), QStringList{"Abacki"});
    // The tag is 1 instead of a database id, and the status stops after "aktywny" because there is
    // no name to add. The check mark moves from "Nowi" to "Ustaw filtr".
    EXPECT_EQ(list.UstawionyTag, 1);
    EXPECT_EQ(list.StatusFiltr(), "F I L T R aktywny");
    EXPECT_TRUE(Item(list, "Ustaw filtr")->isChecked());
    EXPECT_FALSE(Item(list, "Nowi")->isChecked());
    list.hide();
}
