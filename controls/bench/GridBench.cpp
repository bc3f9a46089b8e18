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

#include <algorithm>
#include <cstdio>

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

// Opens a query of 100 000 rows, shows it in a grid and paints the first page.
void BM_GridOpensAndPaints100000Rows(benchmark::State& state)
{
    TBenchConnection connection;
    for (auto _ : state) {
        auto query = connection.Open(QStringLiteral("ID < 100000"));
        TDataSource source;
        source.SetDataSet(query.get());
        TKrDBGrid grid;
        grid.resize(1000, 700);
        grid.SetDataSource(&source);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            state.SkipWithError("the grid was not shown");
        grid.viewport()->repaint();
        // The grid shows the rows fetched so far, never waiting for the rest.
        if (grid.GridModel()->rowCount() != query->RecordCount() || query->AllFetched())
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_GridOpensAndPaints100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Scrolls a grid over a million rows from the top to the bottom by pages, painting each page; the peak
// memory is compared with that of the query alone with every row fetched.
void BM_GridScrollsAMillionRowsByPages(benchmark::State& state)
{
    TBenchConnection connection;
    long queryPeakKb = 0;
    {
        ResetPeak();
        auto query = connection.Open(QString());
        query->FetchAll();
        queryPeakKb = StatusKb("VmHWM:");
    }
    for (auto _ : state) {
        ResetPeak();
        auto query = connection.Open(QString());
        TDataSource source;
        source.SetDataSet(query.get());
        TKrDBGrid grid;
        grid.resize(1000, 700);
        grid.SetDataSource(&source);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            state.SkipWithError("the grid was not shown");
        QScrollBar* bar = grid.verticalScrollBar();
        double worstMs = 0;
        double totalMs = 0;
        int pages = 0;
        int worstPage = 0;
        int slowPages = 0;
        QElapsedTimer timer;
        for (int value = 0;; value += bar->pageStep()) {
            value = std::min(value, bar->maximum());
            timer.start();
            bar->setValue(value);
            grid.viewport()->repaint();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (ms > worstMs)
                worstPage = pages;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            slowPages += ms > PageMsBound ? 1 : 0;
            ++pages;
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
        const long gridPeakKb = StatusKb("VmHWM:");
        state.counters["pages"] = pages;
        state.counters["page_ms_mean"] = totalMs / pages;
        state.counters["page_ms_worst"] = worstMs;
        state.counters["query_peak_MB"] = double(queryPeakKb) / 1024.0;
        state.counters["grid_peak_MB"] = double(gridPeakKb) / 1024.0;
        const double ratio = double(gridPeakKb) / double(queryPeakKb);
        state.counters["peak_ratio"] = ratio;
        std::printf("peak memory %.1f MB against %.1f MB for the query alone: ratio %.3f (bound %.2f)\n"
                    "page painted in %.2f ms on average, %.2f ms at worst (page %d; bound %.2f ms) over %d pages, "
                    "%d above the bound\n",
                    double(gridPeakKb) / 1024.0, double(queryPeakKb) / 1024.0, ratio, PeakRatioBound,
                    totalMs / pages, worstMs, worstPage, PageMsBound, pages, slowPages);
        if (grid.GridModel()->rowCount() != RowCount)
            state.SkipWithError("wrong row count");
        else if (ratio > PeakRatioBound)
            state.SkipWithError("the grid's peak memory is above its bound");
        else if (worstMs > PageMsBound)
            state.SkipWithError("a page took longer than a frame to paint");
    }
}
BENCHMARK(BM_GridScrollsAMillionRowsByPages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
