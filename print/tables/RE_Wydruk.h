#pragma once

#include "print/tables/DrukarzTab.h"

#include <functional>
#include <memory>

class QObject;
class QWidget;
class TDataSet;

// The print "Wydruk" of a line report: its printer, title and print procedure, and the runs its dialog
// offers (preview, print, send, the print settings), each run after the print procedure fills the printer's
// description. The dialog window shows it; the report server drives it without one.
class TRE_Wydruk {
public:
    // The print with a line-report printer of the settings number and the title; with a saver class the
    // printer keeps its settings in an instance of it, shown in the window AOwner.
    static std::unique_ptr<TRE_Wydruk> mCreate(const QString& aTytul, int aNrUstawien, const TKlasaPropSavera& aPropSaverClass = {},
                                               TAllPrinter* urzadzenie = nullptr, QObject* AOwner = nullptr);
    virtual ~TRE_Wydruk();
    TRE_Wydruk(const TRE_Wydruk&) = delete;
    TRE_Wydruk& operator=(const TRE_Wydruk&) = delete;

    TEventProcDruk OnProceduraDruk;
    // A print or a send was started since the dialog was last activated.
    bool BylWydruk() const { return FBylWydruk; }
    // After a print the dialog closes with OK.
    bool ZamknijPoDrukuj = false;
    // Closes the dialog showing the print with a modal result; none is set while no dialog shows it.
    std::function<void(int wynik)> OnZamknij;
    // Nil in the table print.
    TDrukarz* Drukarz() const { return Fdrukarz.get(); }
    int NrUstawien() const { return FNrUstawien; }
    // The title the dialog shows.
    const QString& Tytul() const { return FTytul; }
    void SetTytul(const QString& value) { FTytul = value; }

    // The buttons' runs, also for callers that print without showing the dialog.
    void BBpodClick();
    void BBDrukClick();
    void BBPomocClick();
    void BBopcjeClick();
    // The printer name of the printer's workstation settings, saved at once.
    void SetPrinterName(const QString& aNewPrinterName);
    QString GetPrinterName() const;
    // What the dialog's showing, activation and closing do: re-read the printer's stored settings, clear
    // BylWydruk, save the settings.
    void FormShow();
    void FormActivate();
    virtual void FormClose();
    // Shows the dialog modally through RE_WydrukHooks and answers its modal result; raises Exception in a
    // program without the dialog.
    virtual int ShowModal(QWidget* AOwner);

protected:
    // Makes no printer: the descendant makes its own.
    TRE_Wydruk(const QString& aTytul, int aNrUstawien);

    virtual void Podglad();
    virtual void Drukuj();
    virtual void Wyslij();
    virtual void Opcje();
    // Fills the printer when no OnProceduraDruk is set; nothing here.
    virtual void ProceduraDruk(TDrukarz& Drukarz, bool Podglad);
    // The printer whose printer name SetPrinterName sets.
    virtual TDrukarz* DrukarzUstawien() const { return Fdrukarz.get(); }
    // Closes the dialog when one shows the print; otherwise closes the print itself.
    void Zamknij(int wynik);

    std::unique_ptr<TDrukarz> Fdrukarz;

private:
    void WywolajProcedure(bool podglad);

    QString FTytul;
    bool FBylWydruk = false;
    int FNrUstawien = 0;
};

// The print of a dataset as a text table: the table printer and the choices of row underlining, lines per
// row and marked rows, written into the printer before every run and when the dialog closes.
class TRE_WydrukTab : public TRE_Wydruk {
public:
    static std::unique_ptr<TRE_WydrukTab> mCreateTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku,
                                                     uint8_t aZageszczeniePozycji, TAllPrinter* urzadzenie = nullptr);
    // The same with the settings kept as a user-defined print.
    static std::unique_ptr<TRE_WydrukTab> mCreateTabDef(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku,
                                                        uint8_t aZageszczeniePozycji, TAllPrinter* urzadzenie = nullptr);

    TEventProcDrukTab OnProceduraDrukTab;
    TDrukarzTab& DrukarzTab() const { return *FdrukarzTab; }
    uint8_t ZageszczeniePozycji = 1;

    // The choices, first as the printer's settings hold them.
    TSposobPodkreslenia SposobPodkreslenia = spBezPodkreslenia;
    // 0 no limit, else 1 to 10.
    int IloscLiniiWydruku = 0;
    // Offered only for a query with marking enabled and marked rows, and then chosen.
    bool WyborZaznaczonych = false;
    bool TylkoZaznaczone = false;
    // Whether the dialog offers the underline and the lines-per-row choices.
    bool WyborPodkreslenia = true;
    bool WyborIlosciLinii = true;

    // Writes the three choices into the table printer.
    void ZapiszOpcje();
    void FormClose() override;
    int ShowModal(QWidget* AOwner) override;

protected:
    void Podglad() override;
    void Drukuj() override;
    void Wyslij() override;
    void Opcje() override;
    // Fills the table printer when no OnProceduraDrukTab is set; nothing here.
    virtual void ProceduraDrukTab(TDrukarzTab& DrukarzTab, bool Podglad);
    TDrukarz* DrukarzUstawien() const override { return FdrukarzTab.get(); }

private:
    TRE_WydrukTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                  std::unique_ptr<TDrukarzTab> drukarz);
    void WywolajProcedureTab(bool podglad);

    std::unique_ptr<TDrukarzTab> FdrukarzTab;
};

// The dialogs that show a print, modally, answering the modal result. The tables' windows fill them.
struct TRE_WydrukHooks {
    std::function<int(QWidget* AOwner, TRE_Wydruk& Wydruk)> Pokaz;
    std::function<int(QWidget* AOwner, TRE_WydrukTab& Wydruk)> PokazTab;
};

extern TRE_WydrukHooks RE_WydrukHooks;
