// Import speed of the accounting package's document headers: 100 000 TDaneNagl lines read from a
// Windows-1250 file with CR LF line ends into the record's members, in lines per second.
#include "exchange/generated/accounting-package.h"

#include "platform/rtl/CodePage.h"
#include "testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr int IloscLinii = 100000;

// The file is written once by exporting varied headers.
const QString& PlikNaglowkow()
{
    // Static, so the folder outlives the lambda and the file can be read again on each run of the
    // benchmark.
    static vhtest::TempDir folder;
    static const QString sciezka = [] {
        auto naglowek = TImpExpOb::MCreate<TDaneNagl>(true);
        // Status 1 goes before writing and -1 before reading, the same values that WriteDane and
        // LoadDane set.
        naglowek->SetiStatus(1);
        QByteArray bajty;
        for (int i = 0; i < IloscLinii; ++i) {
            naglowek->IDNagl = i + 1;
            naglowek->NrDok = i % 5000 + 1;
            naglowek->DataDok = TDateTime(45000 + i % 365);
            naglowek->NrDokZew = QStringLiteral("FV/%1/2024 Łódź").arg(i);
            naglowek->DataDokZew = TDateTime(45000 + i % 365);
            naglowek->TerminDni = i % 60;
            naglowek->Kurs = Currency::FromRaw(43210 + i % 100);
            naglowek->ZaTowar = Currency::FromRaw(int64_t(i) * 12345);
            naglowek->SumaOgWal = Currency::FromRaw(int64_t(i) * 15185);
            naglowek->MiesEWIVAT = i % 12 + 1;
            naglowek->RokEWIVAT = 2024;
            naglowek->PodlegaRozrach = i % 2 == 0;
            naglowek->Uwagi = i % 10 == 0 ? QStringLiteral("Dostawa częściowa\r\nkorekta") : QString();
            // Has to follow the assignments and precede ZrobDaneStr. When reading, the order is
            // mirrored: CzytajString first, then Przepisz.
            naglowek->Przepisz();
            bajty += CodePage::Encode(naglowek->ZrobDaneStr(), CodePage::Ansi) + "\r\n";
        }
        return folder.Write(QStringLiteral("naglowki.txt"), bajty);
    }();
    return sciezka;
}

void BM_ImportNaglowkow(benchmark::State& state)
{
    // Fetched before the timed loop, so making the file on the first call is not measured.
    const QString& sciezka = PlikNaglowkow();
    int64_t linie = 0;
    // One pass covers opening and reading the file, making the record and converting all its
    // lines.
    for (auto _ : state) {
        QFile plik(sciezka);
        if (!plik.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the header file cannot be read");
            return;
        }
        // A single record serves all lines of the pass, so its creation hardly weighs on the
        // result.
        auto naglowek = TImpExpOb::MCreate<TDaneNagl>(true);
        naglowek->SetiStatus(-1);
        const QByteArray bajty = plik.readAll();
        qsizetype poczatek = 0;
        while (poczatek < bajty.size()) {
            // Relies on the file ending with CR LF, which the writer above ensures. Without it
            // indexOf would give -1 and the start would jump back to 1.
            const qsizetype koniec = bajty.indexOf("\r\n", poczatek);
            naglowek->CzytajString(CodePage::Decode(bajty.mid(poczatek, koniec - poczatek), CodePage::Ansi));
            naglowek->Przepisz();
            // Keeps the compiler from dropping the conversion as work whose result goes unused.
            benchmark::DoNotOptimize(naglowek->IDNagl);
            poczatek = koniec + 2;
            ++linie;
        }
    }
    // kIsRate divides the total by the elapsed time: 10 passes make 1 000 000 lines, which in 2
    // seconds gives 500 000 per second.
    state.counters["lines_per_second"] = benchmark::Counter(double(linie), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportNaglowkow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
