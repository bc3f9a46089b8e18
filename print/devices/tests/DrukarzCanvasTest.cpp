/*
 * Checks that text and lines drawn through the canvas land on the expected pixels of a 300-dpi
 * page. The page fixture pairs an in-memory image with a painter and the canvas under test; a test
 * draws, ends the painter and then reads the pixels. Expected results come from counted ink or
 * from a second page painted by hand with plain QPainter calls. The last test turns to the
 * measuring canvas, which is given a resolution instead of a page.
 */
#include "print/devices/canvas/DrukarzBuforCanvas.h"
#include "print/devices/canvas/DrukarzPrintCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace drukarzcanvastest {

TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

constexpr int Dpi = 300;
constexpr double MetryNaCalTestu = 0.0254;

// A white 300-dpi page the canvas draws on.
struct TStrona {
    TStrona() : Obraz(1200, 400, QImage::Format_RGB32)
    {
        // Qt keeps the resolution in whole dots per metre: 300 / 0.0254 = 11811.02, and the added
        // 0.5 makes the cut to int round to 11811. Fonts sized in points are measured by this
        // value, so it is set before the painter opens on the image.
        Obraz.setDotsPerMeterX(int(Dpi / MetryNaCalTestu + 0.5));
        Obraz.setDotsPerMeterY(int(Dpi / MetryNaCalTestu + 0.5));
        Obraz.fill(Qt::white);
        Malarz = std::make_unique<QPainter>(&Obraz);
        Canvas.SetCanvas(Malarz.get());
        Canvas.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0, 0);
    }
    // The first and the last column holding ink, -1 when none.
    std::pair<int, int> Tusz()
    {
        // Ending the painter closes the page for good: nothing can be drawn afterwards, and
        // Szerokosc has to be called earlier because it reads the font from the active painter.
        Malarz->end();
        int pierwsza = -1;
        int ostatnia = -1;
        for (int x = 0; x < Obraz.width(); ++x)
            for (int y = 0; y < Obraz.height(); ++y)
                if (qGray(Obraz.pixel(x, y)) < 128) {
                    if (pierwsza < 0)
                        pierwsza = x;
                    // Columns are scanned from left to right, so the latest hit is the last inked
                    // column; one dark pixel settles a column and the break skips the rest of it.
                    ostatnia = x;
                    break;
                }
        return {pierwsza, ostatnia};
    }
    void Zapisz(const QString& nazwa)
    {
        // Tusz may already have ended the painter, as in the fitting test, so a second end is
        // avoided.
        if (Malarz->isActive())
            Malarz->end();
        Obraz.save(QDir(QCoreApplication::applicationDirPath()).filePath(nazwa));
    }
    // The text's width in pixels as a length.
    TPrintLength Szerokosc(const QString& tekst, int dodatek)
    {
        // The extra pixels are added before the conversion to millimetres, so the box differs by
        // whole pixels: 100 px gives 100 * 25.4 / 300 = 8.4667 mm.
        const int piksele = QFontMetrics(Malarz->font(), &Obraz).horizontalAdvance(tekst) + dodatek;
        return TPrintLength::FromDouble(piksele * 25.4 / Dpi);
    }

    QImage Obraz;
    // Declared after the image so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    std::unique_ptr<QPainter> Malarz;
    TPrintCanvas Canvas;
};

TEST(DrukarzCanvas, TextIsFittedToItsBoxByWholePixels)
{
    // The last inked column moves by the pixels the box adds or takes.
    const struct {
        QString text;
        int extra;
    } cases[] = {{QStringLiteral("Ala kot"), 3},   {QStringLiteral("Ala ma kota"), 5}, {QStringLiteral("abc"), 2},
                 {QStringLiteral("abcdef"), 1},    {QStringLiteral("Ala ma kota"), -2}, {QStringLiteral("abcdef"), -3}};
    for (const auto& c : cases) {
        // Each drawing gets its own page, since Tusz ends the painter. The plain page uses the
        // text's natural width and serves as the reference for the fitted one.
        TStrona zwykla;
        zwykla.Canvas.TextOut(Mm(1), Mm(1), zwykla.Szerokosc(c.text, 0), c.text);
        const auto [start, koniec] = zwykla.Tusz();
        TStrona dopasowana;
        dopasowana.Canvas.TextOut(Mm(1), Mm(1), dopasowana.Szerokosc(c.text, c.extra), c.text);
        const auto [startD, koniecD] = dopasowana.Tusz();
        EXPECT_EQ(startD, start) << c.text.toStdString() << " " << c.extra;
        EXPECT_EQ(koniecD - koniec, c.extra) << c.text.toStdString() << " " << c.extra;
        if (c.text == u"Ala kot" && c.extra == 3)
            dopasowana.Zapisz(QStringLiteral("drukarz-canvas-text.png"));
    }
}

TEST(DrukarzCanvas, TheSecondWordMovesAndTheFirstStays)
{
    TStrona dwa;
    dwa.Canvas.TextOut(Mm(1), Mm(1), dwa.Szerokosc(QStringLiteral("Ala kot"), 3), QStringLiteral("Ala kot"));
    dwa.Malarz->end();
    // The same page painted by hand: the first word with its space, then the second word 3 pixels on.
    TStrona reka;
    const QFontMetrics metryka(reka.Malarz->font(), &reka.Obraz);
    // 1 mm is 11.81 px, which rounds to 12.
    const int x = int(std::nearbyint(Mm(1).ToDouble() * Dpi / 25.4));
    // The box starts 1 mm from the left and 1 mm from the top, so x also serves as the top;
    // drawText wants the baseline, hence the ascent.
    const int y = x + metryka.ascent();
    reka.Malarz->drawText(x, y, QStringLiteral("Ala "));
    reka.Malarz->drawText(x + metryka.horizontalAdvance(QStringLiteral("Ala ")) + 3, y, QStringLiteral("kot"));
    reka.Malarz->end();
    EXPECT_TRUE(dwa.Obraz == reka.Obraz);
}

// Draws pieces of text by hand, each at the start pixel plus its offset, as the canvas should.
void RysujRecznie(TStrona& aStrona, const QList<std::pair<QString, int>>& aKawalki)
{
    const QFontMetrics metryka(aStrona.Malarz->font(), &aStrona.Obraz);
    const int x = int(std::nearbyint(Mm(1).ToDouble() * Dpi / 25.4));
    for (const auto& [tekst, przesuniecie] : aKawalki)
        aStrona.Malarz->drawText(x + przesuniecie, x + metryka.ascent(), tekst);
    aStrona.Malarz->end();
}

TEST(DrukarzCanvas, WithoutSpacesTheFirstLettersTakeOneMorePixelEach)
{
    TStrona trzy;
    trzy.Canvas.TextOut(Mm(1), Mm(1), trzy.Szerokosc(QStringLiteral("abc"), 2), QStringLiteral("abc"));
    trzy.Malarz->end();
    TStrona reka;
    const QFontMetrics metryka(reka.Malarz->font(), &reka.Obraz);
    const int a = metryka.horizontalAdvance(u'a');
    const int b = metryka.horizontalAdvance(u'b');
    // Both added pixels lie before the last letter: b moves by 1 and c by 2, which widens the
    // whole text by the 2 pixels asked for.
    RysujRecznie(reka, {{QStringLiteral("a"), 0}, {QStringLiteral("b"), a + 1}, {QStringLiteral("c"), a + 1 + b + 1}});
    EXPECT_TRUE(trzy.Obraz == reka.Obraz);
}

TEST(DrukarzCanvas, NarrowingTakesNoPixelFromOnePixelSpaces)
{
    // The smallest size of the font whose space is a single pixel at 300 dpi.
    int rozmiar = 1;
    const QString tekst = QStringLiteral("WW WW WW");
    TStrona waska;
    for (; rozmiar < 6; ++rozmiar) {
        waska.Canvas.ZmienFont(QStringLiteral("DejaVu Sans"), rozmiar, 0, 0);
        if (QFontMetrics(waska.Malarz->font(), &waska.Obraz).horizontalAdvance(u' ') == 1)
            break;
    }
    ASSERT_LT(rozmiar, 6) << "no size gives a 1-pixel space";
    waska.Canvas.TextOut(Mm(1), Mm(1), waska.Szerokosc(tekst, -2), tekst);
    waska.Malarz->end();
    // Two pixels taken from the first two letters; the space between them costs nothing.
    TStrona reka;
    reka.Canvas.ZmienFont(QStringLiteral("DejaVu Sans"), rozmiar, 0, 0);
    const int w = QFontMetrics(reka.Malarz->font(), &reka.Obraz).horizontalAdvance(u'W');
    // Each of the first two letters gives up one pixel, so the rest starts at 2w - 2. Its leading
    // one-pixel space then puts the second word at 2w - 1.
    RysujRecznie(reka, {{QStringLiteral("W"), 0}, {QStringLiteral("W"), w - 1}, {QStringLiteral(" WW WW"), 2 * (w - 1)}});
    EXPECT_TRUE(waska.Obraz == reka.Obraz);
    // Had the spaces given their pixel, the second and third words would each stand one pixel further left.
    TStrona zeSpacji;
    zeSpacji.Canvas.ZmienFont(QStringLiteral("DejaVu Sans"), rozmiar, 0, 0);
    // Here the first word keeps its full width and the second word starts at 2w instead of 2w - 1,
    // so the pictures must differ.
    RysujRecznie(zeSpacji, {{QStringLiteral("WW "), 0}, {QStringLiteral("WW "), 2 * w}, {QStringLiteral("WW"), 4 * w}});
    EXPECT_FALSE(waska.Obraz == zeSpacji.Obraz);
}

TEST(DrukarzCanvas, PenWidthsAreMillimetresAtTheDevicesResolution)
{
    TStrona strona;
    strona.Canvas.SetPenWidth(Mm(0.5));
    strona.Canvas.Rectangle(Mm(10), Mm(10), Mm(50), Mm(30));
    strona.Canvas.Line(Mm(60), Mm(10), Mm(60), Mm(30));
    EXPECT_EQ(strona.Canvas.PenWidth(), Mm(0.5));
    strona.Zapisz(QStringLiteral("drukarz-canvas-lines.png"));
    // A horizontal edge at 10 mm (118 px) and the free vertical line at 60 mm (709 px).
    const auto grubosc = [&](int x, int y, bool poziomo) {
        // Counts dark pixels across the stroke, 10 to each side of its expected centre. The
        // strokes lie far enough apart that no other one falls into this window.
        int n = 0;
        for (int d = -10; d <= 10; ++d)
            if (qGray(poziomo ? strona.Obraz.pixel(x, y + d) : strona.Obraz.pixel(x + d, y)) < 128)
                ++n;
        return n;
    };
    // 0.5 mm is 5.9 px, so 6 pixels are expected. The probes at 350 and 200 lie well inside the
    // edges, away from the corners.
    EXPECT_EQ(grubosc(350, 118, true), 6);
    EXPECT_EQ(grubosc(118, 200, false), 6);
    EXPECT_EQ(grubosc(709, 200, false), 6);
}

TEST(DrukarzCanvas, TheMeasuringFormMeasuresAtTheDevicesResolution)
{
    TBuforCanvas bufor;
    bufor.SetDPI(Dpi);
    bufor.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0);
    EXPECT_EQ(bufor.PodajParametr(cpZiarnoZnak), Mm(0.0001));
    // The value already has four decimals, the grain checked above, so rounding to the grain must
    // leave it unchanged.
    EXPECT_EQ(bufor.ToZiarno(Mm(12.3457)), Mm(12.3457));
    EXPECT_EQ(bufor.PodajParametr(cpZiarnoLinia), TPrintLength());
    const TPrintLength a = bufor.PodajParametr(cpSredniaSzerokoscZnaku);
    EXPECT_GT(a, TPrintLength());
    EXPECT_EQ(bufor.PodajParametr(cpPrzesuniecieTabSzerokosc), a / TPrintLength(2));
    EXPECT_EQ(bufor.PodajParametr(cpPrzesuniecienakuTabPodkreslenie), a / TPrintLength(4));
    // A single pixel is enough, because the image only lends its resolution to the font metrics
    // and nothing is painted on it.
    QImage obraz(1, 1, QImage::Format_RGB32);
    obraz.setDotsPerMeterX(int(Dpi / MetryNaCalTestu + 0.5));
    obraz.setDotsPerMeterY(int(Dpi / MetryNaCalTestu + 0.5));
    const int piksele = QFontMetrics(QFont(QStringLiteral("DejaVu Sans"), 12), &obraz).horizontalAdvance(QStringLiteral("Faktura"));
    EXPECT_EQ(bufor.TextWidth(QStringLiteral("Faktura")), TPrintLength::FromDouble(piksele / (Dpi / 25.4)));

    // ZmienSize keeps the ascent ZmienFont measured on the output canvas.
    TStrona strona;
    const TPrintLength wznios = strona.Canvas.AscentHeight();
    strona.Canvas.ZmienSize(24);
    EXPECT_EQ(strona.Canvas.AscentHeight(), wznios);
    EXPECT_GT(wznios, TPrintLength());
}

} // namespace drukarzcanvastest
