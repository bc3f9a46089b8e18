#pragma once

#include "print/tables/PrintTable.h"

// The rows of one group of a grouped table, headed by the group's description.
class TPrintGroupTable : public TPrintTable {
public:
    TPrintGroupTable(TPrintTable* aParentTable, const QString& aGroupString, const QString& aTitleString);

    bool WymiarNadrzedny() override { return fParentDimention; }
    // Copies a row of the parent into this table, numbered here.
    void CopyRow(TTableRow* aRow);
    const QString& GroupString() const { return fGroupString; }

private:
    QString fGroupString;
    QString fTitleString;
};

// One row per distinct value of the sum-by columns with the amount columns summed.
class TPrintSumTable : public TPrintTable {
public:
    explicit TPrintSumTable(TPrintTable* aParentTable);

    void BeforePrinting() override;
    void ClearData() override;
    void SetGroupColumn(const QString& value) { fGroupColumn = value; }
    void SetCountableColumn(const QString& value) { fCountableColumn = value; }

private:
    QString fGroupColumn;
    int32_t fCountGroupColumn = 0;
    QString fCountableColumn;
};
