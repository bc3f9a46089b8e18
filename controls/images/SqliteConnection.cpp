#include "controls/images/SqliteConnection.h"

#include "platform/rtl/Exception.h"

#include <QFile>
#include <sqlite3.h>

TSqliteConnection::TSqliteConnection(const QString& fileName, int flags) : FFileName(fileName)
{
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &FDb, flags, nullptr) != SQLITE_OK) {
        const QString reason = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
        sqlite3_close(FDb);
        throw Exception(QStringLiteral("Nie można otworzyć pliku repozytorium %1: %2").arg(fileName, reason));
    }
}

TSqliteConnection::~TSqliteConnection()
{
    sqlite3_close(FDb);
}

void TSqliteConnection::Fail() const
{
    throw Exception(QStringLiteral("Plik repozytorium %1: %2").arg(FFileName, QString::fromUtf8(sqlite3_errmsg(FDb))));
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
    sqlite3_reset(FStmt);
}
