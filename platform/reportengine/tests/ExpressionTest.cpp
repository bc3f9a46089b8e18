/*
 * Checks report expressions from their text to their result. A test parses an expression into a
 * tree, evaluates it against a fixed context that answers for fields, variables, page counters and
 * aggregates, and compares the display text, the typed value or the error with a table row. Calls
 * to functions outside the language go through a resolver that is shared by the whole process, so
 * the fixture installs it before each test and clears it afterwards. Expected texts are Polish,
 * with a decimal comma and Polish error messages.
 */
#include "platform/data/Variants.h"
#include "platform/reportengine/RbEngine.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbExpression.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>
#include <QHash>
#include <gtest/gtest.h>
#include <cstdint>
#include <limits>

namespace {

// Supplies the same data to each evaluation. Both lookups upper-case the requested name, which
// makes names case-insensitive, so a key added to either hash must itself be in upper case or it
// is never found.
class TTestContext : public RbExpr::TContext {
public:
    // KWOTA is raw 1005000, counted in ten-thousandths, so it stands for 100.50. PUSTE has the
    // type int but holds no value, which lets the tests tell a null field from an unknown one.
    QHash<QString, QVariant> Fields{{QStringLiteral("KLIENT"), QStringLiteral("Zakład Łódź")},
                                    {QStringLiteral("KWOTA"), QVariant::fromValue(Currency::FromRaw(1005000))},
                                    {QStringLiteral("ILOSC"), 3},
                                    {QStringLiteral("PUSTE"), QVariant(QMetaType::fromType<int>())}};
    QHash<QString, QVariant> Variables{{QStringLiteral("OPIS"), QStringLiteral("raport")}};

    // False means the name is unknown here, and value is then left untouched. An unqualified name
    // arrives with an empty dataSet and is accepted; a qualified one must name Dane in any case.
    // Inny.KLIENT therefore fails although the field KLIENT exists.
    bool FieldValue(const QString& dataSet, const QString& field, QVariant& value) override
    {
        if (!dataSet.isEmpty() && dataSet.compare(u"Dane", Qt::CaseInsensitive) != 0)
            return false;
        const auto found = Fields.constFind(field.toUpper());
        if (found == Fields.constEnd())
            return false;
        value = *found;
        return true;
    }
    bool VariableValue(const QString& name, QVariant& value) override
    {
        const auto found = Variables.constFind(name.toUpper());
        if (found == Variables.constEnd())
            return false;
        value = *found;
        return true;
    }
    // The four counters have four different values, so an expression that reads the wrong one
    // shows it in its text, as in "2/5" and "7:9".
    int PageNo() override { return 2; }
    int PageCount() override { return 5; }
    int RecNo() override { return 7; }
    int RecordCount() override { return 9; }
    // The node is ignored, so Sum(KWOTA) and Count() both give 42.5 and their sum is 85. The tests
    // need no rows to aggregate.
    QVariant AggregateValue(const RbExpr::TNode*) override { return 42.5; }
};

// Parses and evaluates in one step with a fresh context, so no state passes between calls. Errors
// from either stage leave as exceptions, which the error tests rely on.
QString Show(const QString& expression)
{
    TTestContext context;
    return RbExpr::DisplayText(RbExpr::TExpression(expression).Evaluate(context));
}

// A program function table as the program's resolver offers it.
bool Wielkie(const QVariantList& args, QVariant& result, QString&)
{
    // value(0) yields an empty variant when there are no arguments, so a call without any gives
    // "!" instead of reading past the list.
    result = args.value(0).toString().toUpper() + QStringLiteral("!");
    return true;
}

// Ids are int64_t, a `long` here: its variant is a QMetaType::Long, not a LongLong.
bool Identyfikator(const QVariantList&, QVariant& result, QString&)
{
    // This is 2^53 + 1, the first whole number a double cannot hold. A detour through floating
    // point would turn it into 9007199254740992, which the tests would notice.
    result = QVariant::fromValue(int64_t(9007199254740993));
    return true;
}

// The same id as an unsigned variant, so that a comparison with the signed one has to bridge two
// types without losing the last digit.
bool IdentyfikatorBezZnaku(const QVariantList&, QVariant& result, QString&)
{
    result = QVariant::fromValue(uint64_t(9007199254740993));
    return true;
}

// Returning false reports failure, and the text left in error ends up behind the function's name
// in the message: Błąd funkcji "Zawodzi": brak danych.
bool Zawodzi(const QVariantList&, QVariant&, QString& error)
{
    error = QStringLiteral("brak danych");
    return false;
}

// Hands out a function's address as an integer, or 0 for an unknown name. The integer carries no
// type, so the compiler cannot check the signature behind it: a function added here must take the
// same three parameters and return bool like the others.
QVariant Resolve(const char16_t* name)
{
    const QString text = QString::fromUtf16(name);
    if (text.compare(u"Wielkie", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Wielkie));
    // The whole text, parentheses included, is one name. The expression reaches it through Call,
    // whose first argument is this name; the remaining 'x' is passed on to the function and comes
    // back as "X!".
    if (text.compare(u"GetFileVersionInfoParam(fvFileVersion)", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Wielkie));
    if (text.compare(u"Identyfikator", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Identyfikator));
    if (text.compare(u"IdentyfikatorBezZnaku", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&IdentyfikatorBezZnaku));
    if (text.compare(u"Zawodzi", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Zawodzi));
    return qulonglong(0);
}

class ExpressionTest : public ::testing::Test {
protected:
    // The resolver is global, so each test gets it anew even if the one before replaced it.
    void SetUp() override { RbEngine::SetResolver(&Resolve); }
    void TearDown() override { RbEngine::SetResolver(nullptr); }
    // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole
    // test body.
    TFormatSettingsGuard FGuard;
};

TEST_F(ExpressionTest, ValuesOfTheLanguage)
{
    // Copy and Pos count characters from 1, and Pos heeds case: Copy('Kraków', 2, 3) is "rak", 'k'
    // is found at 4 and not at the capital K, and 'ąę' has length 2, not its four UTF-8 bytes,
    // which joins to "rak42". A null operand makes a sum null, shown as empty text. KWOTA * 2
    // remains an amount and so keeps two decimals.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3,5"},
        {"-ILOSC + 1", "-2"},
        {"'a' & 'b' & 1", "ab1"},
        {"'it''s'", "it's"},
        {"\"dwa\" + \"trzy\"", "dwatrzy"},
        {"KLIENT", "Zakład Łódź"},
        {"Dane.KLIENT & ' / ' & opis", "Zakład Łódź / raport"},
        {"KWOTA", "100,50"},
        {"KWOTA * 2", "201,00"},
        {"ILOSC > 2 and not (ILOSC = 4)", "True"},
        {"ILOSC <> 3 or KLIENT < 'A'", "False"},
        {"'b' >= 'a'", "True"},
        {"PUSTE = Null", "True"},
        {"PUSTE + 1", ""},
        {"Page & '/' & PageCount", "2/5"},
        {"RecNo & ':' & RecordCount", "7:9"},
        {"IIf(ILOSC > 1, 'dużo', 'mało')", "dużo"},
        {"Upper('łódź') & Lower('ŻÓŁĆ')", "ŁÓDŹżółć"},
        {"Copy('Kraków', 2, 3) & Pos('k', 'Kraków') & Length('ąę')", "rak42"},
        {"FormatFloat('#,##0.00', 1234567.891)", "1\u00a0234\u00a0567,89"},
        {"Round(2.456, 2)", "2,46"},
        {"Round(9007199254740993) & ' ' & Abs(-9007199254740993)", "9007199254740993 9007199254740993"},
        {"Sum(KWOTA) + Count()", "85"},
        {"wielkie('abc')", "ABC!"},
        {"Call('GetFileVersionInfoParam(fvFileVersion)', 'x')", "X!"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Show(QString::fromUtf8(expression)), QString::fromUtf8(expected)) << expression;
}

TEST_F(ExpressionTest, PageCountIsNoticedForTheSecondPass)
{
    // The flag is known after parsing, with no evaluation and no context. The name is matched in
    // any case, and Page alone must not set it although it begins the same way.
    EXPECT_TRUE(RbExpr::TExpression(QStringLiteral("'Strona ' & Page & ' z ' & pagecount")).UsesPageCount());
    EXPECT_FALSE(RbExpr::TExpression(QStringLiteral("Page")).UsesPageCount());
    // Each aggregate call in the tree is listed by itself, also when several stand in one
    // expression.
    EXPECT_EQ(RbExpr::TExpression(QStringLiteral("Sum(KWOTA) / Count()")).Aggregates().size(), 2u);
}

TEST_F(ExpressionTest, ErrorsNameWhatFailed)
{
    // Most rows hold a fragment, but the two FormatDateTime rows spell out the full message.
    // Positions count from 1, so "1 +", three characters long, reports the missing value at 4,
    // just past its end. Day number 3000000 lies after 9999-12-31, which is day 2958465 from
    // 1899-12-30.
    const std::pair<const char*, const char*> cases[] = {
        {"NieMaTakiej(1)", "Nieznana funkcja \"NieMaTakiej\""},
        {"Zawodzi()", "Błąd funkcji \"Zawodzi\": brak danych"},
        {"BRAK_POLA", "nieznana nazwa \"BRAK_POLA\""},
        {"Inny.KLIENT", "nieznane pole \"Inny.KLIENT\""},
        {"1 / 0", "dzielenie przez zero"},
        {"'abc", "niezamknięty tekst"},
        {"1 +", "oczekiwano wartości na pozycji 4"},
        {"(1", "oczekiwano \")\""},
        {"1 # 2", "nieznany znak \"#\""},
        {"'x' * 2", "\"x\" nie jest liczbą"},
        {"Upper()", "Upper przyjmuje 1 argument(ów)"},
        {"FormatDateTime('yyyy', 3000000)", "Wyrażenie \"FormatDateTime('yyyy', 3000000)\": FormatDateTime: 3000000 nie "
                                            "jest datą od 0001-01-01 do 9999-12-31."},
        {"FormatDateTime('yyyy', 'jutro')", "Wyrażenie \"FormatDateTime('yyyy', 'jutro')\": FormatDateTime: \"jutro\" nie "
                                            "jest datą."},
    };
    for (const auto& [expression, fragment] : cases) {
        try {
            // The result is dropped, since only the exception matters. Another exception type is
            // not caught here and ends the test at that row.
            Show(QString::fromUtf8(expression));
            ADD_FAILURE() << "no error for " << expression;
        } catch (const EReportError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(fragment))) << error.what();
        }
    }
}

QString Repeated(const char* text, int count) { return QString::fromUtf8(text).repeated(count); }

// Nesting as deep as the engine allows evaluates; one level more, or the thousands a damaged or hostile
// definition holds, is an error that names the start of the expression, never a stack overflow.
TEST_F(ExpressionTest, NestingIsBoundedAndBeyondTheBoundAnError)
{
    // Each row nests exactly 200 levels. In the last one, a parenthesis and a minus count
    // separately, so 100 repeats reach the bound. Its value alternates from the inside out: 1 + -1
    // is 0, 1 + -0 is 1, and after 100 steps, an even number, it is 1. The 200 signs and the 200
    // Nots cancel out in the same way.
    const std::pair<QString, const char*> allowed[] = {
        {Repeated("(", 200) + u'1' + Repeated(")", 200), "1"},
        {Repeated("Not ", 200) + QStringLiteral("True"), "True"},
        {Repeated("-", 200) + QStringLiteral("1"), "1"},
        {Repeated("Upper(", 200) + QStringLiteral("'a'") + Repeated(")", 200), "A"},
        {Repeated("(1 + -", 100) + u'1' + Repeated(")", 100), "1"},
    };
    for (const auto& [expression, expected] : allowed)
        EXPECT_EQ(Show(expression), QString::fromUtf8(expected)) << expression.left(20).toStdString();

    // The first row is one level too deep, which pins the bound together with the table above. The
    // last has no closing parentheses at all and must still report the depth, so the bound has to
    // be checked on the way down, before a missing ")" is noticed.
    const QString beyond[] = {
        Repeated("(", 201) + u'1' + Repeated(")", 201),
        Repeated("(", 10000) + u'1' + Repeated(")", 10000),
        Repeated("Not ", 50000) + QStringLiteral("True"),
        Repeated("-", 100000) + QStringLiteral("1"),
        Repeated("Upper(", 10000) + QStringLiteral("'a'") + Repeated(")", 10000),
        Repeated("IIf(True, ", 10000) + u'1' + Repeated(", 0)", 10000),
        Repeated("(Not -", 5000) + u'1' + Repeated(")", 5000),
        Repeated("(", 10000),
    };
    for (const QString& expression : beyond) {
        try {
            Show(expression);
            ADD_FAILURE() << "no error for " << expression.left(20).toStdString();
        } catch (const EReportError& error) {
            // Each of these expressions is longer than 100 characters, so the message quotes the
            // first 100 and an ellipsis.
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Wyrażenie \"") + expression.left(100) + QStringLiteral("…\": ")))
                << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("zbyt głęboko zagnieżdżone"))) << error.what();
        }
    }
}

// A long run of one precedence's operators is one flat list of operands: tens of thousands of terms are
// parsed, evaluated and freed without deep recursion, with the meaning of the left-to-right chain.
TEST_F(ExpressionTest, LongRunsOfOperatorsEvaluateLeftToRight)
{
    // The short rows pin grouping: 10 - 4 - 3 is 3, not 9, and 16 / 4 / 2 is 2, not 8. The
    // operators & and + share a precedence, so 'a' & 1 + 2 joins to "a1" first and gives "a12",
    // not "a3". BRAK_POLA is an unknown name that raises an error when evaluated, so its rows pass
    // only if and/or stop at the deciding operand.
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("1") + Repeated(" + 1", 49999), "50000"},
        {QStringLiteral("1") + Repeated("-1", 100000), "-99999"},
        {QStringLiteral("2") + Repeated(" * 1", 50000), "2"},
        {QStringLiteral("'x'") + Repeated(" & ''", 50000), "x"},
        {QStringLiteral("True") + Repeated(" and True", 50000), "True"},
        {QStringLiteral("False") + Repeated(" or False", 50000) + QStringLiteral(" or True"), "True"},
        {QStringLiteral("1 = 1") + Repeated(" = True", 50000), "True"},
        {QStringLiteral("10 - 4 - 3"), "3"},
        {QStringLiteral("16 / 4 / 2"), "2"},
        {QStringLiteral("'a' & 1 + 2"), "a12"},
        {QStringLiteral("1 < 2 = True"), "True"},
        {QStringLiteral("False and BRAK_POLA"), "False"},
        {QStringLiteral("True and False and BRAK_POLA"), "False"},
        {QStringLiteral("True or BRAK_POLA"), "True"},
        {QStringLiteral("False or False or True or BRAK_POLA"), "True"},
        {QStringLiteral("1 + 2 * 3 - 4 / 2 = 5 and not 1 > 2 or False"), "True"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Show(expression), QString::fromUtf8(expected)) << expression.left(40).toStdString();
}

// Whole numbers stay whole while the result (or a literal) fits in 64 bits; beyond that it is a floating value,
// as in a spreadsheet. Division is always floating and by zero an error. Whole numbers compare exactly, and
// Round past the range of a double gives the number or zero, never NaN.
TEST_F(ExpressionTest, WholeNumbersBeyondTheirRangeBecomeFloating)
{
    constexpr qlonglong max = std::numeric_limits<qlonglong>::max();
    constexpr qlonglong min = std::numeric_limits<qlonglong>::min();
    // The smallest whole number has to be computed, because 9223372036854775808 as a literal is
    // already floating, even behind a minus. Overflow is judged at each step: in 1 -
    // -9223372036854775807 - 1 the first step leaves 64 bits, and the result stays floating
    // although the exact answer would fit. 3037000499 is the largest number whose square still
    // fits. Rounding can overflow too: …5807 to tens becomes …5810, which is beyond the range.
    const std::pair<const char*, QVariant> cases[] = {
        {"9223372036854775807 + 1", 9223372036854775808.0},
        {"9223372036854775807 + 0", max},
        {"1 + 9223372036854775807", 9223372036854775808.0},
        {"-9223372036854775807 - 1", min},
        {"-9223372036854775807 - 2", -9223372036854775809.0},
        {"1 - -9223372036854775807 - 1", 9223372036854775808.0},
        {"0 - (-9223372036854775807 - 1)", 9223372036854775808.0},
        {"-(-9223372036854775807 - 1)", 9223372036854775808.0},
        {"-(-9223372036854775807)", max},
        {"(-9223372036854775807 - 1) * -1", 9223372036854775808.0},
        {"(-9223372036854775807 - 1) * 1", min},
        {"4294967296 * 4294967296", 18446744073709551616.0},
        {"3037000499 * 3037000499", qlonglong(9223372030926249001)},
        {"ILOSC * 4611686018427387904", 13835058055282163712.0},
        {"(-9223372036854775807 - 1) / -1", 9223372036854775808.0},
        {"7 / 7", 1.0},
        {"9223372036854775808", 9223372036854775808.0},
        {"9007199254740993 = 9007199254740992", false},
        {"9007199254740993 > 9007199254740992", true},
        {"Round(9223372036854775807, 400)", max},
        {"Round(9007199254740993)", qlonglong(9007199254740993)},
        {"Round(-9007199254740995, -1)", qlonglong(-9007199254741000)},
        {"Round(9007199254740994, -1)", qlonglong(9007199254740990)},
        {"Round(9223372036854775807, -1)", 9223372036854775810.0},
        {"Round(9007199254740993, -40)", qlonglong(0)},
        {"Abs(-9007199254740993)", qlonglong(9007199254740993)},
        {"Round(123.456, -400)", 0.0},
        {"Round(123.456, 1)", 123.5},
    };
    TTestContext context;
    for (const auto& [expression, expected] : cases) {
        const QVariant value = RbExpr::TExpression(QString::fromUtf8(expression)).Evaluate(context);
        // The type is part of the expectation: 7 / 7 must be the floating 1.0, and the converting
        // comparisons below would accept a whole 1 as well.
        EXPECT_EQ(value.metaType().id(), expected.metaType().id()) << expression << ": " << value.typeName();
        // Floating results are compared for exact equality, with no tolerance.
        if (expected.metaType().id() == QMetaType::Double)
            EXPECT_EQ(value.toDouble(), expected.toDouble()) << expression;
        else if (expected.metaType().id() == QMetaType::Bool)
            EXPECT_EQ(value.toBool(), expected.toBool()) << expression;
        else
            EXPECT_EQ(value.toLongLong(), expected.toLongLong()) << expression;
    }
    // Covers a literal zero, the smallest whole number as dividend, and a divisor that becomes
    // zero only when computed.
    for (const char* expression : {"1 / 0", "(-9223372036854775807 - 1) / 0", "1 / (2 - 2)"})
        EXPECT_THROW(Show(QString::fromUtf8(expression)), EReportError) << expression;
}

// Takes ten-thousandths: Amount(26750) is 2.675.
QVariant Amount(qint64 raw) { return QVariant::fromValue(Currency::FromRaw(raw)); }

// Amounts and whole numbers add, subtract, multiply, compare, negate, round and drop their sign exactly, a whole
// number joining an amount making an amount, and a decimal literal of at most four decimals counts at its written
// value beside them; an amount near 10^14 keeps its cents, which a double does not hold. A product with a
// fraction, a quotient and anything a floating value joins stay floating, and a result beyond the range of
// amounts is an error that names the expression.
TEST_F(ExpressionTest, AmountsComputeExactly)
{
    constexpr qint64 big = 1234567890123456700; // 123456789012345.67
    // DZIESIEC and DWADZIESCIA are 0.10 and 0.20. ULAMEK is a floating field, unlike a literal
    // 0.1, so it pulls an amount into floating arithmetic. MAKS is one raw unit below overflow.
    const std::pair<const char*, QVariant> fields[] = {
        {"DUZA", Amount(big)},
        {"DZIESIEC", Amount(1000)},
        {"DWADZIESCIA", Amount(2000)},
        {"KONCOWKA", Amount(26750)},
        {"MAKS", Amount(std::numeric_limits<qint64>::max())},
        {"ID", qlonglong(9007199254740993)},
        {"ULAMEK", 0.1},
    };
    TTestContext context;
    for (const auto& [name, value] : fields)
        context.Fields.insert(QString::fromLatin1(name), value);
    // Rows that leave amount arithmetic expect the same double operation on this value, so exact
    // equality can hold.
    const double duza = Currency::FromRaw(big).ToDouble();
    // In raw units, DUZA - 0.67 - -0.0001 is 1234567890123456700 - 6700 + 1 = 1234567890123450001.
    // DZIESIEC + DWADZIESCIA is 1000 + 2000 = 3000, exactly 0.3, whereas 0.1 + 0.2 has no amount
    // in it and keeps the double's rounding error. Two amounts multiplied, as in DUZA * DZIESIEC,
    // give a floating value and not an amount.
    const std::pair<const char*, QVariant> cases[] = {
        {"DUZA + 0.01", Amount(big + 100)},
        {"0.01 + DUZA", Amount(big + 100)},
        {"DUZA - 0.67 - -0.0001", Amount(1234567890123450001)},
        {"DUZA + ILOSC", Amount(big + 30000)},
        {"ILOSC - DUZA", Amount(30000 - big)},
        {"DZIESIEC + DWADZIESCIA", Amount(3000)},
        {"DZIESIEC + DWADZIESCIA = 0.3", true},
        {"DZIESIEC * 3 = 0.3", true},
        {"DUZA * 3", Amount(3 * big)},
        {"-2 * DUZA", Amount(-2 * big)},
        {"-DUZA", Amount(-big)},
        {"DUZA > DUZA - 0.0001", true},
        {"DUZA < 123456789012345.6701", true},
        {"DUZA >= 123456789012345.6701", false},
        {"DUZA = 123456789012345.67", true},
        {"DUZA + 0.3299 < 123456789012346", true},
        {"Round(KONCOWKA, 2)", Amount(26800)},
        {"Round(-KONCOWKA, 2)", Amount(-26800)},
        {"Round(DUZA, 1)", Amount(1234567890123457000)},
        {"Round(DUZA)", Amount(1234567890123460000)},
        {"Round(DUZA, -3)", Amount(1234567890120000000)},
        {"Round(DUZA, 6)", Amount(big)},
        {"Abs(-DUZA)", Amount(big)},
        {"Abs(0 - ID)", qlonglong(9007199254740993)},
        {"DUZA + ULAMEK", duza + 0.1},
        {"DUZA * 0.5", duza * 0.5},
        {"DUZA * DZIESIEC", duza * 0.1},
        {"DUZA / 2", duza / 2},
        {"0.1 + 0.2", 0.1 + 0.2},
        {"ILOSC + 0.5", 3.5},
    };
    for (const auto& [expression, expected] : cases) {
        const QVariant value = RbExpr::TExpression(QString::fromUtf8(expression)).Evaluate(context);
        // A row of the wrong type reports the type and text it got and skips the value check,
        // where a conversion could hide the difference.
        if (value.metaType() != expected.metaType())
            ADD_FAILURE() << expression << ": " << value.typeName() << " " << value.toString().toStdString();
        else if (expected.metaType() == QMetaType::fromType<Currency>())
            EXPECT_EQ(value.value<Currency>().Raw(), expected.value<Currency>().Raw()) << expression;
        else if (expected.metaType() == QMetaType::fromType<double>())
            EXPECT_EQ(value.toDouble(), expected.toDouble()) << expression;
        else
            EXPECT_EQ(value.toLongLong(), expected.toLongLong()) << expression;
    }
    // The negative side reaches one raw unit further than the positive: -MAKS - 0.0001 still fits,
    // but negating it or taking its Abs does not. Round(MAKS) fails because 922337203685477.5807
    // rounds up to …478, past the maximum. In the DUZA row the whole number is itself too large to
    // be an amount.
    for (const char* expression : {"MAKS + 0.0001", "MAKS * 2", "DUZA + 9000000000000000000", "-(-MAKS - 0.0001)",
                                   "Abs(-MAKS - 0.0001)", "Round(MAKS)"}) {
        try {
            RbExpr::TExpression(QString::fromUtf8(expression)).Evaluate(context);
            ADD_FAILURE() << "no error for " << expression;
        } catch (const EReportError& error) {
            // The whole message is compared, with the expression quoted uncut because it is short.
            EXPECT_EQ(error.Message(),
                      QStringLiteral("Wyrażenie \"%1\": wynik przekracza zakres kwot.").arg(QString::fromUtf8(expression)));
        }
    }
}

// A program function's 64-bit id keeps every digit past 2^53, whatever width its variant has.
TEST_F(ExpressionTest, ProgramFunctionIdsStayExact)
{
    // The difference from 9007199254740992 must be 1; it would be 0 if the id passed through a
    // double. The last row compares the unsigned id with the signed one.
    const std::pair<const char*, const char*> cases[] = {
        {"Identyfikator()", "9007199254740993"},
        {"Identyfikator() + 1", "9007199254740994"},
        {"Identyfikator() - 9007199254740992", "1"},
        {"-Identyfikator()", "-9007199254740993"},
        {"Identyfikator() > 9007199254740992", "True"},
        {"Identyfikator() = 9007199254740992", "False"},
        {"IdentyfikatorBezZnaku()", "9007199254740993"},
        {"IdentyfikatorBezZnaku() = Identyfikator()", "True"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Show(QString::fromUtf8(expression)), QString::fromUtf8(expected)) << expression;
}

// Numbers far outside what a text or a format holds give a text, not undefined behaviour.
TEST_F(ExpressionTest, PositionsAndFormatsOfHugeNumbers)
{
    // 10^300 still fits a double, but its square does not and becomes infinite, which the
    // FormatFloat rows use.
    const QString huge = u'1' + Repeated("0", 300) + QStringLiteral(".0");
    // Copy clamps to the text: a start far past the end gives nothing, a hugely negative start
    // counts as the beginning, and an excessive length stops at the last character. Each arg call
    // fills both %1 markers where a row has two.
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("Copy('Kraków', %1, 2)").arg(huge), ""},
        {QStringLiteral("Copy('Kraków', -%1, 2)").arg(huge), "Kr"},
        {QStringLiteral("Copy('Kraków', 2, %1)").arg(huge), "raków"},
        {QStringLiteral("FormatFloat('0.00', %1 * %1)").arg(huge), "inf"},
        {QStringLiteral("FormatFloat('#,##0.00', -%1 * %1)").arg(huge), "-inf"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Show(expression), QString::fromUtf8(expected)) << expression.toStdString();
}

TEST_F(ExpressionTest, WithoutResolverEveryProgramFunctionIsUnknown)
{
    // Undoes what SetUp installed; the next test's SetUp puts the resolver back.
    RbEngine::SetResolver(nullptr);
    EXPECT_THROW(Show(QStringLiteral("Wielkie('a')")), EReportError);
}

} // namespace

// Moments compare in time order also before 1899-12-30, where a later hour is a number further from the day.
TEST_F(ExpressionTest, MomentsBeforeTheZeroDateCompareInTimeOrder)
{
    // Show builds its own context, so the added fields need one that is kept here and passed to
    // Evaluate directly.
    TTestContext context;
    // As day numbers, 1800-01-01 is -36522, 6:00 that day is -36522.25 and 15:00 is -36522.625.
    // Comparing the plain numbers would put the afternoon before the morning and midnight after
    // both, so the rows fail unless the time of day is taken as running forward.
    context.Fields.insert(QStringLiteral("RANO"),
                          QVariant::fromValue(TDateTime::FromQDateTime(QDateTime(QDate(1800, 1, 1), QTime(6, 0)))));
    context.Fields.insert(QStringLiteral("POPOLUDNIE"),
                          QVariant::fromValue(TDateTime::FromQDateTime(QDateTime(QDate(1800, 1, 1), QTime(15, 0)))));
    context.Fields.insert(QStringLiteral("DZIEN"), QVariant::fromValue(TDateTime::EncodeDate(1800, 1, 1)));
    const std::pair<const char*, const char*> cases[] = {
        {"POPOLUDNIE > RANO", "True"},
        {"RANO < POPOLUDNIE", "True"},
        {"DZIEN <= RANO", "True"},
        {"POPOLUDNIE >= DZIEN", "True"},
        {"RANO = POPOLUDNIE", "False"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(RbExpr::DisplayText(RbExpr::TExpression(QString::fromUtf8(expression)).Evaluate(context)),
                  QString::fromUtf8(expected))
            << expression;
}
