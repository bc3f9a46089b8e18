/*
 * Connects the list window to its stored settings. Loading first makes sure that the saver is one
 * that knows list properties, then lets the base class do the reading under a window id chosen by
 * the window's role. The two sort checks are used by TpropSaverFBP to decide whether a sort can be
 * read from or given to a grid.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/propSaverFBP.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>
#include <QEvent>
#include <QTableView>

bool TfRE_formaBazyProsta::event(QEvent* event)
{
    const bool handled = TfRE_formaPozycjaRozmiary::event(event);
    // With automatic saving on exit the manual save action has no use, so it is shown only while
    // that option is off.
    if (event->type() == WMRefreshGridLookType && zg_InterfaceProp) {
        FSaveWndOnExit = zg_InterfaceProp->AutoSaveOnExit;
        AW_SaveWnd->setVisible(!FSaveWndOnExit);
    }
    return handled;
}

void TfRE_formaBazyProsta::LoadWindowSettings()
{
    // The saver must be replaced before the base class loads, or the list's own properties would
    // not be among those read.
    if (qobject_cast<TpropSaverFBP*>(FPropSaver) == nullptr) {
        delete FPropSaver;
        FPropSaver = new TpropSaverFBP(this);
        FPropSaver->SavedClass = this;
    }
    // The dictionary and the search variant keep layouts of their own; rights and filters stay with the
    // rounded id.
    const int32_t id = WindowId();
    // With window id 1200, a search window loads 1202, a dictionary 1201 and a plain list 1200.
    // Search is tested first, so it wins when both apply.
    const int32_t offset = FTypOkna == toBrowseSearch ? 2 : FStanOkna == soSlownik ? 1 : 0;
    SetWindowId(id + offset);
    // Puts the plain id back on leaving the method, by whatever way.
    const TFinally restore([this, id] { SetWindowId(id); });
    TfRE_formaPozycjaRozmiary::LoadWindowSettings();
}

void TfRE_formaBazyProsta::SaveWindowSettings()
{
    // Must come before the base class saves, so that the advanced grid's data is ready to be
    // written.
    FCxGridWinMgr->StoreDataToSave();
    TfRE_formaPozycjaRozmiary::SaveWindowSettings();
}

void TfRE_formaBazyProsta::SetMaksymalizuj(bool Value)
{
    TfRE_formaPozycjaRozmiary::SetMaksymalizuj(Value);
    AW_ShowNaMaksa->setChecked(Value);
}

// Saving reads the order from a query, so the grid's data set must be a TvhQuery; a null grid
// gives false.
bool TfRE_formaBazyProsta::SaveDBGridSortPossible(const QTableView* ADBGrid)
{
    const TDataSet* dataSet = nullptr;
    if (const auto* grid = qobject_cast<const TKrDBGrid*>(ADBGrid))
        dataSet = grid->DataSet();
    else if (const auto* model = ADBGrid != nullptr ? qobject_cast<const TDataSetTableModel*>(ADBGrid->model()) : nullptr)
        dataSet = model->DataSet();
    return dynamic_cast<const TvhQuery*>(dataSet) != nullptr;
}

bool TfRE_formaBazyProsta::LoadDBGridSortPossible(const QTableView* ADBGrid)
{
    return qobject_cast<const TKrDBGrid*>(ADBGrid) != nullptr;
}
