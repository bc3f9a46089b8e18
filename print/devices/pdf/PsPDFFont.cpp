#include "print/devices/pdf/PsPDFFont.h"

#include "print/devices/pdf/FontSource.h"
#include "print/devices/pdf/TrueTypeFile.h"

#include <algorithm>
#include <cmath>

namespace {

QByteArray Hex4(unsigned value)
{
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
    if (FFont.Charset == PdfCharset::Symbol)
        return;
    const TFontFace face = FontSource::Match(FFont.Name, FFont.Bold, FFont.Italic);
    ReadFont(FontSource::ReadFile(face), face.Index);
}

TPsPDFFont::TPsPDFFont(const TPdfFont& AFont, const QByteArray& AFontFile, TPDFFontEncoding AEncoding,
                       bool AEmbedUsedFonts, bool AEmbedFonts, int AFontObjNo)
    : FFont(AFont), FFontObjNo(AFontObjNo), FEmbedUsedFonts(AEmbedUsedFonts), FEmbedFonts(AEmbedFonts),
      FEncoding(AEncoding)
{
    if (FFont.Charset != PdfCharset::Symbol)
        ReadFont(AFontFile, 0);
}

void TPsPDFFont::ReadFont(const QByteArray& file, int faceIndex)
{
    const TTrueTypeFile font(file, faceIndex);
    if (!font.IsTrueType())
        return;
    FFontStream = font.FontFile();

    const QByteArray head = font.Table("head");
    TBigEndianReader h(head, 16);
    FHead.FFlags = h.U16();
    FHead.FUnitsPerEm = h.U16();
    if (FHead.FUnitsPerEm == 0)
        return;
    h.Skip(16);
    FHead.FXMin = h.S16();
    FHead.FYMin = h.S16();
    FHead.FXMax = h.S16();
    FHead.FYMax = h.S16();
    FHead.FMacStyle = h.U16();
    h.Skip(2);
    FHead.FFontDirectionHint = h.S16();

    const QByteArray hhea = font.Table("hhea");
    TBigEndianReader hh(hhea, 4);
    FHhea.FAscender = hh.S16();
    FHhea.FDescender = hh.S16();
    FHhea.FLineGap = hh.S16();
    FHhea.FAdvanceWidthMax = hh.U16();
    FHhea.FMinLeftSideBearing = hh.S16();
    FHhea.FMinRightSideBearing = hh.S16();
    FHhea.FXMaxExtent = hh.S16();
    FHhea.FCaretSlopeRise = hh.S16();
    FHhea.FCaretSlopeRun = hh.S16();
    hh.Skip(12);
    FHhea.FNumberOfHMetrics = hh.U16();

    const QByteArray hmtx = font.Table("hmtx");
    TBigEndianReader hm(hmtx);
    FFontGlyphWidths.resize(FHhea.FNumberOfHMetrics);
    for (int& width : FFontGlyphWidths) {
        width = hm.U16() * 1000 / FHead.FUnitsPerEm;
        hm.Skip(2);
    }
    if (FFontGlyphWidths.empty())
        return;

    ReadCMap(font.Table("cmap"));

    const QByteArray os2 = font.Table("OS/2");
    TBigEndianReader o(os2);
    FOS_2.FVersion = o.U16();
    FOS_2.FAverageCharWidth = o.S16();
    o.Skip(4);
    FOS_2.FEmbeddingFlags = o.S16();
    o.Skip(16);
    FOS_2.FYStrikeoutSize = o.S16();
    FOS_2.FYStrikeoutPosition = o.S16();
    o.Skip(2);
    const QByteArray panose = os2.mid(o.Position(), int(FOS_2.FPanose.size()));
    std::copy(panose.cbegin(), panose.cend(), FOS_2.FPanose.begin());
    o.Skip(int(FOS_2.FPanose.size()));
    FOS_2.FUnicodeRange1 = o.U32();
    FOS_2.FUnicodeRange2 = o.U32();
    FOS_2.FUnicodeRange3 = o.U32();
    FOS_2.FUnicodeRange4 = o.U32();
    o.Skip(6);
    FOS_2.FFirstCharIndex = o.U16();
    FOS_2.FLastCharIndex = o.U16();
    FOS_2.FTypoAscender = o.U16();
    FOS_2.FTypoDescender = o.U16();
    FOS_2.FTypoLineGap = o.U16();
    FOS_2.FWinAscent = o.U16();
    FOS_2.FWinDescent = o.U16();
    FOS_2.FCodePageRange1 = o.U32();
    FOS_2.FCodePageRange2 = o.U32();
    if (FOS_2.FVersion >= 2) {
        o.Skip(2);
        FOS_2.FCapHeight = o.S16();
    } else {
        FOS_2.FCapHeight = int16_t(std::nearbyint(FHead.FUnitsPerEm * 0.7));
    }

    const QByteArray post = font.Table("post");
    TBigEndianReader p(post, 4);
    const int16_t whole = p.S16();
    const uint16_t fraction = p.U16();
    FPost.FItalicAngle = float(whole + fraction / 65536.0);
    FPost.FUnderlinePosition = p.S16();
    FPost.FUnderlineThickness = p.S16();
    FPost.FIsFixedPitch = p.U32();

    FIsTrueTypeFont = true;
}

void TPsPDFFont::ReadCMap(const QByteArray& cmap)
{
    FCMap31.assign(0x10000, -1);
    FGlyphUsed.assign(0x10000, false);
    TBigEndianReader r(cmap, 2);
    const uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t platform = r.U16();
        const uint16_t encoding = r.U16();
        const uint32_t offset = r.U32();
        if (platform != 3 || encoding != 1 || offset >= uint32_t(cmap.size()))
            continue;
        TBigEndianReader s(cmap, int(offset));
        if (s.U16() != 4)
            continue;
        const uint16_t length = s.U16();
        s.Skip(2);
        const int segCount = s.U16() / 2;
        s.Skip(6);
        std::vector<uint16_t> ends(segCount), starts(segCount), rangeOffsets(segCount);
        std::vector<int16_t> deltas(segCount);
        for (uint16_t& v : ends)
            v = s.U16();
        s.Skip(2);
        for (uint16_t& v : starts)
            v = s.U16();
        for (int16_t& v : deltas)
            v = s.S16();
        for (uint16_t& v : rangeOffsets)
            v = s.U16();
        const int glyphCount = std::max(0, length / 2 - 8 - 4 * segCount);
        std::vector<uint16_t> glyphIds(glyphCount);
        for (uint16_t& v : glyphIds)
            v = s.U16();
        for (int seg = 0; seg < segCount; ++seg) {
            if (ends[seg] < starts[seg])
                continue;
            for (uint32_t c = starts[seg]; c <= ends[seg] && c < 0xFFFF; ++c) {
                int glyph = 0;
                if (rangeOffsets[seg] == 0) {
                    glyph = (deltas[seg] + int(c)) & 0xFFFF;
                } else {
                    const int index = rangeOffsets[seg] / 2 + int(c - starts[seg]) + seg - segCount;
                    if (index < 0 || index >= glyphCount)
                        continue;
                    glyph = (glyphIds[index] + deltas[seg]) & 0xFFFF;
                }
                FCMap31[c] = glyph;
            }
        }
        return;
    }
}

int TPsPDFFont::CodeWidth(char16_t code) const
{
    if (FCMap31.empty() || FCMap31[code] < 0)
        return -1;
    const auto glyph = size_t(FCMap31[code]);
    return glyph < FFontGlyphWidths.size() ? FFontGlyphWidths[glyph] : FFontGlyphWidths.back();
}

double TPsPDFFont::GetPDFCharSpacing(const QByteArray& AText, int AFontSize, double ATextWidth) const
{
    if (AText.isEmpty())
        return 0;
    const QString text = PdfCharset::Decode(AText, CodePage());
    int64_t sum = 0;
    for (const QChar ch : text)
        sum += std::max(0, CodeWidth(ch.unicode()));
    return (ATextWidth - double(sum) * AFontSize / 1000.0) / AText.size();
}

QByteArray TPsPDFFont::GetPDFText(const QByteArray& AText, bool IsCharsetANSI)
{
    if (IsCharsetANSI)
        return '(' + AText + ')';
    const QString text = PdfCharset::Decode(AText, CodePage());
    QByteArray result;
    result.reserve(text.size() * 4 + 2);
    result.append('<');
    for (const QChar ch : text) {
        const int32_t glyph = FCMap31.empty() ? -1 : FCMap31[ch.unicode()];
        if (glyph < 0)
            continue;
        result.append(Hex4(unsigned(glyph)));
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
    const int u = FHead.FUnitsPerEm ? FHead.FUnitsPerEm : 1000;
    a.FFontName = FFont.Name.toUtf8();
    a.FCharset = FontCharset();
    const bool italic = FFont.Italic || (FHead.FMacStyle & 0x02) != 0;
    const uint8_t pitchAndFamily = PitchAndFamilyOf(FOS_2.FPanose.data(), FPost.FIsFixedPitch != 0, true);
    a.FFlags = QByteArray::number(PdfFontFlags(pitchAndFamily, a.FCharset, italic));
    a.FAscent = FHhea.FAscender * 1000 / u;
    a.FDescent = FHhea.FDescender * 1000 / u;
    a.FCapHeight = FOS_2.FCapHeight * 1000 / u;
    a.FAvgWidth = FOS_2.FAverageCharWidth * 1000 / u;
    a.FMaxWidth = FHhea.FAdvanceWidthMax * 1000 / u;
    a.FStemV = 78;
    a.FItalicAngle = int(std::nearbyint(FPost.FItalicAngle));
    a.FStrikeoutPosition = int16_t(FOS_2.FYStrikeoutPosition * 1000 / u);
    a.FStrikeoutSize = int16_t(FOS_2.FYStrikeoutSize * 1000 / u);
    a.FUnderlinePosition = int16_t(FPost.FUnderlinePosition * 1000 / u);
    a.FUnderlineSize = int16_t(FPost.FUnderlineThickness * 1000 / u);
    a.FFontBBox.Left = FHead.FXMin * 1000 / u;
    a.FFontBBox.Top = a.FAscent;
    a.FFontBBox.Right = a.FMaxWidth;
    a.FFontBBox.Bottom = a.FDescent;
    return a;
}

QByteArray TPsPDFFont::GetPDFFontObj(int AFontNo, const QByteArray& ABaseFont, bool IsCharsetANSI, int ADescriptorObjNo,
                                     int AToUnicodeObjNo, int ADescendantObjNo) const
{
    const QByteArray n = QByteArray::number(AFontNo);
    if (IsCharsetANSI) {
        QByteArray widths;
        widths.reserve(224 * 5);
        for (int code = 32; code <= 255; ++code) {
            const int width = CodeWidth(PdfCharset::Cp1252Char(uint8_t(code)));
            widths += ' ' + QByteArray::number(width < 0 ? 600 : width);
        }
        return "/Type /Font" + CRLF + "/Subtype /TrueType" + CRLF + "/Name /F" + n + CRLF + "/BaseFont /" + ABaseFont
               + CRLF + "/Encoding /" + PDFFontEncodingName(FEncoding) + CRLF + "/FirstChar 32" + CRLF + "/LastChar 255"
               + CRLF + "/Widths [" + widths + "]" + CRLF + "/FontDescriptor " + QByteArray::number(ADescriptorObjNo)
               + " 0 R";
    }
    QByteArray body;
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
    for (const uint16_t glyph : FUsedChars) {
        const int width = glyph < FFontGlyphWidths.size() ? FFontGlyphWidths[glyph] : FFontGlyphWidths.back();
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
    const bool wanted = FEmbedUsedFonts || (FontCharset() != PdfCharset::Ansi && FEmbedFonts);
    if (!wanted)
        return false;
    const auto fsType = uint16_t(FOS_2.FEmbeddingFlags);
    if (fsType == 0 || (fsType & 0x0008) || (fsType & 0x0004))
        return true;
    return (fsType & 0x0002) == 0;
}
