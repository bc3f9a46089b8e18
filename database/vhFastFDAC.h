#pragma once

#include "database/vhFastLocalSQL.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

class TDataSource;
class TFbDataSet;
class TvhFDMasterLink;
class TvhDatabase;
class TvhQuery;
class TvhTable;

enum TvhFDConnectionKind : uint8_t {
    cDatabase = 0,
    cDatabaseAsync = 1,
    cDatabaseREST = 2,
    cSystem = 3,
    cSystemAsync = 4,
    cLocalSQL = 5,
    cAuto = 6,
    cNone = 7,
};

// The parameters of one connection definition ("Protocol", "Server", "Database", "User_Name" ...).
using TvhFDConnectionDef = QMap<QString, QString>;

// Named connection definitions and the pool of open connections of each: a statement takes an idle
// connection of its definition, or opens one, and gives it back afterwards still open.
class TvhFDConnectionManager {
public:
    static TvhFDConnectionManager& Instance();
    ~TvhFDConnectionManager();

    bool HasDefinition(const QString& aName) const { return FDefinitions.contains(aName); }
    void AddDefinition(const QString& aName, const TvhFDConnectionDef& aParams);
    TvhFDConnectionDef Definition(const QString& aName) const { return FDefinitions.value(aName); }
    int DefinitionCount() const { return int(FDefinitions.size()); }
    // The definition added first; empty when there is none.
    TvhFDConnectionDef FirstDefinition() const { return FOrder.isEmpty() ? TvhFDConnectionDef() : FDefinitions.value(FOrder.first()); }

    // A connected connection of the definition, for the caller until Release.
    TvhDatabase* Acquire(const QString& aName);
    void Release(TvhDatabase* aConnection);
    // Idle and busy connections of a definition.
    int IdleCount(const QString& aName) const;
    int BusyCount(const QString& aName) const;
    // The manager's own connection of the definition (GetConnection), opened on first use and kept.
    TvhDatabase* NamedConnection(const QString& aName);

    // Closes every connection and forgets every definition.
    void Clear();

private:
    TvhFDConnectionManager() = default;
    std::unique_ptr<TvhDatabase> Open(const QString& aName) const;

    struct TPooled {
        std::unique_ptr<TvhDatabase> Connection;
        QString Name;
        bool Busy;
    };
    QMap<QString, TvhFDConnectionDef> FDefinitions;
    QStringList FOrder;
    std::vector<TPooled> FPool;
    QMap<QString, std::shared_ptr<TvhDatabase>> FNamed;
};

// The schema adapter of a master-detail pair: the queries that point at the same one belong together.
class TvhFDSchemaAdapter : public QObject {
public:
    explicit TvhFDSchemaAdapter(QObject* aOwner) : QObject(aOwner) {}
    bool AutoCommitUpdates = false;
};

// The master-detail settings of a query, kept as a child object of the query (found or made by Of).
class TvhFDQueryOptions : public QObject {
public:
    static TvhFDQueryOptions& Of(TvhQuery& aQuery);
    ~TvhFDQueryOptions() override;

    QString IndexFieldNames;
    QString MasterFields;
    QString AutoIncFields;
    bool DetailCascade = false;
    bool FastUpdates = false;
    QPointer<TvhFDSchemaAdapter> SchemaAdapter;

    TDataSource* MasterSource() const;
    // The query follows the current row of the source's data set: it is reopened with the parameter
    // named by MasterFields set to that row's value of the field.
    void SetMasterSource(TDataSource* aSource);

private:
    explicit TvhFDQueryOptions(TvhQuery& aQuery);
    TvhQuery& FQuery;
    std::unique_ptr<TvhFDMasterLink> FLink;
};

// Short statements over pooled connections derived from the current company connection (or from the
// settings of PrepareManualConnection), and the process's Local SQL engine.
class TvhFastFDAC {
public:
    static void PrepareManualConnection(const QString& aServerName, const QString& aDatabase, const QString& aPassword,
                                        const QString& aUserName, const QString& aRoleName,
                                        const QString& aProtocolName);
    // Forgets the manual settings, the definitions and every pooled connection.
    static void Reset();

    // "VHFB_Pooled" for REST, else "VHFB_Pooled_" + the database name (+ "_Async").
    static QString ConnectionDefName(TvhFDConnectionKind aConnectionKind);
    // The definition of the kind, added when missing; its name.
    static QString EnsureDefinition(TvhFDConnectionKind aConnectionKind);

    // The manager's connection of the kind; null for cNone and cLocalSQL (the Local SQL engine has no
    // Firebird connection: see GetLocalSQL).
    static TvhDatabase* GetConnection(TvhFDConnectionKind aConnectionKind);
    // A new query (the caller frees it) on the kind's connection; with aWithTransaction a transaction
    // owned by the query.
    static std::unique_ptr<TvhQuery> GetQuery(TvhFDConnectionKind aConnectionKind, bool aWithTransaction);
    static std::unique_ptr<TvhTable> GetTable(TvhFDConnectionKind aConnectionKind, bool aWithTransaction);

    // One statement on a pooled connection of cAuto. aParams: "name=value" lines. The rows as an
    // in-memory table when aNeedResult and the statement gives rows, else null.
    static std::unique_ptr<TMemDataSet> DoSQLFast(const QString& aSQL, bool aForRead, bool aNeedResult,
                                                  const QStringList& aParams = {});
    // The first field of the first row; an invalid value without a row.
    static QVariant DoSQLFastVar(const QString& aSQL, bool aForRead, const QStringList& aParams = {});
    static std::unique_ptr<TMemDataSet> DoSQLRest(const QString& aSQL, bool aForRead, const QStringList& aParams,
                                                  bool aNeedResult);
    static bool CloseConnection();
    // Links aDetail to aMaster by the master's IndexFieldNames: the detail shows the rows of the master's
    // current row.
    static void SetMasterDetail(TvhQuery& aMaster, TvhQuery& aDetail, bool aCacheUpdate);

    static TvhFastLocalSQLHelper& GetLocalSQL();
    static void LocalSQL_AddDataSet(TDataSet* aDataSet, const QString& aName, const QString& aSchema);
    static TDataSet* LocalSQL_FindDataSet(const QString& aName, const QString& aSchema);
    static void LocalSQL_RemoveDataSet(TDataSet* aDataSet, bool aWithDataSetFree, const QString& aSchema);
    static void LocalSQL_RemoveDataSet(const QString& aName, bool aWithDataSetFree, const QString& aSchema);
    static std::unique_ptr<TMemDataSet> LocalSQL_DoSQL(const QString& aSQl);
    static QVariant LocalSQL_DoSQLVar(const QString& aSQl);
    static std::unique_ptr<TMemDataSet> LocalSQL_SQLForDataSet(const QString& aSQl, TDataSet* aDataSet,
                                                               const QString& aLocalBaseTableName);
    static void LocalSQL_Clear(bool aWithDataSetFree);
    static void LocalSQL_Free(bool aWithDataSetFree);

private:
    // Puts the data set on the kind's connection, with a transaction it owns when asked.
    static void Attach(TFbDataSet& aDataSet, TvhFDConnectionKind aConnectionKind, bool aWithTransaction);
    // Runs one statement on a pooled connection of the definition.
    static std::unique_ptr<TMemDataSet> RunStatement(const QString& aName, const QString& aSQL, bool aForRead,
                                                     bool aNeedResult, const QStringList& aParams, QVariant* aValue);
};
