/*
 * Runs the whole report server program against a temporary company database and installation, and
 * judges it by exit code, log texts, report files and what the database holds afterwards. TJobs
 * collects reports and jobs as SQL text, TCompanyDatabase builds the database from that text, and
 * the test lets go of its connection before TRunnerInstallation starts the program. Tests that
 * check execution stamps connect again after the run. Due times are relative to the current time,
 * so a negative offset makes a job due. The last test needs none of this and checks how a report
 * name becomes a file name.
 */
#include "report-server/tests/ExecuteRaportTestDatabase.h"
#include "report-server/tests/ExecuteRaportTestInstallation.h"

#include "foundation/mail/VersionInfo.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/procedures/uProcDefBibl.h"
#include "report-server/uExecuteRaport.h"
#include "report-server/uPassResult.h"
#include "testing/ToolRun.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TParam = rstest::TCompanyDatabase::TParam;

// The clients are chosen to be told apart in the output: one name has Polish letters, one has an
// apostrophe (doubled here for SQL), and the amounts 50, 70, 100 and 300 let a minimum amount pick
// out some of the rows.
const QString Sales = QStringLiteral(R"(
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (1, 'Kowalski', 100);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (2, 'Żółkiewski', 50);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (3, 'Nowak', 300);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (4, 'O''Brien', 70);
)");

// A report over the sales table with a filter field and an editable memo; title marks whose report it is.
QString SalesDefinition(const QString& title)
{
    // The title fills both places marked %1, the report name and the label. It goes in unescaped,
    // so it must not contain characters with a meaning in XML, such as & or <.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="%1">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataSets><dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.KWOTA FROM SPRZEDAZ S WHERE 1 = 1 /*AUTOSEARCH*/ ORDER BY S.ID</sql></dataSet></dataSets>
  <autoSearch><field dataSet="Dane" table="S" field="KLIENT" label="Klient"/></autoSearch>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10">%1</label></band>
    <band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/><field left="100" top="0" width="40" height="6" field="KWOTA" format="0.00"/></band>
    <band kind="summary" height="20"><memo name="UWAGI" left="0" top="0" width="180" height="15" editable="true">Brak uwag</memo></band>
  </bands>
</report>)")
        .arg(title);
}

// A report whose data is the program's data set: the rows of a defined procedure.
QString ProcedureDefinition(const QString& title)
{
    // There is no dataSets element, so the bands depend on the columns the procedure returns: it
    // must have outputs named KLIENT and KWOTA.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="%1">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10">%1</label></band>
    <band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/><field left="100" top="0" width="40" height="6" field="KWOTA" format="0.00"/></band>
  </bands>
</report>)")
        .arg(title);
}

// Makes an SQL string literal by doubling apostrophes and adding the outer quotes: O'Brien becomes
// 'O''Brien'.
QString SqlText(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// Gives a quoted timestamp in whole seconds; the milliseconds are dropped.
QString Stamp(const QDateTime& time) { return SqlText(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); }

// Appends INSERT statements to a script owned by the caller. It keeps only a reference, so the
// string must outlive this object, and the database has to be built after the last call, as later
// additions would not reach it.
class TJobs {
public:
    explicit TJobs(QString& script) : FScript(script) {}
    void Raport(int id, const QString& nazwa, const QString& definition)
    {
        // The two texts are filled in by one arg call. With separate calls, a "%3" inside the name
        // would be taken for the next placeholder.
        FScript += QStringLiteral("INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA, TEMPLATE) VALUES (%1, %2, %3);\n")
                       .arg(id)
                       .arg(SqlText(nazwa), SqlText(definition));
    }
    // A job; due is null for a job without a due time.
    void Job(int id, int raport, const QString& nazwa, const QString& due, int aktywny = 1, int procDef = 0,
             const QString& warunkiProcDef = QString(), const QString& warunkiWe = QString(), const QString& polaEdytowalne = QString())
    {
        // due goes in as raw SQL, either a quoted stamp from Hours or Minutes or the bare word
        // NULL; the other texts are quoted here. A procDef of 0 gives an ordinary report without a
        // procedure. The name is filled in before later values, so it must not contain a percent
        // sign followed by a digit.
        FScript += QStringLiteral("INSERT INTO SERWERRB (ID_SERWERRB, ID_RAPORTRB, ID_PROCDEF, NAZWA, AKTYWNY, DATANASTWYK, "
                                  "WARUNKIWEPROCDEF, WARUNKIWE, POLAEDYTOWALNE) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9);\n")
                       .arg(id)
                       .arg(raport)
                       .arg(procDef)
                       .arg(SqlText(nazwa))
                       .arg(aktywny)
                       .arg(due, SqlText(warunkiProcDef), SqlText(warunkiWe), SqlText(polaEdytowalne));
    }

private:
    QString& FScript;
};

// A negative number lies in the past: Hours(-1) is a job that has been due for an hour, Hours(1)
// one that must still wait.
QString Hours(int hours) { return Stamp(QDateTime::currentDateTime().addSecs(hours * 3600)); }
QString Minutes(int minutes) { return Stamp(QDateTime::currentDateTime().addSecs(minutes * 60)); }

// The number the program expects a company database to have, or 0 when the version entry is not a
// number. Databases built with it are accepted, and one built with VerBF() - 1 counts as too old.
int VerBF() { return StrToIntDef(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")), 0); }

// Gives the time the job was stamped as executed, or a null value as long as it has no stamp.
QVariant DataWykonania(rstest::TCompanyDatabase& db, int id)
{
    return db.Row(QStringLiteral("SELECT DATAWYKONANIA FROM SERWERRB WHERE ID_SERWERRB = %1").arg(id)).value(0);
}

} // namespace

TEST(ExecuteRaportProgramTest, DueJobsRunInOrderOfTheirDueTimeAndStampTheRunStart)
{
    QString script = Sales;
    TJobs jobs(script);
    jobs.Raport(1, QStringLiteral("Sprzedaz.2017"), SalesDefinition(QStringLiteral("Sprzedaż 2017")));
    // The name holds an encoded letter: =F3 stands for "ó", so the file of this report is
    // Zamówienia.pdf.
    jobs.Raport(2, QStringLiteral("Zam=F3wienia"), SalesDefinition(QStringLiteral("Zamówienia klientów")));
    // This definition is stored without trouble but has a band of an unknown kind, so its job
    // fails when the report is loaded.
    jobs.Raport(3, QStringLiteral("Zepsuty"), QStringLiteral("<report><bands><band kind=\"x\"/></bands></report>"));
    jobs.Raport(4, QStringLiteral("Sprzedaz.2017.archiwum"), SalesDefinition(QStringLiteral("Archiwum")));
    // Jobs 1, 2 and 3 have been due for 60, 50 and 30 minutes and must run in that order. Jobs 4,
    // 5 and 6 must not run at all: one is inactive, one has no due time and one is due in an hour.
    jobs.Job(1, 1, QStringLiteral("Sprzedaż Kowalskiego"), Hours(-1), 1, 0, QString(), QStringLiteral("S.KLIENT = Kowalski"),
             QStringLiteral("[UWAGI]\nUwaga z zadania"));
    jobs.Job(2, 3, QStringLiteral("Zepsute zadanie"), Minutes(-50));
    jobs.Job(3, 2, QStringLiteral("Zamówienia"), Minutes(-30));
    jobs.Job(4, 1, QStringLiteral("Nieaktywne"), Hours(-2), 0);
    jobs.Job(5, 1, QStringLiteral("Bez terminu"), QStringLiteral("NULL"));
    jobs.Job(6, 4, QStringLiteral("Później"), Hours(1));
    rstest::TCompanyDatabase db(VerBF(), script);
    // The test gives up its own connection before the program opens the same database, and
    // connects again later to read the results.
    db.Disconnect();

    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath());
    // A file of another report whose name starts with the same text is not this job's.
    QDir().mkpath(installation.Raporty());
    QFile other(installation.Raporty(QStringLiteral("Sprzedaz_2017_archiwum.pdf")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("inny raport");
    other.close();

    // One second is added on each side of the run, so that rounding of the stored stamp cannot
    // push it out of the range checked below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Job)) << "a report that cannot be loaded fails its job" << installation.Stderr().toStdString();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QStringList texts = installation.Texts();
    // The jobs have no recipients: the mail library sends nothing and the files stay.
    ASSERT_EQ(texts.size(), 7) << texts.join(u'\n').toStdString();
    // Texts 1 to 5 are checked one by one: connecting, three jobs in due order, disconnecting. The
    // first and last texts only count towards the total of seven.
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Połączono: ")));
    EXPECT_EQ(texts[2], QStringLiteral("Wykonano zestawienie  : \"Sprzedaż Kowalskiego\"."));
    // The line break in this log text is a line feed followed by a carriage return and four
    // spaces, and it is compared in exactly that order.
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("Błąd odczytu zestawienie \"Zepsuty\": \n\r    "))) << texts[3].toStdString();
    EXPECT_EQ(texts[4], QStringLiteral("Wykonano zestawienie  : \"Zamówienia\"."));
    EXPECT_TRUE(texts[5].startsWith(QStringLiteral("Rozłączono: ")));

    // The dot in Sprzedaz.2017 becomes an underscore in the file name. The archive file is the one
    // placed there before the run, and the broken report leaves no file.
    EXPECT_EQ(installation.RaportyFiles(),
              QStringList({"Sprzedaz_2017.pdf", "Sprzedaz_2017_archiwum.pdf", "Zamówienia.pdf"}));
    const QString sprzedaz = installation.Raporty(QStringLiteral("Sprzedaz_2017.pdf"));
    EXPECT_TRUE(rstest::PdfValid(sprzedaz));
    const QString text = rstest::PdfText(sprzedaz);
    EXPECT_TRUE(text.contains(QStringLiteral("Sprzedaż 2017"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kowalski")));
    EXPECT_FALSE(text.contains(QStringLiteral("Nowak"))) << "the job's filter holds";
    EXPECT_TRUE(text.contains(QStringLiteral("Uwaga z zadania"))) << "the job's editable field";
    const QString zamowienia = rstest::PdfText(installation.Raporty(QStringLiteral("Zamówienia.pdf")));
    EXPECT_TRUE(zamowienia.contains(QStringLiteral("Żółkiewski"))) << zamowienia.toStdString();
    QFile kept(installation.Raporty(QStringLiteral("Sprzedaz_2017_archiwum.pdf")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The content is compared as well as the name, since a file that was deleted and written anew
    // would still appear in the folder list.
    EXPECT_EQ(kept.readAll(), QByteArray("inny raport"));

    db.Connect();
    const QDateTime stamp = DataWykonania(db, 1).toDateTime();
    // Cuts the lower limit to a whole second, as a stamp without fractions would otherwise look
    // too early: a start at 12:00:05.400 is compared as 12:00:05.000.
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after);
    EXPECT_EQ(DataWykonania(db, 3).toDateTime(), stamp) << "every job of the run gets the run's start";
    // Job 2 failed and jobs 4, 5 and 6 never started; in both cases the stamp stays empty.
    for (const int id : {2, 4, 5, 6})
        EXPECT_TRUE(DataWykonania(db, id).isNull()) << id;
    EXPECT_FALSE(db.Row("SELECT DATANASTWYK FROM SERWERRB WHERE ID_SERWERRB = 1").value(0).isNull()) << "the due time stays";
}

TEST(ExecuteRaportProgramTest, ADatabaseOlderThanTheProgramIsSkipped)
{
    QString script;
    TJobs jobs(script);
    jobs.Raport(1, QStringLiteral("Sprzedaz"), SalesDefinition(QStringLiteral("Sprzedaż")));
    jobs.Job(1, 1, QStringLiteral("Sprzedaż"), Hours(-1));
    // One below the expected version is enough to be refused. The job in this database is active
    // and due, so only the version can keep it from running.
    rstest::TCompanyDatabase db(VerBF() - 1, script);
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath());
    // The refusal has an exit code of its own, different from that of a failed job.
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Database)) << installation.Stderr().toStdString();
    const QStringList texts = installation.Texts();
    ASSERT_EQ(texts.size(), 5) << texts.join(u'\n').toStdString();
    // The text names the required version first and the version found second.
    EXPECT_EQ(texts[2], QStringLiteral("Błędna wersja bazy danych. Wersja wymagana: %1, wersja bazy: %2").arg(VerBF()).arg(VerBF() - 1));
    EXPECT_EQ(installation.RaportyFiles(), QStringList());
    db.Connect();
    EXPECT_TRUE(DataWykonania(db, 1).isNull());
}

// A report deleted after the queue was read (here by a trigger when the job before it is stamped) is
// not loaded: its job is logged with the report's name and fails before any export; the others run.
TEST(ExecuteRaportProgramTest, AReportThatIsNoLongerInTheDatabaseFailsItsJobBeforeTheExport)
{
    QString script = Sales;
    TJobs jobs(script);
    jobs.Raport(1, QStringLiteral("Pierwszy"), SalesDefinition(QStringLiteral("Pierwszy")));
    jobs.Raport(2, QStringLiteral("Usunięty"), SalesDefinition(QStringLiteral("Usunięty")));
    jobs.Raport(3, QStringLiteral("Trzeci"), SalesDefinition(QStringLiteral("Trzeci")));
    jobs.Job(1, 1, QStringLiteral("Pierwsze zadanie"), Minutes(-30));
    jobs.Job(2, 2, QStringLiteral("Zadanie bez raportu"), Minutes(-20));
    jobs.Job(3, 3, QStringLiteral("Trzecie zadanie"), Minutes(-10));
    // SET TERM changes the statement terminator to ^ so that the semicolons inside the trigger
    // body do not end the CREATE TRIGGER statement. The trigger fires on each update of a job but
    // acts only when job 1 is updated, which is when the program stamps it.
    script += QStringLiteral("SET TERM ^ ;\n"
                             "CREATE TRIGGER USUN_RAPORT FOR SERWERRB AFTER UPDATE AS BEGIN\n"
                             "  IF (NEW.ID_SERWERRB = 1) THEN DELETE FROM RAPORTRB WHERE ID_RAPORTRB = 2;\n"
                             "END^\n"
                             "SET TERM ; ^\n");
    rstest::TCompanyDatabase db(VerBF(), script);
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath());
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Job)) << installation.Stderr().toStdString();

    const QStringList texts = installation.Texts();
    const QString log = texts.join(u'\n');
    // The missing report is logged once under the report's name. The job's own name would appear
    // only in the texts of an export, so its absence below shows that none was started.
    EXPECT_EQ(texts.count(QStringLiteral("Zestawienie \"Usunięty\" nie istnieje w bazie danych.")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Zadanie bez raportu"))) << "no export was tried: " << log.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Wykonano zestawienie  : \"Trzecie zadanie\"."))) << log.toStdString();
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Pierwszy.pdf", "Trzeci.pdf"}));
    db.Connect();
    // Confirms that the trigger really removed the report; without that the test would prove
    // nothing.
    EXPECT_EQ(db.Row(QStringLiteral("SELECT COUNT(*) FROM RAPORTRB WHERE ID_RAPORTRB = 2")).value(0).toInt(), 0);
    EXPECT_TRUE(DataWykonania(db, 2).isNull());
    EXPECT_FALSE(DataWykonania(db, 3).isNull());
}

TEST(ExecuteRaportProgramTest, SpreadsheetAndPictureKinds)
{
    QString script = Sales;
    TJobs jobs(script);
    jobs.Raport(1, QStringLiteral("Sprzedaz"), SalesDefinition(QStringLiteral("Sprzedaż")));
    jobs.Job(1, 1, QStringLiteral("Sprzedaż"), Hours(-1));
    rstest::TCompanyDatabase db(VerBF(), script);
    db.Disconnect();

    rstest::TRunnerInstallation xls;
    // The settings line RODZAJ_PLIKU chooses the kind of file for the whole installation, not for
    // a single job.
    xls.WriteSettings(db.File().FilePath(), QStringLiteral("RODZAJ_PLIKU=XLS\r\n"));
    ASSERT_EQ(xls.Run(), 0) << xls.Stderr().toStdString();
    ASSERT_EQ(xls.RaportyFiles(), QStringList({"Sprzedaz.xls"})) << xls.Texts().join(u'\n').toStdString();
    // Prints the cells of each sheet row by row, joined with "|", so that the test can search
    // plain text.
    const QString cells =
        vhtest::RunTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\nfor s in b.sheets():\n"
                                        "  for r in range(s.nrows):\n    print('|'.join(str(v) for v in s.row_values(r)))"),
                         xls.Raporty(QStringLiteral("Sprzedaz.xls"))})
            .Out;
    EXPECT_TRUE(cells.contains(QStringLiteral("Żółkiewski"))) << cells.toStdString();
    // The apostrophe must be single again here: the doubling belongs to the SQL literal and must
    // not reach the sheet.
    EXPECT_TRUE(cells.contains(QStringLiteral("O'Brien"))) << cells.toStdString();

    // A second installation with another file kind works on the same database, and the job is
    // expected to run there as well.
    rstest::TRunnerInstallation gif;
    gif.WriteSettings(db.File().FilePath(), QStringLiteral("RODZAJ_PLIKU=GIF\r\n"));
    ASSERT_EQ(gif.Run(), 0) << gif.Stderr().toStdString();
    const QStringList files = gif.RaportyFiles();
    ASSERT_FALSE(files.isEmpty()) << gif.Texts().join(u'\n').toStdString();
    // The page numbering is left open here; the beginning of the name, the extension and the
    // picture format are what count.
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(QStringLiteral("Sprzedaz")) && file.endsWith(QStringLiteral(".gif"))) << file.toStdString();
        EXPECT_TRUE(vhtest::RunTool(QStringLiteral("identify"), {gif.Raporty(file)}).Out.contains(QStringLiteral("GIF"))) << file.toStdString();
    }
    EXPECT_TRUE(gif.Texts().contains(QStringLiteral("Wykonano zestawienie  : \"Sprzedaż\".")));
}

TEST(ExecuteRaportProgramTest, JobsWithADefinedProcedure)
{
    QString script = Sales;
    TJobs jobs(script);
    jobs.Raport(1, QStringLiteral("Klienci"), ProcedureDefinition(QStringLiteral("Klienci z procedury")));
    jobs.Raport(2, QStringLiteral("Sprzedaz"), SalesDefinition(QStringLiteral("Sprzedaż własna")));
    // The conditions are pairs of parameter id and value. Prefix "Kow" and minimum 60 leave only
    // Kowalski with 100. Job 2 gives no value for parameter 102 and so must fail, while job 3 uses
    // no procedure at all.
    jobs.Job(1, 1, QStringLiteral("Klienci Kow"), Minutes(-60), 1, 10, QStringLiteral("101:Kow;102:60"));
    jobs.Job(2, 1, QStringLiteral("Bez kwoty"), Minutes(-50), 1, 10, QStringLiteral("101:Kow"));
    jobs.Job(3, 2, QStringLiteral("Zwykłe po procedurze"), Minutes(-40));
    rstest::TCompanyDatabase db(VerBF(), script);
    // The id 10 is what the jobs refer to, and 101 and 102 are the ids in their conditions. The
    // outputs carry the column names that the bands of ProcedureDefinition ask for.
    db.AddProcDef(10, QStringLiteral("KLIENCI"), kpdFormularzDef,
                  QStringLiteral("FOR SELECT KLIENT, KWOTA FROM SPRZEDAZ WHERE KLIENT STARTING WITH :PREFIKS AND KWOTA >= :MINKWOTA\n"
                                 "ORDER BY ID INTO :KLIENT, :KWOTA DO SUSPEND;"),
                  {{101, "PREFIKS", "VARCHAR(60)", ptVarchar, klpInput},
                   {102, "MINKWOTA", "NUMERIC(18,2)", ptNumeric, klpInput, 1},
                   {103, "KLIENT", "VARCHAR(60)", ptVarchar, klpOutput},
                   {104, "KWOTA", "NUMERIC(18,2)", ptNumeric, klpOutput}});
    db.Disconnect();

    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath());
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Job)) << "a procedure that fails fails its job" << installation.Stderr().toStdString();
    const QStringList texts = installation.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Wykonano zestawienie proceduralne : \"Klienci Kow\"."))) << texts.join(u'\n').toStdString();
    // A failed procedure leaves two texts: this one gives the reason, the next one names the
    // report concerned.
    EXPECT_TRUE(texts.contains(QStringLiteral("Błędna lista parametrów wejściowych.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Błąd wykonania procedury definiowanej dla zestawienia: \"Klienci\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Wykonano zestawienie  : \"Zwykłe po procedurze\".")));

    const QString klienci = rstest::PdfText(installation.Raporty(QStringLiteral("Klienci.pdf")));
    EXPECT_TRUE(klienci.contains(QStringLiteral("Klienci z procedury"))) << klienci.toStdString();
    EXPECT_TRUE(klienci.contains(QStringLiteral("Kowalski")));
    // Nowak has a sufficient amount, 300, but does not start with "Kow", so his absence shows that
    // the prefix reached the procedure.
    EXPECT_FALSE(klienci.contains(QStringLiteral("Nowak")));
    const QString wlasna = rstest::PdfText(installation.Raporty(QStringLiteral("Sprzedaz.pdf")));
    EXPECT_TRUE(wlasna.contains(QStringLiteral("Nowak"))) << "its own data, not the procedure's rows: " << wlasna.toStdString();

    db.Connect();
    EXPECT_FALSE(DataWykonania(db, 1).isNull());
    EXPECT_TRUE(DataWykonania(db, 2).isNull()) << "a job whose procedure failed is left alone";
    // The procedure and its result table are created on first use and stay in the database after
    // the run; only the rows put into the table are gone.
    EXPECT_EQ(db.Row("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP$_KLIENCI'").value(0).toInt(), 1);
    EXPECT_EQ(db.Row("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ST$_KLIENCI'").value(0).toInt(), 1);
    EXPECT_EQ(db.Row("SELECT COUNT(*) FROM ST$_KLIENCI").value(0).toInt(), 0) << "each job's fill is rolled back";
}

TEST(ExecuteRaportProgramTest, AnApostropheInAProcedureValueArrivesIntact)
{
    QString script = Sales;
    TJobs jobs(script);
    jobs.Raport(1, QStringLiteral("Klient"), ProcedureDefinition(QStringLiteral("Jeden klient")));
    // The value is written in the condition list with a plain apostrophe; SqlText doubles it only
    // for the INSERT, so the stored text has one again. The procedure compares with "=", so a
    // value changed on the way would find no row and the name would be absent from the PDF.
    jobs.Job(1, 1, QStringLiteral("O'Brien"), Minutes(-10), 1, 10, QStringLiteral("101:O'Brien;102:0"));
    rstest::TCompanyDatabase db(VerBF(), script);
    db.AddProcDef(10, QStringLiteral("KLIENT"), kpdFormularzDef,
                  QStringLiteral("FOR SELECT KLIENT, KWOTA FROM SPRZEDAZ WHERE KLIENT = :NAZWA AND KWOTA >= :MINKWOTA "
                                 "INTO :KLIENT, :KWOTA DO SUSPEND;"),
                  {{101, "NAZWA", "VARCHAR(60)", ptVarchar, klpInput},
                   {102, "MINKWOTA", "NUMERIC(18,2)", ptNumeric, klpInput, 1},
                   {103, "KLIENT", "VARCHAR(60)", ptVarchar, klpOutput},
                   {104, "KWOTA", "NUMERIC(18,2)", ptNumeric, klpOutput}});
    db.Disconnect();
    rstest::TRunnerInstallation installation;
    // At this debug level the log also gives the procedure id and the conditions as they were
    // read, which the last check compares character by character.
    installation.WriteSettings(db.File().FilePath(), QStringLiteral("DEBUG_LEVEL=1\r\n"));
    ASSERT_EQ(installation.Run(), 0) << installation.Stderr().toStdString();
    const QString text = rstest::PdfText(installation.Raporty(QStringLiteral("Klient.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien"))) << installation.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(installation.Texts().contains(
        QStringLiteral("DEBUG :         Run procedury definiowanej ID_PROCDEF = 10 warunki : 101:O'Brien;102:0")));
}

// Definitions whose one expression nests tens of thousands of levels deep: each such job is a failed
// export with the engine's error (no stamp, so it is tried again at the next start) and the pass goes on
// with the next job. A sum of 50,000 terms nests nothing and is reported.
TEST(ExecuteRaportProgramTest, AnExpressionNestedTooDeepFailsOnlyItsJob)
{
    // The first three expressions nest through brackets, Not and minus signs, and must be refused.
    // The last one is 1 followed by 49,999 times "+1", so its result is 50000, the number looked
    // for in its PDF.
    const struct {
        QString Name;
        QString Expression;
        bool Fails;
    } cases[] = {
        {QStringLiteral("Nawiasy"), QString(10000, u'(') + u'1' + QString(10000, u')'), true},
        {QStringLiteral("Negacje"), QStringLiteral("Not ").repeated(50000) + QStringLiteral("True"), true},
        {QStringLiteral("Minusy"), QString(100000, u'-') + u'1', true},
        {QStringLiteral("Suma"), u'1' + QStringLiteral("+1").repeated(49999), false},
    };
    QString script = Sales;
    TJobs jobs(script);
    jobs.Raport(9, QStringLiteral("Dalej"), SalesDefinition(QStringLiteral("Raport po głębokich")));
    // The four jobs are due 50, 49, 48 and 47 minutes ago and "Dalej" 10 minutes ago, so the
    // ordinary job comes after all the failures and shows that the pass went on.
    for (int i = 0; i < 4; ++i)
        jobs.Job(i + 1, i + 1, cases[i].Name, Minutes(-50 + i));
    jobs.Job(9, 9, QStringLiteral("Dalej"), Minutes(-10));
    rstest::TCompanyDatabase db(VerBF(), script);
    for (int i = 0; i < 4; ++i) {
        const QString definition = QStringLiteral(R"(<report name="%1"><page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
<bands><band kind="title" height="10"><expression left="0" top="0" width="190" height="8">%2</expression></band></bands></report>)")
                                       .arg(cases[i].Name, cases[i].Expression);
        // The definitions go in as bound parameters because they are too long for an SQL literal:
        // "Not " repeated 50,000 times alone makes 200,000 characters. The jobs are already in the
        // script and refer to these rows by the ids 1 to 4.
        db.Exec(QStringLiteral("INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA, TEMPLATE) VALUES (:ID, :NAZWA, :TEMPLATE)"),
                {{"ID", i + 1}, {"NAZWA", cases[i].Name}, {"TEMPLATE", definition}});
    }
    db.Disconnect();

    rstest::TRunnerInstallation installation;
    installation.WriteSettings(db.File().FilePath());
    ASSERT_EQ(installation.Run(), static_cast<int>(TExitCode::Job)) << installation.Stderr().toStdString();
    const QStringList texts = installation.Texts();
    const QString log = texts.join(u'\n');
    db.Connect();
    for (int i = 0; i < 4; ++i) {
        const QString& name = cases[i].Name;
        // The sum takes this branch: it is reported, printed and stamped, which shows that length
        // alone is no reason to refuse an expression.
        if (!cases[i].Fails) {
            EXPECT_TRUE(texts.contains(QStringLiteral("Wykonano zestawienie  : \"%1\".").arg(name))) << log.toStdString();
            EXPECT_TRUE(rstest::PdfText(installation.Raporty(name + QStringLiteral(".pdf"))).contains(QStringLiteral("50000")));
            EXPECT_FALSE(DataWykonania(db, i + 1).isNull()) << name.toStdString();
            continue;
        }
        // The message quotes only the first 100 characters of the expression, followed by an
        // ellipsis. The comparison stops after the reason, so whatever the engine adds behind it
        // does not matter.
        const QString failed = QStringLiteral("Błąd wykonania zestawienia  : \"%1\" \n\r    Wyrażenie \"%2…\": zbyt głęboko zagnieżdżone")
                                   .arg(name, cases[i].Expression.left(100));
        // Counted instead of merely found, since the same error must not be logged twice for one
        // job.
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&failed](const QString& text) { return text.startsWith(failed); }), 1)
            << failed.toStdString() << "\n" << log.left(3000).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Nie wykonano zestawienia  (Result=false) : \"%1\".").arg(name))) << name.toStdString();
        EXPECT_TRUE(DataWykonania(db, i + 1).isNull()) << name.toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Wykonano zestawienie  : \"Dalej\"."))) << log.left(3000).toStdString();
    EXPECT_FALSE(DataWykonania(db, 9).isNull());
    // The refused definitions leave no file behind, not even a partial one.
    EXPECT_EQ(installation.RaportyFiles(), QStringList({"Dalej.pdf", "Suma.pdf"}));
}

// The result has no path separators and no extension. A plain dot becomes an underscore, so
// "../../etc/passwd" starts with six of them. Dots written as =2E stay, as in ".._x", unless they
// would make up the whole name: "=2E=2E" gives "__". Separators and line breaks are replaced even
// when they were encoded, as =2F and =0A show.
TEST(ExecuteRaportFileNameTest, TheReportNameBecomesOnePlainFileName)
{
    const struct {
        QString Raport;
        QString File;
    } cases[] = {
        {"Sprzedaz.2017", "Sprzedaz_2017"},
        {"Zam=F3wienia", "Zamówienia"},
        {"../../etc/passwd", "______etc_passwd"},
        {"=2E=2E", "__"},
        {"=2E=2E=2Fx", ".._x"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"=0Anowa", "_nowa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecuteRaport::FileNameRap(c.Raport), c.File) << c.Raport.toStdString();
}
