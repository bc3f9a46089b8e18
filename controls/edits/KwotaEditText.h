#pragma once

#include "platform/rtl/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// What the typed edits share in reading an amount from their text, once the thousand separators and the
// currency text are gone.
namespace KwotaEditText {

// A number that no amount can hold: read as a number, yet not as currency.
bool BeyondAmounts(const QString& plain);
// The text exactly as an amount. False when it is none; failure then says "Przekroczono zakres" for a number
// beyond the amounts and stays empty for a text that is no number.
bool ReadAmount(const QString& plain, Currency& amount, QString& failure);
// The text as a whole number of 64 bits (decimal, or hexadecimal after "$" or "0x" within 32 bits). False when
// it is none; failure then says "Przekroczono zakres" for decimal digits beyond 64 bits.
bool ReadWhole(const QString& plain, int64_t& value, QString& failure);
// The whole number lies within 32 bits.
inline bool Fits32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }
// The whole number as the variant the typed edits give: an integer within 32 bits, a long one beyond.
QVariant WholeVariant(int64_t value);
// The amount rounded to a whole number, halves away from zero.
int64_t WholeOf(Currency amount);
// The amount rounded to a whole number, halves to the even one.
int64_t WholeOfHalvesToEven(Currency amount);

} // namespace KwotaEditText
