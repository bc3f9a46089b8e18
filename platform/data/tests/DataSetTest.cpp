/*
 * Tests the behaviour of TDataSet and the classes around it: states and events, navigation,
 * bookmarks, Locate and Lookup, filters, field values, persistent and computed fields, and links
 * to controls. Most tests run on a TRowSource, whose rows are set directly and which counts its
 * fetches and posts; the others fill a TMemDataSet through Append and Post. Each test builds its
 * own data set, so the order of the tests does not matter. Within a test the steps build on each
 * other, since the cursor, state and counters carry over from one expectation to the next.
 */
#include "TestDataSets.h"

#include "platform/data/DbError.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Replaces each listed event handler of the data set with one that appends the event's name to
// log, so a test can compare whole sequences. Handlers set earlier are lost.
void Record(TDataSet& ds, QStringList& log)
{
    auto add = [&log](TDataSet::TDataSetNotifyEvent& event, const char* name) {
        // The handler keeps the name as a bare pointer, so only string literals may be passed. The
        // log is captured by reference and refers to the caller's list, so it stays usable after
        // Record returns.
        event = [&log, name](TDataSet*) { log << QString::fromLatin1(name); };
    };
    add(ds.BeforeOpen, "BeforeOpen");
    add(ds.AfterOpen, "AfterOpen");
    add(ds.BeforeClose, "BeforeClose");
    add(ds.AfterClose, "AfterClose");
    add(ds.BeforeInsert, "BeforeInsert");
    add(ds.AfterInsert, "AfterInsert");
    add(ds.BeforeEdit, "BeforeEdit");
    add(ds.AfterEdit, "AfterEdit");
    add(ds.BeforePost, "BeforePost");
    add(ds.AfterPost, "AfterPost");
    add(ds.BeforeCancel, "BeforeCancel");
    add(ds.AfterCancel, "AfterCancel");
    add(ds.BeforeDelete, "BeforeDelete");
    add(ds.AfterDelete, "AfterDelete");
    add(ds.BeforeScroll, "BeforeScroll");
    add(ds.AfterScroll, "AfterScroll");
    add(ds.OnNewRecord, "OnNewRecord");
}

// Replaces the rows with three of ID, NAME and AMOUNT, and returns the same object so a call can
// go on with Open() or Rows. Tests rely on these exact values, such as the lower-case "beta" in
// row 2.
TRowSource& ThreeRows(TRowSource& ds)
{
    ds.Rows = {{1, QStringLiteral("Alfa"), Currency(10)}, {2, QStringLiteral("beta"), Currency(20)},
               {3, QStringLiteral("Gamma"), Currency::FromDecimalText("30.5")}};
    return ds;
}

}

// Pins the exact event sequence of each operation. The log is cleared before every step, so each
// list belongs to one call. Scroll events surround an insert or a delete, but opening gives only
// AfterScroll.
TEST(DataSetStates, EventsFireInTheRuntimesOrder)
{
    TRowSource ds;
    ThreeRows(ds);
    QStringList log;
    Record(ds, log);

    ds.Open();
    EXPECT_EQ(log, QStringList({"BeforeOpen", "AfterOpen", "AfterScroll"}));
    EXPECT_EQ(ds.State(), dsBrowse);

    log.clear();
    ds.Insert();
    EXPECT_EQ(log, QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    EXPECT_EQ(ds.State(), dsInsert);

    log.clear();
    // Cancelling the insert gives no scroll events.
    ds.Cancel();
    EXPECT_EQ(log, QStringList({"BeforeCancel", "AfterCancel"}));

    log.clear();
    ds.Edit();
    ds.FieldByName("NAME")->SetAsString("Alef");
    ds.Post();
    EXPECT_EQ(log, QStringList({"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));

    log.clear();
    ds.Delete();
    EXPECT_EQ(log, QStringList({"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));

    log.clear();
    ds.Close();
    EXPECT_EQ(log, QStringList({"BeforeClose", "AfterClose"}));
    EXPECT_EQ(ds.State(), dsInactive);
}

TEST(DataSetStates, ScrollingPostsAModifiedRowAndCancelsAnUnmodifiedOne)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    // Without a change the move cancels the edit, so the cursor goes to row 2 and nothing is
    // posted.
    ds.Edit();
    ds.Next();
    EXPECT_EQ(ds.Posts, 0);   // nothing changed: cancelled

    ds.Edit();
    ds.FieldByName("NAME")->SetAsString("Beta");
    ds.Next();
    EXPECT_EQ(ds.Posts, 1);
    // The second edit was made on row 2 and Next went on to row 3, so the cursor has to step back
    // to see the posted name.
    ds.Prior();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Beta");
}

TEST(DataSetStates, EditOnAnEmptyDataSetInserts)
{
    TRowSource ds;
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());
    // There is no row to edit, so the call starts a new one instead of failing.
    ds.Edit();
    EXPECT_EQ(ds.State(), dsInsert);
}

TEST(DataSetStates, RequiredFieldsAndPostErrorsAreChecked)
{
    TRowSource ds;
    ds.Open();
    ds.Append();
    // ID is required and still unset. No OnPostError handler exists yet, so the error reaches the
    // caller, and the row stays in insert state to be corrected.
    try {
        ds.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'ID' must have a value");
    }
    EXPECT_EQ(ds.State(), dsInsert);

    int calls = 0;
    // The handler supplies the missing ID and asks for a retry, which runs the check again and
    // passes. One call therefore means that one failure was enough.
    ds.OnPostError = [&calls](TDataSet* dataSet, Exception&, TDataAction& action) {
        ++calls;
        dataSet->FieldByName("ID")->SetAsInteger(9);
        action = daRetry;
    };
    ds.Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 9);

    // daAbort replaces the database error with EAbort.
    ds.OnPostError = [](TDataSet*, Exception&, TDataAction& action) { action = daAbort; };
    ds.Append();
    EXPECT_THROW(ds.Post(), EAbort);
}

TEST(DataSetStates, WritingOutsideEditModeIsRefused)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    try {
        ds.FieldByName("NAME")->SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Dataset not in edit or insert mode");
    }
    // The object name becomes the prefix of the "not found" message below.
    ds.setObjectName("Kraje");
    ds.FieldByName("NAME")->SetReadOnly(true);
    // Now in edit mode, so the refusal can come only from the read-only flag.
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("NAME")->SetAsString("x"), EDatabaseError);
    try {
        ds.FieldByName("NOPE");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Kraje: Field 'NOPE' not found");
    }
}

TEST(DataSetNavigation, FetchesInChunksAndMovesBothWays)
{
    // 25 rows read in chunks of 10: opening fetches one chunk, and RecordCount() tells only what
    // has arrived. MoveBy(12) goes from row 1 to row 13 and so has to fetch more, and Last()
    // brings in the rest.
    TRowSource ds;
    for (int i = 1; i <= 25; ++i)
        ds.Rows.push_back({i, QString::number(i), Currency(i)});
    ds.SetBufferChunks(10);
    ds.Open();
    EXPECT_EQ(ds.FetchCalls, 1);
    EXPECT_EQ(ds.RecordCount(), 10);   // fetched so far
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.MoveBy(12), 12);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 13);
    EXPECT_EQ(ds.RecNo(), 13);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecordCount(), 25);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 25);
    // MoveBy returns the distance really moved: from row 25 only 24 steps back are possible, and
    // the shortfall sets Bof.
    EXPECT_EQ(ds.MoveBy(-30), -24);
    EXPECT_TRUE(ds.Bof());
    ds.SetRecNo(7);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 7);

    int seen = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        ++seen;
    EXPECT_EQ(seen, 25);
}

TEST(DataSetNavigation, NextAtTheEndSetsEofAndStays)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    // Last() sets Eof at once, but arriving on the last row by Next() does not; only a Next() that
    // cannot move does. This is why a loop of First, Eof and Next still visits the last row.
    ds.Prior();
    ds.Next();
    EXPECT_FALSE(ds.Eof());
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 3);
}

// A bookmark stands for a row, not a position: after a row is inserted in front, the bookmark
// taken at position 2 still leads to ID 2.
TEST(DataSetBookmarks, SurviveInsertsAndDeletes)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}, {2, "b"}, {3, "c"}});
    table.SetRecNo(2);
    const TBookmark second = table.GetBookmark();
    table.SetRecNo(3);
    const TBookmark third = table.GetBookmark();
    table.First();
    table.Insert();
    table.FieldByName("ID")->SetAsInteger(0);
    table.Post();
    EXPECT_TRUE(table.BookmarkValid(second));
    table.GotoBookmark(second);
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 2);
    // Comparison follows row order, and an empty bookmark sorts before a real one.
    EXPECT_EQ(table.CompareBookmarks(second, third), -1);
    EXPECT_EQ(table.CompareBookmarks(third, second), 1);
    EXPECT_EQ(table.CompareBookmarks(TBookmark(), second), -1);
    // The cursor stands on the bookmarked row, so this deletes it and makes the bookmark invalid.
    // The failed GotoBookmark then leaves the cursor where the delete put it.
    table.Delete();
    EXPECT_FALSE(table.BookmarkValid(second));
    EXPECT_THROW(table.GotoBookmark(second), EDatabaseError);
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 3);   // the next row after the deleted one
}

TEST(DataSetLocate, HonoursItsOptions)
{
    struct TCase {
        const char* fields;
        QVariant values;
        TLocateOptions options;
        bool found;
        int id;
    };
    // Matching is exact and case-sensitive unless an option loosens it. Text "2" still finds the
    // integer 2, several fields take a list of values that must all match, and Null finds row 4,
    // whose null QString reads as a Null name.
    const TCase cases[] = {
        {"NAME", "Beta", {}, false, 0},
        {"NAME", "Beta", loCaseInsensitive, true, 2},
        {"NAME", "Gam", {}, false, 0},
        {"NAME", "Gam", loPartialKey, true, 3},
        {"NAME", "gam", loPartialKey | loCaseInsensitive, true, 3},
        {"ID", 3, {}, true, 3},
        {"ID", "2", {}, true, 2},
        {"ID;NAME", QVariantList{1, "Alfa"}, {}, true, 1},
        {"ID;NAME", QVariantList{1, "beta"}, {}, false, 0},
        {"AMOUNT", QVariant::fromValue(Currency::FromDecimalText("30.5")), {}, true, 3},
        {"NAME", VarNull(), {}, true, 4},
    };
    TRowSource ds;
    ThreeRows(ds).Rows.push_back({4, QString(), Currency()});
    ds.Open();
    for (const TCase& c : cases) {
        // Every case starts on row 1, so a failed Locate must leave ID 1 current.
        ds.First();
        EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.found) << c.fields << " " << c.values.toString().toStdString();
        EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), c.found ? c.id : 1) << c.fields;
    }
    ds.First();
    EXPECT_EQ(ds.Lookup("ID", 3, "NAME").toString(), "Gamma");
    // No match gives Null rather than Unassigned; several result fields come back as a list in the
    // order asked for.
    EXPECT_TRUE(VarIsNull(ds.Lookup("ID", 99, "NAME")));
    EXPECT_EQ(ds.Lookup("ID", 2, "ID;NAME").toList(), QVariantList({2, "beta"}));
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);   // Lookup does not move
}

// Ids beyond 2^53 have no double of their own: Locate, Lookup and filters compare them as integers, whatever
// width of integer the key comes in (an int64_t is a long variant).
TEST(DataSetLocate, ABigIntegerKeyOfAnyWidthFindsItsOwnRow)
{
    // 2^53 + 1 rounds to 2^53 as a double. Row 1 holds 2^53 and comes first, so a comparison
    // through doubles would stop there when asked for row 2.
    constexpr int64_t twoTo53 = 9007199254740992;
    constexpr int64_t maxInt64 = std::numeric_limits<int64_t>::max();
    TMemDataSet table;
    table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    table.FieldDefs().Add(QStringLiteral("BIG"), ftLargeint);
    table.CreateDataSet();
    for (const auto& [id, big] : std::initializer_list<std::pair<int, int64_t>>{
             {1, twoTo53}, {2, twoTo53 + 1}, {3, -twoTo53 - 1}, {4, maxInt64}}) {
        table.Append();
        table.FieldByName("ID")->SetAsInteger(id);
        table.FieldByName("BIG")->SetAsLargeInt(big);
        table.Post();
    }
    struct TCase {
        QVariant Key;
        int Id;
    };
    const TCase cases[] = {
        {QVariant::fromValue(twoTo53 + 1), 2},
        {QVariant::fromValue(-twoTo53 - 1), 3},
        {QVariant::fromValue(uint64_t(twoTo53 + 1)), 2},
        {QVariant::fromValue(maxInt64), 4},
        {QVariant(qlonglong(twoTo53)), 1},
        {QVariant(qulonglong(maxInt64)), 4},
    };
    for (const TCase& c : cases) {
        table.First();
        EXPECT_TRUE(table.Locate("BIG", c.Key, {})) << c.Key.typeName() << " " << c.Key.toString().toStdString();
        EXPECT_EQ(table.FieldByName("ID")->AsInteger(), c.Id) << c.Key.typeName() << " " << c.Key.toString().toStdString();
        EXPECT_EQ(table.Lookup("BIG", c.Key, "ID"), QVariant(c.Id)) << c.Key.typeName();
    }

    struct TFilterCase {
        const char* Filter;
        int Count;
    };
    // Through doubles the first filter would count rows 1 and 2, and the second only row 4,
    // instead of 1 and 2 rows. The last one compares with a fraction and passes the three positive
    // values.
    const TFilterCase filters[] = {
        {"BIG = 9007199254740992", 1},
        {"BIG > 9007199254740992", 2},
        {"BIG <= -9007199254740993", 1},
        {"BIG = 9223372036854775807", 1},
        {"BIG > 9.5", 3},
    };
    table.SetFiltered(true);
    for (const TFilterCase& c : filters) {
        table.SetFilter(c.Filter);
        EXPECT_EQ(table.RecordCount(), c.Count) << c.Filter;
    }
}

TEST(DataSetFilters, ExpressionAndEventBothDecide)
{
    struct TCase {
        const char* filter;
        TFilterOptions options;
        int count;
    };
    // A trailing asterisk matches a prefix, so 'G*' finds Gamma, but foNoPartialCompare makes it
    // an ordinary character. NOT covers only its parentheses: AMOUNT below 20 leaves row 1,
    // whereas negating the whole condition would also let row 3 through.
    const TCase cases[] = {
        {"ID > 1", {}, 2},
        {"ID = 1 OR NAME = 'Gamma'", {}, 2},
        {"NAME = 'BETA'", {}, 0},
        {"NAME = 'BETA'", foCaseInsensitive, 1},
        {"NAME = 'G*'", {}, 1},
        {"NAME = 'G*'", foNoPartialCompare, 0},
        {"NOT (AMOUNT >= 20) AND ID <> 3", {}, 1},
        {"NAME IS NULL", {}, 0},
        {"(ID = 2)", {}, 1},
    };
    TRowSource ds;
    ThreeRows(ds).Open();
    ds.SetFiltered(true);
    for (const TCase& c : cases) {
        ds.SetFilterOptions(c.options);
        ds.SetFilter(c.filter);
        EXPECT_EQ(ds.RecordCount(), c.count) << c.filter;
    }
    // An unterminated text and an unknown field are refused when the filter is set, not later
    // while rows are read.
    EXPECT_THROW(ds.SetFilter("ID = 'x"), EDatabaseError);
    EXPECT_THROW(ds.SetFilter("NOPE = 1"), EDatabaseError);

    // The expression passes rows 2 and 3, then the event rejects 3, so a row must satisfy both.
    ds.SetFilter("ID >= 2");
    ds.OnFilterRecord = [](TDataSet* d, bool& accept) { accept = d->FieldByName("ID")->AsInteger() != 3; };
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 3);
}

// A view reads any row in place: the cursor stays, filtered rows count as the view shows them and the
// row being edited shows its edited values.
TEST(DataSetRecords, AVisibleRowIsReadInPlaceWithoutMovingTheCursor)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    QStringList log;
    Record(ds, log);
    // VisibleRecord gives null for a number outside the visible rows, which count from 1. While
    // temp lives, the fields read from that record; the returned text is taken before temp is
    // destroyed.
    const auto nameOf = [&ds](int recNo) {
        TRecordBuffer record = ds.VisibleRecord(recNo);
        if (record == nullptr)
            return QStringLiteral("-");
        TDataSet::TTempRecord temp(ds, record, dsBrowse);
        return ds.FieldByName("NAME")->AsString();
    };
    EXPECT_EQ(nameOf(3), QStringLiteral("Gamma"));
    EXPECT_EQ(nameOf(4), QStringLiteral("-"));
    EXPECT_EQ(nameOf(0), QStringLiteral("-"));
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), QStringLiteral("Alfa"));
    // An empty log shows that reading other rows raised no scroll or state event.
    EXPECT_TRUE(log.isEmpty());

    ds.SetFilter("ID <> 2");
    ds.SetFiltered(true);
    // With row 2 filtered out, Gamma becomes the second visible row.
    EXPECT_EQ(nameOf(2), QStringLiteral("Gamma"));
    ds.SetFiltered(false);

    ds.Edit();
    ds.FieldByName("NAME")->SetAsString(QStringLiteral("Zmieniona"));
    EXPECT_EQ(nameOf(1), QStringLiteral("Zmieniona"));
    EXPECT_EQ(nameOf(2), QStringLiteral("beta"));
    EXPECT_EQ(ds.State(), dsEdit);
}

// Painting reads neighbouring rows of a filtered set one by one: each read walks on from the last one,
// in either direction, and every change of rows, values or filter starts the walk afresh.
TEST(DataSetRecords, FilteredRowsAreReadInPlaceWithoutWalkingFromTheFirst)
{
    TMemDataSet ds;
    ds.FieldDefs().Add("ID", ftInteger);
    ds.CreateDataSet();
    const int rows = 2000;
    for (int id = 1; id <= rows; ++id) {
        ds.Append();
        ds.FieldByName("ID")->SetAsInteger(id);
        ds.Post();
    }
    int tests = 0;
    int divisor = 2;
    // Counts how often a row is tested, which measures the work done. The divisor is captured by
    // reference so the rule can change later without a new handler.
    ds.OnFilterRecord = [&tests, &divisor](TDataSet* d, bool& accept) {
        ++tests;
        accept = d->FieldByName("ID")->AsInteger() % divisor == 0;
    };
    ds.SetFiltered(true);
    const auto idOf = [&ds](int recNo) {
        TRecordBuffer record = ds.VisibleRecord(recNo);
        if (record == nullptr)
            return -1;
        TDataSet::TTempRecord temp(ds, record, dsBrowse);
        return ds.FieldByName("ID")->AsInteger();
    };
    // Drops the tests made while filling and switching the filter on, so that only the reads below
    // count.
    tests = 0;
    for (int recNo = 1; recNo <= rows / 2; ++recNo)
        ASSERT_EQ(idOf(recNo), 2 * recNo);
    for (int recNo = rows / 2; recNo >= 1; --recNo)
        ASSERT_EQ(idOf(recNo), 2 * recNo);
    // 1000 of the 2000 rows pass. Walking on costs about 2000 tests each way, roughly 4000 against
    // the limit of 6000; starting from the first row for each read would cost about a million each
    // way.
    EXPECT_LT(tests, 3 * rows) << "each read walks from the first row";
    // Jumps far and near in both directions, with numbers just outside the view between them, to
    // show that a failed read does not upset the next one.
    const struct {
        int recNo;
        int id;
    } jumps[] = {{700, 1400}, {3, 6}, {999, 1998}, {1001, -1}, {500, 1000}, {499, 998}, {0, -1}};
    for (const auto& j : jumps)
        EXPECT_EQ(idOf(j.recNo), j.id) << j.recNo;

    // The data set cannot see the divisor change, so Resync makes it drop what it knew. Every
    // fourth row passes now, 500 in all, hence 400 gives 1600 and 501 gives nothing.
    divisor = 4;
    ds.Resync();
    EXPECT_EQ(idOf(400), 1600);
    EXPECT_EQ(idOf(501), -1);
    ds.First();
    ds.Edit();
    // The first visible row has ID 4; as 1 it no longer passes. The view then begins at 8 and row
    // n holds 4 * (n + 1), so 400 gives 1604 and the last, 499, gives 2000.
    ds.FieldByName("ID")->SetAsInteger(1);
    ds.Post();
    EXPECT_EQ(idOf(400), 1604);
    EXPECT_EQ(idOf(499), 2000);
    ds.SetFiltered(false);
    EXPECT_EQ(idOf(1600), 1600);
}

TEST(DataSetFilters, APostedRowThatNoLongerPassesLeavesTheView)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}, {2, "b"}, {3, "c"}});
    table.SetFilter("ID < 3");
    table.SetFiltered(true);
    table.First();
    // Of the visible rows 1 and 2, the first gets ID 10 and fails the filter once posted. The
    // cursor ends on the remaining one.
    table.Edit();
    table.FieldByName("ID")->SetAsInteger(10);
    table.Post();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 2);
}

TEST(DataSetValues, OldValueIsTheRowBeforeTheEdit)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    TField* name = ds.FieldByName("NAME");
    // Outside an edit the old value is simply the current one. During an edit it keeps the stored
    // text while NewValue shows the pending one, and after Post it follows the posted text.
    EXPECT_EQ(name->OldValue().toString(), "Alfa");
    ds.Edit();
    name->SetAsString("Nowa");
    EXPECT_EQ(name->OldValue().toString(), "Alfa");
    EXPECT_EQ(name->NewValue().toString(), "Nowa");
    EXPECT_TRUE(ds.Modified());
    ds.Cancel();
    EXPECT_EQ(name->AsString(), "Alfa");
    ds.Edit();
    name->SetAsString("Nowa");
    ds.Post();
    EXPECT_EQ(name->AsString(), "Nowa");
    EXPECT_EQ(name->OldValue().toString(), "Nowa");
    ds.Append();
    // A row being appended has no earlier version, so its old value is Null.
    EXPECT_TRUE(VarIsNull(name->OldValue()));
}

TEST(DataSetValues, NullAndUnassignedStayApart)
{
    TRowSource ds;
    ThreeRows(ds).Rows.push_back({4, QString(), Currency()});
    ds.Open();
    ds.Last();
    TField* name = ds.FieldByName("NAME");
    const QVariant v = name->AsVariant();
    EXPECT_TRUE(VarIsNull(v));
    EXPECT_FALSE(VarIsEmpty(v));
    // A null field keeps its own type in the variant, unlike the untyped VarNull().
    EXPECT_EQ(v.metaType(), QMetaType::fromType<QString>());
    EXPECT_TRUE(VarIsEmpty(VarUnassigned()));
    EXPECT_FALSE(VarIsNull(VarUnassigned()));
    EXPECT_FALSE(VarIsNull(QVariant(QString())));   // an empty text is a value
    ds.Edit();
    // Writing an empty text stores a value, whereas VarNull() and VarUnassigned() both clear the
    // field. The "x" in between makes sure the second clearing is seen on its own.
    name->SetAsString("");
    EXPECT_FALSE(name->IsNull());
    name->SetAsVariant(VarNull());
    EXPECT_TRUE(name->IsNull());
    name->SetAsString("x");
    name->SetAsVariant(VarUnassigned());
    EXPECT_TRUE(name->IsNull());
}

TEST(DataSetValues, OnValidateCanRefuseAValue)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    TField* id = ds.FieldByName("ID");
    // The validator reads the proposed value through the field itself. When it throws, the field
    // returns to its former 1 and OnChange does not fire, so only the accepted 5 is counted.
    id->OnValidate = [](TField* f) {
        if (f->AsInteger() < 0)
            throw EDatabaseError("ujemne");
    };
    int changes = 0;
    id->OnChange = [&changes](TField*) { ++changes; };
    ds.Edit();
    EXPECT_THROW(id->SetAsInteger(-5), EDatabaseError);
    EXPECT_EQ(id->AsInteger(), 1);
    id->SetAsInteger(5);
    EXPECT_EQ(changes, 1);
}

TEST(DataSetFields, PersistentFieldsBindByNameAndDynamicOnesComeAndGo)
{
    TRowSource ds;
    ThreeRows(ds).Open();
    // With no fields created beforehand, Open makes one per column and Close removes them again.
    EXPECT_TRUE(ds.DefaultFields());
    EXPECT_EQ(ds.FieldCount(), 3);
    EXPECT_NE(dynamic_cast<TBCDField*>(ds.FieldByName("AMOUNT")), nullptr);
    EXPECT_EQ(ds.FieldByName("AMOUNT")->AsString(), "10");
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0);

    // Creating fields before Open turns the automatic ones off, so only these two exist and they
    // survive Close. NAME is the first field here but the second column of the source, hence
    // FieldNo 2.
    auto* name = ds.CreateField<TStringField>("NAME", 20);
    auto* twice = ds.CreateField<TIntegerField>("TWICE");
    twice->SetFieldKind(fkCalculated);
    ds.OnCalcFields = [](TDataSet* d) {
        d->FieldByName("TWICE")->SetAsInteger(d->FieldByName("NAME")->AsString().size() * 2);
    };
    ds.Open();
    EXPECT_FALSE(ds.DefaultFields());
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(name->FieldNo(), 2);
    // "Alfa" and "beta" both have four letters, giving 8. Changing the name to "xy" recalculates
    // to 4 at once, before any Post.
    EXPECT_EQ(twice->AsInteger(), 8);
    ds.Next();
    EXPECT_EQ(twice->AsInteger(), 8);
    ds.Edit();
    name->SetAsString("xy");
    EXPECT_EQ(twice->AsInteger(), 4);
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 2);

    // A persistent field without a matching column makes Open fail and leaves the data set closed.
    TRowSource missing;
    missing.setObjectName("Q");
    missing.CreateField<TIntegerField>("NIEMA");
    try {
        missing.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Q: Field 'NIEMA' not found");
    }
    EXPECT_FALSE(missing.Active());

    // A name that matches is not enough: the field's type has to suit the column's as well.
    TRowSource mismatch;
    mismatch.CreateField<TDateField>("NAME");
    try {
        mismatch.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Type mismatch for field 'NAME', expecting: Date actual: String");
    }
}

// A numbering column: a row read in place is calculated with its own position, not the cursor's.
TEST(DataSetFields, ARowCalculatedInPlaceKnowsItsOwnPosition)
{
    TRowSource ds;
    ds.CreateField<TStringField>("NAME", 20);
    auto* lp = ds.CreateField<TIntegerField>("LP");
    lp->SetFieldKind(fkCalculated);
    // RecNo() has to tell the row being calculated; if it told the cursor's, every row read in
    // place would be numbered 1 here.
    ds.OnCalcFields = [lp](TDataSet* d) { lp->SetAsInteger(d->RecNo()); };
    ThreeRows(ds).Open();
    const auto lpOf = [&ds, lp](int recNo) {
        TDataSet::TTempRecord temp(ds, ds.VisibleRecord(recNo), dsBrowse);
        return lp->AsInteger();
    };
    EXPECT_EQ(lpOf(3), 3);
    EXPECT_EQ(lpOf(2), 2);
    EXPECT_EQ(ds.RecNo(), 1);
    // Back on the cursor's row, the field shows that row's own number again and not the one last
    // read in place.
    EXPECT_EQ(lp->AsInteger(), 1);
    ds.Last();
    EXPECT_EQ(lp->AsInteger(), 3);
}

TEST(DataSetFields, LookupFieldsReadAnotherDataSet)
{
    // Declared before ds, so it outlives the data set whose field holds a pointer to it.
    TMemDataSet names;
    FillNames(names, {{1, "jeden"}, {2, "dwa"}});
    TRowSource ds;
    ThreeRows(ds);
    // Persistent fields suppress the automatic ones, so the key field has to be created as well.
    ds.CreateField<TIntegerField>("ID");
    auto* lookup = ds.CreateField<TStringField>("SLOWNIE", 30);
    lookup->SetFieldKind(fkLookup);
    lookup->SetLookupDataSet(&names);
    lookup->SetKeyFields("ID");
    lookup->SetLookupKeyFields("ID");
    lookup->SetLookupResultField("NAME");
    ds.Open();
    EXPECT_EQ(lookup->AsString(), "jeden");
    ds.Next();
    EXPECT_EQ(lookup->AsString(), "dwa");
    ds.Next();
    // ID 3 has no row in names, which gives Null instead of an error.
    EXPECT_TRUE(lookup->IsNull());
}

TEST(DataSetControls, DisableControlsHoldsBackNotificationsUntilEnabled)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}, {2, "b"}, {3, "c"}});
    TDataSource source;
    TCountingLink link;
    link.SetDataSource(&source);
    source.SetDataSet(&table);
    EXPECT_TRUE(link.Active());
    // Attaching an open table counts as one activation; closing it at the end is the second.
    EXPECT_EQ(link.Activations, 1);

    table.First();
    // First() is not reported as a scroll, so the single count and the distance of 1 come from
    // Next().
    table.Next();
    EXPECT_EQ(link.Scrolled, 1);
    EXPECT_EQ(link.LastDistance, 1);

    const int changed = link.Changed;
    table.DisableControls();
    // Disabling nests: two calls need two EnableControls(), so after the first of them the link
    // has still heard nothing.
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next()) {
    }
    table.Edit();
    table.Cancel();
    EXPECT_TRUE(table.ControlsDisabled());
    table.EnableControls();
    EXPECT_EQ(link.Changed, changed);
    EXPECT_EQ(link.Scrolled, 1);
    table.EnableControls();
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(link.Changed, changed + 1);   // one change for everything held back
    EXPECT_EQ(link.Scrolled, 1);

    table.Edit();
    EXPECT_TRUE(link.Editing());
    table.FieldByName("NAME")->SetAsString("z");
    EXPECT_EQ(link.Records, 2);   // the edit's record change and the field change
    table.Post();
    EXPECT_FALSE(link.Editing());

    table.Close();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Activations, 2);
}

// Counts what a data source passes on to its own events, without any link attached.
TEST(DataSetControls, DataSourceReportsStateAndDataChanges)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}});
    TDataSource source;
    int states = 0;
    int data = 0;
    source.OnStateChange = [&states](TDataSource*) { ++states; };
    source.OnDataChange = [&data](TDataSource*, TField*) { ++data; };
    source.SetDataSet(&table);
    EXPECT_EQ(source.State(), dsBrowse);
    source.Edit();
    EXPECT_EQ(table.State(), dsEdit);
    table.Cancel();
    // One for attaching the open table, one for Edit and one for Cancel.
    EXPECT_EQ(states, 3);
    EXPECT_GE(data, 1);
    source.SetEnabled(false);
    // The table has not been closed; a disabled source reports dsInactive all the same.
    EXPECT_EQ(source.State(), dsInactive);
}
