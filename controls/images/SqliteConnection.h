#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection of the image repository; failures are exceptions naming the file (`shownName` where
// the database is written under another name until it is whole), a failure of the system in Polish.
class TSqliteConnection {
public:
    TSqliteConnection(const QString& fileName, int flags, const QString& shownName = {});
    ~TSqliteConnection();
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    void Exec(const QString& sql) { TStatement(*this, sql).Step(); }
    [[noreturn]] void Fail() const;

    class TStatement {
    public:
        TStatement(TSqliteConnection& connection, const QString& sql);
        ~TStatement();
        TStatement(const TStatement&) = delete;
        TStatement& operator=(const TStatement&) = delete;
        sqlite3_stmt* operator*() const { return FStmt; }
        // True while a row is there.
        bool Step();
        void Reset();

    private:
        TSqliteConnection& FConnection;
        sqlite3_stmt* FStmt = nullptr;
    };

private:
    QString FFileName;
    sqlite3* FDb = nullptr;
};

