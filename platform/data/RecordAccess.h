#pragma once

#include "platform/data/Field.h"
#include "platform/data/RecordBuffer.h"

#include <cstdint>
#include <cstring>

// Reading and writing the values of a record buffer (internal to the data-set layer).
namespace RecordAccess {

template <class T>
inline T Get(const std::byte* record, const TField& field)
{
    T value;
    std::memcpy(&value, record + field.Slot().Offset, sizeof value);
    return value;
}

template <class T>
inline void Put(std::byte* record, const TField& field, const T& value)
{
    std::memcpy(record + field.Slot().Offset, &value, sizeof value);
    record[field.Slot().NullIndex] &= ~field.Slot().NullBit;
}

// A stored text or blob takes six bytes: user-space addresses on Linux fit in 48 bits unless the kernel
// offers a larger address space and a mapping asks for an address above it. Put checks each one.
constexpr uint32_t StoredSize = 6;
constexpr std::uintptr_t StoredLimit = std::uintptr_t(1) << (8 * StoredSize);

// Raises the error for a value placed where six bytes cannot hold its address.
[[noreturn]] void AddressOutOfRange(const void* value);

inline void Put(std::byte* record, const TField& field, TValueHeap::TStored value)
{
    const auto address = reinterpret_cast<std::uintptr_t>(value);
    if (address >= StoredLimit) [[unlikely]]
        AddressOutOfRange(value);
    std::memcpy(record + field.Slot().Offset, &address, StoredSize);
    record[field.Slot().NullIndex] &= ~field.Slot().NullBit;
}

inline TValueHeap::TStored GetStored(const std::byte* record, const TField& field)
{
    std::uintptr_t address = 0;
    std::memcpy(&address, record + field.Slot().Offset, StoredSize);
    return reinterpret_cast<TValueHeap::TStored>(address);
}

inline void PutNull(std::byte* record, const TField& field)
{
    record[field.Slot().NullIndex] |= field.Slot().NullBit;
}

inline TTextValue Text(const std::byte* record, const TField& field)
{
    return TValueHeap::Text(GetStored(record, field));
}

inline QByteArrayView Bytes(const std::byte* record, const TField& field)
{
    return TValueHeap::Bytes(GetStored(record, field));
}

// The most bytes a value takes in a record.
constexpr uint32_t MaxStorageSize = 8;

// Bytes a value of the storage takes in a record.
inline uint32_t StorageSize(TFieldStorage storage)
{
    switch (storage) {
    case TFieldStorage::None: return 0;
    case TFieldStorage::Int16: return 2;
    case TFieldStorage::Int32: return 4;
    case TFieldStorage::Boolean: return 1;
    case TFieldStorage::Text:
    case TFieldStorage::Bytes: return StoredSize;
    default: return 8;
    }
}

int64_t Pow10(int exponent);
// An integer scaled by 10^from rescaled to 10^to, rounding half away from zero; raises EOverflow.
int64_t Rescale(int64_t value, int from, int to);

}
