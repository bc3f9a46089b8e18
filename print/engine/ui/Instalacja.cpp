#include "print/engine/ui/Instalacja.h"

#include "print/engine/settings/PrintParam.h"
#include "print/engine/ui/PanelNaglowekZestawienia.h"
#include "print/engine/ui/PanelPrintParamPredef.h"
#include "print/engine/ui/PrintWindow.h"

namespace printengine_ui {

void Zainstaluj()
{
    InstallPrintWindow();
    PanelPrintParamHooks.Bool = &TPanelPrintBool::Create;
    PanelPrintParamHooks.Radio = &TPanelPrintRadio::Create;
    PanelPrintParamHooks.CheckList = &TPanelCheckList::Create;
    PanelPrintParamHooks.EditStr = &TPanelPrintEditStr::Create;
    PanelPrintParamHooks.EditInt = &TPanelPrintEditInt::Create;
    PanelPrintParamHooks.Combo = &TPanelPrintCombo::Create;
    PanelPrintParamHooks.Object = &TPanelPrintObject::Create;
    PanelPrintParamHooks.TextHTML = &TPanelPrintTextHTML::Create;
    PanelPrintParamHooks.PityPrzesun = &TPanelPrintPityPrzesun::Create;
    PanelPrintParamHooks.NaglowekZestawienia = &TPrintNaglowekZestawieniaAdvancePanel::Create;
}

} // namespace printengine_ui
