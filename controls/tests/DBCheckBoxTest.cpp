/*
 * Checks two data-aware check boxes against an in-memory data set, one bound to an integer field
 * through explicit checked and unchecked values, the other to a boolean field. The fixture fills
 * the rows, links both boxes through one data source and shows them on a form, so a move of the
 * cursor reaches both. The tests compare the states row by row, then click with the mouse and read
 * the data set's state and the stored value.
 */
#include "controls/edits/DBCheckBox.h"
#include "controls/edits/vhDBCheckBoxColor.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"

#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Rows of a small-integer switch AKTYWNY and a boolean ZGODA, a box on each, on one shown form.
class DBCheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rows.FieldDefs().Add(QStringLiteral("AKTYWNY"), ftSmallint);
        Rows.FieldDefs().Add(QStringLiteral("ZGODA"), ftBoolean);
        Rows.CreateDataSet();
        // The values cover the list and what lies outside it: 1 is the checked value, 0 the
        // unchecked one, 7 is neither, and the null variant leaves AKTYWNY unset.
        for (const QVariant& aktywny : {QVariant(1), QVariant(0), QVariant(7), QVariant()}) {
            Rows.Append();
            if (!aktywny.isNull())
                Aktywny()->SetAsInteger(aktywny.toInt());
            // A null variant converts to 0, so ZGODA runs false, true, false, true over the rows.
            Zgoda()->SetAsBoolean(aktywny.toInt() == 0);
            Rows.Post();
        }
        Rows.First();
        Source.SetDataSet(&Rows);
        Box = new TDBCheckBox;
        Box->SetValueChecked(QStringLiteral("1"));
        Box->SetValueUnchecked(QStringLiteral("0"));
        Box->SetDataSource(&Source);
        Box->SetDataField(QStringLiteral("AKTYWNY"));
        Colour = new TvhDBCheckBoxColor;
        Colour->SetDataSource(&Source);
        Colour->SetDataField(QStringLiteral("ZGODA"));
        Form = std::make_unique<TTestForm>(Box);
        Form->layout()->addWidget(Colour);
        // A widget added to a shown form shows only from the event loop.
        Colour->show();
        ASSERT_TRUE(Form->Active);
    }

    TField* Aktywny() const { return Rows.FieldByName(QStringLiteral("AKTYWNY")); }
    TField* Zgoda() const { return Rows.FieldByName(QStringLiteral("ZGODA")); }

    TMemDataSet Rows;
    TDataSource Source;
    TDBCheckBox* Box = nullptr;
    TvhDBCheckBoxColor* Colour = nullptr;
    // Declared after Rows and Source, so the form is destroyed before the data it shows.
    std::unique_ptr<TTestForm> Form;
};

TEST_F(DBCheckBoxTest, TheStateFollowsTheFieldOfEachRecord)
{
    // Expected states in row order: 7 matches neither value and greys the box, while the null of
    // the last row shows as unchecked.
    const struct {
        Qt::CheckState Aktywny;
        Qt::CheckState Zgoda;
    } rows[] = {{Qt::Checked, Qt::Unchecked},
                {Qt::Unchecked, Qt::Checked},
                {Qt::PartiallyChecked, Qt::Unchecked},
                {Qt::Unchecked, Qt::Checked}};
    for (const auto& row : rows) {
        EXPECT_EQ(Box->checkState(), row.Aktywny) << Rows.RecNo();
        EXPECT_EQ(Colour->checkState(), row.Zgoda) << Rows.RecNo();
        Rows.Next();
    }
}

TEST_F(DBCheckBoxTest, AClickEditsTheRecordAndThePostWritesTheValueOfTheList)
{
    // A check box reacts only on its indicator and label, so the click goes near the left edge
    // instead of the middle of a stretched widget.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    EXPECT_EQ(Rows.State(), dsEdit);
    EXPECT_EQ(Box->checkState(), Qt::Unchecked);
    Rows.Post();
    EXPECT_EQ(Aktywny()->AsInteger(), 0);

    Colour->setFocus();
    QTest::mouseClick(Colour, Qt::LeftButton, {}, QPoint(8, Colour->height() / 2));
    EXPECT_EQ(Colour->checkState(), Qt::Checked);
    Form->Other->setFocus();
    EXPECT_TRUE(Zgoda()->AsBoolean()) << "leaving the box writes it";
    Rows.Post();

    // Two steps lead from the first row to the third, which holds 7.
    Rows.Next();
    Rows.Next();
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    Rows.Post();
    EXPECT_EQ(Aktywny()->AsInteger(), 1) << "a greyed box is checked by a click";
}

TEST_F(DBCheckBoxTest, AReadOnlyBoxKeepsTheField)
{
    Box->SetReadOnly(true);
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    EXPECT_EQ(Box->checkState(), Qt::Checked);
    EXPECT_EQ(Rows.State(), dsBrowse);
    EXPECT_EQ(Aktywny()->AsInteger(), 1);
}

} // namespace
