#pragma once

#include "database/vhQuery.h"
#include "platform/rtl/Currency.h"

#include <QColor>
#include <QTableWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class TKrDBGrid;

using TArrayCurrency = std::vector<Currency>;
enum TCalculateColumnsType : uint8_t { cd_Currency = 1, cd_Integer = 2 };
using TCalculateColumnsTypes = uint8_t;

// The program's amount display format, which the sum row formats its cells with.
extern QString DefaultAmountFormat;

// The sum row under a data grid: under each amount column the sum over all rows of the grid's query (one
// aggregate query over the same FROM and WHERE) and, while rows are marked, the sum over the marked rows,
// kept up to date at each change of marks without reading again. It follows the grid's column widths,
// column moves, horizontal scrolling and width.
class TSummary : public QTableWidget, public IMarkListener {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TSummary(QWidget* AOwner = nullptr);
    ~TSummary() override;

    TKrDBGrid* Grid() const { return fGrid; }
    void SetGrid(TKrDBGrid* value);
    TvhQuery* DataSet() const { return fDataSet; }
    void SetDataSet(TvhQuery* value);
    bool ShowHeader() const { return fShowHeader; }
    void SetShowHeader(bool value);
    bool WidthColumnDepended() const { return fWidthColumnDepended; }
    void SetWidthColumnDepended(bool value);
    bool WithDepende = true;
    bool ParentCanGrow = false;
    int ParentHeightPlus = 0;
    QString AdditionalSqlWhere;
    QString FromTableName;
    TCalculateColumnsTypes CalculatedColumnsType = cd_Currency;
    bool PrindZerosValues = true;
    QColor EmptyValuesColor;
    TNotifyEvent OnAfterCalcSummary;
    int DefaultRowHeight() const { return fDefaultRowHeight; }
    void SetDefaultRowHeight(int value);

    // Computes and shows every sum.
    void Start();
    void AddCalculateColumns(const QStringList& Value);
    void RemoveCalculateColumns() { fCalculatedColumns.clear(); }
    // The sum of a summed field over all rows, over the marked rows (0 while none is marked); EOverflow for a
    // sum beyond the range of amounts, which the row shows as its message.
    Currency GetSum(const QString& aFieldName) const;
    Currency GetSumZazn(const QString& aFieldName) const;
    bool SelectedRowShown() const { return fShowSelected; }
    // The aggregate query (its last statement shows what was summed).
    TvhQuery& LocalQuery() { return *fLocalQuery; }

    void MarkChanged(QObject* Sender, biblStr::TOnMarkChangeType MarkType) override;

    // The fixed width of the indicator column in front of the sums while the grid has an indicator.
    static constexpr int IndicatorColumnWidth = 11;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The sums scroll as far as the grid does, whatever room this row leaves them.
    void updateGeometries() override;

private:
    struct TEntry {
        int GridColumn;
        int SummaryColumn;
        bool Integer;
    };

    void Reset();
    void BuildColumns();
    void CalculateAll();
    void CalculateSelected();
    void ShowSelected(bool value);
    void FitHeight();
    int AllRow() const { return rowCount() - 1; }
    int SelectedRow() const { return fShowHeader ? 1 : 0; }
    void SetCellText(int row, int column, const QString& text);
    // The sums of the row over all rows or over the marked rows, each a figure or the message of the range.
    void ShowSums(int row, const std::vector<__int128>& sums);
    Currency SumOf(const QString& aFieldName, const std::vector<__int128>& sums) const;
    int Offset() const;
    void ColumnMoved(int from, int to);
    void ColWidthsChanged();
    void ReleaseGrid();
    void ReleaseDataSet();

    QProgressBar* FPBProgres = nullptr;
    TKrDBGrid* fGrid = nullptr;
    TvhQuery* fDataSet = nullptr;
    bool fShowSelected = false;
    bool fShowHeader = false;
    bool fWidthColumnDepended = true;
    int fDefaultRowHeight = 17;
    std::unique_ptr<TvhQuery> fLocalQuery;
    std::vector<TEntry> fCalculatedColumnsIndex;
    QStringList fCalculatedColumns;
    // Ten-thousandths, wider than an amount: a total is judged only when it is shown or handed on.
    std::vector<__int128> fCalculatedValues;
    std::vector<__int128> fCalculatedSelectedValues;
    std::function<void(QObject*)> foldOnColWidthsChanged;
    std::function<void(QObject*, int)> foldOnScrolling;
    std::function<void(int, int)> foldOnGridColumnMoved;
    std::function<void(TDataSet*)> foldOnAfterOpenDataSet;
};
