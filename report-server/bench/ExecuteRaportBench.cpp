/*
 * Measures what the report server spends per report, once through the whole job runner and once
 * through the export alone, so the difference shows the cost of the queue around it. Both
 * benchmarks share one temporary Firebird database, built on first use and outside the timed
 * loops. Each hands its connection to the report module through the global database pointers and
 * clears those it set when its work ends. Exports land in a folder beside the executable and are
 * deleted afterwards. The application object must exist before the benchmarks run, because the
 * report module works with Qt objects.
 */
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/uConnectToDataBase.h"
#include "report-server/uExecuteRaport.h"
#include "report-server/uLogRaport.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uServerFiles.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Sets the number of report and job rows, the divisor of the time per job and the number of log
// entries expected per pass, so the three stay in step.
constexpr int JobCount = 200;
const QString SettingsFile = QStringLiteral("ExecuteRaportBench.set");

// A one-page report over a small table.
const QString Definition = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Maly">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataSets><dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.KWOTA FROM SPRZEDAZ S WHERE 1 = 1 /*AUTOSEARCH*/ ORDER BY S.ID</sql></dataSet></dataSets>
  <autoSearch><field dataSet="Dane" table="S" field="KLIENT" label="Klient"/></autoSearch>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10">Mały raport</label></band>
    <band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/><field left="100" top="0" width="40" height="6" field="KWOTA" format="0.00"/></band>
  </bands>
</report>)");

// Makes an SQL literal by doubling each quote: O'Neil becomes 'O''Neil'. The parameter is a copy,
// so the caller's text is untouched.
QString SqlText(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// A company database with 200 due jobs, each of its own small report.
const vhtest::TempFirebirdDatabase& BenchDatabase()
{
    // A function-local static runs the lambda on the first call only; both benchmarks then work on
    // the same file.
    static const vhtest::TempFirebirdDatabase file = [] {
        QString script = QStringLiteral(R"(
CREATE TABLE WERSJA (ID_WERSJA INTEGER NOT NULL PRIMARY KEY, NRWERSJI INTEGER);
CREATE TABLE RAPORTRB (ID_RAPORTRB INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(100) NOT NULL, TEMPLATE BLOB SUB_TYPE TEXT);
CREATE TABLE SERWERRB (ID_SERWERRB INTEGER NOT NULL PRIMARY KEY, ID_RAPORTRB INTEGER NOT NULL, ID_PROCDEF INTEGER,
  NAZWA VARCHAR(100), AKTYWNY SMALLINT, DATANASTWYK TIMESTAMP, DATAWYKONANIA TIMESTAMP, WARUNKIWE BLOB SUB_TYPE TEXT,
  WARUNKIWEPROCDEF VARCHAR(1000), POLAEDYTOWALNE BLOB SUB_TYPE TEXT, WYSLIJUWAGI SMALLINT, UWAGI BLOB SUB_TYPE TEXT);
CREATE TABLE SERWERRBUZYT (ID_SERWERRBUZYT INTEGER NOT NULL PRIMARY KEY, ID_SERWERRB INTEGER NOT NULL,
  ID_UZYTKOWNIK INTEGER, ID_OSOBAKONTRAH INTEGER, EMAIL VARCHAR(100), WARUNKOWY SMALLINT);
CREATE TABLE SPRZEDAZ (ID INTEGER NOT NULL PRIMARY KEY, KLIENT VARCHAR(60), KWOTA NUMERIC(18,2));
INSERT INTO SPRZEDAZ VALUES (1, 'Kowalski', 100);
INSERT INTO SPRZEDAZ VALUES (2, 'Żółkiewski', 50);
INSERT INTO SPRZEDAZ VALUES (3, 'Nowak', 300);
GRANT ALL ON WERSJA TO PUBLIC;
GRANT ALL ON RAPORTRB TO PUBLIC;
GRANT ALL ON SERWERRB TO PUBLIC;
GRANT ALL ON SERWERRBUZYT TO PUBLIC;
GRANT ALL ON SPRZEDAZ TO PUBLIC;
)");
        // The version row is filled from the program's own VerBF value, so database and program
        // carry the same number; toInt gives 0 if the value is not a number.
        script += QStringLiteral("INSERT INTO WERSJA VALUES (1, %1);\n").arg(Global::GetFileVersionInfoParam(QStringLiteral("VerBF")).toInt());
        for (int i = 1; i <= JobCount; ++i) {
            // The number goes in first and replaces both %1 marks, then the definition takes %2.
            // For i = 7 the row is (7, 'Bench7', definition). Inserting the long text last keeps
            // it from being searched for marks.
            script += QStringLiteral("INSERT INTO RAPORTRB VALUES (%1, 'Bench%1', %2);\n").arg(i).arg(SqlText(Definition));
            // Job i points at report i and is dated one hour before the server's current time,
            // which makes it overdue. SERWERRBUZYT gets no rows.
            script += QStringLiteral("INSERT INTO SERWERRB (ID_SERWERRB, ID_RAPORTRB, ID_PROCDEF, NAZWA, AKTYWNY, DATANASTWYK) "
                                     "VALUES (%1, %1, 0, 'Zadanie %1', 1, DATEADD(-1 HOUR TO CURRENT_TIMESTAMP));\n")
                          .arg(i);
        }
        return vhtest::TempFirebirdDatabase(script);
    }();
    return file;
}

// Seconds per job, shown as a time.
benchmark::Counter PerJob()
{
    // The library multiplies 200 by the iterations, divides by the elapsed time and inverts the
    // result. Three passes in 6 seconds give 600 / 6 = 100 jobs per second, shown as 10 ms per
    // job.
    return benchmark::Counter(JobCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RemoveExports()
{
    QDir raporty(ServerFiles::ExecutableDir() + QStringLiteral("Raporty"));
    // The name filter spares files that other runs left in the folder.
    for (const QString& name : raporty.entryList({QStringLiteral("Bench*")}, QDir::Files))
        raporty.remove(name);
    // rmdir removes only an empty folder, so Raporty stays if anything else is in it.
    QDir(ServerFiles::ExecutableDir()).rmdir(QStringLiteral("Raporty"));
}

// One pass of the runner over the database: 200 jobs loaded, exported and stamped.
void BM_PassOver200DueJobs(benchmark::State& state)
{
    // Asking for the database here keeps its creation out of the measured time.
    const QFileInfo info(BenchDatabase().FilePath());
    // Declared before the log, so the folder object is destroyed after it.
    const vhtest::TempDir logDir;
    TLogRaport log(logDir.File(QStringLiteral("bench.log")));
    const TDbErrorHandlingTypeScope withoutWindows(htBezOkna);
    // The connector reads its settings anew for every connection.
    QFile settingsFile(ServerFiles::ExecutableDir() + SettingsFile);
    if (!settingsFile.open(QIODevice::WriteOnly)) {
        state.SkipWithError("settings not written");
        return;
    }
    // For /tmp/x/firma.fdb this writes /tmp/x as both folders and .fdb as the extension. The
    // two-argument form of arg replaces both marks in one go, so a percent sign in the path is not
    // taken for a mark.
    settingsFile.write(QStringLiteral("[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=%1\r\nSHARED_DIR=%1\r\nDATABASE_FILE_EXT=.%2\r\n")
                           .arg(info.absolutePath(), info.suffix())
                           .toUtf8());
    // Closing flushes the text to disk before the first pass reads it.
    settingsFile.close();
    for (auto _ : state) {
        TOdczytajBazaSet settings(SettingsFile);
        // The runner comes before the connector because the connector works on the runner's
        // database; destruction in reverse order then ends the connector first.
        TExecuteRaport runner;
        TConnectToDataBase connector(runner.FirmaDatabase());
        connector.SetOdczytajBazaSet(&settings);
        connector.SetLogRaport(&log);
        runner.SetOdczytajBazaSet(&settings);
        runner.SetLogRaport(&log);
        runner.SetTransactionBrowse(connector.TransactionBrowse());
        // The report module asks for this global whenever the engine needs a transaction, so it
        // must be set before the runner exports anything.
        GlobalFirmaTransaction = connector.TransactionBrowse();
        if (!connector.Connect(info.fileName())) {
            QFile logFile(log.FileName());
            logFile.open(QIODevice::ReadOnly);
            state.SkipWithError(("no connection: " + logFile.readAll()).constData());
            break;
        }
        // The time comes from the database server, whose clock also dated the jobs, so a differing
        // local clock does not matter.
        runner.RUN(connector.TransactionBrowse()->GetTimeFromServer());
        connector.Disconnect();
        // The transaction came from the connector, which is destroyed at the end of this pass.
        GlobalFirmaTransaction = nullptr;
    }
    state.counters["time_per_job"] = PerJob();
    QFile logFile(log.FileName());
    logFile.open(QIODevice::ReadOnly);
    // Each pass must log all 200 jobs, so three passes need 600 entries. The count therefore also
    // shows that the jobs were due again in the later passes.
    if (logFile.readAll().count("Wykonano zestawienie") != JobCount * int(state.iterations()))
        state.SkipWithError("not every job was exported");
    QFile::remove(ServerFiles::ExecutableDir() + SettingsFile);
    RemoveExports();
}
// The fixed count of three passes stops the library from choosing its own, and real time includes
// waiting for the database, which processor time would miss.
BENCHMARK(BM_PassOver200DueJobs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The export alone: the same 200 reports loaded by name and exported, without the job queue, the
// version check, the statements per job and the stamps.
void BM_Export200ReportsAlone(benchmark::State& state)
{
    const QFileInfo info(BenchDatabase().FilePath());
    TvhDatabase database;
    database.SetDatabaseDir(info.absolutePath());
    database.SetDatabaseFileName(info.fileName());
    // The folder and file name are set first, because the connection parameters are prepared from
    // them before connecting.
    database.PrepareParams();
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetAsReadOnly(true);
    // The report module passes these two pointers to the engine on request; without them the
    // report's SQL would have no connection.
    GlobalFirmaDatabase = &database;
    GlobalFirmaTransaction = &transaction;
    const QString folder = ServerFiles::ExecutableDir() + QStringLiteral("Raporty");
    QDir().mkpath(folder);
    for (auto _ : state) {
        // One module and one query serve all 200 reports of a pass, so their creation is part of
        // the measured time but spread over the reports.
        TDMFormularzCustom module;
        TvhQuery raport;
        raport.SqlSet(QStringLiteral("R.Nazwa, R.TEMPLATE"), QStringLiteral("RAPORTRB R"), QStringLiteral("R.ID_RAPORTRB = :id"));
        module.SetDataSetRaport(&raport);
        // Otherwise Eksport would turn the auto search dialog on, and this definition has an auto
        // search field.
        module.SetCanShowWindows(false);
        for (int i = 1; i <= JobCount; ++i) {
            // The query is closed before its parameter changes and reopened to read row i, whose
            // name is the one loaded below.
            raport.Close();
            raport.ParamByName(QStringLiteral("id")).SetAsInteger(i);
            raport.vhOpen(QString());
            module.LoadFromDataBase(QStringLiteral("Bench%1").arg(i));
            QStringList files;
            module.Eksport(etPDF, folder + QStringLiteral("/Bench%1.pdf").arg(i), false, &files, seRB);
        }
    }
    state.counters["time_per_job"] = PerJob();
    // Both objects are locals of this function, so the globals must not outlive them.
    GlobalFirmaDatabase = nullptr;
    GlobalFirmaTransaction = nullptr;
    RemoveExports();
}
BENCHMARK(BM_Export200ReportsAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start without a display. It must be chosen before
    // the application is created, and a value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Created after the application and so destroyed before it; RBMgr::Load finds its default
    // folder through the application object.
    const RBMgr::TLibraryScope library;
    // QApplication has already removed the options it knows from argc and argv, so the benchmark
    // library parses what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
