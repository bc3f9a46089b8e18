/*
 * Sends text-mode output to a printer as it is produced, through a port or as a raw job. BeginDoc
 * loads the codes and the letter conversion, connects and sends the start codes; blocks and page
 * feeds follow until EndDoc drops the connection. Nothing can be sent before BeginDoc has
 * succeeded, since it creates the port or job.
 */
#include "print/devices/text/PrintTekstUrzadzenia.h"

#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/PrinterPort.h"
#include "print/devices/text/PortyDrukarki.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"

#include <limits>

TPrintLpt::TPrintLpt() = default;

// Defined here because the header only declares TPrinterPort, and deleting it through the
// unique_ptr needs the full type.
TPrintLpt::~TPrintLpt() = default;

void TPrintLpt::BeginDoc()
{
    WczytajKody();
    UstawTlumaczenie();
    const QString port = PortyDrukarki::Port(fPrintParamList->PortToPrint());
    HDLPort = std::make_unique<TPrinterPort>();
    if (port.isEmpty() || !HDLPort->Otworz(TPrinterPort::Urzadzenie(port))) {
        // A failed connection leaves no half-open port object behind.
        HDLPort.reset();
        throw Exception(QStringLiteral("Nie udało się połączyć z portem drukarki"));
    }
    // Line spacing goes out once per document, whereas the pitch code comes with each block's
    // first line because the size may change between blocks.
    Wyslij(fKody.Init + KodLPI());
}

void TPrintLpt::Wyslij(const QString& aTekst)
{
    const QByteArray dane = Bajty(aTekst);
    if (dane.isEmpty())
        return;
    int blad = 0;
    // A TimeOut of 0 or less becomes the largest int, which is nearly 25 days in milliseconds.
    if (!HDLPort->Zapisz(dane, TimeOut > 0 ? TimeOut : std::numeric_limits<int>::max(), blad))
        throw Exception(QStringLiteral("Wystąpił błąd drukowania nr %1.").arg(blad));
}

void TPrintLpt::KoniecBloku()
{
    TPrintTekst::KoniecBloku();
    for (int32_t i = 0; i < fSiatkaTekstowa.Count(); ++i)
        Wyslij(PodajLinie(i) + QStringLiteral("\r\n"));
}

void TPrintLpt::EndPage() { Wyslij(fKody.NextPage); }

void TPrintLpt::EndDoc() { HDLPort.reset(); }

TPrintTxtDriver::TPrintTxtDriver() = default;

TPrintTxtDriver::~TPrintTxtDriver() = default;

void TPrintTxtDriver::BeginDoc()
{
    WczytajKody();
    UstawTlumaczenie();
    TAllPrinter& drukarka = AllPrinter();
    // A job in progress keeps its printer without an error; asking for the current one would fall back on the
    // system's default printer, which need not exist.
    const int indeks = int(drukarka.Printers().indexOf(fPrintParamList->PrinterName()));
    // An unknown printer name gives -1 and leaves the current selection in place.
    if (indeks >= 0 && !drukarka.Printing())
        drukarka.SetPrinterIndex(indeks);
    QString urzadzenie, sterownik, port;
    drukarka.GetPrinter(urzadzenie, sterownik, port);
    fZadanie = std::make_unique<TCupsRawJob>();
    fZadanie->Rozpocznij(urzadzenie, fPrintParamList->Title());
    Wyslij(fKody.Init + KodLPI());
}

void TPrintTxtDriver::Wyslij(const QString& aTekst) { fZadanie->Wyslij(Bajty(aTekst)); }

// A raw job has no page break of its own: every page, the last one too, ends with the code set's feed.
void TPrintTxtDriver::EndPage() { Wyslij(fKody.NextPage); }

void TPrintTxtDriver::KoniecBloku()
{
    TPrintTekst::KoniecBloku();
    // Collecting the lines first means that an exception from PodajLinie, such as a missing pitch
    // code, leaves the whole block unsent.
    QString blok;
    for (int32_t i = 0; i < fSiatkaTekstowa.Count(); ++i)
        blok += PodajLinie(i) + QStringLiteral("\r\n");
    Wyslij(blok);
}

void TPrintTxtDriver::EndDoc()
{
    // Allows EndDoc without a started job, also when it is called twice.
    if (!fZadanie)
        return;
    fZadanie->Zakoncz();
    fZadanie.reset();
}
