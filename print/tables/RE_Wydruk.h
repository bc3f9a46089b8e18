#pragma once

#include "print/tables/DrukarzTab.h"
#include "windows/forms/csEZForm.h"

#include <memory>

class QComboBox;
class QEvent;
class QLabel;
class QRadioButton;
class QWidget;
class TDataSet;
class TvhBitBtn;

// The print dialog "Wydruk" of a line report: preview, print, send, the print settings and closing,
// each run after the print procedure fills the owned printer's description.
class TfRE_Wydruk : public TcsEZForm {
    Q_OBJECT

public:
    // The dialog with a line-report printer of the settings number and the title; with a saver class the
    // printer keeps its settings in an instance of it.
    static std::unique_ptr<TfRE_Wydruk> mCreate(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                const TKlasaPropSavera& aPropSaverClass = {},
                                                TAllPrinter* urzadzenie = nullptr);
    ~TfRE_Wydruk() override;

    TEventProcDruk OnProceduraDruk;
    bool BylWydruk() const { return FBylWydruk; }
    bool ZamknijPoDrukuj = false;
    // Nil in the table dialog.
    TDrukarz* Drukarz() const { return Fdrukarz.get(); }
    int NrUstawien() const { return FNrUstawien; }
    QString Tytul() const;
    void SetTytul(const QString& value);

    // The buttons' handlers, also for callers that drive the dialog without showing it.
    virtual void BBpodClick();
    virtual void BBDrukClick();
    void BBPomocClick();
    void BBopcjeClick();
    // The printer name of the printer's workstation settings, saved at once.
    void SetPrinterName(const QString& aNewPrinterName);
    QString GetPrinterName() const;
    // Re-reads the printer's stored settings, as showing the dialog does.
    virtual void FormShow();

    QWidget* PEdycja;
    QLabel* ImagePrint;
    QLabel* LTytul;
    TvhBitBtn* BBpod;
    TvhBitBtn* BBDruk;
    TvhBitBtn* BBPomoc;
    TvhBitBtn* BBopcje;
    TvhBitBtn* BBanuluj;

protected:
    // Builds the form only; the descendant makes its own printer.
    TfRE_Wydruk(QWidget* AOwner, const QString& aTytul, int aNrUstawien);

    virtual void Podglad();
    virtual void Drukuj();
    virtual void Wyslij();
    virtual void Opcje();
    // Fills the printer when no OnProceduraDruk is set; nothing in this dialog.
    virtual void ProceduraDruk(TDrukarz& Drukarz, bool Podglad);
    virtual void FormActivate();
    virtual void FormClose();
    // The printer whose printer name the dialog sets.
    virtual TDrukarz* DrukarzUstawien() const { return Fdrukarz.get(); }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Esc closes as "&Zamknij" does.
    void reject() override;

    std::unique_ptr<TDrukarz> Fdrukarz;

private:
    void WywolajProcedure(bool podglad);

    bool FBylWydruk = false;
    int FNrUstawien = 0;
};

// The print dialog of a dataset printed as a text table: the base's buttons and the choices of row
// underlining, lines per row and marked rows.
class TfRE_WydrukTab : public TfRE_Wydruk {
    Q_OBJECT

public:
    static std::unique_ptr<TfRE_WydrukTab> mCreateTab(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                      TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                                                      TAllPrinter* urzadzenie = nullptr);
    // The same with the settings kept as a user-defined print.
    static std::unique_ptr<TfRE_WydrukTab> mCreateTabDef(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                         TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                                                         TAllPrinter* urzadzenie = nullptr);

    TEventProcDrukTab OnProceduraDrukTab;
    TDrukarzTab& DrukarzTab() const { return *FdrukarzTab; }
    uint8_t ZageszczeniePozycji = 1;
    // Writes the three choices into the table printer.
    void ZapiszOpcje();

    QWidget* PRepos;
    QWidget* PPodkreslenie;
    QWidget* PIleLinii;
    QWidget* Pzazn;
    QComboBox* CBPrzerw;
    QComboBox* CBIlelinii;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;

protected:
    void Podglad() override;
    void Drukuj() override;
    void Wyslij() override;
    void Opcje() override;
    // Fills the table printer when no OnProceduraDrukTab is set; nothing in this dialog.
    virtual void ProceduraDrukTab(TDrukarzTab& DrukarzTab, bool Podglad);
    void FormActivate() override;
    void FormClose() override;
    TDrukarz* DrukarzUstawien() const override { return FdrukarzTab.get(); }

private:
    TfRE_WydrukTab(QWidget* AOwner, const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku,
                   uint8_t aZageszczeniePozycji, std::unique_ptr<TDrukarzTab> drukarz);
    void WywolajProcedureTab(bool podglad);

    std::unique_ptr<TDrukarzTab> FdrukarzTab;
};
