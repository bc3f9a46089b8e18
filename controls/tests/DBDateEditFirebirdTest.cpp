#include "controls/edits/DBDateEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "controls/tests/FirebirdRowsTestSupport.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

// A date column of a Firebird table edited through the data-aware date edit and posted to the database.
class DBDateEditFirebirdTest : public FirebirdRowsTest {
protected:
    DBDateEditFirebirdTest()
        : FirebirdRowsTest(QStringLiteral("CREATE TABLE TERMIN (ID INTEGER NOT NULL PRIMARY KEY, DATA DATE);"
                                          "INSERT INTO TERMIN (ID, DATA) VALUES (1, '2024-03-15');"),
                           QStringLiteral("SELECT ID, DATA FROM TERMIN ORDER BY ID"),
                           QStringLiteral("UPDATE TERMIN SET DATA = :DATA WHERE ID = :OLD_ID"))
    {
    }

    // The stored value as another transaction reads it: the date as yyyy-mm-dd, or "NULL".
    QString Stored()
    {
        return StoredText(QStringLiteral("SELECT CAST(DATA AS VARCHAR(10)) FROM TERMIN WHERE ID = 1"));
    }

    TPolishDates FSettings;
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
