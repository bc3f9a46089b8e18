/*
 * Tests that write a few rows to a company database and check what the generated table classes
 * make of them: address and tax office texts, exchange rates and their rounding, payroll constants
 * valid on a day, and feature joins for different subjects. The tests insert rows with fixed ids
 * first and query them afterwards, so they count on those ids being free. Money is compared
 * through its raw value, which makes equality exact.
 */
#include "tables/generated/Registry.h"
#include "tables/generated/shared.h"
#include "tables/tests/JoinNodes.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::JoinNodes;
using tablestest::SelectFields;

class AddressCurrencyFeatureTest : public tablestest::TCompanyWritingTest {
protected:
    static std::unique_ptr<TJoinTable> Podmiot()
    {
        return std::make_unique<TJoinTable>(tables::DefId_T_KONTRAH, QStringLiteral("Kontrahent"), QStringLiteral("K"),
                                            QStringLiteral("ID_KONTRAH"), QString(), QString(), jtMaster);
    }
};

TEST_F(AddressCurrencyFeatureTest, AddressTexts)
{
    // In the fifth case the town Wola differs from the post office Kraków, so the street line ends
    // with the town: "Polna 7 Wola". Poznań and POZNAŃ differ in letter case alone and count as
    // the same, so the town is left out. With no post office, as in the sixth, the combined
    // variants move the town to the postal line: "30-001 Wola" and "Polna 7".
    struct TCase {
        const char* Adres;  // MIEJSCOWOSC, KODPOCZTOWY, POCZTA, ULICA, NRDOMU, NRLOKALU
        const char* Poczta;
        const char* PocztaZMiejscowosc;
        const char* Ulica;
        const char* UlicaPocztaZMiejscowosc;
        const char* Pelny;
    } const cases[] = {
        {"'Kraków', '', '', '', '5', ''", " ", " Kraków", "Kraków 5", "Kraków 5", "Kraków 5,  "},
        {"'', '', '', '', '', ''", " ", " ", "", "", ""},
        {"'', '', '', '', '', '3'", " ", " ", " /3", " /3", " /3,  "},
        {"'Poznań', '60-001', 'POZNAŃ', 'Długa', '1', '2'", "60-001 POZNAŃ", "60-001 POZNAŃ", "Długa 1/2", "Długa 1/2",
         "Długa 1/2, 60-001 POZNAŃ"},
        {"'Wola', '30-001', 'Kraków', 'Polna', '7', ''", "30-001 Kraków", "30-001 Kraków", "Polna 7 Wola", "Polna 7 Wola",
         "Polna 7 Wola, 30-001 Kraków"},
        {"'Wola', '30-001', '', 'Polna', '7', ''", "30-001 ", "30-001 Wola", "Polna 7 Wola", "Polna 7",
         "Polna 7 Wola, 30-001 "},
        {"NULL, '30-001', 'Kraków', NULL, NULL, NULL", "30-001 Kraków", "30-001 Kraków", "", "", ""},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Adres);
        Exec(QStringLiteral("INSERT INTO ADRES (ID_ADRES, MIEJSCOWOSC, KODPOCZTOWY, POCZTA, ULICA, NRDOMU, NRLOKALU) "
                            "VALUES (%1, %2)")
                 .arg(id)
                 .arg(QString::fromUtf8(c.Adres)));
        TQADRES adres;
        // The id moves on here, after the insert has used it, so that insert and select meet on
        // one row.
        SelectFields(adres, QStringLiteral("ID_ADRES = ") + QString::number(id++));
        ASSERT_TRUE(adres.vhOpen(QString()));
        EXPECT_EQ(adres.AdresPoczta(), QString::fromUtf8(c.Poczta));
        EXPECT_EQ(adres.AdresPocztaPocztaZMiejscowosc(), QString::fromUtf8(c.PocztaZMiejscowosc));
        EXPECT_EQ(adres.AdresUlica(), QString::fromUtf8(c.Ulica));
        EXPECT_EQ(adres.AdresUlicaPocztaZMiejscowosc(), QString::fromUtf8(c.UlicaPocztaZMiejscowosc));
        // The full address is the street line, a comma and a space, then the postal line, whose
        // own space stays even when its parts are empty. Without a street line the result is
        // empty, although the NULL case has a postal code.
        EXPECT_EQ(adres.AdresPelny(), QString::fromUtf8(c.Pelny));
    }
}

TEST_F(AddressCurrencyFeatureTest, TaxOfficeNameWithAddressAndEditableFilingCode)
{
    // Parts depend on each other: without a street the house and flat numbers are dropped, and
    // without a town the postal code goes too, so the third case leaves just "US". An empty code
    // before a town still leaves its space, hence the two spaces in "Długa 1,  Wola".
    struct TCase {
        const char* Urzad;  // NAZWA, ULICA, NRDOMU, NRLOKALU, KODPOCZTOWY, MIEJSCOWOSC
        const char* NazwaIAdres;
    } const cases[] = {
        {"'US Kraków', 'Wielicka', '72', '4', '30-552', 'Kraków'", "US Kraków, Wielicka 72/4, 30-552 Kraków"},
        {"'US Wola', 'Długa', '1', '', '', 'Wola'", "US Wola, Długa 1,  Wola"},
        {"'US', '', '9', '9', '00-001', ''", "US"},
        {"'US Łódź', NULL, NULL, NULL, '90-001', 'Łódź'", "US Łódź, 90-001 Łódź"},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Urzad);
        Exec(QStringLiteral("INSERT INTO URZSKARB (ID_URZSKARB, NAZWA, ULICA, NRDOMU, NRLOKALU, KODPOCZTOWY, MIEJSCOWOSC) "
                            "VALUES (%1, %2)")
                 .arg(id)
                 .arg(QString::fromUtf8(c.Urzad)));
        TQURZSKARB urzad;
        SelectFields(urzad, QStringLiteral("ID_URZSKARB = ") + QString::number(id++));
        ASSERT_TRUE(urzad.vhOpen(QString()));
        EXPECT_EQ(urzad.NazwaIAdres(), QString::fromUtf8(c.NazwaIAdres));
    }
    for (const bool tylkoDoOdczytu : {true, false}) {
        std::unique_ptr<TQURZSKARB> urzad(
            TQURZSKARB::CreateEditable(nullptr, Tr.get(), true, true, false, tylkoDoOdczytu));
        EXPECT_EQ(urzad->KODEPOLTAX->ReadOnly(), tylkoDoOdczytu);
        EXPECT_EQ(urzad->QueryType(), qtEdit);
        // The generated update writes the filing code only when it may be edited.
        EXPECT_EQ(urzad->UpdateSQL().join(u' ').contains(QStringLiteral("KODEPOLTAX")), !tylkoDoOdczytu);
        // NAZWA is written in both modes, which shows that a missing KODEPOLTAX does not come from
        // an empty update.
        EXPECT_TRUE(urzad->UpdateSQL().join(u' ').contains(QStringLiteral("NAZWA")));
    }
    TQURZSKARB zwykly;
    EXPECT_TRUE(zwykly.KODEPOLTAX->ReadOnly());
}

TEST_F(AddressCurrencyFeatureTest, CurrencyRatesAndBaseValues)
{
    Exec(QStringLiteral("INSERT INTO WALUTA (ID_WALUTA, SKROT, KROTNOSC) VALUES (1, 'EUR', 1)"));
    Exec(QStringLiteral("INSERT INTO WALUTA (ID_WALUTA, SKROT, KROTNOSC) VALUES (2, 'HUF', 100)"));
    Exec(QStringLiteral("INSERT INTO WALUTA (ID_WALUTA, SKROT, KROTNOSC) VALUES (3, 'XXX', 0)"));
    TQWaluta waluty;
    waluty.SetSqlOrderBy(QStringLiteral("ID_WALUTA"));
    ASSERT_TRUE(waluty.vhOpen(QString()));
    const auto c = [](const char* text) { return Currency::FromDecimalText(QString::fromUtf8(text)); };
    // The rate is the PLN value times KROTNOSC divided by the foreign amount, rounded to four
    // places: 20 * 1 / 3 gives 6.6667. A zero amount or a zero KROTNOSC gives 0 rather than a
    // failed division. The order counts: currency 99 must follow currency 3, whose row then
    // supplies the KROTNOSC of 0.
    struct TCase {
        int Waluta;
        const char* Wal;
        const char* Pln;
        const char* Kurs;
    } const kursy[] = {
        {1, "100", "432.15", "4.3215"}, {2, "100", "432.15", "432.15"}, {1, "0", "432.15", "0"},
        {1, "3", "10", "3.3333"},       {1, "3", "20", "6.6667"},       {3, "100", "432.15", "0"},
        {99, "100", "432.15", "0"},  // no such currency: the row it stood on (3) stays
    };
    for (const TCase& k : kursy) {
        SCOPED_TRACE(k.Waluta);
        EXPECT_EQ(waluty.GetKursLookup(k.Waluta, c(k.Wal), c(k.Pln)).Raw(), c(k.Kurs).Raw());
    }
    // The value is amount times rate divided by KROTNOSC, rounded to two places with halves away
    // from zero: 0.005 becomes 0.01 and -0.005 becomes -0.01. For HUF, 1 * 1.2345 / 100 ends as
    // 0.01.
    struct TNaPLN {
        int Waluta;
        const char* Ile;
        const char* Kurs;
        const char* Pln;
    } const wartosci[] = {
        {1, "100", "4.3215", "432.15"}, {2, "100", "432.15", "432.15"}, {1, "1", "0.005", "0.01"},
        {1, "1", "-0.005", "-0.01"},    {3, "10", "4", "0"},            {2, "1", "1.2345", "0.01"},
    };
    for (const TNaPLN& w : wartosci) {
        SCOPED_TRACE(w.Ile);
        EXPECT_EQ(waluty.NaPLNLookup(w.Waluta, c(w.Ile), c(w.Kurs)).Raw(), c(w.Pln).Raw());
    }
    // GetKurs and NaPLN take no currency id and work on the current row, so the query must stand
    // on HUF first: 200 * 432.15 / 100 is 864.30.
    ASSERT_TRUE(waluty.vhLocate(QStringLiteral("ID_WALUTA"), QVariant(2), {}, QString()));
    EXPECT_EQ(waluty.GetKurs(c("100"), c("432.15")).Raw(), c("432.15").Raw());
    EXPECT_EQ(waluty.NaPLN(c("200"), c("432.15")).Raw(), c("864.30").Raw());
}

TEST_F(AddressCurrencyFeatureTest, PayrollConstantOnADay)
{
    for (const char* row : {"1, 1, '2024-01-01', 100", "2, 1, '2024-07-01', 200", "3, 2, '2024-01-01', NULL"})
        Exec(QStringLiteral("INSERT INTO WARTSTAPLAC (ID_WARTSTAPLAC, ID_STALAPLACOWA, ODDATY, WARTOSC) VALUES (%1)")
                 .arg(QLatin1String(row)));
    // A value holds from its start day until the next row starts, so 30 June still gives 100 and 1
    // July gives 200, which also holds in 2030. A day before the first row, a NULL value and an
    // unknown constant give 0 with Jest false.
    struct TCase {
        int Stala;
        int Rok, Miesiac, Dzien;
        int Wartosc;
        bool Jest;
    } const cases[] = {
        {1, 2023, 12, 31, 0, false}, {1, 2024, 1, 1, 100, true}, {1, 2024, 6, 30, 100, true},
        {1, 2024, 7, 1, 200, true},  {1, 2030, 1, 1, 200, true}, {2, 2024, 5, 1, 0, false},
        {3, 2024, 5, 1, 0, false},
    };
    TQWARTSTAPLAC wartosci;
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2-%3-%4").arg(c.Stala).arg(c.Rok).arg(c.Miesiac).arg(c.Dzien).toStdString());
        const TDateTime dzien = TDateTime::EncodeDate(c.Rok, c.Miesiac, c.Dzien);
        // Starts as the opposite of what is expected, so the check below fails if the call does
        // not write the flag.
        bool jest = !c.Jest;
        EXPECT_EQ(wartosci.GetWartoscNaDzienCheck(c.Stala, dzien, jest).Raw(), Currency(c.Wartosc).Raw());
        EXPECT_EQ(jest, c.Jest);
        EXPECT_EQ(wartosci.GetWartoscNaDzien(c.Stala, dzien).Raw(), Currency(c.Wartosc).Raw());
        // One object serves the whole loop, so a lookup must leave it closed and with its FROM
        // clause as it was.
        EXPECT_FALSE(wartosci.Active());
        EXPECT_EQ(wartosci.SqlFrom(), QStringLiteral("WartStaPlac WSP"));
    }
}

// Features 7 and 8 describe contractors (scope 1), 9 fixed assets, 10 preliminary registrations, 11
// warehouses, 12 points of sale, 13 points of purchase, 14 operators.
TEST_F(AddressCurrencyFeatureTest, FeatureJoinsPerSubject)
{
    for (const char* row : {"7, 'Kolor', 1", "8, 'Waga', 1", "9, 'Inwentarz', 6", "10, 'Rejestr', 32", "11, 'Strefa', 2",
                            "12, 'Kasa', 3", "13, 'Hurtownia', 4", "14, 'Zmiana', 5"})
        Exec(QStringLiteral("INSERT INTO CECHA (ID_CECHA, NAZWA, DOTYCZY) VALUES (%1)").arg(QString::fromUtf8(row)));
    TQCecha cechy;
    SelectFields(cechy, QString());
    cechy.SetSqlOrderBy(QStringLiteral("ID_CECHA"));
    ASSERT_TRUE(cechy.vhOpen(QString()));
    const std::unique_ptr<Global::TIntList> kontrahenci = cechy.GetFiltrDotyczy(1);
    ASSERT_EQ(kontrahenci->Count(), 2);
    EXPECT_EQ(kontrahenci->GetValue(0), 7);
    EXPECT_EQ(kontrahenci->GetValue(1), 8);

    auto podmiot = Podmiot();
    // The third argument is added to the column caption and the fourth goes into the alias:
    // feature 7 becomes WCA7 here and WCB7 in the next call. With equal letters, the same table
    // joined twice would carry one alias twice.
    cechy.AddJoinTable(podmiot.get(), 1, QStringLiteral(" (odbiorca)"), QStringLiteral("A"));
    cechy.AddJoinTable(podmiot.get(), 1, QString(), QStringLiteral("B"));
    cechy.AddJoinTableMag(podmiot.get(), 2);
    cechy.AddJoinTableMS(podmiot.get(), 3);
    cechy.AddJoinTableMZ(podmiot.get(), 4);
    cechy.AddJoinTableOperator(podmiot.get(), 5);
    cechy.AddJoinTableST(podmiot.get());
    cechy.AddJoinTableWstRejDok(podmiot.get());
    // The calls leave the query at its end, so the next one has to rewind it; the second scope 1
    // call above finds 7 and 8 again.
    EXPECT_TRUE(cechy.Eof());
    // A node reads as alias, caption, table, key pair, join type, column with its alias and
    // caption, then the condition on one feature.
    EXPECT_EQ(JoinNodes(*podmiot),
              QStringList({
                  "WCA7 Wartość cechy WYSTCECHYKONTRAH Id_Kontrah=Id_Kontrah 2 [WARTOSC>WCA7>Kolor - Cecha (odbiorca)] (WCA7.id_CECHA=7)",
                  "WCA8 Wartość cechy WYSTCECHYKONTRAH Id_Kontrah=Id_Kontrah 2 [WARTOSC>WCA8>Waga - Cecha (odbiorca)] (WCA8.id_CECHA=8)",
                  "WCB7 Wartość cechy WYSTCECHYKONTRAH Id_Kontrah=Id_Kontrah 2 [WARTOSC>WCB7>Kolor - Cecha] (WCB7.id_CECHA=7)",
                  "WCB8 Wartość cechy WYSTCECHYKONTRAH Id_Kontrah=Id_Kontrah 2 [WARTOSC>WCB8>Waga - Cecha] (WCB8.id_CECHA=8)",
                  "WC11 Wartość cechy WYSTCECHYMAGAZYN Id_Magazyn=Id_Magazyn 2 [WARTOSC>WC11>Strefa - Cecha] (WC11.id_CECHA=11)",
                  "WC12 Wartość cechy WYSTCECHYMIEJSCESPRZEDAZY Id_MiejsceSprzedazy=Id_MiejsceSprzedazy 2 [WARTOSC>WC12>Kasa - Cecha] (WC12.id_CECHA=12)",
                  "WC13 Wartość cechy WYSTCECHYMIEJSCEZAKUPU Id_MiejsceZakupu=Id_MiejsceZakupu 2 [WARTOSC>WC13>Hurtownia - Cecha] (WC13.id_CECHA=13)",
                  "WC14 Wartość cechy WYSTCECHYOPERATORA Id_Uzytkownik=Id_Uzytkownik 2 [WARTOSC>WC14>Zmiana - Cecha] (WC14.id_CECHA=14)",
                  "WC9 Wartość cechy WYSTCECHY_ST Id_Srodektrwaly=Id_Srodektrwaly 2 [WARTOSC>WC9>Inwentarz] (WC9.id_CECHA=9)",
                  "WR10 Wartość cechy WYST_CECHY_WST_REJ_DOK ID_WSTEPNY_REJ_DOK=ID_WSTEPNY_REJ_DOK 2 [WARTOSC>WR10>Rejestr - Cecha] (WR10.id_CECHA = 10)",
              }));
    // The letter becomes part of an alias, and with it of the join condition, so text that is no
    // plain name has to raise an error instead of being built in.
    EXPECT_FALSE(tablestest::FailureOf([&] {
                     cechy.AddJoinTable(podmiot.get(), 1, QString(), QStringLiteral("X) OR (1=1"));
                 }).isEmpty());
}

} // namespace
