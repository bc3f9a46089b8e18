#pragma once

#include "report-server/engine/uDrukarz.h"

#include <memory>

class TAllPrinter;
class TRE_Wydruk;

// The print "Wydruk" of line reports as the report server's print of text printouts.
namespace RE_WydrukRB {

// The print for the title and settings number on the given device (nil: the process's device).
std::unique_ptr<iRE_WydrukRB> Utworz(QWidget* AOwner, const QString& aTytul, int aNrUstawien, TAllPrinter* urzadzenie = nullptr);
// The print behind a report server's print made here.
TRE_Wydruk& Wydruk(iRE_WydrukRB& wydruk);
// Makes the report server's text printouts run through the print of line reports on the process's device.
void Zainstaluj();

} // namespace RE_WydrukRB
