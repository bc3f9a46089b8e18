/*
 * Exercises TvhTransaction on a temporary Firebird database: isolation settings, nested starts,
 * guards, error reporting, short queries and the dump of attached statements. Each counted
 * vhBeginTrans adds a level and each vhCommit or vhRollback takes one away; while outer levels
 * remain the platform transaction is ended retaining, and the last level ends it for good. A
 * recording subclass notes which kind of end reached the platform, and a separate reader
 * transaction counts rows, so that committed work can be told from work still pending.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/data/Variants.h"
#include "platform/firebird/EFbError.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

// Records how the platform transaction is ended.
class TRecordingTransaction : public TvhTransaction {
public:
    QList<TFbTransactionAction> Actions;

protected:
    // Called with the action the platform is about to perform, so the list shows retaining and
    // final ends in the order they happened.
    void BeforeEndHook(TFbTransactionAction action) override { Actions << action; }
};

class vhTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectEmbedded(Database, File);
        Transaction.SetDefaultDatabase(&Database);
    }

    // Reads through a transaction of its own, so rows that the tested transaction has not
    // committed are not counted. PodajzQuery starts the reader by itself, and the commit ends it
    // again. An empty condition counts the whole table.
    int CountRows(const QString& where)
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&Database);
        const int count = reader.PodajzQuery(QStringLiteral("COUNT(*)"), QStringLiteral("PARENT"), where).AsInteger();
        reader.vhCommit(QString());
        return count;
    }

    vhtest::TempFirebirdDatabase File{Schema()};
    TvhDatabase Database;
    TRecordingTransaction Transaction;
};

TEST(vhTransIsolationTest, EachIsolationHasItsParameterLines)
{
    // Lists are compared whole, so the order of the lines counts as well as their content.
    // Neighbouring cases differ, and the first differs from the default, because setting the value
    // already held does not rebuild the lines.
    const struct {
        TvhTransIsolation Isolation;
        QStringList Lines;
    } cases[] = {
        {tiNone, {}},
        {tiSnapshot, {"concurrency", "nowait"}},
        {tiReadCommitted, {"read_committed", "rec_version", "nowait"}},
        {tiTableStabilityReadOnly, {"read", "consistency"}},
        {tiTableStabilityReadWrite, {"write", "consistency"}},
        {tiReadCommittedReadOnly, {"read_committed", "rec_version", "nowait", "read"}},
    };
    TvhTransaction transaction;
    EXPECT_EQ(transaction.TransIsolation(), tiReadCommitted);
    for (const auto& c : cases) {
        transaction.SetTransIsolation(c.Isolation);
        EXPECT_EQ(transaction.TRParams(), c.Lines) << int(c.Isolation);
    }
}

TEST(vhTransIsolationTest, SameValueKeepsLinesEditedByHandAndReadOnlySwitches)
{
    TvhTransaction transaction;
    transaction.TRParams() << QStringLiteral("lock_timeout=5");
    transaction.SetTransIsolation(tiReadCommitted);
    // The three lines of tiReadCommitted and the one added by hand make 4. Rebuilding the list
    // would have dropped lock_timeout and left 3.
    EXPECT_EQ(transaction.TRParams().size(), 4);
    // Starting from snapshot shows that the read-only switch does not remember the earlier
    // isolation: true gives tiReadCommittedReadOnly, and false then gives tiReadCommitted, not
    // tiSnapshot.
    transaction.SetTransIsolation(tiSnapshot);
    transaction.SetAsReadOnly(true);
    EXPECT_EQ(transaction.TransIsolation(), tiReadCommittedReadOnly);
    transaction.SetAsReadOnly(false);
    EXPECT_EQ(transaction.TransIsolation(), tiReadCommitted);
    EXPECT_EQ(transaction.TPBMode(), TTPBMode::tpbDefault);
}

TEST_F(vhTransactionTest, EveryIsolationStartsOnTheServer)
{
    for (const TvhTransIsolation isolation : {tiNone, tiSnapshot, tiReadCommitted, tiTableStabilityReadOnly,
                                              tiTableStabilityReadWrite, tiReadCommittedReadOnly}) {
        // Set between transactions, since the server takes the parameters when a transaction
        // starts. The commit at the end of each round makes room for the next setting.
        Transaction.SetTransIsolation(isolation);
        ASSERT_TRUE(Transaction.vhBeginTrans(QString())) << int(isolation);
        EXPECT_EQ(Transaction.PodajzQuery(QStringLiteral("NAZWA"), QStringLiteral("PARENT"), QStringLiteral("ID = 1")).AsString(),
                  QStringLiteral("Łódź"));
        ASSERT_TRUE(Transaction.vhCommit(QString()));
    }
    Transaction.SetAsReadOnly(true);
    // Inside this scope the refused DELETE reaches the test as an EVhDbError.
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    EXPECT_THROW(Transaction.WykonajSQL(QStringLiteral("DELETE FROM PARENT")), EVhDbError);
    Transaction.vhRollback(QString());
}

TEST_F(vhTransactionTest, ThreeNestedStartsEndWithTwoRetainingCommitsAndOneCommit)
{
    QList<TvhStopAction> before;
    Transaction.onBeforeAction = [&](TvhStopAction action) { before << action; };
    // The three starts share one platform transaction and insert IDs 11, 12 and 13, one row for
    // each level.
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
        EXPECT_EQ(Transaction.CallCount(), level);
        ASSERT_TRUE(Transaction.WykonajSQL(QStringLiteral("INSERT INTO PARENT (ID, NAZWA) VALUES (%1, 'poziom')").arg(10 + level)));
    }
    // All three rows are still pending, so the separate reader finds none of them.
    EXPECT_EQ(CountRows(QStringLiteral("NAZWA = 'poziom'")), 0);
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    // The inner commit already made the work visible; the transaction stays open for the outer levels.
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(CountRows(QStringLiteral("NAZWA = 'poziom'")), 3);
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_TRUE(Transaction.Active());
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_FALSE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 0);
    // The count goes from 3 through 2 and 1 to 0. The commits made at 3 and 2 still have an outer
    // level and retain; the one made at 1 is final.
    EXPECT_EQ(Transaction.Actions, (QList<TFbTransactionAction>{TFbTransactionAction::CommitRetaining,
                                                               TFbTransactionAction::CommitRetaining, TFbTransactionAction::Commit}));
    // The callback gets saCommit at every level. It does not tell a retaining commit from the
    // final one, unlike the platform actions above.
    EXPECT_EQ(before, (QList<TvhStopAction>{saCommit, saCommit, saCommit}));
    EXPECT_GT(double(Transaction.FDateTimeStop), 0.0);
}

TEST_F(vhTransactionTest, NestedRollbacksRetainUntilTheOutermost)
{
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    // Levels are a count, not savepoints. A retaining rollback undoes everything since the
    // transaction began or was last committed retaining, including work done at an outer level.
    ASSERT_TRUE(Transaction.WykonajSQL(QStringLiteral("DELETE FROM PARENT")));
    ASSERT_TRUE(Transaction.vhRollback(QString()));
    EXPECT_TRUE(Transaction.Active());
    ASSERT_TRUE(Transaction.vhRollback(QString()));
    EXPECT_FALSE(Transaction.Active());
    EXPECT_EQ(Transaction.Actions,
              (QList<TFbTransactionAction>{TFbTransactionAction::RollbackRetaining, TFbTransactionAction::Rollback}));
    // The schema's three rows are all back after the DELETE.
    EXPECT_EQ(CountRows(QString()), 3);
}

TEST_F(vhTransactionTest, StartAndStopTimes)
{
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    EXPECT_GT(double(Transaction.FDateTimeStart), 0.0);
    // The stop time stays zero for as long as the transaction is open.
    EXPECT_EQ(double(Transaction.FDateTimeStop), 0.0);
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    // Equality is allowed because both times can fall within the same tick of the clock.
    EXPECT_GE(double(Transaction.FDateTimeStop), double(Transaction.FDateTimeStart));
}

TEST_F(vhTransactionTest, CommitOfAnInactiveTransactionDoesNothing)
{
    int fired = 0;
    Transaction.onBeforeAction = [&](TvhStopAction) { ++fired; };
    // Having nothing to end counts as success, so a caller may commit or roll back without asking
    // Active() first. Neither the callback nor the platform hook runs.
    EXPECT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_TRUE(Transaction.vhRollback(QString()));
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(Transaction.Actions.isEmpty());
}

TEST_F(vhTransactionTest, StartWithoutCountingLeavesTheCountAlone)
{
    // With -c the transaction starts but no level is added, so two such starts leave the count at
    // 0 and a single commit closes them both.
    ASSERT_TRUE(Transaction.vhBeginTrans(QStringLiteral("-c")));
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 0);
    ASSERT_TRUE(Transaction.vhBeginTrans(QStringLiteral("-c")));
    EXPECT_EQ(Transaction.CallCount(), 0);
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_FALSE(Transaction.Active());
    // The commit takes a level away although -c never added one: 0 becomes -1. The next counted
    // start must still give 1, so it cannot simply add one to what was left behind.
    EXPECT_EQ(Transaction.CallCount(), -1);
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    EXPECT_EQ(Transaction.CallCount(), 1);
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_FALSE(Transaction.Active());
}

TEST_F(vhTransactionTest, RetainingOperationsKeepTheCount)
{
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    // Retaining calls keep or undo the work done so far but close no level. The count stays 1, and
    // the vhCommit that follows is therefore final.
    ASSERT_TRUE(Transaction.vhCommitRetaining(QString()));
    ASSERT_TRUE(Transaction.vhRollbackRetaining(QString()));
    EXPECT_EQ(Transaction.CallCount(), 1);
    EXPECT_TRUE(Transaction.Active());
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_EQ(Transaction.Actions, (QList<TFbTransactionAction>{TFbTransactionAction::CommitRetaining,
                                                               TFbTransactionAction::RollbackRetaining, TFbTransactionAction::Commit}));
}

TEST_F(vhTransactionTest, GuardsRefuseBeforeAnythingHappens)
{
    // Marker text: a refusal that went through the error handler would overwrite it, and the last
    // check of the test would fail.
    LastDbErrorMessage = QStringLiteral("unchanged");
    Transaction.SetKontrolaTrans(true);
    // Pointers to members let one loop try all five operations. The options that elsewhere turn a
    // failure into a plain false must not silence the guard, which throws before the handler is
    // involved.
    for (const auto& operation : {&TvhTransaction::vhBeginTrans, &TvhTransaction::vhCommit, &TvhTransaction::vhRollback,
                                  &TvhTransaction::vhCommitRetaining, &TvhTransaction::vhRollbackRetaining}) {
        try {
            (Transaction.*operation)(QStringLiteral("-a-e"));
            ADD_FAILURE() << "the guard let an operation run";
        } catch (const EFbError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Błąd kontroli transakcji"));
        }
    }
    EXPECT_FALSE(Transaction.Active());
    Transaction.SetKontrolaTrans(false);

    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    // This guard stops both kinds of commit but leaves vhRollback free, so the transaction can
    // still be ended. A refused commit takes no level away, hence the count of 1 below.
    Transaction.SetKontrolaCommit(true);
    EXPECT_THROW(Transaction.vhCommit(QString()), EFbError);
    EXPECT_THROW(Transaction.vhCommitRetaining(QString()), EFbError);
    EXPECT_EQ(Transaction.CallCount(), 1);
    EXPECT_TRUE(Transaction.vhRollback(QString()));
    EXPECT_FALSE(Transaction.Active());
    EXPECT_EQ(LastDbErrorMessage, QStringLiteral("unchanged"));
}

TEST_F(vhTransactionTest, FailedStartGoesToTheHandler)
{
    // No default database is set, so every start of this transaction fails.
    TvhTransaction orphan;
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    // The option -a turns the failure into a false result. The same call with empty options throws
    // further down.
    EXPECT_FALSE(orphan.vhBeginTrans(QStringLiteral("-a")));
    EXPECT_EQ(double(orphan.FDateTimeStart), 0.0);
    EXPECT_TRUE(orphan.LastError());
    ASSERT_TRUE(orphan.LastIbError().has_value());
    // The failure is kept in two places that must agree: in the transaction and in the global
    // LastDbErrorMessage.
    EXPECT_EQ(LastDbErrorMessage, orphan.LastIbError()->Message());
    try {
        orphan.vhBeginTrans(QString());
        FAIL() << "no exception";
    } catch (const EVhDbError& e) {
        EXPECT_EQ(e.ObjectClassName(), QStringLiteral("TvhTransaction"));
        EXPECT_EQ(e.DatabaseName(), QString());
    }
}

TEST_F(vhTransactionTest, TagsCountTransactions)
{
    TvhTransaction first;
    TvhTransaction second;
    // Tags come from a shared counter that goes up with each new transaction, so the difference is
    // 1 only while nothing else creates one between these two objects.
    EXPECT_EQ(second.Tag(), first.Tag() + 1);
    EXPECT_EQ(second.Tag(), TransactionCounter);
}

TEST_F(vhTransactionTest, CreateTransactionTakesTheCompanyDatabase)
{
    // The global is put back right after the call, before anything is checked, so that no later
    // test finds a pointer to this fixture's database.
    TvhDatabase* const saved = GlobalFirmaDatabase;
    GlobalFirmaDatabase = &Database;
    // The function returns a plain pointer and the caller owns the object, hence the unique_ptr.
    std::unique_ptr<TvhTransaction> transaction(TvhTransaction::CreateTransaction(nullptr));
    GlobalFirmaDatabase = saved;
    EXPECT_EQ(transaction->DefaultDatabase(), &Database);
}

TEST_F(vhTransactionTest, ServerTimeLeavesTheTransactionAsItWas)
{
    const TDateTime before = TDateTime::Now();
    // The transaction is inactive here, so the call has to start it for the query and end it
    // again.
    const TDateTime time = Transaction.GetTimeFromServer();
    EXPECT_FALSE(Transaction.Active());
    // TDateTime counts days, so 1.0 / 24 / 60 allows a difference of one minute.
    EXPECT_NEAR(double(time), double(before), 1.0 / 24 / 60);

    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    // The first call left its own entries in the record. Once they are cleared, the empty list
    // below proves that asking for the time inside an open transaction neither commits nor rolls
    // back.
    Transaction.Actions.clear();
    Transaction.GetTimeFromServer();
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 2);
    EXPECT_TRUE(Transaction.Actions.isEmpty());

    int hour = 0, minute = 0, second = 0, msec = 0;
    // This variant cuts the time down to whole minutes.
    Transaction.GetTimeFromServerMinuty().DecodeTime(hour, minute, second, msec);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(msec, 0);
}

TEST_F(vhTransactionTest, OneValueQueries)
{
    EXPECT_EQ(Transaction.PodajzQuery(QStringLiteral("NAZWA"), QStringLiteral("PARENT"), QStringLiteral("ID = 2")).AsString(),
              QStringLiteral("Kraków"));
    // An inactive transaction is started without counting a level.
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 0);
    EXPECT_TRUE(Transaction.PodajzQuery(QStringLiteral("NAZWA"), QStringLiteral("PARENT"), QStringLiteral("ID = 99")).IsNull());
    // The three conditions must all hold: IDs above 1 and below 3 leave row 2, and its name starts
    // with K.
    EXPECT_EQ(Transaction
                  .PodajzQuery(QStringLiteral("ID"), QStringLiteral("PARENT"), QStringLiteral("ID > 1"), QStringLiteral("ID < 3"),
                               QStringLiteral("NAZWA STARTING WITH 'K'"))
                  .AsInteger(),
              2);
    // DESC has to reach NAZWA and not just the last column. With NAZWA ascending, Gdańsk with ID 3
    // would come first; descending puts Łódź first, which is ID 1.
    EXPECT_EQ(Transaction
                  .PodajzQuery(QStringLiteral("ID"), QStringLiteral("PARENT"), QString(), QString(), QString(),
                               QStringLiteral("NAZWA,ID"), QStringLiteral("DESC"))
                  .AsInteger(),
              1);
    // The last argument groups by NAZWA. Three different names give three groups of one row, so
    // the first value is 1 and not 3.
    EXPECT_EQ(Transaction
                  .PodajzQuery(QStringLiteral("COUNT(*)"), QStringLiteral("PARENT"), QString(), QString(), QString(), QString(),
                               QString(), QStringLiteral("NAZWA"))
                  .AsInteger(),
              1);

    const QVariantList row = Transaction.PodajzQueryVar(QStringLiteral("ID, NAZWA"), QStringLiteral("PARENT"), QStringLiteral("ID = 3"));
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row.at(0).toInt(), 3);
    EXPECT_EQ(row.at(1).toString(), QStringLiteral("Gdańsk"));
    // A missing row gives one null for each selected column, not an empty list. Callers can index
    // the result but must test the values with VarIsNull.
    const QVariantList missing = Transaction.PodajzQueryVar(QStringLiteral("ID, NAZWA"), QStringLiteral("PARENT"), QStringLiteral("ID = 0"));
    ASSERT_EQ(missing.size(), 2);
    EXPECT_TRUE(VarIsNull(missing.at(0)));
    EXPECT_TRUE(VarIsNull(missing.at(1)));

    EXPECT_EQ(Transaction.PodajzProcedury(QStringLiteral("Y"), QStringLiteral("DWA_RAZY"), QStringLiteral("21")).AsInteger(), 42);
    const QVariantList procedure = Transaction.GetFromQueryVar(QStringLiteral("SELECT Z, Y FROM DWA_RAZY(4)"));
    // Values follow the order of the select list, Z before Y, and keep their types: a string, then
    // 4 doubled to the number 8.
    EXPECT_EQ(procedure, (QVariantList{QStringLiteral("dwa"), 8}));
    Transaction.vhCommit(QString());
}

TEST_F(vhTransactionTest, ExecutedStatementTextIsClearedAlsoAfterAFailure)
{
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    {
        TDbErrorHandlingTypeScope bezOkna(htBezOkna);
        // ID 1 already exists, so the statement fails on the server after its text has been set.
        EXPECT_THROW(Transaction.WykonajSQL(QStringLiteral("INSERT INTO PARENT (ID) VALUES (1)")), EVhDbError);
    }
    // Runs in the same transaction as the failed insert. It would not run as written if the text
    // of that insert were still there.
    ASSERT_TRUE(Transaction.WykonajSQL(QStringLiteral("UPDATE PARENT SET NAZWA = 'Wrocław' WHERE ID = 3")));
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_EQ(CountRows(QStringLiteral("NAZWA = 'Wrocław'")), 1);
}

// Counts how often a transaction calls it. FUse is its answer when asked whether it wants to be
// called at all.
class TCache : public ICacheQuery {
public:
    explicit TCache(bool use) : FUse(use) {}
    bool UseOptimizationCacheList() const override { return FUse; }
    void OptimizeCacheList(TvhTransaction&) override { ++Optimized; }
    int Optimized = 0;

private:
    bool FUse;
};

TEST(vhTransactionCacheTest, RegisteredCachesAreToldWhenTheTransactionGoes)
{
    TCache used(true);
    TCache unused(true);
    TCache off(false);
    {
        // The caches are declared outside this block because the transaction calls them from its
        // destructor, through the pointers it was given.
        TvhTransaction transaction;
        transaction.AddToCacheQueryList(&used);
        // Registering the same cache twice must not make it run twice: Optimized is expected to be
        // 1.
        transaction.AddToCacheQueryList(&used);
        transaction.AddToCacheQueryList(&unused);
        transaction.AddToCacheQueryList(&off);
        transaction.DelFromCacheQuerylist(&unused);
    }
    EXPECT_EQ(used.Optimized, 1);
    EXPECT_EQ(unused.Optimized, 0);
    EXPECT_EQ(off.Optimized, 0);
}

TEST_F(vhTransactionTest, SqlObjectStateListsTheAttachedStatements)
{
    vhtest::TempDir dir;
    TvhSQL statement(&Database);
    statement.SetTransaction(&Transaction);
    statement.SetDatabase(&Database);
    statement.SetSQL(QStringLiteral("SELECT ID FROM PARENT"));
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    ASSERT_TRUE(statement.vhExecQuery(QString()));

    const QString all = dir.File(QStringLiteral("all.txt"));
    Transaction.WriteSqlObjectState(all, false);
    QFile file(all);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each entry opens with a separator line and a pair of class names, followed by the statement
    // between SQL tags.
    EXPECT_TRUE(text.contains(QStringLiteral("\n--------------------\nTvhSQL --- TvhDatabase\n<SQL>\nSELECT ID FROM PARENT\n</SQL>\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TvhSQL --- TvhTransaction"))) << text.toStdString();

    const QString active = dir.File(QStringLiteral("active.txt"));
    Transaction.WriteSqlObjectState(active, true);
    QFile activeFile(active);
    ASSERT_TRUE(activeFile.open(QIODevice::ReadOnly));
    const QString activeText = QString::fromUtf8(activeFile.readAll());
    // One separator means one entry. The full dump also holds a TvhSQL paired with TvhTransaction;
    // with true, only the statement whose query is open remains.
    EXPECT_EQ(activeText.count(QStringLiteral("--------------------")), 1) << activeText.toStdString();
    Transaction.vhCommit(QString());
}

// A state written over an earlier file on a full disk says so in Polish, and the earlier file stays byte for byte.
TEST_F(vhTransactionTest, SqlObjectStateOnAFullDiskKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    TvhSQL statement(&Database);
    statement.SetTransaction(&Transaction);
    statement.SetDatabase(&Database);
    statement.SetSQL(QStringLiteral("SELECT ID FROM PARENT"));
    // The transaction and the database each have a writer of their own, and both have to keep the
    // same promise.
    const std::pair<const char*, std::function<void(const QString&)>> writers[] = {
        {"transakcja.txt", [this](const QString& path) { Transaction.WriteSqlObjectState(path, false); }},
        {"baza.txt", [this](const QString& path) { Database.WriteSqlObjectState(path, false); }},
    };
    const QByteArray earlier = QByteArray("wcześniejszy stan\n").repeated(200);
    // Both files have to exist before the disk is filled, since afterwards there would be no room
    // to create them.
    for (const auto& [name, write] : writers)
        disk.Write(QString::fromLatin1(name), earlier);
    disk.Fill();
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const QString path = disk.File(QString::fromLatin1(name));
        QString message;
        try {
            // If the write does not throw, message stays empty and the comparison below fails, so
            // no separate failure line is needed.
            write(path);
        } catch (const EInOutError& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
    }
    // A failed write may leave no temporary file behind: the disk holds the two earlier files and
    // nothing else.
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral("baza.txt"), QStringLiteral("transakcja.txt")}));
}

} // namespace
