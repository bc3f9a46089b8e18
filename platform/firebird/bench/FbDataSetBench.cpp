/*
 * Compares the cost of reading a million rows through a bare TFbStatement and through a
 * TFbDataSet, with and without reading the values. The first call of Database() builds the table
 * and opens a transaction, and the four benchmarks then share that connection and transaction.
 * Each runs the same Select on every pass, so the differences between their times show what value
 * reading and record buffering add to the plain cursor loop.
 */
#include "platform/data/Field.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testing/FirebirdFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sets both the size of the insert loop and the item count behind the reported rates, so the two
// cannot drift apart.
constexpr int Rows = 1'000'000;
const QString Select = QStringLiteral("SELECT ID, NAME, AMOUNT, DZIEN FROM ROWS1M");

// A temporary embedded database with a table of a million rows of four columns, built once.
struct TBenchDatabase {
    // The rows are computed from their number, starting at 0, so every run reads the same data.
    // Row 366, for example, gets the name ending in 366, the amount 457.50 and, as 366 modulo 365
    // is 1, the date 2024-01-02 12:30.
    TBenchDatabase()
        : File(QStringLiteral(R"(
CREATE TABLE ROWS1M (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), AMOUNT NUMERIC(15,2), DZIEN TIMESTAMP);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO BEGIN
    INSERT INTO ROWS1M (ID, NAME, AMOUNT, DZIEN)
      VALUES (:I, 'Kontrahent łódzki ' || MOD(:I, 1000), :I * 1.25, DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2024-01-01 12:30:00'));
    I = I + 1;
  END
END^
SET TERM ; ^
)").arg(Rows))
    {
        Db.SetDatabaseName(File.ConnectionString());
        Db.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        Db.Open();
        Tr.SetDefaultDatabase(&Db);
        Tr.SetTPBMode(TTPBMode::tpbReadCommitted);
        Tr.StartTransaction();
    }

    // The order of these members matters: they are destroyed in reverse, so the transaction rolls
    // back while its database object still exists, and the file object goes last.
    vhtest::TempFirebirdDatabase File;
    TFbDatabase Db;
    TFbTransaction Tr;
};

TBenchDatabase& Database()
{
    // Built on first use. The benchmarks call this before their timed loop, so creating the table
    // is not measured.
    static const std::unique_ptr<TBenchDatabase> database = std::make_unique<TBenchDatabase>();
    return *database;
}

// The floor: the cursor alone, no value read.
void BM_StatementCursorOnly(benchmark::State& state)
{
    TBenchDatabase& db = Database();
    TFbStatement st;
    st.SetDatabase(&db.Db);
    st.SetTransaction(&db.Tr);
    st.SetSQL(Select);
    for (auto _ : state) {
        int64_t rows = 0;
        for (st.ExecQuery(); !st.Eof(); st.Next())
            ++rows;
        // Keeps the compiler from dropping a result that nothing else uses, and the work behind
        // it.
        benchmark::DoNotOptimize(rows);
    }
    // Three passes count as 3,000,000 items, from which the library derives the rows per second.
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The bare statement loop that reads every value of every row.
void BM_StatementFetchAndRead(benchmark::State& state)
{
    TBenchDatabase& db = Database();
    TFbStatement st;
    st.SetDatabase(&db.Db);
    st.SetTransaction(&db.Tr);
    st.SetSQL(Select);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        double days = 0;
        for (st.ExecQuery(); !st.Eof(); st.Next()) {
            // The positions follow the column list of Select, so changing that list means changing
            // these indexes too.
            sum += st.Field(0).AsInteger() + st.Field(2).AsCurrency().Raw();
            chars += st.Field(1).AsString().size();
            days += st.Field(3).AsDateTime().Value();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(days);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The data set fetching every row into its record buffers.
void BM_DataSetFetchAll(benchmark::State& state)
{
    TBenchDatabase& db = Database();
    TFbDataSet ds;
    ds.SetDatabase(&db.Db);
    ds.SetTransaction(&db.Tr);
    ds.SetSelectSQL(Select);
    for (auto _ : state) {
        ds.Open();
        ds.FetchAll();
        benchmark::DoNotOptimize(ds.RecordCount());
        ds.Close();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The data set walked row by row reading the four fields, as a grid or an export does.
void BM_DataSetFetchAndRead(benchmark::State& state)
{
    TBenchDatabase& db = Database();
    TFbDataSet ds;
    ds.SetDatabase(&db.Db);
    ds.SetTransaction(&db.Tr);
    ds.SetSelectSQL(Select);
    for (auto _ : state) {
        ds.Open();
        // The fields are looked up once per opening, outside the row loop, so the search by name
        // is not paid for on every row.
        TField* id = ds.FieldByName(QStringLiteral("ID"));
        TField* name = ds.FieldByName(QStringLiteral("NAME"));
        TField* amount = ds.FieldByName(QStringLiteral("AMOUNT"));
        TField* day = ds.FieldByName(QStringLiteral("DZIEN"));
        int64_t sum = 0;
        qsizetype chars = 0;
        double days = 0;
        for (; !ds.Eof(); ds.Next()) {
            sum += id->AsInteger() + amount->AsCurrency().Raw();
            chars += name->AsString().size();
            days += day->AsDateTime().Value();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(days);
        ds.Close();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// A fixed count of three passes replaces the library's own search for a suitable number of
// iterations.
BENCHMARK(BM_StatementCursorOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatementFetchAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataSetFetchAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataSetFetchAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Defines main, so no other source linked into this program may define one.
BENCHMARK_MAIN();
