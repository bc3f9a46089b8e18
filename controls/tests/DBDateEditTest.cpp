/*
 * Checks a date edit bound to a date field, with key strokes as input and the field's value and
 * the data set's state as the result. The fixture builds one row dated 15.03.2024, links the edit
 * through a data source and puts it on a form with a second control, so that focus can leave the
 * edit. The tests type complete, partial, empty and impossible dates, step the date from the
 * keypad and pick one in the modal calendar.
 */
#include "controls/edits/DBDateEdit.h"
#include "controls/edits/DBDateEditPopup.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

TDateTime Day(int year, int month, int day)
{
    return TDateTime::EncodeDate(year, month, day);
}

// One row with the date field DATA linked to a data-aware date edit on a shown form.
class DBDateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rows.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        Rows.FieldDefs().Add(QStringLiteral("DATA"), ftDate);
        Rows.CreateDataSet();
        Rows.Append();
        Rows.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
        Rows.FieldByName(QStringLiteral("DATA"))->SetAsDateTime(Day(2024, 3, 15));
        Rows.Post();
        Source.SetDataSet(&Rows);
        Edit = new TDBDateEdit;
        Edit->SetDataSource(&Source);
        Edit->SetDataField(QStringLiteral("DATA"));
        Form = std::make_unique<TTestForm>(Edit);
    }

    TField* Data() const { return Rows.FieldByName(QStringLiteral("DATA")); }

    // Stands first so that it is constructed before the edit and destroyed after it.
    TPolishDates Settings;
    TMemDataSet Rows;
    TDataSource Source;
    TDBDateEdit* Edit = nullptr;
    std::unique_ptr<TTestForm> Form;
};

TEST_F(DBDateEditTest, ShowsTheFieldAndWritesACompleteDateAtOnce)
{
    EXPECT_EQ(Edit->text(), QStringLiteral("15.03.2024"));
    // The read-only flag of the line edit does not mean that input is refused: the data set is
    // still browsing, and the keys typed below start the edit.
    EXPECT_TRUE(Edit->isReadOnly());
    Edit->setFocus();
    Edit->selectAll();
    // Seven of the eight digits give 01.04.202: the data set is in edit, but the field keeps its
    // old date. The eighth digit completes 01.04.2025, which is written without leaving the edit.
    QTest::keyClicks(Edit, QStringLiteral("0104202"));
    EXPECT_EQ(Rows.State(), dsEdit);
    EXPECT_EQ(Data()->AsDateTime(), Day(2024, 3, 15));
    QTest::keyClicks(Edit, QStringLiteral("5"));
    EXPECT_EQ(Data()->AsDateTime(), Day(2025, 4, 1));
    Form->Other->setFocus();
    Rows.Post();
    EXPECT_EQ(Data()->AsDateTime(), Day(2025, 4, 1));
}

TEST_F(DBDateEditTest, AnEmptyTextMakesTheFieldNull)
{
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_FALSE(Edit->hasFocus());
    EXPECT_TRUE(Data()->IsNull());
}

TEST_F(DBDateEditTest, EscapeRestoresTheFieldAndSelectsTheText)
{
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, QStringLiteral("0104"));
    QTest::keyClick(Edit, Qt::Key_Escape);
    EXPECT_EQ(Edit->text(), QStringLiteral("15.03.2024"));
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("15.03.2024"));
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(DBDateEditTest, AWrongDateIsRefusedOnLeaving)
{
    Edit->setFocus();
    Edit->selectAll();
    // All eight digits are there, but 31 February does not exist. Focus stays in the edit with the
    // day selected for retyping, and the field is untouched.
    QTest::keyClicks(Edit, QStringLiteral("31022024"));
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_TRUE(Edit->hasFocus());
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("31"));
    EXPECT_EQ(Data()->AsDateTime(), Day(2024, 3, 15));
}

TEST_F(DBDateEditTest, KeypadMinusEditsTheDataSet)
{
    Edit->setFocus();
    ASSERT_EQ(Rows.State(), dsBrowse);
    QTest::keyClick(Edit, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Rows.State(), dsEdit);
    EXPECT_EQ(Data()->AsDateTime(), Day(2024, 3, 14));
}

TEST_F(DBDateEditTest, ACharacterTheFieldRefusesNeverStartsEditing)
{
    Edit->setFocus();
    // On the date field even x puts the data set into edit; the integer field bound below is the
    // one that refuses characters.
    QTest::keyClicks(Edit, QStringLiteral("x"));
    EXPECT_EQ(Rows.State(), dsEdit);
    Rows.Cancel();

    Edit->SetDataField(QStringLiteral("ID"));
    QTest::keyClicks(Edit, QStringLiteral("x."));
    EXPECT_EQ(Rows.State(), dsBrowse);
    QTest::keyClicks(Edit, QStringLiteral("5"));
    EXPECT_EQ(Rows.State(), dsEdit);
    Rows.Cancel();
}

TEST_F(DBDateEditTest, TheCalendarHandsItsDateToTheField)
{
    Edit->setFocus();
    // The calendar is modal and holds up the F6 key click until it closes, so the keys for it are
    // queued beforehand and sent from its own event loop. Page Down goes one month on, from 15
    // March to 15 April.
    QTimer::singleShot(0, [] {
        auto* calendar = qobject_cast<TfrmCalPop*>(QApplication::activeModalWidget());
        ASSERT_NE(calendar, nullptr);
        QTest::keyClick(calendar, Qt::Key_PageDown);
        QTest::keyClick(calendar, Qt::Key_Return);
    });
    QTest::keyClick(Edit, Qt::Key_F6);
    EXPECT_EQ(Data()->AsDateTime(), Day(2024, 4, 15));

    Edit->SetReadOnly(true);
    bool opened = false;
    // Should a window open after all, Escape closes it, so the test fails instead of hanging.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    QTest::keyClick(Edit, Qt::Key_F6);
    QTest::mouseClick(Edit->DateButton(), Qt::LeftButton);
    // Lets the timer fire while opened, which it captures by reference, still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

} // namespace
