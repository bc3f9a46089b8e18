/*
 * Drives the manager's grid for the tests: it shows the grid first, then fetches it, and returns
 * false when there is none or no filter results.
 */
#include "windows/tests/CxGridFilterSupport.h"

#include "controls/grids/vhCxGrid.h"
#include "windows/grids/vhCxGridWindowMenager.h"

namespace wintest {

bool FiltrujTabeleZaawansowana(TvhCxGridWindowMenager& AManager, const QString& AColumn, const QString& AItem)
{
    AManager.ShowDBcxGridMain();
    TvhCxGrid* grid = AManager.DBcxGridMain();
    if (grid == nullptr)
        return false;
    grid->ChooseFilterItem(grid->FindColumn(AColumn), AItem);
    return grid->DBTableView->FilterActive();
}

} // namespace wintest
