/*
 * Plugs dialogs and panel factories into the function hooks of the tables' logic, which can then
 * open windows through plain calls without naming a widget class.
 */
#include "print/tables/ui/Instalacja.h"

#include "print/tables/PrintParamTable.h"
#include "print/tables/RE_Wydruk.h"
#include "print/tables/ui/PanelPrintTable.h"
#include "print/tables/ui/WynikiZliczaniaDruk.h"
#include "print/tables/ui/fRE_Wydruk.h"
#include "windows/browse/fRE_Zlicz.h"

namespace printtables_ui {

void Zainstaluj()
{
    // The dialog is a temporary that dies with this statement; just ShowModal's result gets out.
    RE_WydrukHooks.Pokaz = [](QWidget* AOwner, TRE_Wydruk& wydruk) { return TfRE_Wydruk(AOwner, wydruk).ShowModal(); };
    RE_WydrukHooks.PokazTab = [](QWidget* AOwner, TRE_WydrukTab& wydruk) { return TfRE_WydrukTab(AOwner, wydruk).ShowModal(); };
    PrintParamTableSetPanel = &TPanelPrintTableSet::Create;
    PrintParamTablePanel = &TPanelPrintTable::Create;
    ZliczHooks::DrukujWyniki = &DrukujWynikiZliczania;
}

} // namespace printtables_ui
