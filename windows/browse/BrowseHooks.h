#pragma once

#include <functional>

class QMenu;
class TfRE_formaBazyProsta;

// What a list window reaches of the subsystems above it: printing, user filters, print definitions, menu
// editing and the main window's menu bar. A hook left empty means the program has no such service: the
// action does nothing.
struct TBrowseHooks {
    // The print menu of the list ("Drukuj").
    std::function<void(TfRE_formaBazyProsta*)> Drukuj;
    // The filter menu or window ("Ustal filtr") and the user filter's switch ("Filtr aktywny").
    std::function<void(TfRE_formaBazyProsta*)> UstalFiltr;
    std::function<void(TfRE_formaBazyProsta*)> FiltrAktywny;
    // Defined prints and the definition of automatic form printing after add, edit and delete.
    std::function<void(TfRE_formaBazyProsta*)> DrukDef;
    std::function<void(TfRE_formaBazyProsta*)> DefineWydrDefF3F5F8;
    // Editing of the look of the popup menu.
    std::function<void(TfRE_formaBazyProsta*)> EdycjaMenu;
    // Puts the active list's "Okno" menu into the main window's menu bar; null takes it out.
    std::function<void(TfRE_formaBazyProsta*, QMenu* AMenuOkno)> ScalMenuOkna;
};

extern TBrowseHooks BrowseHooks;
