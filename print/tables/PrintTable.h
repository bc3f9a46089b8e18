#pragma once

#include "print/engine/PrintRows.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PageColumn.h"
#include "print/tables/PrintManyLines.h"
#include "print/tables/PrintTableSummation.h"
#include "print/tables/TableRow.h"

#include <QList>

#include <memory>
#include <vector>

class TPrintParamTableSet;

// The columns of a table in the order they were added (owned) and the columns of one render in print order.
class TPrintColumnList {
public:
    int32_t Count() const { return int32_t(fColumns.size()); }
    TPrintColumn* Items(int32_t i) const { return fColumns.at(size_t(i)).get(); }
    void Append(TPrintColumn* aColumn) { fColumns.emplace_back(aColumn); }
    void Clear() { fColumns.clear(); }
    // The first column of that constant name, ignoring case; nil when none.
    TPrintColumn* GetColumn(const QString& aConstName) const;
    TPrintCurrColumn* GetCurrColumn(const QString& aConstName) const;
    // Makes the printed list for a ";"-separated order of constant names.
    void SetPrintedColumn(const QString& aColumnOrder, bool aAdvancedRow, TPrintColumn* aLpColumn);
    void ClearPrintedColumn() { fPrintedList.clear(); }
    // False, after telling the user, when a name occurs twice in the order (or in the columns without one).
    bool AreUniqueColumns(const QString& aColumnOrder) const;
    const QList<TPrintColumn*>& PrintedList() const { return fPrintedList; }
    QList<TPrintColumn*>& PrintedList() { return fPrintedList; }

private:
    std::vector<std::unique_ptr<TPrintColumn>> fColumns;
    QList<TPrintColumn*> fPrintedList;
};

// A printable table: columns, rows of cells, the ordinal-number column and the choice of printed columns.
class TPrintTable : public TPrintRows {
public:
    explicit TPrintTable(int32_t aSize);
    ~TPrintTable() override;
    // A stand-alone table with its two parameters, numbered 1 and 6, captioned "Tabela".
    static std::unique_ptr<TPrintTable> CreateMainTable(int32_t aSize, TPrintParamList* aParamList);

    void AvailableWidth(TPrintLength aSzer) override;
    TPrintLength Width() override { return fWidth; }
    void ClearAfterAction() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    bool ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight) override;
    void SetPageNo(int32_t aPageNo, int32_t aColumnNo) override;
    int32_t ColumnCount() override { return fColumnCount; }
    TPrintLength GetRowSpacing(int32_t aRowOnPage, TPrintObject* aRow) override;
    TPrintLength GetTitleHeight() override;
    TPrintLength GetFooterHeight() override;
    TPrintLength GetLastFooterHeight() override;
    TPrintLength GetAdditionalHeight() override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    bool VisibleProgramer() override;
    void SetParams(TPrintParamList* aParamList) override;
    bool CanWriteToTable() override { return true; }
    void WriteToTable(TPrAction aPrintAction) override;
    void DefaultPrintParam(int32_t aParamNo, const QString& aCaption, TPrintParamList* aParamList) override;
    void ClearData() override;
    // Builds the group tables and the sum-by table that print instead of or after the table.
    void BeforePrinting() override;

    virtual void SetSummation(TSumType aSummation);
    virtual void ObliczWysokosciNaglowka();
    virtual TPrintLength WysokoscLiniiTytulowych();
    virtual TPrintLength WysokoscLiniiPodKolumnami();
    // The room of the sum lines at the foot of a normal page.
    virtual TPrintLength WysokoscSumowania();
    virtual void RozdzielKolumny();
    virtual void UstawSzerokosciKolumn(const QList<TPrintColumn*>& aColumns);
    // Called whenever a page column is started, with its running widths.
    virtual void PoRozdzieleniuSzerokosci(TPageColumn*& aPageColumn, TPrintLength& aUsedWidth,
                                          TPrintLength& aSumFreeWidth, TPrintLength& aFreeWidth);
    virtual void DrukujLinieTytulowe(TPrintLength X, TPrintLength Y);
    virtual void DrukujNaglowek(TPrintLength X, TPrintLength Y);
    virtual void DrukujLiniePodKolumnami(TPrintLength X, TPrintLength Y);
    virtual void DrukujLiniePionowe(TPrintLength X, TPrintLength Y, TPrintLength aHeight);
    virtual void UstawSzerokoscKomorki(TPrintColumn* aColumn, TPrintLength aWidth);
    // Every column takes the width of the parent's column of the same name.
    void SzerokosciZTabeliNadrzednej();
    virtual bool WymiarNadrzedny() { return false; }
    // The text under a column in the sum box that is not a summable amount column; empty here.
    virtual void GetObjectColumnSum(TPrintColumn* aColumn, QString& aText);
    TPrintLength GetAvailableWidth() const { return fAvailableWidth; }
    // The width of the current page column's columns on the output canvas.
    TPrintLength WidthTable();
    void UstalAktualneListy(int32_t aNrKol);
    // Whether the k-th row of a page draws a line under itself.
    bool RowUnderlined(int32_t aRowOnPage, TTableRow* aRow) const;
    // The width a cell gets: its column's, plus the following taking-part columns it spans with their gaps.
    TPrintLength CellWidth(TTableRow* aRow, int32_t aPosition) const;

    void AddPrintParamSet(TPrintParamTableSet* aPrintParam);

    // Columns.
    TPrintTextColumn* AddTextColumn(const QString& aConstColumnName, const QString& aTitle, TPrintAlign aDataAlign);
    TPrintCurrColumn* AddCurrColumn(const QString& aConstColumnName, const QString& aTitle);
    TPrintDateColumn* AddDateColumn(const QString& aConstColumnName, const QString& aTitle, TDateFormat aFormat);
    TPrintTextColumn* AddLpColumn();
    void AddColumn(TPrintColumn* aColumn);
    void AddGroupColumn(TPrintColumn* aColumn);
    void ClearGroupColumn() { fListGroupColumn.reset(); }
    // A new empty title line (or under-column line); every column added afterwards joins its last cell.
    TPrintObjectList* AddTitleLine();
    TPrintObjectList* AddTitleUnderColumnLine();
    TPrintColumn* LastColumn() const;
    TPrintCurrColumn* LastCurrColumn() const { return static_cast<TPrintCurrColumn*>(LastColumn()); }
    TPrintDateColumn* LastDateColumn() const { return static_cast<TPrintDateColumn*>(LastColumn()); }
    bool IsLpColumn(TPrintColumn* wCol) const { return wCol && wCol == fLpColumn; }

    // Rows and cells.
    TTableRow* NewRow(bool aSumable = true, bool aNoLp = false);
    TTableRow* LastTableRow() const;
    TTableRow* Row(int32_t i) const;
    void AddCell(TPrintObject* aPrintObject, int32_t aCellCount = 1);
    void AddText(const QString& aText, int32_t aCellCount = 1);
    void AddDate(TDateTime aDate, int32_t aCellCount = 1);
    void AddDate(TDateTime aDate, const QString& aFormatedDate, int32_t aCellCount = 1);
    void AddCurr(Currency aValue, int32_t aCellCount = 1);
    TPrintManyLines* AddManyLines(int32_t aCellCount = 1);
    TPrintTextObject* GetTextObj(const QString& aText);
    TPrintDateObject* GetDateObj(TDateTime aDate);
    TPrintDateObject* GetDateObj(TDateTime aDate, const QString& aFormatedDate);
    TPrintCurrObject* GetCurrObj(Currency aValue);
    TPrintManyLines* GetManyLines();
    TPrintObject* GetCell(int32_t aRow, int32_t aCol) const;
    Currency GetCellValue(int32_t aRow, int32_t aCol) const;

    // Table-wide reads.
    QString GetColumnOrder() const;
    QString GetConstantColumns() const;
    QString ColumnProperties() const;
    void SetColumnProperties(const QString& aValue);
    QString ColumnType() const;
    bool IsCountableColumn() const;
    bool SaWymuszonePodkreslenia() const;
    void WylaczPodkreslenia();
    // The printed list for this render.
    void SetPrintedColumn(const QString& aColumnOrder);

    int32_t Size() const { return fSize; }
    void SetSize(int32_t aSize);
    const QString& FontName() const { return fFontName; }
    bool PrintVerticalLine() const { return fPrintVerticalLine; }
    void SetPrintVerticalLine(bool value) { fPrintVerticalLine = value; }
    int32_t CountOfUnderlineRow() const { return fCountOfUnderlineRow; }
    void SetCountOfUnderlineRow(int32_t value) { fCountOfUnderlineRow = value < 1 ? 1 : value; }
    Currency MinWsp() const { return fMinWsp; }
    int32_t AvgAvailableLineCountInRow() const { return fAvgAvailableLineCountInRow; }
    void SetAvgAvailableLineCountInRow(int32_t value);
    TSumType Summation() const { return fSummation; }
    TUnderlineType UnderLineRow() const { return fUnderLineRow; }
    void SetUnderLineRow(TUnderlineType value) { fUnderLineRow = value; }
    const QString& ColumnOrder() const { return fColumnOrder; }
    void SetColumnOrder(const QString& value) { fColumnOrder = value; }
    bool AdvancedRow() const { return fAdvancedRow; }
    bool DontPrintColumnIfZero() const { return fDontPrintColumnIfZero; }
    void SetDontPrintColumnIfZero(bool value) { fDontPrintColumnIfZero = value; }
    bool SpaceIfZero() const { return fSpaceIfZero; }
    void SetSpaceIfZero(bool value);
    const QList<TPrintColumn*>* ListGroupColumn() const { return fListGroupColumn.get(); }
    bool TakeAlignFromColumn() const { return fTakeAlignFromColumn; }
    bool AutoUnderlineBigCell() const { return fAutoUnderlineBigCell; }
    void SetAutoUnderlineBigCell(bool value) { fAutoUnderlineBigCell = value; }
    bool BalanceSumPossible() const { return fBalanceSumPossible; }
    void SetBalanceSumPossible(bool value) { fBalanceSumPossible = value; }
    bool GreyTitle() const { return fGreyTitle; }
    void SetGreyTitle(bool value) { fGreyTitle = value; }
    TPrintParamTableSet* PrintParamSet() const { return fPrintParamSet; }
    const QString& TableName() const { return fTableName; }
    void SetTableName(const QString& value) { fTableName = value; }
    const QString& ColumnSum() const { return fColumnSum; }
    void SetColumnSum(const QString& value) { fColumnSum = value; }
    bool OnlySummation() const { return fOnlySummation; }
    void SetOnlySummation(bool value) { fOnlySummation = value; }
    TPrintColumnList* ListaKolumn() const { return fListaKolumn.get(); }
    TPrintTableSummationCust* PrintTableSummation() const { return fPrintTableSummation.get(); }
    // Takes the summation object over and gives it the table's size and mode.
    void SetPrintTableSummation(TPrintTableSummationCust* value);
    bool SeparePage() const { return fSeparePage; }
    void SetSeparePage(bool value) { fSeparePage = value; }
    bool ParentDimention() const { return fParentDimention; }
    void SetParentDimention(bool value) { fParentDimention = value; }
    TPrintTextObject* GroupPrintTextObject() const { return fGroupPrintTextObject; }
    void SetGroupPrintTextObject(TPrintTextObject* value) { fGroupPrintTextObject = value; }
    // The object printed above the header on every page; the caller keeps it.
    TPrintObject* ObjectUpTheTable() const { return fObjectUpTheTable; }
    void SetObjectUpTheTable(TPrintObject* value) { fObjectUpTheTable = value; }
    const QString& DescriptionGroupPrintTextObject() const { return fDescriptionGroupPrintTextObject; }
    void SetDescriptionGroupPrintTextObject(const QString& value) { fDescriptionGroupPrintTextObject = value; }
    TPrintTable* ParentTable() const { return fParentTable; }
    TPrintTextColumn* LpColumn() const { return fLpColumn; }
    int32_t Lp() const { return fLp; }
    TPrintManyLines* LastPrintManyLines() const { return fLastPrintManyLines; }
    int32_t NoPrintParamTableSet() const { return fNoPrintParamTableSet; }
    void SetNoPrintParamTableSet(int32_t value) { fNoPrintParamTableSet = value; }
    const std::vector<std::unique_ptr<TPrintObjectList>>& TitleLineList() const { return fTitleLineList; }
    const std::vector<std::unique_ptr<TPrintObjectList>>& TitleLineUnderColumnList() const
    {
        return fTitleLineUnderColumnList;
    }
    // The gap between columns on the measuring canvas.
    TPrintLength WidthZnakuTabeli() const { return fWidthZnakuTabeli; }
    bool TableLineWasBreaked() const { return fTableLineWasBreaked; }
    void SetTableLineWasBreaked(bool value) { fTableLineWasBreaked = value; }
    TPrintLength TitleHeight() const { return fTitleHeight; }
    // The record of the current page and the current page column, set by SetPageNo.
    TDataOfPage* DaneAktStr() const { return fDaneAktStr; }
    TPageColumn* DaneAktKolStr() const { return fDaneAktKolStr; }
    const std::vector<std::unique_ptr<TPageColumn>>& ListaKolumnStr() const { return fListaKolumnStr; }

protected:
    int32_t fSize = 0;
    QString fFontName = QStringLiteral("Times New Roman");
    bool fPrintVerticalLine = true;
    int32_t fCountOfUnderlineRow = 1;
    Currency fMinWsp = Currency::FromRaw(2000);
    int32_t fAvgAvailableLineCountInRow = 5;
    TSumType fSummation = stNone;
    TUnderlineType fUnderLineRow = utAuto;
    QString fColumnOrder;
    bool fAdvancedRow = false;
    bool fDontPrintColumnIfZero = false;
    bool fSpaceIfZero = false;
    std::unique_ptr<QList<TPrintColumn*>> fListGroupColumn;
    bool fTakeAlignFromColumn = false;
    bool fAutoUnderlineBigCell = true;
    bool fBalanceSumPossible = false;
    bool fGreyTitle = true;
    TPrintParamTableSet* fPrintParamSet = nullptr;
    QString fTableName;
    QString fColumnSum;
    bool fOnlySummation = false;
    std::unique_ptr<TPrintColumnList> fListaKolumn;
    std::unique_ptr<TPrintTableSummationCust> fPrintTableSummation;
    bool fSeparePage = false;
    bool fParentDimention = true;
    TPrintTextObject* fGroupPrintTextObject = nullptr;
    QString fDescriptionGroupPrintTextObject;
    TPrintObject* fObjectUpTheTable = nullptr;
    TPrintTable* fParentTable = nullptr;
    // Group tables place their columns under their repeated title lines themselves.
    bool fColumnsJoinTitleLines = true;
    std::vector<std::unique_ptr<TPrintObjectList>> fTitleLineList;
    std::vector<std::unique_ptr<TPrintObjectList>> fTitleLineUnderColumnList;
    TPrintTextColumn* fLpColumn = nullptr;
    int32_t fLp = 0;
    TPrintManyLines* fLastPrintManyLines = nullptr;
    int32_t fNoPrintParamTableSet = 6;
    TPrintLength fWidthZnakuTabeli;
    TPrintLength fHeightZnakuTabeli;
    TPrintLength fHeightZnakuTabeliPodkreslenia;
    TPrintLength fTitleHeight;
    TPrintLength fHeightDodatkowychLiniiNaglowka;
    TPrintLength fHeightDodatkowychLiniiNaglowkaUnder;
    TPrintLength fWidth;
    TPrintLength fYDlaPodsumowania;
    bool fTableLineWasBreaked = false;
    int32_t fColumnCount = 1;
    std::vector<std::unique_ptr<TPageColumn>> fListaKolumnStr;
    TDataOfPage* fDaneAktStr = nullptr;
    TPageColumn* fDaneAktKolStr = nullptr;
    bool fIsActualPageColumn = false;

private:
    // The height of the object above the table, 0 without one.
    TPrintLength HeightUpTheTable();
    // The tallest visible cell of one title line (or under-column line) over all page columns.
    TPrintLength LineHeight(bool aUnder, size_t aLine) const;
    // Cells of one title or under-column line with vertical separators between them.
    void PrintLine(TPrintObjectList* aLine, TPrintLength X, TPrintLength Y, TPrintLength aHeight);
    void NumberUnderColumnCells();
};
