#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// An installed font file and the face in it.
struct TFontFace {
    QString File;
    int Index = 0;
    QString PostScriptName;
};

// Installed fonts through fontconfig: what GDI's font mapper gives on Windows.
namespace FontSource {
// The file fontconfig picks for a family and style; an empty file name when nothing is installed.
TFontFace Match(const QString& family, bool bold, bool italic);
// The closest face with TrueType outlines: fontconfig's choice when it is one, else the next in its order
// (Debian answers CFF fonts for "Helvetica", "Courier" and "Times").
TFontFace MatchTrueType(const QString& family, bool bold, bool italic);
// The whole file; empty when it cannot be read.
QByteArray ReadFile(const TFontFace& face);
} // namespace FontSource

// The text metrics GDI gives of a font at a size, in device pixels.
struct TFontTextMetrics {
    uint8_t PitchAndFamily = 0;
    bool Italic = false;
    // Outline fonts with the tables of an sfnt file: their outline metrics are known.
    bool TrueType = false;
    int Ascent = 0;
    int Descent = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int ExternalLeading = 0;
    int ItalicAngle = 0; // tenths of a degree
    int StrikeoutSize = 0;
    int StrikeoutPosition = 0;
    int UnderscoreSize = 0;
    int UnderscorePosition = 0;
};

// The pitch-and-family byte: bit 0 set for variable pitch, bit 1 vector, bit 2 TrueType, the family in
// the high nibble (roman 0x10, swiss 0x20, modern 0x30, script 0x40, decorative 0x50), from the PANOSE.
uint8_t PitchAndFamilyOf(const uint8_t* panose, bool fixedPitch, bool trueType);
// The descriptor flags: fixed pitch 1, serif 2, symbolic 4 or non-symbolic 32, script 8, italic 64.
int PdfFontFlags(uint8_t pitchAndFamily, uint8_t charset, bool italic);

// One font face measured through FreeType at a size in pixels.
class TFontMeasure {
public:
    TFontMeasure(const TFontFace& face, double pixelSize, bool italic);
    ~TFontMeasure();
    TFontMeasure(const TFontMeasure&) = delete;
    TFontMeasure& operator=(const TFontMeasure&) = delete;

    // A scalable face was loaded.
    bool IsValid() const { return FFace != nullptr; }
    TFontTextMetrics Metrics() const;
    // The advance of one character in pixels; the missing-glyph advance for a character not in the font.
    double CharExtent(char16_t ch) const;

private:
    double Scaled(double fontUnits) const;

    FT_LibraryRec_* FLibrary = nullptr;
    FT_FaceRec_* FFace = nullptr;
    double FPixelSize;
    bool FItalic;
};
