/*
 * Runs the user, user group and dictionary kind queries against a temporary Firebird database
 * built from a script. The fixture connects one database object to that file and publishes it,
 * with its transaction, as both the system and the company globals. Test rows are written through
 * the separate File handle and read back through the query classes. Passwords go into the rows as
 * ZakodujHaslo encodes them and are checked through the query that stands on the user's row. A
 * query gets its transaction first, then a statement or a user lookup, and is closed before its
 * rows or statement are changed.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "database/vhFields.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "system/session/vhUserPaswd.h"
#include "system/tables/obiektyTabelSystem.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/generated/system-database.h"

#include <gtest/gtest.h>

namespace {

// The password rules table is written by hand with just the two columns the tests use. Rule 1 has
// UWZG_WIEL_LIT 1 and rule 2 has 0, so the rule number given to AddUser decides whether letter
// case counts.
QString Ddl()
{
    return systest::GeneratedTables({QStringLiteral("UZYTKOWNIK"), QStringLiteral("GRUPAUZYT"),
                                     QStringLiteral("SLOWNIKRODZAJ")})
        + QStringLiteral(R"(
CREATE TABLE REGULYHASEL (ID_REGULYHASEL INTEGER NOT NULL PRIMARY KEY, UWZG_WIEL_LIT SMALLINT);
INSERT INTO REGULYHASEL VALUES (1, 1);
INSERT INTO REGULYHASEL VALUES (2, 0);
INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (1, 'Administratorzy');
INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (2, 'Kasa');
INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, ID_DLATABELI, NAZWA, PODLEGAROZRACH) VALUES (1, 40, 'Kontrahenci', 1);
INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, ID_DLATABELI, NAZWA, PODLEGAROZRACH) VALUES (2, 41, 'Pracownicy', 0);
INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, ID_DLATABELI, NAZWA, PODLEGAROZRACH) VALUES (3, 42, 'Banki', 1);
GRANT ALL ON REGULYHASEL TO PUBLIC;
)");
}

// Members are destroyed in reverse order: the transaction first, then the database object, and
// last the file it was connected to. Keep File declared before Db and Tr.
class HasloUzytkownikaTest : public ::testing::Test {
protected:
    HasloUzytkownikaTest()
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Db, File);
        Db.SetNrWersji(200);
        Tr.SetDefaultDatabase(&Db);
        // Both pairs of globals point at the same two objects, so code that looks up either the
        // system or the company database ends in this one file.
        GlobalSystemDatabase = &Db;
        GlobalSystemTransaction = &Tr;
        GlobalFirmaDatabase = &Db;
        GlobalFirmaTransaction = &Tr;
    }
    // The body runs before the members are destroyed, so the globals are cleared while Db and Tr
    // still exist and no pointer to a dead object reaches the next test.
    ~HasloUzytkownikaTest() override
    {
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Stores an active user of group 1. The password is encoded together with the user's id, so
    // the same id has to be used for both. The texts are pasted between quotes, so a login with an
    // apostrophe would end the SQL literal early.
    void AddUser(int32_t id, const QString& login, const QString& haslo, int32_t regula)
    {
        File.Execute(QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, ID_REGULYHASEL, "
                                    "AKTYWNY) VALUES (%1, 1, '%2', '%3', %4, 1);")
                         .arg(id)
                         .arg(login, ZakodujHaslo(haslo, id))
                         .arg(regula));
    }

    vhtest::TempFirebirdDatabase File{Ddl()};
    vhdbtest::TMessageCapture Messages;
    TvhDatabase Db;
    TvhTransaction Tr;
};

TEST_F(HasloUzytkownikaTest, PasswordsAreSaltedAndCaseCountsOnlyUnderTheRule)
{
    // Two encodings of the same password for the same id differ, so encoded texts cannot be
    // compared with each other; a password has to be checked through UserPasswdOK or HasloOK.
    const QString first = ZakodujHaslo(QStringLiteral("Tajne1"), 3);
    EXPECT_NE(first, ZakodujHaslo(QStringLiteral("Tajne1"), 3));
    EXPECT_FALSE(first.contains(QStringLiteral("Tajne1"), Qt::CaseInsensitive));
    AddUser(3, QStringLiteral("bez"), QStringLiteral("Tajne1"), 2);
    AddUser(4, QStringLiteral("z"), QStringLiteral("Tajne1"), 1);
    // User 3 is under rule 2, so tajne1 and TAJNE1 pass as well as Tajne1. User 4 is under rule 1,
    // so tajne1 fails. An empty password does not match a user who has one.
    const struct {
        int32_t user;
        const char* password;
        bool ok;
    } cases[] = {{3, "Tajne1", true}, {3, "tajne1", true},  {3, "TAJNE1", true}, {3, "Tajne2", false},
                 {3, "", false},      {4, "Tajne1", true},  {4, "tajne1", false}};
    TQUzytkownik users(nullptr, &Db);
    users.SetTransaction(&Tr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " " << c.password);
        // The lookup puts the query on the user's row, and UserPasswdOK then judges the password
        // by that row, so the lookup has to come first.
        ASSERT_TRUE(users.FindUser(c.user == 3 ? QStringLiteral("bez") : QStringLiteral("z")));
        EXPECT_EQ(users.UserPasswdOK(QString::fromUtf8(c.password)), c.ok);
    }
    // Whoever has read the stored text cannot log in with it: HasloOK takes only the password.
    ASSERT_TRUE(users.FindUser(QStringLiteral("bez")));
    EXPECT_FALSE(users.HasloOK(users.HASLO->AsString()));
    EXPECT_FALSE(users.HasloOK(users.HASLO->AsString().toUpper()));
    // A fresh encoding of the right password fails too, because HasloOK takes its argument as
    // typed text and does not recognise an encoded one.
    EXPECT_FALSE(users.HasloOK(users.GetEncodedPasswd(QStringLiteral("Tajne1"))));
    EXPECT_TRUE(users.HasloOK(QStringLiteral("Tajne1")));
    EXPECT_FALSE(SprawdzHasloWgReguly(QStringLiteral("Tajne1"), QStringLiteral("A1B2C3"), false));
}

TEST_F(HasloUzytkownikaTest, OnlyTheFirstAdministratorAccountCounts)
{
    // The one case that gives true is a lone ADMIN row with an empty password. A password, a
    // second user or the login szef gives false.
    const struct {
        const char* login;
        const char* haslo;
        bool second;
        bool only;
    } cases[] = {{"ADMIN", "", false, true},     {"admin", "quorb", false, false}, {"admin", "inne", false, false},
                 {"admin", "quorb", true, false}, {"szef", "quorb", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.login << " " << c.haslo << " " << c.second);
        File.Execute(QStringLiteral("DELETE FROM UZYTKOWNIK;"));
        AddUser(1, QString::fromUtf8(c.login), QString::fromUtf8(c.haslo), 2);
        if (c.second)
            AddUser(2, QStringLiteral("kasjer"), QStringLiteral("x"), 2);
        TQUzytkownik users(nullptr, &Db);
        users.SetTransaction(&Tr);
        EXPECT_EQ(users.OnlyAdmin(), c.only);
        // The query is closed and the transaction ended before File deletes the rows for the next
        // case, so the next query reads them in a new transaction.
        users.vhClose(QString());
        Tr.vhCommit(QStringLiteral("-a-e"));
    }
    // With no user at all there is no administrator either, so the answer is false and not an
    // error.
    File.Execute(QStringLiteral("DELETE FROM UZYTKOWNIK;"));
    TQUzytkownik empty(nullptr, &Db);
    empty.SetTransaction(&Tr);
    EXPECT_FALSE(empty.OnlyAdmin());
}

TEST_F(HasloUzytkownikaTest, ActiveSwitchOfTheFullUserIsEditableOnlyWhenAsked)
{
    AddUser(5, QStringLiteral("kasjer"), QStringLiteral("x"), 2);
    // Both rounds work on the same row, so the order matters: the round that leaves AKTYWNY at 1
    // must come before the one that sets it to 0.
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        // Declared before the query, so the query is destroyed first and does not outlive its
        // transaction.
        TvhTransaction edit;
        edit.SetDefaultDatabase(&Db);
        std::unique_ptr<systemdb::TQUzytkownikFull> users(
            systemdb::TQUzytkownikFull::CreateEditable(nullptr, &edit, true, false, editable));
        users->SqlSet(QStringLiteral("*"), QStringLiteral("UZYTKOWNIK"), QString());
        // The last argument of CreateEditable decides this, and the field already carries the
        // setting before the query is opened.
        EXPECT_EQ(users->AKTYWNY->ReadOnly(), !editable);
        ASSERT_TRUE(users->vhOpen(QString()));
        ASSERT_TRUE(users->vhEdit(QString()));
        if (editable)
            users->AKTYWNY->SetAsInteger(0);
        // The password is written in both rounds, so the post has a change to store even when
        // AKTYWNY may not be touched.
        users->HASLO->SetAsString(ZakodujHaslo(QStringLiteral("nowe"), 5));
        ASSERT_TRUE(users->vhPost(QString()));
        ASSERT_TRUE(edit.vhCommit(QString()));
        users->vhClose(QString());
        // File reads the row apart from the edit transaction, so the commit above has to come
        // first.
        EXPECT_EQ(systest::TSystemAndCompany::Rows(File, QStringLiteral("SELECT AKTYWNY FROM UZYTKOWNIK")),
                  QStringList{editable ? QStringLiteral("0") : QStringLiteral("1")});
    }
}

// The full row is a user query: the same operations, but every column and its own statement after closing.
TEST_F(HasloUzytkownikaTest, FullUserKeepsItsStatementWhereTheUserQueryResetsIt)
{
    AddUser(5, QStringLiteral("Kasjer"), QStringLiteral("x"), 2);
    systemdb::TQUzytkownikFull full;
    full.SetDatabase(&Db);
    full.SetTransaction(&Tr);
    EXPECT_EQ(full.PrimaryTableName(), QStringLiteral("UZYTKOWNIK"));
    EXPECT_EQ(full.FieldCount(), 10);
    EXPECT_TRUE(full.AKTYWNY->ReadOnly());
    full.SqlSet(QStringLiteral("*"), QStringLiteral("UZYTKOWNIK"), QStringLiteral("ID_UZYTKOWNIK = 5"));
    TQUzytkownik users(nullptr, &Db);
    users.SetTransaction(&Tr);
    users.SqlSet(QStringLiteral("*"), QStringLiteral("UZYTKOWNIK"), QStringLiteral("ID_UZYTKOWNIK = 5"));
    // The cast gives both list elements the same pointer type, which the braced list needs, and
    // sends the same calls to both objects through the base class.
    for (TQUzytkownik* query : {static_cast<TQUzytkownik*>(&full), &users}) {
        // The login is stored as Kasjer and looked up as kasjer, so letter case does not matter in
        // the lookup.
        EXPECT_EQ(query->FindUserId(QStringLiteral("kasjer")), 5);
        EXPECT_TRUE(query->UserPasswdOK(QStringLiteral("x")));
        query->vhClose(QString());
    }
    // After the lookup and the close the full query still has the condition set above, while the
    // plain user query has lost it and selects from UZYTKOWNIK without a condition.
    EXPECT_TRUE(full.SqlWhereProg().contains(QStringLiteral("ID_UZYTKOWNIK = 5")));
    EXPECT_TRUE(users.SqlWhereProg().isEmpty());
    EXPECT_EQ(users.SqlFrom(), QStringLiteral("UZYTKOWNIK"));
}

TEST_F(HasloUzytkownikaTest, GroupAndDictionaryKindOperations)
{
    systemdb::TQGrupaUzyt groups;
    groups.SetDatabase(&Db);
    groups.SetTransaction(&Tr);
    groups.SqlSet(QStringLiteral("*"), QStringLiteral("GRUPAUZYT"), QStringLiteral("ID_GRUPAUZYT = 1"));
    ASSERT_TRUE(groups.vhOpen(QString()));
    // Of the two groups the script inserts, number 1 counts as the administrators' group and
    // number 2 does not.
    EXPECT_TRUE(groups.Admin());
    groups.vhClose(QString());
    groups.SqlSet(QStringLiteral("*"), QStringLiteral("GRUPAUZYT"), QStringLiteral("ID_GRUPAUZYT = 2"));
    ASSERT_TRUE(groups.vhOpen(QString()));
    EXPECT_FALSE(groups.Admin());

    systemdb::TQSLOWNIKRODZAJ kinds;
    kinds.SetDatabase(&Db);
    kinds.SetTransaction(&Tr);
    kinds.SqlSet(QStringLiteral("*"), QStringLiteral("SLOWNIKRODZAJ"), QString());
    ASSERT_TRUE(kinds.vhOpen(QString()));
    // Kinds 1 and 3 have PODLEGAROZRACH 1 and kind 2 has 0, so the filter holds two ids for true
    // and one for false.
    const auto settled = kinds.GetFiltrID_PodlegaRozrach(true);
    EXPECT_EQ(settled->Count(), 2);
    EXPECT_EQ(kinds.GetFiltrID_PodlegaRozrach(false)->Count(), 1);
    // Id 9 is not in the table: the lookups answer 0 and an empty text and do not fail.
    const struct {
        int32_t id;
        int32_t table;
        const char* name;
    } cases[] = {{2, 41, "Pracownicy"}, {3, 42, "Banki"}, {9, 0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(kinds.GetID_DlaTabeli(c.id), c.table) << c.id;
        EXPECT_EQ(kinds.GetNazwa(c.id), QString::fromUtf8(c.name)) << c.id;
    }
}

} // namespace
