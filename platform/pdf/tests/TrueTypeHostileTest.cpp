/*
 * Feeds the font reader and the PDF writer with damaged or unusual fonts and checks that they
 * refuse them or cope within bounds. The helpers write big-endian numbers, take a valid corpus
 * font apart into tables and wrap bytes as a collection, so that a test can change one table,
 * rebuild the font and read it back. The cases go from single reads past the end, through
 * directories, units per em, character maps and glyph offsets, to the whole fuzzer corpus. Valid
 * results are also checked by qpdf and pdffonts.
 */
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/TrueTypeFile.h"
#include "platform/pdf/TrueTypeFont.h"
#include "platform/pdf/fuzz/FontExercise.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using vhtest::RunTool;

// PDF_FONT_CORPUS is a string literal set by the build and joined to the slash at compile time. A
// file that can't be opened gives empty bytes.
QByteArray CorpusFile(const QString& name)
{
    QFile file(QStringLiteral(PDF_FONT_CORPUS "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// High byte first, as TrueType stores numbers: 0x1234 becomes 12 34. Bits above the low 16 are
// dropped.
QByteArray Big16(uint32_t value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char((value >> 8) & 0xFF);
    bytes[1] = char(value & 0xFF);
    return bytes;
}

QByteArray Big32(uint32_t value)
{
    return Big16(value >> 16) + Big16(value & 0xFFFF);
}

// The tables of a font file by tag, for a test to change one and build the file again.
QMap<QByteArray, QByteArray> Tables(const QByteArray& font)
{
    const TTrueTypeFile file(font, 0);
    QMap<QByteArray, QByteArray> tables;
    // The table count is at byte 4 and the 16-byte directory records start at byte 12, so record 2
    // has its tag at 12 + 32 = 44.
    const int count = TBigEndianReader(font, 4).U16();
    for (int i = 0; i < count; ++i) {
        const QByteArray tag = font.mid(12 + 16 * i, 4);
        tables.insert(tag, file.Table(tag.constData()));
    }
    return tables;
}

// A collection ("ttcf", version 1) of one face whose directory is at `offset`, then `rest`.
QByteArray Collection(uint32_t faces, uint32_t offset, const QByteArray& rest = QByteArray(1, '\0'))
{
    // The header takes 16 bytes, so an offset of 16 points at the start of `rest`. `faces` may
    // claim more faces than the single offset written here.
    return "ttcf" + Big32(0x00010000u) + Big32(faces) + Big32(offset) + rest;
}

} // namespace

TEST(TrueTypeReader, ReadsAtPositionsNearTheEndOfTheRangeGiveZero)
{
    // All bytes are 0xFF, so a read that wrongly landed inside the data would give something other
    // than zero.
    const QByteArray data(16, '\xFF');
    // Adding the read's length to these positions overflows 32 bits: INT_MAX + 2 turns negative in
    // an int, and 0xFFFFFFFE + 2 wraps to 0 in an unsigned. Position 15 has one byte left, too few
    // for either read.
    for (const int64_t position : {int64_t(std::numeric_limits<int>::max()), int64_t(std::numeric_limits<int>::max()) - 1,
                                   int64_t(0xFFFFFFFEu), int64_t(0xFFFFFFFFu), int64_t(15)}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(TBigEndianReader(data, position).U16(), 0);
        EXPECT_EQ(TBigEndianReader(data, position).U32(), 0u);
    }
    EXPECT_EQ(TBigEndianReader(data, -1).U16(), 0);
    // The last position where two bytes still fit, so the bounds check must not be one too strict.
    EXPECT_EQ(TBigEndianReader(data, 14).U16(), 0xFFFF);
}

TEST(TrueTypeFont, DirectoriesAndTablesOutsideTheFileAreRefused)
{
    // Directory entries of one face at the end of the 32-bit range.
    QByteArray entries = Big32(0x00010000u) + Big16(4) + Big16(64) + Big16(2) + Big16(0);
    // Each pair is offset and length. In 32 bits the end of glyf, 0xFFFFFFF0 + 0x20, wraps to 0x10
    // and would look as if it lay inside the file; hhea starts inside but its length runs past the
    // end.
    const std::pair<const char*, std::pair<uint32_t, uint32_t>> wide[] = {
        {"glyf", {0xFFFFFFF0u, 0x20}}, {"head", {0x7FFFFFFFu, 54}}, {"hhea", {12, 0xFFFFFFFFu}}, {"hmtx", {~0u, 0}}};
    for (const auto& [tag, place] : wide)
        entries += QByteArray(tag) + Big32(0) + Big32(place.first) + Big32(place.second);
    entries += QByteArray(64, '\0');
    // The same bytes listed under many tags: a face rebuilt from them would be a thousand times the file.
    QByteArray repeated = Big32(0x00010000u) + Big16(1000) + Big16(0) + Big16(0) + Big16(0);
    // Each of the 1000 entries covers bytes 0 to 16012, which do lie inside the file, so a bounds
    // check alone would accept them. Copying every one would give about 16 MB from a file of 24
    // KB.
    for (int i = 0; i < 1000; ++i)
        repeated += Big32(0x41410000u + uint32_t(i)) + Big32(0) + Big32(0) + Big32(16012);
    repeated += QByteArray(8000, 'x');

    // The face index case claims 0xFFFFFFFF faces so that the index is below the count. Its offset
    // would be at 12 + 4 * INT_MAX, which wraps to 8 in 32 bits, back inside the header.
    const struct {
        const char* Name;
        QByteArray File;
        int Face;
    } cases[] = {
        {"collection face 2 GB on (17 bytes)", Collection(1, 0x7FFFFFFFu), 0},
        {"collection face 4 GB on", Collection(1, 0xFFFFFFFEu), 0},
        {"collection face near 2 GB on", Collection(1, 0x7FFFFFF0u), 0},
        {"face index past 2 GB of offsets", Collection(0xFFFFFFFFu, 16), std::numeric_limits<int>::max()},
        {"table entries at the end of the range", entries, 0},
        {"collection of one face listing the same bytes under many tags", Collection(1, 16, repeated), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTrueTypeFont font(c.File, c.Face);
        EXPECT_FALSE(font.IsValid());
        // A refused font must not keep a rebuilt file larger than its input either.
        EXPECT_LE(font.FontFile().size(), c.File.size());
    }
}

TEST(TrueTypeFont, UnitsPerEmOutsideTheFormatsRangeIsRefusedAndTheCapHeightOfAnOldOS2TableIsSevenTenthsEm)
{
    // Fonts made by fontTools from a small Liberation Sans subset: each units per em, an OS/2 table of version 1,
    // which has no cap height of its own.
    const vhtest::TempDir dir;
    const QString base = QStringLiteral(PDF_FONT_CORPUS "/valid-sans-subset.ttf");
    // The values sit on both sides of the limits: 16 and 16384 are the smallest and largest
    // accepted, 16385 is one too many.
    const struct {
        int UnitsPerEm;
        bool Accepted;
    } cases[] = {{65535, false}, {16385, false}, {8, false}, {16384, true}, {2048, true}, {16, true}};
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\n"
                                         "for u in sys.argv[3:]:\n"
                                         "    f = TTFont(sys.argv[1])\n"
                                         "    f['head'].unitsPerEm = int(u)\n"
                                         "    f['OS/2'].version = 1\n"
                                         "    f.save(sys.argv[2] + '/upem' + u + '.ttf')\n"),
                          base, dir.Path()};
    // The script reads the sizes from sys.argv[3:], so they must follow the base font and the
    // directory. One Python run makes all the fonts.
    for (const auto& c : cases)
        arguments << QString::number(c.UnitsPerEm);
    const vhtest::TToolResult made = RunTool(QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_EQ(made.ExitCode, 0) << made.Err.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UnitsPerEm);
        const QString path = dir.File(QStringLiteral("upem%1.ttf").arg(c.UnitsPerEm));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        EXPECT_EQ(TTrueTypeFont(bytes, 0).IsValid(), c.Accepted);
        const QString pdfPath = dir.File(QStringLiteral("upem%1.pdf").arg(c.UnitsPerEm));
        {
            // The block closes the PDF before qpdf reads it.
            QFile out(pdfPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            TPdfDocument pdf(out, 200, 100);
            if (!c.Accepted) {
                EXPECT_THROW(pdf.Font(bytes, 0, QStringLiteral("Odd")), Exception);
                // A refused font leaves no finished document to inspect, so the rest of the loop
                // is skipped.
                continue;
            }
            const int font = pdf.Font(bytes, 0, QStringLiteral("Odd"));
            pdf.BeginPage();
            pdf.Text(font, 10, 10, 50, QStringLiteral("Zażółć"));
            pdf.EndPage();
            pdf.Finish();
        }
        // The qdf form without object streams writes dictionaries as plain text, which lets the
        // pattern below find the cap height. The output may still hold binary data, so it is taken
        // raw and read as Latin-1.
        const vhtest::TToolResult qdf = RunTool(
            QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdfPath,
                                     QStringLiteral("-")});
        ASSERT_EQ(qdf.ExitCode, 0) << qdf.Err.toStdString();
        const QString text = QString::fromLatin1(qdf.RawOut);
        const QRegularExpressionMatch cap = QRegularExpression(QStringLiteral("/CapHeight (-?\\d+)")).match(text);
        ASSERT_TRUE(cap.hasMatch()) << text.left(2000).toStdString();
        // 0.7 em in whole font units, then in 1/1000 em.
        EXPECT_EQ(cap.captured(1).toInt(), int(std::nearbyint(c.UnitsPerEm * 0.7)) * 1000 / c.UnitsPerEm);
        // The floor leaves room for the coarse 16-unit font, where rounding costs 13 thousandths.
        EXPECT_GE(cap.captured(1).toInt(), 680);
    }
}

TEST(TrueTypeFont, OverlappingCharacterMapSegmentsMapEachCodeOnceByTheFirstSegment)
{
    // Format 4 of platform 3, encoding 1: 'A'..'Z' to glyphs 1.., then 'A'..'A' again to glyph 9, then the end.
    const uint16_t ends[] = {'Z', 'A', 0xFFFF}, starts[] = {'A', 'A', 0xFFFF};
    // A glyph is code plus delta modulo 65536: 'A' is 65, so -64 gives 1 in the first segment and
    // -56 gives 9 in the second. The closing segment's 0xFFFF + 1 wraps to glyph 0.
    const int16_t deltas[] = {int16_t(1 - 'A'), int16_t(9 - 'A'), 1};
    QByteArray segments;
    for (const uint16_t v : ends)
        segments += Big16(v);
    // The format puts a padding word between the end codes and the start codes.
    segments += Big16(0);
    for (const uint16_t v : starts)
        segments += Big16(v);
    for (const int16_t v : deltas)
        segments += Big16(uint16_t(v));
    // Three zero range offsets, one per segment, mean that glyphs come from the deltas alone.
    segments += QByteArray(6, '\0');
    // The fixed header is 14 bytes and the arrays 26, so the length field says 40. The 6 is twice
    // the segment count; 4, 1 and 2 are the search values derived from it.
    const QByteArray subtable = Big16(4) + Big16(uint16_t(14 + segments.size())) + Big16(0) + Big16(6) + Big16(4)
                                + Big16(1) + Big16(2) + segments;
    // One encoding record: 4 bytes of header and 8 of record put the subtable at offset 12.
    const QByteArray cmap = Big16(0) + Big16(1) + Big16(3) + Big16(1) + Big32(12) + subtable;

    QMap<QByteArray, QByteArray> tables = Tables(CorpusFile(QStringLiteral("valid-sans-subset.ttf")));
    ASSERT_TRUE(tables.contains("cmap"));
    tables["cmap"] = cmap;
    const TTrueTypeFont font(TTrueTypeFile::Build(tables), 0);
    ASSERT_TRUE(font.IsValid());
    // Glyph 9 here would mean that the later segment had overwritten the first.
    EXPECT_EQ(font.Glyph(u'A'), 1);
    EXPECT_EQ(font.Glyph(u'B'), 2);
    EXPECT_EQ(font.Glyph(u'Z'), 26);
    EXPECT_EQ(font.Glyph(u'@'), -1);
}

TEST(TrueTypeFont, GlyphOffsetsGoingBackGiveASubsetNoLargerThanTheFont)
{
    // Long glyph offsets alternating between the start and the end of the outlines: every other glyph would be
    // the whole outline table.
    QMap<QByteArray, QByteArray> tables = Tables(CorpusFile(QStringLiteral("valid-sans-subset.ttf")));
    // Built before the tables change, so its size is the yardstick for the subset below.
    const QByteArray original = TTrueTypeFile::Build(tables);
    const int glyphs = TBigEndianReader(tables["maxp"], 4).U16();
    ASSERT_GT(glyphs, 8);
    QByteArray loca;
    // A glyph runs from its own offset to the next one, so there is one more offset than glyphs.
    // Even glyphs span the whole table, odd ones run backwards; with 10 glyphs, naive copying
    // would store the outlines five times.
    for (int g = 0; g <= glyphs; ++g)
        loca += Big32(g % 2 == 0 ? 0u : uint32_t(tables["glyf"].size()));
    tables["loca"] = loca;
    QByteArray& head = tables["head"];
    // Byte 50 of head selects the offset format; 1 means the 32-bit offsets just written.
    head.replace(50, 2, Big16(1));
    const TTrueTypeFont font(TTrueTypeFile::Build(tables), 0);
    ASSERT_TRUE(font.IsValid());
    const QByteArray subset = font.Subset(std::vector<bool>(size_t(glyphs), true));
    EXPECT_LE(subset.size(), original.size());
    EXPECT_TRUE(TTrueTypeFont(subset, 0).IsValid());
}

// Every file of the fuzzer's corpus (valid fonts, hostile files and what the fuzzer found) through the fuzzer's
// entry routine: a valid font gives a document the outside tools accept, any other file a clear error or a
// document, never a crash.
TEST(FontCorpus, EveryFileEndsInAnErrorOrADocument)
{
    const QDir corpus(QStringLiteral(PDF_FONT_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // Without this, a wrong corpus path would let the loop run zero times and the test pass.
    ASSERT_FALSE(names.isEmpty());
    const vhtest::TempDir dir;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QByteArray document;
        QString error;
        try {
            document = FontExercise::Run(bytes);
        } catch (const Exception& e) {
            error = e.Message();
        }
        // The file name decides what is expected: only a "valid-" font must give a document. For
        // the others an error has to contain the writer's word for a font, so an unrelated failure
        // doesn't pass.
        if (!name.startsWith(QStringLiteral("valid-"))) {
            EXPECT_TRUE(document.startsWith("%PDF-") || error.contains(QStringLiteral("czcionki"))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QString path = dir.Write(name + QStringLiteral(".pdf"), document);
        const vhtest::TToolResult check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
        const vhtest::TToolResult fonts = RunTool(QStringLiteral("pdffonts"), {path});
        // Run registers the font as "Probe"; the plus sign before it ends the subset prefix, and
        // the "yes" is the embedded column.
        EXPECT_TRUE(fonts.Out.contains(QRegularExpression(QStringLiteral("\\+Probe\\s+CID TrueType\\s+Identity-H\\s+yes"))))
            << fonts.Output.toStdString();
    }
}
