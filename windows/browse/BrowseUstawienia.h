#pragma once

#include <functional>

class QTableView;
class TfRE_formaBazyProsta;

// The settings of a list window: its settings saver, the window id they are kept under, what the grid
// manager adds to them and the interface setting of saving them on exit.
class TBrowseUstawienia {
public:
    explicit TBrowseUstawienia(TfRE_formaBazyProsta& AOkno);

    // Makes the list's saver once and reads the settings through AWczytaj under the window id + 2 for the
    // search variant, + 1 for a dictionary.
    void Wczytaj(const std::function<void()>& AWczytaj);
    // Lets the grid-window manager store its data, then writes the settings through AZapisz.
    void Zapisz(const std::function<void()>& AZapisz);
    // The interface setting of saving the layout on exit: "Zapisz wygląd okna" is offered without it.
    void OdswiezZapisPrzyWyjsciu();
    // Whether a grid's sort can be saved (its data set is a TvhQuery) and loaded (it is a TKrDBGrid).
    static bool SaveDBGridSortPossible(const QTableView* ADBGrid);
    static bool LoadDBGridSortPossible(const QTableView* ADBGrid);

private:
    TfRE_formaBazyProsta& FOkno;
};
