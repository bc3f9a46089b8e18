/*
 * Builds the grid's popup menu and lends it, whole or item by item, to other menus. The
 * constructor creates everything through NewMenu and NewItem, which keep ownership in FMenus and
 * FActions, while the named members are plain pointers into them. ApplyToMenu attaches the actions
 * to a foreign menu without handing them over, so the destructor has to detach them again.
 */
#include "controls/grids/vhCxGridMenus.h"

#include "foundation/toolbox/GlobalSystem.h"

#include <QAction>
#include <QMenu>

// Items appear in the order of creation, and each submenu must exist before its own items are
// made.
TvhCxGridPopupMenus::TvhCxGridPopupMenus()
{
    View = NewMenu(QStringLiteral("Akcje dla zaawansowanej tabeli"), nullptr);
    ContractRows = NewItem(QStringLiteral("Zwiń"), View);
    ExpandRows = NewItem(QStringLiteral("Rozwiń"), View);
    GroupByBoxVisible = NewItem(QStringLiteral("Pole grupownia"), View, true);
    Footers = NewMenu(QStringLiteral("Paski podsumowań"), View);
    MainFooter = NewItem(QStringLiteral("Podsumowanie ogólne"), Footers, true);
    GroupFootersAlways = NewItem(QStringLiteral("Podsumowanie grup zawsze widoczne"), Footers, true);
    GroupFootersAfterExpand = NewItem(QStringLiteral("Podsumowanie grup po rozwinięciu"), Footers, true);
    AutoWidthColumns = NewItem(QStringLiteral("Auto szerokość kolumn"), View, true);
    Layout = NewMenu(QStringLiteral("Wygląd"), View);
    LayoutStandard = NewItem(QStringLiteral("Systemowy"), Layout, true);
    LayoutFlat = NewItem(QStringLiteral("Płaski"), Layout, true);
    LayoutUltrFlat = NewItem(QStringLiteral("Ultra płaski"), Layout, true);
    LayoutOffice11 = NewItem(QStringLiteral("Office 2011"), Layout, true);
    LayoutNativStyle = NewItem(QStringLiteral("Standardowy"), Layout, true);
    ExportToFile = NewMenu(QStringLiteral("Export"), View);
    ExportToFileHTML = NewItem(QStringLiteral("Plik HTML"), ExportToFile);
    ExportToFileXML = NewItem(QStringLiteral("Plik XML"), ExportToFile);
    ExportToFileTxt = NewItem(QStringLiteral("Plik tekstowy"), ExportToFile);
    ExportToFileExcelXP2003 = NewItem(QStringLiteral("Excel XP,2003"), ExportToFile);
    ExportToFileExcel2007 = NewItem(QStringLiteral("Excel 2007"), ExportToFile);
    HelpDescription = NewItem(QStringLiteral("Pomoc - jak używać tabeli"), View);
}

TvhCxGridPopupMenus::~TvhCxGridPopupMenus()
{
    // Items moved into foreign menus are taken out of them before they go.
    for (QAction* item : Items())
        for (QObject* menu : item->associatedObjects())
            if (auto* owner = qobject_cast<QMenu*>(menu))
                owner->removeAction(item);
    // The actions go first, while the menus that NewItem put them in still exist.
    FActions.clear();
    FMenus.clear();
}

// Adding to the parent does not pass ownership; FMenus holds the menu until the destructor. A null
// parent makes the root menu.
QMenu* TvhCxGridPopupMenus::NewMenu(const QString& caption, QMenu* parent)
{
    auto menu = std::make_unique<QMenu>(caption);
    menu->setObjectName(Global::NextUniqueName());
    if (parent != nullptr)
        parent->addMenu(menu.get());
    FMenus.push_back(std::move(menu));
    return FMenus.back().get();
}

// The parent must not be null here, and it does not own the action either.
QAction* TvhCxGridPopupMenus::NewItem(const QString& caption, QMenu* parent, bool checkable)
{
    auto item = std::make_unique<QAction>(caption);
    item->setObjectName(Global::NextUniqueName());
    item->setCheckable(checkable);
    parent->addAction(item.get());
    FActions.push_back(std::move(item));
    return FActions.back().get();
}

// Submenus are listed by their menu actions. The destructor and SetVisible both work from this
// list, so a new item has to be added here or they will miss it.
std::vector<QAction*> TvhCxGridPopupMenus::Items() const
{
    return {View->menuAction(),
            ContractRows,
            ExpandRows,
            GroupByBoxVisible,
            Footers->menuAction(),
            MainFooter,
            GroupFootersAlways,
            GroupFootersAfterExpand,
            AutoWidthColumns,
            Layout->menuAction(),
            LayoutStandard,
            LayoutFlat,
            LayoutUltrFlat,
            LayoutOffice11,
            LayoutNativStyle,
            ExportToFile->menuAction(),
            ExportToFileHTML,
            ExportToFileXML,
            ExportToFileTxt,
            ExportToFileExcelXP2003,
            ExportToFileExcel2007,
            HelpDescription};
}

// The direct children of View, in menu order; the items of the submenus travel along with their
// menus.
std::vector<QAction*> TvhCxGridPopupMenus::MainItems() const
{
    return {ContractRows,     ExpandRows,          GroupByBoxVisible,          Footers->menuAction(),
            AutoWidthColumns, Layout->menuAction(), ExportToFile->menuAction(), HelpDescription};
}

// Either hangs the whole menu in as one submenu, or moves its main items straight into the target.
void TvhCxGridPopupMenus::ApplyToMenu(QMenu* APopupMenu, bool ANoMainItem)
{
    if (!ANoMainItem) {
        APopupMenu->addAction(View->menuAction());
        return;
    }
    for (QAction* item : MainItems()) {
        // An action can sit in several menus at once, so it is taken out of View to be moved and
        // not shown twice.
        View->removeAction(item);
        APopupMenu->addAction(item);
    }
}

void TvhCxGridPopupMenus::ApplyToMainMenu(QMenu* ARootMenuItem, bool ANoMainItem)
{
    ApplyToMenu(ARootMenuItem, ANoMainItem);
}

void TvhCxGridPopupMenus::SetVisible(bool value)
{
    FVisible = value;
    // Covers the items in submenus and those already moved to other menus, since visibility
    // belongs to the action itself.
    for (QAction* item : Items())
        item->setVisible(value);
}
