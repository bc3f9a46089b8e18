// libFuzzer entry: any bytes given to the decoder either decode within the block or raise; whatever decodes
// codes back and decodes again to the same bytes.
#include "archive/compression/Lzrw1KH.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Lzrw1KHBlockSize + 1)
        return 0;
    std::vector<uint8_t> plain(Lzrw1KHBlockSize);
    uint32_t decoded = 0;
    try {
        decoded = Lzrw1KHDecompress(data, plain.data(), uint32_t(size), Lzrw1KHBlockSize);
    } catch (const ELzrw1KHCompressor&) {
        return 0;
    }
    if (decoded > Lzrw1KHBlockSize)
        std::abort();
    std::vector<uint8_t> coded(decoded + Lzrw1KHBufferSlack);
    const uint16_t length = Lzrw1KHCompress(plain.data(), coded.data(), decoded);
    if (length > decoded + 1)
        std::abort();
    std::vector<uint8_t> again(Lzrw1KHBlockSize);
    if (Lzrw1KHDecompress(coded.data(), again.data(), length, Lzrw1KHBlockSize) != decoded
        || std::memcmp(again.data(), plain.data(), decoded) != 0)
        std::abort();
    return 0;
}
