#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The line-report printer as the report server's print procedure fills it: items of the description
// and the title.
class iDrukarzRB {
public:
    virtual ~iDrukarzRB() = default;
    // Adds one whole line to the items.
    virtual void AddLinia(const QString& text, const QString& options) = 0;
    // Ends the current line of the items: with nothing on it, an empty line.
    virtual void NastepnaLinia() = 0;
    virtual QString Tytul() const = 0;
    virtual void SetTytul(const QString& value) = 0;
};

// The print dialog "Wydruk" of line reports as the report server drives it. The program supplies it
// (the line-report print of the table printouts) by installing a maker in TworzRE_WydrukRB.
class iRE_WydrukRB {
public:
    // Fills the dialog's printer before each run; Podglad tells a preview from a print or a send.
    using TProceduraDruk = std::function<void(iDrukarzRB& Drukarz, bool Podglad)>;

    virtual ~iRE_WydrukRB() = default;
    virtual void SetOnProceduraDruk(const TProceduraDruk& value) = 0;
    virtual void SetZamknijPoDrukuj(bool value) = 0;
    // A print or a send was started since the dialog was last activated.
    virtual bool BylWydruk() const = 0;
    virtual iDrukarzRB& Drukarz() = 0;
    // The title the dialog shows.
    virtual QString Tytul() const = 0;
    virtual void SetTytul(const QString& value) = 0;
    virtual int NrUstawien() const = 0;
    // The print button on the named printer; a printer that is not installed raises and prints nothing, an
    // empty name keeps the device's own printer or file output.
    virtual void BBDrukClick(const QString& printerName) = 0;
    // Re-reads the printer's stored settings, as showing the dialog does.
    virtual void FormShow() = 0;
    // Shows the dialog modally and answers its modal result; raises Exception in a program that has no
    // dialog window.
    virtual int ShowModal() = 0;
};

// Makes the print dialog for an owner, a title and a settings number; empty in a program that has none.
using TTworzRE_WydrukRB = std::function<std::unique_ptr<iRE_WydrukRB>(QWidget* AOwner, const QString& aTytul, int aNrUstawien)>;
extern TTworzRE_WydrukRB TworzRE_WydrukRB;

// The installed maker's dialog; without a maker Exception tells that text printouts are not possible.
std::unique_ptr<iRE_WydrukRB> mCreateRE_Wydruk(QWidget* AOwner, const QString& aTytul, int aNrUstawien);
