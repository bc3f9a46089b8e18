#pragma once

#include <cstring>

// Values in a Firebird message buffer: the client library lays fields out without regard to the
// alignment of their C++ types, so they are copied rather than read through typed pointers.
namespace FbMessageBuffer {

// A blob segment is at most 64 KB - 1.
inline constexpr unsigned MaxSegment = 65535;

template <class T>
T Get(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
void Put(unsigned char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

} // namespace FbMessageBuffer
