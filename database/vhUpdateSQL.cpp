#include "database/vhUpdateSQL.h"

#include "database/vhQuery.h"

namespace vhUpdateSQL {

QString KeyCondition(const QString& keyColumns, const QString& paramPrefix)
{
    QStringList items;
    for (const QString& k : keyColumns.split(u';'))
        items << u'(' + k + QStringLiteral(" = :") + paramPrefix + k + u')';
    return items.join(QStringLiteral(" and "));
}

QStringList InsertLines(const QString& table, const QString& dataColumns)
{
    const QStringList columns = dataColumns.split(u';');
    QStringList params;
    for (const QString& c : columns)
        params << u':' + c;
    return {QStringLiteral("INSERT INTO ") + table, u'(' + columns.join(QStringLiteral(", ")) + u')',
            QStringLiteral("VALUES (") + params.join(QStringLiteral(", ")) + u')'};
}

QStringList UpdateLines(const QString& table, const QString& keyColumns, const QString& dataColumns)
{
    QStringList sets;
    for (const QString& c : dataColumns.split(u';'))
        sets << c + QStringLiteral(" = :") + c;
    return {QStringLiteral("UPDATE ") + table, QStringLiteral("SET ") + sets.join(QStringLiteral(", ")),
            QStringLiteral("WHERE ") + KeyCondition(keyColumns, QStringLiteral("OLD_"))};
}

QStringList DeleteLines(const QString& table, const QString& keyColumns)
{
    return {QStringLiteral("DELETE FROM ") + table, QStringLiteral("WHERE ") + KeyCondition(keyColumns, QStringLiteral("OLD_"))};
}

QString RefreshLine(const QString& table, const QString& keyColumns, const QString& dataColumns)
{
    return QStringLiteral("SELECT ") + dataColumns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
           + KeyCondition(keyColumns, QString());
}

} // namespace vhUpdateSQL

TvhUpdateSQL::~TvhUpdateSQL()
{
    if (FDataSetForUpdateSQL)
        FDataSetForUpdateSQL->ClearModifySql();
}

void TvhUpdateSQL::SetNullApllyUpdates(bool value)
{
    FNullApllyUpdates = value;
    if (!value)
        return;
    InsertSQL = UpdateSQL = DeleteSQL = QStringList{QString()};
    if (FDataSetForUpdateSQL)
        FDataSetForUpdateSQL->SetModifySql(InsertSQL, UpdateSQL, DeleteSQL);
}
