#pragma once

#include <QString>

#include <iterator>
#include <vector>

// The row counts the comparisons run at.
inline constexpr int FetchSizes[] = {100'000, 1'000'000, 3'000'000};

// The wall time and the calling thread's processor time of one run (the embedded engine reads the rows
// in the calling thread).
struct TFetchTimes {
    double Wall = 0;
    double Cpu = 0;
};

// The file both loops read. FETCH_COMPARISON_DB names a copy kept between runs (made when missing), so
// that repeated profiling runs skip filling the table.
QString FetchComparisonDatabasePath();

// The bytes of one row's values as the server hands them over, averaged over the first `rows` rows:
// INTEGER 4, VARCHAR its length word and characters, NUMERIC(15,2) 8, TIMESTAMP 8.
double FetchRowDataBytes(int rows);

// The loops compared: the client library's cursor reading each value and dropping the row; the same
// loop keeping every row packed in 2 MB blocks (id, amount, timestamp, the name's length and bytes),
// which any buffered data set must at least match; the framework's query; Qt's own Firebird driver
// (QSqlQuery scrolling, so keeping its rows), for scale.
enum class TFetchLoop { Bare, Keep, Query, QtSql };

// Whether Qt's Firebird driver (package libqt6sql6-ibase) is there for the QtSql loop.
bool QtFirebirdDriverAvailable();

// One run of a loop on the database at `path`, timed from prepare to close.
TFetchTimes TimeFetchOnce(TFetchLoop loop, const QString& path, int rows);

double FetchMedian(std::vector<double> values);

// Times the query against the client library's bare cursor loop on the same embedded database,
// interleaved, at several row counts; prints the medians, their ratio and the bytes a buffered query
// holds per row; onlyRows > 0 picks one of the row counts. Returns the process exit code.
int RunFetchComparison(int repetitions, int onlyRows);

// One loop alone, for profiling.
int RunSingleLoop(TFetchLoop loop, int rows, int repetitions);

// The loop a command-line word names ("bare", "keep", "query" or "qtsql"); false for another word.
bool FetchLoopNamed(const char* name, TFetchLoop& loop);
