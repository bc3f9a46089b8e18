#include "platform/data/RecordBuffer.h"

#include <cstring>

void* TValueHeap::Allocate(std::size_t size, std::size_t alignment)
{
    const std::size_t misalign = reinterpret_cast<std::uintptr_t>(FCursor) % alignment;
    const std::size_t pad = misalign ? alignment - misalign : 0;
    if (FCursor && FLeft >= size + pad) {
        std::byte* result = FCursor + pad;
        FCursor = result + size;
        FLeft -= size + pad;
        return result;
    }
    if (size > BlockSize / 4) {
        // Large values get a block of their own, so the current block keeps its free room.
        FBlocks.insert(FBlocks.begin(), std::make_unique<std::byte[]>(size));
        return FBlocks.front().get();
    }
    FBlocks.push_back(std::make_unique<std::byte[]>(BlockSize));
    FCursor = FBlocks.back().get() + size;
    FLeft = BlockSize - size;
    return FBlocks.back().get();
}

const char16_t* TValueHeap::StoreText(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    const std::size_t bytes = std::size_t(text.size()) * sizeof(char16_t);
    void* target = Allocate(bytes, alignof(char16_t));
    std::memcpy(target, text.utf16(), bytes);
    return static_cast<const char16_t*>(target);
}

const std::byte* TValueHeap::StoreBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    void* target = Allocate(std::size_t(bytes.size()), 1);
    std::memcpy(target, bytes.data(), std::size_t(bytes.size()));
    return static_cast<const std::byte*>(target);
}

void TValueHeap::Clear()
{
    FBlocks.clear();
    FCursor = nullptr;
    FLeft = 0;
}

void TRecordPool::Reset(uint32_t recordSize, uint32_t nullCount)
{
    Clear();
    FRecordSize = recordSize;
    FNullCount = nullCount;
}

void TRecordPool::Clear()
{
    FBlocks.clear();
    FUsedInBlock = RecordsPerBlock;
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
    if (FUsedInBlock == RecordsPerBlock) {
        FBlocks.push_back(std::make_unique<std::byte[]>(std::size_t(FRecordSize) * RecordsPerBlock));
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
