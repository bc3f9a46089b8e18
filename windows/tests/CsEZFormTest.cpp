/*
 * Checks how a TcsEZForm turns Enter, Shift+Enter, the arrows and Ctrl+Tab into focus moves, and
 * when it leaves the key to the focused control or to the dialog. The fixture shows and activates
 * one form; its tests then send key events to the controls and read QApplication::focusWidget(),
 * so a run needs a window that can become active. The switch behind GetcsEZFormOptions() outlives
 * the form, so a test that turns it off has to turn it on again. The last test asks CanIntercept
 * directly about lists, grids and an open cell editor.
 */
#include "windows/forms/csEZForm.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGrid_EdytorCech.h"
#include "platform/data/MemDataSet.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A navigation form with three edits, a memo, a combo box and a default button.
class TNavForm : public TcsEZForm {
public:
    // Qt's default tab order follows the order in which the children are made, so E1, E2, E3,
    // Memo, Combo, Ok is also the path the tests expect. A control inserted in between changes the
    // expected neighbours.
    TNavForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** edit : {&E1, &E2, &E3}) {
            *edit = new QLineEdit(this);
            layout->addWidget(*edit);
        }
        Memo = new QPlainTextEdit(this);
        layout->addWidget(Memo);
        Combo = new QComboBox(this);
        Combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        layout->addWidget(Combo);
        Ok = new QPushButton(QStringLiteral("OK"), this);
        // QDialog clicks its default button on an Enter that nobody took, so OkClicks tells
        // whether the form let the key through.
        Ok->setDefault(true);
        layout->addWidget(Ok);
        connect(Ok, &QPushButton::clicked, this, [this] { ++OkClicks; });
    }
    QLineEdit* E1 = nullptr;
    QLineEdit* E2 = nullptr;
    QLineEdit* E3 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QComboBox* Combo = nullptr;
    QPushButton* Ok = nullptr;
    int OkClicks = 0;
};

class CsEZFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.show();
        Form.activateWindow();
        // focusWidget() is null while no window of the program is active, so the tests mean
        // nothing before this wait succeeds; a failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        Form.E1->setFocus();
    }
    TNavForm Form;
};

TEST_F(CsEZFormTest, EnterMovesForwardAndShiftEnterBackWithoutPressingTheDefaultButton)
{
    QTest::keyClick(Form.E1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    QTest::keyClick(Form.E2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.E3);
    QTest::keyClick(Form.E3, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    // No click means that the form took all three Enters before the dialog could pass one to the
    // default button.
    EXPECT_EQ(Form.OkClicks, 0);
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(CsEZFormTest, ArrowsNavigateFromLineEditsOnlyAndCtrlTabIsConsumed)
{
    QTest::keyClick(Form.E1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    QTest::keyClick(Form.E2, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), Form.E1);
    Form.Combo->setFocus();
    // A combo box uses the arrow itself: its index goes from 0, set when the first item was added,
    // to 1, and the focus stays.
    QTest::keyClick(Form.Combo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Form.Combo);
    EXPECT_EQ(Form.Combo->currentIndex(), 1);
    Form.E1->setFocus();
    QTest::keyClick(Form.E1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    // Qt reports Shift+Tab as Key_Backtab, so the way back needs that key and not Key_Tab with
    // Shift.
    QTest::keyClick(Form.E2, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E1);
}

TEST_F(CsEZFormTest, AMemoKeepsEnterUntilTheLastLineIsEmpty)
{
    Form.Memo->setFocus();
    QTest::keyClicks(Form.Memo, QStringLiteral("abc"));
    // The last line is "abc", not empty, so this Enter belongs to the memo and adds a line break.
    QTest::keyClick(Form.Memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.Memo);
    EXPECT_EQ(Form.Memo->toPlainText(), QStringLiteral("abc\n"));
    // Now the last line is empty, so the form takes the key: the focus goes on and the text gets
    // no second line break.
    QTest::keyClick(Form.Memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.Combo);
    EXPECT_EQ(Form.Memo->toPlainText(), QStringLiteral("abc\n"));
}

TEST_F(CsEZFormTest, SwitchedOffNavigationLeavesEnterToTheDialog)
{
    GetcsEZFormOptions().SetEnabled(false);
    QTest::keyClick(Form.E1, Qt::Key_Return);
    // Switched on again before the check, since the options are shared with the tests that follow.
    GetcsEZFormOptions().SetEnabled(true);
    EXPECT_EQ(Form.OkClicks, 1);
}

TEST_F(CsEZFormTest, TheGridsAttributeEditorSwitchesNavigationOffWhileOnAndBackAfter)
{
    auto* grid = new TKrDBGrid(&Form);
    Form.layout()->addWidget(grid);
    ASSERT_TRUE(GetcsEZFormOptions().Enabled());
    KrDBGrid_EdytorCech::SetEdytorCech(*grid, true);
    EXPECT_FALSE(GetcsEZFormOptions().Enabled());
    KrDBGrid_EdytorCech::SetEdytorCech(*grid, false);
    EXPECT_TRUE(GetcsEZFormOptions().Enabled());
    // A grid closed with the editor on gives the navigation back too.
    KrDBGrid_EdytorCech::SetEdytorCech(*grid, true);
    // The editor is still on here, so the grid's destruction itself has to restore the switch.
    delete grid;
    EXPECT_TRUE(GetcsEZFormOptions().Enabled());
    // Switched off before, it stays off after.
    grid = new TKrDBGrid(&Form);
    GetcsEZFormOptions().SetEnabled(false);
    KrDBGrid_EdytorCech::SetEdytorCech(*grid, true);
    KrDBGrid_EdytorCech::SetEdytorCech(*grid, false);
    EXPECT_FALSE(GetcsEZFormOptions().Enabled());
    // The test switched the navigation off itself, so the editor rightly left it off and the test
    // has to give it back.
    GetcsEZFormOptions().SetEnabled(true);
}

TEST_F(CsEZFormTest, EnterOnAFocusedButtonPressesItAndShiftEnterMovesBack)
{
    Form.Ok->setFocus();
    QTest::keyClick(Form.Ok, Qt::Key_Return);
    EXPECT_EQ(Form.OkClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), Form.Ok);
    // Enter on the number pad is a key code of its own, Key_Enter, and has to press the button
    // just like Key_Return.
    QTest::keyClick(Form.Ok, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Form.OkClicks, 2);
    // With Shift the key is a step back and no press: the count stays at 2 and the focus goes to
    // the combo box made before the button.
    QTest::keyClick(Form.Ok, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Form.OkClicks, 2);
    EXPECT_EQ(QApplication::focusWidget(), Form.Combo);
}

TEST_F(CsEZFormTest, ArrowsNavigateWhateverTheModifiers)
{
    QTest::keyClick(Form.E1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    QTest::keyClick(Form.E2, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E3);
    QTest::keyClick(Form.E3, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
}

TEST_F(CsEZFormTest, TheFormsOwnKeyPressSeesEveryTypedCharacter)
{
    QString seen;
    // The handler gets the character by reference and swallows it by setting it to null, so "axb"
    // is seen whole but only "ab" reaches the edit.
    Form.OnKeyPress = [&seen](QChar& key) {
        seen += key;
        if (key == u'x')
            key = QChar();
    };
    QTest::keyClicks(Form.E1, QStringLiteral("axb"));
    EXPECT_EQ(Form.E1->text(), QStringLiteral("ab"));
    // Ctrl+Enter comes to the handler as a line feed and does not move the focus; the plain Enter
    // after it comes as a carriage return and does. Hence the "\n\r" at the end of seen.
    QTest::keyClick(Form.E1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E1);
    QTest::keyClick(Form.E1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    EXPECT_EQ(seen, QStringLiteral("axb\n\r"));
}

// A form with a list box, a check-list box, a string grid with an open cell editor and a DB grid.
class TListsForm : public TcsEZForm {
public:
    explicit TListsForm(TDataSet* data)
    {
        auto* layout = new QVBoxLayout(this);
        Lista = new QListWidget(this);
        Lista->addItems({QStringLiteral("a"), QStringLiteral("b")});
        Wybory = new QListWidget(this);
        for (const QString& text : {QStringLiteral("x"), QStringLiteral("y")}) {
            // Giving the list as parent also appends the item to it.
            auto* item = new QListWidgetItem(text, Wybory);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        Tabela = new QTableWidget(2, 2, this);
        Tabela->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
        Siatka = new QTableView(this);
        // The view is the model's parent, so the model goes with it.
        Siatka->setModel(new TDataSetTableModel(data, Siatka));
        Dalej = new QLineEdit(this);
        // The list type is spelled out because pointers to different widget classes give no common
        // type to deduce.
        for (QWidget* control : std::initializer_list<QWidget*>{Lista, Wybory, Tabela, Siatka, Dalej})
            layout->addWidget(control);
    }
    void SetEnterStepOnGrid(bool Value) { EnterStepOnGrid = Value; }
    QListWidget* Lista = nullptr;
    QListWidget* Wybory = nullptr;
    QTableWidget* Tabela = nullptr;
    QTableView* Siatka = nullptr;
    QLineEdit* Dalej = nullptr;
};

TEST(CsEZFormListsTest, ListsAndStringGridsLetEnterMoveOnWhileDBGridsAndCellEditorsKeepIt)
{
    // Declared before the form so that it is destroyed after it: the form's table model works on
    // this data set.
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    data.CreateDataSet();
    TListsForm form(&data);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Tabela->setCurrentCell(0, 0);
    form.Tabela->editItem(form.Tabela->item(0, 0));
    // Opening the item moves the focus into its editor, which is how the test gets hold of a
    // widget the table made for itself.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(form.Tabela->isAncestorOf(editor));
    // StepOnGrid matters for the DB grid alone: false gives no move, true gives one. The cell
    // editor keeps Enter with either value.
    const struct {
        const char* Name;
        QWidget* Control;
        bool StepOnGrid;
        bool Moves;
    } cases[] = {
        {"list box", form.Lista, false, true},          {"check-list box", form.Wybory, false, true},
        {"string grid", form.Tabela, false, true},      {"cell editor", editor, false, false},
        {"cell editor, step on grid", editor, true, false}, {"DB grid", form.Siatka, false, false},
        {"DB grid, step on grid", form.Siatka, true, true},
    };
    for (const auto& c : cases) {
        form.SetEnterStepOnGrid(c.StepOnGrid);
        EXPECT_EQ(form.CanIntercept(nkEnter, c.Control), c.Moves) << c.Name;
    }
    form.SetEnterStepOnGrid(false);
    form.Wybory->setFocus();
    // The same rule once more by a real key: Enter on the check-list box goes to the table made
    // after it.
    QTest::keyClick(form.Wybory, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.Tabela);
}

} // namespace
