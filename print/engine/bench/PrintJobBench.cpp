#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/UstawieniaWydrukowINI.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int GridRows = 10000;

// Fonts need a GUI application; the benchmark's own main makes none.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "printengine_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

// A statement of 10,000 rows of a three-column grid, written as GIF pages.
class TGridJob : public TPrintManager {
public:
    explicit TGridJob(const QString& aFolder) : TPrintManager(nullptr, 1, QStringLiteral("Zestawienie"), QString())
    {
        SetNoProgress(true);
        Params()->SetPrintType(ptGifFile);
        Params()->SetDirectoryName(aFolder);
    }
    void DefinePrint() override
    {
        auto* grid = new TPrintGridObjectRow;
        grid->AddColumnMM(Currency(20));
        grid->AddColumnPercent(60);
        grid->AddColumnPercent(30);
        for (int i = 1; i <= GridRows; ++i) {
            grid->AddRow(false);
            grid->AddData(new TPrintTextObject(QString::number(i), 8, false, paRight));
            grid->AddData(new TPrintTextObject(QStringLiteral("Pozycja zestawienia numer %1").arg(i), 8, false, paLeft));
            grid->AddData(new TPrintTextObject(QStringLiteral("%1,00").arg(i * 3), 8, false, paRight));
        }
        AddObjectTop(grid, false);
    }
    void AfterPrintAction(TPrAction) override { Pages = Params()->PageCount(); }
    int32_t Pages = 0;
};

// Lays out every row; only the first page is drawn.
void GridLayout(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir dir;
    TGridJob job(dir.Path());
    job.Execute(true);
    job.Params()->SetPrintAllPage(false);
    job.Params()->SetPageRangeSince(1);
    job.Params()->SetPageRangeTo(1);
    for (auto _ : state)
        job.DoPrintAction(paPrintWrite);
    state.counters["pages"] = job.Pages;
}

// Lays out every row and writes every page as a GIF file.
void GridLayoutAndGif(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir dir;
    TGridJob job(dir.Path());
    job.Execute(true);
    for (auto _ : state) {
        job.DoPrintAction(paPrintWrite);
        state.PauseTiming();
        for (const QString& file : QDir(dir.Path()).entryList(QDir::Files))
            QDir(dir.Path()).remove(file);
        state.ResumeTiming();
    }
    state.counters["pages"] = job.Pages;
}

// A printout of a dozen texts, each with its parameter in the print window.
class TParamsJob : public TPrintManager {
public:
    TParamsJob() : TPrintManager(nullptr, 2, QStringLiteral("Parametry"), QString()) { SetNoProgress(true); }
    void DefinePrint() override
    {
        for (int i = 1; i <= 12; ++i) {
            auto* text = new TPrintTextObject(QStringLiteral("Tekst %1").arg(i), 10, false, paLeft);
            text->DefaultPrintParam(i, QStringLiteral("Tekst %1").arg(i), Params());
            AddObjectTop(text, false);
        }
    }
};

// Preparing the printout (what opens its print window), without a settings store (0) and with the program's INI
// store holding its settings saved once before (1).
void PrepareWithSettings(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir shared;
    vhtest::TempDir settings;
    if (state.range(0) == 1) {
        UstawieniaWydrukowINI::Zainstaluj(shared.Path(), settings.Path());
        TParamsJob job;
        job.Execute(true);
        job.Saver()->Write(job.Params());
    }
    for (auto _ : state) {
        TParamsJob job;
        job.Execute(true);
    }
    TPrintManager::SetPrintSaver({});
}

// Writing the printout's settings into the INI store (what closing its print window with "Tak" costs).
void WriteSettings(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir shared;
    vhtest::TempDir settings;
    UstawieniaWydrukowINI::Zainstaluj(shared.Path(), settings.Path());
    TParamsJob job;
    job.Execute(true);
    for (auto _ : state)
        job.Saver()->Write(job.Params());
    TPrintManager::SetPrintSaver({});
}

BENCHMARK(PrepareWithSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(GridLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GridLayoutAndGif)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
