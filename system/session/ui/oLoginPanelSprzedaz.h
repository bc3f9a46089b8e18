#pragma once

#include "system/session/ui/oLoginPanel.h"

// "Logowanie" of the sales panel: the touch-panel login whose pointer is always forced on, since the
// sales panel is worked with a mouse as well as by touch.
class TfLoginPanelSprzedaz : public TfLoginPanel {
    Q_OBJECT

public:
    explicit TfLoginPanelSprzedaz(TDMsystem& ADM, QWidget* AOwner = nullptr);
};
