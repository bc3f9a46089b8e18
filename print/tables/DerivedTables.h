#pragma once

#include "print/tables/PrintTable.h"

// The rows of one group of a grouped table, headed by the group's description.
class TPrintGroupTable : public TPrintTable {
public:
    TPrintGroupTable(TPrintTable* aParentTable, const QString& aGroupString, const QString& aTitleString);

    bool WymiarNadrzedny() override { return fParentDimention; }
    // With the parent's dimensions a column takes the width of the parent's column of its name.
    void UstawSzerokoscKomorki(TPrintColumn* aColumn, TPrintLength aWidth) override;
    // Copies a row of the parent into this table, numbered here.
    void CopyRow(TTableRow* aRow);
    const QString& GroupString() const { return fGroupString; }
    const QString& TitleString() const { return fTitleString; }

private:
    // The new column joins, in one repeated line, the copy of the parent's cell over the parent's column;
    // answers that copy, nil when the parent's line has no cell over it.
    TPrintGroupColumn* JoinLine(TPrintObjectList* aParentLine, TPrintObjectList* aLine, TPrintObject*& aLastParentCell,
                                TPrintColumn* aParentColumn, TPrintColumn* aColumn);
    // A group cell showing the group's description.
    TPrintGroupColumn* NewDescriptionCell() const;

    QString fDescription;
    QString fGroupString;
    QString fTitleString;
};

// One row per distinct value of the sum-by columns with the amount columns summed.
class TPrintSumTable : public TPrintTable {
public:
    explicit TPrintSumTable(TPrintTable* aParentTable);

    void BeforePrinting() override;
    void ClearData() override;
    const QString& GroupColumn() const { return fGroupColumn; }
    void SetGroupColumn(const QString& value) { fGroupColumn = value; }
    const QString& CountableColumn() const { return fCountableColumn; }
    void SetCountableColumn(const QString& value) { fCountableColumn = value; }

private:
    QString fGroupColumn;
    int32_t fCountGroupColumn = 0;
    QString fCountableColumn;
};
