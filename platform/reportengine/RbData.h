#pragma once

#include "platform/reportengine/RbDefinition.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TDataSet;
class TFbDatabase;
class TFbTransaction;

namespace RbExpr {
class TContext;
}

// The rows a report reads: a data set's records copied once per output, so the layout can walk
// them back and forth without touching the source.
namespace RbData {

class TTable {
public:
    // Rows up to this count stay in memory; the rest go to a temporary file, so a table of any length
    // takes the same memory.
    static constexpr int MemoryRows = 4096;

    TTable();
    explicit TTable(QStringList columns);
    ~TTable();
    TTable(TTable&&) noexcept;
    TTable& operator=(TTable&&) noexcept;

    const QStringList& Columns() const { return FColumns; }
    // -1 when the table has no such column (names ignore letter case).
    int ColumnIndex(const QString& name) const;
    int RowCount() const { return FRowCount; }
    // Fastest read in row order, going on or staying on the row or the one before.
    QVariant Value(int row, int column) const;
    // The row holds a value for every column, in column order.
    void AddRow(const QVariantList& row);

private:
    class TSpool;

    QStringList FColumns;
    QHash<QString, int> FIndex;
    int FRowCount = 0;
    // The rows kept in memory, row after row.
    std::vector<QVariant> FValues;
    std::unique_ptr<TSpool> FSpool;
};

// The value an auto-search field holds for one output.
struct TSearchCondition {
    QString Table;
    QString Field;
    TppSearchOperatorType Operator = soEqual;
    QStringList Values;
    // Date values are bound as date-times; a text that is no date goes as it stands.
    TvhAutoSearchDataKind Kind = dkText;
};

// Every record of a program's data set, from the first; the data set is opened when it is closed.
TTable ReadDataSet(TDataSet& dataSet);

// Runs a definition's SQL data set: the auto-search conditions become bound parameters, placed where the
// SQL holds the mark /*AUTOSEARCH*/ (each as " AND <table>.<field> <op> ?"), or, without the mark, in a
// WHERE around the SQL as a derived table. The definition's own parameters are bound by name from
// their expressions. A transaction that is not active is started and committed around the run.
TTable RunSql(const Rb::TDataSetDef& definition, const std::vector<TSearchCondition>& conditions,
              RbExpr::TContext& context, TFbDatabase* database, TFbTransaction* transaction);

// The SQL text that RunSql prepares, with one "?" per value in `values` order.
QString BuildSql(const QString& sql, const std::vector<TSearchCondition>& conditions, QVariantList& values);

} // namespace RbData
