/*
 * Keeps the chosen printer as an index into the system's list, which is read anew each time; an
 * index outside it falls back to the default printer.
 */
#include "platform/printers/Printers.h"

QStringList TPrinter::Printers() const { return QPrinterInfo::availablePrinterNames(); }

int TPrinter::PrinterIndex() const
{
    const QStringList printers = Printers();
    if (FIndex >= 0 && FIndex < printers.size())
        return FIndex;
    return printers.indexOf(QPrinterInfo::defaultPrinterName());
}

void TPrinter::SetPrinterIndex(int index) { FIndex = index; }

QString TPrinter::PrinterName() const { return Printers().value(PrinterIndex()); }

bool TPrinter::SelectByName(const QString& name)
{
    FIndex = Printers().indexOf(name);
    return FIndex >= 0;
}

void TPrinter::SetPrinter(const QString& deviceName)
{
    // An unknown name leaves -1, so the next line takes the default printer.
    SelectByName(deviceName);
    FDevice = QPrinterInfo::printerInfo(PrinterName());
    ++FDeviceSelections;
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}
