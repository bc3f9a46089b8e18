#pragma once

// Times the query against the client library's bare cursor loop on the same embedded database,
// interleaved, at several row counts; prints the medians, their ratio and the bytes a buffered query
// holds per row; onlyRows > 0 picks one of the row counts. Returns the process exit code.
int RunFetchComparison(int repetitions, int onlyRows);

// One loop alone (the query or the bare loop), for profiling.
int RunSingleLoop(bool query, int rows, int repetitions);
