#pragma once

#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/objects/PrintValueObjects.h"

#include <QList>
#include <QVariantList>

#include <memory>

class TPrintTable;
class TPrintManyLines;
class TPrintColumn;

enum TColumnType : uint8_t { ctNone, ctCurrency, ctText, ctDate };

// A cell of a title line spanning a set of columns.
class TPrintGroupColumn : public TPrintTextObject {
public:
    TPrintGroupColumn(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign);

    TPrintObject* GetCopy() override;
    QList<TPrintColumn*>& ListColumn() { return fListColumn; }
    bool IsColumnOnList(TPrintColumn* aColumn) const { return fListColumn.contains(aColumn); }
    // Covers its taking-part columns and the gaps between them; hidden when none takes part.
    void SetColumnWidth(TPrintLength aWidthZnakuTabeli);

private:
    QList<TPrintColumn*> fListColumn;
};

// A group cell that shows a print object under its text; the cell made with the object owns it, its copies
// only show it.
class TPrintGroupColumnExt : public TPrintGroupColumn {
public:
    explicit TPrintGroupColumnExt(TPrintObject* aPrintObject);
    ~TPrintGroupColumnExt() override;

    TPrintLength Height() override { return fPrintObject->Height(); }
    void Print(TPrintLength X, TPrintLength Y) override;
    void AvailableWidth(TPrintLength aWidth) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    TPrintObject* GetCopy() override;
    TPrintObject* PrintObject() const { return fPrintObject; }

private:
    TPrintGroupColumnExt(TPrintObject* aPrintObject, bool aOwnsObject);

    TPrintObject* fPrintObject;
    bool fOwnsObject;
};

// A column of a printable table; the text object itself is the printed title.
class TPrintColumn : public TPrintTextObject {
public:
    TPrintColumn(const QString& aConstColumnName, const QString& aTitle, int32_t aSize, bool aBold,
                 TPrintAlign aAlign);
    ~TPrintColumn() override;

    void CopyFrom(TPrintObject* aSource) override;
    TPrintLength Width() override { return fWidth; }
    void ClearAfterAction() override { fWidthIsEstablish = false; }
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    TPrintObject* GetCopy() override;
    void SetSize(int32_t aSize) override;
    void SetText(const QString& aText) override;

    virtual bool IsPrinted();
    virtual void AddDate(TPrintObject* aObject);
    virtual void SetColumnWidth(TPrintLength aWidth);
    virtual void ClearData();
    virtual void Assign(TPrintColumn* aColumn);
    virtual TColumnType ColumnType() const { return ctNone; }

    // Measures the column's cells for a render.
    void PrepareWidth(TPrintLength aMaxColumnWidth);
    TPrintLength GetWidthMinMax(TPrintLength aWidth) const;
    TPrintLength GetWidth(TPrintLength aWsp) const;

    void SetDataSet(const QVariantList& aDataSetValue, const QVariantList& aDataSetDescript);
    // The stored value of a description ("%.6d" for integers); the description itself when not listed.
    QString GetValueFromDataSet(const QString& aDescribe) const;
    QString GetFullTitle() const;
    // The length in characters of the longest text cell, at least 1.
    int32_t GetCharLength() const;
    // The column record: six fields joined with U+000F.
    QString ColumnProperties() const;
    void SetColumnProperties(const QString& aRecord);
    void AddBalanceColumn(TPrintColumn* aPrintColumn);

    TPrintAlign DataAlign() const { return fDataAlign; }
    void SetDataAlign(TPrintAlign value) { fDataAlign = value; }
    bool DontBreakLine() const { return fDontBreakLine; }
    void SetDontBreakLine(bool value) { fDontBreakLine = value; }
    TPrintLength MinWidth() const { return fMinWidth; }
    void SetMinWidth(TPrintLength value) { fMinWidth = value; }
    TPrintLength MaxWidth() const { return fMaxWidth; }
    void SetMaxWidth(TPrintLength value) { fMaxWidth = value; }
    bool WidthIsEstablish() const { return fWidthIsEstablish; }
    TPrintManyLines* ColumnSumManyLines() const { return fColumnSumManyLines.get(); }
    const QString& ConstColumnName() const { return fConstColumnName; }
    bool IsOnOrderList() const { return fIsOnOrderList; }
    void SetIsOnOrderList(bool value) { fIsOnOrderList = value; }
    bool ProgramerVisible() const { return fProgramerVisible; }
    void SetProgramerVisible(bool value) { fProgramerVisible = value; }
    bool ConstantColumn() const { return fConstantColumn; }
    void SetConstantColumn(bool value) { fConstantColumn = value; }
    TPrintTable* Table() const { return fTable; }
    void SetTable(TPrintTable* value) { fTable = value; }
    const QList<TPrintObject*>& ListaDanych() const { return fListaDanych; }
    TPrintLength MaxWidthDanych() const { return fMaxWidthDanych; }
    TPrintLength AvgDataWidth() const { return fAvgDataWidth; }
    TPrintGroupColumn* GroupColumn() const { return fGroupColumn; }
    void SetGroupColumn(TPrintGroupColumn* value) { fGroupColumn = value; }
    int32_t IndexPierwotny() const { return fIndexPierwotny; }
    void SetIndexPierwotny(int32_t value) { fIndexPierwotny = value; }
    TPrintColumn* BalanceColumn() const { return fBalanceColumn; }
    bool IsDataSet() const { return fIsDataSet; }
    // Taking part: printed by the user's choice or always, as a constant column.
    bool TakesPart();

protected:
    // Puts the column's kind settings into a fresh copy.
    virtual TPrintColumn* NewOfKind() const;

    TPrintAlign fDataAlign = paLeft;
    bool fDontBreakLine = false;
    TPrintLength fMinWidth = Currency(10);
    bool fWidthIsEstablish = false;
    std::unique_ptr<TPrintManyLines> fColumnSumManyLines;
    QString fConstColumnName;
    bool fIsOnOrderList = false;
    bool fProgramerVisible = true;
    bool fConstantColumn = false;
    TPrintTable* fTable = nullptr;
    QList<TPrintObject*> fListaDanych;
    TPrintLength fMaxWidth;
    TPrintLength fMaxWidthDanych;
    TPrintLength fAvgDataWidth;
    TPrintLength fWidth;
    TPrintLength fMaxColumnWidth;
    TPrintGroupColumn* fGroupColumn = nullptr;
    int32_t fIndexPierwotny = 0;
    TPrintColumn* fBalanceColumn = nullptr;
    QString fPierwotnyText;
    bool fIsDataSet = false;
    QVariantList fDataSetValue;
    QVariantList fDataSetDescript;
};

class TPrintTextColumn : public TPrintColumn {
public:
    using TPrintColumn::TPrintColumn;
    TColumnType ColumnType() const override { return ctText; }

protected:
    TPrintColumn* NewOfKind() const override;
};

class TPrintDateColumn : public TPrintColumn {
public:
    TPrintDateColumn(const QString& aConstColumnName, const QString& aTitle, int32_t aSize, bool aBold,
                     TPrintAlign aAlign, TDateFormat aFormat);
    void CopyFrom(TPrintObject* aSource) override;
    TColumnType ColumnType() const override { return ctDate; }
    TDateFormat Format() const { return fFormat; }
    void SetFormat(TDateFormat value) { fFormat = value; }

protected:
    TPrintColumn* NewOfKind() const override;

private:
    TDateFormat fFormat;
};

// An amount column: keeps the column total and the amount brought forward.
class TPrintCurrColumn : public TPrintColumn {
public:
    TPrintCurrColumn(const QString& aConstColumnName, const QString& aTitle, int32_t aSize, bool aBold,
                     TPrintAlign aAlign);
    ~TPrintCurrColumn() override;

    void CopyFrom(TPrintObject* aSource) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetSize(int32_t aSize) override;
    bool IsPrinted() override;
    void AddDate(TPrintObject* aObject) override;
    void SetColumnWidth(TPrintLength aWidth) override;
    void ClearData() override;
    void Assign(TPrintColumn* aColumn) override;
    TColumnType ColumnType() const override { return ctCurrency; }

    int32_t Precision() const { return fPrecision; }
    void SetPrecision(int32_t value) { fPrecision = value; }
    bool Sumable() const { return fSumable; }
    void SetSumable(bool value) { fSumable = value; }
    // The total cell; its value is the total only while SprawdzSume passes.
    TPrintCurrObject* ColumnSumObject() const { return fColumnSum.get(); }
    // The total; EOverflow naming the column when it is beyond the range of amounts.
    Currency ColumnSum() const;
    // The total is added wider than the range of amounts, so only the total itself is judged: EOverflow naming
    // the column when it is beyond the range.
    void SprawdzSume() const;
    // Puts a total computed elsewhere, in ten-thousandths, into the total cell when the column has one.
    void UstawSume(__int128 aRaw);
    bool BoldSum() const { return fBoldSum; }
    void SetBoldSum(bool value);
    Currency ValueOnPrevPage() const { return fValueOnPrevPage; }
    void SetValueOnPrevPage(Currency value);
    bool IsAnyValue() const { return fIsAnyValue; }

protected:
    TPrintColumn* NewOfKind() const override;

private:
    void EnsureColumnSum();
    void DodajDoSumy(__int128 aRaw);

    int32_t fPrecision = 2;
    bool fSumable = true;
    std::unique_ptr<TPrintCurrObject> fColumnSum;
    // The total in ten-thousandths, the amount brought forward included.
    __int128 fSumaSzeroka = 0;
    bool fBoldSum = false;
    Currency fValueOnPrevPage;
    bool fIsAnyValue = false;
};
