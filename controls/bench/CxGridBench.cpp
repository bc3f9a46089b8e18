/*
 * Measures how long the grid takes to rebuild its grouped view of 100 000 rows held in memory. The
 * data, the grouping settings and the columns are prepared before the timed loop, which holds just
 * RefreshRows and a read of the row count. The numbers of view and data rows and the footer's text
 * go into the report, so a changed result shows beside the time.
 */
#include "controls/grids/vhCxGrid.h"
#include "database/vhRamQuery.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int GroupedRowCount = 100000;

// 100 000 sales in memory: 40 regions, 1000 customers, amounts.
TvhRamQuery& SalesInMemory()
{
    // The lambda runs once, on the first call; later calls share the same data, which is kept
    // until the process ends.
    static TvhRamQuery* sales = [] {
        auto* data = new TvhRamQuery();
        data->CreateIntegerField(QStringLiteral("ID"), QStringLiteral("ID"), true);
        data->CreateStringField(QStringLiteral("REGION"), QStringLiteral("Region"), 20);
        data->CreateStringField(QStringLiteral("KLIENT"), QStringLiteral("Klient"), 30);
        data->CreateCurrencyField(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
        data->CreateDataSet();
        for (int i = 0; i < GroupedRowCount; ++i) {
            data->Append();
            data->FieldByName(QStringLiteral("ID"))->SetAsInteger(i + 1);
            // 7 and 40 have no common divisor, so the rows go through all 40 regions (0, 7, 14,
            // ...). Neighbouring rows fall into different groups, and each region gets 2500 rows.
            data->FieldByName(QStringLiteral("REGION"))->SetAsString(QStringLiteral("Region %1").arg((i * 7) % 40));
            data->FieldByName(QStringLiteral("KLIENT"))->SetAsString(QStringLiteral("Klient %1").arg(i % 1000));
            data->FieldByName(QStringLiteral("KWOTA"))->SetAsCurrency(Currency::FromRaw(int64_t(i % 5000) * 100));
            data->Post();
        }
        data->First();
        return data;
    }();
    return *sales;
}

// Groups the rows by region with a sum of the amounts in every group and in the footer.
void BM_AdvancedGridGroups100000Rows(benchmark::State& state)
{
    TDataSource source;
    source.SetDataSet(&SalesInMemory());
    TvhCxGrid grid;
    grid.resize(900, 600);
    grid.SetDataSource(&source);
    grid.PropSaverParams.SetAsString(QStringLiteral("REGION:0#KLIENT:1:0#-1#-1#0#-1#1#KWOTA:1#KWOTA:1"));
    grid.SetColumnsStr(QStringLiteral("ID:60;REGION:100;KLIENT:120;KWOTA:90"));
    grid.ActualizeColumns(0);
    for (auto _ : state) {
        grid.RefreshRows();
        // Uses the result, so that the compiler cannot drop the work as unneeded.
        benchmark::DoNotOptimize(grid.DBTableView->DataController().rowCount());
    }
    TvhCxGridModel& model = grid.DBTableView->DataController();
    state.counters["groups"] = double(model.rowCount());
    state.counters["rows"] = double(model.DataRowCount());
    state.SetLabel(model.FooterText(grid.FindColumn(QStringLiteral("KWOTA"))).toStdString());
}

} // namespace

// The count is fixed at three, instead of the library repeating the run until its time is long
// enough.
BENCHMARK(BM_AdvancedGridGroups100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
