// A backup and a restore of a 40 MB database on the loopback server: into and out of a file of the server, and
// through the service's connection with the backup on the client's side; a backup by the engine in this process
// both ways.
#include "platform/firebird/FbServices.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// Row 7, for example, gets the name number 5433, from 55433 modulo 50000, and the price 0.91. The
// generated UUID makes the remarks differ from row to row. Sized replaces the text 300000 to
// change the row count, so that number must appear here once and nowhere else in the script.
const QString Rows = QStringLiteral(
    "CREATE TABLE POZ (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(80), CENA NUMERIC(15,2), UWAGI VARCHAR(120));\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300000) DO BEGIN\n"
    "  INSERT INTO POZ VALUES (:I, 'Towar handlowy nr ' || MOD(:I * 7919, 50000), MOD(:I * 13, 100000) / 100.0,\n"
    "    'Dostawa częściowa, faktura korygująca ' || UUID_TO_CHAR(GEN_UUID()));\n"
    "  I = I + 1; END END^\n"
    "SET TERM ; ^\n");

// Created on the first call and kept for the run. The pointer is null when no server database
// could be made, and that outcome is kept too, without another try.
std::unique_ptr<vhtest::TempFirebirdDatabase>& Database()
{
    static std::unique_ptr<vhtest::TempFirebirdDatabase> database = [] {
        QString whyNot;
        return vhtest::TempFirebirdDatabase::OnLoopbackServer(Rows, whyNot);
    }();
    return database;
}

// Created on first use, so a run limited to the server benchmarks does not build it.
const vhtest::TempFirebirdDatabase& Embedded()
{
    static const vhtest::TempFirebirdDatabase database(Rows);
    return database;
}

// Sets no server name, unlike AttachToServer.
void AttachEmbedded(TFbServices& services)
{
    services.SetUserName(QStringLiteral("SYSDBA"));
    services.Attach();
}

// One backup of the database that the service sends to the client, written into the file at path.
void BackupToClientFile(TFbServices& services, const QString& database, const QString& path)
{
    // Local to this function, so the file is flushed and closed on return, before the callers read
    // its size.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    services.BackupToClient(database, [&file](const char* data, qsizetype size) { file.write(data, size); });
}

void BM_BackupEmbeddedIntoAFile(benchmark::State& state)
{
    TFbServices services;
    AttachEmbedded(services);
    vhtest::TempDir dir;
    const QString file = dir.File(QStringLiteral("bench.gbk"));
    for (auto _ : state) {
        // Each pass starts without the previous file. The removal lies inside the loop and so is
        // part of the measured time.
        QFile::remove(file);
        services.Backup(Embedded().FilePath(), {file}, {}, false);
    }
    // The size left by the last pass, in decimal megabytes: 40,000,000 bytes are shown as 40.
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_BackupEmbeddedIntoAFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupEmbeddedToTheClient(benchmark::State& state)
{
    TFbServices services;
    AttachEmbedded(services);
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("bench.gbk"));
    for (auto _ : state)
        BackupToClientFile(services, Embedded().FilePath(), path);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_BackupEmbeddedToTheClient)->Unit(benchmark::kMillisecond)->Iterations(3);

// Attaches to the loopback server's service manager; false, with the benchmark skipped, where there is none.
bool AttachToServer(benchmark::State& state, TFbServices& services)
{
    // SkipWithError only marks the run as failed. The caller must still return on false, before it
    // uses Database().
    if (!Database()) {
        state.SkipWithError("no server");
        return false;
    }
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    return true;
}

// Names a file in the directory of the server's database, where the server itself reads and
// writes. It dereferences Database(), so it may be called only after AttachToServer has returned
// true.
QString Beside(const QString& name) { return QDir(QFileInfo(Database()->FilePath()).absolutePath()).filePath(name); }

void BM_BackupIntoAFileOfTheServer(benchmark::State& state)
{
    TFbServices services;
    if (!AttachToServer(state, services))
        return;
    const QString file = Beside(QStringLiteral("bench.gbk"));
    for (auto _ : state) {
        QFile::remove(file);
        services.Backup(Database()->FilePath(), {file}, {}, false);
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_BackupIntoAFileOfTheServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupToTheClient(benchmark::State& state)
{
    TFbServices services;
    if (!AttachToServer(state, services))
        return;
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("bench.gbk"));
    for (auto _ : state)
        BackupToClientFile(services, Database()->FilePath(), path);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_BackupToTheClient)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreFromAFileOfTheServer(benchmark::State& state)
{
    TFbServices services;
    if (!AttachToServer(state, services))
        return;
    const QString file = Beside(QStringLiteral("bench.gbk"));
    // Made once before the loop, so only the restore is timed.
    services.Backup(Database()->FilePath(), {file}, {}, false);
    TFbRestoreOptions options;
    // The passes share one target, so from the second pass on bench.fdb already exists and has to
    // be replaced.
    options.Replace = true;
    for (auto _ : state)
        services.Restore({file}, {Beside(QStringLiteral("bench.fdb"))}, {}, 16384, options, false);
}
BENCHMARK(BM_RestoreFromAFileOfTheServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreFromTheClient(benchmark::State& state)
{
    TFbServices services;
    if (!AttachToServer(state, services))
        return;
    QByteArray backup;
    // The whole backup is held in memory, which keeps reading a client file out of the measured
    // time.
    services.BackupToClient(Database()->FilePath(), [&backup](const char* data, qsizetype size) { backup.append(data, size); });
    TFbRestoreOptions options;
    options.Replace = true;
    for (auto _ : state) {
        // Starts again at 0 on each pass, otherwise the second restore would find no data left.
        qsizetype at = 0;
        services.RestoreFromClient(
            [&backup, &at](char* data, qsizetype size) {
                // Hands out the backup in pieces no larger than asked for. With 100 bytes and
                // requests of 64 the calls return 64, then 36, then 0 once nothing is left.
                const qsizetype n = std::min(size, backup.size() - at);
                std::memcpy(data, backup.constData() + at, size_t(n));
                at += n;
                return n;
            },
            {Beside(QStringLiteral("bench.fdb"))}, {}, 16384, options, false);
    }
}
BENCHMARK(BM_RestoreFromTheClient)->Unit(benchmark::kMillisecond)->Iterations(3);

// A database of about 50 MB (370 000 rows) or 500 MB (2 800 000 rows) on the loopback server, made once per run.
const vhtest::TempFirebirdDatabase* Sized(int64_t rows)
{
    static std::map<int64_t, std::unique_ptr<vhtest::TempFirebirdDatabase>> made;
    // Indexing creates an empty entry for a new size. If no database can be made the entry stays
    // null, and the next call with that size tries again. The map keeps ownership of what is
    // returned.
    auto& database = made[rows];
    if (!database) {
        QString whyNot;
        database = vhtest::TempFirebirdDatabase::OnLoopbackServer(
            QString(Rows).replace(QStringLiteral("300000"), QString::number(rows)), whyNot);
    }
    return database.get();
}

double Seconds(const std::function<void()>& work)
{
    // The steady clock does not jump when the system time is adjusted.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The copy's backup sent to the client against the server writing its own backup file, side by side: the two take
// turns, three times each; the counters are the medians and the median of the ratios pair by pair.
void BM_BackupToTheClientBesideTheServersFile(benchmark::State& state)
{
    const vhtest::TempFirebirdDatabase* database = Sized(state.range(0));
    if (!database) {
        state.SkipWithError("no server");
        return;
    }
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    const QString file = QDir(QFileInfo(database->FilePath()).absolutePath()).filePath(QStringLiteral("bench.gbk"));
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("bench.gbk"));
    std::vector<double> own, client, ratio;
    for (auto _ : state) {
        // Each round times both ways one after the other, so a slow spell of the machine tends to
        // affect both halves of a pair. With own times 2, 4, 2 and client times 3, 4, 5 the pair
        // ratios are 1.5, 1 and 2.5, whose median is 1.5, while dividing the two medians would
        // give 2.
        for (int round = 0; round < 3; ++round) {
            QFile::remove(file);
            own.push_back(Seconds([&] { services.Backup(database->FilePath(), {file}, {}, false); }));
            client.push_back(Seconds([&] { BackupToClientFile(services, database->FilePath(), path); }));
            ratio.push_back(client.back() / own.back());
        }
    }
    // Sorts its own copy, so the measured lists keep their order. For three values index 1 is the
    // middle one; an empty list is not allowed.
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["own_s"] = median(own);
    state.counters["client_s"] = median(client);
    state.counters["ratio"] = median(ratio);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    // This file lies beside the server's database, not in the client's temporary directory.
    QFile::remove(file);
}
// Each Arg is a row count that reaches Sized through state.range(0). One iteration is enough, as
// it already holds three rounds.
BENCHMARK(BM_BackupToTheClientBesideTheServersFile)->Arg(370000)->Arg(2800000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
