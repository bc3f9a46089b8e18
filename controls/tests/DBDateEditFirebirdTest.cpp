#include "controls/edits/DBDateEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>

namespace {

// A date column of a Firebird table edited through the data-aware date edit and posted to the database.
class DBDateEditFirebirdTest : public ::testing::Test {
protected:
    DBDateEditFirebirdTest()
        : FFile(QStringLiteral("CREATE TABLE TERMIN (ID INTEGER NOT NULL PRIMARY KEY, DATA DATE);"
                               "INSERT INTO TERMIN (ID, DATA) VALUES (1, '2024-03-15');"))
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
        FRows.SetSelectSQL(QStringLiteral("SELECT ID, DATA FROM TERMIN ORDER BY ID"));
        FRows.SetUpdateSQL(QStringLiteral("UPDATE TERMIN SET DATA = :DATA WHERE ID = :OLD_ID"));
        FRows.Open();
        FSource.SetDataSet(&FRows);
    }

    // The stored value as another transaction reads it: the date as yyyy-mm-dd, or "NULL".
    QString Stored()
    {
        TFbTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        reader.SetTPBMode(TTPBMode::tpbReadCommitted);
        reader.StartTransaction();
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&reader);
        statement.SetSQL(QStringLiteral("SELECT CAST(DATA AS VARCHAR(10)) FROM TERMIN WHERE ID = 1"));
        statement.ExecQuery();
        const QVariant value = statement.Field(0).Value();
        statement.Close();
        reader.Commit();
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    }

    TPolishDates FSettings;
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
    TFbDataSet FRows;
    TDataSource FSource;
};

TEST_F(DBDateEditFirebirdTest, ATypedDateAndAClearedTextArePostedToTheDatabase)
{
    auto* edit = new TDBDateEdit;
    edit->SetDataSource(&FSource);
    edit->SetDataField(QStringLiteral("DATA"));
    TTestForm form(edit);
    form.Other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("15.03.2024"));

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("29022024"));
    form.Other->setFocus();
    FRows.Post();
    EXPECT_EQ(Stored(), QStringLiteral("2024-02-29"));

    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    form.Other->setFocus();
    FRows.Post();
    EXPECT_EQ(Stored(), QStringLiteral("NULL"));
}

} // namespace
