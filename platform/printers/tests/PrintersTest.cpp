/*
 * Checks how the process-wide printer object chooses its current printer and when it reads a
 * device record. The tests share that one object, so the fixture puts it back on the system's
 * default after each of them. Expected values come from the installed list and Qt's default
 * printer name, so they follow the machine the tests run on.
 */
#include "platform/printers/Printers.h"
#include "testing/CupsPdfPrinter.h"

#include <gtest/gtest.h>

namespace {

class PrintersTest : public ::testing::Test {
protected:
    void TearDown() override { Printer().SetPrinterIndex(-1); }
};

TEST_F(PrintersTest, OneObjectPerProcess) { EXPECT_EQ(&Printer(), &Printer()); }

TEST_F(PrintersTest, OutOfRangeIndexMeansSystemDefault)
{
    const int byDefault = Printer().Printers().indexOf(QPrinterInfo::defaultPrinterName());
    for (int index : {-5, -1, 100000}) {
        Printer().SetPrinterIndex(index);
        EXPECT_EQ(Printer().PrinterIndex(), byDefault) << index;
    }
}

TEST_F(PrintersTest, SelectsAnInstalledQueueByName)
{
    VH_CUPS_PDF_PRINTER();
    const QString name = vhtest::CupsPdfPrinter::Name();
    ASSERT_TRUE(Printer().Printers().contains(name));
    EXPECT_TRUE(Printer().SelectByName(name));
    EXPECT_EQ(Printer().PrinterName(), name);
    EXPECT_EQ(Printer().PrinterIndex(), Printer().Printers().indexOf(name));
}

TEST_F(PrintersTest, AnUnknownNameFallsBackToTheDefault)
{
    EXPECT_FALSE(Printer().SelectByName(QStringLiteral("no such queue")));
    // Without a default printer indexOf gives -1, and value(-1) gives an empty name.
    EXPECT_EQ(Printer().PrinterName(), Printer().Printers().value(
                                           Printer().Printers().indexOf(QPrinterInfo::defaultPrinterName())));
}

TEST_F(PrintersTest, SetPrinterReadsTheDeviceRecordAgain)
{
    VH_CUPS_PDF_PRINTER();
    // The counter runs on through the whole process, so the test compares the difference.
    const int before = Printer().DeviceSelections();
    Printer().SetPrinter(vhtest::CupsPdfPrinter::Name());
    EXPECT_EQ(Printer().DeviceSelections(), before + 1);
    EXPECT_EQ(Printer().Device().printerName(), vhtest::CupsPdfPrinter::Name());
}

} // namespace
