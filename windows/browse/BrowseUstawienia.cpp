/*
 * Keeps a list window's settings apart for each way the window is used, by shifting its window id
 * while the caller's reading function runs. The window's own saver is put in place before the
 * first read. Writing runs the other way: the grid manager hands over its data, then the caller's
 * function stores everything.
 */
#include "windows/browse/BrowseUstawienia.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/browse/propSaverFBP.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>
#include <QTableView>

TBrowseUstawienia::TBrowseUstawienia(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

void TBrowseUstawienia::Wczytaj(const std::function<void()>& AWczytaj)
{
    // A later call finds the right saver and keeps it; any other saver, or none, is replaced.
    if (qobject_cast<TpropSaverFBP*>(FOkno.FPropSaver) == nullptr) {
        delete FOkno.FPropSaver;
        FOkno.FPropSaver = new TpropSaverFBP(&FOkno);
        FOkno.FPropSaver->SavedClass = &FOkno;
    }
    // The dictionary and the search variant keep layouts of their own; rights and filters stay with the
    // rounded id.
    const int32_t id = FOkno.WindowId();
    // The search variant wins over the dictionary state: id 100 reads as 102 in a search, 101 in a
    // dictionary, 100 otherwise.
    const int32_t offset = FOkno.TypOkna() == toBrowseSearch ? 2 : FOkno.StanOkna() == soSlownik ? 1 : 0;
    FOkno.SetWindowId(id + offset);
    // Puts the plain id back even when AWczytaj throws.
    const TFinally restore([this, id] { FOkno.SetWindowId(id); });
    AWczytaj();
}

void TBrowseUstawienia::Zapisz(const std::function<void()>& AZapisz)
{
    FOkno.CxGridWinMgr()->StoreDataToSave();
    AZapisz();
}

void TBrowseUstawienia::OdswiezZapisPrzyWyjsciu()
{
    // Without interface settings both the flag and the action stay as they are.
    if (!zg_InterfaceProp)
        return;
    FOkno.FSaveWndOnExit = zg_InterfaceProp->AutoSaveOnExit;
    FOkno.AW_SaveWnd->setVisible(!FOkno.FSaveWndOnExit);
}

bool TBrowseUstawienia::SaveDBGridSortPossible(const QTableView* ADBGrid)
{
    // Stays null for a null grid or a foreign model, and the cast below then answers false.
    const TDataSet* dataSet = nullptr;
    if (const auto* grid = qobject_cast<const TKrDBGrid*>(ADBGrid))
        dataSet = grid->DataSet();
    else if (const auto* model = ADBGrid != nullptr ? qobject_cast<const TDataSetTableModel*>(ADBGrid->model()) : nullptr)
        dataSet = model->DataSet();
    return dynamic_cast<const TvhQuery*>(dataSet) != nullptr;
}

bool TBrowseUstawienia::LoadDBGridSortPossible(const QTableView* ADBGrid)
{
    return qobject_cast<const TKrDBGrid*>(ADBGrid) != nullptr;
}
