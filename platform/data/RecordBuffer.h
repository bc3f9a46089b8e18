#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Fixed-layout rows. A record is: an 8-byte record id, one null byte per field (non-zero = null), then
// each field's value at its offset (see TFieldStorage). Texts and blobs are a TValueRef into the data set's
// value heap, so copying a record copies its bytes only; a new value is always stored anew, old values stay
// until the heap is cleared when the data set closes.
struct TValueRef {
    const void* Data = nullptr;
    qsizetype Length = 0;   // characters of text, bytes of blobs
};

// Bump allocator for the texts and blobs of one open data set; blocks never move.
class TValueHeap {
public:
    const char16_t* StoreText(QStringView text);
    const std::byte* StoreBytes(QByteArrayView bytes);
    void Clear();

private:
    void* Allocate(std::size_t size, std::size_t alignment);

    static constexpr std::size_t BlockSize = 256 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::byte* FCursor = nullptr;
    std::size_t FLeft = 0;
};

// Allocates records of one size in large blocks; all of them are released together.
class TRecordPool {
public:
    void Reset(uint32_t recordSize, uint32_t nullCount);
    uint32_t RecordSize() const { return FRecordSize; }
    // A fresh record: every value null and zero, with a new record id.
    std::byte* Allocate();
    // A record outside the pool (edit buffers).
    std::unique_ptr<std::byte[]> AllocateLoose() const;
    void Initialize(std::byte* record);
    void Clear();

    static uint64_t RecordId(const std::byte* record);
    void AssignNewId(std::byte* record);
    static constexpr uint32_t HeaderSize = 8;

private:
    static constexpr uint32_t RecordsPerBlock = 4096;
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    uint32_t FRecordSize = HeaderSize;
    uint32_t FNullCount = 0;
    uint32_t FUsedInBlock = RecordsPerBlock;
    uint64_t FNextId = 1;
};
