/*
 * Checks how the version numbers of a company database are read from its WERSJA table and kept on
 * the TvhDatabase object. Each database test creates a temporary Firebird file, connects to it and
 * compares what the reading functions return with the rows written. Two things carry over between
 * reads on the same object: whether the repair column exists and, for one program number, the
 * version first read.
 */
#include "system/session/vhDbVersionInfo.h"
#include "system/tests/SessionTestSupport.h"

#include <gtest/gtest.h>

using namespace vhDbVersionInfo;

TEST(vhDbVersionInfo, WersjaBazyTekstAddsTheSecondNumberUnlessItIsMinusOne)
{
    EXPECT_EQ(WersjaBazyTekst(155, -1), "155");
    EXPECT_EQ(WersjaBazyTekst(155, 3), "155-3");
    EXPECT_EQ(WersjaBazyTekst(155, 0), "155-0");
}

TEST(vhDbVersionInfo, ReadsTheMaximaOfTheVersionTable)
{
    const vhtest::TempFirebirdDatabase file(sessiontest::WersjaDdl(150, 0, 2)
                                            + "INSERT INTO WERSJA VALUES (155, 1, 3, '2026-05-02 08:30:00');");
    TvhDatabase database;
    vhdbtest::ConnectEmbedded(database, file);
    int32_t version = 0, subVersion = 0, repairLevel = 0;
    TDateTime lastArchive;
    PobierzWersjeBazy(database, version, subVersion, repairLevel, lastArchive);
    EXPECT_EQ(version, 155);
    EXPECT_EQ(subVersion, 1);
    EXPECT_EQ(repairLevel, 3);
    EXPECT_EQ(lastArchive.ToQDateTime(), QDateTime(QDate(2026, 5, 2), QTime(8, 30)));
    EXPECT_EQ(NrWersjiBazy(database), 155);
    EXPECT_EQ(NrSubWersjiBazy(database), 1);
}

TEST(vhDbVersionInfo, AnEmptyTableReadsAsVersion100RepairLevel0AndArchivedToday)
{
    const vhtest::TempFirebirdDatabase file(sessiontest::WersjaDdl(1, 1, 1) + "DELETE FROM WERSJA;");
    TvhDatabase database;
    vhdbtest::ConnectEmbedded(database, file);
    // The start values of -5 differ from the expected 0, so the test shows that the function
    // writes both arguments even when no row is found.
    int32_t version = 0, subVersion = -5, repairLevel = -5;
    TDateTime lastArchive;
    PobierzWersjeBazy(database, version, subVersion, repairLevel, lastArchive);
    EXPECT_EQ(version, 100);
    EXPECT_EQ(subVersion, 0);
    EXPECT_EQ(repairLevel, 0);
    EXPECT_EQ(lastArchive.ToQDate(), QDate::currentDate());
}

TEST(vhDbVersionInfo, WithoutTheRepairColumnTheLevelIs0AndTheColumnIsAskedOnce)
{
    // The table is written by hand because it must lack the repair column. The missing column must
    // not stop the version from being read.
    const vhtest::TempFirebirdDatabase file("CREATE TABLE WERSJA (NRWERSJI INTEGER, SUBWERSJA INTEGER, "
                                            "DATAOSTARCHIW TIMESTAMP); INSERT INTO WERSJA VALUES (160, 0, NULL);"
                                            "GRANT ALL ON WERSJA TO PUBLIC;");
    TvhDatabase database;
    vhdbtest::ConnectEmbedded(database, file);
    EXPECT_EQ(NrWersjiBazy(database), 160);
    EXPECT_EQ(database.VersionNapr(), 0);
    EXPECT_EQ(database.IsFieldWersjaPR(), Global::nbFalse);

    // A remembered answer is not asked again: a database with the column read as one without it.
    const vhtest::TempFirebirdDatabase withColumn(sessiontest::WersjaDdl(161, 0, 4));
    TvhDatabase other;
    vhdbtest::ConnectEmbedded(other, withColumn);
    // Set before the first read, so the column is never looked for: the table holds level 4, yet
    // the level reads as 0.
    other.SetIsFieldWersjaPR(Global::nbFalse);
    EXPECT_EQ(NrWersjiBazy(other), 161);
    EXPECT_EQ(other.VersionNapr(), 0);
}

TEST(vhDbVersionInfo, OnlyTheMainProgramKeepsTheFirstReading)
{
    const vhtest::TempFirebirdDatabase file(sessiontest::WersjaDdl(150, 0, 0));
    // Program -2 keeps 150 after the table changes to 151; program 0 reads the table again and
    // gets 151.
    for (const int32_t program : {0, -2}) {
        const sessiontest::TProgramScope scope(program);
        // A new object for each pass, so a version kept on the previous one cannot leak in.
        TvhDatabase database;
        vhdbtest::ConnectEmbedded(database, file);
        // The previous pass left 151 in the file, so the starting value has to be restored.
        file.Execute("UPDATE WERSJA SET NRWERSJI = 150;");
        EXPECT_EQ(NrWersjiBazy(database), 150);
        file.Execute("UPDATE WERSJA SET NRWERSJI = 151;");
        EXPECT_EQ(NrWersjiBazy(database), program == -2 ? 150 : 151) << program;
    }
}
