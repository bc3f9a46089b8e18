/*
 * Makes a printer current and keeps its index in LastSelectedPrinter, so that a later call finding
 * that index still current skips the device selection.
 */
#include "print/engine/PrintContracts.h"

#include "platform/printers/Printers.h"

namespace {

int32_t LastSelectedPrinter = -1;

} // namespace

void SelectPrinterByIndex(int32_t aIndex)
{
    TPrinter& printer = Printer();
    if (printer.PrinterIndex() == LastSelectedPrinter)
        return;
    if (aIndex < 0 || aIndex >= printer.Printers().size())
        aIndex = printer.PrinterIndex();
    printer.SetPrinterIndex(aIndex);
    printer.SetPrinter(printer.PrinterName());
    LastSelectedPrinter = printer.PrinterIndex();
}
