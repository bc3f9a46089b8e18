#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// Ids are int64_t, which is `long` here: QVariant::fromValue of one holds a QMetaType::Long, not a LongLong.
TEST(Variants, IntegersOfEveryWidthConvertToInt64Exactly)
{
    constexpr int64_t beyondDouble = 9007199254740993;   // 2^53 + 1: no double holds it
    constexpr int64_t maxInt64 = std::numeric_limits<int64_t>::max();
    struct TCase {
        QVariant Value;
        int64_t Expected;
    };
    const TCase cases[] = {
        {QVariant::fromValue(beyondDouble), beyondDouble},
        {QVariant::fromValue(-beyondDouble), -beyondDouble},
        {QVariant::fromValue(maxInt64), maxInt64},
        {QVariant::fromValue(uint64_t(beyondDouble)), beyondDouble},
        {QVariant(qlonglong(std::numeric_limits<int64_t>::min())), std::numeric_limits<int64_t>::min()},
        {QVariant(qulonglong(maxInt64)), maxInt64},
        {QVariant(4000000000u), 4000000000},
        {QVariant(-7), -7},
        {QVariant(QStringLiteral(" 9007199254740993 ")), beyondDouble},
        // Money becomes its nearest whole number, halves to the even one, to the last digit of its range.
        {QVariant::fromValue(Currency::FromDecimalText(QStringLiteral("123456789012345.4999"))), 123456789012345},
        {QVariant::fromValue(Currency::FromDecimalText(QStringLiteral("-900000000000001.4999"))), -900000000000001},
        {QVariant::fromValue(Currency::FromDecimalText(QStringLiteral("900000000000002.5"))), 900000000000002},
        {QVariant::fromValue(Currency::FromDecimalText(QStringLiteral("-3.5"))), -4},
        {QVariant::fromValue(Currency::FromRaw(maxInt64)), 922337203685478},
    };
    ASSERT_EQ(cases[0].Value.typeId(), QMetaType::Long);
    for (const TCase& c : cases)
        EXPECT_EQ(VarToInt64(c.Value), c.Expected) << c.Value.typeName() << " " << c.Value.toString().toStdString();

    // An unsigned value beyond the signed range has no Int64 to become.
    for (const QVariant& beyond : {QVariant::fromValue(uint64_t(maxInt64) + 1), QVariant(std::numeric_limits<qulonglong>::max())}) {
        try {
            (void)VarToInt64(beyond);
            FAIL() << beyond.typeName();
        } catch (const EVariantError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Overflow while converting variant of type (%1) into type (Int64)")
                                       .arg(QLatin1String(beyond.typeName())));
        }
    }

    // Money holds whole numbers up to 922337203685477 and refuses larger ones instead of wrapping them.
    EXPECT_EQ(VarToCurrency(QVariant::fromValue(int64_t(922337203685477))), Currency(int64_t(922337203685477)));
    EXPECT_EQ(VarToCurrency(QVariant::fromValue(int64_t(-12))), Currency(-12));
    EXPECT_THROW((void)VarToCurrency(QVariant(qlonglong(922337203685478))), EOverflow);
    EXPECT_THROW((void)VarToCurrency(QVariant::fromValue(-beyondDouble)), EOverflow);
}
