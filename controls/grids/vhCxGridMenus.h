#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

// One copy of the advanced grid's action items: the root "Akcje dla zaawansowanej tabeli" with its 21
// items and sub-menus. The grid keeps three copies (popup menu, main menu, a button's menu) and keeps
// their check marks in step.
class TvhCxGridPopupMenus {
public:
    TvhCxGridPopupMenus();
    ~TvhCxGridPopupMenus();
    TvhCxGridPopupMenus(const TvhCxGridPopupMenus&) = delete;
    TvhCxGridPopupMenus& operator=(const TvhCxGridPopupMenus&) = delete;

    // false: the root goes to the end of the menu; true: the eight items under the root move there.
    void ApplyToMenu(QMenu* APopupMenu, bool ANoMainItem);
    void ApplyToMainMenu(QMenu* ARootMenuItem, bool ANoMainItem);

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    // The 22 items in declaration order.
    std::vector<QAction*> Items() const;
    // The eight items directly under the root, in their order.
    std::vector<QAction*> MainItems() const;

    QMenu* View;
    QAction* ContractRows;
    QAction* ExpandRows;
    QAction* GroupByBoxVisible;
    QMenu* Footers;
    QAction* MainFooter;
    QAction* GroupFootersAlways;
    QAction* GroupFootersAfterExpand;
    QAction* AutoWidthColumns;
    QMenu* Layout;
    QAction* LayoutStandard;
    QAction* LayoutFlat;
    QAction* LayoutUltrFlat;
    QAction* LayoutOffice11;
    QAction* LayoutNativStyle;
    QMenu* ExportToFile;
    QAction* ExportToFileHTML;
    QAction* ExportToFileXML;
    QAction* ExportToFileTxt;
    QAction* ExportToFileExcelXP2003;
    QAction* ExportToFileExcel2007;
    QAction* HelpDescription;

private:
    QMenu* NewMenu(const QString& caption, QMenu* parent);
    QAction* NewItem(const QString& caption, QMenu* parent, bool checkable = false);

    bool FVisible = true;
    std::vector<std::unique_ptr<QMenu>> FMenus;
    std::vector<std::unique_ptr<QAction>> FActions;
};
