/*
 * Runs the report module against a real temporary Firebird database, from a definition stored in
 * RAPORTRB to finished files that outside tools read back. The fixture makes the database and its
 * read-only transaction the process defaults and binds the engine library. A test then calls
 * RunJob, which loads, configures and exports the definition, and compares the returned file list
 * and file contents with the sample rows. The default database and transaction are process
 * globals, so they are set before the module is created and cleared after it is gone.
 */
#include "report-server/engine/DM_FormularzCustom.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/tests/RBMgrTestSupport.h"
#include "report-server/tests/ReportServerTestSupport.h"
#include "testing/FirebirdFixture.h"
#include "testing/ToolRun.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// IDs 1 to 4 are taken here and 5 is left free for the row that the transaction test inserts. The
// Polish letters make a character set mix-up between database, engine and file show as a failed
// comparison.
const char* const Schema = R"(
CREATE TABLE RAPORTRB (ID_RAPORTRB INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(100), TEMPLATE BLOB SUB_TYPE TEXT);
CREATE TABLE SPRZEDAZ (ID INTEGER NOT NULL PRIMARY KEY, KLIENT VARCHAR(60), KWOTA NUMERIC(15,2));
INSERT INTO SPRZEDAZ VALUES (1, 'Zakład Łódź', 100.50);
INSERT INTO SPRZEDAZ VALUES (2, 'Żółć Sp. z o.o.', 200.00);
INSERT INTO SPRZEDAZ VALUES (3, 'Gęślą jaźń', 300.25);
INSERT INTO SPRZEDAZ VALUES (4, 'Ćma', 50);
)";

// Detail bands of 100 mm: two records a page, so that the four records take two pages.
const char* const Definition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Sprzedaż">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataSets>
    <dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.KWOTA FROM SPRZEDAZ S WHERE 1 = 1 /*AUTOSEARCH*/ ORDER BY S.ID</sql></dataSet>
  </dataSets>
  <autoSearch><field dataSet="Dane" table="S" field="KLIENT" label="Klient" operator="soInList"/></autoSearch>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="190" height="10" size="14" bold="true">Zestawienie sprzedaży</label></band>
    <band kind="detail" height="100">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <field left="20" top="0" width="80" height="6" field="KLIENT"/>
      <field left="120" top="0" width="40" height="6" field="KWOTA" format="0.00" align="right"/>
    </band>
    <band kind="summary" height="20"><memo name="UWAGI" left="0" top="0" width="180" height="15" editable="true">Brak uwag</memo></band>
  </bands>
</report>
)";

using vhtest::RunTool;
using vhtest::TToolResult;

// A file that cannot be opened reads as empty text, just like an empty one; whether the export
// succeeded is checked in RunJob, not here.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A company database with a stored definition, made the program's default database as the report
// server's pass makes it; the engine library bound in server mode.
class DMFormularzCustomFirebirdTest : public ::testing::Test {
protected:
    // The steps build on each other: the definition goes into the file, the database is opened,
    // the transaction starts on it, both are published as globals, and the module comes last so
    // that it finds the defaults and a bound library.
    DMFormularzCustomFirebirdTest()
        : FFile(QString::fromUtf8(Schema)), FNoWindows(htBezOkna), FEngine(rbtest::EngineFolder())
    {
        // The XML becomes an SQL string literal, so an apostrophe in it has to be doubled or it
        // would end the literal early.
        FFile.Execute(QStringLiteral("INSERT INTO RAPORTRB VALUES (1, 'Sprzedaż', '%1');")
                          .arg(QString::fromUtf8(Definition).replace(u'\'', QStringLiteral("''"))));
        FDb.SetDatabaseName(FFile.ConnectionString());
        // WIN1250 is the Central European Windows code page and has all the Polish letters of the
        // sample rows.
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FBrowse.SetDefaultDatabase(&FDb);
        FBrowse.SetAsReadOnly(true);
        FBrowse.vhBeginTrans(QString());
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FBrowse;
        RBMgr::RB_GoServerMode([this](const QString& text) { FWarnings << text; });
        FDM = std::make_unique<TDMFormularzCustom>();
    }

    ~DMFormularzCustomFirebirdTest() override
    {
        // The module goes first, while the database, the transaction and the library are still
        // there. The globals are cleared next, because they point to members of this fixture that
        // are about to be destroyed.
        FDM.reset();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // What the job runner does with a job: load by name, no windows, the job's filter and editable
    // fields, then the export.
    QStringList RunJob(TExportType kind, const QString& fileName, const QString& filter = QString(),
                       const QString& editableFields = QString())
    {
        EXPECT_TRUE(FDM->LoadFromDataBase(QStringLiteral("Sprzedaż")));
        FDM->SetShowAutoSearchDialog(false);
        FDM->SetShowAutoMemoDlg(false);
        FDM->SetCanShowWindows(false);
        // Set even when empty, so that a second job on the same module does not inherit the filter
        // of the job before it.
        FDM->SetFilterStr(filter);
        QString out;
        // The text "[UWAGI]\nZapłacono gotówką" names a memo in brackets and gives its new content
        // below. This has to follow the load, since the memo belongs to the loaded definition.
        RBMgr::RunAutoMemoDlg(nullptr, FDM->Report().Get(), editableFields, false, out);
        QStringList files;
        EXPECT_TRUE(FDM->Eksport(kind, fileName, false, &files, seRB));
        return files;
    }

    // Members are destroyed from the bottom up, so the order matters: the transaction ends before
    // its database object goes, the library scope outlasts both, and the database file is released
    // last.
    vhtest::TempFirebirdDatabase FFile;
    TDbErrorHandlingTypeScope FNoWindows;
    rbtest::TShownMessages FShown;
    RBMgr::TLibraryScope FEngine;
    TvhDatabase FDb;
    TvhTransaction FBrowse;
    QStringList FWarnings;
    std::unique_ptr<TDMFormularzCustom> FDM;
    vhtest::TempDir FDir;
};

TEST_F(DMFormularzCustomFirebirdTest, PdfHoldsTheRowsWithPolishLetters)
{
    const QString pdf = FDir.File(QStringLiteral("Sprzedaż.pdf"));
    EXPECT_EQ(RunJob(etPDF, pdf, QString(), QStringLiteral("[UWAGI]\nZapłacono gotówką")), QStringList{pdf});

    const TToolResult check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
    const TToolResult text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.ExitCode, 0) << text.Output.toStdString();
    // The format "0.00" gives two decimals and the output uses a decimal comma, so the stored
    // 100.50 is looked for as "100,50".
    for (const char* expected : {"Zestawienie sprzedaży", "Zakład Łódź", "100,50", "Żółć Sp. z o.o.", "Gęślą jaźń",
                                 "300,25", "Ćma", "Zapłacono gotówką"})
        EXPECT_TRUE(text.Output.contains(QString::fromUtf8(expected))) << expected << "\n" << text.Output.toStdString();
    // The page leaves 297 - 10 - 10 = 277 mm. Title and two details take 12 + 100 + 100 = 212 mm
    // and a third detail would need 312, so rows 3 and 4 move to page two, where the 20 mm summary
    // still fits.
    EXPECT_EQ(FDM->Report()->PageCount(), 2);
    EXPECT_TRUE(FShown.Take().isEmpty());
    EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.join(u'\n').toStdString();
}

TEST_F(DMFormularzCustomFirebirdTest, XlsReadsBackCellByCell)
{
    const QString xls = FDir.File(QStringLiteral("Sprzedaż.xls"));
    // The filter reads as field, operator and a list separated by semicolons; its two values match
    // the rows with ID 1 and 4.
    EXPECT_EQ(RunJob(etExcel, xls, QStringLiteral("S.KLIENT in Zakład Łódź;Ćma")), QStringList{xls});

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
    // One row of field names and two records: the title and summary bands leave no rows in the
    // sheet. Output that is not valid JSON would give an empty array and stop here too.
    ASSERT_EQ(rows.size(), 3) << read.Output.toStdString();
    // Each cell arrives as a pair: index 0 is the xlrd cell type, index 1 the value.
    const auto cell = [&rows](int row, int col) { return rows[row].toArray()[col].toArray(); };
    EXPECT_EQ(cell(0, 0)[1].toString(), QStringLiteral("ID"));
    EXPECT_EQ(cell(0, 1)[1].toString(), QStringLiteral("KLIENT"));
    EXPECT_EQ(cell(0, 2)[1].toString(), QStringLiteral("KWOTA"));
    // The filter keeps two clients; xlrd's cell types: 1 text, 2 number.
    const struct {
        int Id;
        const char* Klient;
        double Kwota;
    } expected[] = {{1, "Zakład Łódź", 100.5}, {4, "Ćma", 50.0}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(r + 1, 0)[0].toInt(), 2);
        EXPECT_EQ(cell(r + 1, 0)[1].toDouble(), expected[r].Id);
        EXPECT_EQ(cell(r + 1, 1)[0].toInt(), 1);
        EXPECT_EQ(cell(r + 1, 1)[1].toString(), QString::fromUtf8(expected[r].Klient));
        EXPECT_EQ(cell(r + 1, 2)[0].toInt(), 2);
        EXPECT_DOUBLE_EQ(cell(r + 1, 2)[1].toDouble(), expected[r].Kwota);
    }
}

TEST_F(DMFormularzCustomFirebirdTest, GifPagesAreListedAndReadable)
{
    const QString gif = FDir.File(QStringLiteral("Sprzedaż.gif"));
    const QStringList files = RunJob(etGIF, gif);
    // Each page becomes its own file, with _1, _2 put before the extension, listed in page order.
    EXPECT_EQ(files, (QStringList{FDir.File(QStringLiteral("Sprzedaż_1.gif")), FDir.File(QStringLiteral("Sprzedaż_2.gif"))}));
    for (const QString& page : files) {
        SCOPED_TRACE(page.toStdString());
        const TToolResult info = RunTool(QStringLiteral("gifsicle"), {QStringLiteral("--info"), page});
        EXPECT_EQ(info.ExitCode, 0) << info.Output.toStdString();
        EXPECT_TRUE(info.Output.contains(QStringLiteral("1 image"))) << info.Output.toStdString();
        const TToolResult identify = RunTool(QStringLiteral("identify"), {page});
        EXPECT_EQ(identify.ExitCode, 0) << identify.Output.toStdString();
        EXPECT_TRUE(identify.Output.contains(QStringLiteral(" GIF "))) << identify.Output.toStdString();
    }
}

// A GIF export of two pages lists the two page files the engine wrote, nothing more: not a file under
// the export's own name nor a third page left in the folder by an earlier, longer export.
TEST_F(DMFormularzCustomFirebirdTest, AMultiPageGifListsExactlyThePagesTheEngineWrote)
{
    const QString gif = FDir.File(QStringLiteral("Sprzedaż.gif"));
    const QString leftoverPage = FDir.File(QStringLiteral("Sprzedaż_3.gif"));
    for (const QString& leftover : {gif, leftoverPage}) {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a");
    }
    const QStringList files = RunJob(etGIF, gif);
    EXPECT_EQ(FDM->Report()->PageCount(), 2);
    QStringList reported;
    FDM->Report()->GetOutputFiles(reported);
    EXPECT_EQ(files, reported);
    EXPECT_EQ(files, (QStringList{FDir.File(QStringLiteral("Sprzedaż_1.gif")), FDir.File(QStringLiteral("Sprzedaż_2.gif"))}));
    // The leftovers consist of the six bytes "GIF89a", so a size above 6 means that the page holds
    // more than a bare header.
    for (const QString& page : files)
        EXPECT_GT(QFileInfo(page).size(), 6) << page.toStdString();
    // Leaving a file out of the list does not delete it: the old third page stays on disk.
    EXPECT_TRUE(QFileInfo::exists(leftoverPage));
}

TEST_F(DMFormularzCustomFirebirdTest, ReportDataUseTheTransactionReport)
{
    // A row that only the job's own transaction sees.
    TvhTransaction own;
    // This insert is never committed. Firebird shows uncommitted rows only to the transaction that
    // wrote them, so finding "Źdźbło" in an export tells which transaction the report read
    // through.
    own.SetDefaultDatabase(&FDb);
    own.vhBeginTrans(QString());
    TvhSQL insert;
    insert.SetDatabase(&FDb);
    insert.SetTransaction(&own);
    insert.SetSQL(QStringLiteral("INSERT INTO SPRZEDAZ VALUES (5, 'Źdźbło', 10)"));
    ASSERT_TRUE(insert.vhExecQuery(QString()));

    const QString before = FDir.File(QStringLiteral("przed.txt"));
    RunJob(etTXT, before);
    EXPECT_FALSE(ReadText(before).contains(QStringLiteral("Źdźbło")));

    FDM->SetTransactionReport(&own);
    EXPECT_EQ(FDM->TransactionReport(), &own);
    const QString with = FDir.File(QStringLiteral("z_transakcja.txt"));
    RunJob(etTXT, with);
    EXPECT_TRUE(ReadText(with).contains(QStringLiteral("Źdźbło"))) << ReadText(with).toStdString();

    // The global default again is no change: the report keeps the transaction it was given.
    FDM->SetTransactionReport(&FBrowse);
    const QString again = FDir.File(QStringLiteral("ponownie.txt"));
    RunJob(etTXT, again);
    EXPECT_TRUE(ReadText(again).contains(QStringLiteral("Źdźbło")));

    // A new module starts on the global default.
    FDM = std::make_unique<TDMFormularzCustom>();
    const QString fresh = FDir.File(QStringLiteral("nowy.txt"));
    RunJob(etTXT, fresh);
    EXPECT_FALSE(ReadText(fresh).contains(QStringLiteral("Źdźbło")));
    // By now the module that was given this transaction has been replaced, so the rollback and the
    // end of the local variable leave no module pointing at it.
    own.vhRollback(QString());
}

TEST_F(DMFormularzCustomFirebirdTest, LoadingByNameAnswersFalseForAMissingDefinition)
{
    ASSERT_TRUE(FDM->LoadFromDataBase(QStringLiteral("Sprzedaż")));
    // An unknown name is answered with false and raises nothing, even when another definition was
    // loaded just before.
    EXPECT_FALSE(FDM->LoadFromDataBase(QStringLiteral("Brak takiego")));
    EXPECT_FALSE(FDM->DesignerIsReadOnly);
}

} // namespace
