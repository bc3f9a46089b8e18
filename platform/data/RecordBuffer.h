#pragma once

#include <QAnyStringView>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Packed rows. A record is: one null bit per field (set = null; the first field in
// the lowest bit of the first byte), then each field's value at its offset (see TFieldStorage), without
// padding (values are read with memcpy).
// Texts and blobs are a pointer to a stored value in the data set's value heap (nullptr when empty), so
// copying a record copies its bytes only; a new value is always stored anew, old values stay until the
// heap is cleared when the data set closes.

// Copies a short value in words. Calling the C library's copy for every value of every row costs more
// than the copy: its wide-register code runs slowly right after the client library's floating-point
// environment switch on each fetch. Answers the bytes or-ed together into a word, whose top bits tell
// whether any byte is above 127.
inline uint64_t CopyShort(std::byte* target, const void* source, std::size_t bytes)
{
    const auto* from = static_cast<const std::byte*>(source);
    uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, from + i, 8);
        std::memcpy(target + i, &word, 8);
        seen |= word;
    }
    // The rest in at most three moves rather than byte by byte.
    if (i + 4 <= bytes) {
        uint32_t word = 0;
        std::memcpy(&word, from + i, 4);
        std::memcpy(target + i, &word, 4);
        seen |= word;
        i += 4;
    }
    if (i + 2 <= bytes) {
        uint16_t word = 0;
        std::memcpy(&word, from + i, 2);
        std::memcpy(target + i, &word, 2);
        seen |= word;
        i += 2;
    }
    if (i < bytes) {
        target[i] = from[i];
        seen |= uint64_t(from[i]);
    }
    return seen;
}

inline constexpr uint64_t TopBits = 0x8080'8080'8080'8080ull;

// Whether every byte is below 128.
inline bool IsAscii(const char* bytes, std::size_t length)
{
    uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        seen |= word;
    }
    for (; i < length; ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & TopBits) == 0;
}

// One allocation of the record store. From 2 MB up the block is mapped on its own and may be offered
// huge pages, so that filling it costs one page fault per 2 MB rather than one per 4 KB; smaller blocks
// come from the heap. The memory goes back to the system with the block.
class TMemoryBlock {
public:
    static constexpr std::size_t HugeSize = std::size_t(2) << 20;

    TMemoryBlock() = default;
    // `after` asks for the block to start there (the end of the previous block), so that the blocks of
    // one store form one range that ReleaseAll unmaps at once.
    explicit TMemoryBlock(std::size_t size, bool hugePages = false, std::byte* after = nullptr);
    ~TMemoryBlock() { Release(); }
    TMemoryBlock(TMemoryBlock&& other) noexcept : FData(other.FData), FSize(other.FSize) { other.FData = nullptr; }
    TMemoryBlock& operator=(TMemoryBlock&& other) noexcept;
    TMemoryBlock(const TMemoryBlock&) = delete;
    TMemoryBlock& operator=(const TMemoryBlock&) = delete;

    std::byte* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

    std::byte* End() const;

    static std::byte* Allocate(std::size_t size, bool hugePages, std::byte* after = nullptr);
    static void Free(std::byte* data, std::size_t size) noexcept;
    // Releases the blocks, adjacent mapped ones together: each unmapping makes every processor the
    // process runs on drop its address translations, which costs more than the unmapping itself.
    static void ReleaseAll(std::vector<TMemoryBlock>& blocks) noexcept;

private:
    void Release() noexcept;

    std::byte* FData = nullptr;
    std::size_t FSize = 0;
};

// Hands out blocks. The first huge blocks stay on small pages, so that a result of a few megabytes holds
// no half-used huge page; later ones continue the previous one and are offered huge pages, so that filling
// them costs one page fault per 2 MB. No block is made ahead: a block touched before the rows need it
// would add its size to the process's peak memory.
class TBlockSupply {
public:
    TMemoryBlock Take(std::size_t size);
    void Clear();

private:
    static constexpr int OnDemandBlocks = 2;
    int FHugeTaken = 0;
    // Where the next huge block would continue the last one.
    std::byte* FEnd = nullptr;
};

// Makes the pages of a block ahead of the writes that fill it, a piece at a time: one call sets up the
// pages of a whole piece, where writing them would fault once per small page (Linux 5.14 and later;
// elsewhere, or when the call fails, the pages fault as they are written).
class TPagePrefault {
public:
    static constexpr std::size_t Piece = 64 * 1024;

    // A new block is being filled from its start.
    void Start(std::byte* block, std::size_t size)
    {
        FReady = block;
        FEnd = block + size;
    }
    // The bytes up to `end` are about to be written. Inline: it runs for every fetched row. An end
    // outside the block (one that has moved since) readies nothing.
    void Reach(const std::byte* end)
    {
        if (end > FReady && end <= FEnd)
            Advance(end);
    }
    void Clear() { FReady = FEnd = nullptr; }

private:
    void Advance(const std::byte* end);

    std::byte* FReady = nullptr;
    std::byte* FEnd = nullptr;
};

// An allocator over TMemoryBlock, for the list of a data set's rows.
template <class T>
struct TBlockAllocator {
    using value_type = T;
    TBlockAllocator() = default;
    template <class U>
    TBlockAllocator(const TBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return reinterpret_cast<T*>(TMemoryBlock::Allocate(count * sizeof(T), true)); }
    void deallocate(T* data, std::size_t count) noexcept { TMemoryBlock::Free(reinterpret_cast<std::byte*>(data), count * sizeof(T)); }
    template <class U>
    bool operator==(const TBlockAllocator<U>&) const noexcept { return true; }
};

// A text as the value heap keeps it: Latin-1 bytes when every character fits; 8-bit bytes of a code
// page as they came from a source in it (half the size of UTF-16, decoded when read); else UTF-16 units.
enum class TTextForm : uint8_t { Latin1, Wide, Windows1250, Cp852 };

class TTextValue {
public:
    TTextValue() = default;
    TTextValue(const void* data, qsizetype length, TTextForm form) : FData(data), FLength(length), FForm(form) {}

    qsizetype Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }
    TTextForm Form() const { return FForm; }
    bool Wide() const { return FForm == TTextForm::Wide; }
    // The characters; code-page text is decoded into `scratch` first.
    QAnyStringView View(QString& scratch) const
    {
        switch (FForm) {
        case TTextForm::Wide: return QStringView(static_cast<const char16_t*>(FData), FLength);
        case TTextForm::Latin1: return QLatin1StringView(static_cast<const char*>(FData), FLength);
        default: break;
        }
        scratch = ToString();
        return scratch;
    }
    QStringView WideView() const { return QStringView(static_cast<const char16_t*>(FData), Wide() ? FLength : 0); }
    // The stored bytes of an 8-bit form (Latin-1 or a code page).
    QByteArrayView Bytes() const { return QByteArrayView(static_cast<const char*>(FData), Wide() ? 0 : FLength); }
    QString ToString() const;
    // The first `count` characters.
    TTextValue Left(qsizetype count) const { return TTextValue(FData, count < FLength ? count : FLength, FForm); }

private:
    const void* FData = nullptr;
    qsizetype FLength = 0;
    TTextForm FForm = TTextForm::Latin1;
};

// Bump allocator for the texts and blobs of one open data set; blocks never move. A stored value is a
// header followed by its data. The header's first byte holds the TTextForm of a text in bits 5-6; with
// bit 7 clear it is the whole header and bits 0-4 the length (up to 31 characters or bytes, 8-bit forms
// only), so that the short texts of most columns cost one byte over their data; with bit 7 set and bit 4
// clear, bits 0-3 and the second byte hold a length up to 4095; with bits 7 and 4 set, the length is in
// the four bytes after the second. Only UTF-16 values are aligned (to two bytes); empty values are not
// stored (nullptr).
class TValueHeap {
public:
    using TStored = const std::byte*;

    TStored StoreText(QStringView text);
    // Characters that are all Latin-1, e.g. decoded 8-bit text whose bytes are ASCII. Inline: it runs
    // for every text of every fetched row.
    TStored StoreLatin1(QLatin1StringView text)
    {
        if (text.isEmpty())
            return nullptr;
        return Store(TTextForm::Latin1, text.size(), text.data(), std::size_t(text.size()));
    }
    // 8-bit text in a code page (form Windows1250 or Cp852), kept as its bytes. Inline like StoreLatin1.
    TStored StoreCoded(QByteArrayView bytes, TTextForm form)
    {
        if (bytes.isEmpty())
            return nullptr;
        return Store(form, bytes.size(), bytes.data(), std::size_t(bytes.size()));
    }
    // 8-bit text in a code page that reads as ASCII below 128 (form Windows1250 or Cp852), kept as its
    // bytes; when they are all ASCII it is kept as Latin-1, which reads without the code page. A short
    // text is told while it is copied. Inline like StoreLatin1.
    TStored StoreCodePage(QByteArrayView bytes, TTextForm codePage)
    {
        if (bytes.isEmpty())
            return nullptr;
        const auto size = std::size_t(bytes.size());
        if (size > ShortCopy)
            return Store(IsAscii(bytes.data(), size) ? TTextForm::Latin1 : codePage, bytes.size(), bytes.data(), size);
        const std::size_t headerBytes = size <= TinyLimit ? TinyHeader : ShortHeader;
        std::byte* target = Allocate(headerBytes + size, false);
        const uint64_t seen = CopyShort(target + headerBytes, bytes.data(), size);
        WriteHeader(target, (seen & TopBits) != 0 ? codePage : TTextForm::Latin1, size, headerBytes);
        return target;
    }
    TStored StoreText(const TTextValue& text);
    TStored StoreBytes(QByteArrayView bytes);
    void Clear();

    // Inline: every read of a text runs it.
    static TTextValue Text(TStored value)
    {
        if (!value)
            return {};
        const auto head = std::to_integer<unsigned>(value[0]);
        const auto form = TTextForm((head >> FormShift) & 3u);
        if (!(head & NotTinyFlag))
            return TTextValue(value + TinyHeader, qsizetype(head & TinyLimit), form);
        if (!(head & LongFlag))
            return TTextValue(value + ShortHeader, qsizetype((head & ShortHighMask) << 8 | std::to_integer<unsigned>(value[1])), form);
        uint32_t length = 0;
        std::memcpy(&length, value + ShortHeader, sizeof length);
        return TTextValue(value + LongHeader, qsizetype(length), form);
    }
    static QByteArrayView Bytes(TStored value);

private:
    static constexpr unsigned NotTinyFlag = 0x80u;
    static constexpr unsigned LongFlag = 0x10u;
    static constexpr int FormShift = 5;
    static constexpr unsigned TinyLimit = 0x1Fu;
    static constexpr unsigned ShortHighMask = 0x0Fu;
    static constexpr std::size_t ShortLimit = 0xFFFu;
    static constexpr std::size_t TinyHeader = 1;
    static constexpr std::size_t ShortHeader = 2;
    static constexpr std::size_t LongHeader = 6;
    static constexpr uint64_t LengthLimit = 0x7FFF'FFFFu;
    // Values up to this many bytes are copied in words (see CopyShort).
    static constexpr std::size_t ShortCopy = 64;

    [[noreturn]] static void TooLarge(qsizetype length);

    // The header of `headerBytes` bytes for a value of `length` characters or bytes.
    static void WriteHeader(std::byte* target, TTextForm form, std::size_t length, std::size_t headerBytes)
    {
        const unsigned formBits = unsigned(form) << FormShift;
        if (headerBytes == TinyHeader) {
            target[0] = std::byte(formBits | unsigned(length));
        } else if (headerBytes == ShortHeader) {
            target[0] = std::byte(NotTinyFlag | formBits | unsigned(length >> 8));
            target[1] = std::byte(length & 0xFFu);
        } else {
            target[0] = std::byte(NotTinyFlag | formBits | LongFlag);
            target[1] = std::byte{0};
            const auto longLength = uint32_t(length);
            std::memcpy(target + ShortHeader, &longLength, sizeof longLength);
        }
    }

    std::byte* Allocate(std::size_t size, bool aligned)
    {
        const std::size_t skip = aligned ? std::size_t(reinterpret_cast<std::uintptr_t>(FCursor) & 1u) : 0;
        if (FCursor && FLeft >= size + skip) {
            std::byte* result = FCursor + skip;
            FCursor = result + size;
            FLeft -= size + skip;
            FPrefault.Reach(FCursor);
            return result;
        }
        return AllocateInNewBlock(size);
    }
    // New blocks start aligned.
    std::byte* AllocateInNewBlock(std::size_t size);

    // A value of `length` characters (or bytes) whose data is `bytes` long. UTF-16 data stays aligned
    // behind an even header.
    std::byte* Store(TTextForm form, qsizetype length, const void* data, std::size_t bytes)
    {
        if (length < 0 || uint64_t(length) > LengthLimit)
            TooLarge(length);
        const bool wide = form == TTextForm::Wide;
        const std::size_t headerBytes = !wide && std::size_t(length) <= TinyLimit ? TinyHeader
            : std::size_t(length) <= ShortLimit                                 ? ShortHeader
                                                                                 : LongHeader;
        std::byte* target = Allocate(headerBytes + bytes, wide);
        WriteHeader(target, form, std::size_t(length), headerBytes);
        if (bytes <= ShortCopy)
            CopyShort(target + headerBytes, data, bytes);
        else
            std::memcpy(target + headerBytes, data, bytes);
        return target;
    }

    std::vector<TMemoryBlock> FBlocks;
    TBlockSupply FSupply;
    TPagePrefault FPrefault;
    std::size_t FNextBlock = 0;
    std::byte* FCursor = nullptr;
    std::size_t FLeft = 0;
};


// Allocates records of one size in blocks; all of them are released together. Records are numbered
// from 0 in the order they were made, and a number finds its record without a search: the first blocks
// double in size from a few kilobytes (a small result takes little), the rest take a huge page each.
class TRecordPool {
public:
    void Reset(uint32_t recordSize, uint32_t nullCount);
    uint32_t RecordSize() const { return FRecordSize; }
    // Records made since the pool was last cleared.
    std::size_t Count() const { return FCount; }
    // A fresh record: every value null and zero. Inline: it runs for every fetched row.
    std::byte* Allocate()
    {
        if (FUsedInBlock >= FRecordsInBlock)
            AddBlock();
        std::byte* record = FBlockData + std::size_t(FRecordSize) * FUsedInBlock++;
        ++FCount;
        FPrefault.Reach(record + FRecordSize);
        Initialize(record);
        return record;
    }
    // The record made as number `index` (below Count). Inline: every move of a cursor reads it.
    std::byte* At(std::size_t index) const
    {
        const auto number = uint32_t(index);
        uint32_t block = 0;
        uint32_t inBlock = 0;
        if (number < FSmallRecords) {
            block = uint32_t(std::bit_width(number / FFirstRecords + 1)) - 1;
            inBlock = number - FFirstRecords * ((1u << block) - 1);
        } else {
            const uint32_t rest = number - FSmallRecords;
            block = FSmallBlocks + rest / FLargeRecords;
            inBlock = rest % FLargeRecords;
        }
        return FBlocks[block].Data() + std::size_t(FRecordSize) * inBlock;
    }
    // A record outside the pool (edit buffers).
    std::unique_ptr<std::byte[]> AllocateLoose() const;
    // Every value null and zero: a copy of the blank record made once by Reset.
    void Initialize(std::byte* record) const { CopyShort(record, FBlank.data(), FBlank.size()); }
    void Clear();

    // A record of the pool keeps its address until the pool is cleared, and no other record takes it
    // before then: the address and the filling (which counts the Clears) name it for as long as the pool lives.
    uint32_t Filling() const { return FFilling; }
    // The number of a record of the pool; -1 for an address that is none of its records.
    std::ptrdiff_t Sequence(const std::byte* record) const;
    static constexpr uint32_t NullBytes(uint32_t fieldCount) { return (fieldCount + 7) / 8; }

private:
    void AddBlock();
    uint32_t RecordsInBlock(std::size_t block) const
    {
        return block < FSmallBlocks ? FFirstRecords << block : FLargeRecords;
    }
    std::size_t FirstInBlock(std::size_t block) const
    {
        return block < FSmallBlocks ? std::size_t(FFirstRecords) * ((std::size_t(1) << block) - 1)
                                    : FSmallRecords + (block - FSmallBlocks) * std::size_t(FLargeRecords);
    }

    // Null flags set, values zero.
    std::vector<std::byte> FBlank;
    std::vector<TMemoryBlock> FBlocks;
    TBlockSupply FSupply;
    TPagePrefault FPrefault;
    std::byte* FBlockData = nullptr;
    std::size_t FCount = 0;
    uint32_t FRecordSize = 1;
    uint32_t FRecordsInBlock = 0;
    uint32_t FUsedInBlock = 0;
    uint32_t FFilling = 0;
    // The doubling blocks: how many, the records of the first, the records in all of them.
    uint32_t FSmallBlocks = 0;
    uint32_t FFirstRecords = 1;
    uint32_t FSmallRecords = 0;
    // The records of each block after them.
    uint32_t FLargeRecords = 1;
};
