#pragma once

#include "platform/rtl/Currency.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Reading and writing the texts of the time edits, for the edits and for whatever keeps a time as such a
// text. Every reader splits a typed text the same way; where they read it differently (the rules below),
// each passes its own rule.
namespace CzasTekst {

constexpr int64_t OstatniaGodzinaZegara = 23;
constexpr int64_t OstatniaMinuta = 59;

// Where a text without any separator gets its colons.
enum TDzielenieCyfr : uint8_t {
    // Nowhere: the text is whole hours.
    dcBrak,
    // The last two characters are the minutes (5 is 0:05, 12345 is 123:45).
    dcMinutyOdKonca,
    // Three or four characters of a clock: the last two are the minutes ("730" is 7:30), except that three
    // which also make a valid time hh:m0 are read so ("123" is 12:30, "235" is 23:50).
    dcZegar,
    // A clock with seconds: three or four characters end with the minutes ("123" is 1:23), five or more with
    // the minutes and the seconds ("12345" is 1:23:45).
    dcZegarSekundy,
};

// TCzasEdit reads a decimal fraction of the hour and prefers hh:m0 for three digits; TvhCzasEdit reads every
// separator as a colon, drops the sign of a time of day and may have seconds.
struct TRegulyCzytania {
    // The first "," (or else the first ".") begins a decimal fraction of the hour ("7,5" is 7:30); without it
    // every "," and "." is a colon.
    bool UlamekGodziny = false;
    // Every "-" is dropped, as a time of day has no sign; without it a leading "-" makes the time negative.
    bool BezZnaku = false;
    TDzielenieCyfr Dzielenie = dcBrak;
};

// The hour-count edit with standard entry: a decimal fraction of the hour, a sign, whole hours without a colon.
inline constexpr TRegulyCzytania RegulyIlosciGodzin{.UlamekGodziny = true};

// A time text split at its colons: hours, minutes and seconds as typed.
struct TCzesciCzasu {
    bool Ujemny = false;
    // The minutes are a decimal fraction of the hour.
    bool UlamekGodziny = false;
    QStringList Czesci;
};

TCzesciCzasu PodzielCzas(QString text, const TRegulyCzytania& reguly);

// The number a part of a time text holds: decimal digits only, surrounding blanks ignored; none otherwise.
std::optional<int64_t> Liczba(const QString& czesc);

// A time read from a text.
struct TCzas {
    bool Ujemny = false;
    int64_t Godziny = 0;
    int64_t Minuty = 0;
    int64_t Sekundy = 0;
};

// Hours and minutes on both sides of the colon; none when a part cannot be read. A blank before the colon
// is 0 hours, nothing after it 0 minutes, a lone digit after it tens of minutes.
std::optional<TCzas> CzytajGodzinyMinuty(const TCzesciCzasu& czesci);
// Hours and minutes of a text read by the rules, minutes above 59 made 59; none when it cannot be read.
std::optional<TCzas> CzytajCzas(const QString& text, const TRegulyCzytania& reguly);

// Decimal hours of a time to four places (1:30 is 1.5); none when the hours do not fit an amount.
std::optional<Currency> GodzinyDziesietne(const TCzas& czas);
// The time of decimal hours, minutes rounded half to even and at most 59.
TCzas CzasZGodzin(Currency godziny);

// Brings a time into a 24-hour clock: hours above 23 become 23, minutes and seconds above 59 become 59.
void NaZegar(TCzas& czas);
// "hh:mm", or "hh:mm:ss" with the seconds, "-" in front of a negative time.
QString Tekst(const TCzas& czas, bool sekundy = false);

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);
// x to n decimals, with a last kept digit of 0 or 5 nudged up so that halves do not round down.
Currency RoundToDigits(double x, int n);

} // namespace CzasTekst
