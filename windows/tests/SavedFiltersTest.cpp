/*
 * Tests the storage rules of saved filters on a temporary Firebird database, and the functions
 * that plan the menu, pick the automatic filter and convert shortcuts. A filter is one definition
 * row in FILTRDEF plus rows in FILTRDEF_USER with a user's own settings, start flag and position.
 * The tests act through TSavedFilters, made for one user and window, and read the tables back
 * through a separate attachment, so uncommitted work would not show. Helpers fold the rows into
 * one string, so a single comparison covers several users.
 */
#include "windows/filters/FilterShortCut.h"
#include "windows/filters/SavedFilters.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhTransaction.h"
#include "platform/firebird/FbSQLDA.h"
#include "windows/tests/WindowsTestSupport.h"
#include "windows/tests/SavedFiltersSupport.h"

#include <gtest/gtest.h>

namespace {

// Three users let the tests tell the owner, another user and an administrator apart. The grants
// come last because they name tables and a generator that must already exist.
QString FiltersSchema()
{
    return QStringLiteral(R"(
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY);
)") + filtertest::FilterTablesDdl() + QStringLiteral(R"(
INSERT INTO UZYTKOWNIK VALUES (1);
INSERT INTO UZYTKOWNIK VALUES (2);
INSERT INTO UZYTKOWNIK VALUES (3);
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON FILTRDEF TO PUBLIC;
GRANT ALL ON FILTRDEF_USER TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_FILTRDEF TO PUBLIC;
)");
}

TSavedFilterInput Input(const QString& name, const QString& settings, bool forMe = false)
{
    TSavedFilterInput input;
    input.Nazwa = name;
    input.Opis = name + " opis";
    input.Ustawienia = settings;
    // 0x4000 is Ctrl and 'K' is 0x4B, so the stored number is 16384 + 75 = 16459.
    input.SkrotKlawisz = 0x4000 | 'K';
    input.DlaMnie = forMe;
    return input;
}

class SavedFiltersTest : public ::testing::Test {
protected:
    SavedFiltersTest() : FFile(FiltersSchema()) { vhdbtest::ConnectEmbedded(FDb, FFile); }

    // Each call gives a new object, so a test can act for different users in turn and Load has to
    // fetch from the database.
    TSavedFilters For(int user, int window = 1234) { return TSavedFilters(&FDb, window, user); }
    // Rows read by SQL through an attachment of their own.
    QString Sql(const QString& select, const QString& from, const QString& where = QStringLiteral("1=1"))
    {
        return filtertest::ReadBySql(FFile, select, from, where);
    }
    // Gives one entry per user as user:start flag:position:settings. The inner query sorts the
    // rows because LIST joins them in the order they arrive. A NULL in any part would drop that
    // entry, since joining with NULL gives NULL and LIST skips it.
    QString Copies(int id)
    {
        return Sql("LIST(ID_UZYTKOWNIK || ':' || WYWOLAJ_DLA_MNIE || ':' || LP || ':' || DEFFILTRU, ' ')",
                   "(SELECT * FROM FILTRDEF_USER ORDER BY ID_UZYTKOWNIK)", "ID_FILTRDEF = " + QString::number(id));
    }
    QString Order(int user)
    {
        return Sql("LIST(ID_FILTRDEF || '=' || LP, ' ')", "(SELECT * FROM FILTRDEF_USER ORDER BY LP)",
                   "ID_UZYTKOWNIK = " + QString::number(user));
    }

    // Declared before the connection, so it is created first and destroyed last; the attachment
    // closes before the file goes.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
};

} // namespace

TEST_F(SavedFiltersTest, SavingGivesEveryUserACopyAndOnlyTheSaverRunsItAtStart)
{
    const int first = For(1).Add(Input("Klienci", "K.NAZWA;=;a;;1;0;1{", true));
    EXPECT_EQ(first, 10001);
    // Window 1234 is stored as 1230: the last digit is dropped. That is why window 1239 sees the
    // same filters further down.
    EXPECT_EQ(Sql("IDOKNA || ':' || ID_UZYTKOWNIK || ':' || SKROTKLAWISZ || ':' || PRYWATNY", "FILTRDEF"),
              "1230:1:16459:0");
    EXPECT_EQ(Copies(first), "1:1:1:K.NAZWA;=;a;;1;0;1{ 2:0:1:K.NAZWA;=;a;;1;0;1{ 3:0:1:K.NAZWA;=;a;;1;0;1{");
    const int second = For(2).Add(Input("Dostawcy", "K.ILOSC;=;1;;0;0;3{", true));
    EXPECT_EQ(Copies(second), "1:0:2:K.ILOSC;=;1;;0;0;3{ 2:1:2:K.ILOSC;=;1;;0;0;3{ 3:0:2:K.ILOSC;=;1;;0;0;3{");
    For(1, 4560).Add(Input("Inne okno", "K.X;=;1;;0;0;3{"));
    // Takes away one user's copy. User 3 then no longer sees the first filter, because loading
    // goes by the user's own rows.
    FFile.Execute("DELETE FROM FILTRDEF_USER WHERE ID_UZYTKOWNIK = 3 AND ID_FILTRDEF = " + QString::number(first) + ";");

    const QList<TSavedFilter> seen = For(3).Load();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Nazwa, "Dostawcy");
    EXPECT_EQ(seen[0].Owner, 2);
    EXPECT_EQ(For(1, 1239).Load().size(), 2);

    // User 1 has a row to update, while user 3 lost the one for this filter and gets it anew. The
    // definition keeps its original value, a.
    For(1).StoreUserSettings(first, "K.NAZWA;=;b;;1;0;1{");
    For(3).StoreUserSettings(first, "K.NAZWA;=;c;;1;0;1{");
    EXPECT_EQ(For(1).Load()[0].DefFiltruUser, "K.NAZWA;=;b;;1;0;1{");
    EXPECT_EQ(Sql("DEFFILTRU", "FILTRDEF", "ID_FILTRDEF = " + QString::number(first)), "K.NAZWA;=;a;;1;0;1{");
    EXPECT_EQ(Sql("DEFFILTRU", "FILTRDEF_USER", "ID_UZYTKOWNIK = 3 AND ID_FILTRDEF = " + QString::number(first)),
              "K.NAZWA;=;c;;1;0;1{");
}

TEST_F(SavedFiltersTest, OnlyTheOwnerOrAnAdministratorRewritesTheDefinition)
{
    const int id = For(1).Add(Input("Klienci", "K.NAZWA;=;a;;0;0;1{"));
    // User 2 neither owns the filter nor acts as administrator. The new name and settings are
    // dropped, and only the start flag in the user's own copy is set.
    For(2).Change(id, Input("Zmienione", "K.NAZWA;=;zzz;;0;0;1{", true), false);
    EXPECT_EQ(Sql("NAZWA || ':' || DEFFILTRU", "FILTRDEF"), "Klienci:K.NAZWA;=;a;;0;0;1{");
    EXPECT_EQ(Copies(id), "1:0:1:K.NAZWA;=;a;;0;0;1{ 2:1:1:K.NAZWA;=;a;;0;0;1{ 3:0:1:K.NAZWA;=;a;;0;0;1{");

    // The owner's new settings reach the copies of all three users, while user 2's start flag
    // survives.
    For(1).Change(id, Input("Nowe", "K.NAZWA;=;b;;0;0;1{"), false);
    EXPECT_EQ(Copies(id), "1:0:1:K.NAZWA;=;b;;0;0;1{ 2:1:1:K.NAZWA;=;b;;0;0;1{ 3:0:1:K.NAZWA;=;b;;0;0;1{");
    For(3).Change(id, Input("Admin", "K.NAZWA;=;c;;0;0;1{"), true);
    EXPECT_EQ(Sql("NAZWA || ':' || DEFFILTRU", "FILTRDEF"), "Admin:K.NAZWA;=;c;;0;0;1{");
}

TEST_F(SavedFiltersTest, DeletingRenumbersAndMovingSwapsTheUsersOrder)
{
    QList<int> ids;
    for (const char* name : {"A", "B", "C", "D"})
        ids << For(1).Add(Input(name, "K.ILOSC;=;1;;0;0;3{"));
    {
        wintest::TMessages messages;
        // The second argument is the filter now applied. It cannot be deleted even by its owner,
        // and the refusal comes without a question.
        EXPECT_FALSE(For(1).Delete(ids[1], ids[1], false));
        EXPECT_FALSE(For(2).Delete(ids[1], 0, false));
        EXPECT_EQ(messages.Texts,
                  QStringList({"Nie można usunąć aktualnie ustawionego filtru.",
                               "Filtr założony przez Użytkownika może być usunięty tylko przez tego samego "
                               "Użytkownika, albo przez Administratora"}));
    }
    {
        wintest::TMessages messages({TKomButtonType::kNie});
        EXPECT_FALSE(For(1).Delete(ids[1], 0, false));
        EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF"), "4");
    }
    {
        wintest::TMessages messages({TKomButtonType::kTak});
        EXPECT_TRUE(For(3).Delete(ids[1], ids[0], true));
    }
    // Removing B closes the gap: C goes from 3 to 2 and D from 4 to 3, for each of the three
    // users.
    const QString renumbered = QString("%1=1 %2=2 %3=3").arg(ids[0]).arg(ids[2]).arg(ids[3]);
    for (int user : {1, 2, 3})
        EXPECT_EQ(Order(user), renumbered);
    EXPECT_EQ(Sql("COUNT(*)", "FILTRDEF"), "3");

    // The arguments are the filter to move, its neighbour and the current position. A at 1 and C
    // at 2 change places for user 2 alone.
    For(2).MoveDown(ids[0], ids[2], 1);
    EXPECT_EQ(Order(2), QString("%1=1 %2=2 %3=3").arg(ids[2]).arg(ids[0]).arg(ids[3]));
    EXPECT_EQ(Order(1), renumbered);
    // C already stands at position 1, so this call changes nothing. The next one swaps D at 3 with
    // A at 2.
    For(2).MoveUp(ids[2], ids[0], 1);
    For(2).MoveUp(ids[3], ids[0], 3);
    EXPECT_EQ(Order(2), QString("%1=1 %2=2 %3=3").arg(ids[2]).arg(ids[3]).arg(ids[0]));
}

TEST(SavedFiltersMenuTest, ThirteenItemsThenMoreAndTheAutomaticChoice)
{
    // One more than the menu holds, so the same list can be tested at the limit of 13 and just
    // above it.
    QList<TSavedFilter> filters(14);
    for (int i = 0; i < 14; ++i)
        filters[i].Id = 10001 + i;
    EXPECT_EQ(PlanFilterMenu(filters.mid(0, 13)).Items.size(), 13);
    EXPECT_FALSE(PlanFilterMenu(filters.mid(0, 13)).More);
    EXPECT_EQ(PlanFilterMenu(filters).Items.size(), 13);
    EXPECT_TRUE(PlanFilterMenu(filters).More);

    EXPECT_EQ(AutomaticFilter(filters, true), nullptr);
    filters[2].Wywolaj = true;
    filters[2].PozwolWylaczyc = true;
    filters[5].WywolajDlaMnie = true;
    filters[5].PozwolWylaczyc = true;
    filters[7].Wywolaj = true;
    // With true, the user's own start filter wins (10001 + 5), although 10003 stands earlier and
    // is also marked to run.
    EXPECT_EQ(AutomaticFilter(filters, true)->Id, 10006);
    // With false, only a filter that runs for everybody and may not be switched off counts: index
    // 7, so 10008. Once that one may be switched off too, nothing is left.
    EXPECT_EQ(AutomaticFilter(filters, false)->Id, 10008);
    filters[7].PozwolWylaczyc = true;
    EXPECT_EQ(AutomaticFilter(filters, false), nullptr);
}

TEST(SavedFiltersMenuTest, ShortcutsKeepTheirKeyCodeWithTheShiftState)
{
    struct Case {
        QKeySequence keys;
        uint16_t code;
    };
    // The low byte is the Windows virtual key code, and the high bits add Shift 0x2000, Ctrl
    // 0x4000 and Alt 0x8000. Shift+Alt+F7 is 0x2000 + 0x8000 + 0x76 = 0xA076.
    const QList<Case> cases{{QKeySequence(Qt::CTRL | Qt::Key_K), 0x404B},
                            {QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F7), 0xA076},
                            {QKeySequence(Qt::Key_Delete), 0x002E},
                            {QKeySequence(Qt::CTRL | Qt::Key_5), 0x4035}};
    for (const Case& c : cases) {
        EXPECT_EQ(UserFilter::ShortCutFromKeys(c.keys), c.code) << c.keys.toString().toStdString();
        EXPECT_EQ(UserFilter::KeysFromShortCut(c.code), c.keys);
    }
    // No shortcut is 0 in one direction and an empty sequence in the other.
    EXPECT_EQ(UserFilter::ShortCutFromKeys(QKeySequence()), 0);
    EXPECT_TRUE(UserFilter::KeysFromShortCut(0).isEmpty());
}
