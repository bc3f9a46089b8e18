#pragma once

#include "print/dbjobs/PMIBTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TPrintObject;
class TPrintParamRadio;
class TPrintTextObject;
class TvhQuery;

// The query of a browse window printed as the window shows it: its conditions, order, row marks and
// display texts, either every row or only the marked ones.
class TPMIBFiltrTable : public TPMIBTable {
    Q_OBJECT
public:
    static constexpr int32_t MemoryCheckRows = 500;
    static constexpr int32_t MarkedRows = 0;
    static constexpr int32_t AllRows = 1;

    // The job takes the filter description object.
    TPMIBFiltrTable(QObject* aOwner, int32_t aPrintId, const QString& aTitle, TvhQuery* aQueryMain,
                    TPrintObject* aFiltrObject, const QString& aFileName);
    ~TPMIBFiltrTable() override;

    virtual bool SqlChanged();
    // An extra condition and an extra order of a descendant; empty here.
    virtual QString GetWhereSQL();
    virtual QString GetOrderBySQL();
    virtual QString GetAdditionalSQL();
    virtual bool NeedsRefill();
    virtual void ClearPrintTable();

    void DefinePrint() override;
    bool PrepareData() override;
    void AfterDefine() override;
    void CreatePrintTable(int32_t aSize) override;
    void FillPrintTable() override;

    void AddMarkParam();
    QString OrderBySQL();
    QString WhereSQL();
    bool MarkKindChanged() const;
    // The current record prints: there is no choice, every row is chosen, or the record is marked.
    bool RowSelected() const;
    void CopyFieldTextEvents();

    bool EnableFieldNiepodsum() const { return fEnableFieldNiepodsum; }
    void SetEnableFieldNiepodsum(bool value) { fEnableFieldNiepodsum = value; }
    TvhQuery* QueryMain() const { return fQueryMain; }
    TPrintTextObject* MarkObject() const { return fMarkObject; }
    TPrintParamRadio* MarkParam() const { return fMarkParam; }
    int32_t OldMarkKind() const { return fOldMarkKind; }

    // Asked every MemoryCheckRows records while filling; the process's memory check unless replaced.
    std::function<bool()> MemoryHigh;

protected:
    QString fOrderSQL;
    QString fWhereSQL;
    QString fSQLWhereProg;
    QString fSQLOrderBy;
    QString fSQLOrderType;
    int32_t fOldMarkKind = -1;
    bool fEnableFieldNiepodsum = false;
    TvhQuery* fQueryMain = nullptr;
    TPrintObject* fFiltrObject = nullptr;
    TPrintTextObject* fMarkObject = nullptr;
    TPrintParamRadio* fMarkParam = nullptr;

private:
    bool Interrupted() const;
    void FillRows();

    // The filter description until the job's object list takes it.
    std::unique_ptr<TPrintObject> fFiltrObjectNotAdded;
};
