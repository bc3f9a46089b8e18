#pragma once

#include <QString>

// The comparison as a program meets it: every run of the query and of the bare loop is a process of its
// own (this executable started again with --child), the two alternating, and the peak resident memory
// of each comes from the operating system. Prints medians of times and peaks per row count; onlyRows > 0
// picks one of the row counts. Returns the process exit code.
int RunProcessComparison(int repetitions, int onlyRows);

// The child's side: one timed run; prints its wall and processor seconds on standard output.
int RunChildLoop(bool query, const QString& path, int rows);
