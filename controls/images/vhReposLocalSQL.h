#pragma once

#include <QString>
#include <memory>
#include <vector>

class TMemDataSet;

// The repository's Local SQL engine: in-memory tables registered by name in one schema, queried with
// SQL over an in-memory SQLite database loaded afresh for every statement.
class TReposLocalSQL {
public:
    explicit TReposLocalSQL(const QString& schema) : FSchema(schema) {}
    ~TReposLocalSQL();
    TReposLocalSQL(const TReposLocalSQL&) = delete;
    TReposLocalSQL& operator=(const TReposLocalSQL&) = delete;

    // Takes the table; the name must be a plain identifier.
    void Add(const QString& name, std::unique_ptr<TMemDataSet> table);
    TMemDataSet* Find(const QString& name) const;
    // Removes and frees every table.
    void Clear();
    // The statement's rows as a new table owned by the caller.
    std::unique_ptr<TMemDataSet> DoSQL(const QString& sql) const;

private:
    struct TEntry {
        QString Name;
        std::unique_ptr<TMemDataSet> Table;
    };
    QString FSchema;
    std::vector<TEntry> FEntries;
};
