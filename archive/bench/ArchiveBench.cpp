// Speed of the archive format: the block coder in MB/s beside zlib level 1, and packing and unpacking a
// 100 MB database backup with the archiver beside `gzip -1` / `gzip -d` on the same file. The backup is
// made once from an embedded database (or taken from VH_BENCH_BACKUP when set).
#include "archive/compression/Lzrw1KH.h"
#include "archive/paker/Paker.h"
#include "platform/firebird/FbServices.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <zlib.h>

namespace {

// Path may lie outside Dir when the backup was supplied from the environment; Dir exists either
// way, because the whole-file run writes its outputs there.
struct BackupFile {
    std::unique_ptr<vhtest::TempDir> Dir;
    QString Path;
};

// About 100 MB of business-like rows, backed up by the engine in this process.
const BackupFile& Backup()
{
    // Built on the first call and shared by the later ones. The benchmarks call it before their
    // timed loops, so making the database is not measured.
    static BackupFile backup = [] {
        BackupFile made;
        made.Dir = std::make_unique<vhtest::TempDir>();
        const QString given = qEnvironmentVariable("VH_BENCH_BACKUP");
        // An unset variable and an empty one read alike here: both lead to a generated backup.
        if (!given.isEmpty()) {
            made.Path = given;
            return made;
        }
        // The rows depend only on the counter, so each run codes the same data. Row 10 gets
        // ID_NAGL 1 (10 / 7), the name "Towar handlowy nr 29190 partia 10" (79190 mod 50000) and a
        // note, which only every fifth row has.
        vhtest::TempFirebirdDatabase database(QStringLiteral(
            "CREATE TABLE POZ (ID INTEGER NOT NULL PRIMARY KEY, ID_NAGL INTEGER, NAZWA VARCHAR(80), INDEKS VARCHAR(20),\n"
            "  ILOSC NUMERIC(15,4), CENA NUMERIC(15,2), WARTOSC NUMERIC(15,2), DATA DATE, UWAGI VARCHAR(120));\n"
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 940000) DO BEGIN\n"
            "  INSERT INTO POZ VALUES (:I, :I / 7, 'Towar handlowy nr ' || MOD(:I * 7919, 50000) || ' partia ' || MOD(:I, 97),\n"
            "    'IDX-' || MOD(:I * 31, 99991), MOD(:I, 1000) / 3.0, MOD(:I * 13, 100000) / 100.0, MOD(:I * 17, 1000000) / 10.0,\n"
            "    DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'),\n"
            "    IIF(MOD(:I, 5) = 0, 'Dostawa częściowa, faktura korygująca do dokumentu ' || :I, NULL));\n"
            "  I = I + 1; END END^\n"
            "SET TERM ; ^\n"));
        made.Path = QDir(made.Dir->Path()).filePath(QStringLiteral("BAZA.gbk"));
        TFbServices services;
        services.SetUserName(QStringLiteral("SYSDBA"));
        services.Attach();
        services.Backup(database.FilePath(), {made.Path}, {}, false);
        return made;
    }();
    return backup;
}

QByteArray Block()
{
    QFile file(Backup().Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads from the middle, past the metadata at the front of a backup: a 100,000,000-byte file
    // is read from byte 50,000,000. The result is shorter than a block when less than that
    // remains.
    file.seek(file.size() / 2);
    return file.read(Lzrw1KHBlockSize);
}

void BM_Lzrw1KHCompress(benchmark::State& state)
{
    const QByteArray block = Block();
    // Allocated outside the loop, so that only the coding is timed.
    std::vector<uint8_t> out(Lzrw1KHBlockSize + Lzrw1KHBufferSlack);
    size_t coded = 0;
    for (auto _ : state)
        coded = Lzrw1KHCompress(reinterpret_cast<const uint8_t*>(block.constData()), out.data(), uint32_t(block.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * block.size());
    // Coded size over plain size, so lower is better: 1000 bytes coded to 400 give 0.4.
    state.counters["ratio"] = double(coded) / double(block.size());
}
BENCHMARK(BM_Lzrw1KHCompress);

void BM_Lzrw1KHDecompress(benchmark::State& state)
{
    const QByteArray block = Block();
    std::vector<uint8_t> coded(Lzrw1KHBlockSize + Lzrw1KHBufferSlack);
    // Coded once before the loop; the timed part only decodes this same block.
    const uint16_t length = Lzrw1KHCompress(reinterpret_cast<const uint8_t*>(block.constData()), coded.data(), uint32_t(block.size()));
    std::vector<uint8_t> plain(Lzrw1KHBlockSize);
    // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping it.
    for (auto _ : state)
        benchmark::DoNotOptimize(Lzrw1KHDecompress(coded.data(), plain.data(), length, Lzrw1KHBlockSize));
    // Counts plain bytes, not coded ones, which makes the rate comparable with the compressor's.
    state.SetBytesProcessed(int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_Lzrw1KHDecompress);

void BM_Zlib1Compress(benchmark::State& state)
{
    const QByteArray block = Block();
    std::vector<uint8_t> out(compressBound(uLong(block.size())));
    uLongf length = 0;
    for (auto _ : state) {
        // compress2 takes the buffer's capacity in length and leaves the compressed size there, so
        // it is set again before each call.
        length = uLongf(out.size());
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(block.constData()), uLong(block.size()), 1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * block.size());
    state.counters["ratio"] = double(length) / double(block.size());
}
BENCHMARK(BM_Zlib1Compress);

// One whole-file run: the seconds it took and the size it produced.
struct FileRun {
    double Seconds = 0;
    int64_t Size = 0;
};

// The process reads and writes the files directly, with no data passing through this program. The
// time includes starting gzip.
FileRun RunGzip(const QStringList& arguments, const QString& input, const QString& output)
{
    QElapsedTimer timer;
    timer.start();
    QProcess gzip;
    gzip.setStandardInputFile(input);
    gzip.setStandardOutputFile(output);
    gzip.start(QStringLiteral("gzip"), arguments);
    // -1 waits without limit; the default would give up after 30 seconds.
    gzip.waitForFinished(-1);
    return {timer.elapsed() / 1000.0, QFileInfo(output).size()};
}

// Packs, unpacks, then does the same with gzip. The order matters: each unpacking reads the
// archive written just before it.
void BM_File100MB(benchmark::State& state)
{
    const QString backup = Backup().Path;
    const QString dir = Backup().Dir->Path();
    const double megabytes = QFileInfo(backup).size() / 1e6;
    FileRun pack;
    FileRun unpack;
    FileRun gzip;
    FileRun gunzip;
    for (auto _ : state) {
        Tpaker paker;
        QElapsedTimer timer;
        timer.start();
        paker.PakExecuteEx(QStringLiteral("-w+o+y"), QFileInfo(backup).absolutePath(), QFileInfo(backup).fileName(),
                           QDir(dir).filePath(QStringLiteral("kopia")));
        pack = {timer.elapsed() / 1000.0, QFileInfo(QDir(dir).filePath(QStringLiteral("kopia.VHP"))).size()};
        timer.restart();
        paker.UnPakExecuteEx(QStringLiteral("-w+o+y-p"), QDir(dir).filePath(QStringLiteral("kopia.VHP")),
                             QDir(dir).filePath(QStringLiteral("out")), QString());
        // The size stays 0 because no ratio is reported for unpacking.
        unpack = {timer.elapsed() / 1000.0, 0};
        gzip = RunGzip({QStringLiteral("-1"), QStringLiteral("-c")}, backup, QDir(dir).filePath(QStringLiteral("kopia.gz")));
        gunzip = RunGzip({QStringLiteral("-d"), QStringLiteral("-c")}, QDir(dir).filePath(QStringLiteral("kopia.gz")),
                         QDir(dir).filePath(QStringLiteral("gunzip.gbk")));
    }
    state.counters["MB"] = megabytes;
    state.counters["vhp_pack_MBps"] = megabytes / pack.Seconds;
    // Both directions are rated by the plain backup's size: 100 MB unpacked in 4 s is 25 MB/s,
    // however small the archive.
    state.counters["vhp_unpack_MBps"] = megabytes / unpack.Seconds;
    state.counters["gzip1_MBps"] = megabytes / gzip.Seconds;
    state.counters["gunzip_MBps"] = megabytes / gunzip.Seconds;
    state.counters["vhp_ratio"] = double(pack.Size) / (megabytes * 1e6);
    state.counters["gzip1_ratio"] = double(gzip.Size) / (megabytes * 1e6);
    // Above 1 the archiver is faster: gzip at 3 s against 1.5 s gives 2.
    state.counters["pack_speedup_vs_gzip1"] = gzip.Seconds / pack.Seconds;
}
// One pass only, instead of repeating up to the library's minimum time. Its own reported time
// covers all four runs together; the counters separate them.
BENCHMARK(BM_File100MB)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
