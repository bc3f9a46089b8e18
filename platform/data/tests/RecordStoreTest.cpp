/*
 * Tests the storage of rows from the data set down to its parts: the heap that holds texts and
 * bytes, the pool that hands out fixed-size records, the list that orders them, and the memory
 * pages beneath. Row tests derive the name and amount from the id alone, so a row can be checked
 * anywhere without keeping a second copy. The lower tests use the parts directly, with sizes
 * picked around points where the layout changes. Row counts are large on purpose, so that values
 * are read back long after the storage has grown past them.
 */
#include "TestDataSets.h"
#include "platform/data/DbError.h"
#include "platform/data/RecordAccess.h"
#include "platform/data/RowList.h"
#include "platform/rtl/CodePage.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Texts of every kind the value heap keeps apart: ASCII, Latin-1 beyond ASCII, letters that need UTF-16.
QString NameOf(int id)
{
    // The id alone decides the kind: 7 gives "Łódź 7", 8 gives a null name, and 39 gives just
    // "39", as 39 % 13 repeats the x zero times.
    switch (id % 5) {
    case 0: return QStringLiteral("Kontrahent %1").arg(id);
    case 1: return QStringLiteral("Café %1").arg(id);
    case 2: return QStringLiteral("Łódź %1").arg(id);
    case 3: return QString();
    default: return QStringLiteral("x").repeated(id % 13) + QString::number(id);
    }
}

Currency AmountOf(int id) { return Currency::FromDecimalText(QStringLiteral("%1.25").arg(id)); }

// Ids run from 1 without gaps, so in an unfiltered set a row's id equals its record number until a
// row is inserted or deleted.
void FillRows(TRowSource& ds, int count)
{
    for (int id = 1; id <= count; ++id)
        ds.Rows.push_back({id, NameOf(id), AmountOf(id)});
}

// The ASSERT leaves only this function when the id is wrong. A caller goes on regardless, so a
// long loop has to look for failures itself.
void ExpectRow(const TDataSet& ds, int id)
{
    ASSERT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), id);
    const TField* name = ds.FieldByName(QStringLiteral("NAME"));
    EXPECT_EQ(name->IsNull(), NameOf(id).isNull()) << id;
    EXPECT_EQ(name->AsString(), NameOf(id)) << id;
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AMOUNT"))->AsCurrency(), AmountOf(id)) << id;
}

TEST(RecordStore, TextsKeepEveryCharacterWhateverTheyNeed)
{
    // 201 characters, so the value is long as well as outside Latin-1, and its last letter shows
    // whether the end was kept.
    const QString long1 = QStringLiteral("ą").repeated(200) + QStringLiteral("z");
    TMemDataSet table;
    table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    table.FieldDefs().Add(QStringLiteral("NAME"), ftString, 0);
    table.CreateDataSet();
    const std::vector<std::pair<int, QString>> rows = {
        {1, "lody"}, {2, "CAFÉ"}, {3, "café"}, {4, "Łódź"}, {5, QString("")}, {6, long1}, {7, QString()}};
    FillNames(table, rows);
    for (const auto& [id, name] : rows) {
        ASSERT_TRUE(table.Locate(QStringLiteral("ID"), id));
        TField* field = table.FieldByName(QStringLiteral("NAME"));
        EXPECT_EQ(field->AsString(), name) << id;
        QStringView view;
        // The result tells null from empty: row 5 holds an empty text and gives true, row 7 holds
        // a null and gives false. AsString alone would show both as equal texts.
        EXPECT_EQ(field->GetData(table.ActiveBuffer(), &view), !name.isNull()) << id;
        EXPECT_EQ(view.toString(), name.isNull() ? QString() : name) << id;
    }

    struct TCase {
        QString key;
        TLocateOptions options;
        int id;
    };
    // An id of 0 means no row may match. "Café" without regard to case stops at row 2, which
    // stands before row 3, while "caf" with case passes over "CAFÉ" and finds row 3. The trailing
    // space in "łódź " makes the key longer than the stored text, so it is no prefix, and "cafe"
    // shows that accents are not ignored.
    const TCase cases[] = {
        {"café", {}, 3},
        {"CAFÉ", {}, 2},
        {"Café", loCaseInsensitive, 2},
        {"caf", loPartialKey, 3},
        {"łó", loCaseInsensitive | loPartialKey, 4},
        {"Łódź", {}, 4},
        {"ąąą", loPartialKey, 6},
        {long1, {}, 6},
        {"łódź ", loCaseInsensitive | loPartialKey, 0},
        {"cafe", {}, 0},
    };
    for (const TCase& c : cases) {
        table.First();
        EXPECT_EQ(table.Locate(QStringLiteral("NAME"), c.key, c.options), c.id != 0) << c.key.toStdString();
        if (c.id != 0) {
            EXPECT_EQ(table.FieldByName(QStringLiteral("ID"))->AsInteger(), c.id) << c.key.toStdString();
        }
    }

    // Ordering compares Latin-1 and UTF-16 texts alike.
    table.SetIndexFieldNames(QStringLiteral("NAME"));
    table.SetSortOptions(TMemDataSet::soCaseInsensitive);
    QStringList order;
    for (table.First(); !table.Eof(); table.Next())
        order << table.FieldByName(QStringLiteral("NAME"))->AsString().left(3);
    // The empty and the null text come first. After them letters go by character code, not by the
    // alphabet: ą is U+0105 and ł is U+0142, so both follow the plain l of "lody". "CAFÉ" and
    // "café" are equal here and keep their order of entry.
    EXPECT_EQ(order, QStringList({"", "", "CAF", "caf", "lod", "ąąą", "Łód"}));

    TMemDataSet copy;
    // The source is sorted by name at this point, so the copy is checked by looking up each ID and
    // not by position.
    copy.CopyDataSet(table, TMemDataSet::coStructure | TMemDataSet::coRestart | TMemDataSet::coAppend);
    for (const auto& [id, name] : rows) {
        ASSERT_TRUE(copy.Locate(QStringLiteral("ID"), id));
        EXPECT_EQ(copy.FieldByName(QStringLiteral("NAME"))->AsString(), name) << id;
    }
}

TEST(RecordStore, RowsOfEarlyChunksStayTheirsWhileManyMoreArrive)
{
    // Past the count at which the list of rows is mapped on its own.
    constexpr int Count = 300'000;
    TRowSource ds;
    FillRows(ds, Count);
    ds.SetBufferChunks(100);
    ds.Open();
    ds.MoveBy(6);
    // Taken while the cursor is on row 7, before Last brings in the rest, so it has to keep naming
    // that row while the storage grows.
    const TBookmark early = ds.GetBookmark();
    ds.Last();
    EXPECT_EQ(ds.RecordCount(), Count);
    EXPECT_GT(ds.FetchCalls, 400);
    ds.GotoBookmark(early);
    ExpectRow(ds, 7);

    // An edit of an early row: the old value is the row as fetched, a cancel brings it back.
    TField* name = ds.FieldByName(QStringLiteral("NAME"));
    ds.Edit();
    name->SetAsString(QStringLiteral("Żółw"));
    // The old value stays the fetched "Łódź 7" while the row shows the new text. The second edit
    // below expects the same old value, so the cancelled text must leave no trace.
    EXPECT_EQ(name->OldValue(), QVariant(NameOf(7)));
    EXPECT_EQ(name->AsString(), "Żółw");
    ds.Cancel();
    ExpectRow(ds, 7);
    ds.Edit();
    name->SetAsString(QStringLiteral("zmieniony"));
    EXPECT_EQ(name->OldValue(), QVariant(NameOf(7)));
    ds.Post();
    EXPECT_EQ(name->AsString(), "zmieniony");
    ds.Next();
    ExpectRow(ds, 8);

    // Insert and delete in the middle of the rows.
    ds.SetRecNo(25'000);
    // The new row takes number 25,000 and pushes the ids from 25,000 on one place down. That is
    // why record number 30,001 then holds id 30,000, and after its deletion the cursor stands on
    // id 30,001.
    ds.Insert();
    ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(-1);
    name->SetAsString(QStringLiteral("wstawiony"));
    ds.Post();
    ds.SetRecNo(30'001);
    ExpectRow(ds, 30'000);
    ds.Delete();
    ExpectRow(ds, 30'001);
    ds.SetRecNo(25'000);
    EXPECT_EQ(name->AsString(), "wstawiony");
    ds.Next();
    ExpectRow(ds, 25'000);
    ds.GotoBookmark(early);
    EXPECT_EQ(name->AsString(), "zmieniony");

    // Every other row still holds its own values.
    int id = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int current = ds.FieldByName(QStringLiteral("ID"))->AsInteger();
        // These two rows no longer match NameOf: -1 was inserted and 7 was renamed.
        if (current == -1 || current == 7)
            continue;
        // Computes the id expected next from the last one, stepping over the two gaps: after 6
        // comes 8, since row 7 is skipped above, and after 29,999 comes 30,001, since 30,000 was
        // deleted. A lost or doubled row breaks the sequence at once.
        id = id + 1 == 30'000 ? 30'001 : (id + 1 == 7 ? 8 : id + 1);
        ExpectRow(ds, id);
        // Without this stop one shifted row could report a failure for each of the rows after it.
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_EQ(id, Count);
}

TEST(RecordStore, AFilterSpansTheChunkBoundaries)
{
    TRowSource ds;
    FillRows(ds, 1000);
    ds.SetBufferChunks(64);
    // The name condition also removes ids that end in 3 or 8, whose names are null. Of the 141 ids
    // from 60 to 200 that leaves 113.
    ds.SetFilter(QStringLiteral("ID >= 60 AND ID <= 200 AND NAME <> NULL"));
    ds.SetFiltered(true);
    ds.Open();
    QList<int> ids;
    for (; !ds.Eof(); ds.Next()) {
        ExpectRow(ds, ds.FieldByName(QStringLiteral("ID"))->AsInteger());
        ids << ds.FieldByName(QStringLiteral("ID"))->AsInteger();
    }
    QList<int> expected;
    for (int id = 60; id <= 200; ++id)
        if (!NameOf(id).isNull())
            expected << id;
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ds.RecordCount(), expected.size());
    // Walking backwards takes the expected ids from the end of the list, so an empty list
    // afterwards shows that no row was missed on the way to the first.
    for (ds.Last(); !ds.Bof(); ds.Prior())
        ASSERT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), expected.takeLast());
    EXPECT_TRUE(expected.isEmpty());
}

TEST(RecordStore, EveryFormOfStoredTextReadsBackAtAnyLength)
{
    // Lengths on both sides of the limits of the one-byte and the two-byte header; odd 8-bit lengths
    // leave UTF-16 values unaligned unless the heap aligns them.
    TValueHeap heap;
    // Both code pages use one byte for a character. The phrase has 17 characters, so an odd repeat
    // count gives an odd number of bytes.
    const QByteArray polish = CodePage::Encode(QStringLiteral("Zażółć gęślą jaźń"), TCodePage::Windows1250);
    const QByteArray mazur = CodePage::Encode(QStringLiteral("Łódź"), TCodePage::Cp852);
    // One count means different sizes for each form: at 32 the é text takes 32 bytes, the Ż text
    // 64 in UTF-16 and the coded phrase 544.
    for (const int repeat : {1, 3, 31, 32, 4095, 4096, 8191, 8192, 20000}) {
        const QString wide = QStringLiteral("Ż").repeated(repeat);
        const QString latin1 = QStringLiteral("é").repeated(repeat);
        const QByteArray coded = polish.repeated(repeat);
        const TValueHeap::TStored a = heap.StoreLatin1(QLatin1StringView(latin1.toLatin1()));
        // Stored right after the Latin-1 text, whose odd length at counts such as 1 and 31 is what
        // could push this value to an odd address.
        const TValueHeap::TStored b = heap.StoreText(wide);
        const TValueHeap::TStored c = heap.StoreCoded(coded, TTextForm::Windows1250);
        const TValueHeap::TStored d = heap.StoreCoded(mazur, TTextForm::Cp852);
        const TValueHeap::TStored e = heap.StoreBytes(coded);
        EXPECT_EQ(TValueHeap::Text(a).ToString(), latin1) << repeat;
        EXPECT_EQ(TValueHeap::Text(b).ToString(), wide) << repeat;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(TValueHeap::Text(b).WideView().utf16()) % 2, 0u) << repeat;
        EXPECT_EQ(TValueHeap::Text(c).ToString(), QStringLiteral("Zażółć gęślą jaźń").repeated(repeat)) << repeat;
        // The length is in characters, which equals the byte count for a single-byte code page.
        EXPECT_EQ(TValueHeap::Text(c).Length(), coded.size()) << repeat;
        EXPECT_EQ(TValueHeap::Text(d).ToString(), QStringLiteral("Łódź")) << repeat;
        EXPECT_EQ(TValueHeap::Bytes(e), QByteArrayView(coded)) << repeat;
        // A stored value copied as it is keeps its form.
        EXPECT_EQ(TValueHeap::Text(heap.StoreText(TValueHeap::Text(c))).ToString(), TValueHeap::Text(c).ToString()) << repeat;
        EXPECT_EQ(TValueHeap::Text(heap.StoreText(TValueHeap::Text(c))).Form(), TTextForm::Windows1250) << repeat;
    }
}

TEST(RecordStore, FetchedTextKeepsItsFormAndShortTextCostsOneByteOverItsData)
{
    // Text as a fetch hands it over, on both sides of the one-byte header's limit and of the copy in
    // words: ASCII is kept as Latin-1, other text in its code page.
    TValueHeap heap;
    for (const int length : {1, 7, 31, 32, 64, 65, 4095, 4096}) {
        const QString ascii = QStringLiteral("k").repeated(length);
        const QString polish = QStringLiteral("ż").repeated(length);
        const TValueHeap::TStored a = heap.StoreCodePage(ascii.toLatin1(), TTextForm::Windows1250);
        const TValueHeap::TStored b = heap.StoreCodePage(CodePage::Encode(polish, TCodePage::Windows1250), TTextForm::Windows1250);
        EXPECT_EQ(TValueHeap::Text(a).Form(), TTextForm::Latin1) << length;
        EXPECT_EQ(TValueHeap::Text(a).ToString(), ascii) << length;
        EXPECT_EQ(TValueHeap::Text(b).Form(), TTextForm::Windows1250) << length;
        EXPECT_EQ(TValueHeap::Text(b).ToString(), polish) << length;
    }
    // Values follow one another in a block: the distance between two is the first one's size.
    TValueHeap sizes;
    // A heap of its own keeps these four values next to one another. The first has 24 characters,
    // so a one-byte header makes the next value start 25 bytes later; the one of 40 needs a
    // two-byte header and takes 42.
    const TValueHeap::TStored first = sizes.StoreCodePage(QByteArrayView("Kontrahent numer 1234567"), TTextForm::Windows1250);
    const TValueHeap::TStored second = sizes.StoreLatin1(QLatin1StringView("abc"));
    const TValueHeap::TStored third = sizes.StoreLatin1(QLatin1StringView(QByteArray(40, 'x')));
    const TValueHeap::TStored fourth = sizes.StoreBytes(QByteArrayView("z"));
    EXPECT_EQ(second - first, 1 + 24);
    EXPECT_EQ(third - second, 1 + 3);
    EXPECT_EQ(fourth - third, 2 + 40);
}

TEST(RecordStore, NullsOfManyFieldsStayApart)
{
    // Ten fields: their null flags share bytes, and each must be set and cleared alone.
    constexpr int Count = 10;
    TMemDataSet table;
    for (int i = 0; i < Count; ++i)
        table.FieldDefs().Add(QStringLiteral("F%1").arg(i), ftInteger);
    table.CreateDataSet();
    // Each bit stands for one field: none set, all ten, the even ones, the odd ones, then fields 0
    // and 8 alone, and finally fields 1 to 7. Neighbouring rows thus differ in many flags, and a
    // flag written to the wrong place shows up as a wrong null.
    constexpr std::array Masks{0x000, 0x3FF, 0x155, 0x2AA, 0x101, 0x0FE};
    for (int mask : Masks) {
        table.Append();
        for (int i = 0; i < Count; ++i)
            if (mask & (1 << i))
                table.Fields()[i]->SetAsInteger(i + 1);
        table.Post();
    }
    int row = 0;
    for (table.First(); !table.Eof(); table.Next(), ++row) {
        const int mask = Masks[std::size_t(row)];
        for (int i = 0; i < Count; ++i) {
            EXPECT_EQ(table.Fields()[i]->IsNull(), !(mask & (1 << i))) << row << ' ' << i;
            if (mask & (1 << i)) {
                EXPECT_EQ(table.Fields()[i]->AsInteger(), i + 1) << row << ' ' << i;
            }
        }
    }
    // A value refused by its validation leaves the null flags of the other fields as they were.
    table.First();
    table.Edit();
    // The first row was made with mask 0, so its fields are all null and field 9 becomes the only
    // one with a value. The refused write to field 8 must then neither set its own flag nor clear
    // that of field 9.
    table.Fields()[9]->SetAsInteger(10);
    table.Fields()[8]->OnValidate = [](TField*) { throw EDatabaseError(QStringLiteral("refused")); };
    EXPECT_THROW(table.Fields()[8]->SetAsInteger(9), EDatabaseError);
    EXPECT_TRUE(table.Fields()[8]->IsNull());
    EXPECT_FALSE(table.Fields()[9]->IsNull());
    EXPECT_TRUE(table.Fields()[0]->IsNull());
}

TEST(RecordStore, TooLongAValueIsRefused)
{
    TValueHeap heap;
    const QByteArray bytes(16, 'a');
    const TValueHeap::TStored stored = heap.StoreBytes(bytes);
    EXPECT_EQ(TValueHeap::Bytes(stored), QByteArrayView(bytes));
    // A null view gives a null handle, not a stored value of length zero.
    EXPECT_EQ(heap.StoreBytes(QByteArrayView()), nullptr);
    // The view claims 2^31 characters over a literal of one, so the refusal has to come from the
    // length alone, before the text is read.
    EXPECT_THROW(heap.StoreLatin1(QLatin1StringView("a", qsizetype(1) << 31)), EDatabaseError);
}

TEST(RecordStore, AValueBeyondTheAddressesARecordHoldsIsRefused)
{
    TRowSource ds;
    FillRows(ds, 1);
    ds.Open();
    const TField& name = *ds.FieldByName(QStringLiteral("NAME"));
    std::vector<std::byte> record(64);
    TValueHeap heap;
    const TValueHeap::TStored stored = heap.StoreText(QStringLiteral("Żółw"));
    RecordAccess::Put(record.data(), name, stored);
    // Adds the limit bit to a real address to get one too large for a record. It is only a number
    // to be refused and is not read through.
    const auto beyond = reinterpret_cast<TValueHeap::TStored>(RecordAccess::StoredLimit | reinterpret_cast<std::uintptr_t>(stored));
    EXPECT_THROW(RecordAccess::Put(record.data(), name, beyond), EDatabaseError);
    // The record keeps the value it had.
    EXPECT_EQ(RecordAccess::Text(record.data(), name).ToString(), QStringLiteral("Żółw"));
}

TEST(RecordStore, ARecordIsFoundByItsNumberInBlocksOfEverySize)
{
    // Sizes whose records fill the doubling blocks and run on into huge-page blocks; a record larger
    // than a huge page takes a block of its own.
    const std::pair<uint32_t, std::size_t> cases[] = {{1, 40'000}, {27, 250'000}, {4'999, 1'500}, {3u << 20, 3}};
    for (const auto& [size, count] : cases) {
        TRecordPool pool;
        pool.Reset(size, 0);
        std::vector<std::byte*> made;
        for (std::size_t i = 0; i < count; ++i) {
            made.push_back(pool.Allocate());
            // Marks the last byte of the record, where an overlap with the next one would show.
            // The marks repeat after 251 records, an odd step that does not line up with blocks
            // sized in powers of two.
            made.back()[size - 1] = std::byte(i % 251);
        }
        ASSERT_EQ(pool.Count(), count) << size;
        for (std::size_t i = 0; i < count; ++i) {
            // At and Sequence are inverses: a number leads to the address handed out for it, and
            // the address leads back to the number. Checking after the last allocation also proves
            // that records do not move while the pool grows.
            ASSERT_EQ(pool.At(i), made[i]) << size << ' ' << i;
            ASSERT_EQ(pool.Sequence(made[i]), std::ptrdiff_t(i)) << size << ' ' << i;
            ASSERT_EQ(made[i][size - 1], std::byte(i % 251)) << size << ' ' << i;
        }
        // A local variable lies outside the pool's blocks, so it has no number.
        const std::byte outside{};
        EXPECT_EQ(pool.Sequence(&outside), -1) << size;
        pool.Clear();
        EXPECT_EQ(pool.Count(), 0u) << size;
    }
}

TEST(RecordStore, RowsKeepTheirOrderThroughEveryChangeOfIt)
{
    TRecordPool pool;
    // A record is just the four bytes of one int32_t. The helpers copy it with memcpy, so the
    // bytes are not read through a pointer of another type.
    pool.Reset(4, 0);
    TRowList rows(pool);
    const auto numberOf = [](const std::byte* record) {
        int32_t value = 0;
        std::memcpy(&value, record, sizeof value);
        return value;
    };
    const auto make = [&](int32_t value) {
        std::byte* record = pool.Allocate();
        std::memcpy(record, &value, sizeof value);
        return record;
    };
    const auto order = [&] {
        std::vector<int32_t> values;
        for (std::size_t i = 0; i < rows.Size(); ++i)
            values.push_back(numberOf(rows[i]));
        return values;
    };
    for (int32_t i = 0; i < 5; ++i)
        rows.Append(make(i * 10));
    // Position 5 equals the size, so this insert adds at the end.
    rows.Insert(5, make(50));
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 10, 20, 30, 40, 50}));
    // The second argument is a guess at the position. The answer is the same without one (-1) and
    // with the right one; further down a wrong guess of 0 still leads to 1.
    EXPECT_EQ(rows.IndexOf(pool.At(3), -1), 3);
    EXPECT_EQ(rows.IndexOf(pool.At(3), 3), 3);
    rows.Insert(1, make(5));
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 5, 10, 20, 30, 40, 50}));
    rows.Append(make(60));
    // Removes the value 20 at position 3, which was the third record allocated and so is number 2
    // in the pool.
    rows.Erase(3);
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 5, 10, 30, 40, 50, 60}));
    // A removed row is no row, though its record stays in the pool.
    EXPECT_EQ(rows.IndexOf(pool.At(2), -1), -1);
    // Pool numbers follow allocation, not row order: the value 5 was the seventh record made,
    // hence number 6, but it stands at position 1.
    EXPECT_EQ(rows.IndexOf(pool.At(6), 0), 1);
    const TRowList::TLess descending = [&](const std::byte* a, const std::byte* b) { return numberOf(a) > numberOf(b); };
    rows.Sort(descending);
    EXPECT_EQ(order(), (std::vector<int32_t>{60, 50, 40, 30, 10, 5, 0}));
    const int32_t changed = 42;
    std::memcpy(rows[0], &changed, sizeof changed);
    // Only the first row was changed, from 60 to 42, and the others are still sorted. It moves
    // behind 50 and ahead of 40, and the result is its new position.
    EXPECT_EQ(rows.Reposition(0, descending), 1);
    EXPECT_EQ(order(), (std::vector<int32_t>{50, 42, 40, 30, 10, 5, 0}));
    // The rows are cleared ahead of the pool, so the list holds no record that the pool has
    // already given up.
    rows.Clear();
    pool.Clear();
    EXPECT_EQ(rows.Size(), 0u);
    rows.Append(make(7));
    EXPECT_EQ(order(), (std::vector<int32_t>{7}));
}

TEST(RecordStore, ABookmarkFromBeforeAReopenMatchesNoRow)
{
    TRowSource ds;
    FillRows(ds, 20);
    ds.Open();
    ds.MoveBy(4);
    // Both fillings stop at the fifth row, so the two bookmarks would be equal if they held
    // nothing but the place within a filling.
    const TBookmark before = ds.GetBookmark();
    ds.Close();
    ds.Open();
    ds.MoveBy(4);
    // The same row of the new filling has the same id within it, but not the same bookmark.
    EXPECT_FALSE(ds.GetBookmark() == before);
    EXPECT_FALSE(ds.BookmarkValid(before));
    EXPECT_THROW(ds.GotoBookmark(before), EDatabaseError);
    // Shows that the refusal above concerns the old bookmark only; one taken after the reopening
    // still leads back to id 5.
    const TBookmark after = ds.GetBookmark();
    ds.First();
    ds.GotoBookmark(after);
    ExpectRow(ds, 5);
}

} // namespace

namespace {

// Which pages of the range the process holds, one flag per page.
std::vector<bool> ResidentPages(const std::byte* data, std::size_t size)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounds up, so a last page that is only partly covered gets a flag too. mincore fills one
    // byte for each page.
    std::vector<unsigned char> flags((size + page - 1) / page);
    // The start has to lie on a page boundary, or the call fails. A failure gives an empty list,
    // which the caller checks for before comparing pages.
    if (mincore(const_cast<std::byte*>(data), size, flags.data()) != 0)
        return {};
    std::vector<bool> resident;
    for (unsigned char flag : flags)
        resident.push_back((flag & 1) != 0);
    return resident;
}

} // namespace

TEST(RecordStore, PagesAreReadiedAPieceAheadOfTheWrites)
{
    // Mapped on its own, on small pages.
    const TMemoryBlock block(2 * TMemoryBlock::HugeSize);
    // Tries the request on one page first, as a kernel that does not know it answers EINVAL. The
    // page belongs to the first piece, which is expected to be resident anyway, so the trial does
    // not disturb the counts below.
    if (madvise(block.Data(), std::size_t(sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        GTEST_SKIP() << "the kernel cannot populate pages ahead";
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Pieces are measured in pages of the running system, so the check does not assume a page
    // size.
    const std::size_t pieces = TPagePrefault::Piece / page;
    TPagePrefault prefault;
    prefault.Start(block.Data(), block.Size());
    // The byte past the first piece readies the second piece whole, and nothing beyond it.
    prefault.Reach(block.Data() + TPagePrefault::Piece + 1);
    std::vector<bool> resident = ResidentPages(block.Data(), block.Size());
    // An empty list would pass the loop below without a single check.
    ASSERT_FALSE(resident.empty());
    for (std::size_t i = 0; i < resident.size(); ++i)
        EXPECT_EQ(resident[i], i < 2 * pieces) << "page " << i;
    // An end outside the block (a block that has moved since) readies nothing; the last byte readies the rest.
    prefault.Reach(block.Data() + block.Size() + 1);
    // Compares with the state from before the call, so a page readied by mistake shows up.
    EXPECT_EQ(ResidentPages(block.Data(), block.Size()), resident);
    prefault.Reach(block.Data() + block.Size());
    resident = ResidentPages(block.Data(), block.Size());
    // The full count covers the pieces between the second and the end as well, which were skipped
    // until now.
    EXPECT_EQ(std::count(resident.begin(), resident.end(), true), qsizetype(resident.size()));
}
