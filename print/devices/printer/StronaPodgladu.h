#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

// One page image the multi-output printer draws on, with the font its text starts with. The preview
// window shows one; the PDF and RTF kinds keep one of their own for the callers that draw on a canvas.
// Fonts given in points on the image take the font resolution.
class TStronaPodgladu {
public:
    TStronaPodgladu();

    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    int FontPixelsPerInch() const { return FFontPixelsPerInch; }
    // The fonts take the page's own resolution again.
    void UpdateFontResolution();
    // The fonts take the given resolution (a zoomed preview).
    void SetFontPixelsPerInch(int value);
    // A new white page of the given size in pixels.
    void NowaStrona(QSize aRozmiar);

    QImage& PaintBox() { return FStrona; }
    QFont& PaintBoxFont() { return FFont; }
    const QColor& PaintBoxFontColor() const { return FKolorFontu; }
    void SetPaintBoxFontColor(const QColor& value) { FKolorFontu = value; }

private:
    void UstawRozdzielczosc(int aDPI);

    int FPixelsPerInch = 96;
    int FFontPixelsPerInch = 96;
    QImage FStrona;
    QFont FFont;
    QColor FKolorFontu = Qt::black;
};
