/*
 * Checks the list of saved print settings and the printer code sets kept as such settings. An item
 * carries a state (new, normal, changed or deleted) that its setters and the list keep up to date,
 * and most tests first set it to normal so that a later change can be seen. The list also hands
 * out ids and compares names. The code set tests cover the choice of a character pitch, the range
 * checks and the conversion of codes to and from one line of text.
 */
#include "platform/rtl/Exception.h"
#include "print/engine/settings/SaveParam.h"

#include <gtest/gtest.h>

namespace {

// Adds paper sizes named after their ids, all 100 wide, a width the state test relies on.
void FillPapers(TSaveParamList& list, std::initializer_list<int> ids)
{
    for (int id : ids)
        list.Add(new TTxtPaperSize(id, QStringLiteral("p%1").arg(id), Currency(100), Currency(200)));
}

// The next id is one above the highest present, but never below 10001. So 1, 2, 3 gives 10001, and
// 10001, 10003, 2 gives 10004: the gap at 10002 is not filled and the order of the items does not
// matter.
TEST(SaveParamTest, AddNewTakesTheNextUserId)
{
    struct {
        std::initializer_list<int> ids;
        int next;
    } const cases[] = {{{1, 2, 10005}, 10006}, {{1, 2, 3}, 10001}, {{}, 10001}, {{10001, 10003, 2}, 10004}};
    for (const auto& c : cases) {
        TSaveParamList list;
        for (int id : c.ids)
            list.Add(new TSaveParam(id));
        auto* item = new TTxtPaperSize(0, QStringLiteral("nowy"), Currency(1), Currency(1));
        // The item comes in with id 0 and AddNew writes the new id into it, besides returning it.
        EXPECT_EQ(list.AddNew(item), c.next);
        EXPECT_EQ(item->ID(), c.next);
        EXPECT_FALSE(item->Predefined());
        EXPECT_EQ(item->State(), spsNew);
        EXPECT_TRUE(list.ListChanged());
        EXPECT_TRUE(list.Changed());
    }
}

TEST(SaveParamTest, DeletingANewItemFreesItAndAStoredOneIsMarked)
{
    TSaveParamList list;
    list.Add(new TSaveParam(10001));
    list.GetParam(10001)->SetName(QStringLiteral("Mój"));
    // Normal state makes the item count as stored, which decides how Delete treats it below.
    list.GetParam(10001)->SetState(spsNorm);
    const int32_t added = list.AddNew(new TSaveParam(0));
    // This item was never stored, so it leaves the list at once. The stored one further down only
    // gets marked and still counts.
    list.Delete(added);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetParam(added), nullptr);
    EXPECT_TRUE(list.NameAlreadyExists(QStringLiteral("mój"), 0));
    list.Delete(10001);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.GetParam(10001)->Deleted());
    // A deleted item no longer blocks its name. The comparison ignores case for Polish letters
    // too, as the same name in lower case was found before the deletion.
    EXPECT_FALSE(list.NameAlreadyExists(QStringLiteral("MÓJ"), 0));
    list.Delete(555);
    EXPECT_EQ(list.Count(), 1);
}

TEST(SaveParamTest, NameCheckAndStates)
{
    TSaveParamList list;
    FillPapers(list, {1, 10001});
    for (int i = 0; i < list.Count(); ++i)
        list.GetParamFromIndex(i)->SetState(spsNorm);
    // Returns a position, not an id. The second argument is the id of an item to pass over, so an
    // item does not clash with its own name.
    EXPECT_EQ(list.IndexOfNameAlreadyExists(QStringLiteral("P10001"), 0), 1);
    EXPECT_EQ(list.IndexOfNameAlreadyExists(QStringLiteral("p10001"), 10001), -1);
    TSaveParam* item = list.GetParam(10001);
    // Assigning the value already held leaves the state normal; only a real difference marks the
    // item as changed. The width below follows the same rule.
    item->SetName(QStringLiteral("p10001"));
    EXPECT_EQ(item->State(), spsNorm);
    EXPECT_FALSE(list.Changed());
    item->SetName(QStringLiteral("inna"));
    EXPECT_EQ(item->State(), spsChanged);
    auto* paper = static_cast<TTxtPaperSize*>(list.GetParam(1));
    paper->SetWidth(Currency(100));
    EXPECT_EQ(paper->State(), spsNorm);
    paper->SetWidth(Currency(101));
    EXPECT_EQ(paper->State(), spsChanged);
    EXPECT_EQ(list.GetParamFromIndex(5), nullptr);
    EXPECT_EQ(list.LastParam(), item);
}

TEST(TxtCodePrinterTest, NearestCpi)
{
    TTxtCodePrinter set(1, QStringLiteral("x"));
    for (int cpi : {10, 12, 15, 20})
        set.SetCPI(cpi, QStringLiteral("#%1").arg(cpi));
    struct {
        int asked;
        int given;
    } const cases[] = {{17, 15}, {10, 10}, {12, 12}, {13, 12}, {5, 10}, {8, 10}, {25, 20}};
    // Picks the largest pitch not above the one asked for, so 17 gives 15 and not the equally
    // listed 20. Below the smallest it gives the smallest: 5 and 8 both give 10.
    for (const auto& c : cases)
        EXPECT_EQ(set.GetNearestCPI(c.asked), c.given) << c.asked;
    set.SetWideOn(QStringLiteral("#27#87#01"));
    // Once a wide code is set, 5 can be had as asked, where the same request gave 10 before.
    EXPECT_EQ(set.GetNearestCPI(5), 5);
    TTxtCodePrinter bare(2, QStringLiteral("y"));
    // With no pitch defined there is nothing to choose from, so the request comes back unchanged.
    EXPECT_EQ(bare.GetNearestCPI(13), 13);
    EXPECT_THROW(set.GetNearestCPI(41), ERangeError);
    EXPECT_THROW(set.SetLPI(0, QStringLiteral("#1")), ERangeError);
}

TEST(TxtCodePrinterTest, CpiForFontSize)
{
    // Larger type gets a coarser pitch. The pairs sit at the steps: 12 and 18 both give 10, while
    // 19 drops to 5.
    const std::pair<int, int> cases[] = {{6, 20}, {7, 17}, {8, 17}, {9, 15}, {11, 12}, {12, 10}, {18, 10}, {19, 5}};
    for (const auto& [size, cpi] : cases)
        EXPECT_EQ(TTxtCodePrinter::GetCPIForSize(size), cpi) << size;
}

TEST(TxtCodePrinterTest, MemoTextOfTheCodes)
{
    TTxtCodePrinter set(10001, QStringLiteral("x"));
    set.SetState(spsNorm);
    // Added as 8 and then 6 but written as 6 and then 8, so the text is ordered by number and not
    // by insertion.
    set.SetLPI(8, QStringLiteral("#27#48"));
    set.SetLPI(6, QStringLiteral("#27#50"));
    EXPECT_EQ(set.State(), spsChanged);
    EXPECT_EQ(set.LPIToMemo(), QStringLiteral("6:#27#50;8:#27#48"));
    TTxtCodePrinter read(10002, QStringLiteral("y"));
    read.SetCPI(12, QStringLiteral("#kept"));
    read.SetState(spsNorm);
    // Only 10 and 15 are taken. Words, numbers out of range (0 and 41), a plus sign and blanks
    // around a number make an entry drop out silently, without spoiling its neighbours.
    read.FromMemoCPI(QStringLiteral("10:#18;abc:#1;41:#2;0:#3;+16:#4; 17:#5;18 :#6;15:#27#103#18"));
    EXPECT_EQ(read.CPI(10), QStringLiteral("#18"));
    EXPECT_EQ(read.CPI(15), QStringLiteral("#27#103#18"));
    // Reading merges into the set: 12 is not in the text and keeps its code. It also leaves the
    // state normal, unlike the setters.
    EXPECT_EQ(read.CPI(12), QStringLiteral("#kept"));
    EXPECT_EQ(read.State(), spsNorm);
    EXPECT_EQ(read.CPIToMemo(), QStringLiteral("10:#18;12:#kept;15:#27#103#18"));
}

} // namespace
