/*
 * Checks the free functions that convert between text and numbers, money, dates and times, along
 * with trimming, month arithmetic and the choice of temporary folder. Many of them read the shared
 * FormatSettings(), so a test that changes separators or formats takes a guard first and then
 * assigns what it relies on. Conversions come in throwing and Try forms; ConvertErrorOf turns the
 * exception of the throwing form into its message for comparison. Inputs, options and expected
 * results mostly sit in tables walked by one loop.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QDate>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds a moment from calendar parts; the time parts default to zero, so three arguments give
// midnight.
TDateTime DT(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return ComposeDateTime(TDateTime::EncodeDate(year, month, day), TDateTime::EncodeTime(hour, minute, second, msec));
}

// Catches EConvertError alone, so another kind of exception escapes and fails the test. An action
// that does not throw yields "no error", which matches none of the expected messages.
QString ConvertErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST(SysUtils, TrimDropsBlanksAndControlCharacters)
{
    EXPECT_EQ(Trim(QStringLiteral(" \t a b \r\n")), "a b");
    // The no-break space lies above the ordinary blank and is not trimmed.
    EXPECT_EQ(Trim(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(Trim(QStringLiteral("   ")), "");
}

TEST(SysUtils, StrToInt)
{
    // Leading blanks are accepted, trailing ones are not. Hexadecimal takes $ or 0x and fills 32
    // bits, so $FFFFFFFF reads as -1, while $100000000 needs a 33rd bit and fails. Digits of other
    // scripts are refused.
    const struct {
        const char* Text;
        bool Valid;
        int32_t Value;
    } cases[] = {
        {"12", true, 12},           {"  12", true, 12},          {"12 ", false, 0},     {"+7", true, 7},
        {"-7", true, -7},           {"", false, 0},              {"-", false, 0},       {"1.5", false, 0},
        {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
        {"$FF", true, 255},         {"0x1f", true, 31},          {"$FFFFFFFF", true, -1}, {"-$10", true, -16},
        {"$100000000", false, 0},   {"0x", false, 0},            {"1 2", false, 0},     {"١", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 99;
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.Text), value), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
        // The default of -99 is no valid row's value, so falling back to it cannot be mistaken for
        // a parsed number.
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(c.Text), -99), c.Valid ? c.Value : -99) << c.Text;
    }
    EXPECT_EQ(StrToInt(QStringLiteral("-15")), -15);
    EXPECT_EQ(ConvertErrorOf([] { StrToInt(QStringLiteral("abc")); }), "'abc' is not a valid integer value");
}

TEST(SysUtils, StrToFloatUsesTheDecimalSeparatorOfTheSettings)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    // Blanks are allowed on both sides here, unlike the trailing blank that StrToInt refuses.
    EXPECT_EQ(StrToFloat(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_EQ(StrToFloat(QStringLiteral("-,5")), -0.5);
    EXPECT_EQ(StrToFloat(QStringLiteral("3,")), 3.0);
    EXPECT_EQ(StrToFloat(QStringLiteral("1,5E3")), 1500.0);
    EXPECT_EQ(StrToFloat(QStringLiteral("25e-1")), 2.5);
    EXPECT_EQ(StrToFloat(QStringLiteral("0,1")), 0.1);
    // A number too small for a double becomes zero and is accepted, whereas one too large, 1e400
    // below, is refused.
    EXPECT_EQ(StrToFloat(QStringLiteral("1e-400")), 0.0);
    double value = 0;
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("12.5"), value));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1 234,5"), value));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral(","), value));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1E"), value));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1e400"), value));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,2,3"), value));
    long double extended = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("0,00000000000001"), extended));
    // Compared with a long double literal: where that type is wider than double, parsing through a
    // double would leave a different value.
    EXPECT_EQ(extended, 1e-14L);
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat(QStringLiteral("12.5")); }), "'12.5' is not a valid floating point value");

    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(StrToFloat(QStringLiteral("12.5")), 12.5);
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("12,5"), value));
}

TEST(SysUtils, StrToCurrIsExact)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    // Raw() counts ten-thousandths, so 1234,5678 gives 12345678. The limits further down are those
    // of the 64-bit integer behind it.
    EXPECT_EQ(StrToCurr(QStringLiteral("1234,5678")).Raw(), 12345678);
    EXPECT_EQ(StrToCurr(QStringLiteral(" -0,0001 ")).Raw(), -1);
    EXPECT_EQ(StrToCurr(QStringLiteral("922337203685477,5807")).Raw(), INT64_MAX);
    EXPECT_EQ(StrToCurr(QStringLiteral("-922337203685477,5808")).Raw(), INT64_MIN);
    EXPECT_EQ(StrToCurr(QStringLiteral("0,00005")).Raw(), 0);     // half to even
    // This is 1.5 units, a tie that goes to the even 2, while the 0.5 unit above goes to the even
    // 0.
    EXPECT_EQ(StrToCurr(QStringLiteral("0,00015")).Raw(), 2);
    EXPECT_EQ(StrToCurr(QStringLiteral("1,23456")).Raw(), 12346);
    EXPECT_EQ(StrToCurr(QStringLiteral("1,5E3")).Raw(), 15000000);
    EXPECT_EQ(StrToCurr(QStringLiteral("15E-5")).Raw(), 2);
    // A zero with a huge exponent is still zero, so the exponent alone must not be taken for an
    // overflow.
    EXPECT_EQ(StrToCurr(QStringLiteral("0E999999")).Raw(), 0);
    EXPECT_EQ(StrToCurr(QStringLiteral("7E-99")).Raw(), 0);
    // Leading zeros, however many, add no digit to the value.
    EXPECT_EQ(StrToCurr(QString(60, u'0') + QStringLiteral("1")).Raw(), 10000);
    EXPECT_EQ(StrToCurr(QStringLiteral("-") + QString(45, u'0') + QStringLiteral("12,5")).Raw(), -125000);
    EXPECT_EQ(StrToCurr(QStringLiteral("0,") + QString(3, u'0') + QStringLiteral("1")).Raw(), 1);
    Currency value;
    // One unit above the largest value: refused instead of wrapping round to a negative amount.
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("922337203685477,5808"), value));
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("1E20"), value));
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("1.5"), value));
    EXPECT_FALSE(TryStrToCurr(QString(), value));
    EXPECT_EQ(ConvertErrorOf([] { StrToCurr(QStringLiteral("x")); }), "'x' is not a valid floating point value");
}

TEST(SysUtils, FloatToStrFFixedAndNumber)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = QChar(0x00A0);
    const struct {
        // An unsuffixed 2.675 is a double widened to long double and brings the double's error
        // along, slightly below 2.675. A precision of 15 rounds the error away; 18 with 17
        // decimals shows it as 2,67499999999999982.
        long double Value;
        // Fixed output turns scientific when the integer part has more digits than the precision:
        // 1e15 has 16 against 15 and gives 1E15. General output stays plain down to 0,00001 and is
        // scientific for 0.000001.
        TFloatFormat Format;
        // Significant digits kept before the decimals are laid out: 9.9951 at 3 becomes 10.0 and
        // then prints as 10,00.
        int Precision;
        // Decimals for the fixed and number formats, padded with zeros. Halves round away from
        // zero, unlike StrToCurr: 0.125 gives 0,13 and -0.125 gives -0,13. A negative value that
        // rounds to zero loses its sign.
        int Digits;
        const char16_t* Expected;
    } cases[] = {
        {2.675, TFloatFormat::ffFixed, 15, 15, u"2,675000000000000"},
        {2.675, TFloatFormat::ffFixed, 18, 15, u"2,675000000000000"},
        {2.675, TFloatFormat::ffFixed, 18, 17, u"2,67499999999999982"},
        {123.456, TFloatFormat::ffFixed, 15, 15, u"123,456000000000000"},
        {-2.675, TFloatFormat::ffFixed, 15, 15, u"-2,675000000000000"},
        {0.125L, TFloatFormat::ffFixed, 18, 2, u"0,13"},
        {-0.125L, TFloatFormat::ffFixed, 18, 2, u"-0,13"},
        {0.5L, TFloatFormat::ffFixed, 18, 0, u"1"},
        {0.4L, TFloatFormat::ffFixed, 18, 0, u"0"},
        {-0.001L, TFloatFormat::ffFixed, 18, 2, u"0,00"},
        {9.9951L, TFloatFormat::ffFixed, 3, 2, u"10,00"},
        {0.0L, TFloatFormat::ffFixed, 15, 3, u"0,000"},
        {1234567.891L, TFloatFormat::ffNumber, 18, 2, u"1\u00A0234\u00A0567,89"},
        {-123456.0L, TFloatFormat::ffNumber, 18, 0, u"-123\u00A0456"},
        {999.0L, TFloatFormat::ffNumber, 18, 1, u"999,0"},
        {1e15L, TFloatFormat::ffFixed, 15, 2, u"1E15"},
        {123456789.0L, TFloatFormat::ffFixed, 5, 2, u"1,2346E8"},
        {1.5L, TFloatFormat::ffGeneral, 15, 0, u"1,5"},
        {100.0L, TFloatFormat::ffGeneral, 15, 0, u"100"},
        {0.00001L, TFloatFormat::ffGeneral, 15, 0, u"0,00001"},
        {0.000001L, TFloatFormat::ffGeneral, 15, 0, u"1E-6"},
        {-1.25e20L, TFloatFormat::ffGeneral, 15, 0, u"-1,25E20"},
        {1.0L / 3, TFloatFormat::ffGeneral, 15, 0, u"0,333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), QString::fromUtf16(c.Expected))
            << double(c.Value);
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::quiet_NaN(), TFloatFormat::ffFixed, 15, 2), "NAN");
    EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::infinity(), TFloatFormat::ffFixed, 15, 2), "-INF");

    // A null character as thousand separator turns grouping off.
    FormatSettings().ThousandSeparator = QChar();
    EXPECT_EQ(FloatToStrF(1234567.0L, TFloatFormat::ffNumber, 18, 1), "1234567,0");
}

TEST(SysUtils, FormatDateTime)
{
    const TFormatSettingsGuard guard;
    TFormatSettings& fs = FormatSettings();
    fs.DateSeparator = u'.';
    fs.TimeSeparator = u':';
    // The slash stands for DateSeparator, so this format prints points and not slashes.
    fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.LongDateFormat = QStringLiteral("d mmmm yyyy");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    // The parts from month to second have one digit, so padded and unpadded forms differ, and
    // month 3 differs from minute 7, so mix-ups between the two show.
    const TDateTime t = DT(2024, 3, 5, 8, 7, 9, 45);
    // After an hour, mm means minutes: h:mm gives 8:07, not 8:03. The codes ddddd and dddddd
    // expand to the short and long date, t and tt to the short and long time, and c to short date
    // plus long time. Quoted text is copied unchanged.
    const struct {
        const char* Format;
        const char16_t* Expected;
    } cases[] = {
        {"yyyy-mm-dd", u"2024-03-05"},
        {"d.m.yy", u"5.3.24"},
        {"dd/mm/yyyy", u"05.03.2024"},
        {"hh:nn:ss.zzz", u"08:07:09.045"},
        {"h:mm", u"8:07"},
        {"HH:MM:SS", u"08:07:09"},
        {"h:n:s.z", u"8:7:9.45"},
        {"mmm mmmm", u"mar marzec"},
        {"ddd dddd", u"Wt wtorek"},
        {"ddddd", u"05.03.2024"},
        {"dddddd", u"5 marzec 2024"},
        {"c", u"05.03.2024 08:07:09"},
        {"t | tt", u"08:07 | 08:07:09"},
        {"\"yyyy\" 'mm' yyyy", u"yyyy mm 2024"},
        {"hh am/pm", u"08 am"},
        {"h a/p", u"8 a"},
        {"[x]", u"[x]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.Format), t), QString::fromUtf16(c.Expected)) << c.Format;
    // On the 12-hour clock the hour after midnight is 12, and the marker takes its case from the
    // format.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh AM/PM"), DT(2024, 3, 5, 0, 30)), "12 AM");
    EXPECT_EQ(FormatDateTime(QStringLiteral("h am/pm"), DT(2024, 3, 5, 13, 0)), "1 pm");
    // At exactly midnight, c leaves the time out.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), DT(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(DateToStr(t), "05.03.2024");
    EXPECT_EQ(TimeToStr(t), "08:07:09");

    // Formats that name each other end instead of looping.
    fs.ShortDateFormat = QStringLiteral("ddddd");
    EXPECT_NO_THROW(DateToStr(t));
}

TEST(SysUtils, StrToDateFollowsTheShortDateFormat)
{
    const TFormatSettingsGuard guard;
    TFormatSettings& fs = FormatSettings();
    fs.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    fs.DateSeparator = u'-';
    EXPECT_EQ(StrToDate(QStringLiteral("2024-03-05")).Value(), DT(2024, 3, 5).Value());
    EXPECT_EQ(StrToDate(QStringLiteral(" 2024 - 3 - 5 ")).Value(), DT(2024, 3, 5).Value());
    // Two parts are read as month and day in the format's order, and the year is taken from the
    // system clock.
    EXPECT_EQ(StrToDate(QStringLiteral("3-5")).Value(), DT(QDate::currentDate().year(), 3, 5).Value());
    TDateTime value;
    EXPECT_FALSE(TryStrToDate(QStringLiteral("2024-02-30"), value));
    EXPECT_FALSE(TryStrToDate(QStringLiteral("2024/03/05"), value));
    EXPECT_FALSE(TryStrToDate(QStringLiteral("2024-03-05 10:00"), value));
    EXPECT_FALSE(TryStrToDate(QStringLiteral("2024-03-"), value));
    // A year of five digits is refused rather than cut to four.
    EXPECT_FALSE(TryStrToDate(QStringLiteral("12024-03-05"), value));
    EXPECT_EQ(ConvertErrorOf([] { StrToDate(QStringLiteral("x")); }), "'x' is not a valid date");

    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.DateSeparator = u'.';
    // The order of day and month comes from the format: here 5.3 is the fifth of March, and
    // further down 3/5 names the same day.
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2024")).Value(), DT(2024, 3, 5).Value());
    fs.ShortDateFormat = QStringLiteral("m/d/yyyy");
    fs.DateSeparator = u'/';
    EXPECT_EQ(StrToDate(QStringLiteral("3/5/2024")).Value(), DT(2024, 3, 5).Value());

    // Two-digit years fall in the hundred years from fifty years back.
    const int thisYear = QDate::currentDate().year();
    const int base = thisYear - 50;
    // The two digits for the year after base. With the current year 2024, base is 1974 and past is
    // 75. The outer remainder covers a base ending in 99, which gives 0.
    const int past = (base % 100 + 1) % 100;   // just after the start of the window
    fs.ShortDateFormat = QStringLiteral("yy-mm-dd");
    fs.DateSeparator = u'-';
    // Adds to base the distance from its last two digits to past, wrapped at a hundred: 1974 + 1 =
    // 1975. For a base of 1999 it is 1999 + (0 - 99 + 100) = 2000.
    const int expectedPast = base + ((past - base % 100) + 100) % 100;
    EXPECT_EQ(StrToDate(QStringLiteral("%1-01-01").arg(past, 2, 10, QLatin1Char('0'))).Year(), expectedPast);
    EXPECT_EQ(StrToDate(QStringLiteral("%1-01-01").arg(thisYear % 100, 2, 10, QLatin1Char('0'))).Year(), thisYear);
    // Four digits are taken literally, so leading zeros keep the year out of the two-digit window.
    EXPECT_EQ(StrToDate(QStringLiteral("0024-01-01")).Year(), 24);
}

TEST(SysUtils, MonthsAndLeapYears)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 11), 30);
    // A month outside the calendar gives 0 days instead of an error.
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
    // The day is cut to the length of the target month, 31 to 29, and the time of day is kept.
    EXPECT_EQ(IncMonth(DT(2024, 1, 31, 10, 30), 1).Value(), DT(2024, 2, 29, 10, 30).Value());
    EXPECT_EQ(IncMonth(DT(2024, 3, 31), -13).Value(), DT(2023, 2, 28).Value());
    EXPECT_EQ(IncMonth(DT(2024, 12, 15), 1).Value(), DT(2025, 1, 15).Value());
    // For a negative day the time counts away from zero: day -1 at a quarter is -1.25, where plain
    // addition would give -0.75.
    EXPECT_EQ(ComposeDateTime(TDateTime(-1), TDateTime(0.25)).Value(), -1.25);
    EXPECT_EQ(ComposeDateTime(TDateTime(2), TDateTime(0.25)).Value(), 2.25);
}

// A TMPDIR naming no folder, be it missing or a file, leaves /tmp: a name made in it would lie elsewhere.
TEST(SysUtils, TheTemporaryFolderOfATmpdirNamingNoFolderIsTmp)
{
    const vhtest::TempDir dir;
    const struct {
        QString Tmpdir;
        // For an existing folder this is the canonical path, so TempFolder has to resolve symbolic
        // links in TMPDIR.
        QString Expected;
    } cases[] = {
        {dir.Path(), QFileInfo(dir.Path()).canonicalFilePath()},
        {dir.File(QStringLiteral("brak")), QStringLiteral("/tmp")},
        {dir.Write(QStringLiteral("plik"), "not a folder"), QStringLiteral("/tmp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tmpdir.toStdString());
        // Created anew in each pass of the loop, so that every case is checked under its own
        // TMPDIR.
        const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(c.Tmpdir));
        EXPECT_EQ(TempFolder(), c.Expected);
    }
}
