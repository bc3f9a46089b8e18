/*
 * Fills a TTable with more rows than it keeps in memory and checks that they read back unchanged,
 * then that a full temporary disk ends AddRow with an error. RowOf derives a row from its index
 * alone, so ExpectRow can build the expected row again instead of storing it. The first test reads
 * in steps and in jumps; the second points TMPDIR at a small disk before the table is made.
 */
#include "platform/data/Variants.h"
#include "platform/reportengine/RbData.h"
#include "platform/reportengine/RbError.h"
#include "testing/EnvGuard.h"
#include "testing/SmallDisk.h"

#include <gtest/gtest.h>

namespace {

using RbData::TTable;

// Mixes types, nulls and sizes by the index: row 15 has both a null that keeps its double type and
// a QVariant with no type, row 7 has an empty byte array, and row 1 ends in 8589934592, which
// needs more than 32 bits.
QVariantList RowOf(int i)
{
    return {i,
            QStringLiteral("Klient Żółć %1").arg(i),
            QVariant::fromValue(Currency::FromRaw(i * 12345LL)),
            QVariant::fromValue(TDateTime(45000.25 + i)),
            i % 3 == 0 ? VarNullOf(QMetaType::fromType<double>()) : QVariant(i * 0.5),
            QByteArray(i % 7, char('a' + i % 26)),
            i % 5 == 0 ? QVariant() : QVariant(qlonglong(i) << 33)};
}

void ExpectRow(const TTable& table, int row)
{
    const QVariantList expected = RowOf(row);
    for (int c = 0; c < int(expected.size()); ++c) {
        const QVariant value = table.Value(row, c);
        // Type and nullness are compared first because QVariant equality alone can hold across
        // numeric types, as between an int 2 and a double 2.0.
        ASSERT_EQ(value.metaType(), expected[c].metaType()) << "row " << row << " column " << c;
        ASSERT_EQ(value.isNull(), expected[c].isNull()) << "row " << row << " column " << c;
        ASSERT_EQ(value, expected[c]) << "row " << row << " column " << c;
    }
}

// Rows past those kept in memory read back the same, whatever order the layout asks for them in.
TEST(DataTableTest, RowsPastMemoryReadBackInEveryOrderTheLayoutUses)
{
    TTable table({QStringLiteral("ID"), QStringLiteral("NAZWA"), QStringLiteral("KWOTA"), QStringLiteral("DATA"),
                  QStringLiteral("ILE"), QStringLiteral("BLOB"), QStringLiteral("DUZA")});
    const int rows = TTable::MemoryRows + 1500;
    for (int i = 0; i < rows; ++i)
        table.AddRow(RowOf(i));
    ASSERT_EQ(table.RowCount(), rows);
    EXPECT_EQ(table.ColumnIndex(QStringLiteral("kwota")), 2);
    EXPECT_EQ(table.ColumnIndex(QStringLiteral("BRAK")), -1);

    // Each row with a look back at the one before, as group changes do; then a second pass from the start.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < rows; ++i) {
            ExpectRow(table, i);
            if (i > 0)
                ExpectRow(table, i - 1);
            ExpectRow(table, i);
        }
    // Long jumps both ways, with neighbours on either side of 256 and 512 rows past memory read in
    // descending order.
    for (const int row : {rows - 1, TTable::MemoryRows + 700, TTable::MemoryRows, 0, TTable::MemoryRows + 256,
                          TTable::MemoryRows + 255, TTable::MemoryRows + 1200, rows - 2, TTable::MemoryRows + 512,
                          TTable::MemoryRows + 511, TTable::MemoryRows + 512})
        ExpectRow(table, row);
}

// Rows the temporary folder's disk cannot hold fail the report saying why in Polish and leave nothing there.
TEST(DataTableTest, RowsTheTemporaryDiskCannotHoldSayWhyInPolish)
{
    vhtest::SmallDisk dysk(256);
    VH_REQUIRE_SMALL_DISK(dysk);
    const vhtest::TEnvGuard temp("TMPDIR", dysk.Path().toUtf8());
    dysk.Fill(64 * 1024);
    TTable table({QStringLiteral("ID"), QStringLiteral("NAZWA"), QStringLiteral("KWOTA"), QStringLiteral("DATA"),
                  QStringLiteral("ILE"), QStringLiteral("BLOB"), QStringLiteral("DUZA")});
    try {
        for (int i = 0; i < TTable::MemoryRows + 20000; ++i)
            table.AddRow(RowOf(i));
        ADD_FAILURE() << "rows past the disk's room were taken";
    } catch (const EReportError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Nie można zapisać danych raportu w pliku tymczasowym: brak miejsca na dysku"));
    }
    // The table is still in scope, so its destructor cannot be what emptied the folder.
    EXPECT_EQ(dysk.Entries(), QStringList());
}

} // namespace
