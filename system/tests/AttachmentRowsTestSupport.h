#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "testing/FirebirdFixture.h"

#include <QStringList>

namespace systest {

// The rows of a statement run on a fresh attachment (through the loopback server for a database it serves), each
// row's columns as texts joined by "|".
inline QStringList Rows(const vhtest::TempFirebirdDatabase& file, const QString& sql)
{
    TvhDatabase db;
    vhdbtest::Locate(db, file, file.OnServer() ? QStringLiteral("127.0.0.1") : QString());
    db.SetConnected(true);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.vhBeginTrans(QString());
    TvhSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    q.vhExecQuery(QString());
    QStringList rows;
    for (; !q.Eof(); q.Next()) {
        QStringList cols;
        for (int i = 0; i < q.FieldCount(); ++i)
            cols << (q.Field(i).IsNull() ? QStringLiteral("<null>") : q.Field(i).AsString());
        rows << cols.join(u'|');
    }
    q.vhClose(QString());
    tr.vhCommit(QString());
    return rows;
}

} // namespace systest
