#pragma once

#include "platform/data/Field.h"
#include "platform/data/RecordBuffer.h"

#include <cstddef>
#include <functional>
#include <vector>

// The rows of a data set in their order. While they stand in the order the pool made them (a fetched
// result, rows added at the end), the pool's numbering is their order and nothing is kept per row; the
// first change of that order (a sort, a row inserted before the end, a row removed) lists the rows.
class TRowList {
public:
    using TLess = std::function<bool(const std::byte*, const std::byte*)>;

    explicit TRowList(TRecordPool& pool) : FPool(pool) {}
    TRowList(const TRowList&) = delete;
    TRowList& operator=(const TRowList&) = delete;

    // Inline, like the next two: every move of a cursor and every fetched row runs them.
    std::size_t Size() const { return FListed ? FRows.size() : FPool.Count(); }
    TRecordBuffer operator[](std::size_t index) const { return FListed ? FRows[index] : FPool.At(index); }
    // The record the pool has just made, as the last row.
    void Append(TRecordBuffer record)
    {
        if (FListed) [[unlikely]]
            PushBack(record);
    }
    // The record the pool has just made, as row `at`.
    void Insert(std::size_t at, TRecordBuffer record);
    void Erase(std::size_t at);
    // The row of a record; `hint` is where it was last seen. -1 when it is no row.
    int IndexOf(const std::byte* record, int hint) const;
    // Orders the rows, keeping equal ones as they stood.
    void Sort(const TLess& less);
    // Moves row `at` to its place among rows ordered by `less`; answers its new index.
    int Reposition(std::size_t at, const TLess& less);
    // Forgets the rows (the pool is cleared apart) and the memory of the list.
    void Clear();

private:
    void List();
    void PushBack(TRecordBuffer record);
    void Grow();

    TRecordPool& FPool;
    bool FListed = false;
    std::vector<TRecordBuffer, TBlockAllocator<TRecordBuffer>> FRows;
    // Readies the pages of the list that added rows fill next.
    TPagePrefault FPrefault;
};
