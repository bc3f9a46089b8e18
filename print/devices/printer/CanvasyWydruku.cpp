/*
 * Builds the pair of canvases a printout needs, one that writes the output and one that measures,
 * with a factory for each kind of output. An object list receives both through Przypisz, and
 * PrzypnijDoStrony connects the output canvas to the current painter, file or exporter. The pair
 * owns its canvases, while the attaching functions and the object lists hold plain pointers to
 * them, so it must outlive their use.
 */
#include "print/devices/printer/CanvasyWydruku.h"

#include "print/devices/canvas/DrukarzBuforCanvas.h"
#include "print/devices/canvas/DrukarzPrintCanvas.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintPodgladTekstCanvasOld.h"
#include "print/devices/text/PrintTekstOld.h"
#include "print/engine/objects/PrintObject.h"

// Defined here because destroying the owned canvases needs their full types, which this file
// includes.
TCanvasyWydruku::~TCanvasyWydruku() = default;

// The index is the characters or lines per inch, so density 3 goes to CPI[15], in step with
// ZnakowNaCal. Underline and high print are not carried over.
TKodyPrnTxt TCanvasyWydruku::PrzygotujKodyTekstowe(const TKodyDruk& kody)
{
    TKodyPrnTxt t;
    t.CPI[10] = kody.Z1On;
    t.CPI[12] = kody.Z2On;
    t.CPI[15] = kody.Z3On;
    t.CPI[17] = kody.Z4On;
    t.CPI[20] = kody.Z5On;
    t.LPI[6] = kody.Lpi6;
    t.LPI[8] = kody.Lpi8;
    t.BoldOn = kody.WytluscOn;
    t.BoldOff = kody.WytluscOff;
    t.ItalicOn = kody.PochylOn;
    t.ItalicOff = kody.PochylOff;
    t.WideOn = kody.RozszerzOn;
    t.WideOff = kody.RozszerzOff;
    return t;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::Rysowane(TAllPrinter& d)
{
    auto c = std::make_unique<TCanvasyWydruku>();
    auto wyjscie = std::make_unique<TPrintCanvas>();
    // Taken before ownership moves to FWyjscie. The move does not relocate the canvas, so the
    // pointer stays good as long as the pair lives.
    TPrintCanvas* kanwa = wyjscie.get();
    c->FPrzypnij = [kanwa](TAllPrinter& urzadzenie, QPainter* aCanvas) {
        // A painter passed in wins over the printer's own. With neither, the canvas keeps what it
        // had.
        if (QPainter* p = aCanvas ? aCanvas : urzadzenie.Canvas())
            kanwa->SetCanvas(p);
    };
    c->FWyjscie = std::move(wyjscie);
    auto miara = std::make_unique<TBuforCanvas>();
    // Measuring at the printer's resolution keeps the measured widths in line with the printed
    // ones.
    miara->SetDPI(d.GetDPIDrukarki());
    c->FMiara = std::move(miara);
    return c;
}

// The common part of the text kinds: it marks the pair as textual and adds a measuring buffer that
// UstawLpi recognises.
std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::ZTekstem(std::unique_ptr<TPrintTekst> wyjscie)
{
    auto c = std::make_unique<TCanvasyWydruku>();
    c->FTekstowe = true;
    c->FWyjscie = std::move(wyjscie);
    c->FMiara = std::make_unique<TBuforTekstCanvas>();
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::DrukarkiTekstowej(TAllPrinter& d, TTryb tryb)
{
    auto wyjscie = std::make_unique<TPrintTekstCanvasOld>();
    // Lines go back through AddLinia, which counts them for the page. The printer is captured by
    // reference and must outlive this canvas.
    wyjscie->UstawAddTekst([&d](const QString& Txt) { d.AddLinia(Txt); });
    wyjscie->SetKodyDrukarki(PrzygotujKodyTekstowe(d.KodySter));
    auto c = ZTekstem(std::move(wyjscie));
    if (tryb == TTryb::Wydruk)
        c->UstawLpi(d);
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::PlikuTekstowego(TAllPrinter& d, TTryb tryb)
{
    auto wyjscie = std::make_unique<TPrintPrnFileOld>();
    TPrintPrnFileOld* plik = wyjscie.get();
    // Control codes go into the file only for a real printout; in other modes the canvas gets
    // none.
    if (tryb == TTryb::Wydruk)
        wyjscie->SetKodyDrukarki(PrzygotujKodyTekstowe(d.KodySter));
    auto c = ZTekstem(std::move(wyjscie));
    // The file is looked up at each attaching, not at creation, so one opened later is still
    // found.
    c->FPrzypnij = [plik](TAllPrinter& urzadzenie, QPainter*) { plik->SetFile(urzadzenie.Wyjscie().PlikWydruku()); };
    if (tryb == TTryb::Wydruk)
        c->UstawLpi(d);
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::PodgladuTekstu()
{
    auto wyjscie = std::make_unique<TPrintPodgladTekstCanvasOld>();
    TPrintPodgladTekstCanvasOld* kanwa = wyjscie.get();
    auto c = ZTekstem(std::move(wyjscie));
    // Remembered because the preview canvas needs the line density too. No printer is passed here,
    // so UstawLpi has to be called separately.
    c->FTekstZLpi = kanwa;
    c->FPrzypnij = [kanwa](TAllPrinter& urzadzenie, QPainter* aCanvas) {
        if (QPainter* p = aCanvas ? aCanvas : urzadzenie.Canvas())
            kanwa->SetCanvas(p);
    };
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::Pdf()
{
    auto c = std::make_unique<TCanvasyWydruku>();
    auto wyjscie = std::make_unique<TPrintPDFCanvasOld>(nullptr);
    TPrintPDFCanvasOld* kanwa = wyjscie.get();
    // The canvas starts without an exporter and gets it here, so attach it before drawing. The
    // measuring canvas is not given one. Rtf() works the same way.
    c->FPrzypnij = [kanwa](TAllPrinter& urzadzenie, QPainter*) { kanwa->SetExportPDF(urzadzenie.ExportToPDF()); };
    c->FWyjscie = std::move(wyjscie);
    c->FMiara = std::make_unique<TPrintPDFCanvasOld>(nullptr);
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::Rtf()
{
    auto c = std::make_unique<TCanvasyWydruku>();
    auto wyjscie = std::make_unique<TPrintRTFCanvasOld>(nullptr);
    TPrintRTFCanvasOld* kanwa = wyjscie.get();
    c->FPrzypnij = [kanwa](TAllPrinter& urzadzenie, QPainter*) { kanwa->SetExportRTF(urzadzenie.ExportToRTF()); };
    c->FWyjscie = std::move(wyjscie);
    c->FMiara = std::make_unique<TPrintRTFCanvasOld>(nullptr);
    return c;
}

void TCanvasyWydruku::UstawLpi(const TAllPrinter& d) const
{
    // The cast gives null for the drawn, PDF and RTF kinds, so calling this on them changes
    // nothing.
    if (auto* miara = dynamic_cast<TBuforTekstCanvas*>(FMiara.get()))
        miara->SetLPI(d.DrukLpi8 ? 8 : 6);
    if (FTekstZLpi)
        FTekstZLpi->SetLPI(d.DrukLpi8 ? 8 : 6);
}

// Passes plain pointers without giving up ownership, so this object must live as long as the list
// draws or measures.
void TCanvasyWydruku::Przypisz(TPrintObjectList& obiekty) const { obiekty.SetCanvas(FWyjscie.get(), FMiara.get()); }

void TCanvasyWydruku::PrzypnijDoStrony(TAllPrinter& d, QPainter* aCanvas) const
{
    // The text printer kind sets no attaching function, as its lines go straight to AddLinia.
    if (FPrzypnij)
        FPrzypnij(d, aCanvas);
}
