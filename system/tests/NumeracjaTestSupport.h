/*
 * Gives numbering tests a temporary Firebird company database, filled by one DDL script, and a
 * fixture that opens it twice. Each attachment gets a transaction that is already open when the
 * test body starts, so a test can let the two compete for the same numbers. The global company
 * database and transaction point at the first attachment for as long as the fixture lives. Results
 * are read back as text rows of NUMERACJA.
 */
#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "system/session/DM_system.h"
#include "system/session/Numeracja.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/generated/system-database.h"

#include <gtest/gtest.h>

#include <memory>

namespace numtest {

inline const QString Zablokowana = QStringLiteral("Nie można nadać numeracji - jest zablokowana.");

// The series key is unique, with the index of the generated schema. Series 1 holds numbers 3 and 7 besides ignored
// ones, series 2 only ignored ones, series 4 is empty.
// DOKNUM's extra keys: the warehouse, and the day within it.
inline QString Ddl()
{
    // The index script comes after the tables, since an index can only be created on a table that
    // already exists.
    return systest::GeneratedTables({QStringLiteral("NUMERACJA"), QStringLiteral("ROKOBR")})
        + systest::GeneratedIndex(QStringLiteral("MK_NUMERACJA_SERIA")) + QStringLiteral(R"(
CREATE GENERATOR GEN_NUMERACJA;
GRANT USAGE ON GENERATOR GEN_NUMERACJA TO PUBLIC;
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR) VALUES (12, 2025);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR) VALUES (9, 2022);
CREATE TABLE DOKNUM (ID_DOKNUM INTEGER NOT NULL PRIMARY KEY, ID_NUMERACJA INTEGER, NRDOK INTEGER,
  ID_MAGAZYN INTEGER, DZIEN INTEGER);
INSERT INTO DOKNUM VALUES (1, 1, 3, 1, 10);
INSERT INTO DOKNUM VALUES (2, 1, 7, 2, 20);
INSERT INTO DOKNUM VALUES (3, 1, -5, 1, 30);
INSERT INTO DOKNUM VALUES (4, 1, 0, 2, 40);
INSERT INTO DOKNUM VALUES (5, 1, 5, 2, 5);
INSERT INTO DOKNUM VALUES (6, 1, 2, 1, 5);
INSERT INTO DOKNUM VALUES (7, 2, 0, 1, 1);
INSERT INTO DOKNUM VALUES (8, 2, -1, 1, 2);
GRANT ALL ON DOKNUM TO PUBLIC;
)");
}

// One company database with two attachments, as two workstations have it, and the system data module of
// the first.
class NumeracjaTest : public ::testing::Test {
protected:
    NumeracjaTest()
    {
        tables::AssignTableDefinitionIds();
        DM = std::make_unique<TDMsystem>();
        vhdbtest::ConnectEmbedded(A, File);
        vhdbtest::ConnectEmbedded(B, File);
        TrA.SetDefaultDatabase(&A);
        TrB.SetDefaultDatabase(&B);
        BrowseA.SetDefaultDatabase(&A);
        BrowseA.SetAsReadOnly(true);
        GlobalFirmaDatabase = &A;
        GlobalFirmaTransaction = &BrowseA;
        // EXPECT is used because gtest's ASSERT macros cannot be used in a constructor; a failed
        // start is reported, yet the test body still runs.
        EXPECT_TRUE(TrA.vhBeginTrans(QString()));
        EXPECT_TRUE(TrB.vhBeginTrans(QString()));
    }
    ~NumeracjaTest() override
    {
        // Hooks and preset answers live outside the fixture, so whatever a test put there has to
        // go before the next one starts.
        HakiNumeracji = THakiNumeracji();
        PresetAnswers.clear();
        DM.reset();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
    QStringList Serie(const QString& where = QStringLiteral("1=1")) const
    {
        // The condition is pasted into the SQL as it stands, so it must be valid there; the
        // default 1=1 keeps the WHERE clause whole when all rows are wanted.
        return systest::Rows(File, QStringLiteral("SELECT ID_TABELI1, ID_TABELI2, ID_TABELI3, ID_ROKOBR, ID_MIESOBR, "
                                                  "ID_GRUPADOK, ID_SPISDOK, ID_UZYTKOWNIK, DODOZNNR, DODOZNNR2, "
                                                  "ID_AKWIZYTOR, ID_RAPORTKBI, ID_MSCWYSTDOK, ROKKAL, NREWIDENCJI "
                                                  "FROM NUMERACJA WHERE %1 ORDER BY ID_NUMERACJA")
                                       .arg(where));
    }

    // Members are destroyed from the last to the first, so the transactions go before the
    // databases, and those before the file.
    vhdbtest::TMessageCapture Komunikaty;
    vhtest::TempFirebirdDatabase File{Ddl()};
    std::unique_ptr<TDMsystem> DM;
    TvhDatabase A;
    TvhDatabase B;
    TvhTransaction TrA;
    TvhTransaction TrB;
    TvhTransaction BrowseA;
};

} // namespace numtest
