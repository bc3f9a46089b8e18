/*
 * Obtains, fills and gives back the memory behind a data set's rows and their texts. TRecordPool
 * and TValueHeap each draw blocks from a TBlockSupply of their own and hand out room from the
 * front; when a block is used up they take another, and earlier blocks stay where they are, so
 * addresses handed out hold until Clear. As a block fills, TPagePrefault readies its pages just
 * ahead of the writes. Clear resets the supply and the prefault, then unmaps neighbouring blocks
 * together, after which pointers into the old blocks must not be used.
 */
#include "platform/data/RecordBuffer.h"

#include "platform/data/DbError.h"
#include "platform/rtl/CodePage.h"

#include <QVarLengthArray>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Or-ing the units suffices: a bit above the low eight survives from whichever character has it.
// 0x41 and 0x10D give 0x14D, so the text does not fit.
bool FitsLatin1(QStringView text)
{
    char16_t high = 0;
    for (const QChar c : text)
        high |= c.unicode();
    return high < 0x100;
}

// Block sizes grow from small, so that a few rows take little, to the huge-page size for large results.
constexpr std::size_t FirstBlockSize = 32 * 1024;

// Runs 32 KB, 64 KB and so on to 2 MB at the seventh block, then stays there.
std::size_t NextBlockSize(std::size_t previous)
{
    return previous == 0 ? FirstBlockSize : std::min(previous * 2, TMemoryBlock::HugeSize);
}

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

std::size_t PageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

// Sizes from HugeSize up are mapped in whole huge pages, smaller ones come from malloc. Free tells
// the two apart by size alone, so it must be given the size asked for here.
std::byte* TMemoryBlock::Allocate(std::size_t size, bool hugePages, std::byte* after)
{
    if (size < HugeSize) {
        // malloc may answer null for zero bytes, which would be taken for a failure.
        void* data = std::malloc(size ? size : 1);
        if (!data)
            throw std::bad_alloc();
        return static_cast<std::byte*>(data);
    }
    const std::size_t length = RoundUp(size, HugeSize);
    // `after` is only a wish: when it is unaligned or its range is taken, the block lands
    // elsewhere, and callers must read the address back.
    if (after && reinterpret_cast<std::uintptr_t>(after) % HugeSize == 0) {
        void* placed = mmap(after, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (placed == after) {
            if (hugePages)
                madvise(placed, length, MADV_HUGEPAGE);
            return after;
        }
        // Taken: a kernel that does not know the flag may have mapped it elsewhere.
        if (placed != MAP_FAILED)
            munmap(placed, length);
    }
    // Map a huge page more than needed and keep the aligned middle, which the kernel can back with huge pages.
    void* mapped = mmap(nullptr, length + HugeSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* begin = static_cast<std::byte*>(mapped);
    auto* aligned = reinterpret_cast<std::byte*>(RoundUp(reinterpret_cast<std::uintptr_t>(begin), HugeSize));
    if (aligned > begin)
        munmap(begin, std::size_t(aligned - begin));
    // With 2 MB wanted and 4 MB mapped at 5 MB, the aligned start is 6 MB: 1 MB goes before it and
    // 1 MB behind it.
    const std::size_t tail = std::size_t(begin + length + HugeSize - (aligned + length));
    if (tail > 0)
        munmap(aligned + length, tail);
    if (hugePages)
        madvise(aligned, length, MADV_HUGEPAGE);
    return aligned;
}

void TMemoryBlock::Free(std::byte* data, std::size_t size) noexcept
{
    if (!data)
        return;
    if (size < HugeSize)
        std::free(data);
    else
        munmap(data, RoundUp(size, HugeSize));
}

TMemoryBlock::TMemoryBlock(std::size_t size, bool hugePages, std::byte* after)
    : FData(Allocate(size, hugePages, after)), FSize(size)
{
}

// Counts the rounding of a mapped block, so that it equals the Data of a block placed right
// behind: a 3 MB block ends 4 MB after its start.
std::byte* TMemoryBlock::End() const { return FData + (FSize < HugeSize ? FSize : RoundUp(FSize, HugeSize)); }

void TMemoryBlock::ReleaseAll(std::vector<TMemoryBlock>& blocks) noexcept
{
    std::vector<TMemoryBlock*> mapped;
    for (TMemoryBlock& block : blocks)
        if (block.FData && block.FSize >= HugeSize)
            mapped.push_back(&block);
    // Neighbours in memory need not be neighbours in the list, so they are brought into address
    // order first. Mapped 2 MB blocks at 10, 12 and 20 MB then take two calls, one for 4 MB and
    // one for 2 MB.
    std::sort(mapped.begin(), mapped.end(), [](const TMemoryBlock* a, const TMemoryBlock* b) { return a->FData < b->FData; });
    for (std::size_t i = 0; i < mapped.size();) {
        std::byte* begin = mapped[i]->FData;
        std::byte* end = mapped[i]->End();
        // A block without data frees nothing in its destructor; otherwise clear() below would
        // unmap the range again. Blocks from malloc keep their data and are freed there.
        mapped[i++]->FData = nullptr;
        for (; i < mapped.size() && mapped[i]->FData == end; ++i) {
            end = mapped[i]->End();
            mapped[i]->FData = nullptr;
        }
        munmap(begin, std::size_t(end - begin));
    }
    blocks.clear();
}

TMemoryBlock& TMemoryBlock::operator=(TMemoryBlock&& other) noexcept
{
    // Assigning a block to itself would otherwise release the very memory it is to keep.
    if (this != &other) {
        Release();
        FData = other.FData;
        FSize = other.FSize;
        other.FData = nullptr;
    }
    return *this;
}

void TMemoryBlock::Release() noexcept
{
    Free(FData, FSize);
    FData = nullptr;
}

TMemoryBlock TBlockSupply::Take(std::size_t size)
{
    if (size != TMemoryBlock::HugeSize)
        return TMemoryBlock(size);
    // Only blocks of exactly HugeSize are counted and chained. The first two are taken without
    // huge pages, the third is the first to be offered them. FEnd follows the block wherever it
    // landed, so a chain broken once goes on from the new place.
    TMemoryBlock block(size, ++FHugeTaken > OnDemandBlocks, FEnd);
    FEnd = block.End();
    return block;
}

void TBlockSupply::Clear()
{
    FHugeTaken = 0;
    FEnd = nullptr;
}

// Works in whole pieces: with nothing ready, an end 100 KB into a large block readies 128 KB, and
// Reach then returns at once until the writes pass that mark.
void TPagePrefault::Advance(const std::byte* end)
{
    // Kernels before 5.14 do not know the advice; they say so once and are not asked again.
    static std::atomic<bool> unsupported{false};
    const std::size_t page = PageSize();
    while (FReady < end) {
        std::byte* from = FReady;
        // Moves on even when the advice is unsupported or fails, so that Reach does not come back
        // for the same bytes.
        FReady = std::min(FReady + Piece, FEnd);
        if (unsupported.load(std::memory_order_relaxed))
            continue;
        // The advice takes whole pages; those the block shares with its neighbours are theirs to keep as they are.
        auto* first = reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(from) / page * page);
        if (madvise(first, std::size_t(FReady - first), MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
            unsupported.store(true, std::memory_order_relaxed);
    }
}

QString TTextValue::ToString() const
{
    switch (FForm) {
    case TTextForm::Wide: return QString(reinterpret_cast<const QChar*>(FData), FLength);
    case TTextForm::Latin1: return QString::fromLatin1(static_cast<const char*>(FData), FLength);
    case TTextForm::Windows1250:
    case TTextForm::Cp852: break;
    }
    // Only code-page forms get here. Each byte gives one UTF-16 unit, so the length carries over
    // unchanged.
    const char16_t* table = CodePage::CharTable(FForm == TTextForm::Cp852 ? TCodePage::Cp852 : TCodePage::Windows1250);
    QString text(FLength, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // Unsigned, as a byte from 0x80 up would be a negative index as a signed char.
    const auto* bytes = static_cast<const unsigned char*>(FData);
    // Four characters a turn: the table look-ups are most of the work, not the loop around them.
    qsizetype i = 0;
    for (; i + 4 <= FLength; i += 4) {
        out[i] = table[bytes[i]];
        out[i + 1] = table[bytes[i + 1]];
        out[i + 2] = table[bytes[i + 2]];
        out[i + 3] = table[bytes[i + 3]];
    }
    for (; i < FLength; ++i)
        out[i] = table[bytes[i]];
    return text;
}

void TValueHeap::TooLarge(qsizetype length)
{
    DatabaseError(QStringLiteral("A value of %1 characters or bytes is too large to hold").arg(length));
}

// Called when the current block lacks room. The first block is 32 KB, so a value of over 8 KB,
// header included, goes to a block of its own; FCursor, FLeft and FNextBlock then stay as they
// are, and short values go on filling the current block. Otherwise what was left of the old block
// is given up.
std::byte* TValueHeap::AllocateInNewBlock(std::size_t size)
{
    const std::size_t blockSize = NextBlockSize(FNextBlock);
    if (size > blockSize / 4) {
        // Large values get a block of their own, so the current block keeps its free room.
        FBlocks.emplace_back(size);
        return FBlocks.back().Data();
    }
    FNextBlock = blockSize;
    FBlocks.push_back(FSupply.Take(blockSize));
    FPrefault.Start(FBlocks.back().Data(), blockSize);
    FCursor = FBlocks.back().Data() + size;
    FLeft = blockSize - size;
    FPrefault.Reach(FCursor);
    return FBlocks.back().Data();
}

TValueHeap::TStored TValueHeap::StoreText(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    // The length counts UTF-16 units, the last argument bytes: three units are stored as length 3
    // with 6 bytes of data.
    if (!FitsLatin1(text))
        return Store(TTextForm::Wide, text.size(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    QVarLengthArray<char, 256> latin1(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        latin1[i] = char(text[i].unicode());
    return Store(TTextForm::Latin1, text.size(), latin1.data(), std::size_t(text.size()));
}

// Keeps the form it finds, so code-page text is copied as bytes and not decoded. The source may
// lie in this same heap, since a new block does not move the old ones.
TValueHeap::TStored TValueHeap::StoreText(const TTextValue& text)
{
    if (text.IsEmpty())
        return nullptr;
    if (text.Wide())
        return Store(TTextForm::Wide, text.Length(), text.WideView().utf16(), std::size_t(text.Length()) * sizeof(char16_t));
    return Store(text.Form(), text.Length(), text.Bytes().data(), std::size_t(text.Length()));
}

TValueHeap::TStored TValueHeap::StoreBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    // The form must be an 8-bit one, as Bytes answers an empty view for a wide value.
    return Store(TTextForm::Latin1, bytes.size(), bytes.data(), std::size_t(bytes.size()));
}

// Byte values are stored in the Latin-1 form.
QByteArrayView TValueHeap::Bytes(TStored value) { return Text(value).Bytes(); }

void TValueHeap::Clear()
{
    FSupply.Clear();
    FPrefault.Clear();
    TMemoryBlock::ReleaseAll(FBlocks);
    FBlocks.shrink_to_fit();
    FNextBlock = 0;
    // Without a cursor the next Allocate goes straight to a new block, which starts at 32 KB
    // again.
    FCursor = nullptr;
    FLeft = 0;
}

// Drops all records and fixes the layout that At, RecordsInBlock and FirstInBlock compute from.
// `recordSize` must include the null bytes: ten fields set 0xFF and 0x03 in the first two bytes of
// the blank.
void TRecordPool::Reset(uint32_t recordSize, uint32_t nullCount)
{
    Clear();
    // Records of no fields still take a byte each, so that each has an address of its own.
    FRecordSize = std::max(recordSize, 1u);
    FBlank.assign(FRecordSize, std::byte{0});
    for (uint32_t i = 0; i < nullCount; ++i)
        FBlank[i / 8] |= std::byte(1u << (i % 8));
    // Doubling blocks up to half a huge page; each later block fills a huge page.
    const std::size_t size = FRecordSize;
    // For records of 100 bytes the first block holds 327 and six blocks double up to 10464
    // records. Together they hold 327 * 63 = 20601, so number 20601 opens the first large block,
    // which holds 20971. A record too big for a block's usual size gets a block to itself.
    FFirstRecords = uint32_t(std::max<std::size_t>(FirstBlockSize / size, 1));
    FSmallBlocks = 0;
    while ((std::size_t(FFirstRecords) << FSmallBlocks) * size * 2 <= TMemoryBlock::HugeSize)
        ++FSmallBlocks;
    FSmallRecords = FFirstRecords * ((1u << FSmallBlocks) - 1);
    FLargeRecords = uint32_t(std::max<std::size_t>(TMemoryBlock::HugeSize / size, 1));
}

// Keeps the record size, the blank and the block layout, so the pool can be filled again without a
// Reset. Zero records in the block make the next Allocate add one.
void TRecordPool::Clear()
{
    FSupply.Clear();
    FPrefault.Clear();
    TMemoryBlock::ReleaseAll(FBlocks);
    FBlocks.shrink_to_fit();
    FBlockData = nullptr;
    FCount = 0;
    FRecordsInBlock = 0;
    FUsedInBlock = 0;
    // The same address may come back in the next filling; the new number tells the two records
    // apart.
    ++FFilling;
}

// Looks through the blocks in turn, so the cost grows with their number. An address inside a
// record answers that record's number.
std::ptrdiff_t TRecordPool::Sequence(const std::byte* record) const
{
    for (std::size_t block = 0; block < FBlocks.size(); ++block) {
        const std::byte* data = FBlocks[block].Data();
        const std::size_t records = RecordsInBlock(block);
        if (record >= data && record < data + records * FRecordSize) {
            const std::size_t number = FirstInBlock(block) + std::size_t(record - data) / FRecordSize;
            // The last block may have room for records not yet made; those addresses are not
            // records.
            return number < FCount ? std::ptrdiff_t(number) : -1;
        }
    }
    return -1;
}

void TRecordPool::AddBlock()
{
    const std::size_t block = FBlocks.size();
    const uint32_t records = RecordsInBlock(block);
    const std::size_t bytes = std::size_t(records) * FRecordSize;
    // A block of huge-page records takes the whole huge page, so that it may continue the previous one.
    const std::size_t size = block >= FSmallBlocks && bytes <= TMemoryBlock::HugeSize ? TMemoryBlock::HugeSize : bytes;
    FBlocks.push_back(FSupply.Take(size));
    FBlockData = FBlocks.back().Data();
    FPrefault.Start(FBlockData, bytes);
    FRecordsInBlock = records;
    FUsedInBlock = 0;
}

// All bytes are zero, so no null flag is set until Initialize or a copied record fills it. The
// caller owns it, and Clear does not touch it.
std::unique_ptr<std::byte[]> TRecordPool::AllocateLoose() const
{
    return std::make_unique<std::byte[]>(FRecordSize);
}
