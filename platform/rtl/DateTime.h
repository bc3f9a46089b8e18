#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

// A point in time as days since 1899-12-30 with the time of day as the fraction.
// Before the epoch the whole part counts back while the fraction still counts forward from
// midnight: -1.25 is 1899-12-29 06:00.
class TDateTime {
public:
    static constexpr int64_t MsPerDay = 86400000;
    // The days of 0001-01-01 and of 9999-12-31, the first and the last date a TDateTime is converted from or to.
    static constexpr double MinDate = -693593;
    static constexpr double MaxDate = 2958465;

    constexpr TDateTime() = default;
    constexpr TDateTime(double value) : FValue(value) {}
    constexpr operator double() const { return FValue; }
    constexpr double Value() const { return FValue; }

    static TDateTime Now();
    static TDateTime Today();
    // Raise EConvertError for a date or time that does not exist.
    static TDateTime EncodeDate(int year, int month, int day);
    static TDateTime EncodeTime(int hour, int minute, int second, int msec);
    static bool TryEncodeDate(int year, int month, int day, TDateTime& out);
    static bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
    static TDateTime FromQDate(const QDate& date);
    static TDateTime FromQTime(const QTime& time);
    static TDateTime FromQDateTime(const QDateTime& dateTime);

    // A moment of a date from MinDate to MaxDate; not a number and the infinities are none. The conversions
    // below raise EConvertError for any other value.
    bool InRange() const { return FValue > MinDate - 1 && FValue < MaxDate + 1; }
    // Whole days and the time of day, each as a TDateTime.
    TDateTime DatePart() const;
    TDateTime TimePart() const;
    QDate ToQDate() const;
    QTime ToQTime() const;
    QDateTime ToQDateTime() const;
    void DecodeDate(int& year, int& month, int& day) const;
    void DecodeTime(int& hour, int& minute, int& second, int& msec) const;
    int Year() const;
    int Month() const;
    int Day() const;
    // 1 for Sunday to 7 for Saturday, as the runtime numbered them.
    int DayOfWeek() const;

    // -1, 0 or 1 as A comes before, at or after B, to the millisecond: by the day, then by the time of day.
    // The raw numbers do not order moments before the epoch (-1.25, 06:00, comes before -1.5, 12:00). A value
    // beyond the years 1 to 9999 orders beyond them; not a number equals everything.
    static int Compare(TDateTime A, TDateTime B);
    // The day of ADate at the time of day of ATime.
    static TDateTime Combine(TDateTime ADate, TDateTime ATime);

private:
    // Milliseconds since the epoch on a straight time line, rounded to the millisecond; EConvertError out of range.
    int64_t LinearMs() const;
    static TDateTime FromLinearMs(int64_t ms);

    double FValue = 0.0;
};
