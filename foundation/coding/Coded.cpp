/*
 * Runs DES over one 8-byte block in either direction and reads or sets single bits of such a
 * block. DesBlock turns block and key into 64-bit words, has SubKeys derive sixteen round keys of
 * 48 bits, passes the two halves through sixteen rounds of Feistel and turns the result back into
 * bytes. Permute serves all the bit-selection tables, so a value shorter than 64 bits has to be
 * shifted to the high end before the call. Nothing is kept between calls.
 */
#include "foundation/coding/Coded.h"

#include <cstddef>

namespace Coded {

namespace {

// The permutation and selection tables of DES, bits numbered from 1 as the standard numbers them.
constexpr uint8_t InitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// Undoes InitialPermutation: that table brings input bit 58 to place 1, and entry 58 here is 1,
// which takes it back.
constexpr uint8_t FinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Turns 32 bits into 48: each group of six takes four bits and the neighbour on either side,
// wrapping round at the ends, as in 32, 1, 2, 3, 4, 5.
constexpr uint8_t Expansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr uint8_t Permutation[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// The first 28 entries fill half c in SubKeys, the last 28 half d. No entry is a multiple of 8,
// which is how the parity bits drop out.
constexpr uint8_t PermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Entries up to 28 pick from c and the higher ones from d, so the table relies on the halves being
// joined without a gap.
constexpr uint8_t PermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The counts add up to 28, so both halves are back at their start after the last round.
constexpr uint8_t Shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box is four rows of sixteen values from 0 to 15, laid out one after another.
constexpr uint8_t SBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Bit sequences of up to 64 bits held in the high end of a 64-bit word, bit 1 being the highest.
template <std::size_t N>
uint64_t Permute(uint64_t input, const uint8_t (&table)[N])
{
    uint64_t output = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // Entry 58 shifts the input right by 6, bringing bit 58 to the lowest place. Entries must
        // lie between 1 and 64 to give a valid shift. Places after the Nth stay zero.
        if ((input >> (64 - table[i])) & 1U)
            output |= uint64_t{1} << (63 - i);
    }
    return output;
}

uint64_t ToWord(const TBlock64& block)
{
    uint64_t word = 0;
    for (const uint8_t byte : block)
        word = (word << 8) | byte;
    return word;
}

TBlock64 FromWord(uint64_t word)
{
    TBlock64 block{};
    // The lowest byte of the word is the last of the block, so filling runs backwards; i is signed
    // so that the loop can end at -1.
    for (int i = 7; i >= 0; --i) {
        block[static_cast<std::size_t>(i)] = static_cast<uint8_t>(word & 0xFFU);
        word >>= 8;
    }
    return block;
}

// 28-bit halves of the key schedule in the high end of a 32-bit word.
uint32_t Rotate28(uint32_t half, int count)
{
    // With count 1, 0x80000010 becomes 0x00000030: the top bit comes round to bit 4, the lowest of
    // the 28. The mask clears what the right shift leaves in the four bits below.
    return ((half << count) | (half >> (28 - count))) & 0xFFFFFFF0U;
}

std::array<uint64_t, 16> SubKeys(const TBlock64& key)
{
    const uint64_t selected = Permute(ToWord(key), PermutedChoice1);
    // c takes bits 1 to 28 and d bits 29 to 56, each with its low four bits cleared, or Rotate28
    // would move stray bits into the half.
    uint32_t c = static_cast<uint32_t>(selected >> 32) & 0xFFFFFFF0U;
    uint32_t d = static_cast<uint32_t>(selected >> 4) & 0xFFFFFFF0U;
    std::array<uint64_t, 16> subKeys{};
    for (std::size_t round = 0; round < 16; ++round) {
        // Rotations add up from round to round, so the keys are derived in ascending order even
        // for decryption.
        c = Rotate28(c, Shifts[round]);
        d = Rotate28(d, Shifts[round]);
        const uint64_t cd = (uint64_t{c} << 32) | (uint64_t{d} << 4);
        subKeys[round] = Permute(cd, PermutedChoice2);
    }
    return subKeys;
}

uint32_t Feistel(uint32_t right, uint64_t subKey)
{
    const uint64_t mixed = Permute(uint64_t{right} << 32, Expansion) ^ subKey;
    uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        const auto six = static_cast<unsigned>((mixed >> (58 - 6 * box)) & 0x3FU);
        // The outer two bits give the row, the inner four the column. 27 is 011011, so row 1 and
        // column 13, which is 5 in the first box.
        const unsigned row = ((six & 0x20U) >> 4) | (six & 0x01U);
        const unsigned column = (six >> 1) & 0x0FU;
        substituted = (substituted << 4) | SBoxes[box][row * 16 + column];
    }
    return static_cast<uint32_t>(Permute(uint64_t{substituted} << 32, Permutation) >> 32);
}

} // namespace

bool GetBit(const TBlock64& block, int bit)
{
    // Bit 10 lies in byte 1 and is shifted down by 6. The index comes straight from bit, so
    // callers must keep it between 1 and 64.
    const auto index = static_cast<std::size_t>((bit - 1) / 8);
    return ((block[index] >> (7 - (bit - 1) % 8)) & 1U) != 0;
}

void SetBit(TBlock64& block, int bit, bool value)
{
    const auto index = static_cast<std::size_t>((bit - 1) / 8);
    const auto mask = static_cast<uint8_t>(0x80U >> ((bit - 1) % 8));
    block[index] = static_cast<uint8_t>(value ? block[index] | mask : block[index] & ~mask);
}

TBlock64 DesBlock(const TBlock64& block, const TBlock64& key, bool encrypt)
{
    const std::array<uint64_t, 16> subKeys = SubKeys(key);
    const uint64_t permuted = Permute(ToWord(block), InitialPermutation);
    uint32_t left = static_cast<uint32_t>(permuted >> 32);
    uint32_t right = static_cast<uint32_t>(permuted);
    for (std::size_t round = 0; round < 16; ++round) {
        // Decryption differs only in taking the keys backwards: each round changes a half by XOR,
        // which the same key cancels.
        const uint64_t subKey = subKeys[encrypt ? round : 15 - round];
        const uint32_t next = left ^ Feistel(right, subKey);
        left = right;
        right = next;
    }
    // The halves are swapped once more before the final permutation.
    const uint64_t preOutput = (uint64_t{right} << 32) | left;
    return FromWord(Permute(preOutput, FinalPermutation));
}

} // namespace Coded
