/*
 * Reads a TrueType font's metrics and character map and cuts the font down to the glyphs a
 * document uses. The constructor copies fields from the tables in FFile, scales glyph widths to
 * 1/1000 em and has ReadCMap fill the character map; FValid is set only when it gets to its end.
 * GlyphWidth, CharWidth and Metrics answer from those fields. Subset goes back to the tables of
 * FFile, follows composite glyphs to their parts and builds a smaller file in which glyphs keep
 * their numbers.
 */
#include "platform/pdf/TrueTypeFont.h"

#include "platform/pdf/FontSource.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

// Overwrites two bytes in place; the caller makes sure that both lie inside the data.
void Put16(QByteArray& data, int at, uint16_t value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value & 0xFF);
}

void Append16(QByteArray& data, uint16_t value)
{
    data.append(char(value >> 8));
    data.append(char(value & 0xFF));
}

void Append32(QByteArray& data, uint32_t value)
{
    Append16(data, uint16_t(value >> 16));
    Append16(data, uint16_t(value & 0xFFFF));
}

// The glyphs a composite glyph is built from.
void Components(const QByteArray& glyph, std::vector<int>& out)
{
    TBigEndianReader r(glyph);
    // The glyph starts with its contour count, negative for a composite. A simple glyph has no
    // parts, and an empty outline reads as 0 and also ends here.
    if (r.S16() >= 0)
        return;
    // Skips the bounding box, four 16-bit numbers.
    r.Skip(8);
    constexpr uint16_t ArgsAreWords = 0x0001, HaveScale = 0x0008, MoreComponents = 0x0020, XYScale = 0x0040,
                       TwoByTwo = 0x0080;
    // The flags start with the "more" bit set so that the first component is read; after that each
    // record tells whether another follows.
    for (uint16_t flags = MoreComponents; flags & MoreComponents;) {
        // Without this check a record cut short would read as zeros and add glyph 0 as a
        // component.
        if (r.Position() + 4 > glyph.size())
            return;
        flags = r.U16();
        out.push_back(r.U16());
        // The two arguments are words or bytes. A scale of one, two or four 16-bit numbers may
        // follow and must be skipped exactly, or the next record would be read from the wrong
        // place.
        r.Skip(flags & ArgsAreWords ? 4 : 2);
        if (flags & HaveScale)
            r.Skip(2);
        else if (flags & XYScale)
            r.Skip(4);
        else if (flags & TwoByTwo)
            r.Skip(8);
    }
}

} // namespace

TTrueTypeFont::TTrueTypeFont(const QByteArray& file, int faceIndex) : FFile(file, faceIndex)
{
    if (!FFile.IsTrueType())
        return;
    const QByteArray head = FFile.Table("head");
    // The reader keeps a reference to the array, not a copy, so each table is held in a variable
    // for as long as it is read. Byte 16 is where the flags stand.
    TBigEndianReader h(head, 16);
    FHead.FFlags = h.U16();
    FHead.FUnitsPerEm = h.U16();
    // The range the format allows (and FreeType accepts); within it every metric scaled to 1/1000 em stays
    // within an int and the 0.7 em cap height within 16 bits.
    if (FHead.FUnitsPerEm < 16 || FHead.FUnitsPerEm > 16384)
        return;
    // The creation and modification times, 8 bytes each.
    h.Skip(16);
    FHead.FXMin = h.S16();
    FHead.FYMin = h.S16();
    FHead.FXMax = h.S16();
    FHead.FYMax = h.S16();
    FHead.FMacStyle = h.U16();
    h.Skip(2);
    FHead.FFontDirectionHint = h.S16();

    const QByteArray hhea = FFile.Table("hhea");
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

    const QByteArray hmtx = FFile.Table("hmtx");
    TBigEndianReader hm(hmtx);
    FGlyphWidths.resize(FHhea.FNumberOfHMetrics);
    for (int& width : FGlyphWidths) {
        // Rounded down: an advance of 1229 at 2048 units per em gives 600. A table shorter than
        // the count promises gives widths of 0.
        width = hm.U16() * 1000 / FHead.FUnitsPerEm;
        hm.Skip(2);
    }
    // GlyphWidth falls back on the last width, so a font without a single one is not accepted.
    if (FGlyphWidths.empty())
        return;
    FGlyphCount = TBigEndianReader(FFile.Table("maxp"), 4).U16();

    ReadCMap(FFile.Table("cmap"));

    const QByteArray os2 = FFile.Table("OS/2");
    TBigEndianReader o(os2);
    FOS_2.FVersion = o.U16();
    FOS_2.FAverageCharWidth = o.S16();
    o.Skip(4);
    FOS_2.FEmbeddingFlags = o.S16();
    o.Skip(16);
    FOS_2.FYStrikeoutSize = o.S16();
    FOS_2.FYStrikeoutPosition = o.S16();
    o.Skip(2);
    // A short table gives fewer bytes than asked for, and only those are copied. The copy does not
    // move the reader, hence the skip after it.
    const QByteArray panose = os2.mid(o.Position(), qsizetype(FOS_2.FPanose.size()));
    std::copy(panose.cbegin(), panose.cend(), FOS_2.FPanose.begin());
    o.Skip(int64_t(FOS_2.FPanose.size()));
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
    // The table has a cap height only from version 2 on. Before that it is taken as 0.7 em: 2048
    // units give 1433.6, rounded to 1434.
    if (FOS_2.FVersion >= 2) {
        o.Skip(2);
        FOS_2.FCapHeight = o.S16();
    } else {
        FOS_2.FCapHeight = int16_t(std::nearbyint(FHead.FUnitsPerEm * 0.7));
    }

    const QByteArray post = FFile.Table("post");
    TBigEndianReader p(post, 4);
    const int16_t whole = p.S16();
    const uint16_t fraction = p.U16();
    // A 16.16 fixed-point number whose fraction counts upwards even when the angle is negative:
    // -12.5 is stored as -13 and 32768, and -13 + 0.5 gives it back.
    FPost.FItalicAngle = float(whole + fraction / 65536.0);
    FPost.FUnderlinePosition = p.S16();
    FPost.FUnderlineThickness = p.S16();
    FPost.FIsFixedPitch = p.U32();

    FValid = true;
}

// Uses the first format 4 subtable for platform 3, encoding 1 (Unicode in the Basic Multilingual
// Plane) and ignores the others. The map is filled with -1 beforehand, so a font without such a
// subtable maps no character at all.
void TTrueTypeFont::ReadCMap(const QByteArray& cmap)
{
    FCMap.assign(0x10000, -1);
    TBigEndianReader r(cmap, 2);
    const uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t platform = r.U16();
        const uint16_t encoding = r.U16();
        const uint32_t offset = r.U32();
        if (platform != 3 || encoding != 1 || offset >= uint32_t(cmap.size()))
            continue;
        TBigEndianReader s(cmap, offset);
        if (s.U16() != 4)
            continue;
        const uint16_t length = s.U16();
        s.Skip(2);
        // The file stores twice the number of segments. The 6 bytes skipped next are search
        // helpers, which a reader going through the segments in order does not need.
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
        // The glyph array takes what is left of the subtable after 8 words of fixed fields and
        // four arrays of segCount words. A length of 40 with 2 segments leaves 20 - 8 - 8 = 4
        // glyphs; a length too small for its segments leaves none.
        const int glyphCount = std::max(0, length / 2 - 8 - 4 * segCount);
        std::vector<uint16_t> glyphIds(glyphCount);
        for (uint16_t& v : glyphIds)
            v = s.U16();
        // Segments come in ascending order without overlap; a code already covered is not mapped again, so that
        // overlapping segments cannot make the reader walk the whole code range once per segment.
        uint32_t next = 0;
        for (int seg = 0; seg < segCount; ++seg) {
            if (ends[seg] < starts[seg])
                continue;
            // The counter has 32 bits because a segment may end at 0xFFFF, which a 16-bit one
            // could never pass. 0xFFFF itself is not a character and stays unmapped.
            for (uint32_t c = std::max<uint32_t>(starts[seg], next); c <= ends[seg] && c < 0xFFFF; ++c) {
                int glyph = 0;
                if (rangeOffsets[seg] == 0) {
                    // The sum is taken modulo 65536, as the format defines it: delta -29 takes
                    // character 65 to glyph 36.
                    glyph = (deltas[seg] + int(c)) & 0xFFFF;
                } else {
                    // The range offset is a distance in bytes from its own place in the offset
                    // array to a glyph number; subtracting the entries from there to the array's
                    // end makes it an index into glyphIds. With 4 segments, segment 2 and offset
                    // 4, the first character has 2 + 0 + 2 - 4 = 0.
                    const int index = rangeOffsets[seg] / 2 + int(c - starts[seg]) + seg - segCount;
                    if (index < 0 || index >= glyphCount)
                        continue;
                    glyph = (glyphIds[index] + deltas[seg]) & 0xFFFF;
                }
                FCMap[c] = glyph;
            }
            // The maximum keeps the limit from going back when a later segment ends before an
            // earlier one.
            next = std::max<uint32_t>(next, uint32_t(ends[seg]) + 1);
        }
        return;
    }
}

// A font may list fewer widths than it has glyphs, and the glyphs past the list share its last
// width; a fixed-pitch font can do with one entry. A negative number gets that width too.
int TTrueTypeFont::GlyphWidth(int glyph) const
{
    if (FGlyphWidths.empty())
        return 0;
    return glyph >= 0 && size_t(glyph) < FGlyphWidths.size() ? FGlyphWidths[size_t(glyph)] : FGlyphWidths.back();
}

// -1 tells a character the font does not map from one whose width is 0.
int TTrueTypeFont::CharWidth(char16_t ch) const
{
    const int glyph = Glyph(ch);
    return glyph < 0 ? -1 : GlyphWidth(glyph);
}

TPdfFontMetrics TTrueTypeFont::Metrics(bool italic, uint8_t charset) const
{
    TPdfFontMetrics m;
    // Keeps the divisions below from dividing by zero when no units per em were read.
    const int u = FHead.FUnitsPerEm ? FHead.FUnitsPerEm : 1000;
    const bool slanted = italic || (FHead.FMacStyle & 0x02) != 0;
    const uint8_t pitchAndFamily = PitchAndFamilyOf(FOS_2.FPanose.data(), FPost.FIsFixedPitch != 0, true);
    m.Flags = PdfFontFlags(pitchAndFamily, charset, slanted);
    // Integer division cuts towards zero, so at 2048 units an ascender of 1854 gives 905 and a
    // descender of -434 gives -211.
    m.Ascent = FHhea.FAscender * 1000 / u;
    m.Descent = FHhea.FDescender * 1000 / u;
    m.CapHeight = FOS_2.FCapHeight * 1000 / u;
    m.AvgWidth = FOS_2.FAverageCharWidth * 1000 / u;
    m.MaxWidth = FHhea.FAdvanceWidthMax * 1000 / u;
    m.ItalicAngle = int(std::nearbyint(FPost.FItalicAngle));
    m.StrikeoutPosition = FOS_2.FYStrikeoutPosition * 1000 / u;
    m.StrikeoutSize = FOS_2.FYStrikeoutSize * 1000 / u;
    m.UnderlinePosition = FPost.FUnderlinePosition * 1000 / u;
    m.UnderlineSize = FPost.FUnderlineThickness * 1000 / u;
    m.BBoxLeft = FHead.FXMin * 1000 / u;
    // Only the left edge comes from the font's own bounding box; the other three sides repeat the
    // ascent, the descent and the largest advance.
    m.BBoxTop = m.Ascent;
    m.BBoxRight = m.MaxWidth;
    m.BBoxBottom = m.Descent;
    return m;
}

// Bit 0x0002 forbids embedding only when neither 0x0004 (preview and print) nor 0x0008 (editable)
// is set: 0x0006 may be embedded, 0x0002 may not. A font without an "OS/2" table reads as 0 and
// may be.
bool TTrueTypeFont::Embeddable() const
{
    const auto fsType = uint16_t(FOS_2.FEmbeddingFlags);
    if (fsType == 0 || (fsType & 0x0008) || (fsType & 0x0004))
        return true;
    return (fsType & 0x0002) == 0;
}

// `used` is indexed by glyph number and may be shorter than the font's glyph count. Dropped glyphs
// keep an empty place in the new tables, so glyph numbers already written in text, and those
// inside composite outlines, stay right.
QByteArray TTrueTypeFont::Subset(const std::vector<bool>& used) const
{
    const QByteArray head = FFile.Table("head");
    const QByteArray loca = FFile.Table("loca");
    const QByteArray glyf = FFile.Table("glyf");
    const bool longOffsets = TBigEndianReader(head, 50).S16() != 0;
    const int count = FGlyphCount;
    // One more than the glyphs, because the end of an outline is the offset of the next.
    std::vector<uint32_t> offsets(size_t(count) + 1);
    TBigEndianReader l(loca);
    // Outlines follow each other in glyph order; an offset going back is taken as the one before it, so that
    // no two glyphs share bytes and the subset's outlines are never larger than the font's.
    uint32_t previous = 0;
    for (uint32_t& offset : offsets) {
        // Short offsets are stored halved: 50 means byte 100.
        offset = std::max(previous, longOffsets ? l.U32() : uint32_t(l.U16()) * 2);
        previous = offset;
    }
    const auto outline = [&](int g) {
        const uint32_t from = std::min<uint32_t>(offsets[size_t(g)], uint32_t(glyf.size()));
        const uint32_t to = std::clamp<uint32_t>(offsets[size_t(g) + 1], from, uint32_t(glyf.size()));
        // A view without a copy, valid because glyf outlives it and is not changed.
        return QByteArray::fromRawData(glyf.constData() + from, qsizetype(to - from));
    };

    // The glyphs asked for, the missing-glyph outline and every component they are built from.
    std::vector<bool> keep(size_t(count), false);
    std::vector<int> pending{0};
    for (int g = 0; g < count && size_t(g) < used.size(); ++g)
        if (used[size_t(g)])
            pending.push_back(g);
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        // A glyph already kept is not opened again, so composites that refer to each other cannot
        // loop forever. Component numbers outside the font are dropped here as well.
        if (g < 0 || g >= count || keep[size_t(g)])
            continue;
        keep[size_t(g)] = true;
        Components(outline(g), pending);
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    for (int g = 0; g < count; ++g) {
        // Written for dropped glyphs too; two equal offsets mean an empty outline. If glyph 0
        // takes 20 bytes and glyph 1 is dropped, the offsets start 0, 20, 20.
        Append32(newLoca, uint32_t(newGlyf.size()));
        if (!keep[size_t(g)])
            continue;
        newGlyf.append(outline(g));
        while (newGlyf.size() % 4 != 0)
            newGlyf.append('\0');
    }
    Append32(newLoca, uint32_t(newGlyf.size()));

    // Metrics of glyphs left out are zero, so that they pack to nothing; the last long metric also serves
    // the glyphs after it and stays.
    QByteArray hmtx = FFile.Table("hmtx");
    const int metrics = FHhea.FNumberOfHMetrics;
    for (int g = 0; g < count; ++g) {
        if (keep[size_t(g)] || g == metrics - 1)
            continue;
        // Long metrics take 4 bytes each, and the glyphs after them have only a 2-byte bearing.
        // With 3 long metrics glyph 5 stands at 12 + 2 * 2 = 16.
        const int at = g < metrics ? 4 * g : 4 * metrics + 2 * (g - metrics);
        const int width = g < metrics ? 4 : 2;
        if (at + width <= hmtx.size())
            std::fill(hmtx.begin() + at, hmtx.begin() + at + width, '\0');
    }

    QByteArray newHead = head;
    // The checksum adjustment at byte 8 must be zero while the file is summed. Byte 50 announces
    // the 32-bit offsets written above, whatever form the font had.
    if (newHead.size() >= 54) {
        Put16(newHead, 8, 0);
        Put16(newHead, 10, 0);
        Put16(newHead, 50, 1);
    }
    // Version 3 of "post" names no glyphs.
    QByteArray post = FFile.Table("post").left(32);
    if (post.size() == 32)
        Put16(post, 0, 3);

    QMap<QByteArray, QByteArray> tables;
    tables.insert("head", newHead);
    tables.insert("loca", newLoca);
    tables.insert("glyf", newGlyf);
    tables.insert("hmtx", hmtx);
    tables.insert("post", post);
    // The tables hinting needs go along unchanged, and any the font lacks are left out. "cmap" is
    // not among them, since Identity-H text names glyphs by number.
    for (const char* tag : {"hhea", "maxp", "OS/2", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = FFile.Table(tag);
        if (!table.isEmpty())
            tables.insert(QByteArray(tag, 4), table);
    }
    QByteArray file = TTrueTypeFile::Build(tables);
    // The whole file sums to 0xB1B0AFBA once the head table carries the adjustment.
    uint32_t sum = 0;
    TBigEndianReader all(file);
    for (qsizetype i = 0; i < (file.size() + 3) / 4; ++i)
        sum += all.U32();
    const int tableCount = TBigEndianReader(file, 4).U16();
    for (int i = 0; i < tableCount; ++i) {
        const int entry = 12 + 16 * i;
        if (file.mid(entry, 4) != "head")
            continue;
        // The third field of a directory entry, after tag and checksum, is the table's offset in
        // the file.
        const int headOffset = int(TBigEndianReader(file, entry + 8).U32());
        // Unsigned subtraction wraps modulo 2^32, just as the sum does, so the result is right
        // even when sum is the larger number.
        const uint32_t adjustment = 0xB1B0AFBAu - sum;
        Put16(file, headOffset + 8, uint16_t(adjustment >> 16));
        Put16(file, headOffset + 10, uint16_t(adjustment & 0xFFFF));
    }
    return file;
}
