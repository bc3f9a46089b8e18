/*
 * Times how long TPMIBFiltrTable takes to read a large query result into its print table. The
 * database file is built once by a script; the benchmark connects to it, publishes the connection
 * through the global company pointers, opens a browse query and marks some of its rows. Each
 * iteration then makes a new job over that query, defines it, switches it from the marked rows to
 * all of them and fills the table, so creation and definition are timed too. Layout and printing
 * are not part of the measurement.
 */
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "print/dbjobs/PMIBFiltrTable.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/tables/PrintTable.h"
#include "testing/FirebirdFixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>

// A browse window's print job filled from 100,000 rows of four columns (a name, an amount, a date and a
// flag), with every tenth row marked and every row chosen: the query read into the table as a printout
// does before its layout.

namespace {

constexpr int RowCount = 100000;

const vhtest::TempFirebirdDatabase& BenchDatabase()
{
    // A static local, so the rows are generated at the first call and the same file serves for the
    // rest of the run.
    static const vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE DOK (ID INTEGER NOT NULL PRIMARY KEY, DATA DATE, NAZWA VARCHAR(60), KWOTA NUMERIC(18,4), NIEPODSUM SMALLINT);
GRANT ALL ON DOK TO PUBLIC;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO DOK VALUES (:I, DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), 'Dokument numer ' || :I, :I / 100.0,
      MOD(:I, 7));
    I = I + 1;
  END
END^
SET TERM ; ^
)").arg(RowCount));
    return file;
}

class TBenchJob : public TPMIBFiltrTable {
public:
    explicit TBenchJob(TvhQuery* aQueryMain)
        : TPMIBFiltrTable(nullptr, 8, QStringLiteral("Dokumenty"), aQueryMain, nullptr, QString())
    {
        SetNoProgress(true);
        SetEnableFieldNiepodsum(true);
        PrintQuery()->SetSqlSelect(QStringLiteral("ID, DATA, NAZWA, KWOTA, NIEPODSUM"));
        PrintQuery()->SetSqlFrom(QStringLiteral("DOK"));
    }
    void DefinePrint() override
    {
        // The base definition runs first, so what it adds stands before the table in the job.
        TPMIBFiltrTable::DefinePrint();
        CreatePrintTable(8);
        PrintTable()->AddLpColumn();
        PrintTable()->AddTextColumn(QStringLiteral("D.NAZWA"), QStringLiteral("Nazwa"), paLeft);
        PrintTable()->AddCurrColumn(QStringLiteral("D.KWOTA"), QStringLiteral("Kwota"));
        PrintTable()->AddDateColumn(QStringLiteral("D.DATA"), QStringLiteral("Data"), dfDate);
    }
};

void FillFromAHundredThousandRows(benchmark::State& state)
{
    const auto& file = BenchDatabase();
    TvhDatabase database;
    const QFileInfo info(file.FilePath());
    database.SetDatabaseDir(info.absolutePath());
    database.SetDatabaseFileName(info.fileName());
    database.PrepareParams();
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    GlobalFirmaDatabase = &database;
    GlobalFirmaTransaction = &transaction;
    {
        // The inner block ends the browse query before the global pointers are cleared and the
        // local connection goes away.
        TvhQuery browse;
        browse.SqlSet(QStringLiteral("ID, DATA, NAZWA, KWOTA, NIEPODSUM"), QStringLiteral("DOK"), QStringLiteral("ID >= 0"),
                      QString(), QString(), QStringLiteral("NAZWA"), QStringLiteral("DESC"));
        browse.vhOpen(QString());
        browse.PrepareMark(QStringLiteral("ID"));
        // Marks the IDs 0, 10, 20 and so on up to 990, one hundred rows.
        for (int i = 0; i < 100; ++i) {
            browse.Locate(QStringLiteral("ID"), i * 10);
            browse.MarkRow();
        }
        int32_t rows = 0;
        for (auto _ : state) {
            TBenchJob job(&browse);
            job.PrepareDefinition();
            // MarkParam exists because rows are marked; without a mark it would be null. The job
            // starts at the marked rows, so the choice must change before the fill.
            job.MarkParam()->SetValue(TPMIBFiltrTable::AllRows);
            job.FillPrintTable();
            rows = job.PrintTable()->RowCount();
        }
        if (rows != RowCount)
            state.SkipWithError("wrong row count");
        state.SetItemsProcessed(state.iterations() * RowCount);
    }
    GlobalFirmaDatabase = nullptr;
    GlobalFirmaTransaction = nullptr;
}

} // namespace

BENCHMARK(FillFromAHundredThousandRows)->Name("TPMIBFiltrTable/100000")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Set before QApplication is made, because Qt picks its platform there; a value from the
    // environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
