/*
 * Checks the mailing of finished reports, from the rows that define a job to the message that
 * arrives at an SMTP server. The program tests collect SQL in TMailJobs, create a database from
 * it, write settings, run the runner and compare exit code, log, remaining files and execution
 * stamp with what the test server received. The rule and transport tests call the mail classes
 * directly, with settings loaded by TMailSettingsFile. There are two ways of sending, the built-in
 * SMTP sender and the mail library, and many tests go through both. The database is disconnected
 * before a run and connected again where the stamps are read.
 */
#include "platform/rtl/Finally.h"
#include "report-server/tests/ExecuteRaportTestDatabase.h"
#include "report-server/tests/ExecuteRaportTestInstallation.h"

#include "foundation/mail/VersionInfo.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/uExecuteRaport.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uPassResult.h"
#include "report-server/uPocztaRB.h"
#include "report-server/uServerFiles.h"
#include "testing/EnvGuard.h"
#include "testing/SmtpServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

const QString Sales = QStringLiteral(R"(
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (1, 'Kowalski', 100);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (2, 'Żółkiewski', 50);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (3, 'Nowak', 300);
)");

// A report over the sales table (total 450) whose send condition decides the conditional recipients.
QString Definition(const QString& title, const QString& sendCondition)
{
    // The title fills both the report name and the title band, which lets a test recognise a PDF
    // by its text. Both values are inserted without escaping, so the caller must pass text that is
    // valid inside XML.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="%1">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <sendCondition>%2</sendCondition>
  <dataSets><dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.KWOTA FROM SPRZEDAZ S WHERE 1 = 1 /*AUTOSEARCH*/ ORDER BY S.ID</sql></dataSet></dataSets>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10">%1</label></band>
    <band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/><field left="100" top="0" width="40" height="6" field="KWOTA" format="0.00"/></band>
  </bands>
</report>)")
        .arg(title, sendCondition);
}
// The three amounts, 100, 50 and 300, sum to 450: more than 400, so this condition is true, and
// less than 4000, so Fails is false. The greater-than sign is written as an XML entity because
// Definition inserts the text as it is.
const QString Holds = QStringLiteral("Sum(KWOTA) &gt; 400");
const QString Fails = QStringLiteral("Sum(KWOTA) &gt; 4000");

// Makes a quoted SQL literal, doubling the quotes inside: O'Neil becomes 'O''Neil'. An empty or
// null QString becomes an empty SQL string, not NULL.
QString SqlText(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// Reports, jobs (all due, in the order they are added) and their recipients.
class TMailJobs {
public:
    // The two texts go in through a single arg call after the number, so a percent sign followed
    // by a digit in one of them is not taken for a place marker.
    void Raport(int id, const QString& nazwa, const QString& definition)
    {
        FScript += QStringLiteral("INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA, TEMPLATE) VALUES (%1, %2, %3);\n")
                       .arg(id)
                       .arg(SqlText(nazwa), SqlText(definition));
    }
    // uwagi is an SQL literal: a quoted text or NULL.
    void Job(int id, int raport, const QString& nazwa, int wyslijUwagi = 0, const QString& uwagi = QStringLiteral("NULL"))
    {
        // Job 1 was due 3540 seconds ago and job 4 3360 seconds ago, so jobs with higher ids are
        // due later. The time stays in the past only while the id is below 60.
        const QString due = QDateTime::currentDateTime().addSecs(-3600 + 60 * id).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        FScript += QStringLiteral("INSERT INTO SERWERRB (ID_SERWERRB, ID_RAPORTRB, ID_PROCDEF, NAZWA, AKTYWNY, DATANASTWYK, "
                                  "WYSLIJUWAGI, UWAGI) VALUES (%1, %2, 0, %3, 1, %4, %5, %6);\n")
                       .arg(id)
                       .arg(raport)
                       .arg(SqlText(nazwa), SqlText(due))
                       .arg(wyslijUwagi)
                       .arg(uwagi);
    }
    // warunkowy is an SQL literal: a number or NULL.
    void Recipient(int job, const QString& email, const QString& warunkowy)
    {
        // The row id counts on across all jobs, so it stays unique however the recipients are
        // spread over them.
        FScript += QStringLiteral("INSERT INTO SERWERRBUZYT (ID_SERWERRBUZYT, ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (%1, %2, %3, %4);\n")
                       .arg(++FRecipients)
                       .arg(job)
                       .arg(SqlText(email), warunkowy);
    }
    const QString& Script() const { return FScript; }

private:
    // The script begins with the sales rows, so a database made from it has data for the report's
    // query.
    QString FScript = Sales;
    int FRecipients = 0;
};

// The value is read as text; one that is not a number gives 0.
int VerBF() { return StrToIntDef(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")), 0); }

// The mail keys of the settings; the other keys take their defaults.
QString MailSettings(int port, const QString& more = QString())
{
    // Only the template goes through arg; the extra lines are appended afterwards, so a percent
    // sign in a password stays as it is. They must bring their own CR LF.
    return QStringLiteral("MAIL_HOST=127.0.0.1\r\nMAIL_PORT=%1\r\nMAIL_FROMADRES=raporty@example.com\r\n").arg(port) + more;
}
// With this line the runner uses the built-in SMTP sender; the tests that leave it out expect the
// mail library.
const QString SmtpPath = QStringLiteral("MAIL_NOT_USE_SEND_DLL=1\r\n");
// Used with servers that ask for no login; the tests that log in leave it out and give a login and
// password instead.
const QString NoLogin = QStringLiteral("AUTORYZACJA_SERWERA=NIE\r\n");

// A missing key, a null and an empty text all come back as an empty string. Where a header must be
// absent, the tests therefore look at the JSON value itself.
QString Text(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

// The parts of a received message that are files, by file name.
QMap<QString, QByteArray> Attachments(const QJsonObject& parsed)
{
    // The map sorts by file name, so comparing its keys does not depend on the order of the parts.
    // Two attachments with the same name would leave one entry.
    QMap<QString, QByteArray> files;
    for (const QJsonValue& value : parsed.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject part = value.toObject();
        if (Text(part, "disposition") == u"attachment")
            files.insert(Text(part, "filename"), vhtest::PartData(part));
    }
    return files;
}

// The text parts of a received message that are not files.
QList<QJsonObject> Bodies(const QJsonObject& parsed)
{
    // Keeps the order of the message. A mail without a text body gives an empty list, which some
    // tests expect.
    QList<QJsonObject> bodies;
    for (const QJsonValue& value : parsed.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject part = value.toObject();
        if (Text(part, "content_type").startsWith(QStringLiteral("text/")) && Text(part, "disposition") != u"attachment")
            bodies << part;
    }
    return bodies;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsPdfWithText(const QByteArray& bytes, const QString& text)
{
    // The PDF checks work on a file, so the attachment is written to a temporary folder first. The
    // text is searched only if the file is a valid PDF.
    const vhtest::TempDir dir;
    const QString file = dir.Write(QStringLiteral("attachment.pdf"), bytes);
    return rstest::PdfValid(file) && rstest::PdfText(file).contains(text);
}

// The time at which the job was last stamped as done; null means that it has not been stamped. The
// database must be connected.
QVariant DataWykonania(rstest::TCompanyDatabase& db, int id)
{
    return db.Row(QStringLiteral("SELECT DATAWYKONANIA FROM SERWERRB WHERE ID_SERWERRB = %1").arg(id)).value(0);
}

QString Log(const rstest::TRunnerInstallation& installation) { return installation.Texts().join(u'\n'); }

// The server's settings, written beside the executable under a name of their own and loaded.
class TMailSettingsFile {
public:
    // A new UUID in the name keeps settings files of tests that run at the same time apart, since
    // they all lie in the executable's folder.
    explicit TMailSettingsFile(const QString& lines)
        : FName(QStringLiteral("mail-test-%1.set").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))),
          FConfigHome("XDG_CONFIG_HOME", QFile::encodeName(FConfig.Path()))
    {
        {
            // The inner block closes the file, and so writes it out, before Load reads it.
            QFile file(ServerFiles::ExecutableDir() + FName);
            if (file.open(QIODevice::WriteOnly))
                file.write(QStringLiteral("[MAIN]\r\n%1").arg(lines).toUtf8());
        }
        FSettings = std::make_unique<TOdczytajBazaSet>(FName);
        FSettings->Load();
    }
    ~TMailSettingsFile() { QFile::remove(ServerFiles::ExecutableDir() + FName); }

    const TOdczytajBazaSet& Settings() const { return *FSettings; }

private:
    QString FName;
    // The folder is declared before the guard because the guard is initialised with its path.
    // Members are destroyed in reverse order, so the folder also outlives the guard.
    vhtest::TempDir FConfig;
    vhtest::TEnvGuard FConfigHome;
    std::unique_ptr<TOdczytajBazaSet> FSettings;
};

} // namespace

TEST(ReportMailFunctionsTest, TheLibraryPortAndAnswer)
{
    // A port that is 0, empty or not a number falls back to 25, while a leading blank does no
    // harm: " 2525" gives 2525.
    const struct {
        QString MailPort;
        int32_t Port;
    } ports[] = {{"587", 587}, {"25", 25}, {"0", 25}, {"", 25}, {"abc", 25}, {" 2525", 2525}};
    for (const auto& c : ports)
        EXPECT_EQ(ExecuteRaport::PortDLL(c.MailPort), c.Port) << c.MailPort.toStdString();

    // Success is the word OK in either case and nothing more on the status line; "OK." already
    // counts as a failure.
    const struct {
        QString Wynik;
        bool Wyslano;
    } answers[] = {{"OK", true}, {"ok", true}, {"Ok", true}, {"OK.", false}, {"", false}, {"Błąd autoryzacji.", false}};
    for (const auto& c : answers)
        EXPECT_EQ(ExecuteRaport::WyslanoDLL(c.Wynik), c.Wyslano) << c.Wynik.toStdString();

    // Refused recipients follow the status line, one a line: address, TAB, the server's reply.
    const QString czesciowo = QStringLiteral("OK\r\na@example.com\t550 5.1.1 No such mailbox\r\nb@example.com\t450 busy");
    EXPECT_TRUE(ExecuteRaport::WyslanoDLL(czesciowo));
    EXPECT_EQ(ExecuteRaport::StatusDLL(czesciowo), QStringLiteral("OK"));
    EXPECT_EQ(ExecuteRaport::OdrzuceniDLL(czesciowo),
              QList<TSmtpRefusal>({{"a@example.com", "550 5.1.1 No such mailbox"}, {"b@example.com", "450 busy"}}));
    const QString nikt = QStringLiteral("Błąd SMTP: odrzucono\r\na@example.com\t550 no");
    // The refusals are listed after a failed status line too, so the runner can name them in
    // either case.
    EXPECT_FALSE(ExecuteRaport::WyslanoDLL(nikt));
    EXPECT_EQ(ExecuteRaport::StatusDLL(nikt), QStringLiteral("Błąd SMTP: odrzucono"));
    EXPECT_EQ(ExecuteRaport::OdrzuceniDLL(nikt), QList<TSmtpRefusal>({{"a@example.com", "550 no"}}));
    EXPECT_TRUE(ExecuteRaport::OdrzuceniDLL(QStringLiteral("OK")).isEmpty());
}

// The SMTP path: the recipients are the message's addressees, the body is UWAGI, the text goes out in
// UTF-8, and STARTTLS is used because the server offers it.
TEST(ReportMailProgramTest, TheSmtpSenderMailsTheFilesToVisibleRecipients)
{
    // The server offers STARTTLS and expects this login. The settings below do not require TLS,
    // and the mail is still expected to arrive encrypted and authenticated.
    vhtest::SmtpServerOptions options;
    options.StartTls = true;
    options.User = QStringLiteral("raporty");
    options.Password = QStringLiteral("Tajne-Hasło-7");
    VH_SMTP_SERVER(server, options);

    TMailJobs jobs;
    // The dot in the report name becomes an underscore in the file name: the attachment is
    // expected as Sprzedaz_2024.pdf, so that only the extension follows a dot.
    jobs.Raport(1, QStringLiteral("Sprzedaz.2024"), Definition(QStringLiteral("Sprzedaż 2024"), Holds));
    // The name holds the escape =F3, which stands for ó. It is decoded for the file name as well,
    // which is expected as Zamówienia.pdf.
    jobs.Raport(2, QStringLiteral("Zam=F3wienia"), Definition(QStringLiteral("Zamówienia klientów"), Fails));
    jobs.Raport(3, QStringLiteral("Bez odbiorcow"), Definition(QStringLiteral("Nikt"), Holds));
    jobs.Job(1, 1, QStringLiteral("Zam=F3wienia – marzec"), 1, SqlText(QStringLiteral("Zażółć gęślą jaźń\nDruga linia")));
    // WARUNKOWY decides who gets the mail: 0 or NULL without a condition, 1 only if the report's
    // send condition holds, any other value here not at all. The condition holds for this job, so
    // a, b and d remain; c is logged as not qualifying, and the row with the empty address is
    // passed over.
    jobs.Recipient(1, QStringLiteral("a@example.com"), QStringLiteral("0"));
    jobs.Recipient(1, QStringLiteral("b@example.com"), QStringLiteral("1"));
    jobs.Recipient(1, QStringLiteral("c@example.com"), QStringLiteral("2"));
    jobs.Recipient(1, QString(), QStringLiteral("0"));
    jobs.Recipient(1, QStringLiteral("d@example.com"), QStringLiteral("NULL"));
    // The remarks are filled in but WYSLIJUWAGI is 0, so the text must not appear in the mail.
    jobs.Job(2, 2, QStringLiteral("Zamówienia"), 0, SqlText(QStringLiteral("nie wysyłane")));
    jobs.Recipient(2, QStringLiteral("a@example.com"), QStringLiteral("0"));
    jobs.Recipient(2, QStringLiteral("b@example.com"), QStringLiteral("1"));
    jobs.Recipient(2, QStringLiteral("c@example.com"), QStringLiteral("7"));
    // A job without a single recipient row. On the SMTP way it counts as done: stamped, and its
    // file deleted.
    jobs.Job(3, 3, QStringLiteral("Bez odbiorców"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();

    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath(),
                               MailSettings(server.Port(), SmtpPath + QStringLiteral("MAIL_LOGIN=raporty\r\nMAIL_PASSWORD=")
                                                               + options.Password + QStringLiteral("\r\n")));
    ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString();
    const QStringList texts = installation.Texts();
    const auto messages = server.WaitForMessages(2);
    // Stops the test here on a wrong count, because the messages are indexed below.
    ASSERT_EQ(messages.size(), 2) << Log(installation).toStdString();

    EXPECT_EQ(texts.count(QStringLiteral("Nie spełniony warunek: c@example.com")), 2) << Log(installation).toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Nie spełniony warunek: b@example.com")), 1);
    EXPECT_FALSE(texts.join(u'\n').contains(options.Password));

    const vhtest::ReceivedMail& first = messages[0];
    EXPECT_TRUE(first.Tls);
    EXPECT_TRUE(first.Authenticated);
    EXPECT_EQ(first.MailFrom, QStringLiteral("raporty@example.com"));
    // These are the envelope addresses given to the server; the header of the message is checked
    // separately below.
    EXPECT_EQ(first.Recipients, QStringList({"a@example.com", "b@example.com", "d@example.com"}));
    const QJsonObject parsed = vhtest::ParseMail(first.Data);
    EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray(), QJsonArray()) << first.Data.toStdString();
    EXPECT_EQ(Text(parsed, "to"), QStringLiteral("a@example.com, b@example.com, d@example.com"));
    // isNull is true for a JSON null but not for a missing key, so the check relies on ParseMail
    // writing an explicit null for an absent header.
    EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull());
    EXPECT_EQ(Text(parsed, "subject"), QStringLiteral("Zamówienia – marzec"));
    EXPECT_EQ(Text(parsed, "from"), QStringLiteral("Serwer raportow <raporty@example.com>"));
    const QList<QJsonObject> bodies = Bodies(parsed);
    ASSERT_EQ(bodies.size(), 1) << first.Data.toStdString();
    EXPECT_EQ(Text(bodies[0], "charset"), QStringLiteral("utf-8"));
    // The text comes back with a line break at its end that the remarks do not have.
    EXPECT_EQ(Text(bodies[0], "text"), QStringLiteral("Zażółć gęślą jaźń\nDruga linia\n"));
    const QMap<QString, QByteArray> files = Attachments(parsed);
    ASSERT_EQ(files.keys(), QStringList({"Sprzedaz_2024.pdf"}));
    EXPECT_TRUE(IsPdfWithText(files.first(), QStringLiteral("Sprzedaż 2024")));

    // The condition fails: the conditional recipient is left out; without WYSLIJUWAGI the body stays empty.
    const vhtest::ReceivedMail& second = messages[1];
    EXPECT_EQ(second.Recipients, QStringList({"a@example.com"}));
    const QJsonObject parsed2 = vhtest::ParseMail(second.Data);
    EXPECT_EQ(Text(parsed2, "subject"), QStringLiteral("Zamówienia"));
    EXPECT_TRUE(Bodies(parsed2).isEmpty()) << second.Data.toStdString();
    EXPECT_EQ(Attachments(parsed2).keys(), QStringList({"Zamówienia.pdf"}));
    EXPECT_TRUE(IsPdfWithText(Attachments(parsed2).first(), QStringLiteral("Zamówienia klientów")));

    // Sent files are deleted; so are those of a job without a recipient: there was nothing to send.
    EXPECT_EQ(installation.RaportyFiles(), QStringList()) << Log(installation).toStdString();
    db.Connect();
    // Job 3 is stamped as well, although no mail was sent for it.
    for (const int id : {1, 2, 3})
        EXPECT_FALSE(DataWykonania(db, id).isNull()) << id;
}

// The library path: the recipients are blind copies, the body is UWAGI or the job's name, and a job
// without a qualifying recipient keeps its files.
TEST(ReportMailProgramTest, TheMailLibrarySendsBlindCopies)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), Holds));
    jobs.Raport(2, QStringLiteral("Warunek"), Definition(QStringLiteral("Warunek"), Fails));
    jobs.Raport(3, QStringLiteral("Uwagi"), Definition(QStringLiteral("Z uwagami"), Holds));
    jobs.Raport(4, QStringLiteral("Puste uwagi"), Definition(QStringLiteral("Puste uwagi"), Holds));
    jobs.Job(1, 1, QStringLiteral("Zam=F3wienia dzienne"));
    jobs.Recipient(1, QStringLiteral("a@example.com"), QStringLiteral("0"));
    jobs.Recipient(1, QStringLiteral("b@example.com"), QStringLiteral("1"));
    // The value -1 is treated like 2 or 7 in the SMTP test: the recipient is left out and logged,
    // although the condition of this report holds.
    jobs.Recipient(1, QStringLiteral("c@example.com"), QStringLiteral("-1"));
    jobs.Job(2, 2, QStringLiteral("Tylko warunkowi"));
    // The only recipient is conditional and the condition fails, so nobody is left for this job.
    jobs.Recipient(2, QStringLiteral("b@example.com"), QStringLiteral("1"));
    jobs.Job(3, 3, QStringLiteral("Z uwagami"), 1, SqlText(QStringLiteral("Uwagi: łódź\nkoniec")));
    jobs.Recipient(3, QStringLiteral("e@example.com"), QStringLiteral("0"));
    // Remarks are switched on but the text is an empty string. The body then falls back to the
    // job's name, as it does when they are switched off.
    jobs.Job(4, 4, QStringLiteral("Puste uwagi"), 1, QStringLiteral("''"));
    jobs.Recipient(4, QStringLiteral("e@example.com"), QStringLiteral("0"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();

    rstest::TRunnerInstallation installation;
    // The debug level is raised because two of the lines checked below begin with DEBUG.
    installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), NoLogin + QStringLiteral("DEBUG_LEVEL=1\r\n")));
    const QByteArray before = QDate::currentDate().toString(QStringLiteral("dd MMM yyyy")).toLatin1();
    ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString();
    const QStringList texts = installation.Texts();
    const auto messages = server.WaitForMessages(3);
    // Four jobs give three mails, since job 2 has nobody to write to. So messages[1] belongs to
    // job 3 and messages[2] to job 4.
    ASSERT_EQ(messages.size(), 3) << Log(installation).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("DEBUG :         Wysyłanie e-mailem - biblioteka DLL")));
    EXPECT_TRUE(texts.contains(QStringLiteral("DEBUG :             Wiadoności do : a@example.com,b@example.com")));
    EXPECT_EQ(texts.count(QStringLiteral("Nie spełniony warunek: c@example.com")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("Nie spełniony warunek: b@example.com")), 1) << "job 2";

    EXPECT_EQ(messages[0].Recipients, QStringList({"a@example.com", "b@example.com"}));
    const QJsonObject parsed = vhtest::ParseMail(messages[0].Data);
    // The recipients appear only in the envelope: the message itself has neither a header for the
    // addressees nor one for the blind copies.
    EXPECT_TRUE(parsed.value(QStringLiteral("to")).isNull()) << messages[0].Data.toStdString();
    EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull());
    EXPECT_EQ(Text(parsed, "subject"), QStringLiteral("Zamówienia dzienne"));
    EXPECT_TRUE(Text(parsed, "date").contains(QString::fromLatin1(before))) << Text(parsed, "date").toStdString();
    ASSERT_EQ(Bodies(parsed).size(), 1);
    EXPECT_EQ(Text(Bodies(parsed)[0], "text"), QStringLiteral("Zamówienia dzienne\n"));
    ASSERT_EQ(Attachments(parsed).keys(), QStringList({"Sprzedaz.pdf"}));
    EXPECT_TRUE(IsPdfWithText(Attachments(parsed).first(), QStringLiteral("Sprzedaż")));

    const QJsonObject uwagi = vhtest::ParseMail(messages[1].Data);
    EXPECT_EQ(messages[1].Recipients, QStringList({"e@example.com"}));
    EXPECT_EQ(Text(Bodies(uwagi).value(0), "text"), QStringLiteral("Uwagi: łódź\nkoniec\n"));
    EXPECT_EQ(Attachments(uwagi).keys(), QStringList({"Uwagi.pdf"}));
    EXPECT_EQ(Text(Bodies(vhtest::ParseMail(messages[2].Data)).value(0), "text"), QStringLiteral("Puste uwagi\n"))
        << "empty UWAGI: the job's name";

    // Nobody qualified for job 2: nothing sent, its file stays.
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Warunek.pdf"})) << Log(installation).toStdString();
    db.Connect();
    // Job 2 is stamped like the rest: having no qualifying recipient is not a failed send, even
    // though its file stays.
    for (const int id : {1, 2, 3, 4})
        EXPECT_FALSE(DataWykonania(db, id).isNull()) << id;
}

// A stopped server: every job still runs and keeps its files; the next pass mails exactly those files.
TEST(ReportMailProgramTest, AStoppedServerKeepsTheFilesForTheNextPass)
{
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Pierwszy"), Definition(QStringLiteral("Pierwszy raport"), Holds));
    jobs.Raport(2, QStringLiteral("Drugi"), Definition(QStringLiteral("Drugi raport"), Holds));
    for (const int id : {1, 2}) {
        jobs.Job(id, id, QStringLiteral("Zadanie %1").arg(id));
        jobs.Recipient(id, QStringLiteral("a@example.com"), QStringLiteral("0"));
    }
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();

    // Both rounds use the same database, but each has an installation of its own, so no files are
    // left over from the other way of sending.
    for (const QString& path : {SmtpPath, QString()}) {
        SCOPED_TRACE(path.isEmpty() ? "library" : "SMTP");
        rstest::TRunnerInstallation installation;
        // The reports are exported as GIF here, and their file names are checked only by how they
        // begin, not as a fixed list.
        const QString gif = QStringLiteral("RODZAJ_PLIKU=GIF\r\n") + NoLogin + path;
        installation.WriteSettings(db.File().FilePath(), MailSettings(vhtest::ClosedPort(), gif));
        ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Mail)) << installation.Stderr().toStdString();
        const QStringList texts = installation.Texts();
        // Each way of sending reports the unreachable host with a line of its own, so the expected
        // beginning depends on the round.
        const QString failure = path.isEmpty() ? QStringLiteral("Błąd wysłania maila: ") : QStringLiteral("Brak połaczenia z hostem: ");
        int failures = 0;
        for (const QString& text : texts)
            failures += text.startsWith(failure) ? 1 : 0;
        // One failure for each job: the first failed send does not keep the second job from
        // running.
        EXPECT_EQ(failures, 2) << Log(installation).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Wykonano zestawienie  : \"Zadanie 2\".")));
        QMap<QString, QByteArray> kept;
        // The contents are read now, because the files are deleted once the next pass has mailed
        // them.
        for (const QString& name : installation.RaportyFiles())
            kept.insert(name, FileBytes(installation.Raporty(name)));
        ASSERT_FALSE(kept.isEmpty());
        for (const QString& name : kept.keys())
            EXPECT_TRUE(name.startsWith(QStringLiteral("Pierwszy")) || name.startsWith(QStringLiteral("Drugi"))) << name.toStdString();

        // Created inside the loop, so each round has an empty message list and the count of 2
        // covers this round alone.
        VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
        // The same installation gets new settings that differ only in the port. The files left in
        // its folder are thus still there for the second run.
        installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), gif));
        ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString();
        const auto messages = server.WaitForMessages(2);
        ASSERT_EQ(messages.size(), 2) << Log(installation).toStdString();
        QMap<QString, QByteArray> mailed;
        // Gathers the attachments of both mails into one map. Comparing it with the kept files
        // checks names and contents together, so a file that is missing, extra or exported anew
        // with other bytes fails the test.
        for (const vhtest::ReceivedMail& message : messages)
            mailed.insert(Attachments(vhtest::ParseMail(message.Data)));
        EXPECT_EQ(mailed, kept) << "every attachment is the exported file, byte for byte";
        EXPECT_EQ(installation.RaportyFiles(), QStringList());
    }
}

// A recipient the server refuses at RCPT (550 or 450) is logged with the reply and left out; the others
// get the report and the job is done. When every recipient is refused the send fails: the file stays,
// the job is not stamped and the pass ends with the mail exit code.
TEST(ReportMailProgramTest, ARefusedRecipientDoesNotStopTheOthers)
{
    const QString stary = QStringLiteral("stary@example.com");
    const QString zajety = QStringLiteral("zajety@example.com");
    const QString nowy = QStringLiteral("nowy@example.com");
    // The log line puts the address first and then, in brackets, the server's code and reply.
    const QString odrzucony550 = QStringLiteral("Odbiorca odrzucony przez serwer poczty: stary@example.com (550 5.1.1 No such mailbox)");
    const QString odrzucony450 =
        QStringLiteral("Odbiorca odrzucony przez serwer poczty: zajety@example.com (450 4.2.1 Mailbox busy, try later)");
    const struct {
        const char* Name;
        QStringList Recipients;
        QStringList Received;
        QStringList Logged;
        // Whether the job must have an execution time afterwards. It goes together with the exit
        // code: one accepted recipient is enough for a stamp and for 0.
        bool Stamped;
        int ExitCode;
    } cases[] = {
        {"550 and one accepted", {stary, nowy}, {nowy}, {odrzucony550}, true, 0},
        {"450 and one accepted", {zajety, nowy}, {nowy}, {odrzucony450}, true, 0},
        {"all refused", {stary, zajety}, {}, {odrzucony550, odrzucony450}, false, static_cast<int>(TExitCode::Mail)},
    };
    vhtest::SmtpServerOptions options;
    // The server answers these two addresses with the given codes at RCPT and accepts other
    // recipients.
    options.RefuseRecipients = {{stary, 550}, {zajety, 450}};
    for (const QString& path : {SmtpPath, QString()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path.isEmpty() ? "library: " : "SMTP: ") + c.Name);
            // Server, database and installation are new for each of the six combinations of way
            // and case, so neither files nor stamps carry over.
            VH_SMTP_SERVER(server, options);
            TMailJobs jobs;
            jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), Holds));
            jobs.Job(1, 1, QStringLiteral("Sprzedaż"));
            for (const QString& recipient : c.Recipients)
                jobs.Recipient(1, recipient, QStringLiteral("0"));
            rstest::TCompanyDatabase db(VerBF(), jobs.Script());
            db.Disconnect();
            rstest::TRunnerInstallation installation;
            installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), NoLogin + path));
            ASSERT_EQ(installation.Run(), c.ExitCode) << installation.Stderr().toStdString() << Log(installation).toStdString();
            const QStringList texts = installation.Texts();
            for (const QString& line : c.Logged)
                EXPECT_EQ(texts.count(line), 1) << line.toStdString() << "\n" << Log(installation).toStdString();

            const auto messages = server.WaitForMessages(c.Received.isEmpty() ? 0 : 1, 2000);
            if (c.Received.isEmpty()) {
                EXPECT_TRUE(messages.isEmpty());
                // The export itself succeeded, so the report is waiting for the next pass.
                EXPECT_EQ(installation.RaportyFiles(), QStringList({"Sprzedaz.pdf"}));
            } else {
                ASSERT_EQ(messages.size(), 1) << Log(installation).toStdString();
                // The refused address is missing from the envelope, while the accepted one gets
                // the mail with its attachment.
                EXPECT_EQ(messages[0].Recipients, c.Received);
                EXPECT_EQ(Attachments(vhtest::ParseMail(messages[0].Data)).keys(), QStringList({"Sprzedaz.pdf"}));
                EXPECT_EQ(installation.RaportyFiles(), QStringList());
            }
            db.Connect();
            EXPECT_EQ(!DataWykonania(db, 1).isNull(), c.Stamped);
        }
    }
}

// Recipient cells that are not one plain address are refused by the runner itself. A job whose every
// qualifying recipient was refused so, alone or with those the mail server refuses, reached nobody it was
// for: a failed send like any other (files kept, not stamped, mail exit code), not a job without
// recipients. A refused cell whose condition fails was never a recipient, so that job has none.
TEST(ReportMailProgramTest, AJobWhoseEveryRecipientWasRefusedIsAFailedSend)
{
    // Two cells that are refused although they contain valid addresses: one holds a list of two,
    // the other a display name with the address in angle brackets.
    const QString lista = QStringLiteral("b@example.com, c@example.com");
    const QString nazwa = QStringLiteral("Ktoś <f@example.com>");
    const QString stary = QStringLiteral("stary@example.com");
    const QString nowy = QStringLiteral("nowy@example.com");
    // Expected only where the runner itself refused all the cells. Where the mail server refused
    // the last remaining address, the test looks only for the line that announces another try.
    const QString nikt = QStringLiteral("Nie wysłano zestawienia \"Sprzedaż\": żaden adres e-mail jego odbiorców nie został przyjęty.");
    const QString ponownie =
        QStringLiteral("Zestawienie \"Sprzedaż\" nie zostało wysłane; zadanie zostanie wykonane ponownie przy następnym uruchomieniu.");
    const struct {
        const char* Name;
        QList<QPair<QString, QString>> Recipients;  // cell, WARUNKOWY
        // The send condition of the report. In the last case it fails, so the refused cell, with
        // WARUNKOWY 1, was never due to get the mail and the job succeeds with nothing sent.
        QString Condition;
        QStringList Received;
        QStringList Logged;
        bool Failed;
    } cases[] = {
        {"every cell refused", {{lista, "0"}, {nazwa, "0"}}, Holds, {}, {nikt, ponownie}, true},
        {"a cell refused, the other refused by the server", {{lista, "0"}, {stary, "0"}}, Holds, {}, {ponownie}, true},
        {"a cell refused, the other accepted", {{nazwa, "0"}, {nowy, "0"}}, Holds, {nowy}, {}, false},
        {"a refused cell whose condition fails", {{lista, "1"}}, Fails, {}, {}, false},
    };
    vhtest::SmtpServerOptions options;
    options.RefuseRecipients = {{stary, 550}};
    // Both ways of sending share the choice of recipients; the SMTP way stands for them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        VH_SMTP_SERVER(server, options);
        TMailJobs jobs;
        jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), c.Condition));
        jobs.Job(1, 1, QStringLiteral("Sprzedaż"));
        for (const auto& [cell, warunkowy] : c.Recipients)
            jobs.Recipient(1, cell, warunkowy);
        rstest::TCompanyDatabase db(VerBF(), jobs.Script());
        db.Disconnect();
        rstest::TRunnerInstallation installation;
        installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), NoLogin + SmtpPath));
        // One flag decides the whole outcome: a failed case ends with the mail exit code, keeps
        // Sprzedaz.pdf and has no stamp; the others end with 0, an empty folder and a stamp.
        ASSERT_EQ(installation.Run(), c.Failed ? static_cast<int>(TExitCode::Mail) : 0)
            << installation.Stderr().toStdString() << Log(installation).toStdString();
        const QStringList texts = installation.Texts();
        for (const QString& line : c.Logged)
            EXPECT_EQ(texts.count(line), 1) << line.toStdString() << "\n" << Log(installation).toStdString();
        if (!c.Failed) {
            // A successful run must contain neither of the two failure lines, so that the log does
            // not announce another try for a finished job.
            EXPECT_EQ(texts.count(nikt) + texts.count(ponownie), 0) << Log(installation).toStdString();
        }

        const auto messages = server.WaitForMessages(c.Received.isEmpty() ? 0 : 1, 2000);
        ASSERT_EQ(messages.size(), c.Received.isEmpty() ? 0 : 1) << Log(installation).toStdString();
        if (!c.Received.isEmpty()) {
            EXPECT_EQ(messages[0].Recipients, c.Received);
        }
        // Kept for the next pass after a failed send only.
        EXPECT_EQ(installation.RaportyFiles(), c.Failed ? QStringList({"Sprzedaz.pdf"}) : QStringList());
        db.Connect();
        EXPECT_EQ(DataWykonania(db, 1).isNull(), c.Failed);
    }
}

// Cells that would add recipients, an SMTP command or a header line, whether written as escapes that the
// built-in sender decodes or with a raw line break, are checked as the address they would be sent to: on
// each way every one is refused and logged as it stands, the job's other recipient still gets the report,
// and nothing of the cell reaches the server.
TEST(ReportMailProgramTest, ACellIsCheckedAsTheAddressItWouldBeSentTo)
{
    // Decoded, =2C is a comma, =40 an at sign, =0D=0A a line break, =20 a blank and =3A a colon.
    // The first cell thus becomes two addresses, and the second a line break followed by an RCPT
    // command.
    const QString cells[] = {
        QStringLiteral("a@example.com=2Cb=40example.com"),
        QStringLiteral("a@example.com=0D=0ARCPT=20TO=3Ac@example.com"),
        QStringLiteral("a@example.com=0D=0ABcc=3Ae@example.com"),
        QStringLiteral("a@example.com\r\nBcc: e@example.com"),
    };
    // Each job gets an accepted address of its own, so that a message can be matched to its job.
    const auto ok = [](int job) { return QStringLiteral("ok%1@example.com").arg(job); };
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), Holds));
    for (int job = 1; job <= 4; ++job) {
        jobs.Job(job, 1, QStringLiteral("Komórka %1").arg(job));
        // The refused cell is added before the good one, so the mail to the second recipient shows
        // that the refusal did not end the job.
        jobs.Recipient(job, cells[job - 1], QStringLiteral("0"));
        jobs.Recipient(job, ok(job), QStringLiteral("0"));
    }
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();

    for (const QString& path : {SmtpPath, QString()}) {
        SCOPED_TRACE(path.isEmpty() ? "library" : "SMTP");
        VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
        rstest::TRunnerInstallation installation;
        installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), NoLogin + path));
        ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString() << Log(installation).toStdString();
        const QStringList texts = installation.Texts();
        for (const QString& cell : cells) {
            // The log shows a line break of the cell as blanks.
            const QString logged = QString(cell).replace(QStringLiteral("\r\n"), QStringLiteral("  "));
            EXPECT_EQ(texts.count(QStringLiteral("Odrzucony adres e-mail (to nie jest jeden adres): \"") + logged + u'"'), 1)
                << logged.toStdString() << "\n" << Log(installation).toStdString();
        }

        const auto messages = server.WaitForMessages(4);
        ASSERT_EQ(messages.size(), 4) << Log(installation).toStdString();
        for (int job = 1; job <= 4; ++job) {
            // Relies on the messages arriving in the order of the jobs, which are due one minute
            // apart by their ids.
            const vhtest::ReceivedMail& message = messages[job - 1];
            EXPECT_EQ(message.Recipients, QStringList({ok(job)})) << "job " << job;
            const QJsonObject parsed = vhtest::ParseMail(message.Data);
            EXPECT_EQ(Text(parsed, "subject"), QStringLiteral("Komórka %1").arg(job));
            EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull()) << message.Data.toStdString();
            // On the library way the header is null, and toString turns that into an empty string,
            // equal to the expected QString().
            EXPECT_EQ(parsed.value(QStringLiteral("to")).toString(), path.isEmpty() ? QString() : ok(job));
            // Searches the whole raw message, headers included. None of the four is part of the
            // sender's address or of an ok address, so a hit can only come from a cell.
            for (const char* foreign : {"a@example.com", "b@example.com", "c@example.com", "e@example.com"})
                EXPECT_FALSE(message.Data.contains(foreign)) << foreign << "\n" << message.Data.toStdString();
        }
        EXPECT_EQ(installation.RaportyFiles(), QStringList());
    }
}

// A recipients table that holds only the columns the mail reads: the job is mailed and stamped.
TEST(ReportMailProgramTest, ARecipientsTableWithOnlyTheMailsColumnsIsEnough)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), Holds));
    jobs.Job(1, 1, QStringLiteral("Sprzedaż"));
    // Written by hand because TMailJobs::Recipient fills an id column that this table does not
    // have. The rights are granted again because they were lost with the dropped table.
    const QString recipients = QStringLiteral(
        "DROP TABLE SERWERRBUZYT;\n"
        "CREATE TABLE SERWERRBUZYT (ID_SERWERRB INTEGER NOT NULL, EMAIL VARCHAR(100), WARUNKOWY SMALLINT);\n"
        "GRANT ALL ON SERWERRBUZYT TO PUBLIC;\n"
        "INSERT INTO SERWERRBUZYT (ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (1, 'a@example.com', 0);\n"
        "INSERT INTO SERWERRBUZYT (ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (1, 'b@example.com', 1);\n"
        "INSERT INTO SERWERRBUZYT (ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (1, 'c@example.com', 2);\n");
    // The extra statements come after the job's own, so they replace the recipients table that
    // already exists by then.
    rstest::TCompanyDatabase db(VerBF(), jobs.Script() + recipients);
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), NoLogin + SmtpPath));
    ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString() << Log(installation).toStdString();
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1) << Log(installation).toStdString();
    // The values of WARUNKOWY work as in the full table: 0 and 1 are mailed since the condition
    // holds, and 2 is left out.
    EXPECT_EQ(messages[0].Recipients, QStringList({"a@example.com", "b@example.com"}));
    EXPECT_EQ(Attachments(vhtest::ParseMail(messages[0].Data)).keys(), QStringList({"Sprzedaz.pdf"}));
    EXPECT_EQ(installation.RaportyFiles(), QStringList());
    db.Connect();
    EXPECT_FALSE(DataWykonania(db, 1).isNull());
}

// "MAIL_PORT" that is not a number: the SMTP path fails before it reads the recipients, so nothing is
// sent and the files stay.
TEST(ReportMailProgramTest, APortThatIsNotANumberFailsTheSmtpSend)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), Holds));
    jobs.Job(1, 1, QStringLiteral("Sprzedaż"));
    jobs.Recipient(1, QStringLiteral("a@example.com"), QStringLiteral("0"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    // The lines are spelled out because MailSettings takes the port as a number. The library way
    // would not fail on this value, since it falls back to port 25.
    installation.WriteSettings(db.File().FilePath(), QStringLiteral("MAIL_HOST=127.0.0.1\r\nMAIL_PORT=2x5\r\n") + NoLogin + SmtpPath);
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Mail)) << installation.Stderr().toStdString();
    EXPECT_TRUE(installation.Texts().contains(QStringLiteral("Błąd (setdanehosta) '2x5' is not a valid integer value")))
        << Log(installation).toStdString();
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Sprzedaz.pdf"}));
    // No waiting is needed: the runner has already ended, so anything it sent would have been
    // received.
    EXPECT_TRUE(server.Messages().isEmpty());
}

// "UZYWAJ_SSL" TAK: TLS is required and the server's certificate must be trusted; a refused login is
// reported without the password.
TEST(ReportMailProgramTest, RequiredTlsVerifiesTheServer)
{
    // The same server set-up as in the first program test. There TLS was optional and the mail
    // went out although no certificate had been made trusted; here the settings insist on it.
    vhtest::SmtpServerOptions options;
    options.StartTls = true;
    options.User = QStringLiteral("raporty");
    options.Password = QStringLiteral("Tajne-Hasło-7");
    VH_SMTP_SERVER(server, options);
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Sprzedaz"), Definition(QStringLiteral("Sprzedaż"), Holds));
    jobs.Job(1, 1, QStringLiteral("Sprzedaż"));
    jobs.Recipient(1, QStringLiteral("a@example.com"), QStringLiteral("0"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    // Rewrites the settings of the same installation with another password. The three runs below
    // therefore share one database and one folder of files, as repeated passes would.
    const auto settings = [&](const QString& password) {
        installation.WriteSettings(db.File().FilePath(),
                                   MailSettings(server.Port(), SmtpPath + QStringLiteral("UZYWAJ_SSL=TAK\r\nMAIL_LOGIN=raporty\r\nMAIL_PASSWORD=")
                                                                   + password + QStringLiteral("\r\n")));
    };

    settings(options.Password);
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Mail)) << installation.Stderr().toStdString();
    QString log = Log(installation);
    // The leading line break in the search text makes sure that a log line begins with this
    // message.
    EXPECT_TRUE(log.contains(QStringLiteral("\nBrak połaczenia z hostem: "))) << log.toStdString();
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Sprzedaz.pdf"}));

    // OpenSSL takes its trusted certificates from the file named in this variable, and the runner
    // inherits the environment. The certificate is accepted from here on, and the next run gets as
    // far as the login.
    qputenv("SSL_CERT_FILE", server.CertificateFile().toLocal8Bit());
    // Removes the variable on leaving the test, also when an ASSERT ends it early; otherwise later
    // tests would run with this certificate trusted.
    const TFinally trustNoMore([] { qunsetenv("SSL_CERT_FILE"); });
    settings(QStringLiteral("Złe-hasło"));
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Mail)) << installation.Stderr().toStdString();
    log = Log(installation);
    EXPECT_TRUE(installation.Texts().contains(QStringLiteral("Błąd wysłania maila: Błąd autoryzacji."))) << log.toStdString();
    // Neither the wrong password just used nor the right one from the run before may appear in the
    // log.
    EXPECT_FALSE(log.contains(QStringLiteral("Złe-hasło")));
    EXPECT_FALSE(log.contains(options.Password));
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Sprzedaz.pdf"}));

    settings(options.Password);
    ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString();
    const auto messages = server.WaitForMessages(1);
    // Three passes give exactly one mail: the two failed ones sent nothing, and the file they kept
    // goes out once.
    ASSERT_EQ(messages.size(), 1) << Log(installation).toStdString();
    EXPECT_TRUE(messages[0].Tls);
    EXPECT_TRUE(messages[0].Authenticated);
    EXPECT_EQ(installation.RaportyFiles(), QStringList());
}

// Without the mail library only its sends fail: the line names the file, the files stay and the run goes on.
TEST(ReportMailProgramTest, AMissingMailLibraryFailsOnlyItsSends)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Pierwszy"), Definition(QStringLiteral("Pierwszy"), Holds));
    jobs.Raport(2, QStringLiteral("Drugi"), Definition(QStringLiteral("Drugi"), Holds));
    for (const int id : {1, 2}) {
        jobs.Job(id, id, QStringLiteral("Zadanie %1").arg(id));
        jobs.Recipient(id, QStringLiteral("a@example.com"), QStringLiteral("0"));
    }
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    // The library is removed from this installation's own folder. The assertion also proves that
    // it was there, so the failure below comes from its removal.
    ASSERT_TRUE(QFile::remove(QDir(installation.Path()).filePath(QStringLiteral("libvhSendEMail.so"))));
    installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), NoLogin));
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Mail)) << installation.Stderr().toStdString();
    int missing = 0;
    for (const QString& text : installation.Texts())
        missing += text.startsWith(QStringLiteral("Błąd (wyslijraporty) ")) && text.contains(QStringLiteral("libvhSendEMail.so")) ? 1 : 0;
    // One line for each job: the library is missed anew at the second send, and the first failure
    // does not stop the run.
    EXPECT_EQ(missing, 2) << Log(installation).toStdString();
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Drugi.pdf", "Pierwszy.pdf"}));
    EXPECT_TRUE(server.Messages().isEmpty());
}

// Where the two ways differ, each rule beside the other.
TEST(ReportMailRulesTest, TheTwoWaysDifferInAddressingPortBodyAndAJobWithoutRecipients)
{
    const TZasadyPoczty smtp(TDrogaPoczty::Smtp);
    const TZasadyPoczty biblioteka(TDrogaPoczty::Biblioteka);
    EXPECT_EQ(smtp.RodzajOdbiorcy(), TRodzajOdbiorcy::Do);
    EXPECT_EQ(biblioteka.RodzajOdbiorcy(), TRodzajOdbiorcy::UDW);
    // On the SMTP way a job without recipients therefore has its files deleted as if they had been
    // mailed; on the library way they remain.
    EXPECT_TRUE(smtp.BezOdbiorcowWyslano()) << "nothing to send counts as sent";
    EXPECT_FALSE(biblioteka.BezOdbiorcowWyslano()) << "nothing sent, the files stay";
    const QString escaped = QStringLiteral("a@example.com=2Cb=40example.com");
    EXPECT_EQ(smtp.Adres(escaped), QStringLiteral("a@example.com,b@example.com")) << "the built-in sender decodes escapes";
    EXPECT_EQ(biblioteka.Adres(escaped), escaped) << "the library takes the cell as it is";

    const struct {
        const char* MailPort;
        // Empty means that building the message must throw instead of giving a port.
        std::optional<int32_t> Smtp;
        int32_t Biblioteka;
    } ports[] = {{"587", 587, 587}, {"0", 0, 25}, {"", std::nullopt, 25}, {"2x5", std::nullopt, 25}};
    for (const auto& c : ports) {
        SCOPED_TRACE(c.MailPort);
        // The settings are loaded from a new file for each value, and the file is removed at the
        // end of the round.
        const TMailSettingsFile file(QStringLiteral("MAIL_PORT=%1\r\n").arg(QLatin1String(c.MailPort)));
        const TDateTime data = TDateTime::Now();
        EXPECT_EQ(biblioteka.Wiadomosc(file.Settings(), data).Port, c.Biblioteka);
        if (c.Smtp)
            EXPECT_EQ(smtp.Wiadomosc(file.Settings(), data).Port, *c.Smtp);
        else
            EXPECT_THROW(smtp.Wiadomosc(file.Settings(), data), std::exception);
    }

    const struct {
        std::optional<QString> Uwagi;
        QString Smtp;
        QString Biblioteka;
    } bodies[] = {{std::nullopt, "", "Temat"}, {QString(""), "", "Temat"}, {QString("Uwagi"), "Uwagi", "Uwagi"}};
    for (const auto& c : bodies) {
        EXPECT_EQ(smtp.Tresc(c.Uwagi, QStringLiteral("Temat")), c.Smtp);
        EXPECT_EQ(biblioteka.Tresc(c.Uwagi, QStringLiteral("Temat")), c.Biblioteka);
    }
}

// One description from the same settings, handed to each transport: SMTP names the recipients in the
// message, the library sends them blind copies; both reach the server on the port of the settings.
TEST(ReportMailTransportTest, EachTransportSendsOneDescriptionAsItsRulesSay)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    // The settings do not name the SMTP sender; here the way is chosen by the value given to
    // TZasadyPoczty and to the transport.
    const TMailSettingsFile file(MailSettings(server.Port(), NoLogin));
    const vhtest::TempDir dir;
    // Not a real picture: the transports only have to deliver these bytes unchanged under the same
    // file name.
    const QString attachment = dir.Write(QStringLiteral("Sprzedaz_1.gif"), QByteArrayLiteral("GIF89a-page"));
    const TSendEMailLibrary library(ServerFiles::ExecutableDir());
    const QStringList recipients{QStringLiteral("a@example.com"), QStringLiteral("b@example.com")};

    const struct {
        const char* Case;
        TDrogaPoczty Droga;
        const char* To;
        const char* Body;
    } ways[] = {{"SMTP", TDrogaPoczty::Smtp, "a@example.com, b@example.com", nullptr},
                {"library", TDrogaPoczty::Biblioteka, nullptr, "Zamówienia\n"}};
    // The one server collects the mails of both rounds, so the expected count grows from 1 to 2
    // and the newest message is the last.
    int sent = 0;
    for (const auto& c : ways) {
        SCOPED_TRACE(c.Case);
        const TZasadyPoczty zasady(c.Droga);
        // The rules build the message in steps: sender, host and port from the settings, then the
        // recipients, the subject, the body and the files.
        TWiadomoscRB wiadomosc = zasady.Wiadomosc(file.Settings(), TDateTime::Now());
        EXPECT_EQ(wiadomosc.Port, server.Port());
        zasady.Adresuj(wiadomosc, recipients);
        // The kind of recipient comes from the rules, and it decides whether the addresses show in
        // the message or only in the envelope.
        for (const TOdbiorcaPoczty& odbiorca : wiadomosc.Odbiorcy)
            EXPECT_EQ(odbiorca.Rodzaj, zasady.RodzajOdbiorcy());
        wiadomosc.Temat = QStringLiteral("Zamówienia");
        // The subject must be set before this line, because the library's rules fall back to it
        // when there are no remarks.
        wiadomosc.Tresc = zasady.Tresc(std::nullopt, wiadomosc.Temat);
        wiadomosc.Zalaczniki = {attachment};

        const TWynikPoczty wynik = TTransportPoczty::Utworz(c.Droga, library)->Wyslij(wiadomosc);
        ASSERT_TRUE(wynik.Wyslano) << wynik.Blad.toStdString();
        const auto messages = server.WaitForMessages(++sent);
        ASSERT_EQ(messages.size(), sent);
        const vhtest::ReceivedMail& message = messages.back();
        EXPECT_EQ(message.MailFrom, QStringLiteral("raporty@example.com"));
        // The envelope is the same on both ways; only the headers tell an ordinary recipient from
        // a blind copy.
        EXPECT_EQ(message.Recipients, recipients);
        const QJsonObject parsed = vhtest::ParseMail(message.Data);
        if (c.To)
            EXPECT_EQ(Text(parsed, "to"), QString::fromUtf8(c.To)) << message.Data.toStdString();
        else
            EXPECT_TRUE(parsed.value(QStringLiteral("to")).isNull()) << message.Data.toStdString();
        EXPECT_TRUE(parsed.value(QStringLiteral("bcc")).isNull()) << "a blind copy never shows";
        EXPECT_EQ(Text(parsed, "subject"), QStringLiteral("Zamówienia"));
        if (c.Body)
            EXPECT_EQ(Text(Bodies(parsed).value(0), "text"), QString::fromUtf8(c.Body));
        else
            EXPECT_TRUE(Bodies(parsed).isEmpty()) << message.Data.toStdString();
        const QMap<QString, QByteArray> files = Attachments(parsed);
        EXPECT_EQ(files.keys(), QStringList{QStringLiteral("Sprzedaz_1.gif")});
        EXPECT_EQ(files.value(QStringLiteral("Sprzedaz_1.gif")), QByteArrayLiteral("GIF89a-page"));
    }
}

// A server that is not there: each transport reports its own line and sends nothing.
TEST(ReportMailTransportTest, AClosedPortIsReportedByEachTransport)
{
    const TMailSettingsFile file(MailSettings(vhtest::ClosedPort(), NoLogin));
    // One library object serves both rounds; the transport is chosen by the first argument of
    // Utworz.
    const TSendEMailLibrary library(ServerFiles::ExecutableDir());
    const struct {
        TDrogaPoczty Droga;
        const char* Line;
    } ways[] = {{TDrogaPoczty::Smtp, "Brak połaczenia z hostem: "}, {TDrogaPoczty::Biblioteka, "Błąd wysłania maila: "}};
    for (const auto& c : ways) {
        const TZasadyPoczty zasady(c.Droga);
        TWiadomoscRB wiadomosc = zasady.Wiadomosc(file.Settings(), TDateTime::Now());
        zasady.Adresuj(wiadomosc, {QStringLiteral("a@example.com")});
        wiadomosc.Temat = QStringLiteral("Temat");
        const TWynikPoczty wynik = TTransportPoczty::Utworz(c.Droga, library)->Wyslij(wiadomosc);
        EXPECT_FALSE(wynik.Wyslano);
        // Only the beginning is compared; what follows it is not fixed by the test.
        EXPECT_TRUE(wynik.Blad.startsWith(QString::fromUtf8(c.Line))) << wynik.Blad.toStdString();
    }
}

// The description holds the addresses as they are sent: an "=" in one is not read again as an escape.
TEST(ReportMailTransportTest, AnAddressReachesTheServerAsItStands)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    const TMailSettingsFile file(MailSettings(server.Port(), NoLogin));
    const TSendEMailLibrary library(ServerFiles::ExecutableDir());
    const QString address = QStringLiteral("a=41@example.com");
    int sent = 0;
    for (const TDrogaPoczty droga : {TDrogaPoczty::Smtp, TDrogaPoczty::Biblioteka}) {
        const TZasadyPoczty zasady(droga);
        TWiadomoscRB wiadomosc = zasady.Wiadomosc(file.Settings(), TDateTime::Now());
        // Adresuj takes addresses that are ready to send. Decoding a recipient cell is the task of
        // Adres, which must come before it and happen only once.
        zasady.Adresuj(wiadomosc, {address});
        wiadomosc.Temat = QStringLiteral("Temat");
        const TWynikPoczty wynik = TTransportPoczty::Utworz(droga, library)->Wyslij(wiadomosc);
        ASSERT_TRUE(wynik.Wyslano) << wynik.Blad.toStdString();
        const auto messages = server.WaitForMessages(++sent);
        ASSERT_EQ(messages.size(), sent);
        EXPECT_EQ(messages.back().Recipients, QStringList({address}));
    }
}

// A job's remarks whose escapes decode to line breaks, mailed by the built-in sender: every line break on
// the wire is CR LF, so the line holding a dot alone does not end the data and the report arrives whole.
TEST(ReportMailProgramTest, EscapedLineBreaksInTheRemarksReachTheServerAsCrLf)
{
    VH_SMTP_SERVER(server, vhtest::SmtpServerOptions{});
    TMailJobs jobs;
    jobs.Raport(1, QStringLiteral("Dzienny"), Definition(QStringLiteral("Raport dzienny"), Holds));
    // Each =0A decodes to a bare line feed, giving four lines: the title, a dot alone, QUIT and a
    // last word. In SMTP a dot alone on a line ends the data, and QUIT after it would be read as a
    // command.
    jobs.Job(1, 1, QStringLiteral("Raport dzienny"), 1, SqlText(QStringLiteral("Raport dzienny=0A.=0AQUIT=0Akoniec")));
    jobs.Recipient(1, QStringLiteral("a@example.com"), QStringLiteral("0"));
    rstest::TCompanyDatabase db(VerBF(), jobs.Script());
    db.Disconnect();

    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath(), MailSettings(server.Port(), SmtpPath + NoLogin));
    ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString();
    const auto messages = server.WaitForMessages(1);
    ASSERT_EQ(messages.size(), 1) << Log(installation).toStdString();
    const QByteArray raw = messages[0].Data;
    EXPECT_FALSE(raw.contains("\n.\n")) << raw.toStdString();
    // With each CR LF pair removed, a line feed or carriage return that is left over stood alone.
    // The copy is needed because replace changes the array it is called on.
    EXPECT_FALSE(QByteArray(raw).replace("\r\n", "").contains('\n')) << raw.toStdString();
    EXPECT_FALSE(QByteArray(raw).replace("\r\n", "").contains('\r')) << raw.toStdString();
    const QJsonObject parsed = vhtest::ParseMail(raw);
    EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray(), QJsonArray()) << raw.toStdString();
    ASSERT_EQ(Bodies(parsed).size(), 1) << raw.toStdString();
    // All four lines arrive as text, including the dot, which the sender has to double on the wire
    // and the receiver to strip again.
    EXPECT_EQ(Text(Bodies(parsed)[0], "text"), QStringLiteral("Raport dzienny\n.\nQUIT\nkoniec\n"));
    ASSERT_EQ(Attachments(parsed).keys(), QStringList({"Dzienny.pdf"}));
    // The attachment follows the body, so a complete PDF shows that the data did not end at the
    // dot.
    EXPECT_TRUE(IsPdfWithText(Attachments(parsed).first(), QStringLiteral("Raport dzienny")));
}
