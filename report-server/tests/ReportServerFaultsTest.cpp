// The report server on a bad day: a full disk, two passes at once, a database that goes away, a stop
// signal, a mail server that hangs, and data that tries to bend the log or the mail. Each test runs the
// real program against real components.

#include "report-server/tests/ExecuteRaportTestDatabase.h"
#include "report-server/tests/ExecuteRaportTestInstallation.h"
#include "report-server/tests/ReportServerTestSupport.h"

#include "foundation/mail/VersionInfo.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/uExecuteRaport.h"
#include "report-server/uPassResult.h"
#include "testing/SmtpServer.h"
#include "testing/TimeBounds.h"
#include "testing/ToolRun.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

int VerBF() { return StrToIntDef(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")), 0); }
int Code(TExitCode code) { return static_cast<int>(code); }

QString SqlText(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// A report over the rows of a data set; a slow one reads them through the procedure WOLNA, which first
// counts to the number in PAUZA, or less once a row appears in DALEJ.
QString Definition(const QString& title, bool slow = false)
{
    const QString sql = slow ? QStringLiteral("SELECT W.KLIENT, W.KWOTA FROM WOLNA W")
                             : QStringLiteral("SELECT S.ID, S.KLIENT, S.KWOTA FROM SPRZEDAZ S ORDER BY S.ID");
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="%1">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataSets><dataSet name="Dane"><sql>%2</sql></dataSet></dataSets>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10">%1</label></band>
    <band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/><field left="100" top="0" width="40" height="6" field="KWOTA" format="0.00"/></band>
  </bands>
</report>)")
        .arg(title, sql);
}

// The sales rows, count of them, and the slow procedure.
QString Data(int rows, int pause)
{
    QString script = QStringLiteral(
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (:I, 'Klient numer ' || :I, :I * 10); I = I + 1; END END^\n"
        "SET TERM ; ^\n"
        "CREATE TABLE PAUZA (N INTEGER);\n"
        "INSERT INTO PAUZA (N) VALUES (%2);\n"
        "GRANT ALL ON PAUZA TO PUBLIC;\n"
        "CREATE TABLE DALEJ (N INTEGER);\n"
        "GRANT ALL ON DALEJ TO PUBLIC;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE WOLNA RETURNS (KLIENT VARCHAR(60), KWOTA NUMERIC(18,2)) AS\n"
        "DECLARE I INTEGER = 0; DECLARE N INTEGER;\n"
        "BEGIN\n"
        "  SELECT N FROM PAUZA INTO :N;\n"
        "  WHILE (I < N AND NOT EXISTS (SELECT * FROM DALEJ)) DO I = I + 1;\n"
        "  FOR SELECT KLIENT, KWOTA FROM SPRZEDAZ ORDER BY ID INTO :KLIENT, :KWOTA DO SUSPEND;\n"
        "END^\n"
        "SET TERM ; ^\n"
        "GRANT EXECUTE ON PROCEDURE WOLNA TO PUBLIC;\n"
        "GRANT SELECT ON PAUZA TO PROCEDURE WOLNA;\n"
        "GRANT SELECT ON DALEJ TO PROCEDURE WOLNA;\n"
        "GRANT SELECT ON SPRZEDAZ TO PROCEDURE WOLNA;\n");
    return script.arg(rows).arg(pause);
}

// About a few seconds of counting on this machine's server.
constexpr int SlowPause = 8000000;

class TJobs {
public:
    explicit TJobs(int rows = 3, int pause = 0) : FScript(Data(rows, pause)) {}
    void Raport(int id, const QString& nazwa, const QString& definition)
    {
        FScript += QStringLiteral("INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA, TEMPLATE) VALUES (%1, %2, %3);\n")
                       .arg(id)
                       .arg(SqlText(nazwa), SqlText(definition));
    }
    // Due a minute apart, in the order added.
    void Job(int id, int raport, const QString& nazwa)
    {
        const QString due = QDateTime::currentDateTime().addSecs(-3600 + 60 * id).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        FScript += QStringLiteral("INSERT INTO SERWERRB (ID_SERWERRB, ID_RAPORTRB, ID_PROCDEF, NAZWA, AKTYWNY, DATANASTWYK) "
                                  "VALUES (%1, %2, 0, %3, 1, %4);\n")
                       .arg(id)
                       .arg(raport)
                       .arg(SqlText(nazwa), SqlText(due));
    }
    void Recipient(int job, const QString& email)
    {
        FScript += QStringLiteral("INSERT INTO SERWERRBUZYT (ID_SERWERRBUZYT, ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (%1, %2, %3, 0);\n")
                       .arg(++FRecipients)
                       .arg(job)
                       .arg(SqlText(email));
    }
    const QString& Script() const { return FScript; }

private:
    QString FScript;
    int FRecipients = 0;
};

QString MailSettings(int port, const QString& more = QString())
{
    return QStringLiteral("MAIL_HOST=127.0.0.1\r\nMAIL_PORT=%1\r\nMAIL_FROMADRES=raporty@example.com\r\nAUTORYZACJA_SERWERA=NIE\r\n").arg(port)
           + more;
}
const QString SmtpPath = QStringLiteral("MAIL_NOT_USE_SEND_DLL=1\r\n");

QString Log(const rstest::TRunnerInstallation& installation) { return installation.Texts().join(u'\n'); }

int Count(const QStringList& texts, const QString& start)
{
    int count = 0;
    for (const QString& text : texts)
        count += text.startsWith(start) ? 1 : 0;
    return count;
}

// Waits until the log holds an entry starting with text.
bool WaitForLog(const rstest::TRunnerInstallation& installation, const QString& text, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (Count(installation.Texts(), text) > 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QVariant DataWykonania(rstest::TServedDatabase& db, int id)
{
    return db.Row(QStringLiteral("SELECT DATAWYKONANIA FROM SERWERRB WHERE ID_SERWERRB = %1").arg(id)).value(0);
}
QVariant DataWykonania(rstest::TCompanyDatabase& db, int id)
{
    return db.Row(QStringLiteral("SELECT DATAWYKONANIA FROM SERWERRB WHERE ID_SERWERRB = %1").arg(id)).value(0);
}

QStringList Subjects(const QList<vhtest::ReceivedMail>& messages)
{
    QStringList subjects;
    for (const vhtest::ReceivedMail& message : messages)
        subjects << vhtest::ParseMail(message.Data).value(QStringLiteral("subject")).toString();
    return subjects;
}

QString SystemDdl(const QStringList& identifiers)
{
    QString ddl = QStringLiteral("CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, IDENTYFIKATOR VARCHAR(40) NOT NULL);\n"
                                 "GRANT SELECT ON FIRMA TO PUBLIC;\n");
    for (int i = 0; i < identifiers.size(); ++i)
        ddl += QStringLiteral("INSERT INTO FIRMA (ID_FIRMA, IDENTYFIKATOR) VALUES (%1, '%2');\n").arg(i + 1).arg(identifiers[i]);
    return ddl;
}

// Skips a test that needs the loopback Firebird server when it does not answer (fails under CI).
#define VH_NEEDS_FIREBIRD_SERVER()                                                                   \
    {                                                                                                \
        VH_FIREBIRD_SERVER_DATABASE(probe, QString());                                               \
    }

} // namespace

// The disk fills up while a report is exported: that job is a failed export (logged as such, not
// mailed, not recorded, no file under its name); the next job still runs. The file-size limit stands
// for the full disk; the databases are on the server, whose files the limit does not reach.
TEST(ReportServerFaultsTest, AnExportThatDoesNotFitIsAFailedJob)
{
    VH_NEEDS_FIREBIRD_SERVER();
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    // Enough rows that the compact PDF of the big report still outgrows the limit.
    TJobs jobs(30000);
    jobs.Raport(1, QStringLiteral("Duzy"), Definition(QStringLiteral("Wszyscy klienci")));
    jobs.Raport(2, QStringLiteral("Maly"), QString(Definition(QStringLiteral("Trzech klientów"))).replace(QStringLiteral("ORDER BY S.ID"), QStringLiteral("WHERE S.ID &lt;= 3")));
    jobs.Job(1, 1, QStringLiteral("Duży"));
    jobs.Recipient(1, QStringLiteral("a@example.com"));
    jobs.Job(2, 2, QStringLiteral("Mały"));
    jobs.Recipient(2, QStringLiteral("a@example.com"));
    rstest::TCompanyDatabase company(VerBF(), jobs.Script());
    company.Disconnect();

    rstest::TRunnerInstallation installation;
    const QString served = installation.Serve(company.File().FilePath(), QStringLiteral("FIRMA01.gdb"));
    installation.WriteServerSettings(QStringLiteral("DATABASE_FILENAME=FIRMA01\r\n") + MailSettings(server.Port(), SmtpPath));
    // What an earlier pass left of this job under its name goes too.
    QDir().mkpath(installation.Raporty());
    for (const QString& left : {QStringLiteral("Duzy.pdf"), QStringLiteral(".Duzy.pdf.Ab12Cd")}) {
        QFile file(installation.Raporty(left));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 urwany");
    }
    EXPECT_EQ(installation.Run({QStringLiteral("prlimit"), QStringLiteral("--fsize=65536")}), Code(TExitCode::Job))
        << Log(installation).toStdString();
    const QStringList texts = installation.Texts();
    EXPECT_EQ(Count(texts, QStringLiteral("Błąd wykonania zestawienia  : \"Duży\" \n\r    ")), 1) << Log(installation).toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Nie wykonano zestawienia  (Result=false) : \"Duży\".")), 1);
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Duży\"")), 0);
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Mały\".")), 1);
    EXPECT_EQ(Subjects(server.WaitForMessages(1)), QStringList({"Mały"}));
    EXPECT_EQ(QDir(installation.Raporty()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no partial file under the report's name";
    rstest::TServedDatabase db(served);
    EXPECT_TRUE(DataWykonania(db, 1).isNull());
    EXPECT_FALSE(DataWykonania(db, 2).isNull());
}

// A second start of one installation while the first is in its pass: the second logs one line and ends at
// once. The mail server holds the first in its send until the second has ended.
TEST(ReportServerFaultsTest, OnePassPerInstallationAtATime)
{
    vhtest::SmtpServerOptions options;
    options.HoldAfterData = true;
    VH_SMTP_SERVER(server, options);
    TJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż")));
    jobs.Job(1, 1, QStringLiteral("Sprzedaż"));
    jobs.Recipient(1, QStringLiteral("a@example.com"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), SmtpPath));
    const auto first = installation.Start();
    const bool held = server.WaitForHeld();
    const int second = installation.Run();
    server.Release();
    ASSERT_TRUE(held) << Log(installation).toStdString();
    EXPECT_EQ(second, Code(TExitCode::AlreadyRunning)) << Log(installation).toStdString();
    EXPECT_EQ(installation.Finish(*first), Code(TExitCode::Complete)) << Log(installation).toStdString();
    const QStringList texts = installation.Texts();
    EXPECT_EQ(Count(texts, QStringLiteral("Poprzednie uruchomienie serwera raportów jeszcze trwa")), 1) << Log(installation).toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Start    ")), 1);
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Sprzedaż\".")), 1);
    EXPECT_EQ(Subjects(server.Messages()), QStringList({"Sprzedaż"}));
}

// Two installations on one database: the row lock lets one of them run the slow job; the other skips it
// with one line.
TEST(ReportServerFaultsTest, TwoInstallationsNeverRunOneJobAtOnce)
{
    VH_NEEDS_FIREBIRD_SERVER();
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    // The first holds the job until the test lets it go on.
    TJobs jobs(3, SlowPause * 20);
    jobs.Raport(1, QStringLiteral("Wolny"), Definition(QStringLiteral("Wolny raport"), true));
    jobs.Job(1, 1, QStringLiteral("Wolne"));
    jobs.Recipient(1, QStringLiteral("a@example.com"));
    rstest::TCompanyDatabase company(VerBF(), jobs.Script());
    company.Disconnect();

    rstest::TRunnerInstallation first;
    rstest::TRunnerInstallation second;
    const QString served = first.Serve(company.File().FilePath(), QStringLiteral("FIRMA01.gdb"));
    const QString settings = QStringLiteral("DATABASE_FILENAME=FIRMA01\r\n") + MailSettings(server.Port(), SmtpPath);
    first.WriteServerSettings(settings);
    second.WriteServerSettings(settings, QFileInfo(served).absolutePath());
    const auto one = first.Start();
    const auto two = second.Start();
    // Whichever claimed the job waits in it; the other one ends first.
    QElapsedTimer timer;
    timer.start();
    while (!one->waitForFinished(50) && !two->waitForFinished(50) && timer.elapsed() < 120000) {
    }
    rstest::TServedDatabase db(served);
    db.Exec(QStringLiteral("INSERT INTO DALEJ (N) VALUES (1)"));
    EXPECT_EQ(first.Finish(*one), Code(TExitCode::Complete)) << Log(first).toStdString();
    EXPECT_EQ(second.Finish(*two), Code(TExitCode::Complete)) << Log(second).toStdString();
    const QStringList texts = first.Texts() + second.Texts();
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Wolne\".")), 1) << (Log(first) + "\n--\n" + Log(second)).toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Zadanie \"Wolne\" wykonuje inny serwer raportów - pominięte.")), 1);
    // Both programs have ended, and the server keeps each message before it answers it: every mail is in.
    EXPECT_EQ(server.Messages().size(), 1) << "one mail, not two";
    EXPECT_FALSE(DataWykonania(db, 1).isNull());
}

// Another server ran a job while this one was busy with an earlier job, and the database moved the job's
// due date: read again under the claim, the job is no longer due and is not run a second time.
TEST(ReportServerFaultsTest, AJobThatIsNoLongerDueWhenClaimedIsSkipped)
{
    VH_NEEDS_FIREBIRD_SERVER();
    TJobs jobs(3, SlowPause * 20);
    jobs.Raport(1, QStringLiteral("Wolny"), Definition(QStringLiteral("Wolny raport"), true));
    jobs.Raport(2, QStringLiteral("Szybki"), Definition(QStringLiteral("Szybki raport")));
    jobs.Job(1, 1, QStringLiteral("Wolne"));
    jobs.Job(2, 2, QStringLiteral("Szybkie"));
    rstest::TCompanyDatabase company(VerBF(), jobs.Script());
    company.Disconnect();
    rstest::TRunnerInstallation installation;
    const QString served = installation.Serve(company.File().FilePath(), QStringLiteral("FIRMA01.gdb"));
    installation.WriteServerSettings(QStringLiteral("DATABASE_FILENAME=FIRMA01\r\nDEBUG_LEVEL=1\r\n"));
    const auto process = installation.Start();
    ASSERT_TRUE(WaitForLog(installation, QStringLiteral("DEBUG :         Load raport/odczyt zestawienia \"Wolny\"")))
        << Log(installation).toStdString();
    rstest::TServedDatabase db(served);
    db.Exec(QStringLiteral("UPDATE SERWERRB SET DATANASTWYK = DATEADD(1 DAY TO CURRENT_TIMESTAMP) WHERE ID_SERWERRB = 2"));
    db.Exec(QStringLiteral("INSERT INTO DALEJ (N) VALUES (1)"));
    EXPECT_EQ(installation.Finish(*process), Code(TExitCode::Complete)) << Log(installation).toStdString();
    const QStringList texts = installation.Texts();
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Wolne\".")), 1) << Log(installation).toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Zadanie \"Szybkie\" nie jest już do wykonania - pominięte.")), 1);
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Szybkie\"")), 0);
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Wolny.pdf"}));
    EXPECT_FALSE(DataWykonania(db, 1).isNull());
    EXPECT_TRUE(DataWykonania(db, 2).isNull());
}

// Another attachment holds the rows of two jobs, the rows the pass would claim and stamp: the pass does
// not wait for them. It skips each held job with one line, runs the free one, and ends.
TEST(ReportServerFaultsTest, JobsWhoseRowsAnotherAttachmentHoldsAreSkipped)
{
    VH_NEEDS_FIREBIRD_SERVER();
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż")));
    for (const int id : {1, 2, 3}) {
        jobs.Job(id, 1, QStringLiteral("Zadanie %1").arg(id));
        jobs.Recipient(id, QStringLiteral("a@example.com"));
    }
    rstest::TCompanyDatabase company(VerBF(), jobs.Script());
    company.Disconnect();
    rstest::TRunnerInstallation installation;
    const QString served = installation.Serve(company.File().FilePath(), QStringLiteral("FIRMA01.gdb"));
    installation.WriteServerSettings(QStringLiteral("DATABASE_FILENAME=FIRMA01\r\n") + MailSettings(server.Port(), SmtpPath));
    rstest::TServedDatabase db(served);
    db.Hold(QStringLiteral("UPDATE SERWERRB SET NAZWA = NAZWA WHERE ID_SERWERRB IN (1, 3)"));

    const auto process = installation.Start();
    const bool ended = process->waitForFinished(60000);
    EXPECT_TRUE(ended) << "the pass waits for the held rows";
    db.Release();
    ASSERT_EQ(installation.Finish(*process), Code(TExitCode::Complete)) << Log(installation).toStdString();
    const QStringList texts = installation.Texts();
    for (const int id : {1, 3})
        EXPECT_EQ(Count(texts, QStringLiteral("Zadanie \"Zadanie %1\" wykonuje inny serwer raportów - pominięte.").arg(id)), 1)
            << Log(installation).toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Zadanie 2\".")), 1) << Log(installation).toStdString();
    EXPECT_EQ(Subjects(server.WaitForMessages(1)), QStringList({"Zadanie 2"}));
    EXPECT_TRUE(DataWykonania(db, 1).isNull());
    EXPECT_FALSE(DataWykonania(db, 2).isNull());
    EXPECT_TRUE(DataWykonania(db, 3).isNull());
}

// Runs gfix against a database file that the loopback server serves; true when it succeeded.
bool Gfix(const QStringList& arguments, const QString& file)
{
    return vhtest::RunTool(QStringLiteral("gfix"), QStringList(arguments) << QStringLiteral("127.0.0.1:") + file).ExitCode == 0;
}

// The first company's database is shut down while its slow report runs: its jobs end with one line, the
// log keeps every line (with the local time where the server cannot tell it), and the next company runs.
TEST(ReportServerFaultsTest, ADatabaseShutDownDuringThePassEndsOnlyThatCompany)
{
    TJobs slow(3, SlowPause * 4);
    slow.Raport(1, QStringLiteral("Wolny"), Definition(QStringLiteral("Wolny raport"), true));
    slow.Job(1, 1, QStringLiteral("Wolne"));
    slow.Job(2, 1, QStringLiteral("Też wolne"));
    // Made on the server: its owner is the server's user, who may shut it down.
    VH_FIREBIRD_SERVER_DATABASE(firma01, rstest::ReportServerSchema(VerBF()) + slow.Script());
    TJobs quick;
    quick.Raport(1, QStringLiteral("Szybki"), Definition(QStringLiteral("Szybki raport")));
    quick.Job(1, 1, QStringLiteral("Szybkie"));
    rstest::TCompanyDatabase firma02(VerBF(), quick.Script());
    firma02.Disconnect();
    const vhtest::TempFirebirdDatabase system(SystemDdl({"FIRMA01", "FIRMA02"}));

    rstest::TRunnerInstallation installation;
    installation.Serve(system.FilePath(), QStringLiteral("systemvh.gdb"));
    const QString served01 = installation.Serve(firma01->FilePath(), QStringLiteral("FIRMA01.gdb"));
    const QString served02 = installation.Serve(firma02.File().FilePath(), QStringLiteral("FIRMA02.gdb"));
    installation.WriteServerSettings(QStringLiteral("DEBUG_LEVEL=1\r\n"));
    const auto process = installation.Start();
    ASSERT_TRUE(WaitForLog(installation, QStringLiteral("DEBUG :         Print raport/wykonanie zestawienia  : \"Wolne\"")))
        << Log(installation).toStdString();
    ASSERT_TRUE(Gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")}, served01));
    EXPECT_EQ(installation.Finish(*process), Code(TExitCode::Database)) << Log(installation).toStdString();
    ASSERT_TRUE(Gfix({QStringLiteral("-online"), QStringLiteral("normal")}, served01));

    const QStringList texts = installation.Texts();
    const QString log = Log(installation);
    EXPECT_EQ(Count(texts, QStringLiteral("Błąd (run) Utracono połączenie z bazą danych")), 1) << log.toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Wolne\"")), 0);
    EXPECT_FALSE(log.contains(QStringLiteral("Też wolne"))) << "the company's other jobs are not tried one by one";
    EXPECT_EQ(Count(texts, QStringLiteral("Rozłączono: 127.0.0.1:") + served01), 1) << log.toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Połączono: 127.0.0.1:") + served02), 1);
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Szybkie\".")), 1) << log.toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Stop"));
    EXPECT_FALSE(log.contains(QStringLiteral("Błąd (addlog)")));
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Szybki.pdf"}));
    rstest::TServedDatabase db01(served01);
    EXPECT_TRUE(DataWykonania(db01, 1).isNull());
    rstest::TServedDatabase db02(served02);
    EXPECT_FALSE(DataWykonania(db02, 1).isNull());
}

// SIGTERM during a pass: the pass stops at the next safe point. Every mail that went out belongs to a
// job recorded as done and every job recorded as done was mailed; the log ends with the stop.
TEST(ReportServerFaultsTest, SigtermStopsThePassAtASafePoint)
{
    VH_NEEDS_FIREBIRD_SERVER();
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TJobs jobs(3, SlowPause / 2);
    jobs.Raport(1, QStringLiteral("Wolny"), Definition(QStringLiteral("Wolny raport"), true));
    for (int id = 1; id <= 4; ++id) {
        jobs.Job(id, 1, QStringLiteral("Zadanie %1").arg(id));
        jobs.Recipient(id, QStringLiteral("a@example.com"));
    }
    rstest::TCompanyDatabase company(VerBF(), jobs.Script());
    company.Disconnect();
    rstest::TRunnerInstallation installation;
    const QString served = installation.Serve(company.File().FilePath(), QStringLiteral("FIRMA01.gdb"));
    installation.WriteServerSettings(QStringLiteral("DATABASE_FILENAME=FIRMA01\r\n") + MailSettings(server.Port(), SmtpPath));
    const auto process = installation.Start();
    ASSERT_TRUE(WaitForLog(installation, QStringLiteral("Wykonano zestawienie  : \"Zadanie 1\"."))) << Log(installation).toStdString();
    process->terminate();
    EXPECT_EQ(installation.Finish(*process), Code(TExitCode::Stopped)) << Log(installation).toStdString();

    const QStringList texts = installation.Texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral("Przebieg przerwany sygnałem SIGTERM"))) << Log(installation).toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Stop"));
    EXPECT_EQ(Count(texts, QStringLiteral("Błąd")), 0) << "the database connection outlives the signal: " << Log(installation).toStdString();
    // The server keeps each message before it answers it: what the program sent is in.
    const QStringList mailed = Subjects(server.Messages());
    rstest::TServedDatabase db(served);
    QStringList recorded;
    for (int id = 1; id <= 4; ++id)
        if (!DataWykonania(db, id).isNull())
            recorded << QStringLiteral("Zadanie %1").arg(id);
    EXPECT_EQ(mailed, recorded) << Log(installation).toStdString();
    EXPECT_LT(recorded.size(), 4) << "the pass stopped early";
    EXPECT_EQ(installation.RaportyFiles(), QStringList()) << "no file of an unsent job is left";
}

// A mail server that takes the message and never answers (neither its end nor QUIT): one job waits for it one
// time-out after the end of the data, the others of the pass do not try again. Nothing is recorded, every file
// stays for the next pass.
TEST(ReportServerFaultsTest, AMailServerThatHangsAfterDataHoldsOnlyOneJob)
{
    vhtest::SmtpServerOptions options;
    options.StallAfterData = true;
    for (const QString& path : {SmtpPath, QString()}) {
        SCOPED_TRACE(path.isEmpty() ? "library" : "SMTP");
        VH_SMTP_SERVER(server, options);
        TJobs jobs;
        for (int id = 1; id <= 3; ++id) {
            jobs.Raport(id, QStringLiteral("Raport%1").arg(id), Definition(QStringLiteral("Raport %1").arg(id)));
            jobs.Job(id, id, QStringLiteral("Zadanie %1").arg(id));
            jobs.Recipient(id, QStringLiteral("a@example.com"));
        }
        rstest::TCompanyDatabase db(VerBF(), jobs.Script());
        db.Disconnect();
        rstest::TRunnerInstallation installation;
        installation.WriteSettings(db.File().FilePath(),
                                   MailSettings(server.Port(), path + QStringLiteral("MAIL_CONNECT_TIMEOUT=2\r\nMAIL_RESPONSE_TIMEOUT=2\r\n")));
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(installation.Run(), Code(TExitCode::Mail)) << Log(installation).toStdString();
        EXPECT_LT(timer.elapsed(), vhtest::EndsAfterTimeOutsMs(2000 + 2000));
        const QStringList texts = installation.Texts();
        EXPECT_EQ(Count(texts, QStringLiteral("Błąd wysłania maila: ")), 1) << Log(installation).toStdString();
        EXPECT_EQ(Count(texts, QStringLiteral("Zestawienie \"Zadanie 1\" nie zostało wysłane; zadanie zostanie wykonane ponownie")), 1);
        for (const QString& job : {QStringLiteral("Zadanie 2"), QStringLiteral("Zadanie 3")}) {
            EXPECT_EQ(Count(texts, QStringLiteral("Nie wysłano zestawienia \"%1\": serwer poczty 127.0.0.1 nie odpowiedział").arg(job)), 1);
            EXPECT_EQ(Count(texts, QStringLiteral("Zestawienie \"%1\" nie zostało wysłane").arg(job)), 0) << "one line per held job";
        }
        EXPECT_EQ(server.Stalled(), 1) << "only the first job reached the server";
        const QList<double> waited = server.StallSeconds();
        ASSERT_EQ(waited.size(), 1);
        EXPECT_GE(waited[0], 0.0) << "the connection is closed when the pass ends";
        EXPECT_LT(waited[0], vhtest::LessThanTwoTimeOutsS(2000))
            << "MAIL_RESPONSE_TIMEOUT=2 is the whole wait after the end of the data";
        EXPECT_TRUE(server.Messages().isEmpty());
        EXPECT_EQ(installation.RaportyFiles(), QStringList({"Raport1.pdf", "Raport2.pdf", "Raport3.pdf"}));
        db.Connect();
        for (int id = 1; id <= 3; ++id)
            EXPECT_TRUE(DataWykonania(db, id).isNull()) << id;
    }
}

// Texts from the data never make a second log line, a cell that is not one address is refused, and the
// files of the report and the log are for the owner and the group only.
TEST(ReportServerFaultsTest, DataCannotBendTheLogOrTheRecipients)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż")));
    jobs.Raport(2, QStringLiteral("Bez"), Definition(QStringLiteral("Bez odbiorców")));
    const QString forged = QStringLiteral("Zwykłe\r\n.2030-01-01 00:00:00 : Wykonano zestawienie  : \"Podrobione\".");
    jobs.Job(1, 1, forged);
    jobs.Recipient(1, QStringLiteral("a@example.com"));
    jobs.Recipient(1, QStringLiteral("b@example.com, c@example.com"));
    jobs.Recipient(1, QStringLiteral("d@example.com\r\nBcc: e@example.com"));
    jobs.Recipient(1, QStringLiteral("Ktoś <f@example.com>"));
    jobs.Job(2, 2, QStringLiteral("Bez odbiorców"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port()));
    EXPECT_EQ(installation.Run(), Code(TExitCode::Complete)) << Log(installation).toStdString();

    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1) << Log(installation).toStdString();
    EXPECT_EQ(messages[0].Recipients, QStringList({"a@example.com"}));
    const QStringList texts = installation.Texts();
    EXPECT_EQ(Count(texts, QStringLiteral("Odrzucony adres e-mail (to nie jest jeden adres): ")), 3) << Log(installation).toStdString();
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Podrobione\"")), 0);
    EXPECT_EQ(Count(texts, QStringLiteral("Wykonano zestawienie  : \"Zwykłe  .2030-01-01")), 1);
    QFile log(installation.LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
        EXPECT_TRUE(rstest::LocalStamp().match(line).hasMatch() || rstest::ServerStamp().match(line).hasMatch()) << line.toStdString();
    }

    const QFileDevice::Permissions closed = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                            | QFileDevice::WriteGroup;
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Bez.pdf"})) << "the library sends nothing without a recipient";
    EXPECT_EQ(QFileInfo(installation.Raporty(QStringLiteral("Bez.pdf"))).permissions() & closed, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(installation.Raporty()).permissions() & closed, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(installation.LogFile()).permissions() & closed, QFileDevice::Permissions());
    db.Connect();
    EXPECT_FALSE(DataWykonania(db, 1).isNull());
}

TEST(ReportServerFaultsTest, TheExitCodeTellsWhatFailed)
{
    const struct {
        const char* Why;
        std::function<void(rstest::TRunnerInstallation&)> Prepare;
        TExitCode Code;
        QString Line;
    } cases[] = {
        {"the one named database cannot be connected",
         [](rstest::TRunnerInstallation& i) { i.WriteSettings(i.Path() + QStringLiteral("/BAZA/BRAK.gdb")); }, TExitCode::Database,
         QStringLiteral("Błąd połączenia: ")},
        {"the settings file cannot be read",
         [](rstest::TRunnerInstallation& i) { QDir(i.Path()).mkdir(QStringLiteral("TalvoRBApi.set")); }, TExitCode::Settings,
         QStringLiteral("Błąd czytania pliku ustawień.\rNie można odczytać pliku ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        rstest::TRunnerInstallation installation;
        c.Prepare(installation);
        EXPECT_EQ(installation.Run(), Code(c.Code)) << Log(installation).toStdString();
        EXPECT_EQ(Count(installation.Texts(), c.Line), 1) << Log(installation).toStdString();
    }
}
