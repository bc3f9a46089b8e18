/*
 * Checks connecting to the system database named in a location file, first through the connection
 * test and then through the private system connection built for a program. An installation folder
 * is prepared per test, with or without a database in it, and its location file is handed to the
 * object under test. Messages are captured, since their number and order are part of the expected
 * behaviour.
 */
#include "database/BibIB.h"
#include "database/vhTransaction.h"
#include "system/session/TestDatabaseConnect.h"
#include "system/session/uDataBaseSystemConnect.h"
#include "system/tests/SessionTestSupport.h"
#include "testing/SmtpServer.h"

#include <gtest/gtest.h>

using sessiontest::Aborts;
using sessiontest::TInstalacja;

TEST(TTestDatabaseConnect, ConnectsTheSystemDatabaseOfTheLocationFile)
{
    const vhtest::TempFirebirdDatabase system(sessiontest::WersjaDdl(155, 0, 0));
    const TInstalacja instalacja;
    ASSERT_TRUE(instalacja.Add("systemvh.fdb", system));
    TTestDatabaseConnect test(instalacja.WriteLocation(false));
    // The settings have to be loaded before they are copied or tested. The file name is split at
    // the extension: "systemvh.fdb" becomes "systemvh" and ".fdb".
    test.LoadSystemDatabaseSettings();
    TvhDatabase copy;
    test.CopySettings(copy);
    EXPECT_EQ(copy.DatabaseFileName(), "systemvh");
    EXPECT_EQ(copy.DatabaseFileExt(), ".fdb");
    EXPECT_EQ(copy.DatabaseDir(), instalacja.Folder());
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(test.Test(true));
    EXPECT_TRUE(test.ConnectErrorStr().isEmpty());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join("|").toStdString();
}

TEST(TTestDatabaseConnect, AFailureIsTheResultAndShownOnlyWhenAsked)
{
    // No database is added to the folder, so the connection has to fail.
    const TInstalacja instalacja;
    TTestDatabaseConnect test(instalacja.WriteLocation(false));
    test.LoadSystemDatabaseSettings();
    // The same object is tested twice: the flag decides only whether a message appears, while the
    // result and the error text are there both times. The message is a fixed heading, a carriage
    // return and that error text.
    for (const bool withMessage : {false, true}) {
        vhdbtest::TMessageCapture messages;
        EXPECT_FALSE(test.Test(withMessage));
        EXPECT_FALSE(test.ConnectErrorStr().isEmpty());
        if (withMessage)
            EXPECT_EQ(messages.Texts, QStringList{"Błąd podczas łączenia z bazą danych.\r" + test.ConnectErrorStr()});
        else
            EXPECT_TRUE(messages.Texts.isEmpty());
    }
}

TEST(TTestDatabaseConnect, ReachesTheServerOnLoopback)
{
    VH_FIREBIRD_SERVER_DATABASE(system, sessiontest::WersjaDdl(155, 0, 0));
    const TInstalacja instalacja(system.get());
    ASSERT_TRUE(instalacja.Add("systemvh.fdb", *system));
    // With true the location leads to a server, which RemoteSerwer() must then report.
    TTestDatabaseConnect test(instalacja.WriteLocation(true));
    test.LoadSystemDatabaseSettings();
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(test.Test(true)) << test.ConnectErrorStr().toStdString();
    EXPECT_TRUE(test.RemoteSerwer());
}

TEST(TDataBaseSystemConnect, ConnectsPrivatelyAndReadsTheVersion)
{
    const vhtest::TempFirebirdDatabase system(sessiontest::WersjaDdl(157, 0, 0));
    const TInstalacja instalacja;
    ASSERT_TRUE(instalacja.Add("systemvh.fdb", system));
    TDataBaseSystemConnect connect(instalacja.WriteLocation(false));
    connect.SystemConnect();
    ASSERT_TRUE(connect.SystemDatabase().Connected());
    EXPECT_TRUE(connect.SystemDatabase().UseMinBuffers());
    EXPECT_EQ(connect.GetSystemDatabaseVersion(), 157);
    // Connected: nothing more happens.
    connect.SystemConnect();
    // The second SystemConnect leaves the transaction tied to the object's own database.
    EXPECT_EQ(connect.SystemTransaction().DefaultDatabase(), &connect.SystemDatabase());
}

// A server the settings name that nothing answers for is said to be not running, once: the settings are not
// to blame, and no program starts a server.
TEST(TDataBaseSystemConnect, AServerThatDoesNotAnswerIsNamedInOneMessage)
{
    const TInstalacja instalacja;
    // The port is one that nothing listens on, so the failure comes from the server and not from a
    // missing database file.
    const QString serwer = QStringLiteral("127.0.0.1/%1").arg(vhtest::ClosedPort());
    TDataBaseSystemConnect connect(instalacja.WriteLocation(true, serwer));
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(Aborts([&] { connect.SystemConnect(); }));
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(messages.Texts[0], "Błąd podczas łączenia z bazą danych.\r" + TekstSerweraNieUruchomionego(serwer));
}

TEST(TDataBaseSystemConnect, AFailedTestTellsWhereToConfigureAndAborts)
{
    const TInstalacja instalacja;
    TDataBaseSystemConnect connect(instalacja.WriteLocation(false));
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(Aborts([&] { connect.SystemConnect(); }));
    // A database that cannot be opened gives two messages, the error and then the hint where to
    // configure. A server that does not answer gives only one.
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_TRUE(messages.Texts[0].startsWith("Błąd podczas łączenia z bazą danych.\r"));
    EXPECT_EQ(messages.Texts[1], "W celu konfiguracji połączenia z bazą danych uruchom program \"Tessarin\"");
    EXPECT_FALSE(connect.SystemDatabase().Connected());
}
