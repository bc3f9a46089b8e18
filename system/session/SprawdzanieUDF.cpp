/*
 * Asks the database which version of the server-side function library it has and compares the
 * answer with the version wanted. The query runs in the caller's transaction or, when none is
 * given, over a private system connection. A library that is not registered passes both version
 * checks, so only a registered one can be refused. Two further methods tell a local server from a
 * remote one and build the library's folder path.
 */
#include "system/session/SprawdzanieUDF.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "system/session/TestDatabaseConnect.h"
#include "system/session/uDataBaseSystemConnect.h"

#include <QDir>
#include <memory>

namespace {

// Kept distinct from "0": this value passes the checks, while "0" means GETVER is declared but
// gave no answer.
const QString NotRegistered = QStringLiteral("NOT_REGISTERED");

} // namespace

TCheckingVersionUdfLibrary::TCheckingVersionUdfLibrary(const QString& APlikLokalizacji)
    : FPlikLokalizacji(APlikLokalizacji)
{
}

QString TCheckingVersionUdfLibrary::GetCurrentUDFVersion(TvhTransaction* aTransaction)
{
    QString result = NotRegistered;
    // Declared before the query, so a private connection outlives the query that uses its
    // transaction.
    std::unique_ptr<TDataBaseSystemConnect> connect;
    if (!aTransaction) {
        connect = std::make_unique<TDataBaseSystemConnect>(FPlikLokalizacji);
        connect->SystemConnect();
        aTransaction = &connect->SystemTransaction();
    }
    TvhQuery query;
    query.SetDatabase(aTransaction->DefaultDatabase());
    query.SetTransaction(aTransaction);
    query.SetSQL({QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE (RDB$FUNCTION_NAME = 'GETVER')")});
    if (!query.vhOpen(QStringLiteral("-a-e")) || query.Eof())
        return result;
    query.vhClose(QStringLiteral("-a-e"));
    // Stays the result when GETVER is registered but the call below fails or returns no row.
    result = QStringLiteral("0");
    query.SetSQL({QStringLiteral("SELECT GETVER() FROM RDB$DATABASE")});
    if (query.vhOpen(QStringLiteral("-a-e")) && !query.Eof())
        result = query.Fields().Fields(0)->AsString();
    query.vhClose(QStringLiteral("-a-e"));
    return result;
}

TFBServerKind TCheckingVersionUdfLibrary::GetFBServerKind()
{
    TTestDatabaseConnect settings(FPlikLokalizacji);
    settings.LoadSystemDatabaseSettings();
    // A server marked remote still counts as local when its name is this computer's or
    // "localhost", in any letter case.
    const QString name = settings.SerwerName();
    if (settings.RemoteSerwer() && name.compare(Global::GetComputerNameStr(), Qt::CaseInsensitive) != 0
        && name.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
        return fbskRemote;
    return fbskLocal;
}

QString TCheckingVersionUdfLibrary::GetFireBird_UDFDir()
{
    QString dir;
    if (!FindFbServerDir(dir, false, false)) {
        if (!WybierzKatalogSerwera)
            return QString();
        dir = WybierzKatalogSerwera(QStringLiteral("Podaj katalog serwera bazy danych"));
        if (dir.isEmpty())
            return QString();
    }
    // For the server folder "/opt/fb" this gives "/opt/fb/UDF/"; the folder's existence is not
    // tested here.
    return QDir(dir).filePath(QStringLiteral("UDF")) + u'/';
}

bool TCheckingVersionUdfLibrary::UdfVersionOK(const QString& aUdfVersionAvailable)
{
    const QString current = GetCurrentUDFVersion(nullptr);
    return current == NotRegistered || current == aUdfVersionAvailable;
}

bool SprawdzWersjeUDF(TvhTransaction* aTransaction, bool WithMessage)
{
    const QString current = TCheckingVersionUdfLibrary().GetCurrentUDFVersion(aTransaction);
    // "0" fails here, so a registered library that cannot be called is reported as version
    // 0.0.0.0.
    if (current == NotRegistered || current == QStringLiteral("1"))
        return true;
    if (WithMessage)
        InfOk2(QStringLiteral("Wersja biblioteki funkcji serwera nie jest zgodna z wersją wymaganą przez program.\r\r"
                              "Wersja aktualna = %1\rWersja wymagana = %2\r\rUruchamianie programu nie jest możliwe.")
                   .arg(current + QStringLiteral(".0.0.0"), QStringLiteral("1.0.0.0")));
    return false;
}
