/*
 * Builds resource files in memory with a writer, loads them into TResFile and checks both lookup
 * and refusal of damaged data. Faults in the entry headers must throw while loading, but a fault
 * inside a bitmap only when that bitmap is asked for.
 */
#include "platform/rtl/Exception.h"
#include "shell/desktop/ResFile.h"
#include "testing/ResFileWriter.h"

#include <QtEndian>
#include <gtest/gtest.h>

TEST(ResFileTest, BitmapsAndStringBlocksAreFoundByTypeNameAndLanguage)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    vhtest::TResFileWriter writer;
    writer.AddBitmap(QStringLiteral("NP_TEST"), picture);
    writer.AddStringBlock(1, {QStringLiteral("zero"), QString(), QStringLiteral("dwa ż")});
    // The same block number as above in another language, so both must be kept as separate entries
    // and told apart by the language argument.
    writer.AddStringBlock(1, {QStringLiteral("inny język")}, 0x0415);
    TResFile res;
    res.LoadFromData(writer.Data());
    EXPECT_EQ(res.Entries().size(), 3);
    const QImage image = res.Bitmap(QStringLiteral("np_test"));
    EXPECT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.pixelColor(4, 2), QColor(10, 200, 30));
    const QStringList block = res.StringBlock(QStringLiteral("1"));
    // A string block has 16 places. Three were written, so the rest, from index 3 on, read as
    // empty strings.
    ASSERT_EQ(block.size(), 16);
    EXPECT_EQ(block.mid(0, 4), (QStringList{QStringLiteral("zero"), QString(), QStringLiteral("dwa ż"), QString()}));
    EXPECT_EQ(res.StringBlock(QStringLiteral("1"), 0x0415).first(), QStringLiteral("inny język"));
    EXPECT_THROW(res.Bitmap(QStringLiteral("NP_BRAK")), Exception);
    EXPECT_THROW(res.StringBlock(QStringLiteral("2")), Exception);
}

TEST(ResFileTest, DamagedHeadersAreRefused)
{
    vhtest::TResFileWriter writer;
    writer.AddBitmap(QStringLiteral("NP_TEST"), QImage(2, 2, QImage::Format_RGB32));
    const QByteArray good = writer.Data();
    // Works on a copy, so each case differs from the good data in one 32-bit little-endian field.
    const auto withDWord = [&good](qsizetype at, uint32_t value) {
        QByteArray bad = good;
        qToLittleEndian(value, bad.data() + at);
        return bad;
    };
    const qsizetype second = 32; // the bitmap's entry follows the empty one
    // The entry's data size is at offset 32 and its header size at 36. The last case keeps 12
    // bytes of the entry, up to where the name starts, then adds 40 letters with no terminating
    // zero.
    const struct {
        const char* Name;
        QByteArray Data;
    } cases[] = {
        {"cut inside the data", good.left(good.size() - 8)},
        {"cut inside a header", good.left(second + 12)},
        {"data larger than the file", withDWord(second, 0x7fffffff)},
        {"header larger than the file", withDWord(second + 4, 0x7fffffff)},
        {"header smaller than its fields", withDWord(second + 4, 8)},
        {"name without its end", good.left(second + 8 + 4) + QByteArray(40, 'A')},
    };
    for (const auto& c : cases) {
        TResFile res;
        EXPECT_THROW(res.LoadFromData(c.Data), Exception) << c.Name;
    }
    QByteArray badBitmap = good;
    // The bitmap's data begins where its entry header ends, so the header size read from offset 36
    // is added to the entry's start.
    const qsizetype dib = second + qFromLittleEndian<uint32_t>(good.constData() + second + 4);
    qToLittleEndian<uint32_t>(0x10000, badBitmap.data() + dib); // header size beyond the bitmap
    TResFile res;
    res.LoadFromData(badBitmap);
    EXPECT_THROW(res.Bitmap(QStringLiteral("NP_TEST")), Exception);
}
