/*
 * Runs SQL and hands out queries, tables and linked master-detail pairs over connections described
 * by named definitions. EnsureDefinition builds a definition on first use, from the manually
 * prepared values or else from the company database, and stores it in the TvhFDConnectionManager
 * singleton. Two kinds of connection come out of it: one long-lived connection per name, shared by
 * the data sets of GetQuery and GetTable, and pooled ones that RunStatement takes for a single
 * statement and gives back. Results leave RunStatement as copies in memory, independent of the
 * connection. A separate engine, created on demand, serves SQL over local data sets.
 */
#include "database/vhFastFDAC.h"

#include "database/vhDatabase.h"
#include "platform/firebird/FbDataSet.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTable.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/firebird/FbStatement.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <QFileInfo>

namespace {

const QString KPooled = QStringLiteral("VHFB_Pooled");
// The login of the REST path: a user and role kept for it alone.
const QString KRestUser = QStringLiteral("VHREST");
const QString KRestRole = QStringLiteral("VHREST_ROLE");

struct TManual {
    bool Prepared = false;
    QString Server;
    QString Database;
    QString UserName;
    QString RoleName;
    QString Password;
    QString Protocol;
};

TManual& Manual()
{
    static TManual manual;
    return manual;
}

std::unique_ptr<TvhFastLocalSQLHelper>& LocalSQLEngine()
{
    static std::unique_ptr<TvhFastLocalSQLHelper> engine;
    return engine;
}

// The value is all that follows the first equals sign, untrimmed, so "role=a=b" gives "a=b"; the
// name is trimmed and compared without case. The first match wins, and a missing name looks the
// same as an empty value.
QString ParamValue(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

QString ProtocolText(const TvhDatabase& database)
{
    if (!database.RemoteSerwer())
        return QStringLiteral("Local");
    switch (database.ProtocolName()) {
    case npTCP:
        return QStringLiteral("TCPIP");
    case npNamedPipes:
        return QStringLiteral("NetBEUI");
    case npSPX:
        return QStringLiteral("SPX");
    }
    return QStringLiteral("Local");
}

// The company connection the definitions are derived from when no manual connection was prepared.
const TvhDatabase& TemplateDatabase()
{
    if (!GlobalFirmaDatabase)
        throw Exception(QStringLiteral("Nie zdefiniowano wzorca parametrów połączenia do bazy danych!"));
    return *GlobalFirmaDatabase;
}

// The order of the steps matters: base values first, then a borrowed login when the user name is
// empty, then the REST user and role, which win over both. The options at the end are the same for
// each kind.
TvhFDConnectionDef DefinitionFor(TvhFDConnectionKind kind)
{
    TvhFDConnectionDef def;
    const TManual& manual = Manual();
    if (manual.Prepared) {
        def[QStringLiteral("Protocol")] = manual.Protocol;
        def[QStringLiteral("Server")] = manual.Server;
        def[QStringLiteral("Database")] = manual.Database;
        def[QStringLiteral("Password")] = manual.Password;
        def[QStringLiteral("User_Name")] = manual.UserName;
        def[QStringLiteral("RoleName")] = manual.RoleName;
    } else {
        const TvhDatabase& database = TemplateDatabase();
        const QString folder = database.DatabaseDir();
        // The folder itself decides the separator: "/srv/db" with "firma" and ".fdb" becomes
        // "/srv/db/firma.fdb", while a folder without a forward slash gets a backslash.
        const QString separator = folder.contains(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral("\\");
        def[QStringLiteral("Protocol")] = ProtocolText(database);
        def[QStringLiteral("Server")] = database.SerwerName();
        def[QStringLiteral("Database")] = folder + separator + database.DatabaseFileName() + database.DatabaseFileExt();
        def[QStringLiteral("Password")] = ParamValue(database.DBParams(), QStringLiteral("password"));
        def[QStringLiteral("User_Name")] = ParamValue(database.DBParams(), QStringLiteral("user_name"));
        def[QStringLiteral("RoleName")] = ParamValue(database.DBParams(), QStringLiteral("sql_role_name"));
    }
    if (!manual.Prepared && def.value(QStringLiteral("User_Name")).isEmpty()) {
        // A connection prepared without a login takes the one of the manager's first definition.
        const TvhFDConnectionManager& manager = TvhFDConnectionManager::Instance();
        // EnsureDefinition stores the new definition only after this function has returned, so the
        // first one in the manager is an earlier one. Its password is not borrowed.
        if (manager.DefinitionCount() > 0) {
            const TvhFDConnectionDef first = manager.FirstDefinition();
            def[QStringLiteral("User_Name")] = first.value(QStringLiteral("User_Name"));
            def[QStringLiteral("RoleName")] = first.value(QStringLiteral("RoleName"));
        }
    }
    if (kind == cDatabaseREST) {
        def[QStringLiteral("User_Name")] = KRestUser;
        def[QStringLiteral("RoleName")] = KRestRole;
    }
    def[QStringLiteral("DriverID")] = QStringLiteral("FB");
    def[QStringLiteral("Pooled")] = QStringLiteral("True");
    def[QStringLiteral("CharacterSet")] = QStringLiteral("utf8");
    def[QStringLiteral("lc_ctype")] = QStringLiteral("WIN1250");
    def[QStringLiteral("ExtendedMetadata")] = QStringLiteral("True");
    return def;
}

// A statement's "name=value" lines as its parameters, the values as text.
void SetParams(TvhQuery& query, const QStringList& params)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            query.ParamByName(line.left(eq).trimmed()).SetValue(line.mid(eq + 1));
    }
}

void SetParams(TvhSQL& statement, const QStringList& params)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            statement.ParamByName(line.left(eq).trimmed()).SetValue(line.mid(eq + 1));
    }
}

} // namespace

TvhFDConnectionManager& TvhFDConnectionManager::Instance()
{
    static TvhFDConnectionManager manager;
    return manager;
}

TvhFDConnectionManager::~TvhFDConnectionManager() = default;

void TvhFDConnectionManager::AddDefinition(const QString& aName, const TvhFDConnectionDef& aParams)
{
    if (!FDefinitions.contains(aName))
        FOrder << aName;
    FDefinitions.insert(aName, aParams);
}

// Each call makes a new connection that belongs to the caller; Acquire and NamedConnection put
// theirs into the pool and the map. An unknown name raises.
std::unique_ptr<TvhDatabase> TvhFDConnectionManager::Open(const QString& aName) const
{
    if (!HasDefinition(aName))
        throw Exception(QStringLiteral("Brak definicji połączenia \"%1\"").arg(aName));
    const TvhFDConnectionDef def = FDefinitions.value(aName);
    auto connection = std::make_unique<TvhDatabase>();
    const QString protocol = def.value(QStringLiteral("Protocol"));
    const QString database = def.value(QStringLiteral("Database"));
    const QString server = def.value(QStringLiteral("Server"));
    // Server "srv" and database "/db/firma.fdb" give "srv:/db/firma.fdb"; a local protocol or an
    // empty server leaves the bare path.
    connection->SetDatabaseName(protocol == QLatin1String("Local") || server.isEmpty() ? database
                                                                                       : server + QLatin1Char(':') + database);
    QStringList& params = connection->Params();
    params << QStringLiteral("user_name=") + def.value(QStringLiteral("User_Name"));
    if (!def.value(QStringLiteral("Password")).isEmpty())
        params << QStringLiteral("password=") + def.value(QStringLiteral("Password"));
    if (!def.value(QStringLiteral("RoleName")).isEmpty())
        params << QStringLiteral("sql_role_name=") + def.value(QStringLiteral("RoleName"));
    params << QStringLiteral("lc_ctype=") + def.value(QStringLiteral("CharacterSet")).toUpper();
    connection->SetConnected(true);
    return connection;
}

// The first idle, still connected entry of the name is reused; otherwise a new one is opened,
// without an upper limit on the pool. The pointer stays valid when FPool grows, since the entry
// only points to the connection, and the caller must hand it to Release.
TvhDatabase* TvhFDConnectionManager::Acquire(const QString& aName)
{
    for (TPooled& pooled : FPool) {
        if (!pooled.Busy && pooled.Name == aName && pooled.Connection->Connected()) {
            pooled.Busy = true;
            return pooled.Connection.get();
        }
    }
    FPool.push_back({Open(aName), aName, true});
    return FPool.back().Connection.get();
}

// Finds the entry by address; a pointer the pool does not know changes nothing. After the call the
// caller must not touch the connection: it may be destroyed or already belong to another
// statement.
void TvhFDConnectionManager::Release(TvhDatabase* aConnection)
{
    for (auto it = FPool.begin(); it != FPool.end(); ++it) {
        if (it->Connection.get() != aConnection)
            continue;
        // A connection that broke is not handed out again.
        if (!aConnection->Connected())
            FPool.erase(it);
        else
            it->Busy = false;
        // Erasing has made the iterator invalid, so the loop must not go on.
        return;
    }
}

int TvhFDConnectionManager::IdleCount(const QString& aName) const
{
    return int(std::count_if(FPool.begin(), FPool.end(),
                             [&aName](const TPooled& pooled) { return pooled.Name == aName && !pooled.Busy; }));
}

int TvhFDConnectionManager::BusyCount(const QString& aName) const
{
    return int(std::count_if(FPool.begin(), FPool.end(),
                             [&aName](const TPooled& pooled) { return pooled.Name == aName && pooled.Busy; }));
}

// One shared connection per name, kept outside the pool and not marked busy. One that is found
// disconnected is replaced by a fresh one, so ask again here rather than keep the pointer.
TvhDatabase* TvhFDConnectionManager::NamedConnection(const QString& aName)
{
    auto it = FNamed.find(aName);
    if (it == FNamed.end() || !(*it)->Connected())
        it = FNamed.insert(aName, std::shared_ptr<TvhDatabase>(Open(aName)));
    return it->get();
}

// Destroys the pooled connections, busy ones included, so no statement may be running, and a
// pointer from Acquire must not be used afterwards.
void TvhFDConnectionManager::Clear()
{
    FNamed.clear();
    FPool.clear();
    FDefinitions.clear();
    FOrder.clear();
}

void TvhFastFDAC::PrepareManualConnection(const QString& aServerName, const QString& aDatabase, const QString& aPassword,
                                          const QString& aUserName, const QString& aRoleName,
                                          const QString& aProtocolName)
{
    // The list follows the field order of TManual, where the password comes after user and role,
    // unlike in the parameters. Definitions already stored are not touched: a name that exists
    // keeps its old values until Reset.
    Manual() = {true, aServerName, aDatabase, aUserName, aRoleName, aPassword, aProtocolName};
}

void TvhFastFDAC::Reset()
{
    Manual() = TManual();
    TvhFDConnectionManager::Instance().Clear();
}

// The name decides which kinds share connections. With "C:\data\firma.fdb" prepared, the two
// asynchronous kinds get "VHFB_Pooled_firma_Async", REST gets plain "VHFB_Pooled" and the
// remaining kinds "VHFB_Pooled_firma".
QString TvhFastFDAC::ConnectionDefName(TvhFDConnectionKind aConnectionKind)
{
    if (aConnectionKind == cDatabaseREST)
        return KPooled;
    QString database;
    // QFileInfo knows the backslash as a separator only on Windows, hence the replacement, made on
    // a copy because replace changes the string in place.
    if (Manual().Prepared)
        database = QFileInfo(QString(Manual().Database).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    else
        database = TemplateDatabase().DatabaseFileName();
    QString name = KPooled + QLatin1Char('_') + database;
    if (aConnectionKind == cDatabaseAsync || aConnectionKind == cSystemAsync)
        name += QStringLiteral("_Async");
    return name;
}

QString TvhFastFDAC::EnsureDefinition(TvhFDConnectionKind aConnectionKind)
{
    const QString name = ConnectionDefName(aConnectionKind);
    TvhFDConnectionManager& manager = TvhFDConnectionManager::Instance();
    if (!manager.HasDefinition(name))
        manager.AddDefinition(name, DefinitionFor(aConnectionKind));
    return name;
}

TvhDatabase* TvhFastFDAC::GetConnection(TvhFDConnectionKind aConnectionKind)
{
    if (aConnectionKind == cNone || aConnectionKind == cLocalSQL)
        return nullptr;
    return TvhFDConnectionManager::Instance().NamedConnection(EnsureDefinition(aConnectionKind));
}

void TvhFastFDAC::Attach(TFbDataSet& aDataSet, TvhFDConnectionKind aConnectionKind, bool aWithTransaction)
{
    TvhDatabase* connection = GetConnection(aConnectionKind);
    if (!connection)
        return;
    aDataSet.SetDatabase(connection);
    // Drops the transaction the data set had before. The new one made under aWithTransaction is
    // bound to the connection but not started here.
    aDataSet.SetTransaction(nullptr);
    if (aWithTransaction) {
        auto* transaction = new TvhTransaction(&aDataSet);
        transaction->SetDefaultDatabase(connection);
        aDataSet.SetTransaction(transaction);
    }
}

std::unique_ptr<TvhQuery> TvhFastFDAC::GetQuery(TvhFDConnectionKind aConnectionKind, bool aWithTransaction)
{
    auto query = std::make_unique<TvhQuery>();
    query->IgnoreCache();
    Attach(*query, aConnectionKind, aWithTransaction);
    return query;
}

std::unique_ptr<TvhTable> TvhFastFDAC::GetTable(TvhFDConnectionKind aConnectionKind, bool aWithTransaction)
{
    auto table = std::make_unique<TvhTable>();
    Attach(*table, aConnectionKind, aWithTransaction);
    return table;
}

// Runs one statement in its own transaction on a pooled connection. A select goes through a
// TvhQuery and can return rows; other statements run directly, give no data set even with
// aNeedResult, and can deliver only their first field, as with a returning clause. The target of
// aValue is left as it was when there is nothing to read.
std::unique_ptr<TMemDataSet> TvhFastFDAC::RunStatement(const QString& aName, const QString& aSQL, bool aForRead,
                                                       bool aNeedResult, const QStringList& aParams, QVariant* aValue)
{
    TvhFDConnectionManager& manager = TvhFDConnectionManager::Instance();
    TvhDatabase* connection = manager.Acquire(aName);
    // Given back once the transaction on it is gone, also after a failed statement.
    const TFinally release([&manager, connection] { manager.Release(connection); });
    std::unique_ptr<TMemDataSet> result;
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(connection);
        transaction.SetAsReadOnly(aForRead);
        try {
            transaction.StartTransaction();
            TvhSQL statement;
            statement.SetDatabase(connection);
            statement.SetTransaction(&transaction);
            statement.SetSQL(aSQL);
            // Preparing tells the statement's type; when it turns out to be a select, a TvhQuery
            // runs the same text instead.
            statement.Prepare();
            if (statement.StatementType() == TFbStatementType::Select) {
                TvhQuery query;
                query.IgnoreCache();
                query.SetDatabase(connection);
                query.SetTransaction(&transaction);
                query.SetSQL({aSQL});
                SetParams(query, aParams);
                query.Open();
                if (aValue && !query.Eof() && query.FieldCount() > 0)
                    *aValue = query.Fields()[0]->Value();
                if (aNeedResult) {
                    // The rows are copied because the query is closed and the connection returned
                    // before the caller sees them.
                    result = std::make_unique<TMemDataSet>();
                    result->CopyDataSet(query, TMemDataSet::coStructure | TMemDataSet::coRestart | TMemDataSet::coAppend);
                    result->First();
                }
                query.Close();
            } else {
                SetParams(statement, aParams);
                statement.ExecQuery();
                if (aValue && statement.FieldCount() > 0)
                    *aValue = statement.Field(0).Value();
            }
            // A read-only run is ended by the rollback; after a commit the transaction is no
            // longer active, so only one of the two happens.
            if (!aForRead && transaction.Active())
                transaction.Commit();
            if (transaction.Active())
                transaction.Rollback();
        } catch (...) {
            if (transaction.Active()) {
                try {
                    transaction.Rollback();
                } catch (const std::exception&) {
                    // The statement's own error is the one the caller needs.
                }
            }
            throw;
        }
    }
    return result;
}

std::unique_ptr<TMemDataSet> TvhFastFDAC::DoSQLFast(const QString& aSQL, bool aForRead, bool aNeedResult,
                                                    const QStringList& aParams)
{
    return RunStatement(EnsureDefinition(cAuto), aSQL, aForRead, aNeedResult, aParams, nullptr);
}

// An invalid QVariant comes back when the statement yields no row or has no fields.
QVariant TvhFastFDAC::DoSQLFastVar(const QString& aSQL, bool aForRead, const QStringList& aParams)
{
    QVariant value;
    RunStatement(EnsureDefinition(cAuto), aSQL, aForRead, false, aParams, &value);
    return value;
}

std::unique_ptr<TMemDataSet> TvhFastFDAC::DoSQLRest(const QString& aSQL, bool aForRead, const QStringList& aParams,
                                                    bool aNeedResult)
{
    return RunStatement(EnsureDefinition(cDatabaseREST), aSQL, aForRead, aNeedResult, aParams, nullptr);
}

// Opens a query of a master-detail pair, starting its transaction when needed.
static void OpenInTransaction(TvhQuery& query)
{
    if (TFbTransaction* transaction = query.Transaction(); transaction && !transaction->Active())
        transaction->StartTransaction();
    query.Open();
}

// Reopens the detail whenever the master's current row changes.
class TvhFDMasterLink : public TDataLink {
public:
    explicit TvhFDMasterLink(TvhQuery& aDetail) : FDetail(aDetail) {}

protected:
    void ActiveChanged() override { Follow(); }
    void DataSetChanged() override { Follow(); }
    void DataSetScrolled(int /*distance*/) override { Follow(); }
    void RecordChanged(TField* field) override
    {
        const QString key = TvhFDQueryOptions::Of(FDetail).MasterFields;
        if (!field || field->FieldName().compare(key, Qt::CaseInsensitive) == 0)
            Follow();
    }

private:
    // Moving from master key 5 to 7 closes the detail, sets the parameter to 7 and reopens it; a
    // further notice with 7 finds FShown equal and returns, so repeated notices do not query the
    // server again.
    void Follow()
    {
        // Closing and opening the detail can set off further notices; the flag stops them from
        // starting a second pass within the first, and TFinally clears it when opening raises too.
        if (FFollowing)
            return;
        FFollowing = true;
        const TFinally done([this] { FFollowing = false; });
        if (!Active()) {
            FDetail.Close();
            FShown = QVariant();
            return;
        }
        const QString key = TvhFDQueryOptions::Of(FDetail).MasterFields;
        TField* field = DataSet()->FindField(key);
        const QVariant value = field && !DataSet()->IsEmpty() ? field->Value() : QVariant();
        if (FDetail.Active() && value == FShown)
            return;
        FDetail.Close();
        FDetail.ParamByName(key).SetValue(value);
        OpenInTransaction(FDetail);
        // Noted only once the detail is open, so a failed opening is tried again at the next
        // notice.
        FShown = value;
    }

    TvhQuery& FDetail;
    QVariant FShown;
    bool FFollowing = false;
};

TvhFDQueryOptions::TvhFDQueryOptions(TvhQuery& aQuery) : QObject(&aQuery), FQuery(aQuery) {}

TvhFDQueryOptions::~TvhFDQueryOptions() = default;

// The options live as a child of their query: found when present, created at the first call, and
// freed along with the query. The reference is valid only as long as the query is.
TvhFDQueryOptions& TvhFDQueryOptions::Of(TvhQuery& aQuery)
{
    for (QObject* child : aQuery.children())
        if (auto* options = dynamic_cast<TvhFDQueryOptions*>(child))
            return *options;
    return *new TvhFDQueryOptions(aQuery);
}

TDataSource* TvhFDQueryOptions::MasterSource() const
{
    return FLink ? FLink->DataSource() : nullptr;
}

void TvhFDQueryOptions::SetMasterSource(TDataSource* aSource)
{
    if (!aSource) {
        FLink.reset();
        return;
    }
    if (!FLink)
        FLink = std::make_unique<TvhFDMasterLink>(FQuery);
    FLink->SetDataSource(aSource);
}

// Links two queries through the field in the master's IndexFieldNames, which must be set
// beforehand and name one field. With "ID_A" there and "ID_B" in the detail's, the detail ends
// with AutoIncFields "ID_B", IndexFieldNames and MasterFields "ID_A", and the line "where ID_A =
// :ID_A" added to its SQL.
void TvhFastFDAC::SetMasterDetail(TvhQuery& aMaster, TvhQuery& aDetail, bool aCacheUpdate)
{
    TvhFDQueryOptions& master = TvhFDQueryOptions::Of(aMaster);
    TvhFDQueryOptions& detail = TvhFDQueryOptions::Of(aDetail);
    const QString key = master.IndexFieldNames;
    const QString detailIndex = detail.IndexFieldNames;
    const bool reopen = aMaster.Active() || aDetail.Active();
    aDetail.Close();
    aMaster.Close();

    if (master.SchemaAdapter && detail.SchemaAdapter && master.SchemaAdapter != detail.SchemaAdapter)
        throw Exception(QStringLiteral(
            "Błąd! SetMasterDetail - dataset \"master\" i \"detail\" należą do różnych schematów!"));
    // Both queries must share one adapter: whichever has one lends it, and only when neither has
    // is a new one created.
    if (master.SchemaAdapter)
        detail.SchemaAdapter = master.SchemaAdapter;
    else if (detail.SchemaAdapter)
        master.SchemaAdapter = detail.SchemaAdapter;
    else {
        auto* adapter = new TvhFDSchemaAdapter(&aMaster);
        adapter->AutoCommitUpdates = true;
        master.SchemaAdapter = adapter;
        detail.SchemaAdapter = adapter;
    }

    const auto setCachedUpdates = [aCacheUpdate](TvhQuery& query, TvhFDQueryOptions& options) {
        query.SetCachedUpdates(aCacheUpdate);
        // A query that had FastUpdates off keeps it off; one that had it on loses it only when
        // updates are cached.
        if (options.FastUpdates)
            options.FastUpdates = !aCacheUpdate;
    };
    master.DetailCascade = true;
    master.AutoIncFields = key;
    setCachedUpdates(aMaster, master);

    // Looked up by name among the master's own children, so a second detail or a repeated call
    // shares the same source.
    auto* source = aMaster.findChild<TDataSource*>(QStringLiteral("DataSource"), Qt::FindDirectChildrenOnly);
    if (!source) {
        source = new TDataSource(&aMaster);
        source->setObjectName(QStringLiteral("DataSource"));
        source->SetEnabled(true);
    }
    source->SetDataSet(&aMaster);
    detail.AutoIncFields = detailIndex;
    detail.IndexFieldNames = key;
    detail.MasterFields = key;
    detail.DetailCascade = true;
    QStringList sql = aDetail.SQL();
    // Added without looking at the text, so the detail's SQL must come without a where clause or
    // anything that has to follow one.
    sql << QStringLiteral("where ") + key + QStringLiteral(" = :") + key;
    aDetail.SetSQL(sql);
    aDetail.ParamByName(key).SetValue(0);
    setCachedUpdates(aDetail, detail);
    setCachedUpdates(aMaster, master);
    // Comes last because the link may react at once, and Follow needs MasterFields and the
    // parameter in place.
    detail.SetMasterSource(source);

    if (reopen) {
        OpenInTransaction(aMaster);
        // Opening the master can already open the detail through the link; this covers the case
        // where it did not.
        if (!aDetail.Active())
            OpenInTransaction(aDetail);
    }
}

bool TvhFastFDAC::CloseConnection()
{
    TvhFDConnectionManager& manager = TvhFDConnectionManager::Instance();
    manager.Release(manager.Acquire(EnsureDefinition(cAuto)));
    return true;
}

// Created at the first call; the reference holds until LocalSQL_Free.
TvhFastLocalSQLHelper& TvhFastFDAC::GetLocalSQL()
{
    std::unique_ptr<TvhFastLocalSQLHelper>& engine = LocalSQLEngine();
    if (!engine)
        engine = std::make_unique<TvhFastLocalSQLHelper>(QStringLiteral("LocalSQL"));
    return *engine;
}

void TvhFastFDAC::LocalSQL_AddDataSet(TDataSet* aDataSet, const QString& aName, const QString& aSchema)
{
    GetLocalSQL().vhAddDataSet(aDataSet, aName, aSchema);
}

TDataSet* TvhFastFDAC::LocalSQL_FindDataSet(const QString& aName, const QString& aSchema)
{
    return GetLocalSQL().vhFindDataSet(aName, aSchema);
}

void TvhFastFDAC::LocalSQL_RemoveDataSet(TDataSet* aDataSet, bool aWithDataSetFree, const QString& aSchema)
{
    GetLocalSQL().vhRemoveDataSet(aDataSet, aWithDataSetFree, aSchema);
}

void TvhFastFDAC::LocalSQL_RemoveDataSet(const QString& aName, bool aWithDataSetFree, const QString& aSchema)
{
    GetLocalSQL().vhRemoveDataSet(aName, aWithDataSetFree, aSchema);
}

std::unique_ptr<TMemDataSet> TvhFastFDAC::LocalSQL_DoSQL(const QString& aSQl) { return GetLocalSQL().vhDoSQL(aSQl); }

QVariant TvhFastFDAC::LocalSQL_DoSQLVar(const QString& aSQl) { return GetLocalSQL().vhDoSQLVar(aSQl); }

std::unique_ptr<TMemDataSet> TvhFastFDAC::LocalSQL_SQLForDataSet(const QString& aSQl, TDataSet* aDataSet,
                                                                 const QString& aLocalBaseTableName)
{
    return GetLocalSQL().vhSQLForDataSet(aSQl, aDataSet, aLocalBaseTableName, QStringLiteral("LocalSQL"));
}

void TvhFastFDAC::LocalSQL_Clear(bool aWithDataSetFree)
{
    // Asks for the engine directly, since GetLocalSQL would create one only to empty it.
    if (LocalSQLEngine())
        LocalSQLEngine()->vhClear(aWithDataSetFree);
}

void TvhFastFDAC::LocalSQL_Free(bool aWithDataSetFree)
{
    // Cleared first so that aWithDataSetFree still reaches the engine; the next GetLocalSQL starts
    // a new one.
    LocalSQL_Clear(aWithDataSetFree);
    LocalSQLEngine().reset();
}
