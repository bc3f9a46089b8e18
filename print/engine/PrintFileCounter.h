#pragma once

#include <cstdint>

// The number of the next output file of the process, 1 at start. Every file-writing canvas and table-file
// writer takes it when its document begins, so two documents of one run never share a number.
extern int32_t PrintFileCounter;

// The current number, the counter moving on to the next one.
int32_t TakePrintFileNumber();
