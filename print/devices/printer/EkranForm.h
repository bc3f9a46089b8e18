#pragma once

#include "foundation/forms/XPForm.h"
#include "print/devices/preview/UstawieniaPodgladu.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QRubberBand;
class QScrollBar;
class QToolButton;
class IPodgladFormularza;
class TABSPreviewCanvas;
class TEditCanvas;
class TEkranForm;

// Draws page aNrStr, column aNrKol on aCanvas (nil: print that page).
using TDrukStr = std::function<void(int aNrStr, int aNrKol, QPainter* aCanvas)>;

// One white page on the page area: its frame, the printable area it paints, the current-page shadows
// and the zoom rectangle dragged over it. Up to zoom 150 the page is painted from a cached image.
class TPanelKartka : public QWidget {
    Q_OBJECT
public:
    TPanelKartka(TEkranForm* aForm, QWidget* aParent);
    ~TPanelKartka() override;

    int NrStrony() const { return fNrStrony; }
    int NrKolumny() const { return fNrKolumny; }
    void UstawStrone(int aNrStr, int aNrKol);
    void SetStronaWidoczna(bool aVisible);
    void Rozmiar();
    void Pozycja();
    void Oznacz(bool aAktualna);
    bool MaBitmape() const { return fNarysowanoBitmape && !Bitmap.isNull(); }
    QWidget* PaintBox() const { return fPaintBox; }

private:
    friend class TPaintBoxStrony;
    void RysujStrone(QPainter& aPainter);
    void MouseDown(QPoint aPoint);
    void MouseMove(QPoint aPoint);
    void MouseUp(QPoint aPoint);
    void paintEvent(QPaintEvent* aEvent) override;
    bool event(QEvent* aEvent) override;

    TEkranForm* fForm;
    QWidget* fPaintBox;
    QWidget* fCienPion;
    QWidget* fCienPoziom;
    QRubberBand* fRamkaZoom = nullptr;
    TUstawieniaPodgladu pgUst;
    QImage Bitmap;
    bool fNarysowanoBitmape = false;
    bool fStronaWidoczna = false;
    bool fAktualna = false;
    int fNrStrony = -100;
    int fNrKolumny = -100;
    QPoint Start;
    QPoint Pop;
    bool TrwaPowiekszanie = false;
};

// The print preview, "Podgląd wydruku": pages as panels on a grey area, zoom 25..500 %, scrolling, the
// current page, zoom by dragging, printing and the tax-form actions. Both the line-report device and the
// print engine's preview canvases drive it.
class TEkranForm : public TXPForm {
    Q_OBJECT

public:
    explicit TEkranForm(QWidget* owner = nullptr);
    ~TEkranForm() override;

    // The line-report device's drawing surface: one page image at the window's resolution.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    double PikseleNaMM() const { return FPixelsPerInch / 25.4 * Ust.Skala / 100.0; }
    void UstawStroneMM(double szerMM, double wysMM);
    QImage& PaintBox() { return FStrona; }
    QFont& PaintBoxFont() { return FFont; }
    const QColor& PaintBoxFontColor() const { return FKolorFontu; }
    void SetPaintBoxFontColor(const QColor& value) { FKolorFontu = value; }
    int FontPixelsPerInch() const { return FFontPixelsPerInch; }
    void UpdateFontResolution();
    void UstawStrone(int iloscStr, int iloscKol, int aktStr, int aktKol) { SetIloscStron(iloscStr, iloscKol, aktKol, aktStr); }
    int IloscStron() const { return Ust.iloscStr; }
    int AktStr() const { return Ust.AktStr; }
    void SetWasPrintedOnPodglad(bool value) { FWasPrintedOnPodglad = value; }
    bool WasPrintedOnPodglad() const { return FWasPrintedOnPodglad; }

    // Zoom.
    int Skala() const { return Ust.Skala; }
    void SetSkala(int value) { Ust.Skala = value; }
    int PopSkala() const { return Ust.PopSkala; }
    void SetPopSkala(int value) { Ust.PopSkala = value; }
    int MinSkala() const { return fMinSkala; }
    int MaxSkala() const { return fMaxSkala; }
    void UstawSkale(int aSkala, bool aNoRepaint);
    void Powieksz();
    void Pomniejsz();
    void SkalaSzerokosciStrony();
    void SkalaWysokosciStrony();
    void SkalaDwochStron();

    // Producers.
    void SetIloscStron(int aIloscStr, int aIloscKol, int aAktKol, int aAktStr);
    void SetonPaintDruk(const TDrukStr& value) { fonPaintDruk = value; }
    void SetonPrintDruk(const TDrukStr& value) { fonPrintDruk = value; }
    std::function<void()> fonPrintAll;
    // Mails all pages; the line-report printer's, offered by the send-by-mail action when no print job
    // drives the window.
    std::function<void()> fonEmailAll;
    // Optional: offered in the menu while printing is allowed.
    TNotifyEvent fonPrintSettings;
    // Run after every zoom change when no print job drives the window: the device recomputes its font.
    std::function<void()> fonZmianaSkali;
    // Run before every page paint: the output device's next text selects its font again.
    std::function<void()> fonRysowanieStrony;
    // The output device's printer font scale; 1 without a device.
    std::function<double()> fonSkalaCzcionki;
    void SetEnablePrint(bool value) { FEnablePrint = value; }
    void SetPreviewCanvas(TABSPreviewCanvas* value) { fPreviewCanvas = value; }
    TABSPreviewCanvas* PreviewCanvas() const { return fPreviewCanvas; }
    void SetEditCanvas(TEditCanvas* value) { fEditCanvas = value; }
    void SetDPI(int aDPI);
    void UstawRozmiarKartki();
    void MarginesNaPodgladzie(bool aVisible);
    void UpdateFont();
    int PokaZEkran();
    void ObslugaKlawiszy(int aKey);
    void CzyscKartke() {}
    void UstawKontrolkiWydruku();
    void UstawAktualnaStrone(int aNrStr, int aNrKol);
    void PowiekszObszar(const TPanelKartka* aPanel, QPoint aStart, QPoint aKoniec);

    // Read by the panels and tests.
    const TUstawieniaPodgladu& Ustawienia() const { return Ust; }
    const std::vector<TPanelKartka*>& Panele() const { return fListaStron; }
    TPanelKartka* GetStr(int aNrStr, int aNrKol) const;
    int GetMaxPageHeight() const;
    int GetMaxPageWidth() const;
    QScrollBar* ScrollPionowy() const { return fScrollPionowy; }
    QScrollBar* ScrollPoziomy() const { return fScrollPoziomy; }
    QComboBox* vhSkala() const { return fSkalaBox; }
    QLabel* LNrStrony() const { return fLNrStrony; }
    QAction* Akcja(const QString& aName) const;
    // Renders one page through the producer; a failing producer is reported once and leaves it blank.
    void RenderujStrone(QPainter& aPainter, int aNrStr, int aNrKol);

protected:
    virtual void UstawKontrolki() {}
    virtual void DrukujWszystko();
    virtual void PrzygotujStrony() {}
    virtual bool KlawiszEdycyjny(int aKey) const;
    void UstawZakresSkali(int aMin, int aMax);
    void PrzydzielStrony();
    void WszystkieStrony(bool aValue) { fEdycja = aValue; }
    TEditCanvas* fEditCanvas = nullptr;

    void keyPressEvent(QKeyEvent* aEvent) override;
    void wheelEvent(QWheelEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    void showEvent(QShowEvent* aEvent) override;
    void done(int aResult) override;
    bool eventFilter(QObject* aObject, QEvent* aEvent) override;

private:
    friend class TPanelKartka;
    void Lock();
    void Unlock();
    // Runs an action's effect; an exception is reported instead of leaving the event handler.
    void Wykonaj(const std::function<void()>& aEfekt);
    QAction* NowaAkcja(const QString& aName, const QString& aCaption, bool aShown);
    void ZbudujPasek();
    void UstawTytul();
    void UstawNawigacje();
    void UstawAkcjeDrukowania();
    void UstawSuwaki();
    void RozmiescStrony();
    void UstalWidoczneStrony();
    void PozycjonujPanele();
    void OdmalujPanele();
    void PrzesunStrone(int aKierunek);
    void PrzesunSuwak(QScrollBar* aBar, int aKrok);
    void ZastosujTekstSkali();
    void OdswiezKontrolkiFormularza();
    // The additional-printouts action shows when the job fills its menu.
    void UstawWydrukiDodatkowe();
    void UlozPolaFormularza();
    // Tax-form pages of the other orientation and their stored horizontal shift.
    bool ZmianaOrientacji(int aNrStr) const;
    int PrzesuniecieStrony(int aNrStr) const;
    IPodgladFormularza* Formularz() const;

    TUstawieniaPodgladu Ust;
    int fDPI = 96;
    int fMinSkala = 25;
    int fMaxSkala = 500;
    int fLockCount = 0;
    // The zoom at which the scroll offsets are expressed.
    int fSkalaPrzesuniec = 100;
    bool fJuzPokazuje = false;
    bool fEdycja = false;
    bool fNoChange = false;
    bool FEnablePrint = true;
    bool FWasPrintedOnPodglad = false;
    bool fZgloszonoBlad = false;
    TDrukStr fonPaintDruk;
    TDrukStr fonPrintDruk;
    TABSPreviewCanvas* fPreviewCanvas = nullptr;
    std::vector<TPanelKartka*> fListaStron;

    QWidget* fPGora;
    QWidget* fPanelClient;
    QScrollBar* fScrollPionowy;
    QScrollBar* fScrollPoziomy;
    QWidget* fScrollGap;
    QWidget* fPDolny;
    QLabel* fLNrStrony;
    QComboBox* fSkalaBox;
    QLineEdit* fEditFocus;
    QMenu* fMenuWydruk;

    int FPixelsPerInch = 96;
    QImage FStrona;
    QFont FFont;
    QColor FKolorFontu = Qt::black;
    int FFontPixelsPerInch = 96;
};

// The edit-state variant: every page laid out at once with its edit controls, zoom 75..200 %.
class TEkranEditForm : public TEkranForm {
    Q_OBJECT
public:
    explicit TEkranEditForm(QWidget* owner = nullptr);

protected:
    void UstawKontrolki() override;
    void PrzygotujStrony() override;
    bool KlawiszEdycyjny(int aKey) const override;
};
