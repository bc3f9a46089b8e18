#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// What the advanced grid reaches above the controls: the application's help. Filled by the program;
// empty, the help item does nothing.
struct TvhCxGridHooks {
    std::function<void(int32_t AHelpContext)> ShowHelp;
};

extern TvhCxGridHooks vhCxGridHooks;

// The help topic of the advanced grid.
inline constexpr int32_t cxGridHelpContext = 10027;

// The firm's choice of typed cells (true) or texts in exported workbooks; true without a configuration.
bool vhCxGridNativeExportFormat();
