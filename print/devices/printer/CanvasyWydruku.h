#pragma once

#include "print/devices/printer/AllPrinterTypes.h"
#include "print/devices/text/PrintTekst.h"

#include <functional>
#include <memory>

class IBuforCanvas;
class IPrintCanvas;
class QPainter;
class TAllPrinter;
class TPrintObjectList;

// The output and measuring canvases one run of a line report gives its print objects. Each output of
// the device picks its pair (TAllPrinter::TWyjscie::Canvasy) when the run starts.
class TCanvasyWydruku {
public:
    // How the text kinds are set up: the e-mail run gives its text canvases no line pitch and its text
    // file no codes.
    enum class TTryb { Wydruk, Email };

    TCanvasyWydruku() = default;
    ~TCanvasyWydruku();
    TCanvasyWydruku(const TCanvasyWydruku&) = delete;
    TCanvasyWydruku& operator=(const TCanvasyWydruku&) = delete;

    // The pairs the outputs choose from: drawn canvases at the printer's resolution, the text printer's
    // lines, the text file, the text preview, the PDF and the RTF document.
    static std::unique_ptr<TCanvasyWydruku> Rysowane(TAllPrinter& d);
    static std::unique_ptr<TCanvasyWydruku> DrukarkiTekstowej(TAllPrinter& d, TTryb tryb);
    static std::unique_ptr<TCanvasyWydruku> PlikuTekstowego(TAllPrinter& d, TTryb tryb);
    static std::unique_ptr<TCanvasyWydruku> PodgladuTekstu();
    static std::unique_ptr<TCanvasyWydruku> Pdf();
    static std::unique_ptr<TCanvasyWydruku> Rtf();
    // The code table of text output from the control codes of the current printer type.
    static TKodyPrnTxt PrzygotujKodyTekstowe(const TKodyDruk& kody);

    IPrintCanvas* Wyjscie() const { return FWyjscie.get(); }
    // The text kinds' canvases work in blocks: a print object is measured and printed inside one.
    bool Tekstowe() const { return FTekstowe; }
    IBuforCanvas* Miara() const { return FMiara.get(); }
    // Gives the pair to the objects.
    void Przypisz(TPrintObjectList& obiekty) const;
    // Binds the output canvas to what the device draws the page on: its painter, PDF writer, RTF
    // document or text file.
    void PrzypnijDoStrony(TAllPrinter& d, QPainter* aCanvas) const;
    // The measuring canvas's line pitch on the text kinds: 8 or 6 lines per inch by the device.
    void UstawLpi(const TAllPrinter& d) const;

private:
    static std::unique_ptr<TCanvasyWydruku> ZTekstem(std::unique_ptr<TPrintTekst> wyjscie);

    bool FTekstowe = false;
    // The text preview's output canvas keeps the line pitch as well.
    TPrintTekst* FTekstZLpi = nullptr;
    std::function<void(TAllPrinter&, QPainter*)> FPrzypnij;
    std::unique_ptr<IPrintCanvas> FWyjscie;
    std::unique_ptr<IBuforCanvas> FMiara;
};
