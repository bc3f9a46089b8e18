/*
 * Measures how fast a long table is prepared and paged for a text file. The device is set up once,
 * outside the timed loop; each iteration builds a new TDrukarz, whose two event callbacks share
 * one record counter.
 */
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"

#include <benchmark/benchmark.h>

// 20,000 body lines of a framed two-column table (one record per loop pass) prepared and paged on a
// text page: events resolved, lines measured, split and distributed over pages.

namespace {

constexpr int Linie = 20000;

void PrzygotujIPodziel(benchmark::State& state)
{
    TAllPrinter urzadzenie;
    urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    urzadzenie.SzerTekst = TPrintLength::FromDecimalText(QStringLiteral("203.2"));
    urzadzenie.WysTekst = TPrintLength(280);
    urzadzenie.UstawPapier();
    urzadzenie.ZagStandart = true;
    urzadzenie.Z1On();
    for (auto _ : state) {
        TDrukarz drukarz(&urzadzenie);
        int rekord = 0;
        drukarz.FonZdarzenieNorm = [&rekord](const QString&, QString& tekst, TParamDruk&) {
            // Advances the counter; the text stays empty until call 20,000, which returns SOH and
            // a dot.
            tekst = ++rekord == Linie ? QString(KodyOpisu::SOH) + u'.' : QString();
        };
        drukarz.FonZdarzeniePoz = [&rekord](const QString&, QString& tekst, TParamDruk& typ) {
            // Only reads the counter, so the row shows the number of the current record.
            tekst = QStringLiteral("Pozycja %1").arg(rekord);
            typ = QStringLiteral("+o");
        };
        drukarz.Poz.AddZdarzenieNorm(QStringLiteral("dalej"));
        drukarz.Poz.S_SrodekTekst(0, {QStringLiteral("40"), QStringLiteral("30")}, QString(), QString(),
                                  {QString(KodyOpisu::SOH) + u'o' + u'n' + KodyOpisu::SOH + u'q',
                                   QStringLiteral("12,50")});
        drukarz.Poz.NastepnaLinia();
        drukarz.DokonczOpisy();
        drukarz.PodzielNaStrony();
        // Keeps the compiler from dropping the result as unused.
        benchmark::DoNotOptimize(drukarz.FiloscStron);
    }
    // The rate divides by the elapsed time: 3 iterations count as 60,000 lines.
    state.counters["lines/s"] = benchmark::Counter(double(Linie) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(PrzygotujIPodziel)->Name("TDrukarz/20000_linii")->Unit(benchmark::kMillisecond)->MinTime(2.0);
