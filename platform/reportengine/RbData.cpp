#include "platform/reportengine/RbData.h"

#include "platform/data/DataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbExpression.h"

namespace RbData {

TTable::TTable(QStringList columns) : FColumns(std::move(columns))
{
    for (int i = 0; i < FColumns.size(); ++i)
        FIndex.insert(FColumns[i].toUpper(), i);
}

int TTable::ColumnIndex(const QString& name) const { return FIndex.value(name.toUpper(), -1); }

TTable ReadDataSet(TDataSet& dataSet)
{
    if (!dataSet.Active())
        dataSet.Open();
    QStringList columns;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        columns << dataSet.Fields()[i]->FieldName();
    TTable table(columns);
    dataSet.DisableControls();
    dataSet.First();
    while (!dataSet.Eof()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            row << dataSet.Fields()[i]->AsVariant();
        table.AddRow(std::move(row));
        dataSet.Next();
    }
    dataSet.First();
    dataSet.EnableControls();
    return table;
}

QString BuildSql(const QString& sql, const std::vector<TSearchCondition>& conditions, QVariantList& values)
{
    static const QString mark = QStringLiteral("/*AUTOSEARCH*/");
    const bool marked = sql.contains(mark);
    QStringList parts;
    for (const auto& condition : conditions) {
        const QString column = marked && !condition.Table.isEmpty() ? condition.Table + u'.' + condition.Field
                                                                    : condition.Field;
        QStringList marks;
        for (qsizetype i = 0; i < condition.Values.size(); ++i)
            marks << QStringLiteral("?");
        QString part;
        switch (condition.Operator) {
        case soEqual: part = column + QStringLiteral(" = ?"); break;
        case soNotEqual: part = column + QStringLiteral(" <> ?"); break;
        case soLessThan: part = column + QStringLiteral(" < ?"); break;
        case soLessThanOrEqualTo: part = column + QStringLiteral(" <= ?"); break;
        case soGreaterThan: part = column + QStringLiteral(" > ?"); break;
        case soGreaterThanOrEqualTo: part = column + QStringLiteral(" >= ?"); break;
        case soLike: part = column + QStringLiteral(" LIKE ?"); break;
        case soNotLike: part = column + QStringLiteral(" NOT LIKE ?"); break;
        case soBetween: part = column + QStringLiteral(" BETWEEN ? AND ?"); break;
        case soNotBetween: part = column + QStringLiteral(" NOT BETWEEN ? AND ?"); break;
        case soInList: part = column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')'; break;
        case soNotInList: part = column + QStringLiteral(" NOT IN (") + marks.join(QStringLiteral(", ")) + u')'; break;
        case soBlank: part = column + QStringLiteral(" IS NULL"); break;
        case soNotBlank: part = column + QStringLiteral(" IS NOT NULL"); break;
        }
        if (condition.Operator != soBlank && condition.Operator != soNotBlank)
            for (const auto& value : condition.Values)
                values << value;
        parts << part;
    }
    if (marked) {
        QString text = sql;
        QString inserted;
        for (const auto& part : parts)
            inserted += QStringLiteral(" AND ") + part;
        return text.replace(mark, inserted);
    }
    if (parts.isEmpty())
        return sql;
    return QStringLiteral("SELECT * FROM (%1) AUTOSEARCH WHERE %2").arg(sql, parts.join(QStringLiteral(" AND ")));
}

TTable RunSql(const Rb::TDataSetDef& definition, const std::vector<TSearchCondition>& conditions,
              RbExpr::TContext& context, TFbDatabase* database, TFbTransaction* transaction)
{
    if (!database || !transaction)
        throw EReportError(QStringLiteral("Zbiór danych \"%1\": program nie przekazał bazy danych.").arg(definition.Name));
    QVariantList values;
    const QString sql = BuildSql(definition.Sql, conditions, values);

    const bool started = !transaction->Active();
    if (started)
        transaction->StartTransaction();
    TFbStatement statement;
    statement.SetDatabase(database);
    statement.SetTransaction(transaction);
    TTable table;
    try {
        // The definition's own parameters come first in the text's order; the auto-search ones are "?".
        statement.SetSQL(sql);
        statement.Prepare();
        int positional = 0;
        for (int i = 0; i < statement.ParamCount(); ++i) {
            auto& param = statement.Param(i);
            if (param.Name().isEmpty()) {
                param.SetValue(values.value(positional++));
                continue;
            }
            const Rb::TDataSetParam* own = nullptr;
            for (const auto& candidate : definition.Params)
                if (candidate.Name.compare(param.Name(), Qt::CaseInsensitive) == 0)
                    own = &candidate;
            if (!own)
                throw EReportError(QStringLiteral("Zbiór danych \"%1\": brak definicji parametru \"%2\".")
                                       .arg(definition.Name, param.Name()));
            param.SetValue(RbExpr::TExpression(own->Expression).Evaluate(context));
        }
        statement.ExecQuery();
        QStringList columns;
        for (int i = 0; i < statement.FieldCount(); ++i)
            columns << statement.Field(i).Name();
        table = TTable(columns);
        while (!statement.Eof()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int i = 0; i < statement.FieldCount(); ++i)
                row << statement.Field(i).Value();
            table.AddRow(std::move(row));
            statement.Next();
        }
        statement.Close();
    } catch (...) {
        if (started && transaction->Active())
            transaction->Rollback();
        throw;
    }
    if (started)
        transaction->Commit();
    return table;
}

} // namespace RbData
