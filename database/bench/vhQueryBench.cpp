#include "database/bench/FetchComparison.h"
#include "database/bench/ProcessComparison.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "testing/FirebirdFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int RowCount = 1000000;

// A four-column table of a million rows, filled on the server by one block.
const vhtest::TempFirebirdDatabase& BenchDatabase()
{
    static const vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(30), KWOTA NUMERIC(15,2), DATA TIMESTAMP);
GRANT ALL ON BENCH TO PUBLIC;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO BENCH VALUES (:I, 'Wiersz numer ' || :I, :I / 100.0, DATEADD(:I SECOND TO TIMESTAMP '2024-01-01 00:00:00'));
    I = I + 1;
  END
END^
SET TERM ; ^
)").arg(RowCount));
    std::fprintf(stderr, "Database file: %s\n", qPrintable(file.FilePath()));
    return file;
}

void BM_TvhQueryReadsAMillionRows(benchmark::State& state)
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
    for (auto _ : state) {
        TvhQuery query;
        query.SqlSet(QStringLiteral("ID, NAZWA, KWOTA, DATA"), QStringLiteral("BENCH"), QString());
        query.vhOpen(QString());
        int64_t sum = 0;
        while (!query.Eof()) {
            sum += query.Fields()[0]->AsInteger();
            query.Next();
        }
        benchmark::DoNotOptimize(sum);
        if (query.RecordCount() != RowCount)
            state.SkipWithError("wrong row count");
        query.vhClose(QString());
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
    GlobalFirmaDatabase = nullptr;
    GlobalFirmaTransaction = nullptr;
}
BENCHMARK(BM_TvhQueryReadsAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // "--compare[=N] [ROWS]" runs the interleaved comparison with the bare client loop (N runs of each,
    // default 5) at 100,000, 1,000,000 and 3,000,000 rows, or at ROWS only.
    if (argc > 1 && std::strncmp(argv[1], "--compare", 9) == 0)
        return RunFetchComparison(argv[1][9] == '=' ? std::atoi(argv[1] + 10) : 5, argc > 2 ? std::atoi(argv[2]) : 0);
    // "--processes[=N] [ROWS]" runs the bare loop, the loop keeping rows and the query, every run in a
    // process of its own, interleaved, and prints the medians of their times and of the peak memory the
    // operating system counted for each, and what each further row costs from one row count to the next.
    if (argc > 1 && std::strncmp(argv[1], "--processes", 11) == 0)
        return RunProcessComparison(argv[1][11] == '=' ? std::atoi(argv[1] + 12) : 5, argc > 2 ? std::atoi(argv[2]) : 0);
    // "--child=bare|keep|query PATH ROWS" is one run of such a comparison.
    TFetchLoop loop = TFetchLoop::Bare;
    if (argc > 3 && std::strncmp(argv[1], "--child=", 8) == 0 && FetchLoopNamed(argv[1] + 8, loop))
        return RunChildLoop(loop, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    // "--loop=bare|keep|query ROWS RUNS" runs one loop alone, for a profiler.
    if (argc > 3 && std::strncmp(argv[1], "--loop=", 7) == 0 && FetchLoopNamed(argv[1] + 7, loop))
        return RunSingleLoop(loop, std::atoi(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
