#pragma once

#include "platform/pdf/PdfTypes.h"

#include <QByteArray>

#include <array>

// What the fallback font is built from.
struct TPsRBFontAttrib {
    uint8_t Charset = PdfCharset::Default;
    QString Name;
    int Size = 10; // points, positive
    QColor Color;
    bool Bold = false;
    bool Italic = false;
    int Height = 0; // pixels, negative for a character height
};

// A font that is not TrueType: metrics measured by the system, written as a simple font without embedding.
class TPsRBFontInfo {
public:
    // ADescriptorObjRef: a new number for its descriptor. APixelsPerInch: the screen's.
    TPsRBFontInfo(const TPsRBFontAttrib& AAttrib, int AFontObjRef, int ADescriptorObjRef, int APixelsPerInch);

    int fiFontObjRef;
    std::array<int, 224> fiWidths{};
    int fiFontDescriptorObjRef;
    int fiFlags = 0;
    struct {
        int Left = -250, Top = -200, Right = 1000, Bottom = 900;
    } fiFontBBox;
    int fiAscent = 800;
    int fiDescent = -200;
    int fiCapHeight = 700;
    int fiAvgWidth = 600;
    int fiMaxWidth = 600;
    int fiStemV = 0;
    int fiItalicAngle = 0;
    int fiLeading = 0;
    int fiStrikeoutSize = 0;
    int fiStrikeoutPosition = 0;
    int fiUnderscoreSize = 0;
    int fiUnderscorePosition = -1;
    // The code page of the font's 8-bit texts; 1252 for Western and symbol fonts.
    int fiCodePage = 1252;

    // The font dictionary and the descriptor bodies; AFontNo is the font's resource number.
    QByteArray FontObj(int AFontNo, const QByteArray& AName) const;
    QByteArray FontDescriptor(const QByteArray& AName) const;

private:
    void Measure(const TPsRBFontAttrib& AAttrib, int APixelsPerInch);
};

// A TPsRBFontAttrib for a writer font.
TPsRBFontAttrib RBFontAttribOf(const TPdfFont& font, int pixelsPerInch);
