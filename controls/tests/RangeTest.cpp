/*
 * Checks a Tzakres panel, which holds a search condition either as a lower and an upper bound or
 * as an enumeration of values and ranges separated by semicolons. Warunek and SetWarunek turn the
 * edits into text such as 5..* and back, the star standing for an open end. Tests of the checks
 * made on leaving an edit put the panel on a TTestForm, switch checking on with SetSprawdzac and
 * move the focus to the form's other widget. Refusals are then read from the caught messages, the
 * selection and the place of the focus.
 */
#include "controls/edits/DateEdit.h"
#include "controls/edits/zakres.h"
#include "controls/tests/ControlsTestSupport.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(RangeTest, TheConditionIsReadAndWrittenInTheRangeSyntax)
{
    Tzakres panel;
    // Only the lower bound is filled in; the missing upper one is written as a star.
    panel.editod->setText(QStringLiteral("5"));
    EXPECT_EQ(panel.Warunek(), QStringLiteral("5..*"));
    // Open at both ends, the range limits nothing, so the condition is empty and not *..*.
    panel.editod->setText(QStringLiteral("*"));
    panel.editdo->setText(QStringLiteral("*"));
    EXPECT_EQ(panel.Warunek(), QString());
    EXPECT_FALSE(panel.jestzakres());
    panel.SetWarunek(QStringLiteral("10..20"));
    EXPECT_EQ(panel.editod->text(), QStringLiteral("10"));
    EXPECT_EQ(panel.editdo->text(), QStringLiteral("20"));
    EXPECT_TRUE(panel.jestzakres());
    // A single value is no range, so both edits are emptied and do not keep 10 and 20.
    panel.SetWarunek(QStringLiteral("10"));
    EXPECT_TRUE(panel.editod->text().isEmpty());
    EXPECT_TRUE(panel.editdo->text().isEmpty());
}

TEST(RangeTest, EnteringTheEnumerationTakesTheRange)
{
    auto* panel = new Tzakres;
    TTestForm form(panel);
    panel->editod->setText(QStringLiteral("3"));
    // Switching modes carries the range over as text, so the condition is the same before and
    // after the click.
    QTest::mouseClick(panel->radza, Qt::LeftButton);
    EXPECT_EQ(panel->editza->text(), QStringLiteral("3..*"));
    EXPECT_TRUE(panel->editza->hasFocus());
    EXPECT_EQ(panel->Zakres(), wyliczeniowy);
    EXPECT_FALSE(panel->editod->isEnabled());
    EXPECT_EQ(panel->Warunek(), QStringLiteral("3..*"));
}

TEST(RangeTest, EnumerationsAreCheckedWhenLeft)
{
    TPolishDates settings;
    TMessageCatcher messages;
    auto* panel = new Tzakres;
    panel->SetTypDanych(ftminteger);
    panel->SetSprawdzac(true);
    TTestForm form(panel);
    panel->SetZakres(wyliczeniowy);
    panel->SetWarunek(QString());
    struct TCase {
        QString Text;
        QString Message;
        QString Selected;
    };
    // Selected is the piece the panel marks as the cause. In 5..3 that is the upper bound, 3, as
    // it is below 5; in 1;x only the x is marked, not the whole list. A row without a message must
    // let the focus go.
    const TCase cases[] = {
        {QStringLiteral("1;3..5;7"), QString(), QString()},
        {QStringLiteral("1;;2"), QStringLiteral("Złe użycie separatorów!"), QStringLiteral(";;")},
        {QStringLiteral(";1"), QStringLiteral("Złe użycie separatorów!"), QStringLiteral(";")},
        {QStringLiteral("1;"), QStringLiteral("Złe użycie separatorów!"), QStringLiteral(";")},
        {QStringLiteral("5..3"), QStringLiteral("Wartość górna zakresu jest mniejsza niż wartość dolna!"),
         QStringLiteral("3")},
        {QStringLiteral("1;x"), QStringLiteral("Niepoprawna liczba całkowita: x"), QStringLiteral("x")},
    };
    for (const TCase& c : cases) {
        messages.Texts.clear();
        // A refused row leaves the focus here already; after an accepted one it has to be brought
        // back, or there would be nothing to leave.
        panel->editza->setFocus();
        panel->editza->setText(c.Text);
        form.Other->setFocus();
        EXPECT_EQ(messages.Texts, c.Message.isEmpty() ? QStringList() : QStringList{c.Message}) << c.Text.toStdString();
        EXPECT_EQ(panel->editza->selectedText(), c.Selected) << c.Text.toStdString();
        EXPECT_EQ(panel->editza->hasFocus(), !c.Message.isEmpty()) << c.Text.toStdString();
    }
}

TEST(RangeTest, TextRangesThatCanNeverMatchAreRefused)
{
    TMessageCatcher messages;
    auto* panel = new Tzakres;
    panel->SetSprawdzac(true);
    TTestForm form(panel);
    panel->editod->setFocus();
    // By plain character codes ab sorts after AC, so this range passes only because the bounds are
    // not compared that way.
    QTest::keyClicks(panel->editod, QStringLiteral("ab*"));
    panel->editdo->setFocus();
    QTest::keyClicks(panel->editdo, QStringLiteral("AC"));
    form.Other->setFocus();
    EXPECT_TRUE(messages.Texts.isEmpty());
    // "AB*..AB" holds "AB" itself, so it is no range that can never be met.
    panel->editod->setText(QStringLiteral("AB*"));
    panel->editdo->setText(QStringLiteral("AB"));
    // The pair is judged when the upper edit is left, so the focus has to pass through it first.
    panel->editdo->setFocus();
    form.Other->setFocus();
    EXPECT_TRUE(messages.Texts.isEmpty());
    // Nothing lies from B up to A, so the range is refused and the focus stays in the upper edit.
    panel->editod->setText(QStringLiteral("B"));
    panel->editdo->setText(QStringLiteral("A"));
    panel->editdo->setFocus();
    form.Other->setFocus();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Warunek określony zakresami nigdy nie zostanie spełniony!")});
    EXPECT_TRUE(panel->editdo->hasFocus());
}

TEST(RangeTest, LeavingTheLowerEditIgnoresAnUnreadableUpperBound)
{
    TMessageCatcher messages;
    auto* panel = new Tzakres;
    panel->SetTypDanych(ftminteger);
    panel->SetSprawdzac(true);
    TTestForm form(panel);
    // The lower edit is left first. Its own 5 is readable, so the x in the other edit must not
    // hold the user there; it is reported only when the upper edit itself is left.
    panel->editdo->setText(QStringLiteral("x"));
    panel->editod->setFocus();
    QTest::keyClicks(panel->editod, QStringLiteral("5"));
    form.Other->setFocus();
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(form.Other->hasFocus());
    panel->editdo->setFocus();
    form.Other->setFocus();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Niepoprawna liczba całkowita: x")});
}

TEST(RangeTest, ASilentTestFindsErrorsWithoutMessages)
{
    TPolishDates settings;
    TMessageCatcher messages;
    Tzakres panel;
    panel.SetTypDanych(ftmfloat);
    panel.editod->setText(QStringLiteral("1.5"));
    panel.editdo->setText(QStringLiteral("0,5"));
    // 1,5 is above 0,5, hence the error. The test is silent but not without effect: it rewrites
    // the typed 1.5 with a decimal comma.
    EXPECT_TRUE(panel.JestBlad());
    EXPECT_EQ(panel.editod->text(), QStringLiteral("1,5"));
    EXPECT_TRUE(messages.Texts.isEmpty());
    panel.editdo->setText(QStringLiteral("2,5"));
    EXPECT_FALSE(panel.JestBlad());
    // This type takes yes and no words as bounds; from N up to T is a valid range, from TAK down
    // to N is not.
    panel.SetTypDanych(ftmsmallint);
    panel.editod->setText(QStringLiteral("TAK"));
    panel.editdo->setText(QStringLiteral("N"));
    EXPECT_TRUE(panel.JestBlad());
    panel.editod->setText(QStringLiteral("N"));
    panel.editdo->setText(QStringLiteral("T"));
    EXPECT_FALSE(panel.JestBlad());
    panel.SetSprawdzac(true);
    // With SetSprawdzac on, JestBlad answers false even for the unreadable x.
    panel.editdo->setText(QStringLiteral("x"));
    EXPECT_FALSE(panel.JestBlad());
}

TEST(RangeTest, DatesGetCalendarButtonsAndTheModesExcludeEachOther)
{
    TPolishDates settings;
    TMessageCatcher messages;
    auto* panel = new Tzakres;
    TTestForm form(panel);
    panel->ustawtyp(11);
    EXPECT_EQ(panel->TypDanych(), ftmdatetime);
    EXPECT_TRUE(panel->dataeditod->isVisible());
    // The panel starts with the two bounds, so the calendar button of the enumeration is disabled.
    EXPECT_FALSE(panel->dataeditza->isEnabled());
    panel->ustawtyp(99);
    EXPECT_EQ(messages.Texts,
              QStringList{QStringLiteral(
                  "Nie znalazłem odpowiednika w komponencie Zakres przy wywoływaniu procedury ustawtyp")});
    panel->Setonlyzakres(true);
    EXPECT_EQ(panel->Zakres(), wyliczeniowy);
    EXPECT_FALSE(panel->radod->isVisible());
    // The two restrictions cannot hold together: setting this one clears onlyzakres, returns the
    // mode to od_do and swaps the visible edits.
    panel->Setonlyciagly(true);
    EXPECT_FALSE(panel->onlyzakres());
    EXPECT_EQ(panel->Zakres(), od_do);
    EXPECT_TRUE(panel->editod->isVisible());
    EXPECT_FALSE(panel->editza->isVisible());
}

TEST(RangeTest, TheEditsShareTheirWidthAndKeepTheirLeftEdge)
{
    Tzakres panel;
    EXPECT_EQ(panel.editza->geometry(), QRect(70, panel.editza->y(), 380, 23));
    EXPECT_EQ(panel.editod->width(), 170);
    // The upper edit starts at 280 and ends at 450, as the enumeration edit does (70 + 380). The
    // gap of 12 + 28 = 40 leaves 340 for two edits of 170.
    EXPECT_EQ(panel.editdo->x(), 70 + 170 + 12 + 28);
    EXPECT_EQ(panel.editdo->width(), 170);
    // The 40 asked for is raised to 58. The right edge stays at 450, so the edits give up width
    // instead of moving.
    panel.SetLeftEdit(40);
    EXPECT_EQ(panel.LeftEdit(), 58);
    EXPECT_EQ(panel.LeftRadio(), 0);
    EXPECT_EQ(panel.editza->x() + panel.editza->width(), 450);
    // The 50 asked for is raised to 80; less the gap of 40 that leaves 20 for each of the two
    // edits.
    panel.SetWidthEdit(50);
    EXPECT_EQ(panel.WidthEdit(), 80);
    EXPECT_EQ(panel.editod->width(), 20);
    EXPECT_EQ(panel.editdo->width(), 20);
}

TEST(RangeTest, EnterInTheUpperEditCallsTheHandlerAndTheRadioButtonsCanBeHidden)
{
    auto* panel = new Tzakres;
    TTestForm form(panel);
    int calls = 0;
    panel->OnKeyEnterExit = [&calls](QObject*) { ++calls; };
    panel->editdo->setFocus();
    QTest::keyClick(panel->editdo, Qt::Key_Return);
    // Enter in the lower edit must not call the handler, so the count stays at 1.
    QTest::keyClick(panel->editod, Qt::Key_Return);
    EXPECT_EQ(calls, 1);
    // The radio buttons are hidden by giving them another parent; ShowSpec has to bring them back
    // under the panel.
    panel->HideSpec();
    EXPECT_NE(panel->radod->parent(), panel);
    panel->ShowSpec();
    EXPECT_EQ(panel->radod->parent(), panel);
    EXPECT_TRUE(panel->radod->isVisible());
    panel->HideSpec();
}

TEST(RangeTest, APickedDateIsAppendedToTheEnumeration)
{
    TPolishDates settings;
    auto* panel = new Tzakres;
    TTestForm form(panel);
    panel->SetTypDanych(ftmdatetime);
    panel->SetZakres(wyliczeniowy);
    // The text ends in an open range, which the first picked date completes. The second finds a
    // finished range and is added behind a semicolon.
    panel->SetWarunek(QStringLiteral("01.01.2024.."));
    panel->SetTypDanych(ftmdatetime);
    panel->dataeditza->SetDateFromPopup(TDateTime::EncodeDate(2024, 1, 31));
    EXPECT_EQ(panel->editza->text(), QStringLiteral("01.01.2024..31.01.2024"));
    panel->dataeditza->SetDateFromPopup(TDateTime::EncodeDate(2024, 2, 5));
    EXPECT_EQ(panel->editza->text(), QStringLiteral("01.01.2024..31.01.2024;05.02.2024"));
}

} // namespace
