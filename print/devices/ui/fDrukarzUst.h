#pragma once

#include "foundation/forms/XPForm.h"
#include "print/devices/printer/AllPrinterTypes.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TAllPrinter;
class TDrukarz;
class TQEdit;
class TRadioGrupa;
class TSlownikBtn;
class TvhSpeedButton;
class TvhXPageControl;

// "Ustawienia wydruku": the print settings of a line-report printer and the state of its output device
// (kind, printer, orientation, page filter, text-printer type). "&Zamknij" and Esc store everything; the
// close box stores nothing.
class TfDrukarzUst : public TXPForm {
    Q_OBJECT

public:
    explicit TfDrukarzUst(TDrukarz& drukarz, QWidget* parent = nullptr);

    TDrukarz* Fdrukarz = nullptr;
    QString NazwaCzcionki;
    uint8_t RozmiarCzcionki = 0;

    TvhXPageControl* PageControl1 = nullptr;
    QWidget* TSPodstawowe = nullptr;
    QWidget* TSGraficzny = nullptr;
    QWidget* TSTekstowy = nullptr;
    QWidget* TSInne = nullptr;
    QFrame* PGora = nullptr;
    QComboBox* CBGdzie = nullptr;
    QCheckBox* CBPytac = nullptr;
    QComboBox* CBPrinters = nullptr;
    TvhSpeedButton* SpeedButton1 = nullptr;
    QRadioButton* RBWszystkie = nullptr;
    QRadioButton* RBWymien = nullptr;
    QLineEdit* ZakStr = nullptr;
    QLineEdit* zakkol = nullptr;
    TQEdit* MarLew = nullptr;
    TQEdit* MarGor = nullptr;
    TQEdit* MarPraw = nullptr;
    TQEdit* MarDol = nullptr;
    TRadioGrupa* RGStopka = nullptr;
    TRadioGrupa* RGOrient = nullptr;
    QLabel* LNazwa = nullptr;
    QLabel* LRozmiar = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    TRadioGrupa* RGTableSize = nullptr;
    QPushButton* BtnUstawieniaStan = nullptr;
    QComboBox* CBZag = nullptr;
    QComboBox* CBRodzTab = nullptr;
    TRadioGrupa* RGTypLit = nullptr;
    TRadioGrupa* RGIloscLinii = nullptr;
    QComboBox* CBNameDruk = nullptr;
    QPushButton* Button2 = nullptr;
    QComboBox* CBRodzStrTxt = nullptr;
    TQEdit* ESzerTekst = nullptr;
    TQEdit* EWysTekst = nullptr;
    QLineEdit* EKatalog = nullptr;
    TSlownikBtn* SlownikBtn1 = nullptr;
    QComboBox* CBPlikEmail = nullptr;
    QCheckBox* CB_FormDefNrDok = nullptr;
    QCheckBox* FontEmbed = nullptr;
    QComboBox* CMBZnak = nullptr;
    QComboBox* CBRozszerzenieArk = nullptr;
    QCheckBox* CBDrukujPolec = nullptr;
    QLabel* LPolecenie = nullptr;
    QLineEdit* EPolecenie = nullptr;
    QCheckBox* CHB_PodpiszPDF = nullptr;
    QPushButton* b_ustawieniaPDF = nullptr;
    QPushButton* BZamknij = nullptr;
    QPushButton* BPomoc = nullptr;

    // The output-kind items and the e-mail kinds by their texts; a text of neither gives rdGraficzny.
    static TRodzajDrukowania RodzajZTekstu(const QString& tekst);
    static QString TekstRodzaju(TRodzajDrukowania rodzaj);
    // The separators of CMBZnak in item order.
    static QString ZnakSeparatora(int indeks);

    // Hides the tabs "Graficzny", "Tekstowy" and "Inne" and locks the output kind and the footer position.
    void BezUstawien();
    // Loads the settings, then runs the dialog.
    int ShowModal() override;

    void FormActivate();
    void FormShow();
    void CBGdzieChange();
    void CBDrukujPolecClick();
    void CBRodzStrTxtChange();
    void ESzerTekstExit();
    void EWysTekstExit();
    void CBPrintersChange();
    void CBNameDrukChange();
    void SpeedButton1Click();
    void Button2Click();
    void Button1Click();
    void Button3Click();
    void SlownikBtn1Click();
    void BtnUstawieniaStanClick();
    void BZamknijClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildPodstawowe();
    void BuildGraficzny();
    void BuildTekstowy();
    void BuildInne();
    void WczytajTypyDrukarek();
    void PolozPGora();
    void PokazPapier(int rodzaj);
    void PokazCzcionke();
    void Zapisz();
    TAllPrinter& Urzadzenie() const;

    int FRodzajPapieru = 0;
};
