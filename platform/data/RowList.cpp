#include "platform/data/RowList.h"

#include <algorithm>

void TRowList::Insert(std::size_t at, TRecordBuffer record)
{
    if (!FListed) {
        if (at + 1 == FPool.Count())
            return;
        List();
        FRows.pop_back();
    }
    if (FRows.size() == FRows.capacity())
        Grow();
    FRows.insert(FRows.begin() + std::ptrdiff_t(at), record);
}

void TRowList::Erase(std::size_t at)
{
    List();
    FRows.erase(FRows.begin() + std::ptrdiff_t(at));
}

int TRowList::IndexOf(const std::byte* record, int hint) const
{
    if (!record)
        return -1;
    if (hint >= 0 && std::size_t(hint) < Size() && (*this)[std::size_t(hint)] == record)
        return hint;
    if (!FListed)
        return int(FPool.Sequence(record));
    const auto found = std::find(FRows.begin(), FRows.end(), record);
    return found == FRows.end() ? -1 : int(found - FRows.begin());
}

void TRowList::Sort(const TLess& less)
{
    List();
    std::stable_sort(FRows.begin(), FRows.end(), less);
}

int TRowList::Reposition(std::size_t at, const TLess& less)
{
    List();
    TRecordBuffer record = FRows[at];
    FRows.erase(FRows.begin() + std::ptrdiff_t(at));
    const auto place = std::upper_bound(FRows.begin(), FRows.end(), record, less);
    const int index = int(place - FRows.begin());
    FRows.insert(place, record);
    return index;
}

void TRowList::Clear()
{
    // The list of a large result goes with its rows, not only its contents.
    decltype(FRows)().swap(FRows);
    FPrefault.Clear();
    FListed = false;
}

void TRowList::List()
{
    if (FListed)
        return;
    const std::size_t count = FPool.Count();
    decltype(FRows) rows;
    rows.reserve(count + count / 8 + 64);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(FPool.At(i));
    FRows.swap(rows);
    FListed = true;
}

void TRowList::PushBack(TRecordBuffer record)
{
    if (FRows.size() == FRows.capacity())
        Grow();
    FRows.push_back(record);
    FPrefault.Reach(reinterpret_cast<const std::byte*>(FRows.data() + FRows.size()));
}

void TRowList::Grow()
{
    constexpr std::size_t FirstCapacity = 64;
    // A list as large as a huge page is mapped on its own: from there it grows sixteen-fold, as its
    // unfilled room costs address space only, so that a large list is copied and zeroed anew once
    // rather than at every doubling.
    constexpr std::size_t MappedCapacity = TMemoryBlock::HugeSize / sizeof(TRecordBuffer);
    const std::size_t capacity = FRows.capacity();
    decltype(FRows) grown;
    grown.reserve(capacity >= MappedCapacity / 2 ? capacity * 16 : std::max(capacity * 2, FirstCapacity));
    auto* data = reinterpret_cast<std::byte*>(grown.data());
    FPrefault.Start(data, grown.capacity() * sizeof(TRecordBuffer));
    FPrefault.Reach(data + FRows.size() * sizeof(TRecordBuffer));
    grown.assign(FRows.begin(), FRows.end());
    FRows.swap(grown);
}
