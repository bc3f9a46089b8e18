// libFuzzer entry: the bytes as a report definition, loaded, saved, loaded again and laid out. Anything
// but an error of the engine or a layout is a finding; so is a saved definition that does not load again.
#include "platform/reportengine/fuzz/RbDefinitionReplay.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "reportengine_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (RbReplay::LoadAndRender(bytes).Outcome == RbReplay::TOutcome::NotReloaded)
        std::abort();
    return 0;
}
