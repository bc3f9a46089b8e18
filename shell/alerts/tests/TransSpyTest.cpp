/*
 * Exercises the watch over open transactions against test databases, with a temporary directory in
 * place of the user's settings directory. The tests open real transactions, overwrite their start
 * times and give the spy a fixed clock through Now, so ages, file names and reports come out the
 * same on each run. From there they follow the result outwards: which transactions are reported,
 * how one is written as text, and how the dump reaches a file, a message or a mail. The
 * configuration rows have to be written before the spy is constructed, because it takes its
 * interval from them at that point.
 */
#include "database/vhSQL.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "shell/alerts/tests/AlertsTestSupport.h"
#include "shell/alerts/uTransSpy.h"
#include "testing/SmallDisk.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTimer>
#include <gtest/gtest.h>

using alertstest::TAlertDatabases;

namespace {

// Read-write is expressed by leaving out "read"; the tests for readers add that fourth line. The
// trailing comma makes an empty part, which Open drops.
const QString ReadWrite = QStringLiteral("read_committed,rec_version,nowait,");

// Dates and times are both counted in days, so adding the two values gives one moment on 31
// January 2024.
TDateTime At(int hour, int minute) { return TDateTime(TDateTime::EncodeDate(2024, 1, 31).Value() + TDateTime::EncodeTime(hour, minute, 0, 0).Value()); }

// Transactions opened by a test are locals of the test body, so they are destroyed before Db, the
// fixture member they point to.
class TransSpyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dumps and messages print dates and durations in these formats, and the expected texts
        // below are spelled out in them.
        FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        FormatSettings().LongTimeFormat = QStringLiteral("hh:nn:ss");
        FSavedProfile = zg_UstawieniaKatalog;
        zg_UstawieniaKatalog = Dir.Path();
    }
    void TearDown() override { zg_UstawieniaKatalog = FSavedProfile; }

    // A transaction of the company database with these parameter lines, started at aStart with the tag.
    std::unique_ptr<TvhTransaction> Open(const QString& name, const QString& params, TDateTime start, int32_t tag)
    {
        auto tr = std::make_unique<TvhTransaction>();
        tr->setObjectName(name);
        tr->SetDefaultDatabase(&Db.Firma);
        tr->SetTRParams(params.split(u',', Qt::SkipEmptyParts));
        tr->SetTag(tag);
        tr->StartTransaction();
        // Set after StartTransaction, so the age is measured from the test's time and not from the
        // moment the transaction really began.
        tr->FDateTimeStart = start;
        return tr;
    }
    // Row 551 holds the mode, 552 the target directory (in mode 3 followed by the mail settings),
    // 553 the interval in minutes and 554 the age in minutes from which a transaction is reported.
    // The three values go into the SQL as quoted literals, so they must not contain an apostrophe.
    void SetParams(const QString& mode, const QString& dir, const QString& timeActive)
    {
        Db.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (551, '%1');\nINSERT INTO KONFFIRMY VALUES (552, '%2');\n"
                                  "INSERT INTO KONFFIRMY VALUES (553, '1');\nINSERT INTO KONFFIRMY VALUES (554, '%3');")
                       .arg(mode, dir, timeActive));
    }
    static QString Station() { return Global::GetComputerNameStr(); }
    // A file that can't be opened reads as empty. A check that something is absent would then pass
    // by itself, so the tests pair it with one that expects text to be there.
    static QString ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TFormatSettingsGuard Formats;
    TAlertDatabases Db;
    vhtest::TempDir Dir;
    QString FSavedProfile;
};

TEST_F(TransSpyTest, ReportedAreOldReadWriteTransactionsAndUnusualParametersButNeverTag997)
{
    // With the threshold at 10:00, a read-write transaction from 9:00 is reported and one from
    // 10:05 is not. Unusual parameters are reported at any age, a reader is left out even from
    // 1:00, and tag -997 overrides both reasons.
    const TDateTime threshold = At(10, 0);
    const struct {
        const char* Params;
        TDateTime Start;
        int32_t Tag;
        bool Reported;
    } cases[] = {
        {"read_committed,rec_version,nowait", At(9, 0), 1, true},
        {"read_committed,rec_version,nowait", At(10, 5), 1, false},
        {"read_committed,rec_version,nowait,read", At(1, 0), 1, false},
        {"concurrency,nowait", At(10, 5), 1, true},
        {"concurrency,nowait", At(1, 0), -997, false},
        {"read_committed,rec_version,nowait", At(1, 0), -997, false},
    };
    for (const auto& c : cases) {
        TvhTransaction tr;
        tr.SetTRParams(QString::fromUtf8(c.Params).split(u','));
        tr.FDateTimeStart = c.Start;
        tr.SetTag(c.Tag);
        EXPECT_EQ(TTransSpy::IsReported(tr, threshold), c.Reported) << c.Params << " " << c.Tag;
    }
}

TEST_F(TransSpyTest, ABlockNamesTheTransactionAndCutsItsStatementsInto100CharacterLines)
{
    auto tr = Open(QStringLiteral("TR_Edycja"), ReadWrite, At(8, 0), 12);
    TvhSQL sql(tr.get());
    sql.setObjectName(QStringLiteral("Q_Ceny"));
    sql.SetDatabase(&Db.Firma);
    sql.SetTransaction(tr.get());
    // The statement has 7 + 243 = 250 characters and the description in front of it 90, so the 340
    // characters are cut into lines of 100, 100, 100 and 40.
    sql.SetSQL(QStringLiteral("SELECT ") + QString(243, u'X'));
    const QString block = TTransSpy::TransactionBlock(*tr, At(10, 30));
    const QStringList lines = block.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("    TR - (TR_Edycja)<read_committed,rec_version,nowait, tag: 12> Czas aktywności: "
                                       "02:30:00"));
    // Each statement: an empty line, the first 100 characters, then continuation lines of at most 100.
    QString description;
    QStringList pieces;
    // Collects the pieces of each statement by the layout: an empty line, a line whose text
    // follows the 14 characters of "        SQL - ", then lines indented by 15 spaces. Other
    // statements may be listed for the same transaction, so the one naming Q_Ceny is picked; the
    // name stands early enough to fall into the first piece.
    for (int at = 1; at + 1 < lines.size(); ++at) {
        if (!lines[at].isEmpty() || !lines[at + 1].startsWith(QStringLiteral("        SQL - ")))
            continue;
        QStringList current{lines[at + 1].mid(14)};
        for (int next = at + 2; next < lines.size() && lines[next].startsWith(QString(15, u' ')); ++next)
            current << lines[next].mid(15);
        if (current.first().contains(QStringLiteral("Q_Ceny")))
            pieces = current;
    }
    ASSERT_GE(pieces.size(), 3) << block.toStdString();
    for (int i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_EQ(pieces[i].size(), 100) << i;
    description = pieces.join(QString());
    EXPECT_EQ(pieces.last().size(), description.size() % 100);
    EXPECT_TRUE(description.startsWith(QStringLiteral("Owner transakcji:  NIL ----|  Q_Ceny:TvhSQL --> TR_Edycja:"
                                                      "TvhTransaction -->  NIL ----|   SELECT XXX")))
        << description.toStdString();
    EXPECT_TRUE(description.endsWith(QString(243, u'X')));
    EXPECT_TRUE(block.endsWith(QStringLiteral("\r\n")));
}

TEST_F(TransSpyTest, TheCheckOnDemandReportsCountLongestDurationAndTagAndWritesTheDump)
{
    // At 10:30 the longest of the reported ones is TR_B, open for 02:30 since 8:00, and its tag 7
    // is expected in the message. TR_Hold is older still, but its tag -997 keeps it out of the
    // count, the duration and the dump.
    auto a = Open(QStringLiteral("TR_A"), ReadWrite, At(9, 0), 2);
    auto b = Open(QStringLiteral("TR_B"), ReadWrite, At(8, 0), 7);
    auto c = Open(QStringLiteral("TR_C"), ReadWrite, At(10, 0), 3);
    auto held = Open(QStringLiteral("TR_Hold"), ReadWrite, At(1, 0), -997);
    vhdbtest::TMessageCapture messages;
    TTransSpy spy(0);
    spy.Now = [] { return At(10, 30); };
    spy.CheckForActiveTransactions_NEW();

    const QString dir = QDir(Dir.Path()).filePath(QStringLiteral("ActiveTransEd/") + Station());
    // The name carries the date and time to the minute plus the station, so checks made in
    // different minutes or on different computers go to different files.
    const QString file = QStringLiteral("20240131_1030_Trans_") + Station() + QStringLiteral(".log");
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0],
              QStringLiteral("UWAGA!!! Baza: %1. Wykryto otwarte transakcje w trybie edycji.\r\n\r\nLiczba transakcji: "
                             "3\r\nCzas trwania najdłuższej transakcji: 02:30:00\r\nTag najdłuższej transakcji: 7\r\n\r\n"
                             "Zrzut transakcji znajduje się w:\r\n-- Katalog: \"%2\"\r\n-- Plik: \"%3\"")
                  .arg(Db.Firma.DatabaseName(), dir, file));
    const QString dump = ReadFile(QDir(dir).filePath(file));
    EXPECT_TRUE(dump.startsWith(QStringLiteral("Baza: %1\r\nCzas pomiaru: 2024-01-31 10:30:00  %2\r\n    TR - (TR_A)")
                                    .arg(Db.Firma.DatabaseName(), QString(88, u'-'))))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("(TR_B)")) && dump.contains(QStringLiteral("(TR_C)")));
    EXPECT_FALSE(dump.contains(QStringLiteral("TR_Hold")));
}

TEST_F(TransSpyTest, WithNothingToReportTheCheckOnlySaysSo)
{
    // The parameter "read" makes this a reader, so its age doesn't matter and the spy can use its
    // own clock here. With nothing to report, not even the directory is created.
    auto reader = Open(QStringLiteral("TR_Odczyt"), QStringLiteral("read_committed,rec_version,nowait,read"), At(1, 0), 1);
    vhdbtest::TMessageCapture messages;
    TTransSpy spy(0);
    spy.CheckForActiveTransactions_NEW();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Baza: %1. Nie wykryto otwartych transakcji w trybie edycyji.")
                                              .arg(Db.Firma.DatabaseName())});
    EXPECT_FALSE(QDir(Dir.Path()).exists(QStringLiteral("ActiveTransEd")));
}

TEST_F(TransSpyTest, PeriodicDumpsAppendPerMinuteAndBeepingWritesNone)
{
    const QString logDir = QDir(Dir.Path()).filePath(QStringLiteral("okresowe"));
    SetParams(QStringLiteral("1"), logDir, QStringLiteral("30"));
    // With a limit of 30 minutes at 10:30, TR_Stara is 90 minutes old and reported, while TR_Mloda
    // is 20 minutes old and left out.
    auto old = Open(QStringLiteral("TR_Stara"), ReadWrite, At(9, 0), 1);
    auto young = Open(QStringLiteral("TR_Mloda"), ReadWrite, At(10, 10), 1);
    TTransSpy spy(0);
    // One minute from row 553, in milliseconds. It is already set here, before a start or a tick.
    EXPECT_EQ(spy.Timer()->interval(), 60000);
    spy.Now = [] { return At(10, 30); };
    // Both ticks fall into the same minute and so use the same file name; the second has to
    // append, which the counts of 2 below prove.
    spy.TimerTick();
    spy.TimerTick();
    EXPECT_TRUE(spy.Timer()->isActive());
    const QString dump =
        ReadFile(QDir(logDir).filePath(QStringLiteral("20240131_1030_Trans_") + Station() + QStringLiteral(".log")));
    EXPECT_EQ(dump.count(QStringLiteral("Czas pomiaru: 2024-01-31 10:30:00")), 2);
    EXPECT_EQ(dump.count(QStringLiteral("(TR_Stara)")), 2);
    EXPECT_FALSE(dump.contains(QStringLiteral("TR_Mloda")));
}

// A dump appended on a full disk goes in whole or not at all: the lines written before stay as they were, and the
// check asked for says why in Polish, writing no file.
TEST_F(TransSpyTest, ADumpOnAFullDiskLeavesTheEarlierLinesAndTheCheckSaysWhy)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    auto old = Open(QStringLiteral("TR_Stara"), ReadWrite, At(9, 0), 1);
    TvhSQL sql(old.get());
    sql.setObjectName(QStringLiteral("Q_Dluga"));
    sql.SetDatabase(&Db.Firma);
    sql.SetTransaction(old.get());
    // Makes the dump more than 20000 characters long, far more than the little room that may
    // remain at the end of an existing file on a full disk.
    sql.SetSQL(QStringLiteral("SELECT ") + QString(20000, u'X'));
    const QString logDir = disk.File(QStringLiteral("okresowe"));
    SetParams(QStringLiteral("1"), logDir, QStringLiteral("30"));
    ASSERT_TRUE(QDir().mkpath(logDir));
    // The name has to match the minute of the clock set below, so that the tick appends to this
    // file instead of starting another.
    const QString dump =
        QDir(logDir).filePath(QStringLiteral("20240131_1030_Trans_") + Station() + QStringLiteral(".log"));
    const QByteArray earlier = QByteArray("wcześniejszy pomiar\r\n").repeated(200);
    {
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    zg_UstawieniaKatalog = disk.File(QStringLiteral("profil"));
    const QString onDemand = QDir(zg_UstawieniaKatalog).filePath(QStringLiteral("ActiveTransEd/") + Station());
    // Made before the disk is filled, so what fails later is the writing of the file and not the
    // creation of its directory.
    ASSERT_TRUE(QDir().mkpath(onDemand));
    disk.Fill();

    TTransSpy spy(0);
    spy.Now = [] { return At(10, 30); };
    spy.TimerTick();
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);

    vhdbtest::TMessageCapture messages;
    // Answers the question with the choice that checks one database. PresetAnswers is global, so
    // it is emptied afterwards lest later tests get the answer.
    PresetAnswers = {TKomButtonType::kDod1};
    CheckActiveTransactions();
    PresetAnswers.clear();
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join(u'|').toStdString();
    // CheckActiveTransactions isn't given the test's clock, so the file name can't be foretold;
    // the directory before it and the reason after it are compared instead.
    EXPECT_TRUE(messages.Texts[0].startsWith(QStringLiteral("Nie można zapisać pliku \"%1/").arg(onDemand))
                && messages.Texts[0].endsWith(QStringLiteral("\": brak miejsca na dysku.")))
        << messages.Texts[0].toStdString();
    EXPECT_TRUE(QDir(onDemand).isEmpty());
}

TEST_F(TransSpyTest, AgesAboveTheLargestNumberOfMinutesAreCountedAsThatNumber)
{
    const QString logDir = QDir(Dir.Path()).filePath(QStringLiteral("okresowe"));
    // 100000 minutes are about 69 days, so taken literally the limit would report neither
    // transaction. As the one of 50 days (72000 minutes) is reported and the one of 40 days
    // (57600) is not, the cap has to lie between the two.
    SetParams(QStringLiteral("1"), logDir, QStringLiteral("100000"));
    const TDateTime now = At(10, 30);
    auto older = Open(QStringLiteral("TR_50dni"), ReadWrite, TDateTime(now.Value() - 50), 1);
    auto younger = Open(QStringLiteral("TR_40dni"), ReadWrite, TDateTime(now.Value() - 40), 1);
    TTransSpy spy(0);
    spy.Now = [now] { return now; };
    spy.TimerTick();
    const QString dump =
        ReadFile(QDir(logDir).filePath(QStringLiteral("20240131_1030_Trans_") + Station() + QStringLiteral(".log")));
    EXPECT_TRUE(dump.contains(QStringLiteral("(TR_50dni)")));
    EXPECT_FALSE(dump.contains(QStringLiteral("(TR_40dni)")));
}

TEST_F(TransSpyTest, AnIntervalOfNoMinutesLeavesThePeriodicCheckOff)
{
    // Row 553 is 0 here, which means no periodic check. Elsewhere a tick leaves the timer running,
    // so both ways of switching it on are tried, Start and a tick.
    Db.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (551, '1');\nINSERT INTO KONFFIRMY VALUES (552, '%1');\n"
                              "INSERT INTO KONFFIRMY VALUES (553, '0');")
                   .arg(Dir.Path()));
    TTransSpy spy(0);
    spy.Start();
    EXPECT_FALSE(spy.Timer()->isActive());
    spy.TimerTick();
    EXPECT_FALSE(spy.Timer()->isActive()) << "a tick does not switch it on either";
}

TEST_F(TransSpyTest, Mode3MailsTheDumpAndKeepsThePasswordOutOfDumpAndMail)
{
    VH_SMTP_SERVER(smtp, vhtest::SmtpServerOptions());
    const QString logDir = QDir(Dir.Path()).filePath(QStringLiteral("mail"));
    // In mode 3 row 552 is a list separated by semicolons: directory, host with port, user,
    // password, a flag, sender and recipient.
    SetParams(QStringLiteral("3"),
              QStringLiteral("%1;127.0.0.1:%2;spy;TajneHaslo1;N;spy@firma.pl;admin@firma.pl").arg(logDir).arg(smtp.Port()),
              QStringLiteral("5"));
    auto old = Open(QStringLiteral("TR_Stara"), ReadWrite, At(9, 0), 1);
    TTransSpy spy(0);
    spy.Now = [] { return At(10, 30); };
    spy.TimerTick();

    const auto mails = smtp.WaitForMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].Recipients, QStringList{QStringLiteral("admin@firma.pl")});
    const QJsonObject mail = vhtest::ParseMail(mails[0].Data);
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Raport transakcji :  : ") + Station());
    const QString body = mail[QStringLiteral("parts")].toArray()[0].toObject()[QStringLiteral("text")].toString();
    EXPECT_TRUE(body.contains(QStringLiteral("TR - (TR_Stara)"))) << body.toStdString();
    EXPECT_FALSE(QString::fromUtf8(mails[0].Data).contains(QStringLiteral("TajneHaslo1")));

    const QString dump =
        ReadFile(QDir(logDir).filePath(QStringLiteral("20240131_1030_Trans_") + Station() + QStringLiteral(".log")));
    // The confirmation is the last line of the file, so it is added after the dump itself once the
    // mail has gone out.
    EXPECT_TRUE(dump.endsWith(QStringLiteral("Wysłano raport e-mail do: admin@firma.pl\r\n"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("TajneHaslo1")));
}

TEST_F(TransSpyTest, AFailedMailWritesTheFailureLineWithoutThePassword)
{
    const QString logDir = QDir(Dir.Path()).filePath(QStringLiteral("mail"));
    SetParams(QStringLiteral("3"),
              QStringLiteral("%1;127.0.0.1:%2;spy;TajneHaslo1;T;spy@firma.pl;admin@firma.pl")
                  .arg(logDir)
                  .arg(vhtest::ClosedPort()),
              QStringLiteral("5"));
    // No transaction is opened in this test, yet the tick still tries to send, and the failure
    // ends up in the dump file as a line of its own.
    TTransSpy spy(0);
    spy.Now = [] { return At(10, 30); };
    spy.TimerTick();
    const QString dump =
        ReadFile(QDir(logDir).filePath(QStringLiteral("20240131_1030_Trans_") + Station() + QStringLiteral(".log")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\r\nBłąd wysyłania maila:"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("TajneHaslo1")));
}

TEST_F(TransSpyTest, TheQuestionPicksTheDatabasesToCheck)
{
    vhdbtest::TMessageCapture messages;
    // This answer checks both databases, and the messages come in a fixed order: the company
    // database first, then the system one.
    PresetAnswers = {TKomButtonType::kDod3};
    CheckActiveTransactions();
    PresetAnswers.clear();
    ASSERT_EQ(messages.Texts.size(), 2) << messages.Texts.join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts[0].contains(Db.Firma.DatabaseName()));
    EXPECT_TRUE(messages.Texts[1].contains(Db.System.DatabaseName()));
}

} // namespace
