#pragma once

#include "print/devices/pdf/PdfTypes.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

// The encodings of a simple font dictionary.
enum class TPDFFontEncoding : uint8_t {
    feWinAnsiEncoding,
    feMacRomanEncoding,
    feMacExpertEncoding,
    feStandardEncoding,
    fePDFDocEncoding,
};
QByteArray PDFFontEncodingName(TPDFFontEncoding encoding);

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

// Font metrics for descriptors and decoration lines, in 1/1000 em.
struct TPsPDFFontAttrib {
    QByteArray FFontName;
    uint8_t FCharset = 0;
    QByteArray FFlags;
    struct {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    } FFontBBox;
    int FAscent = 0, FDescent = 0, FCapHeight = 0, FAvgWidth = 0, FMaxWidth = 0, FStemV = 0, FItalicAngle = 0;
    int FFirstChar = 0, FLastChar = 0;
    int16_t FUnderlineSize = 0, FUnderlinePosition = 0, FStrikeoutSize = 0, FStrikeoutPosition = 0;
};

// A TrueType font of a PDF document: its file and tables, the glyphs the texts used, and the font's PDF
// objects (a simple WinAnsi font for the ANSI set, a Type0 Identity-H font for every other set).
class TPsPDFFont {
public:
    TPsPDFFont(const TPdfFont& AFont, TPDFFontEncoding AEncoding, bool AEmbedUsedFonts, bool AEmbedFonts,
               int AFontObjNo);
    // A font from a font file already read (tests give restricted or old-table fonts this way).
    TPsPDFFont(const TPdfFont& AFont, const QByteArray& AFontFile, TPDFFontEncoding AEncoding, bool AEmbedUsedFonts,
               bool AEmbedFonts, int AFontObjNo);

    int FontObjNo() const { return FFontObjNo; }
    bool IsTrueTypeFont() const { return FIsTrueTypeFont; }
    bool EmbedFonts() const { return FEmbedFonts; }
    void SetEmbedFonts(bool value) { FEmbedFonts = value; }
    uint8_t FontCharset() const { return PdfCharset::Effective(FFont.Charset); }
    void SetFontCharset(uint8_t value) { FFont.Charset = value; }
    const TPdfFont& Font() const { return FFont; }

    double GetPDFCharSpacing(const QByteArray& AText, int AFontSize, double ATextWidth) const;
    QByteArray GetPDFText(const QByteArray& AText, bool IsCharsetANSI);
    TPsPDFFontAttrib GetPDFFontAttrib() const;
    // The numbers of the descriptor and, for a Type0 font, of its ToUnicode map and descendant.
    QByteArray GetPDFFontObj(int AFontNo, const QByteArray& ABaseFont, bool IsCharsetANSI, int ADescriptorObjNo,
                             int AToUnicodeObjNo, int ADescendantObjNo) const;
    QByteArray GetPDFDescendentFont(const QByteArray& ABaseFont, bool IsCharsetANSI, int ADescriptorObjNo) const;
    // Every line ends with CR LF; /FontFile2 is the caller's to add.
    QByteArray GetPDFFontDescriptor(const QByteArray& ABaseFont, bool IsCharsetANSI) const;
    QByteArray GetPDFToUnicode() const;
    QByteArray GetPDFFontFile() const { return FFontStream; }
    bool CanEmbedFont() const;

    // Read results, for checks of the tables.
    const TPsFontOS_2& OS_2() const { return FOS_2; }
    const TPsFontPost& Post() const { return FPost; }
    const std::set<uint16_t>& UsedChars() const { return FUsedChars; }

private:
    void ReadFont(const QByteArray& file, int faceIndex);
    void ReadTables();
    void ReadCMap(const QByteArray& cmap);
    int CodePage() const { return PdfCharset::CodePageOf(FontCharset()); }
    // The width of the glyph a code maps to; -1 for a code not in the map.
    int CodeWidth(char16_t code) const;

    TPdfFont FFont;
    int FFontObjNo;
    QByteArray FFontStream;
    bool FIsTrueTypeFont = false;
    bool FEmbedUsedFonts;
    bool FEmbedFonts;
    TPDFFontEncoding FEncoding;
    TPsFontHeader FHead;
    TPsFontHorizontalHeader FHhea;
    TPsFontOS_2 FOS_2;
    TPsFontPost FPost;
    std::vector<int> FFontGlyphWidths;
    // Unicode code -> glyph index, -1 when the code is not in the map.
    std::vector<int32_t> FCMap31;
    std::set<uint16_t> FUsedChars;
    std::map<uint16_t, char16_t> FPDFcidToChar;
    std::vector<bool> FGlyphUsed;
};
