/*
 * Runs the company print jobs against a real embedded database and checks their texts, their rows
 * and the finished PDF. The fixture fills a company with known data, and BrowseQuery plays the
 * part of a browse window whose rows, order and marks a job takes over. Small job classes on top
 * of the production ones open up the protected steps: PrepareDefinition builds the objects and
 * columns, PrepareData fills the table, ExecutePrint does the whole print. Tests that touch global
 * state, such as the print saver, the window hook or the program name, put it back before they
 * end.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/forms/oPostep.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/system/NazProg.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/dbjobs/PMIBFiltrTable.h"
#include "print/dbjobs/PMIBTableDef.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/settings/PrintParam.h"
#include "print/dbjobs/tests/DbJobsDatabase.h"
#include "print/dbjobs/tests/WydrukPdf.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/objects/PrintValueObjects.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/settings/UstawieniaWydrukowINI.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using dbjobstest::TDbJobsDatabase;

namespace {

const QString Konto1 = QStringLiteral("11 1020 0000 0000 0000 0000 0001");
const QString Konto2 = QStringLiteral("22 1140 0000 0000 0000 0000 0002");

// A logo of the company, as a picture file's bytes in SQL.
QString LogoHex()
{
    // The picture is drawn and encoded as PNG in memory, then written as a hexadecimal SQL
    // literal, so the script needs neither a file nor a blob parameter.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(buffer.data().toHex()));
}

// The company's data with or without a street; three active accounts marked for documents, the second
// without a bank name, and two that are not printed; a place of issue; header 1 prints the logo on the
// right and the full company data with the accounts and the place and date; documents of four days.
QString CompanyRows(bool aWithStreet)
{
    // The street arrives with its own quotes or as a bare NULL, because NULL inside quotes would
    // be stored as a four-letter text. The logo likewise brings its own x'...' form, while the
    // account numbers are quoted in the script. The four values go into one arg call, which
    // replaces the places in a single pass and does not look for markers inside the inserted
    // texts.
    return QStringLiteral(R"(
INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_SKROCONA, NAZWA_FIRMY, ULICA, NRDOMU, NRLOKALU, MIEJSCOWOSC,
  KODPOCZTOWY, POCZTA, NIP, REGON, TELEFON, PIECZEC) VALUES (1, '2020-01-01', 'Varnpol', 'Varnpol Sp. z o.o.', %1,
  '5', '3', 'Opole', '45-001', 'Opole', '754-000-11-22', '531234567', '77 400 00 00', 'PIECZĘĆ FIRMY');
INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (1037, '1');
INSERT INTO BANK (ID_BANK, NAZWA) VALUES (1, 'PKO BP');
INSERT INTO BANK (ID_BANK, NAZWA) VALUES (2, 'mBank');
INSERT INTO BANK (ID_BANK) VALUES (3);
INSERT INTO DEFKBI (ID_DEFKBI, ID_BANK, KONTOBANKOWE, AKTYWNY, NAWYDRUKDOK) VALUES (10, 1, '%2', 1, 1);
INSERT INTO DEFKBI (ID_DEFKBI, ID_BANK, KONTOBANKOWE, AKTYWNY, NAWYDRUKDOK) VALUES (11, 3, '33 0000', 1, 1);
INSERT INTO DEFKBI (ID_DEFKBI, ID_BANK, KONTOBANKOWE, AKTYWNY, NAWYDRUKDOK) VALUES (12, 2, '%3', 1, 1);
INSERT INTO DEFKBI (ID_DEFKBI, ID_BANK, KONTOBANKOWE, AKTYWNY, NAWYDRUKDOK) VALUES (13, 1, '44 0000', 0, 1);
INSERT INTO DEFKBI (ID_DEFKBI, ID_BANK, KONTOBANKOWE, AKTYWNY, NAWYDRUKDOK) VALUES (14, 2, '55 0000', 1, 0);
INSERT INTO MSCWYSTDOK (ID_MSCWYSTDOK, NAZWA, PIECZATKA, MIEJSCOWOSC) VALUES (3, 'Nysa', 'Oddział Nysa', 'Nysa');
INSERT INTO LOGOFIRMY (ID_LOGOFIRMY, NAZWALOGO, WYSOKOSC, SZEROKOSC, LOGO) VALUES (1, 'Logo', 10, 20, %4);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, GDZIELOGOFIRMY, ID_LOGOFIRMY, DRUKUJDANEFIRMY,
  GDZIEDANEFIRMY, DANEFIRMYRODZAJ, DANEFIRMYDRUKUJKONTA, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD,
  NAGLOWEKFIRMOWY) VALUES (1, 'Firma', 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0);
INSERT INTO DOK VALUES (1, '2026-01-05', 'Alfa', 100.5, 0);
INSERT INTO DOK VALUES (2, '2026-01-05', 'Beta', 20, 1);
INSERT INTO DOK VALUES (3, '2026-02-01', 'Gamma', 30, 0);
INSERT INTO DOK VALUES (4, '2026-02-01', 'Delta', -5, 0);
)")
        .arg(aWithStreet ? QStringLiteral("'Krótka'") : QStringLiteral("NULL"), Konto1, Konto2, LogoHex());
}

// The empty DefinePrint makes the class concrete and adds nothing, so a test sees exactly the
// objects it adds itself.
class TIBJob : public TPrintManagerIB {
public:
    TIBJob() : TPrintManagerIB(nullptr, 7, QStringLiteral("Firma"), QString()) { SetNoProgress(true); }
    void DefinePrint() override {}
};

// A browse window's print job with an extra order of its own.
class TFiltrJob : public TPMIBFiltrTable {
public:
    TFiltrJob(TvhQuery* aQueryMain, const QString& aTitle = QStringLiteral("Dokumenty"))
        : TPMIBFiltrTable(nullptr, 8, aTitle, aQueryMain,
                          new TPrintTextObject(QStringLiteral("Filtr: kwota dodatnia"), 10, false, paLeft), QString())
    {
        SetNoProgress(true);
        Params()->SetPageWidth(Currency(210));
        Params()->SetPageHeight(Currency(297));
        PrintQuery()->SetSqlSelect(QStringLiteral("D.ID, D.DATA, D.NAZWA, D.KWOTA, D.NIEPODSUM"));
        PrintQuery()->SetSqlFrom(QStringLiteral("DOK D"));
        // Counts how often the job's own query is opened, which tells a real new read from a table
        // that was kept or refilled from the open query.
        PrintQuery()->AfterOpen = [this](TDataSet*) { ++Opens; };
    }
    // The order of the calls is the order on paper: the base's objects, the header, the table, the
    // closing line. The columns X.BRAK and NIC name no field of the query; they check that such a
    // column prints a zero amount or an empty text and does not stop the print. The part before
    // the dot is an alias and does not count in finding the field.
    void DefinePrint() override
    {
        TPMIBFiltrTable::DefinePrint();
        if (WithHeader)
            AddNaglowek(true, false);
        CreatePrintTable(8);
        PrintTable()->AddTextColumn(QStringLiteral("D.NAZWA"), QStringLiteral("Nazwa"), paLeft);
        auto* kwota = PrintTable()->AddCurrColumn(QStringLiteral("D.KWOTA"), QStringLiteral("Kwota"));
        if (SumyStron) {
            PrintTable()->SetSummation(stEveryPage);
            kwota->SetPrecision(4);
        }
        PrintTable()->AddDateColumn(QStringLiteral("D.DATA"), QStringLiteral("Data"), dfDate);
        PrintTable()->AddCurrColumn(QStringLiteral("X.BRAK"), QStringLiteral("Brak"));
        PrintTable()->AddTextColumn(QStringLiteral("NIC"), QStringLiteral("Nic"), paLeft);
        if (WithHeader)
            AddKoniecWydruku();
    }
    // The table must be filled before the base prepares the data. Calling this again is cheap when
    // nothing has changed, since FillPrintTable then keeps what it has.
    bool PrepareData() override
    {
        FillPrintTable();
        return TPMIBFiltrTable::PrepareData();
    }
    QString GetOrderBySQL() override { return ExtraOrder; }
    QString GetWhereSQL() override { return ExtraWhere; }

    // The table's rows, each as its cells' texts joined by "|".
    QStringList Rows() const
    {
        // Amount cells are written with four decimals whatever the column's precision, so a lost
        // digit shows up in the comparison. The other cells, dates included, are read as text
        // objects. A document of 30 gives "Gamma|30.0000|2026-02-01|0.0000|", where the last two
        // parts are the columns without a field.
        QStringList rows;
        for (int32_t r = 0; r < PrintTable()->RowCount(); ++r) {
            QStringList cells;
            // Five is the number of columns DefinePrint adds; a column added there has to be
            // counted here too.
            for (int32_t c = 0; c < 5; ++c) {
                TPrintObject* cell = PrintTable()->GetCell(r, c);
                if (auto* amount = dynamic_cast<TPrintCurrObject*>(cell))
                    cells << amount->Value().ToFixedText(4);
                else
                    cells << static_cast<TPrintTextObject*>(cell)->GetText();
            }
            rows << cells.join(u'|');
        }
        return rows;
    }

    QString ExtraOrder;
    QString ExtraWhere;
    bool WithHeader = false;
    // Page sums and totals under amounts of four decimals.
    bool SumyStron = false;
    int Opens = 0;
};

// Each test gets a database of its own, so it may change or drop tables without touching the
// others. Messages is declared before Db, so it is in place while the database is set up and is
// destroyed after it.
class DbJobs : public ::testing::Test {
protected:
    explicit DbJobs(bool aWithStreet = true) : Db(CompanyRows(aWithStreet)) {}

    // The documents with a positive amount, ordered by name descending, as a browse window shows them.
    std::unique_ptr<TvhQuery> BrowseQuery(const QList<int32_t>& aMarked = {})
    {
        // Of the four documents, Delta with -5 fails the condition, so the window shows Gamma,
        // Beta, Alfa. Marking works on the current row, which is why each ID is located first; an
        // ID the window does not show, such as 4, fails the expectation.
        auto query = std::make_unique<TvhQuery>();
        query->SqlSet(QStringLiteral("D.ID, D.DATA, D.NAZWA, D.KWOTA, D.NIEPODSUM"), QStringLiteral("DOK D"),
                      QStringLiteral("D.KWOTA > 0"), QString(), QString(), QStringLiteral("D.NAZWA"),
                      QStringLiteral("DESC"));
        query->vhOpen(QString());
        query->PrepareMark(QStringLiteral("ID"));
        for (int32_t id : aMarked) {
            EXPECT_TRUE(query->Locate(QStringLiteral("ID"), id));
            query->MarkRow();
        }
        return query;
    }

    void AddThousandDocuments()
    {
        // Adds the IDs 10 to 1009 with the amount 1. With the three documents of positive amount
        // the window then has 1003 rows, just enough to pass two memory checks at 500 rows each.
        // The names beginning with "Pozycja" come first in the descending order. The terminator is
        // changed because the block itself contains semicolons.
        Db.Execute(QStringLiteral(R"(
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN
  WHILE (I < 1010) DO BEGIN INSERT INTO DOK VALUES (:I, '2026-03-01', 'Pozycja ' || :I, 1, 0); I = I + 1; END
END^
SET TERM ; ^
)"));
    }

    vhdbtest::TMessageCapture Messages;
    TDbJobsDatabase Db;
};

class DbJobsWithoutStreet : public DbJobs {
protected:
    DbJobsWithoutStreet() : DbJobs(false) {}
};

// One call of GetDaneFirmy and its result. The fields stand in the order of the arguments after
// the first, which the test passes as true throughout.
struct TCompanyCase {
    TNaglowekWydrukRodzDaneFirmy Rodzaj;
    bool NeedKonta;
    bool OnlyFirst;
    QString Pieczatka;
    QString Expected;
};

// The text for nwrdPelne, compared character by character: lines are parted by a bare carriage
// return, and the marks such as <S12> belong to the text the method returns.
const QString FullCompany = QStringLiteral("<S12>Varnpol Sp. z o.o.\r<S10>ul. Krótka 5/3\r45-001 Opole\r"
                                           "NIP: 754-000-11-22, REGON: 531234567\rTel: 77 400 00 00");

// The kind chooses the wording, but a stamp text passed in replaces it, as the fourth case shows.
// Accounts are added after the company text in either form. The account at the bank without a name
// appears in none of the results, so "all accounts" means two here.
TEST_F(DbJobs, CompanyTextsByKind)
{
    const TCompanyCase cases[] = {
        {nwrdPelne, false, false, QString(), FullCompany},
        {nwrdSkrocone, false, false, QString(), QStringLiteral("Varnpol\r45-001 Opole, Krótka 5/3")},
        {nwrdPieczona, false, false, QString(), QStringLiteral("PIECZĘĆ FIRMY")},
        {nwrdPelne, false, false, QStringLiteral("Z nagłówka"), QStringLiteral("Z nagłówka")},
        // One account follows "Konto: " on its line; more start on the next line.
        {nwrdPieczona, true, true, QString(), QStringLiteral("PIECZĘĆ FIRMY\r<S8>Konto: PKO BP  ") + Konto1},
        {nwrdPieczona, true, false, QString(),
         QStringLiteral("PIECZĘĆ FIRMY\r<S8>Konto: \rPKO BP  ") + Konto1 + QStringLiteral("\rmBank  ") + Konto2},
    };
    TIBJob job;
    for (const TCompanyCase& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        EXPECT_EQ(job.GetDaneFirmy(true, c.Rodzaj, c.NeedKonta, c.OnlyFirst, c.Pieczatka), c.Expected);
    }
    // Without a place of issue of the user the company's own data and town print.
    EXPECT_FALSE(TPrintManagerIB::UsesPlaceOfIssue());
    // What follows the town is the date of issue, which changes from day to day, so the beginning
    // alone is compared.
    EXPECT_TRUE(job.GetDaneMscWyst(true).startsWith(QStringLiteral("Opole, ")));
    EXPECT_EQ(job.Params()->NazwaFirmaDoPlik(), QStringLiteral("FIRMA1"));
}

// With a NULL street the address line becomes "Opole 5/3" in place of "ul. Krótka 5/3": the town
// takes the street's place and the "ul." goes away, while the house and flat numbers stay.
TEST_F(DbJobsWithoutStreet, TheTownStandsForAMissingStreet)
{
    TIBJob job;
    EXPECT_TRUE(job.GetDaneFirmy(false, nwrdPelne, false, false, QString()).contains(QStringLiteral("\r<S10>Opole 5/3\r")));
}

// Five accounts are stored and two are printed. Number 11 falls out because its bank has no name,
// 13 because it is not active and 14 because it is not marked for documents. The last two checks
// show the rule behind the first case: a line with either half missing is dropped whole and not
// printed as a lone account or bank name.
TEST_F(DbJobs, EveryAccountPrintsWithItsOwnBank)
{
    TIBJob job;
    EXPECT_EQ(job.GetKontaBankowe(false), QStringLiteral("PKO BP  ") + Konto1 + QStringLiteral("\rmBank  ") + Konto2);
    EXPECT_EQ(TPrintManagerIB::JoinBankLine(QString(), Konto1), QString());
    EXPECT_EQ(TPrintManagerIB::JoinBankLine(QStringLiteral("PKO BP"), QString()), QString());
}

TEST_F(DbJobs, ThePlaceOfIssueGivesItsStampAndTown)
{
    // The place is chosen before the job is made, because the job reads the stamp and the town
    // while it is being created and the accessors below return those stored values.
    Db.SetMscWyst(3);
    TIBJob job;
    EXPECT_TRUE(TPrintManagerIB::UsesPlaceOfIssue());
    EXPECT_EQ(job.PieczonaMscWyst(), QStringLiteral("Oddział Nysa"));
    EXPECT_EQ(job.MiejscowoscMscWyst(), QStringLiteral("Nysa"));
    // The stamp of the place outranks both the kind and the stamp text passed in. With the first
    // argument false the place is left aside and the company's own data and town come back, even
    // though the user still works at Nysa.
    EXPECT_EQ(job.GetDaneFirmy(true, nwrdPelne, false, false, QStringLiteral("Z nagłówka")), QStringLiteral("Oddział Nysa"));
    EXPECT_EQ(job.GetDaneFirmy(false, nwrdPieczona, false, false, QString()), QStringLiteral("PIECZĘĆ FIRMY"));
    EXPECT_TRUE(job.GetDaneMscWyst(true).startsWith(QStringLiteral("Nysa, ")));
    EXPECT_TRUE(job.GetDaneMscWyst(false).startsWith(QStringLiteral("Opole, ")));
}

class TDistributor : public INazProg {
public:
    explicit TDistributor(bool aData) : fData(aData) {}
    bool JestDysData() override { return fData; }
    QString DaneDystrybutora(int32_t aNr) override { return QStringLiteral("Linia %1").arg(aNr); }
    void LoadBitmapNazProg(QImage&, const QString&) override {}

private:
    bool fData;
};

TEST_F(DbJobs, TheFooterNamesTheMakerAndTheVersion)
{
    // Read from the running program, so the test holds for whatever version is built. An empty
    // version would let the comparisons below pass without showing anything, hence the assertion.
    const QString version = Global::GetFileVersionInfoParam(QStringLiteral("FileVersion"));
    ASSERT_FALSE(version.isEmpty());
    TIBJob job;
    EXPECT_EQ(job.GetFooterText(), QStringLiteral("Druk Varnholt v. ") + version + u' ');
    TDistributor without(false);
    TDistributor with(true);
    zg_NazProg = &without;
    EXPECT_EQ(TPrintManagerIB::MakerLine(), QStringLiteral("Varnholt"));
    zg_NazProg = &with;
    EXPECT_EQ(job.GetFooterText(), QStringLiteral("Druk Linia 8 v. ") + version + u' ');
    // The global pointer refers to a local object, so it has to be cleared before the test
    // returns.
    zg_NazProg = nullptr;
}

TEST_F(DbJobs, TheHeaderAndTheClosingLineJoinTheMainFlow)
{
    TIBJob job;
    job.AddNaglowek(true, false);
    job.AddKoniecWydruku();
    ASSERT_NE(job.NaglowekParam(), nullptr);
    EXPECT_EQ(job.NaglowekParam()->ParamNo(), 13);
    EXPECT_EQ(job.NaglowekParam()->Caption(), QStringLiteral("Nagłówek"));
    ASSERT_NE(job.Naglowek(), nullptr);
    EXPECT_EQ(job.Naglowek()->Id_Naglowek(), 1);
    // The header's text ends its lines with CR LF.
    EXPECT_EQ(job.Naglowek()->DaneFirmy()->GetHtmlText(),
              QString(FullCompany + QStringLiteral("\r<S8>Konto: PKO BP  ") + Konto1).replace(u'\r', QStringLiteral("\r\n")));
    // The header, a separator and the closing line, in that order.
    ASSERT_EQ(job.AllObjects()->Count(), 3);
    EXPECT_EQ(job.AllObjects()->Items(0), job.Naglowek());
    EXPECT_NE(dynamic_cast<TPrintObjectSepare*>(job.AllObjects()->Items(1)), nullptr);
    auto* closing = dynamic_cast<TPrintTextObject*>(job.AllObjects()->Items(2));
    ASSERT_NE(closing, nullptr);
    // The time of the print stands between the two compared parts and differs in each run, so the
    // middle is left out. The end of the line carries the name of the configuration's user.
    EXPECT_TRUE(closing->GetText().startsWith(QStringLiteral("* * * * *  Koniec wydruku wykonano ")));
    EXPECT_TRUE(closing->GetText().endsWith(QStringLiteral(", przez Nowak Anna * * * * *")));
    EXPECT_EQ(closing->GetSize(), 10);
    ASSERT_NE(closing->PrintParam(), nullptr);
    EXPECT_EQ(closing->PrintParam()->ParamNo(), 4);
    EXPECT_EQ(closing->PrintParam()->Caption(), QStringLiteral("Koniec wydruku"));
    EXPECT_EQ(closing->PrintParam()->PrintParamOnWindow(), ppwOptions);
}

// With the table of headers gone, AddNaglowek throws partway. The header object is already in the
// job's list by then and stays there, but the separator that would follow it was not added, so the
// list holds two objects after the closing line and not three. The job also remains usable: the
// next call works and the destructor has a consistent list to clear.
TEST_F(DbJobs, AHeaderWhoseDefinitionCannotBeReadEndsTheSetUpAndStaysTheJobs)
{
    Db.Execute(QStringLiteral("DROP TABLE NAGLOWEKWYDRUKU;"));
    TIBJob job;
    EXPECT_ANY_THROW(job.AddNaglowek(true, false));
    job.AddKoniecWydruku();
    ASSERT_EQ(job.AllObjects()->Count(), 2);
    EXPECT_EQ(job.AllObjects()->Items(0), job.Naglowek());
}

// A company printout whose header is a header of its own making.
class TOwnHeaderJob : public TIBJob {
public:
    // Writes to the protected pointer that Naglowek returns; AddNaglowek later puts the object it
    // finds there into the job's list. The callback ignores its arguments and gives a fixed text,
    // so the test can tell this header's text from the company data.
    void CreateNaglowek() override
    {
        fPrintNaglowekZestawienia = new TPrintNaglowekZestawieniaAdvance();
        fPrintNaglowekZestawienia->onGetDaneFirmy = [](bool, TNaglowekWydrukRodzDaneFirmy, bool, bool, const QString&) {
            return QStringLiteral("Własny nagłówek");
        };
    }
};

TEST_F(DbJobs, AHeaderMadeByADescendantIsTheOnePrinted)
{
    TOwnHeaderJob job;
    // Without a separator the header is the one object in the list. The definition is still read
    // for a header made by a descendant, which the ID 1 shows, while the text comes from the
    // descendant's own callback.
    job.AddNaglowek(false, true);
    ASSERT_EQ(job.AllObjects()->Count(), 1);
    EXPECT_EQ(job.AllObjects()->Items(0), job.Naglowek());
    EXPECT_EQ(job.Naglowek()->Id_Naglowek(), 1);
    EXPECT_EQ(job.Naglowek()->DaneFirmy()->GetHtmlText(), QStringLiteral("Własny nagłówek"));
}

// A table job with nothing defined in advance; the test makes the table and its columns by hand.
class TTableJob : public TPMIBTable {
public:
    TTableJob() : TPMIBTable(nullptr, 9, QStringLiteral("Tabela"), QString()) { SetNoProgress(true); }
    void DefinePrint() override {}
};

// The same print runs twice, first over a closed query and then over an open one. In both cases
// the query must be found in the state it had, already after the fill and again once the job is
// destroyed. If the job closed it, a window behind the query would lose its rows; if it freed it,
// the second check would touch a dead object.
TEST_F(DbJobs, AQueryOfTheCallerIsPrintedAndLeftAsItWas)
{
    TvhQuery query;
    query.SqlSet(QStringLiteral("NAZWA, KWOTA"), QStringLiteral("DOK"), QStringLiteral("ID < 3"),
                 QString(), QString(), QStringLiteral("ID"));
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open)
            query.vhOpen(QString());
        {
            TTableJob job;
            job.SetPrintQuery(&query);
            job.CreatePrintTable(8);
            // The alias T does not occur in the query. Just the name after the dot is matched to a
            // field, so the column is found all the same.
            job.PrintTable()->AddTextColumn(QStringLiteral("T.NAZWA"), QStringLiteral("Nazwa"), paLeft);
            job.PrintTable()->AddCurrColumn(QStringLiteral("T.KWOTA"), QStringLiteral("Kwota"));
            job.FillPrintTable();
            ASSERT_EQ(job.PrintTable()->RowCount(), 2);
            EXPECT_EQ(static_cast<TPrintTextObject*>(job.PrintTable()->GetCell(1, 0))->GetText(), QStringLiteral("Beta"));
            // Raw currency values count in ten-thousandths, so 100.5 is 1005000.
            EXPECT_EQ(job.PrintTable()->GetCellValue(0, 1), Currency::FromRaw(1005000));
            EXPECT_EQ(query.Active(), open);
        }
        // The job neither closed nor freed the caller's query.
        EXPECT_EQ(query.Active(), open);
    }
}

// Covers the three ways a column gets its form: the field name cut from the column name, the date
// format chosen by the display kind, and the column class chosen by the type of the field. A kind
// that is no date or time, such as rwCena, gives dfNone.
TEST_F(DbJobs, ColumnsFollowTheFieldTypes)
{
    EXPECT_EQ(TPMIBTable::FieldNameOfColumn(QStringLiteral("K.NAZWA")), QStringLiteral("NAZWA"));
    EXPECT_EQ(TPMIBTable::FieldNameOfColumn(QStringLiteral("NAZWA")), QStringLiteral("NAZWA"));
    const std::pair<TrodzajWysw, TDateFormat> formats[] = {{rwCzasGodzMin, dfTimeHHMM}, {rwDataCzasGodzMin, dfDateTime},
                                                           {rwIloscCzas, dfloscCzas}, {rwData, dfDate}, {rwCena, dfNone}};
    for (const auto& [kind, format] : formats)
        EXPECT_EQ(TPMIBTable::DateFormatForRodzajWysw(kind), format) << int(kind);

    auto browse = BrowseQuery();
    TFiltrJob job(browse.get());
    job.CreatePrintTable(8);
    // The query is opened here because the columns are made from its fields and their types, and
    // nothing else in this test has opened it yet.
    job.PrintQuery()->vhOpen(QString());
    for (const QString& name : {QStringLiteral("NAZWA"), QStringLiteral("KWOTA"), QStringLiteral("DATA")})
        job.AddColumnForField(job.PrintQuery()->FieldByName(name), QStringLiteral("D.") + name, name);
    TPrintColumnList* columns = job.PrintTable()->ListaKolumn();
    ASSERT_EQ(columns->Count(), 3);
    EXPECT_NE(dynamic_cast<TPrintTextColumn*>(columns->Items(0)), nullptr);
    EXPECT_NE(dynamic_cast<TPrintCurrColumn*>(columns->Items(1)), nullptr);
    EXPECT_NE(dynamic_cast<TPrintDateColumn*>(columns->Items(2)), nullptr);

    TdefPola rodzaj;
    rodzaj.FieldType = ftSmallint;
    rodzaj.rodzajPola = rpDataSet;
    // The values and their descriptions pair up by position: 0 is shown as "Nie" and 1 as "Tak".
    // That is why a small integer, which would otherwise be a number, gets a text column here.
    rodzaj.wartosci = QVariantList{0, 1};
    rodzaj.opisy = QVariantList{QStringLiteral("Nie"), QStringLiteral("Tak")};
    job.AddColumnForDefPola(&rodzaj, QStringLiteral("D.NIEPODSUM"), QStringLiteral("Niepodsum"));
    EXPECT_NE(dynamic_cast<TPrintTextColumn*>(columns->Items(3)), nullptr);
    EXPECT_TRUE(columns->Items(3)->IsDataSet());
    EXPECT_FALSE(columns->Items(0)->IsDataSet());
    // A plain field's amounts print with two decimals; a definition's with those of its display kind.
    EXPECT_EQ(static_cast<TPrintCurrColumn*>(columns->Items(1))->Precision(), 2);
    TdefPola cena;
    cena.FieldType = ftBCD;
    cena.rodzajWysw = rwCztery;
    job.AddColumnForDefPola(&cena, QStringLiteral("D.CENA"), QStringLiteral("Cena"));
    ASSERT_NE(dynamic_cast<TPrintCurrColumn*>(columns->Items(4)), nullptr);
    // The expected precision is asked from the same rule the display uses and not written as a
    // number, so both stay in step if that rule changes.
    EXPECT_EQ(static_cast<TPrintCurrColumn*>(columns->Items(4))->Precision(), GetDecimalsForRodzajWysw(rwCztery));
}

// With no marked rows there is nothing to choose from, so neither the choice nor the line about
// marked rows is created, and callers must expect null from both accessors. The three rows come in
// the window's descending order of names.
TEST_F(DbJobs, WithoutMarksEveryRowPrintsInTheWindowsOrder)
{
    auto browse = BrowseQuery();
    TFiltrJob job(browse.get());
    job.PrepareDefinition();
    EXPECT_EQ(job.MarkParam(), nullptr);
    EXPECT_EQ(job.MarkObject(), nullptr);
    EXPECT_TRUE(job.PrepareData());
    EXPECT_EQ(job.Rows(), (QStringList{QStringLiteral("Gamma|30.0000|2026-02-01|0.0000|"),
                                       QStringLiteral("Beta|20.0000|2026-01-05|0.0000|"),
                                       QStringLiteral("Alfa|100.5000|2026-01-05|0.0000|")}));
    EXPECT_EQ(job.Opens, 1);
    // Unchanged conditions and choice: the query is not read again.
    job.FillPrintTable();
    // PrepareData calls FillPrintTable once more, so the table is asked for twice here. It must
    // still hold three rows: a fill that ran again without clearing would leave six or nine.
    job.PrepareData();
    EXPECT_EQ(job.Opens, 1);
    EXPECT_EQ(job.PrintTable()->RowCount(), 3);
    // A changed extra order reopens the query.
    job.ExtraOrder = QStringLiteral("D.DATA");
    EXPECT_TRUE(job.SqlChanged());
    job.FillPrintTable();
    EXPECT_EQ(job.Opens, 2);
    EXPECT_EQ(job.Rows().join(u';'), QStringLiteral("Beta|20.0000|2026-01-05|0.0000|;Alfa|100.5000|2026-01-05|0.0000|;"
                                                     "Gamma|30.0000|2026-02-01|0.0000|"));
}

// The extra order goes in front, joined by a comma, and the window's direction stays with the
// window's column: "DATA" and "NAZWA" give "DATA,NAZWA DESC". When the extra order is empty, no
// leading comma is left behind, which would make the SQL invalid.
TEST_F(DbJobs, TheExtraOrderComesBeforeTheWindowsOrder)
{
    auto browse = BrowseQuery();
    browse->SetSqlOrderBy(QStringLiteral("NAZWA"));
    TFiltrJob job(browse.get());
    job.ExtraOrder = QStringLiteral("DATA");
    EXPECT_EQ(job.OrderBySQL(), QStringLiteral("DATA,NAZWA DESC"));
    job.ExtraOrder.clear();
    EXPECT_EQ(job.OrderBySQL(), QStringLiteral("NAZWA DESC"));
    EXPECT_EQ(job.WhereSQL(), QStringLiteral("D.KWOTA > 0"));
}

TEST_F(DbJobs, ThePrintoutKeepsTheWindowsOrderOfSeveralColumnsAndItsWholeCondition)
{
    auto browse = BrowseQuery();
    browse->Close();
    // The direction DESC set in BrowseQuery applies to both columns. Delta of February 1 therefore
    // comes before the two documents of January 5, and among those Beta precedes Alfa. A job that
    // put DESC on the last column alone would print Delta at the end.
    browse->SetSqlOrderBy(QStringLiteral("D.DATA,D.NAZWA"));
    // This replaces the condition on positive amounts, so Delta with -5 now shows, while Gamma
    // with 30 meets neither half and disappears.
    browse->SetSqlWhereProg(QStringLiteral("D.KWOTA > 50 OR D.KWOTA < 25"));
    browse->vhOpen(QString());
    QStringList shown;
    for (browse->First(); !browse->Eof(); browse->Next())
        shown << browse->FieldByName(QStringLiteral("NAZWA"))->AsString();
    ASSERT_EQ(shown, (QStringList{QStringLiteral("Delta"), QStringLiteral("Beta"), QStringLiteral("Alfa")}));
    TFiltrJob job(browse.get());
    const auto printed = [&job] {
        QStringList names;
        for (const QString& row : job.Rows())
            names << row.section(u'|', 0, 0);
        return names;
    };
    job.PrepareDefinition();
    job.PrepareData();
    EXPECT_EQ(printed(), shown);
    // An extra condition of the printout narrows the window's rows.
    job.ExtraWhere = QStringLiteral("D.KWOTA > 0");
    job.FillPrintTable();
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("Beta"), QStringLiteral("Alfa")}));
}

// A condition of the window that binds a value prints the rows the window shows.
TEST_F(DbJobs, AConditionWithABoundValuePrintsTheRowsTheWindowShows)
{
    auto browse = BrowseQuery();
    browse->Close();
    // The condition names a parameter and its value is held apart from the SQL text, so a job that
    // copied just the text would have nothing to compare with. The value is set after the
    // condition that introduces the parameter and before the query is opened. With 25 as the
    // bound, Gamma and Alfa remain.
    browse->SetSqlWhereProg2(QStringLiteral("(D.KWOTA > :OD)"));
    browse->Params().ParamByName(QStringLiteral("OD")).SetAsCurrency(Currency(25));
    browse->vhOpen(QString());
    QStringList shown;
    for (browse->First(); !browse->Eof(); browse->Next())
        shown << browse->FieldByName(QStringLiteral("NAZWA"))->AsString();
    // Two empty lists would be equal as well, so the comparison below means something only if the
    // window shows rows.
    ASSERT_FALSE(shown.isEmpty());
    TFiltrJob job(browse.get());
    job.PrepareDefinition();
    job.PrepareData();
    QStringList printed;
    for (const QString& row : job.Rows())
        printed << row.section(u'|', 0, 0);
    EXPECT_EQ(printed, shown);
}

// Follows the choice through its whole life. Marked rows make the job offer it, with the marked
// rows preselected, and two of the three documents print, still in the window's order: Gamma, then
// Alfa. Changing to all rows brings Beta back and hides the line about marked rows, which would no
// longer be true on paper.
TEST_F(DbJobs, MarkedRowsOrAllAsChosen)
{
    auto browse = BrowseQuery({1, 3});
    TFiltrJob job(browse.get());
    job.PrepareDefinition();
    TPrintParamRadio* choice = job.MarkParam();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->Caption(), QStringLiteral("Drukuj wiersze"));
    EXPECT_EQ(choice->List(), (QStringList{QStringLiteral("Zaznaczone"), QStringLiteral("Wszystkie")}));
    EXPECT_EQ(choice->Columns(), 2);
    EXPECT_EQ(choice->Value(), TPMIBFiltrTable::MarkedRows);
    ASSERT_NE(job.MarkObject(), nullptr);
    EXPECT_EQ(job.MarkObject()->GetText(), QStringLiteral("Wykonano dla zaznaczonych pozycji"));

    job.PrepareData();
    EXPECT_EQ(job.Rows().size(), 2);
    EXPECT_TRUE(job.Rows().join(u';').startsWith(QStringLiteral("Gamma|"))) << job.Rows().join(u';').toStdString();
    EXPECT_TRUE(job.MarkObject()->Visible());
    // The kind used for the last fill is remembered, and a later call compares it with the current
    // choice to see whether the table must be filled again.
    EXPECT_EQ(job.OldMarkKind(), TPMIBFiltrTable::MarkedRows);

    choice->SetValue(TPMIBFiltrTable::AllRows);
    job.PrepareData();
    EXPECT_EQ(job.Rows().size(), 3);
    EXPECT_FALSE(job.MarkObject()->Visible());
    // Both fills came from one opening: the choice is applied while the rows are copied into the
    // table and is not part of the SQL.
    EXPECT_EQ(job.Opens, 1);
}

TEST_F(DbJobs, StoredSettingsCannotChooseEveryRowWhileRowsAreMarked)
{
    vhtest::TempDir files;
    // The section belongs to print 8, the number TFiltrJob passes to its base, so these settings
    // are the ones this job reads.
    files.Write(QStringLiteral("UstWydr"), "[PRINTID_8]\n2_PD_WARTOSC=1\n");
    TPrintManager::SetPrintSaver({[&files](QObject* aOwner, const QString&, const QString&) -> IPrintSaver* {
                                      return new TPrintSaverINI(aOwner, files.Path(), files.Path());
                                  },
                                  true});
    // The saver is static and its factory refers to the local directory, so it must be removed on
    // every way out of the test. Declared after the directory, this guard runs before the
    // directory is deleted.
    const TFinally noSaver([] { TPrintManager::SetPrintSaver({}); });
    auto browse = BrowseQuery({1});
    TFiltrJob job(browse.get());
    job.Execute(true);
    // Shows that a saver was really in use; otherwise the choice would stand at the marked rows
    // simply because no settings were read.
    ASSERT_NE(job.Saver(), nullptr);
    EXPECT_EQ(job.MarkParam()->Value(), TPMIBFiltrTable::MarkedRows);
}

TEST_F(DbJobs, TheWindowsDisplayTextsAndNotSummedRowsCarryOver)
{
    auto browse = BrowseQuery();
    // The handler sits on a field of the window's query, while the job reads its rows through a
    // query of its own. The angle brackets in the printed name prove that the job asked the
    // window's field for the text.
    browse->FieldByName(QStringLiteral("NAZWA"))->OnGetText = [](TField* sender, QString& text, bool) {
        text = u'<' + sender->AsString() + u'>';
    };
    TFiltrJob job(browse.get());
    job.SetEnableFieldNiepodsum(true);
    job.PrepareDefinition();
    job.PrepareData();
    EXPECT_TRUE(job.Rows().value(0).startsWith(QStringLiteral("<Gamma>|")));
    QList<bool> sumable;
    for (int32_t r = 0; r < job.PrintTable()->RowCount(); ++r)
        sumable << job.PrintTable()->Row(r)->Sumable();
    // The rows are Gamma, Beta, Alfa and just Beta has 1 in NIEPODSUM, so the middle row is left
    // out of the sums. It is still printed; the flag concerns the totals alone.
    EXPECT_EQ(sumable, (QList<bool>{true, false, true}));
}

TEST_F(DbJobs, TooMuchDataStopsSilentlyKeepingTheRowsSoFar)
{
    AddThousandDocuments();
    auto browse = BrowseQuery();
    TFiltrJob job(browse.get());
    int asked = 0;
    // Reports full memory at the second question. The job asks once in every MemoryCheckRows
    // records, before the current record becomes a row, so with 500 the stop comes at record 1000
    // and 999 rows are in the table.
    job.MemoryHigh = [&asked] { return ++asked == 2; };
    job.PrepareDefinition();
    // EAbort is the exception that ends an operation without an error box of its own, so the user
    // sees the one message captured below. Since it leaves PrepareData, the print does not go on
    // with a part of the data, though the rows read so far remain in the table.
    EXPECT_THROW(job.PrepareData(), EAbort);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(job.PrintTable()->RowCount(), 2 * TPMIBFiltrTable::MemoryCheckRows - 1);
    ASSERT_EQ(Messages.Texts.size(), 1);
    EXPECT_EQ(Messages.Texts[0], QStringLiteral("Uwaga: Wielkość danych do wydruku przekracza dostępną pamięć operacyjną "
                                                "dla aplikacji.\nProszę zmniejszyć zakres danych do wydruku! "));
}

TEST_F(DbJobs, AnInterruptionEndsTheRowsAndKeepsTheChoiceToRefill)
{
    AddThousandDocuments();
    auto browse = BrowseQuery({1});
    TFiltrJob job(browse.get());
    job.PrepareDefinition();
    // With one row marked the job would start at that row alone and print a single line. All rows
    // are chosen so that the reading gets as far as the first memory check.
    job.MarkParam()->SetValue(TPMIBFiltrTable::AllRows);
    // The progress display is switched back on, because the interruption goes through its manager.
    job.SetNoProgress(false);
    // The user interrupts while the 500th record is read.
    job.MemoryHigh = [] {
        PodajZarzadcePostepu()->Przerwij();
        // False means there is enough memory, so what ends the reading is the interruption and not
        // the memory limit.
        return false;
    };
    job.FillPrintTable();
    PodajZarzadcePostepu()->Odblokuj();
    // The record being read at the interruption is not added, which leaves 499 rows. Unlike full
    // memory, this ends the fill without an exception or a message. The remembered kind is set to
    // -1, which matches no choice, so the next call fills the table again and does not take the
    // partial one for complete.
    EXPECT_EQ(job.PrintTable()->RowCount(), TPMIBFiltrTable::MemoryCheckRows - 1);
    EXPECT_EQ(job.OldMarkKind(), -1);
    EXPECT_TRUE(job.NeedsRefill());
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(DbJobs, PrintedOnThePdfQueue)
{
    VH_CUPS_PDF_PRINTER();
    // The process number makes the title unique, and the outputs listed beforehand are left out of
    // the search, so a PDF of an earlier or parallel run is not mistaken for this one.
    const QString title = QStringLiteral("DbJobs%1").arg(QCoreApplication::applicationPid());
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    auto browse = BrowseQuery({1, 3});
    TFiltrJob job(browse.get(), title);
    job.WithHeader = true;
    job.Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job.ExecutePrint();
    const QString text = vhtest::CupsPdfPrinter::WaitForNewOutput(before, title, 90000);
    ASSERT_FALSE(text.isEmpty()) << "no PDF arrived";
    const QStringList expected = {QStringLiteral("Varnpol Sp. z o.o."),
                                  QStringLiteral("ul. Krótka 5/3"),
                                  QStringLiteral("NIP: 754-000-11-22, REGON: 531234567"),
                                  QStringLiteral("Konto:"),
                                  // pdftotext -layout gives runs of blanks as one.
                                  QStringLiteral("PKO BP ") + Konto1,
                                  QStringLiteral("Filtr: kwota dodatnia"),
                                  QStringLiteral("Wykonano dla zaznaczonych pozycji"),
                                  QStringLiteral("Gamma"),
                                  QStringLiteral("* * * * * Koniec wydruku wykonano"),
                                  QStringLiteral(", przez Nowak Anna * * * * *"),
                                  QStringLiteral("Druk Varnholt v. ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion"))};
    // The order matters as much as the presence: company data, accounts, the filter line, the note
    // on marked rows, the table, the closing line and the footer must follow one another on the
    // page.
    dbjobstest::ExpectLinesInOrder(text, expected, text);
    EXPECT_FALSE(text.contains(QStringLiteral("Beta"))) << "only the marked rows print";
    EXPECT_TRUE(text.contains(job.GetDaneMscWyst(false))) << "the place and date of issue";
    // The company's logo is the printout's one picture.
    QStringList pdfs;
    for (const QString& pdf : vhtest::CupsPdfPrinter::Outputs())
        if (!before.contains(pdf) && pdf.contains(title))
            pdfs << pdf;
    ASSERT_EQ(pdfs.size(), 1);
    const auto images = vhtest::RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfs[0]});
    ASSERT_EQ(images.ExitCode, 0) << images.Output.toStdString();
    const QStringList listed = images.Out.split(u'\n', Qt::SkipEmptyParts);
    // The tool prints two heading lines before its list, so three lines mean one picture. More
    // would point to a logo drawn twice or to text turned into an image.
    EXPECT_EQ(listed.size(), 3) << "a heading of two lines and one picture:\n" << listed.join(u'\n').toStdString();
}

// The page sum and the total of amounts up to the end of their range print every digit in the PDF.
TEST_F(DbJobs, PageSumsPrintTheExactAmountInThePdf)
{
    VH_CUPS_PDF_PRINTER();
    // The two amounts add up to 922337203685477.5807, the largest value a currency of four
    // decimals in 64 bits can hold. A double keeps about sixteen digits and would lose the end of
    // it. The other two documents become 0 and fall out of the window's condition, and NIEPODSUM
    // is cleared so that both remaining rows are summed.
    Db.Execute(QStringLiteral("UPDATE DOK SET KWOTA = CASE ID WHEN 1 THEN 922337203685477 WHEN 3 THEN 0.5807 "
                              "ELSE 0 END, NIEPODSUM = 0;"));
    const QString title = QStringLiteral("DbJobsSumy%1").arg(QCoreApplication::applicationPid());
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    auto browse = BrowseQuery();
    TFiltrJob job(browse.get(), title);
    job.SumyStron = true;
    job.Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job.ExecutePrint();
    const QString text = vhtest::CupsPdfPrinter::WaitForNewOutput(before, title, 90000);
    ASSERT_FALSE(text.isEmpty()) << "no PDF arrived";
    // Plain and non-breaking blanks may separate the thousands in the print, so both are removed
    // before the digits are compared.
    const QString digits = QString(text).remove(u' ').remove(QChar(0xa0));
    // Two hits are expected, the sum of the page and the total. Neither single amount contains
    // this text, so the rows themselves cannot add to the count.
    EXPECT_EQ(digits.count(QStringLiteral("922337203685477,5807")), 2) << text.toStdString();
    EXPECT_FALSE(digits.contains(QStringLiteral("922337203685477,581"))) << text.toStdString();
}

TEST_F(DbJobs, ThePlaceOfIssuePrintsItsStampAndTown)
{
    VH_CUPS_PDF_PRINTER();
    // pdftotext cannot read back letters the PDF draws outside its text encoding, such as "ł".
    Db.Execute(QStringLiteral("UPDATE NAGLOWEKWYDRUKU SET DRUKUJDANEFIRMYZMSCWYST = 1;\n"
                              "UPDATE MSCWYSTDOK SET PIECZATKA = 'Oddzial w Nysie';"));
    // Chosen before the job exists, as the job takes the stamp and the town when it is created.
    // The flag set in the header's definition above is what makes the printed header use them.
    Db.SetMscWyst(3);
    const QString title = QStringLiteral("DbJobsMsc%1").arg(QCoreApplication::applicationPid());
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    auto browse = BrowseQuery();
    TFiltrJob job(browse.get(), title);
    job.WithHeader = true;
    job.Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job.ExecutePrint();
    const QString text = vhtest::CupsPdfPrinter::WaitForNewOutput(before, title, 90000);
    ASSERT_FALSE(text.isEmpty()) << "no PDF arrived";
    EXPECT_TRUE(text.contains(QStringLiteral("Oddzial w Nysie"))) << text.toStdString();
    EXPECT_TRUE(text.contains(job.GetDaneMscWyst(true))) << text.toStdString();
    // The stamp replaces the company's address and is not printed next to it, so the street must
    // be gone from the page.
    EXPECT_FALSE(text.contains(QStringLiteral("ul. Krótka"))) << text.toStdString();
}

} // namespace

// Here the job defines its columns from the fields of the window's query, with no column named by
// the test. A hidden field gets no column and a display label becomes the heading. The job prints
// through the window's own query and not through a copy, so it has to leave that query open for
// the window.
TEST_F(DbJobs, TheDefinedPrintOfAListGoesToThePdfQueue)
{
    VH_CUPS_PDF_PRINTER();
    const QString title = QStringLiteral("Zdefiniowany%1").arg(QCoreApplication::applicationPid());
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    auto browse = BrowseQuery();
    browse->FieldByName(QStringLiteral("NIEPODSUM"))->SetVisible(false);
    browse->FieldByName(QStringLiteral("NAZWA"))->SetDisplayLabel(QStringLiteral("Kontrahent"));
    TPMIBFiltrTableDef job(nullptr, -42, title, browse.get(), nullptr, QString());
    job.SetNoProgress(true);
    job.Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job.ExecutePrint();
    EXPECT_EQ(job.PrintQuery(), browse.get());
    EXPECT_TRUE(browse->Active()) << "the window's query stays open";
    const QString text = vhtest::CupsPdfPrinter::WaitForNewOutput(before, title, 90000);
    ASSERT_FALSE(text.isEmpty()) << "no PDF arrived";
    const QStringList expected = {QStringLiteral("Wydruk definiowany"), QStringLiteral("Lp"), QStringLiteral("Kontrahent"),
                                  QStringLiteral("Gamma"), QStringLiteral("Alfa"),
                                  QStringLiteral("* * * * * Koniec wydruku wykonano")};
    dbjobstest::ExpectLinesInOrder(text, expected, text);
    EXPECT_FALSE(text.contains(QStringLiteral("NIEPODSUM"))) << "hidden columns do not print";
    EXPECT_FALSE(text.contains(QStringLiteral("Delta"))) << "only the window's rows print";
    // The text checks read what a tool extracts from the file; this one looks at the PDF files
    // themselves.
    dbjobstest::ExpectValidPdfs(before, title);
    const TPrintParam* tytul = job.NaglPrintTextObject()->PrintParam();
    EXPECT_EQ(tytul->PrintParamOnWindow(), ppwMain);
    EXPECT_EQ(job.StopkaPrintTextObject()->PrintParam()->PrintParamOnWindow(), ppwOptions);
    EXPECT_EQ(job.StopkaNaKazdejPrintTextObject()->PrintParam()->PrintParamOnWindow(), ppwOptions);
}

// The defined print kept in the program's INI store: the title typed and the columns chosen (one left out, the rest
// moved) when the window was closed to keep them are what the next job of the list reads, as after a restart.
TEST_F(DbJobs, TheDefinedPrintsTitleAndColumnsComeBackFromTheProgramsStore)
{
    vhtest::TempDir shared;
    vhtest::TempDir settings;
    UstawieniaWydrukowINI::Zainstaluj(shared.Path(), settings.Path());
    // The hook, the saver and both directories are static and would reach into the tests that
    // follow. The guard is declared after the temporary directories, so the program lets go of
    // them before they are deleted.
    const TFinally noStore([] {
        ShowPrintWindowHook = nullptr;
        TPrintManager::SetPrintSaver({});
        TPrintManager::SetCommonDirectory(QString());
        TPrintManager::SetLocalDirectory(QString());
    });
    const auto columns = [](TPMIBFiltrTableDef& job) { return dynamic_cast<TPrintParamTable*>(job.PrintTable()->PrintParam()); };
    // The title carries a caret, a colon, a comma, quotes and Polish letters, characters that an
    // INI file could cut or change; it has to come back exactly as typed.
    const QString title = QStringLiteral("VISIBLE:1^Text:Dokumenty z Łodzi, \"styczeń\"");
    // DATA is left out and the amount is put before the name, so both a removed and a moved column
    // have to survive the storing.
    const QString order = QStringLiteral("LP;KWOTA;NAZWA");
    auto browse = BrowseQuery();
    // Stands in for the print window: it makes the changes a user would make there and returns the
    // result that keeps the settings without printing. The cast holds because the jobs of this
    // test are of that class.
    ShowPrintWindowHook = [&](TPrintManager& job, bool) {
        auto& definiowany = static_cast<TPMIBFiltrTableDef&>(job);
        definiowany.NaglPrintTextObject()->PrintParam()->SetString(title);
        TPrintParamTable* table = columns(definiowany);
        EXPECT_NE(table, nullptr);
        if (table)
            table->ColumnOrder = order;
        return int(TPrintManager::PrintWindowKeepSettings);
    };
    {
        TPMIBFiltrTableDef job(nullptr, -42, QStringLiteral("Wydruki definiowane"), browse.get(), nullptr, QString());
        job.SetNoProgress(true);
        // False lets the window open, which calls the hook; the settings are written when it
        // returns. The check below makes sure that the chosen order differs from the full list,
        // since otherwise the second job could match without reading anything.
        job.Execute(false);
        ASSERT_NE(columns(job), nullptr);
        EXPECT_NE(columns(job)->AllColumns, order);
    }
    // Removed before the second job, so what that job shows comes from the store and not from the
    // hook running again.
    ShowPrintWindowHook = nullptr;
    TPMIBFiltrTableDef again(nullptr, -42, QStringLiteral("Wydruki definiowane"), browse.get(), nullptr, QString());
    again.SetNoProgress(true);
    again.Execute(true);
    EXPECT_EQ(again.NaglPrintTextObject()->PrintParam()->GetString(), title);
    ASSERT_NE(columns(again), nullptr);
    EXPECT_EQ(columns(again)->ColumnOrder, order);
    // Confirms that the settings reached a file in the workstation's folder under the local
    // directory and were not just kept in memory between the two jobs.
    EXPECT_TRUE(
        QFile::exists(QDir(UstawieniaWydrukowINI::KatalogStanowiska(settings.Path())).filePath(QStringLiteral("UstWydr"))));
}
