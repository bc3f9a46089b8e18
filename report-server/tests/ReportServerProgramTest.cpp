/*
 * Runs the built report server as a separate process in a temporary installation and judges it
 * from outside by exit code, log and error output. A test creates its databases, copies them into
 * a TInstallation, writes the settings and only then calls Run(), since the program reads all of
 * these itself. ExpectLog then compares the complete log, in order, with the expected texts and
 * the kind of time stamp. That kind shows whether an entry was written while a database
 * transaction was active, so it also tells where in a connection the program was.
 */
#include "ExecuteRaportTestSchema.h"
#include "ReportServerTestSupport.h"
#include "report-server/tests/ExecuteRaportTestInstallation.h"

#include "foundation/mail/VersionInfo.h"
#include "report-server/uPassResult.h"
#include "report-server/uServerFiles.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The identifiers get the numbers 1, 2, 3 in list order. Reading is granted to PUBLIC so that a
// login other than the table's owner can see the list. The names go into the SQL text unescaped
// and must not contain an apostrophe.
QString SystemDdl(const QStringList& identifiers)
{
    QString ddl = QStringLiteral("CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, IDENTYFIKATOR VARCHAR(40) NOT NULL);\n"
                                 "GRANT SELECT ON FIRMA TO PUBLIC;\n");
    for (int i = 0; i < identifiers.size(); ++i)
        ddl += QStringLiteral("INSERT INTO FIRMA (ID_FIRMA, IDENTYFIKATOR) VALUES (%1, '%2');\n").arg(i + 1).arg(identifiers[i]);
    return ddl;
}

// A company database of this build's version with an empty job queue.
const QString CompanyDdl = rstest::ReportServerSchema(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")).toInt());

// The full set of rights, from which the users below take away the bits they do not want.
const QFileDevice::Permissions Everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A folder laid out like an installation: the program with its libraries, "BAZA" and "SHARED". The
// database server may reach it, so it is open to every user.
class TInstallation {
public:
    TInstallation()
    {
        // Others may enter and read the program folder but not write to it. BAZA is opened
        // completely below, because a database server running under another user may need to write
        // there.
        QFile::setPermissions(FRoot.Path(), Everyone & ~(QFileDevice::WriteGroup | QFileDevice::WriteOther));
        QDir root(FRoot.Path());
        root.mkpath(QStringLiteral("BAZA"));
        root.mkpath(QStringLiteral("SHARED"));
        QFile::setPermissions(Baza(), Everyone);
        const QDir bin(ServerFiles::ExecutableDir());
        // Copied: the program finds its settings and log beside its own file, not beside a link.
        QFile::copy(bin.filePath(QStringLiteral("TalvoRBApi")), Program());
        // Links are enough for the libraries and spare copying them; the program finds them in its
        // own folder.
        for (const QString& library : bin.entryList({QStringLiteral("*.so")}, QDir::Files))
            QFile::link(bin.filePath(library), root.filePath(library));
    }

    QString Path() const { return FRoot.Path(); }
    QString Program() const { return FRoot.File(QStringLiteral("TalvoRBApi")); }
    QString Baza() const { return FRoot.File(QStringLiteral("BAZA")); }
    QString Baza(const QString& name) const { return FRoot.File(QStringLiteral("BAZA/") + name); }
    QString LogFile() const { return FRoot.File(QStringLiteral("TalvoRBApi.log")); }

    // The database is copied, so one source can serve under several names and the program never
    // touches the original. Everyone may read and write the copy, as the server process may belong
    // to another user; only the execute bits are removed.
    void AddDatabase(const QString& name, const vhtest::TempFirebirdDatabase& database) const
    {
        ASSERT_TRUE(QFile::copy(database.FilePath(), Baza(name)));
        QFile::setPermissions(Baza(name), Everyone & ~(QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    }
    // Callers pass only the keys, each ending in CR LF. Keys left out take their defaults, so the
    // database and shared folders are those beside the copied program.
    void WriteSettings(const QString& lines) const
    {
        FRoot.Write(QStringLiteral("TalvoRBApi.set"), (QStringLiteral("[MAIN]\r\n") + lines).toUtf8());
    }

    // Runs the program as cron would: no display, nothing chosen for Qt.
    int Run()
    {
        QProcess process;
        process.setProcessEnvironment(rstest::CronEnvironment(FRoot.File(QStringLiteral("config"))));
        process.setWorkingDirectory(FRoot.Path());
        process.start(Program(), {});
        // A program that hangs is stopped after 60 seconds, so it fails one test and does not
        // block the whole run. The second wait lets the killed process end before its QProcess
        // object is destroyed.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "TalvoRBApi did not end";
        }
        FStderr = QString::fromUtf8(process.readAllStandardError());
        // A crash or kill gives -1, a value that a normal exit cannot return on Linux. Tests that
        // only ask for a code other than zero would accept it, so they depend on the log ending
        // with "Stop" as well.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    const QString& Stderr() const { return FStderr; }

    QStringList Entries() const { return rstest::LogEntries(LogFile()); }

private:
    vhtest::TempDir FRoot;
    QString FStderr;
};

// Local is the time of this machine. Server is the database server's time, which the log uses
// while its transaction is active.
enum TStamp { Local, Server };

// The entries must be exactly these texts (a prefix for the failures, whose message follows) with these stamps.
void ExpectLog(const QStringList& entries, const QList<QPair<TStamp, QString>>& expected)
{
    // The count is asserted first because the loop reads entries by the index of the expected
    // list; a shorter log would otherwise be read past its end.
    ASSERT_EQ(entries.size(), expected.size()) << entries.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        const QRegularExpression& stamp = expected[i].first == Local ? rstest::LocalStamp() : rstest::ServerStamp();
        EXPECT_TRUE(stamp.match(entries[i]).hasMatch());
        const QString text = rstest::EntryText(entries[i]);
        // A trailing space in the expected text marks it as a prefix. "Błąd połączenia: " with the
        // path and a space thus matches whatever message follows, while "Stop" has to match
        // completely.
        if (expected[i].second.endsWith(u' '))
            EXPECT_TRUE(text.startsWith(expected[i].second));
        else
            EXPECT_EQ(text, expected[i].second);
    }
}

// Every program of the build carries the same version block, this test program too.
QString Start() { return QStringLiteral("Start    wersja: ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")); }

} // namespace

TEST(ReportServerProgramTest, OnePassOverTheCompanyListConnectsAndDisconnectsEachExistingDatabase)
{
    // The list gives names, not files: FIRMA01 gets the default extension, and BRAK.fdb has its
    // own replaced, so the program looks for BRAK.gdb. The missing one stands in the middle to
    // show that the pass goes on to FIRMA02 after a failure.
    const vhtest::TempFirebirdDatabase system(SystemDdl({"FIRMA01", "BRAK.fdb", "FIRMA02"}));
    const vhtest::TempFirebirdDatabase company(CompanyDdl);
    TInstallation installation;
    installation.AddDatabase(QStringLiteral("systemvh.gdb"), system);
    installation.AddDatabase(QStringLiteral("FIRMA01.gdb"), company);
    installation.AddDatabase(QStringLiteral("FIRMA02.gdb"), company);
    installation.WriteSettings(QStringLiteral("REMOTE=0\r\n"));

    // The later success with FIRMA02 must not hide the earlier failure, so the pass still ends
    // with the Database code.
    EXPECT_EQ(installation.Run(), static_cast<int>(TExitCode::Database)) << "BRAK could not be connected" << installation.Stderr().toStdString();
    const QString firma01 = installation.Baza(QStringLiteral("FIRMA01.gdb"));
    const QString firma02 = installation.Baza(QStringLiteral("FIRMA02.gdb"));
    // Connecting and disconnecting are both logged while the transaction is active and carry the
    // server's time. The failed connection has no transaction, so its entry falls back to local
    // time.
    ExpectLog(installation.Entries(), {
                                          {Local, Start()},
                                          {Server, QStringLiteral("Połączono: ") + firma01},
                                          {Server, QStringLiteral("Rozłączono: ") + firma01},
                                          {Local, QStringLiteral("Błąd połączenia: ") + installation.Baza(QStringLiteral("BRAK.gdb")) + u' '},
                                          {Server, QStringLiteral("Połączono: ") + firma02},
                                          {Server, QStringLiteral("Rozłączono: ") + firma02},
                                          {Local, QStringLiteral("Stop")},
                                      });
    // The second, UTF-8 connection reached each existing company database.
    EXPECT_FALSE(installation.Stderr().contains(QStringLiteral("Błąd połączenia z bazą danych"))) << installation.Stderr().toStdString();
}

// A readable list without companies is a normal pass and not an error: the exit code is 0 and
// nothing stands between Start and Stop.
TEST(ReportServerProgramTest, AnEmptyCompanyListConnectsNothing)
{
    const vhtest::TempFirebirdDatabase system(SystemDdl({}));
    TInstallation installation;
    installation.AddDatabase(QStringLiteral("systemvh.gdb"), system);
    installation.WriteSettings(QStringLiteral("REMOTE=0\r\n"));
    EXPECT_EQ(installation.Run(), 0);
    ExpectLog(installation.Entries(), {{Local, Start()}, {Local, QStringLiteral("Stop")}});
}

// No systemvh.gdb is added, so reading the company list must fail. The pass still ends in order,
// with the Stop entry after the error.
TEST(ReportServerProgramTest, ACompanyListThatCannotBeReadIsLoggedAndEndsWithAnErrorCode)
{
    TInstallation installation;
    installation.WriteSettings(QStringLiteral("REMOTE=0\r\n"));
    EXPECT_NE(installation.Run(), 0);
    ExpectLog(installation.Entries(), {{Local, Start()},
                                       {Local, QStringLiteral("Błąd (PobierzListeBaz()) ")},
                                       {Local, QStringLiteral("Stop")}});
}

TEST(ReportServerProgramTest, OneNamedDatabaseReplacesTheCompanyList)
{
    const vhtest::TempFirebirdDatabase company(CompanyDdl);
    TInstallation installation;
    // No system database at all: FIRMA is never read.
    installation.AddDatabase(QStringLiteral("FIRMA01.fdb"), company);
    // The configured extension wins over the one in the name: FIRMA01.gdb with .fdb leads to
    // FIRMA01.fdb, the only database in the folder. Exit code 0 also proves that the absent system
    // database was not needed.
    installation.WriteSettings(QStringLiteral("REMOTE=0\r\nDATABASE_FILENAME=FIRMA01.gdb\r\nDATABASE_FILE_EXT=.fdb\r\n"));
    EXPECT_EQ(installation.Run(), 0);
    const QString firma01 = installation.Baza(QStringLiteral("FIRMA01.fdb"));
    ExpectLog(installation.Entries(), {{Local, Start()},
                                       {Server, QStringLiteral("Połączono: ") + firma01},
                                       {Server, QStringLiteral("Rozłączono: ") + firma01},
                                       {Local, QStringLiteral("Stop")}});
}

// The database exists and FIRMA01 receives its extension, so the absent folder alone makes the
// program skip it. This counts as a Database failure for the exit code, although no connection was
// tried.
TEST(ReportServerProgramTest, AMissingSharedFolderSkipsTheDatabase)
{
    const vhtest::TempFirebirdDatabase company(CompanyDdl);
    TInstallation installation;
    installation.AddDatabase(QStringLiteral("FIRMA01.gdb"), company);
    const QString shared = installation.Path() + QStringLiteral("/NIE_MA");
    installation.WriteSettings(QStringLiteral("REMOTE=0\r\nDATABASE_FILENAME=FIRMA01\r\nSHARED_DIR=%1\r\n").arg(shared));
    EXPECT_EQ(installation.Run(), static_cast<int>(TExitCode::Database));
    ExpectLog(installation.Entries(), {{Local, Start()},
                                       {Local, QStringLiteral("Brak katalogu SHARED: ") + shared},
                                       {Local, QStringLiteral("Stop")}});
}

TEST(ReportServerProgramTest, UnreadableSettingsEndThePass)
{
    TInstallation installation;
    // The hour 24 is out of range, which makes the load fail. There is no system database either,
    // yet no entry about the company list follows, so the pass stops at the settings. The CR in
    // the message stays inside one entry, because entries end with CR LF.
    installation.WriteSettings(QStringLiteral("REMOTE=0\r\nINTERVAL_TIME=24.00\r\n"));
    EXPECT_NE(installation.Run(), 0);
    ExpectLog(installation.Entries(), {{Local, Start()},
                                       {Local, QStringLiteral("Błąd czytania pliku ustawień.\rNieprawidłowa wartość INTERVAL_TIME: 24.00")},
                                       {Local, QStringLiteral("Stop")}});
}

TEST(ReportServerProgramTest, ThePassOverTcpToTheLoopbackServer)
{
    VH_FIREBIRD_SERVER_DATABASE(system, SystemDdl({"FIRMA01", "BRAK"}));
    VH_FIREBIRD_SERVER_DATABASE(company, CompanyDdl);
    TInstallation installation;
    installation.AddDatabase(QStringLiteral("systemvh.gdb"), *system);
    installation.AddDatabase(QStringLiteral("FIRMA01.gdb"), *company);
    installation.WriteSettings(QStringLiteral("REMOTE=1\r\nSERWER_NAME=127.0.0.1\r\nPROTOCOL_NAME=0\r\n"));

    EXPECT_EQ(installation.Run(), static_cast<int>(TExitCode::Database)) << installation.Stderr().toStdString();
    const QString firma01 = QStringLiteral("127.0.0.1:") + installation.Baza(QStringLiteral("FIRMA01.gdb"));
    ExpectLog(installation.Entries(), {
                                          {Local, Start()},
                                          {Server, QStringLiteral("Połączono: ") + firma01},
                                          {Server, QStringLiteral("Rozłączono: ") + firma01},
                                          {Local, QStringLiteral("Błąd połączenia: 127.0.0.1:") + installation.Baza(QStringLiteral("BRAK.gdb")) + u' '},
                                          {Local, QStringLiteral("Stop")},
                                      });
    // This message would come from the second connection to a company database; its absence shows
    // that this one also got through over TCP.
    EXPECT_FALSE(installation.Stderr().contains(QStringLiteral("Błąd połączenia z bazą danych"))) << installation.Stderr().toStdString();
    QFile log(installation.LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The raw bytes of the whole log are searched, so the password would be found in the text of
    // the failed connection just as in a normal entry.
    EXPECT_FALSE(log.readAll().contains(qgetenv("ISC_PASSWORD")));
}
