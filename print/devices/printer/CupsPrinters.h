#pragma once

#include "print/devices/printer/AllPrinterTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The CUPS queues as the printer list sees them, and raw jobs that reach a text printer unchanged.
namespace CupsPrinters {

// One entry per queue: Device the queue name, Driver its make and model, Port its device URI.
QList<TPrinterDevice> Lista();
// The default queue's name; empty when CUPS names none.
QString Domyslna();

} // namespace CupsPrinters

// One raw job on a queue: the bytes go to the device as they are.
class TCupsRawJob {
public:
    TCupsRawJob() = default;
    ~TCupsRawJob();
    TCupsRawJob(const TCupsRawJob&) = delete;
    TCupsRawJob& operator=(const TCupsRawJob&) = delete;

    // Raises Exception with CUPS's reason when the job cannot be created.
    void Rozpocznij(const QString& drukarka, const QString& tytul);
    void Wyslij(const QByteArray& dane);
    void Zakoncz();
    void Przerwij();
    bool Trwa() const { return FJob > 0; }

private:
    QString FDrukarka;
    int FJob = 0;
};
