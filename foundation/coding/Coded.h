#pragma once

#include <array>
#include <cstdint>

// DES on single 8-byte blocks, for the string coder.
namespace Coded {

// 64 bits; bit 1 is the most significant bit of the first byte, bit 64 the least significant of the last.
using TBlock64 = std::array<uint8_t, 8>;

bool GetBit(const TBlock64& block, int bit);
void SetBit(TBlock64& block, int bit, bool value);

// Encrypts or decrypts one block under the key; the key's parity bits (8, 16, ..., 64) are ignored.
TBlock64 DesBlock(const TBlock64& block, const TBlock64& key, bool encrypt);

} // namespace Coded
