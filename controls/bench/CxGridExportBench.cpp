#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridExport.h"
#include "database/vhRamQuery.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ExportRowCount = 100000;

// 100 000 rows of 6 columns in memory: numbers, texts, an amount and a date.
TvhRamQuery& RowsToExport()
{
    static TvhRamQuery* rows = [] {
        auto* data = new TvhRamQuery();
        data->CreateIntegerField(QStringLiteral("ID"), QStringLiteral("ID"), true);
        data->CreateStringField(QStringLiteral("KOD"), QStringLiteral("Kod"), 12);
        data->CreateStringField(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 40);
        data->CreateCurrencyField(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
        data->CreateIntegerField(QStringLiteral("ILOSC"), QStringLiteral("Ilość"), true);
        data->CreateStringField(QStringLiteral("OPIS"), QStringLiteral("Opis"), 40);
        data->CreateDataSet();
        for (int i = 0; i < ExportRowCount; ++i) {
            data->Append();
            data->FieldByName(QStringLiteral("ID"))->SetAsInteger(i + 1);
            data->FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("K%1").arg(i));
            data->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Kontrahent numer %1").arg(i));
            data->FieldByName(QStringLiteral("KWOTA"))->SetAsCurrency(Currency::FromRaw(int64_t(i % 5000) * 100));
            data->FieldByName(QStringLiteral("ILOSC"))->SetAsInteger(i % 97);
            data->FieldByName(QStringLiteral("OPIS"))->SetAsString(QStringLiteral("Opis wiersza %1").arg(i % 977));
            data->Post();
        }
        data->First();
        return data;
    }();
    return *rows;
}

// The grid's export of every row to a file of the kind, through the whole-file unit.
void ExportRows(benchmark::State& state, TcxExportKind kind, const QString& name)
{
    TDataSource source;
    source.SetDataSet(&RowsToExport());
    TvhCxGrid grid;
    grid.resize(900, 600);
    grid.SetDataSource(&source);
    grid.SetColumnsStr(QStringLiteral("ID:60;KOD:80;NAZWA:160;KWOTA:90;ILOSC:60;OPIS:160"));
    grid.ActualizeColumns(0);
    const QTemporaryDir dir;
    const QString file = dir.filePath(name);
    for (auto _ : state)
        grid.ExportTo(kind, file);
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_GridExportHtml100000Rows(benchmark::State& state) { ExportRows(state, TcxExportKind::HTML, QStringLiteral("a.html")); }
void BM_GridExportXml100000Rows(benchmark::State& state) { ExportRows(state, TcxExportKind::XML, QStringLiteral("a.xml")); }
void BM_GridExportText100000Rows(benchmark::State& state) { ExportRows(state, TcxExportKind::Text, QStringLiteral("a.txt")); }

} // namespace

BENCHMARK(BM_GridExportHtml100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportXml100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportText100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
