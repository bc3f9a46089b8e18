#include "windows/forms/csEZForm.h"

#include "windows/tests/WindowsTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A navigation form with three edits, a memo, a combo box and a default button.
class TNavForm : public TcsEZForm {
public:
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
    QTest::keyClick(Form.Combo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Form.Combo);
    EXPECT_EQ(Form.Combo->currentIndex(), 1);
    Form.E1->setFocus();
    QTest::keyClick(Form.E1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E2);
    QTest::keyClick(Form.E2, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form.E1);
}

TEST_F(CsEZFormTest, AMemoKeepsEnterUntilTheLastLineIsEmpty)
{
    Form.Memo->setFocus();
    QTest::keyClicks(Form.Memo, QStringLiteral("abc"));
    QTest::keyClick(Form.Memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.Memo);
    EXPECT_EQ(Form.Memo->toPlainText(), QStringLiteral("abc\n"));
    QTest::keyClick(Form.Memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.Combo);
    EXPECT_EQ(Form.Memo->toPlainText(), QStringLiteral("abc\n"));
}

TEST_F(CsEZFormTest, SwitchedOffNavigationLeavesEnterToTheDialog)
{
    GetcsEZFormOptions().SetEnabled(false);
    QTest::keyClick(Form.E1, Qt::Key_Return);
    GetcsEZFormOptions().SetEnabled(true);
    EXPECT_EQ(Form.OkClicks, 1);
}

} // namespace
