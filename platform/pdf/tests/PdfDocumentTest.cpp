/*
 * Checks what the PDF writer produces by handing it to programs that share none of its code. The
 * first test cuts a font down to the glyphs of one text and has fontTools compare the result with
 * the whole font. The second draws a two-page document and passes it to qpdf and the pdf*
 * command-line tools, each confirming a different side of it. Files go through a temporary
 * directory and must be closed before a tool opens them; the counts expected from the tools follow
 * from the number of pages, fonts and pictures drawn.
 */
#include "platform/pdf/FontSource.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/TrueTypeFont.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

namespace {

using vhtest::RunTool;

// The text must stay free of the letter Q: the subset test takes Q as its example of an unused
// glyph and expects its outline to be empty.
const QString Polish = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure. The file closes when the function returns, so a tool started
// afterwards sees all the bytes.
bool Save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(TrueTypeFont, SubsetKeepsTheUsedOutlinesTheirComponentsAndTheGlyphNumbers)
{
    const TFontFace face = FontSource::MatchTrueType(QStringLiteral("Liberation Sans"), false, false);
    const QByteArray original = FontSource::ReadFile(face);
    const TTrueTypeFont font(original, face.Index);
    ASSERT_TRUE(font.IsValid());
    // Indexed by glyph number, as Subset expects, so a letter that occurs twice in the text simply
    // marks the same entry again.
    std::vector<bool> used(size_t(font.GlyphCount()), false);
    QStringList glyphs;
    for (const QChar ch : Polish) {
        const int glyph = font.Glyph(ch.unicode());
        ASSERT_GE(glyph, 0) << int(ch.unicode());
        used[size_t(glyph)] = true;
        glyphs << QString::number(glyph);
    }
    const vhtest::TempDir dir;
    const QString whole = dir.File(QStringLiteral("whole.ttf"));
    const QString subset = dir.File(QStringLiteral("subset.ttf"));
    ASSERT_TRUE(Save(whole, font.FontFile()));
    const QByteArray cut = font.Subset(used);
    ASSERT_TRUE(Save(subset, cut));
    // The subset must be under a fifth of the source: for a font of 400,000 bytes, at most 79,999.
    EXPECT_LT(cut.size() * 5, original.size()) << cut.size() << " of " << original.size();

    // fontTools reads the subset; every used glyph keeps the outline it has in the whole font, every part of a
    // composite glyph is there, a glyph nobody used is empty, and the file's checksum adds up.
    const QString script = QStringLiteral(
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "w = TTFont(sys.argv[1]); s = TTFont(sys.argv[2], checkChecksums=2)\n"
        "order = w.getGlyphOrder()\n"
        "assert s.getGlyphOrder() == order or len(s.getGlyphOrder()) == len(order)\n"
        "used = [int(g) for g in sys.argv[3].split(',')]\n"
        "ws, ss = w['glyf'], s['glyf']\n"
        "so = s.getGlyphOrder()\n"
        "for g in used:\n"
        "    a, b = ws[order[g]], ss[so[g]]\n"
        "    assert a.numberOfContours == b.numberOfContours, g\n"
        "    if g != order.index(w.getBestCmap()[32]): assert b.numberOfContours != 0, g\n"
        "    if b.isComposite():\n"
        "        for c in b.components: assert ss[c.glyphName].numberOfContours != 0, c.glyphName\n"
        "q = w.getBestCmap()[ord('Q')]\n"
        "assert ss[so[order.index(q)]].numberOfContours == 0\n"
        "print('ok')\n");
    // After -c and the script, the arguments become sys.argv[1] to [3]: whole font, subset, and
    // the glyph numbers joined by commas. A failed assert prints no "ok" and leaves its traceback
    // in Err.
    const vhtest::TToolResult check =
        RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, whole, subset, glyphs.join(u',')});
    EXPECT_EQ(check.Out.trimmed(), QStringLiteral("ok")) << check.Err.toStdString();
}

TEST(PdfDocument, TextLinesAndPicturesPassTheOutsideTools)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("document.pdf"));
    QImage logo(40, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first. The right half stays transparent,
    // which is what makes the writer need a mask.
    logo.fill(Qt::transparent);
    {
        // The painter lives in its own block because it has to end before the image is read.
        QPainter painter(&logo);
        painter.fillRect(QRect(0, 0, 20, 20), Qt::red);
    }
    {
        // This block closes the file before qpdf and the others open it by path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        TPdfDocument pdf(file, 595.28, 841.89);
        pdf.SetTitle(QStringLiteral("Próba"));
        pdf.SetCreator(QStringLiteral("test"));
        // "Courier" is a CFF font on Debian: the closest TrueType face stands in.
        const int fonts[] = {pdf.Font(QStringLiteral("DejaVu Sans"), false, false),
                             pdf.Font(QStringLiteral("DejaVu Sans"), true, false),
                             pdf.Font(QStringLiteral("Courier"), false, false)};
        // Asking again for the same family and style returns the same number; a second entry would
        // also embed the font twice.
        EXPECT_EQ(pdf.Font(QStringLiteral("DejaVu Sans"), false, false), fonts[0]);
        for (int page = 0; page < 2; ++page) {
            pdf.BeginPage();
            double y = 60;
            for (const int font : fonts) {
                pdf.Text(font, 11, 40, y, Polish);
                y += 20;
            }
            EXPECT_GT(pdf.Width(fonts[0], 11, Polish), 100);
            EXPECT_GT(pdf.Ascent(fonts[0], 10), 5);
            // The clip is 30 wide, narrower than the text, but clipping hides only ink: the
            // characters stay in the page, so pdftotext still finds them.
            pdf.Clip(QRectF(40, 140, 30, 20));
            pdf.Text(fonts[0], 11, 40, 155, QStringLiteral("ucięty %1").arg(page + 1));
            pdf.EndClip();
            pdf.Line(40, 200, 300, 200, 0.5);
            pdf.Rect(QRectF(40, 220, 100, 40), 1);
            pdf.Image(logo, QRectF(200, 220, 80, 40));
            pdf.EndPage();
        }
        pdf.Finish();
        ASSERT_EQ(file.error(), QFileDevice::NoError);
    }
    const vhtest::TToolResult check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString() << check.Err.toStdString();

    const vhtest::TToolResult text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Two pages with one line in each of three fonts give 6.
    EXPECT_EQ(text.Out.count(Polish), 6) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains(QStringLiteral("ucięty 2"))) << text.Out.toStdString();

    const vhtest::TToolResult fonts = RunTool(QStringLiteral("pdffonts"), {path});
    // Six capitals and a plus sign mark a subset's name; the three "yes" columns stand for
    // embedded, subset and Unicode map.
    const QRegularExpression embedded(QStringLiteral("\n[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes"));
    EXPECT_EQ(int(fonts.Out.count(embedded)), 3) << fonts.Out.toStdString();

    const vhtest::TToolResult images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // pdfimages lists a picture for every page that uses it, hence 2 here although the file holds
    // it once.
    EXPECT_EQ(int(images.Out.count(QRegularExpression(QStringLiteral("\n\\s+\\d+\\s+\\d+ image ")))), 2)
        << images.Out.toStdString();
    EXPECT_EQ(int(images.Out.count(QRegularExpression(QStringLiteral("\n\\s+\\d+\\s+\\d+ smask ")))), 2)
        << images.Out.toStdString();
    EXPECT_EQ(ReadAll(path).count("/Subtype/Image"), 2) << "a picture drawn on two pages is stored once, with its mask";

    const vhtest::TToolResult render = RunTool(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("30"), path, dir.File(QStringLiteral("page"))});
    EXPECT_EQ(render.ExitCode, 0);
    // pdftoppm can report a damaged page on its error stream and still exit with 0, so both are
    // checked.
    EXPECT_TRUE(render.Err.isEmpty()) << render.Err.toStdString();

    const vhtest::TToolResult info = RunTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("Title:\\s+Próba")))) << info.Out.toStdString();
    EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
}
