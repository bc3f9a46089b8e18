/*
 * Builds the pair of canvases for one run, an output canvas and a measuring one, from the device's
 * output kind. The factories set FRodzaj together with the concrete classes, and the later casts
 * depend on that match. A run hands the pair to its print objects with Przypisz, then ties the
 * output canvas to the current painter, writer or file with PrzypnijDoStrony before a page draws.
 * Kinds outside the two switches yield null, which callers must handle.
 */
#include "print/devices/drukarz/CanvasyWydruku.h"

#include "print/devices/canvas/DrukarzBuforCanvas.h"
#include "print/devices/canvas/DrukarzPrintCanvas.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintPodgladTekstCanvasOld.h"
#include "print/devices/text/PrintTekstOld.h"
#include "print/engine/objects/PrintObject.h"

TCanvasyWydruku::~TCanvasyWydruku() = default;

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
    c->FRodzaj = TRodzaj::Rysowany;
    c->FWyjscie = std::make_unique<TPrintCanvas>();
    auto miara = std::make_unique<TBuforCanvas>();
    // Measuring takes its resolution from GetDPIDrukarki, not from the painter bound later.
    miara->SetDPI(d.GetDPIDrukarki());
    c->FMiara = std::move(miara);
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::Tekstowe(TAllPrinter& d, TRodzaj rodzaj, bool zKodami, bool zLpi)
{
    auto c = std::make_unique<TCanvasyWydruku>();
    c->FRodzaj = rodzaj;
    std::unique_ptr<TPrintTekst> wyjscie;
    if (rodzaj == TRodzaj::Tekstowy) {
        auto t = std::make_unique<TPrintTekstCanvasOld>();
        // The lambda keeps a reference to the device, so the canvas must not outlive d.
        t->UstawAddTekst([&d](const QString& Txt) { d.AddLinia(Txt); });
        wyjscie = std::move(t);
    } else if (rodzaj == TRodzaj::PlikTekstowy) {
        wyjscie = std::make_unique<TPrintPrnFileOld>();
    } else {
        wyjscie = std::make_unique<TPrintPodgladTekstCanvasOld>();
    }
    if (zKodami)
        wyjscie->SetKodyDrukarki(PrzygotujKodyTekstowe(d.KodySter));
    c->FWyjscie = std::move(wyjscie);
    c->FMiara = std::make_unique<TBuforTekstCanvas>();
    if (zLpi)
        c->UstawLpi(d);
    return c;
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::DlaWydruku(TAllPrinter& d, TTryb tryb)
{
    // For mail, a text device keeps its codes but gets no line pitch, while a text file gets
    // neither; a print run gives both to each.
    const bool email = tryb == TTryb::Email;
    switch (d.RodzajDrukowania()) {
    case rdGraficzny:
    case rdNaEkran:
    case rdGIF: return Rysowane(d);
    case rdTekstowy:
    case rdDoPortu: return Tekstowe(d, TRodzaj::Tekstowy, true, !email);
    case rdDoPlikuTxt: return Tekstowe(d, TRodzaj::PlikTekstowy, !email, !email);
    case rdPDF: {
        auto c = std::make_unique<TCanvasyWydruku>();
        c->FRodzaj = TRodzaj::Pdf;
        c->FWyjscie = std::make_unique<TPrintPDFCanvasOld>(nullptr);
        // Only FWyjscie is given a writer later, in PrzypnijDoStrony; this one just measures.
        c->FMiara = std::make_unique<TPrintPDFCanvasOld>(nullptr);
        return c;
    }
    case rdRTF: {
        auto c = std::make_unique<TCanvasyWydruku>();
        c->FRodzaj = TRodzaj::Rtf;
        c->FWyjscie = std::make_unique<TPrintRTFCanvasOld>(nullptr);
        c->FMiara = std::make_unique<TPrintRTFCanvasOld>(nullptr);
        return c;
    }
    default: return nullptr;
    }
}

std::unique_ptr<TCanvasyWydruku> TCanvasyWydruku::DlaPodgladu(TAllPrinter& d)
{
    switch (d.RodzajDrukowania()) {
    case rdGraficzny:
    case rdNaEkran:
    case rdGIF:
    case rdPDF:
    // The preview paints PDF and RTF pages through a QPainter, so they take the drawn pair instead
    // of their writers.
    case rdRTF: return Rysowane(d);
    case rdTekstowy:
    case rdDoPortu:
    case rdDoPlikuTxt:
    case rdNaEkranTxt: return Tekstowe(d, TRodzaj::PodgladTekstu, false, false);
    default: return nullptr;
    }
}

void TCanvasyWydruku::UstawLpi(const TAllPrinter& d) const
{
    // On kinds without a text measuring canvas the cast yields null and nothing changes, so
    // callers need not test the kind first.
    if (auto* miara = dynamic_cast<TBuforTekstCanvas*>(FMiara.get()))
        miara->SetLPI(d.DrukLpi8 ? 8 : 6);
    if (FRodzaj == TRodzaj::PodgladTekstu)
        static_cast<TPrintTekst*>(FWyjscie.get())->SetLPI(d.DrukLpi8 ? 8 : 6);
}

// The objects get bare pointers and must not use them once this pair is gone.
void TCanvasyWydruku::Przypisz(TPrintObjectList& obiekty) const { obiekty.SetCanvas(FWyjscie.get(), FMiara.get()); }

void TCanvasyWydruku::PrzypnijDoStrony(TAllPrinter& d, QPainter* aCanvas) const
{
    switch (FRodzaj) {
    case TRodzaj::Rysowany:
        // A painter passed in wins over the device's own; with neither, the earlier binding stays.
        if (QPainter* p = aCanvas ? aCanvas : d.Canvas())
            static_cast<TPrintCanvas*>(FWyjscie.get())->SetCanvas(p);
        break;
    case TRodzaj::PodgladTekstu:
        if (QPainter* p = aCanvas ? aCanvas : d.Canvas())
            static_cast<TPrintPodgladTekstCanvasOld*>(FWyjscie.get())->SetCanvas(p);
        break;
    case TRodzaj::Pdf: static_cast<TPrintPDFCanvasOld*>(FWyjscie.get())->SetExportPDF(d.ExportToPDF()); break;
    case TRodzaj::Rtf: static_cast<TPrintRTFCanvasOld*>(FWyjscie.get())->SetExportRTF(d.ExportToRTF()); break;
    case TRodzaj::PlikTekstowy: static_cast<TPrintPrnFileOld*>(FWyjscie.get())->SetFile(d.PlikTxt()); break;
    // Its lines already go to the device through the function set in Tekstowe.
    case TRodzaj::Tekstowy: break;
    }
}
