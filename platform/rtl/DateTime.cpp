#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exception.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);

// A value as a point of a straight line of days: before the epoch the fraction is added to the whole
// (negative) day instead of taken from it. Exact: the whole day and the fraction are both multiples of the
// value's own last digit, and so is their sum.
double OnTheLine(double value)
{
    if (!(value < 0) || std::isinf(value))
        return value;
    const double whole = std::trunc(value);
    return whole + (whole - value);
}

} // namespace

int64_t TDateTime::LinearMs() const
{
    // Checked before the conversions: a day count beyond 64 bits, or none at all, has no integer.
    if (!InRange())
        throw EConvertError(QStringLiteral("Invalid date-time value: %1").arg(FValue, 0, 'g', 17));
    const double whole = std::trunc(FValue);
    const double frac = std::fabs(FValue - whole);
    const int64_t fracMs = int64_t(std::llround(frac * double(MsPerDay)));
    return int64_t(whole) * MsPerDay + fracMs;
}

TDateTime TDateTime::FromLinearMs(int64_t ms)
{
    int64_t days = ms / MsPerDay;
    int64_t rest = ms % MsPerDay;
    if (rest < 0) {
        days -= 1;
        rest += MsPerDay;
    }
    const double fraction = double(rest) / double(MsPerDay);
    return days >= 0 ? TDateTime(double(days) + fraction) : TDateTime(double(days) - fraction);
}

TDateTime TDateTime::Now() { return FromQDateTime(QDateTime::currentDateTime()); }

TDateTime TDateTime::Today() { return FromQDate(QDate::currentDate()); }

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    out = FromQDate(QDate(year, month, day));
    return true;
}

bool TDateTime::TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    out = TDateTime(double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(MsPerDay));
    return true;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError(QStringLiteral("Invalid argument to date encode: %1-%2-%3").arg(year).arg(month).arg(day));
    return d;
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime t;
    if (!TryEncodeTime(hour, minute, second, msec, t))
        throw EConvertError(
            QStringLiteral("Invalid argument to time encode: %1:%2:%3.%4").arg(hour).arg(minute).arg(second).arg(msec));
    return t;
}

TDateTime TDateTime::FromQDate(const QDate& date) { return TDateTime(double(kEpoch.daysTo(date))); }

TDateTime TDateTime::FromQTime(const QTime& time)
{
    return TDateTime(double(time.msecsSinceStartOfDay()) / double(MsPerDay));
}

TDateTime TDateTime::FromQDateTime(const QDateTime& dateTime)
{
    return FromLinearMs(kEpoch.daysTo(dateTime.date()) * MsPerDay + dateTime.time().msecsSinceStartOfDay());
}

TDateTime TDateTime::DatePart() const { return TDateTime(std::trunc(FValue)); }

TDateTime TDateTime::TimePart() const
{
    const int64_t ms = LinearMs();
    int64_t rest = ms % MsPerDay;
    if (rest < 0)
        rest += MsPerDay;
    return TDateTime(double(rest) / double(MsPerDay));
}

QDate TDateTime::ToQDate() const
{
    int64_t ms = LinearMs();
    int64_t days = ms / MsPerDay;
    if (ms % MsPerDay < 0)
        days -= 1;
    return kEpoch.addDays(days);
}

QTime TDateTime::ToQTime() const
{
    int64_t rest = LinearMs() % MsPerDay;
    if (rest < 0)
        rest += MsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest));
}

QDateTime TDateTime::ToQDateTime() const { return QDateTime(ToQDate(), ToQTime()); }

void TDateTime::DecodeDate(int& year, int& month, int& day) const { ToQDate().getDate(&year, &month, &day); }

void TDateTime::DecodeTime(int& hour, int& minute, int& second, int& msec) const
{
    const QTime t = ToQTime();
    hour = t.hour();
    minute = t.minute();
    second = t.second();
    msec = t.msec();
}

int TDateTime::Year() const { return ToQDate().year(); }

int TDateTime::Month() const { return ToQDate().month(); }

int TDateTime::Day() const { return ToQDate().day(); }

int TDateTime::DayOfWeek() const { return ToQDate().dayOfWeek() % 7 + 1; }

int TDateTime::Compare(TDateTime A, TDateTime B)
{
    // From the epoch on the numbers run with the time line, so two moments more than a millisecond apart
    // order as they are: the sort of a date column need not round every value it compares.
    constexpr double kMoreThanAMillisecond = 2.0 / double(MsPerDay);
    if (A.FValue >= 0 && B.FValue >= 0) {
        if (B.FValue - A.FValue > kMoreThanAMillisecond)
            return -1;
        if (A.FValue - B.FValue > kMoreThanAMillisecond)
            return 1;
        if (A.FValue == B.FValue)
            return 0;
    }
    if (A.InRange() && B.InRange()) {
        const int64_t a = A.LinearMs();
        const int64_t b = B.LinearMs();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const double a = OnTheLine(A.FValue);
    const double b = OnTheLine(B.FValue);
    return a < b ? -1 : (b < a ? 1 : 0);
}

TDateTime TDateTime::Combine(TDateTime ADate, TDateTime ATime)
{
    return FromLinearMs(ADate.DatePart().LinearMs() + ATime.TimePart().LinearMs());
}
