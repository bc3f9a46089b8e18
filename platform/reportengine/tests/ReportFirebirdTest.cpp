/*
 * Runs the report engine end to end against a temporary Firebird database that holds four sales
 * rows and one stored report definition. The fixture builds the database, puts the engine in
 * server mode and hands out reports that borrow its connection and transaction. A typical test
 * loads the definition by name, changes filter, paper, memo text or data source, prints to a file
 * and then inspects that file, either as text or with outside tools. The load has to come first,
 * because printing without a definition throws. The final tests cover saving, search fields, and
 * the preview and designer dialogs.
 */
#include "platform/data/MemDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/reportengine/RbDesignerDialog.h"
#include "platform/reportengine/RbDevices.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbPreviewDialog.h"
#include "platform/reportengine/RbReport.h"
#include "platform/reportengine/vhRBInterfaces.h"
#include "testing/FirebirdFixture.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

extern "C" {
// These functions are linked by plain C names, which carry no parameter types. A signature that
// drifts from the library's would still link and fail only when called, so both sides must be
// changed together.
iTvhReport* CreateVhReport(QObject* owner);
iTppDBPipeline* CreateDBPipeline(QObject* owner);
void RB_GoServerMode(const TvhWarningHandler& handler);
bool RunAutoMemoDlg(QObject* owner, iTvhReport* report, const QString& text, bool keepOthers, QString& outText);
}

namespace {

// The rows are chosen for their sums and letters: the total is 650.75, Łódź has two rows (100.50 +
// 50 = 150.50), and the names use Polish letters and an apostrophe. Expected values in the tests
// depend on them. The trigger fills the key, so inserts may leave ID_RAPORTRB out. SET TERM keeps
// the semicolons inside the trigger body from ending the statement.
const char* const Schema = R"(
CREATE TABLE RAPORTRB (ID_RAPORTRB INTEGER NOT NULL PRIMARY KEY, ID_RAPORTFOLDERRB INTEGER, NAZWA VARCHAR(100),
  TEMPLATE BLOB SUB_TYPE TEXT, FILTR BLOB SUB_TYPE TEXT, ZNACZNIK SMALLINT, CZY_ARCHIWIZOWAC SMALLINT,
  UTF8CONNECTION SMALLINT);
CREATE GENERATOR GEN_RAPORTRB;
SET TERM ^ ;
CREATE TRIGGER RAPORTRB_BI FOR RAPORTRB BEFORE INSERT AS
BEGIN
  IF (NEW.ID_RAPORTRB IS NULL) THEN NEW.ID_RAPORTRB = GEN_ID(GEN_RAPORTRB, 1);
END^
SET TERM ; ^
CREATE TABLE SPRZEDAZ (ID INTEGER NOT NULL PRIMARY KEY, KLIENT VARCHAR(60), MIASTO VARCHAR(40), KWOTA NUMERIC(15,2));
INSERT INTO SPRZEDAZ VALUES (1, 'Zakład Łódź', 'Łódź', 100.50);
INSERT INTO SPRZEDAZ VALUES (2, 'O''Brien', 'Kraków', 200.00);
INSERT INTO SPRZEDAZ VALUES (3, 'Żółć Sp. z o.o.', 'Gdańsk', 300.25);
INSERT INTO SPRZEDAZ VALUES (4, 'Ćma', 'Łódź', 50);
)";

// The query sorts by MIASTO and then ID, which keeps the rows of one city together for the group
// bands and puts row 1 ahead of row 4. MAXID evaluates to 1000, above all four ids, so it hides
// nothing. Characters such as < and & must stay escaped as XML, and a closing parenthesis directly
// followed by a double quote would end the raw string early.
const char* const Definition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Sprzedaz">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <printer name="Biuro"/>
  <textPage width="100" height="60"/>
  <sendCondition>Sum(KWOTA) &gt; 500</sendCondition>
  <variables><variable name="DRUK_DO_PLIK_TEKSTOWY" value="1"/></variables>
  <dataSets>
    <dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.MIASTO, S.KWOTA FROM SPRZEDAZ S WHERE S.ID &lt;= :MAXID /*AUTOSEARCH*/ ORDER BY S.MIASTO, S.ID</sql>
      <param name="MAXID" expression="1000"/></dataSet>
  </dataSets>
  <autoSearch>
    <field dataSet="Dane" table="S" field="KLIENT" label="Klient"/>
    <field dataSet="Dane" table="S" field="MIASTO" label="Miasto" operator="soInList"/>
  </autoSearch>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10" size="14" bold="true">Zestawienie sprzedaży</label></band>
    <band kind="pageHeader" height="8"><label left="0" top="0" width="15" height="6">Nr</label><label left="20" top="0" width="80" height="6">Klient</label></band>
    <band kind="groupHeader" field="MIASTO" height="7"><field left="0" top="0" width="100" height="6" field="MIASTO" bold="true"/></band>
    <band kind="detail" height="6">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <field left="20" top="0" width="80" height="6" field="KLIENT"/>
      <field left="120" top="0" width="40" height="6" field="KWOTA" format="#,##0.00" align="right"/>
    </band>
    <band kind="groupFooter" field="MIASTO" height="7"><expression left="0" top="0" width="160" height="6">'Razem ' &amp; MIASTO &amp; ': ' &amp; FormatFloat('0.00', Sum(KWOTA))</expression></band>
    <band kind="summary" height="20"><memo name="UWAGI" left="0" top="2" width="180" height="15" editable="true">Brak uwag</memo></band>
    <band kind="pageFooter" height="8"><expression left="0" top="0" width="100" height="6">'Strona ' &amp; Page &amp; ' z ' &amp; PageCount</expression></band>
  </bands>
</report>
)";

using vhtest::RunTool;
using vhtest::TToolResult;

// A file that cannot be opened reads as empty text. A check that some text is absent would pass on
// it, so pair such a check with one for text that must be present.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Doubles the single quotes so the text fits inside an SQL literal: 'Razem ' in the definition
// becomes ''Razem '' in the script.
QString SqlText(const char* text) { return QString::fromUtf8(text).replace(u'\'', QStringLiteral("''")); }

// Gives every test a fresh database, connection and report, so what one test saves or filters
// cannot reach another.
class ReportEngineTest : public ::testing::Test {
protected:
    // The order matters: the script creates the table before the definition is inserted, and the
    // connection opens only after its name and parameters are set. WIN1250 is a code page that
    // contains the Polish letters used in the rows.
    ReportEngineTest() : FFile(QString::fromUtf8(Schema))
    {
        FFile.Execute(QStringLiteral("INSERT INTO RAPORTRB (NAZWA, TEMPLATE) VALUES ('Sprzedaz', '%1');").arg(SqlText(Definition)));
        FDb.SetDatabaseName(FFile.ConnectionString());
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FTr.SetDefaultDatabase(&FDb);
        // Warnings are collected in this fixture's list, where a test can count them in place of a
        // window.
        RB_GoServerMode([this](const QString& text) { FWarnings << text; });
        FReport = NewReport();
    }

    // The provider lends the fixture's own database and transaction through the two reference
    // parameters. Several reports made this way share one transaction, so one can load what
    // another has just saved.
    TvhIntf<iTvhReport> NewReport()
    {
        auto report = TvhIntf<iTvhReport>::Attach(CreateVhReport(nullptr));
        report->SetDatabaseProvider([this](TFbDatabase*& database, TFbTransaction*& transaction) {
            database = &FDb;
            transaction = &FTr;
        });
        return report;
    }

    // Loads the stored definition and writes it to a device; the text file's contents for text devices.
    void Export(const QString& device, const QString& fileName, const QString& filter = {})
    {
        // ASSERT returns only from this helper, which is why it has to be void; the calling test
        // carries on after a failure.
        ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
        // The filter is set on every export, so the empty default replaces one left by an earlier
        // call. It follows the load because its field names are checked against the loaded
        // definition.
        FReport->SetFilterStr(filter);
        FReport->SetDeviceType(device);
        FReport->SetTextFileName(fileName);
        FReport->Print();
    }

    // Calls within one test reuse the same path, so the text returned is that of the latest
    // export.
    QString ExportText(const QString& filter = {})
    {
        const QString path = FDir.File(QStringLiteral("raport.txt"));
        Export(QStringLiteral("TextFile"), path, filter);
        return ReadText(path);
    }

    // Members are destroyed in reverse order, so the report goes first, then the transaction and
    // the connection, and the database file after them. Moving FReport above FDb or FTr would
    // leave it holding pointers to destroyed objects.
    vhtest::TempDir FDir;
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
    QStringList FWarnings;
    TvhIntf<iTvhReport> FReport;
};

TEST_F(ReportEngineTest, PdfFromTheStoredDefinitionPassesQpdfAndHoldsPolishRows)
{
    const QString pdf = FDir.File(QStringLiteral("Sprzedaz.pdf"));
    QString out;
    // Called before any definition is loaded and with empty text, this must still succeed and
    // leave the memo alone: its default text, Brak uwag, is looked for in the PDF below.
    ASSERT_TRUE(RunAutoMemoDlg(nullptr, FReport.Get(), QString(), false, out));
    Export(QStringLiteral("PDF"), pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(FReport->WasPrint());
    // All bands together are 114 high: 12 title, 8 page header, 3 x 7 group headers, 4 x 6 rows, 3
    // x 7 group footers, 20 summary and 8 page footer. That fits one page of 297.
    EXPECT_EQ(FReport->PageCount(), 1);

    const TToolResult check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
    // The final dash sends the text to standard output, and -layout keeps items of one printed
    // line together.
    const TToolResult text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.ExitCode, 0);
    // Amounts come out with a decimal comma although the format strings use a point. The Łódź
    // total of 150,50 also shows that the sum starts again for each group, as the rows before it
    // add up to 500.25.
    for (const char* expected : {"Zestawienie sprzedaży", "Zakład Łódź", "O'Brien", "Żółć Sp. z o.o.", "Ćma",
                                 "300,25", "Razem Łódź: 150,50", "Razem Gdańsk: 300,25", "Strona 1 z 1", "Brak uwag"})
        EXPECT_TRUE(text.Output.contains(QString::fromUtf8(expected))) << expected << "\n" << text.Output.toStdString();
    const TToolResult fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.Output.contains(QStringLiteral("DejaVu"))) << fonts.Output.toStdString();
}

TEST_F(ReportEngineTest, XlsHoldsTheDetailRowsCellByCell)
{
    // This device writes data instead of a page picture: one row of field names and then the
    // detail rows, without title, group or summary bands. The columns are the fields of the detail
    // band, so MIASTO is not among them.
    const QString xls = FDir.File(QStringLiteral("Sprzedaz.xls"));
    Export(QStringLiteral("XLSData"), xls);
    // The script prints the sheet as nested JSON arrays, each cell being a pair of type and value,
    // so index 0 below is the type and index 1 the value.
    const TToolResult read = RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, json, xlrd\n"
                        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                        "print(json.dumps([[[s.cell_type(r, c), s.cell_value(r, c)] for c in range(s.ncols)]"
                        " for r in range(s.nrows)]))"),
         xls});
    ASSERT_EQ(read.ExitCode, 0) << read.Output.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(read.Output.toUtf8()).array();
    // One header row plus four data rows. The check is fatal because the lookups below index into
    // these rows.
    ASSERT_EQ(rows.size(), 5);
    const auto cell = [&rows](int row, int col) { return rows[row].toArray()[col].toArray(); };
    EXPECT_EQ(cell(0, 0)[1].toString(), QStringLiteral("ID"));
    EXPECT_EQ(cell(0, 1)[1].toString(), QStringLiteral("KLIENT"));
    EXPECT_EQ(cell(0, 2)[1].toString(), QStringLiteral("KWOTA"));
    // Gdańsk, Kraków, then the two rows of Łódź; xlrd's cell types: 1 text, 2 number.
    const struct {
        int Id;
        const char* Klient;
        double Kwota;
    } expected[] = {{3, "Żółć Sp. z o.o.", 300.25}, {2, "O'Brien", 200.0}, {1, "Zakład Łódź", 100.5}, {4, "Ćma", 50.0}};
    // Row 0 of the sheet is the header, hence r + 1. Checking the type as well as the value
    // catches numbers that were written as text.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(r + 1, 0)[0].toInt(), 2);
        EXPECT_EQ(cell(r + 1, 0)[1].toDouble(), expected[r].Id);
        EXPECT_EQ(cell(r + 1, 1)[0].toInt(), 1);
        EXPECT_EQ(cell(r + 1, 1)[1].toString(), QString::fromUtf8(expected[r].Klient));
        EXPECT_EQ(cell(r + 1, 2)[0].toInt(), 2);
        EXPECT_DOUBLE_EQ(cell(r + 1, 2)[1].toDouble(), expected[r].Kwota);
    }
}

TEST_F(ReportEngineTest, GifPagesAreReadableAndFollowTheFileListRule)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    iTppPrinterSetup* raw = nullptr;
    FReport->GetPrinterSetup(raw);
    auto setup = TvhIntf<iTppPrinterSetup>::Attach(raw);
    // The bands need 114 in height, so a sheet of 75 must break into at least two pages. The
    // change belongs between loading and printing, which is why the steps are written out instead
    // of calling Export.
    setup->SetPaperHeight(75);
    const QString gif = FDir.File(QStringLiteral("Sprzedaz.gif"));
    FReport->SetDeviceType(QStringLiteral("GIF"));
    FReport->SetTextFileName(gif);
    FReport->Print();
    const int pages = FReport->PageCount();
    ASSERT_GE(pages, 2);
    QStringList files;
    FReport->GetOutputFiles(files);
    // Guards the files[i - 1] lookups: the list counts from 0 while the page numbers in the file
    // names count from 1.
    ASSERT_EQ(files.size(), pages);
    for (int i = 1; i <= pages; ++i) {
        const QString page = FDir.File(QStringLiteral("Sprzedaz_%1.gif").arg(i));
        EXPECT_EQ(files[i - 1], page);
        const TToolResult info = RunTool(QStringLiteral("gifsicle"), {QStringLiteral("--info"), page});
        EXPECT_EQ(info.ExitCode, 0) << info.Output.toStdString();
        EXPECT_TRUE(info.Output.contains(QStringLiteral("1 image"))) << info.Output.toStdString();
        const TToolResult identify = RunTool(QStringLiteral("identify"), {page});
        EXPECT_EQ(identify.ExitCode, 0) << identify.Output.toStdString();
        EXPECT_TRUE(identify.Output.contains(QStringLiteral("GIF"))) << identify.Output.toStdString();
    }
    // With several pages, Sprzedaz.gif becomes Sprzedaz_1.gif, Sprzedaz_2.gif and so on. Neither
    // the plain name nor a number past the last page may exist.
    EXPECT_FALSE(QFileInfo::exists(gif));
    EXPECT_FALSE(QFileInfo::exists(FDir.File(QStringLiteral("Sprzedaz_%1.gif").arg(pages + 1))));
}

TEST_F(ReportEngineTest, FilterRestrictsRowsThroughBoundParameters)
{
    // Filter values are written without quotes, so the apostrophe is part of the value and must
    // reach the query unharmed.
    QString text = ExportText(QStringLiteral("S.KLIENT = O'Brien"));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zakład Łódź")));
    EXPECT_EQ(FReport->PageCount(), 1);

    // Values of an in list are separated by semicolons. Here they select rows 1, 3 and 4 and leave
    // out the Kraków row.
    text = ExportText(QStringLiteral("MIASTO in Łódź;Gdańsk"));
    EXPECT_TRUE(text.contains(QStringLiteral("Zakład Łódź")));
    EXPECT_TRUE(text.contains(QStringLiteral("Żółć")));
    EXPECT_FALSE(text.contains(QStringLiteral("O'Brien")));

    QString filter;
    FReport->SetAutoFilterStr(true);
    FReport->GetFilterStr(filter);
    // The filter was given without a table name, yet it reads back with the S prefix taken from
    // the search field, so the returned text need not equal the text that was set.
    EXPECT_EQ(filter, QStringLiteral("S.MIASTO in Łódź;Gdańsk"));
}

TEST_F(ReportEngineTest, AValueThatLooksLikeSqlIsJustAValue)
{
    const QString path = FDir.File(QStringLiteral("pusty.pdf"));
    // Pasted into the SQL as text, this value would make the condition true for all rows. Bound as
    // a parameter it is a customer name that matches none.
    Export(QStringLiteral("PDF"), path, QStringLiteral("S.KLIENT = x' OR '1'='1"));
    // An empty result gives no pages and creates no file, yet WasPrint is still true. A caller
    // therefore cannot take WasPrint as proof that the file exists.
    EXPECT_EQ(FReport->PageCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(FReport->WasPrint());
}

TEST_F(ReportEngineTest, MalformedFilterNamesTheLineAndUnknownFieldsAreErrors)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    try {
        FReport->SetFilterStr(QStringLiteral("S.KLIENT = a\nS.MIASTO ??"));
        // Reached only when nothing was thrown; without it a filter that was wrongly accepted
        // would pass unnoticed.
        FAIL();
    } catch (const EReportError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Tekst filtra, wiersz 2: nieznany operator \"??\"."));
    }
    // The syntax is fine here, but the definition has no field NIEMA. It is rejected when the
    // filter is set, before any query runs.
    EXPECT_THROW(FReport->SetFilterStr(QStringLiteral("S.NIEMA = 1")), EReportError);
}

TEST_F(ReportEngineTest, EditableFieldsAppearInTheOutput)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    QString out;
    // The text is a list of sections: a memo name in brackets, then its lines up to the end. The
    // accepted text comes back in the last argument, and the memo keeps it for the next Print.
    ASSERT_TRUE(RunAutoMemoDlg(nullptr, FReport.Get(), QStringLiteral("[UWAGI]\nPierwsza linia uwag\nDruga linia: żółw"),
                               false, out));
    EXPECT_EQ(out, QStringLiteral("[UWAGI]\nPierwsza linia uwag\nDruga linia: żółw"));
    const QString path = FDir.File(QStringLiteral("uwagi.txt"));
    FReport->SetDeviceType(QStringLiteral("TextFile"));
    FReport->SetTextFileName(path);
    FReport->Print();
    const QString text = ReadText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Pierwsza linia uwag"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Druga linia: żółw")));
    EXPECT_FALSE(text.contains(QStringLiteral("Brak uwag")));

    // A section must name an editable memo of the report, and text before the first bracketed name
    // belongs to none. Both are errors, the second one giving its line number.
    EXPECT_THROW(RunAutoMemoDlg(nullptr, FReport.Get(), QStringLiteral("[NIEMA]\nx"), false, out), EReportError);
    try {
        RunAutoMemoDlg(nullptr, FReport.Get(), QStringLiteral("bez nagłówka"), false, out);
        FAIL();
    } catch (const EReportError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("wiersz 1"))) << error.what();
    }
}

TEST_F(ReportEngineTest, SendConditionAnswersOnTheData)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    // The condition is Sum(KWOTA) > 500 and is answered without printing. All rows give 650.75, so
    // it holds; the filter below leaves only the 200.00 of Kraków, so it does not.
    EXPECT_TRUE(FReport->SendCondition());
    FReport->SetFilterStr(QStringLiteral("S.MIASTO in Kraków"));
    EXPECT_FALSE(FReport->SendCondition());
}

TEST_F(ReportEngineTest, ProgramDataSetFeedsThePipeline)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    auto pipeline = TvhIntf<iTppDBPipeline>::Attach(CreateDBPipeline(nullptr));
    // The name must match the dataSet named Dane in the definition, as that is the query whose
    // rows the pipeline replaces.
    pipeline->SetUserName(QStringLiteral("Dane"));
    pipeline->SetReportHandle(FReport->PipelineHandle());
    FReport->AttachDataPipeline(pipeline.Get());

    // The field names repeat the columns of the SQL query, because the bands and the grouping look
    // them up by name.
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    data.FieldDefs().Add(QStringLiteral("KLIENT"), ftString, 60);
    data.FieldDefs().Add(QStringLiteral("MIASTO"), ftString, 40);
    data.FieldDefs().Add(QStringLiteral("KWOTA"), ftFloat);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
    data.FieldByName(QStringLiteral("KLIENT"))->SetAsString(QStringLiteral("Procedura Świętochłowice"));
    data.FieldByName(QStringLiteral("MIASTO"))->SetAsString(QStringLiteral("Bytom"));
    data.FieldByName(QStringLiteral("KWOTA"))->SetAsFloat(12.5);
    data.Post();
    FReport->SetDataSetDane(&data);
    // Visibility chooses the source: while true, the program's rows are printed in place of the
    // query's, so the database customers are missing from the output.
    pipeline->SetVisible(true);

    const QString path = FDir.File(QStringLiteral("proc.txt"));
    FReport->SetDeviceType(QStringLiteral("TextFile"));
    FReport->SetTextFileName(path);
    FReport->Print();
    const QString text = ReadText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Procedura Świętochłowice"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("O'Brien")));

    // Switching it off brings back the SQL rows without loading the definition again, and the
    // second Print replaces the same file.
    pipeline->SetVisible(false);
    FReport->Print();
    EXPECT_TRUE(ReadText(path).contains(QStringLiteral("O'Brien")));
}

TEST_F(ReportEngineTest, ReportTextFileAsksTheTextPageCallback)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    iTvhReport* report = FReport.Get();
    bool running = false;
    // The callback runs inside PrintToDevice, so the local flag it writes to is still alive. It
    // receives the size from the definition, 100 by 60, and answers with a height of 30.
    report->SetTextPageCallback([report, &running]() -> QVariant {
        running = report->TextOutputRunning();
        int32_t width = 0, height = 0;
        EXPECT_TRUE(report->GetTextPageSize(width, height));
        EXPECT_EQ(width, 100);
        height = 30;
        return report->TextPageAnswer(width, height);
    });
    const QString path = FDir.File(QStringLiteral("TmpTxt.txt"));
    report->SetTextFileName(path);
    EXPECT_TRUE(report->PrintToDevice(QStringLiteral("ReportTextFile"), false));
    EXPECT_TRUE(running);
    EXPECT_FALSE(report->TextOutputRunning());
    const QStringList lines = ReadText(path).split(u'\n');
    // Each page is filled up to 30 lines, and the final line break adds one empty piece to the
    // split: two pages would give 2 x 30 + 1 = 61.
    EXPECT_EQ(lines.size(), 30 * report->PageCount() + 1);
    // The page header comes before the title on the first page. Bold text is marked with B tags in
    // this format.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nr"))) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("<B>Zestawienie sprzedaży</B>")));
}

TEST_F(ReportEngineTest, StartAndStopHandlersFrameEachOutput)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    QStringList calls;
    FReport->SetOnStart([&calls]() { calls << QStringLiteral("start"); });
    FReport->SetOnStop([&calls]() { calls << QStringLiteral("stop"); });
    FReport->SetTextFileName(FDir.File(QStringLiteral("a.txt")));
    FReport->PrintToDevice(QStringLiteral("TextFile"), false);
    // An unknown device is refused before the start handler runs, so the list below holds one
    // start and stop pair, from the first output only.
    EXPECT_THROW(FReport->PrintToDevice(QStringLiteral("Plotter"), false), EReportError);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("start"), QStringLiteral("stop")}));
}

TEST_F(ReportEngineTest, ServerModeShowsNoWindowAndWarnsInstead)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    // In server mode a preview returns false and leaves one warning that names the report; it does
    // not throw.
    EXPECT_FALSE(FReport->Preview());
    ASSERT_EQ(FWarnings.size(), 1);
    EXPECT_TRUE(FWarnings[0].contains(QStringLiteral("Sprzedaz")));
}

TEST_F(ReportEngineTest, DefinitionsLoadAndSaveByNameAndByFile)
{
    // An unknown name is an ordinary false result. The report then still has no definition, and
    // that is what makes Print throw.
    EXPECT_FALSE(FReport->LoadFromDataBase(QStringLiteral("Brak")));
    EXPECT_THROW(FReport->Print(), EReportError);

    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    // Variable names match without regard to case: the definition spells this one in capitals.
    EXPECT_TRUE(FReport->IsVarOnReport(QStringLiteral("druk_do_plik_tekstowy")));
    EXPECT_FALSE(FReport->IsProtected());
    QString printer;
    FReport->GetPrinterName(printer);
    EXPECT_EQ(printer, QStringLiteral("Biuro"));
    // Set before saving so that the flag travels with the stored copy, which the second report
    // checks after loading it.
    FReport->SetProtected(true);
    ASSERT_TRUE(FReport->SaveToDataBase(QStringLiteral("Kopia Żółta")));
    const QString file = FDir.File(QStringLiteral("kopia.xml"));
    ASSERT_TRUE(FReport->SaveToFile(file));

    auto other = NewReport();
    ASSERT_TRUE(other->LoadFromDataBase(QStringLiteral("Kopia Żółta")));
    EXPECT_TRUE(other->IsProtected());
    QString name;
    other->GetReportName(name);
    // The report takes the name it was stored under, not the Sprzedaz written in the definition's
    // name attribute.
    EXPECT_EQ(name, QStringLiteral("Kopia Żółta"));
    ASSERT_TRUE(other->LoadFromFile(file));
    EXPECT_EQ(other->AutoSearchFieldCount(), 2);
    EXPECT_FALSE(other->LoadFromFile(FDir.File(QStringLiteral("niema.xml"))));

    TMemDataSet stored;
    stored.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 100);
    stored.FieldDefs().Add(QStringLiteral("TEMPLATE"), ftMemo);
    stored.CreateDataSet();
    stored.Append();
    stored.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Z zestawu"));
    stored.FieldByName(QStringLiteral("TEMPLATE"))->SetAsString(QString::fromUtf8(Definition));
    stored.Post();
    // This report gets no database provider, so its definition can come only from the data set,
    // found by NAZWA and read from TEMPLATE.
    auto fromDataSet = TvhIntf<iTvhReport>::Attach(CreateVhReport(nullptr));
    fromDataSet->SetDataSetRaport(&stored);
    EXPECT_TRUE(fromDataSet->LoadFromDataBase(QStringLiteral("Z zestawu")));
}

TEST_F(ReportEngineTest, AutoSearchFieldsAreOfferedToTheFilterDialog)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    ASSERT_EQ(FReport->AutoSearchFieldCount(), 2);
    iTvhAutoSearchField* raw = nullptr;
    // Fields are indexed from 0 in the order of the definition, so 1 is MIASTO.
    FReport->GetAutoSearchField(1, raw);
    auto field = TvhIntf<iTvhAutoSearchField>::Attach(raw);
    QString text;
    field->GetFieldName(text);
    EXPECT_EQ(text, QStringLiteral("MIASTO"));
    field->GetTableName(text);
    EXPECT_EQ(text, QStringLiteral("S"));
    EXPECT_EQ(field->GetSearchOperator(), soInList);
    // The search expression splits its values at commas, unlike the in list of a filter text,
    // which uses semicolons.
    field->SetSearchExpression(QStringLiteral("Kraków,Gdańsk"));
    EXPECT_EQ(field->ValueCount(), 2);
    QVariant value;
    field->GetValue(1, value);
    EXPECT_EQ(value.toString(), QStringLiteral("Gdańsk"));
    field->GetDescription(text);
    // The description is a list separated by semicolons, and its second part is the label.
    EXPECT_EQ(text.section(u';', 1, 1), QStringLiteral("Miasto"));

    const QString path = FDir.File(QStringLiteral("wyszukane.txt"));
    FReport->SetDeviceType(QStringLiteral("TextFile"));
    FReport->SetTextFileName(path);
    // No filter text was set: the expression entered on the field object is enough to restrict the
    // report's rows to Kraków and Gdańsk.
    FReport->Print();
    const QString output = ReadText(path);
    EXPECT_TRUE(output.contains(QStringLiteral("O'Brien")));
    EXPECT_FALSE(output.contains(QStringLiteral("Zakład Łódź")));
}

TEST_F(ReportEngineTest, PreviewPagesAndDesignerSavesOffscreen)
{
    ASSERT_TRUE(FReport->LoadFromDataBase(QStringLiteral("Sprzedaz")));
    iTppPrinterSetup* raw = nullptr;
    FReport->GetPrinterSetup(raw);
    // The temporary handle is gone after this statement, but the new height stays with the report
    // and makes Render produce several pages.
    TvhIntf<iTppPrinterSetup>::Attach(raw)->SetPaperHeight(75);
    // Render belongs to the concrete class, so the cast is right only while CreateVhReport returns
    // a TRbReport.
    auto* report = static_cast<TRbReport*>(FReport.Get());

    TRbPreviewDialog preview(report->Render(), true);
    ASSERT_GE(preview.PageCount(), 2);
    EXPECT_EQ(preview.CurrentPage(), 0);
    preview.NextPage();
    EXPECT_EQ(preview.CurrentPage(), 1);
    // CurrentPage counts from 0 and the displayed text from 1, so page 1 reads as Strona 2.
    EXPECT_EQ(preview.PageText(), QStringLiteral("Strona 2 z %1").arg(preview.PageCount()));
    // A page number past the end is clamped to the last page.
    preview.ShowPage(99);
    EXPECT_EQ(preview.CurrentPage(), preview.PageCount() - 1);

    TRbDesignerDialog designer(*report, FDir.File(QStringLiteral("RBuilder.ini")));
    designer.SetText(designer.Text().replace(QStringLiteral("Zestawienie sprzedaży"), QStringLiteral("Nowy tytuł")));
    EXPECT_TRUE(designer.RefreshPreview()) << designer.StatusText().toStdString();
    EXPECT_TRUE(designer.HasPreview());
    // The save has to come before the broken text is entered below, as the final check expects the
    // new title under the name Nowy.
    ASSERT_TRUE(designer.Save(QStringLiteral("Nowy"))) << designer.StatusText().toStdString();
    // An unknown band kind makes the refresh return false and puts the line number in the status
    // text; no exception reaches the caller.
    designer.SetText(QStringLiteral("<report><bands><band kind=\"x\"/></bands></report>"));
    EXPECT_FALSE(designer.RefreshPreview());
    EXPECT_TRUE(designer.StatusText().contains(QStringLiteral("wiersz 1")));

    auto saved = NewReport();
    ASSERT_TRUE(saved->LoadFromDataBase(QStringLiteral("Nowy")));
    QString xml;
    saved->SaveToText(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("Nowy tytuł")));
}

} // namespace
