/*
 * Tests the in-place editor that a grid lays over its current cell to edit feature values, on an
 * embedded database. The fixture opens a value table, puts the grid on one row and switches the
 * editor on; the tests then type, click or move the focus and read the row back with a separate
 * statement in the same transaction. Two lookups run first without a grid: finding the feature
 * table behind a value table and building the UPDATE. Later tests cover the group mode, where a
 * dictionary button runs callbacks instead of writing text, and the event handlers the editor
 * borrows while it is on.
 */
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGrid_EdytorCech.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/tests/ControlsTestSupport.h"
#include "controls/typed/QComboBox.h"
#include "controls/typed/QMaskEdit.h"
#include "database/tests/FirmaTest.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhRamQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"
#include "testing/TimeBounds.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The four feature families with their value lists, and one value table of each.
QString FeatureSchema()
{
    // No foreign keys are declared, so a feature table has to be found through column names. The
    // rows of KARTCECHY cover three cases: 10 is a text, 11 a number with three decimals, and 12 a
    // required feature that has no value yet. DOKCECHY, ZDARZCECHY and ZLSER_CECHYZL hold one row
    // each, so the cursor has nowhere to go there when an arrow key leaves the editor.
    return QStringLiteral(R"(
CREATE TABLE KARTA (ID_KARTA INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));
CREATE TABLE CECHA (ID_CECHA INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), TYP INTEGER, WARTCECHZESPISWART SMALLINT,
  WIELEWARTOSCI SMALLINT, WARTDOMYSLNA VARCHAR(40), CECHAWYMAGANA SMALLINT, POPRZEC INTEGER);
CREATE TABLE WARTOSCCECHY (ID_WARTOSCCECHY INTEGER NOT NULL PRIMARY KEY, ID_CECHA INTEGER, OPISWART VARCHAR(40));
CREATE TABLE KARTCECHY (ID_KARTCECHY INTEGER NOT NULL PRIMARY KEY, ID_KARTA INTEGER, ID_CECHA INTEGER,
  WARTOSC VARCHAR(60));
CREATE TABLE CECHADOKK (ID_CECHADOKK INTEGER NOT NULL PRIMARY KEY, TYP INTEGER, WARTCECHZESPISWART SMALLINT,
  WIELEWARTOSCI SMALLINT, WARTDOMYSLNA VARCHAR(40), CECHAWYMAGANA SMALLINT, ID_SWARTCECHDOKK INTEGER);
CREATE TABLE WARTCECHDOKK (ID_WARTCECHDOKK INTEGER NOT NULL PRIMARY KEY, ID_SWARTCECHDOKK INTEGER,
  OPISWART VARCHAR(40));
CREATE TABLE DOKCECHY (ID_DOKCECHY INTEGER NOT NULL PRIMARY KEY, ID_CECHADOKK INTEGER, WARTOSC VARCHAR(60));
CREATE TABLE CECHAZDARZCRM (ID_CECHAZDARZCRM INTEGER NOT NULL PRIMARY KEY, TYPCECHY INTEGER,
  WARTCECHZESPISWART SMALLINT, WARTDOMYSLNA VARCHAR(40), CECHAWYMAGANA INTEGER);
CREATE TABLE ZBWARTCECHAZDARZCRM (ID_ZB INTEGER NOT NULL PRIMARY KEY, ID_CECHAZDARZCRM INTEGER, WARTOSC VARCHAR(40));
CREATE TABLE ZDARZCECHY (ID_ZDARZCECHY INTEGER NOT NULL PRIMARY KEY, ID_CECHAZDARZCRM INTEGER, WARTCECHY VARCHAR(60));
CREATE TABLE ZLSER_CECHA (ID_ZLSER_CECHA INTEGER NOT NULL PRIMARY KEY, TYPCECHY INTEGER, WARTDOMYSLNA VARCHAR(40));
CREATE TABLE ZLSER_ZBWARTCECHY (ID_ZB INTEGER NOT NULL PRIMARY KEY, ID_ZLSER_CECHA INTEGER, WARTOSC VARCHAR(40));
CREATE TABLE ZLSER_CECHYZL (ID_ZLSER_CECHYZL INTEGER NOT NULL PRIMARY KEY, ID_ZLSER_CECHA INTEGER,
  WARTOSC VARCHAR(60));
INSERT INTO KARTA VALUES (1, 'Karta');
INSERT INTO CECHA VALUES (1, 'Kolor', 1, 0, 0, NULL, 0, NULL);
INSERT INTO CECHA VALUES (2, 'Waga', 2, 0, 0, NULL, 0, 3);
INSERT INTO CECHA VALUES (3, 'Numer seryjny', 1, 0, 0, NULL, 1, NULL);
INSERT INTO KARTCECHY VALUES (10, 1, 1, 'czerwony');
INSERT INTO KARTCECHY VALUES (11, 1, 2, '1.5');
INSERT INTO KARTCECHY VALUES (12, 1, 3, NULL);
INSERT INTO CECHADOKK VALUES (5, 1, 1, 0, NULL, 0, 7);
INSERT INTO WARTCECHDOKK VALUES (1, 7, 'Pilne');
INSERT INTO WARTCECHDOKK VALUES (2, 7, 'Zwykłe');
INSERT INTO DOKCECHY VALUES (20, 5, 'Zwykłe');
INSERT INTO CECHAZDARZCRM VALUES (8, 2, 0, NULL, 2);
INSERT INTO ZDARZCECHY VALUES (30, 8, '4');
INSERT INTO ZLSER_CECHA VALUES (9, 1, NULL);
INSERT INTO ZLSER_ZBWARTCECHY VALUES (1, 9, 'Mały');
INSERT INTO ZLSER_ZBWARTCECHY VALUES (2, 9, 'Duży');
INSERT INTO ZLSER_CECHYZL VALUES (40, 9, 'Mały');
GRANT ALL ON KARTA TO PUBLIC;
GRANT ALL ON CECHA TO PUBLIC;
GRANT ALL ON WARTOSCCECHY TO PUBLIC;
GRANT ALL ON KARTCECHY TO PUBLIC;
GRANT ALL ON CECHADOKK TO PUBLIC;
GRANT ALL ON WARTCECHDOKK TO PUBLIC;
GRANT ALL ON DOKCECHY TO PUBLIC;
GRANT ALL ON CECHAZDARZCRM TO PUBLIC;
GRANT ALL ON ZBWARTCECHAZDARZCRM TO PUBLIC;
GRANT ALL ON ZDARZCECHY TO PUBLIC;
GRANT ALL ON ZLSER_CECHA TO PUBLIC;
GRANT ALL ON ZLSER_ZBWARTCECHY TO PUBLIC;
GRANT ALL ON ZLSER_CECHYZL TO PUBLIC;
)");
}

// A list query whose fields name their table in their origin, as the framework's table fields do.
class TFeatureQuery : public TvhQuery {
public:
    TFeatureQuery(QString table) : FTable(std::move(table)) {}

protected:
    // The origins are set before the base call, so whatever runs there already finds them. They
    // are built from the field name, so a column selected under an alias gets the alias:
    // ID_KARTCECHY AS ID_OBCE becomes KARTCECHY.ID_OBCE, a column the table does not have. Setting
    // them here repeats the work on each opening.
    void DoAfterOpen() override
    {
        for (int i = 0; i < FieldCount(); ++i)
            Fields()[i]->SetOrigin(FTable + u'.' + Fields()[i]->FieldName());
        TvhQuery::DoAfterOpen();
    }

private:
    QString FTable;
};

// Holds a form with one grid and, after Open, a query on a value table behind a data source. The
// database FDb and the transaction FTr come from the base class. Tests call Open first and then
// reach the editor through Editor(); Open may be called again within a test to change tables.
class EdytorCechFixture : public vhdbtest::TFirmaTest {
protected:
    EdytorCechFixture() : TFirmaTest(FeatureSchema())
    {
        // With a comma as separator the shown text differs from the stored one: the tests expect
        // 1,500 in the edit and a point in the database. The guard FFormat is a member, so it
        // exists before this line changes the setting.
        FormatSettings().DecimalSeparator = u',';
        auto* layout = new QVBoxLayout(&FForm);
        FGrid = new TKrDBGrid(&FForm);
        layout->addWidget(FGrid);
        FShortcut = new QAction(&FForm);
        // A bare letter as shortcut competes with typing the same letter into the editor, which
        // one of the tests relies on.
        FShortcut->setShortcut(QKeySequence(Qt::Key_A));
        FForm.addAction(FShortcut);
        FForm.resize(600, 220);
    }
    ~EdytorCechFixture() override
    {
        // The grid goes before the query, so the editor attached to it is torn down while the data
        // set still exists. Deleting a child widget also takes it off its parent, so the form does
        // not delete it a second time.
        delete FGrid;
        FQuery.reset();
    }

    // Opens the value table and puts the editor on the value of the row with that id.
    void Open(const QString& table, const QString& idColumns, const QString& valueColumn, int rowId,
              const QString& select = QStringLiteral("*"))
    {
        // On a second call the previous query is still connected. The grid and the source let go
        // of it before the assignment below destroys it.
        FGrid->SetDataSource(nullptr);
        FSource.SetDataSet(nullptr);
        FQuery = std::make_unique<TFeatureQuery>(table);
        FQuery->SetTransaction(&FTr);
        FQuery->SetIdColumns(idColumns);
        FQuery->SetPrimaryTableName(table);
        // The first id column is also the sort column, so the rows stand in ascending id order:
        // 10, 11, 12 for KARTCECHY. The tests count on this when they press Up or Down or click on
        // row index 0 or 1.
        FQuery->SqlSet(select, table, QString(), QString(), QString(), idColumns.section(u';', 0, 0),
                       QStringLiteral("ASC"));
        // A failed ASSERT in this helper returns from Open only; the calling test carries on.
        ASSERT_TRUE(FQuery->vhOpen(QString()));
        FSource.SetDataSet(FQuery.get());
        FGrid->SetDataSource(&FSource);
        FForm.show();
        FForm.activateWindow();
        // Qt gives a widget the keyboard focus only in the active window, so the focus checks in
        // the tests depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
        ASSERT_TRUE(FQuery->vhLocate(idColumns.section(u';', 0, 0), rowId, {}, QString()));
        // RecNo counts from 1 and the model's rows from 0, hence the subtraction.
        FGrid->setCurrentIndex(FGrid->model()->index(FQuery->RecNo() - 1, FGrid->FindColumnIndex(valueColumn)));
        FGrid->setFocus();
        // Switched on last, when the current cell and the focus are already in place for the
        // editor to appear on. Tests of the group mode switch it off again before they set up
        // their columns.
        KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, true);
    }

    TEdytorCechProperty& Editor() { return TEdytorCechProperty::Of(*FGrid); }

    // The column's value of the row, as the statement wrote it into the transaction.
    QVariant Stored(const QString& sql)
    {
        // A statement of its own reads the table rather than the row held by FQuery, and it runs
        // in FTr so that uncommitted writes are seen. If no row matches, the result is an invalid
        // QVariant, which turns into an empty string.
        TvhSQL statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&FTr);
        statement.SetSQL(sql);
        statement.ExecQuery();
        const QVariant value = statement.Eof() ? QVariant() : statement.Field(0).Value();
        statement.Close();
        return value;
    }

    // Declared first, so it is destroyed after the other members, the form included.
    TFormatSettingsGuard FFormat;
    std::unique_ptr<TFeatureQuery> FQuery;
    TDataSource FSource;
    QWidget FForm;
    TKrDBGrid* FGrid = nullptr;
    QAction* FShortcut = nullptr;
};

} // namespace

TEST_F(EdytorCechFixture, FeatureTableIsFoundByItsRequiredColumns)
{
    QString feature;
    // KARTCECHY holds ID_KARTA first, whose table lacks the columns, then ID_CECHA.
    EXPECT_TRUE(EdytorCech::FindCechaTable(FTr, QStringLiteral("KARTCECHY"), feature));
    EXPECT_EQ(feature, QStringLiteral("CECHA"));
    EXPECT_TRUE(EdytorCech::FindCechaTable(FTr, QStringLiteral("ZDARZCECHY"), feature));
    EXPECT_EQ(feature, QStringLiteral("CECHAZDARZCRM"));
    EXPECT_TRUE(EdytorCech::FindCechaTable(FTr, QStringLiteral("ZLSER_CECHYZL"), feature));
    EXPECT_EQ(feature, QStringLiteral("ZLSER_CECHA"));
    // This fails only if a table other than CECHA is named. Finding nothing passes, and so does
    // finding CECHA, to which the column ID_CECHA points. The call stands left of the &&, so
    // feature is already filled in when it is compared.
    EXPECT_FALSE(EdytorCech::FindCechaTable(FTr, QStringLiteral("WARTOSCCECHY"), feature) &&
                 feature != QStringLiteral("CECHA"));
    // In this family the column CECHAWYMAGANA carries the number of decimals. Its value 2 must
    // arrive as POPRZEC 2 and must not make the feature required.
    const TCechyType crm = EdytorCech::LoadCechaDefinition(FTr, QStringLiteral("CECHAZDARZCRM"),
                                                           QStringLiteral("ID_CECHAZDARZCRM"), 8);
    EXPECT_TRUE(crm.AKTYWNY);
    EXPECT_FALSE(crm.CECHAWYMAGANA);
    EXPECT_EQ(crm.SPOSLICZ, 1);
    EXPECT_EQ(crm.POPRZEC, 2);
    const TCechyType document =
        EdytorCech::LoadCechaDefinition(FTr, QStringLiteral("CECHADOKK"), QStringLiteral("ID_CECHADOKK"), 5);
    // The list is reached through ID_SWARTCECHDOKK, 7 in the feature's row, and its entries are
    // joined with semicolons.
    EXPECT_EQ(document.POLASPISUWART, QStringLiteral("Pilne;Zwykłe"));
    const TCechyType service =
        EdytorCech::LoadCechaDefinition(FTr, QStringLiteral("ZLSER_CECHA"), QStringLiteral("ID_ZLSER_CECHA"), 9);
    // The rows were inserted as Mały, Duży, so the expected text shows that the list is sorted and
    // does not follow the order of insertion. ZLSER_CECHA has no WARTCECHZESPISWART column, yet
    // the list is loaded.
    EXPECT_EQ(service.POLASPISUWART, QStringLiteral("Duży;Mały"));
}

TEST_F(EdytorCechFixture, UpdateBindsEveryIdAndNeedsOne)
{
    // ID_OBCE is not a column of KARTCECHY, so it drops out together with its value 3. The other
    // two are numbered K1 and K2 in order, and a null id keeps its place among the values, so
    // names and values stay in step.
    const TCellUpdate update = EdytorCech::BuildCellUpdate(FDb, QStringLiteral("KARTCECHY"), QStringLiteral("WARTOSC"),
                                                           QStringLiteral("ID_KARTCECHY;ID_CECHA;ID_OBCE"),
                                                           QVariantList{10, QVariant(), 3});
    EXPECT_EQ(update.Sql,
              QStringLiteral("UPDATE KARTCECHY SET WARTOSC = :WARTOSC WHERE ( ID_KARTCECHY = :K1 ) AND ( ID_CECHA = :K2 )"));
    EXPECT_EQ(update.KeyValues, (QVariantList{10, QVariant()}));
    // When no id belongs to the table, the statement comes back empty instead of as an UPDATE
    // without a WHERE, which would change all rows. A single id is passed here as a plain value,
    // not as a list.
    EXPECT_TRUE(EdytorCech::BuildCellUpdate(FDb, QStringLiteral("KARTCECHY"), QStringLiteral("WARTOSC"),
                                            QStringLiteral("ID_OBCE"), 1)
                    .Sql.isEmpty());
}

TEST_F(EdytorCechFixture, TypingATextFeatureWritesTheRow)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    ASSERT_EQ(Editor().VisibleEditor(), Editor().QEdit());
    EXPECT_EQ(Editor().QEdit()->text(), QStringLiteral("czerwony"));
    Editor().QEdit()->selectAll();
    QTest::keyClicks(Editor().QEdit(), QStringLiteral("zielony"));
    EXPECT_TRUE(Editor().InEditMode());
    // Saving an image does not create missing directories, so the folder is made first, relative
    // to the working directory.
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(FForm.grab().save(QStringLiteral("pictures/attribute-editor.png")));
    // Down both writes the typed text and moves the cursor to the next row, 11.
    QTest::keyClick(Editor().QEdit(), Qt::Key_Down);
    EXPECT_EQ(Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 10")).toString(),
              QStringLiteral("zielony"));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(), 11);
}

TEST_F(EdytorCechFixture, NumberFeatureOfAnEventTakesTwoDecimals)
{
    Open(QStringLiteral("ZDARZCECHY"), QStringLiteral("ID_ZDARZCECHY;ID_CECHAZDARZCRM"), QStringLiteral("WARTCECHY"), 30);
    ASSERT_EQ(Editor().VisibleEditor(), Editor().QEdit());
    EXPECT_EQ(Editor().QEdit()->typdanych(), QMaskEdit::TDOUBLE);
    EXPECT_EQ(Editor().QEdit()->Precision(), 2);
    Editor().QEdit()->setText(QStringLiteral("12,5"));
    // The table has one row, so Up cannot move, but it still ends the edit and writes. With two
    // decimals 12,5 is stored as 12.50, with a point.
    QTest::keyClick(Editor().QEdit(), Qt::Key_Up);
    EXPECT_EQ(Stored(QStringLiteral("select WARTCECHY from ZDARZCECHY where ID_ZDARZCECHY = 30")).toString(),
              QStringLiteral("12.50"));
}

// A value the edit refuses on leaving is never written, however the cell is left: the cell keeps its stored
// value and shows it again, the refusal is said once, and the edit, reused for the later cells, goes on checking.
TEST_F(EdytorCechFixture, AnAmountBeyondTheRangeIsNotWrittenAndTheReusedEditGoesOnChecking)
{
    TMessageCatcher messages;
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 11);
    TQMaskEdit* edit = Editor().QEdit();
    const auto row = [this] { return FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(); };
    const auto stored = [this] {
        return Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 11")).toString();
    };
    enum Leave { ByKey, ByEnter, ByClick };
    // The amounts have 16, 17 and 20 digits, one of them negative, and each is left in a different
    // way: by an arrow key, by a click on the first row and by Enter.
    const std::pair<const char*, Leave> cases[] = {
        {"1234567890123456", ByKey}, {"-98765432109876543", ByClick}, {"99999999999999999999", ByEnter}};
    for (const auto& [typed, leave] : cases) {
        ASSERT_EQ(row(), 11) << typed;
        ASSERT_EQ(Editor().VisibleEditor(), edit);
        ASSERT_EQ(edit->typdanych(), QMaskEdit::TDOUBLE);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        if (leave == ByKey)
            QTest::keyClick(edit, Qt::Key_Up);
        else if (leave == ByEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {},
                              FGrid->visualRect(FGrid->model()->index(0, FGrid->currentIndex().column())).center());
        // Lets delayed events run before the messages are counted, so a second report of the same
        // refusal would make the comparison below fail.
        QTest::qWait(20);
        EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Przekroczono zakres")}) << typed;
        messages.Texts.clear();
        // The stored text is still 1.5 and not 1.500, so the old amount was not written back in
        // the edit's own format either.
        EXPECT_EQ(stored(), QStringLiteral("1.5")) << typed;
        if (leave == ByClick) {
            // The click moved on; the refused cell, come back to, shows what it holds.
            EXPECT_EQ(row(), 10) << typed;
            // The edit is the same object on row 10 as on row 11, so the key can be sent to it to
            // return to the refused cell.
            QTest::keyClick(edit, Qt::Key_Down);
        } else {
            EXPECT_EQ(row(), 11) << typed;
            EXPECT_TRUE(edit->hasFocus()) << typed;
        }
        // The stored 1.5 is shown with the feature's three decimals and the comma set by the
        // fixture.
        EXPECT_EQ(edit->text(), QStringLiteral("1,500")) << typed;
        // Nothing was typed since: leaving goes on without a word and without a write.
        QTest::keyClick(edit, Qt::Key_Up);
        ASSERT_EQ(row(), 10) << typed;
        QTest::keyClick(edit, Qt::Key_Down);
        EXPECT_TRUE(messages.Texts.isEmpty()) << typed;
    }
    ASSERT_EQ(row(), 11);
    edit->selectAll();
    // After three refusals a valid amount must still get through: 2,25 is filled up to three
    // decimals and stored as 2.250, and the cursor moves to row 10.
    QTest::keyClicks(edit, QStringLiteral("2,25"));
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(stored(), QStringLiteral("2.250"));
    EXPECT_EQ(row(), 10);
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST_F(EdytorCechFixture, EscapeInANumberFeatureGivesBackTheStoredAmount)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 11);
    TQMaskEdit* edit = Editor().QEdit();
    ASSERT_EQ(edit->typdanych(), QMaskEdit::TDOUBLE);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Escape);
    // The editor's value uses a point, as the database does, while the edit's text uses the comma.
    EXPECT_EQ(Editor().EC_Value(), QVariant(QStringLiteral("1.500")));
    EXPECT_EQ(edit->text(), QStringLiteral("1,500"));
    // The grid took the focus: what was edited is written, and that is the amount from before.
    EXPECT_TRUE(FGrid->hasFocus());
    // Compared as a number, because writing the amount back may turn the stored 1.5 into 1.500.
    EXPECT_EQ(Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 11")).toDouble(), 1.5);
}

TEST_F(EdytorCechFixture, ListFeaturesOfDocumentsAndServiceOrdersWriteTheChosenValue)
{
    struct Case {
        const char* table;
        const char* ids;
        int row;
        const char* chosen;
        const char* check;
    };
    // Each chosen value differs from the one in the row, Zwykłe and Mały, so a missing write would
    // show. The strings hold Polish letters and are therefore read as UTF-8.
    const Case cases[] = {
        {"DOKCECHY", "ID_DOKCECHY;ID_CECHADOKK", 20, "Pilne", "select WARTOSC from DOKCECHY where ID_DOKCECHY = 20"},
        {"ZLSER_CECHYZL", "ID_ZLSER_CECHYZL;ID_ZLSER_CECHA", 40, "Duży",
         "select WARTOSC from ZLSER_CECHYZL where ID_ZLSER_CECHYZL = 40"},
    };
    for (const Case& c : cases) {
        Open(QString::fromUtf8(c.table), QString::fromUtf8(c.ids), QStringLiteral("WARTOSC"), c.row);
        ASSERT_EQ(Editor().VisibleEditor(), Editor().ComboBox()) << c.table;
        Editor().ComboBox()->SetText(QString::fromUtf8(c.chosen));
        // Both tables have one row, so Up writes the choice and the cursor stays where it is.
        QTest::keyClick(Editor().ComboBox(), Qt::Key_Up);
        EXPECT_EQ(Stored(QString::fromUtf8(c.check)).toString(), QString::fromUtf8(c.chosen)) << c.table;
        // The editor is switched off before the next round replaces the query it works on.
        KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    }
}

TEST_F(EdytorCechFixture, RequiredFeatureKeepsTheCursorUntilItHasAValue)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 12);
    ASSERT_TRUE(Editor().TypCechy().CECHAWYMAGANA);
    // Row 12 has no value, so the required feature refuses to let the cursor go and keeps the
    // focus.
    QTest::keyClick(Editor().QEdit(), Qt::Key_Up);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(), 12);
    EXPECT_TRUE(Editor().QEdit()->hasFocus());
    // This switch lifts the rule: the same key on the same empty cell now moves to row 11.
    Editor().EC_EnableLeaveEditWymagany = true;
    QTest::keyClick(Editor().QEdit(), Qt::Key_Up);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(), 11);
}

TEST_F(EdytorCechFixture, LettersNeverRunShortcutsWhileEditing)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    int runs = 0;
    QObject::connect(FShortcut, &QAction::triggered, [&runs] { ++runs; });
    Editor().QEdit()->clear();
    // The form has an action on this very key. The editor has to claim the key before the action
    // does, so the letter ends up in the text and the action does not run.
    QTest::keyClick(Editor().QEdit(), Qt::Key_A);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Editor().QEdit()->text(), QStringLiteral("a"));
}

TEST_F(EdytorCechFixture, ReadOnlyTransactionKeepsTheEditorOff)
{
    TvhTransaction readOnly;
    readOnly.SetDefaultDatabase(&FDb);
    readOnly.SetAsReadOnly(true);
    // Set before Open, because Open is what tries to switch the editor on.
    Editor().EC_EditTransaction = &readOnly;
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    EXPECT_FALSE(KrDBGrid_EdytorCech::EdytorCech(*FGrid));
    EXPECT_EQ(Editor().VisibleEditor(), nullptr);
    // The transaction is a local of this test, while the grid lives until the fixture is
    // destroyed, so the pointer must not stay behind.
    Editor().EC_EditTransaction = nullptr;
}

TEST_F(EdytorCechFixture, ATableWithoutTheIdColumnIsNotWrittenAndSaysSo)
{
    // The row's id comes from a column the table does not have.
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10,
         QStringLiteral("KARTCECHY.*, ID_KARTCECHY AS ID_OBCE"));
    // Changed only after Open, which needs the real id to sort the rows and to find row 10. The
    // sole id is now one that KARTCECHY lacks, the case in which BuildCellUpdate returns no
    // statement.
    FQuery->SetIdColumns(QStringLiteral("ID_OBCE"));
    TMessageCatcher messages;
    Editor().QEdit()->setText(QStringLiteral("niebieski"));
    Editor().SaveEditedValue();
    EXPECT_EQ(Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 10")).toString(),
              QStringLiteral("czerwony"));
    // The refusal is reported once and names the table; the edit then returns to the stored text.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("KARTCECHY")));
    EXPECT_EQ(Editor().QEdit()->text(), QStringLiteral("czerwony"));
}

TEST_F(EdytorCechFixture, ClickOnAnotherCellWritesTheEditedValue)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    Editor().QEdit()->selectAll();
    QTest::keyClicks(Editor().QEdit(), QStringLiteral("niebieski"));
    const QRect other = FGrid->visualRect(FGrid->model()->index(1, FGrid->FindColumnIndex(QStringLiteral("WARTOSC"))));
    // The click lands on the grid and moves the cursor to row 11, yet the text must be written to
    // row 10, where it was typed. The editor then appears again on the new cell.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 10")).toString(),
              QStringLiteral("niebieski"));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(), 11);
    EXPECT_EQ(Editor().VisibleEditor(), Editor().QEdit());
}

TEST_F(EdytorCechFixture, FocusGoingElsewhereWritesTheValueAndSwitchesTheEditorOff)
{
    auto* other = new QLineEdit(&FForm);
    FForm.layout()->addWidget(other);
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    Editor().QEdit()->selectAll();
    QTest::keyClicks(Editor().QEdit(), QStringLiteral("zolty"));
    // The focus changes within this call, so the write can be checked right after it without
    // waiting for events.
    other->setFocus();
    EXPECT_EQ(Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 10")).toString(),
              QStringLiteral("zolty"));
    EXPECT_FALSE(KrDBGrid_EdytorCech::EdytorCech(*FGrid));
    // Back in the grid, the editor comes back by itself.
    FGrid->setFocus();
    EXPECT_TRUE(KrDBGrid_EdytorCech::EdytorCech(*FGrid));
}

TEST_F(EdytorCechFixture, LeavingUpOrDownRepaintsOnceTheEditorReachesAnEdgeRow)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    QTest::keyClick(Editor().QEdit(), Qt::Key_End);
    QTest::keyClick(Editor().QEdit(), Qt::Key_Down);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(), 11);
    // Row 11 is the middle one of three, so a repaint is still due. Going up to row 10, the first
    // row, clears the flag again.
    EXPECT_TRUE(Editor().NeedInvalidate());
    Editor().EC_EnableLeaveEditWymagany = true;
    QTest::keyClick(Editor().QEdit(), Qt::Key_End);
    QTest::keyClick(Editor().QEdit(), Qt::Key_Up);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KARTCECHY"))->AsInteger(), 10);
    EXPECT_FALSE(Editor().NeedInvalidate());
}

TEST_F(EdytorCechFixture, GroupModeShowsTheDictionaryEditOnItsColumnsAndRunsTheGroupEvents)
{
    struct Call {
        bool clear;
        int kind, group;
        QString code, name;
        bool zero;
    };
    std::vector<Call> calls;
    // Builds both callbacks from one body; the flag records whether the choosing or the clearing
    // one ran. The group, code, name and zero values come by reference and are copied into the
    // record.
    const auto recorder = [&calls](bool clear) {
        return [&calls, clear](QObject*, int kind, int& group, QString& code, QString& name, bool& zero) {
            calls.push_back({clear, kind, group, code, name, zero});
        };
    };
    // ID_RODZAJ is null here, so the kind has to come from the alternative column, which holds the
    // row's ID_CECHA, 1. The group column is passed below in lower case, so its name must be
    // matched without regard to case.
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY"), QStringLiteral("WARTOSC"), 10,
         QStringLiteral("ID_KARTCECHY, ID_KARTA, WARTOSC, CAST(NULL AS INTEGER) AS ID_RODZAJ, ID_CECHA AS ID_RODZAJ_ALT, "
                        "ID_KARTA AS ID_GRUPKART, 'G1' AS KOD, 'Grupa pierwsza' AS NAZWA, 1 AS ZEROWY"));
    // Open left the feature editor on. It is switched off until the dictionary columns and field
    // names are known, and the group mode is then started in its place.
    KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    KrDBGrid_EdytorCech::Edytor_AddSlownikBtn(*FGrid, QStringLiteral("WARTOSC;KOD"), recorder(false), recorder(true));
    KrDBGrid_EdytorCech::Edytor_SetFieldNamesForGrupy(*FGrid, QStringLiteral("ID_RODZAJ"), QStringLiteral("id_grupkart"),
                                                      QStringLiteral("KOD"), QStringLiteral("NAZWA"),
                                                      QStringLiteral("ZEROWY"), QStringLiteral("ID_RODZAJ_ALT"));
    FGrid->setCurrentIndex(FGrid->model()->index(0, FGrid->FindColumnIndex(QStringLiteral("WARTOSC"))));
    FGrid->setFocus();
    KrDBGrid_EdytorCech::SetEdytorGrup(*FGrid, true);
    EXPECT_TRUE(KrDBGrid_EdytorCech::EdytorCech(*FGrid));
    ASSERT_EQ(Editor().VisibleEditor(), Editor().QEdit());
    EXPECT_EQ(Editor().QEdit()->text(), QStringLiteral("czerwony"));
    ASSERT_TRUE(Editor().SlownikBtn()->isVisible());
    const QRect cell = FGrid->visualRect(FGrid->currentIndex());
    EXPECT_EQ(Editor().QEdit()->width(), cell.width() - Editor().SlownikBtn()->width());
    // QRect::right() is x + width - 1, so the button covers the last two pixels of the edit: for
    // an edit at 0 with width 100, right() is 99 and the button starts at 98.
    EXPECT_EQ(Editor().SlownikBtn()->x(), Editor().QEdit()->geometry().right() - 1);
    // F6 runs the choosing callback and Delete the clearing one, in that order in the recorded
    // calls.
    QTest::keyClick(Editor().QEdit(), Qt::Key_F6);
    QTest::keyClick(Editor().QEdit(), Qt::Key_Delete);
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_FALSE(calls[0].clear);
    EXPECT_TRUE(calls[1].clear);
    EXPECT_EQ(calls[0].kind, 1);
    EXPECT_EQ(calls[0].group, 1);
    EXPECT_EQ(calls[0].code, QStringLiteral("G1"));
    EXPECT_EQ(calls[0].name, QStringLiteral("Grupa pierwsza"));
    EXPECT_TRUE(calls[0].zero);
    EXPECT_TRUE(FGrid->hasFocus());
    // Another column has no dictionary edit.
    FGrid->setCurrentIndex(FGrid->model()->index(0, FGrid->FindColumnIndex(QStringLiteral("ID_KARTA"))));
    EXPECT_EQ(Editor().VisibleEditor(), nullptr);
    KrDBGrid_EdytorCech::SetEdytorGrup(*FGrid, false);
    EXPECT_FALSE(KrDBGrid_EdytorCech::EdytorCech(*FGrid));
}

TEST_F(EdytorCechFixture, TextTypedIntoTheGroupDictionaryEditIsNeverWritten)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY"), QStringLiteral("WARTOSC"), 10);
    KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    KrDBGrid_EdytorCech::Edytor_AddSlownikBtn(*FGrid, QStringLiteral("WARTOSC"), nullptr, nullptr);
    FGrid->setCurrentIndex(FGrid->model()->index(0, FGrid->FindColumnIndex(QStringLiteral("WARTOSC"))));
    FGrid->setFocus();
    KrDBGrid_EdytorCech::SetEdytorGrup(*FGrid, true);
    ASSERT_EQ(Editor().VisibleEditor(), Editor().QEdit());
    Editor().QEdit()->selectAll();
    QTest::keyClicks(Editor().QEdit(), QStringLiteral("zielony"));
    const QRect other = FGrid->visualRect(FGrid->model()->index(1, FGrid->FindColumnIndex(QStringLiteral("WARTOSC"))));
    // In the feature mode the same click writes the edited text. Here the edit only shows the
    // value, and the row must keep czerwony.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(Stored(QStringLiteral("select WARTOSC from KARTCECHY where ID_KARTCECHY = 10")).toString(),
              QStringLiteral("czerwony"));
}

TEST_F(EdytorCechFixture, GroupEventsNeedAKind)
{
    int runs = 0;
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY"), QStringLiteral("WARTOSC"), 10,
         QStringLiteral("ID_KARTCECHY, WARTOSC, CAST(NULL AS INTEGER) AS ID_RODZAJ"));
    KrDBGrid_EdytorCech::Edytor_AddSlownikBtn(
        *FGrid, QStringLiteral("WARTOSC"), [&runs](QObject*, int, int&, QString&, QString&, bool&) { ++runs; }, nullptr);
    // The kind column is null and the alternative, BRAK, is not among the selected fields, so no
    // kind can be found. The callback must then stay silent for both clicks below.
    KrDBGrid_EdytorCech::Edytor_SetFieldNamesForGrupy(*FGrid, QStringLiteral("ID_RODZAJ"), QString(), QString(),
                                                      QString(), QString(), QStringLiteral("BRAK"));
    KrDBGrid_EdytorCech::Edytor_SlownikButonClick(*FGrid, false);
    KrDBGrid_EdytorCech::Edytor_SlownikButonClick(*FGrid, true);
    EXPECT_EQ(runs, 0);
}

TEST_F(EdytorCechFixture, EditorsTakeTheEditColoursAndOpenTheGridsMenu)
{
    std::unique_ptr<TInterfaceProperties> look = TInterfaceProperties::CreateDefault();
    look->KolorEditActiv = 0x0080FFFF;
    look->KolorEditInActiv = 0x00E0E0E0;
    std::swap(look, zg_InterfaceProp);
    // The swap leaves the previous settings in look. This guard is declared after look and so runs
    // before look is destroyed, also when an ASSERT leaves the test early.
    const TFinally restore([&look] { std::swap(look, zg_InterfaceProp); });
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    TQMaskEdit* edit = Editor().QEdit();
    ASSERT_EQ(Editor().VisibleEditor(), edit);
    EXPECT_EQ(edit->palette().color(QPalette::Base), Global::ColorToQColor(0x00E0E0E0));
    // Having the focus is not enough for the active colour; it comes with the first typed letter
    // and goes again with Escape.
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(edit->palette().color(QPalette::Base), Global::ColorToQColor(0x0080FFFF));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->palette().color(QPalette::Base), Global::ColorToQColor(0x00E0E0E0));

    int menus = 0;
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(FGrid, &QWidget::customContextMenuRequested, [&menus] { ++menus; });
    // The event is sent to the edit, but the request is counted on the grid, so the editor has to
    // pass it on.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), edit->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(edit, &click);
    EXPECT_EQ(menus, 1);
}

TEST_F(EdytorCechFixture, EnterInAListDropsItDownAndStaysInTheCell)
{
    Open(QStringLiteral("DOKCECHY"), QStringLiteral("ID_DOKCECHY;ID_CECHADOKK"), QStringLiteral("WARTOSC"), 20);
    ASSERT_EQ(Editor().VisibleEditor(), Editor().ComboBox());
    QTest::keyClick(Editor().ComboBox(), Qt::Key_Return);
    // The list is not yet down when the key click returns; it opens later from the event loop,
    // hence the wait that follows.
    EXPECT_FALSE(Editor().ComboBox()->DroppedDown());
    QTRY_VERIFY_WITH_TIMEOUT(Editor().ComboBox()->DroppedDown(), vhtest::EventWaitMs);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_DOKCECHY"))->AsInteger(), 20);
    Editor().ComboBox()->SetDroppedDown(false);
}

TEST_F(EdytorCechFixture, AFieldWithoutDefinitionIsEditedAsText)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("ID_KARTA"), 10);
    ASSERT_EQ(Editor().VisibleEditor(), Editor().QEdit());
    // ID_KARTA is an integer column, but without a feature definition of its own it gets a plain
    // text edit.
    EXPECT_EQ(Editor().QEdit()->typdanych(), QMaskEdit::TSTRING);
}

TEST_F(EdytorCechFixture, GroupEventsPutTheRefreshSwitchBack)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY"), QStringLiteral("WARTOSC"), 10,
         QStringLiteral("ID_KARTCECHY, WARTOSC, ID_CECHA AS ID_RODZAJ"));
    int runs = 0;
    KrDBGrid_EdytorCech::Edytor_AddSlownikBtn(
        *FGrid, QStringLiteral("WARTOSC"),
        [&runs](QObject*, int, int&, QString&, QString&, bool&) {
            ++runs;
            // Stands for a callback that changes the global switch. The click must put back the
            // value from before the call, false, or the change would reach queries elsewhere.
            vhQuery::RefreshOnReQuery = true;
        },
        nullptr);
    KrDBGrid_EdytorCech::Edytor_SetFieldNamesForGrupy(*FGrid, QStringLiteral("ID_RODZAJ"), QString(), QString(),
                                                      QString(), QString(), QString());
    vhQuery::RefreshOnReQuery = false;
    KrDBGrid_EdytorCech::Edytor_SlownikButonClick(*FGrid, false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(vhQuery::RefreshOnReQuery);
}

TEST_F(EdytorCechFixture, MemoryDataStandsForItsQueryInTheFeatureLookupAndThePrimaryTableRule)
{
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    // Switched off while the grid still shows FQuery, before the source is exchanged.
    KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    TvhRamQuery memory(nullptr, FQuery.get());
    memory.SetIdColumns(QStringLiteral("ID_KARTCECHY;ID_CECHA"));
    // Its fields name the columns they were read from, as the query's do.
    for (int i = 0; i < memory.FieldCount(); ++i)
        if (const TField* read = FQuery->FindField(memory.Fields()[i]->FieldName()))
            memory.Fields()[i]->SetOrigin(read->Origin());
    TDataSource memorySource;
    memorySource.SetDataSet(&memory);
    FGrid->SetDataSource(&memorySource);
    Editor().EC_OnlyPrimaryTable = true;
    const int value = FGrid->FindColumnIndex(QStringLiteral("WARTOSC"));
    // Under the primary-table rule the field's origin decides. WARTOSC comes from KARTCECHY, so
    // the editor appears for the first name and stays away for INNA, although the data are the
    // same.
    for (const char* table : {"KARTCECHY", "INNA"}) {
        memory.SetPrimaryTableName(QString::fromUtf8(table));
        ASSERT_TRUE(memory.Locate(QStringLiteral("ID_KARTCECHY"), 10));
        FGrid->setCurrentIndex(FGrid->model()->index(memory.RecNo() - 1, value));
        FGrid->setFocus();
        KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, true);
        if (QLatin1String(table) == QLatin1String("KARTCECHY")) {
            EXPECT_EQ(Editor().VisibleEditor(), Editor().QEdit());
            EXPECT_TRUE(Editor().TypCechy().AKTYWNY);
        } else {
            EXPECT_EQ(Editor().VisibleEditor(), nullptr);
        }
        KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    }
    Editor().EC_OnlyPrimaryTable = false;
    // The memory query and its source are locals and go away at the end of this test, while the
    // grid lives on, so it is detached here.
    FGrid->SetDataSource(nullptr);
}

TEST_F(EdytorCechFixture, TheWheelAndTheAfterOpenEventAreTakenWhileOnAndGivenBack)
{
    int opens = 0;
    int wheels = 0;
    // Set before Open, so the editor finds a handler to take over and has something to give back.
    FGrid->OnMouseWheelUp = [&wheels](QObject*) { ++wheels; };
    Open(QStringLiteral("KARTCECHY"), QStringLiteral("ID_KARTCECHY;ID_CECHA"), QStringLiteral("WARTOSC"), 10);
    ASSERT_EQ(Editor().VisibleEditor(), Editor().QEdit());
    ASSERT_TRUE(FQuery->AfterOpen);
    // While the editor is on, the call reaches its own handler: the test's counter stays at 0 and
    // the focus goes to the grid.
    FGrid->OnMouseWheelUp(FGrid);
    EXPECT_EQ(wheels, 0);
    EXPECT_TRUE(FGrid->hasFocus());
    KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    // The query had no handler before, so none may be left once the editor is off.
    EXPECT_FALSE(FQuery->AfterOpen);
    FGrid->OnMouseWheelUp(FGrid);
    EXPECT_EQ(wheels, 1);
    // Assigned while the editor is off. It must survive a round of switching on and off and then
    // run exactly once when the query is reopened.
    FQuery->AfterOpen = [&opens](TDataSet*) { ++opens; };
    KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, true);
    KrDBGrid_EdytorCech::SetEdytorCech(*FGrid, false);
    FQuery->vhClose(QString());
    ASSERT_TRUE(FQuery->vhOpen(QString()));
    EXPECT_EQ(opens, 1);
}
