/*
 * Checks the join nodes built for document features and for dictionaries linked to one another, by
 * turning a node tree into text and comparing it with a list. The suite prepares the database
 * once, with two rights procedures and their rows, while a test sets the acting user or the cast
 * setting through global hooks that tear-down clears. For features, a query over CECHADOKK is
 * handed to an add method that opens it and hangs nodes on a subject. For dictionaries, the maker
 * follows links from kind to kind, adding joins and, for users outside group 1, rights conditions.
 */
#include "tables/FeatureJoins.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/Registry.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/shared/SlowSprzySlowJoinMaker.h"
#include "tables/tests/JoinNodes.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::FailureOf;
using tablestest::JoinNodes;
using tablestest::SelectFields;

// Document features: 3 an inactive and 4 an active transport-list feature, 7 and 8 active header features
// of scope 2 (a text and a date) and 9 an inactive one, 10 a stock feature, 11 an active and 12 an inactive
// goods-card feature.
//
// Dictionary kinds (RODZAJPRAWA): 1 Projekty (2), 2 Działy (0), 3 Osoby (1), 4 Miasta (2), 5 without
// analytics (0), 6 and 8 (0) leading to kind 666, whose rights the database cannot tell. Links (kind ->
// analytic of kind): 101 1->Dział(2), 102 1->Kierownik(3), 103 2->Projekt(1), 104 3->Miasto(4),
// 105 2->Miasto(4), 106 6->Zły(666), 107 7->Ósemka(8), 108 8->Zły(666).
class DictionaryFeatureJoinsTest : public tablestest::TCompanyWritingTest {
protected:
    static void SetUpTestSuite()
    {
        TCompanyWritingTest::SetUpTestSuite();
        // SET TERM changes the statement end to ^, so that the semicolons inside the procedure
        // bodies do not cut them apart. SLOWNIKRODZAJ_JESTPRAWO answers 1 for a kind whose
        // RODZAJPRAWA is not 0 and raises an exception for 666. UZYTKOWNIK_MAPRAWO_SLOWNIK looks
        // for a PRAWA_SLOWNIK row of the user and entry and takes no notice of the group. SUSPEND
        // hands the row out, which is what makes both usable in a SELECT.
        File->Execute(QStringLiteral(
            "CREATE EXCEPTION NIEZNANE_PRAWA 'unknown rights';\n"
            "GRANT USAGE ON EXCEPTION NIEZNANE_PRAWA TO PUBLIC;\n"
            "CREATE TABLE PRAWA_SLOWNIK (ID_UZYTKOWNIK INTEGER, ID_SLOWNIK BIGINT);\n"
            "GRANT ALL ON PRAWA_SLOWNIK TO PUBLIC;\n"
            "SET TERM ^ ;\n"
            "CREATE PROCEDURE SLOWNIKRODZAJ_JESTPRAWO (ID_SLOWNIKRODZAJ INTEGER, ID_UZYTK INTEGER)\n"
            "RETURNS (JESTPRAWO INTEGER) AS\n"
            "BEGIN\n"
            "  IF (ID_SLOWNIKRODZAJ = 666) THEN EXCEPTION NIEZNANE_PRAWA;\n"
            "  JESTPRAWO = 0;\n"
            "  IF (EXISTS (SELECT 1 FROM SLOWNIKRODZAJ S WHERE S.ID_SLOWNIKRODZAJ = :ID_SLOWNIKRODZAJ\n"
            "              AND COALESCE(S.RODZAJPRAWA, 0) <> 0)) THEN JESTPRAWO = 1;\n"
            "  SUSPEND;\n"
            "END^\n"
            "CREATE PROCEDURE UZYTKOWNIK_MAPRAWO_SLOWNIK (ID_UZYTKOWNIK INTEGER, ID_GRUPA INTEGER, ID_SLOWNIK BIGINT)\n"
            "RETURNS (MAPRAWO INTEGER) AS\n"
            "BEGIN\n"
            "  MAPRAWO = 0;\n"
            "  IF (EXISTS (SELECT 1 FROM PRAWA_SLOWNIK P WHERE P.ID_UZYTKOWNIK = :ID_UZYTKOWNIK\n"
            "              AND P.ID_SLOWNIK = :ID_SLOWNIK)) THEN MAPRAWO = 1;\n"
            "  SUSPEND;\n"
            "END^\n"
            "SET TERM ; ^\n"
            "GRANT EXECUTE ON PROCEDURE SLOWNIKRODZAJ_JESTPRAWO TO PUBLIC;\n"
            "GRANT EXECUTE ON PROCEDURE UZYTKOWNIK_MAPRAWO_SLOWNIK TO PUBLIC;\n"));
        // Feature 11 has AKTYWNY 2, so for goods cards active cannot mean equal to 1. User 9 gets
        // rights to entries 1 and 3 but not 2, which the list test relies on. Links 101 and 103
        // make a circle between kinds 1 and 2.
        for (const char* sql : {
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (3, 'Kurier', 1, 0, 3)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (4, 'Waga', 2, 1, 3)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (7, 'Kolor', 1, 1, 2)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (8, 'Termin', 3, 1, 2)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (9, 'Stary', 1, 0, 2)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (10, 'Partia', 1, 1, 5)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (11, 'Rozmiar', 1, 2, 1)",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) VALUES (12, 'Stara', 1, 0, 1)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (1, 'Projekty', 2)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (2, 'Działy', 0)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (3, 'Osoby', 1)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (4, 'Miasta', 2)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (5, 'Puste', 0)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (6, 'Szósty', 0)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (7, 'Siódmy', 0)",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA, RODZAJPRAWA) VALUES (8, 'Ósmy', 0)",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_SLOWNIKRODZAJ) VALUES (21, 'Dział', 2)",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_SLOWNIKRODZAJ) VALUES (22, 'Kierownik', 3)",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_SLOWNIKRODZAJ) VALUES (23, 'Projekt', 1)",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_SLOWNIKRODZAJ) VALUES (24, 'Miasto', 4)",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_SLOWNIKRODZAJ) VALUES (25, 'Zły', 666)",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_SLOWNIKRODZAJ) VALUES (26, 'Ósemka', 8)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (101, 1, 21)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (102, 1, 22)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (103, 2, 23)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (104, 3, 24)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (105, 2, 24)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (106, 6, 25)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (107, 7, 26)",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ, ID_ANALITYKA) VALUES (108, 8, 25)",
                 "INSERT INTO SLOWNIK (ID_SLOWNIK, NAZWA, KOD, ID_SLOWNIKRODZAJ) VALUES (1, 'Alfa', 'A', 1)",
                 "INSERT INTO SLOWNIK (ID_SLOWNIK, NAZWA, KOD, ID_SLOWNIKRODZAJ) VALUES (2, 'Beta', 'B', 1)",
                 "INSERT INTO SLOWNIK (ID_SLOWNIK, NAZWA, KOD, ID_SLOWNIKRODZAJ) VALUES (3, 'Gamma', 'G', 1)",
                 "INSERT INTO PRAWA_SLOWNIK (ID_UZYTKOWNIK, ID_SLOWNIK) VALUES (9, 1)",
                 "INSERT INTO PRAWA_SLOWNIK (ID_UZYTKOWNIK, ID_SLOWNIK) VALUES (9, 3)",
             })
            Exec(QString::fromUtf8(sql));
    }

    void TearDown() override
    {
        // The hooks are global and some of them refer to a loop variable of the test that set
        // them, so they may not outlive it.
        tables::KonfigHooks = {};
        // The shared objects are let go before the base class tears down what it set up.
        ZwolnijObiektyWspolne();
        TCompanyWritingTest::TearDown();
    }

    static void Zaloguj(int uzytkownik, int grupa)
    {
        // Captured by value, since the hooks are called after this function has returned.
        tables::KonfigHooks.AktUser = [uzytkownik] { return uzytkownik; };
        tables::KonfigHooks.AktGrupa = [grupa] { return grupa; };
    }

    static std::unique_ptr<TJoinTable> Wezel(int32_t defId, const QString& prefiks, const QString& kolumny)
    {
        return std::make_unique<TJoinTable>(defId, QStringLiteral("Podmiot"), prefiks, kolumny, QString(), QString(),
                                            jtMaster);
    }

    // Lets dodaj work on a query that has its condition and order but is not open yet: the add
    // methods open it themselves and leave it at its end. The node tree is returned as text, so
    // nothing refers to the local query and node after the return.
    static QStringList Cechy(const std::function<void(TQCECHADOKK&, TJoinTable*)>& dodaj, const QString& where = {})
    {
        TQCECHADOKK cechy;
        SelectFields(cechy, where);
        // A fixed order, because nodes are compared in the order in which the features are read.
        cechy.SetSqlOrderBy(QStringLiteral("ID_CECHADOKK"));
        auto podmiot = Wezel(tables::DefId_T_NAGL, QStringLiteral("N"), QStringLiteral("ID_NAGL"));
        dodaj(cechy, podmiot.get());
        EXPECT_TRUE(cechy.Active());
        EXPECT_TRUE(cechy.Eof());
        return JoinNodes(*podmiot);
    }
};

TEST_F(DictionaryFeatureJoinsTest, DocumentFeatureJoins)
{
    const QString lp3 = QStringLiteral(
        "CLP3 WystCechListPrzewoz WYSTCECHLISTPRZEWOZ ID_LISTPRZEWOZNAGL=ID_LISTPRZEWOZNAGL 2 [WARTOSC>CLP3>Cecha - Kurier] (CLP3.Id_CechaDokK=3)");
    const QString lp4 = QStringLiteral(
        "CLP4 WystCechListPrzewoz WYSTCECHLISTPRZEWOZ ID_LISTPRZEWOZNAGL=ID_LISTPRZEWOZNAGL 2 [WARTOSC>CLP4>Cecha - Waga] (CLP4.Id_CechaDokK=4)");
    const QString kart = QStringLiteral(
        "CK11 Cecha WYSTCECHKART Id_Kartoteka=Id_Kartoteka 2 [Wartosc>CK11>Rozmiar] (CK11.Id_CechaDokK=11)");
    // With casting off, headers join WYSTCECHNAGL and take WARTOSC; with it on they join the view
    // and take a column by type, so feature 8 with TYP 3 gives WARTOSC_D.
    const QString naglText = QStringLiteral("WartośćCechy WYSTCECHNAGL Id_Nagl=Id_Nagl 2 ");
    const QString naglView = QStringLiteral("WartośćCechy WYSTCECHNAGL_VIEW Id_Nagl=Id_Nagl 2 ");
    // Calling twice tells the methods apart: the transport list call skips a feature that already
    // has its node, so two calls leave one CLP3, while the goods card call adds CK11 again. Stock
    // also ties the warehouse to the alias SM, which the final query has to contain.
    struct TCase {
        const char* Name;
        bool Rzutuj;
        std::function<void(TQCECHADOKK&, TJoinTable*)> Dodaj;
        QStringList Wezly;
    } const cases[] = {
        {"transport lists twice: each feature once, inactive ones too", false,
         [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableLP(p); c.AddJoinTableLP(p); }, {lp3, lp4}},
        {"goods cards twice: every active feature twice", false,
         [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableKart(p); c.AddJoinTableKart(p); }, {kart, kart}},
        {"stock", false, [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableStanMag(p); },
         {QStringLiteral("CK10 Cecha WYSTCECHSTANMAG Id_Kartoteka=Id_Kartoteka 2 [Wartosc>CK10>Partia] "
                         "(CK10.Id_CechaDokK=10 AND CK10.ID_MAGAZYN=SM.ID_MAGAZYN)")}},
        {"headers as text", false, [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableNagl(p, 2, QStringLiteral("CN")); },
         {QStringLiteral("CN7 ") + naglText + QStringLiteral("[WARTOSC>CN7>Kolor - Cecha] (CN7.id_CECHADOKK=7)"),
          QStringLiteral("CN8 ") + naglText + QStringLiteral("[WARTOSC>CN8>Termin - Cecha] (CN8.id_CECHADOKK=8)")}},
        {"headers as typed columns", true,
         [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableNagl(p, 2, QStringLiteral("CN")); },
         {QStringLiteral("CN7 ") + naglView + QStringLiteral("[WARTOSC_S>CN7>Kolor - Cecha] (CN7.id_CECHADOKK=7)"),
          QStringLiteral("CN8 ") + naglView + QStringLiteral("[WARTOSC_D>CN8>Termin - Cecha] (CN8.id_CECHADOKK=8)")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        tables::KonfigHooks.GetRzutujCechy = [&c] { return c.Rzutuj; };
        EXPECT_EQ(Cechy(c.Dodaj), c.Wezly);
    }
    // With no features to read, the call still opens the query but adds nothing.
    EXPECT_EQ(Cechy([](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableKart(p); }, QStringLiteral("1 = 0")), QStringList());
    // The prefix becomes part of an alias, and a dot in it would make that something other than a
    // single name, so an error is expected.
    EXPECT_FALSE(FailureOf([] {
                     Cechy([](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableNagl(p, 2, QStringLiteral("CN.X")); });
                 }).isEmpty());
}

// A feature whose name holds a separator of a join's column list (">" or ";") is refused by name, and
// no node is built from it.
TEST_F(DictionaryFeatureJoinsTest, AFeatureNameWithAColumnListSeparatorIsRefused)
{
    struct TCase {
        const char* Name;
        int Dotyczy;
        bool Rzutuj;
        std::function<void(TQCECHADOKK&, TJoinTable*)> Dodaj;
    } const cases[] = {
        {"transport lists", 3, false, [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableLP(p); }},
        {"headers as text", 2, false,
         [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableNagl(p, 2, QStringLiteral("CN")); }},
        {"headers as typed columns", 2, true,
         [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableNagl(p, 2, QStringLiteral("CN")); }},
        {"stock", 5, false, [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableStanMag(p); }},
        {"goods cards", 1, false, [](TQCECHADOKK& c, TJoinTable* p) { c.AddJoinTableKart(p); }},
    };
    // A node's columns are described as column>alias>caption, with a semicolon between columns.
    // Waga>5 would bring in one part too many, and Kolor;ID_NAGL would start a second column.
    for (const QString& nazwa : {QStringLiteral("Waga>5"), QStringLiteral("Kolor;ID_NAGL")}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(nazwa.toStdString() + " / " + c.Name);
            // The id is 30 in each round, so the row must be gone again before the next insert.
            // AKTYWNY is 1, which keeps the feature from being passed over as inactive.
            Exec(QStringLiteral("INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, AKTYWNY, DOTYCZY) "
                                "VALUES (30, '%1', 1, 1, %2)")
                     .arg(nazwa)
                     .arg(c.Dotyczy));
            tables::KonfigHooks.GetRzutujCechy = [&c] { return c.Rzutuj; };
            TQCECHADOKK cechy;
            // Narrowed to the new row, so the refusal cannot come from one of the suite's own
            // features.
            SelectFields(cechy, QStringLiteral("ID_CECHADOKK = 30"));
            auto podmiot = Wezel(tables::DefId_T_NAGL, QStringLiteral("N"), QStringLiteral("ID_NAGL"));
            const QString blad = FailureOf([&] { c.Dodaj(cechy, podmiot.get()); });
            // Start, name and end are tested apart: the message quotes the name and tells the user
            // to change it.
            EXPECT_TRUE(blad.startsWith(QStringLiteral("Nazwa \"")) && blad.contains(nazwa)
                        && blad.endsWith(QStringLiteral("\" zawiera znak \">\" lub \";\", którego nie może mieć "
                                                        "opis kolumny zestawienia. Zmień tę nazwę.")))
                << blad.toStdString();
            // The refusal comes before a node is attached, so the subject is left as it was.
            EXPECT_EQ(podmiot->JoinedTables().Count(), 0);
            // Reached even after a failed check, since those above are EXPECTs and do not leave
            // the test.
            Exec(QStringLiteral("DELETE FROM CECHADOKK WHERE ID_CECHADOKK = 30"));
        }
    }
}

TEST_F(DictionaryFeatureJoinsTest, FeatureColumnOfItsType)
{
    // With casting off the text column is used although the type is 2. With it on, 2 gives
    // WARTOSC_N, 3 gives WARTOSC_D and 5 gives WARTOSC_DC; the other types tried, 9 among them,
    // end up with WARTOSC_S.
    struct TCase {
        bool Rzutuj;
        int Typ;
        const char* Kolumna;
    } const cases[] = {
        {false, 2, "WARTOSC_S"}, {true, 1, "WARTOSC_S"}, {true, 2, "WARTOSC_N"}, {true, 3, "WARTOSC_D"},
        {true, 4, "WARTOSC_S"},  {true, 5, "WARTOSC_DC"}, {true, 9, "WARTOSC_S"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typ);
        tables::KonfigHooks.GetRzutujCechy = [&c] { return c.Rzutuj; };
        const auto wezel = tables::UtworzJoinTableCechy(
            tables::DefId_C_TQWYSTCECHNAGL_VIEW, QStringLiteral("C"), QStringLiteral("CN1"), QStringLiteral("WARTOSC"),
            QStringLiteral("CN1"), QStringLiteral("Kolor"), QStringLiteral("Id_Nagl"), QStringLiteral("Id_Nagl"),
            jtLeftOuter, c.Typ, 0);
        ASSERT_EQ(wezel->Columns().Count(), 1);
        // The type decides the column read from the table, while the alias and the caption pass
        // through as given.
        EXPECT_EQ(wezel->Columns().GetColumn(0)->OrgColumnName, QString::fromUtf8(c.Kolumna));
        EXPECT_EQ(wezel->Columns().GetColumn(0)->ColumnName, QStringLiteral("CN1"));
        EXPECT_EQ(wezel->Columns().GetColumn(0)->DisplayLabel, QStringLiteral("Kolor"));
    }
}

TEST_F(DictionaryFeatureJoinsTest, LinkedDictionaryJoins)
{
    // A link gives two nodes: SPS101 picks rows of link 101, and SL101 reaches the linked entry
    // and shows its name and code. The order is depth first: from kind 1 link 101 leads to kind 2,
    // whose links 103 and 105 come before 102. Link 103 leads back to kind 1, and there the walk
    // ends, so no link occurs twice.
    struct TCase {
        const char* Name;
        int Grupa;
        int Rodzaj;
        QString WarunekPodmiotu;
        QStringList Wezly;
    } const cases[] = {
        {"a user of rights-checked kinds", 5, 1,
         QStringLiteral(" (1 = (SELECT MAPRAWO FROM UZYTKOWNIK_MAPRAWO_SLOWNIK(9, 5, S.ID_SLOWNIK)))"),
         {"SPS101 Dział SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 1 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA101>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS101.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 101",
          "SL101 Dział SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 1 [NAZWA>NSL101>Dział-Nazwa;KOD>KSL101>Dział-Kod] ",
          "SPS103 Projekt SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 1 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA103>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS103.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 103",
          "SL103 Projekt SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 1 [NAZWA>NSL103>Projekt-Nazwa;KOD>KSL103>Projekt-Kod] ",
          "SPS105 Miasto SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 1 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA105>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS105.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 105",
          "SL105 Miasto SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 1 [NAZWA>NSL105>Miasto-Nazwa;KOD>KSL105>Miasto-Kod]  (1 = (SELECT MAPRAWO FROM UZYTKOWNIK_MAPRAWO_SLOWNIK(9, 5, SL105.ID_SLOWNIK)))",
          "SPS102 Kierownik SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 1 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA102>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS102.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 102",
          "SL102 Kierownik SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 1 [NAZWA>NSL102>Kierownik-Nazwa;KOD>KSL102>Kierownik-Kod]  (1 = (SELECT MAPRAWO FROM UZYTKOWNIK_MAPRAWO_SLOWNIK(9, 5, SL102.ID_SLOWNIK)))",
          "SPS104 Miasto SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 1 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA104>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS104.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 104",
          "SL104 Miasto SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 1 [NAZWA>NSL104>Miasto-Nazwa;KOD>KSL104>Miasto-Kod] "}},
        {"an administrator: no condition, outer joins; kind 2 links back to kind 1, which stops at kind 2", 1, 2,
         QString(),
         {"SPS103 Projekt SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 2 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA103>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS103.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 103",
          "SL103 Projekt SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 2 [NAZWA>NSL103>Projekt-Nazwa;KOD>KSL103>Projekt-Kod] ",
          "SPS101 Dział SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 2 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA101>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS101.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 101",
          "SL101 Dział SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 2 [NAZWA>NSL101>Dział-Nazwa;KOD>KSL101>Dział-Kod] ",
          "SPS102 Kierownik SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 2 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA102>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS102.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 102",
          "SL102 Kierownik SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 2 [NAZWA>NSL102>Kierownik-Nazwa;KOD>KSL102>Kierownik-Kod] ",
          "SPS104 Miasto SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 2 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA104>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS104.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 104",
          "SL104 Miasto SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 2 [NAZWA>NSL104>Miasto-Nazwa;KOD>KSL104>Miasto-Kod] ",
          "SPS105 Miasto SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 2 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA105>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS105.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 105",
          "SL105 Miasto SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 2 [NAZWA>NSL105>Miasto-Nazwa;KOD>KSL105>Miasto-Kod] "}},
        {"kind with rights of kind 1: the first link inner, deeper kinds without conditions", 5, 3,
         QStringLiteral(" (1 = (SELECT MAPRAWO FROM UZYTKOWNIK_MAPRAWO_SLOWNIK(9, 5, S.ID_SLOWNIK)))"),
         {"SPS104 Miasto SLOWNIK_SPRZ_SLOW ID_SLOWNIK=ID_SLOWNIK 1 [ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA104>ID_SLOWNIKRODZAJ_SPRZ_ANAL] SPS104.ID_SLOWNIKRODZAJ_SPRZ_ANAL = 104",
          "SL104 Miasto SLOWNIK ID_SLOWNIK=ID_SLOWNIK_POWIAZANY 1 [NAZWA>NSL104>Miasto-Nazwa;KOD>KSL104>Miasto-Kod] "}},
        {"kind without analytics", 5, 5, QString(), {}},
    };
    // In the first case links 102 and 105 carry a rights condition of their own, while 101, 103
    // and 104 do not. The target kind alone does not settle it: 104 and 105 both lead to kind 4.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Has to come before the maker runs, since the user and group numbers are written into the
        // rights conditions.
        Zaloguj(9, c.Grupa);
        auto slownik = Wezel(tables::DefId_T_systemdb_SLOWNIK, QStringLiteral("S"), QStringLiteral("ID_SLOWNIK;NAZWA"));
        // The constructor does the whole job; the temporary is gone at the end of the line and the
        // nodes stay on slownik.
        TSlowSprzySlowJoinMaker(nullptr, slownik.get(), c.Rodzaj);
        EXPECT_EQ(slownik->TableWhere, c.WarunekPodmiotu);
        // In these cases the subject is required just when it has a rights condition. The
        // administrator has none and gets outer joins, type 2, so an entry without a link stays in
        // the list; the inner joins of the ordinary user, type 1, drop it.
        EXPECT_EQ(slownik->TableRequired, !c.WarunekPodmiotu.isEmpty());
        EXPECT_EQ(JoinNodes(*slownik), c.Wezly) << JoinNodes(*slownik).join(u'\n').toStdString();
        // Built again on the same node, every link is there already.
        TSlowSprzySlowJoinMaker::CreateID_Slownik(nullptr, slownik.get(), c.Rodzaj);
        EXPECT_EQ(JoinNodes(*slownik), c.Wezly) << JoinNodes(*slownik).join(u'\n').toStdString();
    }
}

// The rights condition restricts the entries a user sees: kind 4 has rights and no links.
TEST_F(DictionaryFeatureJoinsTest, RightsConditionRestrictsTheList)
{
    for (const int grupa : {5, 1}) {
        SCOPED_TRACE(grupa);
        Zaloguj(9, grupa);
        auto slownik = Wezel(tables::DefId_T_systemdb_SLOWNIK, QStringLiteral("S"), QStringLiteral("ID_SLOWNIK;NAZWA"));
        // The node already has a condition of its own, and the entries it selects belong to kind
        // 1, while the maker is told kind 4. The rights procedure looks at the entry and not at
        // its kind, so the check works all the same.
        slownik->TableWhere = QStringLiteral("S.ID_SLOWNIKRODZAJ = 1");
        TSlowSprzySlowJoinMaker(nullptr, slownik.get(), 4);
        TJoinMaker maker;
        // Ownership passes to maker, so slownik is empty from here on.
        maker.SetMasterJoinTable(std::move(slownik));
        TvhQuery query;
        query.SetSqlOrderBy(QStringLiteral("S.ID_SLOWNIK"));
        // The node tree has to be complete by now, because this turns it into the statement that
        // query runs.
        maker.PrepareQuery(QStringLiteral("*"), query, false, false, QString());
        ASSERT_TRUE(query.vhOpen(QString())) << query.TextSQL().toStdString();
        SCOPED_TRACE(query.TextSQL().toStdString());
        QStringList nazwy;
        for (query.First(); !query.Eof(); query.Next())
            nazwy << query.FieldByName(QStringLiteral("NAZWA"))->AsString();
        // Beta is entry 2, for which user 9 has no PRAWA_SLOWNIK row. Group 1 sees it because no
        // condition is built for that group, not because the procedure would say yes.
        EXPECT_EQ(nazwy, grupa == 1 ? QStringList({"Alfa", "Beta", "Gamma"}) : QStringList({"Alfa", "Gamma"}));
    }
}

// Rights the database cannot tell, at the top or at a deeper level, stop the build: no list without them.
TEST_F(DictionaryFeatureJoinsTest, RightsThatCannotBeReadFailClosed)
{
    Zaloguj(9, 5);
    // Kind 666 fails at the top, 6 one level down through link 106, and 7 two levels down through
    // 107 and 108.
    for (const int rodzaj : {666, 6, 7}) {
        SCOPED_TRACE(rodzaj);
        auto slownik = Wezel(tables::DefId_T_systemdb_SLOWNIK, QStringLiteral("S"), QStringLiteral("ID_SLOWNIK"));
        const QString failure = FailureOf([&] { TSlowSprzySlowJoinMaker(nullptr, slownik.get(), rodzaj); });
        EXPECT_TRUE(failure.contains(QStringLiteral("unknown rights"))) << failure.toStdString();
        // For 7 the failure comes when link 107 has already been followed, and yet nothing may be
        // left on the node.
        EXPECT_EQ(slownik->JoinedTables().Count(), 0);
        // The exception may leave the transaction open, and the next kind should start with a
        // fresh one.
        if (Tr->Active())
            Tr->vhRollback(QString());
    }
}

} // namespace
