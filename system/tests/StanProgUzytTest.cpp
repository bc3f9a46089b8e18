/*
 * Checks how TStanProgUzyt keeps each user's working state, such as the warehouse and date range,
 * in one row of STANPROGUZYT. Setting the user first saves the state of the previous one and then
 * loads the new one, and DataLoaded tells whether a later Save may write. The fixture opens a
 * temporary database with users 5 and 7, and the tests compare the stored rows with what the
 * getters return. A second fixture uses a database whose version does not qualify for the table.
 */
#include "system/session/StanProgUzyt.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Only users 5 and 7 exist, so 42 can serve as an unknown user.
QString FirmaDdl(int32_t version, int32_t subVersion)
{
    return sessiontest::WersjaDdl(version, subVersion, 0) + systest::GeneratedTables({"STANPROGUZYT"})
           + R"(
CREATE GENERATOR GEN_STANPROGUZYT;
GRANT USAGE ON GENERATOR GEN_STANPROGUZYT TO PUBLIC;
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY);
INSERT INTO UZYTKOWNIK VALUES (5);
INSERT INTO UZYTKOWNIK VALUES (7);
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
)";
}

class StanProgUzytTest : public ::testing::Test {
protected:
    // The parameters let a derived fixture open the same tables under another version.
    explicit StanProgUzytTest(int32_t version = 177, int32_t subVersion = 0) : File(FirmaDdl(version, subVersion))
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Database, File);
        Stan = std::make_unique<TStanProgUzyt>(&Database, nullptr);
    }
    // Reads the table through the file helper, so the result does not depend on the object under
    // test. DATERANGE_MAX is not among the columns and is checked through its getter instead.
    QStringList Rows() const
    {
        return systest::TSystemAndCompany::Rows(
            File, "SELECT ID_UZYTKOWNIK, ID_MAGAZYN, ID_MIEJSCESPRZEDAZY, ID_MIEJSCEZAKUPU, ID_DEFKBIK, ID_DEFKBIB, "
                  "ID_DEFKBII, DATERANGE_INDEX, CAST(DATERANGE_MIN AS DATE), ID_MSCWYSTDOK FROM STANPROGUZYT "
                  "ORDER BY ID_UZYTKOWNIK");
    }
    // Only the warehouse varies between calls, which makes it the mark that tells one save from
    // another.
    void Fill(int32_t magazyn)
    {
        Stan->SetID_Magazyn(magazyn);
        Stan->SetID_MiejsceSprzedazy(3);
        Stan->SetID_MiejsceZakupu(-1);
        Stan->SetID_DefKBIK(11);
        Stan->SetID_DefKBIB(12);
        Stan->SetID_DefKBII(13);
        Stan->SetDateRange_Index(4);
        Stan->SetDateRange_Min(TDateTime::EncodeDate(2026, 1, 1));
        Stan->SetDateRange_Max(TDateTime::EncodeDate(2026, 12, 31));
        Stan->SetId_MscWyst(2);
    }

    vhtest::TempFirebirdDatabase File;
    TvhDatabase Database;
    // Declared last so that it is destroyed before the database whose address it holds.
    std::unique_ptr<TStanProgUzyt> Stan;
};

class StanProgUzytOldDatabaseTest : public StanProgUzytTest {
protected:
    StanProgUzytOldDatabaseTest() : StanProgUzytTest(177, 1) {}
};

} // namespace

TEST_F(StanProgUzytTest, AUserWithoutARowReadsNothingAndGetsARowOnSave)
{
    Stan->SetID_Uzytkownik(5);
    EXPECT_TRUE(Stan->DataLoaded());
    EXPECT_EQ(Stan->ID_Magazyn(), -1);
    EXPECT_EQ(Stan->DateRange_Index(), -1);
    EXPECT_EQ(Stan->DateRange_Min(), TDateTime());
    EXPECT_EQ(Stan->Id_MscWyst(), 0);
    Fill(0);
    Stan->Save();
    EXPECT_FALSE(Stan->DataLoaded());
    // None (-1) and 0 are stored as null.
    EXPECT_EQ(Rows(), QStringList{"5|<null>|3|<null>|11|12|13|4|2026-01-01|2"});
    Stan->Load();
    // The 0 given to Fill was stored as null and comes back as -1, so 0 does not survive a round
    // trip.
    EXPECT_EQ(Stan->ID_Magazyn(), -1);
    EXPECT_EQ(Stan->ID_MiejsceSprzedazy(), 3);
    EXPECT_EQ(Stan->ID_MiejsceZakupu(), -1);
    EXPECT_EQ(Stan->ID_DefKBII(), 13);
    EXPECT_EQ(Stan->DateRange_Index(), 4);
    EXPECT_EQ(Stan->DateRange_Max(), TDateTime::EncodeDate(2026, 12, 31));
    EXPECT_EQ(Stan->Id_MscWyst(), 2);
}

TEST_F(StanProgUzytTest, ChangingTheUserSavesThePreviousUsersStateFirst)
{
    Stan->SetID_Uzytkownik(5);
    Fill(8);
    // No explicit Save is needed: the row of user 5 appears here, and user 7, having none, starts
    // from -1.
    Stan->SetID_Uzytkownik(7);
    EXPECT_EQ(Rows(), QStringList{"5|8|3|<null>|11|12|13|4|2026-01-01|2"});
    EXPECT_EQ(Stan->ID_Magazyn(), -1);
    Fill(9);
    Stan->SetID_Uzytkownik(5);
    EXPECT_EQ(Stan->ID_Magazyn(), 8);
    EXPECT_EQ(Rows().size(), 2);
    // The row is edited, not added again.
    Stan->SetID_Magazyn(10);
    Stan->Save();
    EXPECT_EQ(Rows(), (QStringList{"5|10|3|<null>|11|12|13|4|2026-01-01|2", "7|9|3|<null>|11|12|13|4|2026-01-01|2"}));
}

TEST_F(StanProgUzytTest, NoUserUnknownUserAndASecondSaveWriteNothing)
{
    Stan->SetID_Uzytkownik(0);
    Fill(1);
    Stan->SetID_Uzytkownik(42);
    EXPECT_FALSE(Stan->DataLoaded());
    Fill(1);
    Stan->Save();
    EXPECT_TRUE(Rows().isEmpty());

    Stan->SetID_Uzytkownik(5);
    Fill(1);
    Stan->Save();
    // Changed behind the object's back. The first Save cleared DataLoaded, so the second must
    // leave 77 in place instead of writing 2.
    File.Execute("UPDATE STANPROGUZYT SET ID_MAGAZYN = 77;");
    Fill(2);
    Stan->Save();
    EXPECT_EQ(Rows(), QStringList{"5|77|3|<null>|11|12|13|4|2026-01-01|2"});
}

TEST_F(StanProgUzytOldDatabaseTest, ADatabaseBeforeTheTableReadsAndWritesNothing)
{
    File.Execute("INSERT INTO STANPROGUZYT (ID_STANPROGUZYT, ID_UZYTKOWNIK, ID_MAGAZYN) VALUES (1, 5, 3);");
    Stan->SetID_Uzytkownik(5);
    EXPECT_FALSE(Stan->DataLoaded());
    EXPECT_EQ(Stan->ID_Magazyn(), -1);
    // Forcing the flag shows that the version of the database also stops the save, not just the
    // cleared flag.
    Stan->SetDataLoaded(true);
    Fill(4);
    Stan->Save();
    EXPECT_EQ(Rows(), QStringList{"5|3|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"});
}
