#pragma once

#include "report-server/engine/uDrukarz.h"

#include <memory>

class TAllPrinter;
class TfRE_Wydruk;

// The print dialog "Wydruk" as the report server's print dialog of text printouts.
namespace RE_WydrukRB {

// The dialog for the title and settings number on the given device (nil: the process's device).
std::unique_ptr<iRE_WydrukRB> Utworz(QWidget* AOwner, const QString& aTytul, int aNrUstawien, TAllPrinter* urzadzenie = nullptr);
// The dialog behind a report server's dialog made here.
TfRE_Wydruk& Dialog(iRE_WydrukRB& wydruk);
// Makes the report server's text printouts run through the print dialog on the process's device.
void Zainstaluj();

} // namespace RE_WydrukRB
