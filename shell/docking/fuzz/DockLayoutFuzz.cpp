// libFuzzer entry: the bytes as a window set's layout stream, read into a dock site inside a main window, or as a
// file of window sets carrying such layouts. A damaged layout or file must end in the reader's error with the tree
// as it was; a taken one must leave every widget the site does not hold where it was and read back to itself. Anything else, a crash or a hang is a finding.
#include "shell/tests/DockLayoutReplay.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "docklayout_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DockLayoutReplay::TResult result = DockLayoutReplay::ReplayAndCheck(bytes);
    if (result.Outcome == DockLayoutReplay::TOutcome::Broken) {
        std::fprintf(stderr, "%s\n", qPrintable(result.Error));
        std::abort();
    }
    return 0;
}
