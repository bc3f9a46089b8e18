#pragma once

#include "controls/grids/vhCxGridColumn.h"
#include "controls/grids/vhCxGridExport.h"
#include "controls/grids/vhCxGridImages.h"
#include "controls/grids/vhCxGridModel.h"
#include "controls/grids/vhCxGridPropSaverParams.h"

#include <QColor>
#include <QPixmap>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QChart;
class TvhCxGridBuiltInMenus;
class TvhCxGridGroupByBox;
class QChartView;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class TDataSource;
class TvhCxGrid;
class TvhCxGridFooter;
class TvhCxGridPopupMenus;
class TvhPngImageList;
class TvhQuery;

// The table view of the advanced grid: the grouped rows with an indicator strip that shows row marks.
class TvhCxGridTableView : public QTreeView {
    Q_OBJECT

public:
    static constexpr int IndicatorWidth = 12;
    // The right end of a title that opens the filter box.
    static constexpr int FilterButtonWidth = 14;
    static const QString EmptyViewText;

    explicit TvhCxGridTableView(TvhCxGrid* AGrid);

    TvhCxGridModel& DataController() { return *FModel; }
    TvhCxGrid* Grid() const { return FGrid; }
    // The key field names: the query's id columns separated by ",".
    QString KeyFieldNames;
    // The incremental search: the column searched and the text typed so far.
    int IncSearchColumn = 0;
    // The height of a row from the data font; 0 leaves it to the style.
    int RowHeight = 0;
    // The lines between cells take the footer's colour; rows get lines only when the look asks for them.
    QColor GridLineColor;
    bool HorizontalGridLines = true;
    const QString& IncSearchText() const { return FIncSearchText; }
    // Whether a column's filter box holds rows back.
    bool FilterActive() const { return FModel->Filtered(); }
    // An empty view says so in its rows' place.
    bool ShowsEmptyText() const { return FModel->DataRowCount() == 0; }

signals:
    void ColumnHeaderClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TvhCxGridIndicator;
    void IncrementalSearch(const QString& text);
    bool HeaderMouseEvent(QMouseEvent* event);

    TvhCxGrid* FGrid;
    std::unique_ptr<TvhCxGridModel> FModel;
    QWidget* FIndicator;
    QString FIncSearchText;
    // The field of the title pressed, while it may be dragged onto the group-by box.
    QString FDraggedField;
};

// The advanced grid of list windows: a table level "Tabela" with grouping, sorting, footer and group
// summaries, row marks and pictures in cells, and a chart level "Wykres" built from the summarised and
// grouped columns. Its settings live in PropSaverParams and its column layout in ColumnsStr.
class TvhCxGrid : public QWidget {
    Q_OBJECT

public:
    using TOnDblClick = std::function<void(QObject* Sender)>;
    using TOnInsertClick = std::function<void(QObject* Sender)>;
    // The save-file question of the export (filter index 1-based); an empty answer ends the export.
    using TAskFileName = std::function<QString(QWidget* AParent, const QString& AFilter, int AFilterIndex)>;

    static const QString ExportFilter;
    // Captions of the filter box of a column.
    static const QString FilterAllCaption, FilterBlanksCaption, FilterNonBlanksCaption, FilterCustomCaption;
    // The file question, replaceable where no one can answer a dialog.
    static TAskFileName AskFileName;
    // The question of the filter box's "(Użytkownika...)" item: a mask of the texts to keep; empty cancels.
    using TAskFilterMask = std::function<QString(QWidget* AParent, const QString& AColumnCaption)>;
    static TAskFilterMask AskFilterMask;

    explicit TvhCxGrid(QWidget* AOwner = nullptr);
    ~TvhCxGrid() override;

    // Levels and views.
    QTabBar* Levels() const { return FTabs; }
    int ActiveLevel() const;
    void SetActiveLevel(int level);
    TvhCxGridTableView* DBTableView = nullptr;
    QChartView* DBChartView = nullptr;
    QChart* Chart() const;
    TvhCxGridGroupByBox* GroupByBoxPanel() const { return FGroupByBox; }
    TvhCxGridFooter* FooterPanel() const { return FFooter; }

    void SetDataSource(TDataSource* ASource);
    TDataSource* DataSource() const { return FDataSource; }
    TvhQuery* Query() const;

    // Settings and layout.
    TvhCxGridPropSaverParams PropSaverParams;
    QString ColumnsStr() const;
    void SetColumnsStr(const QString& value) { FColumnsStr = value; }
    bool AutoWidthColumns() const { return PropSaverParams.AutoWidthColumns; }
    void SetAutoWidthColumns(bool value);
    bool GroupByBox() const { return PropSaverParams.GroupByBox; }
    void SetGroupByBox(bool value);
    bool Footer() const { return PropSaverParams.Footer; }
    void SetFooter(bool value);
    int Layout() const { return PropSaverParams.Layout; }
    void SetLayout(int value);
    bool NativeStyle() const { return FNativeStyle; }
    int GroupFooters() const { return PropSaverParams.GroupFooters; }
    void SetGroupFooters(int value);

    std::vector<TvhCxGridColumn>& Columns() { return DBTableView->DataController().Columns(); }
    int ColumnCount() const { return int(DBTableView->DataController().Columns().size()); }
    int FindColumn(const QString& AFieldName) const;
    // Sets a column's group index, sort or summaries as the user does in the grid and shows it.
    void SetColumnGroupIndex(int column, int groupIndex);
    void SetColumnSort(int column, TcxSortOrder order, int sortIndex);
    // What the grid's own menus and the group-by box do: the column alone sorted that way, grouped at a
    // place among the grouped columns (0 first) or ungrouped, all grouping dropped, the width that shows
    // every title and value. The current row stays.
    void SortByColumn(int column, TcxSortOrder order);
    void GroupByColumn(int column, int place);
    void UngroupColumn(int column);
    void ClearGrouping();
    int GroupedColumnCount() const;
    void BestFitColumn(int column);
    // The grid's own header, footer and group-by box menus.
    TvhCxGridBuiltInMenus* GridPopupMenu() const { return FGridPopupMenu; }
    void SetColumnFooterKind(int column, TcxSummaryKind kind);
    void SetColumnGroupFooterKind(int column, TcxSummaryKind kind);
    void SetColumnWidth(int column, int width);
    void MoveColumn(int from, int to);
    // A column's filter box: its items, choosing one as the user does, and showing it under the title.
    QStringList FilterBoxItems(int column) const;
    void ChooseFilterItem(int column, const QString& AItem);
    void SetColumnFilter(int column, const TvhCxGridColumnFilter& AFilter);
    void ShowFilterBox(int column);
    // Rebuilds the rows after grouping, sorting or the data changed, keeping the current row.
    void RefreshRows();

    void ActualizeColumns(int AIDValueToLocate);
    void StoreDataToSave();
    void WriteMarketRowsFromQuery(TvhQuery* AQueryMain);
    void WriteMarketRowsToQuery(TvhQuery* AQueryMain);
    const QList<int32_t>& MarkList() const { return FMarkList; }
    virtual void ActualizeChart();
    bool HasAnyFooterSummary() const;

    // Keys of the current row.
    bool IsKey64() const;
    int32_t GetKeyValue() const;
    int64_t GetKeyValue64() const;
    bool LocateKey(int32_t AKey);
    bool LocateKey64(int64_t AKey);
    // The query's mark of the data set's row (0-based), as the indicator shows it.
    bool RowShowsMark(int dataRow) const;
    void ShowKeyValues();

    // Menus.
    TvhCxGridPopupMenus* PopupMenuItems() const { return FPopupMenuItems.get(); }
    TvhCxGridPopupMenus* MainMenuItems() const { return FMainMenuItems.get(); }
    TvhCxGridPopupMenus* ButtonMenuItems() const { return FButtonMenuItems.get(); }
    void ApplyPopupMenu(QMenu* ARootMenuItem);
    void ApplyMainMenu(QMenu* ARootMenuItem);
    void ApplyButtoMenu(QMenu* ARootMenuItem);
    void SetVisibleAllPopupMenus(bool AVisible);
    QMenu* PopupMenu() const { return FPopupMenu; }

    // Handlers of the action items.
    void OnContractRows();
    void OnExpandRows();
    void OnGroupByBoxVisible() { SetGroupByBox(!GroupByBox()); }
    void OnMainFooter() { SetFooter(!Footer()); }
    void OnGroupFootersAlways() { SetGroupFooters(GroupFooters() == 1 ? 0 : 1); }
    void OnGroupFootersAfterExpand() { SetGroupFooters(GroupFooters() == 2 ? 0 : 2); }
    void OnAutoWidthColumns() { SetAutoWidthColumns(!AutoWidthColumns()); }
    void OnLayoutStandard() { SetLayout(0); }
    void OnLayoutFlat() { SetLayout(1); }
    void OnLayoutUltrFlat() { SetLayout(2); }
    void OnLayoutOffice11() { SetLayout(3); }
    void OnLayoutNativStyle() { SetLayout(4); }
    void OnExportToFileHTML() { ExportToFile(TcxExportKind::HTML, 2); }
    void OnExportToFileXML() { ExportToFile(TcxExportKind::XML, 3); }
    void OnExportToFileTxt() { ExportToFile(TcxExportKind::Text, 4); }
    void OnExportToFileExcelXP2003() { ExportToFile(TcxExportKind::XLS, 5); }
    void OnExportToFileExcel2007() { ExportToFile(TcxExportKind::XLSX, 6); }
    void OnHelpDescription();
    // Writes every row to the file, as the export items do after their questions.
    void ExportTo(TcxExportKind AKind, const QString& AFileName);
    // The model's columns an export writes: the visible ungrouped ones in view order.
    std::vector<int> ExportColumns() const;

    TFielsdToPaintImageInCell FielsdToPaintImageInCell;
    // The 24 x 24 pictures of the owner's buttons: the actions menu, collapse, expand, export.
    TvhPngImageList* PngIL_Buttons = nullptr;
    const QPixmap& MarkBitmap() const { return FmarkBitmap; }
    QString ChartTitle;
    // The series (field names) and data groups (field names) of the chart, as last built.
    QStringList ChartSeriesFields;
    QStringList ChartDataGroupFields;

    TOnDblClick OnAdditionalDBTableViewDblClick;
    TOnInsertClick OnInsertClick;
    // Told of a column moved or resized by the user (its index).
    std::function<void(int column)> OnColumnPosChanged;
    std::function<void(int column)> OnColumnSizeChanged;

    static int RowHeightForFont(int size, bool header);

protected:
    void OnvhCxGridActiveTabChanged(int level);

private:
    friend class TvhCxGridTableView;
    class TGridLink;

    void CreateViews();
    // Colours and fonts of the program's look settings, and the row and title heights they give.
    void ApplyStyles();
    void CreateMenus();
    void BindMenus(TvhCxGridPopupMenus& menus);
    void UpdateChecks();
    void ApplySummaries(TvhCxGridColumn& column) const;
    void ApplyGrouping();
    void ApplySortOrder();
    void ApplyQueryOrder();
    void StoreGrouping();
    void StoreSortOrder();
    void StoreFooterKinds();
    void StoreGroupFooterKinds();
    void ApplyColumnsToView();
    void SpanGroupRows(const QModelIndex& parent);
    void ExportToFile(TcxExportKind AKind, int AFilterIndex);
    bool CanExport() const;
    void OnDBTableViewKeyDown(QKeyEvent* event);
    void OnDBTableViewColumnHeaderClick(int column);
    void OnDBTableViewContextMenu(const QPoint& pos);
    // Regroups by the columns in that order and keeps the current row.
    void SetGroupColumns(const std::vector<int>& AColumns);
    // Runs a change of the rows and puts the row of the same key back as the current one.
    template <typename Change>
    void KeepingCurrentRow(Change change);
    void FollowDataSet();
    void SyncDataSetToView(const QModelIndex& current);
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void SectionResized(int logical, int oldSize, int newSize);
    // Under auto width the shown columns share the view's width by their widths, all but the kept one (-1 none).
    void ShareAutoWidth(int AKept);

    QString FColumnsStr;
    QPixmap FmarkBitmap;
    QList<int32_t> FMarkList;
    TDataSource* FDataSource = nullptr;
    std::unique_ptr<TGridLink> FLink;
    QTabBar* FTabs;
    QStackedWidget* FPages;
    TvhCxGridGroupByBox* FGroupByBox;
    TvhCxGridBuiltInMenus* FGridPopupMenu = nullptr;
    TvhCxGridFooter* FFooter;
    QMenu* FPopupMenu = nullptr;
    std::unique_ptr<TvhCxGridPopupMenus> FPopupMenuItems;
    std::unique_ptr<TvhCxGridPopupMenus> FMainMenuItems;
    std::unique_ptr<TvhCxGridPopupMenus> FButtonMenuItems;
    bool FNativeStyle = true;
    bool FSyncing = false;
    bool FRebuilding = false;
};

// The footer under the table view: each column's summary under its title.
class TvhCxGridFooter : public QWidget {
    Q_OBJECT

public:
    explicit TvhCxGridFooter(TvhCxGridTableView* AView);
    QSize sizeHint() const override;

    // The column whose summary stands at that point, -1 for none.
    int ColumnAt(const QPoint& APos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TvhCxGridTableView* FView;
};
