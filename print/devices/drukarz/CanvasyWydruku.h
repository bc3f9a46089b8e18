#pragma once

#include "print/devices/printer/AllPrinterTypes.h"
#include "print/devices/text/PrintTekst.h"

#include <memory>

class IBuforCanvas;
class IPrintCanvas;
class QPainter;
class TAllPrinter;
class TPrintObjectList;

// The output and measuring canvases one run of a line report gives its print objects, chosen by the
// device's output kind when the run starts; the kinds without print output get none.
class TCanvasyWydruku {
public:
    // How the text kinds are set up: the e-mail run gives its text canvases no line pitch and its text
    // file no codes.
    enum class TTryb { Wydruk, Email };

    TCanvasyWydruku() = default;
    ~TCanvasyWydruku();
    TCanvasyWydruku(const TCanvasyWydruku&) = delete;
    TCanvasyWydruku& operator=(const TCanvasyWydruku&) = delete;

    // The canvases of a print or e-mail run on the device's kind.
    static std::unique_ptr<TCanvasyWydruku> DlaWydruku(TAllPrinter& d, TTryb tryb);
    // The canvases of a preview run: drawn ones for the drawn kinds, the text preview's for the text kinds.
    static std::unique_ptr<TCanvasyWydruku> DlaPodgladu(TAllPrinter& d);
    // The code table of text output from the control codes of the current printer type.
    static TKodyPrnTxt PrzygotujKodyTekstowe(const TKodyDruk& kody);

    IPrintCanvas* Wyjscie() const { return FWyjscie.get(); }
    // The text kinds' canvases work in blocks: a print object is measured and printed inside one.
    bool Tekstowe() const { return FRodzaj == TRodzaj::Tekstowy || FRodzaj == TRodzaj::PlikTekstowy || FRodzaj == TRodzaj::PodgladTekstu; }
    IBuforCanvas* Miara() const { return FMiara.get(); }
    // Gives the pair to the objects.
    void Przypisz(TPrintObjectList& obiekty) const;
    // Binds the output canvas to what the device draws the page on: its painter, PDF writer, RTF
    // document or text file.
    void PrzypnijDoStrony(TAllPrinter& d, QPainter* aCanvas) const;
    // The measuring canvas's line pitch on the text kinds: 8 or 6 lines per inch by the device.
    void UstawLpi(const TAllPrinter& d) const;

private:
    enum class TRodzaj { Rysowany, Tekstowy, PlikTekstowy, Pdf, Rtf, PodgladTekstu };
    static std::unique_ptr<TCanvasyWydruku> Rysowane(TAllPrinter& d);
    static std::unique_ptr<TCanvasyWydruku> Tekstowe(TAllPrinter& d, TRodzaj rodzaj, bool zKodami, bool zLpi);

    TRodzaj FRodzaj = TRodzaj::Rysowany;
    std::unique_ptr<IPrintCanvas> FWyjscie;
    std::unique_ptr<IBuforCanvas> FMiara;
};
