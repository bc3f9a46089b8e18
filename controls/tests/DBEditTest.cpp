/*
 * Checks a text edit and an editable combo box bound to the same text field. Both use one data
 * source, so a value written through one control has to appear in the other, and a move of the
 * cursor has to change both. The tests type into a control and look for the text in the field once
 * focus has left or the data set has posted.
 */
#include "controls/edits/DBComboBox.h"
#include "controls/edits/DBEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Two rows of the text field NAZWA, linked to an edit and an editable combo box on one shown form.
class DBEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rows.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
        Rows.CreateDataSet();
        for (const char* name : {"pierwszy", "drugi"}) {
            Rows.Append();
            Nazwa()->SetAsString(QString::fromUtf8(name));
            Rows.Post();
        }
        Rows.First();
        Source.SetDataSet(&Rows);
        Edit = new TDBEdit;
        Edit->SetDataSource(&Source);
        Edit->SetDataField(QStringLiteral("NAZWA"));
        Combo = new TDBComboBox;
        // The list holds neither row's name, so the combo has to show field values that are not
        // among its items.
        Combo->addItems({QStringLiteral("z listy")});
        Combo->SetDataSource(&Source);
        Combo->SetDataField(QStringLiteral("NAZWA"));
        Form = std::make_unique<TTestForm>(Edit);
        Form->layout()->addWidget(Combo);
        ASSERT_TRUE(Form->Active);
    }

    TField* Nazwa() const { return Rows.FieldByName(QStringLiteral("NAZWA")); }

    TMemDataSet Rows;
    TDataSource Source;
    TDBEdit* Edit = nullptr;
    TDBComboBox* Combo = nullptr;
    std::unique_ptr<TTestForm> Form;
};

TEST_F(DBEditTest, BothShowTheFieldAndFollowTheRecord)
{
    EXPECT_EQ(Edit->text(), QStringLiteral("pierwszy"));
    EXPECT_EQ(Combo->currentText(), QStringLiteral("pierwszy"));
    Rows.Next();
    EXPECT_EQ(Edit->text(), QStringLiteral("drugi"));
    EXPECT_EQ(Combo->currentText(), QStringLiteral("drugi"));
}

TEST_F(DBEditTest, TypingEditsTheDataSetAndLeavingWritesTheField)
{
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, QStringLiteral("nowy"));
    EXPECT_EQ(Rows.State(), dsEdit);
    EXPECT_EQ(Edit->text(), QStringLiteral("nowy"));
    Form->Other->setFocus();
    EXPECT_EQ(Nazwa()->AsString(), QStringLiteral("nowy"));
    EXPECT_EQ(Combo->currentText(), QStringLiteral("nowy"));

    Combo->setFocus();
    // The text is selected through the inner line edit, so the typed word replaces the old one
    // instead of joining it.
    Combo->lineEdit()->selectAll();
    QTest::keyClicks(Combo, QStringLiteral("inny"));
    // Focus is still in the combo, so Post itself has to fetch the typed text; no focus change has
    // written it.
    Rows.Post();
    EXPECT_EQ(Nazwa()->AsString(), QStringLiteral("inny"));
    EXPECT_EQ(Edit->text(), QStringLiteral("inny"));
}

TEST_F(DBEditTest, AReadOnlyControlLeavesTheDataSetAlone)
{
    Edit->SetReadOnly(true);
    Combo->SetReadOnly(true);
    // The list type is spelled out because the two pointers have different types and a plain
    // braced list would not deduce a common one.
    for (QWidget* control : std::initializer_list<QWidget*>{Edit, Combo}) {
        control->setFocus();
        QTest::keyClicks(control, QStringLiteral("abc"));
        EXPECT_EQ(Rows.State(), dsBrowse);
    }
    EXPECT_EQ(Edit->text(), QStringLiteral("pierwszy"));
    EXPECT_EQ(Combo->currentText(), QStringLiteral("pierwszy"));
}

} // namespace
