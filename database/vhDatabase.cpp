/*
 * Wraps one Firebird connection: it builds the connect string, asks the system catalog which
 * objects exist, compares the server with the platform stored in PLATFORMA, and maintains indexes
 * and triggers. The yes/no catalog questions go through FirstRow, which runs a statement in a
 * short transaction of its own. Answers about optional tables and fields are remembered per
 * connection and forgotten in AfterDisconnectHook. Maintenance work either joins the caller's
 * transaction or gets a private one from InTransaction. PrepareParams has to run after the
 * location fields change, as it alone turns them into connection settings.
 */
#include "database/vhDatabase.h"

#include "database/SqlPlanPreProc.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGetGenerator.h"
#include "database/vhGlobals.h"
#include "database/vhKonfigDb.h"
#include "database/vhSerwerInfo.h"
#include "foundation/messages/RaportPozycji.h"
#include "foundation/messages/komunikaty.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QtDebug>

namespace {

// The marker of a server whose services did not tell its version.
const QString KNoServices = QStringLiteral("LI ...");

} // namespace

QString GetDbUserName() { return QStringLiteral("SYSVHR"); }

// Joins folder and file name first, then lets DatabaseLocationText add the server and protocol
// part.
QString BuildDatabaseConnectString(bool Remote, const QString& ServerName, TIBNetProtocol Protocol,
                                   const QString& FileName, const QString& Folder)
{
    return DatabaseLocationText(Remote, ServerName, Protocol, Global::JoinPath(Folder, FileName));
}

// A local connection gives 3 whatever the protocol is; a remote one gives 0 for TCP, 1 for SPX and
// 2 for named pipes. The final return makes a value outside the enum count as TCP.
int32_t IBNetProtocolToFIBProtocol(bool Remote, TIBNetProtocol Protocol)
{
    if (!Remote)
        return 3;
    switch (Protocol) {
    case npTCP:
        return 0;
    case npNamedPipes:
        return 2;
    case npSPX:
        return 1;
    }
    return 0;
}

// Makes a name usable as a delimited identifier in statements where it cannot be bound as a
// parameter, such as DROP or ALTER. Inner quotes are doubled, so A"B becomes "A""B". Delimited
// names are case-sensitive, so the caller must pass the name exactly as the catalog stores it.
QString QuotedSqlName(const QString& name)
{
    // QString::replace changes the string it is called on, hence the copy of the const argument.
    QString quoted = name;
    return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool IsRemoteServerName(bool Remote, const QString& ServerName)
{
    if (!Remote)
        return false;
    for (const QString& local : {Global::GetComputerNameStr(), QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}) {
        if (ServerName.compare(local, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

TvhDatabase::TvhDatabase(QObject* AOwner) : TFbDatabase(AOwner)
{
    // Dialect 3 is what makes double quotes delimit identifiers; in dialect 1 the text from
    // QuotedSqlName would be read as a string constant.
    SetSQLDialect(3);
    // For this program group the answers are preset, so Remembered returns them without querying
    // the catalog. They hold until AfterDisconnectHook sets them back to nbNull.
    if (ProgramGroupId == -2) {
        fIsFieldWersjaPR = Global::nbTrue;
        fIsTablePlatform = Global::nbTrue;
        fIsTableBLOKADA_PING = Global::nbTrue;
        fIsFieldBLOKADA_ID_FIRMA = Global::nbTrue;
        fIsTableREJESTROPER = Global::nbTrue;
        fIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE = Global::nbTrue;
        fIsFieldBLOKADA_SESJA = Global::nbTrue;
        fIsFieldUzytkownik_Aktywny = Global::nbTrue;
        fIsProcedureNieaktywnyIndex = Global::nbFalse;
    }
}

TvhDatabase::~TvhDatabase()
{
    // Closed here, while the object is whole, so that the disconnect handling runs in full.
    if (Connected()) {
        // An exception that leaves a destructor ends the program, so a failed close is only
        // logged.
        try {
            Close();
        } catch (const Exception& e) {
            qWarning().noquote() << "Closing the database" << DatabaseName() << "failed:" << e.Message();
        }
    }
}

// Copies the location settings into the fields and nothing more. The connect string keeps its old
// value until PrepareParams runs, and FDatabaseFileName is not read from the file.
void TvhDatabase::LoadFromLbfFile()
{
    TLokalizacjaBazyFile file;
    file.Load();
    FRemoteSerwer = file.RemoteSerwer();
    FSerwerName = file.SerwerName();
    FProtocolName = file.ProtocolName();
    FDatabaseDir = file.DatabaseDir();
    FDatabaseFileExt = file.DatabaseFileExt();
}

// Rebuilds the database name and the connection parameters from the current fields, so it belongs
// before opening the connection and after any change to them.
void TvhDatabase::PrepareParams()
{
    QString name = FDatabaseFileName;
    // The default extension is added only to a name without a dot. With .FDB as the extension,
    // DANE becomes DANE.FDB, while DANE.GDB stays as it is.
    if (!name.contains(u'.') && !FDatabaseFileExt.isEmpty())
        name += FDatabaseFileExt;
    SetDatabaseName(BuildDatabaseConnectString(FRemoteSerwer, FSerwerName, FProtocolName, name, FDatabaseDir));
    QStringList& params = DBParams();
    // DBParams gives a reference to the live list. Without the clear, a second call would append
    // the same keys again.
    params.clear();
    params << QStringLiteral("user_name=") + GetDbUserName() << QStringLiteral("password=") + GetDbPassword()
           << QStringLiteral("lc_ctype=") + GetConnectCharset();
    if (FUseMinBuffers)
        params << QStringLiteral("num_buffers=250");
}

bool TvhDatabase::IsRemoteDatabase() const { return IsRemoteServerName(FRemoteSerwer, FSerwerName); }

// Both conditions must hold: outside program group -2 the answer stays false even after
// SetNrWersji has been called.
bool TvhDatabase::OdczytanoWersje() const { return ProgramGroupId == -2 && fOdczytanoWersje; }

// Storing the number also marks it as read, whatever its value, so zero counts as a version too.
// The mark is dropped on disconnect, while the number itself stays.
void TvhDatabase::SetNrWersji(int32_t value)
{
    fNrWersji = value;
    fOdczytanoWersje = true;
}

// Runs a query in its own transaction and tells whether it returned a row. Parameters are bound by
// position, so params must follow the order of the question marks in sql. A transaction that
// cannot start, a failed prepare and a failed execution give false, just like an empty result, as
// far as the vh calls report failure by their return value.
bool TvhDatabase::FirstRow(const QString& sql, const QStringList& params, const std::function<void(TvhSQL&)>& read)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    TvhSQL statement;
    statement.SetDatabase(this);
    statement.SetTransaction(&transaction);
    statement.SetSQL(sql);
    if (!transaction.vhBeginTrans(QString()))
        return false;
    bool found = false;
    if (statement.vhPrepare(QString())) {
        for (int i = 0; i < params.size(); ++i)
            statement.Param(i).SetAsString(params.at(i));
        found = statement.vhExecQuery(QString()) && !statement.Eof();
        // The callback runs while the cursor is still open on the first row. It must copy out what
        // it needs, because the statement is closed right after it and destroyed on return.
        if (found && read)
            read(statement);
        // The cursor is closed before the commit that ends its transaction.
        statement.Close();
    }
    transaction.vhCommit(QString());
    return found;
}

// Firebird stores names created without quotes in upper case, so the names are raised before the
// comparison: blokada finds BLOKADA. An object created with a quoted mixed-case name is therefore
// not found. Since every parameter is raised, this suits only queries whose parameters are object
// names.
bool TvhDatabase::HasRow(const QString& sql, const QStringList& names)
{
    QStringList upper;
    for (const QString& name : names)
        upper << name.toUpper();
    return FirstRow(sql, upper);
}

bool TvhDatabase::TableExists(const QString& TableName)
{
    return HasRow(QStringLiteral("select distinct rdb$relation_name from rdb$relation_fields WHERE rdb$relation_name = ?"),
                  {TableName});
}

bool TvhDatabase::RelactionExists(const QString& ArelactionName)
{
    return HasRow(QStringLiteral("SELECT DISTINCT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME  = ?"),
                  {ArelactionName});
}

bool TvhDatabase::DomainExists(const QString& DomainName)
{
    return HasRow(QStringLiteral("select distinct rdb$field_name from RDB$FIELDS WHERE rdb$field_name = ?"), {DomainName});
}

bool TvhDatabase::TriggerExists(const QString& ATriggerName)
{
    return HasRow(QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {ATriggerName});
}

bool TvhDatabase::IndexExists(const QString& IndexName)
{
    return HasRow(QStringLiteral("select distinct rdb$index_name from RDB$INDICES WHERE rdb$index_name = ?"), {IndexName});
}

bool TvhDatabase::ProcedureExists(const QString& ProcName)
{
    return HasRow(QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?"), {ProcName});
}

bool TvhDatabase::GeneratorExists(const QString& AGenName)
{
    return HasRow(QStringLiteral("select * FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME= ?"), {AGenName});
}

bool TvhDatabase::ExceptionExists(const QString& AExceptionName)
{
    return HasRow(QStringLiteral("select * FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = ?"), {AExceptionName});
}

// Goes straight to FirstRow, so unlike the neighbouring checks the name is compared in the case
// given.
bool TvhDatabase::ExtFunctionExists(const QString& AExtFunctionName)
{
    return FirstRow(QStringLiteral("select * FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME = ?"), {AExtFunctionName});
}

// Accepts either a constraint name or a constraint and its table separated by a blank. "PK_A
// ORDERS" is cut at the first blank into PK_A and ORDERS, and both must match; "PK_A" alone is
// looked for in every table.
bool TvhDatabase::ConstraintExists(const QString& ConstraintName)
{
    const int blank = ConstraintName.indexOf(u' ');
    const QString constraint = blank < 0 ? ConstraintName : ConstraintName.left(blank);
    const QString table = blank < 0 ? QString() : ConstraintName.mid(blank + 1);
    if (!table.isEmpty()) {
        return HasRow(QStringLiteral("select distinct rdb$constraint_name from RDB$RELATION_CONSTRAINTS WHERE "
                                     "(rdb$constraint_name = ?) AND (rdb$relation_name = ?)"),
                      {constraint, table});
    }
    return HasRow(QStringLiteral("select distinct rdb$constraint_name from RDB$RELATION_CONSTRAINTS WHERE rdb$constraint_name = ?"),
                  {constraint});
}

bool TvhDatabase::FieldExists(const QString& TableName, const QString& FieldName)
{
    return HasRow(QStringLiteral("select distinct rdb$field_name from rdb$relation_fields WHERE (rdb$relation_name = ?) "
                                 "and (rdb$field_name = ?)"),
                  {TableName, FieldName});
}

// Both arguments become part of the statement text, and tablewhere must be a complete condition
// without the word WHERE. An empty one would leave the statement ending in WHERE, which is not
// valid SQL.
bool TvhDatabase::RowExists(const QString& tableName, const QString& tablewhere)
{
    return FirstRow(QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE ") + tablewhere, {});
}

// A field's computed expression is kept with its domain in RDB$FIELDS, hence the join through the
// field source. The source is NULL for an ordinary field, and a field that does not exist leaves
// the flag false.
bool TvhDatabase::FieldComputedExists(const QString& TableName, const QString& FieldName)
{
    bool computed = false;
    FirstRow(QStringLiteral("select distinct F.Rdb$Computed_Source from rdb$relation_fields RF Join Rdb$Fields F On "
                            "(F.Rdb$Field_Name = RF.Rdb$Field_Source) WHERE (RF.rdb$relation_name = ?) and "
                            "(RF.rdb$field_name = ?)"),
             {TableName.toUpper(), FieldName.toUpper()}, [&computed](TvhSQL& statement) { computed = !statement.Field(0).IsNull(); });
    return computed;
}

bool TvhDatabase::TriggerActive(const QString& aTriggerName) { return !TriggerInactive(aTriggerName); }

// Only a stored value of 1 means inactive. A NULL flag counts as 0, and a trigger that is not
// found leaves the initial 0, so both give false.
bool TvhDatabase::TriggerInactive(const QString& aTriggerName)
{
    int32_t inactive = 0;
    FirstRow(QStringLiteral("select RDB$TRIGGER_INACTIVE from RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {aTriggerName.toUpper()},
             [&inactive](TvhSQL& statement) { inactive = statement.Field(0).IsNull() ? 0 : statement.Field(0).AsInteger(); });
    return inactive == 1;
}

// Returns an empty string when no exception has this number. The name is trimmed because the
// catalog may return names padded with blanks.
QString TvhDatabase::GetExceptionName(int32_t ExceptionNo)
{
    QString name;
    FirstRow(QStringLiteral("SELECT RDB$EXCEPTION_NAME\nFROM RDB$EXCEPTIONS\nWHERE RDB$EXCEPTION_NUMBER = ")
                 + QString::number(ExceptionNo),
             {}, [&name](TvhSQL& statement) { name = statement.Field(0).AsString().trimmed(); });
    return name;
}

// Reads the database's own default character set, which may differ from the connection charset
// given by GetConnectCharset. A failed start or open, or a NULL value, ends in an empty string.
QString TvhDatabase::GetDefaultCharset()
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    TvhQuery query;
    query.SetDatabase(this);
    query.SetTransaction(&transaction);
    query.SetSQL({QStringLiteral("SELECT D.Rdb$character_set_name FROM Rdb$database D")});
    QString charset;
    // The order of the conditions matters: the transaction starts first, and the row is touched
    // only after a successful open that found one.
    if (transaction.vhBeginTrans(QString()) && query.vhOpen(QString()) && !query.Eof())
        charset = query.Fields()[0]->AsString().trimmed();
    query.vhClose(QString());
    transaction.vhCommit(QString());
    return charset;
}

// Derives the version from the on-disk structure of the database file: 11.1 gives 2.1, 11.2 gives
// 2.5 and 12.0 gives 3.0. The answer describes the file, so a 2.5 server working on an 11.1 file
// is still reported as 2.1. Structures newer than 12.0 and unknown minors of 11 fall to
// fbsvFBOther.
TFBServerVersion TvhDatabase::FBSerwerVersion()
{
    const int major = ODSMajorVersion();
    const int minor = ODSMinorVersion();
    if (major <= 10)
        return fbsvLowerFB2_0;
    if (major == 11) {
        switch (minor) {
        case 0:
            return fbsvFB2_0;
        case 1:
            return fbsvFB2_1;
        case 2:
            return fbsvFB2_5;
        default:
            return fbsvFBOther;
        }
    }
    if (major == 12 && minor == 0)
        return fbsvFB3_0;
    return fbsvFBOther;
}

bool TvhDatabase::IsDatabaseGreaterThanOrEqualToFB2() { return ODSMajorVersion() > 10; }

bool TvhDatabase::IsDatabaseGreaterThanOrEqualToFB2_1() { return ODSMajorVersion() > 10 && ODSMinorVersion() > 0; }

// The platform is taken from the first two letters of the version text, so a text beginning WI-
// means Windows and LI- means Linux.
TIBSerwerPlatform TvhDatabase::GetSerwerPlatform()
{
    const QString version = ServerVersion();
    if (version.startsWith(QStringLiteral("WI"), Qt::CaseInsensitive))
        return spWin;
    if (version.startsWith(QStringLiteral("LI"), Qt::CaseInsensitive))
        return spLinux;
    return spOther;
}

// Collects the first column of a query that has a :PATTERN parameter, working in the caller's
// transaction. LIKE respects case and the pattern is not raised, so the prefix must be written as
// the catalog stores it. A failed open gives an empty list, and then DropAll does nothing.
QStringList TvhDatabase::NamesLike(const QString& sql, const QString& pattern, TvhTransaction& Trans)
{
    TvhQuery query;
    query.SetDatabase(this);
    query.SetTransaction(&Trans);
    query.SetSQL(sql.split(u'\n'));
    query.ParamByName(QStringLiteral("PATTERN")).SetValue(pattern);
    QStringList names;
    if (query.vhOpen(QString())) {
        for (; !query.Eof(); query.Next())
            names << query.Fields()[0]->AsString().trimmed();
    }
    query.vhClose(QString());
    return names;
}

// Names are taken exactly as the catalog returned them and quoted, so mixed-case objects can be
// dropped as well. The list is complete and its query closed before the first drop. The commit is
// left to the owner of Trans; Firebird carries out much of a DDL change only then.
void TvhDatabase::DropAll(const QString& dropCommand, const QStringList& names, TvhTransaction& Trans)
{
    for (const QString& name : names) {
        TvhSQL statement;
        statement.SetDatabase(this);
        statement.SetTransaction(&Trans);
        statement.SetSQL(dropCommand + QuotedSqlName(name));
        statement.vhExecQuery(QString());
    }
}

// RDB$RELATIONS holds both tables and views; a NULL RDB$VIEW_BLR marks the tables. DropTempViews
// uses the opposite condition on the same catalog table.
void TvhDatabase::DropTempTables(const QString& TableNamePr, TvhTransaction& Trans)
{
    DropAll(QStringLiteral("DROP TABLE "),
            NamesLike(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS\nWHERE\n(RDB$VIEW_BLR IS NULL) AND \n"
                                     "(RDB$RELATION_NAME LIKE :PATTERN)"),
                      TableNamePr + u'%', Trans),
            Trans);
}

void TvhDatabase::DropTempViews(const QString& ViewNamePr, TvhTransaction& Trans)
{
    DropAll(QStringLiteral("DROP VIEW "),
            NamesLike(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS\nWHERE\n(RDB$VIEW_BLR IS NOT NULL) AND \n"
                                     "(RDB$RELATION_NAME LIKE :PATTERN)"),
                      ViewNamePr + u'%', Trans),
            Trans);
}

void TvhDatabase::DropTempProcs(const QString& ProcNamePr, TvhTransaction& Trans)
{
    DropAll(QStringLiteral("DROP PROCEDURE "),
            NamesLike(QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES\nWHERE\n(RDB$PROCEDURE_NAME LIKE :PATTERN)"),
                      ProcNamePr + u'%', Trans),
            Trans);
}

// Asks once per connection: nbNull means not asked yet, and the first answer replaces it in the
// field passed by reference. A lookup that failed without raising counts as no, and that answer
// too is kept until AfterDisconnectHook clears it.
template <typename Ask>
Global::TNullBoolean TvhDatabase::Remembered(Global::TNullBoolean& answer, Ask ask)
{
    if (answer == Global::nbNull)
        answer = ask() ? Global::nbTrue : Global::nbFalse;
    return answer;
}

Global::TNullBoolean TvhDatabase::IsTablePlatform()
{
    return Remembered(fIsTablePlatform, [this] { return TableExists(QStringLiteral("PLATFORMA")); });
}

Global::TNullBoolean TvhDatabase::IsFieldBLOKADA_ID_FIRMA()
{
    return Remembered(fIsFieldBLOKADA_ID_FIRMA, [this] { return FieldExists(QStringLiteral("BLOKADA"), QStringLiteral("ID_FIRMA")); });
}

Global::TNullBoolean TvhDatabase::IsTableBLOKADA_PING()
{
    return Remembered(fIsTableBLOKADA_PING, [this] { return TableExists(QStringLiteral("BLOKADA_PING")); });
}

Global::TNullBoolean TvhDatabase::IsProcedureNieaktywnyIndex()
{
    return Remembered(fIsProcedureNieaktywnyIndex, [this] { return ProcedureExists(QStringLiteral("GET_NIEAKTYWNEINDEKSY")); });
}

Global::TNullBoolean TvhDatabase::IsTableREJESTROPER()
{
    return Remembered(fIsTableREJESTROPER, [this] { return TableExists(QStringLiteral("REJESTROPER")); });
}

// True only when both WYWOLAJ_DLA_MNIE and LP are present, so a table with just one of them counts
// as lacking the feature.
Global::TNullBoolean TvhDatabase::IsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE()
{
    return Remembered(fIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE, [this] {
        return FieldExists(QStringLiteral("FILTRDEF_USER"), QStringLiteral("WYWOLAJ_DLA_MNIE"))
               && FieldExists(QStringLiteral("FILTRDEF_USER"), QStringLiteral("LP"));
    });
}

Global::TNullBoolean TvhDatabase::IsFieldBLOKADA_SESJA()
{
    return Remembered(fIsFieldBLOKADA_SESJA, [this] { return FieldExists(QStringLiteral("BLOKADA"), QStringLiteral("SESJA")); });
}

Global::TNullBoolean TvhDatabase::IsFieldUzytkownik_Aktywny()
{
    return Remembered(fIsFieldUzytkownik_Aktywny, [this] { return FieldExists(QStringLiteral("UZYTKOWNIK"), QStringLiteral("AKTYWNY")); });
}

TvhEventAlerterQuery* TvhDatabase::EventAlerterQuery() const { return fEventAlerterQuery.data(); }

// Passing null only detaches the current alerter. A new one gets its database before it is
// registered, because registering needs a connection to work on.
void TvhDatabase::SetEventAlerterQuery(TvhEventAlerterQuery* aEvent)
{
    fEventAlerterQuery = aEvent;
    if (!aEvent)
        return;
    aEvent->SetDatabase(this);
    aEvent->SetRegistered(true);
    aEvent->CloseAllQuery();
}

// The plan preprocessor is closed but kept; PreProcPlan sees that it is inactive and opens it
// again on the next connection.
void TvhDatabase::DoAfterDisconnect()
{
    if (fPlanPreProc)
        fPlanPreProc->Close();
    if (fEventAlerterQuery)
        fEventAlerterQuery->SetRegistered(false);
}

void TvhDatabase::DoAfterConnect() {}

// Asks the server's services for its version and implementation. When both come back as the
// KNoServices marker, the version is taken from the open connection instead and the implementation
// becomes "-". Callers must look at AServicesDontWork, since the fallback version is in another
// notation than the one the services give.
void TvhDatabase::GetSerwerInfoVersionFromDBProperties(QString& AServerVersion, QString& AServerImplementation,
                                                       bool& AServicesDontWork)
{
    TvhSerwerInfo info(false);
    info.SetRemoteSerwer(FRemoteSerwer);
    info.SetSerwerName(FSerwerName);
    info.SetProtocolName(FProtocolName);
    ReadServerVersion(info, AServerVersion, AServerImplementation);
    AServicesDontWork = AServerVersion == KNoServices && AServerImplementation == KNoServices;
    if (AServicesDontWork) {
        AServerVersion = ServerVersion();
        AServerImplementation = QStringLiteral("-");
    }
}

// Searches the version text for the known old releases. The first row found decides: 1.5.2 passes,
// while the later rows show a message and give false. A version that matches no row passes, so new
// servers need no entry here.
bool TvhDatabase::IsServerGreaterThanFB1_5_2()
{
    QString version;
    QString implementation;
    bool servicesDontWork = false;
    GetSerwerInfoVersionFromDBProperties(version, implementation, servicesDontWork);
    // Each release has two patterns because the two sources number it differently: 1.5.1 is sought
    // as "1.5.1." in the services' answer and as "6.3.1." in the version reported by the
    // connection.
    struct TOldServer {
        int Code;
        const char* Name;
        const char* Pattern;
        const char* PatternNoServices;
    };
    static const TOldServer servers[] = {
        {1, "Firebird 1.5", "1.5.2.", "6.3.2."},   {2, "Firebird 1.5", "1.5.1.", "6.3.1."},
        {3, "Firebird 1.5", "1.5.0.", "6.3.0."},   {4, "Firebird 1.0.3", "6.2.", "6.2."},
        {5, "Interbase", "O6.0.2.", "O6.0.2."},
    };
    for (const TOldServer& server : servers) {
        const QString pattern = QString::fromLatin1(servicesDontWork ? server.PatternNoServices : server.Pattern);
        if (!version.contains(pattern, Qt::CaseInsensitive))
            continue;
        if (server.Code < 2)
            return true;
        Inf(QStringLiteral("Serwer bazy danych, na którym pracuje program to: ") + QString::fromLatin1(server.Name)
                + QStringLiteral(" w wersji: ") + pattern + QStringLiteral("\r\n")
                + QStringLiteral("Uruchomienie aktualnej wersji programu ")
                + QStringLiteral("jest możliwe tylko na serwerze Firebird 1.5.2 i wyższym!") + QStringLiteral("\r\n\r\n")
                + QStringLiteral("Program zostanie zakończony!") + QStringLiteral("\r\n\r\n")
                + QStringLiteral("Proszę zaktualizować serwer bazy danych do wymaganej wersji."),
            100);
        return false;
    }
    return true;
}

// Reads the stored platform and, unless ANotChangePlatformaBazy is set, first fills an empty table
// or replaces a marker row once the services answer. Both results are cleared at the start, so a
// missing PLATFORMA table or an empty one that may not be filled leaves them empty.
void TvhDatabase::GetPlatformaBazy(QString& ServerVersion, QString& ServerImplementation, bool ANotChangePlatformaBazy)
{
    ServerVersion.clear();
    ServerImplementation.clear();
    if (IsTablePlatform() != Global::nbTrue)
        return;
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    TvhQuery query;
    query.IgnoreCache();
    query.SetDatabase(this);
    query.SetTransaction(&transaction);
    query.SetSQL({QStringLiteral("SELECT * FROM PLATFORMA"), QStringLiteral("ORDER BY ZAPISANO")});
    // SetSerwerToDatabasePlatform writes in a transaction of its own while this query is open, so
    // the result set has to be fetched anew to show the new row.
    const auto reopen = [&query] {
        query.vhClose(QString());
        query.vhOpen(QString());
    };
    query.vhOpen(QString());
    if (query.IsEmpty() && !ANotChangePlatformaBazy) {
        SetSerwerToDatabasePlatform();
        reopen();
    }
    // The marker means that the services were silent when the platform was recorded. The server is
    // asked again, and the row is replaced only if it now gives a real answer.
    if (!query.IsEmpty() && query.FieldByName(QStringLiteral("SERVERVERSION"))->AsString() == KNoServices) {
        QString version;
        QString implementation;
        bool servicesDontWork = false;
        GetSerwerInfoVersionFromDBProperties(version, implementation, servicesDontWork);
        if (!servicesDontWork && !ANotChangePlatformaBazy) {
            SetSerwerToDatabasePlatform();
            reopen();
        }
    }
    if (!query.IsEmpty()) {
        ServerVersion = query.FieldByName(QStringLiteral("SERVERVERSION"))->AsString();
        ServerImplementation = query.FieldByName(QStringLiteral("SERVERIMPLEMENTATION"))->AsString();
    }
    query.vhClose(QString());
    // Nothing in this method starts the transaction explicitly, so it is committed only if opening
    // the query has made it active.
    if (transaction.Active())
        transaction.Commit();
}

// Replaces the stored platform with that of the current server. Delete and insert share one
// transaction, so a failure in between brings the old row back instead of leaving the table empty.
// The exception is passed on after the rollback.
void TvhDatabase::SetSerwerToDatabasePlatform()
{
    if (IsTablePlatform() != Global::nbTrue)
        return;
    QString version;
    QString implementation;
    bool servicesDontWork = false;
    // The server is asked before the transaction starts, so that no transaction stays open during
    // the services call.
    GetSerwerInfoVersionFromDBProperties(version, implementation, servicesDontWork);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    try {
        transaction.StartTransaction();
        TvhSQL statement;
        statement.SetDatabase(this);
        statement.SetTransaction(&transaction);
        statement.SetSQL(QStringLiteral("DELETE FROM PLATFORMA"));
        statement.ExecQuery();
        // The texts come from the server; they are bound, not written into the statement.
        statement.SetSQL(QStringLiteral("INSERT INTO PLATFORMA(SERVERVERSION, SERVERIMPLEMENTATION) VALUES (?, ?)"));
        statement.Params()[0].SetValue(version);
        statement.Params()[1].SetValue(implementation);
        statement.ExecQuery();
        transaction.Commit();
    } catch (...) {
        if (transaction.Active())
            transaction.Rollback();
        throw;
    }
}

// Compares the server in use with the one recorded in the database. Without the PLATFORMA table
// there is nothing to compare and the answer is true. A mismatch either raises or shows an error
// and gives false, depending on FInfoError.
bool TvhDatabase::CheckSerwerToDatabasePlatform()
{
    IsServerGreaterThanFB1_5_2();
    if (IsTablePlatform() != Global::nbTrue)
        return true;
    QString storedVersion;
    QString storedImplementation;
    // This call may write as well as read: an empty PLATFORMA table is filled with the current
    // server here, so on a first start the comparison below finds equal texts.
    GetPlatformaBazy(storedVersion, storedImplementation, false);
    QString version;
    QString implementation;
    bool servicesDontWork = false;
    GetSerwerInfoVersionFromDBProperties(version, implementation, servicesDontWork);
    // The record holds only the marker and the services are still silent, so neither side offers
    // anything to compare.
    if (storedVersion == KNoServices && storedImplementation == KNoServices && servicesDontWork)
        return true;
    if (version == storedVersion && implementation == storedImplementation)
        return true;
    // Giving arg the five texts in one call replaces the placeholders in a single pass. With
    // chained calls, a file name containing %2 would itself be filled in.
    const QString message =
        (QStringLiteral("Baza danych \"%1\" była uruchamiana na innej platformie serwerowej niż aktualna.")
         + QStringLiteral("\r\r") + QStringLiteral("Platforma serwera: \t%2 - %3") + QStringLiteral("\r")
         + QStringLiteral("Platforma bazy: \t%4 - %5") + QStringLiteral("\r\r")
         + QStringLiteral("Nie jest możliwe połączenie do bazy danych!"))
            .arg(FDatabaseFileName, version, implementation, storedVersion, storedImplementation);
    if (FInfoError == Global::ieException)
        throw Exception(message);
    Blad(message);
    return false;
}

// The preprocessor is created and opened on first use, so connections that never show a plan do
// not pay for it. An empty plan returns before that.
QString TvhDatabase::PreProcPlan(const QString& Plan)
{
    if (Plan.isEmpty())
        return QString();
    if (!fPlanPreProc)
        CreatePlanPreProc();
    if (!fPlanPreProc->Active())
        fPlanPreProc->Open();
    return fPlanPreProc->ProcessPlan(Plan);
}

// Reloads what the preprocessor has read from the database. One that exists but is closed is left
// alone, because PreProcPlan will open it afresh anyway.
void TvhDatabase::RefreshPreProcInfo()
{
    if (!fPlanPreProc) {
        CreatePlanPreProc();
        fPlanPreProc->Open();
    } else if (fPlanPreProc->Active()) {
        fPlanPreProc->Close();
        fPlanPreProc->Open();
    }
}

// The preprocessor receives the transaction by reference, so the transaction is made first and
// must outlive it. Call this only while fPlanPreProc is null; otherwise the transaction would be
// replaced under a preprocessor still in use.
void TvhDatabase::CreatePlanPreProc()
{
    fPreProcTransaction = std::make_unique<TvhTransaction>();
    fPreProcTransaction->SetDefaultDatabase(this);
    fPreProcTransaction->SetTransIsolation(tiReadCommittedReadOnly);
    fPlanPreProc = std::make_unique<TSqlPlanPreProc>(*fPreProcTransaction);
}

void TvhDatabase::SetForcedWrites(bool AForcedWrites)
{
    ConfigDb().VhSetForcedWrites(AForcedWrites);
}

void TvhDatabase::SetSweepInterwal(int32_t ASweepInterwal)
{
    ConfigDb().VhSetSweepInterval(ASweepInterwal);
}

void TvhDatabase::SetOnLine(bool AOnline)
{
    if (AOnline)
        ConfigDb().VhBringDatabaseOnline();
    else
        ConfigDb().VhShutdownDatabase(0);
}

// Makes a new configuration object for each call, set up with the plain FDatabaseFileName and not
// with the connect string built by PrepareParams.
TvhConfigDb TvhDatabase::ConfigDb() const
{
    TvhConfigDb config;
    config.SetNazwaBazy(FDatabaseFileName);
    return config;
}

// PrepareParams sends this as lc_ctype, so the server converts texts between it and the charset of
// the columns. Characters outside WIN1250 cannot pass through the connection.
QString TvhDatabase::GetConnectCharset() const { return QStringLiteral("WIN1250"); }

// The generator helper is created before DoAfterConnect, so code placed there can already use it.
void TvhDatabase::AfterConnectHook()
{
    TFbDatabase::AfterConnectHook();
    fGetGenerator = std::make_unique<TvhGetGenerator>(this, 1);
    DoAfterConnect();
}

// The next connection may lead to a database with another structure, so the remembered answers go
// back to nbNull and the version counts as unread. A new remembered field must be reset here too,
// or its answer would carry over to the next database.
void TvhDatabase::AfterDisconnectHook()
{
    TFbDatabase::AfterDisconnectHook();
    fOdczytanoWersje = false;
    fIsFieldWersjaPR = Global::nbNull;
    fIsTablePlatform = Global::nbNull;
    fIsFieldBLOKADA_ID_FIRMA = Global::nbNull;
    fIsTableBLOKADA_PING = Global::nbNull;
    fIsProcedureNieaktywnyIndex = Global::nbNull;
    fIsTableREJESTROPER = Global::nbNull;
    fIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE = Global::nbNull;
    fIsFieldBLOKADA_SESJA = Global::nbNull;
    fIsFieldUzytkownik_Aktywny = Global::nbNull;
    fGetGenerator.reset();
    DoAfterDisconnect();
}

namespace {

// Runs the work in the transaction given, or in a private one that is committed after it and rolled back
// when it raises.
template <typename Work>
void InTransaction(TvhDatabase* database, TvhTransaction* given, Work work)
{
    // A transaction passed in stays under the caller's control: nothing here starts, commits or
    // rolls it back.
    if (given) {
        work(*given);
        return;
    }
    TvhTransaction own;
    own.SetDefaultDatabase(database);
    // Declared after own, the scope is destroyed before it, so a rollback after an exception still
    // finds the transaction alive.
    TvhZakresTransakcji zakres(own, TvhRodzajZakresu::Poziom, QString());
    work(own);
    zakres.Commit();
}

// The parameter lines of tiReadCommittedReadOnly.
const QStringList& ReadOnlyParams()
{
    // GetActiveTransEditCount compares whole lists, so both the texts and their order must equal
    // the lines the transaction holds.
    static const QStringList lines{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                                   QStringLiteral("read")};
    return lines;
}

// An index name cannot be a parameter in this statement, so it is quoted into the text. It must
// therefore be in the exact case of the catalog.
void SetIndexStatistics(TvhDatabase* database, TvhTransaction& transaction, const QString& indexName)
{
    TvhSQL statement;
    statement.SetDatabase(database);
    statement.SetTransaction(&transaction);
    statement.SetSQL(QStringLiteral("SET STATISTICS INDEX ") + QuotedSqlName(indexName));
    statement.vhExecQuery(QString());
}

} // namespace

// Finds the index behind a key, since SET STATISTICS needs an index and the two names may differ.
// Only names starting with PK_ or FK_, in capitals, are looked up; others are taken as index names
// already. An unknown key gives an empty string, which SetStatistics skips.
QString TvhDatabase::ConstraintToKey(const QString& ConstraintName)
{
    if (!ConstraintName.startsWith(QStringLiteral("PK_")) && !ConstraintName.startsWith(QStringLiteral("FK_")))
        return ConstraintName;
    QString index;
    FirstRow(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"), {ConstraintName},
             [&index](TvhSQL& statement) { index = statement.Field(0).AsString().trimmed(); });
    return index;
}

bool TvhDatabase::SetStatistics(const QString& ConstraintName, TvhTransaction* Trans)
{
    try {
        const QString index = ConstraintToKey(ConstraintName);
        InTransaction(this, Trans, [this, &index](TvhTransaction& transaction) {
            if (!index.isEmpty())
                SetIndexStatistics(this, transaction, index);
        });
    } catch (const std::exception& e) {
        // Statistics are an optimisation: a failure must not stop the work that asked for them.
        qWarning().noquote() << "Recomputing the statistics of" << ConstraintName << "failed:" << e.what();
    }
    return true;
}

// Recomputes the indexes of one table. The table name is compared as given, so it must be in the
// case of the catalog. Indexes named RDB$ or IBE$ are left out, which also excludes those Firebird
// names itself for unnamed keys. Unlike SetStatistics, this method lets exceptions through.
bool TvhDatabase::SetStatisticsTable(const QString& ATableName, TvhTransaction* Trans)
{
    InTransaction(this, Trans, [this, &ATableName](TvhTransaction& transaction) {
        TvhQuery query;
        query.SetDatabase(this);
        query.SetTransaction(&transaction);
        query.SetSQL({QStringLiteral("SELECT r.RDB$INDEX_NAME"), QStringLiteral("FROM RDB$INDICES r"),
                      QStringLiteral("WHERE r.rdb$relation_name = :TABLE_NAME"),
                      QStringLiteral(" AND r.RDB$INDEX_NAME not like 'RDB$%' and r.RDB$INDEX_NAME not like 'IBE$%'")});
        query.ParamByName(QStringLiteral("TABLE_NAME")).SetValue(ATableName);
        QStringList names;
        if (query.vhOpen(QStringLiteral("+t"))) {
            for (; !query.Eof(); query.Next())
                names << query.Fields()[0]->AsString().trimmed();
        }
        query.vhClose(QString());
        for (const QString& name : names)
            SetIndexStatistics(this, transaction, name);
    });
    return true;
}

// Runs through the indexes named by the first column of sql in one private transaction. The
// callbacks are called inside it, so an exception from one of them stops the loop and rolls the
// transaction back. Either callback may be empty.
void TvhDatabase::RecomputeStatistics(const QString& sql, const TProgressCalbackInfo& AProgressProc, const TReorgTextInfo& AText)
{
    InTransaction(this, nullptr, [&](TvhTransaction& transaction) {
        TvhQuery query;
        query.SetDatabase(this);
        query.SetTransaction(&transaction);
        query.SetSQL(sql.split(u'\n'));
        // Every name is read before the first index is touched, so that the row count is final.
        QStringList names;
        if (query.vhOpen(QStringLiteral("+t"))) {
            for (; !query.Eof(); query.Next())
                names << query.Fields()[0]->AsString().trimmed();
        }
        query.vhClose(QString());
        const int64_t count = names.size();
        for (int64_t row = 1; row <= count; ++row) {
            const QString& name = names.at(row - 1);
            SetIndexStatistics(this, transaction, name);
            // The product is formed in 64 bits before the division, so long lists do not overflow.
            // Three indexes report 33, 66 and 100. The loop does not run for an empty list, so
            // count is not zero here.
            if (AProgressProc)
                AProgressProc(*this, int32_t(row * 100 / count));
            if (AText)
                AText(*this, QString::number(row) + QStringLiteral(": ") + name);
        }
    });
}

// Picks only indexes whose stored selectivity is 0, as left by an index built while its table was
// empty. SetFirmaStatistics recomputes the others too.
void TvhDatabase::SetAllZeroStatistics(const TProgressCalbackInfo& AProgressProc)
{
    RecomputeStatistics(QStringLiteral("SELECT RDB$INDEX_NAME\nFROM RDB$INDICES\nWHERE RDB$STATISTICS = 0 AND \n"
                                       "RDB$INDEX_NAME not like 'RDB$%' and RDB$INDEX_NAME not like 'IBE$%'"),
                        AProgressProc, {});
}

void TvhDatabase::SetFirmaStatistics(const TProgressCalbackInfo& AProgressProc, const TReorgTextInfo& AText)
{
    RecomputeStatistics(QStringLiteral("SELECT RDB$INDEX_NAME\nFROM RDB$INDICES\n"
                                       "Where RDB$INDEX_NAME not like 'RDB$%' and RDB$INDEX_NAME not like 'IBE$%'"),
                        AProgressProc, AText);
}

// Uses the GET_NIEAKTYWNEINDEKSY procedure where the database has it and the catalog otherwise.
// One fetched row is enough for the answer. The read-only transaction has changed nothing, so it
// ends with a rollback.
bool TvhDatabase::JestDeaktywowanyIndex()
{
    const bool fromProcedure = IsProcedureNieaktywnyIndex() == Global::nbTrue;
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    transaction.SetAsReadOnly(true);
    transaction.vhBeginTrans(QString());
    bool found = false;
    {
        TvhQuery query;
        query.SetDatabase(this);
        query.SetTransaction(&transaction);
        if (fromProcedure) {
            query.SqlSet(QStringLiteral("*"), QStringLiteral("GET_NIEAKTYWNEINDEKSY"), QString());
        } else {
            query.SqlSet(QStringLiteral("R.RDB$INDEX_NAME"), QStringLiteral("rdb$indices R"),
                         QStringLiteral("(r.rdb$system_flag = 0 OR r.rdb$system_flag is null) AND r.RDB$INDEX_INACTIVE <> 0"));
        }
        found = query.vhOpen(QString()) && !query.Eof();
        query.vhClose(QString());
    }
    transaction.vhRollback(QString());
    return found;
}

void TvhDatabase::LoadListaDeactiveIndexesToRaport(QStringList& AStringList)
{
    AStringList.clear();
    ForEachDeactiveIndex([&AStringList](const QString& ATable, const QString& AIndex) { AStringList << ATable + u';' + AIndex; });
}

// Groups the report by table: the second argument of AddPoz is true for the first index of a
// table. Rows A/X, A/Y, B/Z give true, false, true. This works only because ForEachDeactiveIndex
// delivers rows sorted by table.
void TvhDatabase::LoadListaDeactiveIndexesToRaport(TRaportPozycji& ARaport)
{
    ARaport.ClearRaport();
    QString previous;
    // Keeps the first row a group start even if its table name is empty and so equals the initial
    // previous.
    bool first = true;
    ForEachDeactiveIndex([&](const QString& ATable, const QString& AIndex) {
        ARaport.AddPoz(ATable + QStringLiteral(" - ") + AIndex, first || ATable != previous, false);
        previous = ATable;
        first = false;
    });
}

// Calls AEach with table and index for each inactive index, sorted by table. Both queries must
// give the index name in the first column and the table name in the second, since the columns are
// read by position and handed over in reverse. AEach runs while the cursor is open.
void TvhDatabase::ForEachDeactiveIndex(const std::function<void(const QString& ATable, const QString& AIndex)>& AEach)
{
    const bool fromProcedure = ProcedureExists(QStringLiteral("GET_NIEAKTYWNEINDEKSY"));
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    transaction.SetAsReadOnly(true);
    transaction.vhBeginTrans(QString());
    {
        TvhQuery query;
        query.SetDatabase(this);
        query.SetTransaction(&transaction);
        if (fromProcedure) {
            query.SqlSet(QStringLiteral("*"), QStringLiteral("GET_NIEAKTYWNEINDEKSY"), QString(), QString(), QString(),
                         QStringLiteral("AINDEXTABLE"));
        } else {
            query.SqlSet(QStringLiteral("R.RDB$INDEX_NAME, R.RDB$RELATION_NAME"), QStringLiteral("rdb$indices r"),
                         QStringLiteral("(R.RDB$SYSTEM_FLAG = 0 OR r.RDB$SYSTEM_FLAG is NULL) AND r.RDB$INDEX_INACTIVE = 1"),
                         QString(), QString(), QStringLiteral("R.RDB$RELATION_NAME"));
        }
        if (query.vhOpen(QString())) {
            for (; !query.Eof(); query.Next())
                AEach(query.Fields()[1]->AsString().trimmed(), query.Fields()[0]->AsString().trimmed());
        }
        query.vhClose(QString());
    }
    transaction.vhRollback(QString());
}

// Activates one index and commits at once. ASql must already be tied to this database and to
// AEditTrans, because only its text is set here. Activation rebuilds the index, so it can fail,
// for instance when a unique index meets duplicate values; the answer is true only after a
// successful commit.
bool TvhDatabase::AktywujIndex(const QString& AIndexName, TvhTransaction& AEditTrans, TvhSQL& ASql)
{
    if (!IndexExists(AIndexName))
        return false;
    if (!AEditTrans.vhBeginTrans(QStringLiteral("-a-e")))
        return false;
    bool result = false;
    // Raised to upper case just as IndexExists does, so the check and the statement speak of the
    // same index.
    ASql.SetSQL(QStringLiteral("alter index ") + QuotedSqlName(AIndexName.toUpper()) + QStringLiteral(" active"));
    if (ASql.vhExecQuery(QStringLiteral("-a-e")))
        result = AEditTrans.vhCommit(QStringLiteral("-a-e"));
    else
        AEditTrans.vhRollback(QStringLiteral("-a-e"));
    // A failed commit can leave the transaction active; it is rolled back so that the caller gets
    // it back closed.
    if (AEditTrans.Active())
        AEditTrans.vhRollback(QStringLiteral("-a-e"));
    return result;
}

// Switches the triggers of one table on or off. The names are read completely and the query closed
// before the first ALTER. The table name is matched in the case given, and a table without
// triggers simply changes nothing.
bool TvhDatabase::StartStopTriggers(const QString& aTableName, bool aStart)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    transaction.vhBeginTrans(QString());
    // Committed also after a failed switch; the switch's error is then the one reported, not the commit's.
    const TFinally commit([&transaction] { transaction.vhCommit(QString()); });
    // Firebird 3 keeps its system tables read-only, so each trigger is switched with ALTER TRIGGER.
    TvhQuery query;
    query.SetDatabase(this);
    query.SetTransaction(&transaction);
    query.SetSQL({QStringLiteral("SELECT rt.RDB$TRIGGER_NAME FROM RDB$TRIGGERS rt WHERE rt.rdb$relation_name = :aTableName")});
    query.ParamByName(QStringLiteral("aTableName")).SetValue(aTableName);
    QStringList names;
    if (query.vhOpen(QString())) {
        for (; !query.Eof(); query.Next())
            names << query.Fields()[0]->AsString().trimmed();
    }
    query.vhClose(QString());
    for (const QString& name : names) {
        TvhSQL statement;
        statement.SetDatabase(this);
        statement.SetTransaction(&transaction);
        statement.SetSQL(QStringLiteral("ALTER TRIGGER ") + QuotedSqlName(name)
                         + (aStart ? QStringLiteral(" ACTIVE") : QStringLiteral(" INACTIVE")));
        statement.vhExecQuery(QString());
    }
    return true;
}

// Removes every row of BLOKADA without a condition, so locks of other users go as well.
void TvhDatabase::DeleteBlokady()
{
    InTransaction(this, nullptr, [this](TvhTransaction& transaction) {
        TvhSQL statement;
        statement.SetDatabase(this);
        statement.SetTransaction(&transaction);
        statement.SetSQL(QStringLiteral("DELETE FROM BLOKADA"));
        statement.vhExecSQL(QString());
    });
}

// Writes a text dump of this connection's transactions: name, class, owner and parameters. With
// AOnlyActive the inactive ones are left out, but a null entry is still listed as nil.
void TvhDatabase::WriteSqlObjectState(const QString& AFileName, bool AOnlyActive)
{
    QStringList lines;
    for (TFbTransaction* transaction : Transactions()) {
        QString text;
        if (!transaction) {
            text = QStringLiteral("nil");
        } else {
            if (AOnlyActive && !transaction->Active())
                continue;
            text = transaction->objectName() + QStringLiteral(" - ") + QString::fromLatin1(transaction->metaObject()->className());
            if (const QObject* owner = transaction->parent()) {
                text += QStringLiteral(" -> ") + QString::fromLatin1(owner->metaObject()->className()) + QStringLiteral(" - ")
                        + owner->objectName();
            }
            text += u'\n' + transaction->TRParams().join(u'\n');
        }
        lines << QString() << QStringLiteral("--------------------") << text;
    }
    // Not committed, the temporary file is dropped and an earlier file stays as it was.
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    for (const QString& line : lines)
        file.Write((line + u'\n').toUtf8());
    file.Commit();
}

// Counts active transactions whose parameters are not exactly the read-only set. With three active
// and one of them read-only the result is 2. The same parameters in another order, or an empty
// list, count as editing.
int32_t TvhDatabase::GetActiveTransEditCount() const
{
    int32_t count = 0;
    for (const TFbTransaction* transaction : Transactions()) {
        if (transaction && transaction->Active() && transaction->TRParams() != ReadOnlyParams())
            ++count;
    }
    return count;
}
