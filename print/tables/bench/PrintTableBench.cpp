/*
 * Times the layout of a filled table without printing it. BuildTable runs once before the timed
 * loop; each pass then gives the table the page width, shares its rows page by page until
 * ShareRowsOnPages answers true, and clears the result before the next pass. The page and column
 * counts of the last pass become counters.
 */
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/bench/BenchTableColumns.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

// A table of 10,000 rows and 12 columns (an ordinal number, six texts, three amounts, two dates) measured,
// given its widths and shared over text-mode pages, as a print job does before printing.

namespace {

constexpr int Rows = 10000;

std::unique_ptr<TPrintTable> BuildTable()
{
    auto table = BenchTableColumns();
    for (int r = 0; r < Rows; ++r) {
        table->NewRow();
        for (int c = 1; c <= 6; ++c)
            table->AddText(QStringLiteral("Pozycja %1 kolumny %2 z opisem").arg(r).arg(c));
        for (int c = 1; c <= 3; ++c)
            table->AddCurr(Currency::FromRaw(int64_t(r) * 12345 + c));
        // Month 1..12 and day 1..28 make a valid date for any r; row 30 gives 2024-07-03.
        for (int c = 1; c <= 2; ++c)
            table->AddDate(TDateTime::EncodeDate(2024, 1 + r % 12, 1 + r % 28));
    }
    return table;
}

void LayoutAndPaging(benchmark::State& state)
{
    auto table = BuildTable();
    TGlobalParams global;
    TPrintParamList params(&global);
    TBuforTekstCanvas bufor;
    bufor.SetParams(&params);
    table->SetCanvas(nullptr, &bufor);
    table->SetParams(&params);
    int32_t pages = 0;
    int32_t pageColumns = 0;
    for (auto _ : state) {
        bufor.PoczatekBloku();
        table->AvailableWidth(params.ClientPageWidth());
        pages = 0;
        bool done = false;
        // pages is raised before each call, so page numbers start at 1 and the final value is the
        // page count.
        while (!done) {
            TPrintLength used;
            done = table->ShareRowsOnPages(++pages, used, params.ClientPageHeight());
        }
        bufor.KoniecBloku();
        pageColumns = table->ColumnCount();
        table->ClearAfterAction();
    }
    state.counters["pages"] = pages;
    state.counters["page_columns"] = pageColumns;
}

} // namespace

BENCHMARK(LayoutAndPaging)->Name("TPrintTable/10000x12")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads the platform name when QGuiApplication is constructed, so it is set first; a value
    // already in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
