#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>

class QLabel;
class QPainter;

// The preview window of the multi-output printer, "Podgląd wydruku": a paint box holding the page being
// drawn, its resolution and modal showing. The page image is painted in the window's resolution.
class TEkranForm : public QDialog {
    Q_OBJECT

public:
    explicit TEkranForm(QWidget* owner = nullptr);

    // Dots per inch of the paint box (96 for the screen, 72 while PDF text is measured).
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    // Zoom in percent.
    int Skala() const { return FSkala; }
    void SetSkala(int value) { FSkala = value; }
    // Pixels per millimetre at the zoom.
    double PikseleNaMM() const { return FPixelsPerInch / 25.4 * FSkala / 100.0; }
    // The page, sized in paint-box pixels for a page of that many millimetres and cleared to white.
    void UstawStroneMM(double szerMM, double wysMM);
    QImage& PaintBox() { return FStrona; }
    // The paint box's font, its colour and the resolution its point sizes are drawn at.
    QFont& PaintBoxFont() { return FFont; }
    const QColor& PaintBoxFontColor() const { return FKolorFontu; }
    void SetPaintBoxFontColor(const QColor& value) { FKolorFontu = value; }
    int FontPixelsPerInch() const { return FFontPixelsPerInch; }
    void UpdateFontResolution() { FFontPixelsPerInch = FPixelsPerInch; }
    void UstawStrone(int iloscStr, int iloscKol, int aktStr, int aktKol);
    int IloscStron() const { return FIloscStron; }
    int AktStr() const { return FAktStr; }
    void SetWasPrintedOnPodglad(bool value) { FWasPrintedOnPodglad = value; }
    bool WasPrintedOnPodglad() const { return FWasPrintedOnPodglad; }
    int ShowModal();

private:
    int FPixelsPerInch = 96;
    int FSkala = 100;
    int FIloscStron = 0;
    int FIloscKolumn = 0;
    int FAktStr = 0;
    int FAktKol = 0;
    bool FWasPrintedOnPodglad = false;
    QImage FStrona;
    QFont FFont;
    QColor FKolorFontu = Qt::black;
    int FFontPixelsPerInch = 96;
    QLabel* FObraz;
};
