/*
 * Reads the printer queues from CUPS and streams raw bytes to one of them as a single-document
 * job. A job goes through Rozpocznij, then Wyslij as often as needed, then Zakoncz, all on the
 * default CUPS connection, and FJob above zero marks it as open. A failure in these steps becomes
 * an Exception with the CUPS error text, while the queue queries return an empty result.
 */
#include "print/devices/printer/CupsPrinters.h"

#include "platform/rtl/Exception.h"

#include <cups/cups.h>

namespace {

QString Opcja(const cups_dest_t& dest, const char* nazwa)
{
    return QString::fromUtf8(cupsGetOption(nazwa, dest.num_options, dest.options));
}

QString BladCups() { return QString::fromUtf8(cupsLastErrorString()); }

} // namespace

namespace CupsPrinters {

QList<TPrinterDevice> Lista()
{
    cups_dest_t* dests = nullptr;
    const int ile = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<TPrinterDevice> wynik;
    for (int i = 0; i < ile; ++i) {
        // Skips saved instances, which share their queue's name, so a queue is listed once.
        if (dests[i].instance)
            continue;
        wynik.append({Opcja(dests[i], "printer-make-and-model"), QString::fromUtf8(dests[i].name), Opcja(dests[i], "device-uri")});
    }
    cupsFreeDests(ile, dests);
    return wynik;
}

QString Domyslna()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return QString();
    const QString nazwa = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return nazwa;
}

} // namespace CupsPrinters

TCupsRawJob::~TCupsRawJob()
{
    // A job still open, for instance after Wyslij threw, is cancelled rather than left on the
    // queue.
    if (Trwa())
        Przerwij();
}

void TCupsRawJob::Rozpocznij(const QString& drukarka, const QString& tytul)
{
    FDrukarka = drukarka;
    cups_option_t* opcje = nullptr;
    // The raw option and the raw document format keep CUPS filters from changing the bytes.
    const int ileOpcji = cupsAddOption("raw", "true", 0, &opcje);
    const QByteArray nazwa = drukarka.toUtf8();
    FJob = cupsCreateJob(CUPS_HTTP_DEFAULT, nazwa.constData(), tytul.toUtf8().constData(), ileOpcji, opcje);
    cupsFreeOptions(ileOpcji, opcje);
    if (FJob <= 0)
        throw Exception(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2").arg(drukarka, BladCups()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nazwa.constData(), FJob, "wydruk", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        // Kept before Przerwij, whose own CUPS calls can replace the last error.
        const QString powod = BladCups();
        Przerwij();
        throw Exception(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2").arg(drukarka, powod));
    }
}

void TCupsRawJob::Wyslij(const QByteArray& dane)
{
    if (dane.isEmpty())
        return;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, dane.constData(), size_t(dane.size())) != HTTP_STATUS_CONTINUE)
        throw Exception(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2").arg(FDrukarka, BladCups()));
}

void TCupsRawJob::Zakoncz()
{
    const QByteArray nazwa = FDrukarka.toUtf8();
    const ipp_status_t stan = cupsFinishDocument(CUPS_HTTP_DEFAULT, nazwa.constData());
    // Cleared before the status test, so the destructor does not cancel a job whose finish failed.
    FJob = 0;
    if (stan > IPP_STATUS_OK_CONFLICTING)
        throw Exception(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2").arg(FDrukarka, BladCups()));
}

void TCupsRawJob::Przerwij()
{
    const QByteArray nazwa = FDrukarka.toUtf8();
    // The open document request is ended first, because the cancel goes over the same connection.
    cupsFinishDocument(CUPS_HTTP_DEFAULT, nazwa.constData());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, nazwa.constData(), FJob, 0);
    FJob = 0;
}
