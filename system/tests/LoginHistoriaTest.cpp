/*
 * Checks the register of log-ins kept in the table LOGOWANIE. A user at work has a row with status
 * 1 that other programs find locked; a change of user or the destruction of the TLoginHistoria
 * object closes it with status 2. The tests set the station and user on the object, then read the
 * table and probe the lock through a separate attachment.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/LoginHistoria.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"

#include <QHostAddress>
#include <gtest/gtest.h>

namespace {

class LoginHistoriaTest : public ::testing::Test {
protected:
    LoginHistoriaTest()
    {
        Db.SystemFile.Execute(systest::GeneratedTables({QStringLiteral("LOGOWANIE")})
                              + QStringLiteral("CREATE GENERATOR GEN_LOGOWANIE;\n"
                                               "GRANT USAGE ON GENERATOR GEN_LOGOWANIE TO PUBLIC;\n"));
    }
    QStringList Rows(const char* sql) const
    {
        return systest::TSystemAndCompany::Rows(Db.SystemFile, QString::fromUtf8(sql));
    }
    // Whether another program finds the row locked.
    bool Zablokowany(int32_t id) const
    {
        // A separate attachment and transaction are needed, since a transaction is not stopped by
        // its own lock.
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, Db.SystemFile);
        TvhTransaction tr;
        tr.SetDefaultDatabase(&db);
        tr.SetTPBMode(TTPBMode::tpbReadCommitted);
        tr.vhBeginTrans(QString());
        TvhSQL q;
        q.SetDatabase(&db);
        q.SetTransaction(&tr);
        // Setting the column to itself changes no data but still needs the right to write the row,
        // which fails while another transaction holds it.
        q.SetSQL(QStringLiteral("UPDATE LOGOWANIE SET NR_IP = NR_IP WHERE ID_LOGOWANIE = %1").arg(id));
        const bool updated = q.vhExecQuery(QStringLiteral("-a-e"));
        // Rolled back in both cases, so the probe leaves no lock of its own behind.
        tr.vhRollback(QStringLiteral("-a-e"));
        return !updated;
    }

    systest::TSystemAndCompany Db;
    TKonfig Konf;
    // The number expected in PROGID of the rows written.
    sessiontest::TProgramScope Program{-2};
};

} // namespace

TEST_F(LoginHistoriaTest, ARowIsOpenAndLockedWhileTheUserWorks)
{
    {
        // The inner block ends the object's life before the last check, which reads what its
        // destructor wrote.
        TLoginHistoria historia(&Db.System);
        // The names the system data module sets.
        ASSERT_TRUE(historia.setProperty("Id_Stanowiska", 3));
        // Qt returns false when the class declares no property of that name, so a renamed property
        // fails here instead of becoming a dynamic one unnoticed.
        ASSERT_TRUE(historia.setProperty("Id_Uzytkownik", 5));
        const int32_t first = historia.ID_Logowanie();
        ASSERT_GT(first, 0);
        EXPECT_EQ(historia.AktUser(), 5);
        const QString ip = PobierzAdresIP();
        // A machine without an IPv4 address is allowed; the query below turns a null NR_IP into
        // the same empty text.
        EXPECT_TRUE(ip.isEmpty() || QHostAddress(ip).protocol() == QAbstractSocket::IPv4Protocol);
        EXPECT_EQ(Rows("SELECT ID_UZYTKOWNIK, ID_STANOW, PROGID, STATUS, COALESCE(NR_IP, '') FROM LOGOWANIE"),
                  QStringList{QStringLiteral("5|3|-2|1|") + ip});
        EXPECT_TRUE(Zablokowany(first));

        // A user change closes the row and opens one for the new user.
        historia.SetAktUser(7);
        const int32_t second = historia.ID_Logowanie();
        EXPECT_NE(second, first);
        EXPECT_FALSE(Zablokowany(first));
        EXPECT_TRUE(Zablokowany(second));
        EXPECT_EQ(Rows("SELECT ID_UZYTKOWNIK, STATUS FROM LOGOWANIE ORDER BY ID_LOGOWANIE"),
                  (QStringList{"5|2", "7|1"}));
    }
    // The end of the history is the log-out.
    EXPECT_EQ(Rows("SELECT ID_UZYTKOWNIK, STATUS FROM LOGOWANIE ORDER BY ID_LOGOWANIE"), (QStringList{"5|2", "7|2"}));
}

TEST_F(LoginHistoriaTest, NoRowsWithoutTheProgramParameterOrTheConfiguration)
{
    // With the register switched off, even a real user gets no row and the id stays 0.
    Konf.SetTworzRejestrLogowania(false);
    {
        TLoginHistoria historia(&Db.System);
        historia.SetAktUser(5);
        EXPECT_EQ(historia.ID_Logowanie(), 0);
    }
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM LOGOWANIE"), QStringList{"0"});
    Konf.SetTworzRejestrLogowania(true);
    TLoginHistoria historia(&Db.System);
    // Now the register is on, but user 0 stands for nobody logged in and opens no row.
    historia.SetAktUser(0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM LOGOWANIE"), QStringList{"0"});
}
