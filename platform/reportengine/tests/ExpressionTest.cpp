#include "platform/data/Variants.h"
#include "platform/reportengine/RbEngine.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbExpression.h"
#include "platform/rtl/FormatSettings.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

class TTestContext : public RbExpr::TContext {
public:
    QHash<QString, QVariant> Fields{{QStringLiteral("KLIENT"), QStringLiteral("Zakład Łódź")},
                                    {QStringLiteral("KWOTA"), QVariant::fromValue(Currency::FromRaw(1005000))},
                                    {QStringLiteral("ILOSC"), 3},
                                    {QStringLiteral("PUSTE"), QVariant(QMetaType::fromType<int>())}};
    QHash<QString, QVariant> Variables{{QStringLiteral("OPIS"), QStringLiteral("raport")}};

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
    int PageNo() override { return 2; }
    int PageCount() override { return 5; }
    int RecNo() override { return 7; }
    int RecordCount() override { return 9; }
    QVariant AggregateValue(const RbExpr::TNode*) override { return 42.5; }
};

QString Show(const QString& expression)
{
    TTestContext context;
    return RbExpr::DisplayText(RbExpr::TExpression(expression).Evaluate(context));
}

// A program function table as the program's resolver offers it.
bool Wielkie(const QVariantList& args, QVariant& result, QString&)
{
    result = args.value(0).toString().toUpper() + QStringLiteral("!");
    return true;
}

bool Zawodzi(const QVariantList&, QVariant&, QString& error)
{
    error = QStringLiteral("brak danych");
    return false;
}

QVariant Resolve(const char16_t* name)
{
    const QString text = QString::fromUtf16(name);
    if (text.compare(u"Wielkie", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Wielkie));
    if (text.compare(u"GetFileVersionInfoParam(fvFileVersion)", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Wielkie));
    if (text.compare(u"Zawodzi", Qt::CaseInsensitive) == 0)
        return qulonglong(reinterpret_cast<quintptr>(&Zawodzi));
    return qulonglong(0);
}

class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override { RbEngine::SetResolver(&Resolve); }
    void TearDown() override { RbEngine::SetResolver(nullptr); }
    TFormatSettingsGuard FGuard;
};

TEST_F(ExpressionTest, ValuesOfTheLanguage)
{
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
        {"KWOTA * 2", "201"},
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
        {"Sum(KWOTA) + Count()", "85"},
        {"wielkie('abc')", "ABC!"},
        {"Call('GetFileVersionInfoParam(fvFileVersion)', 'x')", "X!"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Show(QString::fromUtf8(expression)), QString::fromUtf8(expected)) << expression;
}

TEST_F(ExpressionTest, PageCountIsNoticedForTheSecondPass)
{
    EXPECT_TRUE(RbExpr::TExpression(QStringLiteral("'Strona ' & Page & ' z ' & pagecount")).UsesPageCount());
    EXPECT_FALSE(RbExpr::TExpression(QStringLiteral("Page")).UsesPageCount());
    EXPECT_EQ(RbExpr::TExpression(QStringLiteral("Sum(KWOTA) / Count()")).Aggregates().size(), 2u);
}

TEST_F(ExpressionTest, ErrorsNameWhatFailed)
{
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
    };
    for (const auto& [expression, fragment] : cases) {
        try {
            Show(QString::fromUtf8(expression));
            ADD_FAILURE() << "no error for " << expression;
        } catch (const EReportError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(fragment))) << error.what();
        }
    }
}

TEST_F(ExpressionTest, WithoutResolverEveryProgramFunctionIsUnknown)
{
    RbEngine::SetResolver(nullptr);
    EXPECT_THROW(Show(QStringLiteral("Wielkie('a')")), EReportError);
}

} // namespace
