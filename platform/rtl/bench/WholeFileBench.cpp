#include "platform/rtl/WholeFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders of the benchmarks: one all may write, where the writer's own files are replaced and appended to
// and a colleague's file is written in place, and one only its owner may write, holding a file the writer may
// write in place. Made by root, then written by an ordinary user; where not run as root, only the first.
struct TFolders {
    std::unique_ptr<QTemporaryDir> Base;
    QString Shared;
    QString Colleagues;
    QString Locked;
    bool OtherUser = false;
};

TFolders& Folders()
{
    static TFolders folders;
    return folders;
}

const QByteArray Line = QByteArray("12345;Kontrahent numer 12345;1 234,56;17;Opis wiersza 345\r\n");

// An export: `size` bytes in lines, as the grid's exports write them.
void WriteExport(const QString& file, qint64 size, TWholeFile::TMode mode = TWholeFile::TMode::Replace)
{
    TWholeFile out(file, TWholeFile::TAccess::Usual, mode);
    for (qint64 written = 0; written < size; written += Line.size())
        out.Device().write(Line);
    out.Commit();
}

void Replace(benchmark::State& state)
{
    const QString file = QDir(Folders().Shared).filePath(QStringLiteral("eksport.csv"));
    for (auto _ : state)
        WriteExport(file, state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Replace)->Arg(4 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// A log's lines, each committed on its own.
void AppendLines(benchmark::State& state)
{
    const QString file = QDir(Folders().Shared).filePath(QStringLiteral("dziennik.log"));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            TWholeFile out(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
            out.Write(Line);
            out.Commit();
        }
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(AppendLines)->Unit(benchmark::kMillisecond);

void AppendLarge(benchmark::State& state)
{
    const QString file = QDir(Folders().Shared).filePath(QStringLiteral("wydruk.txt"));
    for (auto _ : state) {
        WriteExport(file, 4 << 20, TWholeFile::TMode::Append);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(AppendLarge)->Unit(benchmark::kMillisecond);

// A colleague's file in a folder all may write, and the writer's own file in a folder he may not write.
void InPlace(benchmark::State& state)
{
    if (!Folders().OtherUser) {
        state.SkipWithError("an in-place write needs root to set up another user's files");
        return;
    }
    const QString file = state.range(1) == 0 ? Folders().Colleagues : QDir(Folders().Locked).filePath(QStringLiteral("wynik.csv"));
    for (auto _ : state)
        WriteExport(file, state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(InPlace)->Args({4 << 10, 0})->Args({4 << 20, 0})->Args({4 << 10, 1})->Args({4 << 20, 1})->Unit(benchmark::kMillisecond);

bool MakeFile(const QString& path, mode_t mode, uid_t owner)
{
    QFile file(path);
    const QByteArray p = QFile::encodeName(path);
    return file.open(QIODevice::WriteOnly) && file.write(Line) == Line.size() && (file.close(), true)
           && ::chown(p.constData(), owner, owner) == 0 && ::chmod(p.constData(), mode) == 0;
}

void SetUp()
{
    TFolders& f = Folders();
    f.Base = std::make_unique<QTemporaryDir>();
    f.Base->setAutoRemove(true);
    f.Shared = f.Base->filePath(QStringLiteral("wspolny"));
    f.Locked = f.Base->filePath(QStringLiteral("zamkniety"));
    QDir().mkpath(f.Shared);
    QDir().mkpath(f.Locked);
    ::chmod(QFile::encodeName(f.Base->path()).constData(), 0755);
    ::chmod(QFile::encodeName(f.Shared).constData(), 0777);
    ::chmod(QFile::encodeName(f.Locked).constData(), 0755);
    f.Colleagues = QDir(f.Shared).filePath(QStringLiteral("kolegi.csv"));
    if (::geteuid() != 0)
        return;
    f.OtherUser = MakeFile(f.Colleagues, 0666, 0) && MakeFile(QDir(f.Locked).filePath(QStringLiteral("wynik.csv")), 0644, 65534)
                  && ::setgroups(0, nullptr) == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    SetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Root again, to remove what the other user made.
    if (Folders().OtherUser) {
        static_cast<void>(::seteuid(0));
        static_cast<void>(::setegid(0));
    }
    Folders().Base.reset();
    return 0;
}
