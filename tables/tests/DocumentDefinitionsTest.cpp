/*
 * Runs the query classes for document definitions, posting headers and two small dictionary tables
 * against rows in a test database, comparing both the SQL conditions they build and the rows those
 * conditions find. The rows are loaded once, before the first test, and the ids in the case tables
 * refer to them, so changing an inserted row can break several tests. A typical test narrows a
 * query with SelectFields, calls the method under test, opens the query and collects the ids with
 * a helper. Messages raised by the queries are read from FShown, which is cleared just before a
 * call whose messages matter.
 */
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/shared.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"
#include "foundation/messages/uKomunikatyQOR.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tablestest::SelectFields;

class DocumentDefinitionsTest : public tablestest::TCompanyMessagesTest {
protected:
    // This static method hides the base class's one of the same name, so the base setup has to be
    // called by hand, and first: the inserts below need the database it prepares.
    static void SetUpTestSuite()
    {
        TCompanyDatabaseTest::SetUpTestSuite();
        // Definition 5 repeats the kind and list number of active rows but has AKTYWNYKH = 0. It
        // must stay out of the status results, which shows that the active flag is really part of
        // the filter.
        const char* definicje[] = {"1, 1, 0, 30, 1, 700", "2, 0, 1, 207, 1, 710", "3, 0, 0, 700, 1, 730",
                                   "4, 0, 0, 701, 1, 720", "5, 0, 0, 700, 0, 700"};
        for (const char* row : definicje)
            Exec(QStringLiteral("INSERT INTO DEFDOK (ID_DEFDOK, CECHYDOKLISTANAGL, CECHYDOKLISTAPOZ, ID_RODZAJDOK, "
                                "AKTYWNYKH, ID_SPISDOK) VALUES (%1)")
                     .arg(QLatin1String(row)));
        // LP deliberately runs against the id order: in scope 3 the active features sort as 2
        // (10), 6 (20), 1 (30). Feature 3 has the lowest LP, 5, but is inactive, so a result
        // starting with 3 would mean the active check was lost.
        const char* cechy[] = {"1, 3, 1, 30", "2, 3, 1, 10", "3, 3, 0, 5", "4, 1, 1, 1", "5, 2, 1, 2", "6, 3, 1, 20"};
        for (const char* row : cechy)
            Exec(QStringLiteral("INSERT INTO CECHADOKK (ID_CECHADOKK, DOTYCZY, AKTYWNY, LP) VALUES (%1)")
                     .arg(QLatin1String(row)));
        // Definition 1 is linked to the inactive feature 3 but not to the active feature 6.
        // Definition 2 has links in scopes 1 and 2 and none in scope 3.
        for (const char* row : {"1, 1", "1, 3", "1, 4", "1, 2", "2, 5", "2, 4"})
            Exec(QStringLiteral("INSERT INTO WYSTCECHDEFDOK (ID_DEFDOK, ID_CECHADOKK) VALUES (%1)")
                     .arg(QLatin1String(row)));
        // Each entry holds the header id, the quoted name of the one source column to fill, its
        // value and the definition id. The value 5000000000 does not fit in 32 bits, so it catches
        // a source id cut to int. Definition 99 of the last entry does not exist in DEFDOK.
        const char* naglowki[] = {
            "1, 'ID_DOKFK', 11, 1",       "2, 'ID_DOKFK', 12, 2",          "3, 'ID_DOKFK', 13, 2",
            "4, 'ID_NAGL', 15, 2",        "5, 'ID_RAPORTKBI', 16, 2",      "6, 'ID_ROZNKURSOWA', 17, 2",
            "7, 'ID_NOTYODSETNAGL', 18, 2", "8, 'ID_DOKPLACOWY', 19, 2",   "9, 'ID_DOKUMENT', 5000000000, 2",
            "10, 'ID_KOREKTAKOSZTOW', 20, 2", "11, 'ID_KPIRDOK', 21, 2",   "12, 'ID_MELDUNEK', 22, 2",
            "13, 'ID_RYCZALTDOK', 23, 2", "14, 'ID_DOKFK', 24, 99",
        };
        for (const char* row : naglowki) {
            const QStringList v = QString::fromLatin1(row).split(QStringLiteral(", "));
            // The quotes around the column name are cut off before it goes into the statement. The
            // first entry becomes INSERT INTO NAGLPK (ID_NAGLPK, ID_DOKFK, ID_DEFDOK) VALUES (1,
            // 11, 1).
            Exec(QStringLiteral("INSERT INTO NAGLPK (ID_NAGLPK, %1, ID_DEFDOK) VALUES (%2, %3, %4)")
                     .arg(v[1].mid(1, v[1].size() - 2), v[0], v[2], v[3]));
        }
        // Header 3 now has two sources, ID_DOKFK = 13 and ID_NAGL = 14, which lets the tests check
        // which of them wins and that it can still be found by either.
        Exec(QStringLiteral("UPDATE NAGLPK SET ID_NAGL = 14 WHERE ID_NAGLPK = 3"));
        Exec(QStringLiteral("INSERT INTO SYNTETYKIROZRACH (ID_SYNTETYKIROZRACH, RODZAJ) VALUES (1, 1)"));
        Exec(QStringLiteral("INSERT INTO SYNTETYKIROZRACH (ID_SYNTETYKIROZRACH, RODZAJ) VALUES (2, 3)"));
        for (const char* row : {"1, 5", "2, 6", "3, 5"})
            Exec(QStringLiteral("INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_SLOWNIKRODZAJ) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
    }

    // Copies the list into a vector, keeping its order, so that gtest can compare and print it; a
    // wrong order fails as well as a wrong id.
    static std::vector<int> Lista(const Global::TIntList& list)
    {
        std::vector<int> ids;
        for (int i = 0; i < list.Count(); ++i)
            ids.push_back(list.GetValue(i));
        return ids;
    }

    // Needs an open query whose first field is the id, and moves its cursor through all rows. The
    // ids come in the query's own order, so a caller expecting several rows has to set the sort
    // order.
    static std::vector<int> Id(TvhQuery& q)
    {
        std::vector<int> ids;
        for (bool more = q.vhFirst(QString()); more; more = q.vhNext(QString()))
            ids.push_back(q.Fields()[0]->AsInteger());
        return ids;
    }
};

TEST_F(DocumentDefinitionsTest, DocumentKindsSortIntoExportImportAndSupplierBuyer)
{
    TQDEFDOK q;
    // The condition matches no row. The appended record below is just a place to hold
    // ID_RODZAJDOK, from which the methods under test work out their answer.
    SelectFields(q, QStringLiteral("1 = 0"));
    ASSERT_TRUE(q.vhOpen(QString()));
    ASSERT_TRUE(q.vhAppend(QString()));
    // At most one of the four middle flags is true for a kind, and Import is true exactly when
    // DostawcaNabywca, FaImport or NW is. For example 207, 230 and 240 all count as import by
    // different routes, while 30 is export and 0 is none of them.
    struct TCase {
        int Rodzaj;
        bool DostawcaNabywca, Eksport, FaImport, NW, Import;
    } const cases[] = {
        {207, true, false, false, false, true},  {307, true, false, false, false, true},
        {272, true, false, false, false, true},  {372, true, false, false, false, true},
        {30, false, true, false, false, false},  {130, false, true, false, false, false},
        {40, false, true, false, false, false},  {41, false, true, false, false, false},
        {17, false, true, false, false, false},  {160, false, true, false, false, false},
        {118, false, true, false, false, false}, {117, false, true, false, false, false},
        {80, false, true, false, false, false},  {180, false, true, false, false, false},
        {230, false, false, true, false, true},  {330, false, false, true, false, true},
        {274, false, false, true, false, true},  {331, false, false, true, false, true},
        {240, false, false, false, true, true},  {271, false, false, false, true, true},
        {340, false, false, false, true, true},  {371, false, false, false, true, true},
        {1, false, false, false, false, false},  {0, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        q.ID_RODZAJDOK->SetAsInteger(c.Rodzaj);
        EXPECT_EQ(q.ToDostawcaNabywca(), c.DostawcaNabywca) << c.Rodzaj;
        EXPECT_EQ(q.ToEksport(), c.Eksport) << c.Rodzaj;
        EXPECT_EQ(q.ToImport_FaImport(), c.FaImport) << c.Rodzaj;
        EXPECT_EQ(q.ToImport_NW(), c.NW) << c.Rodzaj;
        EXPECT_EQ(q.ToImport(), c.Import) << c.Rodzaj;
    }
    // Drops the appended record, so no definition reaches the table and the other tests still see
    // the five from the setup.
    q.vhCancel(QString());
}

TEST_F(DocumentDefinitionsTest, StatusChoicesFilterTheirOwnColumns)
{
    // The same status gives two different filters: WgRodzaju is found through ID_RodzajDOK and
    // WgSpisu through ID_SPISDOK. For SKObroty the kind 700 leaves definition 3, while the lists
    // 700 and 730 leave 1 and 3; inactive definition 5 would match both.
    struct TCase {
        biblStr::TStatusDokKKH Status;
        const char* Rodzaj;
        std::vector<int> WgRodzaju;
        const char* Spis;
        std::vector<int> WgSpisu;
    } const cases[] = {
        {biblStr::SKObroty, "AktywnyKH=1 and ID_RodzajDOK=700", {3}, "AktywnyKH=1 and ID_SPISDOK IN (700,730)", {1, 3}},
        {biblStr::SKBO, "AktywnyKH=1 and ID_RodzajDOK=701", {4}, "AktywnyKH=1 and ID_SPISDOK=710", {2}},
        {biblStr::SKBZ, "AktywnyKH=1 and ID_RodzajDOK=702", {}, "AktywnyKH=1 and ID_SPISDOK=720", {4}},
        {biblStr::SKBZKor, "AktywnyKH=1 and ID_RodzajDOK=704", {}, "AktywnyKH=1 and ID_SPISDOK=740", {}},
    };
    for (const TCase& c : cases) {
        TQDEFDOK q;
        SelectFields(q, QString());
        q.SetSqlOrderBy(QStringLiteral("ID_DEFDOK"));
        q.WybierzStatus(c.Status);
        EXPECT_EQ(q.SqlWhereUser(), QLatin1String(c.Rodzaj));
        EXPECT_EQ(q.SqlWhereProg(), QString());
        ASSERT_TRUE(q.vhOpen(QString()));
        EXPECT_EQ(Id(q), c.WgRodzaju) << c.Rodzaj;
        q.vhClose(QString());
        // The second choice must replace the first one's condition, not add to it. The query is
        // closed before the change and opened again so that the new condition decides the rows.
        q.WybierzStatusKKH(c.Status);
        EXPECT_EQ(q.SqlWhereUser(), QLatin1String(c.Spis));
        ASSERT_TRUE(q.vhOpen(QString()));
        EXPECT_EQ(Id(q), c.WgSpisu) << c.Spis;
    }
}

// A definition that names its own features lists those of the scope; otherwise every active feature of the
// scope; always in feature order.
TEST_F(DocumentDefinitionsTest, FeaturesOfADefinitionAndScope)
{
    // Definition 1 in scope 3 gives 2 and 1: feature 3 is linked but inactive, and 6 is active but
    // not linked. Definition 2 has no links in that scope and the unknown definition 99 has none
    // at all, so both get the full 2, 6, 1. Scope 7 has no features, which gives an empty list.
    struct TCase {
        int DefDok;
        int Dotyczy;
        std::vector<int> Cechy;
    } const cases[] = {
        {1, 3, {2, 1}}, {1, 1, {4}}, {2, 1, {4}}, {2, 2, {5}}, {2, 3, {2, 6, 1}}, {99, 3, {2, 6, 1}}, {2, 7, {}},
    };
    TQDEFDOK q;
    SelectFields(q, QStringLiteral("1 = 0"));
    for (const TCase& c : cases) {
        const auto cechy = q.GetListaIDCechDok(c.DefDok, c.Dotyczy);
        EXPECT_EQ(Lista(*cechy), c.Cechy) << c.DefDok << " " << c.Dotyczy;
    }
    // The test itself never calls vhOpen, so this pins down that asking for the features leaves
    // the query open.
    EXPECT_TRUE(q.Active());
}

TEST_F(DocumentDefinitionsTest, SourceDocumentOfAPostingHeader)
{
    // Headers 1 and 2 both fill ID_DOKFK yet differ in kind, so the column alone does not decide
    // it. Header 3 also has ID_NAGL, but ID_DOKFK takes precedence. Header 13 fills just
    // ID_RYCZALTDOK and is expected to give jdDokFK with id 0.
    struct TCase {
        int Naglowek;
        TJakiDok Rodzaj;
        int64_t Id;
    } const cases[] = {
        {1, jdAmortyzacja, 11},   {2, jdDokFK, 12},       {3, jdDokFK, 13},          {4, jdNagl, 15},
        {5, jdRaportKBI, 16},     {6, jdRoznKursowa, 17}, {7, jdNotaOdset, 18},      {8, jdDokPlacowy, 19},
        {9, jdDokument, 5000000000}, {10, jdKorektaKosztow, 20}, {11, jdKpirdok, 21}, {12, jdZlecenie, 22},
        {13, jdDokFK, 0},         {14, jdDokFK, 24},
    };
    TQNAGLPK q;
    SelectFields(q, QString());
    ASSERT_TRUE(q.vhOpen(QString()));
    for (const TCase& c : cases) {
        ASSERT_TRUE(q.vhLocate(QStringLiteral("ID_NAGLPK"), c.Naglowek, {}, QString()));
        FShown.clear();
        EXPECT_EQ(q.JakiDok(), c.Rodzaj) << c.Naglowek;
        EXPECT_EQ(q.IDDokZew(), c.Id) << c.Naglowek;
        // An id of 0 goes with the message, expected twice over the two calls above; for the other
        // headers nothing may be shown.
        const QStringList expected =
            c.Id == 0 ? QStringList(2, QStringLiteral("Nie określony dokument  w naglpk.")) : QStringList();
        EXPECT_EQ(FShown, expected) << c.Naglowek;
    }
}

TEST_F(DocumentDefinitionsTest, HeadersOfOneSourceDocument)
{
    // Warunek is compared as exact text, so the spacing around the equals sign counts. Header 3 is
    // found by jdNagl 14 as well as by jdDokFK 13, although JakiDok reports it as jdDokFK.
    struct TCase {
        TJakiDok Rodzaj;
        int64_t Id;
        const char* Warunek;
        std::vector<int> Naglowki;
    } const cases[] = {
        {jdDokFK, 13, "ID_DOKFK=13", {3}},
        {jdAmortyzacja, 11, "ID_DOKFK=11", {1}},
        {jdNagl, 14, "ID_NAGL=14", {3}},
        {jdRaportKBI, 16, "ID_RaportKBI=16", {5}},
        {jdRoznKursowa, 17, "ID_ROZNKURSOWA=17", {6}},
        {jdNotaOdset, 18, "ID_NOTYODSETNAGL=18", {7}},
        {jdDokPlacowy, 19, "ID_DOKPLACOWY=19", {8}},
        {jdDokument, 5000000000, "ID_DOKUMENT=5000000000", {9}},
        {jdKorektaKosztow, 20, "ID_KOREKTAKOSZTOW=20", {10}},
        {jdKpirdok, 21, "ID_KPIRDOK = 21", {11}},
        {jdNaglPK, 4, "ID_NAGLPK = 4", {4}},
        {jdZlecenie, 22, "ID_MELDUNEK = 22", {12}},
        {jdRyczaltDok, 23, "ID_RYCZALTDOK = 23", {13}},
    };
    for (const TCase& c : cases) {
        TQNAGLPK q;
        SelectFields(q, QString());
        q.SelectDoEdycji(c.Rodzaj, c.Id);
        EXPECT_EQ(q.SqlWhereProg(), QLatin1String(c.Warunek));
        ASSERT_TRUE(q.vhOpen(QString()));
        EXPECT_EQ(Id(q), c.Naglowki) << c.Warunek;
    }
    EXPECT_TRUE(FShown.isEmpty());
    // For these kinds the condition set beforehand must stay as it was, and the message is the
    // caller's only sign that nothing was selected.
    for (TJakiDok nieznany : {jdKBIDok, jdSAD}) {
        TQNAGLPK q;
        q.SetSqlWhereProg(QStringLiteral("ID_NAGL=1"));
        FShown.clear();
        q.SelectDoEdycji(nieznany, 5);
        EXPECT_EQ(q.SqlWhereProg(), QStringLiteral("ID_NAGL=1"));
        EXPECT_EQ(FShown, QStringList{QStringLiteral("Nie znany rodzaj dokumentu w SelektDoEdycji dla NaglPK.")});
    }
}

// The editable header selects every column and always writes through generated statements.
TEST_F(DocumentDefinitionsTest, EditableHeaderSelectsEveryColumn)
{
    std::unique_ptr<TQNAGLPK> q(TvhQuery::NewEditable<TQNAGLPK>(nullptr, Tr.get(), false, true, false));
    EXPECT_EQ(q->SqlSelect(), QStringLiteral("*"));
    EXPECT_EQ(q->SqlFrom(), QStringLiteral("NAGLPK"));
    EXPECT_EQ(q->SqlWhereProg(), QString());
    // Narrows the query to header 4, the one with ID_NAGL = 15, so the edit below touches a known
    // row.
    q->SelectDoEdycji(jdNagl, 15);
    ASSERT_TRUE(q->vhOpen(QString()));
    ASSERT_TRUE(q->vhEdit(QString()));
    q->OPISKSIEGOWY->SetAsString(QStringLiteral("Zmieniony"));
    ASSERT_TRUE(q->vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    // A separate query reads the row after the commit, so the text comes from the table and not
    // from the edited record.
    TQNAGLPK check;
    SelectFields(check, QStringLiteral("ID_NAGLPK = 4"));
    ASSERT_TRUE(check.vhOpen(QString()));
    EXPECT_EQ(check.OPISKSIEGOWY->AsString(), QStringLiteral("Zmieniony"));
}

TEST_F(DocumentDefinitionsTest, CashInTransitSynthetic)
{
    // Neither query is opened by the test. On success the query must also stand on the row it
    // found, here id 2 with RODZAJ 3; with that row filtered out, row 1 remains and the answer is
    // false.
    TQSYNTETYKIROZRACH jest;
    SelectFields(jest, QString());
    EXPECT_TRUE(jest.SaSrodkiPieniezneWDrodze());
    EXPECT_EQ(jest.ID_SYNTETYKIROZRACH->AsInteger(), 2);
    TQSYNTETYKIROZRACH brak;
    SelectFields(brak, QStringLiteral("RODZAJ <> 3"));
    EXPECT_FALSE(brak.SaSrodkiPieniezneWDrodze());
}

TEST_F(DocumentDefinitionsTest, AnalyticsBoundToADictionaryKind)
{
    TQSLOWNIKRODZAJ_SPRZ_ANAL q;
    SelectFields(q, QString());
    ASSERT_TRUE(q.vhOpen(QString()));
    EXPECT_EQ(Lista(*q.GetFiltrID_SLOWNIKRODZAJ(5)), (std::vector<int>{1, 3}));
    // A kind without entries must still give a list object, since the result is dereferenced at
    // once.
    EXPECT_EQ(Lista(*q.GetFiltrID_SLOWNIKRODZAJ(7)), std::vector<int>{});
}

} // namespace
