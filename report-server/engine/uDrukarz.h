#pragma once

#include <QString>

#include <functional>
#include <memory>

// The line-report printer as the report server's print dialog drives it: the items of the description,
// the title, the stored settings and a print run on a named printer. The program supplies it (the
// line-report printer of the print devices) by installing a maker in TworzDrukarzRB.
class iDrukarzRB {
public:
    virtual ~iDrukarzRB() = default;
    // Adds one whole line to the items.
    virtual void AddLinia(const QString& text, const QString& options) = 0;
    // Ends the current line of the items: with nothing on it, an empty line.
    virtual void NastepnaLinia() = 0;
    virtual QString Tytul() const = 0;
    virtual void SetTytul(const QString& value) = 0;
    // Empties the description, also of a fill that failed half way.
    virtual void WyczyscDefinicje() = 0;
    // Prints the description on the named printer and clears it; a printer that is not installed raises.
    virtual void Drukuj(const QString& printerName) = 0;
    // Reads the stored settings of the printer's settings number again.
    virtual void ZEW_OdczytajUstawienia() = 0;
    virtual void ZapiszUstawienia() = 0;
};

// Makes a line-report printer for a settings number; empty in a program that has none.
using TTworzDrukarzRB = std::function<std::unique_ptr<iDrukarzRB>(int aNrUstawien)>;
extern TTworzDrukarzRB TworzDrukarzRB;

// The installed maker's printer; without a maker Exception tells that text printouts are not possible.
std::unique_ptr<iDrukarzRB> NowyDrukarzRB(int aNrUstawien);
