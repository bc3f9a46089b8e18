/*
 * Checks how TRejestrOper writes one operation to the register of whichever database it was given.
 * The system database gets a row in REJESTROPER, the company database one in HISTORIA, whose
 * columns also depend on the database version. Each test points Writer at a database, calls
 * AddOper and reads the table back through the database file, so the stored rows are compared and
 * not the writer's own state.
 */
#include "database/vhDatabase.h"
#include "platform/rtl/Exception.h"
#include "system/register/RejestrOper.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

class RejestrOperTest : public ::testing::Test {
protected:
    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    // Declared after Db, so it is destroyed before the databases that SetDatabase pointed it at.
    TRejestrOper Writer;
};

TEST_F(RejestrOperTest, FormatFollowsTheDatabase)
{
    // The value is 12884901897, whose low 32 bits are 9: REJESTROPER keeps it whole, while
    // HISTORIA ends up with 9.
    const int64_t big = (int64_t(3) << 32) + 9;
    const struct {
        TvhDatabase* db;
        vhtest::TempFirebirdDatabase* file;
        int32_t version;
        const char* sql;
        QStringList expected;
    } cases[] = {
        {&Db.System, &Db.SystemFile, 336, "SELECT ID_REJESTROPER_ZRODLO, ID_UZYTKOWNIK, ID_GDZIE, COROBIONO FROM REJESTROPER",
         {QStringLiteral("24|6|%1|zmiana").arg(big)}},
        {&Db.Firma, &Db.FirmaFile, 336, "SELECT GDZIE, ID_UZYTKOWNIK, ID_GDZIE, COROBIONO, NRKOLWPIS FROM HISTORIA",
         {QStringLiteral("24|6|9|zmiana|1")}},
        {&Db.Firma, &Db.FirmaFile, 100, "SELECT GDZIE, ID_UZYTKOWNIK, ID_GDZIE, COROBIONO, NRKOLWPIS FROM HISTORIA",
         {QStringLiteral("24|6|9|zmiana|1"), QStringLiteral("24|6|9|zmiana|<null>")}},
    };
    // The order of the cases matters: the third writes to the same company file as the second, so
    // it expects the earlier row too, followed by its own with NRKOLWPIS null at version 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        c.db->SetNrWersji(c.version);
        Writer.SetDatabase(c.db);
        Writer.SetId_Uzytkownik(6);
        EXPECT_TRUE(Writer.AddOper(nullptr, 24, big, QStringLiteral("zmiana"), QString()));
        EXPECT_EQ(TSystemAndCompany::Rows(*c.file, QString::fromUtf8(c.sql)), c.expected);
    }
    EXPECT_TRUE(Writer.NewStyle() == false);
}

TEST_F(RejestrOperTest, SharedActiveTransactionIsLeftToTheCaller)
{
    Writer.SetDatabase(&Db.System);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&Db.System);
    tr.vhBeginTrans(QString());
    EXPECT_TRUE(Writer.AddOper(&tr, 1, 2, QStringLiteral("w transakcji"), QString()));
    EXPECT_TRUE(tr.Active());
    // The rollback takes the row away again, which proves that AddOper didn't commit the caller's
    // transaction.
    tr.vhRollback(QString());
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT * FROM REJESTROPER")).isEmpty());
}

TEST_F(RejestrOperTest, FailedWriteIsReportedAndAbortsUnlessAskedNotTo)
{
    Db.System.SetIsTableREJESTROPER(Global::nbTrue);
    Writer.SetDatabase(&Db.System);
    const QString tooLong(1200, u'z');
    EXPECT_FALSE(Writer.AddOper(nullptr, 1, 2, tooLong, QStringLiteral("-a")));
    ASSERT_FALSE(Messages.Texts.isEmpty());
    EXPECT_TRUE(Messages.Texts.last().startsWith(QStringLiteral("Błąd zapisu do rejestru operacji o treści: ")));
    EXPECT_THROW(Writer.AddOper(nullptr, 1, 2, tooLong, QString()), EAbort);
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT * FROM REJESTROPER")).isEmpty());
}

} // namespace
