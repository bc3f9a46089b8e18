/*
 * Checks text, shapes and scaling of the two print canvases, one that measures and one that draws.
 * Drawing tests run the output canvas over an in-memory picture, end the painter, then find the
 * box of dark pixels and compare it with millimetres converted at 96 dpi. Measuring tests read
 * lengths and text widths straight from the canvas, which needs no picture. Expected text widths
 * come from the installed font at run time, so the tests hold no font-specific numbers.
 */
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/GraphicsFont.h"
#include "print/engine/GraphicsPrintCanvas.h"
#include "print/engine/tests/PrintJobSupport.h"

#include <QPainter>

#include <array>
#include <functional>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

constexpr int ScreenDpi = 96;

// The columns and rows that hold a dark pixel.
struct TInk {
    // -1 marks an edge not found. A picture without ink keeps all four at -1, so right - left + 1
    // gives 1 for it, not 0.
    int left = -1, right = -1, top = -1, bottom = -1;
};

// Rows are scanned from the top, so the first hit fixes top and the latest one is always bottom.
// Columns need min and max, because a lower row may start further left or end further right than
// those above it.
TInk InkOf(const QImage& image)
{
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
    return ink;
}

// An output canvas drawing on a white picture at 96 dpi.
class TPictureCanvas {
public:
    // Qt leaves the pixels of a new QImage uninitialised, so the white fill has to come before any
    // search for ink. The 12-point font is 12 * 96 / 72 = 16 pixels high, the size NaturalWidth
    // measures with.
    TPictureCanvas(int width = 600, int height = 200) : Image(width, height, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Painter.begin(&Image);
        Canvas.SetCanvas(&Painter, ScreenDpi);
        Canvas.ZmienFont(QStringLiteral("Liberation Serif"), 12, 0, 0);
    }
    // The painter has to end before the picture is read; nothing can be drawn through Canvas
    // afterwards.
    QImage Finish()
    {
        Painter.end();
        return Image;
    }
    // Image is declared before Painter so that it is destroyed after it: a painter must not
    // outlive the device it paints on.
    QImage Image;
    QPainter Painter;
    TGraphicsPrintCanvas Canvas;
};

// The advance width of the text in the font TPictureCanvas selects. Face and pixel size must stay
// in step with that constructor, or the fitted widths are counted from a wrong base.
int NaturalWidth(const QString& text)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(16);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetrics(font).horizontalAdvance(text);
}

// Returns the width of the ink, which differs from the advance width by the blank margins of the
// outer glyphs. Callers therefore compare two results of this function, never a result with
// NaturalWidth.
int DrawnWidth(const QString& text, int fittedTo, bool fitting)
{
    TPictureCanvas picture;
    picture.Canvas.WYSWIGOn(fitting);
    picture.Canvas.TextOut(Mm(2), Mm(2), PrintLength::FromPixels(fittedTo, ScreenDpi), text);
    const TInk ink = InkOf(picture.Finish());
    return ink.right - ink.left + 1;
}

} // namespace

TEST(GraphicsBuforCanvas, MeasuresAt600DotsPerInch)
{
    TGraphicsBuforCanvas canvas(nullptr);
    EXPECT_EQ(canvas.GetDpi(), 600);
    // 600 / 25.4 = 23.6220 points per millimetre, kept to four decimals. The next check divides by
    // it: 236 / 23.6220 = 9.9907 mm, not a round 10.
    EXPECT_EQ(canvas.PktNaMM(), Currency::FromRaw(236220));
    EXPECT_EQ(PrintLength::FromPixels(236, 600), Mm(9.9907));
    EXPECT_EQ(canvas.PodajParametr(cpZiarnoLinia), TPrintLength());
    EXPECT_EQ(canvas.PodajParametr(cpZiarnoZnak), Currency::FromRaw(1));
    EXPECT_EQ(canvas.PodajParametr(cpSzerokoscRoundRect), Mm(6));
    EXPECT_EQ(canvas.PodajParametr(cpWysokoscRamki), Mm(5));
    EXPECT_EQ(canvas.PodajParametr(cpPrzesuniecieTabSzerokosc), canvas.PodajParametr(cpSzerokoscZnakuTab) / Currency(2));
}

TEST(GraphicsBuforCanvas, ForcedFontSizeScalesPdfOutputInTenths)
{
    struct TCase {
        TPrintType type;
        int asked;
        int measuredAs;
    };
    // With 12 forced, PDF output multiplies the asked size by 12/10: 10 becomes 12, and 8 becomes
    // 9.6, measured as 10. Graphics output ignores the asked size and takes 12 for both.
    const TCase cases[] = {{ptPDFFile, 10, 12}, {ptPDFFile, 8, 10}, {ptGraphics, 10, 12}, {ptGraphics, 8, 12}};
    for (const TCase& c : cases) {
        TTestJob job;
        job.Params()->SetPrintType(c.type);
        job.Params()->SetUseFontSize(true);
        job.Params()->SetFontSize(12);
        TGraphicsBuforCanvas forced(&job);
        forced.SetParams(job.Params());
        forced.ZmienFont(QStringLiteral("Liberation Serif"), c.asked, 0);
        // A canvas without a job has no forced size, so its width for the expected size serves as
        // the reference.
        TGraphicsBuforCanvas plain(nullptr);
        plain.ZmienFont(QStringLiteral("Liberation Serif"), c.measuredAs, 0);
        EXPECT_EQ(forced.TextWidth(QStringLiteral("Faktura VAT")), plain.TextWidth(QStringLiteral("Faktura VAT")))
            << int(c.type) << " " << c.asked;
    }
}

TEST(GraphicsBuforCanvas, WithoutPrinterThePageIsA4WithFiveMillimetreMargins)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    // The orientation is set before the geometry, so the A4 sides come out swapped. The client
    // width is 297 - 2 * 5 = 287 mm.
    params.SetOrientation(poLandscape);
    TGraphicsBuforCanvas::SetDefaultPageGeometry(&params);
    EXPECT_EQ(params.PageWidth(), Mm(297));
    EXPECT_EQ(params.PageHeight(), Mm(210));
    EXPECT_EQ(params.ClientPageWidthFiz(), Mm(287));
    EXPECT_EQ(params.MarginesDolnyFiz(), Mm(5));
}

TEST(GraphicsPrintCanvas, TextIsFittedToTheMeasuredWidth)
{
    const QString text = QStringLiteral("Razem do zapłaty");
    const int natural = NaturalWidth(text);
    const int unchanged = DrawnWidth(text, natural, true);
    struct TCase {
        int change;
        bool fitting;
        int expected;
    };
    // With fitting on, the ink follows the requested width by ten pixels either way; with it off,
    // the same request changes nothing. One pixel of tolerance covers rounding.
    const TCase cases[] = {{-10, true, unchanged - 10}, {+10, true, unchanged + 10}, {-10, false, unchanged}};
    for (const TCase& c : cases)
        EXPECT_NEAR(DrawnWidth(text, natural + c.change, c.fitting), c.expected, 1) << c.change << " " << c.fitting;
}

TEST(GraphicsPrintCanvas, TextWithoutSpacesOverlapsOnePixelPerCharacter)
{
    // Ten digits and no space: the five pixels to remove can only come from between the
    // characters.
    const QString text = QStringLiteral("1234567890");
    const int natural = NaturalWidth(text);
    EXPECT_NEAR(DrawnWidth(text, natural - 5, true), DrawnWidth(text, natural, true) - 5, 1);
}

TEST(GraphicsPrintCanvas, SpacesOverlappedWithoutNarrowingDoNotCountAgainstThePixelsToRemove)
{
    // At 4 points a space is one pixel wide, too narrow to narrow: spaces drawn one by one overlap as
    // well, and only the other characters pay off the pixels to remove.
    const QString text = QStringLiteral("WW WW WW WW WW");
    QFont font(QStringLiteral("Liberation Serif"));
    GraphicsFont::SetSize(font, 4, ScreenDpi);
    const QFontMetrics metrics(font);
    // Guards the premise of the test: with a wider space the canvas could narrow the spaces and
    // the expected picture would be wrong.
    ASSERT_LT(metrics.horizontalAdvance(u' '), 2);
    const int natural = metrics.horizontalAdvance(text);
    // Draws the first `single` characters one pixel into each other, then the rest at once.
    const auto overlapped = [&](int single) {
        TPictureCanvas picture;
        picture.Painter.setFont(font);
        picture.Painter.setPen(Qt::black);
        int x = 0;
        for (int i = 0; i < single; ++i) {
            picture.Painter.drawText(x, metrics.ascent(), text.mid(i, 1));
            x += metrics.horizontalAdvance(text.mid(i, 1)) - 1;
        }
        picture.Painter.drawText(x, metrics.ascent(), text.mid(single));
        return picture.Finish();
    };
    TPictureCanvas picture;
    picture.Canvas.ZmienFont(QStringLiteral("Liberation Serif"), 4, 0, 0);
    // Eight pixels are to go. The first eight W pay for them, and the three spaces passed on the
    // way overlap too, so 11 characters are drawn singly. If spaces counted, the eighth character
    // would be the last, which is the picture that must differ.
    picture.Canvas.TextOut(TPrintLength(), TPrintLength(), PrintLength::FromPixels(natural - 8, ScreenDpi), text);
    const QImage drawn = picture.Finish();
    EXPECT_EQ(drawn, overlapped(11)) << "eight W and the three spaces between them";
    EXPECT_NE(drawn, overlapped(8));
}

TEST(GraphicsPrintCanvas, PenIsAtLeastOnePixel)
{
    struct TCase {
        double widthMm;
        int rows;
    };
    // At 96 dpi 0.12 mm is 0.45 pixel and is raised to one; 1 mm is 3.78 pixels and rounds to
    // four.
    for (const TCase c : {TCase{0, 1}, TCase{0.12, 1}, TCase{1, 4}}) {
        TPictureCanvas picture;
        picture.Canvas.SetPenWidth(Mm(c.widthMm));
        picture.Canvas.Line(Mm(5), Mm(20), Mm(100), Mm(20));
        const TInk ink = InkOf(picture.Finish());
        EXPECT_EQ(ink.bottom - ink.top + 1, c.rows) << c.widthMm;
    }
}

TEST(GraphicsPrintCanvas, RoundRectTakesWidthAndHeight)
{
    TPictureCanvas picture;
    picture.Canvas.SetPenWidth(TPrintLength());
    // The last two arguments are extents: the right edge is 10 + 30 = 40 mm, pixel 151, and the
    // bottom 20 + 15 = 35 mm, pixel 132. Read as a corner, 30 mm would end near pixel 113.
    picture.Canvas.RoundRect(Mm(10), Mm(20), Mm(30), Mm(15));
    const TInk ink = InkOf(picture.Finish());
    EXPECT_EQ(ink.left, 38);
    EXPECT_EQ(ink.top, 76);
    EXPECT_NEAR(ink.right, 151, 1);
    EXPECT_NEAR(ink.bottom, 132, 1);
}

TEST(GraphicsPrintCanvas, FramesEndOnePixelBeforeTheirRightAndBottomEdges)
{
    // 10, 20, 40 and 35 mm are pixels 38, 76, 151 and 132 at 96 dpi.
    struct TCase {
        const char* name;
        std::function<void(TGraphicsPrintCanvas&)> draw;
        TInk ink;
    };
    // Both calls describe the same box, the first by width and height, the second by its opposite
    // corner. The rounded frame stops one pixel short of 151 and 132, while the shaded rectangle
    // reaches them.
    const TCase cases[] = {
        {"rounded frame", [](TGraphicsPrintCanvas& c) { c.RoundRect(Mm(10), Mm(20), Mm(30), Mm(15)); }, {38, 150, 76, 131}},
        {"shaded rectangle of a one-pixel pen (m = -1)",
         [](TGraphicsPrintCanvas& c) { c.RectangleBackRound(Mm(10), Mm(20), Mm(40), Mm(35)); }, {38, 151, 76, 132}},
    };
    for (const TCase& c : cases) {
        TPictureCanvas picture;
        picture.Canvas.SetPenWidth(TPrintLength());
        c.draw(picture.Canvas);
        const TInk ink = InkOf(picture.Finish());
        EXPECT_EQ((std::array{ink.left, ink.right, ink.top, ink.bottom}),
                  (std::array{c.ink.left, c.ink.right, c.ink.top, c.ink.bottom}))
            << c.name;
    }
}

TEST(GraphicsPrintCanvas, LinesAndRectanglesLeaveTheSurfaceAOnePixelPen)
{
    for (const bool rectangle : {false, true}) {
        TPictureCanvas picture;
        picture.Canvas.SetPenWidth(Mm(1));
        if (rectangle)
            picture.Canvas.Rectangle(Mm(5), Mm(5), Mm(50), Mm(30));
        else
            picture.Canvas.Line(Mm(5), Mm(20), Mm(100), Mm(20));
        // The pen is read before Finish, since an ended painter has no pen to ask for. The 1 mm
        // pen used for the drawing must not remain set on it.
        EXPECT_EQ(picture.Painter.pen().width(), 1) << rectangle;
        picture.Finish();
    }
}

TEST(GraphicsPrintCanvas, PrintScaleHalvesGeometryAndFontScaleOnlyTexts)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TGraphicsPrintCanvas canvas;
    canvas.SetParams(&params);
    // A print scale of 50 turns 600 dpi into 300 for geometry and fonts alike. A font scale of 120
    // gives texts 720 dpi and leaves geometry at 600. SetCanvas is called again after each change,
    // before the values are read.
    params.SetPrintScale(50);
    canvas.SetCanvas(&painter, 600);
    EXPECT_EQ(canvas.PktNaMM(), Currency::FromDouble(300 / 25.4));
    EXPECT_EQ(canvas.FontDpi(), 300);
    params.SetPrintScale(100);
    params.SetFontScale(120);
    canvas.SetCanvas(&painter, 600);
    EXPECT_EQ(canvas.PktNaMM(), Currency::FromDouble(600 / 25.4));
    EXPECT_EQ(canvas.FontDpi(), 720);
}
