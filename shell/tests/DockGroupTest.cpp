/*
 * Pins down how a window set is written and read back: the JSON text of one TvhDockGroup, the
 * array of vhDockGroups, and the base64 text that carries a layout. ThreeWindows supplies the
 * sample set, and each test sends it or a small literal through the calls and compares fields or
 * exact bytes. The tests share no state, so their order does not matter.
 */
#include "platform/rtl/Exception.h"
#include "shell/docking/vhDockGroup.h"

#include <gtest/gtest.h>

namespace {

// Returns a fresh set by value, so a test may change its own. The name has a letter outside ASCII
// and the ids mix zeros with 17.
TvhDockGroup ThreeWindows()
{
    TvhDockGroup group;
    group.HexStream = QStringLiteral("AAEC");
    group.ActionList = {QStringLiteral("AKontrahenci"), QStringLiteral("ATowary"), QStringLiteral("AMiejsca")};
    group.Name = QStringLiteral("Sprzedaż");
    group.IdList = {0, 0, 17};
    return group;
}

TEST(DockGroupTest, WritesTheGoldenCompactText)
{
    EXPECT_EQ(ThreeWindows().ToJson(),
              QByteArray(R"({"HexStream":"AAEC","ActionList":["AKontrahenci","ATowary","AMiejsca"],)"
                         R"("Name":"Sprzeda\u017c","IdList":[0,0,17]})")
                  .replace("\\u017c", "\xc5\xbc"));
    EXPECT_EQ(TvhDockGroup().ToJson(), QByteArray(R"({"HexStream":"","ActionList":[],"Name":"","IdList":[]})"));
    EXPECT_EQ(vhDockGroups::ToJson({}), QByteArray("[]"));
}

TEST(DockGroupTest, ReadsBackTheSameFieldsInOrder)
{
    const auto read = TvhDockGroup::FromJson(ThreeWindows().ToJson());
    EXPECT_EQ(read->HexStream, QStringLiteral("AAEC"));
    EXPECT_EQ(read->ActionList, ThreeWindows().ActionList);
    EXPECT_EQ(read->Name, QStringLiteral("Sprzedaż"));
    EXPECT_EQ(read->IdList, (QList<int32_t>{0, 0, 17}));
}

TEST(DockGroupTest, MissingMembersReadEmptyAndUnknownOnesAreIgnored)
{
    const auto read = TvhDockGroup::FromJson(R"({"Extra":{"a":1},"Name":"X","ActionList":["A"]})");
    EXPECT_EQ(read->Name, QStringLiteral("X"));
    EXPECT_EQ(read->ActionList, QStringList{QStringLiteral("A")});
    EXPECT_TRUE(read->IdList.isEmpty());
    EXPECT_TRUE(read->HexStream.isEmpty());
    EXPECT_EQ(read->ToJson(), QByteArray(R"({"HexStream":"","ActionList":["A"],"Name":"X","IdList":[]})"));
}

TEST(DockGroupTest, BadTextRaisesAClearError)
{
    // Each text goes inside an array, so the fault lies in the element: a cut object, an array in
    // place of an object, a string for IdList, a number in ActionList.
    for (const QByteArray& text : {QByteArray("{"), QByteArray("[1]"), QByteArray(R"({"IdList":"7"})"),
                                  QByteArray(R"({"ActionList":[3]})")}) {
        EXPECT_THROW(vhDockGroups::FromJson("[" + text + "]"), Exception) << text.constData();
    }
    EXPECT_THROW(vhDockGroups::FromJson(R"({"Name":"X"})"), Exception);
}

TEST(DockGroupTest, ListsKeepTabOrder)
{
    TvhDockGroups groups;
    groups.push_back(std::make_unique<TvhDockGroup>(ThreeWindows()));
    groups.push_back(std::make_unique<TvhDockGroup>());
    groups.back()->Name = QStringLiteral("Drugi");
    const QByteArray text = vhDockGroups::ToJson(groups);
    EXPECT_TRUE(text.startsWith(R"([{"HexStream":"AAEC",)"));
    const TvhDockGroups read = vhDockGroups::FromJson(text);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Name, QStringLiteral("Sprzedaż"));
    EXPECT_EQ(read[1]->Name, QStringLiteral("Drugi"));
}

TEST(DockGroupTest, ACopyIsIndependentOfItsSource)
{
    const TvhDockGroup source = ThreeWindows();
    const auto copy = TvhDockGroup::Copy(source);
    copy->ActionList.removeAt(1);
    copy->IdList.removeAt(1);
    copy->Name = QStringLiteral("Inny");
    EXPECT_EQ(source.ActionList.size(), 3);
    EXPECT_EQ(source.IdList.size(), 3);
    EXPECT_EQ(source.Name, QStringLiteral("Sprzedaż"));
}

TEST(DockGroupTest, LayoutTextBreaksAfterEvery76Characters)
{
    // 114 bytes give 152 characters, two full lines each with its break; 120 give 160, which is 76
    // + 76 + 8, and the short last line gets none.
    struct TCase {
        int Bytes;
        int Lines;
        bool EndsWithBreak;
    };
    // 57 bytes make exactly 76 characters.
    for (const TCase c : {TCase{0, 0, false}, TCase{10, 1, false}, TCase{57, 1, true}, TCase{114, 2, true},
                          TCase{120, 3, false}}) {
        QByteArray stream;
        for (int i = 0; i < c.Bytes; ++i)
            stream.append(static_cast<char>(i * 7));
        const QString text = vhDockGroups::EncodeLayout(stream);
        // A text ending in a break would split off an empty last part, and empty text one empty
        // part; skipping them leaves the real lines.
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.Lines) << c.Bytes;
        EXPECT_EQ(text.endsWith(QStringLiteral("\r\n")), c.EndsWithBreak) << c.Bytes;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), 76);
        EXPECT_EQ(QString(text).remove(QStringLiteral("\r\n")), QString::fromLatin1(stream.toBase64()));
        EXPECT_EQ(vhDockGroups::DecodeLayout(vhDockGroups::EncodeLayout(stream)), stream);
    }
    // Decoding passes over breaks and spaces wherever they stand, not just after 76 characters.
    EXPECT_EQ(vhDockGroups::DecodeLayout(QStringLiteral("AA\r\nE C\n")), QByteArray::fromBase64("AAEC"));
}

} // namespace
