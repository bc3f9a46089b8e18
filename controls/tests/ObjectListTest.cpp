/*
 * Checks how an object list searches with a caller's comparison function, walks a run of equal
 * objects and frees its contents. The fixture gives each test a fresh list, filled with keyed heap
 * objects in the order given. The searches take a flag for a sorted list, and the run test tries
 * both values on the same data.
 */
#include "controls/lists/vhObjectList.h"

#include <gtest/gtest.h>

namespace {

// A key that counts how often objects of its kind are freed.
class TKey : public TObject {
public:
    TKey(int key, int* freed = nullptr) : Key(key), FFreed(freed) {}
    ~TKey() override
    {
        if (FFreed)
            ++*FFreed;
    }
    int Key;

private:
    int* FFreed;
};

int CompareKeys(const TObject* found, const TObject* item)
{
    return static_cast<const TKey*>(found)->Key - static_cast<const TKey*>(item)->Key;
}

class ObjectListTest : public ::testing::Test {
protected:
    void Fill(std::initializer_list<int> keys)
    {
        for (const int key : keys)
            List.Add(new TKey(key));
    }
    // Turns a missing object into -1, so object searches can be compared as plain indexes.
    int At(const TObject* object) const { return object ? List.IndexOf(object) : -1; }

    TvhObjectList List;
};

TEST_F(ObjectListTest, SubObjectsWalkTheRunOfEqualKeysBothWays)
{
    Fill({1, 2, 2, 2, 3});
    const TKey two(2);
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted);
        EXPECT_EQ(At(List.FindSubObject(&two, 0, sorted, CompareKeys)), 1);
        EXPECT_EQ(At(List.FindSubObject(&two, 1, sorted, CompareKeys)), 2);
        EXPECT_EQ(At(List.FindSubObject(&two, 2, sorted, CompareKeys)), 3);
        EXPECT_EQ(List.FindSubObject(&two, 3, sorted, CompareKeys), nullptr);
        EXPECT_EQ(List.FindSubIndex(&two, -1, sorted, CompareKeys), -1);
    }
    // With equal keys the two modes may pick different objects: 2 is the middle of indexes 0 to 4,
    // while 1 is the first match from the front.
    EXPECT_EQ(List.FindIndex(&two, CompareKeys, true), 2);
    EXPECT_EQ(List.FindIndex(&two, CompareKeys, false), 1);
}

TEST_F(ObjectListTest, SearchesFindNothingWhereNothingIsEqual)
{
    const TKey four(4);
    EXPECT_EQ(List.FindIndex(&four, CompareKeys, true), -1);
    Fill({1, 3, 5, 7});
    for (const int key : {0, 4, 8}) {
        const TKey missing(key);
        EXPECT_EQ(List.FindIndex(&missing, CompareKeys, true), -1);
        EXPECT_EQ(List.FindObject(&missing, CompareKeys, false), nullptr);
    }
    const TKey seven(7);
    EXPECT_EQ(List.FindIndex(&seven, CompareKeys, true), 3);
}

TEST_F(ObjectListTest, AnUnsortedRunEndsAtTheFirstDifferentObject)
{
    // The 2 at index 3 lies behind the 3, so it is not part of the run and sub-index 2 finds
    // nothing.
    Fill({2, 2, 3, 2});
    const TKey two(2);
    EXPECT_EQ(List.FindSubIndex(&two, 1, false, CompareKeys), 1);
    EXPECT_EQ(List.FindSubIndex(&two, 2, false, CompareKeys), -1);
}

TEST_F(ObjectListTest, ClearFreeFreesEveryObjectOnceAndEmptiesTheList)
{
    int freed = 0;
    // The same pointer is added twice, so three entries hold two objects and the counter must
    // reach 2, not 3.
    auto* twice = new TKey(1, &freed);
    List.Add(twice);
    List.Add(new TKey(2, &freed));
    List.Add(twice);
    List.ClearFree();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(List.Count(), 0);
}

} // namespace
