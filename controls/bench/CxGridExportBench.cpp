/*
 * Measures the grid's export of a whole data set to HTML, XML, text and XLS files. The four
 * benchmarks differ in the kind, file name and row count they pass to ExportRows, which binds a
 * grid to rows kept in memory and times nothing but ExportTo. Rows are made once for each row
 * count and shared, so the three 100 000-row exports work on the same data.
 */
#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridExport.h"
#include "database/vhRamQuery.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int ExportRowCount = 100000;
// A sheet of the Excel 97 workbook holds at most 65 536 rows.
constexpr int XlsRowCount = 60000;

// `count` rows of 6 columns in memory: numbers, texts, an amount and a date.
TvhRamQuery& RowsToExport(int count)
{
    static std::map<int, TvhRamQuery*> made;
    // For a new count the map inserts a null pointer, and this is a reference to that entry. The
    // assignment below therefore stores the new data in the map, and the next call with the same
    // count returns it early.
    TvhRamQuery*& rows = made[count];
    if (rows != nullptr)
        return *rows;
    rows = new TvhRamQuery();
    rows->CreateIntegerField(QStringLiteral("ID"), QStringLiteral("ID"), true);
    rows->CreateStringField(QStringLiteral("KOD"), QStringLiteral("Kod"), 12);
    rows->CreateStringField(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 40);
    rows->CreateCurrencyField(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    rows->CreateIntegerField(QStringLiteral("ILOSC"), QStringLiteral("Ilość"), true);
    rows->CreateStringField(QStringLiteral("OPIS"), QStringLiteral("Opis"), 40);
    rows->CreateDataSet();
    for (int i = 0; i < count; ++i) {
        rows->Append();
        rows->FieldByName(QStringLiteral("ID"))->SetAsInteger(i + 1);
        rows->FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("K%1").arg(i));
        rows->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Kontrahent numer %1").arg(i));
        rows->FieldByName(QStringLiteral("KWOTA"))->SetAsCurrency(Currency::FromRaw(int64_t(i % 5000) * 100));
        // The values repeat after 97 rows here and after 977 in OPIS, while KOD and NAZWA differ
        // in every row, so the export meets both repeated and unique texts.
        rows->FieldByName(QStringLiteral("ILOSC"))->SetAsInteger(i % 97);
        rows->FieldByName(QStringLiteral("OPIS"))->SetAsString(QStringLiteral("Opis wiersza %1").arg(i % 977));
        rows->Post();
    }
    // Back to the first row, since appending left the data set at its end.
    rows->First();
    return *rows;
}

// The grid's export of every row to a file of the kind, through the whole-file unit.
void ExportRows(benchmark::State& state, TcxExportKind kind, const QString& name, int count = ExportRowCount)
{
    TDataSource source;
    source.SetDataSet(&RowsToExport(count));
    TvhCxGrid grid;
    grid.resize(900, 600);
    grid.SetDataSource(&source);
    grid.SetColumnsStr(QStringLiteral("ID:60;KOD:80;NAZWA:160;KWOTA:90;ILOSC:60;OPIS:160"));
    grid.ActualizeColumns(0);
    // Declared before the loop and alive to the end of the function, as the folder is deleted
    // together with this object and the file's size is still read after the loop.
    const QTemporaryDir dir;
    const QString file = dir.filePath(name);
    for (auto _ : state)
        grid.ExportTo(kind, file);
    // Each iteration writes to the same path, so this is the size of one export and not a sum.
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_GridExportHtml100000Rows(benchmark::State& state) { ExportRows(state, TcxExportKind::HTML, QStringLiteral("a.html")); }
void BM_GridExportXml100000Rows(benchmark::State& state) { ExportRows(state, TcxExportKind::XML, QStringLiteral("a.xml")); }
void BM_GridExportText100000Rows(benchmark::State& state) { ExportRows(state, TcxExportKind::Text, QStringLiteral("a.txt")); }
void BM_GridExportXls60000Rows(benchmark::State& state)
{
    // Passes its own row count, so its time is not directly comparable with the other three.
    ExportRows(state, TcxExportKind::XLS, QStringLiteral("a.xls"), XlsRowCount);
}

} // namespace

BENCHMARK(BM_GridExportHtml100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportXml100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportText100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportXls60000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
