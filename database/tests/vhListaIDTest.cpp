/*
 * Tests the id lists on their own, then the marking of query rows against an embedded database. A
 * query keeps the keys of its marked rows in a set chosen by the type of its key columns: narrow
 * integer, wide integer or text. PrepareMark creates that set and has to come before any marking.
 * The set lives apart from the statement, so marks survive a reopen and can be shared between
 * queries. The lists of ids and field values are then built from all rows, the marked ones or the
 * current one.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhListaID.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

namespace {

using namespace biblStr;

// Uses the unchecked Add, so repeated ids and their order are kept: {3, 1, 3} gives a list of
// three.
TvhListaID ListOf(std::initializer_list<int32_t> ids)
{
    TvhListaID list;
    for (int32_t id : ids)
        list.Add(id);
    return list;
}

TEST(vhListaIDTest, PositionsOutOfRangeAreHarmless)
{
    TvhListaID list = ListOf({3, 1, 3});
    EXPECT_EQ(list.Get(2), 3);
    // A position outside the list reads as 0, which looks the same as a stored id of 0; compare
    // with Count() where that matters.
    EXPECT_EQ(list.Get(3), 0);
    EXPECT_EQ(list.Get(-1), 0);
    list.Delete(5);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 3);
    // Deletes by position, not by value: of the two 3s only the first goes, leaving 1 and 3.
    list.Delete(0);
    EXPECT_EQ(list.GetStr(), "1;3;");
}

TEST(vhListaIDTest, CheckedAddsKeepIdsUnique)
{
    TvhListaID list = ListOf({4, 2});
    EXPECT_EQ(list.CheckID(2), 1);
    EXPECT_EQ(list.CheckID(9), -1);
    // The result tells where the id already was, so -1 means that it was not there and has now
    // been added. The 9 shows up in the sorted text below.
    EXPECT_EQ(list.AddWithCheck(2), 1);
    EXPECT_EQ(list.AddWithCheck(9), -1);
    list.Sort();
    EXPECT_EQ(list.GetStr(QStringLiteral(", ")), "2, 4, 9");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(vhListaIDTest, TextsAndConditions)
{
    const TvhListaID ids = ListOf({1, 2, 3});
    // Without an argument each id is followed by ";", the last one too. A given separator stands
    // only between the ids.
    EXPECT_EQ(ids.GetStr(), "1;2;3;");
    EXPECT_EQ(ids.GetStr(QStringLiteral("|")), "1|2|3");
    EXPECT_EQ(ids.GetWhere(QStringLiteral("N.ID")), "(N.ID in (1,2,3))");
    EXPECT_EQ(ids.GetWhereExt(QStringLiteral("N.ID")), "(N.ID in (1,2,3))");
    // An empty list gives empty text and not "in ()", which is not valid SQL. Such a condition
    // restricts nothing, so a caller that wants no rows has to handle the empty list itself.
    EXPECT_EQ(TvhListaID().GetWhere(QStringLiteral("ID")), "");
    EXPECT_EQ(TvhListaID().GetWhereExt(QStringLiteral("ID")), "");
    EXPECT_EQ(TvhListaID().GetStr(), "");
}

TEST(vhListaIDTest, WhereExtKeepsEveryInListAt500Ids)
{
    TvhListaID ids;
    for (int32_t id = 1; id <= 1001; ++id)
        ids.Add(id);
    // 1001 ids make lists of 500, 500 and 1. The joined text has no parentheses around the whole,
    // so a caller that adds an AND to it needs its own pair.
    const QStringList chunks = ids.GetWhereExt(QStringLiteral("ID")).split(QStringLiteral(" OR "));
    ASSERT_EQ(chunks.size(), 3);
    // One comma fewer than ids, hence the + 1.
    EXPECT_EQ(chunks[0].count(u',') + 1, 500);
    EXPECT_TRUE(chunks[0].startsWith("(ID in (1,2,"));
    EXPECT_TRUE(chunks[0].endsWith(",500))"));
    EXPECT_TRUE(chunks[1].startsWith("(ID in (501,"));
    EXPECT_TRUE(chunks[1].endsWith(",1000))"));
    EXPECT_EQ(chunks[2], "(ID in (1001))");
}

TEST(vhListaIDTest, AddStrTakesCleanIdsOrNothing)
{
    TvhListaID list;
    // The blank before 2, the empty piece, the -1 and the second 2 are all passed over without
    // making the call fail.
    EXPECT_TRUE(list.AddStr(QStringLiteral("1; 2;;-1;2"), u';'));
    EXPECT_EQ(list.GetStr(), "1;2;");
    TvhListaID other;
    // One piece that is not a number rejects the whole text: the valid 1 before it is not added
    // either.
    EXPECT_FALSE(other.AddStr(QStringLiteral("1;x"), u';'));
    EXPECT_EQ(other.Count(), 0);
    EXPECT_TRUE(other.AddStr(QString(), u','));
    EXPECT_EQ(other.Count(), 0);
}

TEST(TTwoColumnsListaIdTest, ColumnsStayInStep)
{
    TTwoColumnsListaId pairs;
    // AddWithCheck looks only at the first column and AddWithCheckTwo only at the second. So (1,
    // 11) is refused for its 1, (2, 10) goes in although 10 is there, (3, 10) is refused for its
    // 10, and (3, 30) goes in. The pairs left are (1, 10), (2, 10) and (3, 30).
    pairs.Add(1, 10);
    pairs.AddWithCheck(1, 11);
    pairs.AddWithCheck(2, 10);
    pairs.AddWithCheckTwo(3, 10);
    pairs.AddWithCheckTwo(3, 30);
    ASSERT_EQ(pairs.Count(), 3);
    // Rows count from 0 but columns from 1; a column that does not exist reads as 0.
    EXPECT_EQ(pairs.Get(1, 1), 2);
    EXPECT_EQ(pairs.Get(1, 2), 10);
    EXPECT_EQ(pairs.Get(2, 2), 30);
    EXPECT_EQ(pairs.Get(0, 3), 0);
    EXPECT_EQ(pairs.CheckID1(3), 2);
    int32_t a = 0;
    int32_t b = 0;
    pairs.GetTwoValues(2, a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 30);
    pairs.Clear();
    EXPECT_EQ(pairs.Count(), 0);
}

// Marks of queries over a real database.

QString MarkSchema()
{
    // NR repeats 123 so that tests can tell lists with duplicates from lists without. The ids of
    // DUZE do not fit 32 bits, PARA has a two-column key, and MNOGO gets 150 rows from a loop.
    // That block contains semicolons, so the script terminator is switched to ^ around it.
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, KOD VARCHAR(10), NR INTEGER, CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
CREATE TABLE DUZE (ID_DUZE BIGINT NOT NULL, CONSTRAINT PK_DUZE PRIMARY KEY (ID_DUZE));
CREATE TABLE PARA (ID_A INTEGER NOT NULL, KOD VARCHAR(10) NOT NULL, CONSTRAINT PK_PARA PRIMARY KEY (ID_A, KOD));
CREATE TABLE MNOGO (ID INTEGER NOT NULL, CONSTRAINT PK_MNOGO PRIMARY KEY (ID));
INSERT INTO KRAJ VALUES (1, 'PL', 123);
INSERT INTO KRAJ VALUES (2, 'DE', 12);
INSERT INTO KRAJ VALUES (3, 'CZ', 123);
INSERT INTO KRAJ VALUES (4, 'SK', 7);
INSERT INTO DUZE VALUES (5000000000);
INSERT INTO DUZE VALUES (6000000000);
INSERT INTO PARA VALUES (1, 'A');
INSERT INTO PARA VALUES (2, 'B');
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 150) DO
  BEGIN
    INSERT INTO MNOGO VALUES (:I);
    I = I + 1;
  END
END^
SET TERM ; ^
GRANT ALL ON KRAJ TO PUBLIC;
GRANT ALL ON DUZE TO PUBLIC;
GRANT ALL ON PARA TO PUBLIC;
GRANT ALL ON MNOGO TO PUBLIC;
)");
}

// Records each call in order, so a test can compare the whole sequence of change types and would
// notice a listener called twice.
class TListener : public IMarkListener {
public:
    void MarkChanged(QObject* Sender, TOnMarkChangeType MarkType) override
    {
        Senders << Sender;
        Types << MarkType;
    }
    QList<QObject*> Senders;
    QList<TOnMarkChangeType> Types;
};

// The globals point at members of the fixture, so the destructor clears them before those members
// go. Queries made in a test body are local to it and are gone by then.
class vhQueryMarkTest : public ::testing::Test {
protected:
    vhQueryMarkTest() : FFile(MarkSchema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~vhQueryMarkTest() override
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // The query gets no database or transaction of its own; the fixture provides only the global
    // pair. A failed open is reported with EXPECT because ASSERT needs a function that returns
    // void.
    std::unique_ptr<TvhQuery> Open(const QString& select, const QString& from, const QString& idColumns,
                                   const QString& orderBy)
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetIdColumns(idColumns);
        query->SqlSet(select, from, QString(), QString(), QString(), orderBy);
        EXPECT_TRUE(query->vhOpen(QString()));
        return query;
    }
    std::unique_ptr<TvhQuery> Kraje()
    {
        return Open(QStringLiteral("ID_KRAJ, KOD, NR"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"),
                    QStringLiteral("ID_KRAJ"));
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but carries on from
    // whatever row is current.
    static void Goto(TvhQuery& query, int32_t id)
    {
        ASSERT_TRUE(query.Locate(QStringLiteral("ID_KRAJ"), id));
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(vhQueryMarkTest, WithoutMarkingNothingIsMarked)
{
    auto query = Kraje();
    EXPECT_FALSE(query->MarkEnabled());
    query->MarkRow();
    query->MarkAllRows();
    EXPECT_FALSE(query->RowMarked());
    EXPECT_FALSE(query->AnyRowMarked());
    EXPECT_EQ(query->MarkCount(), 0);
    EXPECT_EQ(query->MarkVisibleCount(), 0);
    // Without a set the text is "(0)", which still forms a valid "in" list. A prepared but empty
    // set gives "()" instead.
    EXPECT_EQ(query->GetMarkedRows(), "(0)");
    EXPECT_EQ(query->GetMarkedRows(QStringLiteral("ID_KRAJ")), "(0)");
}

TEST_F(vhQueryMarkTest, RowOperationsMarkTheCurrentIdAndNotify)
{
    auto query = Kraje();
    query->PrepareMark();
    EXPECT_EQ(query->IdColumnName(), "ID_KRAJ");
    ASSERT_NE(query->MarkedRows(), nullptr);
    QList<QObject*> notified;
    query->SetOnMarkCahnged([&](QObject* sender) { notified << sender; });
    TListener first;
    TListener second;
    query->AddOnMarkChangedToEventList(&first);
    query->AddOnMarkChangedToEventList(&second);
    // Adding a listener twice registers it once. Otherwise one entry would survive the removal,
    // the last add would make two, and second would record ten changes instead of five.
    query->AddOnMarkChangedToEventList(&second);
    query->RemoveOnMarkChangeFromEventList(&second);
    query->RemoveOnMarkChangeFromEventList(nullptr);
    query->AddOnMarkChangedToEventList(&second);

    // Row 3 is marked, row 1 is switched on, off and marked again, then row 3 is unmarked. That
    // leaves (1) after five changes. Switching reports the same type in both directions.
    Goto(*query, 3);
    query->MarkRow();
    Goto(*query, 1);
    query->ReverseMarkRow();
    EXPECT_TRUE(query->RowMarked());
    query->ReverseMarkRow();
    EXPECT_FALSE(query->RowMarked());
    query->MarkRow();
    Goto(*query, 3);
    query->UnMarkRow();
    EXPECT_EQ(query->GetMarkedRows(), "(1)");
    EXPECT_EQ(notified.size(), 5);
    EXPECT_EQ(notified.first(), query.get());
    const QList<TOnMarkChangeType> expected{mtMarkRow, mtReverseMarkRows, mtReverseMarkRows, mtMarkRow, mtUnMarkRow};
    EXPECT_EQ(first.Types, expected);
    EXPECT_EQ(second.Types, expected);
    query->ClearOnMarkChangeEventList();
    query->MarkRow();
    EXPECT_EQ(first.Types.size(), 5);
}

TEST_F(vhQueryMarkTest, WholeSetOperationsKeepThePosition)
{
    auto query = Kraje();
    query->PrepareMark(QStringLiteral("ID_KRAJ"));
    TListener listener;
    query->AddOnMarkChangedToEventList(&listener);
    Goto(*query, 2);
    query->MarkRow();
    // Of the rows 1 to 4 only 2 was marked, so 1, 3 and 4 are now. The walk over the rows has to
    // end back on row 2.
    query->ReverseMarkAllRows();
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger(), 2);
    EXPECT_EQ(query->GetMarkedRows(), "(1,3,4)");
    query->MarkAllRows();
    EXPECT_EQ(query->MarkCount(), 4);
    // Puts in an id that no row of the query has. The visible count goes by the query's rows and
    // stays at 4.
    query->MarkedRows()->Zaznacz(99);
    EXPECT_EQ(query->MarkVisibleCount(), 4);
    // With true only the ids of the query's own rows are unmarked, so 99 stays; with false the set
    // is emptied.
    query->UnMarkAllRows(true);
    EXPECT_EQ(query->GetMarkedRows(), "(99)");
    EXPECT_EQ(query->MarkVisibleCount(), 0);
    query->UnMarkAllRows(false);
    EXPECT_FALSE(query->AnyRowMarked());
    EXPECT_EQ(query->GetMarkedRows(), "()");
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger(), 2);
    const QList<TOnMarkChangeType> expected{mtMarkRow, mtReverseMarkAllRows, mtMarkAllRows, mtUnMarkAllRows,
                                            mtUnMarkAllRows};
    EXPECT_EQ(listener.Types, expected);
}

TEST_F(vhQueryMarkTest, MarksOutliveAStatementChangeAndFollowTheNewFields)
{
    struct Case {
        const char* name;
        QString select;
        QString idColumns;
    };
    const Case cases[] = {
        {"integer id", QStringLiteral("ID_KRAJ, KOD, NR"), QStringLiteral("ID_KRAJ")},
        {"composite id", QStringLiteral("ID_KRAJ, KOD, NR"), QStringLiteral("ID_KRAJ;KOD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto query = Open(c.select, QStringLiteral("KRAJ"), c.idColumns, QStringLiteral("ID_KRAJ"));
        query->PrepareMark(c.idColumns);
        Goto(*query, 3);
        query->MarkRow();
        // A new condition closes the statement; its fields are made anew on the next open.
        query->SetSqlWhereProg(QStringLiteral("ID_KRAJ > 1"));
        EXPECT_FALSE(query->Active());
        // A closed query has no current row to ask about, yet the set still holds its one key.
        EXPECT_FALSE(query->RowMarked());
        EXPECT_EQ(query->MarkCount(), 1);
        ASSERT_TRUE(query->vhOpen(QString()));
        Goto(*query, 3);
        EXPECT_TRUE(query->RowMarked());
        Goto(*query, 2);
        EXPECT_FALSE(query->RowMarked());
        // Marking after the reopen must read the key from the new fields. A key taken from the old
        // ones would not bring the count to 2.
        query->MarkRow();
        EXPECT_EQ(query->MarkCount(), 2);
    }
}

TEST_F(vhQueryMarkTest, MarkingMoreThanAHundredRowsFetchesThemAll)
{
    auto query = Open(QStringLiteral("ID"), QStringLiteral("MNOGO"), QStringLiteral("ID"), QStringLiteral("ID"));
    query->PrepareMark();
    query->MarkAllRows();
    EXPECT_EQ(query->MarkCount(), 150);
    EXPECT_EQ(query->MarkVisibleCount(), 150);
    EXPECT_EQ(query->PobierzListeID(sftMarked, false)->Count(), 150);
    // Each of the 150 rows has to be switched exactly once, the ones fetched late included, for
    // the set to end empty.
    query->ReverseMarkAllRows();
    EXPECT_FALSE(query->AnyRowMarked());
}

TEST_F(vhQueryMarkTest, MarkedIdsMakeAnSqlConditionTheServerRuns)
{
    auto query = Kraje();
    query->PrepareMark();
    query->MarkAllRows();
    Goto(*query, 2);
    query->UnMarkRow();
    auto check = Open(QStringLiteral("ID_KRAJ"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"),
                      QStringLiteral("ID_KRAJ"));
    // The marks come with their own parentheses, here "(1,3,4)", so they follow "in" directly.
    check->SetSqlWhereProg(QStringLiteral("ID_KRAJ in ") + query->GetMarkedRows(QStringLiteral("ID_KRAJ")));
    ASSERT_TRUE(check->vhOpen(QString()));
    EXPECT_EQ(check->PobierzListeIDStr(sftAll, false, QStringLiteral(",")), "1,3,4");
}

TEST_F(vhQueryMarkTest, WideIdsGetAWideSet)
{
    auto query = Open(QStringLiteral("ID_DUZE"), QStringLiteral("DUZE"), QStringLiteral("ID_DUZE"),
                      QStringLiteral("ID_DUZE"));
    query->PrepareMark();
    // The BIGINT key selects the 64-bit set, and the accessor for the narrow set then returns
    // null. Code that handles both kinds of key has to test which one is there.
    ASSERT_NE(query->MarkedRows64(), nullptr);
    EXPECT_EQ(query->MarkedRows(), nullptr);
    query->Last();
    query->MarkRow();
    EXPECT_EQ(query->GetMarkedRows(), "(6000000000)");
    EXPECT_EQ(query->GetMarkedRows(QStringLiteral("ID_DUZE")), "(6000000000)");
    EXPECT_EQ(query->MarkVisibleCount(), 1);
}

TEST_F(vhQueryMarkTest, CompositeAndTextKeysGetATextSet)
{
    auto pary = Open(QStringLiteral("ID_A, KOD"), QStringLiteral("PARA"), QStringLiteral("ID_A;KOD"),
                     QStringLiteral("ID_A"));
    pary->PrepareMark(QStringLiteral("ID_A;KOD"));
    ASSERT_NE(pary->MarkedRowsStr(), nullptr);
    pary->MarkAllRows();
    // A composite key is the texts of its columns run together: 1 and A become '1A'. With the
    // argument 2 only A and B come out, without quotes.
    EXPECT_EQ(pary->GetMarkedRows(), "('1A','2B')");
    EXPECT_EQ(pary->GetMarkedRows(2), "(A,B)");
    EXPECT_EQ(pary->GetMarkedRows(1, 1), "(2)");

    auto kody = Kraje();
    kody->PrepareMark(QStringLiteral("KOD"));
    ASSERT_NE(kody->MarkedRowsStr(), nullptr);
    // The query has just been opened, so the current row is the first by ID_KRAJ, the one with PL.
    kody->MarkRow();
    EXPECT_EQ(kody->GetMarkedRows(QStringLiteral("KOD")), "('PL')");
}

TEST_F(vhQueryMarkTest, PreparingAgainReleasesTheOldSet)
{
    auto query = Kraje();
    query->PrepareMark();
    query->MarkRow();
    // A new key column means a new set, and the mark on the first row is lost with the old one.
    // KOD is text, so the integer accessor is null now.
    query->PrepareMark(QStringLiteral("KOD"));
    EXPECT_EQ(query->MarkedRows(), nullptr);
    EXPECT_FALSE(query->AnyRowMarked());
    query->UnPrepareMark();
    EXPECT_FALSE(query->MarkEnabled());
}

TEST_F(vhQueryMarkTest, AQueryCanShareAnothersMarks)
{
    auto source = Kraje();
    source->PrepareMark();
    Goto(*source, 4);
    source->MarkRow();
    auto view = Kraje();
    view->SetMarkedFromQuery(*source);
    ASSERT_TRUE(view->MarkEnabled());
    Goto(*view, 4);
    EXPECT_TRUE(view->RowMarked());
    Goto(*view, 1);
    view->MarkRow();
    // Both queries work on one set, so the source sees the mark made through the view. The ids
    // stand in the order they were marked.
    EXPECT_EQ(source->GetMarkedRows(), "(4,1)");
    // The set must outlive the query that created it, for as long as another query uses it.
    source.reset();
    EXPECT_EQ(view->GetMarkedRows(), "(4,1)");
}

TEST_F(vhQueryMarkTest, FieldTextsAndValuesOfChosenRows)
{
    auto query = Kraje();
    query->PrepareMark();
    // Marked in the reverse of the row order, to show that the results below follow the rows and
    // not the marks.
    for (int32_t id : {3, 2, 1}) {
        Goto(*query, id);
        query->MarkRow();
    }
    Goto(*query, 4);
    const QString nr = QStringLiteral("NR");
    // The text drops repeated values, so 123, 12, 123, 7 becomes "123,12,7". The list further down
    // keeps them and has 123 twice.
    EXPECT_EQ(query->GetMarkedRowsasString(sftAll, nr), "123,12,7");
    EXPECT_EQ(query->GetMarkedRowsasString(sftMarked, nr), "123,12");
    // Row 4 is current but not marked: this type looks only at the position.
    EXPECT_EQ(query->GetMarkedRowsasString(sftOneSelected, nr), "7");
    EXPECT_EQ(query->GetMarkedRowsasString(sftUserDef, nr), "");
    EXPECT_EQ(query->GetMarkedRowsasString(sftAll, QStringLiteral("BRAK")), "");
    EXPECT_EQ(query->GetMarkedRowsAsList(sftMarked, nr), (QList<int32_t>{123, 12, 123}));
    EXPECT_EQ(query->GetMarkedRowsAsList(sftOneSelected, nr), (QList<int32_t>{7}));
    EXPECT_TRUE(query->GetMarkedRowsAsList(sftAll, QStringLiteral("BRAK")).isEmpty());
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger(), 4);
}

TEST_F(vhQueryMarkTest, IdListsBySelectionType)
{
    auto query = Open(QStringLiteral("ID_KRAJ, KOD"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"),
                      QStringLiteral("KOD"));
    query->PrepareMark();
    for (int32_t id : {4, 1}) {
        Goto(*query, id);
        query->MarkRow();
    }
    Goto(*query, 3);
    EXPECT_EQ(query->PobierzListeID(sftCancel, true)->Count(), 0);
    EXPECT_EQ(query->PobierzListeID(sftUserDef3, true)->Count(), 0);
    EXPECT_EQ(query->PobierzListeID(sftOneSelected, false)->GetStr(), "3;");
    // This type gives the current row here, while GetMarkedRowsasString returns empty text for it.
    EXPECT_EQ(query->PobierzListeID(sftUserDef, false)->GetStr(), "3;");
    // Ordered by KOD the rows are 3, 2, 1, 4, so the marked ones come as 1, 4 although 4 was
    // marked first. The flag set to true sorts by id instead.
    EXPECT_EQ(query->PobierzListeID(sftMarked, false)->GetStr(), "1;4;");
    EXPECT_EQ(query->PobierzListeIDStr(sftAll, false, QStringLiteral(",")), "3,2,1,4");
    EXPECT_EQ(query->PobierzListeIDStr(sftAll, true, QStringLiteral(",")), "1,2,3,4");
    EXPECT_EQ(query->PobierzListeIDGeneric(sftAll, true), (QList<int32_t>{1, 2, 3, 4}));
    auto ints = query->PobierzListeIDInt(sftMarked, true);
    ASSERT_EQ(ints->Count(), 2);
    EXPECT_EQ(ints->GetValue(1), 4);

    auto bare = Open(QStringLiteral("NR"), QStringLiteral("KRAJ"), QString(), QStringLiteral("ID_KRAJ"));
    // No id column is set, so the ids come from the only field selected, with 123 kept twice.
    EXPECT_EQ(bare->PobierzListeIDStr(sftAll, false, QStringLiteral(";")), "123;12;123;7");
}

} // namespace
