#pragma once

#include "platform/data/DataSource.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>

// An embedded Firebird database made by a script and the rows of one statement, read and written through an
// auto-committing data set behind a data source.
class FirebirdRowsTest : public ::testing::Test {
protected:
    FirebirdRowsTest(const QString& script, const QString& selectSql, const QString& updateSql) : FFile(script)
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FTr.SetDefaultDatabase(&FDb);
        FTr.SetTPBMode(TTPBMode::tpbReadCommitted);
        FTr.StartTransaction();
        FRows.SetDatabase(&FDb);
        FRows.SetTransaction(&FTr);
        FRows.SetAutoCommit(true);
        FRows.SetSelectSQL(selectSql);
        FRows.SetUpdateSQL(updateSql);
        FRows.Open();
        FSource.SetDataSet(&FRows);
    }

    // The first column of the first row of sql as another transaction reads it, or "NULL".
    QString StoredText(const QString& sql)
    {
        TFbTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        reader.SetTPBMode(TTPBMode::tpbReadCommitted);
        reader.StartTransaction();
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&reader);
        statement.SetSQL(sql);
        statement.ExecQuery();
        const QVariant value = statement.Field(0).Value();
        statement.Close();
        reader.Commit();
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    }

    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
    TFbDataSet FRows;
    TDataSource FSource;
};
