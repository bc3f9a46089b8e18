#pragma once

#include "windows/browse/BrowseHooks.h"

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTreeWidgetItem;
class TvhQuery;

namespace MenuReorder {
// The tag of a menu item (its "Tag" property); 0 when it has none.
int32_t Tag(const QAction* AItem);
void SetTag(QAction* AItem, int32_t ATag);
// The caption without the "&" of its accelerator ("&&" stays one "&").
QString StripHotkey(const QString& ACaption);
} // namespace MenuReorder

class TDefPopupMenuItemList;

// One item of a menu definition.
class TDefPopupMenuItem {
public:
    TDefPopupMenuItem();
    ~TDefPopupMenuItem();
    void ClearData();

    QString MenuItemName;
    QString MenuItemCaption;
    QKeySequence MenuItemSortCut;
    QAction* MenuItemAction = nullptr;
    QString MenuItemActionName;
    int32_t ID_POPUPMENUPOZ = -1;
    bool Visible = true;
    std::unique_ptr<TDefPopupMenuItemList> SubList;
    // The item's node in an editor's tree: checked means visible.
    QTreeWidgetItem* TV_Node = nullptr;
};

// The items of one menu level; owns them.
class TDefPopupMenuItemList {
public:
    int Count() const { return int(FItems.size()); }
    // Null for an index outside 0 .. Count - 1.
    TDefPopupMenuItem* GetPMItem(int AIndex) const;
    TDefPopupMenuItem* Add();
    void Clear() { FItems.clear(); }
    // Depth first: this level before the sub-lists of its entries; null when there is none.
    TDefPopupMenuItem* FindByName(const QString& AName) const;
    TDefPopupMenuItem* FindByCaption(const QString& ACaption) const;
    // Runs the step on every entry of the tree, parents before their sub-items.
    void ForEach(const std::function<void(TDefPopupMenuItem&)>& AStep) const;

private:
    std::vector<std::unique_ptr<TDefPopupMenuItem>> FItems;
};

struct TObGrupUzyt {
    QString NazwaGrupy;
    int32_t ID_GrupaUzyt = 0;
};

// The user groups a definition may be given to: every group but the administrators.
class TListaGrupUzyt {
public:
    void LoadGrupUzytFromDB();
    int Count() const { return int(FItems.size()); }
    const TObGrupUzyt* GetGrupUzyt(int AIndex) const;
    const TObGrupUzyt* GetGrupUzytByID(int32_t AID_GrupaUzyt) const;
    // Compared ignoring case.
    const TObGrupUzyt* GetGrupUzytByName(const QString& ANazwaGrupy) const;

private:
    std::vector<TObGrupUzyt> FItems;
};

// One menu definition of a window (POPUPMENU with its POPUPMENUPOZ rows) and the menus it applies to.
class TDefPopupMenuOb {
public:
    TDefPopupMenuOb();
    ~TDefPopupMenuOb();

    void ClearDataFromDB();
    void ClearTV_Nodes();
    void StoreDataFromTV_Nodes();
    // The definition of WindowID given to the current user's group; ID_POPUPMENU -1 when none.
    void FindIdByWindowIdAndUzytkownik();
    // The stored row of the item and of its sub-items: id and visibility.
    void ConnectWithDBData(TDefPopupMenuItem* ADefPopupMenuItem);
    void LoadFromDB(int32_t AID, bool AClearExist);
    void LoadFromPopupMenu(QMenu* APM_main, bool AClearExist);
    void ApplyDataFromListToPopupMenu();
    void ApplyDataFromListToMainMenuItem();
    void MakeNewGrupsPopupMenuUnvisibleWhenEmpty(QMenu* APM_main);
    void MakeNewGrupsMainMenuUnvisibleWhenEmpty(QMenu* AMMI_main);
    bool IsDisabledMIForUser(const QAction* AMI_Check, bool APopupMenu) const;
    void CloseFreeDBConnections();

    QString ObName;
    bool Flat = false;
    int32_t ID_POPUPMENU = -1;
    int32_t WindowID = 0;
    QMenu* PopupMenu = nullptr;
    QMenu* MMI_main = nullptr;
    TDefPopupMenuItemList ItemsList;

private:
    TvhQuery& Query(std::unique_ptr<TvhQuery>& AQuery, const QString& ASelect, const QString& AFrom,
                    const QString& AWhere);

    std::unique_ptr<TvhQuery> FQFindPMI;
    std::unique_ptr<TvhQuery> FQFindIdByWindIdAndUzyt;
    std::unique_ptr<TvhQuery> FQPopupMenuData;
    std::unique_ptr<TvhQuery> FQPopupMenuPozData;
};

// Applies a window's menu definition for the user's group to its popup menu and its "Okno" menu.
class TvhPopupMenuReorder : public IPopupMenuReorder {
public:
    using TOnEditPopupMenu = std::function<void(TvhPopupMenuReorder* Sender)>;

    // AWindow is the list whose "Edycja menu" and group items PrzygotujEdycjeMenu shows; may be null.
    explicit TvhPopupMenuReorder(TfRE_formaBazyProsta* AWindow = nullptr);
    ~TvhPopupMenuReorder() override;

    void SetMenus(QMenu* APM_main, QMenu* AMMI_main, int32_t AWindowID);
    void LoadMenusForUser();
    void ActualizeMenusForUser(bool ADisableFlat);
    void EditPopupMenu();
    bool IsDisabledMIForUser(const QAction* AMI_Check, bool APopupMenu) const;
    // True when a definition exists.
    bool CloseFreeDBConnections();

    void SetListaGrupUzyt(std::unique_ptr<TListaGrupUzyt> Value) { FListaGrupUzyt = std::move(Value); }
    void SetPopupMenuDef(std::unique_ptr<TDefPopupMenuOb> Value) { FPopupMenuDef = std::move(Value); }
    void SetPopupMenuInOldStyle(bool Value) { FPopupMenuInOldStyle = Value; }
    TListaGrupUzyt* ListaGrupUzyt() const { return FListaGrupUzyt.get(); }
    TDefPopupMenuOb* PopupMenuDef() const { return FPopupMenuDef.get(); }
    bool PopupMenuInOldStyle() const { return FPopupMenuInOldStyle; }
    bool WasSet() const { return FWasSet; }
    TOnEditPopupMenu OnEditPopupMenu;

    void PrzygotujEdycjeMenu() override;
    void UstawMenu(QMenu* APopupMenu, QMenu* AMenuOkno, int32_t AWindowId) override;
    void ZwolnijZapytania() override;

private:
    TfRE_formaBazyProsta* FWindow;
    std::unique_ptr<TDefPopupMenuOb> FPopupMenuDef;
    std::unique_ptr<TListaGrupUzyt> FListaGrupUzyt;
    bool FWasSet = false;
    bool FPopupMenuInOldStyle = false;
};

// Gives every list window that uses menu reordering a TvhPopupMenuReorder; "Edycja menu" runs its editor.
void InstallPopupMenuReorder();
