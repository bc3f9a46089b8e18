#pragma once

#include "database/joinMaker.h"

#include <QStringList>

namespace tablestest {

// One line per node below owner, depth first: prefix, caption, table, join column=owner join column,
// join kind, [columns as column>name>label] and the condition.
inline QStringList JoinNodes(const TJoinTable& owner)
{
    QStringList lines;
    for (int i = 0; i < owner.JoinedTables().Count(); ++i) {
        const TJoinTable& node = *owner.JoinedTables().GetTable(i);
        QStringList columns;
        for (int c = 0; c < node.Columns().Count(); ++c) {
            const TjoinColumn& column = *node.Columns().GetColumn(c);
            columns << column.OrgColumnName + u'>' + column.ColumnName + u'>' + column.DisplayLabel;
        }
        lines << QStringLiteral("%1 %2 %3 %4=%5 %6 [%7] %8")
                     .arg(node.TablePrefix, node.TableCaption, node.TableName, node.JoinColumn, node.OwnerJoinColumn,
                          QString::number(int(node.JoinType)), columns.join(u';'), node.TableWhere);
        lines += JoinNodes(node);
    }
    return lines;
}

} // namespace tablestest
