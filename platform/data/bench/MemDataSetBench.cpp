/*
 * Measures how fast a TMemDataSet is walked from first to last row with four fields read per row,
 * against a walk over a plain vector of structs. Each benchmark fetches or builds its million rows
 * before the timed loop starts, so only the iteration is measured. The data lives in
 * function-level statics and is reused when the library calls a benchmark function again. Both
 * report rows processed, which makes their rates comparable.
 */
#include "platform/data/MemDataSet.h"
#include "platform/data/StdFields.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Rows = 1'000'000;

// One table of a million rows (ID, NAME, AMOUNT, DAY), built once.
TMemDataSet& Table()
{
    // The initialiser runs on the first call only, and later calls return the same table. Callers
    // share its cursor, so a walk has to begin with First().
    static std::unique_ptr<TMemDataSet> table = [] {
        auto t = std::make_unique<TMemDataSet>();
        t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("NAME"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("AMOUNT"), ftBCD, 2);
        t->FieldDefs().Add(QStringLiteral("DAY"), ftDateTime);
        t->CreateDataSet();
        // Looked up once, so filling a million rows does not search for fields by name each time.
        TField* id = t->FieldByName(QStringLiteral("ID"));
        TField* name = t->FieldByName(QStringLiteral("NAME"));
        TField* amount = t->FieldByName(QStringLiteral("AMOUNT"));
        TField* day = t->FieldByName(QStringLiteral("DAY"));
        const QString text = QStringLiteral("Kontrahent numer ");
        for (int i = 0; i < Rows; ++i) {
            // Fields can be written only in insert or edit mode, so each row is opened by Append
            // and stored by Post.
            t->Append();
            id->SetAsInteger(i);
            // The names repeat every 1000 rows, and the days every 365.
            name->SetAsString(text + QString::number(i % 1000));
            amount->SetAsCurrency(Currency::FromRaw(int64_t(i) * 100));
            day->SetAsDateTime(TDateTime(45000.0 + i % 365));
            t->Post();
        }
        return t;
    }();
    return *table;
}

// Walks every row and reads the four fields, as a grid or an export does.
void BM_IterateMillionRows(benchmark::State& state)
{
    TMemDataSet& t = Table();
    TField* id = t.FieldByName(QStringLiteral("ID"));
    TField* name = t.FieldByName(QStringLiteral("NAME"));
    TField* amount = t.FieldByName(QStringLiteral("AMOUNT"));
    TField* day = t.FieldByName(QStringLiteral("DAY"));
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        double days = 0;
        // The previous pass left the cursor at the end; without First() later iterations would
        // read nothing.
        for (t.First(); !t.Eof(); t.Next()) {
            sum += id->AsInteger() + amount->AsCurrency().Raw();
            chars += name->AsString().size();
            days += day->AsDateTime().Value();
        }
        // Keeps the compiler from dropping the reads whose results are otherwise unused.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(days);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_IterateMillionRows)->Unit(benchmark::kMillisecond);

// The same walk over the same values held in a plain vector: the floor to compare with.
void BM_IterateMillionRowsBaseline(benchmark::State& state)
{
    struct TRow {
        int Id;
        QString Name;
        int64_t Amount;
        double Day;
    };
    static const std::vector<TRow> rows = [] {
        std::vector<TRow> r;
        r.reserve(Rows);
        for (int i = 0; i < Rows; ++i)
            r.push_back({i, QStringLiteral("Kontrahent numer ") + QString::number(i % 1000), int64_t(i) * 100 * 10000,
                         45000.0 + i % 365});
        return r;
    }();
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        double days = 0;
        for (const TRow& row : rows) {
            sum += row.Id + row.Amount;
            // The copy makes the baseline pay for taking a QString by value too.
            chars += QString(row.Name).size();
            days += row.Day;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(days);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_IterateMillionRowsBaseline)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
