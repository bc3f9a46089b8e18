#pragma once

#include "foundation/forms/XPForm.h"
#include "report-server/engine/uDrukarz.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;

// The print dialog "Wydruk" of line reports: it chooses the printer, fills its printer's description
// through the print procedure and prints it.
class TfRE_Wydruk : public TXPForm {
    Q_OBJECT

public:
    // The dialog with its line-report printer for the settings number; without a line-report printer in
    // the program Exception.
    static std::unique_ptr<TfRE_Wydruk> mCreate(QWidget* owner, int nrUstawien, const QString& tytul);

    using TProcDrukuj = std::function<void(iDrukarzRB&)>;
    void SetProcDrukuj(const TProcDrukuj& value) { FProcDrukuj = value; }
    void SetZamknijPoWydruku(bool value) { FZamknijPoWydruku = value; }
    iDrukarzRB& Drukarz() { return *FDrukarz; }
    QString TytulLabel() const;
    void SetTytulLabel(const QString& value);
    int NrUstawien() const { return FNrUstawien; }
    bool Wydrukowano() const { return FWydrukowano; }

    // The print button: fills the description and prints it on the selected printer.
    void BtnDrukujClick();
    // Re-reads the printer's settings, the printers and the selected one.
    void DoOnShow();

protected:
    void showEvent(QShowEvent* event) override;
    // Closing keeps the printer's settings.
    void done(int result) override;

private:
    TfRE_Wydruk(QWidget* owner, int nrUstawien, const QString& tytul);

    std::unique_ptr<iDrukarzRB> FDrukarz;
    TProcDrukuj FProcDrukuj;
    bool FZamknijPoWydruku = false;
    bool FWydrukowano = false;
    int FNrUstawien;
    QLabel* FTytul;
    QComboBox* FDrukarki;
};
