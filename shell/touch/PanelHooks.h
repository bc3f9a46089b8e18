#pragma once

#include <cstdint>
#include <functional>

// What the touch panels need of the configuration: the current workstation and the firm parameter that
// names the keypad's function key. The system's windows fill the hooks at start; an empty hook means no
// workstation (the panel settings are not read) and no function key.
struct TPanelHooks {
    // ID_STANOW of the current workstation.
    std::function<int32_t()> AktStanowiskoId;
    // Firm parameter 2116: 2..12 for F2..F12, 0 for no function button, anything else F1.
    std::function<int32_t()> PanelKlawiszFunkcyjny;
};

extern TPanelHooks PanelHooks;
