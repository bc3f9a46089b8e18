/*
 * Runs operations of several table classes against rows in a test company: filtered id lists,
 * cached user names, the display text of a field, and what a post fills in or reports. Most rows
 * come from plain SQL through Exec; SelectFields then prepares the object, the test or the called
 * method opens it, and the result is compared with literal ids or texts. Two tests install
 * functions in the global KonfigHooks, which TearDown empties so that they do not outlive their
 * test.
 */
#include "tables/KonfigHooks.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/sales-order-service-goods.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalContainers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::SelectFields;

// Keeps the order of the list, so the comparisons below check order as well as content.
QList<int> Ids(const Global::TIntList& lista)
{
    QList<int> ids;
    for (int i = 0; i < lista.Count(); ++i)
        ids << lista.GetValue(i);
    return ids;
}

class PartOneOperationsTest : public tablestest::TCompanyWritingTest {
protected:
    void TearDown() override
    {
        // The hooks are global and one of them refers to a local array of its test, so they are
        // emptied before the rest of the teardown runs.
        tables::KonfigHooks = {};
        ZwolnijObiektyWspolne();
        TCompanyWritingTest::TearDown();
    }
};

// Definitions: 1 of group 10 and kind 100, 2 of group 20 and kind 100.
// Assignments (ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, TYP, ID_ANALITYKA, ID_RODZ_WSTEPNY_REJ_DOK):
// 1 every definition; 2 group 10; 3 kind 100 and group 20; 4 definition 2; 5 group 20; 6 NULLs (every
// definition); 7 kind 200; 8 definition 1 and group 30.
TEST_F(PartOneOperationsTest, AnalyticAssignmentsOfDocuments)
{
    // The values follow the column list, so group comes before kind here, while the assignment
    // rows below give kind before group.
    for (const char* row : {"1, 10, 100", "2, 20, 100"})
        Exec(QStringLiteral("INSERT INTO DEFDOK (ID_DEFDOK, ID_GRUPADOK, ID_RODZAJDOK) VALUES (%1)").arg(QLatin1String(row)));
    for (const char* row : {"1, 0, 0, 0, 1, 5, 0", "2, 0, 0, 10, 1, 6, 0", "3, 0, 100, 20, 1, 5, 7",
                            "4, 2, 0, 0, 2, 5, 7", "5, 0, 0, 20, 1, 8, 0", "6, NULL, NULL, NULL, 1, 6, NULL",
                            "7, 0, 200, 0, 1, 9, 0", "8, 1, 0, 30, 1, 9, 0"})
        Exec(QStringLiteral("INSERT INTO DEFDOK_ANALITYKA (ID_DEFDOK_ANALITYKA, ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, "
                            "TYP, ID_ANALITYKA, ID_RODZ_WSTEPNY_REJ_DOK) VALUES (%1)")
                 .arg(QLatin1String(row)));
    TQDEFDOK_ANALITYKA przypisania;
    SelectFields(przypisania, QString());
    przypisania.SetSqlOrderBy(QStringLiteral("ID_DEFDOK_ANALITYKA"));
    // One matching key is enough: definition 1 has group 10 and kind 100, so row 3 is listed by
    // its kind despite group 20, and row 8 by its definition despite group 30. For 99, rows 2 and
    // 5 are listed with definition 0 and kind 0, while rows 4, 7 and 8 name another definition or
    // kind.
    struct TCase {
        int DefDok;
        QList<int> Ids;
    } const cases[] = {
        {1, {1, 2, 3, 6, 8}},
        {2, {1, 3, 4, 5, 6}},
        {99, {1, 2, 5, 6}},  // unknown definition: group and kind 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.DefDok);
        EXPECT_EQ(Ids(*przypisania.GetFiltrForID_DefDok(c.DefDok)), c.Ids);
        // Building the list moves the object's own cursor to the end, so a caller has to position
        // it again before reading fields.
        EXPECT_TRUE(przypisania.Eof());
    }
    EXPECT_EQ(Ids(*przypisania.GetFiltrForID_Rodz_WRD(7)), (QList<int>{3, 4}));
    // An exact match on the group: the general rows 1 and 6, which the definition filter includes,
    // are left out.
    EXPECT_EQ(Ids(*przypisania.GetFiltrGRUPADOK(20)), (QList<int>{3, 5}));
    // The lookup accepts a row that limits neither definition, kind nor group. Analytic 6 is in
    // rows 2 and 6, and row 2 is passed over for its group 10; 8 and 9 occur only in limited rows
    // and 4 in none, so they give 0.
    struct TGlobalny {
        int Analityka;
        int Id;
    } const globalne[] = {{5, 1}, {6, 6}, {8, 0}, {9, 0}, {4, 0}};
    for (const TGlobalny& g : globalne) {
        SCOPED_TRACE(g.Analityka);
        EXPECT_EQ(przypisania.vhLookupGlobalID(g.Analityka), g.Id);
        if (g.Id != 0) {
            // A hit also leaves the object on the found row; after a miss the position is not
            // checked.
            EXPECT_EQ(przypisania.ID_DEFDOK_ANALITYKA->AsInteger(), g.Id);
        }
    }
}

TEST_F(PartOneOperationsTest, ActiveWarehousesAndUserNames)
{
    for (const char* row : {"1, 1", "2, 0", "3, 1", "4, NULL"})
        Exec(QStringLiteral("INSERT INTO MAGAZYN (ID_MAGAZYN, AKTYWNY) VALUES (%1)").arg(QLatin1String(row)));
    TQMagazyn magazyny;
    SelectFields(magazyny, QString());
    magazyny.SetSqlOrderBy(QStringLiteral("ID_MAGAZYN"));
    ASSERT_TRUE(magazyny.vhOpen(QString()));
    // AKTYWNY must be 1: warehouse 2 with 0 and warehouse 4 with NULL both drop out.
    EXPECT_EQ(Ids(*magazyny.GetFiltrActive()), (QList<int>{1, 3}));

    Exec(QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, NAZWISKOIMIE) VALUES (1, 'Kowal Jan')"));
    TQUZYTKOWNIKF uzytkownicy;
    SelectFields(uzytkownicy, QString());
    Global::TMapList* mapa = uzytkownicy.GetListaUzytkownikowValueCB();
    EXPECT_TRUE(uzytkownicy.Active());
    EXPECT_EQ(mapa->GetName(1), QStringLiteral("Kowal Jan"));
    {
        // Written in a transaction of its own, so that the open object stays open.
        TvhTransaction inna;
        inna.SetDefaultDatabase(Db.get());
        ASSERT_TRUE(inna.vhBeginTrans(QString()));
        ASSERT_TRUE(inna.WykonajSQL(QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, NAZWISKOIMIE) VALUES (2, 'Nowak Ewa')")));
        ASSERT_TRUE(inna.vhCommit(QString()));
    }
    ASSERT_TRUE(uzytkownicy.Active());
    // While the object stays open the same map comes back without a new read, so user 2 is unknown
    // in it although already committed.
    EXPECT_EQ(uzytkownicy.GetListaUzytkownikowValueCB(), mapa);
    EXPECT_EQ(mapa->GetName(2), QString());
    uzytkownicy.vhClose(QString());
    // After the close the list is read afresh. The old pointer is not used from here on, only the
    // one returned now.
    Global::TMapList* nowa = uzytkownicy.GetListaUzytkownikowValueCB();
    EXPECT_EQ(nowa->GetName(2), QStringLiteral("Nowak Ewa"));
    EXPECT_EQ(nowa->GetName(1), QStringLiteral("Kowal Jan"));
}

TEST_F(PartOneOperationsTest, WorkTimeLimitFieldText)
{
    for (const char* row : {"1, 'U', 4", "2, 'L4', 7"})
        Exec(QStringLiteral("INSERT INTO SYMEWIDCP (ID_SYMEWIDCP, SYMBOL, RODZAJ) VALUES (%1)").arg(QLatin1String(row)));
    // Kinds 1 and 2 show POLE as typed. Kind 3 splits it at the plus signs and blanks each part
    // that is no RODZAJ in SYMEWIDCP: with 4 and 7 known, 4+99 becomes 4+ and x+7+ becomes +7+.
    // Kinds 4 and 0 show nothing.
    struct TCase {
        int Rodzaj;
        const char* Pole;
        const char* Tekst;
    } const cases[] = {
        {1, "abc", "abc"}, {2, "4+7", "4+7"}, {3, "4+7", "4+7"}, {3, "4+99", "4+"}, {3, "x+7+", "+7+"},
        {4, "4", ""},      {0, "4", ""},
    };
    // Ids run from 1 in case order, so the sorted rows can be walked in step with cases, and row 3
    // is the one with kind 3 and 4+7.
    int id = 1;
    for (const TCase& c : cases)
        Exec(QStringLiteral("INSERT INTO OGRANICZENIAECP (ID_OGRANICZENIAECP, RODZAJ, POLE) VALUES (%1, %2, '%3')")
                 .arg(id++)
                 .arg(c.Rodzaj)
                 .arg(QLatin1String(c.Pole)));
    TQOGRANICZENIAECP ograniczenia;
    SelectFields(ograniczenia, QString());
    ograniczenia.SetSqlOrderBy(QStringLiteral("ID_OGRANICZENIAECP"));
    ASSERT_TRUE(ograniczenia.vhOpen(QString()));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pole);
        EXPECT_EQ(ograniczenia.POLE->DisplayText(), QString::fromUtf8(c.Tekst));
        ograniczenia.vhNext(QString());
    }
    ASSERT_TRUE(ograniczenia.vhClose(QString()));
    ograniczenia.SetSqlWhereProg(QStringLiteral("ID_OGRANICZENIAECP = 3"));
    ASSERT_TRUE(ograniczenia.vhOpen(QString()));
    EXPECT_EQ(ograniczenia.POLE->DisplayText(), QStringLiteral("4+7"));
    ograniczenia.vhClose(QString());
    // Its symbols are closed with it: the same row shows nothing of them.
    ograniczenia.Open();
    // Plain Open, unlike vhOpen, does not open the symbols, and without them the whole text is
    // empty, plus sign included.
    EXPECT_EQ(ograniczenia.POLE->DisplayText(), QString());
    ograniczenia.Close();
    // A failed open leaves the symbols closed.
    ograniczenia.SetSqlWhereProg(QStringLiteral("NO_SUCH_COLUMN = 1"));
    EXPECT_FALSE(tablestest::FailureOf([&] { ograniczenia.vhOpen(QString()); }).isEmpty());
    ograniczenia.SetSqlWhereProg(QStringLiteral("ID_OGRANICZENIAECP = 3"));
    ograniczenia.Open();
    EXPECT_EQ(ograniczenia.POLE->DisplayText(), QString());
}

TEST_F(PartOneOperationsTest, PayrollListAuthorAndFollowUp)
{
    tables::KonfigHooks.AktUser = [] { return 42; };
    std::unique_ptr<TQLISTAPLAC> listy(TvhQuery::NewEditable<TQLISTAPLAC>(nullptr, Tr.get(), true, true, false));
    SelectFields(*listy, QString());
    ASSERT_TRUE(listy->vhOpen(QString()));
    ASSERT_TRUE(listy->vhAppend(QString()));
    EXPECT_EQ(listy->ID_UZYTKOWNIK->AsInteger(), 42);
    listy->ID_LISTAPLAC->SetAsInteger(1);
    listy->ID_MIESOBR->SetAsInteger(1);
    listy->ID_MIESWYP->SetAsInteger(1);
    listy->PROBNA->SetAsInteger(0);
    ASSERT_TRUE(listy->vhPost(QString()));
    EXPECT_TRUE(listy->WymagaObslugiPoZapisie());
    // The cases build on each other, since every one edits the row the previous one posted. The
    // months stay equal until ID_MIESWYP becomes 2 against ID_MIESOBR 1. While PROBNA is 1, not
    // even a changed day asks for follow-up.
    struct TCase {
        const char* Name;
        std::function<void(TQLISTAPLAC&)> Zmien;
        bool Wymaga;
    } const cases[] = {
        {"nothing changed", [](TQLISTAPLAC&) {}, false},
        {"insurance date set", [](TQLISTAPLAC& l) { l.DPLACZDATAZUS->SetAsInteger(1); }, true},
        {"same month, issue date set", [](TQLISTAPLAC& l) { l.DPLACZDATAWYST->SetAsInteger(1); }, true},
        {"same month, day changed", [](TQLISTAPLAC& l) { l.DZIEN->SetAsInteger(5); }, true},
        {"same month, title only", [](TQLISTAPLAC& l) { l.TYTUL->SetAsString(QStringLiteral("Maj")); }, false},
        {"months parted", [](TQLISTAPLAC& l) { l.ID_MIESWYP->SetAsInteger(2); }, true},
        {"parted months, payment month changed", [](TQLISTAPLAC& l) { l.ID_MIESWYP->SetAsInteger(3); }, true},
        {"parted months, payment flag cleared", [](TQLISTAPLAC& l) { l.DPLACZDATAWYPL->SetAsInteger(0); }, false},
        {"made a trial list", [](TQLISTAPLAC& l) { l.PROBNA->SetAsInteger(1); }, false},
        {"trial list changed", [](TQLISTAPLAC& l) { l.DZIEN->SetAsInteger(9); }, false},
        {"trial no more", [](TQLISTAPLAC& l) { l.PROBNA->SetAsInteger(0); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(listy->vhEdit(QString()));
        c.Zmien(*listy);
        ASSERT_TRUE(listy->vhPost(QString()));
        // The answer belongs to the last post alone: the title change gives false right after the
        // day change gave true.
        EXPECT_EQ(listy->WymagaObslugiPoZapisie(), c.Wymaga);
    }
}

TEST_F(PartOneOperationsTest, GoodsCardOfKindOneIsAnAnalyticWhileTheSettingIsOn)
{
    // With the setting on, a card of kind 1 is stored with 1 even if 0 was entered; in the other
    // cases the entered value is stored as it is.
    struct TCase {
        bool Ustawienie;
        int Rodzaj;
        int Wpisane;
        int Zapisane;
    } const cases[] = {
        {true, 1, 0, 1}, {true, 1, 1, 1}, {true, 2, 0, 0}, {false, 1, 0, 0}, {false, 2, 1, 1},
    };
    Exec(QStringLiteral("INSERT INTO KARTOTEKA (ID_KARTOTEKA, INDEKS) VALUES (1, 'K1')"));
    std::unique_ptr<TQKARTOTEKA> karty(TvhQuery::NewEditable<TQKARTOTEKA>(nullptr, Tr.get(), true, true, false));
    SelectFields(*karty, QStringLiteral("ID_KARTOTEKA = 1"));
    ASSERT_TRUE(karty->vhOpen(QString()));
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Ustawienie << " " << c.Rodzaj << " " << c.Wpisane);
        // The lambda refers to an element of cases, which ends with the test body; TearDown drops
        // the hook after that.
        tables::KonfigHooks.GetDomyslnieJakoAnalitykaFK = [&c] { return c.Ustawienie; };
        ASSERT_TRUE(karty->vhEdit(QString()));
        karty->ID_RODZAJKART->SetAsInteger(c.Rodzaj);
        karty->JAKOANALITYKAFK->SetAsInteger(c.Wpisane);
        ASSERT_TRUE(karty->vhPost(QString()));
        EXPECT_EQ(Tr->GetFromQueryVar(QStringLiteral("SELECT JAKOANALITYKAFK FROM KARTOTEKA WHERE ID_KARTOTEKA = 1"))
                      .value(0)
                      .toInt(),
                  c.Zapisane);
    }
}

} // namespace
