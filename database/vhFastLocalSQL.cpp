/*
 * Lets SQL run over data sets held in memory by copying them into tables of an in-memory SQLite
 * database. Registering a data set only records its pointer, name and schema. Each statement first
 * rebuilds the tables of all registered data sets, then runs, and its rows are collected into a
 * new in-memory table that belongs to the caller. Data flows one way: SQL that changes a table
 * changes the copy, and the next statement rebuilds that copy from the data set. Tables can also
 * be loaded from JSON or CSV files, with field types worked out from the values.
 */
#include "database/vhFastLocalSQL.h"

#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// The field type that holds every value of a column: integers, then floating point, else text.
class TColumnType {
public:
    // Called once for each value of the column, in any order. A column with "12" and "3.5" goes
    // from ftLargeint to ftFloat; a further "abc" makes it ftString for good. Nulls leave both the
    // type and the width alone.
    void See(const QVariant& value)
    {
        if (value.isNull())
            return;
        const QString text = value.toString();
        // The length is kept for numbers too, because Type() uses it to choose between the two
        // integer types, and a later text value may turn the whole column into a string.
        FSize = std::max(FSize, int(text.size()));
        TFieldType kind = ftString;
        if (value.typeId() == QMetaType::Bool)
            kind = ftBoolean;
        else if (bool ok = false; text.toLongLong(&ok), ok)
            kind = ftLargeint;
        else if (text.toDouble(&ok), ok)
            kind = ftFloat;
        FType = Merge(FType, kind);
    }
    TFieldType Type() const
    {
        // Nine characters, sign included, reach at most 999999999, which fits in 32 bits. Ten may
        // not (2147483648 does not), so longer values stay ftLargeint.
        if (FType == ftLargeint && FSize <= 9)
            return ftInteger;
        // A column with nothing but nulls has no type of its own and becomes a string, for which
        // Size() gives a width of 1.
        return FType == ftUnknown ? ftString : FType;
    }
    int Size() const { return Type() == ftString ? std::max(FSize, 1) : 0; }

private:
    // Only integers and floating point widen into each other; any other mix, such as a boolean
    // with a number, can be held only as text.
    static TFieldType Merge(TFieldType seen, TFieldType kind)
    {
        if (seen == ftUnknown || seen == kind)
            return kind;
        if ((seen == ftLargeint && kind == ftFloat) || (seen == ftFloat && kind == ftLargeint))
            return ftFloat;
        return ftString;
    }

    TFieldType FType = ftUnknown;
    int FSize = 0;
};

// Never returns, so the readers go on after a failed check without a return of their own.
[[noreturn]] void RefuseFile(const QString& fileName, const QString& why)
{
    throw Exception(QStringLiteral("Nie można wczytać tabeli z pliku \"%1\": %2").arg(fileName, why));
}

// One CSV line split into its values; quoted values may hold separators and doubled quotes.
QStringList CsvValues(const QString& line)
{
    // One pass with a single state, inside or outside quotes. The line a,"b,""c""", gives three
    // values: a, then b,"c" and an empty one after the last separator.
    QStringList values;
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or its first half would
            // end the quoted part. The ++i steps over the second half.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                value += line[++i];
            else if (c == u'"')
                quoted = false;
            else
                value += c;
        } else if (c == u'"')
            quoted = true;
        else if (c == u',') {
            values << value;
            value.clear();
        } else
            value += c;
    }
    // The last value has no separator after it, so it is added here. An empty line therefore gives
    // one empty value, not none.
    values << value;
    return values;
}

// The header and the rows of a file; a missing value is null.
struct TLoadedRows {
    QStringList Names;
    // Every row holds exactly one value for each entry of Names, in the same order; LoadMemTable
    // pairs them by index.
    QList<QVariantList> Rows;
};

TLoadedRows ReadJson(const QString& fileName, const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        RefuseFile(fileName, error.errorString());
    if (!document.isArray())
        RefuseFile(fileName, QStringLiteral("oczekiwano tablicy obiektów"));
    TLoadedRows loaded;
    const QJsonArray rows = document.array();
    for (const QJsonValue& row : rows) {
        if (!row.isObject())
            RefuseFile(fileName, QStringLiteral("oczekiwano tablicy obiektów"));
        // The objects need not have the same keys, so a first pass gathers the union of them
        // before any row is built. QJsonObject gives its keys sorted, so the fields do not follow
        // the order written in the file.
        for (const QString& name : row.toObject().keys())
            if (!loaded.Names.contains(name))
                loaded.Names << name;
    }
    for (const QJsonValue& row : rows) {
        const QJsonObject object = row.toObject();
        QVariantList values;
        for (const QString& name : std::as_const(loaded.Names)) {
            // A key the object lacks comes back as undefined, which ends up as a null just like an
            // explicit JSON null.
            const QJsonValue value = object.value(name);
            if (value.isArray() || value.isObject())
                RefuseFile(fileName, QStringLiteral("pole \"%1\" nie jest wartością prostą").arg(name));
            values << (value.isNull() || value.isUndefined() ? QVariant() : value.toVariant());
        }
        loaded.Rows << values;
    }
    return loaded;
}

TLoadedRows ReadCsv(const QString& fileName, const QByteArray& data)
{
    // The text is cut at line ends before quotes are looked at, so one line is always one row.
    QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Without this, the line end that closes the last row would count as one more row with a
    // single empty value and fail the count check below. Empty lines between rows are kept and
    // checked like the others.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        RefuseFile(fileName, QStringLiteral("brak wiersza nagłówka"));
    TLoadedRows loaded;
    loaded.Names = CsvValues(lines.takeFirst());
    for (const QString& line : std::as_const(lines)) {
        const QStringList texts = CsvValues(line);
        if (texts.size() != loaded.Names.size())
            RefuseFile(fileName, QStringLiteral("wiersz \"%1\" ma inną liczbę wartości niż nagłówek").arg(line));
        QVariantList values;
        // CSV cannot tell an empty text from a missing value here: both, even a quoted "", become
        // null.
        for (const QString& text : texts)
            values << (text.isEmpty() ? QVariant() : QVariant(text));
        loaded.Rows << values;
    }
    return loaded;
}

// Fills a new table with the rows of a JSON (array of objects) or CSV (header line first) file.
void LoadMemTable(TMemDataSet& table, const QString& fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension != QLatin1String("json") && extension != QLatin1String("csv"))
        RefuseFile(fileName, QStringLiteral("nieobsługiwany format (obsługiwane: .json, .csv)"));
    QFile file(fileName);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        RefuseFile(fileName, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read));
    const QByteArray data = file.readAll();
    const TLoadedRows loaded = extension == QLatin1String("json") ? ReadJson(fileName, data) : ReadCsv(fileName, data);
    // Also stops an empty JSON array, which gives no names at all, and a CSV header with a blank
    // column.
    if (loaded.Names.isEmpty() || loaded.Names.contains(QString()))
        RefuseFile(fileName, QStringLiteral("brak nazw pól"));
    // Two passes over the rows are needed: the field definitions must be complete before
    // CreateDataSet, and a column's type is known only once its last value has been seen.
    std::vector<TColumnType> types(std::size_t(loaded.Names.size()));
    for (const QVariantList& row : loaded.Rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            types[std::size_t(i)].See(row[i]);
    for (qsizetype i = 0; i < loaded.Names.size(); ++i)
        table.FieldDefs().Add(loaded.Names[i], types[std::size_t(i)].Type(), types[std::size_t(i)].Size());
    table.CreateDataSet();
    for (const QVariantList& row : loaded.Rows) {
        table.Append();
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (row[i].isNull())
                continue;
            // Numbers are read in the C notation of the files, not in the user's.
            TField* field = table.Fields()[int(i)];
            const QString text = row[i].toString();
            // The conversions cannot fail for numbers, because the column got its type only after
            // each of its values had parsed that way. In a column of "12" and "3.5" the 12 is
            // stored as 12.0.
            switch (field->DataType()) {
            case ftInteger:
            case ftLargeint:
                field->SetValue(text.toLongLong());
                break;
            case ftFloat:
                field->SetValue(text.toDouble());
                break;
            case ftBoolean:
                field->SetValue(row[i].toBool());
                break;
            default:
                field->SetAsString(text);
            }
        }
        table.Post();
    }
    table.First();
}

// An identifier that SQLite takes quoted without surprises.
QString CheckedName(const QString& name, const char* what)
{
    // Names are put straight into SQL text, so the pattern lets through no double quote, dot or
    // space, and no digit at the start. The same rule covers schemas, tables and field names.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    if (!identifier.match(name).hasMatch())
        throw Exception(QStringLiteral("Niepoprawna nazwa %1 Local SQL: \"%2\"").arg(QLatin1String(what), name));
    return name;
}

// Does not double quotes inside the name; it relies on the name having passed CheckedName.
QString Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The declared type of a table column. It also steers how Bind stores a value, and SQLite hands it
// back with a result column, where ResultType reads it. DATETIME is what lets a date come back as
// a date and not as text.
QString SqlType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        return QStringLiteral("INTEGER");
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return QStringLiteral("REAL");
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return QStringLiteral("DATETIME");
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

// The field type of a result column: its declared type, else the kind of its first value.
TFieldType ResultType(const char* declared, int valueType)
{
    // SQLite gives a declared type only for a plain table column; for an expression it is null.
    // COUNT(*) is thus typed by its value as ftLargeint, and MAX over a date column, whose value
    // is text, becomes ftString.
    const QString type = QString::fromUtf8(declared ? declared : "").toUpper();
    if (type.contains(QStringLiteral("INT")))
        return ftLargeint;
    if (type.contains(QStringLiteral("REAL")) || type.contains(QStringLiteral("FLOA")) || type.contains(QStringLiteral("DOUB")))
        return ftFloat;
    if (type.contains(QStringLiteral("DATE")) || type.contains(QStringLiteral("TIME")))
        return ftDateTime;
    if (type.contains(QStringLiteral("BLOB")))
        return ftBlob;
    if (!type.isEmpty())
        return ftString;
    switch (valueType) {
    case SQLITE_INTEGER:
        return ftLargeint;
    case SQLITE_FLOAT:
        return ftFloat;
    case SQLITE_BLOB:
        return ftBlob;
    // Text, and also a column in which no value other than null was met.
    default:
        return ftString;
    }
}

// Owns one prepared statement, so it is finalized on every way out, exceptions included. Copying
// is barred because two owners would finalize the same handle.
class TStatement {
public:
    TStatement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        // The null last argument drops the rest of the text: only the first statement in it is
        // compiled. On failure SQLite leaves the handle null, so there is nothing to finalize when
        // the constructor throws.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStmt, nullptr) != SQLITE_OK)
            throw Exception(QStringLiteral("Local SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
    ~TStatement() { sqlite3_finalize(FStmt); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    sqlite3_stmt* operator*() const { return FStmt; }

private:
    sqlite3_stmt* FStmt = nullptr;
};

// Parameter indexes start at 1 in SQLite, unlike the field indexes.
void Bind(sqlite3_stmt* stmt, int index, const TField& field)
{
    if (field.IsNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QVariant value = field.Value();
    switch (field.DataType()) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
        // SQLite has no date type, so the value is kept as ISO text such as
        // 2024-05-01T10:30:00.000. ColumnValue parses the same format; change both together.
        const QByteArray text = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the local
        // buffer is gone before the statement is stepped.
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    const QString type = SqlType(field.DataType());
    if (type == QLatin1String("INTEGER"))
        sqlite3_bind_int64(stmt, index, value.toLongLong());
    else if (type == QLatin1String("REAL"))
        sqlite3_bind_double(stmt, index, value.toDouble());
    else if (type == QLatin1String("BLOB")) {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// Goes by what this row really stores, since SQLite types values and not columns. The field type
// matters only for text, which is turned into a date when the column is ftDateTime.
QVariant ColumnValue(sqlite3_stmt* stmt, int column, TFieldType type)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        // The bytes are copied, as SQLite's pointer is valid only until the next step.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column));
    default: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                               sqlite3_column_bytes(stmt, column));
        if (type == ftDateTime)
            return QDateTime::fromString(text, Qt::ISODateWithMs);
        return text;
    }
    }
}

} // namespace

TvhFastLocalSQLHelper::TvhFastLocalSQLHelper(const QString& aSchema) : FSchema(CheckedName(aSchema, "schematu"))
{
    if (sqlite3_open(":memory:", &FDb) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and the destructor does not
        // run for a constructor that throws, so it has to be closed here.
        sqlite3_close(FDb);
        throw Exception(QStringLiteral("Local SQL: the in-memory database cannot be opened"));
    }
    EnsureSchema(FSchema);
}

TvhFastLocalSQLHelper::~TvhFastLocalSQLHelper()
{
    // Must come before the close, because removing an entry drops its table through the open
    // connection. Data sets lent by callers are left alive; owned ones are freed.
    vhClear(false);
    sqlite3_close(FDb);
}

std::unique_ptr<TvhFastLocalSQLHelper> TvhFastLocalSQLHelper::vhCreateExternalLocalSQL(const QString& aSchema)
{
    return std::make_unique<TvhFastLocalSQLHelper>(aSchema);
}

void TvhFastLocalSQLHelper::Exec(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases the buffer that SQLite allocated for
        // it.
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw Exception(QStringLiteral("Local SQL: %1").arg(message));
    }
}

void TvhFastLocalSQLHelper::EnsureSchema(const QString& schema)
{
    // Attaching the same name twice is an error in SQLite, which ignores case in schema names, so
    // the list is compared the same way.
    if (FSchemas.contains(schema, Qt::CaseInsensitive))
        return;
    // Each attached ':memory:' is a separate empty database, so equal table names in two schemas
    // do not clash.
    Exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(Quoted(schema)));
    FSchemas << schema;
}

// Copies no rows; that happens when a statement runs. The entry keeps a bare pointer, so the
// caller must keep the data set alive until it is removed. An empty schema means the helper's own,
// and a name already used in that schema, in any letter case, is refused.
void TvhFastLocalSQLHelper::vhAddDataSet(TDataSet* aDataSet, const QString& aName, const QString& aSchema)
{
    if (!aDataSet)
        throw Exception(QStringLiteral("Local SQL: no data set to add as \"%1\"").arg(aName));
    const QString schema = CheckedName(aSchema.isEmpty() ? FSchema : aSchema, "schematu");
    const QString name = CheckedName(aName, "tabeli");
    if (vhFindDataSet(name, schema))
        throw Exception(QStringLiteral("Local SQL: \"%1\" is already registered").arg(name));
    EnsureSchema(schema);
    FEntries.push_back({aDataSet, name, schema, false});
}

TMemDataSet* TvhFastLocalSQLHelper::vhAddMemTable(const QString& aName, const QString& aSchema, const QString& aLoadName)
{
    // Checked before the file is read, so a bad name costs no loading.
    CheckedName(aName, "tabeli");
    auto table = std::make_unique<TMemDataSet>();
    if (aLoadName.isEmpty()) {
        // A table needs at least one field to be created, so without a file it starts with just a
        // key: "Orders" gets the field ID_Orders.
        table->FieldDefs().Add(QStringLiteral("ID_") + aName, ftAutoInc);
        table->CreateDataSet();
    } else
        LoadMemTable(*table, aLoadName);
    // The unique_ptr holds the table until it is registered, so a refused name or schema frees it.
    // From then on the entry is the owner and the returned pointer is only borrowed.
    vhAddDataSet(table.get(), aName, aSchema);
    FEntries.back().Owned = true;
    return table.release();
}

TDataSet* TvhFastLocalSQLHelper::vhFindDataSet(const QString& aName, const QString& aSchema) const
{
    const QString schema = aSchema.isEmpty() ? FSchema : aSchema;
    for (const TEntry& entry : FEntries) {
        if (entry.Name.compare(aName, Qt::CaseInsensitive) == 0 && entry.Schema.compare(schema, Qt::CaseInsensitive) == 0)
            return entry.DataSet;
    }
    return nullptr;
}

void TvhFastLocalSQLHelper::Remove(std::size_t index, bool aWithDataSetFree)
{
    // A copy, because the erase below destroys the element that is still needed for the drop and
    // the delete.
    const TEntry entry = FEntries[index];
    FEntries.erase(FEntries.begin() + std::ptrdiff_t(index));
    // IF EXISTS is needed because the table is first made when a statement runs, which may never
    // have happened for this entry.
    Exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(Quoted(entry.Schema), Quoted(entry.Name)));
    // Tables made by vhAddMemTable are freed even when the caller asks for no freeing, since the
    // entry is their only owner.
    if (aWithDataSetFree || entry.Owned)
        delete entry.DataSet;
}

// Takes out the first entry that matches and stops there, as the erase shifts the indexes. A data
// set that is not registered is passed over without an error.
void TvhFastLocalSQLHelper::vhRemoveDataSet(TDataSet* aDataSet, bool aWithDataSetFree, const QString& aSchema)
{
    const QString schema = aSchema.isEmpty() ? FSchema : aSchema;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        if (FEntries[i].DataSet == aDataSet && FEntries[i].Schema.compare(schema, Qt::CaseInsensitive) == 0) {
            Remove(i, aWithDataSetFree);
            return;
        }
    }
}

void TvhFastLocalSQLHelper::vhRemoveDataSet(const QString& aName, bool aWithDataSetFree, const QString& aSchema)
{
    if (TDataSet* dataSet = vhFindDataSet(aName, aSchema))
        vhRemoveDataSet(dataSet, aWithDataSetFree, aSchema);
}

void TvhFastLocalSQLHelper::vhClear(bool aWithDataSetFree)
{
    // Going from the back means no erase has to move other entries.
    while (!FEntries.empty())
        Remove(FEntries.size() - 1, aWithDataSetFree);
}

void TvhFastLocalSQLHelper::LoadTable(const TEntry& entry)
{
    const QString table = Quoted(entry.Schema) + QLatin1Char('.') + Quoted(entry.Name);
    // Dropping and creating anew, instead of emptying the table, also picks up fields that were
    // added or changed since the last statement.
    Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    TDataSet& data = *entry.DataSet;
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const TField& field = *data.Fields()[i];
        columns << Quoted(CheckedName(field.FieldName(), "pola")) + QLatin1Char(' ') + SqlType(field.DataType());
        marks << QStringLiteral("?");
    }
    if (columns.isEmpty())
        throw Exception(QStringLiteral("Local SQL: the data set \"%1\" has no fields").arg(entry.Name));
    Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
    // A closed data set still gets its empty table, so that SQL naming it compiles and finds no
    // rows.
    if (!data.Active())
        return;
    TStatement insert(FDb, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))));
    for (data.First(); !data.Eof(); data.Next()) {
        // A stepped statement must be reset before it can be bound again. Old bindings survive the
        // reset, which is why Bind sets nulls explicitly.
        sqlite3_reset(*insert);
        for (int i = 0; i < data.FieldCount(); ++i)
            Bind(*insert, i + 1, *data.Fields()[i]);
        if (sqlite3_step(*insert) != SQLITE_DONE)
            throw Exception(QStringLiteral("Local SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(FDb))));
    }
    // The loop moved the data set's own cursor. It is left on the first row, whatever row was
    // current before the statement.
    data.First();
}

void TvhFastLocalSQLHelper::LoadTables()
{
    // Covers every entry, not just those the SQL mentions, so the cost of a statement grows with
    // all registered rows.
    for (const TEntry& entry : FEntries)
        LoadTable(entry);
}

std::unique_ptr<TMemDataSet> TvhFastLocalSQLHelper::Run(const QString& sql, bool firstRowOnly)
{
    LoadTables();
    TStatement statement(FDb, sql);
    const int columns = sqlite3_column_count(*statement);
    // The rows are gathered before the result table is made, because an expression column gets its
    // type from its first value that is not null and a text column its width from the longest
    // value.
    QList<int> valueTypes(columns, SQLITE_NULL);
    QList<qsizetype> widths(columns, 1);
    QList<QVariantList> rows;
    int rc = sqlite3_step(*statement);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(*statement)) {
        QVariantList row;
        for (int i = 0; i < columns; ++i) {
            const int valueType = sqlite3_column_type(*statement, i);
            if (valueTypes[i] == SQLITE_NULL)
                valueTypes[i] = valueType;
            row << ColumnValue(*statement, i, ResultType(sqlite3_column_decltype(*statement, i), valueTypes[i]));
            if (valueType == SQLITE_TEXT)
                widths[i] = std::max(widths[i], row.last().toString().size());
        }
        rows << row;
        // Leaves rc at SQLITE_ROW, so the check after the loop has to accept that as well as
        // SQLITE_DONE.
        if (firstRowOnly)
            break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw Exception(QStringLiteral("Local SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(FDb))));

    auto result = std::make_unique<TMemDataSet>();
    for (int i = 0; i < columns; ++i) {
        const TFieldType type = ResultType(sqlite3_column_decltype(*statement, i), valueTypes[i]);
        const QString column = QString::fromUtf8(sqlite3_column_name(*statement, i));
        QString name = column;
        // Joined tables often repeat a column name, and field names must differ: three columns
        // called ID become ID, ID_1 and ID_2.
        for (int n = 1; result->FieldDefs().IndexOf(name) >= 0; ++n)
            name = column + QLatin1Char('_') + QString::number(n);
        result->FieldDefs().Add(name, type, type == ftString ? int(widths[i]) : 0);
    }
    // A statement such as INSERT has already run in the first step above. It returns a table with
    // no fields that was never opened, which callers must check before reading from it.
    if (columns == 0)
        return result;
    result->CreateDataSet();
    for (const QVariantList& row : std::as_const(rows)) {
        result->Append();
        for (int i = 0; i < columns; ++i)
            result->Fields()[i]->SetValue(row[i]);
        result->Post();
    }
    result->First();
    return result;
}

std::unique_ptr<TMemDataSet> TvhFastLocalSQLHelper::vhDoSQL(const QString& aSQl)
{
    return Run(aSQl, false);
}

QVariant TvhFastLocalSQLHelper::vhDoSQLVar(const QString& aSQl)
{
    const std::unique_ptr<TMemDataSet> result = Run(aSQl, true);
    // The field count comes first because a statement without columns leaves the table unopened. A
    // null in the first field is returned as that field's value.
    if (result->FieldCount() == 0 || !result->Active() || result->Eof())
        return QVariant();
    return result->Fields()[0]->Value();
}

std::unique_ptr<TMemDataSet> TvhFastLocalSQLHelper::vhSQLForDataSet(const QString& aSQl, TDataSet* aDataSet,
                                                                    const QString& aLocalBaseTableName,
                                                                    const QString& aSchema)
{
    // Without a data set the SQL is not run at all, and the caller gets null instead of a table.
    if (!aDataSet)
        return nullptr;
    // Stands before the guard below, so when the name is refused nothing is taken out again. The
    // rows returned are a copy and stay valid after the data set is removed.
    vhAddDataSet(aDataSet, aLocalBaseTableName, aSchema);
    // The data set is lent for this one statement; after a failed statement its error is the one reported.
    const TFinally remove([this, aDataSet, &aSchema] { vhRemoveDataSet(aDataSet, false, aSchema); });
    return vhDoSQL(aSQl);
}
