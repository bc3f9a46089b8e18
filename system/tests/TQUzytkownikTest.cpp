/*
 * Checks that TQUzytkownik adapts its fields to the user table it finds and to the database
 * version. For each combination the test builds a fresh database, points the global company
 * database and transaction at it, and then opens the query, looks users up and replaces its SQL.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "system/tables/obiektyTabelSystem.h"
#include "tables/generated/Registry.h"

#include <gtest/gtest.h>

namespace {

// Only AKTYWNY is optional here. ID_REGULYHASEL is in the table in both variants, so whether its
// field exists depends on the version alone.
QString UsersDdl(bool aktywny)
{
    return QStringLiteral("CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, ID_GRUPAUZYT INTEGER, "
                          "LOGIN VARCHAR(20), NAZWISKOIMIE VARCHAR(60), HASLO VARCHAR(60), DATAZMIANYHASLA TIMESTAMP, "
                          "OSTLOGOWANIE TIMESTAMP, ID_REGULYHASEL INTEGER%1);\n"
                          "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN) VALUES (3, 1, 'Admin');\n"
                          "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN) VALUES (8, 2, 'kasjer');\n"
                          "GRANT ALL ON UZYTKOWNIK TO PUBLIC;\n")
        .arg(aktywny ? QStringLiteral(", AKTYWNY SMALLINT") : QString());
}

TEST(TQUzytkownikTest, ColumnsFollowTheDatabase)
{
    tables::AssignTableDefinitionIds();
    const struct {
        bool aktywny;
        int32_t version;
        bool editable;
    } cases[] = {{false, 133, false}, {true, 133, false}, {true, 134, false}, {true, 200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aktywny << " " << c.version);
        vhtest::TempFirebirdDatabase file(UsersDdl(c.aktywny));
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, file);
        db.SetNrWersji(c.version);
        TvhTransaction tr;
        tr.SetDefaultDatabase(&db);
        // The globals point at locals of this loop pass. The inner block destroys the query first,
        // and the pointers are cleared before the objects they name go away.
        GlobalFirmaDatabase = &db;
        GlobalFirmaTransaction = &tr;
        {
            TQUzytkownik users(nullptr, &db, c.editable);
            users.SetTransaction(&tr);
            EXPECT_EQ(users.AKTYWNY != nullptr, c.aktywny);
            if (users.AKTYWNY) {
                EXPECT_EQ(users.AKTYWNY->ReadOnly(), !c.editable);
            }
            // Version 133 has no such field, 134 does.
            EXPECT_EQ(users.ID_REGULYHASEL != nullptr, c.version > 133);
            // Logins match regardless of case, and the found user becomes the current one: after
            // 'kasjer' Admin() is false, after 'Admin' it is true.
            EXPECT_EQ(users.FindUserId(QStringLiteral("KASJER")), 8);
            EXPECT_FALSE(users.Admin());
            EXPECT_TRUE(users.FindUser(QStringLiteral("admin")));
            EXPECT_TRUE(users.Admin());
            EXPECT_EQ(users.FindUserId(QStringLiteral("nikt")), 0);
            // The new SQL selects LOGIN alone, yet the reopened query must still offer
            // ID_UZYTKOWNIK.
            users.SqlSet(QStringLiteral("LOGIN"), QStringLiteral("UZYTKOWNIK"), QString());
            users.vhClose(QString());
            EXPECT_TRUE(users.vhOpen(QString()));
            EXPECT_NE(users.FindField(QStringLiteral("ID_UZYTKOWNIK")), nullptr);
        }
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
}

} // namespace
