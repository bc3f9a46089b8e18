/*
 * Calculates with dates and converts them to and from fixed text forms, without keeping any state
 * of its own. Most routines split a TDateTime into year, month, day and time parts, work on those
 * integers and build the result again with the Encode functions, which is where impossible dates
 * are refused. The holiday test and the ISO week go through QDate instead, for its weekday and
 * day-count arithmetic. The writers share TwoDigits, FourDigits and TimeText, and the parsers cut
 * their parts by 1-based position with Piece. A parser that meets an empty text or a wrong length
 * may return 0 rather than raise, so callers have to tell that result from a real date.
 */
#include "foundation/toolbox/GlobalDates.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace Global {

namespace {

// Indexed by month - 1; the functions that read these tables check the range first.
const char16_t* const MonthNames[12] = {u"styczeń", u"luty",     u"marzec",   u"kwiecień",    u"maj",      u"czerwiec",
                                        u"lipiec",  u"sierpień", u"wrzesień", u"październik", u"listopad", u"grudzień"};
const char16_t* const RomanMonths[12] = {u"I",   u"II",   u"III", u"IV", u"V",  u"VI",
                                         u"VII", u"VIII", u"IX",  u"X",  u"XI", u"XII"};
// Sunday comes first, to fit the day numbers of DzienTygodnia.
const char16_t* const DayNames[7] = {u"niedziela", u"poniedziałek", u"wtorek", u"środa",
                                     u"czwartek",  u"piątek",       u"sobota"};
const char16_t* const DayShortNames[7] = {u"N", u"Pn", u"Wt", u"Śr", u"Cz", u"Pt", u"So"};

QString TimeText(TDateTime value)
{
    int hour, minute, second, msec;
    // Milliseconds are dropped, not rounded: 12:30:59.900 reads 12:30:59.
    value.DecodeTime(hour, minute, second, msec);
    return TwoDigits(hour) + u':' + TwoDigits(minute) + u':' + TwoDigits(second);
}

// Easter Sunday of the Gregorian calendar (the anonymous algorithm of Meeus, Jones and Butcher).
QDate EasterSunday(int year)
{
    // For 2024: a = 10, b = 20, c = 24, h = 4, l = 5 and m = 0, so n = 123, which gives month 3
    // and day 30 + 1, the 31st of March.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // n packs the date as month * 31 + day - 1, which is why the day gets its 1 back below.
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

bool IsFixedHoliday(int year, int month, int day)
{
    struct TMonthDay {
        int Month;
        int Day;
    };
    // Holidays with the same date each year; those that move with Easter are tested in IsDayOff.
    static constexpr TMonthDay fixed[] = {{1, 1}, {5, 1}, {5, 3}, {8, 15}, {11, 1}, {11, 11}, {12, 25}, {12, 26}};
    for (const TMonthDay& md : fixed) {
        if (md.Month == month && md.Day == day)
            return true;
    }
    // Epiphany is a public holiday again from 2011.
    return year >= 2011 && month == 1 && day == 6;
}

TDateTime LastDayOfMonth(int year, int month)
{
    return TDateTime::EncodeDate(year, month, DaysInAMonth(year, month));
}

// The readers take the year from four fixed places: the years 1-999 are written with leading zeros.
QString FourDigits(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

// A part of a fixed-position text, positions from 1.
QString Piece(const QString& text, int position, int length) { return text.mid(position - 1, length); }

} // namespace

int GetDatePart(QChar letter, TDateTime value)
{
    int year, month, day, hour, minute, second, msec;
    value.DecodeDate(year, month, day);
    value.DecodeTime(hour, minute, second, msec);
    switch (letter.toUpper().unicode()) {
    case u'D':
        return day;
    case u'G':
    case u'H':
        return hour;
    case u'I':
        return msec;
    case u'M':
        return month;
    case u'N':
        return minute;
    case u'R':
    case u'Y':
        return year;
    case u'S':
        return second;
    default:
        return 0;
    }
}

TDateTime SetDatePart(int partValue, QChar letter, TDateTime value)
{
    int year, month, day, hour, minute, second, msec;
    value.DecodeDate(year, month, day);
    value.DecodeTime(hour, minute, second, msec);
    switch (letter.toUpper().unicode()) {
    case u'D':
        day = partValue;
        break;
    case u'G':
    case u'H':
        hour = partValue;
        break;
    case u'I':
        msec = partValue;
        break;
    case u'M':
        month = partValue;
        break;
    case u'N':
        minute = partValue;
        break;
    case u'R':
    case u'Y':
        year = partValue;
        break;
    case u'S':
        second = partValue;
        break;
    case u'O':
        // The day count comes from the month and year of the given value, and its time of day is
        // kept.
        day = DaysInAMonth(year, month);
        break;
    default:
        return value;
    }
    // The parts are checked together only after the change. Month 2 set on 31 January 2023 gives
    // 28 February 2023 without a time; hour 24 set on 10 March also fails and gives 31 March.
    TDateTime date, time;
    if (TDateTime::TryEncodeDate(year, month, day, date) && TDateTime::TryEncodeTime(hour, minute, second, msec, time))
        return ComposeDateTime(date, time);
    return LastDayOfMonth(year, month);
}

int DaysInMonthOf(TDateTime date) { return DaysInAMonth(date.Year(), date.Month()); }

bool LeapYear(int year) { return IsLeapYear(year); }

int WeekOfYearISO(TDateTime date)
{
    const QDate d = date.ToQDate();
    // An ISO week belongs to the year that holds its Thursday. For Friday 1 January 2021 that is
    // 31 December 2020, 365 days after 1 January 2020, and 365 / 7 + 1 gives week 53.
    const QDate thursday = d.addDays(4 - d.dayOfWeek());
    return int(QDate(thursday.year(), 1, 1).daysTo(thursday) / 7 + 1);
}

void PrevYearMonth(int& year, int& month)
{
    // Expects a month from 1 to 12; only January changes the year.
    if (month == 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
}

void NextYearMonth(int& year, int& month)
{
    if (month == 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

void DecMonths(int count, int& year, int& month)
{
    // Stepping month by month carries the year along: 14 months back from March 2024 is January
    // 2023. A count of 0 or less changes nothing.
    for (int i = 0; i < count; ++i)
        PrevYearMonth(year, month);
}

void IncMonths(int count, int& year, int& month)
{
    for (int i = 0; i < count; ++i)
        NextYearMonth(year, month);
}

void ClampDayToMonth(int year, int month, int& day)
{
    // For April a day of 31 becomes 30; a 0 passes through the minimum and is raised afterwards.
    day = std::min(day, DaysInAMonth(year, month));
    if (day == 0)
        day = 1;
}

TDateTime QuarterStart(TDateTime date)
{
    // Integer division finds the quarter: for August (8 - 1) / 3 is 2, so the first month is 2 * 3
    // + 1 = 7.
    return TDateTime::EncodeDate(date.Year(), (date.Month() - 1) / 3 * 3 + 1, 1);
}

TDateTime QuarterEnd(TDateTime date) { return LastDayOfMonth(date.Year(), (date.Month() - 1) / 3 * 3 + 3); }

// The time of day is dropped before the move. One quarter after 30 November is the last day of
// February.
TDateTime IncQuarters(TDateTime date, int count) { return IncMonth(date.DatePart(), 3 * count); }

TDateTime EncodeTimeNormalized(int hour, int minute, int second, int msec)
{
    // A carry is not passed on a second time: 1:70:75 becomes 2:11:15, but 1:59:60 gives minute 60
    // and raises.
    return TDateTime::EncodeTime(hour + minute / 60, minute % 60 + second / 60, second % 60 + msec / 1000, msec % 1000);
}

bool IsDayOff(TDateTime date, bool sundays)
{
    const QDate d = date.ToQDate();
    if (sundays && d.dayOfWeek() == Qt::Sunday)
        return true;
    if (IsFixedHoliday(d.year(), d.month(), d.day()))
        return true;
    // Easter is taken for the date's own year. In 2024 it is 31 March, so 1 April and 30 May are
    // days off; Easter Sunday itself counts only when Sundays are asked for.
    const QDate easter = EasterSunday(d.year());
    // Easter Monday and Corpus Christi.
    return d == easter.addDays(1) || d == easter.addDays(60);
}

QString TwoDigits(int64_t value)
{
    QString text = QString::number(value);
    // The test is on the length of the text, so 7 becomes "07", while -5 and 123 stay as they are.
    if (text.size() == 1)
        text.prepend(u'0');
    return text;
}

QString DateToSQL(TDateTime date, const QString& options)
{
    // Only a value of exactly 0 becomes null, and only with the option; otherwise 0 is written out
    // as a date.
    if (date.Value() == 0 && options.contains(QStringLiteral("-n")))
        return QStringLiteral("null");
    return u'\'' + DateToStrMDY(date) + u'\'';
}

QString DateTimeToSQL(TDateTime value)
{
    // The date part has a fixed form, but the time follows LongTimeFormat, so changing that
    // setting changes the SQL text. There is no special case for 0.
    return u'\'' + DateToStrMDY(value) + u' ' + FormatDateTime(FormatSettings().LongTimeFormat, value) + u'\'';
}

QString DateToStrMDY(TDateTime date) { return FormatDateTime(QStringLiteral("mm-dd-yyyy"), date); }

QString DateToStrISO(TDateTime date)
{
    return date.Value() <= 0 ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), date);
}

QString DateToStrDMY(TDateTime date)
{
    if (date.Value() == 0)
        return QString();
    return TwoDigits(date.Day()) + u'-' + TwoDigits(date.Month()) + u'-' + FourDigits(date.Year());
}

QString DateToStrYMD(TDateTime date)
{
    if (date.Value() == 0)
        return QString();
    return FourDigits(date.Year()) + u'-' + TwoDigits(date.Month()) + u'-' + TwoDigits(date.Day());
}

QString DateTimeToStrDMY(TDateTime value)
{
    // The whole value is tested, so noon on day 0 (0.5) is still written out.
    if (value.Value() == 0)
        return QString();
    return DateToStrDMY(value) + u' ' + TimeText(value);
}

QString DateTimeToStrYMD(const QString& separator, TDateTime value)
{
    if (value.Value() == 0)
        return QString();
    return DateToStrYMD(value) + separator + TimeText(value);
}

QString DateTimeToStrSep(QChar separator, int yearDigits, bool withSeconds, TDateTime value)
{
    if (value.Value() == 0)
        return QString();
    int year, month, day, hour, minute, second, msec;
    value.DecodeDate(year, month, day);
    value.DecodeTime(hour, minute, second, msec);
    // A null character would otherwise end up inside the text as a real character.
    const QString sep = separator.isNull() ? QString() : QString(separator);
    QString text = FourDigits(year);
    // With 2 digits 2024 becomes "24"; 0 or less leaves the year out.
    if (yearDigits != 4)
        text = yearDigits > 0 ? text.right(yearDigits) : QString();
    text += sep + TwoDigits(month) + sep + TwoDigits(day);
    // Hour and minute are written together, so 14:00 on 5 March 2024 with "-" gives
    // "2024-03-05-14-00", while midnight leaves the date alone.
    if (hour != 0 || minute != 0)
        text += sep + TwoDigits(hour) + sep + TwoDigits(minute);
    if (withSeconds && second != 0)
        text += sep + TwoDigits(second);
    return text;
}

QString IloscCzasToStr(TDateTime span, bool withSeconds, bool withMilliseconds)
{
    // Counted from the whole span in milliseconds, so that a span just short of a full day does not lose
    // the day to rounding and a negative span reads as the same length with a minus.
    const double days = span.Value();
    const int64_t total = std::llround(std::fabs(days) * double(TDateTime::MsPerDay));
    // A negative span that rounds to 0 milliseconds gets no minus.
    QString text = days < 0 && total != 0 ? QStringLiteral("-") : QString();
    // Hours are not wrapped at 24: 1.5 days are 129600000 ms and read "36:00"; -0.0625 of a day
    // reads "-1:30".
    text += QString::number(total / 3600000) + u':' + TwoDigits(int(total / 60000 % 60));
    if (withSeconds) {
        text += u':' + TwoDigits(int(total / 1000 % 60));
        if (withMilliseconds)
            text += u':' + QStringLiteral("%1").arg(int(total % 1000), 3, 10, QLatin1Char('0'));
    }
    return text;
}

QString MonthNameText(int month, const QString& options)
{
    // A month outside 1 to 12 gets a substitute text, and the options below apply to it as well.
    QString name = month >= 1 && month <= 12 ? QString::fromUtf16(MonthNames[month - 1])
                                             : QStringLiteral("dodatkowa lista");
    if (options.contains(u'u', Qt::CaseInsensitive))
        name = name.toUpper();
    if (options.contains(u'p', Qt::CaseInsensitive) && !name.isEmpty())
        name[0] = name[0].toUpper();
    // The cut comes last, after the change of case: "p3" turns the first month into "Sty".
    if (options.contains(u'3'))
        name.truncate(3);
    return name;
}

QString Miesiac(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(MonthNames[month - 1]) : QStringLiteral("błąd");
}

QString GetRomanMonthName(int month)
{
    // Unlike Miesiac, a month out of range gives an empty text here, not an error word.
    return month >= 1 && month <= 12 ? QString::fromUtf16(RomanMonths[month - 1]) : QString();
}

QString DzienTygodnia(int day)
{
    // QDate::dayOfWeek counts from Monday as 1 to Sunday as 7, so its result does not fit here
    // unconverted.
    return day >= 1 && day <= 7 ? QString::fromUtf16(DayNames[day - 1]) : QStringLiteral("błąd");
}

QString DzienTygodniaSkrot(int day)
{
    return day >= 1 && day <= 7 ? QString::fromUtf16(DayShortNames[day - 1]) : QStringLiteral("błąd");
}

QString SlowoDni(int count, bool withNumber)
{
    // In Polish every count other than 1 takes "dni", including 0 and 21.
    const QString word = count == 1 ? QStringLiteral("dzień") : QStringLiteral("dni");
    return withNumber ? QString::number(count) + u' ' + word : word;
}

bool IsDateText(const QString& text)
{
    TDateTime value;
    // Accepts what TryStrToDate accepts, which need not match the fixed forms of the parsers
    // below.
    return TryStrToDate(text, value);
}

TDateTime StrToDateDMY(const QString& text, bool withSeparators)
{
    // The separators only take up room: in a text of 10 characters the parts start at 1, 4 and 7,
    // and what stands between them is not checked.
    if (text.size() != (withSeparators ? 10 : 8))
        return TDateTime();
    const int day = StrToInt(Piece(text, 1, 2));
    const int month = StrToInt(withSeparators ? Piece(text, 4, 2) : Piece(text, 3, 2));
    const int year = StrToInt(withSeparators ? Piece(text, 7, 4) : Piece(text, 5, 4));
    return TDateTime::EncodeDate(year, month, day);
}

TDateTime StrToDateTimeDMY(const QString& text, bool withSeparators)
{
    const QString t = Trim(text);
    if (t.isEmpty())
        return TDateTime();
    struct TPositions {
        int Day, Month, Year, Hour, Minute, Second;
    };
    // Without separators only the date is packed; the time keeps its own. In "05032024 14:30:15"
    // the hour starts at 10, the minute at 13 and the second at 16.
    const TPositions p = withSeparators ? TPositions{1, 4, 7, 12, 15, 18} : TPositions{1, 3, 5, 10, 13, 16};
    // A piece beyond the end of the text is empty and becomes 0, so a date alone gives midnight. A
    // day, month or year of 0 is no valid date and makes EncodeDate raise.
    const int day = StrToIntDef(Piece(t, p.Day, 2), 0);
    const int month = StrToIntDef(Piece(t, p.Month, 2), 0);
    const int year = StrToIntDef(Piece(t, p.Year, 4), 0);
    const int hour = StrToIntDef(Piece(t, p.Hour, 2), 0);
    const int minute = StrToIntDef(Piece(t, p.Minute, 2), 0);
    const int second = StrToIntDef(Piece(t, p.Second, 2), 0);
    return ComposeDateTime(TDateTime::EncodeDate(year, month, day), TDateTime::EncodeTime(hour, minute, second, 0));
}

TDateTime StrToDateYMD(const QString& text, bool withSeparators, int yearDigits)
{
    // Two digits each for month and day, plus two separators if used: a four-digit year needs 10
    // or 8 characters. The year is passed on as read, with no century added.
    if (text.size() != yearDigits + (withSeparators ? 6 : 4))
        return TDateTime();
    const int year = StrToInt(text.left(yearDigits));
    const int month = StrToInt(Piece(text, yearDigits + (withSeparators ? 2 : 1), 2));
    const int day = StrToInt(Piece(text, yearDigits + (withSeparators ? 5 : 3), 2));
    return TDateTime::EncodeDate(year, month, day);
}

TDateTime AnsiStrToDateYMD(const QByteArray& text, bool withSeparators, int yearDigits)
{
    // Decoding comes first, so the length is checked in characters of the decoded text.
    return StrToDateYMD(CodePage::Decode(text, CodePage::Ansi), withSeparators, yearDigits);
}

TDateTime StrToDateTimeYMD(const QString& text, bool withSeparators, int yearDigits)
{
    if (text.isEmpty())
        return TDateTime();
    const int dateLength = yearDigits + (withSeparators ? 6 : 4);
    const TDateTime date = StrToDateYMD(text.left(dateLength), withSeparators, yearDigits);
    // A text that ends with the date gives midnight, and one too short gives the 0 from
    // StrToDateYMD. One character more is enough to require a readable hour and minute.
    if (text.size() <= dateLength)
        return date;
    // With a four-digit year, hour and minute start at 12 and 15 in "2024-03-05 14:30" and at 9
    // and 11 in "202403051430". Anything after the minute is ignored.
    const int hour = StrToInt(Piece(text, yearDigits + (withSeparators ? 8 : 5), 2));
    const int minute = StrToInt(Piece(text, yearDigits + (withSeparators ? 11 : 7), 2));
    return ComposeDateTime(date, TDateTime::EncodeTime(hour, minute, 0, 0));
}

} // namespace Global
