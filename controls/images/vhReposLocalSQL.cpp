/*
 * Keeps named in-memory tables and answers SQL over them by way of SQLite. For each statement
 * DoSQL opens an empty database, copies the registered tables into an attached schema, and gathers
 * the rows before it builds the result, since column types and widths may depend on the values.
 * The registered tables are only read, so a statement that writes changes the temporary copy
 * alone.
 */
#include "controls/images/vhReposLocalSQL.h"

#include "controls/images/RepoTableFile.h"
#include "controls/images/SqliteConnection.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"

#include <QVariant>
#include <sqlite3.h>

// Defined here because the header only declares TMemDataSet, and freeing the entries needs the
// full type.
TReposLocalSQL::~TReposLocalSQL() = default;

void TReposLocalSQL::Add(const QString& name, std::unique_ptr<TMemDataSet> table)
{
    RepoTableFile::CheckedName(name);
    // Names are compared without regard to case, as SQLite compares table names, so "repo" and
    // "REPO" can't both be registered.
    if (Find(name))
        throw Exception(QStringLiteral("Local SQL: tabela \"%1\" jest już zarejestrowana").arg(name));
    FEntries.push_back({name, std::move(table)});
}

TMemDataSet* TReposLocalSQL::Find(const QString& name) const
{
    for (const TEntry& entry : FEntries) {
        if (entry.Name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.Table.get();
    }
    return nullptr;
}

void TReposLocalSQL::Clear()
{
    // Frees the tables in reverse order of their registration.
    while (!FEntries.empty())
        FEntries.pop_back();
}

std::unique_ptr<TMemDataSet> TReposLocalSQL::DoSQL(const QString& sql) const
{
    TSqliteConnection db(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The tables go into an attached database, so a statement may qualify them with the schema
    // name.
    db.Exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(RepoTableFile::CheckedName(FSchema)));
    for (const TEntry& entry : FEntries)
        RepoTableFile::WriteTable(db, *entry.Table, entry.Name, FSchema);
    TSqliteConnection::TStatement select(db, sql);
    const int columns = sqlite3_column_count(*select);
    std::vector<std::vector<QVariant>> rows;
    // Per column, the type of its first value that isn't null, and the longest text in characters.
    // The width starts at 1, so a column of empty texts or nulls still gets a usable size.
    std::vector<int> types(std::size_t(columns), SQLITE_NULL);
    std::vector<int> widths(std::size_t(columns), 1);
    while (select.Step()) {
        std::vector<QVariant> row;
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(*select, c);
            if (types[std::size_t(c)] == SQLITE_NULL)
                types[std::size_t(c)] = type;
            switch (type) {
            case SQLITE_INTEGER:
                row.emplace_back(qlonglong(sqlite3_column_int64(*select, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(*select, c));
                break;
            case SQLITE_BLOB:
                row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(*select, c)), sqlite3_column_bytes(*select, c)));
                break;
            case SQLITE_TEXT: {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*select, c)),
                                                       sqlite3_column_bytes(*select, c));
                widths[std::size_t(c)] = std::max(widths[std::size_t(c)], int(text.size()));
                row.emplace_back(text);
                break;
            }
            default:
                // An invalid QVariant stands for null; the copy below skips it and leaves the
                // field unset.
                row.emplace_back();
            }
        }
        rows.push_back(std::move(row));
    }
    auto result = std::make_unique<TMemDataSet>();
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(*select, c));
        // SQLite gives a declared type only for a result column taken straight from a table
        // column. An expression such as COUNT(*) has none, so its type comes from the values: a
        // count of 3 makes a large integer field. With nothing but nulls, or no rows, it becomes a
        // string of width 1.
        const QString declared = QString::fromUtf8(sqlite3_column_decltype(*select, c)).toUpper();
        const int type = declared.isEmpty() ? types[std::size_t(c)]
                         : declared == QLatin1String("INTEGER") ? SQLITE_INTEGER
                         : declared == QLatin1String("BLOB")    ? SQLITE_BLOB
                                                                : SQLITE_TEXT;
        switch (type) {
        case SQLITE_INTEGER:
            result->FieldDefs().Add(name, ftLargeint);
            break;
        case SQLITE_FLOAT:
            result->FieldDefs().Add(name, ftFloat);
            break;
        case SQLITE_BLOB:
            result->FieldDefs().Add(name, ftBlob);
            break;
        default:
            result->FieldDefs().Add(name, ftString, widths[std::size_t(c)]);
        }
    }
    result->CreateDataSet();
    for (const auto& row : rows) {
        result->Append();
        for (int c = 0; c < columns; ++c) {
            if (row[std::size_t(c)].isValid())
                result->Fields()[c]->SetValue(row[std::size_t(c)]);
        }
        result->Post();
    }
    // Appending left the cursor on the last row; callers get the table at its first.
    result->First();
    return result;
}
