/*
 * Copies one dataset to and from a SQLite table, picking the column type and the call that binds
 * or reads a value from the field's type. Save fills a new database under the path TWholeFile
 * gives and commits the file as its last step, while Load appends to a dataset that is already
 * open. Both move the dataset's cursor: Save puts it back, Load ends on the first row.
 */
#include "controls/images/RepoTableFile.h"

#include "controls/images/SqliteConnection.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace RepoTableFile {

namespace {

// The name as a quoted SQL identifier; Exception for anything but letters, digits and "_".
QString CheckedName(const QString& name)
{
    // SQLite binds values but not names, so a name goes into the SQL text itself; the pattern
    // admits no quote that could end the quoted identifier early.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw Exception(QStringLiteral("Niepoprawna nazwa SQL: \"%1\"").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool IsInteger(TFieldType type)
{
    return type == ftInteger || type == ftAutoInc || type == ftSmallint || type == ftLargeint || type == ftWord;
}

bool IsBlob(TFieldType type)
{
    return type == ftBlob || type == ftGraphic || type == ftBytes || type == ftVarBytes;
}

QString ColumnType(TFieldType type)
{
    if (IsInteger(type))
        return QStringLiteral("INTEGER");
    if (IsBlob(type))
        return QStringLiteral("BLOB");
    // Any other type is kept in its text form; Bind and Load make the same choice, so the three
    // must change together.
    return QStringLiteral("TEXT");
}

void Bind(sqlite3_stmt* stmt, int index, const TField& field)
{
    // Null is settled first, so that it stays distinct from 0, an empty text and an empty blob.
    if (field.IsNull()) {
        sqlite3_bind_null(stmt, index);
    } else if (IsInteger(field.DataType())) {
        sqlite3_bind_int64(stmt, index, field.Value().toLongLong());
    } else if (IsBlob(field.DataType())) {
        const QByteArray bytes = field.AsBytes();
        // SQLITE_TRANSIENT makes SQLite copy the bytes: the local array is gone before the
        // statement is stepped.
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray text = field.AsString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// Creates the table in the connection's database and inserts the rows.
void WriteTable(TSqliteConnection& db, TDataSet& table, const QString& tableName)
{
    const QString name = CheckedName(tableName);
    QStringList columns;
    QStringList marks;
    // Columns and marks follow the field order, as the INSERT names no columns. Fields ID and
    // IDENT give ("ID" INTEGER, "IDENT" TEXT) and VALUES (?,?).
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TField* field = table.Fields()[i];
        columns << CheckedName(field->FieldName()) + QLatin1Char(' ') + ColumnType(field->DataType());
        marks << QStringLiteral("?");
    }
    db.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", "))));
    // One transaction spans all the rows; otherwise SQLite would commit every INSERT separately.
    db.Exec(QStringLiteral("BEGIN"));
    // Prepared only after CREATE TABLE has run, since SQLite resolves the table's name while
    // preparing.
    TSqliteConnection::TStatement insert(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(','))));
    const TBookmark position = table.GetBookmark();
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next()) {
        // SQLite numbers its parameters from 1, the dataset its fields from 0.
        for (int i = 0; i < table.FieldCount(); ++i)
            Bind(*insert, i + 1, *table.Fields()[i]);
        insert.Step();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert.Reset();
    }
    if (!position.IsNull() && table.BookmarkValid(position))
        table.GotoBookmark(position);
    table.EnableControls();
    db.Exec(QStringLiteral("COMMIT"));
}

} // namespace

void Save(TDataSet& table, const QString& tableName, const QString& fileName)
{
    // The new database is made under the unit's name beside the file and replaces it only whole: a full disk
    // leaves the earlier repository as it was and nothing beside it. Its rollback journal stays in memory,
    // so that nothing else is made in the folder.
    TWholeFile file(fileName, TWholeFile::TAccess::Usual);
    {
        // The inner block closes the connection before Commit, so SQLite has let go of the file by
        // then. Without SQLITE_OPEN_CREATE the file at WritePath() must already exist; fileName is
        // what error messages show.
        TSqliteConnection db(QFile::decodeName(file.WritePath()), SQLITE_OPEN_READWRITE, fileName);
        db.Exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        WriteTable(db, table, tableName);
    }
    file.Commit();
}

void Load(TDataSet& table, const QString& tableName, const QString& fileName)
{
    TSqliteConnection db(fileName, SQLITE_OPEN_READONLY);
    TSqliteConnection::TStatement select(db, QStringLiteral("SELECT * FROM %1").arg(CheckedName(tableName)));
    // One entry for each result column, in column order; a null entry marks a column without a
    // matching field, which the loop skips.
    std::vector<TField*> fields;
    for (int column = 0; column < sqlite3_column_count(*select); ++column)
        fields.push_back(table.FindField(QString::fromUtf8(sqlite3_column_name(*select, column))));
    table.DisableControls();
    while (select.Step()) {
        table.Append();
        for (int column = 0; column < int(fields.size()); ++column) {
            TField* field = fields[std::size_t(column)];
            if (!field || sqlite3_column_type(*select, column) == SQLITE_NULL)
                continue;
            if (IsInteger(field->DataType())) {
                field->SetAsInteger(int32_t(sqlite3_column_int64(*select, column)));
            } else if (IsBlob(field->DataType())) {
                // For a zero-length blob SQLite returns a null pointer with length 0, from which
                // QByteArray makes an empty array.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(*select, column));
                field->SetAsBytes(QByteArray(bytes, sqlite3_column_bytes(*select, column)));
            } else {
                // The pointer is fetched before the length: this call may convert the value to
                // UTF-8, and sqlite3_column_bytes then counts the converted bytes.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*select, column));
                field->SetAsString(QString::fromUtf8(text, sqlite3_column_bytes(*select, column)));
            }
        }
        table.Post();
    }
    table.First();
    table.EnableControls();
}

} // namespace RepoTableFile
