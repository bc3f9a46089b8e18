/*
 * Checks the report server's building blocks one at a time: settings, log, recipient check, exit
 * code, pass lock, database connector, file name helpers and main window. The settings tests write
 * a uniquely named file beside the test program, load it and compare the getters or the resulting
 * log entries. ConnectorTest builds on the same fixture, so its connections run from the settings
 * file through the shared folder check to a real Firebird database and the log. Logs are read back
 * from disk, split into entries and stripped of their time stamp. The window tests use the log
 * beside the executable, so they count its earlier entries or remove it only if it was absent
 * before.
 */
#include "ReportServerTestSupport.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/StringList.h"
#include "report-server/oMainApi.h"
#include "report-server/uConnectToDataBase.h"
#include "report-server/uExecuteRaport.h"
#include "report-server/uLogRaport.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uPassLock.h"
#include "report-server/uPassResult.h"
#include "report-server/uServerFiles.h"
#include "testing/FirebirdFixture.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// WriteSettings spells this section name out in its own header, so the two must stay the same or
// the keys would be looked up in the wrong section.
const QString Section = QStringLiteral("MAIN");

// The name is appended without a separator, so this relies on ExecutableDir() ending in one.
QString BesideExecutable(const QString& name) { return ServerFiles::ExecutableDir() + name; }

// A settings file of its own beside the test program (the settings always live there) and a registry
// of its own.
class SettingsTest : public ::testing::Test {
protected:
    // The UUID in the name keeps test programs that run at the same time from sharing a settings
    // file, since they all write into the one executable folder.
    SettingsTest()
        : FName(QStringLiteral("rs-test-%1.set").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))),
          FConfigHome("XDG_CONFIG_HOME", QFile::encodeName(FConfig.Path()))
    {
    }
    // This also runs after a failed assertion, so no settings file stays beside the program. It
    // removes files only: a test that puts a folder at Path() has to remove that itself.
    ~SettingsTest() override { QFile::remove(Path()); }

    QString Path() const { return BesideExecutable(FName); }
    // Truncation makes each call replace the whole file, so a test can change its settings
    // halfway. The bytes go out unconverted and the caller supplies the line ends. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    void WriteSettings(const QByteArray& lines) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[MAIN]\r\n" + lines);
    }

    // Members are built in this order whatever the constructor lists. FConfigHome takes its value
    // from FConfig.Path(), so FConfig has to be declared before it, and it is destroyed before the
    // folder it points to.
    QString FName;
    vhtest::TempDir FConfig;
    rstest::TEnvGuard FConfigHome;
};

// Load() finds no file and has to create one. The first object is gone before the file is
// examined, and a second object then reads it, so both the written text and its interpretation are
// checked.
TEST_F(SettingsTest, FirstStartWritesTheCompleteFileWithItsDefaultsForTheOwnerOnly)
{
    {
        TOdczytajBazaSet settings(FName);
        EXPECT_EQ(settings.FileName(), FName);
        EXPECT_EQ(settings.Dir(), ServerFiles::ExecutableDir());
        settings.Load();
    }
    ASSERT_TRUE(QFile::exists(Path()));
    // Masking keeps only the read and write bits of group and others, so the owner's bits,
    // whatever they are, do not matter.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(Path()) & others, QFileDevice::Permissions());

    // absolutePath() drops a trailing separator, so "/BAZA" and "/SHARED" can be added with
    // exactly one slash.
    const QString exeDir = QDir(ServerFiles::ExecutableDir()).absolutePath();
    // The order matters as well as the content: keys are compared by index with the order in which
    // the file lists them. A new setting must be entered here at its place in the file.
    const QList<QPair<QString, QString>> expected = {
        {"REMOTE", "1"},
        {"SERWER_NAME", "localhost"},
        {"PROTOCOL_NAME", "0"},
        {"DATABASE_DIR", exeDir + "/BAZA"},
        {"SHARED_DIR", exeDir + "/SHARED"},
        {"DATABASE_FILE_EXT", ".gdb"},
        {"DATABASE_FILENAME", ""},
        {"MAIL_HOST", ""},
        {"MAIL_LOGIN", ""},
        {"MAIL_PASSWORD", ""},
        {"MAIL_FROMADRES", ""},
        {"INTERVAL_TIME", ""},
        {"TYP_EKSPORTU", "0"},
        {"MAIL_PORT", "25"},
        {"MAIL_NOT_USE_SEND_DLL", "0"},
        {"MAIL_CONNECT_TIMEOUT", "30"},
        {"MAIL_RESPONSE_TIMEOUT", "60"},
        {"DEBUG_LEVEL", "0"},
        {"RODZAJ_PLIKU", "PDF"},
        {"AUTORYZACJA_SERWERA", "TAK"},
        {"UZYWAJ_SSL", "NIE"},
    };
    // The file is read with TIniFile directly rather than through the settings class, so a mistake
    // made in both writing and reading cannot cancel itself out. The fallback "?" tells a key that
    // is missing from one stored with an empty value.
    const TIniFile ini(Path());
    TStringList keys;
    ini.ReadSection(Section, keys);
    ASSERT_EQ(keys.Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(keys.Strings(i), expected[i].first);
        EXPECT_EQ(ini.ReadString(Section, expected[i].first, QStringLiteral("?")), expected[i].second) << expected[i].first.toStdString();
    }

    // Several getters translate the stored text: MAIL_NOT_USE_SEND_DLL=0 comes back inverted as
    // UseDllSendEMail() true, TAK as true, NIE as false, PDF as etPDF and protocol 0 as npTCP.
    TOdczytajBazaSet again(FName);
    again.Load();
    EXPECT_TRUE(again.RemoteSerwer());
    EXPECT_EQ(again.SerwerName(), QStringLiteral("localhost"));
    EXPECT_EQ(again.ProtocolName(), npTCP);
    EXPECT_EQ(again.DatabaseDir(), exeDir + "/BAZA");
    EXPECT_EQ(again.SharedDir(), exeDir + "/SHARED");
    EXPECT_EQ(again.DatabaseFileExt(), QStringLiteral(".gdb"));
    EXPECT_EQ(again.MailPort(), QStringLiteral("25"));
    EXPECT_EQ(again.TypEksportu(), QStringLiteral("0"));
    EXPECT_TRUE(again.UseDllSendEMail());
    EXPECT_EQ(again.RodzajPliku(), etPDF);
    EXPECT_TRUE(again.Autoryzacja());
    EXPECT_FALSE(again.UseSSL());
    EXPECT_EQ(again.DebugLevel(), 0);
    EXPECT_EQ(again.MailConnectTimeout(), 30);
    EXPECT_EQ(again.MailResponseTimeout(), 60);
}

// One settings line and the check run on the object loaded from it. The line also serves as the
// trace text that identifies a failing case.
struct TValueCase {
    const char* Line;
    std::function<void(const TOdczytajBazaSet&)> Check;
};

// Each file holds a single key, so the value under test cannot be influenced by another line.
TEST_F(SettingsTest, ValuesFollowTheRulesOfTheirKeys)
{
    const QString exeDir = QDir(ServerFiles::ExecutableDir()).absolutePath();
    // Text where a number belongs gives the default: PROTOCOL_NAME=x is npTCP and DEBUG_LEVEL=dużo
    // is 0. Timeouts of zero, below zero or not numeric become 30 and 60. An empty folder or
    // extension falls back to its default, while an empty port, server name or export type stays
    // empty. An empty AUTORYZACJA_SERWERA means false, although a new file gets TAK. In
    // INTERVAL_TIME the separators - . ; become a colon and spaces vanish, so " 2 . 15" gives
    // "2:15"; text without a separator, such as "abc", is kept.
    const std::vector<TValueCase> cases = {
        {"REMOTE=0", [](auto& s) { EXPECT_FALSE(s.RemoteSerwer()); }},
        {"REMOTE=7", [](auto& s) { EXPECT_TRUE(s.RemoteSerwer()); }},
        {"REMOTE=tak", [](auto& s) { EXPECT_TRUE(s.RemoteSerwer()); }},
        {"PROTOCOL_NAME=2", [](auto& s) { EXPECT_EQ(s.ProtocolName(), npSPX); }},
        {"PROTOCOL_NAME=x", [](auto& s) { EXPECT_EQ(s.ProtocolName(), npTCP); }},
        {"DEBUG_LEVEL=3", [](auto& s) { EXPECT_EQ(s.DebugLevel(), 3); }},
        {"DEBUG_LEVEL=dużo", [](auto& s) { EXPECT_EQ(s.DebugLevel(), 0); }},
        {"MAIL_NOT_USE_SEND_DLL=1", [](auto& s) { EXPECT_FALSE(s.UseDllSendEMail()); }},
        {"MAIL_NOT_USE_SEND_DLL=nie", [](auto& s) { EXPECT_TRUE(s.UseDllSendEMail()); }},
        {"RODZAJ_PLIKU=xls", [](auto& s) { EXPECT_EQ(s.RodzajPliku(), etExcel); }},
        {"RODZAJ_PLIKU=Gif", [](auto& s) { EXPECT_EQ(s.RodzajPliku(), etGIF); }},
        {"RODZAJ_PLIKU=DOC", [](auto& s) { EXPECT_EQ(s.RodzajPliku(), etPDF); }},
        {"RODZAJ_PLIKU=", [](auto& s) { EXPECT_EQ(s.RodzajPliku(), etPDF); }},
        {"AUTORYZACJA_SERWERA=1", [](auto& s) { EXPECT_TRUE(s.Autoryzacja()); }},
        {"AUTORYZACJA_SERWERA=NIE", [](auto& s) { EXPECT_FALSE(s.Autoryzacja()); }},
        {"AUTORYZACJA_SERWERA=", [](auto& s) { EXPECT_FALSE(s.Autoryzacja()); }},
        {"UZYWAJ_SSL=1", [](auto& s) { EXPECT_TRUE(s.UseSSL()); }},
        {"UZYWAJ_SSL=tak", [](auto& s) { EXPECT_TRUE(s.UseSSL()); }},
        {"UZYWAJ_SSL=T", [](auto& s) { EXPECT_FALSE(s.UseSSL()); }},
        {"INTERVAL_TIME=1-30", [](auto& s) { EXPECT_EQ(s.IntervalTime(), QStringLiteral("1:30")); }},
        {"INTERVAL_TIME= 2 . 15", [](auto& s) { EXPECT_EQ(s.IntervalTime(), QStringLiteral("2:15")); }},
        {"INTERVAL_TIME=abc", [](auto& s) { EXPECT_EQ(s.IntervalTime(), QStringLiteral("abc")); }},
        {"INTERVAL_TIME=23;59", [](auto& s) { EXPECT_EQ(s.IntervalTime(), QStringLiteral("23:59")); }},
        {"MAIL_PORT=", [](auto& s) { EXPECT_EQ(s.MailPort(), QString()); }},
        {"SERWER_NAME=", [](auto& s) { EXPECT_EQ(s.SerwerName(), QString()); }},
        {"TYP_EKSPORTU=", [](auto& s) { EXPECT_EQ(s.TypEksportu(), QString()); }},
        {"MAIL_PASSWORD=tajne", [](auto& s) { EXPECT_EQ(s.MailPassword(), QStringLiteral("tajne")); }},
        {"DATABASE_DIR=", [exeDir](auto& s) { EXPECT_EQ(s.DatabaseDir(), exeDir + "/BAZA"); }},
        {"SHARED_DIR=", [exeDir](auto& s) { EXPECT_EQ(s.SharedDir(), exeDir + "/SHARED"); }},
        {"DATABASE_FILE_EXT=", [](auto& s) { EXPECT_EQ(s.DatabaseFileExt(), QStringLiteral(".gdb")); }},
        {"DATABASE_FILE_EXT=.fdb", [](auto& s) { EXPECT_EQ(s.DatabaseFileExt(), QStringLiteral(".fdb")); }},
        {"MAIL_CONNECT_TIMEOUT=5", [](auto& s) { EXPECT_EQ(s.MailConnectTimeout(), 5); }},
        {"MAIL_CONNECT_TIMEOUT=0", [](auto& s) { EXPECT_EQ(s.MailConnectTimeout(), 30); }},
        {"MAIL_RESPONSE_TIMEOUT=-1", [](auto& s) { EXPECT_EQ(s.MailResponseTimeout(), 60); }},
        {"MAIL_RESPONSE_TIMEOUT=długo", [](auto& s) { EXPECT_EQ(s.MailResponseTimeout(), 60); }},
        {"MAIL_RESPONSE_TIMEOUT=2", [](auto& s) { EXPECT_EQ(s.MailResponseTimeout(), 2); }},
    };
    // UZYWAJ_SSL is the probe for a rewritten file: it may be present only if the case itself
    // wrote it. Had Load() filled in the missing keys, it would turn up in the other cases too.
    for (const TValueCase& c : cases) {
        SCOPED_TRACE(c.Line);
        WriteSettings(QByteArray(c.Line) + "\r\n");
        // A new object for each case keeps a value loaded by the previous case from passing as the
        // result of this one.
        TOdczytajBazaSet settings(FName);
        settings.Load();
        c.Check(settings);
        // An existing file is read, never rewritten.
        EXPECT_EQ(TIniFile(Path()).ValueExists(Section, QStringLiteral("UZYWAJ_SSL")), QByteArray(c.Line).startsWith("UZYWAJ_SSL"));
    }
}

// EAbort carries no message to the user, so the log entry is the only trace of the reason. Hours
// end at 23 and minutes at 59: 23;59 is accepted in the table above, while 24.00 and 1:60 end the
// load.
TEST_F(SettingsTest, AnImpossibleIntervalIsLoggedAndEndsTheLoadSilently)
{
    const vhtest::TempDir dir;
    TLogRaport log(dir.File(QStringLiteral("log.txt")));
    // Both rounds append to the same log, so the last entry is the one that belongs to the current
    // line.
    for (const char* line : {"INTERVAL_TIME=24.00", "INTERVAL_TIME=1:60"}) {
        SCOPED_TRACE(line);
        WriteSettings(QByteArray(line) + "\r\n");
        TOdczytajBazaSet settings(FName);
        settings.SetLogRaport(&log);
        EXPECT_THROW(settings.Load(), EAbort);
        const QStringList entries = rstest::LogEntries(log.FileName());
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_TRUE(rstest::EntryText(entries.last()).startsWith(QStringLiteral("Błąd czytania pliku ustawień.\r")));
        EXPECT_TRUE(entries.last().contains(QStringLiteral("INTERVAL_TIME")));
    }
    // Without a log the load ends just as silently.
    TOdczytajBazaSet unlogged(FName);
    // The file still holds INTERVAL_TIME=1:60 from the last round of the loop, so this load fails
    // for the same reason, now with no log set.
    EXPECT_THROW(unlogged.Load(), EAbort);
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsLoggedAndEndsTheLoadSilently)
{
    // A folder where the file should be: it exists, yet no file can be read from it.
    ASSERT_TRUE(QDir().mkdir(Path()));
    const vhtest::TempDir dir;
    TLogRaport log(dir.File(QStringLiteral("log.txt")));
    TOdczytajBazaSet settings(FName);
    settings.SetLogRaport(&log);
    EXPECT_THROW(settings.Load(), EAbort);
    // The fixture's destructor cannot remove a folder, so it is done here, ahead of the
    // assertions: a failed ASSERT would otherwise leave the folder beside the executable.
    QDir().rmdir(Path());
    const QStringList entries = rstest::LogEntries(log.FileName());
    ASSERT_FALSE(entries.isEmpty());
    // The reason is matched up to and including the path; whatever follows it is left open.
    EXPECT_TRUE(rstest::EntryText(entries.last())
                    .startsWith(QStringLiteral("Błąd czytania pliku ustawień.\rNie można odczytać pliku ") + Path()))
        << entries.last().toStdString();
}

// The location is composed from three settings: whether the server is remote, the protocol and the
// folder. The test keeps one settings object and changes one of these at a time between saves.
TEST_F(SettingsTest, SavingRecordsTheDatabaseLocationOnlyWhenTheRegistryKeyExists)
{
    TOdczytajBazaSet settings(FName);
    settings.Load();
    // Load() wrote a new settings file just before, and this shows that doing so does not create
    // the key.
    EXPECT_FALSE(TRegistry().KeyExists(QStringLiteral("\\Software\\Kelmar")));

    ASSERT_TRUE(TRegistry().CreateKey(QStringLiteral("\\Software\\Kelmar")));
    settings.SetRemoteSerwer(true);
    settings.SetProtocolName(npNamedPipes);
    settings.SetSerwerName(QStringLiteral("SRV"));
    settings.SetDatabaseDir(QStringLiteral("D:\\DANE"));
    settings.Save();
    // This object stays open across the later saves and reads the value again each time, so it
    // must see what the settings object writes through its own registry access.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Kelmar"), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("sciezka_baza")), QStringLiteral("\\\\SRV\\D:\\DANE"));

    settings.SetProtocolName(npTCP);
    settings.Save();
    EXPECT_EQ(registry.ReadString(QStringLiteral("sciezka_baza")), QStringLiteral("SRV:D:\\DANE"));
    settings.SetRemoteSerwer(false);
    settings.Save();
    EXPECT_EQ(registry.ReadString(QStringLiteral("sciezka_baza")), QStringLiteral("D:\\DANE"));
}

// Each line comes from its own short-lived TLogRaport, so the second one has to append to a file
// it did not create.
TEST(LogRaportTest, LinesWithoutAServerTransactionCarryTheLocalTimeAndAreAppended)
{
    const vhtest::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("TalvoRBApi.log"));
    TLogRaport(fileName).Write(QStringLiteral("Zażółć gęślą jaźń"));
    TLogRaport(fileName).Write(QStringLiteral("druga"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Line ends are checked on the raw bytes. Two CRLF pairs for two lines show that each line is
    // closed and that no blank line comes between them.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("druga\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 2);
    const QStringList entries = rstest::LogEntries(fileName);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(rstest::LocalStamp().match(entries[0]).hasMatch()) << entries[0].toStdString();
    EXPECT_EQ(rstest::EntryText(entries[0]), QStringLiteral("Zażółć gęślą jaźń"));
}

// A line the disk cannot hold raises and leaves the log as it was: no cut line for the next one to go on.
TEST(LogRaportTest, ALineOnAFullDiskLeavesTheLogAsItWas)
{
    vhtest::SmallDisk disk(128);
    VH_REQUIRE_SMALL_DISK(disk);
    // One line is 30 bytes, so the log starts with 3000 bytes. The file is later compared with
    // exactly these, which reveals a single added or lost byte.
    const QByteArray earlier = QByteArray(".2026-12-17 10:00:00 : Start\r\n").repeated(100);
    const QString fileName = disk.Write(QStringLiteral("TalvoRBApi.log"), earlier);
    disk.Fill(4096);
    TLogRaport log(fileName);
    // The text is 21 characters repeated 1000 times, 21,000 in all. If only its beginning fitted
    // on the disk, that part would show up behind the earlier entries.
    EXPECT_THROW(log.Write(QStringLiteral("Wykonano zestawienie ").repeated(1000)), EInOutError);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    // The log must be the only entry left, so a failed write may not leave a helper file behind
    // either.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("TalvoRBApi.log")});
}

// Failure to open is treated differently from failure to write: the line is lost without an
// exception, so an unreachable log does not stop the work being logged. The missing folder "brak"
// is not created for it.
TEST(LogRaportTest, ALogThatCannotBeOpenedDropsTheLine)
{
    const vhtest::TempDir dir;
    TLogRaport log(dir.File(QStringLiteral("brak/TalvoRBApi.log")));
    EXPECT_NO_THROW(log.Write(QStringLiteral("ginie")));
    EXPECT_FALSE(QFile::exists(log.FileName()));
}

// The log is given the transaction once, and each Write then looks at its state at that moment.
// The same object therefore switches from local to server time and back without being told.
TEST(LogRaportTest, LinesCarryTheServerTimeWhileTheTransactionIsActive)
{
    const vhtest::TempFirebirdDatabase file;
    TvhDatabase database;
    database.SetDatabaseName(file.ConnectionString());
    database.Params() = QStringList{QStringLiteral("user_name=SYSVHR"), QStringLiteral("lc_ctype=WIN1250")};
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);

    const vhtest::TempDir dir;
    TLogRaport log(dir.File(QStringLiteral("TalvoRBApi.log")));
    log.SetTransaction(&transaction);
    log.Write(QStringLiteral("przed"));
    // Only the line written between this call and vhCommit can have the server's time, because the
    // log needs an active transaction to ask for it.
    ASSERT_TRUE(transaction.vhBeginTrans(QString()));
    log.Write(QStringLiteral("w transakcji"));
    ASSERT_TRUE(transaction.vhCommit(QString()));
    log.Write(QStringLiteral("po"));

    const QStringList entries = rstest::LogEntries(log.FileName());
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(rstest::LocalStamp().match(entries[0]).hasMatch());
    EXPECT_TRUE(rstest::ServerStamp().match(entries[1]).hasMatch()) << entries[1].toStdString();
    EXPECT_TRUE(rstest::LocalStamp().match(entries[2]).hasMatch());
}

// The log must not depend on the connection it reports about.
TEST(LogRaportTest, AServerThatNoLongerAnswersGivesTheLocalTime)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QString());
    const TDbErrorHandlingTypeScope withoutWindows(htBezOkna);
    TvhDatabase database;
    database.SetDatabaseName(file->ConnectionString());
    // The login for the server takes its password from the environment, so none is kept in the
    // source.
    database.Params() = QStringList{QStringLiteral("user_name=") + vhtest::ServerUser(),
                                    QStringLiteral("password=") + qEnvironmentVariable("ISC_PASSWORD"), QStringLiteral("lc_ctype=WIN1250")};
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    // The transaction has to be open before the connection is cut, or the log would take the local
    // time simply because nothing was active. The deletion spares CURRENT_CONNECTION, so the
    // connection that carries it out survives.
    ASSERT_TRUE(transaction.vhBeginTrans(QString()));
    // The database's owner ends every other connection to it, as a server shutdown would.
    file->Execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION;"));

    const vhtest::TempDir dir;
    TLogRaport log(dir.File(QStringLiteral("TalvoRBApi.log")));
    log.SetTransaction(&transaction);
    // Nobody ended the transaction on this side, so the log still has one to ask. The failed
    // request may neither raise nor cost the line.
    EXPECT_NO_THROW(log.Write(QStringLiteral("po utracie połączenia")));
    const QStringList entries = rstest::LogEntries(log.FileName());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(rstest::LocalStamp().match(entries[0]).hasMatch()) << entries[0].toStdString();
    EXPECT_EQ(rstest::EntryText(entries[0]), QStringLiteral("po utracie połączenia"));
}

// An entry is recognised by its line, so text taken from elsewhere must not be able to begin a new
// one that looks like a real entry.
TEST(LogRaportTest, ControlCharactersNeverMakeASecondLine)
{
    const vhtest::TempDir dir;
    TLogRaport log(dir.File(QStringLiteral("TalvoRBApi.log")));
    // Each control character becomes one space: CR LF gives two, and so do the tab and the U+2028
    // line separator, which is why the expected text has double spaces.
    log.Write(QStringLiteral("Zadanie\r\n.2030-01-01 : Wykonano\t\u2028koniec"));
    // With three arguments the outer two are cleaned and the middle one is written as it is.
    // "A\nB" becomes "A B" and the CR LF in the last part two spaces, while the line break in the
    // middle survives as layout. Text from outside therefore belongs in the first or last
    // argument.
    log.Write(QStringLiteral("Błąd odczytu \"A\nB\": "), QStringLiteral("\n\r    "), QStringLiteral("pierwsza\r\ndruga"));
    QFile file(log.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at CR LF keeps the second entry whole, because its middle part has the two
    // characters in the opposite order, LF CR.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(rstest::EntryText(lines[0]), QStringLiteral("Zadanie  .2030-01-01 : Wykonano  koniec"));
    EXPECT_EQ(rstest::EntryText(lines[1]), QStringLiteral("Błąd odczytu \"A B\": \n\r    pierwsza  druga"));
    // Reading by the group is left out of the mask, so it is neither required nor forbidden.
    EXPECT_EQ(QFileInfo(log.FileName()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
}

TEST(ExecuteRaportAddressTest, ARecipientCellMustHoldOnePlainAddress)
{
    // A domain needs no dot ("a@b") and may hold letters beyond ASCII, but not an empty label, a
    // final dot or an underscore. An equals sign is accepted before the @ and refused after it.
    // Lists, display names, spaces and line breaks are refused, since a line break could begin
    // another mail header.
    const struct {
        QString Cell;
        bool One;
    } cases[] = {
        {"jan@example.com", true},
        {"jan.kowalski+raporty@dział.example.pl", true},
        {"a@b", true},
        {"jan@example.com, ewa@example.com", false},
        {"jan@example.com;ewa@example.com", false},
        {"Jan <jan@example.com>", false},
        {"jan@example.com\r\nBcc: ewa@example.com", false},
        {"jan@@example.com", false},
        {"@example.com", false},
        {"jan@", false},
        {"jan", false},
        {"jan example@example.com", false},
        {"a=3Db@example.com", true},
        {"a@example.com=2Cb=40example.com", false},
        {"jan@example..com", false},
        {"jan@example.com.", false},
        {"jan@exa_mple.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecuteRaport::JedenAdres(c.Cell), c.One) << c.Cell.toStdString();
}

TEST(PassResultTest, TheMostSeriousFailureGivesTheExitCode)
{
    // Mail ranks below Job and Job below Database; Settings, CompanyList and Stopped each outrank
    // Database. The worst code is placed first, in the middle or last, so neither the first nor
    // the latest note wins by position. With nothing noted the result is Complete.
    const struct {
        std::vector<TExitCode> Noted;
        TExitCode Code;
    } cases[] = {
        {{}, TExitCode::Complete},
        {{TExitCode::Mail, TExitCode::Job, TExitCode::Mail}, TExitCode::Job},
        {{TExitCode::Job, TExitCode::Database}, TExitCode::Database},
        {{TExitCode::Database, TExitCode::Settings}, TExitCode::Settings},
        {{TExitCode::CompanyList, TExitCode::Database}, TExitCode::CompanyList},
        {{TExitCode::Database, TExitCode::Stopped, TExitCode::Mail}, TExitCode::Stopped},
    };
    for (const auto& c : cases) {
        // Notes add up within one object, so each case needs its own.
        TPassResult result;
        for (const TExitCode code : c.Noted)
            result.Note(code);
        EXPECT_EQ(result.Code(), c.Code);
    }
}

// The inner block decides how long the lock is held: while "first" lives, a second request fails,
// even from the same process. Acquired() has to be asked, because a refused lock is still a valid
// object and only WhyNot() explains it.
TEST(PassLockTest, OnlyOneHolderAtATime)
{
    const vhtest::TempDir dir;
    const QString file = dir.File(QStringLiteral("TalvoRBApi.lock"));
    {
        const TPassLock first(file);
        ASSERT_TRUE(first.Acquired()) << first.WhyNot().toStdString();
        const TPassLock second(file);
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(second.WhyNot().startsWith(QStringLiteral("Poprzednie uruchomienie serwera raportów jeszcze trwa")));
    }
    const TPassLock again(file);
    EXPECT_TRUE(again.Acquired()) << "released with its holder";
    // The folder does not exist, so the lock file cannot be created. The message has to differ
    // from the one for a pass still running and must end with the actual cause.
    const TPassLock nowhere(dir.File(QStringLiteral("brak/TalvoRBApi.lock")));
    EXPECT_FALSE(nowhere.Acquired());
    EXPECT_TRUE(nowhere.WhyNot().startsWith(QStringLiteral("Nie można otworzyć pliku blokady")));
    EXPECT_TRUE(nowhere.WhyNot().endsWith(QStringLiteral(": folder nie istnieje"))) << nowhere.WhyNot().toStdString();
}

// Two company databases in an installation-like folder and settings that reach them locally.
class ConnectorTest : public SettingsTest {
protected:
    // The folders come first because the copies need them. The settings object is only created
    // here, not loaded: the connector reads the file at each Connect, so a test can still rewrite
    // it after this point.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(FRoot.Path()).mkpath(QStringLiteral("BAZA")));
        ASSERT_TRUE(QDir(FRoot.Path()).mkpath(QStringLiteral("SHARED")));
        for (const QString& name : {QStringLiteral("FIRMA01.gdb"), QStringLiteral("FIRMA02.gdb")})
            ASSERT_TRUE(QFile::copy(FCompany.FilePath(), Baza(name)));
        UseSharedDir(FRoot.File(QStringLiteral("SHARED")));
        FSettings = std::make_unique<TOdczytajBazaSet>(FName);
        FConnector.SetOdczytajBazaSet(FSettings.get());
        FConnector.SetLogRaport(&FLog);
    }
    // This runs after tests that never connected or have already disconnected, so Disconnect()
    // must accept having nothing to close.
    void TearDown() override { FConnector.Disconnect(); }

    QString Baza(const QString& name) const { return FRoot.File(QStringLiteral("BAZA/") + name); }
    // The whole file is replaced, with the database folder repeated, so only the shared folder
    // changes. Passing both paths in one arg() call fills the placeholders in a single step, so a
    // "%2" inside the first path would not be replaced.
    void UseSharedDir(const QString& folder) const
    {
        WriteSettings(QStringLiteral("REMOTE=0\r\nDATABASE_DIR=%1\r\nSHARED_DIR=%2\r\n")
                          .arg(FRoot.File(QStringLiteral("BAZA")), folder)
                          .toUtf8());
    }
    // The stamps are cut off, so whole lists of texts can be compared; tests that care about the
    // kind of time read the entries themselves.
    QStringList LogTexts() const
    {
        QStringList texts;
        for (const QString& entry : rstest::LogEntries(FLog.FileName()))
            texts << rstest::EntryText(entry);
        return texts;
    }

    // The order of these members counts. FLog's path comes from FRoot, and FConnector is given
    // plain pointers to the database, settings and log, which the fixture keeps owning. Declared
    // last, the connector is destroyed first, while all of these still exist.
    vhtest::TempFirebirdDatabase FCompany{QStringLiteral("CREATE TABLE PROBA (ID INTEGER);")};
    vhtest::TempDir FRoot;
    TLogRaport FLog{FRoot.File(QStringLiteral("TalvoRBApi.log"))};
    std::unique_ptr<TOdczytajBazaSet> FSettings;
    TvhDatabase FDatabase;
    TConnectToDataBase FConnector{&FDatabase};
};

TEST_F(ConnectorTest, AMissingSharedFolderPreventsTheConnection)
{
    // FIRMA01.gdb exists and would open, so the missing folder is the only thing that can stop the
    // connection. The single log entry confirms that no attempt to connect was recorded.
    UseSharedDir(FRoot.File(QStringLiteral("BRAK")));
    EXPECT_FALSE(FConnector.Connect(QStringLiteral("FIRMA01.gdb")));
    EXPECT_FALSE(FDatabase.Connected());
    EXPECT_EQ(LogTexts(), QStringList{QStringLiteral("Brak katalogu SHARED: ") + FRoot.File(QStringLiteral("BRAK"))});
}

TEST_F(ConnectorTest, ConnectsWithAnActiveReadOnlyTransactionAndKeepsTheFirstDatabase)
{
    ASSERT_TRUE(FConnector.Connect(QStringLiteral("FIRMA01.gdb")));
    EXPECT_TRUE(FDatabase.Connected());
    EXPECT_EQ(FDatabase.DatabaseName(), Baza(QStringLiteral("FIRMA01.gdb")));
    EXPECT_TRUE(FDatabase.Params().contains(QStringLiteral("lc_ctype=WIN1250")));
    EXPECT_TRUE(FConnector.TransactionBrowse()->Active());
    EXPECT_EQ(FConnector.TransactionBrowse()->TransIsolation(), tiReadCommittedReadOnly);

    // A second Connect on an open connection returns true but stays with FIRMA01 and logs nothing,
    // hence only two entries below. True therefore does not mean that the requested database is
    // open: a caller must disconnect before moving to the next.
    EXPECT_TRUE(FConnector.Connect(QStringLiteral("FIRMA02.gdb")));
    EXPECT_EQ(FDatabase.DatabaseName(), Baza(QStringLiteral("FIRMA01.gdb")));

    EXPECT_TRUE(FConnector.Disconnect());
    EXPECT_FALSE(FDatabase.Connected());
    FLog.SetTransaction(nullptr);
    const QStringList entries = rstest::LogEntries(FLog.FileName());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(rstest::EntryText(entries[0]), QStringLiteral("Połączono: ") + Baza(QStringLiteral("FIRMA01.gdb")));
    EXPECT_EQ(rstest::EntryText(entries[1]), QStringLiteral("Rozłączono: ") + Baza(QStringLiteral("FIRMA01.gdb")));
}

TEST_F(ConnectorTest, AFailedConnectionIsLoggedAndLeavesNothingOpen)
{
    EXPECT_FALSE(FConnector.Connect(QStringLiteral("NIEMA.gdb")));
    EXPECT_FALSE(FDatabase.Connected());
    // A transaction left active would make the log ask a database that is not there; the local
    // stamp checked below fits its absence.
    EXPECT_FALSE(FConnector.TransactionBrowse()->Active());
    const QStringList entries = rstest::LogEntries(FLog.FileName());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(rstest::LocalStamp().match(entries[0]).hasMatch());
    // The entry names the full path, then a space and the error message, whose wording is left
    // open.
    EXPECT_TRUE(rstest::EntryText(entries[0]).startsWith(QStringLiteral("Błąd połączenia: ") + Baza(QStringLiteral("NIEMA.gdb")) + u' '));
}

TEST_F(ConnectorTest, AFailedRollbackStillClosesTheConnectionSoTheNextDatabaseIsReallyConnected)
{
    ASSERT_TRUE(FConnector.Connect(QStringLiteral("FIRMA01.gdb")));
    // With this switch on, ending the transaction raises, which gives Disconnect() a failure to
    // survive. It is turned off again right afterwards, because later calls to Disconnect(),
    // including the one in TearDown, would fail as well.
    FConnector.TransactionBrowse()->SetKontrolaTrans(true);
    EXPECT_ANY_THROW(FConnector.Disconnect());
    FConnector.TransactionBrowse()->SetKontrolaTrans(false);
    EXPECT_FALSE(FDatabase.Connected());

    // Had the failed Disconnect left FIRMA01 open, this call would return true and keep it, and
    // work meant for the second company would run on the first one's data. The name check below
    // tells the two apart.
    ASSERT_TRUE(FConnector.Connect(QStringLiteral("FIRMA02.gdb")));
    EXPECT_EQ(FDatabase.DatabaseName(), Baza(QStringLiteral("FIRMA02.gdb")));
}

TEST_F(ConnectorTest, TheSettingsAreReadAgainBeforeEveryConnection)
{
    ASSERT_TRUE(FConnector.Connect(QStringLiteral("FIRMA01.gdb")));
    ASSERT_TRUE(FConnector.Disconnect());
    // Only the file changes; the connector and its settings object stay the same. Values kept from
    // the first connection would still name the existing folder and let the second one through.
    UseSharedDir(FRoot.File(QStringLiteral("BRAK")));
    EXPECT_FALSE(FConnector.Connect(QStringLiteral("FIRMA02.gdb")));
    EXPECT_TRUE(LogTexts().last().startsWith(QStringLiteral("Brak katalogu SHARED: ")));
}

// The dot in the folder "a.b" is not taken for an extension, so the new one goes to the end of the
// file name. A database name is cut after its last slash or backslash, which also removes a server
// and drive in front, as in SRV:D:\BAZA\FIRMA01.gdb.
TEST(ServerFilesTest, ExtensionsAreReplacedOrAddedAndDatabaseNamesCutToTheirFile)
{
    EXPECT_EQ(ServerFiles::ChangeFileExt(QStringLiteral("FIRMA01"), QStringLiteral(".gdb")), QStringLiteral("FIRMA01.gdb"));
    EXPECT_EQ(ServerFiles::ChangeFileExt(QStringLiteral("FIRMA01.fdb"), QStringLiteral(".gdb")), QStringLiteral("FIRMA01.gdb"));
    EXPECT_EQ(ServerFiles::ChangeFileExt(QStringLiteral("a.b/FIRMA"), QStringLiteral(".gdb")), QStringLiteral("a.b/FIRMA.gdb"));
    EXPECT_EQ(ServerFiles::DatabaseFilePart(QStringLiteral("SRV:D:\\BAZA\\FIRMA01.gdb")), QStringLiteral("FIRMA01.gdb"));
    EXPECT_EQ(ServerFiles::DatabaseFilePart(QStringLiteral("127.0.0.1:/srv/baza/FIRMA01.gdb")), QStringLiteral("FIRMA01.gdb"));
    EXPECT_EQ(ServerFiles::DatabaseFilePart(QStringLiteral("FIRMA01.gdb")), QStringLiteral("FIRMA01.gdb"));
}

TEST(MainApiTest, EngineWarningsBecomeOneCleanLogLine)
{
    const QString logName = BesideExecutable(QStringLiteral("TalvoRBApi.log"));
    // The window writes to the log that a program in this folder would use, so an existing one is
    // kept and its entries are skipped by their count.
    const bool hadLog = QFile::exists(logName);
    const int before = rstest::LogEntries(logName).size();
    {
        // The block ends the window's life before the log is read, because its destruction writes
        // the "Stop" entry that is expected last.
        TfMainApi window;
        EXPECT_EQ(window.size(), QSize(324, 51));
        EXPECT_EQ(window.Label1->text(), QStringLiteral("Serwer raportów systemu Lumerak QOR"));
        EXPECT_TRUE(window.L_Wersja->text().startsWith(QStringLiteral("wersja: ")));
        // The timer is running, but no event loop turns in this test, so it cannot fire and begin
        // a pass.
        EXPECT_TRUE(window.Timer->isActive());
        EXPECT_EQ(window.Timer->interval(), 2500);
        // A CR becomes a space, an LF is dropped, and the question about continuing is cut off, as
        // nobody is there to answer it. The first text is thus "Błąd " with one space, and
        // "Brak\rpola\nX" becomes "Brak polaX".
        window.LogWarning(QStringLiteral("Błąd\r\nCzy zignorować błąd i kontynuować?"));
        window.LogWarning(QStringLiteral("Brak\rpola\nX"));
    }
    const QStringList entries = rstest::LogEntries(logName).mid(before);
    // The clean-up comes before the assertions, so a failing one does not leave a log that was not
    // there before.
    if (!hadLog)
        QFile::remove(logName);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(rstest::EntryText(entries[0]).startsWith(QStringLiteral("Start    wersja: ")));
    EXPECT_EQ(rstest::EntryText(entries[1]), QStringLiteral("Ostrzeżenie: Błąd "));
    EXPECT_EQ(rstest::EntryText(entries[2]), QStringLiteral("Ostrzeżenie: Brak polaX"));
    EXPECT_EQ(rstest::EntryText(entries[3]), QStringLiteral("Stop"));
}

// The tests' variable may only shorten the wait before the pass; anything else keeps the 2500 ms.
TEST(MainApiTest, OnlyAShorterWaitIsTakenFromTheTestsVariable)
{
    const QString logName = BesideExecutable(QStringLiteral("TalvoRBApi.log"));
    const bool hadLog = QFile::exists(logName);
    // Whole numbers from 0 to 2500 are accepted. "1s" shows that trailing text spoils the number.
    // 4294967296 is 2 to the power of 32, which would become 0 if it were cut to 32 bits, so it
    // has to be refused instead of starting the pass at once.
    const struct {
        const char* Value;
        int Interval;
    } cases[] = {{"0", 0}, {"100", 100}, {"2500", 2500}, {"9000", 2500},
                 {"-1", 2500}, {"1s", 2500}, {"", 2500}, {"4294967296", 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        // The variable has to be set before the window is built, because the interval is already
        // fixed when the constructor returns.
        const rstest::TEnvGuard delay("VH_OPOZNIENIE_STARTU", c.Value);
        TfMainApi window;
        EXPECT_EQ(window.Timer->interval(), c.Interval);
    }
    if (!hadLog)
        QFile::remove(logName);
}

} // namespace
