// libFuzzer entry: the bytes as a font file, through the reader, the metrics, subsets and an embedding PDF.
// Damage must end in an error, never a crash.
#include "platform/pdf/fuzz/FontExercise.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        FontExercise::Run(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const Exception&) {
    }
    return 0;
}
