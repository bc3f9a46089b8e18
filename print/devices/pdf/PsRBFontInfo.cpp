/*
 * Turns a font request into the bodies of a PDF simple font dictionary and its descriptor.
 * RBFontAttribOf converts a writer font, the constructor stores fallback figures, and Measure
 * replaces them with figures from the matched system face. FontObj and FontDescriptor then format
 * the stored numbers without measuring anything, so every figure must be settled during
 * construction.
 */
#include "print/devices/pdf/PsRBFontInfo.h"

#include "platform/pdf/FontSource.h"

#include <cmath>
#include <cstdlib>

namespace {

// GDI measures at 1000 points.
constexpr double MeasureSize = 1000;

} // namespace

TPsRBFontAttrib RBFontAttribOf(const TPdfFont& font, int pixelsPerInch)
{
    TPsRBFontAttrib attrib;
    attrib.Charset = font.Charset;
    attrib.Name = font.Name;
    attrib.Size = std::abs(font.Size);
    attrib.Color = font.Color;
    attrib.Bold = font.Bold;
    attrib.Italic = font.Italic;
    // Points become pixels with a minus sign: size 10 at 96 per inch is 13.33, stored as -13.
    attrib.Height = -int(std::lround(attrib.Size * pixelsPerInch / 72.0));
    return attrib;
}

TPsRBFontInfo::TPsRBFontInfo(const TPsRBFontAttrib& AAttrib, int AFontObjRef, int ADescriptorObjRef, int APixelsPerInch)
    : fiFontObjRef(AFontObjRef), fiFontDescriptorObjRef(ADescriptorObjRef)
{
    // These values must be set before Measure, which returns early when the face cannot be
    // measured and then leaves them in force.
    fiWidths.fill(600);
    // Whole-number division: size 10 gives a strikeout size of 0 and an underscore size of 1.
    fiStrikeoutSize = AAttrib.Size / 20;
    fiStrikeoutPosition = std::abs(AAttrib.Height) / 5;
    fiUnderscoreSize = AAttrib.Size / 10;
    const uint8_t charset = PdfCharset::Effective(AAttrib.Charset);
    // Western and symbol fonts keep the field's default page, which FontObj later uses to pick the
    // encoding.
    if (charset != PdfCharset::Ansi && charset != PdfCharset::Symbol)
        fiCodePage = PdfCharset::SystemAnsiCodePage();
    Measure(AAttrib, APixelsPerInch);
}

void TPsRBFontInfo::Measure(const TPsRBFontAttrib& AAttrib, int APixelsPerInch)
{
    const TFontFace face = FontSource::Match(AAttrib.Name, AAttrib.Bold, AAttrib.Italic);
    // Measuring at 1000 points makes each result, once back in points, a value in 1/1000 em. At 96
    // per inch the face is 1333.3 pixels high and toPoints is 0.75.
    const TFontMeasure measure(face, MeasureSize * APixelsPerInch / 72.0, AAttrib.Italic);
    if (!measure.IsValid())
        return;
    const double toPoints = 72.0 / APixelsPerInch;
    auto points = [toPoints](double v) { return int(std::lround(v * toPoints)); };
    // Codes 32 to 255 fill slots 0 to 223, the whole of fiWidths.
    for (int code = 32; code <= 255; ++code) {
        const QString ch = PdfCharset::Decode(QByteArray(1, char(code)), PdfCharset::SystemAnsiCodePage());
        fiWidths[size_t(code - 32)] = points(measure.CharExtent(ch.at(0).unicode()));
    }
    const TFontTextMetrics tm = measure.Metrics();
    fiFlags = PdfFontFlags(tm.PitchAndFamily, PdfCharset::Effective(AAttrib.Charset), tm.Italic);
    fiAscent = points(tm.Ascent);
    // Forced negative whatever sign the metrics use, because a PDF descent lies below the
    // baseline.
    fiDescent = -std::abs(points(tm.Descent));
    fiCapHeight = points(tm.Ascent);
    fiAvgWidth = points(tm.AveCharWidth);
    fiMaxWidth = points(tm.MaxCharWidth);
    fiLeading = points(tm.ExternalLeading);
    fiFontBBox.Left = -250;
    // The box reuses the ascent, descent and maximum width, so it has to follow them.
    fiFontBBox.Top = fiAscent;
    fiFontBBox.Right = fiMaxWidth;
    fiFontBBox.Bottom = fiDescent;
    // For other faces the constructor's estimates of the line sizes and positions stay.
    if (tm.TrueType) {
        fiItalicAngle = tm.ItalicAngle / 10;
        // Scales from the 1000-point measurement down to the font's own size: 133 pixels at 96 per
        // inch are 99.75 points, which for size 10 rounds to 1.
        auto outline = [&](int v) { return int(std::lround(v * toPoints * AAttrib.Size / 1000.0)); };
        fiStrikeoutSize = outline(tm.StrikeoutSize);
        fiStrikeoutPosition = outline(tm.StrikeoutPosition);
        fiUnderscoreSize = outline(tm.UnderscoreSize);
        fiUnderscorePosition = outline(tm.UnderscorePosition);
    }
}

// The widths come in code order and number 224, matching /FirstChar 32 and /LastChar 255. The
// result has no enclosing << >>.
QByteArray TPsRBFontInfo::FontObj(int AFontNo, const QByteArray& AName) const
{
    QByteArray widths;
    for (size_t i = 0; i < fiWidths.size(); ++i) {
        if (i > 0)
            widths += ' ';
        widths += QByteArray::number(fiWidths[i]);
    }
    // Texts in the system's code page name their letters, so that viewers draw and extract the right ones.
    const QByteArray differences = PdfCharset::Differences(fiCodePage);
    // A code page without differences needs just the encoding's name; otherwise a dictionary
    // overrides single codes on top of WinAnsi.
    const QByteArray encoding = differences.isEmpty()
                                    ? QByteArrayLiteral("/WinAnsiEncoding")
                                    : "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [" + differences
                                          + "] >>";
    return "/Type /Font" + CRLF + "/Subtype /TrueType" + CRLF + "/Name /F" + QByteArray::number(AFontNo) + CRLF
           + "/BaseFont /" + AName + CRLF + "/Encoding " + encoding + CRLF + "/FirstChar 32" + CRLF
           + "/LastChar 255" + CRLF + "/Widths [" + widths + "]" + CRLF + "/FontDescriptor "
           + QByteArray::number(fiFontDescriptorObjRef) + " 0 R";
}

QByteArray TPsRBFontInfo::FontDescriptor(const QByteArray& AName) const
{
    // PDF wants the box as left, bottom, right, top, which is not the order of the struct's
    // fields.
    return "/Type /FontDescriptor" + CRLF + "/FontName /" + AName + CRLF + "/Flags " + QByteArray::number(fiFlags)
           + CRLF + "/FontBBox [" + QByteArray::number(fiFontBBox.Left) + ' ' + QByteArray::number(fiFontBBox.Bottom)
           + ' ' + QByteArray::number(fiFontBBox.Right) + ' ' + QByteArray::number(fiFontBBox.Top) + "]" + CRLF
           + "/Ascent " + QByteArray::number(fiAscent) + CRLF + "/Descent " + QByteArray::number(fiDescent) + CRLF
           + "/CapHeight " + QByteArray::number(fiCapHeight) + CRLF + "/AvgWidth " + QByteArray::number(fiAvgWidth)
           + CRLF + "/MaxWidth " + QByteArray::number(fiMaxWidth) + CRLF + "/StemV " + QByteArray::number(fiStemV)
           + CRLF + "/ItalicAngle " + QByteArray::number(fiItalicAngle);
}
