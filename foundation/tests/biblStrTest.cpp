/*
 * Tests small helpers: enum ordinals, variant and currency text, document status codes, the
 * program's settings file and the conversion of filter strings. Larger sets of cases sit in tables
 * whose rows give an input and the exact output. Tests that involve the decimal separator set it
 * to a comma under a format-settings guard, and the settings test creates and deletes a real file
 * beside the test program.
 */
#include "foundation/system/biblStr.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace biblStr;

namespace {

// Pins enumerators to numbers, so inserting or moving one ahead of a listed constant fails here.
// With sftUserDef at 4 and sftUserDef9 at 13, the span between them is fixed too.
TEST(biblStrTest, StoredOrdinalsStayFixed)
{
    EXPECT_EQ(drClear, 3);
    EXPECT_EQ(rboSystem, 2);
    EXPECT_EQ(sftUserDef, 4);
    EXPECT_EQ(sftUserDef9, 13);
    EXPECT_EQ(mtReverseMarkAllRows, 5);
    EXPECT_EQ(wdwWyslij, 3);
    EXPECT_EQ(weWysylacBrakAdresu, 2);
    EXPECT_EQ(rwTabelaRownorzedne, 2);
    EXPECT_EQ(rzcInne, 3);
    EXPECT_EQ(SKBZKor, 3);
    EXPECT_EQ(rcGniazPr, 25);
    EXPECT_EQ(rcOperator, 30);
    EXPECT_EQ(rcUwagiUmowaGodzinowa, 58);
}

TEST(biblStrTest, VariantValues)
{
    // A null int has no value while an empty string has one, though both give empty text. Only
    // VarHasValue can tell them apart.
    const struct {
        QVariant Value;
        bool HasValue;
        QString Text;
    } cases[] = {
        {QVariant(), false, QString()},
        {QVariant(QMetaType::fromType<int>()), false, QString()},
        {QVariant(QString()), true, QString()},
        {QVariant(QStringLiteral("abc")), true, QStringLiteral("abc")},
        {QVariant(42), true, QStringLiteral("42")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VarHasValue(c.Value), c.HasValue) << c.Value.typeName();
        EXPECT_EQ(VarToStrEmpty(c.Value), c.Text) << c.Value.typeName();
    }
}

TEST(biblStrTest, CurrencySignAndDotText)
{
    const TFormatSettingsGuard guard;
    // The comma shows that CurrToStrDot ignores this setting and still writes 1234.5.
    FormatSettings().DecimalSeparator = u',';
    // So small an amount must still count as negative and not round to 0.
    EXPECT_EQ(CurrSign(Currency::FromDecimalText(QStringLiteral("-0.0001"))), -1);
    EXPECT_EQ(CurrSign(Currency()), 0);
    EXPECT_EQ(CurrSign(Currency::FromDecimalText(QStringLiteral("3"))), 1);
    EXPECT_EQ(CurrToStrDot(Currency::FromDecimalText(QStringLiteral("1234.5"))), QStringLiteral("1234.5"));
    EXPECT_EQ(CurrToStrDot(Currency::FromDecimalText(QStringLiteral("-7"))), QStringLiteral("-7"));
}

TEST(biblStrTest, DocumentStatusCodes)
{
    // The id and the condition use different codes: kind 1 has id 701 but condition =710. Kind 0
    // matches two codes, hence IN. The kinds just outside 0 to 3 give empty text for both.
    const struct {
        int Kind;
        const char* Id;
        const char* Condition;
    } cases[] = {
        {-1, "", ""},
        {0, "700", " IN (700,730)"},
        {1, "701", "=710"},
        {2, "702", "=720"},
        {3, "704", "=740"},
        {4, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RodzajDokStatusId(c.Kind), QString::fromLatin1(c.Id)) << c.Kind;
        EXPECT_EQ(RodzajDokStatusWarunek(c.Kind), QString::fromLatin1(c.Condition)) << c.Kind;
    }
}

// The test program, like every program here, has no extension: the name gets ".set" with its dot.
TEST(biblStrTest, SettingsFileOfAProgramWithoutExtensionEndsInDotSet)
{
    const QString path = QCoreApplication::applicationFilePath();
    ASSERT_FALSE(QFileInfo(path).fileName().contains(u'.'));
    EXPECT_EQ(SetFileName(), path + QStringLiteral(".set"));
}

TEST(biblStrTest, SettingsKeysAreReadAndWrittenInSectionMain)
{
    const QString fileName = SetFileName();
    // A file left by an earlier run would feed the reads below, which is also why the test removes
    // the file at its end.
    ASSERT_FALSE(QFile::exists(fileName));
    EXPECT_EQ(ReadSetString(QStringLiteral("PYTAJ_DATA")), QString());
    WriteSetString(QStringLiteral("PYTAJ_DATA"), QStringLiteral("N"));
    WriteSetString(QStringLiteral("NIE_KORYGUJ_REGIONALNYCH"), QStringLiteral("T"));
    // Written in capitals and read in small letters: key lookup ignores case.
    EXPECT_EQ(ReadSetString(QStringLiteral("pytaj_data")), QStringLiteral("N"));
    EXPECT_EQ(ReadSetString(QStringLiteral("NIE_KORYGUJ_REGIONALNYCH")), QStringLiteral("T"));
    EXPECT_EQ(ReadSetString(QStringLiteral("PYTAJ_TOSAMO")), QString());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("[MAIN]"));
    file.close();
    QFile::remove(fileName);
}

TEST(biblStrTest, FilterValuesAreConvertedByEachConditionsType)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    // Counting fields from 1, field 3 takes the converted value, field 7 is the type and field 8
    // the raw text. Type 3 makes 7 of 007 and leaves field 3 empty for abc. Type 8 reads 1,5 with
    // the comma set above and writes 1.5.
    const struct {
        QString Filter;
        QString Expected;
    } cases[] = {
        // No raw value in the first condition: unchanged.
        {QStringLiteral("NAZWA;=;x;;0;;1;"), QStringLiteral("NAZWA;=;x;;0;;1;")},
        {QStringLiteral("ILOSC;=;;;0;;3;007"), QStringLiteral("ILOSC;=;7;;0;;3;007")},
        {QStringLiteral("ILOSC;=;;;0;;3;abc"), QStringLiteral("ILOSC;=;;;0;;3;abc")},
        {QStringLiteral("CENA;=;;;0;;8;1,5"), QStringLiteral("CENA;=;1.5;;0;;8;1,5")},
        {QStringLiteral("NAZWA;=;;;0;;1;Kowal"), QStringLiteral("NAZWA;=;Kowal;;0;;1;Kowal")},
        {QStringLiteral("DATA;=;old;;0;;11;2024"), QStringLiteral("DATA;=;;;0;;11;2024")},
        // Left alone when field 5 is "1".
        {QStringLiteral("ILOSC;=;old;;1;;3;007"), QStringLiteral("ILOSC;=;old;;1;;3;007")},
        // Further values become "OR"; every condition converts the first condition's raw value.
        {QStringLiteral("NAZWA;=;;;0;;1;abc{x;y}ILOSC;=;;;0;;3;12}A;=;z;;1;;1;q"),
         QStringLiteral("NAZWA;=;abc;;0;;1;abc{OR}ILOSC;=;;;0;;3;12}A;=;z;;1;;1;q")},
    };
    // In the last row ILOSC has a raw 12 of its own, yet it converts abc, the first raw value, as
    // type 3. That fails, so its field 3 stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFilterValues(c.Filter), c.Expected) << c.Filter.toStdString();
}

} // namespace
