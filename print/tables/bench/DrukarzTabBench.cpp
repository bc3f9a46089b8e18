/*
 * Times one complete print of a dataset through TDrukarzTab to a text file. Wypelnij fills the
 * dataset once before the timed loop, while the settings, fields and standard sections are set up
 * inside it, so their cost counts too. The output goes to a temporary directory, and the page
 * count is reported beside the time.
 */
#include "platform/data/MemDataSet.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/tables/DrukarzTab.h"
#include "testing/TempDir.h"

#include <benchmark/benchmark.h>

// A dataset of 10,000 rows (a name, a number, an amount) printed as a text table with Lp numbering and
// page sums into a text file: the expansion, the paging, the page-sum pass and the output.

namespace {

constexpr int Rows = 10000;

void Wypelnij(TMemDataSet& dane)
{
    dane.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 30);
    dane.FieldDefs().Add(QStringLiteral("NUMER"), ftInteger);
    dane.FieldDefs().Add(QStringLiteral("KWOTA"), ftCurrency);
    dane.CreateDataSet();
    for (int r = 0; r < Rows; ++r) {
        dane.Append();
        dane.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Pozycja %1").arg(r));
        dane.FieldByName(QStringLiteral("NUMER"))->SetAsInteger(r);
        // Raw units are ten-thousandths, so row 1 holds 1.2345 and row 9999 holds 12343.7655.
        dane.FieldByName(QStringLiteral("KWOTA"))->SetAsCurrency(Currency::FromRaw(int64_t(r) * 12345));
        dane.Post();
    }
}

void TabelaZSumami(benchmark::State& state)
{
    TMemDataSet dane;
    Wypelnij(dane);
    vhtest::TempDir katalog;
    TAllPrinter urzadzenie;
    urzadzenie.SetNiePokazujInfoPowstalePliki(true);
    TDrukarzTab drukarz(&urzadzenie);
    // The dataset is passed by address; dane and urzadzenie are declared before drukarz, so both
    // outlive it.
    drukarz.PlikDoDruku = &dane;
    for (auto _ : state) {
        drukarz.Ustaw.KatalogPlikow = katalog.Path();
        drukarz.Ustaw.NrUstawienStrTxt = 0;
        urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
        drukarz.AddLpWzgledne(6);
        drukarz.AddField(dane.FieldByName(QStringLiteral("NAZWA")), 20, QString());
        drukarz.AddField(dane.FieldByName(QStringLiteral("NUMER")), 8, QString());
        drukarz.AddField(dane.FieldByName(QStringLiteral("KWOTA")), 14, QString()).SumujPole();
        drukarz.standardNagTab();
        drukarz.standardPoz(QString());
        drukarz.StandardSum();
        drukarz.Drukuj();
        state.counters["pages"] = drukarz.FiloscStron;
    }
}

} // namespace

// One fixed iteration, so the reported time is a single whole print, not an average.
BENCHMARK(TabelaZSumami)->Name("TDrukarzTab/10000-page-sums")->Unit(benchmark::kMillisecond)->Iterations(1);
