#include "database/vhFastLocalSQL.h"

#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// An identifier that SQLite takes quoted without surprises.
QString CheckedName(const QString& name, const char* what)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    if (!identifier.match(name).hasMatch())
        throw Exception(QStringLiteral("Niepoprawna nazwa %1 Local SQL: \"%2\"").arg(QLatin1String(what), name));
    return name;
}

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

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
    default:
        return ftString;
    }
}

class TStatement {
public:
    TStatement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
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
        const QByteArray text = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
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
        sqlite3_close(FDb);
        throw Exception(QStringLiteral("Local SQL: the in-memory database cannot be opened"));
    }
    EnsureSchema(FSchema);
}

TvhFastLocalSQLHelper::~TvhFastLocalSQLHelper()
{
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
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw Exception(QStringLiteral("Local SQL: %1").arg(message));
    }
}

void TvhFastLocalSQLHelper::EnsureSchema(const QString& schema)
{
    if (FSchemas.contains(schema, Qt::CaseInsensitive))
        return;
    Exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(Quoted(schema)));
    FSchemas << schema;
}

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
    if (!aLoadName.isEmpty())
        throw Exception(QStringLiteral("Local SQL: loading a table from \"%1\" is not supported").arg(aLoadName));
    auto table = std::make_unique<TMemDataSet>();
    table->FieldDefs().Add(QStringLiteral("ID_") + CheckedName(aName, "tabeli"), ftAutoInc);
    table->CreateDataSet();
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
    const TEntry entry = FEntries[index];
    FEntries.erase(FEntries.begin() + std::ptrdiff_t(index));
    Exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(Quoted(entry.Schema), Quoted(entry.Name)));
    if (aWithDataSetFree || entry.Owned)
        delete entry.DataSet;
}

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
    while (!FEntries.empty())
        Remove(FEntries.size() - 1, aWithDataSetFree);
}

void TvhFastLocalSQLHelper::LoadTable(const TEntry& entry)
{
    const QString table = Quoted(entry.Schema) + QLatin1Char('.') + Quoted(entry.Name);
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
    if (!data.Active())
        return;
    TStatement insert(FDb, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))));
    for (data.First(); !data.Eof(); data.Next()) {
        sqlite3_reset(*insert);
        for (int i = 0; i < data.FieldCount(); ++i)
            Bind(*insert, i + 1, *data.Fields()[i]);
        if (sqlite3_step(*insert) != SQLITE_DONE)
            throw Exception(QStringLiteral("Local SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(FDb))));
    }
    data.First();
}

void TvhFastLocalSQLHelper::LoadTables()
{
    for (const TEntry& entry : FEntries)
        LoadTable(entry);
}

std::unique_ptr<TMemDataSet> TvhFastLocalSQLHelper::Run(const QString& sql, bool firstRowOnly)
{
    LoadTables();
    TStatement statement(FDb, sql);
    const int columns = sqlite3_column_count(*statement);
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
        for (int n = 1; result->FieldDefs().IndexOf(name) >= 0; ++n)
            name = column + QLatin1Char('_') + QString::number(n);
        result->FieldDefs().Add(name, type, type == ftString ? int(widths[i]) : 0);
    }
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
    if (result->FieldCount() == 0 || !result->Active() || result->Eof())
        return QVariant();
    return result->Fields()[0]->Value();
}

std::unique_ptr<TMemDataSet> TvhFastLocalSQLHelper::vhSQLForDataSet(const QString& aSQl, TDataSet* aDataSet,
                                                                    const QString& aLocalBaseTableName,
                                                                    const QString& aSchema)
{
    if (!aDataSet)
        return nullptr;
    vhAddDataSet(aDataSet, aLocalBaseTableName, aSchema);
    try {
        auto result = vhDoSQL(aSQl);
        vhRemoveDataSet(aDataSet, false, aSchema);
        return result;
    } catch (...) {
        vhRemoveDataSet(aDataSet, false, aSchema);
        throw;
    }
}
