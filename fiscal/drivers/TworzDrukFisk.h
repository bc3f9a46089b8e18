#pragma once

#include "fiscal/drivers/DrukFisk.h"

#include <memory>

// The driver of a configured printer kind: none for drfNone; raises for a kind whose driver this program does
// not have.
std::unique_ptr<TdrukFisk> UtworzDrukFisk(TrodzajDrukFisk aTyp);
