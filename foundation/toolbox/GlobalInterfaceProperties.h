#pragma once

#include "foundation/system/uGlobalInterface.h"

#include <memory>

// The program's look settings: colours and fonts of grids, edits, the advanced grid, charts and alerts.
class TInterfaceProperties : public ITInterfaceProperties {
public:
    // The settings with the framework's defaults.
    static std::unique_ptr<TInterfaceProperties> CreateDefault();

    // The six advanced-grid colours from colour set 1, 2 or 3; any other number gives the default set.
    void LoadvhCxGridSet(int setNumber);

private:
    TInterfaceProperties() = default;
};

// The look settings of the program, created at start-up and freed with the application object.
extern std::unique_ptr<TInterfaceProperties> zg_InterfaceProp;
