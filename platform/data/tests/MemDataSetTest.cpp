/*
 * Exercises a table that keeps its rows in memory: changing, sorting, copying and filtering them.
 * Tests build the fields first, either from field definitions or directly, then create the data
 * set and fill it. Results are mostly read by walking the rows from First to Eof, so row order is
 * part of what is compared. The walk moves the cursor, and a test that goes on afterwards
 * positions it again.
 */
#include "TestDataSets.h"

#include "platform/data/DbError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <vector>

namespace {

// Leaves the data set at its end, not where the caller had it.
QStringList Names(TDataSet& ds)
{
    QStringList names;
    for (ds.First(); !ds.Eof(); ds.Next())
        names << ds.FieldByName("NAME")->AsString();
    return names;
}

}

TEST(MemDataSet, AppendsEditsAndDeletesInMemory)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}, {2, "b"}, {3, "c"}});
    EXPECT_EQ(table.RecordCount(), 3);
    // The rows go from a, b, c to a, c; the first becomes "A", and Insert on the first row places
    // "0" ahead of it.
    table.SetRecNo(2);
    table.Delete();
    table.First();
    table.Edit();
    table.FieldByName("NAME")->SetAsString("A");
    table.Post();
    table.First();
    table.Insert();
    table.FieldByName("NAME")->SetAsString("0");
    table.Post();
    EXPECT_EQ(Names(table), QStringList({"0", "A", "c"}));
    table.EmptyDataSet();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_TRUE(table.Active());
    table.Close();
    table.Open();
    EXPECT_TRUE(table.IsEmpty());   // closing drops the rows
}

TEST(MemDataSet, KeepsRowsSortedByIndexFields)
{
    TMemDataSet table;
    FillNames(table, {{1, "b"}, {2, "C"}, {3, "a"}, {4, "a"}});
    table.SetIndexFieldNames("NAME");
    // Without options capitals come first by character code: C is 67 and a is 97.
    EXPECT_EQ(Names(table), QStringList({"C", "a", "a", "b"}));
    table.SetSortOptions(TMemDataSet::soCaseInsensitive);
    EXPECT_EQ(Names(table), QStringList({"a", "a", "b", "C"}));
    table.SetIndexFieldNames("NAME;ID");
    // The new options replace the old ones, so case counts again. The order is b, a, a, C, with
    // IDs 1 and 2 at its ends; had case still been ignored, C would lead and ID 2 would come
    // first.
    table.SetSortOptions(TMemDataSet::soDescending);
    table.First();
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 1);
    table.Last();
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 2);

    // The cursor is on the last row, ID 2. Renamed to "z" it sorts first in descending order,
    // hence record number 1.
    table.Edit();
    table.FieldByName("NAME")->SetAsString("z");
    table.Post();
    EXPECT_EQ(table.RecNo(), 1);   // the posted row moved to its place and stays current
    EXPECT_EQ(table.FieldByName("NAME")->AsString(), "z");

    table.SetIndexFieldNames("");
    table.First();
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 1);   // order of entry
}

TEST(MemDataSet, OrderOfEntryComesBackAcrossManyRecordBlocks)
{
    // Enough rows for several blocks of records; each later row sorts before the earlier ones.
    constexpr int Count = 20'000;
    std::vector<std::pair<int, QString>> rows;
    // The name is Count - id, padded to five digits so that text order equals number order: ID 1
    // gets "19999" and ID 20000 gets "00000". Sorting by name therefore reverses the rows
    // completely.
    for (int id = 1; id <= Count; ++id)
        rows.emplace_back(id, QStringLiteral("%1").arg(Count - id, 5, 10, QLatin1Char('0')));
    TMemDataSet table;
    FillNames(table, rows);
    table.SetIndexFieldNames("NAME");
    table.First();
    EXPECT_EQ(table.FieldByName("ID")->AsInteger(), Count);
    table.SetIndexFieldNames("");
    int expected = 1;
    for (table.First(); !table.Eof(); table.Next())
        ASSERT_EQ(table.FieldByName("ID")->AsInteger(), expected++);
    EXPECT_EQ(expected, Count + 1);
}

TEST(MemDataSet, CopiesStructureAndRowsOfAnotherDataSet)
{
    TRowSource source;
    source.Rows = {{1, "x", Currency(1)}, {2, "y", Currency::FromDecimalText("2.25")}};
    source.Open();
    // The source stands on its last row, yet the copy below holds both rows, because coRestart
    // starts from the first one.
    source.Last();

    TMemDataSet copy;
    copy.CopyDataSet(source, TMemDataSet::coStructure | TMemDataSet::coRestart | TMemDataSet::coAppend);
    EXPECT_EQ(copy.RecordCount(), 2);
    copy.Last();
    EXPECT_EQ(copy.FieldByName("AMOUNT")->AsString(), "2,25");
    EXPECT_EQ(copy.FieldByName("NAME")->DataType(), ftString);

    TMemDataSet names;
    FillNames(names, {{7, "old"}});
    source.First();
    source.Next();
    // Without coRestart only "y" is taken, since the source stands on its second row.
    names.CopyDataSet(source, TMemDataSet::coAppend);   // from the source's position, into existing fields
    EXPECT_EQ(Names(names), QStringList({"old", "y"}));
    EXPECT_EQ(source.FieldByName("ID")->AsInteger(), 2);
}

TEST(MemDataSet, NeedsFieldsToBeCreated)
{
    TMemDataSet table;
    EXPECT_THROW(table.CreateDataSet(), EDatabaseError);
    table.CreateField<TIntegerField>("ID");
    table.CreateDataSet();
    // The definition comes from the created field; none was added by hand.
    EXPECT_EQ(table.FieldDefs().Count(), 1);
    EXPECT_THROW(table.CreateField<TIntegerField>("X"), EDatabaseError);   // open
}

// Moments before 1899-12-30 sort and filter by the day, then the time of day, as those after it.
TEST(MemDataSet, MomentsBeforeTheZeroDateSortAndFilterInTimeOrder)
{
    const auto at = [](int y, int m, int d, int h) {
        return TDateTime::FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0)));
    };
    TMemDataSet table;
    table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    table.FieldDefs().Add(QStringLiteral("CHWILA"), ftDateTime);
    table.CreateDataSet();
    // TDateTime counts days from 1899-12-30, and before that the fraction still adds to the time
    // of day: noon on 1899-12-29 is -1.5 and 6:00 is -1.25. Comparing plain numbers would put noon
    // first, while the expected order has ID 4 before ID 3.
    const std::vector<std::pair<int, TDateTime>> rows{{1, at(1800, 1, 1, 15)}, {2, at(1800, 1, 1, 6)},
                                                      {3, at(1899, 12, 29, 12)}, {4, at(1899, 12, 29, 6)},
                                                      {5, at(1900, 1, 1, 0)}, {6, at(1800, 1, 2, 0)}};
    for (const auto& [id, chwila] : rows) {
        table.Append();
        table.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        table.FieldByName(QStringLiteral("CHWILA"))->SetAsDateTime(chwila);
        table.Post();
    }
    const auto ids = [&table] {
        QStringList result;
        for (table.First(); !table.Eof(); table.Next())
            result << table.FieldByName(QStringLiteral("ID"))->AsString();
        return result.join(u',');
    };
    table.SetIndexFieldNames(QStringLiteral("CHWILA"));
    EXPECT_EQ(ids(), "2,1,6,4,3,5");
    // The limit is noon on the first day, so the filter drops only ID 2 at 6:00 and keeps ID 1 at
    // 15:00, although both share that day.
    table.SetFilter(QStringLiteral("CHWILA > '%1'").arg(FormatDateTime(QStringLiteral("c"), at(1800, 1, 1, 12))));
    table.SetFiltered(true);
    EXPECT_EQ(ids(), "1,6,4,3,5");
}
