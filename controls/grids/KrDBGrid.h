#pragma once

#include "controls/grids/DataSetTableModel.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class TField;
class TKrDBGrid;
class TKrDBGridDelegate;
class TKrDBGridIndicator;
class TKrDBGridTitle;
class TvhQuery;

enum TColumnSortType : uint8_t { cstNONE, cstASC, cstDESC };

// The options of the data grid, bit for bit those of the platform grid.
enum TDBGridOption : uint32_t {
    dgEditing = 1u << 0,
    dgAlwaysShowEditor = 1u << 1,
    dgTitles = 1u << 2,
    dgIndicator = 1u << 3,
    dgColumnResize = 1u << 4,
    dgColLines = 1u << 5,
    dgRowLines = 1u << 6,
    dgTabs = 1u << 7,
    dgRowSelect = 1u << 8,
    dgAlwaysShowSelection = 1u << 9,
    dgConfirmDelete = 1u << 10,
    dgCancelOnExit = 1u << 11,
    dgMultiSelect = 1u << 12,
    dgTitleClick = 1u << 13,
    dgTitleHotTrack = 1u << 14,
};
using TDBGridOptions = uint32_t;

// The settings of the Windows-10 look of one grid; each change repaints it.
class TKrDBGridWin10Options {
public:
    explicit TKrDBGridWin10Options(TKrDBGrid* AGrid) : fGrid(AGrid) {}

    TKrDBGrid* Grid() const { return fGrid; }
    bool DrawVertLines() const { return fDrawVertLines; }
    void SetDrawVertLines(bool value);
    bool DrawHorizLines() const { return fDrawHorizLines; }
    void SetDrawHorizLines(bool value);
    QColor TitleBrushColor() const { return fTitleBrushColor; }
    void SetTitleBrushColor(const QColor& value);
    QColor CheckBoxBrushColor() const { return fCheckBoxBrushColor; }
    void SetCheckBoxBrushColor(const QColor& value);

private:
    TKrDBGrid* fGrid;
    bool fDrawHorizLines = true;
    bool fDrawVertLines = false;
    QColor fTitleBrushColor = QColor(229, 229, 229);
    QColor fCheckBoxBrushColor = QColor(0, 120, 214);
};

// The data grid of every list window: a view over a data set through a data source, with row marks in
// the indicator, sorting by a title click, a column layout text, finger search, copying to the clipboard
// and its own cell drawing with a classic and a Windows-10 look. The model reads the data set's rows in
// place; the grid's current row is the data set's current row.
class TKrDBGrid : public QTableView {
    Q_OBJECT

public:
    using TOnAcceptColumnEvent = std::function<void(const QString& FieldName, bool& Accept)>;
    using TOnCanSortColumn = std::function<void(const TColumn& AColumn, bool& ACanSortColumn)>;
    using TOnAfterSizeCol = std::function<void(const TColumn& AColumn)>;
    using TOnDrawTitleCell = std::function<void(QPainter& APainter, int ACol, const QRect& ARect)>;
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow)>;
    using TOnSrollingEvent = std::function<void(QObject* Sender, int Pos)>;
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TOnSprawdzPrawoDoKopiowania = std::function<void(bool& AJestPrawo)>;
    using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                           int X, int Y)>;
    using TDrawColumnCellEvent =
        std::function<void(QPainter& APainter, const QRect& ARect, int DataCol, const TColumn& Column, bool Selected)>;

    // The Windows-10 look of every grid created afterwards; the style writes it.
    static inline bool DefaultWin10Look = false;

    explicit TKrDBGrid(QWidget* AOwner = nullptr);
    ~TKrDBGrid() override;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* ASource);
    TDataSet* DataSet() const;
    // The grid's data set as the framework's query, else null.
    TvhQuery* Query() const;
    TDataSetTableModel* GridModel() const { return FModel.get(); }

    // Columns.
    int ColumnCount() const { return int(FModel->Columns().size()); }
    const TColumn& Columns(int index) const { return FModel->Columns()[index]; }
    TColumn* FindColumn(const QString& FieldName);
    int FindColumnIndex(const QString& FieldName) const;
    void SetColumnWidth(int index, int width);
    void SetColumnVisible(int index, bool visible);
    void MoveColumn(int from, int to);
    // A field's own delegate (its values in other words, say) stays on the field's column wherever the column
    // moves or a layout puts it; null takes it away.
    void SetColumnDelegate(const QString& AFieldName, QAbstractItemDelegate* ADelegate);
    // The field's own delegate; null when it has none.
    QAbstractItemDelegate* ColumnDelegate(const QString& AFieldName) const
    {
        return FColumnDelegates.value(AFieldName.toUpper());
    }
    // The width of the indicator column, 0 without one.
    int IndicatorWidth() const;

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions value);
    bool ColumnMovingEnabled() const;
    void SetColumnMovingEnabled(bool value);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int value);

    bool EnableColumnSort = true;
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    QString SortStr;
    QString SortTypeStr;
    int FingerSearchColNo = 1;
    bool AlwaysDrawVertLines = false;
    bool MarkNullUpdatable = true;
    bool HorizScrollKeyMoving = true;
    int MaxColumnWidthOnLoad = 0;
    bool DirectlyFromFieldName = false;
    bool MarkBitmapDarkStyle = false;
    bool TitleClickSortEnabled = false;
    bool DisabledFingerSearch = false;
    QString WymusSearchFieldName;
    bool DisableMouseWheel = false;
    bool DoFocusOnMouseScroll = false;
    int OldHorScrollPos = 0;
    bool Win10Look() const { return FWin10Look; }
    void SetWin10Look(bool value);
    TKrDBGridWin10Options& Win10Options() { return *fWin10Options; }

    TMouseEvent EveryMouseDown;
    TOnAcceptColumnEvent OnAcceptColumn;
    TOnSrollingEvent OnScrolling;
    TNotifyEvent OnColWidthsChanged;
    std::function<void()> OnBeforeSearch;
    TOnCanSortColumn OnCanSortColumn;
    TOnAfterSizeCol OnAfterSizeCol;
    std::function<void()> OnAfterLinkActive;
    TSelectCellEvent OnSelectCell;
    TOnDrawTitleCell OnDrawTitleCell;
    TDrawColumnCellEvent OnDrawColumnCell;
    TNotifyEvent OnMouseWheelUp;
    TNotifyEvent OnMouseWheelDown;
    // Told of a column moved by the user (from, to); the sum row follows it.
    std::function<void(int FromIndex, int ToIndex)> OnColumnMoved;

    // Marks can be toggled: the data set is a query with marking prepared.
    bool MarksEnabled() const;

    // Title-click sorting.
    virtual void OnTitleClickEvent(int AColumn);
    // A sort of the grid's own that a title shows besides the query's ORDER BY; none by default.
    virtual TColumnSortType TitleSortArrow(int) const { return cstNONE; }
    void SortVhQuery(int AColumn);
    // Puts the horizontal scroll position stored in OldHorScrollPos back, after a refresh that moved it.
    void SetHorScrollPos();

    // The column layout text "FieldName:Width;...".
    QString ColumnsStr() const;
    void SetColumnsStr(const QString& Value);
    void SetColumnsStrAfterOpen(const QString& AColumnsStr);
    void CheckColumnsAccept();
    const QString& AutoSizeColumns() const { return FAutoSizeColumns; }
    void SetAutoSizeColumns(const QString& value);
    // Three quarters of the screen width: no column is left wider.
    static int MaxColumnWidth();

    // Finger search.
    void ClearFingerSearchBuffer();
    const QString& SearchStr() const { return FSearchStr; }
    const QString& SearchFieldName() const { return FsearchFieldName; }
    // A field defined as an enumeration: it shows descriptions of its stored values.
    static bool IsEnumerationField(const TField* field);

    // Copying and the identifier-values window.
    static void setOnSprawdzPrawoDoKopiowania(TOnSprawdzPrawoDoKopiowania AOnSprawdzPrawo);
    // The clipboard text of the chosen rows (0 current, 1 marked, 2 all), the header line first when asked.
    QString CopyText(int ARange, bool ACopyHeaders);
    // The progress steps a copy of so many rows and columns shows; 0 shows the wait cursor only.
    static int CopyProgressSteps(int ARecordCount, int AColumnCount);
    void CopyToClipboard();
    void ShowKeyValues();

    // Drawing, for the title, the indicator and the cells.
    const QPixmap& MarkBitmap() const { return MarkBitmapDarkStyle ? fMarkDarkBitmap : fMarkBitmap; }
    virtual void DrawMarkCheckBox(QPainter& APainter, const QRect& ARect, bool AChecked);
    virtual QRect MarkCheckBoxRect(const QRect& ACellRect) const;
    // Whether the row (0-based) is marked in the query or the in-memory query.
    bool RowIsMarked(int row) const;
    int SearchRecNo() const { return FSearchRecNo; }
    TField* SearchField() const { return FsearchField; }
    int CurrRow() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void LinkActive(bool Value);
    // The data set's rows changed (a re-read, a row added or deleted).
    virtual void DataSetChanged();
    virtual void TitleRightClick(int) {}
    void KeyDown(QKeyEvent* event);
    virtual void KeyPress(QChar Key);
    // Title-click sorting is on, the column exists and OnCanSortColumn allows it.
    bool CanSortColumn(int AColumn) const;
    // Whether the title click just ended a column move (then it sorts nothing); asking forgets it.
    bool TakeTitleClickByMovedColumn()
    {
        const bool moved = FOnTitleClickByMovedColumn;
        FOnTitleClickByMovedColumn = false;
        return moved;
    }
    void ColWidthsChanged();
    void PerformColumnsCorrection();
    void AutoSizeColumnsNow();
    // Widens each column no stored layout placed to show the values it has read whole (as its delegate
    // shows them), up to sixty average characters; once the grid is shown, as delegates may come later.
    void FitColumnsToValues();
    // A click in the indicator of a row: inverts that row's mark; true when it was one.
    bool IndicatorClick(int row, const QPoint& pos);

private:
    class TGridLink;
    friend class TGridLink;
    friend class TKrDBGridIndicator;
    friend class TKrDBGridTitle;

    void ApplyStoredSort();
    void DataSetScrolled();
    void SyncCurrentRow();
    void ApplyColumnsToView();
    void ApplyOptions();
    void SectionResized(int logical, int oldSize, int newSize);
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void AddSearchChar(QChar Key);
    bool AutoSizeStep(int& diff);
    QString ColumnItemStr(int index) const;
    bool FieldExistsForColumn(const QString& name) const;
    QString RowLine(int row) const;
    QString HeaderLine() const;
    void PaintCorner(QWidget* corner);
    // Puts each field's own delegate on the field's present column.
    void PlaceColumnDelegates();

    std::unique_ptr<TDataSetTableModel> FModel;
    std::unique_ptr<TGridLink> FLink;
    TDataSource* FDataSource = nullptr;
    TKrDBGridTitle* FTitle = nullptr;
    TKrDBGridIndicator* FIndicator = nullptr;
    TKrDBGridDelegate* FDelegate = nullptr;
    // The fields' own delegates by upper-cased field name, and how many columns they may have been put on.
    QHash<QString, QPointer<QAbstractItemDelegate>> FColumnDelegates;
    int FDelegatedColumns = 0;
    QAbstractButton* FCorner = nullptr;
    std::unique_ptr<TKrDBGridWin10Options> fWin10Options;
    TDBGridOptions FOptions = 0;
    bool FFlat = true;
    bool FWin10Look = false;
    bool FSyncing = false;
    bool FPerformColumnsCorr = false;
    bool FCheckExistFieldInDataSource = false;
    bool FTerazZmianaKolumnOnResize = false;
    bool FFitColumnsPending = false;
    QString FAutoSizeColumns;
    std::vector<int> FAutoSizeColumnsRounds;
    std::vector<int> FAutoSizeColumnsValues;
    QString FOrginalSqlOrderBy;
    QString FOrginalSqlOrderType;
    bool FOrginalSqlOrderModify = false;
    bool FOnTitleClickByMovedColumn = false;
    QString FLastSortFieldName;
    TColumnSortType FColumnSortType = cstNONE;
    QString FSearchStr;
    Currency FSearchCurrency;
    TDateTime FSearchDate;
    QString FsearchFieldName;
    TField* FsearchField = nullptr;
    int FSearchRecNo = 0;
    bool FSortStrAssigned = false;
    QPixmap fMarkBitmap;
    QPixmap fMarkDarkBitmap;
    int fLastRowCount = 0;
};

// Sorts the query anew and puts it back on the row it stood on, when one id column names that row.
void SortKeepingRow(TvhQuery& query, const QString& orderBy, const QString& orderType);
