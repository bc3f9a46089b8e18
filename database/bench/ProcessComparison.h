#pragma once

#include "database/bench/FetchComparison.h"

#include <QString>

// The comparison as a program meets it: every run of each loop is a process of its own (this executable
// started again with --child), the loops taking turns in an order that rotates from round to round, and
// the peak resident memory of each comes from the operating system. Prints, per row count, the medians:
// the loop keeping rows against the query, their peaks, what each holds over the bare loop against the
// data, and what each further row costs since the row count before (the slope between the two, which
// no fixed part of a process's memory enters). onlyRows > 0 picks one of the row counts. Returns the
// process exit code.
int RunProcessComparison(int repetitions, int onlyRows);

// The child's side: one timed run; prints its wall and processor seconds and its peak resident bytes
// on standard output.
int RunChildLoop(TFetchLoop loop, const QString& path, int rows);
