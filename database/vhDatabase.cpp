#include "database/vhDatabase.h"

#include "database/vhGetGenerator.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalStartup.h"

#include <QtDebug>

QString GetDbUserName() { return QStringLiteral("SYSVHR"); }

QString BuildDatabaseConnectString(bool Remote, const QString& ServerName, TIBNetProtocol Protocol,
                                   const QString& FileName, const QString& Folder)
{
    return DatabaseLocationText(Remote, ServerName, Protocol, Global::JoinPath(Folder, FileName));
}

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
    SetSQLDialect(3);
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
        try {
            Close();
        } catch (const Exception& e) {
            qWarning().noquote() << "Closing the database" << DatabaseName() << "failed:" << e.Message();
        }
    }
}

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

void TvhDatabase::PrepareParams()
{
    QString name = FDatabaseFileName;
    if (!name.contains(u'.') && !FDatabaseFileExt.isEmpty())
        name += FDatabaseFileExt;
    SetDatabaseName(BuildDatabaseConnectString(FRemoteSerwer, FSerwerName, FProtocolName, name, FDatabaseDir));
    QStringList& params = DBParams();
    params.clear();
    params << QStringLiteral("user_name=") + GetDbUserName() << QStringLiteral("password=") + GetDbPassword()
           << QStringLiteral("lc_ctype=") + GetConnectCharset();
    if (FUseMinBuffers)
        params << QStringLiteral("num_buffers=250");
}

bool TvhDatabase::IsRemoteDatabase() const { return IsRemoteServerName(FRemoteSerwer, FSerwerName); }

bool TvhDatabase::OdczytanoWersje() const { return ProgramGroupId == -2 && fOdczytanoWersje; }

void TvhDatabase::SetNrWersji(int32_t value)
{
    fNrWersji = value;
    fOdczytanoWersje = true;
}

bool TvhDatabase::HasRow(const QString& sql, const QStringList& names)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(this);
    TvhSQL statement;
    statement.SetDatabase(this);
    statement.SetTransaction(&transaction);
    statement.SetSQL(sql);
    if (!transaction.vhBeginTrans(QString()) || !statement.vhPrepare(QString()))
        return false;
    for (int i = 0; i < names.size(); ++i)
        statement.Param(i).SetAsString(names.at(i).toUpper());
    const bool found = statement.vhExecQuery(QString()) && !statement.Eof();
    statement.Close();
    transaction.vhCommit(QString());
    return found;
}

bool TvhDatabase::TableExists(const QString& TableName)
{
    return HasRow(QStringLiteral("select distinct rdb$relation_name from rdb$relation_fields WHERE rdb$relation_name = ?"),
                  {TableName});
}

bool TvhDatabase::FieldExists(const QString& TableName, const QString& FieldName)
{
    return HasRow(QStringLiteral("select distinct rdb$field_name from rdb$relation_fields WHERE (rdb$relation_name = ?) "
                                 "and (rdb$field_name = ?)"),
                  {TableName, FieldName});
}

bool TvhDatabase::ProcedureExists(const QString& ProcName)
{
    return HasRow(QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?"), {ProcName});
}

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

void TvhDatabase::DoAfterDisconnect() {}

void TvhDatabase::DoAfterConnect() {}

QString TvhDatabase::GetConnectCharset() const { return QStringLiteral("WIN1250"); }

void TvhDatabase::AfterConnectHook()
{
    TFbDatabase::AfterConnectHook();
    fGetGenerator = std::make_unique<TvhGetGenerator>(this, 1);
    DoAfterConnect();
}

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
