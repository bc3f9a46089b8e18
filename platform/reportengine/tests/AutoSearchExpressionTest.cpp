/*
 * Tests how the search expressions of a report's filter fields are split into values, kept as text
 * and turned into conditions on a query. One table of sample expressions drives the value tests
 * and also produces the field definitions, so a field's index in the report is its index in the
 * table. The date tests go the whole way: they load a report over a temporary Firebird database,
 * set one expression, print to a text file and compare the ids found there.
 */
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbSearchExpression.h"
#include "platform/reportengine/RbXml.h"
#include "platform/reportengine/vhRBInterfaces.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

extern "C" {
iTvhReport* CreateVhReport(QObject* owner);
}

namespace {

// One expression as typed, with the values expected from it for the given operator and kind. Both
// are UTF-8 in the source, so the narrow text has to go through fromUtf8.
struct TExpressionCase {
    TppSearchOperatorType Operator;
    TvhAutoSearchDataKind Kind;
    const char* Expression;
    QStringList Values;
};

// The texts the filter dialog's frames write, one per operator and kind.
const std::vector<TExpressionCase>& FrameExpressions()
{
    static const std::vector<TExpressionCase> cases{
        {soEqual, dkText, "Łódź, centrum", {"Łódź, centrum"}},
        {soNotEqual, dkInteger, "0", {"0"}},
        {soLessThan, dkNumber, "12.5", {"12.5"}},
        {soLessThanOrEqualTo, dkDate, "2024-03-10 12:30", {"2024-03-10 12:30"}},
        {soGreaterThan, dkDate, "2024-03-05 00:00 /*5*/", {"2024-03-05 00:00"}},
        {soGreaterThanOrEqualTo, dkDate, "2023-12-10 00:00 /*3*/", {"2023-12-10 00:00"}},
        {soLike, dkText, "Kow%", {"Kow%"}},
        {soNotLike, dkText, "\"x\"", {"\"x\""}},
        {soBetween, dkText, "A,M", {"A", "M"}},
        {soBetween, dkText, "A,M, N", {"A", "M, N"}},
        {soBetween, dkInteger, "12,40", {"12", "40"}},
        {soBetween, dkDate, "2024-03-01,\"2024-03-31 23:59\"", {"2024-03-01", "2024-03-31 23:59"}},
        {soBetween, dkDate, "2024-03-01 08:00,\"2024-03-31\"", {"2024-03-01 08:00", "2024-03-31"}},
        {soNotBetween, dkNumber, "1.5,2.5", {"1.5", "2.5"}},
        {soNotBetween, dkDate, "2024-03-03,2024-03-10 23:59:59", {"2024-03-03", "2024-03-10 23:59:59"}},
        {soInList, dkText, "Kraków,Gdańsk,Łódź", {"Kraków", "Gdańsk", "Łódź"}},
        {soInList, dkInteger, "3,17,42", {"3", "17", "42"}},
        {soNotInList, dkDate, "2024-03-01,2024-03-02 10:00", {"2024-03-01", "2024-03-02 10:00"}},
        {soBlank, dkText, "", {}},
        {soNotBlank, dkDate, "", {}},
        {soEqual, dkText, "", {}},
    };
    return cases;
}

// One field per case, in the table's order. They all share one table and field name, so only the
// index tells them apart.
QString FieldsXml()
{
    QString fields;
    for (const auto& c : FrameExpressions())
        fields += QStringLiteral(R"(<field table="T" field="F" operator="%1" dataType="%2"/>)")
                      .arg(Rb::SearchOperatorName(c.Operator), Rb::DataKindName(c.Kind));
    return fields;
}

// Both texts go into the XML unescaped: the fields are markup on purpose, and the SQL must
// therefore contain no < or &. The two-argument arg call replaces both places in one pass, so a
// percent sign in the SQL is not taken for a placeholder.
QString Definition(const QString& sql, const QString& fields)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Zakresy">
  <dataSets><dataSet name="Dane"><sql>%1</sql></dataSet></dataSets>
  <autoSearch>%2</autoSearch>
  <bands><band kind="detail" height="6"><field left="0" top="0" width="20" height="6" field="ID"/></band></bands>
</report>)")
        .arg(sql, fields);
}

// The getter hands the field back through its reference parameter, and the wrapper then holds it.
// The fields come from the definition, so the report has to be loaded first.
TvhIntf<iTvhAutoSearchField> Field(iTvhReport& report, int index)
{
    iTvhAutoSearchField* raw = nullptr;
    report.GetAutoSearchField(index, raw);
    return TvhIntf<iTvhAutoSearchField>::Attach(raw);
}

TEST(AutoSearchExpressionTest, FrameTextsGiveTheirValues)
{
    for (const auto& c : FrameExpressions())
        EXPECT_EQ(RbSearchExpression::Values(QString::fromUtf8(c.Expression), c.Operator, c.Kind), c.Values)
            << c.Expression;
}

TEST(AutoSearchExpressionTest, ValuesFormatBackToTheirExpression)
{
    const QStringList values{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("plain")};
    const QString text = RbSearchExpression::Format(values);
    // Only values with a comma or a quote are wrapped in quotes, and inner quotes are doubled;
    // "plain" stays bare. That is what lets the reading below find three values and not four.
    EXPECT_EQ(text, QStringLiteral(R"("a,b","say ""hi""",plain)"));
    EXPECT_EQ(RbSearchExpression::Values(text, soInList, dkText), values);
}

TEST(AutoSearchExpressionTest, EveryOperatorAndKindReadsBackAsWritten)
{
    const auto report = TvhIntf<iTvhReport>::Attach(CreateVhReport(nullptr));
    ASSERT_TRUE(report->LoadFromText(Definition(QStringLiteral("SELECT 1 AS ID FROM RDB$DATABASE"), FieldsXml())));
    const auto& cases = FrameExpressions();
    // A fatal check, because the loop uses the same index for the report's fields and for the
    // cases.
    ASSERT_EQ(report->AutoSearchFieldCount(), int32_t(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto field = Field(*report.Get(), int(i));
        EXPECT_EQ(field->GetDataKind(), cases[i].Kind);
        EXPECT_EQ(field->GetSearchOperator(), cases[i].Operator);
        const QString written = QString::fromUtf8(cases[i].Expression);
        field->SetSearchExpression(written);
        QString read;
        field->GetSearchExpression(read);
        EXPECT_EQ(read, written);
        // Stops the test on a wrong count, since the loop below indexes the expected values by the
        // field's own count.
        ASSERT_EQ(field->ValueCount(), cases[i].Values.size()) << cases[i].Expression;
        for (int32_t v = 0; v < field->ValueCount(); ++v) {
            QVariant value;
            field->GetValue(v, value);
            EXPECT_EQ(value.toString(), cases[i].Values[v]);
        }
    }
}

TEST(AutoSearchExpressionTest, FilterTextValuesReadBackAsAnExpression)
{
    const auto report = TvhIntf<iTvhReport>::Attach(CreateVhReport(nullptr));
    ASSERT_TRUE(report->LoadFromText(Definition(QStringLiteral("SELECT 1 AS ID FROM RDB$DATABASE"),
                                                QStringLiteral(R"(<field table="T" field="F" operator="soInList"/>)"))));
    const auto field = Field(*report.Get(), 0);
    // An earlier expression is set first, so the test also shows that the filter text replaces it.
    field->SetSearchExpression(QStringLiteral("a,b"));
    // In the filter text a semicolon separates values and a comma is an ordinary character, so
    // this holds the two values "x,y" and "z". In an expression the comma separates, so the first
    // value has to come back quoted.
    report->SetFilterStr(QStringLiteral("T.F in x,y;z"));
    QString read;
    field->GetSearchExpression(read);
    EXPECT_EQ(read, QStringLiteral("\"x,y\",z"));
}

TEST(AutoSearchExpressionTest, DataKindIsWrittenWithTheDefinition)
{
    const Rb::TDefinition definition =
        RbXml::Read(Definition(QStringLiteral("SELECT 1 AS ID FROM RDB$DATABASE"), FieldsXml()).toUtf8());
    ASSERT_EQ(definition.AutoSearch.size(), FrameExpressions().size());
    // Writing and reading again shows that the kind survives in the XML itself and not just in the
    // definition in memory.
    const Rb::TDefinition again = RbXml::Read(RbXml::Write(definition));
    for (size_t i = 0; i < again.AutoSearch.size(); ++i)
        EXPECT_EQ(again.AutoSearch[i].Kind, FrameExpressions()[i].Kind);
    // An unknown kind name is refused with an error and not replaced by a default.
    EXPECT_THROW(RbXml::Read(Definition(QStringLiteral("SELECT 1 AS ID FROM RDB$DATABASE"),
                                        QStringLiteral(R"(<field field="F" dataType="kolor"/>)"))
                                 .toUtf8()),
                 EReportError);
}

// The rows sit on the edges of the ranges tested: one before March, one exactly at midnight on the
// first, one in the last minute of the tenth and one at midnight right after it. A bound that is
// off by a minute or a day therefore changes the ids.
class DateRangeTest : public ::testing::Test {
protected:
    DateRangeTest()
        : FFile(QStringLiteral("CREATE TABLE WYDANIE (ID INTEGER NOT NULL PRIMARY KEY, DATA TIMESTAMP);\n"
                               "INSERT INTO WYDANIE VALUES (1, '2024-02-29 10:00:00');\n"
                               "INSERT INTO WYDANIE VALUES (2, '2024-03-01 00:00:00');\n"
                               "INSERT INTO WYDANIE VALUES (3, '2024-03-05 12:00:00');\n"
                               "INSERT INTO WYDANIE VALUES (4, '2024-03-10 23:59:00');\n"
                               "INSERT INTO WYDANIE VALUES (5, '2024-03-11 00:00:00');\n"))
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        // The connection parameters have to be in place before Open, which uses them to connect.
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FTr.SetDefaultDatabase(&FDb);
    }

    // The ids the report prints with the one date field set to the expression.
    QString Ids(TppSearchOperatorType op, const QString& expression)
    {
        // Each call makes a new report, so no expression or filter is left over from the case
        // before.
        auto report = TvhIntf<iTvhReport>::Attach(CreateVhReport(nullptr));
        report->SetDatabaseProvider([this](TFbDatabase*& database, TFbTransaction*& transaction) {
            database = &FDb;
            transaction = &FTr;
        });
        // W is the alias the query gives WYDANIE, so the condition has to name it and not the
        // table.
        const QString field = QStringLiteral(R"(<field table="W" field="DATA" operator="%1" dataType="date"/>)")
                                  .arg(Rb::SearchOperatorName(op));
        // The always-true WHERE leaves a valid clause for the field's condition to join at the
        // marker, and ORDER BY fixes the order of the ids for the comparison. EXPECT is used
        // because googletest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(report->LoadFromText(
            Definition(QStringLiteral("SELECT W.ID FROM WYDANIE W WHERE 1 = 1 /*AUTOSEARCH*/ ORDER BY W.ID"), field)));
        // Set after loading, which creates the field, and before Print, which runs the query.
        Field(*report.Get(), 0)->SetSearchExpression(expression);
        const QString path = FDir.File(QStringLiteral("wynik.txt"));
        report->SetDeviceType(QStringLiteral("TextFile"));
        report->SetTextFileName(path);
        report->Print();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Line breaks and padding shrink to single spaces, so ids printed on separate lines become
        // "2 3 4".
        return QString::fromUtf8(file.readAll()).simplified();
    }

    // Members are destroyed in reverse order: the transaction goes before the database, and both
    // before FFile, which holds the database they use. Keep this order.
    vhtest::TempDir FDir;
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
};

TEST_F(DateRangeTest, DateExpressionsOfTheFramesSelectTheirRows)
{
    struct TCase {
        TppSearchOperatorType Operator;
        const char* Expression;
        const char* Ids;
    };
    // A date without a time means midnight: soLessThan "2024-03-01" leaves out row 2, and soInList
    // finds rows 2 and 5 because both are stored at exactly midnight. Bounds are inclusive:
    // "2024-03-05 12:00" still takes row 3, while a start at 08:00 drops row 2. An upper bound of
    // 23:59 on the tenth takes row 4 but not row 5, one minute later.
    const TCase cases[]{
        {soBetween, "2024-03-01,\"2024-03-10 23:59\"", "2 3 4"},
        {soBetween, "2024-03-01 08:00,\"2024-03-05 12:00\"", "3"},
        {soNotBetween, "2024-03-05,2024-03-10 23:59:59", "3 4"},
        {soGreaterThanOrEqualTo, "2024-03-05 00:00 /*6*/", "3 4 5"},
        {soLessThan, "2024-03-01", "1"},
        {soInList, "2024-03-01,2024-03-11", "2 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(c.Operator, QString::fromUtf8(c.Expression)), QString::fromUtf8(c.Ids)) << c.Expression;
}

} // namespace
