/*
 * Derives a touch login that sets the forced-cursor flag Run checks.
 */
#include "system/session/ui/oLoginPanelSprzedaz.h"

TfLoginPanelSprzedaz::TfLoginPanelSprzedaz(TDMsystem& ADM, QWidget* AOwner) : TfLoginPanel(ADM, AOwner)
{
    setObjectName(QStringLiteral("fLoginPanelSprzedaz"));
    SetForceCursorEnabled(true);
}
