/*
 * Drives the window that asks for filter values: each test loads a stored filter text, acts
 * through the keyboard or reads the layout, and checks the rows or the text written back. Items
 * are separated by "{ and }" or "{ or }" and closed by "{"; their fields are the column, the
 * operator, two values, a flag that shows the row when 1, a further number, the column's type and,
 * on the first item, an optional search text. Rows() also counts hidden rows, so its indexes
 * follow the loaded items and not what is on screen.
 */
#include "windows/filters/AskedValuesWindow.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/vhCzasEdit.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/FilterColumnSupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace UserFilter;

namespace {

// The last number of a column is the type that its items repeat in their seventh field. K.BRAK is
// left out, and the first test relies on that.
QList<TFilterColumn> AskedColumns()
{
    using wintest::FilterColumn;
    return {FilterColumn("K.NAZWA", "Nazwa", 1), FilterColumn("K.ILOSC", "Ilość", 3),
            FilterColumn("K.CZAS", "Czas", 11, rwDataCzasGodzMin)};
}

} // namespace

TEST(AskedValuesWindowTest, AskedRowsTakeNewValuesAndDateTimesStayWhole)
{
    // K.BRAK has no column and is dropped, leaving three rows; K.NAZWA has flag 0 and stays
    // hidden, leaving two visible.
    const QString stored = "K.NAZWA;<;a;;0;0;1{ and }K.BRAK;=;1;;1;0;3{ and }K.ILOSC;w zakresie;1;5;1;0;3{ or }"
                           "K.CZAS;=;15-01-2024 08:30:00;;1;0;11{";
    TformaParPolUstaw window(nullptr, AskedColumns());
    window.SetUstawienia(stored);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Wartości dla których ustawić filtr");
    EXPECT_EQ(window.LiCount(), 3);
    EXPECT_EQ(window.LiVisibleCount(), 2);
    EXPECT_EQ(window.height(), 40 + 32 + 5 + 2 * 24);
    EXPECT_FALSE(window.Szukaj()->isVisible());
    EXPECT_FALSE(window.Rows()[0]->isVisible());
    TparPolaUstaw* czas = window.Rows()[2];
    // One stored value is split between a date field and a time field, and has to come back
    // joined, seconds included.
    EXPECT_EQ(czas->Values().DateEdit(1)->Date().Value(), TDateTime::EncodeDate(2024, 1, 15).Value());
    EXPECT_EQ(czas->Values().CzasEdit(1)->text(), "08:30");
    EXPECT_EQ(window.Rows()[1]->WarunekLabel()->text(), "od");

    TQEdit* high = window.Rows()[1]->Values().Edit(2);
    // Selecting first makes the 7 replace the stored 5 instead of being added to it.
    high->selectAll();
    QTest::keyClicks(high, "7");
    QTest::keyClick(high, Qt::Key_Tab);
    window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/filter-values-window.png"));
    EXPECT_EQ(vhtest::LayoutFaults(window), std::vector<std::string>());
    // The joining words stay with the remaining rows after K.BRAK is gone, and the first item
    // gains an empty search field, hence its extra semicolon.
    EXPECT_EQ(window.Ustawienia(), "K.NAZWA;<;a;;0;0;1;{ and }K.ILOSC;w zakresie;1;7;1;0;3{ or }"
                                   "K.CZAS;=;15-01-2024 08:30:00;;1;0;11{");
}

// A long field label and a long operator caption widen their columns: the texts stay whole, the values
// of every row start in one column.
TEST(AskedValuesWindowTest, LongLabelsWidenTheirColumns)
{
    using wintest::FilterColumn;
    const QList<TFilterColumn> columns{FilterColumn("K.NAZWA", "Pełna nazwa kontrahenta według rejestru", 1),
                                       FilterColumn("K.ILOSC", "Ilość", 3)};
    TformaParPolUstaw window(nullptr, columns);
    // The long label stands in the first row and a long operator in the second, so the two columns
    // are widened by different rows.
    window.SetUstawienia("K.NAZWA;=;a;;1;0;1{ and }K.ILOSC;poza zakresem;1;5;1;0;3{ and }K.NAZWA;bez wartości;;;1;0;1{");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/filter-values-long.png"));
    EXPECT_EQ(vhtest::LayoutFaults(window), std::vector<std::string>());
    ASSERT_EQ(window.Rows().size(), 3);
    EXPECT_GT(window.width(), 421);
    // Equal left edges show that the column width is shared and not worked out row by row.
    EXPECT_EQ(window.Rows()[0]->Values().Edit(1)->x(), window.Rows()[1]->Values().Edit(1)->x());
    for (const TparPolaUstaw* row : window.Rows())
        EXPECT_LT(row->FieldLabel()->geometry().right(), row->WarunekLabel()->x()) << row->FieldLabel()->text().toStdString();
}

TEST(AskedValuesWindowTest, ASearchTextDisablesTheRowsAndGoesToTheFirstRow)
{
    TformaParPolUstaw window(nullptr, AskedColumns());
    // "stary" in the eighth field of the first item is what makes the search box visible, although
    // that item's own row is hidden.
    window.SetUstawienia("K.NAZWA;=;a;;0;0;1;stary{ and }K.ILOSC;=;3;;1;0;3{");
    window.show();
    ASSERT_TRUE(window.Szukaj()->isVisible());
    EXPECT_EQ(window.Szukaj()->text(), "stary");
    window.Szukaj()->clear();
    // Semicolons and braces separate fields and items in the stored text, so the box drops them
    // and "ko;t{}" becomes "kot".
    QTest::keyClicks(window.Szukaj(), "ko;t{}");
    EXPECT_EQ(window.Szukaj()->text(), "kot");
    EXPECT_FALSE(window.Rows()[1]->Values().Edit(1)->isEnabled());
    EXPECT_EQ(window.Ustawienia(), "K.NAZWA;=;a;;0;0;1;kot{ and }K.ILOSC;=;3;;1;0;3{");
    window.Szukaj()->clear();
    EXPECT_TRUE(window.Rows()[1]->Values().Edit(1)->isEnabled());
}

TEST(AskedValuesWindowTest, NineRowsScrollInTheHeightOfEight)
{
    QStringList items;
    for (int i = 1; i <= 9; ++i)
        items << QStringLiteral("K.ILOSC;=;%1;;1;0;3").arg(i);
    TformaParPolUstaw window(nullptr, AskedColumns());
    window.SetUstawienia(items.join("{ and }") + u'{');
    EXPECT_EQ(window.LiVisibleCount(), 9);
    // Nine rows of 24 would need 216; the height stops at 192, which is eight rows.
    EXPECT_EQ(window.height(), 40 + 32 + 5 + 192);
}

TEST(AskedValuesWindowTest, KeysMoveBetweenTheAskedRowsAndTheFirstValueTakesTheFocus)
{
    TformaParPolUstaw window(nullptr, AskedColumns());
    window.SetUstawienia("K.NAZWA;=;;;1;0;1{ and }K.ILOSC;=;4;;0;0;3{ and }K.ILOSC;w zakresie;1;5;1;0;3{");
    window.show();
    // A widget reports focus only in an active window, so the focus checks have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TparPolaUstaw* text = window.Rows()[0];
    TparPolaUstaw* range = window.Rows()[2];
    // Focus starts in the second value of the range row, not in the empty text row above it.
    EXPECT_TRUE(range->Values().Edit(2)->hasFocus());

    QTest::keyClick(range->Values().Edit(2), Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(range->Values().Edit(1)->hasFocus());
    QTest::keyClick(range->Values().Edit(1), Qt::Key_4, Qt::ControlModifier);
    EXPECT_TRUE(range->Values().Edit(2)->hasFocus());
    // Up skips the hidden middle row and lands in the first one, where a further Up stays put.
    QTest::keyClick(range->Values().Edit(2), Qt::Key_Up);
    EXPECT_TRUE(text->Values().Edit(1)->hasFocus());
    QTest::keyClick(text->Values().Edit(1), Qt::Key_Up);
    EXPECT_TRUE(text->Values().Edit(1)->hasFocus());
    QTest::keyClicks(text->Values().Edit(1), "a;b{c}");
    EXPECT_EQ(text->Values().Edit(1)->text(), "abc");
    QTest::keyClick(text->Values().Edit(1), Qt::Key_Down);
    // Down returns to the second value of the range, the one that was left with Up.
    EXPECT_TRUE(range->Values().Edit(2)->hasFocus());
}
