#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/settings/UstawieniaWydrukowINI.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFileInfo>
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

// Adds kits as the print window's "Nowy" stores them, each with its own copy count and the values of four
// texts, and makes the last one active.
void AddKits(TParamsJob& job, int kits)
{
    TPrintParamList* params = job.Params();
    for (int k = 1; k <= kits; ++k) {
        TKitOfParams* kit = params->AddNewKitOfParams(QStringLiteral("Zestaw działu %1").arg(k));
        params->SetCopyCount(k % 5 + 1);
        for (int i = 0; i < params->Count(); ++i)
            params->ParamAt(i)->SetIsSaved(i < 4);
        params->WriteToKitOfParams(kit);
        params->SetKitOfParams(kit->ID());
    }
}

// Prepares the printout and saves its settings once, with that many kits.
void SaveWithKits(TParamsJob& job, int kits)
{
    job.Execute(true);
    AddKits(job, kits);
    job.Saver()->Write(job.Params());
}

// Preparing the printout (what opens its print window), without a settings store (store 0) and with the program's
// INI store holding its settings, with that many kits, saved once before.
void PrepareWithSettings(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir shared;
    vhtest::TempDir settings;
    if (state.range(0) == 1) {
        UstawieniaWydrukowINI::Zainstaluj(shared.Path(), settings.Path());
        TParamsJob job;
        SaveWithKits(job, int(state.range(1)));
    }
    for (auto _ : state) {
        TParamsJob job;
        job.Execute(true);
    }
    TPrintManager::SetPrintSaver({});
}

// Reading a printout's settings from the INI store holding that many kits (the read of preparing it, alone).
void ReadSettings(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir shared;
    vhtest::TempDir settings;
    UstawieniaWydrukowINI::Zainstaluj(shared.Path(), settings.Path());
    {
        TParamsJob job;
        SaveWithKits(job, int(state.range(0)));
    }
    TPrintManager::SetPrintSaver({});
    const QString local = UstawieniaWydrukowINI::KatalogStanowiska(settings.Path());
    for (auto _ : state) {
        state.PauseTiming();
        TParamsJob job;
        job.Execute(true);
        state.ResumeTiming();
        TPrintSaverINI(nullptr, local, shared.Path()).Read(job.Params());
    }
}

// Writing the printout's settings into the INI store (what closing its print window with "Tak" costs), the store
// holding that many kits and the active one changed each time (none: the basic kit is active).
void WriteSettings(benchmark::State& state)
{
    EnsureApplication();
    vhtest::TempDir shared;
    vhtest::TempDir settings;
    UstawieniaWydrukowINI::Zainstaluj(shared.Path(), settings.Path());
    TParamsJob job;
    const int kits = int(state.range(0));
    SaveWithKits(job, kits);
    int copies = 1;
    for (auto _ : state) {
        if (kits > 0) {
            TKitOfParams* active = job.Params()->GetActKitOfParams();
            job.Params()->SetCopyCount(copies++ % 9 + 1);
            active->SetState(spsChanged);
            job.Params()->WriteToKitOfParams(active);
        }
        job.Saver()->Write(job.Params());
    }
    state.counters["kits_bytes"] = double(QFileInfo(QDir(shared.Path()).filePath(QStringLiteral("2_zestawy"))).size());
    TPrintManager::SetPrintSaver({});
}

BENCHMARK(PrepareWithSettings)->Args({0, 0})->Args({1, 0})->Args({1, 60})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSettings)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteSettings)->Arg(0)->Arg(59)->Unit(benchmark::kMillisecond);
BENCHMARK(GridLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GridLayoutAndGif)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
