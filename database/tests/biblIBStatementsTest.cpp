/*
 * Checks that statements and queries made through the Create functions of TvhSQLLMK, TvhSQLSys and
 * TvhQrLMK take their text from the overridden method and their database and transaction from the
 * process-wide globals. The fixture gives the company and the system a Firebird database each, so
 * a mix-up shows in the pointers. A transaction passed to Create replaces the global one. The last
 * test needs no database and checks the initial values of TDaneNumeracjaClass.
 */
#include "vhDatabaseTestSupport.h"

#include "database/biblIBStatements.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

class TNazwaFirmy : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override { SetSQL(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = :ID")); }
};

// The id is part of the text, so this statement runs without a parameter being set.
class TNazwaSystemu : public TvhSQLSys {
public:
    using TvhSQLSys::TvhSQLSys;
    void SetSQLText() override { SetSQL(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = 2")); }
};

class TListaFirmy : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override { SetSQL(QStringList{QStringLiteral("SELECT ID, NAZWA FROM PARENT ORDER BY ID")}); }
};

class biblIBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectEmbedded(FirmaDb, FirmaFile);
        ConnectEmbedded(SystemDb, SystemFile);
        FirmaTr.SetDefaultDatabase(&FirmaDb);
        SystemTr.SetDefaultDatabase(&SystemDb);
        // A second transaction on the company database, so a test can tell a passed transaction
        // from the global one by its address.
        OtherTr.SetDefaultDatabase(&FirmaDb);
        ASSERT_TRUE(FirmaTr.vhBeginTrans(QString()));
        ASSERT_TRUE(SystemTr.vhBeginTrans(QString()));
        ASSERT_TRUE(OtherTr.vhBeginTrans(QString()));
        // The globals must be set before a test calls Create without a transaction, since the
        // defaults come from them.
        GlobalFirmaDatabase = &FirmaDb;
        GlobalFirmaTransaction = &FirmaTr;
        GlobalSystemDatabase = &SystemDb;
        GlobalSystemTransaction = &SystemTr;
    }
    void TearDown() override
    {
        // The globals point at fixture members, so they are reset before those members are
        // destroyed.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
    }

    // Members are destroyed in reverse order: the transactions go first, then the connections,
    // then the database files.
    vhtest::TempFirebirdDatabase FirmaFile{Schema()};
    vhtest::TempFirebirdDatabase SystemFile{Schema()};
    TvhDatabase FirmaDb;
    TvhDatabase SystemDb;
    TvhTransaction FirmaTr;
    TvhTransaction SystemTr;
    TvhTransaction OtherTr;
};

TEST_F(biblIBTest, CompanyStatementRunsInTheGlobalTransactionWithItsText)
{
    const auto statement = TvhSQLLMK::Create<TNazwaFirmy>();
    EXPECT_EQ(statement->Database(), &FirmaDb);
    EXPECT_EQ(statement->Transaction(), &FirmaTr);
    EXPECT_EQ(statement->SQLText(), QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = :ID"));
    statement->ParamByName(QStringLiteral("ID")).SetAsInteger(1);
    ASSERT_TRUE(statement->vhExecQuery(QString()));
    EXPECT_EQ(statement->Field(0).AsString(), QStringLiteral("Łódź"));

    const auto inOther = TvhSQLLMK::Create<TNazwaFirmy>(nullptr, &OtherTr);
    EXPECT_EQ(inOther->Database(), &FirmaDb);
    EXPECT_EQ(inOther->Transaction(), &OtherTr);
}

TEST_F(biblIBTest, SystemStatementRunsInTheSystemTransaction)
{
    const auto statement = TvhSQLSys::Create<TNazwaSystemu>();
    EXPECT_EQ(statement->Database(), &SystemDb);
    EXPECT_EQ(statement->Transaction(), &SystemTr);
    ASSERT_TRUE(statement->vhExecQuery(QString()));
    EXPECT_EQ(statement->Field(0).AsString(), QStringLiteral("Kraków"));

    // Only the transaction pointer is compared: OtherTr belongs to the company database and this
    // statement is not run.
    const auto inOther = TvhSQLSys::Create<TNazwaSystemu>(nullptr, &OtherTr);
    EXPECT_EQ(inOther->Transaction(), &OtherTr);
}

TEST_F(biblIBTest, CompanyQueryOpensWithItsText)
{
    QObject owner;
    const auto query = TvhQrLMK::Create<TListaFirmy>(&owner);
    EXPECT_EQ(query->parent(), &owner);
    EXPECT_EQ(query->Database(), &FirmaDb);
    EXPECT_EQ(query->Transaction(), &FirmaTr);
    ASSERT_TRUE(query->vhOpen(QString()));
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Łódź"));
    EXPECT_EQ(query->vhRecordCount(QString()), 3);
}

TEST(TDaneNumeracjaClassTest, StartsEmpty)
{
    const TDaneNumeracjaClass dane;
    EXPECT_EQ(dane.Id_Tabeli1, 0);
    EXPECT_EQ(dane.NREWI, 0);
    EXPECT_EQ(dane.ROKKAL, 0);
    EXPECT_TRUE(dane.DodOznNr.isEmpty());
    EXPECT_TRUE(dane.DodOznNr2.isEmpty());
    EXPECT_TRUE(dane.FormatNumeracji.isEmpty());
}

} // namespace
