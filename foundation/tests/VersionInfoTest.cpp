/*
 * Checks how version values are looked up, first in the running test program and other files, then
 * in blocks assembled by hand. A block has optional fixed numbers, a translation list and string
 * tables, and QueryVersionInfoValue chooses among them by the exact key and the length of the
 * list. A value that cannot be found comes back as empty text.
 */
#include "foundation/mail/VersionInfo.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Global;

namespace {

TVersionBlock Block(std::vector<TVersionTranslation> translations, std::vector<TVersionStringTable> tables)
{
    TVersionBlock block;
    block.Fixed = TFixedFileInfo{0x00010002, 0x00030004, 0x0005FFFF, 0x00000000};
    block.Translations = std::move(translations);
    block.StringTables = std::move(tables);
    return block;
}

} // namespace

TEST(VersionInfo, RunningExecutableAnswersTheKeysOfTheBuild)
{
    const QString fileVersion = GetFileVersionInfoParam("FileVersion");
    const QRegularExpressionMatch numbers =
        QRegularExpression("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)$").match(fileVersion);
    ASSERT_TRUE(numbers.hasMatch()) << fileVersion.toStdString();
    EXPECT_EQ(GetFileVersionInfoParam("FileVer"), fileVersion);
    // VerBF repeats the third part of the file version, so it is compared with the captured number
    // and not with a constant.
    EXPECT_EQ(GetFileVersionInfoParam("VerBF"), numbers.captured(3));
    EXPECT_EQ(GetFileVersionInfoParam("VerBFD"), "");
    // These values are tied to the build and must change here together with it.
    EXPECT_EQ(GetFileVersionInfoParam("ProductVersion"), "2.13.258.5");
    EXPECT_EQ(GetFileVersionInfoParam("VerBS"), "155");
    EXPECT_EQ(GetFileVersionInfoParam("VerBFN"), "11");
    EXPECT_EQ(GetFileVersionInfoParam("VerBSN"), "0");
    EXPECT_EQ(GetFileVersionInfoParam("ReportBuilder"), "10.06");
    EXPECT_EQ(GetFileVersionInfoParam("OriginalFilename"), "foundation_tests");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(GetFileVersionInfoParam("Data")).hasMatch());
    EXPECT_EQ(GetFileVersionInfoParamOf(QCoreApplication::applicationFilePath(), "InternalName"), "foundation_tests");
}

TEST(VersionInfo, FilesWithoutABlockGiveEmpty)
{
    const vhtest::TempDir dir;
    const QString library = QDir(QCoreApplication::applicationDirPath()).filePath("libplatform_rtl.so");
    // Besides an absent file and plain text that starts like an executable, this includes a real
    // library, which loads as a proper file but carries no version block.
    for (const QString& path : {dir.File("missing.exe"), dir.Write("text.exe", "MZ\x90 not ELF"), library})
        EXPECT_EQ(GetFileVersionInfoParamOf(path, "FileVersion"), "") << path.toStdString();
}

TEST(VersionInfo, QueryFollowsTheTranslationList)
{
    // The table name is the translation pair in hexadecimal: language 0x0415 and code page 0x04E2
    // make "041504E2".
    const TVersionStringTable polish{"041504E2", {{"FileVersion", "9.9 pl"}, {"Opis", "pl"}}};
    const TVersionStringTable english{"040904E4", {{"FileVersion", "9.9 en"}, {"Opis", "en"}}};
    struct Case {
        const char* name;
        TVersionBlock block;
        const char* key;
        const char* value;
    };
    // Only the exact spellings FileVersion and ProductVersion read the fixed numbers; other keys
    // go to a string table. A list with one translation selects that table. An empty list or one
    // with two entries selects 040904E4 whatever the entries say, so two Polish entries with only
    // the Polish table give empty text.
    const Case cases[] = {
        {"fixed file version", Block({{0x0415, 0x04E2}}, {polish}), "FileVersion", "1.2.3.4"},
        {"fixed product version", Block({{0x0415, 0x04E2}}, {polish}), "ProductVersion", "5.65535.0.0"},
        {"FileVer is the table's", Block({{0x0415, 0x04E2}}, {polish}), "FileVer", "9.9 pl"},
        {"other case goes to the table", Block({{0x0415, 0x04E2}}, {polish}), "fileversion", "9.9 pl"},
        {"other case, absent in the table", Block({{0x0415, 0x04E2}}, {polish}), "productversion", ""},
        {"only translation", Block({{0x0415, 0x04E2}}, {polish, english}), "Opis", "pl"},
        {"two translations", Block({{0x0415, 0x04E2}, {0x0409, 0x04E4}}, {polish, english}), "Opis", "en"},
        {"two translations, no fallback", Block({{0x0415, 0x04E2}, {0x0415, 0x04E2}}, {polish}), "Opis", ""},
        {"no translation list", Block({}, {polish, english}), "Opis", "en"},
        {"missing key", Block({{0x0415, 0x04E2}}, {polish}), "VerBFD", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryVersionInfoValue(c.block, c.key), c.value) << c.name;

    TVersionBlock noFixed = Block({{0x0415, 0x04E2}}, {polish});
    // Without fixed numbers FileVersion is empty, although the table holds "9.9 pl" under that
    // very key; there is no fallback from one to the other.
    noFixed.Fixed.reset();
    EXPECT_EQ(QueryVersionInfoValue(noFixed, "FileVersion"), "");
    EXPECT_EQ(QueryVersionInfoValue(noFixed, "FileVer"), "9.9 pl");
}

TEST(VersionInfo, ValuesOfOneTo1024CharactersOnly)
{
    // The lengths sit on both sides of the limit: 1024 characters come back whole, while 1025 give
    // empty text rather than a shortened value.
    const TVersionBlock block = Block({{0x0415, 0x04E2}}, {{"041504E2",
                                                            {{"Empty", ""},
                                                             {"Longest", QString(1024, u'x')},
                                                             {"TooLong", QString(1025, u'x')}}}});
    EXPECT_EQ(QueryVersionInfoValue(block, "Empty"), "");
    EXPECT_EQ(QueryVersionInfoValue(block, "Longest").size(), 1024);
    EXPECT_EQ(QueryVersionInfoValue(block, "TooLong"), "");
}
