/*
 * Implements freeing and searching for a list of object pointers. The searches all rest on
 * FindIndex, which scans linearly or hands over to BinarySearch; FindSubIndex then walks the
 * neighbouring equal objects, and the two object-returning methods translate an index into a
 * pointer. A sorted search needs the list ordered by the same comparison.
 */
#include "controls/lists/vhObjectList.h"

#include <unordered_set>
#include <vector>

void TvhObjectList::ClearFree()
{
    std::vector<TObject*> items;
    items.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        items.push_back(Items(i));
    // Ownership is switched off so that Clear() only drops the pointers. The objects are deleted
    // afterwards from the copy, when the list no longer refers to them.
    const bool owns = fOwnsObjects;
    fOwnsObjects = false;
    Clear();
    fOwnsObjects = owns;
    std::unordered_set<TObject*> freed;
    for (TObject* item : items) {
        if (freed.insert(item).second)
            delete item;
    }
}

// Among equal objects it returns whichever the halving meets first, not necessarily the first in
// the list.
int TvhObjectList::BinarySearch(const TObject* aFindObject, const TCompare& aCompare) const
{
    int low = 0;
    int high = Count() - 1;
    while (high >= low) {
        const int middle = low + (high - low) / 2;
        const int result = aCompare(aFindObject, Items(middle));
        if (result == 0)
            return middle;
        if (result > 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

int TvhObjectList::FindIndex(const TObject* aFindObject, const TCompare& aCompare, bool aSort) const
{
    if (Count() == 0)
        return -1;
    if (aSort)
        return BinarySearch(aFindObject, aCompare);
    for (int i = 0; i < Count(); ++i) {
        if (aCompare(aFindObject, Items(i)) == 0)
            return i;
    }
    return -1;
}

int TvhObjectList::FindSubIndex(const TObject* aFindObject, int aSubItem, bool aSort, const TCompare& aCompare) const
{
    if (Count() == 0 || aSubItem < 0)
        return -1;
    int first = FindIndex(aFindObject, aCompare, aSort);
    if (first < 0)
        return -1;
    // A binary search may land inside the run, so step back to its start. For keys 3,5,5,5,8,
    // searching 5 with aSubItem 2 lands on index 2, steps back to 1 and returns 3; aSubItem 3
    // reaches the 8 and gives -1.
    while (first > 0 && aCompare(aFindObject, Items(first - 1)) == 0)
        --first;
    const int index = first + aSubItem;
    for (int i = first + 1; i <= index; ++i) {
        if (i >= Count() || aCompare(aFindObject, Items(i)) != 0)
            return -1;
    }
    return index;
}

TObject* TvhObjectList::FindObject(const TObject* aFindObject, const TCompare& aCompare, bool aSort) const
{
    const int index = FindIndex(aFindObject, aCompare, aSort);
    return index < 0 ? nullptr : Items(index);
}

TObject* TvhObjectList::FindSubObject(const TObject* aFindObject, int aSubItem, bool aSort, const TCompare& aCompare) const
{
    const int index = FindSubIndex(aFindObject, aSubItem, aSort, aCompare);
    return index < 0 ? nullptr : Items(index);
}
