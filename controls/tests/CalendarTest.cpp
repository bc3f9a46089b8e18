/*
 * Drives the calendar popup and its month and year pickers with synthetic key and mouse events and
 * checks the day grid, the colours, the moves and the date handed back. A calendar built over
 * nullptr starts from the given date and reports through FDATAValue(); one built over a TDateEdit
 * starts from that edit, obeys its maximum and writes the accepted day into it. The pickers run
 * modally and block their caller, so their input is queued with a zero timer before the call that
 * opens them.
 */
#include "controls/edits/DBDateEditMonthPopUp.h"
#include "controls/edits/DBDateEditPopup.h"
#include "controls/edits/DBDateEditYearPopup.h"
#include "controls/edits/DateEdit.h"
#include "controls/tests/ControlsTestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

TDateTime Day(int year, int month, int day)
{
    return TDateTime::EncodeDate(year, month, day);
}

TEST(CalendarTest, WeeksStartOnMondayWithIsoWeekNumbers)
{
    TPolishDates settings;
    TfrmCalPop march(nullptr, Day(2021, 3, 1), 0);
    // Cells count from 1 at the Monday of the first row. 1 March 2021 is a Monday and lands in
    // cell 1; 1 August 2021 is a Sunday, so it lands in cell 7 and the cells before it give 0. The
    // first August row is numbered by the week of 26 July, 30, and the sixth starts on 30 August,
    // week 35.
    EXPECT_EQ(march.CellDay(1), 1);
    EXPECT_EQ(march.WeekText(1), QStringLiteral("(09)"));
    TfrmCalPop august(nullptr, Day(2021, 8, 1), 0);
    EXPECT_EQ(august.CellDay(6), 0);
    EXPECT_EQ(august.CellDay(7), 1);
    EXPECT_EQ(august.WeekText(1), QStringLiteral("(30)"));
    EXPECT_EQ(august.WeekText(6), QStringLiteral("(35)"));
}

TEST(CalendarTest, ACalendarOverItsOwnDateKeepsTheAcceptedDay)
{
    TPolishDates settings;
    TfrmCalPop calendar(nullptr, Day(2024, 12, 31), 0);
    calendar.show();
    // The step crosses both the month and the year end, from 31 December 2024 to 1 January 2025.
    // With no owner to receive the day, it is read from the calendar itself.
    QTest::keyClick(&calendar, Qt::Key_Right);
    QTest::keyClick(&calendar, Qt::Key_Return);
    EXPECT_EQ(calendar.result(), QDialog::Accepted);
    EXPECT_EQ(calendar.FDATAValue(), Day(2025, 1, 1));
}

TEST(CalendarTest, HolidaysAndSundaysAreRed)
{
    TPolishDates settings;
    TfrmCalPop may(nullptr, Day(2024, 5, 1), 0);
    // 1 May 2024 is a Wednesday and a holiday; 2 May a working Thursday; 5 May a Sunday.
    EXPECT_EQ(may.CellDay(3), 1);
    EXPECT_EQ(may.DayColor(3), QColor(Qt::red));
    EXPECT_EQ(may.DayColor(4), QColor(Qt::black));
    EXPECT_EQ(may.DayColor(7), QColor(Qt::red));
    may.show();
    const QImage picture = may.grab().toImage();
    // Cell 14 is 12 May, a Sunday that is no holiday, so its red comes from the weekday alone. The
    // box covers the middle of the cell, where the number is painted, and one clearly red pixel is
    // enough; the thresholds leave room for smoothed glyph edges.
    const QRect sunday(may.CellCentre(14) - QPoint(8, 6), QSize(16, 12));
    bool red = false;
    for (int y = sunday.top(); y <= sunday.bottom(); ++y)
        for (int x = sunday.left(); x <= sunday.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red = red || (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80);
        }
    EXPECT_TRUE(red);
}

TEST(CalendarTest, MonthAndYearStepsKeepTheDayWherePossible)
{
    TPolishDates settings;
    TfrmCalPop calendar(nullptr, Day(2024, 2, 29), 0);
    calendar.show();
    // Home goes a year forward and End a year back. 29 February does not exist in 2025, so the
    // date spills over to 1 March, and the way back starts from there and gives 1 March 2024.
    QTest::keyClick(&calendar, Qt::Key_Home);
    EXPECT_EQ(calendar.CurrentDate(), Day(2025, 3, 1));
    QTest::keyClick(&calendar, Qt::Key_End);
    EXPECT_EQ(calendar.CurrentDate(), Day(2024, 3, 1));
    TfrmCalPop january(nullptr, Day(2024, 1, 31), 0);
    january.show();
    // A month step shortens the day instead of spilling over: 31 January becomes 29 February. The
    // shortened day is then kept, so going back gives 29 January, not the 31st.
    QTest::keyClick(&january, Qt::Key_PageDown);
    EXPECT_EQ(january.CurrentDate(), Day(2024, 2, 29));
    QTest::keyClick(&january, Qt::Key_PageUp);
    EXPECT_EQ(january.CurrentDate(), Day(2024, 1, 29));
}

TEST(CalendarTest, TheOwnersMaximumStopsTheMoves)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    edit->SetMaxDate(Day(2024, 6, 20));
    TTestForm form(edit);
    edit->SetDate(Day(2024, 6, 14));
    TfrmCalPop calendar(edit, 6);
    calendar.show();
    // Down means a week, which would be 21 June. The move is cut to the maximum, the 20th, rather
    // than refused, and a further step from there has no effect.
    QTest::keyClick(&calendar, Qt::Key_Down);
    EXPECT_EQ(calendar.CurrentDate(), Day(2024, 6, 20));
    QTest::keyClick(&calendar, Qt::Key_Right);
    EXPECT_EQ(calendar.CurrentDate(), Day(2024, 6, 20));
}

TEST(CalendarTest, AnEmptyOwnerPastItsMaximumGetsTheMaximumAtTheSecondEnter)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    // The maximum lies ten days before today, so an empty edit makes the calendar open on a day it
    // may not accept. The first Enter just moves to the maximum and leaves the dialog open and the
    // edit empty; the second accepts.
    const TDateTime maximum = TDateTime(TDateTime::Today().Value() - 10);
    edit->SetMaxDate(maximum);
    TTestForm form(edit);
    TfrmCalPop calendar(edit, 6);
    EXPECT_EQ(calendar.CurrentDate(), TDateTime::Today());
    calendar.show();
    QTest::keyClick(&calendar, Qt::Key_Return);
    EXPECT_EQ(calendar.result(), 0);
    EXPECT_EQ(edit->Date(), TDateTime(0));
    EXPECT_EQ(calendar.CurrentDate(), maximum);
    QTest::keyClick(&calendar, Qt::Key_Return);
    EXPECT_EQ(calendar.result(), QDialog::Accepted);
    EXPECT_EQ(edit->Date(), maximum);
}

TEST(CalendarTest, ClickingADayHandsItOver)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    TTestForm form(edit);
    edit->SetDate(Day(2024, 6, 14));
    TfrmCalPop calendar(edit, 6);
    calendar.show();
    // June 2024 begins on a Saturday: the 20th is cell 25.
    ASSERT_EQ(calendar.CellDay(25), 20);
    // A single click both selects and accepts; no Enter follows.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.CellCentre(25));
    EXPECT_EQ(calendar.result(), QDialog::Accepted);
    EXPECT_EQ(edit->Date(), Day(2024, 6, 20));
}

TEST(CalendarTest, TheMonthPickerMovesTheCalendar)
{
    TPolishDates settings;
    TfrmCalPop calendar(nullptr, Day(2024, 3, 31), 0);
    calendar.show();
    // The click below opens the picker and does not return until it closes, so this lambda runs
    // inside the picker's own event loop.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<TfmMontPopup*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // Month rows count from 1, so row 6 is June, and 31 March is shortened to 30 June.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->RowCentre(6));
    });
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.MonthButtonRect().center());
    EXPECT_EQ(calendar.CurrentDate(), Day(2024, 6, 30));
}

TEST(CalendarTest, APickerRowIsHitWhereItIsPainted)
{
    TfmMontPopup months(nullptr, 0);
    uint16_t month = 1;
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<TfmMontPopup*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The distance between two row centres gives the row height without knowing the font.
        const int rowHeight = picker->RowCentre(2).y() - picker->RowCentre(1).y();
        // The top pixel row of "Marzec", painted from 2 * FH + 4 to 3 * FH + 4.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->RowCentre(3).x(), 2 * rowHeight + 4));
    });
    EXPECT_TRUE(months.Run(month));
    EXPECT_EQ(month, 3);

    TfmYearPop years(nullptr, 0);
    uint16_t year = 2020;
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<TfmYearPop*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        const int rowHeight = picker->RowCentre(1).y() - picker->RowCentre(0).y();
        // The top pixel row of the centre year (the fourth row).
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->RowCentre(3).x(), 3 * rowHeight + 4));
    });
    EXPECT_FALSE(years.Run(year));
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<TfmYearPop*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        const int rowHeight = picker->RowCentre(1).y() - picker->RowCentre(0).y();
        // One pixel above the top of row 1, hence the last pixel of row 0. Years grow upwards: row
        // 3 is the centre year 2020 and row 0 is 2023. The earlier click on the centre returned
        // false because it chose the year already set.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->RowCentre(0).x(), rowHeight + 3));
    });
    EXPECT_TRUE(years.Run(year));
    EXPECT_EQ(year, 2023);
}

TEST(CalendarTest, PickersReturnOnlyChangedValues)
{
    TfmMontPopup months(nullptr, 0);
    uint16_t month = 1;
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    EXPECT_FALSE(months.Run(month));
    QTimer::singleShot(0, [] {
        QWidget* picker = QApplication::activeModalWidget();
        // Up from January wraps round to December.
        QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Return);
    });
    EXPECT_TRUE(months.Run(month));
    EXPECT_EQ(month, 12);

    TfmYearPop years(nullptr, 0);
    uint16_t year = 2020;
    uint16_t centre = 0;
    QTimer::singleShot(0, [&centre] {
        auto* picker = qobject_cast<TfmYearPop*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // Three steps reach 2023, the top row of a list centred on 2020; the fourth has to scroll,
        // so the year becomes 2024 and the centre 2021. The centre is read before Enter closes the
        // picker.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(picker, Qt::Key_Up);
        centre = picker->CenterYear();
        QTest::keyClick(picker, Qt::Key_Return);
    });
    EXPECT_TRUE(years.Run(year));
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(centre, 2021);
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_FALSE(years.Run(year));
}

} // namespace
