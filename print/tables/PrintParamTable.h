#pragma once

#include "print/engine/objects/PrintObject.h"

class TPrintTable;

// The appearance of a table: row underlining, font size, grey header, blank zeros, all-zero columns.
class TPrintParamTableSet : public TPrintObjectParam {
public:
    TPrintParamTableSet(int32_t aParamNo, const QString& aCaption);

    QString GetString() override;
    void SetString(const QString& aValue) override;
    void GetParamFromPrintObject(TPrintObject* aPrintObject) override;
    void SetParamToPrintObject(TPrintObject* aPrintObject) override;

    // Also remembers the table, whose size is the default of a stored text without one.
    void AddTable(TPrintTable* aTable);

    TUnderlineType UnderLineRow = utAuto;
    int32_t CountOfUnderlineRow = 1;
    int32_t Size = 8;
    bool DontPrintColumnIfZero = false;
    bool SpaceIfZero = false;
    bool CanChanceUnderline = true;
    bool GreyTitle = true;

private:
    TPrintTable* fTable = nullptr;
};

// Which columns of a table print and how: order, summation, grouping, sum-by columns, column records.
class TPrintParamTable : public TPrintObjectParam {
public:
    TPrintParamTable(int32_t aParamNo, const QString& aCaption);

    QString GetString() override;
    void SetString(const QString& aValue) override;
    // Refuses, after telling the user, an empty order or one of the ordinal-number column alone.
    bool PoprawneDane() override;
    void GetParamFromPrintObject(TPrintObject* aPrintObject) override;
    void SetParamToPrintObject(TPrintObject* aPrintObject) override;

    QString ColumnOrder;
    TSumType Summation = stNone;
    QString ColumnGroup;
    QString ColumnSum;
    bool BalanceSumPossible = false;
    QString ColumnProperties;
    QString AllColumns;
    bool PrintVerticalLine = true;
    bool OnlySummation = false;
    QString ColumnType;
};

// The print window's editor panels of the two table parameters; the tables' windows fill them. Without
// them a parameter shows no panel.
extern TPanelPrintParamClass PrintParamTableSetPanel;
extern TPanelPrintParamClass PrintParamTablePanel;

// One column record as an object: the six fields and the kind code.
class TParamColumn {
public:
    TParamColumn(const QString& aRecord, const QString& aColumnType);

    QString Param() const;
    // Takes the six fields of a record; missing fields give empty texts and 0.
    void SetParam(const QString& aRecord);
    // Takes only the full title and the program title.
    void SetFromProgram(const QString& aRecord);

    QString ConstName;
    QString FullName;
    QString FirstName;
    QString UserName;
    Currency MinWidth;
    Currency MaxWidth;
    QString ColumnType;
};
