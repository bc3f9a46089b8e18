#pragma once

#include "platform/data/MemDataSet.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

// SQL over in-memory data sets: each registered data set is a table of an in-memory SQLite database,
// under its name in its schema (an attached database; an unqualified name finds it as well). The rows
// are loaded afresh for every statement, so that the statement sees the data sets as they are now.
class TvhFastLocalSQLHelper {
public:
    explicit TvhFastLocalSQLHelper(const QString& aSchema = QStringLiteral("LocalSQL"));
    ~TvhFastLocalSQLHelper();
    TvhFastLocalSQLHelper(const TvhFastLocalSQLHelper&) = delete;
    TvhFastLocalSQLHelper& operator=(const TvhFastLocalSQLHelper&) = delete;

    // A new engine with its own connection.
    static std::unique_ptr<TvhFastLocalSQLHelper> vhCreateExternalLocalSQL(const QString& aSchema);

    const QString& SchemaName() const { return FSchema; }

    // Registers a data set the engine does not own. Names and schemas are identifiers (letters, digits,
    // "_", "$", not beginning with a digit); anything else is refused.
    void vhAddDataSet(TDataSet* aDataSet, const QString& aName, const QString& aSchema);
    // A new in-memory table owned by the engine: loaded from the file aLoadName (.json: an array of objects,
    // .csv: a header line, then the rows; field types follow the values), else with the one auto-increment
    // field "ID_" + aName.
    TMemDataSet* vhAddMemTable(const QString& aName, const QString& aSchema, const QString& aLoadName = QString());
    TDataSet* vhFindDataSet(const QString& aName, const QString& aSchema) const;
    void vhRemoveDataSet(TDataSet* aDataSet, bool aWithDataSetFree, const QString& aSchema);
    void vhRemoveDataSet(const QString& aName, bool aWithDataSetFree, const QString& aSchema);
    // The statement's rows as a new in-memory table owned by the caller.
    std::unique_ptr<TMemDataSet> vhDoSQL(const QString& aSQl);
    // The first field of the first row; an invalid value when there is no row.
    QVariant vhDoSQLVar(const QString& aSQl);
    // The statement run with aDataSet registered for it alone; null for a null data set. The data set is
    // unregistered afterwards in every case.
    std::unique_ptr<TMemDataSet> vhSQLForDataSet(const QString& aSQl, TDataSet* aDataSet,
                                                 const QString& aLocalBaseTableName, const QString& aSchema);
    // Unregisters every data set, the last first, freeing each when asked (owned tables are always freed).
    void vhClear(bool aWithDataSetFree);
    int Count() const { return int(FEntries.size()); }

private:
    struct TEntry {
        TDataSet* DataSet;
        QString Name;
        QString Schema;
        bool Owned;
    };

    void Exec(const QString& sql);
    void EnsureSchema(const QString& schema);
    void LoadTables();
    void LoadTable(const TEntry& entry);
    void Remove(std::size_t index, bool aWithDataSetFree);
    // Runs a statement over the data sets as they are now; firstRowOnly stops after one row.
    std::unique_ptr<TMemDataSet> Run(const QString& sql, bool firstRowOnly);

    QString FSchema;
    sqlite3* FDb = nullptr;
    std::vector<TEntry> FEntries;
    QStringList FSchemas;
};
