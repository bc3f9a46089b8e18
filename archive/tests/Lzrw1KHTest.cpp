/*
 * Pins down the block format of the LZRW1/KH compressor and how its decoder reacts to damaged
 * input. Small helpers build inputs and wrap the two raw-pointer calls in vectors, so tests can
 * compare whole blocks. Known blocks are checked byte for byte, generated ones by round trip, and
 * broken ones must raise ELzrw1KHCompressor or stay within the output limit. The random generators
 * use fixed seeds, so a failing case can be repeated.
 */
#include "archive/compression/Lzrw1KH.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& input)
{
    // The output may outgrow the input, so the buffer gets slack first and is then cut to the
    // returned length.
    std::vector<uint8_t> out(input.size() + Lzrw1KHBufferSlack);
    out.resize(Lzrw1KHCompress(input.data(), out.data(), uint32_t(input.size())));
    return out;
}

std::vector<uint8_t> Decompress(const std::vector<uint8_t>& coded)
{
    std::vector<uint8_t> out(Lzrw1KHBlockSize);
    out.resize(Lzrw1KHDecompress(coded.data(), out.data(), uint32_t(coded.size()), Lzrw1KHBlockSize));
    return out;
}

std::vector<uint8_t> Text(const char* text, int times)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i)
        for (const char* p = text; *p; ++p)
            out.push_back(uint8_t(*p));
    return out;
}

std::vector<uint8_t> Random(size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<uint8_t> out(size);
    for (auto& b : out)
        b = uint8_t(gen());
    return out;
}

struct CodedCase {
    const char* name;
    std::vector<uint8_t> input;
    std::vector<uint8_t> coded;
};

TEST(Lzrw1KH, CodesTheKnownBlocksByteForByte)
{
    std::vector<uint8_t> zeros(32768, 0);
    // Flag 0x40 marks a compressed block, and a 16-bit control word follows, read from the top
    // bit: 1 is a copy item, 0 a literal. 0xFF40 therefore means eight copy items, a literal and
    // one more copy item.
    std::vector<uint8_t> zerosCoded = Bytes({0x40, 0xFF, 0x40});
    for (int i = 0; i < 8; ++i)
        for (int b : {0x00, 0x0F, 0xEF, 0x00})
            zerosCoded.push_back(uint8_t(b));
    // The last 8 zeros are one literal and the copy item 0x0014: offset 1, length 4 + 3 = 7.
    zerosCoded.push_back(0x00);
    zerosCoded.push_back(0x00);
    zerosCoded.push_back(0x14);
    const std::vector<CodedCase> cases = {
        {"empty", {}, Bytes({0x80})},
        {"a", Text("a", 1), Bytes({0x80, 0x61})},
        {"abc", Text("abc", 1), Bytes({0x80, 0x61, 0x62, 0x63})},
        {"abc x 8", Text("abc", 8), Bytes({0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00, 0x3F, 0x01, 0x20})},
        {"32768 zeros", zeros, zerosCoded},
    };
    for (const CodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compress(c.input), c.coded);
        EXPECT_EQ(Decompress(c.coded), c.input);
    }
    EXPECT_EQ(zerosCoded.size(), 38u);
}

TEST(Lzrw1KH, RandomBlockIsCopiedAndRoundTrips)
{
    const auto input = Random(32768, 7);
    const auto coded = Compress(input);
    // Data that does not shrink is stored verbatim behind one flag byte, hence 32768 + 1.
    ASSERT_EQ(coded.size(), 32769u);
    EXPECT_EQ(coded[0], Lzrw1KHFlagCopied);
    EXPECT_EQ(Decompress(coded), input);
}

TEST(Lzrw1KH, SameBlockTwiceGivesTheSameOutput)
{
    const auto text = Text("the quick brown fox jumps over the lazy dog ", 300);
    const auto random = Random(5000, 3);
    const auto first = Compress(text);
    // Compressing unrelated data in between would expose any state carried from one call to the
    // next.
    Compress(random);
    EXPECT_EQ(Compress(text), first);
    EXPECT_EQ(Decompress(first), text);
}

TEST(Lzrw1KH, OverlappingBackReferenceRepeatsTheLastByte)
{
    // A literal "x" then a back-reference of offset 1 and length 18.
    const auto coded = Bytes({0x40, 0x40, 0x00, 'x', 0x00, 0x1F});
    EXPECT_EQ(Decompress(coded), std::vector<uint8_t>(19, 'x'));
    EXPECT_TRUE(Decompress(Bytes({0x80})).empty());
}

TEST(Lzrw1KH, MixedBlocksRoundTrip)
{
    std::mt19937 gen(11);
    for (int round = 0; round < 200; ++round) {
        const size_t size = gen() % 32769;
        std::vector<uint8_t> input(size);
        const int alphabet = 1 + int(gen() % 8);
        for (auto& b : input)
            b = uint8_t('a' + int(gen() % unsigned(alphabet)));
        // A stretch of 70 zero bytes puts a long run among the letters; the size check keeps both
        // iterators inside the vector.
        if (size > 100)
            std::fill(input.begin() + 20, input.begin() + 90, uint8_t(0));
        const auto coded = Compress(input);
        // Even the worst case may cost only the flag byte.
        ASSERT_LE(coded.size(), size + 1);
        ASSERT_EQ(Decompress(coded), input) << "round " << round;
    }
}

struct DamageCase {
    const char* name;
    std::vector<uint8_t> coded;
};

TEST(Lzrw1KH, DamagedBlocksRaiseInsteadOfCrashing)
{
    const std::vector<DamageCase> cases = {
        {"offset before the start", Bytes({0x40, 0x80, 0x00, 0x01, 0x00})},
        {"copy item cut", Bytes({0x40, 0x80, 0x00, 0x01})},
        {"run cut", Bytes({0x40, 0x80, 0x00, 0x00, 0x00})},
        {"run past the block", Bytes({0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 0x41, 0x00, 0x0F, 0xFF, 0x41})},
        {"no control word", Bytes({0x40, 0x80})},
    };
    // Each run asks for 0xFFF + 16 = 4111 bytes, so nine of them ask for 36999, more than the
    // block size passed below.
    std::vector<uint8_t> runs = Bytes({0x40, 0xFF, 0xFF});
    for (int i = 0; i < 9; ++i)
        for (int b : {0x00, 0x0F, 0xFF, 0x41})
            runs.push_back(uint8_t(b));
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(Lzrw1KHBlockSize);
        // The limit passed is 64 although the buffer is larger, so a single 4111-byte run already
        // exceeds it.
        EXPECT_THROW(Lzrw1KHDecompress(c.coded.data(), out.data(), uint32_t(c.coded.size()), 64), ELzrw1KHCompressor);
    }
    std::vector<uint8_t> out(Lzrw1KHBlockSize);
    EXPECT_THROW(Lzrw1KHDecompress(runs.data(), out.data(), uint32_t(runs.size()), Lzrw1KHBlockSize),
                 ELzrw1KHCompressor);
}

TEST(Lzrw1KH, RandomDamageNeverWritesPastTheBuffer)
{
    std::mt19937 gen(5);
    const auto base = Compress(Text("abcabcabd xyz 0123 ", 600));
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> coded = base;
        // At least one byte remains, which keeps the modulo below from dividing by zero.
        coded.resize(1 + gen() % coded.size());
        for (int k = 0; k < 4; ++k)
            coded[gen() % coded.size()] = uint8_t(gen());
        std::vector<uint8_t> out(Lzrw1KHBlockSize);
        // Damage may still decode to something, so both an exception and a length within the limit
        // are accepted.
        try {
            EXPECT_LE(Lzrw1KHDecompress(coded.data(), out.data(), uint32_t(coded.size()), Lzrw1KHBlockSize),
                      Lzrw1KHBlockSize);
        } catch (const ELzrw1KHCompressor&) {
        }
    }
}

} // namespace
