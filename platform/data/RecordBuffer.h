#pragma once

#include <QAnyStringView>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Packed rows. A record is: an 8-byte record id, one null byte per field (non-zero = null), then each
// field's value at its offset (see TFieldStorage), without padding (values are read with memcpy).
// Texts and blobs are a pointer to a stored value in the data set's value heap (nullptr when empty), so
// copying a record copies its bytes only; a new value is always stored anew, old values stay until the
// heap is cleared when the data set closes.

// A text as the value heap keeps it: Latin-1 bytes when every character fits, else UTF-16 units.
class TTextValue {
public:
    TTextValue() = default;
    TTextValue(const void* data, qsizetype length, bool wide) : FData(data), FLength(length), FWide(wide) {}

    qsizetype Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }
    bool Wide() const { return FWide; }
    QAnyStringView View() const
    {
        if (FWide)
            return QStringView(static_cast<const char16_t*>(FData), FLength);
        return QLatin1StringView(static_cast<const char*>(FData), FLength);
    }
    QStringView WideView() const { return QStringView(static_cast<const char16_t*>(FData), FWide ? FLength : 0); }
    QLatin1StringView Latin1View() const { return QLatin1StringView(static_cast<const char*>(FData), FWide ? 0 : FLength); }
    QString ToString() const;
    // The first `count` characters.
    TTextValue Left(qsizetype count) const { return TTextValue(FData, count < FLength ? count : FLength, FWide); }

private:
    const void* FData = nullptr;
    qsizetype FLength = 0;
    bool FWide = false;
};

// Bump allocator for the texts and blobs of one open data set; blocks never move. A stored value is a
// 4-byte header (the length; for texts the top bit marks UTF-16) followed by its data; empty values are
// not stored (nullptr).
class TValueHeap {
public:
    using TStored = const std::byte*;

    TStored StoreText(QStringView text);
    // Characters that are all Latin-1, e.g. decoded 8-bit text whose bytes are ASCII.
    TStored StoreLatin1(QLatin1StringView text);
    TStored StoreText(const TTextValue& text);
    TStored StoreBytes(QByteArrayView bytes);
    void Clear();

    static TTextValue Text(TStored value);
    static QByteArrayView Bytes(TStored value);

private:
    std::byte* Allocate(std::size_t size);
    std::byte* Store(uint32_t header, const void* data, std::size_t bytes);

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
    static constexpr std::size_t BlockSize = 256 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    uint32_t FRecordSize = HeaderSize;
    uint32_t FNullCount = 0;
    uint32_t FRecordsPerBlock = BlockSize / HeaderSize;
    uint32_t FUsedInBlock = BlockSize / HeaderSize;
    uint64_t FNextId = 1;
};
