/*
 * Reads generator values by running a one-row SELECT on RDB$DATABASE in the caller's transaction.
 * Both readers pass the name through SqlName before it enters the statement text, and ReadOne
 * executes the statement and returns its first field.
 */
#include "platform/firebird/FbGenerator.h"

#include "platform/firebird/FbStatement.h"

#include <QRegularExpression>

namespace FbGenerator {

namespace {

int64_t ReadOne(TFbTransaction& transaction, const QString& sql)
{
    TFbStatement statement;
    statement.SetDatabase(transaction.DefaultDatabase());
    statement.SetTransaction(&transaction);
    statement.SetSQL(sql);
    statement.ExecQuery();
    return statement.Field(0).AsInt64();
}

} // namespace

QString SqlName(const QString& name)
{
    static const QRegularExpression regular(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (regular.match(name).hasMatch())
        return name;
    // Inner quotes are doubled, so a"b becomes "a""b". The server treats a quoted name as
    // case-sensitive.
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

int64_t GenId(TFbTransaction& transaction, const QString& name, int64_t step)
{
    // A step of 0 reads the current value without changing it.
    return ReadOne(transaction, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(SqlName(name)).arg(step));
}

int64_t NextValue(TFbTransaction& transaction, const QString& name)
{
    return ReadOne(transaction, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(SqlName(name)));
}

} // namespace FbGenerator
