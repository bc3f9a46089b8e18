/*
 * Checks three sets of marked rows: one keyed by 32-bit ids, one by 64-bit ids, and one by texts
 * built from the fields of a data set's current row. The id sets keep their marks in order of
 * marking and turn them into comma-separated text, which can also be read back. The text set needs
 * its fields added first, and then works on whichever row is current at the time of the call.
 */
#include "database/vhBitSet.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(vhBitSetTest, MarksOnceAndTogglesInOrderOfMarking)
{
    TvhBitSet set;
    set.Zaznacz(20);
    set.Zaznacz(5);
    // Marking 20 again neither adds a second entry nor moves the first. Odwroc then appends 10,
    // which was unmarked, and later removes 5, which was marked.
    set.Zaznacz(20);
    set.Odwroc(10);
    EXPECT_EQ(set.GetMarkRowsAsString(), "20,5,10");
    set.Odwroc(5);
    // Unmarking an id that was never marked has no effect.
    set.Odznacz(99);
    EXPECT_EQ(set.GetMarkRowsAsString(), "20,10");
    EXPECT_TRUE(set.JestZaznaczony(10));
    EXPECT_FALSE(set.JestZaznaczony(5));
    EXPECT_EQ(set.GetItem(1), 10);
    set.OdznaczAll();
    EXPECT_EQ(set.IloscZaznaczonych(), 0);
    EXPECT_EQ(set.GetMarkRowsAsString(), "");
}

TEST(vhBitSetTest, CountsUpToAnId)
{
    TvhBitSet set;
    for (int32_t id : {5, 10, 20})
        set.Zaznacz(id);
    // The limit is inclusive, so 10 counts 5 and 10. Zero or a negative limit means no limit and
    // counts the whole set.
    const struct { int32_t upTo; int32_t count; } cases[] = {{10, 2}, {0, 3}, {-1, 3}, {4, 0}, {20, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(set.IloscZaznaczonych(c.upTo), c.count) << c.upTo;
}

TEST(vhBitSetTest, SetFromTextKeepsEarlierMarksAndRejectsNonNumbers)
{
    TvhBitSet set;
    set.Zaznacz(1);
    set.SetMarkRowsAsString(QStringLiteral("7,8"));
    EXPECT_EQ(set.GetMarkRowsAsString(), "1,7,8");
    EXPECT_THROW(set.SetMarkRowsAsString(QStringLiteral("9,x")), EConvertError);
}

QString IdsFrom(int32_t first, int32_t last)
{
    QStringList ids;
    for (int32_t id = first; id <= last; ++id)
        ids << QString::number(id);
    return ids.join(u',');
}

TEST(vhBitSetTest, InListsSplitAfter1499ThenEvery1498Ids)
{
    // The text starts with a bare id and ends without a bracket, so the caller has to write the
    // opening "ID in (" and the closing ")". With 3000 marks the first list ends at 1499, the
    // second holds the 1498 ids from 1500 to 2997, and the last holds 2998 to 3000. Each list thus
    // stays below 1500 ids.
    const struct { int32_t marks; QString expected; } cases[] = {
        {1, "1"},
        {1499, IdsFrom(1, 1499)},
        {1500, IdsFrom(1, 1499) + ") or ID in (1500"},
        {3000, IdsFrom(1, 1499) + ") or ID in (" + IdsFrom(1500, 2997) + ") or ID in (" + IdsFrom(2998, 3000)},
    };
    for (const auto& c : cases) {
        TvhBitSet set;
        for (int32_t id = 1; id <= c.marks; ++id)
            set.Zaznacz(id);
        EXPECT_EQ(set.GetMarkRowsAsString(QStringLiteral("ID")), c.expected) << c.marks;
    }
    EXPECT_EQ(TvhBitSet().GetMarkRowsAsString(QStringLiteral("ID")), "");
}

TEST(vhBitSet64Test, KeepsWideIdsOnceAndDeletesByPosition)
{
    TvhBitSet64 set;
    // This value does not fit in 32 bits, so any narrowing on the way would change the text below.
    const int64_t big = 5000000000LL;
    set.Zaznacz(big);
    set.Zaznacz(big);
    set.Zaznacz(-3);
    set.Odwroc(7);
    EXPECT_EQ(set.GetMarkRowsAsString(), "5000000000,-3,7");
    EXPECT_EQ(set.IndexOfValue(-3), 1);
    EXPECT_EQ(set.IndexOfValue(8), -1);
    // Removing the first mark moves the others up: -3 is then at position 0, and Delete(0) takes
    // it away, leaving 7.
    set.Odwroc(big);
    set.Delete(0);
    EXPECT_EQ(set.GetMarkRowsAsString(), "7");
    set.SetMarkRowsAsString(QStringLiteral("9000000000,7"));
    // The text holds 7, which is already marked, so just one id is added.
    EXPECT_EQ(set.IloscZaznaczonych(), 2);
    EXPECT_TRUE(set.JestZaznaczony(9000000000LL));
    EXPECT_THROW(set.SetMarkRowsAsString(QStringLiteral("1.5")), EConvertError);
    set.OdznaczAll();
    EXPECT_EQ(set.IloscZaznaczonych(), 0);
}

// A data set whose current row gives the text keys.
class vhBitSetStrTest : public ::testing::Test {
protected:
    // The order of the AddField calls sets the order of the parts in a key: NR is part 1 and KOD
    // part 2. The fields can be looked up once CreateDataSet has built them from the definitions.
    vhBitSetStrTest()
    {
        FRows.FieldDefs().Add(QStringLiteral("NR"), ftInteger);
        FRows.FieldDefs().Add(QStringLiteral("KOD"), ftString, 10);
        FRows.CreateDataSet();
        FSet.AddField(FRows.FieldByName(QStringLiteral("NR")));
        FSet.AddField(FRows.FieldByName(QStringLiteral("KOD")));
    }

    // Leaves the new row current, so the next call on FSet works with it. An empty kod is not
    // written at all, and the field stays unset.
    void Row(int32_t nr, const QString& kod)
    {
        FRows.Append();
        FRows.FieldByName(QStringLiteral("NR"))->SetAsInteger(nr);
        if (!kod.isEmpty())
            FRows.FieldByName(QStringLiteral("KOD"))->SetAsString(kod);
        FRows.Post();
    }

    // Declared before FSet so that it is destroyed after it, since FSet is given fields that
    // belong to this data set.
    TMemDataSet FRows;
    TvhBitSetStr FSet;
};

TEST_F(vhBitSetStrTest, KeysAreFieldTextsEachFollowedByCaret)
{
    Row(12, QStringLiteral("AB"));
    EXPECT_EQ(FSet.CurrentKey(), "12^AB^");
    FSet.Zaznacz();
    FSet.Zaznacz();
    EXPECT_EQ(FSet.IloscZaznaczonych(), 1);
    // The quoted form drops the carets between the parts, so "12^AB^" becomes '12AB'.
    EXPECT_EQ(FSet.GetMarkRowsAsString(), "'12AB'");
}

TEST_F(vhBitSetStrTest, KeysDifferingOnlyInCaseAreOneMark)
{
    Row(1, QStringLiteral("ab"));
    FSet.Zaznacz();
    Row(1, QStringLiteral("AB"));
    EXPECT_TRUE(FSet.JestZaznaczony());
    FSet.Odwroc();
    EXPECT_EQ(FSet.IloscZaznaczonych(), 0);
}

TEST_F(vhBitSetStrTest, PartsOfKeysSkipEmptyOnes)
{
    Row(1, QStringLiteral("A"));
    FSet.Zaznacz();
    Row(2, QString());
    FSet.Zaznacz();
    Row(3, QStringLiteral("C"));
    FSet.Zaznacz();
    // The first argument picks a part of the key, counted from 1, and 0 gives the same as 1. The
    // second row has no KOD and is left out here, but still appears when part 1 is asked for.
    EXPECT_EQ(FSet.GetMarkRowsAsString(2), "A,C");
    EXPECT_EQ(FSet.GetMarkRowsAsString(1), "1,2,3");
    EXPECT_EQ(FSet.GetMarkRowsAsString(0), "1,2,3");
    EXPECT_EQ(FSet.GetMarkRowsAsString(2, 2), "C");
    // The second argument picks a single key by its position from 0, not a starting point:
    // position 1 gives "2", not "2,3".
    EXPECT_EQ(FSet.GetMarkRowsAsString(1, 1), "2");
    EXPECT_EQ(FSet.GetMarkRowsAsString(), "'1A','2','3C'");
    // This is a new row with the same field texts. It unmarks the earlier one because marks are
    // matched by key text, not by record.
    Row(3, QStringLiteral("C"));
    FSet.Odznacz();
    EXPECT_EQ(FSet.GetMarkRowsAsString(2), "A");
    FSet.OdznaczAll();
    EXPECT_EQ(FSet.GetMarkRowsAsString(2), "");
}

} // namespace
