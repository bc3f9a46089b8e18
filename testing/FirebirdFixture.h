#pragma once

#include "testing/TempDir.h"

#include <QString>
#include <memory>

namespace vhtest {

// True when the tests run under CI (CI=true): a missing server then fails a test instead of skipping it.
bool InCI();

// A Firebird database made for one test from a DDL script (statements ended by ";", "SET TERM" changes
// the terminator as in isql), dialect 3, default character set WIN1250 unless told otherwise. The script
// is run over a UTF-8 connection, so its text may hold any letters. The database is dropped with the
// object. The script runs once per build: each test gets its own copy of the database it made.
class TempFirebirdDatabase {
public:
    // An embedded database: a file in a temporary folder, opened without a server.
    explicit TempFirebirdDatabase(const QString& ddl = {}, const QString& charSet = QStringLiteral("WIN1250"));
    ~TempFirebirdDatabase();
    TempFirebirdDatabase(const TempFirebirdDatabase&) = delete;
    TempFirebirdDatabase& operator=(const TempFirebirdDatabase&) = delete;

    // A database served by the loopback server (127.0.0.1:3050), in a folder the server may use; null
    // with the reason in whyNot when the server does not answer or no login is known.
    static std::unique_ptr<TempFirebirdDatabase> OnLoopbackServer(const QString& ddl, QString& whyNot,
                                                                  const QString& charSet = QStringLiteral("WIN1250"));

    // The path of the file as the engine sees it.
    QString FilePath() const { return FFilePath; }
    // The string to connect with: the path, or "127.0.0.1/3050:<path>" for the server.
    QString ConnectionString() const;
    bool OnServer() const { return FOnServer; }
    // Runs a further script (DDL or DML), each statement in its own committed transaction.
    void Execute(const QString& script) const;

private:
    TempFirebirdDatabase(const QString& ddl, const QString& charSet, bool onServer);

    TempDir FDir;
    QString FFilePath;
    QByteArray FOwner;
    bool FOnServer = false;
};

// The login for the loopback server: ISC_USER/ISC_PASSWORD when set, else the credentials file that
// scripts/start-firebird.sh leaves (readable by root only), which then fills ISC_USER/ISC_PASSWORD of
// this process so that the client library finds them. False with the reason when neither is there.
bool LoadServerLogin(QString& whyNot);
QString ServerUser();

// Splits a script into statements; "SET TERM" lines change the terminator and are not statements.
QStringList SplitSqlScript(const QString& script);

} // namespace vhtest

// Gives `var` a database on the loopback server, or ends the test: it fails under CI and is skipped
// with the reason elsewhere.
#define VH_FIREBIRD_SERVER_DATABASE(var, ddl)                                                        \
    QString var##WhyNot;                                                                             \
    auto var = vhtest::TempFirebirdDatabase::OnLoopbackServer((ddl), var##WhyNot);                   \
    if (!var) {                                                                                      \
        if (vhtest::InCI())                                                                          \
            FAIL() << "Firebird server needed: " << var##WhyNot.toStdString();                       \
        GTEST_SKIP() << "Firebird server not available: " << var##WhyNot.toStdString();              \
    }
