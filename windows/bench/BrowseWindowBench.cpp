/*
 * Measures how long a list window takes to open a large table and reach its last row. A temporary
 * embedded Firebird database is filled once, outside the timed loop; each pass then builds a fresh
 * window, opens its query, refreshes the grid and moves to the end.
 */
#include "controls/grids/DataSetTableModel.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 100'000;

QString Schema()
{
    // The terminator is switched to ^ so that the semicolons inside the block do not end it. Row
    // 250 gets the price 2.50.
    return QStringLiteral(R"(
CREATE TABLE TOWAR (ID_TOWAR INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60), CENA NUMERIC(15,2));
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= %1) DO
  BEGIN
    INSERT INTO TOWAR VALUES (:I, 'Towar numer ' || :I, :I / 100.0);
    I = I + 1;
  END
END^
SET TERM ; ^
GRANT ALL ON TOWAR TO PUBLIC;
)")
        .arg(Rows);
}

class TTowaryList : public TfRE_formaBazyProsta {
public:
    explicit TTowaryList(TvhTransaction& transaction)
    {
        SetWindowId(9991);
        FDisablePrawa = true;
        Mcreate(false);
        QueryMain()->SetPrimaryTableName(QStringLiteral("TOWAR"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_TOWAR"));
        QueryMain()->SqlSet(QStringLiteral("ID_TOWAR, NAZWA, CENA"), QStringLiteral("TOWAR"), QString(), QString(),
                            QString(), QStringLiteral("ID_TOWAR"));
        // The transaction is only borrowed, so it must outlive the list.
        QueryMain()->SetTransaction(&transaction);
    }
};

// Opens a list of 100 000 rows and stands on its last row, as the user's Ctrl+End would.
void OpenListOf100000Rows(benchmark::State& state)
{
    vhtest::TempFirebirdDatabase file(Schema());
    TvhDatabase db;
    vhdbtest::ConnectEmbedded(db, file);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&db);
    transaction.StartTransaction();
    GlobalFirmaDatabase = &db;
    for (auto _ : state) {
        // Built inside the loop, so creating and destroying the window is part of the measured
        // time.
        TTowaryList list(transaction);
        list.QueryMain()->vhOpen(QString());
        list.RefreshGrid();
        list.QueryMain()->Last();
        benchmark::DoNotOptimize(list.QueryMain()->RecNo());
        // Guards the result: a list that loaded only part of the table would look fast.
        if (list.QueryMain()->RecordCount() != Rows)
            state.SkipWithError("the list does not hold every row");
    }
    // The global pointer is cleared before the local database it points to is destroyed.
    GlobalFirmaDatabase = nullptr;
}
BENCHMARK(OpenListOf100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
