/*
 * Prints reports from a temporary Firebird database to PDF and checks, through the text pdftotext
 * extracts, that totals of amounts and of whole numbers keep every digit. Definition and
 * Expression build the report text, PrintPdf sends it through the fixture's report, and the report
 * gets its data from the fixture's database and transaction. The last test covers totals that do
 * not fit: there Print must throw, and the PDF must not exist afterwards.
 */
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/vhRBInterfaces.h"
#include "platform/rtl/FormatSettings.h"
#include "testing/FirebirdFixture.h"
#include "testing/ToolRun.h"

#include <QFileInfo>
#include <gtest/gtest.h>

extern "C" {
// Declared by hand with C linkage, so the symbol carries no parameter types: a changed signature
// at the definition would still link here.
iTvhReport* CreateVhReport(QObject* owner);
}

namespace {

// An amount whose every digit a double cannot hold, a cent, two hundred dimes and an id past 2^53; then
// rows whose totals go beyond the range of amounts and of whole numbers.
const char* const Schema = R"(
CREATE TABLE KWOTY (ID BIGINT NOT NULL PRIMARY KEY, KWOTA NUMERIC(18,4));
INSERT INTO KWOTY VALUES (9007199254740993, 123456789012345.67);
INSERT INTO KWOTY VALUES (1, 0.01);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 2;
BEGIN
  WHILE (I < 202) DO
  BEGIN
    INSERT INTO KWOTY VALUES (:I, 0.10);
    I = I + 1;
  END
END^
SET TERM ; ^
CREATE TABLE DUZE (ID BIGINT NOT NULL PRIMARY KEY, KWOTA NUMERIC(18,4), ILE BIGINT);
INSERT INTO DUZE VALUES (1, 900000000000000, 9000000000000000000);
INSERT INTO DUZE VALUES (2, 900000000000000, 9000000000000000000);
CREATE TABLE OBROTY (ID INTEGER NOT NULL PRIMARY KEY, WN NUMERIC(18,2), MA NUMERIC(18,2));
INSERT INTO OBROTY VALUES (1, 900000000000000.00, 0.01);
INSERT INTO OBROTY VALUES (2, 0.01, 0.01);
CREATE TABLE ZWROTY (ID INTEGER NOT NULL PRIMARY KEY, KWOTA NUMERIC(18,4), ILE BIGINT);
INSERT INTO ZWROTY VALUES (1, 700000000000000.1234, 9000000000000000000);
INSERT INTO ZWROTY VALUES (2, 700000000000000.1234, 9000000000000000000);
INSERT INTO ZWROTY VALUES (3, -700000000000000.1234, -9000000000000000000);
)";

// The SQL is escaped here, while detail and summary go in as they are and must already be valid
// XML. All three are filled in by one arg call, so a percent sign with a digit inside one of them
// is not taken for a placeholder.
QString Definition(const QString& sql, const QString& detail, const QString& summary)
{
    return QStringLiteral(R"(<report name="Kwoty">
  <page width="297" height="210" left="10" top="10" right="10" bottom="10"/>
  <dataSets><dataSet name="Dane"><sql>%1</sql></dataSet></dataSets>
  <bands>
    <band kind="detail" height="6">%2</band>
    <band kind="summary" height="14">%3</band>
  </bands>
</report>)")
        .arg(sql.toHtmlEscaped(), detail, summary);
}

// The text is escaped because report expressions use & and <, which would break the XML. It is
// filled in last, so nothing in it is replaced. Callers place lines at 0 and 7 mm: the second ends
// at 13 mm, inside the 14 mm summary band.
QString Expression(int top, const QString& text)
{
    return QStringLiteral(R"(<expression left="0" top="%1" width="270" height="6">%2</expression>)")
        .arg(top)
        .arg(text.toHtmlEscaped());
}

// Member order matters: FFormat is built before the constructor body changes the separators, and
// FReport, declared last, is destroyed before the transaction, the database and the file it works
// on.
class ExactAmountsTest : public ::testing::Test {
protected:
    ExactAmountsTest() : FFile(QString::fromUtf8(Schema))
    {
        // The separators are shared settings, and the expected texts depend on them: 0,1000 needs
        // the comma and 9.007.199.254.740.993 the points.
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
        FDb.SetDatabaseName(FFile.ConnectionString());
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FTr.SetDefaultDatabase(&FDb);
        FReport = TvhIntf<iTvhReport>::Attach(CreateVhReport(nullptr));
        // Hands out pointers to the fixture's own members and captures this, so the report must
        // not outlive the fixture.
        FReport->SetDatabaseProvider([this](TFbDatabase*& database, TFbTransaction*& transaction) {
            database = &FDb;
            transaction = &FTr;
        });
    }

    // Exceptions from Print pass through to the caller, which the range test relies on. A failed
    // ASSERT_TRUE leaves only this helper: the test goes on without a printed file.
    void PrintPdf(const QString& definition, const QString& pdf)
    {
        ASSERT_TRUE(FReport->LoadFromText(definition));
        FReport->SetDeviceType(QStringLiteral("PDF"));
        FReport->SetTextFileName(pdf);
        FReport->Print();
    }

    TFormatSettingsGuard FFormat;
    vhtest::TempDir FDir;
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
    TvhIntf<iTvhReport> FReport;
};

// Totals and formatted amounts and ids print every digit: the amount, the cent and the dimes add up to
// 123456789012365,68, which a double sums to ...364,44; the amount and the id have more digits than a double.
TEST_F(ExactAmountsTest, SumsAndFormattedValuesPrintTheirExactDigits)
{
    const QString pdf = FDir.File(QStringLiteral("kwoty.pdf"));
    // The id is 2^53 + 1, which a double would turn into ...992. It is checked both as a field
    // read from the database and as a number written in an expression, since the two reach the
    // formatter by different ways.
    PrintPdf(Definition(QStringLiteral("SELECT ID, KWOTA FROM KWOTY ORDER BY ID DESC"),
                        QStringLiteral(R"(<field left="0" top="0" width="80" height="6" field="ID" format="#,##0"/>
                            <field left="90" top="0" width="100" height="6" field="KWOTA" format="#,##0.0000"/>)"),
                        Expression(0, QStringLiteral("'Suma: ' & Sum(KWOTA)"))
                            + Expression(7, QStringLiteral("'Razem: ' & FormatFloat('#,##0.00', Sum(KWOTA)) & ' / ' "
                                                           "& FormatFloat('0.0', 9007199254740993)"))),
             pdf);
    // The dash makes pdftotext write to its standard output, where RunTool picks the text up.
    const vhtest::TToolResult text = vhtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.ExitCode, 0) << text.Output.toStdString();
    for (const char* expected : {"9.007.199.254.740.993", "123.456.789.012.345,6700", "0,1000",
                                 "Suma: 123456789012365,68", "Razem: 123.456.789.012.365,68 / 9007199254740993,0"})
        EXPECT_TRUE(text.Output.contains(QString::fromUtf8(expected)))
            << expected << "\n" << text.Output.left(120).toStdString() << "\n...\n"
            << text.Output.right(120).toStdString();
}

// The balance of two totals near 10^15 keeps its cents, 899999999999999,99, which a double rounds to 9e+14; it
// compares, formats and takes a cent more exactly.
TEST_F(ExactAmountsTest, TheBalanceOfTotalsIsExact)
{
    const QString pdf = FDir.File(QStringLiteral("saldo.pdf"));
    // The totals are 900000000000000,01 and 0,02. Doubles of this size lie 0,125 apart, so
    // 899999999999999,99 would become 900000000000000, the comparison would give 'tyle' instead of
    // 'mniej', and the added cent would be lost.
    PrintPdf(Definition(QStringLiteral("SELECT WN, MA FROM OBROTY"), QString(),
                        Expression(0, QStringLiteral("'Saldo: ' & (Sum(WN) - Sum(MA)) & ' / ' "
                                                     "& FormatFloat('#,##0.00', Sum(WN) - Sum(MA))"))
                            + Expression(7, QStringLiteral("IIf(Sum(WN) - Sum(MA) < 900000000000000, 'mniej', 'tyle') "
                                                           "& ' / ' & (Sum(WN) - Sum(MA) + 0.01)"))),
             pdf);
    const vhtest::TToolResult text = vhtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.ExitCode, 0) << text.Output.toStdString();
    for (const char* expected : {"Saldo: 899999999999999,99 / 899.999.999.999.999,99", "mniej / 900000000000000,00"})
        EXPECT_TRUE(text.Output.contains(QString::fromUtf8(expected))) << expected << "\n" << text.Output.toStdString();
}

// Running totals pass beyond the range on the way, the totals fit: whatever the order of the rows, they print.
TEST_F(ExactAmountsTest, OnlyTheTotalIsJudgedNotTheRunningTotalsOnTheWay)
{
    // By ascending ID the sums reach 1.4 * 10^15 and 1.8 * 10^19 after two rows, past what 64 bits
    // hold with and without four decimals, and the third row brings them back. By descending ID
    // they go from negative through zero to the same result and never leave the range.
    for (const char* order : {"ID", "ID DESC"}) {
        const QString pdf = FDir.File(QStringLiteral("zwroty %1.pdf").arg(QString::fromLatin1(order)));
        PrintPdf(Definition(QStringLiteral("SELECT KWOTA, ILE FROM ZWROTY ORDER BY %1").arg(QString::fromLatin1(order)),
                            QString(),
                            Expression(0, QStringLiteral("'Suma: ' & FormatFloat('0.0000', Sum(KWOTA)) & ' / ' & Sum(ILE)"))),
                 pdf);
        const vhtest::TToolResult text = vhtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_EQ(text.ExitCode, 0) << text.Output.toStdString();
        EXPECT_TRUE(text.Output.contains(QStringLiteral("Suma: 700000000000000,1234 / 9000000000000000000")))
            << order << "\n" << text.Output.toStdString();
    }
}

// A total beyond what an amount or a whole number holds stops the output with an error naming the
// expression, and leaves no file behind.
TEST_F(ExactAmountsTest, ATotalBeyondTheRangeIsAnErrorAndNoFile)
{
    // Each column of DUZE holds two values that fit alone but not together: 900000000000000 twice
    // is 1.8 * 10^15, and 9 * 10^18 twice is 1.8 * 10^19. The two kinds of total have separate
    // messages.
    const std::pair<const char*, const char*> cases[] = {
        {"Sum(KWOTA)", "Wyrażenie \"Sum(KWOTA)\": suma przekracza zakres kwot."},
        {"Sum(ILE)", "Wyrażenie \"Sum(ILE)\": suma przekracza zakres liczb całkowitych."},
    };
    for (const auto& [expression, message] : cases) {
        // The brackets are dropped to make a file name, so Sum(KWOTA) goes to SumKWOTA.pdf and
        // each case looks for its own file.
        const QString pdf = FDir.File(QString::fromLatin1(expression).remove(u'(').remove(u')') + QStringLiteral(".pdf"));
        try {
            PrintPdf(Definition(QStringLiteral("SELECT ID, KWOTA, ILE FROM DUZE"), QString(),
                                Expression(0, QString::fromUtf8(expression))),
                     pdf);
            ADD_FAILURE() << "no error for " << expression;
        } catch (const EReportError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
        // Stands after the catch so that it is checked whether or not the error came.
        EXPECT_FALSE(QFileInfo::exists(pdf)) << expression;
    }
}

} // namespace
