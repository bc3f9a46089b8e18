/*
 * Ties a SQLite handle and its prepared statements to object lifetimes and turns a failed open,
 * prepare or step into an Exception with the file's name. A statement uses its connection for
 * error texts and must be destroyed first, because sqlite3_close refuses to close while a
 * statement is not finalized.
 */
#include "controls/images/SqliteConnection.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <cerrno>
#include <sqlite3.h>

namespace {

// What went wrong: the system's failure in Polish where the file itself failed, else SQLite's own words.
QString Reason(sqlite3* db)
{
    if (!db)
        return {};
    // The low byte is the primary code: SQLITE_IOERR_WRITE, 778 = 3 * 256 + 10, becomes
    // SQLITE_IOERR, 10.
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_FULL)
        return TWholeFile::ErrorText(ENOSPC);
    const int system = sqlite3_system_errno(db);
    if (system != 0 && (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_READONLY))
        return TWholeFile::ErrorText(system);
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

TSqliteConnection::TSqliteConnection(const QString& fileName, int flags, const QString& shownName)
    : FFileName(shownName.isEmpty() ? fileName : shownName)
{
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &FDb, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The reason is read before
        // closing it, and closing is done here because no destructor runs after a throwing
        // constructor.
        const QString reason = Reason(FDb);
        sqlite3_close(FDb);
        throw Exception(QStringLiteral("Nie można otworzyć pliku repozytorium %1: %2").arg(FFileName, reason));
    }
}

TSqliteConnection::~TSqliteConnection()
{
    sqlite3_close(FDb);
}

void TSqliteConnection::Fail() const
{
    throw Exception(QStringLiteral("Plik repozytorium %1: %2").arg(FFileName, Reason(FDb)));
}

TSqliteConnection::TStatement::TStatement(TSqliteConnection& connection, const QString& sql) : FConnection(connection)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(connection.FDb, text.constData(), int(text.size()), &FStmt, nullptr) != SQLITE_OK)
        connection.Fail();
}

TSqliteConnection::TStatement::~TStatement()
{
    sqlite3_finalize(FStmt);
}

bool TSqliteConnection::TStatement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        FConnection.Fail();
    return rc == SQLITE_ROW;
}

void TSqliteConnection::TStatement::Reset()
{
    // The result repeats the last step's error, which Step() has already thrown. Bound values
    // survive a reset.
    sqlite3_reset(FStmt);
}
