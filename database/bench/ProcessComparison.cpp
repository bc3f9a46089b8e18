#include "database/bench/ProcessComparison.h"

#include "database/bench/FetchComparison.h"

#include <QCoreApplication>

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// What one child reported, and its peak resident memory as the kernel counted it.
struct TChildRun {
    TFetchTimes Times;
    double PeakBytes = 0;
};

// A pipe whose ends close with it.
class TPipe {
public:
    TPipe()
    {
        if (pipe(FEnds) != 0)
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    int Read() const { return FEnds[0]; }
    int Write() const { return FEnds[1]; }
    void CloseRead() { Close(FEnds[0]); }
    void CloseWrite() { Close(FEnds[1]); }

private:
    static void Close(int& end)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }
    int FEnds[2] = {-1, -1};
};

std::string ReadAll(int fd)
{
    std::string text;
    char chunk[256];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0)
            text.append(chunk, std::size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    return text;
}

TChildRun RunChild(bool query, const QString& path, int rows)
{
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    const std::string mode = query ? "--child=query" : "--child=bare";
    const std::string file = path.toStdString();
    const std::string count = std::to_string(rows);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()),
                               const_cast<char*>(file.c_str()), const_cast<char*>(count.c_str()), nullptr};
    TPipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.Write(), STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output.Read());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    output.CloseWrite();
    const std::string reply = ReadAll(output.Read());
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("cannot wait for the child: ") + std::strerror(errno));
    }
    TChildRun run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(reply.c_str(), "%lf %lf", &run.Times.Wall, &run.Times.Cpu) != 2)
        throw std::runtime_error(mode + " at " + count + " rows failed (status " + std::to_string(status) + "): " + reply);
    // Linux counts the peak in kilobytes.
    run.PeakBytes = double(usage.ru_maxrss) * 1024;
    return run;
}

struct TProcessSeries {
    std::vector<double> Wall;
    std::vector<double> Cpu;
    std::vector<double> Peak;
    void Add(const TChildRun& run)
    {
        Wall.push_back(run.Times.Wall);
        Cpu.push_back(run.Times.Cpu);
        Peak.push_back(run.PeakBytes);
    }
};

int AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace

int RunChildLoop(bool query, const QString& path, int rows)
{
    const TFetchTimes times = TimeFetchOnce(query, path, rows);
    std::printf("%.9f %.9f\n", times.Wall, times.Cpu);
    return 0;
}

int RunProcessComparison(int repetitions, int onlyRows)
{
    const QString path = FetchComparisonDatabasePath();
    std::printf("one process per run, %d runs of each, on %d cores\n", repetitions, AllowedCores());
    std::printf("%10s %9s %9s %6s %9s %9s %6s %9s %9s %6s %9s %9s %10s %10s %7s\n", "rows", "bare ms", "query ms", "ratio",
                "bare min", "query min", "ratio", "bare cpu", "query cpu", "ratio", "bare MB", "query MB", "data B/row",
                "over B/row", "x data");
    try {
        for (int rows : FetchSizes) {
            if (onlyRows > 0 && rows != onlyRows)
                continue;
            TProcessSeries bare;
            TProcessSeries query;
            // One run each to warm the page cache, then alternating order so that neither side always goes first.
            RunChild(false, path, rows);
            RunChild(true, path, rows);
            for (int i = 0; i < repetitions; ++i) {
                const bool queryFirst = i % 2 == 1;
                (queryFirst ? query : bare).Add(RunChild(queryFirst, path, rows));
                (queryFirst ? bare : query).Add(RunChild(!queryFirst, path, rows));
            }
            const double bareWall = FetchMedian(bare.Wall);
            const double queryWall = FetchMedian(query.Wall);
            // The fastest runs are the ones least disturbed by other work on the machine.
            const double bareFastest = *std::min_element(bare.Wall.begin(), bare.Wall.end());
            const double queryFastest = *std::min_element(query.Wall.begin(), query.Wall.end());
            const double bareCpu = FetchMedian(bare.Cpu);
            const double queryCpu = FetchMedian(query.Cpu);
            const double barePeak = FetchMedian(bare.Peak);
            const double queryPeak = FetchMedian(query.Peak);
            const double data = FetchRowDataBytes(rows);
            const double over = (queryPeak - barePeak) / rows;
            std::printf("%10d %9.1f %9.1f %6.3f %9.1f %9.1f %6.3f %9.1f %9.1f %6.3f %9.1f %9.1f %10.1f %10.1f %7.2f\n", rows,
                        bareWall * 1000, queryWall * 1000, bareWall / queryWall, bareFastest * 1000, queryFastest * 1000,
                        bareFastest / queryFastest, bareCpu * 1000, queryCpu * 1000, bareCpu / queryCpu, barePeak / 1e6,
                        queryPeak / 1e6, data, over, over / data);
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
