#pragma once

#include "foundation/toolbox/GlobalContainers.h"

#include <functional>

// An object list that frees its objects in one call and finds objects by a caller's comparison,
// linearly or by binary search on a list sorted by that comparison, including the n-th of a run of
// equal objects.
class TvhObjectList : public Global::TlistObject {
public:
    // The searched object first, the list's one second: 0 equal, positive when the first sorts after
    // the second, negative when before.
    using TCompare = std::function<int(const TObject* found, const TObject* item)>;

    // Frees every object held (an object held twice is freed once) and empties the list.
    void ClearFree();

    // An index of an object equal to aFindObject, -1 when none: with aSort a binary search on the list
    // sorted by aCompare, else the first equal one from the start.
    int FindIndex(const TObject* aFindObject, const TCompare& aCompare, bool aSort) const;
    // The index of the aSubItem-th (from 0) object of the run of objects equal to aFindObject; -1 when
    // aSubItem is negative, nothing is equal or the run is shorter.
    int FindSubIndex(const TObject* aFindObject, int aSubItem, bool aSort, const TCompare& aCompare) const;
    TObject* FindObject(const TObject* aFindObject, const TCompare& aCompare, bool aSort) const;
    TObject* FindSubObject(const TObject* aFindObject, int aSubItem, bool aSort, const TCompare& aCompare) const;

private:
    int BinarySearch(const TObject* aFindObject, const TCompare& aCompare) const;
};
