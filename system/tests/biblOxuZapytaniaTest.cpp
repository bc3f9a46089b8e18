/*
 * Runs the invoicing queries against a temporary company database filled with a small schema and
 * hand-picked rows. The base fixture creates the tables and writes one configuration parameter;
 * the derived fixture also opens the company transaction, which the single-statement classes need
 * from their caller. The other query classes are tested on the base fixture, without a transaction
 * started by the test. Expected values follow from the rows in the schema text, so a change to a
 * row there can alter several tests.
 */
#include "system/config/KonfiguracjaOxu.h"
#include "system/invoicing/biblOxuZapytania.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Rows differ in as few columns as possible so that each one isolates a condition: headers 100 and
// 101 differ only in the sum, 105 and 106 only in the document definition. The grants let the
// queries reach the tables whichever user they connect as. The text holds Polish letters and has
// to be read as UTF-8.
const char* const Schemat = R"(
CREATE TABLE DEFDOK (ID_DEFDOK INTEGER NOT NULL PRIMARY KEY, ID_RODZAJDOK INTEGER);
CREATE TABLE DANEKONTRAH (ID_DANEKONTRAH INTEGER NOT NULL PRIMARY KEY, ID_KONTRAH INTEGER, BAZADANEKONTRAH SMALLINT,
  NIP VARCHAR(20), PESEL VARCHAR(11), MIEJSCOWOSC VARCHAR(40), NAZWADL VARCHAR(200));
CREATE TABLE WALUTA (ID_WALUTA INTEGER NOT NULL PRIMARY KEY, SKROT VARCHAR(3));
CREATE TABLE NAGL (ID_NAGL INTEGER NOT NULL PRIMARY KEY, ID_KONTRAH INTEGER, ID_DANEKONTRAH INTEGER, ID_DEFDOK INTEGER,
  ID_WALUTA INTEGER, SUMAOG NUMERIC(15,2));
CREATE TABLE NAGLIMPEXP (ID_NAGL INTEGER NOT NULL PRIMARY KEY, WARTWALN NUMERIC(15,2));
CREATE TABLE FRMSNAGL (ID_FRMSNAGL INTEGER NOT NULL PRIMARY KEY, DOKUPROSZCZONY SMALLINT);
CREATE TABLE DEFDOK_FORMDEF (ID_DEFDOK INTEGER, ITEM_ID INTEGER, DOKUPROSZCZONY SMALLINT);
CREATE TABLE MAGAZYN (ID_MAGAZYN INTEGER NOT NULL PRIMARY KEY, PRODUKCJA SMALLINT);
CREATE TABLE KARTOTEKA (ID_KARTOTEKA INTEGER NOT NULL PRIMARY KEY, TYPOBSNRDOSTAW SMALLINT, TYPOBSTERMWAZNOSCI SMALLINT);
CREATE TABLE POZ (ID_POZ INTEGER NOT NULL PRIMARY KEY, ID_NAGL INTEGER);
CREATE TABLE DOSTAWA (ID_DOSTAWA INTEGER NOT NULL PRIMARY KEY, ID_POZ INTEGER, ID_MAGAZYN INTEGER, ID_KARTOTEKA INTEGER,
  ILOSCDOST NUMERIC(15,4));
CREATE TABLE REZ (ID_REZ INTEGER NOT NULL PRIMARY KEY, ID_DOSTAWA INTEGER);
CREATE TABLE STANMAG (ID_MAGAZYN INTEGER, ID_KARTOTEKA INTEGER, STANDOSTEPNY NUMERIC(15,4));
GRANT ALL ON DEFDOK TO PUBLIC;
GRANT ALL ON DANEKONTRAH TO PUBLIC;
GRANT ALL ON WALUTA TO PUBLIC;
GRANT ALL ON NAGL TO PUBLIC;
GRANT ALL ON NAGLIMPEXP TO PUBLIC;
GRANT ALL ON FRMSNAGL TO PUBLIC;
GRANT ALL ON DEFDOK_FORMDEF TO PUBLIC;
GRANT ALL ON MAGAZYN TO PUBLIC;
GRANT ALL ON KARTOTEKA TO PUBLIC;
GRANT ALL ON POZ TO PUBLIC;
GRANT ALL ON DOSTAWA TO PUBLIC;
GRANT ALL ON REZ TO PUBLIC;
GRANT ALL ON STANMAG TO PUBLIC;
INSERT INTO DEFDOK VALUES (1, 10);
INSERT INTO DEFDOK VALUES (2, 20);
INSERT INTO WALUTA VALUES (1, 'PLN');
INSERT INTO WALUTA VALUES (2, 'eur');
INSERT INTO DANEKONTRAH VALUES (11, 5, 0, '111', NULL, 'Stare', 'Stara nazwa');
INSERT INTO DANEKONTRAH VALUES (12, 5, 1, '', '80010112345', NULL, NULL);
INSERT INTO DANEKONTRAH VALUES (13, 6, 1, '', '', 'Łódź', 'Firma');
INSERT INTO DANEKONTRAH VALUES (14, 7, 1, '5250000000', '', '', '');
INSERT INTO NAGL VALUES (100, 5, 12, 1, 1, 450.00);
INSERT INTO NAGL VALUES (101, 5, 12, 1, 1, 450.01);
INSERT INTO NAGL VALUES (102, 6, 13, 1, 2, 9999.00);
INSERT INTO NAGLIMPEXP VALUES (102, 100.00);
INSERT INTO NAGL VALUES (103, 6, 13, 1, 2, 1.00);
INSERT INTO NAGLIMPEXP VALUES (103, 100.01);
INSERT INTO NAGL VALUES (104, 6, 13, 1, NULL, 10.00);
INSERT INTO NAGL VALUES (105, 7, 14, 2, 1, 10.00);
INSERT INTO NAGL VALUES (106, 7, 14, 1, 1, 10.00);
INSERT INTO FRMSNAGL VALUES (1, 1);
INSERT INTO FRMSNAGL VALUES (2, 0);
INSERT INTO DEFDOK_FORMDEF VALUES (1, 7, 1);
INSERT INTO DEFDOK_FORMDEF VALUES (1, 8, 0);
INSERT INTO MAGAZYN VALUES (1, 1);
INSERT INTO MAGAZYN VALUES (2, 0);
INSERT INTO KARTOTEKA VALUES (1, 3, 3);
INSERT INTO KARTOTEKA VALUES (2, 3, 0);
INSERT INTO KARTOTEKA VALUES (3, 0, 3);
INSERT INTO KARTOTEKA VALUES (4, 1, 1);
INSERT INTO POZ VALUES (1, 100);
INSERT INTO POZ VALUES (2, 100);
INSERT INTO POZ VALUES (3, 101);
INSERT INTO DOSTAWA VALUES (1, 1, 1, 1, 5);
INSERT INTO DOSTAWA VALUES (2, 2, 1, 2, 5);
INSERT INTO DOSTAWA VALUES (3, 3, 1, 1, 1);
INSERT INTO REZ VALUES (1, 2);
INSERT INTO STANMAG VALUES (1, 1, 10);
INSERT INTO STANMAG VALUES (1, 2, 4);
)";

class biblOxuZapytaniaTest : public ::testing::Test {
protected:
    // Both members are already built when this body runs, so Konf exists before the tables and the
    // row for parameter 2165 do.
    biblOxuZapytaniaTest()
    {
        Db.FirmaFile.Execute(QString::fromUtf8(Schemat) +
                             QStringLiteral("INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2165, '1');"));
    }

    // Declared before Konf, so the database is created first and outlives the configuration
    // object.
    TSystemAndCompany Db;
    TkonfOxu Konf;
};

// The statements run in a transaction their caller has started.
class biblOxuStatementTest : public biblOxuZapytaniaTest {
protected:
    // The base constructor has finished by now, so the transaction starts on a database that
    // already holds the schema and rows.
    biblOxuStatementTest() { Db.FirmaTransaction.vhBeginTrans(QString()); }
};

TEST_F(biblOxuStatementTest, KeyedReads)
{
    const auto rodzaj = TvhSQLLMK::Create<TGetId_RodzDok>();
    EXPECT_EQ(rodzaj->GetId_RodzDok(1), 10);
    EXPECT_EQ(rodzaj->GetId_RodzDok(2), 20);
    const auto dane = TvhSQLLMK::Create<TGetAktualneDaneKontrah>();
    // Contractor 5 has two data rows, 11 with BAZADANEKONTRAH 0 and 12 with 1; the one marked 1 is
    // the current one.
    EXPECT_EQ(dane->GetAktualneID_DaneKontrah(5), 12);
    const auto kontrah = TvhSQLLMK::Create<TGetKontrahZNagl>();
    EXPECT_EQ(kontrah->GetID_Kontrah(102), 6);
    const auto frms = TvhSQLLMK::Create<TGetFrmsNaglUpr>();
    EXPECT_TRUE(frms->JestUpr(1));
    EXPECT_FALSE(frms->JestUpr(2));
    const auto form = TvhSQLLMK::Create<TGetFormDefUpr>();
    // The key has two parts: both calls use definition 1, and only the item, 7 or 8, changes the
    // answer.
    EXPECT_TRUE(form->JestUpr(1, 7));
    EXPECT_FALSE(form->JestUpr(1, 8));
}

TEST_F(biblOxuStatementTest, SimplifiedPrintThresholdByCurrency)
{
    // The limits themselves are not over the threshold: 450.00 in PLN gives false and 450.01 true.
    // For the euro headers the foreign value in NAGLIMPEXP decides, not SUMAOG: 102 has a sum of
    // 9999.00 but 100.00 in currency and stays under, while 103 has 1.00 but 100.01 and is over.
    // The code 'eur' is stored in lower case and still gets the euro limit. Header 104 has no
    // currency, and its 10.00 is not over.
    const std::pair<int32_t, bool> cases[] = {{100, false}, {101, true}, {102, false}, {103, true}, {104, false}};
    const auto prog = TvhSQLLMK::Create<TGetNaglSumaOgPonadProgWydrukUproszczony>();
    for (const auto& [nagl, ponad] : cases)
        EXPECT_EQ(prog->GetNaglSumaOgPonadProgWydrukUproszczony(nagl), ponad) << nagl;
}

TEST_F(biblOxuStatementTest, SimplifiedPrintAllowed)
{
    // 100: kind 10, personal number only; 101: over the threshold; 103: over in EUR; 104: neither number given;
    // 105: kind 20; 106: kind 10 with a tax number.
    const std::pair<int32_t, bool> cases[] = {{100, true},  {101, false}, {103, false},
                                              {104, false}, {105, false}, {106, true}};
    // The conditions must hold together: document kind 10, a sum within the threshold, and a tax
    // or personal number. 105 and 106 share the same contractor data row, so the kind alone
    // separates false from true.
    const auto mozna = TvhSQLLMK::Create<TGetNaglMoznaWydrukUproszczony>();
    for (const auto& [nagl, wynik] : cases)
        EXPECT_EQ(mozna->GetNaglMoznaWydrukUproszczony(nagl), wynik) << nagl;
}

TEST_F(biblOxuStatementTest, OnlyTaxOrPersonalNumberGiven)
{
    // True needs one of the two numbers with place and name left blank. Header 100 has NULL there
    // and 105 empty strings, and both count as blank. Header 102 has a place and a name but no
    // number. The document kind plays no part, since 105 is of kind 20.
    const auto tylko = TvhSQLLMK::Create<TGetNaglDaneKontrahPodanoTylkoNipLubPesel>();
    EXPECT_TRUE(tylko->GetNaglDaneKontrahPodanoTylkoNipLubPesel(100));
    EXPECT_FALSE(tylko->GetNaglDaneKontrahPodanoTylkoNipLubPesel(102));
    EXPECT_TRUE(tylko->GetNaglDaneKontrahPodanoTylkoNipLubPesel(105));
}

TEST_F(biblOxuZapytaniaTest, ReservationsAndStockBlockDeletion)
{
    // The only reservation points to delivery 2, which belongs to item 2 of document 100. It
    // blocks that item and with it the whole document, while item 1 of the same document stays
    // removable.
    const auto rez = TvhQrLMK::Create<TRezDostaw>();
    EXPECT_FALSE(rez->MoznaUsunacDok(100));
    EXPECT_TRUE(rez->MoznaUsunacDok(101));
    const auto rezPoz = TvhQrLMK::Create<TRezDostawPoz>();
    EXPECT_FALSE(rezPoz->MoznaUsunacPoz(2));
    EXPECT_TRUE(rezPoz->MoznaUsunacPoz(1));
    // Item 2 has 4 available against 5 delivered.
    const auto sm = TvhQrLMK::Create<TRezSM>();
    // One short item is enough to block the document. Item 1 delivered 5 of a stock card that has
    // 10 available, so it passes on its own.
    EXPECT_FALSE(sm->MoznaUsunacDok(100));
    EXPECT_TRUE(sm->MoznaUsunacDok(101));
    const auto smPoz = TvhQrLMK::Create<TRezSMPoz>();
    EXPECT_FALSE(smPoz->MoznaUsunacPoz(2));
    EXPECT_TRUE(smPoz->MoznaUsunacPoz(1));
}

TEST_F(biblOxuZapytaniaTest, IdentificationKindsAreReadOncePerItem)
{
    // The two type columns combine: 3 and 3 give number with date, 3 and 0 the batch number only,
    // 0 and 3 the expiry date only. Values of 1 in both give kiNie, as does card 99, which has no
    // row.
    const std::pair<int32_t, TKartIdent> cases[] = {
        {1, kiNumerTermin}, {2, kiNumerPartii}, {3, kiTerminWaznosci}, {4, kiNie}, {99, kiNie}};
    TKartIdentAdmin admin;
    for (const auto& [kartoteka, ident] : cases)
        EXPECT_EQ(admin.Get(kartoteka), ident) << kartoteka;
    // The second answer comes from the map even after the row changes.
    Db.FirmaFile.Execute(QStringLiteral("UPDATE KARTOTEKA SET TYPOBSNRDOSTAW = 0 WHERE ID_KARTOTEKA = 1;"));
    EXPECT_EQ(admin.Get(1), kiNumerTermin);
    // The map belongs to the object, so a new one reads the changed row: 0 and 3 now give the
    // expiry date alone.
    TKartIdentAdmin nowy;
    EXPECT_EQ(nowy.Get(1), kiTerminWaznosci);
}

TEST_F(biblOxuZapytaniaTest, ProductionWarehouseByVariant)
{
    // Variant "1" follows the PRODUKCJA column, so warehouse 1 passes and 2 does not. Variant "2"
    // accepts warehouse 2 although its column is 0, and variant "0" refuses warehouse 1 although
    // its column is 1.
    const struct {
        const char* wariant;
        int32_t magazyn;
        bool wynik;
    } cases[] = {{"1", 1, true}, {"1", 2, false}, {"2", 2, true}, {"0", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wariant);
        // The first pass inserts the parameter row and later passes overwrite it, since the
        // fixture writes no row for 2114.
        Db.FirmaFile.Execute(QStringLiteral("UPDATE OR INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2114, '%1');")
                                 .arg(QLatin1String(c.wariant)));
        // Built after the parameter is written, in each pass anew, so that the configuration in
        // force belongs to this variant. GetResult is static and is not handed the object.
        TkonfOxu konf;
        EXPECT_EQ(TMagazynUzywanyWProdukcji3::GetResult(c.magazyn), c.wynik);
    }
}

TEST_F(biblOxuZapytaniaTest, ProductionWarehouseAfterReconnection)
{
    Db.FirmaFile.Execute(QStringLiteral("UPDATE OR INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2114, '1');"));
    TkonfOxu konf;
    EXPECT_TRUE(TMagazynUzywanyWProdukcji3::GetResult(1));
    {
        // A second company database opens while the first still exists. Warehouse 1 is no
        // production warehouse there, so an answer or statement kept from the first connection
        // would wrongly give true.
        TSystemAndCompany inna;
        inna.FirmaFile.Execute(QString::fromUtf8(Schemat) + QStringLiteral(
            "UPDATE MAGAZYN SET PRODUKCJA = 0 WHERE ID_MAGAZYN = 1;"
            "INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2114, '1');"));
        TkonfOxu konfInnej;
        EXPECT_FALSE(TMagazynUzywanyWProdukcji3::GetResult(1));
    }
}

TEST(TDrukJestPrawoPCTest, WithoutARightsModuleEMailIsAllowed)
{
    TDrukJestPrawoPC prawo;
    EXPECT_TRUE(prawo.JestPrawoEmail());
}

} // namespace
