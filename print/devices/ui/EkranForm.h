#pragma once

#include "foundation/forms/XPForm.h"
#include "print/devices/preview/UstawieniaPodgladu.h"
#include "print/devices/printer/PodgladDrukarki.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QRubberBand;
class QScrollBar;
class QToolButton;
class IPodgladFormularza;
class TABSPreviewCanvas;
class TEditCanvas;
class TEkranForm;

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
class TEkranForm : public TXPForm, public TPodgladDrukarki {
    Q_OBJECT

public:
    explicit TEkranForm(QWidget* owner = nullptr);
    ~TEkranForm() override;

    TEkranForm* Okno() override { return this; }
    // The line-report device's drawing surface: one page image at the window's resolution.
    TStronaPodgladu& Strona() override { return FStrona; }
    int PixelsPerInch() const { return FStrona.PixelsPerInch(); }
    void SetPixelsPerInch(int value) { FStrona.SetPixelsPerInch(value); }
    double PikseleNaMM() const override { return FStrona.PixelsPerInch() / 25.4 * Ust.Skala / 100.0; }
    void UstawStroneMM(const Tpapier& aPapier) override;
    QImage& PaintBox() { return FStrona.PaintBox(); }
    QFont& PaintBoxFont() { return FStrona.PaintBoxFont(); }
    const QColor& PaintBoxFontColor() const { return FStrona.PaintBoxFontColor(); }
    void SetPaintBoxFontColor(const QColor& value) { FStrona.SetPaintBoxFontColor(value); }
    int FontPixelsPerInch() const { return FStrona.FontPixelsPerInch(); }
    void UpdateFontResolution() { FStrona.UpdateFontResolution(); }
    void UstawStrone(int iloscStr, int iloscKol, int aktStr, int aktKol) override
    {
        SetIloscStron(iloscStr, iloscKol, aktKol, aktStr);
    }
    int IloscStron() const { return Ust.iloscStr; }
    int AktStr() const { return Ust.AktStr; }
    void SetWasPrintedOnPodglad(bool value) override { FWasPrintedOnPodglad = value; }
    bool WasPrintedOnPodglad() const override { return FWasPrintedOnPodglad; }

    // Zoom.
    int Skala() const override { return Ust.Skala; }
    void SetSkala(int value) override { Ust.Skala = value; }
    int PopSkala() const { return Ust.PopSkala; }
    void SetPopSkala(int value) override { Ust.PopSkala = value; }
    int MinSkala() const { return fMinSkala; }
    int MaxSkala() const { return fMaxSkala; }
    void UstawSkale(int aSkala, bool aNoRepaint) override;
    void Powieksz();
    void Pomniejsz();
    // Fitted zooms; the fit is kept while the page area changes size, until the zoom is set otherwise.
    void SkalaSzerokosciStrony() { Dopasuj(TDopasowanie::Szerokosc); }
    void SkalaWysokosciStrony() { Dopasuj(TDopasowanie::CalaStrona); }
    void SkalaDwochStron() { Dopasuj(TDopasowanie::DwieStrony); }

    // Producers.
    void SetIloscStron(int aIloscStr, int aIloscKol, int aAktKol, int aAktStr);
    void SetonPaintDruk(const TDrukStr& value) override { fonPaintDruk = value; }
    void SetonPrintDruk(const TDrukStr& value) override { fonPrintDruk = value; }
    // Optional: offered in the menu while printing is allowed.
    TNotifyEvent fonPrintSettings;
    void SetEnablePrint(bool value) override { FEnablePrint = value; }
    void SetPreviewCanvas(TABSPreviewCanvas* value) { fPreviewCanvas = value; }
    TABSPreviewCanvas* PreviewCanvas() const { return fPreviewCanvas; }
    void SetEditCanvas(TEditCanvas* value) { fEditCanvas = value; }
    void SetDPI(int aDPI);
    void UstawRozmiarKartki();
    void MarginesNaPodgladzie(bool aVisible);
    void UpdateFont();
    int PokaZEkran() override;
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
    enum class TDopasowanie { Brak, Szerokosc, CalaStrona, DwieStrony };
    void Dopasuj(TDopasowanie aRodzaj);
    // The zooms at which the page's width, its whole page or two pages side by side fit the page area.
    int SkalaSzerokosci() const;
    int SkalaCalejStrony() const;
    int SkalaDwochStronObok() const;
    // Pixels of a paper length at zoom 100, the page frame included.
    double PikseleStrony(const Currency& aMM) const;
    void Lock();
    void Unlock();
    // Runs an action's effect; an exception is reported instead of leaving the event handler.
    void Wykonaj(const std::function<void()>& aEfekt);
    // One action of the window: its name, caption, whether it shows from the start and what it does.
    struct TAkcjaPodgladu {
        const char* Nazwa;
        const char* Opis;
        bool Widoczna;
        void (*Efekt)(TEkranForm&);
        const char* Podpowiedz = nullptr;
        bool Zaznaczana = false;
    };
    // The tax-form buttons and the tax-form options shown as check boxes.
    static const TAkcjaPodgladu AkcjeFormularza[8];
    static const TAkcjaPodgladu OpcjeFormularza[4];
    QAction* NowaAkcja(const QString& aName, const QString& aCaption, bool aShown);
    // The menu, the actions, the toolbar's buttons in their groups, the zoom box and the tax-form fields.
    void ZbudujPasek();
    void ZbudujMenu();
    void ZbudujAkcje();
    QAction* DodajAkcje(const TAkcjaPodgladu& aOpis);
    QToolButton* DodajPrzycisk(QAction* aAkcja, int& aX);
    void DodajSkale(int& aX);
    void DodajPolaFormularza(int& aX);
    void WypelnijMenuWydruk();
    // Every panel takes its page again, after a tax-form option changed what the pages show.
    void OdswiezStrony();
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
    TDopasowanie fDopasowanie = TDopasowanie::Brak;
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
    QWidget* fEditFocus;
    QMenuBar* fMenuBar;
    QMenu* fMenuWydruk;

    TStronaPodgladu FStrona;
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
