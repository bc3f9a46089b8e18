/*
 * Checks the PDF writer from the outside. A test drives TExportToPdf through StartJob, StartPage,
 * the drawing calls, EndPage and EndJob, then reads the finished file back. The result is judged
 * as raw bytes, as page contents uncompressed by qpdf, or through pdfinfo, pdffonts, pdftotext and
 * fontTools. Other tests call the writer's static helpers, TPsPDFFont and TTrueTypeFile directly,
 * with font bytes found through fontconfig and at times patched in memory. The tests share the
 * helpers below but no state, since each that writes files has its own temporary folder.
 */
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/pdf/PsPDFFont.h"
#include "platform/pdf/TrueTypeFile.h"
#include "print/devices/tests/PdfTestTools.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

#include <cstring>

using pdftest::RunTool;

namespace {

// The accented letters have no place in plain ASCII, so a wrong code page, glyph number or
// ToUnicode entry shows up when pdftotext reads the text back.
const QString Polish = QStringLiteral("Zażółć gęślą jaźń");

// DrawText takes bytes in a code page rather than a QString, so text with Polish letters has to
// pass through here. Pure ASCII literals can be handed over as they are.
QByteArray Ansi(const QString& text)
{
    return CodePage::Encode(text, CodePage::Ansi);
}

// A file that does not open gives an empty array, so a missing document fails the content
// expectations of the caller instead of ending the run here.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same file with its streams uncompressed, for reading the page contents.
QByteArray Uncompressed(const vhtest::TempDir& dir, const QString& path)
{
    // The output name is fixed, so a second call with the same folder writes over the first
    // result. The bytes returned are a copy and stay valid.
    const QString qdf = dir.File(QStringLiteral("qdf.pdf"));
    RunTool(QStringLiteral("qpdf"),
            {QStringLiteral("--stream-data=uncompress"), QStringLiteral("--object-streams=disable"), path, qdf});
    return ReadAll(qdf);
}

// The width the text has in the font, so that the writer's spacing stays near zero.
double Natural(const TPdfFont& font, const QByteArray& text)
{
    // Asked to fit the text into width 0, the font answers with a negative spacing per character,
    // the natural width shared out among the bytes. Ten bytes that are 50 points wide give -5, and
    // 5 * 10 is 50 again.
    const TPsPDFFont measure(font, TPDFFontEncoding::feWinAnsiEncoding, false, false, 1);
    return -measure.GetPDFCharSpacing(text, font.Size, 0) * text.size();
}

// Draws in a box of the text's own width, so the spacing comes out as zero. Set the font before
// the call, because the box is measured with the font current at that moment. The height for a 10
// point font is 14, the figure the direct DrawText calls use.
void Text(TExportToPdf& pdf, const QByteArray& text, double left, double top)
{
    pdf.DrawText(text, left, top, Natural(pdf.Font(), text), pdf.Font().Size * 1.4);
}

QImage Picture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Three pages: Polish text in three fonts and an ANSI font, every pen style, rectangles and images; a
// fourth page with lines only.
void WriteSample(const QString& path, bool embed)
{
    // Page size and margins are in points. The margins shift everything drawn:
    // BytesFollowTheFileLayout works out the coordinates of the last line from 842, 20 and 30.
    TExportToPdf pdf(nullptr, path, 595, 842);
    pdf.SetEmbedFonts(embed);
    pdf.SetMarginesLewy(20);
    pdf.SetMarginesGorny(30);
    pdf.StartJob();
    const QList<Qt::PenStyle> styles{Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                     Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    // Three pages with three Polish texts each make the nine occurrences that the pdftotext check
    // counts. Changing either number means changing that check too.
    for (int page = 0; page < 3; ++page) {
        pdf.StartPage();
        // The font is kept between calls, and the previous round ended with the ANSI charset, so
        // it must be reset before the Polish text.
        pdf.Font() = TPdfFont();
        Text(pdf, Ansi(Polish), 10, 10);
        pdf.Font().Name = QStringLiteral("Times New Roman");
        pdf.Font().Bold = true;
        pdf.Font().Italic = true;
        pdf.Font().Size = 12;
        pdf.Font().Underline = true;
        Text(pdf, Ansi(Polish), 10, 30);
        pdf.Font() = TPdfFont();
        pdf.Font().Name = QStringLiteral("Courier New");
        pdf.Font().StrikeOut = true;
        pdf.Font().Color = Qt::red;
        Text(pdf, Ansi(Polish + QStringLiteral(" (strona %1)").arg(page + 1)), 10, 50);
        pdf.Font() = TPdfFont();
        // With the ANSI charset the text gets a simple WinAnsi font instead of a composite one. It
        // is the fourth font in order of first use, hence /F3 in the byte test.
        pdf.Font().Charset = PdfCharset::Ansi;
        // The parentheses and the backslash have a meaning inside a PDF string, so this text also
        // exercises the escaping.
        Text(pdf, "Western (a) \\ b", 10, 70);
        for (int i = 0; i < styles.size(); ++i) {
            pdf.Pen().Style = styles[i];
            // The widths run 1, 2, 3, 1, 2, 3 over the six styles. In the file a width is
            // multiplied by 0.75, so 1 becomes 0.7500 and 2 becomes 1.5000.
            pdf.Pen().Width = 1 + i % 3;
            pdf.DrawLine(10, 100 + 10 * i, 300, 100 + 10 * i);
            pdf.DrawRect(320, 100 + 20 * i, 400, 115 + 20 * i);
        }
        // The two pictures take different ways through the writer. The 40 x 30 one, in a box one
        // unit larger, is stored as 41 x 31 pixels, while the 80 x 60 one, in a box half its size,
        // keeps its own pixels.
        pdf.DrawImage(Picture(40, 30, Qt::blue), 10, 250, 41, 31);
        pdf.DrawImage(Picture(80, 60, Qt::green), 100, 250, 40, 30);
        pdf.EndPage();
    }
    pdf.StartPage();
    // The loop leaves the pen at NoPen with width 3. Without the reset the line on the last page
    // would not be stroked.
    pdf.Pen() = TPdfPen();
    pdf.DrawLine(0, 0, 100, 100);
    pdf.EndPage();
    pdf.EndJob();
}

// The objects of a font file's OS/2 and post tables, for faked fonts.
int TableOffset(const QByteArray& font, const char* tag)
{
    // Reading starts at byte 4, after the version tag, where the number of tables stands.
    TBigEndianReader reader(font, 4);
    const int count = reader.U16();
    for (int i = 0; i < count; ++i) {
        // The header takes 12 bytes and a directory record 16: tag, checksum, offset, length. For
        // i = 2 the record starts at 44 and its offset field at 52.
        const int at = 12 + 16 * i;
        if (font.mid(at, 4) == QByteArray(tag, 4)) {
            TBigEndianReader entry(font, at + 8);
            return int(entry.U32());
        }
    }
    // Callers check for a positive result before patching, because -1 plus a field offset would
    // still be a valid index into the wrong bytes.
    return -1;
}

// Font files are big-endian, so 0x8000 is stored as 0x80, 0x00. Writing through the index detaches
// a shared QByteArray, which is why a copy can be patched while the original font stays as it was.
void Put16(QByteArray& data, int at, uint16_t value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value & 0xFF);
}

// The file fontconfig gives for the family (fonts-liberation2 when installed, else fonts-liberation), the one the
// writer embeds for "Arial".
QByteArray LiberationSans()
{
    // The format holds no line break, so the output is the bare path and can be opened without
    // trimming.
    const QStringList arguments{QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("Liberation Sans")};
    return ReadAll(pdftest::RunTool(QStringLiteral("fc-match"), arguments).Out);
}

} // namespace

// Writes the sample with and without embedded fonts and lets independent readers judge it: qpdf
// the structure, pdfinfo the page data, pdffonts the font kinds and pdftotext the text.
TEST(ExportToPdf, SampleDocumentPassesTheOutsideTools)
{
    const vhtest::TempDir dir;
    for (const bool embed : {true, false}) {
        SCOPED_TRACE(embed);
        const QString path = dir.File(embed ? QStringLiteral("embedded.pdf") : QStringLiteral("plain.pdf"));
        WriteSample(path, embed);
        if (embed) {
            // Kept in the build folder for a look.
            const QString artefact =
                QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("ExportToPdfSample.pdf"));
            // QFile::copy refuses to overwrite, so an older artefact has to go first or it would
            // stay in place.
            QFile::remove(artefact);
            QFile::copy(path, artefact);
        }

        const pdftest::TToolRun check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        // qpdf also returns a nonzero code when it has only warnings, so zero is the stricter
        // demand. Its output is printed on failure.
        EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString() << check.Err.toStdString();
        EXPECT_TRUE(check.Out.contains(QStringLiteral("No syntax or stream encoding errors")))
            << check.Out.toStdString();

        const pdftest::TToolRun info = RunTool(QStringLiteral("pdfinfo"), {path});
        EXPECT_EQ(info.ExitCode, 0);
        // Three pages from the loop and the one with lines only.
        EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("Pages:\\s+4")))) << info.Out.toStdString();
        EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("Producer:\\s+Varnholt V2.05"))));
        EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))));

        const pdftest::TToolRun fonts = RunTool(QStringLiteral("pdffonts"), {path});
        EXPECT_EQ(fonts.ExitCode, 0);
        // The columns are embedded, subset and has a Unicode map. The map is expected without
        // embedding as well, since the codes are glyph numbers and text could not be extracted
        // otherwise.
        const QString yesNo = embed ? QStringLiteral("yes yes yes") : QStringLiteral("no  no  yes");
        for (const QString& name :
             {QStringLiteral("Arial"), QStringLiteral("TimesNewRoman,BoldItalic"), QStringLiteral("CourierNew")}) {
            // An embedded subset carries a six-letter prefix and a plus sign. The plus is escaped
            // because the name becomes part of a regular expression.
            const QString base = (embed ? QStringLiteral("ABCDEF\\+") : QString()) + QRegularExpression::escape(name);
            EXPECT_TRUE(fonts.Out.contains(
                QRegularExpression(QStringLiteral("\n%1\\s+CID TrueType\\s+Identity-H\\s+%2").arg(base, yesNo))))
                << fonts.Out.toStdString();
        }
        // The ANSI font is not embedded in either round. The leading line break keeps the pattern
        // from matching the end of a prefixed name such as ABCDEF+Arial.
        EXPECT_TRUE(
            fonts.Out.contains(QRegularExpression(QStringLiteral("\nArial\\s+TrueType\\s+WinAnsi\\s+no  no  no"))))
            << fonts.Out.toStdString();

        const pdftest::TToolRun text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_EQ(text.ExitCode, 0);
        EXPECT_EQ(text.Out.count(Polish), 9) << text.Out.toStdString();
        EXPECT_TRUE(text.Out.contains(QStringLiteral("Western (a) \\ b")));
    }
}

// Pins the exact bytes: line ends, object numbers, the cross-reference table and the drawing
// operators. A change to the writer's output that viewers would accept can still fail here.
TEST(ExportToPdf, BytesFollowTheFileLayout)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("layout.pdf"));
    // Polish writes decimals with a comma, which PDF does not accept. Under this default locale
    // the numbers must still come out as 595.0000. The default is put back right after writing so
    // that later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    WriteSample(path, true);
    QLocale::setDefault(QLocale::c());
    const QByteArray pdf = ReadAll(path);

    EXPECT_TRUE(pdf.startsWith(QByteArray(
        "%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n")));
    // The file ends without a line break after the marker.
    EXPECT_TRUE(pdf.endsWith("\r\n%%EOF"));
    EXPECT_TRUE(pdf.contains("/Producer (Varnholt V2.05)"));
    EXPECT_TRUE(pdf.contains("/Author (author)\r\n/CreationDate (D:"));
    EXPECT_TRUE(pdf.contains("trailer\r\n<<\r/Root 1 0 R\r/Info 3 0 R\r/Size "));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.0000 842.0000]"));
    EXPECT_TRUE(pdf.contains("[/PDF /Text /ImageC]"));
    // A page takes three numbers at its start: the first page is 6, its contents 7 and their length 8.
    EXPECT_TRUE(pdf.contains("/Kids [6 0 R "));
    EXPECT_TRUE(pdf.contains(
        "6 0 obj\r\n<<\r\n/Type /Page\r\n/MediaBox [0 0 595.0000 842.0000]\r\n/Parent 2 0 R\r\n/Contents 7 0 R\r\n>>"));
    EXPECT_TRUE(pdf.contains("7 0 obj\r\n<<\r\n/Length 8 0 R\r\n/Filter /FlateDecode\r\n>>\r\nstream\r\n"));

    // The added 2 skips the CR LF in front, so the position is that of the keyword itself, the
    // very number startxref has to give.
    const int xref = int(pdf.lastIndexOf("\r\nxref\r\n")) + 2;
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    ASSERT_GT(lines.size(), 4);
    // The range reads "0 N", and N counts the free entry 0 too, so the real objects run from 1 to
    // N - 1.
    const int size = lines[1].trimmed().split(' ').at(1).toInt();
    EXPECT_EQ(lines[2], "0000000000 65535 f\r");
    for (int obj = 1; obj < size; ++obj) {
        // The split took the line feed away. With it restored an entry must be exactly 20 bytes,
        // since readers find entries by multiplying.
        const QByteArray entry = lines[2 + obj] + '\n';
        ASSERT_EQ(entry.size(), 20) << obj;
        const qsizetype offset = entry.left(10).toLongLong();
        // The first ten digits are a byte offset, and the object's own header must begin right
        // there. One byte too many or too few written anywhere before it breaks this.
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(obj) + " 0 obj\r\n")) << obj;
    }
    EXPECT_EQ(lines[2 + size], "trailer\r");
    EXPECT_TRUE(pdf.contains("/Size " + QByteArray::number(size) + "\r>>\rstartxref\r\n" + QByteArray::number(xref)
                             + "\r\n%%EOF"));

    // Page contents are deflated in the file, so drawing operators can be searched for only after
    // qpdf has unpacked them.
    const QByteArray content = Uncompressed(dir, path);
    // The solid line has the empty array, followed by the four broken styles.
    for (const char* dash : {"[]0 d\r", "[16 8]0 d\r", "[3 4]0 d\r", "[8 4 2 4]0 d\r", "[8 4 2 4 2 8]0 d\r"})
        EXPECT_TRUE(content.contains(dash)) << dash;
    EXPECT_TRUE(content.contains("0.7500 w 0.0000 0.0000 0.0000 RG\r"));
    EXPECT_TRUE(content.contains("1.5000 w 0.0000 0.0000 0.0000 RG\r"));
    // NoPen still builds the path but ends it with n, which paints nothing.
    EXPECT_TRUE(content.contains("\rn\rQ\r\n"));
    // Fonts are numbered by first use, so the red Courier New, the third one, is F2.
    EXPECT_TRUE(content.contains("BT\r1.0000 0.0000 0.0000 rg\r/F2 10 Tf\r"));
    EXPECT_TRUE(content.contains("(Western \\(a\\) \\\\ b) Tj\rET"));
    EXPECT_TRUE(content.contains("/Img0 Do\r"));
    EXPECT_TRUE(content.contains("/Img1 Do\r"));
    // The fourth page: one line from the margins' corner.
    EXPECT_TRUE(content.contains(
        "q\r[]0 d\r0.7500 w 0.0000 0.0000 0.0000 RG\r20.0000 812.0000 m\r120.0000 712.0000 l\rs\rQ\r\n"));
    EXPECT_TRUE(pdf.contains(
        "/Type/XObject/Subtype/Image/Name/Img0/Width 41/Height 31/BitsPerComponent 8/ColorSpace/DeviceRGB/Filter/FlateDecode/Length "));
    EXPECT_TRUE(pdf.contains("/Name/Img1/Width 80/Height 60/"));
    EXPECT_TRUE(pdf.contains("/XObject <<\r\n/Img0 "));
    EXPECT_TRUE(pdf.contains("/Font <<\r\n/F0 "));
    EXPECT_TRUE(pdf.contains("/Subtype /CIDFontType2\r\n/BaseFont /ABCDEF+TimesNewRoman,BoldItalic\r\n"));
    EXPECT_TRUE(pdf.contains(
        "/Subtype /TrueType\r\n/Name /F3\r\n/BaseFont /Arial\r\n/Encoding /WinAnsiEncoding\r\n/FirstChar 32\r\n/LastChar 255\r\n/Widths [ "));
}

// A page that never sets a font or draws text still gets F0 in its resources, while the image
// dictionary is left out altogether when there is nothing to put in it.
TEST(ExportToPdf, DocumentWithoutTextOrImagesStillListsArial)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("lines.pdf"));
    {
        // The inner block destroys the writer before the file is read back. Embedding is not set,
        // so the plain form of the font object is expected.
        TExportToPdf pdf(nullptr, path, 200, 100);
        pdf.StartJob();
        pdf.StartPage();
        pdf.DrawRect(10, 10, 50, 40);
        pdf.EndPage();
        pdf.EndJob();
    }
    const QByteArray pdf = ReadAll(path);
    EXPECT_TRUE(pdf.contains("/Font <<\r\n/F0 "));
    EXPECT_FALSE(pdf.contains("/XObject <<"));
    EXPECT_TRUE(pdf.contains("/Type/Font/Subtype/Type0/Name/F0/BaseFont/Arial/Encoding/Identity-H/ToUnicode"));
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).ExitCode, 0);
    const QByteArray content = Uncompressed(dir, path);
    // The corners 10,10 and 50,40 become a corner with a size. On a page 100 high the lower edge
    // is at 100 - 40 = 60, the width 50 - 10 = 40 and the height 40 - 10 = 30. No margins are set,
    // so nothing is added.
    EXPECT_TRUE(content.contains("10.0000 60.0000 40.0000 30.0000 re\r0.7500 w 0.0000 0.0000 0.0000 rg\rs\rQ\r\n"));
}

TEST(ExportToPdf, TimeZoneSuffixFromTheStandardBias)
{
    // The bias is the number of minutes to add to local time to get UTC, so the sign turns round:
    // -330 is 5 * 60 + 30 minutes ahead and gives +05'30'. The half hours on both sides of zero
    // show that the minutes carry no sign of their own.
    const QList<std::pair<int, QByteArray>> cases{{-60, "+01'00'"}, {-330, "+05'30'"}, {300, "-05'00'"},
                                                  {0, "+00'00'"},   {330, "-05'30'"},  {-720, "+12'00'"}};
    for (const auto& [bias, suffix] : cases)
        EXPECT_EQ(TExportToPdf::TimeZoneSuffix(bias), suffix) << bias;
}

// Spaces are dropped from the name and the style follows after a comma, with Bold before Italic.
// Underline and strikeout are drawn on the page and have no place in the key.
TEST(ExportToPdf, FontKeysAndEscaping)
{
    TPdfFont font;
    font.Name = QStringLiteral("Times New Roman");
    EXPECT_EQ(TExportToPdf::FontName(font), "TimesNewRoman");
    font.Bold = true;
    EXPECT_EQ(TExportToPdf::FontName(font), "TimesNewRoman,Bold");
    font.Italic = true;
    EXPECT_EQ(TExportToPdf::FontName(font), "TimesNewRoman,BoldItalic");
    font.Bold = false;
    EXPECT_EQ(TExportToPdf::FontName(font), "TimesNewRoman,Italic");
    // Parentheses and the backslash get a backslash in front. A byte above 127 passes through
    // unchanged.
    EXPECT_EQ(TExportToPdf::EscapeText("a(b)\\c\xB9"), "a\\(b\\)\\\\c\xB9");
    EXPECT_EQ(PdfCharset::Effective(PdfCharset::Default), 238);
    EXPECT_EQ(PdfCharset::Effective(PdfCharset::Ansi), 0);
    EXPECT_EQ(PdfCharset::CodePageOf(238), 1250);
    // This charset shares the code page of 238 in the writer.
    EXPECT_EQ(PdfCharset::CodePageOf(204), 1250);
    EXPECT_EQ(PdfNumber::Fixed(-3.5), "-3.5000");
    EXPECT_EQ(PdfNumber::Color(QColor(255, 0, 0)), "1.0000 0.0000 0.0000");
}

namespace {

// The pixels of image n as the file holds them: rows of red, green, blue bytes.
QImage ImageOf(const QByteArray& pdf, int n)
{
    // The lazy gap skips whatever stands between the height and the length. The match ends right
    // after the stream keyword's line break, where the packed bytes begin.
    static const QRegularExpression header(
        QStringLiteral("/Name/Img(\\d+)/Width (\\d+)/Height (\\d+).*?/Length (\\d+) >>\r\nstream\r\n"));
    // Latin-1 turns each byte into one character, so positions in the string are byte positions in
    // the file. With UTF-8 the binary streams would shift them.
    for (auto match = header.globalMatch(QString::fromLatin1(pdf)); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (m.captured(1).toInt() != n)
            continue;
        const int width = m.captured(2).toInt();
        const int height = m.captured(3).toInt();
        const QByteArray packed = pdf.mid(m.capturedEnd(), m.captured(4).toInt());
        // qUncompress wants the unpacked size as four big-endian bytes in front of the zlib data,
        // and the PDF stream has none. For 21 x 11 pixels the size is 693, which gives 00 00 02
        // B5.
        QByteArray sized(4, '\0');
        const quint32 size = quint32(width * height * 3);
        for (int i = 0; i < 4; ++i)
            sized[i] = char(size >> (24 - 8 * i));
        const QByteArray pixels = qUncompress(sized + packed);
        QImage image(width, height, QImage::Format_RGB888);
        // Rows are copied one by one because QImage pads its lines to four bytes, while the file
        // does not: 21 pixels are 63 bytes here and 64 there. Nothing is copied unless the
        // unpacked size is exact.
        for (int row = 0; row < height && pixels.size() == int(size); ++row)
            std::memcpy(image.scanLine(row), pixels.constData() + row * width * 3, size_t(width) * 3);
        return image;
    }
    // An image number not found gives a null image, whose size does not match the expected one.
    return {};
}

} // namespace

TEST(ExportToPdf, TransparentPixelsAreWhiteAtEitherSize)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("alpha.pdf"));
    QImage picture(20, 10, QImage::Format_ARGB32);
    // Transparent pixels have black as their colour, so a writer that merely dropped the alpha
    // channel would show black where white is expected.
    picture.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of the statement, so painting is finished
    // before the picture is used.
    QPainter(&picture).fillRect(10, 0, 10, 10, Qt::blue);
    {
        TExportToPdf pdf(nullptr, path, 200, 200);
        pdf.StartJob();
        pdf.StartPage();
        // One box is a unit larger than the picture and the other three times its size, which
        // covers both ways of storing: 21 x 11 pixels for the first and the picture's own 20 x 10
        // for the second.
        pdf.DrawImage(picture, 10, 10, 21, 11);
        pdf.DrawImage(picture, 10, 50, 60, 30);
        pdf.EndPage();
        pdf.EndJob();
    }
    const QByteArray pdf = ReadAll(path);
    const QList<QSize> sizes{QSize(21, 11), QSize(20, 10)};
    for (int n = 0; n < sizes.size(); ++n) {
        const QImage image = ImageOf(pdf, n);
        ASSERT_EQ(image.size(), sizes[n]) << n;
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << n;
        // Columns 9 and 10 lie on the two sides of the colour edge, so a scaled or shifted picture
        // would be caught here.
        EXPECT_EQ(image.pixel(9, 9), qRgb(255, 255, 255)) << n;
        EXPECT_EQ(image.pixel(10, 0), qRgb(0, 0, 255)) << n;
        EXPECT_EQ(image.pixel(19, 9), qRgb(0, 0, 255)) << n;
    }
    // The extra column and row of the first image are white, while pixel 19,9 is still blue: the
    // picture is laid on a white ground and not stretched to fill the box.
    EXPECT_EQ(ImageOf(pdf, 0).pixel(20, 10), qRgb(255, 255, 255));
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).ExitCode, 0);
}

TEST(ExportToPdf, PictureThatCannotBeRasteredIsReportedAndTheDocumentGoesOn)
{
    // Has to exist before the drawing starts, so that the message is collected for the check
    // below.
    const pdftest::TMessages messages;
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("raster.pdf"));
    // One bit a pixel fits; three bytes a pixel of the same width do not.
    QImage huge(100000000, 1, QImage::Format_Mono);
    // Makes sure the source picture itself exists, otherwise the test would be about a null image.
    ASSERT_FALSE(huge.isNull());
    huge.fill(0);
    {
        TExportToPdf pdf(nullptr, path, 200, 200);
        pdf.StartJob();
        pdf.StartPage();
        pdf.DrawImage(huge, 10, 10, 40, 40);
        pdf.DrawImage(Picture(20, 20, Qt::red), 10, 60, 20, 20);
        pdf.EndPage();
        pdf.EndJob();
    }
    EXPECT_EQ(messages.Shown(), QStringList{QStringLiteral("Nie można utworzyć obrazu 100000000 x 1 pikseli")});
    const QByteArray pdf = ReadAll(path);
    // The failed picture leaves no object behind and uses up no number, so the red one drawn after
    // it is image 0.
    EXPECT_EQ(pdf.count("/Subtype/Image"), 1);
    EXPECT_EQ(ImageOf(pdf, 0).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).ExitCode, 0);
}

TEST(ExportToPdf, FontNamesAreWrittenAsPdfNames)
{
    // Delimiters, the percent and number signs, control characters and bytes outside ASCII become
    // # and two upper-case hex digits, while the comma stays. The second literal is split before
    // the d because a C++ hex escape would otherwise take that letter as another digit.
    const QList<std::pair<QByteArray, QByteArray>> cases{
        {"TimesNewRoman,BoldItalic", "TimesNewRoman,BoldItalic"},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "#C5#81#C3#B3d#C5#BA"},
        {"a(b)<c>[d]{e}/f%g#h", "a#28b#29#3Cc#3E#5Bd#5D#7Be#7D#2Ff#25g#23h"},
        {"tab\tdel\x7F", "tab#09del#7F"},
    };
    for (const auto& [name, written] : cases)
        EXPECT_EQ(PdfName::Escape(name), written) << name.toStdString();

    const vhtest::TempDir dir;
    for (const bool embed : {false, true}) {
        const QString path = dir.File(QStringLiteral("nazwy%1.pdf").arg(int(embed)));
        {
            TExportToPdf pdf(nullptr, path, 300, 200);
            pdf.SetEmbedFonts(embed);
            pdf.StartJob();
            pdf.StartPage();
            // Has letters outside ASCII, a space and parentheses. The space is dropped, and the
            // rest is written as UTF-8 bytes with escapes, so the first letter becomes #C5#81.
            pdf.Font().Name = QStringLiteral("Łódź (Próba)");
            Text(pdf, Ansi(Polish), 10, 10);
            pdf.Font().Charset = PdfCharset::Ansi;
            Text(pdf, "Western", 10, 40);
            pdf.EndPage();
            pdf.EndJob();
        }
        const QByteArray pdf = ReadAll(path);
        const QByteArray name = "#C5#81#C3#B3d#C5#BA#28Pr#C3#B3ba#29";
        const QByteArray prefix = embed ? "ABCDEF+" : "";
        // The compact form of the composite font must be there exactly when fonts are not
        // embedded, hence the comparison with the flag.
        EXPECT_TRUE(pdf.contains("/BaseFont/" + name + "/Encoding/Identity-H") != embed) << embed;
        EXPECT_TRUE(pdf.contains("/BaseFont /" + prefix + name + "\r\n")) << embed;
        EXPECT_TRUE(pdf.contains("/FontName /" + prefix + name + "\r\n")) << embed;
        EXPECT_TRUE(pdf.contains("/BaseFont /" + name + "\r\n/Encoding /WinAnsiEncoding")) << embed;
        // No name may start with the raw UTF-8 bytes, either directly or behind the subset prefix.
        EXPECT_FALSE(pdf.contains("/\xC5\x81") || pdf.contains("+\xC5\x81")) << embed;
        const pdftest::TToolRun check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString() << check.Err.toStdString();
        EXPECT_FALSE(check.Err.contains(QStringLiteral("WARNING"))) << check.Err.toStdString();
        const pdftest::TToolRun fonts = RunTool(QStringLiteral("pdffonts"), {path});
        // pdffonts undoes the escapes, so the readable name without its space shows that they
        // decode correctly.
        EXPECT_TRUE(fonts.Out.contains(QStringLiteral("Łódź(Próba)"))) << fonts.Out.toStdString();
    }
}

TEST(ExportToPdf, FileThatCannotBeCreatedStopsWithOneMessageAndLeavesWhatIsThere)
{
    const pdftest::TMessages messages;
    const vhtest::TempDir dir;
    // A folder stands where the file should go: it cannot be created, and the folder is not ours to delete.
    const QString path = dir.File(QStringLiteral("taken.pdf"));
    // Creates the folder under the very name the document is to have.
    ASSERT_TRUE(QDir().mkpath(path));
    // Stands outside the expected throw, so the constructor must succeed: the failure belongs to
    // StartJob, which shows its message and then throws EAbort.
    TExportToPdf pdf(nullptr, path, 595, 842);
    EXPECT_THROW(pdf.StartJob(), EAbort);
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_TRUE(messages.Shown().first().startsWith(QStringLiteral("Nie można utworzyć pliku")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Compares the width array and the embedded subset with what fontTools reads from the full font,
// so the expected numbers come from the installed release and are not fixed here.
TEST(PsPDFFont, WidthsAndGlyphsMatchTheEmbeddedFont)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("font.pdf"));
    {
        TExportToPdf pdf(nullptr, path, 595, 842);
        pdf.SetEmbedFonts(true);
        pdf.StartJob();
        pdf.StartPage();
        pdf.DrawText(Ansi(Polish), 10, 10, 200, 14);
        // Repeats a letter of the first text. A glyph used several times must still have a single
        // entry in the width array.
        pdf.DrawText(Ansi(QStringLiteral("aa")), 10, 30, 200, 14);
        pdf.EndPage();
        pdf.EndJob();
    }
    const QByteArray pdf = ReadAll(path);
    // The array holds pairs such as "68 [556] ", so it has inner brackets. The pattern steps over
    // a bracket followed by a space and stops at the one followed by /DW.
    const QRegularExpression w(QStringLiteral("/W \\[([^\\]]*(\\] [^\\]]*)*)\\]\r\n/DW"));
    const QRegularExpressionMatch match = w.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(match.hasMatch());
    const QString widths = match.captured(1);
    // Without a match the captured text is empty and converts to 0, which the next check refuses.
    const int fileObj =
        QRegularExpression(QStringLiteral("/FontFile2 (\\d+) 0 R")).match(QString::fromLatin1(pdf)).captured(1).toInt();
    ASSERT_GT(fileObj, 0);
    const QString ttf = dir.File(QStringLiteral("embedded.ttf"));
    // qpdf prints the decoded stream on standard output. The bytes are taken from RawOut, as a
    // font is binary and would not survive conversion to text.
    const pdftest::TToolRun extract = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-object=%1").arg(fileObj),
                                                                       QStringLiteral("--filtered-stream-data"), path});
    ASSERT_EQ(extract.ExitCode, 0);
    {
        // The file object closes at the end of the block, so the font is completely written before
        // Python opens it.
        QFile save(ttf);
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        save.write(extract.RawOut);
    }
    // The whole file fontconfig gives for Arial, whichever Liberation release is installed.
    const pdftest::TToolRun arial = RunTool(QStringLiteral("fc-match"), {QStringLiteral("Arial"), QStringLiteral("--format=%{file}")});
    ASSERT_EQ(arial.ExitCode, 0);
    const QString whole = arial.Out.trimmed();
    // The widths are the whole font's; the embedded file holds the outlines of the glyphs used, under their
    // own numbers, and nothing of a glyph no text used.
    const QString script = QStringLiteral(
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont(sys.argv[1]); s = TTFont(sys.argv[3])\n"
        "cmap = f.getBestCmap()\n"
        "upm = f['head'].unitsPerEm\n"
        "ids = sorted({f.getGlyphID(cmap[ord(c)]) for c in sys.argv[2] if ord(c) in cmap})\n"
        "so = s.getGlyphOrder()\n"
        "for g in ids: assert s['glyf'][so[g]].numberOfContours == f['glyf'][f.getGlyphOrder()[g]].numberOfContours\n"
        "assert s['glyf'][so[f.getGlyphID(cmap[ord('Q')])]].numberOfContours == 0\n"
        "print(''.join('%d [%d] ' % (g, f['hmtx'][f.getGlyphName(g)][0] * 1000 // upm) for g in ids), end='')\n");
    // The script gets the full font, the text and the embedded font in that order. Widths are
    // scaled to a 1000 unit em and rounded down: 1139 of 2048 units gives 556. Q is not in the
    // text, so its glyph must have no contours. A failed assert ends Python with a nonzero code.
    const pdftest::TToolRun fontTools = RunTool(
        QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, whole, Polish + QStringLiteral("a"), ttf});
    ASSERT_EQ(fontTools.ExitCode, 0) << fontTools.Err.toStdString();
    // A plain text comparison, so the order by glyph number, the single entry per glyph and the
    // trailing space must agree too.
    EXPECT_EQ(widths, fontTools.Out);
    EXPECT_LT(ReadAll(ttf).size() * 5, ReadAll(whole).size()) << "only the glyphs used are embedded";
}

TEST(PsPDFFont, ToUnicodeMapsInBlocksOfAHundred)
{
    // The codes 0x21 to 0x7E are 94 characters, and six Polish letters make it exactly 100, the
    // limit of one bfchar block in a CMap.
    QByteArray text;
    for (int c = 0x21; c <= 0x7E; ++c)
        text.append(char(c));
    text += Ansi(QStringLiteral("ĄąĆćĘę"));
    ASSERT_EQ(text.size(), 100);
    for (const bool more : {false, true}) {
        TPsPDFFont font(TPdfFont(), LiberationSans(), TPDFFontEncoding::feWinAnsiEncoding, false, true, 7);
        ASSERT_TRUE(font.IsTrueTypeFont());
        // The text is given twice to show that characters are counted once: the number used stays
        // at 100.
        font.GetPDFText(text + text, false);
        if (more)
            font.GetPDFText(Ansi(QStringLiteral("Ł")), false);
        const QByteArray map = font.GetPDFToUnicode();
        EXPECT_EQ(map.count("100 beginbfchar\r\n"), 1);
        // The search text does not match inside "100 beginbfchar", because there the character
        // before the space is 0.
        EXPECT_EQ(map.count("1 beginbfchar\r\n"), more ? 1 : 0);
        EXPECT_EQ(map.count("endbfchar\r\n"), more ? 2 : 1);
        EXPECT_EQ(int(font.UsedChars().size()), more ? 101 : 100);
        EXPECT_TRUE(map.contains("/CIDInit /ProcSet findresource begin\r\n"));
        EXPECT_TRUE(map.endsWith("%%EndResource\r\n%%EOF\r\n"));
        if (more) {
            // The 101st character, U+0141, stands alone in the second block. At exactly 100 no
            // empty second block may follow.
            EXPECT_TRUE(map.contains(" <0141> \r\nendbfchar\r\n"));
        }
    }
}

TEST(PsPDFFont, SimpleFontWidthsReadTheCodesAsWindows1252)
{
    TPdfFont ansi;
    ansi.Charset = PdfCharset::Ansi;
    const TPsPDFFont font(ansi, LiberationSans(), TPDFFontEncoding::feWinAnsiEncoding, false, true, 7);
    // For one character at size 1000 and width 0 the spacing is the negated width in thousandths
    // of the em, the unit of the width array. Code 0x80 is the euro sign in Windows-1252 but a
    // control code in Latin-1, so it tells the two readings apart.
    const int euro = -int(font.GetPDFCharSpacing("\x80", 1000, 0));
    ASSERT_GT(euro, 0);
    const QByteArray body = font.GetPDFFontObj(0, "Arial", true, 8, 0, 0);
    // Ten is the length of the text searched for, so the position is that of the first number.
    const int start = int(body.indexOf("/Widths [ ")) + 10;
    const QList<QByteArray> widths = body.mid(start, body.indexOf(']', start) - start).split(' ');
    // The codes 32 to 255 are 224 entries, and a code is found at its value less 32: the euro at
    // 96, the letter A at 33.
    ASSERT_EQ(widths.size(), 224);
    EXPECT_EQ(widths[0x80 - 32].toInt(), euro);
    EXPECT_EQ(widths['A' - 32].toInt(), -int(font.GetPDFCharSpacing("A", 1000, 0)));
    // A font with the ANSI charset is not embedded even when embedding is asked for.
    EXPECT_FALSE(font.CanEmbedFont());
}

TEST(PsPDFFont, EmbeddingRulesAndOldTables)
{
    const QByteArray original = LiberationSans();
    const int os2 = TableOffset(original, "OS/2");
    const int post = TableOffset(original, "post");
    ASSERT_GT(os2, 0);
    ASSERT_GT(post, 0);
    struct Case {
        uint16_t FsType;
        bool Embedded;
    };
    // The embedding permissions are bits. Bit 0x0002 alone forbids embedding, but together with
    // 0x0004 or 0x0008 the milder permission wins. 0x0100 speaks about subsetting and does not
    // stop the embedding here.
    for (const Case& c : {Case{0x0002, false}, Case{0x0000, true}, Case{0x0004, true}, Case{0x0006, true},
                          Case{0x000A, true}, Case{0x0100, true}}) {
        QByteArray font = original;
        // The permission field is the fifth 16-bit value of the OS/2 table, at byte 8.
        Put16(font, os2 + 8, c.FsType);
        const TPsPDFFont pdfFont(TPdfFont(), font, TPDFFontEncoding::feWinAnsiEncoding, false, true, 7);
        EXPECT_EQ(pdfFont.CanEmbedFont(), c.Embedded) << c.FsType;
    }
    // Without the request for embedding the answer is no, whatever the font permits.
    const TPsPDFFont notEmbedding(TPdfFont(), original, TPDFFontEncoding::feWinAnsiEncoding, false, false, 7);
    EXPECT_FALSE(notEmbedding.CanEmbedFont());

    QByteArray old = original;
    // Version 1 of the OS/2 table ends before the capital height, so the value must be derived
    // from the em and not read from the bytes behind the table.
    Put16(old, os2, 1);
    // The italic angle is a 16.16 fixed number: 0xFFF4 is -12 and 0x8000 adds a half, which gives
    // -11.5.
    Put16(old, post + 4, 0xFFF4);
    Put16(old, post + 6, 0x8000);
    const TPsPDFFont oldFont(TPdfFont(), old, TPDFFontEncoding::feWinAnsiEncoding, false, true, 7);
    EXPECT_EQ(oldFont.OS_2().FCapHeight, 1434); // 2048 x 0.7 = 1433.6
    EXPECT_FLOAT_EQ(oldFont.Post().FItalicAngle, -11.5f);
    const TPsPDFFontAttrib attrib = oldFont.GetPDFFontAttrib();
    // The descriptor takes whole numbers, and the half is rounded away from zero, to -12.
    EXPECT_EQ(attrib.FItalicAngle, -12);
    // Scaled to a 1000 unit em: 1434 * 1000 / 2048 is 700.2, written as 700.
    EXPECT_EQ(attrib.FCapHeight, 700);
    EXPECT_TRUE(oldFont.GetPDFFontDescriptor("Arial", false).contains("/ItalicAngle -12\r\n"));
}

// In a collection several faces share one file, and a PDF can embed only a single font. The test
// builds a pair, takes one face out and has fontTools open it on its own.
TEST(TrueTypeFile, CollectionFaceBecomesAFileOfItsOwn)
{
    const vhtest::TempDir dir;
    const QString ttc = dir.File(QStringLiteral("pair.ttc"));
    const QString script = QStringLiteral("import sys\n"
                                          "from fontTools.ttLib import TTFont, TTCollection\n"
                                          "c = TTCollection()\n"
                                          "c.fonts = [TTFont(sys.argv[1]), TTFont(sys.argv[2])]\n"
                                          "c.save(sys.argv[3])\n");
    const pdftest::TToolRun made =
        RunTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), script,
                 QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                 QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"), ttc});
    ASSERT_EQ(made.ExitCode, 0) << made.Err.toStdString();
    // Faces are counted from 0, so 1 is the Mono font, which the fixed pitch flag tells from Sans.
    const TTrueTypeFile face(ReadAll(ttc), 1);
    ASSERT_TRUE(face.IsTrueType());
    const QString single = dir.Write(QStringLiteral("face.ttf"), face.FontFile());
    const pdftest::TToolRun read =
        RunTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
                                "print(f['name'].getDebugName(4), f['post'].isFixedPitch, len(f.getGlyphOrder()))"),
                 single});
    ASSERT_EQ(read.ExitCode, 0) << read.Err.toStdString();
    // The full name and the pitch flag are fixed, while the glyph count after them is left open.
    EXPECT_TRUE(read.Out.startsWith(QStringLiteral("Liberation Mono 1 "))) << read.Out.toStdString();
    const TPsPDFFont mono(TPdfFont(), face.FontFile(), TPDFFontEncoding::feWinAnsiEncoding, false, true, 7);
    EXPECT_EQ(mono.Post().FIsFixedPitch, 1u);
    // An index past the last face is answered with a font that is not TrueType, without an
    // exception.
    EXPECT_FALSE(TTrueTypeFile(ReadAll(ttc), 2).IsTrueType());
}

TEST(ExportToPdf, FontsThatAreNotTrueTypeTakeTheMeasuredFallback)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("fallback.pdf"));
    {
        TExportToPdf pdf(nullptr, path, 595, 842);
        pdf.SetEmbedFonts(true);
        pdf.StartJob();
        pdf.StartPage();
        // A CFF font and a font of the symbol set: neither reads as TrueType.
        pdf.Font().Name = QStringLiteral("URW Bookman");
        pdf.Font().Underline = true;
        pdf.DrawText("Bookman (x)", 10, 10, 300, 14);
        // Also ends the underline, which would otherwise carry over to the symbol text.
        pdf.Font() = TPdfFont();
        pdf.Font().Charset = PdfCharset::Symbol;
        pdf.DrawText("abc", 10, 40, 300, 14);
        pdf.EndPage();
        pdf.EndJob();
    }
    const QByteArray pdf = ReadAll(path);
    // The differences name the codes where Windows-1250 departs from WinAnsi. Code 142 is missing
    // from the list because both have Zcaron there.
    EXPECT_TRUE(pdf.contains(
        "/BaseFont /URWBookman\r\n/Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [140 "
        "/Sacute 141 /Tcaron 143 /Zacute "));
    EXPECT_TRUE(pdf.contains("/Widths [320 300 "));
    EXPECT_TRUE(pdf.contains("/BaseFont /Arial\r\n/Encoding /WinAnsiEncoding\r\n")) << "a symbol font keeps its codes";
    EXPECT_FALSE(pdf.contains("/FontFile2"));
    // Flag 32 marks a font with the standard Latin set and 4 a symbolic one, and a font carries
    // one or the other.
    EXPECT_TRUE(pdf.contains("/FontName /URWBookman\r\n/Flags 32\r\n"));
    EXPECT_TRUE(pdf.contains("/FontName /Arial\r\n/Flags 4\r\n"));
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).ExitCode, 0);
    const QByteArray content = Uncompressed(dir, path);
    // The box is 300 wide for a short text, yet the fallback does not stretch it with character
    // spacing.
    EXPECT_FALSE(content.contains(" Tc\r"));
    // The underline is stroked after the text object is closed, as path operators are not allowed
    // inside it.
    EXPECT_TRUE(content.contains("(Bookman \\(x\\)) Tj\rET\r0.0000 0.0000 0.0000 RG\r"));
    EXPECT_TRUE(content.contains("/F1 10 Tf\r10.0000 "));
    const pdftest::TToolRun text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.Out.contains(QStringLiteral("Bookman (x)"))) << text.Out.toStdString();
}

TEST(ExportToPdf, PolishTextInFontsThatAreNotTrueTypeReadsRight)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("cff.pdf"));
    const QStringList families{QStringLiteral("Courier"), QStringLiteral("Nimbus Sans")};
    // Has the nine accented Polish capitals. Several of them, such as those at codes 140 and 143,
    // mean something else in WinAnsi, so they read right only through the encoding differences.
    const QString upper = QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    {
        TExportToPdf pdf(nullptr, path, 595, 842);
        pdf.SetEmbedFonts(true);
        pdf.StartJob();
        pdf.StartPage();
        for (int i = 0; i < families.size(); ++i) {
            pdf.Font().Name = families[i];
            // The second family is drawn in bold, so a styled fallback font is covered as well.
            pdf.Font().Bold = i == 1;
            pdf.DrawText(Ansi(Polish), 10, 10 + 60 * i, 200, 14);
            pdf.DrawText(Ansi(upper), 10, 30 + 60 * i, 200, 14);
        }
        pdf.EndPage();
        pdf.EndJob();
    }
    const QByteArray bytes = ReadAll(path);
    EXPECT_FALSE(bytes.contains("/FontFile2")) << "both families are CFF fonts here, drawn with the measured fallback";
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).ExitCode, 0);
    const pdftest::TToolRun text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // One occurrence for each of the two families.
    EXPECT_EQ(text.Out.count(Polish), 2) << text.Out.toStdString();
    EXPECT_EQ(text.Out.count(upper), 2) << text.Out.toStdString();
}

// Character spacing stays in force in a page's contents until it is set again, so a stretched text
// would spread the ones after it. The writer must set it back when needed and may leave it out
// when it is already right.
TEST(ExportToPdf, EveryTextSetsTheCharacterSpacingItNeeds)
{
    const vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("spacing.pdf"));
    {
        TExportToPdf pdf(nullptr, path, 595, 842);
        pdf.StartJob();
        pdf.StartPage();
        pdf.DrawText("stretched", 10, 10, 400, 14);
        pdf.Font().Name = QStringLiteral("Courier");
        // The fallback font ignores the wide box, so the spacing left by the text before has to
        // return to zero here.
        pdf.DrawText("fallback", 10, 30, 400, 14);
        pdf.Font() = TPdfFont();
        pdf.DrawText("stretched", 10, 50, 400, 14);
        Text(pdf, "natural", 10, 70);
        // The spacing is already zero, so this text must come without an operator of its own.
        Text(pdf, "natural", 10, 90);
        pdf.EndPage();
        pdf.StartPage();
        Text(pdf, "natural", 10, 10);
        pdf.EndPage();
        pdf.EndJob();
    }
    const QByteArray content = Uncompressed(dir, path);
    QStringList sequence;
    // The first group catches the number of a spacing operator and the second a text operator, so
    // an empty second group means spacing. Numbers other than 0.0000 are noted without their
    // value, which depends on the font.
    const QRegularExpression operators(QStringLiteral("(-?[0-9]+\\.[0-9]+) Tc|(Tj)"));
    for (auto match = operators.globalMatch(QString::fromLatin1(content)); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        sequence << (m.captured(2).isEmpty() ? (m.captured(1) == QStringLiteral("0.0000") ? QStringLiteral("Tc 0")
                                                                                          : QStringLiteral("Tc"))
                                             : QStringLiteral("text"));
    }
    // Page two starts with the spacing at zero again.
    const QStringList expected{QStringLiteral("Tc"),   QStringLiteral("text"), QStringLiteral("Tc 0"),
                               QStringLiteral("text"), QStringLiteral("Tc"),   QStringLiteral("text"),
                               QStringLiteral("Tc 0"), QStringLiteral("text"), QStringLiteral("text"),
                               QStringLiteral("text")};
    EXPECT_EQ(sequence, expected);
}
