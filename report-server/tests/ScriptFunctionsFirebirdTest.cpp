/*
 * Runs script functions against a temporary Firebird database, through a report exported to PDF
 * and through direct calls. The fixture stores two report definitions, opens the database and
 * points the program's global database and transaction pointers at its own members, so the form
 * and the routines read the same data. Direct calls take the engine's path: the resolver turns a
 * name into an address and the address is called as a routine. Messages and engine warnings are
 * collected in lists that the tests inspect.
 */
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/engine/RBMgrFunctions.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "report-server/tests/RBMgrTestSupport.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The rows feed the expected PDF text: KWOTA 1234.56 and 22 become the amounts in words, and the
// client of row 2 is what the query with 'ID = 2' must find.
const char* const Schema = R"(
CREATE TABLE RAPORTRB (ID_RAPORTRB INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(100), TEMPLATE BLOB SUB_TYPE TEXT);
CREATE TABLE SPRZEDAZ (ID INTEGER NOT NULL PRIMARY KEY, KLIENT VARCHAR(60), KWOTA NUMERIC(15,2));
INSERT INTO SPRZEDAZ VALUES (1, 'Zakład Łódź', 1234.56);
INSERT INTO SPRZEDAZ VALUES (2, 'Żółć Sp. z o.o.', 22);
)";

// Expressions that call the program's functions, by their keys in several letter cases.
const char* const Definition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Funkcje">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataSets>
    <dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.KWOTA FROM SPRZEDAZ S ORDER BY S.ID</sql></dataSet>
  </dataSets>
  <bands>
    <band kind="title" height="40">
      <expression left="0" top="0" width="190" height="6">'Okres od ' &amp; FormatDateTime('yyyy-MM-dd', GetDateRF(13, True, True, 0)) &amp; ' do ' &amp; FormatDateTime('yyyy-MM-dd', getdaterf(13, True, False, 0))</expression>
      <expression left="0" top="8" width="190" height="6">'Numer ' &amp; ZASTAP('-', '/', 'FV-12-2024')</expression>
      <expression left="0" top="16" width="190" height="6">'Klient 2: ' &amp; zg_SystemTransBrowse_PodajZQuery('KLIENT', 'SPRZEDAZ', 'ID = 2')</expression>
      <expression left="0" top="24" width="190" height="6">'Wersja ' &amp; Call('GetFileVersionInfoParam(fvFileVersion)')</expression>
    </band>
    <band kind="detail" height="8">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <expression left="20" top="0" width="170" height="6">'Słownie: ' &amp; Slownie(KWOTA, True, False, '', '')</expression>
    </band>
  </bands>
</report>
)";

// Unlike the first definition, this one declares an autoSearch field and marks its place in the
// SQL. That difference decides how SearchExpression_RUN answers in server mode.
const char* const DefinitionWithFilter = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Z filtrem">
  <dataSets>
    <dataSet name="Dane"><sql>SELECT S.ID FROM SPRZEDAZ S WHERE 1 = 1 /*AUTOSEARCH*/</sql></dataSet>
  </dataSets>
  <autoSearch><field dataSet="Dane" table="S" field="KLIENT" label="Klient" operator="soEqual"/></autoSearch>
  <bands><band kind="detail" height="8"><field left="0" top="0" width="15" height="6" field="ID"/></band></bands>
</report>
)";

// Doubles apostrophes so that a definition fits inside an SQL literal: 'Numer ' becomes ''Numer
// ''.
QString Quoted(const char* text) { return QString::fromUtf8(text).replace(u'\'', QStringLiteral("''")); }

// A company database with the definitions, made the program's default and system database; the engine
// library bound in server mode with the program's resolver.
class ScriptFunctionsFirebirdTest : public ::testing::Test {
protected:
    ScriptFunctionsFirebirdTest()
        : FFile(QString::fromUtf8(Schema)), FNoWindows(htBezOkna), FEngine(rbtest::EngineFolder())
    {
        // The definitions are stored before FBrowse begins, so its view of the data does not
        // depend on rows added later.
        FFile.Execute(QStringLiteral("INSERT INTO RAPORTRB VALUES (1, 'Funkcje', '%1');").arg(Quoted(Definition)));
        FFile.Execute(QStringLiteral("INSERT INTO RAPORTRB VALUES (2, 'Z filtrem', '%1');").arg(Quoted(DefinitionWithFilter)));
        FDb.SetDatabaseName(FFile.ConnectionString());
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FBrowse.SetDefaultDatabase(&FDb);
        // Access mode is fixed when a Firebird transaction starts, so it is set before
        // vhBeginTrans.
        FBrowse.SetAsReadOnly(true);
        FBrowse.vhBeginTrans(QString());
        // The company and system globals share one database and one transaction, so a routine
        // reads the same tables through either pair. They hold plain addresses of fixture members,
        // which the destructor must clear.
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FBrowse;
        GlobalSystemDatabase = &FDb;
        GlobalSystemTransaction = &FBrowse;
        RBMgr::RB_GoServerMode([this](const QString& text) { FWarnings << text; });
        FDM = std::make_unique<TDMFormularzCustom>();
    }

    ~ScriptFunctionsFirebirdTest() override
    {
        // The form goes first, while the globals still point to live objects. They are cleared
        // before the members they point to are destroyed.
        FDM.reset();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
    }

    // Resolves the name to an address carried as an integer, casts it back to a function pointer
    // and calls it. An unknown name gives null, so the result is false and error stays as it was.
    bool Call(const QString& name, const QVariantList& args, QVariant& result, QString& error)
    {
        const QVariant address = RBMgr::ScriptFunctionResolver(reinterpret_cast<const char16_t*>(name.utf16()));
        const auto routine = reinterpret_cast<TvhScriptFunction>(static_cast<quintptr>(address.toULongLong()));
        return routine && routine(args, result, error);
    }

    // Members are destroyed in reverse order: the transaction before its database object, and both
    // before the temporary database itself. Keep FFile first.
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

TEST_F(ScriptFunctionsFirebirdTest, PdfShowsWhatTheScriptFunctionsAnswered)
{
    ASSERT_TRUE(FDM->LoadFromDataBase(QStringLiteral("Funkcje")));
    FDM->SetShowAutoSearchDialog(false);
    FDM->SetShowAutoMemoDlg(false);
    FDM->SetCanShowWindows(false);
    const QString pdf = FDir.File(QStringLiteral("Funkcje.pdf"));
    QStringList files;
    ASSERT_TRUE(FDM->Eksport(etPDF, pdf, false, &files, seRB)) << FWarnings.join(u'\n').toStdString();

    // The "-" as output name sends the text to standard output, and -layout keeps the words of one
    // printed line together.
    const auto pdftotext = vhtest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(pdftotext.ExitCode, 0) << pdftotext.Err.toStdString();
    const QString text = pdftotext.Out;

    // Preset 13 spans the current month by the server's clock, so the expected bounds use that
    // clock too. A server date of 2024-05-15 gives 2024-05-01 and 2024-05-31.
    const QDate today = FBrowse.GetTimeFromServer().ToQDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last(today.year(), today.month(), today.daysInMonth());
    const QString expected[] = {
        QStringLiteral("Okres od %1 do %2").arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)),
        QStringLiteral("Numer FV/12/2024"),
        QStringLiteral("Klient 2: Żółć Sp. z o.o."),
        QStringLiteral("Wersja ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")),
        QStringLiteral("Słownie: jeden tysiąc dwieście trzydzieści cztery złote, pięćdziesiąt sześć groszy"),
        QStringLiteral("Słownie: dwadzieścia dwa złote, zero groszy"),
    };
    for (const QString& line : expected)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.join(u'\n').toStdString();
}

TEST_F(ScriptFunctionsFirebirdTest, TodayIsTheServersDate)
{
    QVariant result;
    QString error;
    // Preset 3 without a range is tomorrow, hence the added day; the ranged start below is today.
    ASSERT_TRUE(Call(QStringLiteral("GetDateRF"), {3, false, false, 0}, result, error)) << error.toStdString();
    EXPECT_EQ(result.toDate(), FBrowse.GetTimeFromServer().ToQDate().addDays(1));
    ASSERT_TRUE(Call(QStringLiteral("GetDateRF"), {3, true, true, 0}, result, error));
    EXPECT_EQ(result.toDate(), FBrowse.GetTimeFromServer().ToQDate());
}

TEST_F(ScriptFunctionsFirebirdTest, FilterWindowIsRefusedInServerMode)
{
    ASSERT_TRUE(FDM->LoadFromDataBase(QStringLiteral("Z filtrem")));
    QVariant result;
    QString error;
    // A refusal is not a failed call: the routine returns true, puts false in result and leaves a
    // message.
    ASSERT_TRUE(Call(QStringLiteral("SearchExpression_RUN"), {QVariant::fromValue(FDM->Report().Get())}, result, error))
        << error.toStdString();
    EXPECT_EQ(result, false);
    EXPECT_EQ(FShown.Take(), QStringList{QStringLiteral("Wywołano źle zdefiniowany raport! W trybie serwerowym raport "
                                                        "nie może wyświetlać okna filtrów!")});

    // The same form now holds a report without filter fields, so the answer is true and no message
    // appears.
    ASSERT_TRUE(FDM->LoadFromDataBase(QStringLiteral("Funkcje")));
    ASSERT_TRUE(Call(QStringLiteral("searchexpression_run"), {QVariant::fromValue(FDM->Report().Get())}, result, error));
    EXPECT_EQ(result, true);
    EXPECT_TRUE(FShown.Take().isEmpty());

    // An empty value in place of the report makes the call itself fail, with an error naming the
    // function.
    EXPECT_FALSE(Call(QStringLiteral("SearchExpression_RUN"), {QVariant()}, result, error));
    EXPECT_TRUE(error.contains(QStringLiteral("SearchExpression_RUN"))) << error.toStdString();
}

} // namespace
