#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QWidget;
class TfRE_formaBazyProsta;

// The menu reordering of a list window per user group, made by the subsystem that keeps the definitions.
class IPopupMenuReorder {
public:
    virtual ~IPopupMenuReorder() = default;
    // Prepares the items that edit the look of the menu.
    virtual void PrzygotujEdycjeMenu() = 0;
    // Applies the definition of the window id to the popup menu and the "Okno" menu.
    virtual void UstawMenu(QMenu* APopupMenu, QMenu* AMenuOkno, int32_t AWindowId) = 0;
    // Lets go of the database queries while the window closes.
    virtual void ZwolnijZapytania() = 0;
};

// An object that follows a list window: told when its caption changes, when it is activated and when it goes.
class IWndControlObject {
public:
    virtual ~IWndControlObject() = default;
    virtual void ZmianaTytulu(QWidget* AWindow, const QString& ATytul) = 0;
    virtual void Zniszczenie(QWidget* AWindow) = 0;
    virtual void Aktywacja(QWidget*) {}
};

// What a list window reaches of the subsystems above it: printing, print definitions, menu
// editing and the main window's menu bar. A hook left empty means the program has no such service: the
// action does nothing.
struct TBrowseHooks {
    // Defined prints and the definition of automatic form printing after add, edit and delete.
    std::function<void(TfRE_formaBazyProsta*)> DrukDef;
    std::function<void(TfRE_formaBazyProsta*)> DefineWydrDefF3F5F8;
    // Editing of the look of the popup menu.
    std::function<void(TfRE_formaBazyProsta*)> EdycjaMenu;
    // Puts the active list's "Okno" menu into the main window's menu bar; null takes it out.
    std::function<void(TfRE_formaBazyProsta*, QMenu* AMenuOkno)> ScalMenuOkna;
    // Makes the menu reordering of a list that uses it; null: the list keeps its menus as designed.
    std::function<std::unique_ptr<IPopupMenuReorder>(TfRE_formaBazyProsta*)> UtworzMenuReorder;
};

extern TBrowseHooks BrowseHooks;
