/*
 * Lets a QPainter draw into a TRtfWriter. The device answers Qt's questions about size and
 * resolution and hands out one engine, which receives the drawing calls. The engine keeps the
 * latest transform and pen from updateState, maps each point through Mm into millimetres and calls
 * the writer's text, line, rectangle or picture method. The writer is held by reference and must
 * outlive the device.
 */
#include "platform/writers/RtfPaintDevice.h"

#include "platform/writers/RtfWriter.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <climits>
#include <cmath>

// Turns painter primitives into the writer's shapes, in millimetres of the page.
class TRtfPaintEngine : public QPaintEngine {
public:
    // With these two features declared, QPainter passes coordinates untransformed and the engine
    // applies the transform itself, in Mm.
    TRtfPaintEngine(TRtfWriter& writer, double pikseleNaMmX, double pikseleNaMmY)
        : QPaintEngine(PrimitiveTransform | PixmapTransform), FWriter(writer), FPikseleNaMmX(pikseleNaMmX),
          FPikseleNaMmY(pikseleNaMmY)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& stan) override
    {
        // A state object carries changes, so only the parts flagged dirty are taken over and the
        // rest keep their last values.
        if (stan.state() & DirtyTransform)
            FTransform = stan.transform();
        if (stan.state() & DirtyPen)
            FPioro = stan.pen();
    }

    void drawLines(const QLineF* linie, int ile) override
    {
        if (FPioro.style() == Qt::NoPen)
            return;
        for (int i = 0; i < ile; ++i)
            Linia(linie[i].p1(), linie[i].p2());
    }

    void drawRects(const QRectF* prostokaty, int ile) override
    {
        for (int i = 0; i < ile; ++i) {
            // The writer's rectangles are upright, so a rotated or sheared one is drawn as
            // separate edges.
            if (FTransform.isRotating()) {
                const QPolygonF wielokat(prostokaty[i]);
                drawPolygon(wielokat.constData(), int(wielokat.size()), OddEvenMode);
                continue;
            }
            const QPointF a = Mm(prostokaty[i].topLeft());
            const QPointF b = Mm(prostokaty[i].bottomRight());
            FWriter.Prostokat(a.x(), a.y(), b.x(), b.y());
        }
    }

    void drawPolygon(const QPointF* punkty, int ile, PolygonDrawMode tryb) override
    {
        if (FPioro.style() == Qt::NoPen || ile < 2)
            return;
        for (int i = 1; i < ile; ++i)
            Linia(punkty[i - 1], punkty[i]);
        // A triangle of 3 points gets two edges from the loop and the third here. Two points are
        // not closed, as that would draw the same line again.
        if (tryb != PolylineMode && ile > 2)
            Linia(punkty[ile - 1], punkty[0]);
    }

    void drawPath(const QPainterPath& sciezka) override
    {
        // Curves arrive flattened into short segments. PolylineMode keeps open subpaths open; a
        // closed one already ends with its starting point.
        for (const QPolygonF& wielokat : sciezka.toSubpathPolygons())
            drawPolygon(wielokat.constData(), int(wielokat.size()), PolylineMode);
    }

    void drawPixmap(const QRectF& r, const QPixmap& obraz, const QRectF& zrodlo) override
    {
        // Only the source part is cut out here; scaling to the target is left to the size given to
        // the writer.
        Obraz(r, obraz.toImage().copy(zrodlo.toAlignedRect()));
    }

    void drawImage(const QRectF& r, const QImage& obraz, const QRectF& zrodlo, Qt::ImageConversionFlags) override
    {
        Obraz(r, obraz.copy(zrodlo.toAlignedRect()));
    }

    void drawTextItem(const QPointF& punkt, const QTextItem& element) override
    {
        const QFont font = element.font();
        // The point is on the base line; the document places a text by its top.
        const QFontMetricsF miary(font, paintDevice());
        const QPointF gora = Mm(punkt - QPointF(0, miary.ascent()));
        // A copy, while f below refers to the writer's own font, so the caller's settings can be
        // put back after the text.
        const TRtfWriter::TFont poprzedni = FWriter.Font();
        TRtfWriter::TFont& f = FWriter.Font();
        f.Nazwa = font.family();
        // A font set in pixels has no positive point size, so it is worked out from the vertical
        // resolution: 20 pixels at 4 per millimetre are 20 * 72 / 101.6 = 14.17, rounded to 14.
        f.Rozmiar = int(std::lround(font.pointSizeF() > 0 ? font.pointSizeF()
                                                          : font.pixelSize() * 72.0 / (FPikseleNaMmY * 25.4)));
        f.Pogrubiona = font.bold();
        f.Pochylona = font.italic();
        f.Podkreslona = font.underline();
        f.Kolor = FPioro.color();
        FWriter.Tekst(gora.x(), gora.y(), element.text());
        f = poprzedni;
    }

private:
    QPointF Mm(const QPointF& punkt) const
    {
        // The transform comes first, as the result is in device pixels: (80, 40) scaled by 2 at 8
        // pixels per millimetre lands at (20, 10).
        const QPointF p = FTransform.map(punkt);
        return {p.x() / FPikseleNaMmX, p.y() / FPikseleNaMmY};
    }

    void Linia(const QPointF& a, const QPointF& b)
    {
        const QPointF p = Mm(a);
        const QPointF q = Mm(b);
        FWriter.Linia(p.x(), p.y(), q.x(), q.y());
    }

    void Obraz(const QRectF& r, const QImage& obraz)
    {
        // A mirroring transform swaps the corners; normalizing keeps the width and height from
        // being negative.
        const QRectF w = QRectF(Mm(r.topLeft()), Mm(r.bottomRight())).normalized();
        FWriter.Obraz(obraz, w.x(), w.y(), w.width(), w.height());
    }

    TRtfWriter& FWriter;
    double FPikseleNaMmX;
    double FPikseleNaMmY;
    QTransform FTransform;
    QPen FPioro;
};

TRtfPaintDevice::TRtfPaintDevice(TRtfWriter& writer, double szerMM, double wysMM, double pikseleNaMmX, double pikseleNaMmY)
    : FSzerMM(szerMM), FWysMM(wysMM), FPikseleNaMmX(pikseleNaMmX), FPikseleNaMmY(pikseleNaMmY),
      FSilnik(std::make_unique<TRtfPaintEngine>(writer, pikseleNaMmX, pikseleNaMmY))
{
}

TRtfPaintDevice::~TRtfPaintDevice() = default;

QPaintEngine* TRtfPaintDevice::paintEngine() const { return FSilnik.get(); }

// Sizes and resolutions derive from the same two factors the engine divides by, so layout and
// output agree: 200 mm at 4 pixels per millimetre are 800 pixels at 101.6, reported as 102, dots
// per inch.
int TRtfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return int(std::lround(FSzerMM * FPikseleNaMmX));
    case PdmHeight: return int(std::lround(FWysMM * FPikseleNaMmY));
    case PdmWidthMM: return int(std::lround(FSzerMM));
    case PdmHeightMM: return int(std::lround(FWysMM));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX: return int(std::lround(FPikseleNaMmX * 25.4));
    case PdmDpiY:
    case PdmPhysicalDpiY: return int(std::lround(FPikseleNaMmY * 25.4));
    case PdmDevicePixelRatio: return 1;
    // Qt divides this value by the same scale, which gives a ratio of 1.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
