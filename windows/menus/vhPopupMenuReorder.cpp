/*
 * Arranges a list window's popup menu and its main-menu part by a definition stored in the
 * database for the window's id and the user's group. SetMenus, which works once, moves tagged
 * items into groups and takes the popup menu into a tree of entries; LoadMenusForUser then lays
 * the stored visibility over that tree, and ActualizeMenusForUser carries it back to both menus.
 * The popup menu is matched to the entries by object name, the main menu by caption. When the old
 * style applies, nothing is done beyond hiding empty groups.
 */
#include "windows/menus/vhPopupMenuReorder.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "database/vhQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidgetItem>

namespace MenuReorder {

// The tag is a dynamic property; an item that never got one reads as 0, which is outside all the
// ranges used here.
int32_t Tag(const QAction* AItem) { return AItem->property("Tag").toInt(); }

void SetTag(QAction* AItem, int32_t ATag) { AItem->setProperty("Tag", ATag); }

// Drops each "&" and keeps the character after it: "&Nowy" gives "Nowy", "A && B" gives "A & B",
// and a lone "&" at the end is lost.
QString StripHotkey(const QString& ACaption)
{
    QString text;
    for (qsizetype i = 0; i < ACaption.size(); ++i) {
        if (ACaption.at(i) == u'&' && ++i == ACaption.size())
            break;
        text += ACaption.at(i);
    }
    return text;
}

namespace {

// Items with this tag stay out of definitions: TakeItems adds no entry for them, ApplyVisibility
// passes over them with their sub-items, and Flatten leaves their submenu whole.
constexpr int32_t TagNeverDefined = 9;
constexpr int32_t TagHidden = 100;
constexpr int32_t FirstItemTag = 2;
constexpr int32_t FirstGroupTag = 12;
constexpr int32_t GroupCount = 7;

bool IsGroup(const QAction* AItem) { return Tag(AItem) >= FirstGroupTag && Tag(AItem) < FirstGroupTag + GroupCount; }

QList<QAction*> SubItems(const QAction* AItem)
{
    return AItem->menu() != nullptr ? AItem->menu()->actions() : QList<QAction*>();
}

// An item that merely opens a submenu may carry no name of its own; the submenu's name then stands
// for it.
QString ItemName(const QAction* AItem)
{
    if (AItem->objectName().isEmpty() && AItem->menu() != nullptr)
        return AItem->menu()->objectName();
    return AItem->objectName();
}

bool IsSeparator(const QAction* AItem) { return AItem->isSeparator() || AItem->text() == QStringLiteral("-"); }

// The group item's submenu, made when it has none.
QMenu* GroupMenu(QAction* AGroup, QMenu* AParent)
{
    if (AGroup->menu() == nullptr) {
        // setMenu does not take ownership, so the new submenu is made a child of the parent menu,
        // which frees it.
        auto* menu = new QMenu(AGroup->text(), AParent);
        AGroup->setMenu(menu);
    }
    return AGroup->menu();
}

// Looks at the top level alone and counts hidden sub-items as content. It never shows a group
// again, so whoever makes groups visible must do that before this call.
void HideEmptyGroups(QMenu* AMenu)
{
    for (QAction* item : AMenu->actions())
        if (IsGroup(item) && SubItems(item).isEmpty())
            item->setVisible(false);
}

// Items tagged 2 ... 8 move, in their order, under the group items tagged 12 ... 18; items tagged 100 hide,
// and so do groups that got no items, also when no definition is applied afterwards.
void GroupItems(QMenu* AMenu)
{
    for (int32_t i = 0; i < GroupCount; ++i) {
        QAction* group = nullptr;
        // The first item with the group's tag is taken as the group; for i = 0 that is tag 12,
        // which collects the items tagged 2.
        for (QAction* item : AMenu->actions())
            if (Tag(item) == FirstGroupTag + i) {
                group = item;
                break;
            }
        // Without its group item, the items stay where they are at the top level.
        if (group == nullptr)
            continue;
        QMenu* sub = GroupMenu(group, AMenu);
        const QList<QAction*> items = AMenu->actions();
        // Walking backwards and inserting at the front keeps the order: of A and B, B goes in
        // first and A before it, both ahead of what the submenu already held.
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            if (Tag(*it) != FirstItemTag + i)
                continue;
            AMenu->removeAction(*it);
            sub->insertAction(sub->actions().isEmpty() ? nullptr : sub->actions().front(), *it);
        }
    }
    for (QAction* item : AMenu->actions())
        if (Tag(item) == TagHidden)
            item->setVisible(false);
    HideEmptyGroups(AMenu);
}

// Every top item with sub-items hands them up, right after itself; the group items then hide.
void Flatten(QMenu* AMenu)
{
    // The list is taken before anything moves, so items handed up are not opened in turn: one
    // level is flattened.
    const QList<QAction*> items = AMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = items.at(i);
        if (Tag(item) == TagNeverDefined)
            continue;
        const QList<QAction*> subs = SubItems(item);
        if (subs.isEmpty())
            continue;
        // Earlier passes have added items, so the place is looked up afresh in the present list.
        const QList<QAction*> now = AMenu->actions();
        const qsizetype at = now.indexOf(item);
        // Inserting every sub-item before the same follower keeps their order: G, X with a and b
        // under G becomes G, a, b, X. A null follower appends at the end.
        QAction* before = at + 1 < now.size() ? now.at(at + 1) : nullptr;
        for (QAction* sub : subs) {
            item->menu()->removeAction(sub);
            AMenu->insertAction(before, sub);
        }
    }
    for (QAction* item : AMenu->actions())
        if (IsGroup(item))
            item->setVisible(false);
}

// A command hidden in one menu leaves a hidden stand-in at its place there, so the command itself (its buttons,
// its shortcut, the other menu) is untouched; the stand-in is the command's child and goes with it.
constexpr const char* StandInProperty = "MenuStandIn";

QAction* CommandOf(QAction* AItem)
{
    return AItem->property(StandInProperty).toBool() ? qobject_cast<QAction*>(AItem->parent()) : AItem;
}

void SetItemVisible(QMenu* AMenu, QAction* AItem, bool AVisible)
{
    QAction* command = CommandOf(AItem);
    if (AItem->menu() != nullptr) {
        AItem->setVisible(AVisible);
        return;
    }
    if (AItem == command && !AVisible) {
        auto* standIn = new QAction(command->text(), command);
        standIn->setObjectName(command->objectName());
        standIn->setProperty("Tag", command->property("Tag"));
        standIn->setProperty(StandInProperty, true);
        standIn->setVisible(false);
        AMenu->insertAction(command, standIn);
        AMenu->removeAction(command);
    } else if (AItem != command && AVisible) {
        AMenu->insertAction(AItem, command);
        delete AItem;
    }
}

// Copies a menu level and its submenus into entries. With AClearExist false, an item whose name is
// already in the list refreshes that entry instead of adding one; an item without a name matches
// nothing and gets a new entry.
void TakeItems(TDefPopupMenuItemList& AList, const QList<QAction*>& AItems, bool AClearExist)
{
    for (QAction* item : AItems) {
        TDefPopupMenuItem* entry = nullptr;
        if (!AClearExist)
            for (int i = 0; i < AList.Count() && entry == nullptr; ++i)
                if (!ItemName(item).isEmpty() && AList.GetPMItem(i)->MenuItemName == ItemName(item))
                    entry = AList.GetPMItem(i);
        if (entry != nullptr) {
            entry->MenuItemSortCut = CommandOf(item)->shortcut();
            if (item->menu() == nullptr && !item->objectName().isEmpty()) {
                entry->MenuItemAction = CommandOf(item);
                entry->MenuItemActionName = item->objectName();
            }
            entry->Visible = item->isVisible();
            TakeItems(*entry->SubList, SubItems(item), AClearExist);
            continue;
        }
        if (IsSeparator(item) || Tag(item) == TagNeverDefined)
            continue;
        entry = AList.Add();
        entry->MenuItemName = ItemName(item);
        entry->MenuItemCaption = MenuReorder::StripHotkey(item->text());
        entry->MenuItemSortCut = CommandOf(item)->shortcut();
        if (item->menu() == nullptr && !item->objectName().isEmpty()) {
            entry->MenuItemAction = CommandOf(item);
            entry->MenuItemActionName = item->objectName();
        }
        // No database row is known for the entry yet.
        entry->ID_POPUPMENUPOZ = -1;
        entry->Visible = item->isVisible();
        // The new entry's sub-list is empty, so there is nothing to match against and the search
        // is skipped.
        TakeItems(*entry->SubList, SubItems(item), true);
    }
}

// Items of the tree (without those tagged 9 and theirs) take the visibility of their entry; whether an item
// takes it is judged on its command.
void ApplyVisibility(QMenu* AMenu, const TDefPopupMenuItemList& AList, bool AByName)
{
    // The loop runs over a copy of the action list, so SetItemVisible may swap or delete items in
    // the menu meanwhile.
    for (QAction* item : AMenu->actions()) {
        if (Tag(item) == TagNeverDefined)
            continue;
        const QAction* command = CommandOf(item);
        const TDefPopupMenuItem* entry = nullptr;
        if (AByName)
            entry = AList.FindByName(ItemName(item));
        else if (!IsSeparator(item))
            entry = AList.FindByCaption(MenuReorder::StripHotkey(command->text()));
        // By name a disabled command still takes its entry's visibility while it is visible; by
        // caption it has to be enabled.
        const bool takes = AByName ? command->isEnabled() || command->isVisible() : command->isEnabled();
        if (item->menu() != nullptr)
            ApplyVisibility(item->menu(), AList, AByName);
        if (entry != nullptr && takes)
            SetItemVisible(AMenu, item, entry->Visible);
    }
}

// Turns a failed opening into an exception with the query's error text, so callers can go straight
// to reading rows.
void Open(TvhQuery& AQuery)
{
    if (!AQuery.vhOpen(QStringLiteral("-a-e")))
        throw Exception(AQuery.LastErrorStr());
}

} // namespace
} // namespace MenuReorder

using namespace MenuReorder;

// The sub-list exists from the start, so the recursive methods follow it without a null check.
TDefPopupMenuItem::TDefPopupMenuItem() : SubList(std::make_unique<TDefPopupMenuItemList>()) {}

TDefPopupMenuItem::~TDefPopupMenuItem() = default;

void TDefPopupMenuItem::ClearData()
{
    MenuItemName.clear();
    MenuItemCaption.clear();
    MenuItemSortCut = QKeySequence();
    MenuItemAction = nullptr;
    MenuItemActionName.clear();
    ID_POPUPMENUPOZ = -1;
    Visible = true;
    SubList->Clear();
    TV_Node = nullptr;
}

// An index outside the list gives null rather than an exception.
TDefPopupMenuItem* TDefPopupMenuItemList::GetPMItem(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FItems.at(size_t(AIndex)).get() : nullptr;
}

// The list owns the entry through a pointer, so the returned address stays good when more entries
// are added.
TDefPopupMenuItem* TDefPopupMenuItemList::Add()
{
    FItems.push_back(std::make_unique<TDefPopupMenuItem>());
    return FItems.back().get();
}

// Searches the whole level before going deeper, so with equal names an upper entry wins over a
// nested one. An empty name finds nothing, otherwise unnamed items would match unnamed entries.
TDefPopupMenuItem* TDefPopupMenuItemList::FindByName(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (const auto& item : FItems)
        if (item->MenuItemName == AName)
            return item.get();
    for (const auto& item : FItems)
        if (TDefPopupMenuItem* found = item->SubList->FindByName(AName))
            return found;
    return nullptr;
}

// Compares with the stored captions, which have their hotkey marks stripped, so the caller must
// strip its text first. Separators and empty captions find nothing.
TDefPopupMenuItem* TDefPopupMenuItemList::FindByCaption(const QString& ACaption) const
{
    if (ACaption.isEmpty() || ACaption == QStringLiteral("-"))
        return nullptr;
    for (const auto& item : FItems)
        if (item->MenuItemCaption == ACaption)
            return item.get();
    for (const auto& item : FItems)
        if (TDefPopupMenuItem* found = item->SubList->FindByCaption(ACaption))
            return found;
    return nullptr;
}

// Visits an entry before its sub-entries, through all levels.
void TDefPopupMenuItemList::ForEach(const std::function<void(TDefPopupMenuItem&)>& AStep) const
{
    for (const auto& item : FItems) {
        AStep(*item);
        item->SubList->ForEach(AStep);
    }
}

// Reads the groups in order of name. The old list is emptied first, so after a failed reading the
// list is empty, not outdated.
void TListaGrupUzyt::LoadGrupUzytFromDB()
{
    FItems.clear();
    TvhQuery query;
    query.SetDatabase(GlobalSystemDatabase);
    query.SetTransaction(GlobalSystemTransaction);
    query.SqlSet(QStringLiteral("ID_GRUPAUZYT, NAZWAGRUPY"), QStringLiteral("GRUPAUZYT"),
                 QStringLiteral("ID_GRUPAUZYT <> 1"), QString(), QString(), QStringLiteral("NAZWAGRUPY"));
    if (!query.vhOpen(QStringLiteral("-a-e")))
        throw Exception(query.LastErrorStr());
    for (; !query.Eof(); query.vhNext(QString()))
        FItems.push_back({query.FieldByName(QStringLiteral("NAZWAGRUPY"))->AsString(),
                          query.FieldByName(QStringLiteral("ID_GRUPAUZYT"))->AsInteger()});
}

// The result points into the list and goes stale when LoadGrupUzytFromDB runs again.
const TObGrupUzyt* TListaGrupUzyt::GetGrupUzyt(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? &FItems.at(size_t(AIndex)) : nullptr;
}

const TObGrupUzyt* TListaGrupUzyt::GetGrupUzytByID(int32_t AID_GrupaUzyt) const
{
    for (const TObGrupUzyt& group : FItems)
        if (group.ID_GrupaUzyt == AID_GrupaUzyt)
            return &group;
    return nullptr;
}

// Upper and lower case are treated alike, and the first match in the list wins.
const TObGrupUzyt* TListaGrupUzyt::GetGrupUzytByName(const QString& ANazwaGrupy) const
{
    for (const TObGrupUzyt& group : FItems)
        if (group.NazwaGrupy.compare(ANazwaGrupy, Qt::CaseInsensitive) == 0)
            return &group;
    return nullptr;
}

TDefPopupMenuOb::TDefPopupMenuOb() = default;

TDefPopupMenuOb::~TDefPopupMenuOb() = default;

// Makes the query object at its first use and reuses it afterwards, closing any earlier result
// before the new text is set. The reference is good until the passed pointer is reset.
TvhQuery& TDefPopupMenuOb::Query(std::unique_ptr<TvhQuery>& AQuery, const QString& ASelect, const QString& AFrom,
                                 const QString& AWhere)
{
    if (!AQuery)
        AQuery = std::make_unique<TvhQuery>();
    AQuery->vhClose(QStringLiteral("-a-e"));
    AQuery->SqlSet(ASelect, AFrom, AWhere);
    return *AQuery;
}

// Puts back the values that come from the database and keeps the entries with their names,
// captions and actions. ID_POPUPMENU is reset too, so a caller that still needs it must save it
// first.
void TDefPopupMenuOb::ClearDataFromDB()
{
    ObName.clear();
    Flat = false;
    ID_POPUPMENU = -1;
    ItemsList.ForEach([](TDefPopupMenuItem& AItem) {
        AItem.ID_POPUPMENUPOZ = -1;
        // Items that have no row in the next definition read therefore count as visible.
        AItem.Visible = true;
    });
}

// The entries hold bare pointers to tree nodes; once these are cleared, StoreDataFromTV_Nodes
// leaves the entries' visibility alone.
void TDefPopupMenuOb::ClearTV_Nodes()
{
    ItemsList.ForEach([](TDefPopupMenuItem& AItem) { AItem.TV_Node = nullptr; });
}

void TDefPopupMenuOb::StoreDataFromTV_Nodes()
{
    ItemsList.ForEach([](TDefPopupMenuItem& AItem) {
        // A partly checked node counts as hidden, because full checking alone gives true.
        if (AItem.TV_Node != nullptr)
            AItem.Visible = AItem.TV_Node->checkState(0) == Qt::Checked;
    });
}

// Leaves -1 when the user's group has no definition for this window; of several, the first row
// read is taken. Without a configuration, group 0 is asked for.
void TDefPopupMenuOb::FindIdByWindowIdAndUzytkownik()
{
    ID_POPUPMENU = -1;
    const int32_t grupa = Konfig != nullptr ? Konfig->AktGrupa() : 0;
    TvhQuery& query = Query(FQFindIdByWindIdAndUzyt, QStringLiteral("P.ID_POPUPMENU"),
                            QStringLiteral("POPUPMENU P join POPUPMENUUZYT PU on PU.ID_POPUPMENU = P.ID_POPUPMENU"),
                            QStringLiteral("P.WINDOWID = ") + QString::number(WindowID)
                                + QStringLiteral(" AND PU.ID_GRUPAUZYT = ") + QString::number(grupa));
    // The query is released when the method ends, also when Open throws.
    const TFinally free([this] { FQFindIdByWindIdAndUzyt.reset(); });
    Open(query);
    if (!query.Eof())
        ID_POPUPMENU = query.FieldByName(QStringLiteral("ID_POPUPMENU"))->AsInteger();
}

void TDefPopupMenuOb::ConnectWithDBData(TDefPopupMenuItem* ADefPopupMenuItem)
{
    TvhQuery& query = Query(FQFindPMI, QStringLiteral("ID_POPUPMENUPOZ, WIDOCZNY"), QStringLiteral("POPUPMENUPOZ"),
                            QStringLiteral("ID_POPUPMENU = :AID_POPUPMENU AND MENUITEMNAME = :AMENUITEMNAME"));
    query.ParamByName(QStringLiteral("AID_POPUPMENU")).SetAsInteger(ID_POPUPMENU);
    query.ParamByName(QStringLiteral("AMENUITEMNAME")).SetAsString(ADefPopupMenuItem->MenuItemName);
    Open(query);
    // An entry without a row keeps the id and visibility it had.
    if (!query.Eof()) {
        ADefPopupMenuItem->ID_POPUPMENUPOZ = query.FieldByName(QStringLiteral("ID_POPUPMENUPOZ"))->AsInteger();
        ADefPopupMenuItem->Visible = query.FieldByName(QStringLiteral("WIDOCZNY"))->AsInteger() == 1;
    }
    // The sub-entries use this same query object, so its result must be read and closed before the
    // recursion.
    query.vhClose(QStringLiteral("-a-e"));
    for (int i = 0; i < ADefPopupMenuItem->SubList->Count(); ++i)
        ConnectWithDBData(ADefPopupMenuItem->SubList->GetPMItem(i));
}

// Reads a definition's header and its rows. With AClearExist false the rows are laid over the
// present entries by name, at any depth; with true the list is rebuilt from the rows alone, as one
// level of entries without captions.
void TDefPopupMenuOb::LoadFromDB(int32_t AID, bool AClearExist)
{
    ID_POPUPMENU = AID;
    TvhQuery& data = Query(FQPopupMenuData, QStringLiteral("NAZWA, WINDOWID, PLASKIE"), QStringLiteral("POPUPMENU"),
                           QStringLiteral("ID_POPUPMENU = ") + QString::number(AID));
    Open(data);
    if (!data.Eof()) {
        ObName = data.FieldByName(QStringLiteral("NAZWA"))->AsString();
        Flat = data.FieldByName(QStringLiteral("PLASKIE"))->AsInteger() == 1;
    }
    data.vhClose(QStringLiteral("-a-e"));
    if (AClearExist)
        ItemsList.Clear();
    TvhQuery& rows = Query(FQPopupMenuPozData, QStringLiteral("ID_POPUPMENUPOZ, MENUITEMNAME, WIDOCZNY"),
                           QStringLiteral("POPUPMENUPOZ"), QStringLiteral("ID_POPUPMENU = :AID_POPUPMENU"));
    rows.ParamByName(QStringLiteral("AID_POPUPMENU")).SetAsInteger(AID);
    Open(rows);
    for (; !rows.Eof(); rows.vhNext(QString())) {
        const QString name = rows.FieldByName(QStringLiteral("MENUITEMNAME"))->AsString();
        TDefPopupMenuItem* entry = AClearExist ? nullptr : ItemsList.FindByName(name);
        // A row whose item is not among the entries still gets one, with just its name and no
        // action.
        if (entry == nullptr) {
            entry = ItemsList.Add();
            entry->MenuItemName = name;
        }
        entry->ID_POPUPMENUPOZ = rows.FieldByName(QStringLiteral("ID_POPUPMENUPOZ"))->AsInteger();
        entry->Visible = rows.FieldByName(QStringLiteral("WIDOCZNY"))->AsInteger() == 1;
    }
    rows.vhClose(QStringLiteral("-a-e"));
}

void TDefPopupMenuOb::LoadFromPopupMenu(QMenu* APM_main, bool AClearExist)
{
    // The menu is remembered because ApplyDataFromListToPopupMenu works on it later.
    PopupMenu = APM_main;
    if (AClearExist)
        ItemsList.Clear();
    TakeItems(ItemsList, APM_main->actions(), AClearExist);
}

void TDefPopupMenuOb::ApplyDataFromListToPopupMenu()
{
    if (PopupMenu == nullptr)
        return;
    // Visibility comes first: it may show a group item again, which Flatten or the hiding of empty
    // groups then has to hide.
    ApplyVisibility(PopupMenu, ItemsList, true);
    if (Flat)
        Flatten(PopupMenu);
    else
        MakeNewGrupsPopupMenuUnvisibleWhenEmpty(PopupMenu);
}

// Uses the same entries as the popup menu, but finds them by caption.
void TDefPopupMenuOb::ApplyDataFromListToMainMenuItem()
{
    if (MMI_main == nullptr)
        return;
    ApplyVisibility(MMI_main, ItemsList, false);
    if (Flat)
        Flatten(MMI_main);
    else
        MakeNewGrupsMainMenuUnvisibleWhenEmpty(MMI_main);
}

void TDefPopupMenuOb::MakeNewGrupsPopupMenuUnvisibleWhenEmpty(QMenu* APM_main) { HideEmptyGroups(APM_main); }

void TDefPopupMenuOb::MakeNewGrupsMainMenuUnvisibleWhenEmpty(QMenu* AMMI_main) { HideEmptyGroups(AMMI_main); }

bool TDefPopupMenuOb::IsDisabledMIForUser(const QAction* AMI_Check, bool APopupMenu) const
{
    const TDefPopupMenuItem* entry = APopupMenu
        ? ItemsList.FindByName(ItemName(AMI_Check))
        : ItemsList.FindByCaption(MenuReorder::StripHotkey(AMI_Check->text()));
    return entry != nullptr && entry->Visible;
}

// Frees the query objects; Query makes each one again when it is next needed.
void TDefPopupMenuOb::CloseFreeDBConnections()
{
    FQFindPMI.reset();
    FQFindIdByWindIdAndUzyt.reset();
    FQPopupMenuData.reset();
    FQPopupMenuPozData.reset();
}

TvhPopupMenuReorder::TvhPopupMenuReorder(TfRE_formaBazyProsta* AWindow)
    : FWindow(AWindow), FListaGrupUzyt(std::make_unique<TListaGrupUzyt>())
{
    if (GlobalSystemDatabase != nullptr)
        FListaGrupUzyt->LoadGrupUzytFromDB();
    // A provisional value: SetMenus gives up the old style when it finds a definition for the
    // user's group. An administrator does not start in the old style.
    FPopupMenuInOldStyle = Konfig != nullptr && Konfig->PopupMenuInOldStyle() && !Konfig->AktUserAdmin();
}

TvhPopupMenuReorder::~TvhPopupMenuReorder() = default;

// Takes effect once; later calls return at once, so the items are not grouped and read a second
// time.
void TvhPopupMenuReorder::SetMenus(QMenu* APM_main, QMenu* AMMI_main, int32_t AWindowID)
{
    if (FWasSet)
        return;
    if (!FPopupMenuDef) {
        FPopupMenuDef = std::make_unique<TDefPopupMenuOb>();
        FPopupMenuDef->WindowID = AWindowID;
    }
    if (FPopupMenuInOldStyle) {
        FPopupMenuDef->FindIdByWindowIdAndUzytkownik();
        // The lookup leaves -1 when there is no definition, which keeps the old style; a found id
        // such as 25 ends it.
        FPopupMenuInOldStyle = FPopupMenuDef->ID_POPUPMENU <= 0;
    }
    if (APM_main != nullptr) {
        if (FPopupMenuInOldStyle) {
            HideEmptyGroups(APM_main);
        } else {
            // Grouping comes before the reading, so that the entries mirror the grouped tree.
            GroupItems(APM_main);
            FPopupMenuDef->LoadFromPopupMenu(APM_main, true);
        }
    }
    // The main-menu part adds no entries of its own; the definition reaches it through the
    // captions taken from the popup menu.
    if (AMMI_main != nullptr) {
        if (FPopupMenuInOldStyle)
            HideEmptyGroups(AMMI_main);
        else
            GroupItems(AMMI_main);
        FPopupMenuDef->MMI_main = AMMI_main;
    }
    // Must be set before the next call, which does nothing while it is false.
    FWasSet = true;
    LoadMenusForUser();
}

// Looks up the definition for the current group, lays it over the entries and applies it. Without
// one, the menus stay as SetMenus grouped them.
void TvhPopupMenuReorder::LoadMenusForUser()
{
    if (!FWasSet || FPopupMenuInOldStyle)
        return;
    TDefPopupMenuOb& def = *FPopupMenuDef;
    const TFinally close([&def] { def.CloseFreeDBConnections(); });
    def.FindIdByWindowIdAndUzytkownik();
    if (def.ID_POPUPMENU > 0) {
        // ClearDataFromDB resets the id to -1, so it is kept aside and put back.
        const int32_t id = def.ID_POPUPMENU;
        def.ClearDataFromDB();
        def.ID_POPUPMENU = id;
        // Merging instead of clearing keeps the captions, which the main menu is matched by.
        def.LoadFromDB(id, false);
        ActualizeMenusForUser(false);
    }
}

// Applies the entries to both menus; ADisableFlat keeps the groups for this one pass and leaves
// the definition's own setting as it was.
void TvhPopupMenuReorder::ActualizeMenusForUser(bool ADisableFlat)
{
    if (!FWasSet || FPopupMenuInOldStyle)
        return;
    TDefPopupMenuOb& def = *FPopupMenuDef;
    const bool flat = def.Flat;
    if (ADisableFlat)
        def.Flat = false;
    // With no definition the entries are read again from the popup menu, so applying them keeps
    // its present visibility instead of an earlier one.
    if (def.ID_POPUPMENU == -1 && def.PopupMenu != nullptr)
        def.LoadFromPopupMenu(def.PopupMenu, true);
    def.ApplyDataFromListToPopupMenu();
    def.ApplyDataFromListToMainMenuItem();
    def.Flat = flat;
}

void TvhPopupMenuReorder::EditPopupMenu()
{
    if (OnEditPopupMenu)
        OnEditPopupMenu(this);
}

bool TvhPopupMenuReorder::IsDisabledMIForUser(const QAction* AMI_Check, bool APopupMenu) const
{
    return FPopupMenuDef && FPopupMenuDef->IsDisabledMIForUser(AMI_Check, APopupMenu);
}

// Returns false as long as SetMenus has not made a definition object.
bool TvhPopupMenuReorder::CloseFreeDBConnections()
{
    if (!FPopupMenuDef)
        return false;
    FPopupMenuDef->CloseFreeDBConnections();
    return true;
}

void TvhPopupMenuReorder::PrzygotujEdycjeMenu()
{
    if (FWindow == nullptr)
        return;
    // The menu-editing command appears for an administrator, and only when a handler is there to
    // carry it out.
    if (OnEditPopupMenu && Konfig != nullptr && Konfig->AktUserAdmin()) {
        QAction* edycja = FWindow->AW_EdycjaMenu;
        edycja->setVisible(true);
        edycja->setEnabled(true);
        // The command may sit in several menus and in other widgets; in each menu the separator
        // directly above it is shown along with it.
        for (QObject* owner : edycja->associatedObjects()) {
            auto* menu = qobject_cast<QMenu*>(owner);
            if (menu == nullptr)
                continue;
            const QList<QAction*> items = menu->actions();
            const qsizetype at = items.indexOf(edycja);
            // Position 0 has nothing above it, and -1 would mean the command is not in this menu.
            if (at > 0 && items.at(at - 1)->isSeparator())
                items.at(at - 1)->setVisible(true);
        }
    }
    // Shows the groups tagged 12 to 14 in both menus, for users of all kinds. When SetMenus runs
    // afterwards, it hides those that are still empty.
    for (QMenu* menu : {FWindow->PM_main(), FWindow->MM_Okno()})
        for (QAction* item : menu->actions())
            if (Tag(item) >= FirstGroupTag && Tag(item) <= FirstGroupTag + 2) {
                item->setVisible(true);
                item->setEnabled(true);
            }
}

void TvhPopupMenuReorder::UstawMenu(QMenu* APopupMenu, QMenu* AMenuOkno, int32_t AWindowId)
{
    SetMenus(APopupMenu, AMenuOkno, AWindowId);
}

void TvhPopupMenuReorder::ZwolnijZapytania() { CloseFreeDBConnections(); }

// Registers the two hooks through which list windows get their menu object and start the menu
// editing; windows made before this call do not get one through it.
void InstallPopupMenuReorder()
{
    BrowseHooks.UtworzMenuReorder = [](TfRE_formaBazyProsta* AWindow) -> std::unique_ptr<IPopupMenuReorder> {
        return std::make_unique<TvhPopupMenuReorder>(AWindow);
    };
    BrowseHooks.EdycjaMenu = [](TfRE_formaBazyProsta* AWindow) {
        // A window without a menu object, or with one of another class, gives null here and the
        // command does nothing.
        if (auto* reorder = dynamic_cast<TvhPopupMenuReorder*>(AWindow->PopupMenuReorder()))
            reorder->EditPopupMenu();
    };
}
