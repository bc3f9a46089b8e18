/*
 * Drives a date edit with simulated keys and mouse clicks and checks the text, date, selection and
 * focus that result. Where leaving the edit matters, it sits in a test form whose second control
 * can take the focus. The calendar runs modally, so the two tests that open it queue their keys on
 * a timer first.
 */
#include "controls/edits/DBDateEditPopup.h"
#include "controls/edits/DateEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/rtl/SysUtils.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

TDateTime Day(int year, int month, int day)
{
    return TDateTime::EncodeDate(year, month, day);
}

TEST(DateEditTest, TheMaskFollowsTheShortDateFormat)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    TTestForm form(edit);
    form.Other->setFocus();
    EXPECT_TRUE(edit->inputMask().isEmpty());
    edit->setFocus();
    // The dots are escaped literals, so the eight typed digits 05032024 are enough to fill in
    // 05.03.2024.
    EXPECT_EQ(edit->inputMask(), QStringLiteral("99\\.99\\.9999;_"));
    QTest::keyClicks(edit, QStringLiteral("05032024"));
    EXPECT_EQ(edit->text(), QStringLiteral("05.03.2024"));
    form.Other->setFocus();
    EXPECT_EQ(edit->Date(), Day(2024, 3, 5));
}

TEST(DateEditTest, AWrongDateKeepsTheFocusWithTheWrongPartSelected)
{
    TPolishDates settings;
    struct TCase {
        QString Typed;
        QString Selected;
    };
    // February has no day 31 and there is no month 13. The last date is wrong twice, in its day
    // and in its year 0024, and the year is the part selected.
    const TCase cases[] = {{QStringLiteral("31022024"), QStringLiteral("31")},
                           {QStringLiteral("15132024"), QStringLiteral("13")},
                           {QStringLiteral("31020024"), QStringLiteral("0024")}};
    for (const TCase& c : cases) {
        auto* edit = new TDateEdit;
        TTestForm form(edit);
        edit->setFocus();
        QTest::keyClicks(edit, c.Typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_TRUE(edit->hasFocus()) << c.Typed.toStdString();
        EXPECT_EQ(edit->selectedText(), c.Selected) << c.Typed.toStdString();
    }
}

TEST(DateEditTest, EmptyAndSentinelDatesShowNothing)
{
    TPolishDates settings;
    TDateEdit edit;
    edit.SetDate(Day(2024, 1, 2));
    EXPECT_EQ(edit.text(), QStringLiteral("02.01.2024"));
    edit.SetDate(0);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.inputMask().isEmpty());
    edit.SetDate(186471);
    EXPECT_TRUE(edit.text().isEmpty());
    edit.SetMinDate(Day(2024, 1, 10));
    // The edit is blank here, so the answer follows the minimum alone; setting the minimum to 0
    // removes it.
    EXPECT_TRUE(edit.CheckMinDate());
    edit.SetMinDate(0);
    EXPECT_FALSE(edit.CheckMinDate());
}

TEST(DateEditTest, ADateBelowTheMinimumShowsTheMinimumAndKeepsTheFocus)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    edit->SetMinDate(Day(2024, 1, 10));
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("01012024"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("10.01.2024"));
}

TEST(DateEditTest, KeypadPlusAndMinusStepTheDate)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    TTestForm form(edit);
    edit->setFocus();
    edit->SetDate(Day(2024, 1, 31));
    QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    // A month on from 31 January is cut to the last day of February, the 29th in 2024. Plain plus
    // then adds one day, and Ctrl+Shift with minus takes off a year.
    EXPECT_EQ(edit->Date(), Day(2024, 2, 29));
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->Date(), Day(2024, 3, 1));
    QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(edit->Date(), Day(2023, 3, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST(DateEditTest, F6OpensTheCalendarOnTheDefaultDateAndEnterHandsTheDayOver)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    edit->SetDefaultDate(Day(2024, 5, 15));
    TTestForm form(edit);
    edit->setFocus();
    TDateTime shown = 0;
    // The key click that opens the calendar returns only after the calendar closes, so its keys
    // must be queued beforehand. A failed ASSERT leaves just the lambda.
    QTimer::singleShot(0, [&shown] {
        auto* calendar = qobject_cast<TfrmCalPop*>(QApplication::activeModalWidget());
        ASSERT_NE(calendar, nullptr);
        shown = calendar->CurrentDate();
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Return);
    });
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_EQ(shown, Day(2024, 5, 15));
    EXPECT_EQ(edit->Date(), Day(2024, 5, 16));
}

TEST(DateEditTest, TheButtonOpensTheCalendarAndEscapeKeepsTheDate)
{
    TPolishDates settings;
    auto* edit = new TDateEdit;
    TTestForm form(edit);
    edit->SetDate(Day(2024, 7, 1));
    // Without this flag the test would also pass if no calendar had opened, since the date is
    // expected to stay the same.
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        auto* calendar = qobject_cast<TfrmCalPop*>(QApplication::activeModalWidget());
        ASSERT_NE(calendar, nullptr);
        opened = true;
        QTest::keyClick(calendar, Qt::Key_Down);
        QTest::keyClick(calendar, Qt::Key_Escape);
    });
    QTest::mouseClick(edit->DateButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(edit->Date(), Day(2024, 7, 1));
}

} // namespace
