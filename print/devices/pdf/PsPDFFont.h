#pragma once

#include "platform/pdf/PdfTypes.h"
#include "platform/pdf/TrueTypeFont.h"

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
// objects (a simple WinAnsi font for the ANSI set, a Type0 Identity-H font for every other set, embedded as
// the subset of the glyphs used).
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
    // A Type0 font's file is cut down to the glyphs its texts used; a simple font's file stays whole.
    QByteArray GetPDFFontFile() const
    {
        return FontCharset() == PdfCharset::Ansi ? FFace.FontFile() : FFace.Subset(FGlyphUsed);
    }
    bool CanEmbedFont() const;

    // Read results, for checks of the tables.
    const TPsFontOS_2& OS_2() const { return FFace.OS_2(); }
    const TPsFontPost& Post() const { return FFace.Post(); }
    const std::set<uint16_t>& UsedChars() const { return FUsedChars; }

private:
    int CodePage() const { return PdfCharset::CodePageOf(FontCharset()); }

    TPdfFont FFont;
    int FFontObjNo;
    TTrueTypeFont FFace;
    bool FIsTrueTypeFont = false;
    bool FEmbedUsedFonts;
    bool FEmbedFonts;
    TPDFFontEncoding FEncoding;
    std::set<uint16_t> FUsedChars;
    std::map<uint16_t, char16_t> FPDFcidToChar;
    std::vector<bool> FGlyphUsed;
};
