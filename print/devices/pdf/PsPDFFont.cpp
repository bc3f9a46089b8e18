/*
 * One TrueType font of the PDF is turned into its text strings and its font dictionaries. ANSI
 * text stays a literal string with a simple font; other text becomes glyph numbers in hex with a
 * composite font. GetPDFText records each glyph it writes, and the descendant font's widths and
 * the ToUnicode map are built from that record, so they must be asked for after the last text. The
 * dictionary methods return bodies without the enclosing brackets, and the caller supplies the
 * object numbers that link them.
 */
#include "print/devices/pdf/PsPDFFont.h"

#include "platform/pdf/FontSource.h"

#include <algorithm>
#include <cmath>

namespace {

QByteArray Hex4(unsigned value)
{
    // Padding never shortens, so the value has to fit in 16 bits to give exactly four digits: 36
    // becomes "0024".
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// The notice of Adobe's published Identity-H CMap resource.
const char* const IdentityHNotice[] = {
    "%%Copyright: -----------------------------------------------------------",
    "%%Copyright: Copyright 1990-2000 Adobe Systems Incorporated.",
    "%%Copyright: All Rights Reserved.",
    "%%Copyright:",
    "%%Copyright: Patents Pending",
    "%%Copyright:",
    "%%Copyright: NOTICE: All information contained herein is the property",
    "%%Copyright: of Adobe Systems Incorporated.",
    "%%Copyright:",
    "%%Copyright: PostScript and Display PostScript are trademarks of",
    "%%Copyright: Adobe Systems Incorporated which may be registered in",
    "%%Copyright: certain jurisdictions.",
    "%%Copyright: -----------------------------------------------------------",
};

} // namespace

QByteArray PDFFontEncodingName(TPDFFontEncoding encoding)
{
    switch (encoding) {
    case TPDFFontEncoding::feWinAnsiEncoding:
        return "WinAnsiEncoding";
    case TPDFFontEncoding::feMacRomanEncoding:
        return "MacRomanEncoding";
    case TPDFFontEncoding::feMacExpertEncoding:
        return "MacExpertEncoding";
    case TPDFFontEncoding::feStandardEncoding:
        return "StandardEncoding";
    case TPDFFontEncoding::fePDFDocEncoding:
        return "PDFDocEncoding";
    }
    return "WinAnsiEncoding";
}

TPsPDFFont::TPsPDFFont(const TPdfFont& AFont, TPDFFontEncoding AEncoding, bool AEmbedUsedFonts, bool AEmbedFonts,
                       int AFontObjNo)
    : FFont(AFont), FFontObjNo(AFontObjNo), FEmbedUsedFonts(AEmbedUsedFonts), FEmbedFonts(AEmbedFonts),
      FEncoding(AEncoding)
{
    // A symbol font returns before any face is looked up, so no glyph flags are set up for it.
    if (FFont.Charset == PdfCharset::Symbol)
        return;
    const TFontFace face = FontSource::Match(FFont.Name, FFont.Bold, FFont.Italic);
    FFace = TTrueTypeFont(FontSource::ReadFile(face), face.Index);
    FIsTrueTypeFont = FFace.IsValid();
    // One flag for each possible 16-bit glyph number, so GetPDFText can index it directly by
    // glyph.
    if (FIsTrueTypeFont)
        FGlyphUsed.assign(0x10000, false);
}

TPsPDFFont::TPsPDFFont(const TPdfFont& AFont, const QByteArray& AFontFile, TPDFFontEncoding AEncoding,
                       bool AEmbedUsedFonts, bool AEmbedFonts, int AFontObjNo)
    : FFont(AFont), FFontObjNo(AFontObjNo), FEmbedUsedFonts(AEmbedUsedFonts), FEmbedFonts(AEmbedFonts),
      FEncoding(AEncoding)
{
    if (FFont.Charset == PdfCharset::Symbol)
        return;
    // The caller's bytes take the place of the font lookup, and index 0 takes the first face if
    // they hold a collection.
    FFace = TTrueTypeFont(AFontFile, 0);
    FIsTrueTypeFont = FFace.IsValid();
    if (FIsTrueTypeFont)
        FGlyphUsed.assign(0x10000, false);
}

double TPsPDFFont::GetPDFCharSpacing(const QByteArray& AText, int AFontSize, double ATextWidth) const
{
    if (AText.isEmpty())
        return 0;
    const QString text = PdfCharset::Decode(AText, CodePage());
    int64_t sum = 0;
    // A character without a glyph reports a negative width and counts as zero, so it cannot
    // shorten the sum.
    for (const QChar ch : text)
        sum += std::max(0, FFace.CharWidth(ch.unicode()));
    // The difference between the wanted and the natural width is shared among the bytes of the
    // text. With widths summing to 2000 at size 12 the text is 24 points wide; for 26 points and 4
    // bytes the spacing is (26 - 24) / 4 = 0.5. A box narrower than the text gives a negative
    // spacing, which draws the characters closer.
    return (ATextWidth - double(sum) * AFontSize / 1000.0) / AText.size();
}

QByteArray TPsPDFFont::GetPDFText(const QByteArray& AText, bool IsCharsetANSI)
{
    // The bytes go in as they stand, so backslashes and brackets must already be escaped. No glyph
    // is recorded on this path, because the simple font lists widths for its whole code range.
    if (IsCharsetANSI)
        return '(' + AText + ')';
    const QString text = PdfCharset::Decode(AText, CodePage());
    QByteArray result;
    result.reserve(text.size() * 4 + 2);
    result.append('<');
    for (const QChar ch : text) {
        const int glyph = FFace.Glyph(ch.unicode());
        // A character the face lacks is left out of the string. Glyphs 36 and 37 alone would give
        // "<00240025>".
        if (glyph < 0)
            continue;
        result.append(Hex4(unsigned(glyph)));
        // The first character drawn with a glyph decides its Unicode value; a later one sharing
        // that glyph does not replace it.
        if (!FGlyphUsed[size_t(glyph)]) {
            FGlyphUsed[size_t(glyph)] = true;
            FUsedChars.insert(uint16_t(glyph));
            FPDFcidToChar.emplace(uint16_t(glyph), ch.unicode());
        }
    }
    result.append('>');
    return result;
}

TPsPDFFontAttrib TPsPDFFont::GetPDFFontAttrib() const
{
    TPsPDFFontAttrib a;
    a.FFontName = FFont.Name.toUtf8();
    a.FCharset = FontCharset();
    // The resolved character set is passed along with the italic flag, so the metrics suit the
    // font as it is written and not only the face file.
    const TPdfFontMetrics m = FFace.Metrics(FFont.Italic, a.FCharset);
    a.FFlags = QByteArray::number(m.Flags);
    a.FAscent = m.Ascent;
    a.FDescent = m.Descent;
    a.FCapHeight = m.CapHeight;
    a.FAvgWidth = m.AvgWidth;
    a.FMaxWidth = m.MaxWidth;
    a.FStemV = m.StemV;
    a.FItalicAngle = m.ItalicAngle;
    // The line positions and sizes are narrowed to signed 16-bit fields. The descriptor does not
    // write them; they are there for whoever draws underlines and strikeouts.
    a.FStrikeoutPosition = int16_t(m.StrikeoutPosition);
    a.FStrikeoutSize = int16_t(m.StrikeoutSize);
    a.FUnderlinePosition = int16_t(m.UnderlinePosition);
    a.FUnderlineSize = int16_t(m.UnderlineSize);
    a.FFontBBox.Left = m.BBoxLeft;
    a.FFontBBox.Top = m.BBoxTop;
    a.FFontBBox.Right = m.BBoxRight;
    a.FFontBBox.Bottom = m.BBoxBottom;
    return a;
}

QByteArray TPsPDFFont::GetPDFFontObj(int AFontNo, const QByteArray& ABaseFont, bool IsCharsetANSI, int ADescriptorObjNo,
                                     int AToUnicodeObjNo, int ADescendantObjNo) const
{
    const QByteArray n = QByteArray::number(AFontNo);
    if (IsCharsetANSI) {
        QByteArray widths;
        // Codes 32 to 255 are 224 entries, each a blank and up to four digits. The count must
        // match FirstChar and LastChar, so a code without a glyph still gets an entry, 600.
        widths.reserve(224 * 5);
        for (int code = 32; code <= 255; ++code) {
            // The code is read as Windows-1252 before the lookup: code 0x80 takes the width of
            // U+20AC.
            const int width = FFace.CharWidth(PdfCharset::Cp1252Char(uint8_t(code)));
            widths += ' ' + QByteArray::number(width < 0 ? 600 : width);
        }
        return "/Type /Font" + CRLF + "/Subtype /TrueType" + CRLF + "/Name /F" + n + CRLF + "/BaseFont /" + ABaseFont
               + CRLF + "/Encoding /" + PDFFontEncodingName(FEncoding) + CRLF + "/FirstChar 32" + CRLF + "/LastChar 255"
               + CRLF + "/Widths [" + widths + "]" + CRLF + "/FontDescriptor " + QByteArray::number(ADescriptorObjNo)
               + " 0 R";
    }
    QByteArray body;
    // With embedding on, the name carries a subset tag of six capitals and a plus sign. The
    // descendant font and the descriptor add it under the same condition, and the three names have
    // to stay equal.
    if (FEmbedFonts)
        body = "/Type /Font" + CRLF + "/Subtype /Type0" + CRLF + "/Name /F" + n + CRLF + "/BaseFont /ABCDEF+"
               + ABaseFont + CRLF + "/Encoding /Identity-H" + CRLF;
    else
        body = "/Type/Font/Subtype/Type0/Name/F" + n + "/BaseFont/" + ABaseFont + "/Encoding/Identity-H";
    return body + "/ToUnicode " + QByteArray::number(AToUnicodeObjNo) + " 0 R" + CRLF + "/DescendantFonts ["
           + QByteArray::number(ADescendantObjNo) + " 0 R]";
}

QByteArray TPsPDFFont::GetPDFDescendentFont(const QByteArray& ABaseFont, bool IsCharsetANSI, int ADescriptorObjNo) const
{
    QByteArray w;
    // Each used glyph gives its number and its width in brackets, such as "36 [667] "; a glyph not
    // listed falls under /DW 1000. The identity map below makes the character codes the face's own
    // glyph numbers, which is what GetPDFText writes.
    for (const uint16_t glyph : FUsedChars) {
        const int width = FFace.GlyphWidth(glyph);
        w += QByteArray::number(glyph) + " [" + QByteArray::number(width) + "] ";
    }
    const QByteArray prefix = FEmbedFonts && !IsCharsetANSI ? QByteArrayLiteral("ABCDEF+") : QByteArray();
    return "/Type /Font" + CRLF + "/Subtype /CIDFontType2" + CRLF + "/BaseFont /" + prefix + ABaseFont + CRLF
           + "/CIDSystemInfo <<" + CRLF + "/Registry (Adobe)" + CRLF + "/Ordering (Identity)" + CRLF + "/Supplement 0"
           + CRLF + ">>" + CRLF + "/CIDToGIDMap /Identity" + CRLF + "/W [" + w + "]" + CRLF + "/DW 1000" + CRLF
           + "/FontDescriptor " + QByteArray::number(ADescriptorObjNo) + " 0 R" + CRLF;
}

QByteArray TPsPDFFont::GetPDFFontDescriptor(const QByteArray& ABaseFont, bool IsCharsetANSI) const
{
    const TPsPDFFontAttrib a = GetPDFFontAttrib();
    const QByteArray prefix = !IsCharsetANSI && FEmbedFonts ? QByteArrayLiteral("ABCDEF+") : QByteArray();
    // A PDF rectangle is given by its lower left and upper right corners, hence the order left,
    // bottom, right, top. The body ends with a line end, so a further entry can be appended to it
    // directly.
    return "/Type /FontDescriptor" + CRLF + "/FontName /" + prefix + ABaseFont + CRLF + "/Flags " + a.FFlags + CRLF
           + "/FontBBox [" + QByteArray::number(a.FFontBBox.Left) + ' ' + QByteArray::number(a.FFontBBox.Bottom) + ' '
           + QByteArray::number(a.FFontBBox.Right) + ' ' + QByteArray::number(a.FFontBBox.Top) + "]" + CRLF + "/Ascent "
           + QByteArray::number(a.FAscent) + CRLF + "/Descent " + QByteArray::number(a.FDescent) + CRLF + "/CapHeight "
           + QByteArray::number(a.FCapHeight) + CRLF + "/AvgWidth " + QByteArray::number(a.FAvgWidth) + CRLF
           + "/MaxWidth " + QByteArray::number(a.FMaxWidth) + CRLF + "/StemV " + QByteArray::number(a.FStemV) + CRLF
           + "/ItalicAngle " + QByteArray::number(a.FItalicAngle) + CRLF;
}

QByteArray TPsPDFFont::GetPDFToUnicode() const
{
    // The map lets a reader turn the glyph numbers in the page back into text for searching and
    // copying. Its code space is the two-byte range 0000 to FFFF, matching the four hex digits
    // written for each glyph.
    QByteArray map;
    auto line = [&map](const QByteArray& text) { map += text + CRLF; };
    line("%!PS-Adobe-3.0 Resource-CMap");
    line("%%DocumentNeededResources: ProcSet (CIDInit)");
    line("%%IncludeResource: ProcSet (CIDInit)");
    line("%%BeginResource: CMap (Identity-H)");
    line("%%Title: (Identity-H Adobe Identity 0)");
    line("%%Version: 10.001");
    for (const char* notice : IdentityHNotice)
        line(notice);
    for (const char* text : {"%%EndComments",
                             "",
                             "/CIDInit /ProcSet findresource begin",
                             "",
                             "12 dict begin",
                             "",
                             "begincmap",
                             "",
                             "/CIDSystemInfo 3 dict dup begin",
                             " /Registry (Adobe) def",
                             " /Ordering (Identity) def",
                             " /Supplement 0 def",
                             "end def",
                             "",
                             "/CMapName /Identity-H def",
                             "/CMapVersion 10.001 def",
                             "/CMapType 1 def",
                             "",
                             "/XUID [1 10 25404 9999] def",
                             "",
                             "/WMode 0 def",
                             "",
                             "1 begincodespacerange",
                             " <0000> <FFFF>",
                             "endcodespacerange",
                             ""})
        line(text);
    auto entry = FPDFcidToChar.cbegin();
    for (size_t left = FPDFcidToChar.size(); left > 0;) {
        // The CMap format allows at most 100 entries in one block, so 250 glyphs are written as
        // blocks of 100, 100 and 50. With no glyph recorded no block is written. The iterator runs
        // on across the blocks.
        const size_t block = std::min<size_t>(left, 100);
        line(QByteArray::number(qulonglong(block)) + " beginbfchar");
        for (size_t i = 0; i < block; ++i, ++entry)
            line(" <" + Hex4(entry->first) + "> <" + Hex4(entry->second) + "> ");
        line("endbfchar");
        left -= block;
    }
    for (const char* text :
         {"endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end", "", "%%EndResource", "%%EOF"})
        line(text);
    return map;
}

bool TPsPDFFont::CanEmbedFont() const
{
    // FEmbedUsedFonts asks for embedding with any character set, FEmbedFonts only with a non-ANSI
    // one. Either is just a request: the face's own embedding permission decides last.
    const bool wanted = FEmbedUsedFonts || (FontCharset() != PdfCharset::Ansi && FEmbedFonts);
    if (!wanted)
        return false;
    return FFace.Embeddable();
}
