/*
 * Measures each fetch loop in a fresh process, so that the peak memory read for one run holds
 * nothing left over from another. RunProcessComparison calls RunChild once per run, which starts
 * this same executable with the loop, the database path and the row count as arguments. In that
 * process RunChildLoop times the loop and prints three numbers, which come back through a pipe.
 * The parent collects them per loop and prints medians for each row count, carrying the memory
 * figures over to the next one to price a further row. A child that fails makes RunChild throw,
 * which ends the comparison with exit code 1.
 */
#include "database/bench/ProcessComparison.h"

#include "database/bench/FetchComparison.h"

#include <QCoreApplication>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program. RunChild passes it on, so the
// child runs in the parent's environment.
extern char** environ;

namespace {

// What one child reported: its times and the peak resident memory the kernel counted for its own
// address space.
struct TChildRun {
    TFetchTimes Times;
    double PeakBytes = 0;
};

// The peak resident memory of this process's address space (VmHWM), in bytes. The peak the kernel
// reports for a finished child (ru_maxrss) cannot serve: a child started by posix_spawn shares the
// parent's address space until it runs its program, and takes over the parent's peak then.
double OwnPeakBytes()
{
    // Stays 0 when the file cannot be opened or has no VmHWM line, so a result of 0 means "not
    // measured".
    double kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            // The blank in the format matches a run of spaces or tabs. Other lines fail before the
            // number and leave kilobytes untouched.
            if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1)
                break;
        }
        std::fclose(status);
    }
    // The kernel's kB are units of 1024 bytes: 2048 kB gives 2097152.
    return kilobytes * 1024;
}

// A pipe whose ends close with it.
class TPipe {
public:
    TPipe()
    {
        // After a throw here the destructor does not run, which is fine because a failed pipe call
        // has opened nothing.
        if (pipe(FEnds) != 0)
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    // A copy would close the same two descriptors a second time.
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    int Read() const { return FEnds[0]; }
    int Write() const { return FEnds[1]; }
    void CloseRead() { Close(FEnds[0]); }
    void CloseWrite() { Close(FEnds[1]); }

private:
    // The end becomes -1 once closed, so the destructor does nothing after an explicit CloseWrite.
    // Closing the old number again could hit a descriptor opened in the meantime.
    static void Close(int& end)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }
    int FEnds[2] = {-1, -1};
};

// Reads until every write end of the pipe is closed, so the caller must close its own write end
// first. A read interrupted by a signal is tried again; another error ends the reading and returns
// what has arrived so far.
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

// The words must be those FetchLoopNamed accepts, since the child turns its argument back into a
// loop with it.
const char* LoopWord(TFetchLoop loop)
{
    switch (loop) {
    case TFetchLoop::Bare: return "bare";
    case TFetchLoop::Keep: return "keep";
    case TFetchLoop::QtSql: return "qtsql";
    case TFetchLoop::Query: break;
    }
    return "query";
}

TChildRun RunChild(TFetchLoop loop, const QString& path, int rows)
{
    // These strings must live until posix_spawn returns, because argv holds bare pointers into
    // them. The null pointer at its end marks where the arguments stop.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    const std::string mode = std::string("--child=") + LoopWord(loop);
    const std::string file = path.toStdString();
    const std::string count = std::to_string(rows);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()),
                               const_cast<char*>(file.c_str()), const_cast<char*>(count.c_str()), nullptr};
    TPipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so its printf reaches the
    // parent. It has no use for the read end.
    posix_spawn_file_actions_adddup2(&actions, output.Write(), STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output.Read());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the message is made from that and not from
    // errno.
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    // As long as the parent held this end open, ReadAll would never see the end of the input.
    output.CloseWrite();
    // Reading comes before waiting: a child blocked on a full pipe would not exit, and waitpid
    // would then wait forever.
    const std::string reply = ReadAll(output.Read());
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("cannot wait for the child: ") + std::strerror(errno));
    }
    TChildRun run;
    // A run counts only if the child exited normally with code 0 and all three numbers were read.
    // The status in the message is the raw wait status, so exit code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(reply.c_str(), "%lf %lf %lf", &run.Times.Wall, &run.Times.Cpu, &run.PeakBytes) != 3)
        throw std::runtime_error(mode + " at " + count + " rows failed (status " + std::to_string(status) + "): " + reply);
    return run;
}

// The lists are parallel: one index is one run in all three. Their medians are taken separately
// and may come from different runs.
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

// Counts the cores this process may be scheduled on, which can be fewer than the machine has; 0
// means the call failed.
int AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace

int RunChildLoop(TFetchLoop loop, const QString& path, int rows)
{
    const TFetchTimes times = TimeFetchOnce(loop, path, rows);
    // The peak is read after the loop has ended, so it covers the whole run. RunChild scans the
    // reply from its start, so this line has to be the first thing the child writes on standard
    // output.
    std::printf("%.9f %.9f %.0f\n", times.Wall, times.Cpu, OwnPeakBytes());
    return 0;
}

namespace {

// The goals: the query at least this share of the loop keeping rows' speed; holding over the bare loop
// at most this many times the data plus the allowance, and each further row at most this many times
// its data.
constexpr double SpeedGoal = 0.95;
// With 50 MB of data the query may hold 1.2 x 50 + 5 = 65 MB over the bare loop.
constexpr double MemoryGoal = 1.2;
constexpr double MemoryAllowance = 5e6;

std::string Thousands(long long value)
{
    std::string digits = std::to_string(value);
    // Going from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping before 0 avoids a leading comma.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

// The memory of one row count: the median peaks and the data of its rows.
struct TMemoryPoint {
    // All four are in bytes. RunProcessComparison fills them by position, so their order matters.
    double Bare = 0;
    double Keep = 0;
    double Query = 0;
    double Data = 0;
};

// What a further row costs between two row counts, in times its data: the growth of the memory held
// over the bare loop against the growth of the data.
double Marginal(double heldBefore, double heldAfter, const TMemoryPoint& before, const TMemoryPoint& after)
{
    // If the bare loop goes from 20 to 22 MB, the query from 80 to 622 MB and the data from 50 to
    // 500 MB, this is (600 - 60) / 450 = 1.2. The two points must differ in data.
    return ((heldAfter - after.Bare) - (heldBefore - before.Bare)) / (after.Data - before.Data);
}

} // namespace

// Needs at least one repetition, since medians and fastest runs are taken from the series.
int RunProcessComparison(int repetitions, int onlyRows)
{
    // Qt's own driver runs too when it is installed, for scale; the goals do not concern it.
    const bool withQt = QtFirebirdDriverAvailable();
    // The series are read below by these positions. QtSql comes last, so index 3 exists just when
    // withQt is true.
    std::vector<TFetchLoop> Loops = {TFetchLoop::Bare, TFetchLoop::Keep, TFetchLoop::Query};
    if (withQt)
        Loops.push_back(TFetchLoop::QtSql);
    const int LoopCount = int(Loops.size());
    const QString path = FetchComparisonDatabasePath();
    std::printf("each run a process of its own; %d runs of each loop, their order rotating; medians; %d cores\n\n",
                repetitions, AllowedCores());
    if (!withQt)
        std::printf("Qt's Firebird driver (package libqt6sql6-ibase) is not installed: its column stays empty\n\n");
    std::printf("| rows | loop keeping rows | `TvhQuery` | ratio | peak memory: bare loop / kept rows / `TvhQuery` "
                "| memory over the bare loop: kept rows / `TvhQuery` | each further row since the row count above: "
                "kept rows / `TvhQuery` | goal (ratio >= %.2f, memory <= %.1f x data + %.0f MB, further rows <= %.1f x "
                "their data) | Qt's own Firebird driver (QSqlQuery, rows kept): time, memory over the bare loop |\n",
                SpeedGoal, MemoryGoal, MemoryAllowance / 1e6, MemoryGoal);
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---|---:|\n");
    // Shows the heading before the long runs start, even when standard output is buffered into a
    // file or pipe.
    std::fflush(stdout);
    std::vector<std::string> details;
    bool havePrevious = false;
    TMemoryPoint previous;
    try {
        for (int rows : FetchSizes) {
            if (onlyRows > 0 && rows != onlyRows)
                continue;
            std::vector<TProcessSeries> series(Loops.size());
            // One run each to warm the page cache, then each round in another order, so that no loop
            // always runs first or after the same one.
            for (TFetchLoop loop : Loops)
                RunChild(loop, path, rows);
            for (int i = 0; i < repetitions; ++i)
                for (int k = 0; k < LoopCount; ++k) {
                    // With three loops round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. Repetitions
                    // in a multiple of the loop count give each loop every place equally often.
                    const int which = (i + k) % LoopCount;
                    series[which].Add(RunChild(Loops[which], path, rows));
                }
            const TProcessSeries& bare = series[0];
            const TProcessSeries& keep = series[1];
            const TProcessSeries& query = series[2];
            const double keepWall = FetchMedian(keep.Wall);
            const double queryWall = FetchMedian(query.Wall);
            const TMemoryPoint point{FetchMedian(bare.Peak), FetchMedian(keep.Peak), FetchMedian(query.Peak),
                                     FetchRowDataBytes(rows) * rows};
            const double keepOver = point.Keep - point.Bare;
            const double queryOver = point.Query - point.Bare;
            // Above 1 the query is the faster one: 1.92 s for the keeping loop and 2 s for the
            // query give 0.96, which meets the goal.
            const double ratio = keepWall / queryWall;
            const bool fast = ratio >= SpeedGoal;
            bool small = queryOver <= MemoryGoal * point.Data + MemoryAllowance;
            std::string further = "-";
            // The first row count measured has nothing to be compared with, so it is judged on its
            // total memory alone.
            if (havePrevious) {
                const double queryFurther = Marginal(previous.Query, point.Query, previous, point);
                small = small && queryFurther <= MemoryGoal;
                char text[64];
                std::snprintf(text, sizeof text, "%.2f x / %.2f x", Marginal(previous.Keep, point.Keep, previous, point),
                              queryFurther);
                further = text;
            }
            std::string qt = "-";
            if (withQt)
                qt = Thousands(std::llround(FetchMedian(series[3].Wall) * 1000)) + " ms, "
                     + Thousands(std::llround((FetchMedian(series[3].Peak) - point.Bare) / 1e6)) + " MB";
            std::printf("| %s | %s ms | %s ms | %.2f | %.1f / %.1f / %.1f MB | %.2f x / %.2f x the data | %s | %s | %s |\n",
                        Thousands(rows).c_str(), Thousands(std::llround(keepWall * 1000)).c_str(),
                        Thousands(std::llround(queryWall * 1000)).c_str(), ratio, point.Bare / 1e6, point.Keep / 1e6,
                        point.Query / 1e6, keepOver / point.Data, queryOver / point.Data, further.c_str(),
                        fast && small ? "met" : (fast ? "memory not met" : (small ? "speed not met" : "not met")),
                        qt.c_str());
            std::fflush(stdout);
            previous = point;
            havePrevious = true;
            // Kept until the table is complete, so that these lines do not break up its rows.
            char line[512];
            std::snprintf(line, sizeof line,
                          "%9d rows: bare %.1f ms (fastest %.1f), keeping %.1f ms (%.1f), query %.1f ms (%.1f); processor bare %.1f, "
                          "keeping %.1f, query %.1f ms; data %.1f MB (%.1f B a row)",
                          rows, FetchMedian(bare.Wall) * 1000, *std::min_element(bare.Wall.begin(), bare.Wall.end()) * 1000,
                          keepWall * 1000, *std::min_element(keep.Wall.begin(), keep.Wall.end()) * 1000, queryWall * 1000,
                          *std::min_element(query.Wall.begin(), query.Wall.end()) * 1000, FetchMedian(bare.Cpu) * 1000,
                          FetchMedian(keep.Cpu) * 1000, FetchMedian(query.Cpu) * 1000, point.Data / 1e6, point.Data / rows);
            details.emplace_back(line);
        }
    } catch (const std::exception& error) {
        // Table rows finished before the failure have been printed already; the detail lines are
        // dropped.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("\nmedians (and fastest runs, the least disturbed by other work on the machine):\n");
    for (const std::string& line : details)
        std::printf("%s\n", line.c_str());
    return 0;
}
