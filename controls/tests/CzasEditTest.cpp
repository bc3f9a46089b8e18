/*
 * Checks the time edits: TCzasEdit, whose value is read from its text, the data-aware TDBCzasEdit,
 * and TvhCzasEdit, which keeps a signed 32-bit count of seconds beside its text. Typed text is
 * interpreted when the focus leaves, so most cases go through TypeAndLeave() on a shown form, and
 * tables pair the typed text with the expected result. The edits read short digit runs
 * differently: "123" is 12:30 in TCzasEdit and 01:23 in TvhCzasEdit. The later tests cover the
 * limits of the seconds count and what happens to the held value when an input is refused.
 */
#include "controls/edits/CzasEdit.h"
#include "controls/edits/DBCzasEdit.h"
#include "controls/edits/vhCzasEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "foundation/toolbox/CzasTekst.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "testing/TimeBounds.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Types into the edit with real key events and leaves it for the form's other edit.
QString TypeAndLeave(QLineEdit& edit, TTestForm& form, const QString& typed)
{
    // The old text is removed with a key press too, so an empty typed text leaves the edit empty.
    // Moving the focus runs the conversion before setFocus() returns, and the result can be read
    // straight away.
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, typed);
    form.Other->setFocus();
    return edit.text();
}

// One row of the table below; the trailing members have defaults, so a plain 24-hour case needs
// just its two strings.
struct TTypedCase {
    const char* Typed;
    const char* Shown;
    CzasEdit::TvhRodzaj Kind = CzasEdit::rCzas24h;
    TsrRodzWpisywania Entry = rwStandardowy;
    bool Max = false;
    uint16_t MaxHours = 999;
};

TEST(CzasEditTest, TheTextIsPutIntoCanonicalFormWhenTheEditIsLeft)
{
    // In standard entry the first two digits are the hours where they can be: "123" gives 12:30.
    // 24 is no hour, so "245" is 2:45, and 7 cannot be the tens of minutes, so "127" is 1:27. A
    // comma or point means decimal hours: "0,1" is 6 minutes. With rwDwaMiejscOdKonMin the last
    // two digits are the minutes, so "5" is 00:05. Under a maximum of 8 hours, "9" becomes 08:00,
    // but "9:30" keeps its minutes and drops to 07:30, below the limit.
    const TTypedCase cases[] = {
        {"7", "07:00"},
        {"1234", "12:34"},
        {"730", "07:30"},
        {"959", "09:59"},
        {"123", "12:30"},
        {"235", "23:50"},
        {"245", "02:45"},
        {"127", "01:27"},
        {"960", "09:59"},
        {"12345", "23:00"},
        {"25:70", "23:59"},
        {"1,5", "01:30"},
        {"1.75", "01:45"},
        {"1,25", "01:15"},
        {"0,1", "00:06"},
        {"-1:30", "-01:30"},
        {"ab", ""},
        {"1:-5", ""},
        {"-", "", CzasEdit::rIloscGodz, rwDwaMiejscOdKonMin},
        {"5", "00:05", CzasEdit::rCzas24h, rwDwaMiejscOdKonMin},
        {"130", "01:30", CzasEdit::rCzas24h, rwDwaMiejscOdKonMin},
        {"12345", "123:45", CzasEdit::rIloscGodz, rwDwaMiejscOdKonMin},
        {"9", "08:00", CzasEdit::rIloscGodz, rwStandardowy, true, 8},
        {"9:30", "07:30", CzasEdit::rIloscGodz, rwStandardowy, true, 8},
        {"8:30", "07:30", CzasEdit::rIloscGodz, rwStandardowy, true, 8},
        {"7:59", "07:59", CzasEdit::rIloscGodz, rwStandardowy, true, 8},
        {"999:30", "998:30", CzasEdit::rIloscGodz, rwStandardowy, true, 999},
    };
    auto* edit = new TCzasEdit;
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    for (const TTypedCase& c : cases) {
        // One edit serves the whole table, so the four settings are set again for each row;
        // otherwise those of the previous row would still apply.
        edit->SetRodzajCzasu(c.Kind);
        edit->SetRodzajWpisywania(c.Entry);
        edit->SetMaxIlosc(c.Max);
        edit->SetMaxIloscGodzin(c.MaxHours);
        EXPECT_EQ(TypeAndLeave(*edit, form, QString::fromLatin1(c.Typed)), QString::fromLatin1(c.Shown)) << c.Typed;
    }
}

TEST(CzasEditTest, OnlyDigitsSignAndOneSeparatorCanBeTyped)
{
    auto* edit = new TCzasEdit;
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    edit->setFocus();
    edit->clear();
    // The letter is refused, and once the comma is in, the point and the colon are refused as
    // second separators, while the digits still pass. The edit is cleared first because a new one
    // already shows 00:00.
    QTest::keyClicks(edit, QStringLiteral("1x,2.3:4"));
    EXPECT_EQ(edit->text(), QStringLiteral("1,234"));
}

TEST(CzasEditTest, NumericIsDecimalHoursToFourPlaces)
{
    TCzasEdit edit;
    // The raw value counts ten-thousandths of an hour: 20 minutes are 0.33333 hours and give 3333,
    // 40 minutes are 0.66667 and round up to 6667.
    const std::pair<const char*, int64_t> cases[] = {
        {"00:20", 3333}, {"00:40", 6667}, {"-01:30", -15000}, {"01:30", 15000}, {"", 0},
    };
    for (const auto& [text, raw] : cases) {
        edit.setText(QString::fromLatin1(text));
        EXPECT_EQ(edit.Numeric().Raw(), raw) << text;
    }
    edit.setText(QStringLiteral("ab"));
    // Reading the value has a side effect: a text that is no time gives 0 and is emptied.
    EXPECT_EQ(edit.Numeric().Raw(), 0);
    EXPECT_EQ(edit.text(), QString());
    // 1.9999 hours are one hour and 59.994 minutes. They show as 01:59; the minutes do not carry
    // over into 02:00.
    edit.SetNumeric(Currency::FromRaw(19999));
    EXPECT_EQ(edit.text(), QStringLiteral("01:59"));
    EXPECT_EQ(TCzasEdit().text(), QStringLiteral("00:00"));
}

TEST(CzasEditTest, DateTimeGoesThroughHoursAndMinutes)
{
    TCzasEdit edit;
    edit.SetRodzajCzasu(CzasEdit::rIloscGodz);
    // One day and 6.5 hours are 30.5 hours. As a quantity of hours they show in full; the change
    // to a time of day below rewrites the text at once and cuts the hours to 23, keeping the
    // minutes, instead of wrapping round to 06:30.
    edit.SetDateTime(TDateTime(1.0 + 6.5 / 24.0));
    EXPECT_EQ(edit.text(), QStringLiteral("30:30"));
    EXPECT_NEAR(edit.DateTime().Value(), 1.0 + 6.5 / 24.0, 1e-9);
    edit.SetRodzajCzasu(CzasEdit::rCzas24h);
    EXPECT_EQ(edit.text(), QStringLiteral("23:30"));
}

TEST(CzasEditTest, KeypadPlusAndMinusStepTheValue)
{
    auto* edit = new TCzasEdit;
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    edit->setFocus();
    edit->setText(QStringLiteral("01:00"));
    // The keypad keys step by a minute, with Ctrl by an hour; with Shift the value stays as it is.
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("01:01"));
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("02:01"));
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("02:00"));
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("02:00"));
    // The cursor position is checked after pending events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->cursorPosition(), 0);
    edit->setReadOnly(true);
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("02:00"));
}

TEST(CzasEditTest, RoundToDigitsLiftsHalves)
{
    EXPECT_EQ(CzasTekst::RoundToDigits(1.5, 4).Raw(), 15000);
    EXPECT_EQ(CzasTekst::RoundToDigits(0.00005, 4).Raw(), 1);
    // Halves go away from zero, so -0.5 becomes -1, which is -10000 in raw units.
    EXPECT_EQ(CzasTekst::RoundToDigits(-0.5, 0).Raw(), -10000);
}

// Minutes come from the amount itself: through a double, 2.025 hours lost its half minute to 02:01.
TEST(CzasEditTest, SetNumericRoundsMinutesHalfToEvenOnTheExactAmount)
{
    TCzasEdit edit;
    // The fraction is turned into minutes and a half goes to the even minute: 0.025 hours are 1.5
    // minutes and give 2, 0.075 hours are 4.5 minutes and give 4. A negative amount is rounded by
    // its size, so it mirrors the positive one.
    const std::pair<const char*, const char*> cases[] = {
        {"2.025", "02:02"}, {"2.075", "02:04"}, {"0.025", "00:02"}, {"1.9999", "01:59"}, {"-2.025", "-02:02"},
    };
    for (const auto& [hours, text] : cases) {
        edit.SetNumeric(Currency::FromDecimalText(QString::fromLatin1(hours)));
        EXPECT_EQ(edit.text(), QString::fromLatin1(text)) << hours;
    }
}

// Hours past what an amount holds read as no time rather than failing the conversion.
TEST(CzasEditTest, NumericOfHoursBeyondAnAmountIsZero)
{
    TCzasEdit edit;
    edit.SetRodzajCzasu(CzasEdit::rIloscGodz);
    // About 10^17 hours would need a raw value near 10^21, beyond 64 bits. The text is emptied
    // along with the zero result.
    edit.setText(QStringLiteral("99999999999999999:00"));
    EXPECT_EQ(edit.Numeric().Raw(), 0);
    EXPECT_EQ(edit.text(), QString());
}

TEST(DBCzasEditTest, ShowsAndWritesANumericAndADateTimeField)
{
    TMemDataSet rows;
    rows.FieldDefs().Add(QStringLiteral("GODZINY"), ftCurrency, 4);
    rows.FieldDefs().Add(QStringLiteral("CZAS"), ftDateTime, 0);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName(QStringLiteral("GODZINY"))->SetAsCurrency(Currency::FromRaw(15000));
    rows.Post();
    TDataSource source;
    source.SetDataSet(&rows);
    auto* hours = new TDBCzasEdit;
    hours->SetRodzajCzasu(CzasEdit::rIloscGodz);
    hours->SetDataSource(&source);
    hours->SetDataField(QStringLiteral("GODZINY"));
    auto* time = new TDBCzasEdit;
    time->SetDataSource(&source);
    time->SetDataField(QStringLiteral("CZAS"));
    // The form is declared after the rows and the source, so it is destroyed first and takes the
    // bound edits with it.
    TTestForm form(hours);
    form.layout()->addWidget(time);
    // The form is already visible when this edit joins it, so the edit has to be shown separately.
    time->show();
    ASSERT_TRUE(form.Active);
    EXPECT_EQ(hours->text(), QStringLiteral("01:30"));
    EXPECT_EQ(time->text(), QStringLiteral("00:00"));
    // A bound edit does not open the row by itself: it stays read-only until the dataset is put
    // into edit state. The empty date-time field shows as 00:00.
    EXPECT_TRUE(hours->isReadOnly());

    rows.Edit();
    EXPECT_FALSE(hours->isReadOnly());
    TypeAndLeave(*hours, form, QStringLiteral("2,25"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("GODZINY"))->AsCurrency().Raw(), 22500);
    EXPECT_EQ(hours->text(), QStringLiteral("02:15"));
    // Leaving the edit writes the field: "0730" is 7.5 hours, stored as 7.5 / 24 of a day.
    EXPECT_EQ(TypeAndLeave(*time, form, QStringLiteral("0730")), QStringLiteral("07:30"));
    EXPECT_FALSE(time->isReadOnly());
    EXPECT_NEAR(rows.FieldByName(QStringLiteral("CZAS"))->AsDateTime().Value(), 7.5 / 24.0, 1e-9);
    rows.Post();
    EXPECT_EQ(time->text(), QStringLiteral("07:30"));
}

TEST(DBCzasEditTest, AKeypadStepReachesTheFieldOnLeaving)
{
    TMemDataSet rows;
    rows.FieldDefs().Add(QStringLiteral("GODZINY"), ftCurrency, 4);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName(QStringLiteral("GODZINY"))->SetAsCurrency(Currency(2));
    rows.Post();
    TDataSource source;
    source.SetDataSet(&rows);
    auto* hours = new TDBCzasEdit;
    hours->SetRodzajCzasu(CzasEdit::rIloscGodz);
    hours->SetDataSource(&source);
    hours->SetDataField(QStringLiteral("GODZINY"));
    TTestForm form(hours);
    ASSERT_TRUE(form.Active);
    rows.Edit();
    hours->setFocus();
    // A step changes the text from code rather than by typing, so it has to be marked as a change
    // for the field to receive it on leaving.
    QTest::keyClick(hours, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(hours->text(), QStringLiteral("03:00"));
    form.Other->setFocus();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("GODZINY"))->AsCurrency(), Currency(3));
    rows.Cancel();
}

// Held is the expected count of seconds and Shown the text written back from it; the two are
// checked separately.
struct TSecondsCase {
    vhCzasEdit::TvhRodzaj Kind;
    bool Seconds;
    const char* Typed;
    int32_t Held;
    const char* Shown;
};

TEST(vhCzasEditTest, LeavingReadsTheValueAndWritesItBack)
{
    // Digit runs are split from the right: "12345" with seconds is 1:23:45 and "123" without them
    // is 1:23. A minus at the front is a sign, but between digits it separates, as in "12-30".
    // rCzas24h cuts each part to its limit, while rCzas takes "30" as 30 hours. The negative
    // minutes of "1:-30" are dropped and the hour stays. An empty text holds 0 and stays empty.
    const TSecondsCase cases[] = {
        {vhCzasEdit::rCzas24h, true, "093015", 9 * 3600 + 30 * 60 + 15, "09:30:15"},
        {vhCzasEdit::rCzas24h, false, "930", 9 * 3600 + 30 * 60, "09:30"},
        {vhCzasEdit::rCzas24h, false, "25:70", 23 * 3600 + 59 * 60, "23:59"},
        {vhCzasEdit::rCzas24h, true, "12345", 3600 + 23 * 60 + 45, "01:23:45"},
        {vhCzasEdit::rCzas, false, "-1:30", -5400, "-01:30"},
        {vhCzasEdit::rCzas24h, false, "123", 3600 + 23 * 60, "01:23"},
        {vhCzasEdit::rCzas24h, false, "12-30", 12 * 3600 + 30 * 60, "12:30"},
        {vhCzasEdit::rCzas, false, "30", 30 * 3600, "30:00"},
        {vhCzasEdit::rCzas, false, "1:-30", 3600, "01:00"},
        {vhCzasEdit::rIloscGodz, false, "1,5", 5400, "1,5"},
        {vhCzasEdit::rIloscSekund, false, "-75", -75, "-75"},
        {vhCzasEdit::rCzas24h, false, "", 0, ""},
    };
    // The decimal comma set here is what "1,5" is written back with.
    TPolishDates polish;
    auto* edit = new TvhCzasEdit;
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    for (const TSecondsCase& c : cases) {
        edit->SetRodzajCzasu(c.Kind);
        edit->SetSecondActive(c.Seconds);
        EXPECT_EQ(TypeAndLeave(*edit, form, QString::fromLatin1(c.Typed)), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_EQ(edit->Czas(), c.Held) << c.Typed;
    }
    edit->SetRodzajCzasu(vhCzasEdit::rCzas);
    edit->SetSecondActive(false);
    TypeAndLeave(*edit, form, QStringLiteral("-1:30"));
    // Entering and leaving without typing converts the edit's own text again; the sign and the
    // value have to survive that.
    edit->setFocus();
    form.Other->setFocus();
    EXPECT_EQ(edit->Czas(), -5400);
    EXPECT_EQ(edit->text(), QStringLiteral("-01:30"));
}

TEST(vhCzasEditTest, ConversionsBetweenSecondsHoursAndDates)
{
    TvhCzasEdit edit;
    // 0.0166 hours are 59.76 seconds and 0.0167 hours are 60.12. Whole minutes are kept and the
    // rest is cut, which gives 0 and 60.
    edit.SetNumeric(Currency::FromRaw(166));
    EXPECT_EQ(edit.Czas(), 0);
    edit.SetNumeric(Currency::FromRaw(167));
    EXPECT_EQ(edit.Czas(), 60);
    EXPECT_EQ(TvhCzasEdit::SecondsToHours(5400).Raw(), 15000);
    EXPECT_EQ(TvhCzasEdit::SecondsToHours(-5400).Raw(), -15000);
    EXPECT_EQ(TvhCzasEdit::DateTimeToSeconds(TDateTime(1.5)), 86400 + 43200);
    EXPECT_NEAR(TvhCzasEdit::SecondsToDateTime(90000).Value(), 1.0 + 1.0 / 24.0, 1e-9);
    edit.SetRodzajCzasu(vhCzasEdit::rCzas);
    // getTime() converts the text it is given and leaves the edit alone: the 60 seconds set above
    // are still there.
    EXPECT_NEAR(edit.getTime(QStringLiteral("-2:00")).Value(), -2.0 / 24.0, 1e-9);
    EXPECT_EQ(edit.Czas(), 60);
}

struct TRangeCase {
    vhCzasEdit::TvhRodzaj Kind;
    const char* Text;
    std::optional<int32_t> Held; // none: refused
};

// The count of seconds is 32 bits: 596523:14:07 either way. Every text beyond it, however many digits it
// has, is refused rather than cut or overflowed into another time.
TEST(vhCzasEditTest, ATimeBeyondTheCountOfSecondsIsRefused)
{
    TPolishDates polish;
    // 596523:14:07 is 2147482800 + 840 + 7 = 2147483647 seconds, and the negative limit is its
    // mirror image. Minutes may exceed 59 in rCzas: 35791394 of them plus 7 seconds reach the same
    // limit. The long digit runs also exceed 64 bits, so they have to be caught while the number
    // is being read. Decimal hours are cut to whole seconds: 0.2352 hours are 846.72 seconds and
    // count as 14:06. A time of day is cut to 23:59:59 instead of being refused.
    const TRangeCase cases[] = {
        {vhCzasEdit::rCzas, "596523:14:07", 2147483647},
        {vhCzasEdit::rCzas, "-596523:14:07", -2147483647},
        {vhCzasEdit::rCzas, "596523:14:08", std::nullopt},
        {vhCzasEdit::rCzas, "1000000", std::nullopt},
        {vhCzasEdit::rCzas, "9223372036854775807", std::nullopt},
        {vhCzasEdit::rCzas, "99999999999999999999", std::nullopt},
        {vhCzasEdit::rCzas, "1:99999999999999999", std::nullopt},
        {vhCzasEdit::rCzas, "0:35791394:07", 2147483647},
        {vhCzasEdit::rIloscSekund, "2147483647", 2147483647},
        {vhCzasEdit::rIloscSekund, "2147483648", std::nullopt},
        {vhCzasEdit::rIloscSekund, "-99999999999999999999", std::nullopt},
        {vhCzasEdit::rIloscGodz, "596523,2352", 596523 * 3600 + 14 * 60 + 6},
        {vhCzasEdit::rIloscGodz, "596524", std::nullopt},
        {vhCzasEdit::rIloscGodz, "99999999999999999999", std::nullopt},
        {vhCzasEdit::rCzas24h, "99:99:99", 23 * 3600 + 59 * 60 + 59},
    };
    TvhCzasEdit edit;
    // With seconds active the third part of the text is read as well.
    edit.SetSecondActive(true);
    for (const TRangeCase& c : cases) {
        edit.SetRodzajCzasu(c.Kind);
        const QString text = QString::fromLatin1(c.Text);
        if (c.Held) {
            EXPECT_EQ(edit.ParseText(text), *c.Held) << c.Text;
            continue;
        }
        // Caught by hand because the message is checked too: it has to quote the text as it was
        // given.
        try {
            edit.ParseText(text);
            ADD_FAILURE() << c.Text << " was read";
        } catch (const ECzasPozaZakresem& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Czas %1 jest poza zakresem: najwyżej 596523:14:07 godzin.").arg(text));
        }
    }

    // The setters refuse as well and keep the value.
    edit.SetRodzajCzasu(vhCzasEdit::rCzas);
    // The value that must outlive the refusals below; each of them has to fail before it stores a
    // result.
    edit.SetCzas(60);
    EXPECT_THROW(edit.SetNumeric(Currency(596524)), ECzasPozaZakresem);
    EXPECT_THROW(edit.SetValueText(QStringLiteral("1000000")), ECzasPozaZakresem);
    // 24855 days are 2147472000 seconds. Another quarter day gives 2147493600, past the limit,
    // while the eighth of a day used further down gives 2147482800 and still fits.
    EXPECT_THROW(edit.SetDateTime(TDateTime(24855.25)), ECzasPozaZakresem);
    EXPECT_THROW(edit.SetDateTime(TDateTime(-1e300)), ECzasPozaZakresem);
    EXPECT_THROW(edit.getTime(QStringLiteral("9999999999999999999")), ECzasPozaZakresem);
    EXPECT_EQ(edit.Czas(), 60);
    edit.SetDateTime(TDateTime(24855.125));
    EXPECT_EQ(edit.Czas(), 24855 * 86400 + 3 * 3600);
}

// Date-times no day count holds (beyond a day count of any size, before the first or after the last date, not
// a number) are refused before anything is computed with them, and the value stays; not a number converts to 0.
TEST(vhCzasEditTest, DateTimesBeyondEveryDateAreRefusedBeforeTheyAreConverted)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The list holds values too large for an integer day count as well as ones just outside the
    // calendar at both ends, so a check for size alone would not do.
    const double outside[] = {1e300, -1e300, inf, -inf, 1e15, TDateTime::MaxDate + 1, TDateTime::MinDate - 1.5};
    TvhCzasEdit edit;
    edit.SetRodzajCzasu(vhCzasEdit::rCzas);
    edit.SetCzas(60);
    TCzasEdit clock;
    clock.SetRodzajCzasu(CzasEdit::rIloscGodz);
    clock.SetDateTime(TDateTime(0.5));
    for (const double value : outside) {
        SCOPED_TRACE(value);
        EXPECT_THROW(TvhCzasEdit::DateTimeToSeconds(TDateTime(value)), ECzasPozaZakresem);
        EXPECT_THROW(edit.SetDateTime(TDateTime(value)), ECzasPozaZakresem);
        EXPECT_EQ(edit.Czas(), 60);
        // The hour edit takes a span of any sign up to the last date.
        if (TDateTime(std::fabs(value)).InRange())
            continue;
        // TCzasEdit reports this with the general conversion error and not with ECzasPozaZakresem,
        // and its text stays at the 12:00 set before the loop.
        EXPECT_THROW(clock.SetDateTime(TDateTime(value)), EConvertError);
        EXPECT_EQ(clock.text(), QStringLiteral("12:00"));
    }
    // The two edits differ here: the conversion to seconds turns not-a-number into 0, while the
    // hour edit refuses it.
    EXPECT_EQ(TvhCzasEdit::DateTimeToSeconds(TDateTime(std::numeric_limits<double>::quiet_NaN())), 0);
    EXPECT_THROW(clock.SetDateTime(TDateTime(std::numeric_limits<double>::quiet_NaN())), EConvertError);
    EXPECT_EQ(clock.text(), QStringLiteral("12:00"));
}

// Left with a time it cannot hold, the edit says so, keeps its value and the text as typed, and takes the
// focus back; the exit event is not called.
TEST(vhCzasEditTest, LeavingWithATimeOutOfRangeKeepsTheFocusAndTheValue)
{
    // Declared before the form so that it outlives it: the message is collected as text instead of
    // being shown for as long as the edit can be left.
    TMessageCatcher messages;
    auto* edit = new TvhCzasEdit;
    edit->SetRodzajCzasu(vhCzasEdit::rCzas);
    edit->SetCzas(5400);
    int exits = 0;
    edit->OnExit = [&](QObject*) { ++exits; };
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    EXPECT_EQ(TypeAndLeave(*edit, form, QStringLiteral("1000000")), QStringLiteral("1000000"));
    EXPECT_EQ(messages.Texts,
              QStringList{QStringLiteral("Czas 1000000 jest poza zakresem: najwyżej 596523:14:07 godzin.")});
    EXPECT_EQ(edit->Czas(), 5400);
    EXPECT_EQ(exits, 0);
    // The focus does not come back within the same call, so the test lets events run until it
    // does, up to a time limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, vhtest::EventWaitMs));

    // After the failed attempt an ordinary value goes through: the exit event is called this once
    // and no second message is added.
    EXPECT_EQ(TypeAndLeave(*edit, form, QStringLiteral("1000:30")), QStringLiteral("1000:30"));
    EXPECT_EQ(edit->Czas(), 1000 * 3600 + 30 * 60);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(messages.Texts.size(), 1);
}

// Stepping past the end of the range changes nothing.
TEST(vhCzasEditTest, StepKeysStopAtTheEndOfTheRange)
{
    auto* edit = new TvhCzasEdit;
    edit->SetRodzajCzasu(vhCzasEdit::rIloscSekund);
    edit->SetSecondActive(true);
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    edit->setFocus();
    edit->SetCzas(2147483647);
    // One more second would not fit into 32 bits. The step is dropped instead of wrapping round to
    // a negative time, and the following minus shows that the edit still reacts.
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->Czas(), 2147483647);
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(edit->Czas(), 2147483646);
    edit->SetCzas(-2147483647);
    // An hour down from the lowest value would overflow the other way; the whole step is dropped.
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(edit->Czas(), -2147483647);
}

TEST(vhCzasEditTest, StepKeysMoveByMinutesOrSeconds)
{
    auto* edit = new TvhCzasEdit;
    TTestForm form(edit);
    ASSERT_TRUE(form.Active);
    edit->setFocus();
    edit->SetCzas(3600);
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->Czas(), 3660);
    // With Ctrl the step is an hour, so 3660 goes down to 60.
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(edit->Czas(), 60);
    // With seconds active the plain step becomes one second, and the text gains a third part.
    edit->SetSecondActive(true);
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->Czas(), 61);
    EXPECT_EQ(edit->text(), QStringLiteral("00:01:01"));
}

} // namespace
