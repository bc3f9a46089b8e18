/*
 * Checks how TvhDatabase turns its location settings into a connect string and parameter lines,
 * and what it sets up and forgets as a connection opens and closes. The first tests need no
 * database: they call the free functions or read an unconnected object. The later ones connect to
 * a temporary database, embedded or through a server on loopback. The setters only store values;
 * PrepareParams, which Locate calls last, turns them into the database name and parameters, so it
 * has to run before SetConnected.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDatabase.h"
#include "database/vhGetGenerator.h"
#include "database/vhGlobals.h"
#include "platform/firebird/EFbError.h"

#include <QSysInfo>
#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

// The cases fill this struct by position. The first five fields stand in the argument order of
// BuildDatabaseConnectString, followed by the expected result.
struct TConnectCase {
    bool Remote;
    const char* Server;
    TIBNetProtocol Protocol;
    const char* File;
    const char* Folder;
    const char* Expected;
};

TEST(vhDatabaseTest, ConnectionStringsFollowTheLocation)
{
    const TConnectCase cases[] = {
        {true, "srv", npTCP, "FIRMA1.GDB", "D:\\BAZA", "srv:D:\\BAZA\\FIRMA1.GDB"},
        {true, "srv", npNamedPipes, "FIRMA1.GDB", "D:\\BAZA", "\\\\srv\\D:\\BAZA\\FIRMA1.GDB"},
        {true, "srv", npSPX, "FIRMA1.GDB", "D:\\BAZA", "srv@D:\\BAZA\\FIRMA1.GDB"},
        {true, "srv", npTCP, "FIRMA1.GDB", "D:\\BAZA\\", "srv:D:\\BAZA\\FIRMA1.GDB"},
        {false, "srv", npTCP, "FIRMA1.GDB", "D:\\BAZA", "D:\\BAZA\\FIRMA1.GDB"},
        {false, "srv", npNamedPipes, "FIRMA1.GDB", "D:\\BAZA", "D:\\BAZA\\FIRMA1.GDB"},
        {false, "", npSPX, "firma.fdb", "", "firma.fdb"},
        {false, "", npTCP, "firma.fdb", "/var/lib/baza", "/var/lib/baza/firma.fdb"},
        {true, "127.0.0.1/3051", npTCP, "firma.fdb", "/var/lib/baza/", "127.0.0.1/3051:/var/lib/baza/firma.fdb"},
    };
    for (const TConnectCase& c : cases) {
        EXPECT_EQ(BuildDatabaseConnectString(c.Remote, QString::fromUtf8(c.Server), c.Protocol, QString::fromUtf8(c.File),
                                             QString::fromUtf8(c.Folder)),
                  QString::fromUtf8(c.Expected))
            << c.Server << " " << c.Folder << " " << c.File;
    }
}

TEST(vhDatabaseTest, ServiceProtocolNumbers)
{
    // Without the remote flag the chosen protocol makes no difference here: TCP and SPX both give
    // 3. With it, TCP, SPX and named pipes give 0, 1 and 2.
    EXPECT_EQ(IBNetProtocolToFIBProtocol(false, npTCP), 3);
    EXPECT_EQ(IBNetProtocolToFIBProtocol(false, npSPX), 3);
    EXPECT_EQ(IBNetProtocolToFIBProtocol(true, npTCP), 0);
    EXPECT_EQ(IBNetProtocolToFIBProtocol(true, npNamedPipes), 2);
    EXPECT_EQ(IBNetProtocolToFIBProtocol(true, npSPX), 1);
}

TEST(vhDatabaseTest, RemoteServerNames)
{
    EXPECT_FALSE(IsRemoteServerName(true, QStringLiteral("LOCALHOST")));
    EXPECT_FALSE(IsRemoteServerName(true, QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(IsRemoteServerName(false, QStringLiteral("srv")));
    // With the flag set, an empty name still counts as remote. Only localhost, the loopback
    // address and this machine's own name, the first and last tried here in upper case, turn the
    // answer to false.
    EXPECT_TRUE(IsRemoteServerName(true, QString()));
    EXPECT_TRUE(IsRemoteServerName(true, QStringLiteral("srv")));
    EXPECT_FALSE(IsRemoteServerName(true, QSysInfo::machineHostName().toUpper()));

    TvhDatabase database;
    database.SetRemoteSerwer(true);
    database.SetSerwerName(QStringLiteral("localhost"));
    EXPECT_FALSE(database.IsRemoteDatabase());
    database.SetSerwerName(QStringLiteral("srv"));
    EXPECT_TRUE(database.IsRemoteDatabase());
}

TEST(vhDatabaseTest, CreationDefaults)
{
    TvhDatabase database;
    EXPECT_EQ(database.SQLDialect(), 3);
    EXPECT_FALSE(database.LoginPrompt());
    EXPECT_FALSE(database.UseMinBuffers());
    EXPECT_EQ(database.InfoError(), Global::ieToScreen);
    EXPECT_EQ(database.GetGenerator(), nullptr);
    EXPECT_EQ(database.EventAlerterQuery(), nullptr);
    // nbNull is the third state, meaning not yet answered, so it must not be read as nbFalse.
    EXPECT_EQ(database.IsFieldWersjaPR(), Global::nbNull);
    // The addresses are compared because both accessors must return the same list: a line changed
    // through one is seen through the other.
    EXPECT_EQ(&database.Params(), &database.DBParams());
}

TEST(vhDatabaseTest, ProgramGroupMinusTwoPresetsTheAnswersAndRemembersTheVersion)
{
    // ProgramGroupId is a global shared with the other tests, so its value is put back at the end.
    // The checks in between are EXPECT, not ASSERT, so a failed one does not skip that step.
    const int32_t saved = ProgramGroupId;
    ProgramGroupId = -2;
    TvhDatabase database;
    EXPECT_EQ(database.IsFieldWersjaPR(), Global::nbTrue);
    EXPECT_EQ(database.IsTablePlatform(), Global::nbTrue);
    EXPECT_EQ(database.IsTableBLOKADA_PING(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldBLOKADA_ID_FIRMA(), Global::nbTrue);
    EXPECT_EQ(database.IsTableREJESTROPER(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldBLOKADA_SESJA(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldUzytkownik_Aktywny(), Global::nbTrue);
    EXPECT_EQ(database.IsProcedureNieaktywnyIndex(), Global::nbFalse);
    EXPECT_FALSE(database.OdczytanoWersje());
    database.SetNrWersji(336);
    EXPECT_TRUE(database.OdczytanoWersje());
    // The group is read at the time of the call: the same object, with version 336 still set,
    // answers false once the group is no longer -2.
    ProgramGroupId = 0;
    EXPECT_FALSE(database.OdczytanoWersje());
    ProgramGroupId = saved;
}

TEST(vhDatabaseTest, ParameterLinesTakeThePasswordFromTheEnvironment)
{
    const QByteArray secret = QByteArrayLiteral("t3st-Sekret");
    TEnvGuard password("ISC_PASSWORD", secret);
    TvhDatabase database;
    database.SetDatabaseDir(QStringLiteral("/srv/bazy"));
    // The extension is added only to a name that has none: FIRMA1 becomes FIRMA1.FDB, while
    // FIRMA.OLD below keeps its own. With an empty extension FIRMA2 stays as it is.
    database.SetDatabaseFileName(QStringLiteral("FIRMA1"));
    database.SetDatabaseFileExt(QStringLiteral(".FDB"));
    database.PrepareParams();
    EXPECT_EQ(database.DatabaseName(), QStringLiteral("/srv/bazy/FIRMA1.FDB"));
    const QStringList lines = database.Params();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("user_name=SYSVHR"));
    // Compared without printing the value.
    EXPECT_TRUE(lines.at(1) == QStringLiteral("password=") + QString::fromLatin1(secret));
    EXPECT_EQ(lines.at(2), QStringLiteral("lc_ctype=WIN1250"));

    database.SetUseMinBuffers(true);
    database.SetDatabaseFileName(QStringLiteral("FIRMA.OLD"));
    database.PrepareParams();
    EXPECT_EQ(database.DatabaseName(), QStringLiteral("/srv/bazy/FIRMA.OLD"));
    // Four lines, the earlier three plus num_buffers, show that PrepareParams replaces the list on
    // each call instead of appending to it.
    ASSERT_EQ(database.Params().size(), 4);
    EXPECT_EQ(database.Params().at(3), QStringLiteral("num_buffers=250"));

    database.SetDatabaseFileExt(QString());
    database.SetDatabaseFileName(QStringLiteral("FIRMA2"));
    database.PrepareParams();
    EXPECT_EQ(database.DatabaseName(), QStringLiteral("/srv/bazy/FIRMA2"));
}

TEST(vhDatabaseTest, PasswordStaysOutOfConnectErrors)
{
    const QByteArray secret = QByteArrayLiteral("t3st-Sekret");
    TEnvGuard password("ISC_PASSWORD", secret);
    vhtest::TempDir dir;
    TvhDatabase database;
    database.SetDatabaseDir(dir.Path());
    // The temporary folder holds no such file, so connecting must fail while the password is
    // already among the parameters.
    database.SetDatabaseFileName(QStringLiteral("brak.fdb"));
    database.PrepareParams();
    try {
        database.SetConnected(true);
        FAIL() << "a missing file connected";
    } catch (const EFbError& e) {
        EXPECT_FALSE(e.Message().contains(QString::fromLatin1(secret)));
        EXPECT_TRUE(e.IsServerError());
    }
}

TEST(vhDatabaseTest, EmbeddedConnectCreatesAFreshGeneratorCacheAndDisconnectForgetsTheAnswers)
{
    vhtest::TempFirebirdDatabase file(Schema());
    TvhDatabase database;
    QStringList events;
    // Each handler notes whether the generator cache exists when it runs. AfterConnect fires
    // before the cache is created and AfterDisconnect before it is released, so a connect handler
    // cannot use GetGenerator, while a disconnect handler still can.
    database.AfterConnect = [&](TFbDatabase&) { events << (database.GetGenerator() ? QStringLiteral("connect, cache") : QStringLiteral("connect")); };
    database.AfterDisconnect = [&](TFbDatabase&) { events << (database.GetGenerator() ? QStringLiteral("disconnect, cache") : QStringLiteral("disconnect")); };
    ConnectEmbedded(database, file);
    ASSERT_TRUE(database.Connected());
    ASSERT_NE(database.GetGenerator(), nullptr);
    const int64_t first = database.GetGenerator()->GetIdValue64(QStringLiteral("PARENT"));

    EXPECT_EQ(database.IsTablePlatform(), Global::nbFalse);
    EXPECT_EQ(database.IsFieldBLOKADA_SESJA(), Global::nbFalse);
    database.SetNrWersji(5);
    file.Execute(QStringLiteral("CREATE TABLE PLATFORMA (SERVERVERSION VARCHAR(80), SERVERIMPLEMENTATION VARCHAR(80), ZAPISANO TIMESTAMP);"
                                "CREATE TABLE BLOKADA (ID_FIRMA INTEGER, SESJA INTEGER);"));
    // Remembered until the connection closes.
    EXPECT_EQ(database.IsTablePlatform(), Global::nbFalse);

    database.SetConnected(false);
    EXPECT_EQ(database.GetGenerator(), nullptr);
    database.SetConnected(true);
    ASSERT_NE(database.GetGenerator(), nullptr);
    EXPECT_EQ(database.IsTablePlatform(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldBLOKADA_SESJA(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldBLOKADA_ID_FIRMA(), Global::nbTrue);
    EXPECT_EQ(database.IsFieldUzytkownik_Aktywny(), Global::nbFalse);
    EXPECT_EQ(database.IsProcedureNieaktywnyIndex(), Global::nbFalse);
    // The number goes on from first by exactly one although the cache object was replaced in
    // between, so reconnecting neither repeats nor skips a value. The lower-case name reaches the
    // same generator.
    EXPECT_EQ(database.GetGenerator()->GetIdValue64(QStringLiteral("parent")), first + 1);
    database.SetConnected(false);
    EXPECT_EQ(events, (QStringList{QStringLiteral("connect"), QStringLiteral("disconnect, cache"), QStringLiteral("connect"),
                                   QStringLiteral("disconnect, cache")}));
}

TEST(vhDatabaseTest, DestroyingAnOpenConnectionRunsTheDisconnectHandling)
{
    vhtest::TempFirebirdDatabase file(Schema());
    bool hadCache = false;
    {
        TvhDatabase database;
        // The handler calls back into the object during its destruction, so the connection has to
        // be closed while the cache is still alive. hadCache is declared outside the block so that
        // it outlives the database and can be checked afterwards.
        database.AfterDisconnect = [&](TFbDatabase&) { hadCache = database.GetGenerator() != nullptr; };
        ConnectEmbedded(database, file);
    }
    EXPECT_TRUE(hadCache);
}

TEST(vhDatabaseTest, ExistenceTestsIgnoreLetterCaseAndTakeNamesAsValues)
{
    vhtest::TempFirebirdDatabase file(Schema());
    TvhDatabase database;
    ConnectEmbedded(database, file);
    EXPECT_TRUE(database.TableExists(QStringLiteral("parent")));
    EXPECT_FALSE(database.TableExists(QStringLiteral("PARENT' OR 'A'='A")));
    EXPECT_TRUE(database.FieldExists(QStringLiteral("Parent"), QStringLiteral("nazwa")));
    EXPECT_FALSE(database.FieldExists(QStringLiteral("PARENT"), QStringLiteral("BRAK")));
    EXPECT_TRUE(database.ProcedureExists(QStringLiteral("dwa_razy")));
    EXPECT_FALSE(database.ProcedureExists(QStringLiteral("TRZY_RAZY")));
}

TEST(vhDatabaseTest, ServerConnectOverTcpOnLoopback)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema());
    TvhDatabase database;
    Locate(database, *file, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(database.DatabaseName(), QStringLiteral("127.0.0.1:") + file->FilePath());
    database.SetConnected(true);
    ASSERT_TRUE(database.Connected());
    EXPECT_TRUE(database.TableExists(QStringLiteral("PARENT")));
    ASSERT_NE(database.GetGenerator(), nullptr);
    const int64_t id = database.GetGenerator()->GetIdValue64(QStringLiteral("INNA"));
    EXPECT_EQ(database.GetGenerator()->GetIdValue64(QStringLiteral("INNA")), id + 1);
    database.SetConnected(false);
    EXPECT_FALSE(database.Connected());
    EXPECT_EQ(database.GetGenerator(), nullptr);
}

TEST(vhDatabaseTest, ServerRefusesAWrongPasswordWithoutShowingIt)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema());
    const QByteArray wrong = QByteArrayLiteral("zle-Haslo-42");
    // The guard must come before Locate, because PrepareParams copies the password from the
    // environment into the parameters at that moment.
    TEnvGuard password("ISC_PASSWORD", wrong);
    TvhDatabase database;
    Locate(database, *file, QStringLiteral("127.0.0.1"));
    try {
        database.SetConnected(true);
        FAIL() << "connected with a wrong password";
    } catch (const EFbError& e) {
        EXPECT_TRUE(e.IsServerError());
        EXPECT_FALSE(e.Message().contains(QString::fromLatin1(wrong)));
    }
    EXPECT_FALSE(database.Connected());
}

} // namespace
