#pragma once

#include <QString>

class TvhCxGridWindowMenager;

namespace wintest {

// Shows the manager's advanced grid and sets the filter box of its column to the item; true when the
// grid then filters. Kept apart: the advanced grid's names clash with the list window's.
bool FiltrujTabeleZaawansowana(TvhCxGridWindowMenager& AManager, const QString& AColumn, const QString& AItem);

} // namespace wintest
