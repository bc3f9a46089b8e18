#pragma once

#include "print/tables/RE_Wydruk.h"
#include "windows/forms/csEZForm.h"

#include <memory>

class QComboBox;
class QEvent;
class QLabel;
class QRadioButton;
class QWidget;
class TvhBitBtn;

// The print dialog "Wydruk" of a line report: preview, print, send, the print settings and closing of the
// print it shows.
class TfRE_Wydruk : public TcsEZForm {
    Q_OBJECT

public:
    // The dialog with a print of its own (see TRE_Wydruk::mCreate).
    static std::unique_ptr<TfRE_Wydruk> mCreate(QWidget* AOwner, const QString& aTytul, int aNrUstawien,
                                                const TKlasaPropSavera& aPropSaverClass = {},
                                                TAllPrinter* urzadzenie = nullptr);
    // The dialog showing a print its caller keeps.
    TfRE_Wydruk(QWidget* AOwner, TRE_Wydruk& aWydruk);
    ~TfRE_Wydruk() override;

    TRE_Wydruk& Wydruk() const { return FWydruk; }

    QWidget* PEdycja;
    QLabel* ImagePrint;
    QLabel* LTytul;
    TvhBitBtn* BBpod;
    TvhBitBtn* BBDruk;
    TvhBitBtn* BBPomoc;
    TvhBitBtn* BBopcje;
    TvhBitBtn* BBanuluj;

protected:
    // The dialog owning its print.
    TfRE_Wydruk(QWidget* AOwner, std::unique_ptr<TRE_Wydruk> aWydruk);
    virtual void FormActivate();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Esc closes as "&Zamknij" does.
    void reject() override;

private:
    std::unique_ptr<TRE_Wydruk> FWlasny;
    TRE_Wydruk& FWydruk;
};

// The print dialog of a dataset printed as a text table: the base's buttons and the choices of row
// underlining, lines per row and marked rows of the table print it shows.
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
    TfRE_WydrukTab(QWidget* AOwner, TRE_WydrukTab& aWydruk);

    TRE_WydrukTab& WydrukTab() const { return FWydrukTab; }

    QWidget* PRepos;
    QWidget* PPodkreslenie;
    QWidget* PIleLinii;
    QWidget* Pzazn;
    QComboBox* CBPrzerw;
    QComboBox* CBIlelinii;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;

protected:
    void FormActivate() override;

private:
    TfRE_WydrukTab(QWidget* AOwner, std::unique_ptr<TRE_WydrukTab> aWydruk);
    void Zbuduj();

    TRE_WydrukTab& FWydrukTab;
};
