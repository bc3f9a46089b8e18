/*
 * Runs the database layer against a live Firebird server on the loopback address and checks plan
 * rewriting, server information, configuration, backup and the recorded platform. Each ServerTest
 * case that needs a database makes its own temporary one. Changes through file->Execute bypass the
 * connection under test, which shows what that connection has cached, and changed settings are
 * read back over a fresh connection. The BibIBServerTest cases cover volume and database names and
 * the search for a server, without a test database.
 */
#include "database/BibIB.h"
#include "database/SqlPlanPreProc.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhKonfigDb.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhSerwerInfo.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/firebird/FbServices.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Host and port in the host/port form, 3050 being Firebird's usual port.
const QString KServer = QStringLiteral("127.0.0.1/3050");

// Only PK_KARTOTEKA has an index with a different name, IX_KARTOTEKA_ID, so it is the one whose
// rewriting is visible. The indexes of PK_POZ and FK_POZ_KART bear the constraint's name. Later
// tests count on two rows in each table.
QString PlanSchema()
{
    return QStringLiteral(R"(
CREATE TABLE KARTOTEKA (ID INTEGER NOT NULL, NAZWA VARCHAR(20),
  CONSTRAINT PK_KARTOTEKA PRIMARY KEY (ID) USING INDEX IX_KARTOTEKA_ID);
CREATE TABLE POZ (ID INTEGER NOT NULL, ID_KART INTEGER,
  CONSTRAINT PK_POZ PRIMARY KEY (ID),
  CONSTRAINT FK_POZ_KART FOREIGN KEY (ID_KART) REFERENCES KARTOTEKA (ID));
INSERT INTO KARTOTEKA VALUES (1, 'jeden');
INSERT INTO KARTOTEKA VALUES (2, 'dwa');
INSERT INTO POZ VALUES (10, 1);
INSERT INTO POZ VALUES (11, 2);
GRANT ALL ON KARTOTEKA TO PUBLIC;
GRANT ALL ON POZ TO PUBLIC;
)");
}

// A location file that names the loopback server and the folder of the test database.
QString WriteLocation(const vhtest::TempDir& dir, const vhtest::TempFirebirdDatabase& database)
{
    // The file lies in the caller's folder, so the TempDir must be kept as long as the returned
    // path is in use.
    const QString path = QDir(dir.Path()).filePath(QStringLiteral("baza.set"));
    TLokalizacjaBazyFile location(path);
    location.SetRemoteSerwer(true);
    location.SetSerwerName(KServer);
    location.SetProtocolName(npTCP);
    // Only the folder and the extension are stored. The database name is supplied later through
    // SetNazwaBazy.
    location.SetDatabaseDir(QFileInfo(database.FilePath()).absolutePath());
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
    return path;
}

class ServerTest : public ::testing::Test {
protected:
    void Connect(TvhDatabase& database, const vhtest::TempFirebirdDatabase& file)
    {
        vhdbtest::Locate(database, file, KServer);
        database.SetConnected(true);
    }
};

TEST_F(ServerTest, PlanConstraintNamesBecomeIndexNames)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    TvhDatabase database;
    Connect(database, *file);
    struct Case {
        QString Plan;
        QString Expected;
    };
    // Blanks beside brackets and commas go even where no name changes: "K NATURAL , P NATURAL )"
    // becomes "K NATURAL,P NATURAL)". In the second case both names are looked up, but PK_POZ maps
    // to itself.
    const QList<Case> cases = {
        {QStringLiteral("PLAN JOIN (K INDEX ( PK_KARTOTEKA ), P INDEX (FK_POZ_KART))"),
         QStringLiteral("PLAN JOIN (K INDEX (IX_KARTOTEKA_ID),P INDEX (FK_POZ_KART))")},
        {QStringLiteral("PLAN (K INDEX (PK_KARTOTEKA, PK_POZ))"), QStringLiteral("PLAN (K INDEX (IX_KARTOTEKA_ID,PK_POZ))")},
        {QStringLiteral("PLAN (K NATURAL , P NATURAL )"), QStringLiteral("PLAN (K NATURAL,P NATURAL)")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(database.PreProcPlan(c.Plan), c.Expected) << c.Plan.toStdString();
}

TEST_F(ServerTest, SingleConstraintNamesAndTheListsLifetime)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    TvhDatabase database;
    Connect(database, *file);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    TSqlPlanPreProc preProc(transaction);
    EXPECT_FALSE(preProc.Active());
    preProc.Open();
    EXPECT_TRUE(preProc.Active());
    // The schema has no constraint of this name, yet the RDB$ name comes back unchanged, whereas
    // the unknown PK_NOWA below is dropped from the plan.
    EXPECT_EQ(preProc.ConstraintToKey(QStringLiteral("RDB$PRIMARY5")), QStringLiteral("RDB$PRIMARY5"));
    EXPECT_EQ(preProc.ConstraintToKey(QStringLiteral("PK_KARTOTEKA")), QStringLiteral("IX_KARTOTEKA_ID"));
    EXPECT_EQ(preProc.ConstraintToKey(QStringLiteral("FK_POZ_KART")), QStringLiteral("FK_POZ_KART"));
    preProc.Close();
    EXPECT_FALSE(preProc.Active());

    // A reconnection reads the list again.
    EXPECT_EQ(database.PreProcPlan(QStringLiteral("(PK_NOWA)")), QStringLiteral("()"));
    // The list was read before this table exists, and the table is made over another connection,
    // so only reading the list again can bring PK_NOWA in.
    file->Execute(QStringLiteral("CREATE TABLE NOWA (ID INTEGER NOT NULL, CONSTRAINT PK_NOWA PRIMARY KEY (ID) USING INDEX IX_NOWA);"));
    database.SetConnected(false);
    database.SetConnected(true);
    EXPECT_EQ(database.PreProcPlan(QStringLiteral("(PK_NOWA)")), QStringLiteral("(IX_NOWA)"));
}

TEST_F(ServerTest, TheQueryRunsWithTheRewrittenPlan)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    TvhDatabase database;
    Connect(database, *file);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    TvhQuery query;
    query.SetDatabase(&database);
    query.SetTransaction(&transaction);
    query.SqlSet(QStringLiteral("K.ID"), QStringLiteral("KARTOTEKA K"), QStringLiteral("K.ID > 0"), QString(), QString(),
                 QStringLiteral("K.ID"), QString(), QString(), QStringLiteral("(K ORDER PK_KARTOTEKA)"));
    // The name after ORDER is returned as it was given, while the INDEX list set next is rewritten
    // as soon as it is assigned.
    EXPECT_EQ(query.SqlPlan(), QStringLiteral("(K ORDER PK_KARTOTEKA)"));
    query.SetSqlPlan(QStringLiteral("(K INDEX ( PK_KARTOTEKA ))"));
    EXPECT_EQ(query.SqlPlan(), QStringLiteral("(K INDEX (IX_KARTOTEKA_ID))"));
    // A plan must name real indexes, so the server would refuse PK_KARTOTEKA here; opening the
    // query proves the replacement is right.
    ASSERT_TRUE(query.vhOpen(QStringLiteral("-a-e"))) << query.LastErrorStr().toStdString() << query.TextSQL().toStdString();
    EXPECT_EQ(query.vhRecordCount(QString()), 2);
}

TEST_F(ServerTest, ConstraintsAddedLaterAreSeenAfterARefresh)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    TvhDatabase database;
    Connect(database, *file);
    // Makes sure the list has been read before NOWA is created; otherwise the new constraint would
    // already be in it.
    EXPECT_EQ(database.PreProcPlan(QStringLiteral("(PK_POZ)")), QStringLiteral("(PK_POZ)"));
    file->Execute(QStringLiteral("CREATE TABLE NOWA (ID INTEGER NOT NULL, CONSTRAINT PK_NOWA PRIMARY KEY (ID) USING INDEX IX_NOWA);"));
    EXPECT_EQ(database.PreProcPlan(QStringLiteral("(PK_NOWA)")), QStringLiteral("()"));
    // Does without a disconnect what closing and reopening the connection does in the test above.
    database.RefreshPreProcInfo();
    EXPECT_EQ(database.PreProcPlan(QStringLiteral("(PK_NOWA)")), QStringLiteral("(IX_NOWA)"));
}

TEST_F(ServerTest, ServerVersionAndFoldersComeFromTheServices)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    vhtest::TempDir dir;
    const QString location = WriteLocation(dir, *file);
    TvhSerwerInfo info(true, location);
    info.vhFetchAll(true);
    ASSERT_TRUE(info.Fetched());
    EXPECT_TRUE(info.Version().contains(QStringLiteral("3.0"))) << info.Version().toStdString();
    EXPECT_FALSE(info.Implementation().isEmpty());
    // The server's folders are told to SYSDBA only; the test's login is not.
    info.vhFetchAll(false);
    // Holds for either kind of login: the fetch counts as done exactly when the folders came back.
    EXPECT_EQ(info.Fetched(), !info.Config().BaseLocation.isEmpty());
    QString version;
    QString implementation;
    ReadServerVersion(version, implementation, location);
    // Compared after the second fetch, so the version must also have survived a fetch that was
    // refused the folders.
    EXPECT_EQ(version, info.Version());
}

TEST_F(ServerTest, AWrongPasswordIsAbsorbedByFetchAll)
{
    // The Firebird client takes the password from this variable when none is given. The wrong one
    // applies only while the guard lives.
    vhtest::TEnvGuard password("ISC_PASSWORD", "not-the-password");
    TvhSerwerInfo info(false);
    info.SetRemoteSerwer(true);
    info.SetSerwerName(KServer);
    info.vhFetchAll(true);
    // The refused login leaves no exception, so Fetched() is the only sign of failure a caller
    // gets.
    EXPECT_FALSE(info.Fetched());
    EXPECT_TRUE(info.Version().isEmpty());
}

// Reads a header value of the database through a new connection.
QString ReadOne(const vhtest::TempFirebirdDatabase& file, const QString& select)
{
    // The monitoring tables keep one snapshot per transaction, so a fresh transaction is needed to
    // see a changed value. Both objects are local, so no connection of this function is left open
    // when the next service call runs.
    TvhDatabase database;
    vhdbtest::Locate(database, file, KServer);
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    return transaction.PodajzQuery(select, QStringLiteral("MON$DATABASE"), QString()).AsString().trimmed();
}

TEST_F(ServerTest, ConfigurationServiceChangesTheDatabase)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    vhtest::TempDir dir;
    TvhConfigDb config(WriteLocation(dir, *file));
    // Only the last extension is cut off. The path is then put together from the stored folder,
    // this name and ".fdb", and must match the real file.
    config.SetNazwaBazy(QFileInfo(file->FilePath()).completeBaseName());
    EXPECT_EQ(config.DatabasePath(), file->FilePath());

    config.VhSetSweepInterval(12345);
    EXPECT_EQ(ReadOne(*file, QStringLiteral("MON$SWEEP_INTERVAL")), QStringLiteral("12345"));
    // Switched off and on again, so at least one of the two checks cannot pass on the initial
    // setting.
    config.VhSetForcedWrites(false);
    EXPECT_EQ(ReadOne(*file, QStringLiteral("MON$FORCED_WRITES")), QStringLiteral("0"));
    config.VhSetForcedWrites(true);
    EXPECT_EQ(ReadOne(*file, QStringLiteral("MON$FORCED_WRITES")), QStringLiteral("1"));

    // The owner may still attach to a database shut down for new attachments.
    config.VhShutdownDatabase(0);
    // Firebird reports 0 for online and 1 for the shutdown mode that still admits the owner and
    // SYSDBA.
    EXPECT_EQ(ReadOne(*file, QStringLiteral("MON$SHUTDOWN_MODE")), QStringLiteral("1"));
    config.VhBringDatabaseOnline();
    EXPECT_EQ(ReadOne(*file, QStringLiteral("MON$SHUTDOWN_MODE")), QStringLiteral("0"));
}

TEST_F(ServerTest, AMissingDatabaseRaisesTheServiceError)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    vhtest::TempDir dir;
    TvhConfigDb config(WriteLocation(dir, *file));
    // Setting an unknown name raises nothing; the error comes with the first service call and,
    // unlike in vhFetchAll, reaches the caller.
    config.SetNazwaBazy(QStringLiteral("NIE_MA_TAKIEJ"));
    EXPECT_THROW(config.VhSetSweepInterval(1), EFbError);
}

TEST_F(ServerTest, ABackupThroughTheServicesRestoresWithGbak)
{
    VH_FIREBIRD_SERVER_DATABASE(file, PlanSchema());
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    // The two volumes are KOPIA.gbk and KOPIAK.gbkK.
    const QString volume1 = QDir(folder).filePath(BackupFileName(1, 2, QStringLiteral("KOPIA")) + BackupFileExt(1, 2));
    const QString volume2 = QDir(folder).filePath(BackupFileName(2, 2, QStringLiteral("KOPIA")) + BackupFileExt(2, 2));
    TFbServices services;
    services.SetServerName(KServer);
    services.SetUserName(GetDbUserName());
    services.Attach();
    services.Sweep(file->FilePath());
    // There is one size for two volumes: 4096 * 4 = 16384 limits the first, and the last takes
    // whatever remains.
    services.Backup(file->FilePath(), {volume1, volume2}, {4096 * 4});
    services.Detach();
    // The server process writes the volumes, so this check needs the server to run on the same
    // machine as the test.
    ASSERT_TRUE(QFileInfo::exists(volume1));
    ASSERT_TRUE(QFileInfo::exists(volume2));

    vhtest::TempDir restoreDir;
    const QString restored = QDir(restoreDir.Path()).filePath(QStringLiteral("restored.fdb"));
    // gbak needs the volumes in the order they were written. The switch -c refuses an existing
    // target, hence the new folder.
    const vhtest::TToolResult gbak =
        vhtest::RunTool(QStringLiteral("gbak"), {QStringLiteral("-c"), volume1, volume2, restored});
    ASSERT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();

    TvhDatabase database;
    // A path without a server name, so the restored file is opened without going through KServer.
    database.SetDatabaseName(restored);
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    EXPECT_EQ(transaction.PodajzQuery(QStringLiteral("COUNT(*)"), QStringLiteral("POZ"), QString()).AsInteger(), 2);
}

TEST(BibIBServerTest, BackupVolumeNames)
{
    struct Case {
        int N;
        int Count;
        QString Name;
        QString Ext;
    };
    // The first volume has no suffix, even when it is the only one; the last of several ends in K;
    // those between carry the number less one. Volume 2 is therefore KOPIA1 out of three but
    // KOPIAK out of two. Numbers outside 1 to Count give empty names.
    const QList<Case> cases = {
        {1, 1, QStringLiteral("KOPIA"), QStringLiteral(".gbk")},   {1, 3, QStringLiteral("KOPIA"), QStringLiteral(".gbk")},
        {2, 3, QStringLiteral("KOPIA1"), QStringLiteral(".gbk1")}, {3, 3, QStringLiteral("KOPIAK"), QStringLiteral(".gbkK")},
        {2, 2, QStringLiteral("KOPIAK"), QStringLiteral(".gbkK")}, {0, 3, QString(), QString()},
        {4, 3, QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupFileName(c.N, c.Count, QStringLiteral("KOPIA")), c.Name) << c.N << "/" << c.Count;
        EXPECT_EQ(BackupFileExt(c.N, c.Count), c.Ext) << c.N << "/" << c.Count;
    }
}

TEST(BibIBServerTest, ExternalDocumentsDatabaseName)
{
    // The name is filled with underscores to nine characters before DD: FIRMA gets four and F1.gdb
    // three. FIRMA0001 already has nine and still gets one. A path loses its folder, while its
    // extension stays in the name and is added once more at the end.
    EXPECT_EQ(DokZewDatabaseFileName(QStringLiteral("FIRMA")), QStringLiteral("FIRMA____DD"));
    EXPECT_EQ(DokZewDatabaseFileName(QStringLiteral("/bazy/F1.gdb")), QStringLiteral("F1.gdb___DD.gdb"));
    EXPECT_EQ(DokZewDatabaseFileName(QStringLiteral("FIRMA0001")), QStringLiteral("FIRMA0001_DD"));
}

TEST(BibIBServerTest, TheLocalServerIsFoundAndNotStarted)
{
    QString dir;
    ASSERT_TRUE(FindFbServerDir(dir, false, false));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("firebird.conf"))));
    // Firebird's root folder is taken from this variable, so the invented path leaves
    // StartFbServer nothing to start.
    vhtest::TEnvGuard noServer("FIREBIRD", "/nie/ma/takiego");
    EXPECT_FALSE(StartFbServer());
}

TEST(BibIBServerTest, TheRunningServerAnswersOnItsPort)
{
    // A port nothing listens on has no server, whatever the access; embedded access needs none.
    const QString zamkniety = QStringLiteral("127.0.0.1/%1").arg(vhtest::ClosedPort());
    EXPECT_FALSE(IsDbServerRunning(zamkniety));
    // The first argument says whether access is remote: the same closed port counts as a missing
    // server with true and does not matter with false.
    EXPECT_TRUE(SerwerNieUruchomiony(true, npTCP, zamkniety));
    EXPECT_FALSE(SerwerNieUruchomiony(false, npTCP, zamkniety));
    QString whyNot;
    // Placed after the closed-port checks, which thus run on every machine. Without a login the
    // rest is skipped locally, but in CI it runs anyway, so an absent server shows as a failure.
    if (!vhtest::LoadServerLogin(whyNot) && !vhtest::InCI())
        GTEST_SKIP() << whyNot.toStdString();
    // The first name has no port and must be found on the default one.
    for (const char* serwer : {"127.0.0.1", "127.0.0.1/3050", "localhost/3050"})
        EXPECT_TRUE(IsDbServerRunning(QLatin1String(serwer))) << serwer;
    EXPECT_FALSE(SerwerNieUruchomiony(true, npTCP, QStringLiteral("127.0.0.1")));
}

} // namespace

namespace {

TEST_F(ServerTest, ThePlatformOfTheDatabaseIsRecordedAndChecked)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QStringLiteral(R"(
CREATE TABLE PLATFORMA (SERVERVERSION VARCHAR(100), SERVERIMPLEMENTATION VARCHAR(100), ZAPISANO INTEGER);
GRANT ALL ON PLATFORMA TO PUBLIC;
)"));
    TvhDatabase database;
    Connect(database, *file);
    // Makes a platform mismatch arrive as an exception, which the catch at the end depends on.
    database.SetInfoError(Global::ieException);
    QString version;
    QString implementation;
    // Starts as true, so the check below passes only if the call itself clears it.
    bool servicesDontWork = true;
    database.GetSerwerInfoVersionFromDBProperties(version, implementation, servicesDontWork);
    EXPECT_FALSE(servicesDontWork);
    EXPECT_TRUE(database.IsServerGreaterThanFB1_5_2());

    // An empty table gets the present platform.
    EXPECT_TRUE(database.CheckSerwerToDatabasePlatform());
    // Reads back what the check has just written, to compare it with the version and
    // implementation obtained above.
    QString stored;
    QString storedImplementation;
    database.GetPlatformaBazy(stored, storedImplementation, true);
    EXPECT_EQ(stored, version);
    EXPECT_EQ(storedImplementation, implementation);

    // Changes the row that the first check stored. The doubled quote is SQL escaping, so the
    // stored value is x'y, and the message must show it in that form.
    file->Execute(QStringLiteral("UPDATE PLATFORMA SET SERVERVERSION = 'WI-V3.0.1', SERVERIMPLEMENTATION = 'x''y';"));
    try {
        database.CheckSerwerToDatabasePlatform();
        ADD_FAILURE() << "another platform was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("była uruchamiana na innej platformie serwerowej")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("WI-V3.0.1 - x'y")));
    }
}

} // namespace
