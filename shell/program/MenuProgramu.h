#pragma once

#include "windows/menus/MdiSeriesFormControl.h"

#include <functional>

class QMenu;
class TfRE_MNU;

// A series of list windows of one kind, made by a function.
class TSeriaOkienProgramu : public TMdiSeriesFormControl {
public:
    TSeriaOkienProgramu(QAction* AMenuItem, QAction* AAction, std::function<TfRE_formaBazyProsta*()> AUtworz);

protected:
    TfRE_formaBazyProsta* UtworzOkno() override;

private:
    std::function<TfRE_formaBazyProsta*()> FUtworz;
};

// The program's own menu "&Narzędzia": the framework's windows that no menu of the main window holds. Each
// command is an action of the main window's action list (named "AN_...", the alerts' "AO_Alerts" by which the
// alert engine finds its toolbar button), so the icon bar may show it; list windows open in the MDI area as
// series of the window's menu commands.
void ZbudujMenuProgramu(TfRE_MNU& AOkno);
