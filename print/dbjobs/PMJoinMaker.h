#pragma once

#include "print/dbjobs/PMIBFiltrTable.h"

class TJoinMaker;
class TJoinTable;

// The query of a list built by a join tree, printed with any column of the tree: the print query selects
// the chosen columns, the list's sort columns and the columns of its active filter.
class TPMJoinMaker : public TPMIBFiltrTable {
    Q_OBJECT
public:
    // The join tree stays the caller's; the job takes the filter description object.
    TPMJoinMaker(QObject* aOwner, int32_t aPrintId, const QString& aTitle, TvhQuery* aQueryMain,
                 TJoinMaker* aJoinMaker, TPrintObject* aFiltrObject, const QString& aFileName);

    bool PrepareData() override;
    void CreatePrintTable(int32_t aSize) override;
    void FillPrintTable() override;
    bool SqlChanged() override;
    // The ordinal column, then every printable column of the tree's tables, the master table first.
    virtual void AddJoinColumns();

    // The ';'-separated "prefix.column" items the print query selects.
    QString BuildSelectColumns();

    TJoinMaker* JoinMaker() const { return fJoinMaker; }
    const QString& JoinedColumns() const { return fJoinedColumns; }
    const QString& JoinedOrginalColumns() const { return fJoinedOrginalColumns; }

protected:
    TJoinMaker* fJoinMaker = nullptr;
    QString fJoinedColumns;
    QString fJoinedOrginalColumns;
    QString fSQLSelect;
    QString fSQLSelectOld;

private:
    void AddTableColumns(TJoinTable& aTable);
};
