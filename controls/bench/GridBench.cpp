#include "controls/grids/KrDBGrid.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "testing/FirebirdFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int RowCount = 1000000;

const vhtest::TempFirebirdDatabase& BenchDatabase()
{
    static const vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(12), NAZWA VARCHAR(40), KWOTA NUMERIC(15,2),
  DATA DATE, OPIS VARCHAR(60));
GRANT ALL ON BENCH TO PUBLIC;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO BENCH VALUES (:I, 'K' || :I, 'Kontrahent numer ' || :I, :I / 100.0,
      DATEADD(MOD(:I, 3650) DAY TO DATE '2020-01-01'), 'Opis wiersza ' || MOD(:I, 977));
    I = I + 1;
  END
END^
SET TERM ; ^
)").arg(RowCount));
    return file;
}

// The process's resident memory and its peak, in kilobytes, from /proc.
long StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

// Starts a new peak: the kernel sets the peak to the current resident size.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

class TBenchConnection {
public:
    TBenchConnection()
    {
        const QFileInfo info(BenchDatabase().FilePath());
        FDatabase.SetDatabaseDir(info.absolutePath());
        FDatabase.SetDatabaseFileName(info.fileName());
        FDatabase.PrepareParams();
        FDatabase.SetConnected(true);
        FTransaction.SetDefaultDatabase(&FDatabase);
        GlobalFirmaDatabase = &FDatabase;
        GlobalFirmaTransaction = &FTransaction;
    }
    ~TBenchConnection()
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Opens the query with its first rows fetched, as a grid is given it.
    std::unique_ptr<TvhQuery> Open(const QString& where)
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetIdColumns(QStringLiteral("ID"));
        query->SqlSet(QStringLiteral("ID, KOD, NAZWA, KWOTA, DATA, OPIS"), QStringLiteral("BENCH"), where, QString(),
                      QString(), QStringLiteral("ID"), QStringLiteral("ASC"));
        query->vhOpen(QString());
        return query;
    }

private:
    TvhDatabase FDatabase;
    TvhTransaction FTransaction;
};

// The bounds the grid keeps over a million rows: its peak memory against that of the query alone holding
// every row (a grid scrolled to the bottom has fetched them all), and one page painted within a frame at 60 Hz.
constexpr double PeakRatioBound = 1.1;
constexpr double PageMsBound = 1000.0 / 60.0;

// Shows the grid at 1000 x 700 over the query and paints it once; false when the window was not shown.
bool ShowAndPaint(TKrDBGrid& grid, TDataSource& source, TDataSet& query)
{
    source.SetDataSet(&query);
    grid.resize(1000, 700);
    grid.SetDataSource(&source);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        return false;
    grid.viewport()->repaint();
    return true;
}

// Opens a query of 100 000 rows, shows it in a grid and paints the first page.
void BM_GridOpensAndPaints100000Rows(benchmark::State& state)
{
    TBenchConnection connection;
    for (auto _ : state) {
        auto query = connection.Open(QStringLiteral("ID < 100000"));
        TDataSource source;
        TKrDBGrid grid;
        if (!ShowAndPaint(grid, source, *query))
            state.SkipWithError("the grid was not shown");
        // The grid shows the rows fetched so far, never waiting for the rest.
        if (grid.GridModel()->rowCount() != query->RecordCount() || query->AllFetched())
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_GridOpensAndPaints100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One scroll of a grid over a million rows, from the top to the bottom by pages.
struct TScrollRun {
    double QueryPeakMB = 0;
    double GridPeakMB = 0;
    int Pages = 0;
    double MeanMs = 0;
    double WorstMs = 0;
    int WorstPage = 0;
    int SlowPages = 0;
    // The processor time of the painting thread: what a page cost, without the time the machine gave
    // to other work.
    double WorstCpuMs = 0;
    int SlowCpuPages = 0;
    int Rows = 0;
    double Ratio() const { return GridPeakMB / QueryPeakMB; }
};

// A list window's process has shown grids before: a small grid is shown and painted once and closed, so
// that neither peak counts what the first grid of the process loads (the widgets' code, fonts, glyphs).
void ShowASmallGrid(TBenchConnection& connection)
{
    auto query = connection.Open(QStringLiteral("ID < 100"));
    TDataSource source;
    TKrDBGrid grid;
    if (!ShowAndPaint(grid, source, *query))
        throw std::runtime_error("the grid was not shown");
}

// The query alone with every row fetched, then a grid over it scrolled by pages, each page painted;
// each peak is the process's from a fresh start of the count.
TScrollRun ScrollAMillionRows(TBenchConnection& connection)
{
    TScrollRun run;
    ShowASmallGrid(connection);
    {
        ResetPeak();
        auto query = connection.Open(QString());
        query->FetchAll();
        run.QueryPeakMB = double(StatusKb("VmHWM:")) / 1024.0;
    }
    ResetPeak();
    auto query = connection.Open(QString());
    TDataSource source;
    source.SetDataSet(query.get());
    TKrDBGrid grid;
    grid.resize(1000, 700);
    grid.SetDataSource(&source);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        throw std::runtime_error("the grid was not shown");
    QScrollBar* bar = grid.verticalScrollBar();
    double totalMs = 0;
    QElapsedTimer timer;
    for (int value = 0;; value += bar->pageStep()) {
        value = std::min(value, bar->maximum());
        timer.start();
        const double cpuStart = ThreadMs();
        bar->setValue(value);
        grid.viewport()->repaint();
        const double cpuMs = ThreadMs() - cpuStart;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (ms > run.WorstMs)
            run.WorstPage = run.Pages;
        run.WorstMs = std::max(run.WorstMs, ms);
        run.WorstCpuMs = std::max(run.WorstCpuMs, cpuMs);
        totalMs += ms;
        run.SlowPages += ms > PageMsBound ? 1 : 0;
        run.SlowCpuPages += cpuMs > PageMsBound ? 1 : 0;
        ++run.Pages;
        if (value >= bar->maximum()) {
            if (!grid.GridModel()->canFetchMore({}))
                break;
            // At the bottom the view fetched the next rows; they lengthen the scroll bar once laid out.
            const int bottom = bar->maximum();
            QCoreApplication::processEvents();
            if (bar->maximum() == bottom) {
                grid.GridModel()->fetchMore({});
                QCoreApplication::processEvents();
            }
        }
    }
    run.GridPeakMB = double(StatusKb("VmHWM:")) / 1024.0;
    run.MeanMs = totalMs / run.Pages;
    run.Rows = grid.GridModel()->rowCount();
    return run;
}

// Scrolls a grid over a million rows from the top to the bottom by pages, painting each page; the peak
// memory is compared with that of the query alone with every row fetched.
void BM_GridScrollsAMillionRowsByPages(benchmark::State& state)
{
    TBenchConnection connection;
    for (auto _ : state) {
        TScrollRun run;
        try {
            run = ScrollAMillionRows(connection);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        state.counters["pages"] = run.Pages;
        state.counters["page_ms_mean"] = run.MeanMs;
        state.counters["page_ms_worst"] = run.WorstMs;
        state.counters["page_cpu_ms_worst"] = run.WorstCpuMs;
        state.counters["query_peak_MB"] = run.QueryPeakMB;
        state.counters["grid_peak_MB"] = run.GridPeakMB;
        state.counters["peak_ratio"] = run.Ratio();
        std::printf("peak memory %.1f MB against %.1f MB for the query alone: ratio %.3f (bound %.2f)\n"
                    "page painted in %.2f ms on average, %.2f ms at worst (page %d; bound %.2f ms) over %d pages, "
                    "%d above the bound; at worst %.2f ms of processor time, %d pages above the bound in it\n",
                    run.GridPeakMB, run.QueryPeakMB, run.Ratio(), PeakRatioBound, run.MeanMs, run.WorstMs, run.WorstPage,
                    PageMsBound, run.Pages, run.SlowPages, run.WorstCpuMs, run.SlowCpuPages);
        if (run.Rows != RowCount)
            state.SkipWithError("wrong row count");
        else if (run.Ratio() > PeakRatioBound)
            state.SkipWithError("the grid's peak memory is above its bound");
        else if (run.WorstMs > PageMsBound)
            state.SkipWithError("a page took longer than a frame to paint");
    }
}
BENCHMARK(BM_GridScrollsAMillionRowsByPages)->Unit(benchmark::kMillisecond)->Iterations(1);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "--scroll[=N]": N scrolls (default 5), each after its own measure of the query alone; prints each
// run and the medians as a table.
int RunScrollTable(int runs)
{
    TBenchConnection connection;
    std::printf("%d runs, each the query alone and then the grid over it, in one process; medians last\n\n", runs);
    std::printf("| run | query alone | grid | ratio (bound %.2f) | page mean | worst page (bound %.2f ms) | pages over "
                "| worst page, processor time | pages over in processor time |\n",
                PeakRatioBound, PageMsBound);
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<double> query, grid, ratio, mean, worst, slow, worstCpu, slowCpu;
    int pages = 0;
    for (int i = 1; i <= runs; ++i) {
        const TScrollRun run = ScrollAMillionRows(connection);
        if (run.Rows != RowCount)
            throw std::runtime_error("the grid shows " + std::to_string(run.Rows) + " rows");
        std::printf("| %d | %.1f MB | %.1f MB | %.3f | %.2f ms | %.2f ms (page %d) | %d | %.2f ms | %d |\n", i, run.QueryPeakMB,
                    run.GridPeakMB, run.Ratio(), run.MeanMs, run.WorstMs, run.WorstPage, run.SlowPages, run.WorstCpuMs,
                    run.SlowCpuPages);
        std::fflush(stdout);
        query.push_back(run.QueryPeakMB);
        grid.push_back(run.GridPeakMB);
        ratio.push_back(run.Ratio());
        mean.push_back(run.MeanMs);
        worst.push_back(run.WorstMs);
        slow.push_back(run.SlowPages);
        worstCpu.push_back(run.WorstCpuMs);
        slowCpu.push_back(run.SlowCpuPages);
        pages = run.Pages;
    }
    std::printf("| median | %.1f MB | %.1f MB | %.3f | %.2f ms | %.2f ms | %.0f | %.2f ms | %.0f |\n\n%d pages a run\n",
                Median(query), Median(grid), Median(ratio), Median(mean), Median(worst), Median(slow), Median(worstCpu),
                Median(slowCpu), pages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strncmp(argv[1], "--scroll", 8) == 0) {
        try {
            return RunScrollTable(argv[1][8] == '=' ? std::atoi(argv[1] + 9) : 5);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
