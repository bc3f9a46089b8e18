/*
 * Finds installed fonts through fontconfig and measures them through FreeType. A search turns
 * family and style into a pattern, lets fontconfig choose, and hands back a TFontFace with a path
 * and face index, which ReadFile and TFontMeasure then open on their own. A font that is not found
 * or cannot be opened gives empty or zero values, not an exception. TFontMeasure holds its
 * FreeType library and face for its lifetime and scales font units to pixels itself.
 */
#include "platform/pdf/FontSource.h"

#include "platform/pdf/PdfTypes.h"

#include <QFile>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct TPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternFree>;

struct TFontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using TFontSet = std::unique_ptr<FcFontSet, TFontSetFree>;

// The request for a family and style, with fontconfig's substitutions applied.
TPattern Request(FcConfig* config, const QString& family, bool bold, bool italic)
{
    TPattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions have to run before a match or sort: the first applies the configured
    // aliases, the second fills in what the request left open.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// A pattern without a file gives a face with an empty File, which the callers take as not found.
TFontFace FaceOf(FcPattern* font)
{
    TFontFace face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return face;
    face.File = QString::fromUtf8(reinterpret_cast<const char*>(file));
    int index = 0;
    // The upper 16 bits of fontconfig's index name an instance of a variable font, the lower ones
    // the face in the file, so 0x00020001 gives 1.
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch)
        face.Index = index & 0xFFFF;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch)
        face.PostScriptName = QString::fromUtf8(reinterpret_cast<const char*>(name));
    return face;
}

// TrueType outlines, as the own writer embeds them: a plain sfnt or a collection, not CFF.
bool HoldsTrueType(const QString& file)
{
    QFile font(file);
    if (!font.open(QIODevice::ReadOnly))
        return false;
    const QByteArray tag = font.read(4);
    // The length 4 is given because the first tag holds zero bytes, where a plain C string would
    // end.
    return tag == QByteArray("\x00\x01\x00\x00", 4) || tag == "true" || tag == "ttcf";
}

} // namespace

namespace FontSource {

TFontFace Match(const QString& family, bool bold, bool italic)
{
    FcConfig* config = FcConfigGetCurrent();
    if (!config)
        return {};
    const TPattern pattern = Request(config, family, bold, italic);
    FcResult result = FcResultNoMatch;
    const TPattern match(FcFontMatch(config, pattern.get(), &result));
    return match ? FaceOf(match.get()) : TFontFace();
}

TFontFace MatchTrueType(const QString& family, bool bold, bool italic)
{
    const TFontFace best = Match(family, bold, italic);
    if (!best.File.isEmpty() && HoldsTrueType(best.File))
        return best;
    FcConfig* config = FcConfigGetCurrent();
    if (!config)
        return {};
    const TPattern pattern = Request(config, family, bold, italic);
    FcResult result = FcResultNoMatch;
    // Not trimmed, so fonts that add no new characters stay in the list and can still be chosen
    // for their outlines.
    const TFontSet sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        const TFontFace face = FaceOf(sorted->fonts[i]);
        if (!face.File.isEmpty() && HoldsTrueType(face.File))
            return face;
    }
    return {};
}

QByteArray ReadFile(const TFontFace& face)
{
    QFile file(face.File);
    if (face.File.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace FontSource

// Fixed pitch wins over the PANOSE. Otherwise panose[0] chooses the family, and under 2 the second
// byte parts sans serif (11 to 13) from serif. A TrueType face with 2, 11 gives 0x20 | 0x01 | 0x02
// | 0x04 = 0x27.
uint8_t PitchAndFamilyOf(const uint8_t* panose, bool fixedPitch, bool trueType)
{
    uint8_t family = 0x00;
    if (fixedPitch)
        family = 0x30;
    else if (panose[0] == 2)
        family = (panose[1] >= 11 && panose[1] <= 13) ? 0x20 : 0x10;
    else if (panose[0] == 3)
        family = 0x40;
    else if (panose[0] == 4 || panose[0] == 5)
        family = 0x50;
    return uint8_t(family | (fixedPitch ? 0 : 0x01) | 0x02 | (trueType ? 0x04 : 0));
}

// The pitch bit is set for variable pitch, so flag 1 is added when it is clear. Byte 0x27 with a
// charset other than Symbol and italic gives 32 + 64 = 96.
int PdfFontFlags(uint8_t pitchAndFamily, uint8_t charset, bool italic)
{
    int flags = 0;
    if ((pitchAndFamily & 0x01) == 0)
        flags += 1;
    if (pitchAndFamily & 0x10)
        flags += 2;
    flags += charset == PdfCharset::Symbol ? 4 : 32;
    if (pitchAndFamily & 0x40)
        flags += 8;
    if (italic)
        flags += 64;
    return flags;
}

TFontMeasure::TFontMeasure(const TFontFace& face, double pixelSize, bool italic)
    : FPixelSize(pixelSize), FItalic(italic)
{
    if (face.File.isEmpty() || FT_Init_FreeType(&FLibrary) != 0) {
        FLibrary = nullptr;
        return;
    }
    const QByteArray path = QFile::encodeName(face.File);
    // A bitmap-only face opens but has no em size to scale by, so it is released again. A null
    // FFace then makes Metrics and CharExtent return zeros.
    if (FT_New_Face(FLibrary, path.constData(), face.Index, &FFace) != 0 || !FT_IS_SCALABLE(FFace)) {
        if (FFace)
            FT_Done_Face(FFace);
        FFace = nullptr;
    }
}

TFontMeasure::~TFontMeasure()
{
    if (FFace)
        FT_Done_Face(FFace);
    if (FLibrary)
        FT_Done_FreeType(FLibrary);
}

double TFontMeasure::Scaled(double fontUnits) const
{
    // FFace must be loaded. At 16 pixels and 2048 units per em, 1000 units give 1000 * 16 / 2048 =
    // 7.8125.
    return fontUnits * FPixelSize / FFace->units_per_EM;
}

TFontTextMetrics TFontMeasure::Metrics() const
{
    TFontTextMetrics metrics;
    if (!FFace)
        return metrics;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_POST));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
    const bool fixed = FT_IS_FIXED_WIDTH(FFace);
    const uint8_t noPanose[10] = {};
    metrics.TrueType = FT_IS_SFNT(FFace) && os2 && post;
    metrics.PitchAndFamily = PitchAndFamilyOf(os2 ? os2->panose : noPanose, fixed, metrics.TrueType);
    metrics.Italic = FItalic || (FFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const double ascent = os2 ? os2->usWinAscent : FFace->ascender;
    const double descent = os2 ? os2->usWinDescent : -FFace->descender;
    metrics.Ascent = int(std::lround(Scaled(ascent)));
    metrics.Descent = int(std::lround(Scaled(descent)));
    metrics.AveCharWidth = int(std::lround(Scaled(os2 ? os2->xAvgCharWidth : FFace->max_advance_width / 2.0)));
    metrics.MaxCharWidth = int(std::lround(Scaled(FFace->max_advance_width)));
    if (hhea) {
        // The line gap is reduced by what the win height already adds over ascender minus
        // descender. Gap 67 with equal heights stays 67; a win height 100 units larger gives -33,
        // which is raised to 0.
        const double gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        metrics.ExternalLeading = int(std::lround(Scaled(std::max(0.0, gap))));
    }
    if (metrics.TrueType) {
        // italicAngle is 16.16 fixed point: -786432 / 65536 is -12 degrees, stored as -120.
        metrics.ItalicAngle = int(std::lround(post->italicAngle / 65536.0 * 10));
        metrics.StrikeoutSize = int(std::lround(Scaled(os2->yStrikeoutSize)));
        metrics.StrikeoutPosition = int(std::lround(Scaled(os2->yStrikeoutPosition)));
        metrics.UnderscoreSize = int(std::lround(Scaled(post->underlineThickness)));
        metrics.UnderscorePosition = int(std::lround(Scaled(post->underlinePosition)));
    }
    return metrics;
}

double TFontMeasure::CharExtent(char16_t ch) const
{
    if (!FFace)
        return 0;
    const FT_UInt glyph = FT_Get_Char_Index(FFace, ch);
    // Unscaled loading gives the advance in font units, so no pixel size has to be set on the face
    // and no hinting rounds the width.
    if (FT_Load_Glyph(FFace, glyph, FT_LOAD_NO_SCALE) != 0)
        return 0;
    return Scaled(FFace->glyph->advance.x);
}
