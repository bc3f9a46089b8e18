#pragma once

#include "windows/main/fRE_MNU.h"

namespace wintest {

// A program's main window with nothing of its own to prepare.
class TGlowneOkno : public TfRE_MNU {
public:
    void PrzygotujProgram() override {}
    void TworzKonfiguracje() override {}
};

} // namespace wintest
