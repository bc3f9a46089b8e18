/*
 * Hands out rising file numbers, the first one taken being 1.
 */
#include "print/engine/PrintFileCounter.h"

int32_t PrintFileCounter = 1;

int32_t TakePrintFileNumber() { return PrintFileCounter++; }
