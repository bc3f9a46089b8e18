/*
 * Shows a page control in a real window and checks how its tabs are laid out in one row or in
 * several. The geometry is read back through the tab bar after pending events have run, because
 * switching the multi-line mode changes rows, heights and tab positions. Mouse clicks then show
 * that selecting a tab rearranges the rows.
 */
#include "controls/pages/vhXPageControl.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A 300-pixel page control with seven pages whose tabs need far more than one row.
class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form is the parent and deletes the control, so the fixture keeps only a plain
        // pointer.
        Control = new TvhXPageControl(&Form);
        for (int i = 0; i < 7; ++i)
            Control->addTab(new QLabel(QStringLiteral("strona %1").arg(i)), QStringLiteral("Zakładka numer %1").arg(i));
        Control->setGeometry(0, 0, 300, 200);
        Form.resize(300, 200);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    TvhXTabBar* Bar() const { return Control->XTabBar(); }

    QWidget Form;
    TvhXPageControl* Control = nullptr;
};

TEST_F(PageControlTest, ManyTabsWrapOntoRowsThatFillTheWidthWithoutOverlapping)
{
    // More than 600 pixels of tabs cannot fit in two rows of 300, which is why at least three rows
    // are expected below.
    ASSERT_GT(Control->TabsWidth(), 2 * 300);
    EXPECT_EQ(Control->RowCount(), 1);
    Control->SetMultiLine(true);
    QCoreApplication::processEvents();
    const int rows = Control->RowCount();
    EXPECT_GE(rows, 3);
    EXPECT_EQ(Bar()->height(), rows * Control->TabHeight());
    // The pages start under the last row.
    EXPECT_GE(Control->currentWidget()->mapTo(Control, QPoint(0, 0)).y(), rows * Control->TabHeight());
    // Holds the right edge of the furthest tab in each row. QRect::right() is inclusive, so a tab
    // ending at pixel 299 gives 300.
    QList<int> ends(rows, 0);
    for (int i = 0; i < Control->count(); ++i) {
        const QRect tab = Bar()->TabRect(i);
        ASSERT_TRUE(tab.isValid()) << i;
        EXPECT_GE(tab.left(), 0);
        EXPECT_LE(tab.right(), 299) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(tab.intersects(Bar()->TabRect(j))) << i << " " << j;
        const int row = tab.top() / Control->TabHeight();
        ends[row] = qMax(ends[row], tab.right() + 1);
        EXPECT_EQ(Bar()->TabAt(tab.center()), i);
    }
    for (int row = 0; row < rows; ++row)
        EXPECT_EQ(ends[row], 300) << "every row is stretched to the width";
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(Form.grab().save(QStringLiteral("pictures/page_control_rows.png")));
}

TEST_F(PageControlTest, AClickSelectsTheTabOfItsRowAndThatRowMovesNextToThePages)
{
    Control->SetMultiLine(true);
    QCoreApplication::processEvents();
    const int bottom = (Control->RowCount() - 1) * Control->TabHeight();
    EXPECT_EQ(Bar()->TabRect(0).top(), bottom) << "the selected tab's row lies last";
    const int last = Control->count() - 1;
    const QRect tab = Bar()->TabRect(last);
    // The last tab has to start above the bottom row, or the click could not show its row moving.
    ASSERT_LT(tab.top(), bottom);
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, tab.center());
    EXPECT_EQ(Control->currentIndex(), last);
    // The rectangle is read again because the click has moved the tab; the one taken before it is
    // out of date.
    EXPECT_EQ(Bar()->TabRect(last).top(), bottom);
    // TabRect is in the bar's coordinates, while GetTabSheetAt is given a point in those of the
    // page control.
    EXPECT_EQ(Control->GetTabSheetAt(Bar()->mapTo(Control, Bar()->TabRect(1).center())), Control->widget(1));

    Control->SetMultiLine(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(Control->RowCount(), 1);
    EXPECT_LT(Bar()->height(), 2 * Control->TabHeight());
}

} // namespace
