#pragma once

#include "controls/grids/vhCxGridPropSaverParams.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TKrDBGrid;
class TvhCxGrid;
class TvhMenuFlatButton;
class TvhMenuPanel;
class TvhQuery;
class TvhSpaceBar;

// One simple/advanced grid pair of a window with several of them; owned by the simple grid.
class TvhCxGridWindowMenagerGroup : public QObject {
    Q_OBJECT

public:
    TvhCxGridWindowMenagerGroup(TKrDBGrid* AKrDbGrid, TvhCxGrid* ADBcxGridMain, TvhQuery* AQueryMain);

    TKrDBGrid* KrDbGrid;
    TvhCxGrid* DBcxGridMain;
    TvhQuery* QueryMain;
};

// The registered pairs, in the order added; the groups belong to their simple grids.
class TvhCxGridWindowMenagerGroupList {
public:
    TvhCxGridWindowMenagerGroup* AddItem(TKrDBGrid* AKrDbGrid, TvhCxGrid* ADBcxGridMain, TvhQuery* AQueryMain);
    TvhCxGridWindowMenagerGroup* GetByKrDbGrid(const TKrDBGrid* AKrDbGrid) const;
    TvhCxGridWindowMenagerGroup* GetByDBcxGridMain(const TvhCxGrid* ADBcxGridMain) const;
    TvhCxGridWindowMenagerGroup* GetByQueryMain(const TvhQuery* AQueryMain) const;
    TvhCxGridWindowMenagerGroup* GetCxGridWindowMenagerGroup(int AIndex) const;
    int Count() const { return int(FcxGWMGList.size()); }

private:
    std::vector<QPointer<TvhCxGridWindowMenagerGroup>> FcxGWMGList;
};

// Switches one list window between its simple grid and the advanced grid over the same data source: the
// switching action and its menu items, a small button panel with the advanced grid's actions, the
// advanced grid made on first use, and the column layout of both grids kept in step.
class TvhCxGridWindowMenager {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TEnableEvent = std::function<void(QObject* Sender, bool& AEnable)>;

    // The right that allows the advanced grid.
    static constexpr int32_t RightWindowId = 62340;

    TvhCxGridWindowMenager();
    virtual ~TvhCxGridWindowMenager();
    TvhCxGridWindowMenager(const TvhCxGridWindowMenager&) = delete;
    TvhCxGridWindowMenager& operator=(const TvhCxGridWindowMenager&) = delete;

    void SetObjects(QWidget* AMainForm, QWidget* AParentOfGrid, TKrDBGrid* AKrDbGrid, TvhQuery* AQueryMain,
                    QWidget* AActionList, TvhMenuPanel* AButtonPanel, QMenu* APM_main, QMenu* AMainMenuItem,
                    QMenu* APM_DodInfo);

    virtual bool DBcxGridMainEnable();
    bool IsDBcxGridMain();
    bool IsDBcxGridMainAndFiltering();
    bool IsSearchOnDBcxGridMain();
    void RefreshDBcxGrid();
    void MakeShowDBcxGridMainOnActivate();
    QString GetDBcxGridMainPropSaverParams() const;
    void StoreDataToSave();

    void ShowDBcxGridMain();
    void ShowKrDbGrid();

    TKrDBGrid* KrDbGrid() const { return FKrDbGrid; }
    TvhCxGrid* DBcxGridMain() const { return FDBcxGridMain; }
    TvhQuery* QueryMain() const { return FQueryMain; }
    bool ShowDBcxGridMainOnActivate() const { return FShowDBcxGridMainOnActivate; }
    void SetShowDBcxGridMainOnActivate(bool value) { FShowDBcxGridMainOnActivate = value; }
    bool EnableMulticxGrid() const { return FEnableMulticxGrid; }
    void SetEnableMulticxGrid(bool value) { FEnableMulticxGrid = value; }
    void SetOnSetActualDBcxGridAndKrDBGrid(TNotifyEvent value) { FOnSetActualDBcxGridAndKrDBGrid = std::move(value); }
    TvhCxGridPropSaverParams& DBcxGridMainPropSaverParams() { return FDBcxGridMainPropSaverParams; }

    QAction* AW_ShowKrGridxcGrid() const { return FAW_ShowKrGridxcGrid; }
    QAction* AW_cxShowGridProps() const { return FAW_cxShowGridProps; }
    QAction* AW_cxGridContract() const { return FAW_cxGridContract; }
    QAction* AW_cxGridExpand() const { return FAW_cxGridExpand; }
    QAction* AW_cxGridExport() const { return FAW_cxGridExport; }
    QAction* AW_cxGridExportToFileHTML() const { return FAW_cxGridExportToFileHTML; }
    QAction* AW_cxGridExportToFileXML() const { return FAW_cxGridExportToFileXML; }
    QAction* AW_cxGridExportToFileTxt() const { return FAW_cxGridExportToFileTxt; }
    QAction* AW_cxGridExportToFileExcelXP2003() const { return FAW_cxGridExportToFileExcelXP2003; }
    QAction* AW_cxGridExportToFileExcel2007() const { return FAW_cxGridExportToFileExcel2007; }
    QAction* MI_ShowKrGridxcGridPM() const { return FMI_ShowKrGridxcGridPM; }
    QAction* MI_ShowKrGridxcGridMM() const { return FMI_ShowKrGridxcGridMM; }
    QAction* MI_ShowKrGridxcGridDodInfo() const { return FMI_ShowKrGridxcGridDodInfo; }
    TvhMenuPanel* P_cxGridProps() const { return FP_cxGridProps; }
    TvhMenuFlatButton* SB_cxShowGridProps() const { return FSB_cxShowGridProps; }
    TvhMenuFlatButton* SB_cxGridContract() const { return FSB_cxGridContract; }
    TvhMenuFlatButton* SB_cxGridExpand() const { return FSB_cxGridExpand; }
    TvhMenuFlatButton* SB_cxGridExport() const { return FSB_cxGridExport; }
    QMenu* PM_cxGridMainProps() const { return FPM_cxGridMainProps; }
    QMenu* PM_cxGridExport() const { return FPM_cxGridExport; }

    TNotifyEvent OnSetPropertiesToDBcxGridMain;
    TEnableEvent OnEnableDBcxGridMain;
    TNotifyEvent OnBeforeShowDBcxGridMain;
    std::function<void(QObject* Sender)> OnDBcxGridMainDblClick;
    std::function<void(QObject* Sender)> OnDBcxGridInsertClick;

    TvhCxGridWindowMenagerGroupList GroupList;

private:
    void CreateActions();
    void CreateMenuItems();
    void CreateButtonPanel();
    // A menu copy of the switching action: it runs the action and shows and enables as the action does.
    void FollowAction(QAction* AItem);
    void CreateDBcxGridMain();
    void SetActual();
    QAction* NewAction(const QString& caption, const QString& hint, std::function<void()> handler);
    void PopupAt(QMenu* menu, const TvhMenuFlatButton* button);
    void ColumnChanged(int column);
    // The simple grid's fields that show their values in words through a delegate of their own show the same
    // words in the advanced grid: its cells, groups, filter boxes and exports.
    void ShareColumnTexts();
    // Puts AComing in AShown's place in their parent: the same layout item or splitter index, else the same
    // geometry.
    void TakePlace(QWidget* AShown, QWidget* AComing);

    TKrDBGrid* FKrDbGrid = nullptr;
    TvhCxGrid* FDBcxGridMain = nullptr;
    QWidget* FParentOfGrid = nullptr;
    TvhQuery* FQueryMain = nullptr;
    bool FShowDBcxGridMainOnActivate = false;
    TvhMenuPanel* FButtonPanel = nullptr;
    QWidget* FMainForm = nullptr;
    QWidget* FActionList = nullptr;
    QMenu* FPM_main = nullptr;
    QMenu* FMainMenuItem = nullptr;
    QMenu* FPM_DodInfo = nullptr;
    QAction* FMI_ShowKrGridxcGridPM = nullptr;
    QAction* FMI_ShowKrGridxcGridMM = nullptr;
    QAction* FMI_ShowKrGridxcGridDodInfo = nullptr;
    TvhMenuPanel* FP_cxGridProps = nullptr;
    TvhSpaceBar* FB_cxGridProps = nullptr;
    TvhMenuFlatButton* FSB_cxShowGridProps = nullptr;
    TvhMenuFlatButton* FSB_cxGridContract = nullptr;
    TvhMenuFlatButton* FSB_cxGridExpand = nullptr;
    TvhMenuFlatButton* FSB_cxGridExport = nullptr;
    QAction* FAW_ShowKrGridxcGrid = nullptr;
    QAction* FAW_cxShowGridProps = nullptr;
    QAction* FAW_cxGridContract = nullptr;
    QAction* FAW_cxGridExpand = nullptr;
    QAction* FAW_cxGridExport = nullptr;
    QAction* FAW_cxGridExportToFileTxt = nullptr;
    QAction* FAW_cxGridExportToFileXML = nullptr;
    QAction* FAW_cxGridExportToFileExcel2007 = nullptr;
    QAction* FAW_cxGridExportToFileExcelXP2003 = nullptr;
    QAction* FAW_cxGridExportToFileHTML = nullptr;
    QMenu* FPM_cxGridMainProps = nullptr;
    QMenu* FPM_cxGridExport = nullptr;
    TvhCxGridPropSaverParams FDBcxGridMainPropSaverParams;
    bool FEnableMulticxGrid = false;
    TNotifyEvent FOnSetActualDBcxGridAndKrDBGrid;
};
