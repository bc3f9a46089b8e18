/*
 * Checks how document headers are stored: flags packed into switch columns, the amount columns
 * that the editable variants may write, and row locks between two database connections. The flag
 * and currency tests write through an editable query, commit and then read the value back, so they
 * cover the stored result and not just the record in memory. The variant test looks at the
 * generated update statement and the read-only state of the fields without opening the query. The
 * lock test depends on the exact order in which its two transactions begin and end.
 */
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhSQL.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>

namespace {

using tablestest::SelectFields;

// The word boundaries keep a column from matching inside a longer name: SUMAOG must not be found
// in SUMAOGWAL, which one variant writes while leaving SUMAOG out.
bool Mentions(const QStringList& sql, const QString& column)
{
    return sql.join(u' ').contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column)));
}

class DocumentHeaderTest : public tablestest::TCompanyWritingTest {};

// Each flag reads and writes its own bit of its switch column; a NULL column reads as no flag set.
TEST_F(DocumentHeaderTest, FlagsReadAndWriteTheirOwnBit)
{
    Exec(QStringLiteral("INSERT INTO NAGL (ID_NAGL) VALUES (1)"));
    // Start values with neighbouring bits set show that a setter leaves them alone: clearing 0x8
    // in 31 gives 0x17, and clearing 0x80 in 129 gives 1. Starting from 127, all bits below 0x80
    // are set and the flag must still read false. Setting a flag on NULL stores that bit alone.
    struct TCase {
        const char* Column;
        const char* Start;  // SQL literal
        std::function<bool(const TQNAGL&)> Get;
        std::function<void(TQNAGL&, bool)> Set;
        bool Before;
        bool Value;
        int Stored;
    } const cases[] = {
        {"PRZELACZNIK1", "NULL", &TQNAGL::AKCEPT, &TQNAGL::SetAKCEPT, false, true, 0x8},
        {"PRZELACZNIK1", "31", &TQNAGL::AKCEPT, &TQNAGL::SetAKCEPT, true, false, 0x17},
        {"PRZELACZNIK1", "23", &TQNAGL::AKCEPT, &TQNAGL::SetAKCEPT, false, true, 0x1F},
        {"PRZELACZNIK1", "NULL", &TQNAGL::ZmianaVatUE_P1, &TQNAGL::SetZmianaVatUE_P1, false, true, 0x40000000},
        {"PRZELACZNIK2", "-1", &TQNAGL::ProdukcjaRWDodRozliczony, &TQNAGL::SetProdukcjaRWDodRozliczony, true, false,
         ~0x100},
        {"PRZELACZNIK3", "128", &TQNAGL::WZDOFWZ_P3, &TQNAGL::SetWZDOFWZ_P3, true, true, 0x80},
        {"PRZELACZNIK3", "129", &TQNAGL::WZDOFWZ_P3, &TQNAGL::SetWZDOFWZ_P3, true, false, 0x1},
        {"PRZELACZNIK3", "127", &TQNAGL::WZDOFWZ_P3, &TQNAGL::SetWZDOFWZ_P3, false, false, 0x7F},
        {"PRZELACZNIK3", "0", &TQNAGL::ObslTransakcjeTrojstronne, &TQNAGL::SetObslTransakcjeTrojstronne, false, true,
         0x10000},
    };
    for (const TCase& c : cases) {
        const QString column = QLatin1String(c.Column);
        SCOPED_TRACE(column.toStdString() + " " + c.Start);
        // Start is put into the statement as text, because NULL could not be passed as a number.
        // All cases reuse the same row, so this also resets the column left by the case before.
        Exec(QStringLiteral("UPDATE NAGL SET %1 = %2 WHERE ID_NAGL = 1").arg(column, QLatin1String(c.Start)));
        std::unique_ptr<TQNAGL> nagl(TvhQuery::NewEditable<TQNAGL>(nullptr, Tr.get(), true, true, false));
        SelectFields(*nagl, QStringLiteral("ID_NAGL = 1"));
        ASSERT_TRUE(nagl->vhOpen(QString()));
        EXPECT_EQ(c.Get(*nagl), c.Before);
        ASSERT_TRUE(nagl->vhEdit(QString()));
        c.Set(*nagl, c.Value);
        ASSERT_TRUE(nagl->vhPost(QString()));
        ASSERT_TRUE(Tr->vhCommit(QString()));
        nagl->vhClose(QString());
        // Reopening loads the row again, so the checks below see what was committed.
        ASSERT_TRUE(nagl->vhOpen(QString()));
        EXPECT_EQ(nagl->FieldByName(column)->AsInteger(), c.Stored);
        EXPECT_EQ(c.Get(*nagl), c.Value);
        // The static check takes the raw column value and has to agree with the method on the
        // header. It runs in every case, including those that test another column.
        EXPECT_EQ(TQNAGL::SprPrzelacznikWZDOFWZ(nagl->FieldByName(QStringLiteral("PRZELACZNIK3"))->AsInteger()),
                  nagl->WZDOFWZ_P3());
    }
}

// Which amount columns each editable variant writes.
TEST_F(DocumentHeaderTest, EditableVariantsWriteTheirAmountColumns)
{
    // Columns a case leaves out of both lists are not checked, such as ZAOPLATYSKARBOWE for KH.
    // Passing true to CreateEditableDoObrDok moves ZATOWAR from written to not written.
    struct TCase {
        const char* Name;
        std::function<TQNAGL*()> Create;
        QStringList Written;
        QStringList NotWritten;
    } const cases[] = {
        {"DoObrDok", [] { return TQNAGL::CreateEditableDoObrDok(nullptr, Tr.get(), false); },
         {"ZATOWAR"}, {"ZAOPAKOWANIA", "ZAOPLATYSKARBOWE", "SUMAOG", "SUMAOGWAL"}},
        {"DoObrDok ZaTowar", [] { return TQNAGL::CreateEditableDoObrDok(nullptr, Tr.get(), true); },
         {}, {"ZATOWAR", "ZAOPAKOWANIA", "ZAOPLATYSKARBOWE", "SUMAOG", "SUMAOGWAL"}},
        {"KH", [] { return TQNAGL::CreateEditableKH(nullptr, Tr.get()); },
         {"SUMAOGWAL", "ZATOWAR", "ZAOPAKOWANIA"}, {"SUMAOG"}},
        {"CreateEditable", [] { return TvhQuery::NewEditable<TQNAGL>(nullptr, Tr.get(), true, true, false); },
         {"ZATOWAR"}, {"SUMAOGWAL", "SUMAOG"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Create returns a raw pointer made with a null first argument, and the test takes over
        // its deletion here.
        std::unique_ptr<TQNAGL> nagl(c.Create());
        for (const QString& column : c.Written)
            EXPECT_TRUE(Mentions(nagl->UpdateSQL(), column)) << column.toStdString();
        // Both halves matter: the column must be missing from the update statement, and its field
        // must be read-only so that a value cannot be set and then silently not saved.
        for (const QString& column : c.NotWritten) {
            EXPECT_FALSE(Mentions(nagl->UpdateSQL(), column)) << column.toStdString();
            EXPECT_TRUE(nagl->FieldByName(column)->ReadOnly()) << column.toStdString();
        }
    }
}

// The currency total written through the variant that allows it reaches the row.
TEST_F(DocumentHeaderTest, CurrencyTotalIsWrittenThroughItsVariant)
{
    // The starting 5 differs from the 12 written below, so an update that skipped the column would
    // be noticed.
    Exec(QStringLiteral("INSERT INTO NAGL (ID_NAGL, SUMAOGWAL) VALUES (2, 5)"));
    std::unique_ptr<TQNAGL> nagl(TQNAGL::CreateEditableKH(nullptr, Tr.get()));
    SelectFields(*nagl, QStringLiteral("ID_NAGL = 2"));
    ASSERT_TRUE(nagl->vhOpen(QString()));
    ASSERT_TRUE(nagl->vhEdit(QString()));
    nagl->FieldByName(QStringLiteral("SUMAOGWAL"))->SetAsInteger(12);
    ASSERT_TRUE(nagl->vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    EXPECT_EQ(Tr->PodajzQuery(QStringLiteral("SUMAOGWAL"), QStringLiteral("NAGL"), QStringLiteral("ID_NAGL = 2"))
                  .AsInteger(),
              12);
}

// A header locked by one attachment cannot be locked by another until the first ends its transaction;
// the conflict reaches the caller as the database error.
TEST_F(DocumentHeaderTest, LockOfAHeaderConflictsAcrossAttachments)
{
    Exec(QStringLiteral("INSERT INTO NAGL_BL (ID_NAGL, BLOKADA) VALUES (7, 0)"));
    // A second connection to the same database file is needed for a conflict between attachments.
    // The file settings come before PrepareParams, and that before connecting. The transaction is
    // declared after its database and is therefore destroyed first.
    TvhDatabase other;
    other.SetRemoteSerwer(false);
    other.SetDatabaseDir(Db->DatabaseDir());
    other.SetDatabaseFileName(Db->DatabaseFileName());
    other.SetDatabaseFileExt(QString());
    other.PrepareParams();
    other.SetConnected(true);
    TvhTransaction otherTr;
    otherTr.SetDefaultDatabase(&other);

    ASSERT_TRUE(Tr->vhBeginTrans(QString()));
    EXPECT_TRUE(TQNAGL_BL::Zablokuj(Tr.get(), 7));
    ASSERT_TRUE(otherTr.vhBeginTrans(QString()));
    // The first transaction still holds the lock and ends later on this same thread, so the second
    // attempt has to fail at once; if it waited for the lock, the test would hang.
    EXPECT_TRUE(tablestest::FailureOf([&] { TQNAGL_BL::Zablokuj(&otherTr, 7); }).contains(QStringLiteral("concurrent")));
    // The failed transaction is ended before the first one commits, and a new one is begun
    // afterwards, so the retry starts when the lock is already gone.
    otherTr.vhRollback(QString());
    Tr->vhCommit(QString());
    ASSERT_TRUE(otherTr.vhBeginTrans(QString()));
    EXPECT_TRUE(TQNAGL_BL::Zablokuj(&otherTr, 7));
    otherTr.vhRollback(QString());
}

} // namespace
