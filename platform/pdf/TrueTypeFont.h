#pragma once

#include "platform/pdf/TrueTypeFile.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

struct TPsFontHeader {
    uint16_t FFlags = 0;
    uint16_t FUnitsPerEm = 0;
    int16_t FXMin = 0, FYMin = 0, FXMax = 0, FYMax = 0;
    uint16_t FMacStyle = 0;
    int16_t FFontDirectionHint = 0;
};

struct TPsFontHorizontalHeader {
    int16_t FAscender = 0, FDescender = 0, FLineGap = 0;
    uint16_t FAdvanceWidthMax = 0;
    int16_t FMinLeftSideBearing = 0, FMinRightSideBearing = 0, FXMaxExtent = 0, FCaretSlopeRise = 0, FCaretSlopeRun = 0;
    uint16_t FNumberOfHMetrics = 0;
};

struct TPsFontOS_2 {
    uint16_t FVersion = 0;
    int16_t FAverageCharWidth = 0, FEmbeddingFlags = 0, FYStrikeoutSize = 0, FYStrikeoutPosition = 0;
    std::array<uint8_t, 10> FPanose{};
    uint32_t FUnicodeRange1 = 0, FUnicodeRange2 = 0, FUnicodeRange3 = 0, FUnicodeRange4 = 0;
    uint16_t FFirstCharIndex = 0, FLastCharIndex = 0, FTypoAscender = 0, FTypoDescender = 0, FTypoLineGap = 0,
             FWinAscent = 0, FWinDescent = 0;
    uint32_t FCodePageRange1 = 0, FCodePageRange2 = 0;
    int16_t FCapHeight = 0;
};

struct TPsFontPost {
    float FItalicAngle = 0;
    int16_t FUnderlinePosition = 0, FUnderlineThickness = 0;
    uint32_t FIsFixedPitch = 0;
};

// A font's metrics for its PDF descriptor and decoration lines, in 1/1000 em.
struct TPdfFontMetrics {
    int Flags = 0;
    int BBoxLeft = 0, BBoxBottom = 0, BBoxRight = 0, BBoxTop = 0;
    int Ascent = 0, Descent = 0, CapHeight = 0, AvgWidth = 0, MaxWidth = 0, StemV = 78, ItalicAngle = 0;
    int UnderlinePosition = 0, UnderlineSize = 0, StrikeoutPosition = 0, StrikeoutSize = 0;
};

// A TrueType font read for PDF output: the tables a descriptor needs, the Unicode map, the glyph widths and
// the font file, whole or cut down to the glyphs a document used.
class TTrueTypeFont {
public:
    TTrueTypeFont() = default;
    TTrueTypeFont(const QByteArray& file, int faceIndex);

    // The file had TrueType outlines and the tables read.
    bool IsValid() const { return FValid; }
    const TPsFontHeader& Head() const { return FHead; }
    const TPsFontHorizontalHeader& Hhea() const { return FHhea; }
    const TPsFontOS_2& OS_2() const { return FOS_2; }
    const TPsFontPost& Post() const { return FPost; }
    const QByteArray& FontFile() const { return FFile.FontFile(); }
    int GlyphCount() const { return FGlyphCount; }

    // The glyph of a character; -1 when the font has none.
    int Glyph(char16_t ch) const { return FValid ? FCMap[ch] : -1; }
    // Advance widths in 1/1000 em.
    int GlyphWidth(int glyph) const;
    // The width of the glyph a character maps to; -1 for a character not in the map.
    int CharWidth(char16_t ch) const;
    // italic: asked for by the caller, besides the font's own style.
    TPdfFontMetrics Metrics(bool italic, uint8_t charset) const;
    // Whether the font's licence allows embedding.
    bool Embeddable() const;
    // The font with only the outlines of `used` (indexed by glyph) and of the glyphs they are built from;
    // glyph numbers stay as they are, so that a CID font maps them one to one. Without a Unicode map: the
    // document's texts address glyphs by number.
    QByteArray Subset(const std::vector<bool>& used) const;

private:
    void ReadCMap(const QByteArray& cmap);

    TTrueTypeFile FFile;
    bool FValid = false;
    int FGlyphCount = 0;
    TPsFontHeader FHead;
    TPsFontHorizontalHeader FHhea;
    TPsFontOS_2 FOS_2;
    TPsFontPost FPost;
    std::vector<int> FGlyphWidths;
    // Unicode code -> glyph index, -1 when the code is not in the map.
    std::vector<int32_t> FCMap;
};
