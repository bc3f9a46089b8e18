#pragma once

#include "print/devices/printer/AllPrinterTypes.h"
#include "print/devices/printer/StronaPodgladu.h"

#include <functional>
#include <memory>

class QPainter;
class TEkranForm;

// Draws page aNrStr, column aNrKol on aCanvas (nil: print that page).
using TDrukStr = std::function<void(int aNrStr, int aNrKol, QPainter* aCanvas)>;

// The print preview as the multi-output printer and its callers drive it: the page it draws on, the
// zoom, the pages to show and what the window's print and mail actions run.
class TPodgladDrukarki {
public:
    virtual ~TPodgladDrukarki() = default;

    // The window itself, for the code that shows or closes it.
    virtual TEkranForm* Okno() = 0;
    virtual TStronaPodgladu& Strona() = 0;
    virtual double PikseleNaMM() const = 0;
    // A new page of the device's paper: the page image covers its printable area, which the window places
    // on the whole sheet at the physical margins.
    virtual void UstawStroneMM(const Tpapier& aPapier) = 0;
    virtual void UstawStrone(int iloscStr, int iloscKol, int aktStr, int aktKol) = 0;
    virtual int Skala() const = 0;
    virtual void SetSkala(int value) = 0;
    virtual void SetPopSkala(int value) = 0;
    virtual void UstawSkale(int aSkala, bool aNoRepaint) = 0;
    virtual void SetWasPrintedOnPodglad(bool value) = 0;
    virtual bool WasPrintedOnPodglad() const = 0;
    virtual void SetEnablePrint(bool value) = 0;
    virtual void SetonPaintDruk(const TDrukStr& value) = 0;
    virtual void SetonPrintDruk(const TDrukStr& value) = 0;
    // Shows the window until the user closes it.
    virtual int PokaZEkran() = 0;

    std::function<void()> fonPrintAll;
    // Mails all pages; the line-report printer's, offered by the send-by-mail action when no print job
    // drives the window.
    std::function<void()> fonEmailAll;
    // Run after every zoom change when no print job drives the window: the device recomputes its font.
    std::function<void()> fonZmianaSkali;
    // Run before every page paint: the output device's next text selects its font again.
    std::function<void()> fonRysowanieStrony;
    // The output device's printer font scale; 1 without a device.
    std::function<double()> fonSkalaCzcionki;
};

// The preview of a program without the devices' windows: the screen kinds measure and draw on its page
// at zoom 100, and showing it is refused.
class TPodgladBezOkna : public TPodgladDrukarki {
public:
    TEkranForm* Okno() override { return nullptr; }
    TStronaPodgladu& Strona() override { return FStrona; }
    double PikseleNaMM() const override { return FStrona.PixelsPerInch() / 25.4 * FSkala / 100.0; }
    void UstawStroneMM(const Tpapier& aPapier) override;
    void UstawStrone(int, int, int, int) override {}
    int Skala() const override { return FSkala; }
    void SetSkala(int value) override { FSkala = value; }
    void SetPopSkala(int) override {}
    void UstawSkale(int aSkala, bool) override { FSkala = aSkala; }
    void SetWasPrintedOnPodglad(bool value) override { FWasPrintedOnPodglad = value; }
    bool WasPrintedOnPodglad() const override { return FWasPrintedOnPodglad; }
    void SetEnablePrint(bool) override {}
    void SetonPaintDruk(const TDrukStr&) override {}
    void SetonPrintDruk(const TDrukStr&) override {}
    int PokaZEkran() override;

private:
    TStronaPodgladu FStrona;
    int FSkala = 100;
    bool FWasPrintedOnPodglad = false;
};

// Makes the preview window of the multi-output printer. Filled by the devices' windows; without them the
// printer uses a TPodgladBezOkna.
using TTworzPodgladDrukarki = std::function<std::unique_ptr<TPodgladDrukarki>()>;
extern TTworzPodgladDrukarki TworzPodgladDrukarkiHook;
