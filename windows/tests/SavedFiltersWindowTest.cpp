/*
 * Drives the saved-filters window with keys, actions and modal dialogs, and checks both what it
 * shows and what the tables hold. The fixture opens a small list query whose columns the filters
 * refer to, and global hooks report FUser as the current user, so a test changes user by setting
 * that field. Open prepares and shows the window; KeyWithFilterWindow presses a key and works in
 * the filter window that the key opens. Stored results are read through a separate attachment, so
 * they must have been committed.
 */
#include "windows/filters/FilterRow.h"
#include "windows/filters/FilterRowList.h"
#include "windows/filters/FilterWindow.h"
#include "windows/filters/SavedFilters.h"
#include "windows/filters/SavedFiltersModule.h"
#include "windows/filters/SavedFiltersWindow.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/edits/QEdit.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "platform/data/Field.h"
#include "platform/firebird/FbSQLDA.h"
#include "tables/KonfigHooks.h"
#include "database/tests/FirmaTest.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/WindowsTestSupport.h"
#include "windows/tests/SavedFiltersSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QKeySequenceEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

// K is the list being filtered. The users have names here because the window shows who defined a
// filter.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, NAZWISKOIMIE VARCHAR(80));
)") + filtertest::FilterTablesDdl() + QStringLiteral(R"(
CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), ILOSC INTEGER);
INSERT INTO UZYTKOWNIK VALUES (1, 'Administrator');
INSERT INTO UZYTKOWNIK VALUES (2, 'Nowak Jan');
INSERT INTO UZYTKOWNIK VALUES (3, 'Kowalska Anna');
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON FILTRDEF TO PUBLIC;
GRANT ALL ON FILTRDEF_USER TO PUBLIC;
GRANT ALL ON K TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_FILTRDEF TO PUBLIC;
)");
}

// Saved filters keep this number as 1230, the value that Order selects by.
constexpr int ListWindow = 1234;

class SavedFiltersWindowTest : public vhdbtest::TFirmaTest {
protected:
    SavedFiltersWindowTest() : TFirmaTest(Schema())
    {
        // Grants every right, so a locked control or a refused action in these tests does not come
        // from missing window rights.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
        // The hooks read FUser when they are called, not when they are set. A test can therefore
        // change the user halfway and open another window.
        tables::KonfigHooks.AktUser = [this] { return FUser; };
        tables::KonfigHooks.AktGrupa = [this] { return FUser == 1 ? 1 : 5; };
        FList.SetDatabase(&FDb);
        FList.SetTransaction(&FTr);
        FList.SqlSet("K.NAZWA, K.ILOSC, K.ID", "K", QString());
        FList.vhOpen(QString());
        // The fields exist only once the query is open. Their origins, such as K.NAZWA, are the
        // names by which the saved settings refer to the columns.
        for (const auto& field : FList.Fields())
            field->SetOrigin("K." + field->FieldName());
        FList.FieldByName("ID")->SetVisible(false);
    }
    // The hooks hold a pointer to this fixture and outlive it, so they are cleared before it goes.
    ~SavedFiltersWindowTest() override
    {
        JestPrawoDoAkcjiOknaHandler = nullptr;
        tables::KonfigHooks.AktUser = nullptr;
        tables::KonfigHooks.AktGrupa = nullptr;
    }

    // Stores a filter directly, without the window, and uses its name as the value sought: A
    // becomes K.NAZWA;=;A;;0;0;1{.
    int Add(int user, const QString& name, bool forMe = false)
    {
        TSavedFilterInput input;
        input.Nazwa = name;
        input.Ustawienia = "K.NAZWA;=;" + name + ";;0;0;1{";
        input.DlaMnie = forMe;
        return TSavedFilters(&FDb, ListWindow, user).Add(input);
    }
    QString Sql(const QString& select, const QString& from, const QString& where = QStringLiteral("1=1"))
    {
        return filtertest::ReadBySql(FFile, select, from, where);
    }
    // Lists name=position in the user's order. Filters saved for other windows are left out.
    QString Order(int user)
    {
        return Sql("LIST(F.NAZWA || '=' || FU.LP, ' ')",
                   "(SELECT * FROM FILTRDEF_USER ORDER BY LP) FU JOIN FILTRDEF F ON F.ID_FILTRDEF = FU.ID_FILTRDEF",
                   "F.IDOKNA = 1230 AND FU.ID_UZYTKOWNIK = " + QString::number(user));
    }
    // The owner, its query and the applied filter are set before Mcreate. An applied id of 0 means
    // that no filter is in force.
    std::unique_ptr<TfFiltry> Open(int applied = 0)
    {
        auto window = std::make_unique<TfFiltry>();
        window->SetWIOwner(ListWindow);
        window->SetQOwnerAll(nullptr);
        window->SetQOwner(&FList);
        window->idFiltrAkt = applied;
        window->Mcreate(false);
        window->show();
        // A widget holds the keyboard focus only in an active window, so the grid gets it after
        // this wait. The check is an EXPECT because a fatal one cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->DBGrid()->setFocus();
        return window;
    }
    static QString Current(TfFiltry& window)
    {
        return window.QueryMain()->FieldByName("NAZWA")->AsString();
    }
    // Runs the key on the grid while the filter window it opens is handled by the action.
    static void KeyWithFilterWindow(TfFiltry& window, Qt::Key key, const std::function<void(TformaParPol&)>& action)
    {
        // Must be arranged before the key press, since that call does not return until the modal
        // window has closed. Holding the action by reference is enough for the same reason.
        wintest::WhenModal([&](QWidget* modal) { action(*qobject_cast<TformaParPol*>(modal)); }, &window);
        QTest::keyClick(window.DBGrid(), key);
    }

    TvhQuery FList;
    // The tests start as user 2, who does not own the filters that they add for user 1.
    int FUser = 2;
};

} // namespace

TEST_F(SavedFiltersWindowTest, TheListShowsTheWindowsFiltersInTheUsersOrderAndMovesThem)
{
    for (const char* name : {"A", "B", "C"})
        Add(1, name);
    // Belongs to another window, so the grid must still show three rows.
    TSavedFilters(&FDb, 4560, 1).Add({"Inne", "", "K.ID;=;1;;0;0;3{"});
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), "Filtry");
    EXPECT_EQ(window->WindowId(), 60050);
    EXPECT_EQ(window->GridModel()->rowCount(), 3);
    const TField* owner = window->QueryMain()->FieldByName("NAZWISKOIMIE");
    EXPECT_EQ(owner->DisplayLabel(), "Użytkownik który zdefiniował filtr");
    EXPECT_EQ(owner->AsString(), "Administrator");
    EXPECT_FALSE(window->AD_Pokaz->isVisible());
    EXPECT_FALSE(window->AS_UstalFiltr->isEnabled());
    EXPECT_TRUE(window->AS_Sort->isVisible());

    // A is already first, so moving it up changes nothing.
    window->AD_PrzesWGore->trigger();
    EXPECT_EQ(Order(2), "A=1 B=2 C=3");
    // A and B change places, and the selection stays with A in its new row, so the same action can
    // be repeated.
    window->AD_PrzesWDol->trigger();
    EXPECT_EQ(Order(2), "B=1 A=2 C=3");
    EXPECT_EQ(Current(*window), "A");
    EXPECT_EQ(window->DBGrid()->currentIndex().row(), 1);
    // The first step takes A from 2 to 3. The second finds it last and leaves the order alone.
    window->AD_PrzesWDol->trigger();
    window->AD_PrzesWDol->trigger();
    EXPECT_EQ(Order(2), "B=1 C=2 A=3");
    EXPECT_EQ(Current(*window), "A");
    window->AD_PrzesWGore->trigger();
    EXPECT_EQ(Order(2), "B=1 A=2 C=3");
    // The moves were made for user 2, so user 1 keeps the original order.
    EXPECT_EQ(Order(1), "A=1 B=2 C=3");
    // Leaves a picture in the build directory for looking at; nothing is compared with it.
    window->grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath("saved-filters-window.png"));
    // The window's own buttons stand beside their separator, none over another.
    auto* przesun = window->P_przyciski()->findChild<QWidget*>(QStringLiteral("P_przesun"));
    ASSERT_NE(przesun, nullptr);
    EXPECT_EQ(vhtest::LayoutFaults(*przesun), std::vector<std::string>());
}

TEST_F(SavedFiltersWindowTest, DeletingAsksOnlyWhenAllowedAndRenumbersEveryUser)
{
    QList<int> ids;
    for (const char* name : {"A", "B", "C", "D"})
        ids << Add(1, name);
    {
        // Opens with B as the filter in force and steps from A down to B, so the first F8 is
        // refused for that reason. The second F8 meets C, which is not in force but belongs to
        // user 1.
        auto window = Open(ids[1]);
        QTest::keyClick(window->DBGrid(), Qt::Key_Down);
        wintest::TMessages messages;
        QTest::keyClick(window->DBGrid(), Qt::Key_F8);
        QTest::keyClick(window->DBGrid(), Qt::Key_Down);
        QTest::keyClick(window->DBGrid(), Qt::Key_F8);
        EXPECT_EQ(messages.Texts,
                  QStringList({"Nie można usunąć aktualnie ustawionego filtru.",
                               "Filtr założony przez Użytkownika może być usunięty tylko przez tego samego "
                               "Użytkownika, albo przez Administratora"}));
    }
    // The window above has been closed, and the next one is opened for user 1, who added the
    // filters.
    FUser = 1;
    auto window = Open();
    QTest::keyClick(window->DBGrid(), Qt::Key_Down);
    {
        wintest::TMessages messages({TKomButtonType::kNie});
        QTest::keyClick(window->DBGrid(), Qt::Key_F8);
        // The prepared answer has been used up, which proves that the question was really asked
        // and that the rows remain because of the answer Nie.
        EXPECT_TRUE(PresetAnswers.isEmpty());
    }
    EXPECT_EQ(window->GridModel()->rowCount(), 4);
    {
        wintest::TMessages messages({TKomButtonType::kTak});
        QTest::keyClick(window->DBGrid(), Qt::Key_F8);
    }
    EXPECT_EQ(window->GridModel()->rowCount(), 3);
    // With B gone, C moves from 3 to 2 and D from 4 to 3, for the other users as well as for the
    // one who deleted it.
    for (int user : {1, 2, 3})
        EXPECT_EQ(Order(user), "A=1 C=2 D=3");
    // The users' copies are removed together with the definition.
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF_USER", "ID_FILTRDEF = " + QString::number(ids[1])), "0");
}

TEST_F(SavedFiltersWindowTest, AddingSavesTheFilterWindowForEveryUserAndStandsOnIt)
{
    // Takes number 10001, so the filter added through the window below will be 10002.
    Add(1, "A");
    auto window = Open();
    KeyWithFilterWindow(*window, Qt::Key_F3, [](TformaParPol& filter) {
        EXPECT_FALSE(filter.BBok()->isVisible());
        EXPECT_TRUE(filter.QNazwa()->hasFocus());
        QTest::keyClicks(filter.QNazwa(), "Nowy");
        QTest::keyClicks(filter.LPP()->Row(0)->ValueEdit(1), "Lodz");
        // Ctrl+K is stored as 0x404B, the 16459 expected below.
        filter.HotKey()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_K));
        filter.CB_dlamnie()->setChecked(true);
        QTest::mouseClick(filter.BBZapisz(), Qt::LeftButton);
    });
    EXPECT_EQ(window->GridModel()->rowCount(), 2);
    // After saving, the grid stands on the new filter rather than on the row where F3 was pressed.
    EXPECT_EQ(Current(*window), "Nowy");
    EXPECT_EQ(window->DBGrid()->currentIndex().row(), 1);
    EXPECT_EQ(Sql("LIST(ID_UZYTKOWNIK || ':' || IDOKNA || ':' || SKROTKLAWISZ || ':' || DEFFILTRU)", "FILTRDEF",
                  "NAZWA = 'Nowy'"),
              "2:1230:16459:K.NAZWA;=;Lodz;;0;1;1{");
    // Three users get a copy at position 2, behind A, but only user 2, who ticked the box, has the
    // start flag.
    EXPECT_EQ(Sql("LIST(ID_UZYTKOWNIK || ':' || WYWOLAJ_DLA_MNIE || ':' || LP, ' ')",
                  "(SELECT * FROM FILTRDEF_USER ORDER BY ID_UZYTKOWNIK)", "ID_FILTRDEF = 10002"),
              "1:0:2 2:1:2 3:0:2");

    // Closing the filter window with its cancel button stores nothing, so the count stays at A and
    // Nowy.
    KeyWithFilterWindow(*window, Qt::Key_F3, [](TformaParPol& filter) { filter.BBcancel()->click(); });
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF"), "2");
}

TEST_F(SavedFiltersWindowTest, EditingByAnotherUserChangesOnlyTheOwnFlag)
{
    // User 1 owns the filter and user 2 opens it. The controls that change the definition are
    // locked, and only the user's own start flag can be set.
    const int id = Add(1, "A");
    auto window = Open();
    KeyWithFilterWindow(*window, Qt::Key_F5, [](TformaParPol& filter) {
        EXPECT_EQ(filter.QNazwa()->text(), "A");
        EXPECT_FALSE(filter.QNazwa()->isEnabled());
        EXPECT_FALSE(filter.SBpol()->isEnabled());
        EXPECT_FALSE(filter.Zapytaj()->isEnabled());
        EXPECT_FALSE(filter.CB_Pozwol()->isEnabled());
        EXPECT_TRUE(filter.CB_dlamnie()->isEnabled());
        filter.CB_dlamnie()->setChecked(true);
        QTest::mouseClick(filter.BBZapisz(), Qt::LeftButton);
    });
    // The definition is untouched, and the flag has changed in user 2's copy alone.
    EXPECT_EQ(Sql("NAZWA || ':' || DEFFILTRU", "FILTRDEF"), "A:K.NAZWA;=;A;;0;0;1{");
    EXPECT_EQ(Sql("LIST(ID_UZYTKOWNIK || ':' || WYWOLAJ_DLA_MNIE, ' ')",
                  "(SELECT * FROM FILTRDEF_USER ORDER BY ID_UZYTKOWNIK)", "ID_FILTRDEF = " + QString::number(id)),
              "1:0 2:1 3:0");

    FUser = 1;
    // Open builds the second window before the assignment destroys the first. The global fFiltry
    // must still point to the new window once the old one has gone.
    window = Open();
    EXPECT_EQ(fFiltry, window.get());
    KeyWithFilterWindow(*window, Qt::Key_F5, [](TformaParPol& filter) {
        EXPECT_TRUE(filter.SBpol()->isEnabled());
        EXPECT_TRUE(filter.CB_Pozwol()->isEnabled());
        // Typed keys are added to the text already there, so the field is emptied first.
        filter.QNazwa()->clear();
        QTest::keyClicks(filter.QNazwa(), "Zmieniony");
        filter.LPP()->Row(0)->ValueEdit(1)->clear();
        QTest::keyClicks(filter.LPP()->Row(0)->ValueEdit(1), "B");
        QTest::mouseClick(filter.BBZapisz(), Qt::LeftButton);
    });
    EXPECT_EQ(Current(*window), "Zmieniony");
    // The owner's new value B has replaced A in the copies of all three users.
    EXPECT_EQ(Sql("LIST(DEFFILTRU, ' ')", "FILTRDEF_USER"), "K.NAZWA;=;B;;0;0;1{ K.NAZWA;=;B;;0;0;1{ K.NAZWA;=;B;;0;0;1{");
}

TEST_F(SavedFiltersWindowTest, AFailedCopyLeavesNoFilterBehind)
{
    FFile.Execute("CREATE EXCEPTION E_KOPIA 'kopia odrzucona';");
    // Refuses the copy for user 3, so saving fails after it has begun. SET TERM changes the
    // statement terminator for a while, because the trigger's body contains semicolons of its own.
    FFile.Execute("SET TERM ^ ; CREATE TRIGGER FU_ODRZUC FOR FILTRDEF_USER BEFORE INSERT AS BEGIN "
                  "IF (NEW.ID_UZYTKOWNIK = 3) THEN EXCEPTION E_KOPIA; END^ SET TERM ; ^");
    auto window = Open();
    wintest::TMessages messages;
    KeyWithFilterWindow(*window, Qt::Key_F3, [](TformaParPol& filter) {
        QTest::keyClicks(filter.QNazwa(), "Nowy");
        QTest::mouseClick(filter.BBZapisz(), Qt::LeftButton);
    });
    EXPECT_EQ(messages.Texts, QStringList{"Bład podczas dodawania filtru"});
    // Neither the definition nor a copy for users 1 and 2 may remain: the filter and its copies
    // are saved together or not at all.
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF"), "0");
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF_USER"), "0");
}

TEST_F(SavedFiltersWindowTest, AsADictionaryTheChosenFilterComesBack)
{
    Add(1, "A");
    const int second = Add(1, "B");
    int32_t id = 0;
    // Set up before the call to Wybierz, which returns only after the window has closed. Down
    // moves from A to B, and Return chooses it.
    wintest::WhenModal([](QWidget* modal) {
        auto* list = static_cast<TfFiltry*>(modal);
        QTest::keyClick(list->DBGrid(), Qt::Key_Down);
        QTest::keyClick(list->DBGrid(), Qt::Key_Return);
    });
    // The chosen filter's number comes back through the last argument, which started at 0; the
    // return value only tells that a choice was made.
    EXPECT_EQ(TfFiltry::Wybierz(nullptr, nullptr, &FList, ListWindow, 0, id), drOk);
    EXPECT_EQ(id, second);
}
