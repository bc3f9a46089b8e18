/*
 * Exercises TvhRamQuery, a table holding its own copy of rows, through row identity, marking,
 * counting, sorting, old values and filling from another dataset. Most tests get their table from
 * Table(), which hands it over open on its first row, and read the row order back with Names(),
 * which leaves the cursor past the last row. The tests before the fixture run without a database.
 * The fixture connects an embedded Firebird database and publishes it through two global pointers,
 * so that a TvhQuery can act as the source of a copy.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/DefFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhRamQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/StdFields.h"
#include "platform/data/Variants.h"

#include <gtest/gtest.h>

namespace {

struct TRow {
    // A variant, so that a row can carry VarNull() as well as a number.
    QVariant Id;
    QString Nazwa;
};

// An open table ID (integer), NAZWA (text) holding the rows.
std::unique_ptr<TvhRamQuery> Table(const QList<TRow>& rows)
{
    auto table = std::make_unique<TvhRamQuery>();
    // The columns come before CreateDataSet, which opens the table with the structure they define.
    // The last argument here is the field's visibility.
    table->CreateIntegerField(QStringLiteral("ID"), QStringLiteral("Id"), true);
    table->CreateStringField(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 20);
    table->CreateDataSet();
    for (const TRow& row : rows) {
        table->Append();
        table->FieldByName(QStringLiteral("ID"))->SetAsVariant(row.Id);
        table->FieldByName(QStringLiteral("NAZWA"))->SetAsString(row.Nazwa);
        table->Post();
    }
    // Appending leaves the cursor on the newest row; the tests count on starting at the first one.
    table->First();
    return table;
}

// Walks the whole table and leaves it at Eof, so a caller that needs a current row afterwards has
// to call First() again.
QStringList Names(TvhRamQuery& table)
{
    QStringList names;
    for (table.First(); !table.Eof(); table.Next())
        names << table.FieldByName(QStringLiteral("NAZWA"))->AsString();
    return names;
}

// IdValue() returns a plain value for one ID column and a list for several, in the order the
// columns were named.
TEST(vhRamQueryTest, IdValueOfOneAndOfSeveralColumns)
{
    auto empty = Table({});
    empty->SetIdColumns(QStringLiteral("ID"));
    // Without a current row each ID column yields -1, the text column NAZWA included, so two
    // columns give the list -1, -1 and not an empty one.
    EXPECT_EQ(empty->IdValue().toInt(), -1);
    empty->SetIdColumns(QStringLiteral("ID;NAZWA"));
    EXPECT_EQ(empty->IdValue().toList(), (QVariantList{-1, -1}));

    auto table = Table({{5, QStringLiteral("a")}, {VarNull(), QStringLiteral("b")}});
    table->SetIdColumns(QStringLiteral("ID"));
    EXPECT_EQ(table->IdValue().toInt(), 5);
    table->SetIdColumns(QStringLiteral("ID;NAZWA"));
    EXPECT_EQ(table->IdValue().toList(), (QVariantList{5, QStringLiteral("a")}));
    // The second row has a null ID. It reads as -1, the same as an empty table, so -1 alone does
    // not tell the two apart.
    table->Next();
    table->SetIdColumns(QStringLiteral("ID"));
    EXPECT_EQ(table->IdValue().toInt(), -1);
}

// vhFirst() and vhNext() report whether they arrived at a row. With two rows, the first vhNext()
// reaches "b" and the second runs off the end.
TEST(vhRamQueryTest, NavigationHelpers)
{
    auto empty = Table({});
    EXPECT_FALSE(empty->vhFirst());

    auto table = Table({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    EXPECT_TRUE(table->vhFirst());
    EXPECT_TRUE(table->vhNext());
    EXPECT_FALSE(table->vhNext());

    table->First();
    // InsertNext() opens a new row right behind the current one: from "a" it lands between "a" and
    // "b". On the last row there is no following row to go before, so "koniec" ends up at the end.
    table->InsertNext();
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("środek"));
    table->Post();
    table->Last();
    table->InsertNext();
    table->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("koniec"));
    table->Post();
    EXPECT_EQ(Names(*table), (QStringList{"a", "środek", "b", "koniec"}));
}

TEST(vhRamQueryTest, MarksAreIdsOfTheMarkField)
{
    auto table = Table({{5, QStringLiteral("a")}, {7, QStringLiteral("b")}, {9, QStringLiteral("c")}});
    // Naming the text column while no ID columns are set leaves marking off. MarkRow() then
    // neither marks nor moves, hence RecNo 1.
    table->PrepareMark(QStringLiteral("NAZWA"));
    EXPECT_FALSE(table->MarkEnabled());
    table->MarkRow();
    EXPECT_EQ(table->RecNo(), 1);
    EXPECT_FALSE(table->AnyRowMarked());

    table->SetIdColumns(QStringLiteral("ID"));
    // With no field named, the mark field comes from the ID columns.
    table->PrepareMark(QString());
    ASSERT_TRUE(table->MarkEnabled());
    EXPECT_EQ(table->MarkField()->FieldName(), QStringLiteral("ID"));
    // MarkRow() adds the current ID and steps on: 5 is marked and the cursor goes to row 2, then 7
    // is marked and it goes to row 3.
    table->MarkRow();
    EXPECT_EQ(table->RecNo(), 2);
    table->MarkRow();
    EXPECT_EQ(table->MarkListStr(), QStringLiteral("5;7"));
    table->First();
    // Marking a row twice adds its ID twice. The list keeps the order of marking and its
    // duplicates, so MarkCount() can exceed the number of marked rows.
    table->MarkRow();
    EXPECT_EQ(table->MarkListStr(), QStringLiteral("5;7;5"));
    EXPECT_EQ(table->MarkCount(), 3);
    table->First();
    EXPECT_TRUE(table->RowMarked());
    // Takes out one occurrence, the first, so 5;7;5 becomes 7;5, and steps to the next row like
    // MarkRow().
    table->UnMarkRow();
    EXPECT_EQ(table->MarkListStr(), QStringLiteral("7;5"));
    // This already concerns row 2, whose ID 7 is in the list. The toggle below therefore removes 7
    // and moves to row 3, where the next toggle finds 9 unmarked and adds it.
    EXPECT_TRUE(table->RowMarked());
    table->MarkUnmarkRow();
    EXPECT_EQ(table->MarkListStr(), QStringLiteral("5"));
    table->MarkUnmarkRow();
    EXPECT_EQ(table->MarkListStr(), QStringLiteral("5;9"));

    // The marks are kept apart from the rows and outlive Close(). UnMarkAllRows() empties the list
    // but leaves marking on; only UnPrepareMark() turns it off here.
    table->Close();
    EXPECT_EQ(table->MarkCount(), 2);
    table->UnMarkAllRows();
    EXPECT_FALSE(table->AnyRowMarked());
    EXPECT_TRUE(table->MarkEnabled());
    table->UnPrepareMark();
    EXPECT_FALSE(table->MarkEnabled());
    EXPECT_EQ(table->MarkListStr(), QString());
}

// GetValueCount() counts the rows whose field equals a value, and must leave the table's own
// filter text and Filtered state as it found them.
TEST(vhRamQueryTest, GetValueCountKeepsTheFilter)
{
    auto table = Table({{3, QStringLiteral("a")}, {3, QStringLiteral("b")}, {4, QStringLiteral("a")},
                        {3, QStringLiteral("c")}});
    EXPECT_EQ(table->GetValueCount(table->FieldByName(QStringLiteral("ID")), 3), 3);
    EXPECT_EQ(table->Filter(), QString());
    EXPECT_FALSE(table->Filtered());

    table->SetFilter(QStringLiteral("NAZWA = 'a'"));
    // The filter text is set but not switched on, so it must not narrow the count: three rows have
    // ID 3, while only one of them has NAZWA 'a'.
    EXPECT_EQ(table->GetValueCount(table->FieldByName(QStringLiteral("ID")), 3), 3);
    EXPECT_EQ(table->Filter(), QStringLiteral("NAZWA = 'a'"));
    EXPECT_FALSE(table->Filtered());
    EXPECT_EQ(table->RecordCount(), 4);

    // Now the filter applies and two rows remain, (3, a) and (4, a). RecordCount() after the call
    // shows that the same filter is in force again.
    table->SetFiltered(true);
    EXPECT_EQ(table->GetValueCount(table->FieldByName(QStringLiteral("ID")), 4), 1);
    EXPECT_TRUE(table->Filtered());
    EXPECT_EQ(table->RecordCount(), 2);

    // A value that does not fit the integer column makes the count throw. The filter, the Filtered
    // state and the controls have to be restored on this path too, or the table would stay
    // narrowed and its views frozen.
    EXPECT_THROW(table->GetValueCount(table->FieldByName(QStringLiteral("ID")), QStringLiteral("3 AND")), Exception);
    EXPECT_EQ(table->Filter(), QStringLiteral("NAZWA = 'a'"));
    EXPECT_TRUE(table->Filtered());
    EXPECT_FALSE(table->ControlsDisabled());
}

// OldValue() goes back to what the row held before its change, and Post() does not reset it. A row
// that was not changed gives its current value, as 11 shows.
TEST(vhRamQueryTest, OldValueOfPostedChangesLastsUntilClose)
{
    auto table = Table({{10, QStringLiteral("a")}, {11, QStringLiteral("b")}});
    TField* id = table->FieldByName(QStringLiteral("ID"));
    table->Edit();
    id->SetAsInteger(20);
    EXPECT_EQ(id->OldValue().toInt(), 10);
    table->Post();
    EXPECT_EQ(id->AsInteger(), 20);
    EXPECT_EQ(id->OldValue().toInt(), 10);
    table->Next();
    EXPECT_EQ(id->OldValue().toInt(), 11);

    // Reopening starts with no rows and no remembered changes, so the appended row is the first
    // one and its old value is its own 30. The field pointer taken at the start stays usable,
    // because this field was created by hand and not by opening the table.
    table->Close();
    table->Open();
    table->Append();
    id->SetAsInteger(30);
    table->Post();
    table->First();
    EXPECT_EQ(id->OldValue().toInt(), 30);
}

// The sort type and the case setting are two views of the same state as SortOptions(), so a change
// made through one of them has to show in the other.
TEST(vhRamQueryTest, SortSettings)
{
    auto table = Table({{1, QStringLiteral("b")}, {2, QStringLiteral("A")}, {3, QStringLiteral("c")}});
    table->SetSortedField(QStringLiteral("NAZWA"));
    table->SetSortCaseInsensitive(true);
    EXPECT_EQ(Names(*table), (QStringList{"A", "b", "c"}));
    table->SetSortType(stDesc);
    EXPECT_EQ(table->SortOptions(), TdxSortOption::soDesc | TdxSortOption::soCaseInsensitive);
    EXPECT_EQ(Names(*table), (QStringList{"c", "b", "A"}));

    // An empty set does not undo the descending, case-insensitive order chosen through the two
    // separate settings; those have to be changed themselves.
    table->SetSortOptions({});
    EXPECT_EQ(table->SortOptions(), TdxSortOption::soDesc | TdxSortOption::soCaseInsensitive);
    table->SetSortType(stAsc);
    table->SetSortCaseInsensitive(false);
    EXPECT_EQ(table->SortOptions(), TdxSortOptions());
    EXPECT_EQ(Names(*table), (QStringList{"A", "b", "c"}));
    // With the sort type back at ascending, an option given directly is accepted.
    table->SetSortOptions(TdxSortOption::soDesc);
    EXPECT_EQ(table->SortOptions(), TdxSortOptions(TdxSortOption::soDesc));

    // stNone also forgets the sorted field, and the rows return to the order in which they were
    // entered: b, A, c.
    table->SetSortType(stNone);
    EXPECT_EQ(table->SortedField(), QString());
    EXPECT_EQ(Names(*table), (QStringList{"b", "A", "c"}));
}

// The Create...Field() calls return a pointer to a field the table owns. Each adds the field and
// its definition, which is why FieldDefs() already counts three before CreateDataSet().
TEST(vhRamQueryTest, CreatedFields)
{
    TvhRamQuery table;
    TField* id = table.CreateInt64Field(QStringLiteral("ID"), QStringLiteral("Numer"), false);
    TField* kwota = table.CreateCurrencyField(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    TField* data = table.CreateDateTimeField(QStringLiteral("DATA"), QStringLiteral("Data"));
    EXPECT_EQ(id->DataType(), ftLargeint);
    EXPECT_FALSE(id->Visible());
    EXPECT_EQ(id->DisplayLabel(), QStringLiteral("Numer"));
    EXPECT_TRUE(data->Visible());
    auto* bcd = dynamic_cast<TBCDField*>(kwota);
    ASSERT_NE(bcd, nullptr);
    // Size is the number of decimals of a BCD field. Both formats show these four places, and the
    // leading comma in the display format adds thousands separators.
    EXPECT_EQ(bcd->Size(), 4);
    EXPECT_EQ(bcd->DisplayWidth(), 12);
    EXPECT_EQ(bcd->EditFormat(), QStringLiteral("##0.0000"));
    EXPECT_EQ(bcd->DisplayFormat(), QStringLiteral(",##0.0000"));
    EXPECT_EQ(table.FieldDefs().Count(), 3);
    table.CreateDataSet();
    table.Append();
    kwota->SetAsCurrency(Currency::FromDecimalText(QStringLiteral("1234.5")));
    table.Post();
    EXPECT_EQ(kwota->AsCurrency(), Currency::FromDecimalText(QStringLiteral("1234.5")));
}

TEST(vhRamQueryTest, CopyOfAnotherTableWithoutSourceQuery)
{
    auto source = Table({{1, QStringLiteral("Łódź")}, {2, QStringLiteral("Kraków")}});
    // The source stands on its last row, yet the copy has to contain both: copying does not start
    // from the source's cursor.
    source->Last();
    TvhRamQuery copy(nullptr, source.get());
    // The source is itself a table in memory with no query behind it, so there is none to pass on.
    EXPECT_EQ(copy.vhQuery(), nullptr);
    ASSERT_EQ(copy.FieldCount(), 2);
    EXPECT_EQ(copy.FieldByName(QStringLiteral("ID"))->DataType(), ftInteger);
    EXPECT_EQ(Names(copy), (QStringList{"Łódź", "Kraków"}));

    // The copied structure's fields live while the table is open; marking ends with them, the marks stay.
    copy.SetIdColumns(QStringLiteral("ID"));
    copy.PrepareMark(QString());
    // Names() left the copy at its end, and MarkRow() needs a current row.
    copy.First();
    copy.MarkRow();
    copy.Close();
    EXPECT_FALSE(copy.MarkEnabled());
    EXPECT_EQ(copy.MarkListStr(), QStringLiteral("1"));
}

TEST(vhRamQueryTest, LoadSkipsRowsTheTableRefuses)
{
    auto source = Table({{1, QStringLiteral("a")}, {VarNull(), QStringLiteral("b")}, {3, QStringLiteral("c")}});
    TvhRamQuery target;
    // Required makes the table refuse the source row with the null ID. The load drops that row and
    // carries on, so "c" after it still arrives.
    target.CreateIntegerField(QStringLiteral("ID"), QStringLiteral("Id"), true)->SetRequired(true);
    target.CreateStringField(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 20);
    // The target was never opened by the test; loading opens it from the fields created above.
    target.LoadFromDataset(source.get());
    EXPECT_TRUE(target.Active());
    EXPECT_EQ(Names(target), (QStringList{"a", "c"}));
}

// A field of the framework, as the query's field classes carry their definition.
class TTestDefField : public TIntegerField, public TmyFieldExt {};

TEST(vhRamQueryTest, FieldsComeFromFrameworkFieldsOnly)
{
    // Declared before both tables because their fields only point to it and it has to outlive
    // them.
    TdefPola definition;
    definition.FieldName = QStringLiteral("ID_KRAJ");
    definition.FieldType = ftInteger;
    definition.visible = true;
    definition.DisplayLabel = QStringLiteral("z definicji");
    definition.OpisPola = QStringLiteral("Kraj");
    definition.rodzajWysw = rwIlosc;

    TvhRamQuery source;
    auto framework = std::make_unique<TTestDefField>();
    framework->defPola = &definition;
    framework->SetFieldName(QStringLiteral("KRAJ"));
    framework->SetDisplayLabel(QStringLiteral("Kraj pochodzenia"));
    // A field added by hand brings no definition with it, unlike one from a Create...Field() call,
    // so the definition is added separately.
    source.FieldDefs().Add(QStringLiteral("KRAJ"), ftInteger);
    source.AddField(std::move(framework));
    source.CreateStringField(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 20);
    source.CreateDataSet();
    source.Append();
    source.FieldByName(QStringLiteral("KRAJ"))->SetAsInteger(48);
    source.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Polska"));
    source.Post();

    TvhRamQuery table;
    // This field has to be gone afterwards: CreateFieldsFromDataSet() replaces the existing
    // fields. NAZWA in the source carries no TmyFieldExt and is passed over, which leaves KRAJ
    // alone.
    table.CreateIntegerField(QStringLiteral("STARE"), QStringLiteral("Stare"), true);
    ASSERT_TRUE(table.CreateFieldsFromDataSet(&source));
    ASSERT_EQ(table.FieldCount(), 1);
    TField* kraj = table.Fields()[0];
    EXPECT_EQ(kraj->FieldName(), QStringLiteral("KRAJ"));
    // The label comes from the source field, not from the definition, which says "z definicji".
    EXPECT_EQ(kraj->DisplayLabel(), QStringLiteral("Kraj pochodzenia"));
    EXPECT_EQ(kraj->Alignment(), taRightJustify);
    // The new field shares the definition object itself, so the pointers are compared.
    EXPECT_EQ(GetFieldDefPola(kraj), &definition);
    EXPECT_EQ(GetFieldOpisPola(kraj), QStringLiteral("Kraj"));
    EXPECT_EQ(GetFieldRodzajWysw(kraj), rwIlosc);
    ASSERT_EQ(table.FieldDefs().Count(), 1);
    EXPECT_EQ(table.FieldDefs()[0].Name(), QStringLiteral("KRAJ"));

    // The source's NAZWA has no field here; the row is loaded with KRAJ alone.
    table.LoadFromDataset(&source);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(kraj->AsInteger(), 48);

    TvhRamQuery none;
    TvhRamQuery fieldless;
    // A source that offers no usable field is reported with false.
    EXPECT_FALSE(none.CreateFieldsFromDataSet(&fieldless));
}

// Sets up a database with three rows in KRAJ, one of them with a null KURS, and makes it the
// global one for the length of a test.
class vhRamQueryDbTest : public ::testing::Test {
protected:
    vhRamQueryDbTest()
        : FFile(QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, KOD VARCHAR(10), NAZWA VARCHAR(40), KURS NUMERIC(18,4),
  CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (1, 'PL', 'Polska', 1);
INSERT INTO KRAJ VALUES (2, 'DE', 'Niemcy', 4.3215);
INSERT INTO KRAJ VALUES (3, 'CZ', 'Czechy', NULL);
GRANT ALL ON KRAJ TO PUBLIC;
)"))
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        // The TvhQuery in the test is given neither a database nor a transaction and works through
        // these globals.
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~vhRamQueryDbTest() override
    {
        // The globals point at members of this object, so they are cleared before those members
        // are destroyed.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Members are destroyed in reverse order: the transaction goes first, then the connection, and
    // the file it uses last.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(vhRamQueryDbTest, CopiesTheRowsOfAQuery)
{
    TvhQuery query;
    query.SetIdColumns(QStringLiteral("ID_KRAJ"));
    query.SqlSet(QStringLiteral("ID_KRAJ, KOD, NAZWA, KURS"), QStringLiteral("KRAJ"), QString(), QString(),
                 QString(), QStringLiteral("ID_KRAJ"));
    ASSERT_TRUE(query.vhOpen(QStringLiteral("-a")));
    // Moves the source off its first row, to show that the copy takes all three rows anyway.
    query.Last();

    TvhRamQuery table(nullptr, &query);
    EXPECT_EQ(table.vhQuery(), &query);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(Names(table), (QStringList{"Polska", "Niemcy", "Czechy"}));
    table.Locate(QStringLiteral("ID_KRAJ"), 2);
    // KURS is NUMERIC(18,4), and all four decimals have to survive the copy.
    EXPECT_EQ(table.FieldByName(QStringLiteral("KURS"))->AsCurrency(), Currency::FromDecimalText(QStringLiteral("4.3215")));
    table.Last();
    // A null stays null in the copy and does not turn into 0.
    EXPECT_TRUE(table.FieldByName(QStringLiteral("KURS"))->IsNull());

    table.SetIdColumns(QStringLiteral("ID_KRAJ"));
    table.PrepareMark(QString());
    table.First();
    table.MarkRow();
    EXPECT_EQ(table.MarkListStr(), QStringLiteral("1"));

    // Editing the copy leaves the database alone.
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Rzeczpospolita"));
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("NAZWA"))->OldValue().toString(), QStringLiteral("Polska"));
    query.First();
    EXPECT_EQ(query.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Polska"));

    // A copy of a copy takes its rows from the table, including the edited name, but vhQuery()
    // still leads to the original query and not to the table in between.
    TvhRamQuery again(nullptr, &table);
    EXPECT_EQ(again.vhQuery(), &query);
    EXPECT_EQ(again.RecordCount(), 3);
    again.First();
    EXPECT_EQ(again.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Rzeczpospolita"));
}

} // namespace
