#include "platform/data/RecordBuffer.h"

#include "platform/data/DbError.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t WideFlag = 0x8000'0000u;
constexpr uint32_t LengthMask = 0x7FFF'FFFFu;
constexpr std::size_t HeaderBytes = sizeof(uint32_t);

uint32_t LengthHeader(qsizetype length)
{
    if (length < 0 || uint64_t(length) > LengthMask)
        DatabaseError(QStringLiteral("A value of %1 characters or bytes is too large to hold").arg(length));
    return uint32_t(length);
}

uint32_t HeaderOf(const std::byte* value)
{
    uint32_t header = 0;
    std::memcpy(&header, value, sizeof header);
    return header;
}

bool FitsLatin1(QStringView text)
{
    char16_t high = 0;
    for (const QChar c : text)
        high |= c.unicode();
    return high < 0x100;
}

} // namespace

QString TTextValue::ToString() const
{
    if (FWide)
        return QString(reinterpret_cast<const QChar*>(FData), FLength);
    return QString::fromLatin1(static_cast<const char*>(FData), FLength);
}

std::byte* TValueHeap::Allocate(std::size_t size)
{
    // Headers stay 4-byte aligned, so UTF-16 data after them is aligned too.
    const std::size_t rounded = (size + 3) & ~std::size_t(3);
    if (FCursor && FLeft >= rounded) {
        std::byte* result = FCursor;
        FCursor += rounded;
        FLeft -= rounded;
        return result;
    }
    if (rounded > BlockSize / 4) {
        // Large values get a block of their own, so the current block keeps its free room.
        FBlocks.insert(FBlocks.begin(), std::make_unique_for_overwrite<std::byte[]>(rounded));
        return FBlocks.front().get();
    }
    FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(BlockSize));
    FCursor = FBlocks.back().get() + rounded;
    FLeft = BlockSize - rounded;
    return FBlocks.back().get();
}

std::byte* TValueHeap::Store(uint32_t header, const void* data, std::size_t bytes)
{
    std::byte* target = Allocate(HeaderBytes + bytes);
    std::memcpy(target, &header, HeaderBytes);
    std::memcpy(target + HeaderBytes, data, bytes);
    return target;
}

TValueHeap::TStored TValueHeap::StoreText(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    const uint32_t length = LengthHeader(text.size());
    if (!FitsLatin1(text))
        return Store(length | WideFlag, text.utf16(), std::size_t(length) * sizeof(char16_t));
    std::byte* target = Allocate(HeaderBytes + length);
    std::memcpy(target, &length, HeaderBytes);
    auto* out = reinterpret_cast<unsigned char*>(target + HeaderBytes);
    for (uint32_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(text[i].unicode());
    return target;
}

TValueHeap::TStored TValueHeap::StoreLatin1(QLatin1StringView text)
{
    if (text.isEmpty())
        return nullptr;
    return Store(LengthHeader(text.size()), text.data(), std::size_t(text.size()));
}

TValueHeap::TStored TValueHeap::StoreText(const TTextValue& text)
{
    if (text.IsEmpty())
        return nullptr;
    if (text.Wide())
        return Store(LengthHeader(text.Length()) | WideFlag, text.WideView().utf16(), std::size_t(text.Length()) * sizeof(char16_t));
    return StoreLatin1(text.Latin1View());
}

TValueHeap::TStored TValueHeap::StoreBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    return Store(LengthHeader(bytes.size()), bytes.data(), std::size_t(bytes.size()));
}

TTextValue TValueHeap::Text(TStored value)
{
    if (!value)
        return {};
    const uint32_t header = HeaderOf(value);
    return TTextValue(value + HeaderBytes, qsizetype(header & LengthMask), (header & WideFlag) != 0);
}

QByteArrayView TValueHeap::Bytes(TStored value)
{
    if (!value)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(value + HeaderBytes), qsizetype(HeaderOf(value) & LengthMask));
}

void TValueHeap::Clear()
{
    FBlocks.clear();
    FBlocks.shrink_to_fit();
    FCursor = nullptr;
    FLeft = 0;
}

void TRecordPool::Reset(uint32_t recordSize, uint32_t nullCount)
{
    Clear();
    FRecordSize = recordSize;
    FNullCount = nullCount;
    FRecordsPerBlock = uint32_t(std::max<std::size_t>(BlockSize / recordSize, 1));
    FUsedInBlock = FRecordsPerBlock;
}

void TRecordPool::Clear()
{
    FBlocks.clear();
    FBlocks.shrink_to_fit();
    FUsedInBlock = FRecordsPerBlock;
}

void TRecordPool::Initialize(std::byte* record)
{
    std::memset(record, 0, FRecordSize);
    std::memset(record + HeaderSize, 1, FNullCount);
}

void TRecordPool::AssignNewId(std::byte* record)
{
    const uint64_t id = FNextId++;
    std::memcpy(record, &id, sizeof id);
}

uint64_t TRecordPool::RecordId(const std::byte* record)
{
    uint64_t id = 0;
    std::memcpy(&id, record, sizeof id);
    return id;
}

std::byte* TRecordPool::Allocate()
{
    if (FUsedInBlock >= FRecordsPerBlock) {
        FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(std::size_t(FRecordSize) * FRecordsPerBlock));
        FUsedInBlock = 0;
    }
    std::byte* record = FBlocks.back().get() + std::size_t(FRecordSize) * FUsedInBlock++;
    Initialize(record);
    AssignNewId(record);
    return record;
}

std::unique_ptr<std::byte[]> TRecordPool::AllocateLoose() const
{
    return std::make_unique<std::byte[]>(FRecordSize);
}
