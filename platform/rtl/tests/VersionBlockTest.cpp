/*
 * Checks TVersionBlock from both ends: a block built in memory goes through Serialize and
 * Deserialize and must come back equal in the fields checked, malformed text must give no block,
 * and ReadFromFile must find the block inside the running test program. The last test therefore
 * depends on the test executable being built with a version block of its own.
 */
#include "platform/rtl/VersionBlock.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TVersionBlock SampleBlock()
{
    TVersionBlock block;
    // Each number packs two 16-bit parts, high half first: 0x0003006F is 3.111 and 0x015000B8 is
    // 336.184, which together serialise as 3.111.336.184.
    block.Fixed = TFixedFileInfo{0x0003006F, 0x015000B8, 0x0002000D, 0x01020005};
    block.Translations = {{0x0415, 0x04E2}, {0x0409, 0x04E4}};
    // The Opis value holds a tab, a backslash and a line break, the characters that would split a
    // field or line of the tab-separated text if they were not escaped.
    block.StringTables = {
        {"041504E2", {{"FileVersion", "3.111"}, {"Opis", QStringLiteral("Zażółć\tgęślą\\jaźń\r\n")}}},
        {"040904E4", {{"FileVersion", "1.0"}}},
    };
    return block;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TVersionBlock, SerialisedFormRoundTrips)
{
    const QByteArray bytes = SampleBlock().Serialize();
    EXPECT_TRUE(bytes.startsWith("VHVERSIONBLOCK\t1\nFIXED\t3.111.336.184\t2.13.258.5\n"
                                 "TRANSLATION\t0415\t04E2\nTRANSLATION\t0409\t04E4\nSTRINGFILEINFO\t041504E2\n"));
    // Zero bytes after the text, as padding would leave, must not make the block malformed.
    const std::optional<TVersionBlock> back = TVersionBlock::Deserialize(bytes + QByteArray(7, '\0'));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->Fixed);
    EXPECT_EQ(back->Fixed->FileVersionLS, 0x015000B8u);
    EXPECT_EQ(back->Fixed->ProductVersionMS, 0x0002000Du);
    ASSERT_EQ(back->Translations.size(), 2u);
    EXPECT_EQ(back->Translations[1].CodePage, 0x04E4);
    // Both the table key and the value name are found whatever their case.
    EXPECT_EQ(back->StringValue("041504e2", "OPIS"), QStringLiteral("Zażółć\tgęślą\\jaźń\r\n"));
    EXPECT_EQ(back->StringValue("040904E4", "FileVersion"), "1.0");
    EXPECT_EQ(back->StringValue("040904E4", "Opis"), std::nullopt);
    // This key joins the language of one table to the code page of the other, so it must match
    // neither.
    EXPECT_EQ(back->StringValue("041504E4", "FileVersion"), std::nullopt);

    const std::optional<TVersionBlock> empty = TVersionBlock::Deserialize(TVersionBlock().Serialize());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Fixed);
    EXPECT_TRUE(empty->StringTables.empty());
}

TEST(TVersionBlock, MalformedBlocksAreRejected)
{
    // Among these are a version part one above the 16-bit maximum (65536), a three-digit language,
    // a VALUE before any STRINGFILEINFO, an unknown escape and a surplus field.
    const char* const cases[] = {
        "",
        "VHVERSIONBLOCK\t2\n",
        "MZ\x90\x00",
        "VHVERSIONBLOCK\t1\nFIXED\t1.2.3\t1.2.3.4\n",
        "VHVERSIONBLOCK\t1\nFIXED\t1.2.3.65536\t1.2.3.4\n",
        "VHVERSIONBLOCK\t1\nTRANSLATION\t415\t04E2\n",
        "VHVERSIONBLOCK\t1\nVALUE\tA\tB\n",
        "VHVERSIONBLOCK\t1\nSTRINGFILEINFO\t041504E2\nVALUE\tA\tB\\x\n",
        "VHVERSIONBLOCK\t1\nSTRINGFILEINFO\t041504E2\nVALUE\tA\tB\tC\n",
        "VHVERSIONBLOCK\t1\nOTHER\n",
    };
    // QByteArray(c) stops at the first zero byte, so the MZ case is passed as three bytes.
    for (const char* c : cases)
        EXPECT_FALSE(TVersionBlock::Deserialize(QByteArray(c))) << c;
}

TEST(TVersionBlock, ReadFromTheSectionOfAnElfFile)
{
    const std::optional<TVersionBlock> own = TVersionBlock::ReadFromFile(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->Fixed);
    ASSERT_EQ(own->Translations.size(), 1u);
    EXPECT_EQ(own->Translations[0].Language, 0x0415);
    EXPECT_EQ(own->Translations[0].CodePage, 0x04E2);
    EXPECT_EQ(own->StringValue("041504E2", "InternalName"), "platform_rtl_tests");
    EXPECT_EQ(own->StringValue("041504E2", "ReportBuilder"), "10.06");

    const vhtest::TempDir dir;
    const QByteArray executable = ReadFile(QCoreApplication::applicationFilePath());
    const QString library = QDir(QCoreApplication::applicationDirPath()).filePath("libplatform_rtl.so");
    // A missing library would also give no block, so its case below proves something only if the
    // file is there.
    ASSERT_TRUE(QFile::exists(library));
    // The first 200 bytes keep the ELF header but lose most of what it points to.
    for (const QString& path : {library, dir.File("missing"), dir.Write("text.exe", "MZ not an ELF file"),
                                dir.Write("truncated", executable.left(200)), dir.Write("empty", QByteArray())})
        EXPECT_FALSE(TVersionBlock::ReadFromFile(path)) << path.toStdString();
}
