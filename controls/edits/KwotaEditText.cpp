/*
 * Reads text into exact amounts or whole numbers of 64 bits, and rounds amounts on their raw
 * integers so that no digit is lost to floating point. The readers set failure only for a number
 * out of range and leave it untouched otherwise. Callers therefore pass it in empty.
 */
#include "controls/edits/KwotaEditText.h"

#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>

#include <cstdint>

namespace KwotaEditText {

bool BeyondAmounts(const QString& plain)
{
    Currency amount;
    long double number = 0;
    return !TryStrToCurr(plain, amount) && TryStrToFloat(plain, number);
}

bool ReadAmount(const QString& plain, Currency& amount, QString& failure)
{
    if (TryStrToCurr(plain, amount))
        return true;
    if (BeyondAmounts(plain))
        failure = QStringLiteral("Przekroczono zakres");
    return false;
}

bool ReadWhole(const QString& plain, int64_t& value, QString& failure)
{
    int32_t small = 0;
    if (TryStrToInt(plain, small)) {
        value = small;
        return true;
    }
    static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?[0-9]+$"));
    if (!digits.match(plain).hasMatch())
        return false;
    bool ok = false;
    value = plain.trimmed().toLongLong(&ok);
    if (!ok)
        failure = QStringLiteral("Przekroczono zakres");
    return ok;
}

QVariant WholeVariant(int64_t value)
{
    if (Fits32(value))
        return int32_t(value);
    return qlonglong(value);
}

int64_t WholeOf(Currency amount)
{
    const int64_t rest = amount.Raw() % Currency::Scale;
    return amount.Trunc() + (2 * rest >= Currency::Scale ? 1 : 2 * rest <= -Currency::Scale ? -1 : 0);
}

int64_t WholeOfHalvesToEven(Currency amount)
{
    const int64_t whole = amount.Trunc();
    // The rest is doubled to compare it with a half in whole units, and it keeps the sign of the
    // amount. So -3,5 has whole -3 and away -1 and gives -4, while 2,5 gives 2.
    const int64_t twiceRest = 2 * (amount.Raw() % Currency::Scale);
    const int64_t away = twiceRest < 0 ? -1 : 1;
    const int64_t twiceAbs = twiceRest * away;
    if (twiceAbs > Currency::Scale || (twiceAbs == Currency::Scale && whole % 2 != 0))
        return whole + away;
    return whole;
}

} // namespace KwotaEditText
