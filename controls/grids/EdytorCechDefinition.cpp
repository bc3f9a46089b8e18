/*
 * Finds out which feature a cell belongs to, loads that feature's definition and allowed values,
 * and prepares the statement that writes a cell back. FindCechaTable searches the Firebird
 * catalogue for the feature table, whose name LoadCechaDefinition then needs to read the row and
 * its value list. These reads pass through ForEachRow and share the caller's transaction.
 * BuildCellUpdate only puts together SQL text and key values; binding and running them is left to
 * the caller.
 */
#include "controls/grids/EdytorCechDefinition.h"

#include "database/DefFields.h"
#include "database/vhDatabase.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/Field.h"

namespace {

// Runs a select with its parameters bound, handing each row to the reader.
void ForEachRow(TvhTransaction& transaction, const QString& sql, const QVariantList& params,
                const std::function<void(TvhSQL&)>& reader)
{
    // An idle transaction is started here but not ended, so it stays active for the caller after
    // the read.
    if (!transaction.Active())
        transaction.StartTransaction();
    TvhSQL statement;
    statement.SetDatabase(transaction.DefaultDatabase());
    statement.SetTransaction(&transaction);
    statement.SetSQL(sql);
    statement.Prepare();
    // Binding is by position, so params must follow the order of the question marks in the SQL.
    for (int i = 0; i < params.size(); ++i)
        statement.Param(i).SetValue(params[i]);
    // The reader sees the live statement at its current row and has to copy values out before
    // returning.
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        reader(statement);
    statement.Close();
}

bool AsBool(const QVariant& value)
{
    // Text flags are true for "1", "T" or "t", with surrounding blanks ignored; other text is
    // false. Numbers are true when not zero, and a null value comes out false either way.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed() == QLatin1String("1") ||
               value.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    return value.toLongLong() != 0;
}

} // namespace

TFieldNames FieldNamesOf(const TField* field)
{
    TFieldNames names;
    if (field == nullptr)
        return names;
    const QString origin = field->Origin();
    const TdefPola* def = GetFieldDefPola(field);
    // An origin of "Klienci.Nazwa" gives table KLIENCI and column Nazwa. An origin without a dot
    // is taken whole as the column, while the table comes from the field's definition, if it has
    // one.
    const int dot = origin.indexOf(u'.');
    if (dot >= 0)
        names.Table = origin.left(dot).toUpper();
    else if (def != nullptr)
        names.Table = def->NazwaTabeli().toUpper();
    // The column keeps its case when it comes from the origin; only the name from the definition
    // is put in upper case.
    if (dot >= 0)
        names.Column = origin.mid(dot + 1);
    else if (!origin.isEmpty())
        names.Column = origin;
    else if (def != nullptr)
        names.Column = def->FieldName.toUpper();
    return names;
}

namespace EdytorCech {

QStringList TableColumns(TvhTransaction& ATransaction, const QString& ATable)
{
    QStringList columns;
    // Catalogue names are stored in upper case unless quoted and are padded with blanks, hence
    // toUpper on the way in and trimmed on the way out. An unknown table gives an empty list.
    ForEachRow(ATransaction,
               QStringLiteral("select distinct rdb$field_name from rdb$relation_fields where (rdb$relation_name = ?)"),
               {ATable.toUpper()}, [&columns](TvhSQL& row) { columns << row.Field(0).Value().toString().trimmed(); });
    return columns;
}

bool FindCechaTable(TvhTransaction& ATransaction, const QString& AValueTable, QString& AFeatureTable)
{
    for (const QString& column : TableColumns(ATransaction, AValueTable)) {
        if (column.left(3).toUpper() != QLatin1String("ID_"))
            continue;
        // The rest of the column name is tried as a table name: ID_CECHADOKK leads to CECHADOKK.
        const QString x = column.mid(3).toUpper();
        // These columns tell a feature table from any other table that an ID_ column may refer to.
        // The two tables below have sets of their own, with TYPCECHY in place of TYP.
        QString required = QStringLiteral("TYP;WARTCECHZESPISWART;WIELEWARTOSCI;WARTDOMYSLNA;CECHAWYMAGANA");
        if (x == QLatin1String("CECHAZDARZCRM"))
            required = QStringLiteral("TYPCECHY;WARTCECHZESPISWART;WARTDOMYSLNA;CECHAWYMAGANA");
        else if (x == QLatin1String("ZLSER_CECHA"))
            required = QStringLiteral("TYPCECHY;WARTDOMYSLNA");
        const QStringList own = TableColumns(ATransaction, x);
        // No columns means that no such table exists, so the candidate fails before the names are
        // compared.
        bool all = !own.isEmpty();
        for (const QString& name : required.split(u';'))
            all = all && own.contains(name, Qt::CaseInsensitive);
        if (all) {
            // The output is written only on a match; on false the caller's string is unchanged.
            AFeatureTable = x;
            return true;
        }
    }
    return false;
}

TCechyType LoadCechaDefinition(TvhTransaction& ATransaction, const QString& AFeatureTable, const QString& AIdColumn,
                               int32_t AId)
{
    TCechyType definition;
    const QString x = AFeatureTable.toUpper();
    // The feature table's name comes from the catalogue; the id is bound.
    ForEachRow(ATransaction,
               QStringLiteral("SELECT first 1 * from ") + x + QStringLiteral(" where ") + AIdColumn.toUpper() +
                   QStringLiteral(" = ?"),
               {AId}, [&](TvhSQL& row) {
                   // Set only when a row was read, so an unknown id returns a definition with
                   // AKTYWNY false. The next two values serve tables that lack those columns and
                   // are overwritten if the row has them.
                   definition.AKTYWNY = true;
                   definition.SPOSLICZ = 1;
                   definition.POPRZEC = 2;
                   for (int i = 0; i < row.FieldCount(); ++i) {
                       const QString name = row.Field(i).Name().toUpper();
                       const QVariant value = row.Field(i).Value();
                       // Columns are matched by name because the feature tables differ in what
                       // they hold. For CECHAZDARZCRM the required flag must be exactly 1,
                       // elsewhere AsBool decides. A null ID_SWARTCECHDOKK is turned into -1 to
                       // keep it apart from a stored 0.
                       if (name == QLatin1String("TYP") || name == QLatin1String("TYPCECHY"))
                           definition.TYP = value.toInt();
                       else if (name == QLatin1String("WARTCECHZESPISWART"))
                           definition.WARTCECHZESPISWART = AsBool(value);
                       else if (name == QLatin1String("WIELEWARTOSCI"))
                           definition.WIELEWARTOSCI = AsBool(value);
                       else if (name == QLatin1String("WARTDOMYSLNA"))
                           definition.WARTDOMYSLNA = value;
                       else if (name == QLatin1String("CECHAWYMAGANA"))
                           definition.CECHAWYMAGANA =
                               x == QLatin1String("CECHAZDARZCRM") ? value.toInt() == 1 : AsBool(value);
                       else if (name == QLatin1String("SPOSLICZ"))
                           definition.SPOSLICZ = value.toInt();
                       else if (name == QLatin1String("POPRZEC"))
                           definition.POPRZEC = value.toInt();
                       else if (name == QLatin1String("ID_SWARTCECHDOKK"))
                           definition.ID_SWARTCECHDOKK = value.isNull() ? -1 : value.toInt();
                   }
               });
    // A cleared list flag ends the work only together with a stored 0 in ID_SWARTCECHDOKK. That
    // field stays -1 when the row has no such column, so a ZLSER_CECHA row without either column
    // still gets its values read.
    if (!definition.AKTYWNY || (!definition.WARTCECHZESPISWART && definition.ID_SWARTCECHDOKK == 0))
        return definition;
    QString sql;
    // The value lists are keyed by the feature's id, except for CECHADOKK, which replaces this
    // with the id of the list it refers to.
    int32_t listId = AId;
    if (x == QLatin1String("CECHAZDARZCRM"))
        sql = QStringLiteral("SELECT WARTOSC from ZBWARTCECHAZDARZCRM where ID_CECHAZDARZCRM = ? order by WARTOSC");
    else if (x == QLatin1String("ZLSER_CECHA"))
        sql = QStringLiteral("SELECT WARTOSC from ZLSER_ZBWARTCECHY where ID_ZLSER_CECHA = ? order by WARTOSC");
    else if (x == QLatin1String("CECHADOKK")) {
        // Without a list id there is nothing to look up, so the definition goes back with an empty
        // POLASPISUWART.
        if (definition.ID_SWARTCECHDOKK == -1)
            return definition;
        sql = QStringLiteral("SELECT OPISWART from WARTCECHDOKK where ID_SWARTCECHDOKK = ? order by OPISWART");
        listId = definition.ID_SWARTCECHDOKK;
    } else
        sql = QStringLiteral("SELECT OPISWART from WARTOSCCECHY where ID_CECHA = ? order by OPISWART");
    QStringList values;
    ForEachRow(ATransaction, sql, {listId}, [&values](TvhSQL& row) { values << row.Field(0).Value().toString(); });
    // Rows A and B become "A;B", in the order of the query; no rows give an empty string.
    definition.POLASPISUWART = values.join(u';');
    return definition;
}

TCellUpdate BuildCellUpdate(TvhDatabase& ADatabase, const QString& ATable, const QString& AColumn,
                            const QString& AIdColumns, const QVariant& AIdValues)
{
    TCellUpdate update;
    const QStringList ids = AIdColumns.split(u';', Qt::SkipEmptyParts);
    // A single key may arrive as a plain value; several come as a list in the order of AIdColumns.
    const QVariantList values = AIdValues.typeId() == QMetaType::QVariantList ? AIdValues.toList() : QVariantList{AIdValues};
    QStringList conditions;
    for (int i = 0; i < ids.size(); ++i) {
        const QString key = ids[i].trimmed().toUpper();
        if (!ADatabase.FieldExists(ATable.toUpper(), key))
            continue;
        update.KeyColumns << key;
        // The value is taken by the original index i, while placeholders are numbered by the
        // conditions kept. For ID_A;ID_B;ID_C with ID_B not in the table, :K1 gets the first value
        // and :K2 the third. An id with no value gets an invalid QVariant.
        update.KeyValues << values.value(i);
        conditions << QStringLiteral("( ") + key + QStringLiteral(" = :K") + QString::number(conditions.size() + 1) +
                          QStringLiteral(" )");
    }
    // Without a condition the UPDATE would reach every row of the table, so Sql is left empty and
    // the caller must check for that.
    if (conditions.isEmpty())
        return update;
    // The new value's parameter bears the column's name: table T, column NAZWA and key ID give
    // UPDATE T SET NAZWA = :NAZWA WHERE ( ID = :K1 ).
    update.Sql = QStringLiteral("UPDATE ") + ATable + QStringLiteral(" SET ") + AColumn + QStringLiteral(" = :") +
                 AColumn + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return update;
}

bool IsReadOnly(const TvhTransaction& ATransaction)
{
    if (ATransaction.TransIsolation() == tiTableStabilityReadOnly ||
        ATransaction.TransIsolation() == tiReadCommittedReadOnly)
        return true;
    // Access may also be set through the parameter lines. The whole line has to be "read", so
    // read_committed does not count.
    for (const QString& line : ATransaction.TRParams())
        if (line.trimmed().compare(QLatin1String("read"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace EdytorCech
