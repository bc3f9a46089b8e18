#pragma once

#include <QPrinterInfo>
#include <QString>
#include <QStringList>

// The printers installed on this machine (CUPS queues) and the one the process prints on. One object
// per process (Printer()); main thread only.
class TPrinter {
public:
    QStringList Printers() const;
    // The current printer: the one selected while it is still installed, else the system's default;
    // -1 when none is installed.
    int PrinterIndex() const;
    // Any index outside the installed list (-1 by convention) means the system's default.
    void SetPrinterIndex(int index);
    QString PrinterName() const;
    // Makes the named printer current; a name that is not installed makes the system's default current.
    // True when the name was installed.
    bool SelectByName(const QString& name);
    // Makes the named printer current and reads its device record again, so that its settings are fresh.
    void SetPrinter(const QString& deviceName);
    // The device record read by the last SetPrinter; null before any.
    const QPrinterInfo& Device() const { return FDevice; }
    // How many times a device record was read.
    int DeviceSelections() const { return FDeviceSelections; }

private:
    int FIndex = -1;
    QPrinterInfo FDevice;
    int FDeviceSelections = 0;
};

TPrinter& Printer();
