#include "database/BibIB.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <arpa/inet.h>
#include <exception>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Drops, in one private transaction, every object that the catalogue query lists.
void DropListed(TvhTransaction& transaction, TvhSQL& statement, TvhQuery& query, const QString& select,
                const QString& pattern, const QString& dropCommand)
{
    try {
        TvhZakresTransakcji zakres(transaction);
        query.SetSQL({select.arg(pattern)});
        query.vhOpen(QString());
        for (; query.Active() && !query.Eof(); query.Next()) {
            statement.SetSQL(dropCommand + QuotedSqlName(query.Fields()[0]->AsString().trimmed()));
            statement.vhExecQuery(QString());
        }
        query.vhClose(QString());
        zakres.Commit();
    } catch (const std::exception& e) {
        // Leftovers are dropped on the next run.
        qWarning().noquote() << "Temporary objects were not dropped:" << ExceptionMessage(e);
    }
}

} // namespace

void DropTempObjects()
{
    if (!GlobalFirmaDatabase || !GlobalFirmaDatabase->Connected())
        return;
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    TvhSQL statement;
    statement.SetDatabase(GlobalFirmaDatabase);
    statement.SetTransaction(&transaction);
    // The list is read in the transaction that drops and commits, never in the company's browse transaction.
    TvhQuery query;
    query.SetDatabase(GlobalFirmaDatabase);
    query.SetTransaction(&transaction);
    DropListed(transaction, statement, query,
               QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME LIKE '%1'"),
               QStringLiteral("ST$_%"), QStringLiteral("DROP TABLE "));
    DropListed(transaction, statement, query,
               QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME LIKE '%1'"),
               QStringLiteral("SP$_%"), QStringLiteral("DROP PROCEDURE "));
}

namespace {

const QString KNotInstalled = QStringLiteral("Server FireBird nie jest zainstalowany na tym komputerze.");

bool JestSerwer(const QString& ADir)
{
    return QFileInfo::exists(QDir(ADir).filePath(QStringLiteral("firebird.conf")));
}

QStringList ServerDirCandidates()
{
    QStringList dirs;
    const QString env = QString::fromLocal8Bit(qgetenv("FIREBIRD"));
    if (!env.isEmpty())
        dirs << env;
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        dirs << lib.filePath(arch + QStringLiteral("/firebird/3.0"));
    dirs << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
    return dirs;
}

} // namespace

std::function<QString(const QString& ACaption)> WybierzKatalogSerwera;

bool FindFbServerDir(QString& Dir, bool ShowMessage, bool AskUser)
{
    for (const QString& dir : ServerDirCandidates()) {
        if (JestSerwer(dir)) {
            Dir = dir;
            return true;
        }
    }
    bool found = false;
    if (AskUser && WybierzKatalogSerwera) {
        Dir = WybierzKatalogSerwera(QStringLiteral("Podaj katalog serwera bazy danych"));
        found = !Dir.isEmpty() && JestSerwer(Dir);
    }
    if (!found && ShowMessage)
        Inf(KNotInstalled, 100);
    return found;
}

bool IsDbServerRunning()
{
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socketFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool answered = ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socketFd);
    return answered;
}

bool StartFbServer()
{
    Global::TKlepsydraScope klepsydra;
    QString dir;
    if (!FindFbServerDir(dir, true, false))
        return false;
    qWarning().noquote() << "Nie udało się uruchomić serwera FireBird." << "Starting the server in" << dir
                         << "needs root: start its service (systemctl start firebird3.0).";
    return false;
}

QString BackupFileName(int N, int Count, const QString& Base)
{
    if (N == 1)
        return Base;
    if (N > 1 && N < Count)
        return Base + QString::number(N - 1);
    if (N > 1 && N == Count)
        return Base + QStringLiteral("K");
    return QString();
}

QString BackupFileExt(int N, int Count)
{
    if (N == 1)
        return QStringLiteral(".gbk");
    if (N > 1 && N < Count)
        return QStringLiteral(".gbk") + QString::number(N - 1);
    if (N > 1 && N == Count)
        return QStringLiteral(".gbkK");
    return QString();
}

QString DokZewDatabaseFileName(const QString& CompanyFileName)
{
    const QFileInfo file(CompanyFileName);
    const QString suffix = file.suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return file.fileName().leftJustified(8, QLatin1Char('_')) + QStringLiteral("_DD") + extension;
}
