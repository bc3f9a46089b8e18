/*
 * Looks after the Firebird side of the program: it drops leftover temporary tables and procedures
 * from the company database, finds the server's directory, tests whether a server answers on the
 * network, and builds names for backup and companion database files. Finding a directory and
 * reaching a server are separate questions: the first looks for a configuration file on this
 * computer, the second tries a TCP connection to a given host.
 */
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
#include <cerrno>
#include <exception>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Applies to each address of a host in turn, so a name with two silent addresses can take 6
// seconds.
constexpr int ServerAnswerTimeoutMs = 3000;

// Drops, in one private transaction, every object that the catalogue query lists.
void DropListed(TvhTransaction& transaction, TvhSQL& statement, TvhQuery& query, const QString& select,
                const QString& pattern, const QString& dropCommand)
{
    // The first failed drop ends the loop before Commit. The error is logged and goes no further,
    // so the caller's next list is still processed.
    try {
        TvhZakresTransakcji zakres(transaction);
        query.SetSQL({select.arg(pattern)});
        query.vhOpen(QString());
        for (; query.Active() && !query.Eof(); query.Next()) {
            // The system tables pad names with blanks, which would become part of the name once it
            // is quoted.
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
    // Without a connected company database there is nothing to do, and that is not an error.
    if (!GlobalFirmaDatabase || !GlobalFirmaDatabase->Connected())
        return;
    // Declared before the statement and the query, so it is destroyed after them and they never
    // point to a dead transaction.
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    TvhSQL statement;
    statement.SetDatabase(GlobalFirmaDatabase);
    statement.SetTransaction(&transaction);
    // The list is read in the transaction that drops and commits, never in the company's browse transaction.
    TvhQuery query;
    query.SetDatabase(GlobalFirmaDatabase);
    query.SetTransaction(&transaction);
    // In LIKE the underscore stands for any one character, so the pattern matches "ST$" followed
    // by at least one more character.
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
    // The presence of firebird.conf marks a server directory; it says nothing about whether the
    // server runs.
    return QFileInfo::exists(QDir(ADir).filePath(QStringLiteral("firebird.conf")));
}

QStringList ServerDirCandidates()
{
    // The order is the priority, because FindFbServerDir takes the first match: the FIREBIRD
    // variable, then the directories per architecture, then the common ones.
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

// Left empty, no one is asked, even when FindFbServerDir is called with AskUser.
std::function<QString(const QString& ACaption)> WybierzKatalogSerwera;

// Dir is to be used only when the result is true: a refused or cancelled choice of the user also
// overwrites it.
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

// True means that something accepted a TCP connection at the address, not that it was identified
// as Firebird. A name that cannot be resolved counts as not running.
bool IsDbServerRunning(const QString& ASerwerName)
{
    // "host", "host/port" or "[ipv6]/port", as the connection string takes it.
    QString host = ASerwerName.trimmed();
    QString port = QStringLiteral("3050");
    // "[::1]/3051" gives port "3051" and, once the brackets are off, host "::1". Without a slash
    // the port stays 3050, and an empty host means this computer.
    const qsizetype slash = host.lastIndexOf(u'/');
    if (slash >= 0) {
        port = host.mid(slash + 1);
        host.truncate(slash);
    }
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are tried, and the first that answers ends the search.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), port.toUtf8().constData(), &hints, &addresses) != 0)
        return false;
    bool answered = false;
    for (const addrinfo* address = addresses; address != nullptr && !answered; address = address->ai_next) {
        const int socketFd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK, address->ai_protocol);
        if (socketFd < 0)
            continue;
        if (::connect(socketFd, address->ai_addr, address->ai_addrlen) == 0) {
            answered = true;
        } else if (errno == EINPROGRESS) {
            // A host that drops the attempt must not hold the program for the system's long connect timeout.
            pollfd waiting{socketFd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            // The socket becomes writable after a failed attempt too, so SO_ERROR decides: only 0
            // means connected. A timeout makes poll return 0, which counts as no answer.
            answered = ::poll(&waiting, 1, ServerAnswerTimeoutMs) == 1
                       && ::getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        ::close(socketFd);
    }
    ::freeaddrinfo(addresses);
    return answered;
}

bool SerwerNieUruchomiony(bool ARemoteSerwer, TIBNetProtocol AProtocol, const QString& ASerwerName)
{
    // The probe comes last because it may wait for seconds; local servers and other protocols are
    // never probed and give false.
    return ARemoteSerwer && AProtocol == npTCP && !IsDbServerRunning(ASerwerName);
}

QString TekstSerweraNieUruchomionego(const QString& ASerwerName)
{
    return QStringLiteral("Serwer bazy danych nie jest uruchomiony: pod adresem \"%1\" nic nie odpowiada.^"
                          "Uruchom usługę serwera w systemie (np. \"systemctl start firebird3.0\", z uprawnieniami "
                          "administratora); program nie uruchamia serwera.")
        .arg(ASerwerName);
}

// Both paths return false, since starting the service needs root. The user sees a message when no
// directory is found; otherwise the hint goes to the log.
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

// With Count 4 and Base "kopia" the names are "kopia", "kopia1", "kopia2" and "kopiaK". N outside
// 1 to Count gives a null string, except that N equal to 1 is accepted whatever Count is.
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

// Follows the numbering of BackupFileName: for Count 4 the endings are ".gbk", ".gbk1", ".gbk2"
// and ".gbkK".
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
    // The name is padded with its extension included and is never shortened: "AB.FDB" becomes
    // "AB.FDB___DD.FDB". The directory is not part of the result.
    return file.fileName().leftJustified(8, QLatin1Char('_')) + QStringLiteral("_DD") + extension;
}
