#include "database/BibIB.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"

#include <exception>

namespace {

// Drops, in one private transaction, every object that the catalogue query lists.
void DropListed(TvhTransaction& transaction, TvhSQL& statement, TvhQuery& query, const QString& select,
                const QString& pattern, const QString& dropCommand)
{
    try {
        transaction.vhBeginTrans(QString());
        query.SetSQL({select.arg(pattern)});
        query.vhOpen(QString());
        for (; query.Active() && !query.Eof(); query.Next()) {
            statement.SetSQL(dropCommand + QuotedSqlName(query.Fields()[0]->AsString().trimmed()));
            statement.vhExecQuery(QString());
        }
        query.vhClose(QString());
        transaction.vhCommit(QString());
    } catch (const std::exception&) {
        // Leftovers are dropped on the next run; a failed rollback is ended by the transaction's own cleanup.
        try {
            transaction.vhRollback(QStringLiteral("-a-e"));
        } catch (const std::exception&) {
            return;
        }
    }
}

} // namespace

void DropTempObjects()
{
    if (!GlobalFirmaDatabase || !GlobalFirmaDatabase->Connected())
        return;
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    TvhSQL statement;
    statement.SetDatabase(GlobalFirmaDatabase);
    statement.SetTransaction(&transaction);
    TvhQuery query;
    DropListed(transaction, statement, query,
               QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME LIKE '%1'"),
               QStringLiteral("ST$_%"), QStringLiteral("DROP TABLE "));
    DropListed(transaction, statement, query,
               QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME LIKE '%1'"),
               QStringLiteral("SP$_%"), QStringLiteral("DROP PROCEDURE "));
}
