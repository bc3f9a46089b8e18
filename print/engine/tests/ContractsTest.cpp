/*
 * Checks that selecting the same printer twice through SelectPrinterByIndex selects the device
 * only once.
 */
#include "platform/printers/Printers.h"
#include "print/engine/PrintContracts.h"
#include "testing/CupsPdfPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectPrinterByIndexTest, SelectsOnceUntilThePrinterChanges)
{
    VH_CUPS_PDF_PRINTER();
    TPrinter& printer = Printer();
    printer.SetPrinterIndex(printer.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    // The printer object is shared, so selections are counted from here rather than from zero.
    const int before = printer.DeviceSelections();
    SelectPrinterByIndex(-5);
    EXPECT_EQ(printer.DeviceSelections(), before + 1);
    EXPECT_EQ(printer.Device().printerName(), vhtest::CupsPdfPrinter::Name());
    SelectPrinterByIndex(-5);
    EXPECT_EQ(printer.DeviceSelections(), before + 1);
    // Clears the choice so that it does not carry over to later users of the shared printer.
    printer.SetPrinterIndex(-1);
}

} // namespace
