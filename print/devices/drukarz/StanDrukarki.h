#pragma once

#include "print/devices/printer/AllPrinterTypes.h"

#include <QString>
#include <functional>

class TAllPrinter;
struct TPozycjaOpisu;

// The printer state the codes of a line report set: densities, tall, bold, underline, italic and the
// printer type's opening and closing codes.
namespace StanDrukarki {

// Applies one code character; other codes do nothing.
void ZastosujKod(TAllPrinter& d, QChar kod);
// Applies every code of a text in order.
void ZastosujKody(TAllPrinter& d, const QString& tekst);
// Walks a text with codes: each run of text between them goes to aTekst (never empty), each code is applied
// to the device in its place.
void PoKodach(TAllPrinter& d, const QString& tresc, const std::function<void(const QString&)>& aTekst);
// Applies a font item: its size parameter, then its decimal colour and name.
void ZastosujCzcionke(TAllPrinter& d, const TPozycjaOpisu& pozycja);
// A text item holding the codes of the current density, tall, bold, italic, underline and vertical alignment.
QString KodyStanu(const TAllPrinter& d);
// Whether the kind assembles text lines (text printer, port, TXT file).
bool Tekstowy(const TAllPrinter& d);
// Whether the kind draws (graphic printer, preview, GIF, PDF, RTF, text preview).
bool Graficzny(const TAllPrinter& d);

// Saves the state and restores it when it goes.
class TZapisStanu {
public:
    explicit TZapisStanu(TAllPrinter& d);
    ~TZapisStanu();
    TZapisStanu(const TZapisStanu&) = delete;
    TZapisStanu& operator=(const TZapisStanu&) = delete;

private:
    TAllPrinter& FD;
    TParamPoz FAktKody;
    TCzcionka FCzcionka;
};

} // namespace StanDrukarki
