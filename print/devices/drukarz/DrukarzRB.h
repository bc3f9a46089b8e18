#pragma once

#include "report-server/engine/uDrukarz.h"

#include <memory>

class TAllPrinter;

// The line-report printer as the report server's printer of text printouts.
namespace DrukarzRB {

// A line-report printer of the settings number on the given device (nil: the process's device).
std::unique_ptr<iDrukarzRB> Utworz(int aNrUstawien, TAllPrinter* urzadzenie = nullptr);
// Makes the report server's text printouts run on the line-report printer of the process's device.
void Zainstaluj();

} // namespace DrukarzRB
