/*
 * Packs and unpacks one block of bytes. Items go out in groups of up to sixteen behind a 16-bit
 * control word whose bits, first item highest, tell a literal byte (0) from a match or run (1).
 * The compressor tries a run first, then a match found through the shared hash table, and stores a
 * plain copy when coding does not pay. The decompressor needs no table, since offsets point back
 * into its own output.
 */
#include "archive/compression/Lzrw1KH.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t HashSize = 4096;
constexpr uint32_t MaxRun = 4095;
constexpr uint32_t MinRun = 16;
constexpr uint32_t MaxMatch = 18;
constexpr uint32_t MinMatch = 3;
constexpr uint32_t MaxOffset = 4096;

// One table for the program: the coder runs on one thread at a time and refills it for every block.
std::array<int16_t, HashSize> Lzrw1KHHashTable;

// Reads three bytes from X. Different triples may share a slot, which is harmless because
// Lzrw1KHFindMatch compares the bytes themselves.
uint32_t Hash(const uint8_t* S, uint32_t X)
{
    const uint32_t v = (((uint32_t(S[X]) << 4) ^ S[X + 1]) << 4) ^ S[X + 2];
    return ((40543u * v) >> 4) & (HashSize - 1);
}

// The length of the match at X with the earlier position P, or 0 when there is none; table[h] takes X.
uint32_t Lzrw1KHFindMatch(const uint8_t* S, uint32_t X, uint32_t N, uint32_t& P)
{
    if (X + 2 >= N)
        return 0;
    const uint32_t h = Hash(S, X);
    const int16_t candidate = Lzrw1KHHashTable[h];
    // X is below 32768, so it fits int16_t and -1 stays free to mark an empty slot.
    Lzrw1KHHashTable[h] = int16_t(X);
    if (candidate < 0 || X - uint32_t(candidate) >= MaxOffset)
        return 0;
    P = uint32_t(candidate);
    uint32_t size = 0;
    while (size < MaxMatch && X + size < N && S[X + size] == S[P + size])
        ++size;
    return size >= MinMatch ? size : 0;
}

[[noreturn]] void Damaged(const char* what)
{
    throw ELzrw1KHCompressor(QStringLiteral("LZRW1KH : damaged block (%1)").arg(QLatin1String(what)));
}

} // namespace

uint16_t Lzrw1KHCompress(const uint8_t* Source, uint8_t* Dest, uint32_t N)
{
    if (N > Lzrw1KHBlockSize)
        throw ELzrw1KHCompressor(QStringLiteral("LZRW1KH : block of %1 bytes is larger than %2").arg(N).arg(Lzrw1KHBlockSize));
    Lzrw1KHHashTable.fill(-1);
    Dest[0] = Lzrw1KHFlagCompressed;
    uint32_t X = 0;
    uint32_t Y = 3;
    uint32_t Z = 1;
    uint32_t Bit = 0;
    uint16_t Command = 0;
    // Stops once the output outgrows the input. The last pass can start at Y == N and add a
    // control word and a run, reaching N + 6, within Lzrw1KHBufferSlack.
    while (X < N && Y <= N) {
        if (Bit > 15) {
            Dest[Z] = uint8_t(Command >> 8);
            Dest[Z + 1] = uint8_t(Command);
            Z = Y;
            Y += 2;
            Bit = 0;
        }
        uint32_t Size = 1;
        while (X + Size < N && Size < MaxRun && Source[X + Size] == Source[X])
            ++Size;
        if (Size >= MinRun) {
            // A run of 300 gives count 284, stored as 00 01 1C. Count never exceeds 4079, so the
            // first twelve bits stay zero, an offset no match can have.
            const uint32_t count = Size - MinRun;
            Dest[Y] = 0;
            Dest[Y + 1] = uint8_t(count >> 8);
            Dest[Y + 2] = uint8_t(count);
            Dest[Y + 3] = Source[X];
            Y += 4;
            X += Size;
            Command = uint16_t((Command << 1) + 1);
        } else {
            uint32_t P = 0;
            Size = Lzrw1KHFindMatch(Source, X, N, P);
            if (Size > 0) {
                // Twelve bits of offset, four of length: offset 100 and size 5 give 1602, bytes 06
                // 42.
                const uint32_t Key = ((X - P) << 4) + (Size - MinMatch);
                Dest[Y] = uint8_t(Key >> 8);
                Dest[Y + 1] = uint8_t(Key);
                Y += 2;
                X += Size;
                Command = uint16_t((Command << 1) + 1);
            } else {
                Dest[Y++] = Source[X++];
                Command = uint16_t(Command << 1);
            }
        }
        ++Bit;
    }
    // Left-aligns a partly filled word: after 5 items it shifts by 11, because the decoder tests
    // the top bit first.
    Command = uint16_t(Command << (16 - Bit));
    Dest[Z] = uint8_t(Command >> 8);
    Dest[Z + 1] = uint8_t(Command);
    if (Y > N) {
        if (N > 0)
            std::memcpy(Dest + 1, Source, N);
        Dest[0] = Lzrw1KHFlagCopied;
        return uint16_t(N + 1);
    }
    return uint16_t(Y);
}

uint32_t Lzrw1KHDecompress(const uint8_t* Source, uint8_t* Dest, uint32_t M, uint32_t DestCapacity)
{
    // An empty block is coded as its flag byte alone, so M is 1 here.
    if (M < 2)
        return 0;
    if (Source[0] == Lzrw1KHFlagCopied) {
        if (M - 1 > DestCapacity)
            Damaged("copied block too long");
        std::memcpy(Dest, Source + 1, M - 1);
        return M - 1;
    }
    if (M < 3)
        Damaged("no control word");
    uint32_t X = 3;
    uint32_t Y = 0;
    uint16_t Command = uint16_t((Source[1] << 8) | Source[2]);
    uint32_t Bit = 16;
    while (X < M) {
        if (Bit == 0) {
            if (X + 2 > M)
                Damaged("control word cut");
            Command = uint16_t((Source[X] << 8) | Source[X + 1]);
            X += 2;
            Bit = 16;
            if (X >= M)
                break;
        }
        if ((Command & 0x8000) == 0) {
            if (Y >= DestCapacity)
                Damaged("output too long");
            Dest[Y++] = Source[X++];
        } else {
            if (X + 2 > M)
                Damaged("copy item cut");
            const uint32_t Offset = (uint32_t(Source[X]) << 4) | (Source[X + 1] >> 4);
            if (Offset == 0) {
                if (X + 4 > M)
                    Damaged("run cut");
                const uint32_t Count = ((uint32_t(Source[X + 1]) << 8) | Source[X + 2]) + MinRun;
                // Y never passes DestCapacity, so this subtraction cannot wrap, whereas Y + Count
                // is not needed.
                if (Count > DestCapacity - Y)
                    Damaged("output too long");
                std::memset(Dest + Y, Source[X + 3], Count);
                X += 4;
                Y += Count;
            } else {
                const uint32_t Count = (Source[X + 1] & 15u) + MinMatch;
                if (Offset > Y)
                    Damaged("offset before the start");
                if (Count > DestCapacity - Y)
                    Damaged("output too long");
                // Byte by byte, because source and target may overlap: offset 2 and count 6 after
                // "ab" repeats the pair three times.
                for (uint32_t K = 0; K < Count; ++K)
                    Dest[Y + K] = Dest[Y - Offset + K];
                X += 2;
                Y += Count;
            }
        }
        Command = uint16_t(Command << 1);
        --Bit;
    }
    return Y;
}
