/*
 * Keeps the state of the multi-output printer: the output object of the current kind, the chosen
 * printer with its page settings, and the figures read from it. Work is handed to the output,
 * while temporary passes can register outputs of another kind. The device state climbs from no
 * handle through IC to DC on demand. Changing the printer, orientation, paper or copies drops it
 * back to no handle, so the next call of Caps reads fresh figures.
 */
#include "print/devices/printer/AllPrinters.h"

#include "foundation/messages/komunikaty.h"
#include "platform/printers/Printers.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/engine/PrinterCanvas.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <utility>

namespace PrinterTexts {
const QString SInvalidPrinter = QStringLiteral("Wybrano nieprawidłową drukarkę");
const QString SNotPrinting = QStringLiteral("Drukarka aktualnie nie drukuje");
const QString SPrinting = QStringLiteral("Trwa drukowanie...");
const QString SInvalidPrinterOp = QStringLiteral("Operacja nie jest obsługiwana przez wybraną drukarkę");
const QString SPrinterIndexError = QStringLiteral("Indeks drukarki jest poza zakresem");
const QString SNoDefaultPrinter = QStringLiteral("Nie wybrano drukarki domyślnej");
} // namespace PrinterTexts

TAllPrinter::TAllPrinter() : FWyjscie(TWyjscie::Dla(rdGraficzny, *this))
{
    Czcionka.nazwa = QStringLiteral("Times New Roman");
    Czcionka.size = 10;
    // Copies the font, so it must follow the two assignments above.
    AktKody.Czcionka = Czcionka;
    AktKody.zag = 1;
    AktKody.AlignWLinii = 4;
}

TAllPrinter::~TAllPrinter()
{
    // EndDoc may throw, and an exception leaving a destructor would terminate the program.
    try {
        EndDoc();
    } catch (const std::exception&) {
        // The process is ending; an unfinished job cannot be reported any more.
    }
}

TAllPrinter& AllPrinter()
{
    // Built on the first call and destroyed at program exit, when the destructor ends any open
    // job.
    static TAllPrinter printer;
    return printer;
}

// Rounds halves to the even neighbour in whole-number arithmetic, on a raw value with four
// decimals. 2.5 gives 2 and 3.5 gives 4.
int TAllPrinter::Zaokraglij(TPrintLength wartosc)
{
    const int64_t raw = wartosc.Raw();
    int64_t calosc = raw / 10000;
    int64_t reszta = raw % 10000;
    // Division truncates towards zero, so negative values are moved to a floor and a positive
    // remainder: -2.5 becomes -3 and 5000, and as -3 is odd the result is -2.
    if (reszta < 0) {
        reszta += 10000;
        --calosc;
    }
    if (reszta > 5000 || (reszta == 5000 && (calosc & 1)))
        ++calosc;
    return int(calosc);
}

TRodzajDrukowania TAllPrinter::RodzajDrukowania() const { return FWyjscie->Rodzaj(); }

TPodgladDrukarki* TAllPrinter::Podglad() const { return Wyjscie().Podglad(); }

TStronaPodgladu* TAllPrinter::StronaPliku() { return Wyjscie().StronaPliku(); }

TExportToPdf* TAllPrinter::ExportToPDF() const { return Wyjscie().Pdf(); }

TRtfWriter* TAllPrinter::ExportToRTF() const { return Wyjscie().Rtf(); }

const QImage& TAllPrinter::GifBitmap() const { return Wyjscie().ObrazStrony(); }

void TAllPrinter::SprawdzZmianeRodzaju() const
{
    // PominSprawdzanieIsPrinting lifts this ban for callers that must switch during a job.
    if (FPrinting && !PominSprawdzanieIsPrinting)
        throw Exception(QStringLiteral("Nie wolno zmieniać rodzaju drukowania podczas druku."));
}

void TAllPrinter::SetRodzajDrukowania(TRodzajDrukowania value)
{
    // Setting the current kind again is accepted even while printing, as this test precedes the
    // check.
    if (value == RodzajDrukowania())
        return;
    SprawdzZmianeRodzaju();
    // The new output is created before the old one is released, so a throw from Dla leaves the old
    // one in place.
    FWyjscie = TWyjscie::Dla(value, *this);
}

// Registers an output of another kind for the lifetime of this object. When the kind already
// matches, FWyjscie stays empty and the destructor has nothing to undo.
TAllPrinter::TPrzebieg::TPrzebieg(TAllPrinter& aDrukarka, TRodzajDrukowania aRodzaj) : FDrukarka(aDrukarka)
{
    if (aRodzaj == aDrukarka.Wyjscie().Rodzaj())
        return;
    aDrukarka.SprawdzZmianeRodzaju();
    FWyjscie = TWyjscie::Dla(aRodzaj, aDrukarka);
    // The output the pass steps over opens its painter again, with the font of that time, when it works again.
    aDrukarka.ZamknijRysownik();
    // FPrzebiegi holds a plain pointer while the pass owns the output. Registering comes last
    // because a constructor that throws gets no destructor call to remove the entry.
    aDrukarka.FPrzebiegi.push_back(FWyjscie.get());
}

TAllPrinter::TPrzebieg::~TPrzebieg()
{
    // Runs before the member FWyjscie is destroyed, so the list is not left with a dangling
    // pointer.
    if (FWyjscie)
        std::erase(FDrukarka.FPrzebiegi, FWyjscie.get());
}

// Builds the list on first use and keeps it. FDrukarki and FNazwyDrukarek run in parallel, so an
// index into one is valid for the other and additions must go to both.
const QStringList& TAllPrinter::Printers()
{
    if (!FListaZbudowana) {
        FDrukarki = CupsPrinters::Lista();
        FNazwyDrukarek.clear();
        for (const TPrinterDevice& d : FDrukarki)
            FNazwyDrukarek << d.Device;
        FListaZbudowana = true;
    }
    return FNazwyDrukarek;
}

const QList<TPrinterDevice>& TAllPrinter::PrinterDevices()
{
    Printers();
    return FDrukarki;
}

bool TAllPrinter::WybierzDomyslnaGdyJest()
{
    const QString nazwa = CupsPrinters::Domyslna();
    const QList<TPrinterDevice>& lista = PrinterDevices();
    for (const TPrinterDevice& d : lista) {
        // An empty default name must not match, or an entry without a name would be chosen.
        if (!nazwa.isEmpty() && d.Device.compare(nazwa, Qt::CaseInsensitive) == 0) {
            SetPrinter(d.Device, d.Driver, d.Port);
            return true;
        }
    }
    return false;
}

void TAllPrinter::WybierzDomyslna()
{
    if (WybierzDomyslnaGdyJest())
        return;
    Inf(BrakDrukarki(!PrinterDevices().isEmpty()), 100);
    ::Abort();
}

// Reading the index has a side effect: with nothing chosen it selects the default printer, or
// shows a message and aborts when there is none.
int TAllPrinter::PrinterIndex()
{
    if (FPrinterIndex == -1)
        WybierzDomyslna();
    return FPrinterIndex;
}

// The quiet counterpart of PrinterIndex: it shows no message and returns -1 when no default is
// found.
int TAllPrinter::WybranaDrukarka()
{
    if (FPrinterIndex == -1)
        WybierzDomyslnaGdyJest();
    return FPrinterIndex;
}

void TAllPrinter::SetPrinterIndex(int value)
{
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    if (value == -1) {
        WybierzDomyslna();
        // The default's settings are loaded, but the index goes back to -1, so the next read looks
        // up the default again.
        FPrinterIndex = -1;
        return;
    }
    if (value < 0 || value >= Printers().size())
        throw EPrinter(PrinterTexts::SPrinterIndexError);
    // A copy, since SetPrinter writes to FDrukarki and may append to it, which can invalidate a
    // reference into the list.
    const TPrinterDevice d = FDrukarki[value];
    SetPrinter(d.Device, d.Driver, d.Port);
}

void TAllPrinter::GetPrinter(QString& ADevice, QString& ADriver, QString& APort)
{
    // value() yields an empty entry for an index outside the list.
    const TPrinterDevice d = PrinterDevices().value(PrinterIndex());
    ADevice = d.Device;
    ADriver = d.Driver;
    APort = d.Port;
}

void TAllPrinter::SetPrinter(const QString& ADevice, const QString& ADriver, const QString& APort)
{
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    // Makes Fonts() read the families again.
    FFonty.clear();
    // Must come before the switch, so that the outputs let go of the old printer and its figures
    // are discarded.
    PrzejdzDoNoHandle();
    Printers();
    int indeks = -1;
    for (int i = 0; i < FDrukarki.size(); ++i) {
        // The name must match exactly. An entry without a port takes the one passed in; one with a
        // different port is skipped, so the same name can be listed once per port.
        if (FDrukarki[i].Device == ADevice && (FDrukarki[i].Port.isEmpty() || FDrukarki[i].Port == APort)) {
            FDrukarki[i].Port = APort;
            indeks = i;
            break;
        }
    }
    // An unknown printer is added to both lists instead of being refused.
    if (indeks < 0) {
        FDrukarki.append({ADriver, ADevice, APort});
        FNazwyDrukarek << ADevice;
        indeks = int(FDrukarki.size()) - 1;
    }
    FPrinterIndex = indeks;
    Printer().SelectByName(ADevice);
    const QPrinterInfo info = QPrinterInfo::printerInfo(ADevice);
    // Tells whether the system knows the printer. If not, the capabilities are empty and the
    // getters of orientation, paper and copies throw.
    FMaDevMode = !info.isNull();
    FCapabilities = FMaDevMode ? TPrinterCapabilities(pcCopies | pcOrientation | pcCollation) : 0;
    if (FMaDevMode) {
        // Choosing a printer resets these settings, so callers must set their own afterwards.
        FOrientacja = poPortrait;
        FPaperSize = info.defaultPageSize().windowsId();
        FKopie = 1;
    }
}

void TAllPrinter::ZapewnijDrukarke()
{
    // Measuring falls back to a plain A4 page when CUPS names no default, so that file outputs work on
    // machines without printers; only an explicit read of the index asks for the default.
    if (FPrinterIndex != -1)
        return;
    const QString nazwa = CupsPrinters::Domyslna();
    for (const TPrinterDevice& d : PrinterDevices())
        if (!nazwa.isEmpty() && d.Device.compare(nazwa, Qt::CaseInsensitive) == 0) {
            SetPrinter(d.Device, d.Driver, d.Port);
            return;
        }
}

// Builds a fresh QPrinter from the stored settings on each call, and returns null when no printer
// is chosen.
std::unique_ptr<QPrinter> TAllPrinter::NowaDrukarka() const
{
    if (FPrinterIndex < 0)
        return nullptr;
    auto drukarka = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(FDrukarki[FPrinterIndex].Device), QPrinter::HighResolution);
    if (!drukarka->isValid())
        throw EPrinter(PrinterTexts::SInvalidPrinter);
    // A paper number Qt cannot map comes back as Custom, and the printer's own page size is then
    // kept.
    if (QPageSize::id(FPaperSize) != QPageSize::Custom)
        drukarka->setPageSize(QPageSize(QPageSize::id(FPaperSize)));
    drukarka->setPageOrientation(FOrientacja == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    drukarka->setCopyCount(FKopie);
    return drukarka;
}

void TAllPrinter::PrzejdzDoIC()
{
    if (FState != TPrinterState::psNoHandle)
        return;
    ZapewnijDrukarke();
    // The QPrinter lives just long enough to be read. Without a printer the figures stay empty,
    // yet the state still becomes IC, so measuring works.
    if (const std::unique_ptr<QPrinter> drukarka = NowaDrukarka())
        FCapsDrukarki = CapsDrukarki(*drukarka);
    FState = TPrinterState::psHandleIC;
}

// Unlike the IC state, this one needs a real printer with figures already read, so it throws where
// PrzejdzDoIC would settle for the fallback page.
void TAllPrinter::PrzejdzDoDC()
{
    PrzejdzDoIC();
    if (FPrinterIndex < 0)
        throw EPrinter(BrakDrukarki(!PrinterDevices().isEmpty()));
    if (!FCapsDrukarki)
        throw EPrinter(PrinterTexts::SInvalidPrinter);
    FState = TPrinterState::psHandleDC;
}

void TAllPrinter::PrzejdzDoNoHandle()
{
    if (FState == TPrinterState::psNoHandle)
        return;
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    // The current output and the registered passes must all release the printer before the figures
    // and the state are reset.
    FWyjscie->ZwolnijDrukarke();
    for (TWyjscie* przebieg : FPrzebiegi)
        przebieg->ZwolnijDrukarke();
    FCapsDrukarki.reset();
    FState = TPrinterState::psNoHandle;
}

TAllPrinter::TCaps TAllPrinter::Caps()
{
    PrzejdzDoIC();
    if (FCapsDrukarki)
        return *FCapsDrukarki;
    TCaps caps;
    // The fallback page is stored upright and is turned here. Figures of a real printer need no
    // turning, as NowaDrukarka sets the orientation before they are read.
    if (FOrientacja == poLandscape) {
        std::swap(caps.HorzSize, caps.VertSize);
        std::swap(caps.HorzRes, caps.VertRes);
        std::swap(caps.PhysicalWidth, caps.PhysicalHeight);
    }
    return caps;
}

// The sizes in millimetres and the resolution cover the printable area, while the physical sizes
// cover the whole sheet. The offsets are the distance between the two at the left and top.
TAllPrinter::TCaps TAllPrinter::CapsDrukarki(const QPrinter& drukarka)
{
    TCaps caps;
    const QRectF papier = drukarka.paperRect(QPrinter::DevicePixel);
    const QRectF strona = drukarka.pageRect(QPrinter::DevicePixel);
    const QRectF stronaMM = drukarka.pageRect(QPrinter::Millimeter);
    caps.HorzSize = int(std::lround(stronaMM.width()));
    caps.VertSize = int(std::lround(stronaMM.height()));
    caps.HorzRes = int(std::lround(strona.width()));
    caps.VertRes = int(std::lround(strona.height()));
    caps.PhysicalWidth = int(std::lround(papier.width()));
    caps.PhysicalHeight = int(std::lround(papier.height()));
    caps.PhysicalOffsetX = int(std::lround(strona.left() - papier.left()));
    caps.PhysicalOffsetY = int(std::lround(strona.top() - papier.top()));
    caps.LogPixelsY = drukarka.resolution();
    return caps;
}

TPrinterOrientation TAllPrinter::Orientation()
{
    ZapewnijDrukarke();
    if (!FMaDevMode)
        throw EPrinter(PrinterTexts::SInvalidPrinterOp);
    return FOrientacja;
}

void TAllPrinter::SetOrientation(TPrinterOrientation value)
{
    // Once a series of several documents has begun, the change is ignored without an error.
    if (FKilkaDokumentow && FKilkaRozpoczete)
        return;
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    // Has to precede the assignment: choosing the default printer resets the orientation to
    // portrait and would overwrite the new value.
    ZapewnijDrukarke();
    // With no printer chosen the orientation may still be set, and Caps applies it to the fallback
    // page. SetPaperSize is stricter and throws in that case.
    if (!FMaDevMode && FPrinterIndex >= 0)
        throw EPrinter(PrinterTexts::SInvalidPrinterOp);
    PrzejdzDoNoHandle();
    FOrientacja = value;
}

int TAllPrinter::PaperSize()
{
    ZapewnijDrukarke();
    if (!FMaDevMode)
        throw EPrinter(PrinterTexts::SInvalidPrinterOp);
    return FPaperSize;
}

void TAllPrinter::SetPaperSize(int value)
{
    if (FKilkaDokumentow && FKilkaRozpoczete)
        return;
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    ZapewnijDrukarke();
    if (!FMaDevMode)
        throw EPrinter(PrinterTexts::SInvalidPrinterOp);
    // Drops the figures read for the old paper, so the next call of Caps measures the new one.
    PrzejdzDoNoHandle();
    FPaperSize = value;
}

int TAllPrinter::Copies()
{
    ZapewnijDrukarke();
    if (!FMaDevMode)
        throw EPrinter(PrinterTexts::SInvalidPrinterOp);
    return FKopie;
}

void TAllPrinter::SetCopies(int value)
{
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    // Done first, because selecting a default printer puts the copies back to 1.
    ZapewnijDrukarke();
    if (!FMaDevMode)
        throw EPrinter(PrinterTexts::SInvalidPrinterOp);
    PrzejdzDoNoHandle();
    FKopie = value;
}

int TAllPrinter::PageWidth() { return Caps().HorzRes; }

int TAllPrinter::PageHeight() { return Caps().VertRes; }

int TAllPrinter::GetSzerokoscMMZDrivera() { return Caps().HorzSize; }

QStringList TAllPrinter::Fonts()
{
    // Kept until SetPrinter clears it.
    if (FFonty.isEmpty())
        FFonty = QFontDatabase::families();
    return FFonty;
}

int TAllPrinter::GetDPIDrukarki()
{
    // Without printers, or with a reported resolution of 0, 600 is assumed so that callers have a
    // usable density.
    if (Printers().isEmpty())
        return 600;
    const int dpi = Caps().LogPixelsY;
    return dpi == 0 ? 600 : dpi;
}

void TAllPrinter::StandardFont()
{
    RozmiarStandart = true;
    KolorStandart = true;
    FontStandart = true;
    ZagStandart = true;
}

void TAllPrinter::UstawPapier()
{
    const TCaps caps = Caps();
    Tpapier& p = Papier;
    p.WysokoscMM = TPrintLength(caps.VertSize);
    p.SzerokoscMM = TPrintLength(caps.HorzSize);
    p.WysokoscPKT = uint16_t(caps.VertRes);
    p.SzerokoscPKT = uint16_t(caps.HorzRes);
    // Pixels per millimetre of the printable area: 4800 pixels over 203 mm give about 23.645.
    p.pktNaMmWys = TPrintLength(caps.VertRes) / p.WysokoscMM;
    p.pktNaMmSzer = TPrintLength(caps.HorzRes) / p.SzerokoscMM;
    // Stands between the two steps because the output may adjust the geometry, and the net sizes
    // below must be computed from the margins it leaves.
    Wyjscie().UstawGeometrie(caps);
    p.SzerokoscMargMM = p.SzerokoscMM - TPrintLength(p.MarginesLewyMM) - TPrintLength(p.MarginesPrawyMM);
    p.WysokoscMargMM = p.WysokoscMM - TPrintLength(p.MarginesDolnyMM) - TPrintLength(p.MarginesGornyMM);
}
