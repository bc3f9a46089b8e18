/*
 * Runs the report server as a child process on one due job and learns from the PDF which database
 * the UTF-8 connection read. Two company databases differ in the client of sale 2; the settings
 * name the first, while baza.set names, by case, a recording server, nothing at all, or the folder
 * of the second. The client's name in the printed title then tells which database was used, and
 * the recorder's count tells whether the program contacted the server address.
 */
#include "report-server/tests/ExecuteRaportTestDatabase.h"
#include "report-server/tests/ExecuteRaportTestInstallation.h"

#include "foundation/mail/VersionInfo.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Makes an SQL string literal by doubling the quotes inside. The report definition needs this: its
// 'Bez UTF-8' becomes ''Bez UTF-8'' within the INSERT and is stored with single quotes again.
QString SqlText(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// The sales of one company; the client of sale 2 tells the databases apart.
QString CompanyScript(const QString& klient)
{
    return QStringLiteral("INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (1, 'Kowalski', 100);\n"
                          "INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (2, %1, 50);\n")
        .arg(SqlText(klient));
}

// A report whose title reads the company's data through the second, UTF-8 connection, after asking the
// script function for that connection.
const QString Utf8Definition = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Utf8">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataSets>
    <dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT FROM SPRZEDAZ S ORDER BY S.ID</sql></dataSet>
    <dataSet name="U" connection="utf8"><sql>SELECT S.KLIENT FROM SPRZEDAZ S WHERE S.ID = 2</sql></dataSet>
  </dataSets>
  <bands>
    <band kind="title" height="12"><expression left="0" top="0" width="190" height="10">IIf(zg_UTF8ConnectionManager.Connect(), 'Przez UTF-8: ' &amp; U.KLIENT, 'Bez UTF-8')</expression></band>
    <band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/></band>
  </bands>
</report>)");

// A Firebird server address that records every connection and drops it at once.
class TConnectionRecorder {
public:
    // Port 0 lets the system choose a free port, which Port() then reports. Connections are
    // counted from a signal, so the count moves while Qt processes events in this process; a test
    // that never does so would read zero whatever had happened.
    TConnectionRecorder()
    {
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            // Emptying the whole pending queue counts connections that arrived together, too.
            while (QTcpSocket* socket = FServer.nextPendingConnection()) {
                ++FCount;
                socket->abort();
                socket->deleteLater();
            }
        });
        FServer.listen(QHostAddress::LocalHost, 0);
    }
    bool Listening() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    int Count() const { return FCount; }

private:
    QTcpServer FServer;
    int FCount = 0;
};

// Under a name that does not begin with "TalvoRB" the program keeps its settings in "TalvoRBApi.set" while
// the framework's database location file is "baza.set" beside it: the two may name different places.
const QString ProgramName = QStringLiteral("serwer-raportow");

// One content of baza.set to run the program against. The placeholders are filled in during the
// test, because the port and the folder are not known before the recorder and the second database
// exist.
struct TLocationCase {
    const char* Name;
    // The location file's lines; {port} is the recorder's port, {other} the folder of another company's database.
    const char* BazaSet;
};

void PrintTo(const TLocationCase& locationCase, std::ostream* os) { *os << locationCase.Name; }

class Utf8ConnectionProgramTest : public ::testing::TestWithParam<TLocationCase> {};

} // namespace

// The job must pass the program's own gates before the UTF-8 connection matters: a sufficient
// database version, an active row and a due date in the past. That is why the rows below are set
// up as they are.
TEST_P(Utf8ConnectionProgramTest, TheUtf8ConnectionReadsTheCompanyTheSettingsNameAndContactsNoServer)
{
    TConnectionRecorder recorder;
    ASSERT_TRUE(recorder.Listening());
    // The same parameter, with the same default of 0, that the program compares with the
    // database's version before it runs a job.
    const int verBF = StrToIntDef(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")), 0);
    // One hour in the past, so the job is already due when the program takes its start time.
    const QString due = SqlText(QDateTime::currentDateTime().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // ID_PROCDEF is 0, so no procedure runs and the report reads its own data sets. The arg call
    // belongs to the second literal alone; the text from CompanyScript is joined afterwards and is
    // not searched for markers.
    rstest::TCompanyDatabase company(
        verBF, CompanyScript(QStringLiteral("Żółkiewski"))
                   + QStringLiteral("INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA, TEMPLATE) VALUES (1, 'Utf8', %1);\n"
                                    "INSERT INTO SERWERRB (ID_SERWERRB, ID_RAPORTRB, ID_PROCDEF, NAZWA, AKTYWNY, DATANASTWYK) "
                                    "VALUES (1, 1, 0, 'Przez UTF-8', 1, %2);\n")
                         .arg(SqlText(Utf8Definition), due));
    company.Disconnect();
    // The same file name in another folder, with another client.
    rstest::TCompanyDatabase other(verBF, CompanyScript(QStringLiteral("Obca firma")));
    other.Disconnect();

    rstest::TRunnerInstallation installation;
    installation.WriteSettings(company.File().FilePath());
    const QString program = QDir(installation.Path()).filePath(ProgramName);
    ASSERT_TRUE(QFile::copy(installation.Program(), program));
    QFile bazaSet(QDir(installation.Path()).filePath(QStringLiteral("baza.set")));
    ASSERT_TRUE(bazaSet.open(QIODevice::WriteOnly));
    QString location = QStringLiteral("[MAIN]\r\n") + QString::fromUtf8(GetParam().BazaSet);
    location.replace(QStringLiteral("{port}"), QString::number(recorder.Port()))
        .replace(QStringLiteral("{other}"), QFileInfo(other.File().FilePath()).absolutePath());
    bazaSet.write(location.toUtf8());
    bazaSet.close();

    QProcess process;
    process.setProcessEnvironment(rstest::CronEnvironment(QDir(installation.Path()).filePath(QStringLiteral("config")),
                                                          {QStringLiteral("ISC_USER"), QStringLiteral("ISC_PASSWORD")}));
    process.setWorkingDirectory(installation.Path());
    process.start(program, {});
    // The recorder answers while the pass runs.
    QElapsedTimer elapsed;
    elapsed.start();
    // Waiting in slices of 20 ms leaves room to process events, without which the recorder would
    // not count. The limit of 120000 ms is two minutes; a program still running then fails the
    // state check below.
    while (!process.waitForFinished(20) && elapsed.elapsed() < 120000)
        QCoreApplication::processEvents();
    ASSERT_EQ(process.state(), QProcess::NotRunning) << "the pass did not end";
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // One more round picks up a connection that arrived just before the program ended.
    QCoreApplication::processEvents();

    EXPECT_EQ(recorder.Count(), 0);
    const QStringList texts = installation.Texts();
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(texts.size(), 5) << texts.join(u'\n').toStdString();
    // The two spaces are right: the program puts the kind of report between them, and that word is
    // empty for a job without a procedure.
    EXPECT_EQ(texts[2], QStringLiteral("Wykonano zestawienie  : \"Przez UTF-8\"."));
    const QString pdf = installation.Raporty(QStringLiteral("Utf8.pdf"));
    ASSERT_TRUE(rstest::PdfValid(pdf));
    const QString text = rstest::PdfText(pdf);
    // The title has this prefix when Connect returned true within the report, so the line proves
    // both that the second connection opened and whose client it read.
    EXPECT_TRUE(text.contains(QStringLiteral("Przez UTF-8: Żółkiewski"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Obca"))) << text.toStdString();
}

// The middle case leaves baza.set with just its [MAIN] header, so the values a location file would
// give fall back to their defaults. The last case points to a database that does exist, where a
// wrong choice would show up as the other client's name.
INSTANTIATE_TEST_SUITE_P(LocationFiles, Utf8ConnectionProgramTest,
                         ::testing::Values(TLocationCase{"AServerThatRecordsConnections",
                                                         "REMOTE=1\r\nSERWER_NAME=127.0.0.1/{port}\r\nPROTOCOL_NAME=0\r\n"},
                                           TLocationCase{"TheDefaultRemoteServerOnLocalhost", ""},
                                           TLocationCase{"AnotherCompanyWithTheSameFileName",
                                                         "REMOTE=0\r\nDATABASE_DIR={other}\r\n"}),
                         [](const ::testing::TestParamInfo<TLocationCase>& info) { return std::string(info.param.Name); });
