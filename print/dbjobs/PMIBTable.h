#pragma once

#include "database/DefFields.h"
#include "print/dbjobs/PrintManagerIB.h"
#include "print/engine/objects/PrintValueObjects.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>

class TField;
class TPrintColumn;
class TPrintObject;
class TPrintTable;
class TvhQuery;

// A query printed as a table, one row per record, each column filled from the field of its name.
class TPMIBTable : public TPrintManagerIB {
    Q_OBJECT
public:
    TPMIBTable(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName);
    ~TPMIBTable() override;

    virtual void CreatePrintTable(int32_t aSize);
    virtual void BeforeCreatePrintTable(int32_t aSize);
    virtual void FillPrintTable();
    virtual void AddPrintRow(bool aSumable);
    virtual bool CanAddPrintRow();
    // An object of the job's own for the cell of the column, and how many columns it spans.
    virtual void GetCellObject(TPrintColumn* aColumn, TPrintObject*& aObject, int32_t& aCellCount);
    virtual void BeforeAddPrintRow();
    virtual void AfterNewRow();

    // The job's own query goes; the caller keeps the given one open or closed and frees it.
    void SetPrintQuery(TvhQuery* aQuery);
    TvhQuery* PrintQuery() const { return fPrintQuery; }
    TPrintTable* PrintTable() const { return fPrintTable; }

    void AddColumnForField(TField* aField, const QString& aConstColumnName, const QString& aTitle);
    void AddColumnForDefPola(TdefPola* aDefPola, const QString& aConstColumnName, const QString& aTitle);

    // The decimals of an amount column for the field.
    static int32_t FieldPrecision(const TField* aField);
    static TDateFormat DateFormatForRodzajWysw(TrodzajWysw aRodzajWysw);
    // The field a column prints: its constant id without the part up to and including the first ".".
    static QString FieldNameOfColumn(const QString& aConstColumnName);

    // The text a text column prints in place of its field's display text, by upper-case field name: what the
    // list's column shows where it names the value in words.
    QHash<QString, std::function<QString(const QString&)>> TekstyKolumn;

protected:
    bool fOutSidePrintQuery = false;
    TvhQuery* fPrintQuery = nullptr;
    TPrintTable* fPrintTable = nullptr;

private:
    QString TekstKolumny(const TField& aField) const;
    void AddColumnOfType(TFieldType aType, const QString& aConstColumnName, const QString& aTitle,
                         int32_t aPrecision, TrodzajWysw aRodzajWysw);
};
