/*
 * Checks that posting a row locked by another connection ends with an error after a limited time
 * when nobody can answer a retry question. SetUp commits the row, the test puts it into edit mode,
 * and THolder then updates it from a second attachment without committing, so the conflict appears
 * at the post. TWatchdog runs beside the post and frees the row after 30 seconds, which turns an
 * endless retry into a late success that the checks report. The scenario runs once without a
 * message redirect and once with one.
 */
#include "platform/rtl/Finally.h"
#include "tables/generated/report-server-jobs.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDataSetTool.h"
#include "database/vhFields.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/TimeBounds.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int FolderId = 9101;

// A second attachment that holds one folder row in its open transaction until released.
class THolder {
public:
    // The settings must be complete before PrepareParams and the connection. QFileInfo::fileName
    // already includes the extension, so the separate one is set empty. The uncommitted UPDATE at
    // the end is what holds the row.
    explicit THolder(const QString& filePath)
    {
        const QFileInfo info(filePath);
        FDb.SetRemoteSerwer(false);
        FDb.SetDatabaseDir(info.absolutePath());
        FDb.SetDatabaseFileName(info.fileName());
        FDb.SetDatabaseFileExt(QString());
        FDb.PrepareParams();
        FDb.SetConnected(true);
        FTr.SetDefaultDatabase(&FDb);
        FTr.vhBeginTrans(QString());
        TvhSQL hold;
        hold.SetDatabase(&FDb);
        hold.SetTransaction(&FTr);
        hold.SetSQL(QStringLiteral("UPDATE RAPORTFOLDERRB SET NAZWA = 'Trzymany' WHERE ID_RAPORTFOLDERRB = %1").arg(FolderId));
        hold.vhExecQuery(QString());
    }
    // Without a Release the update is rolled back, so the row gets its old name back and the next
    // pass finds it free.
    ~THolder()
    {
        if (FTr.Active())
            FTr.vhRollback(QString());
    }
    THolder(const THolder&) = delete;
    THolder& operator=(const THolder&) = delete;

    // Called from the watchdog's thread while the test's thread is still inside the post.
    void Release()
    {
        if (FTr.Active())
            FTr.vhCommit(QString());
    }

private:
    TvhDatabase FDb;
    TvhTransaction FTr;
};

// Lets the holder go after a while, unless stopped first: a post that retries for ever then succeeds
// late instead of hanging the test.
class TWatchdog {
public:
    TWatchdog(THolder& holder, std::chrono::seconds after)
        : FThread([this, &holder, after] {
              std::unique_lock lock(FMutex);
              // The predicate is checked before waiting and after a wake-up, so an early stop is
              // not missed and a spurious wake-up does not free the row. It yields false only when
              // the time ran out with no stop.
              if (!FStopped.wait_for(lock, after, [this] { return FStop; }))
                  holder.Release();
          })
    {
    }
    // Joining here means the thread no longer touches the holder afterwards, which is why the
    // watchdog must live in a scope inside the holder's lifetime.
    ~TWatchdog()
    {
        {
            const std::lock_guard lock(FMutex);
            FStop = true;
        }
        FStopped.notify_one();
        FThread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FStopped;
    bool FStop = false;
    // Declared last because the thread starts during construction and uses the three members above
    // at once.
    std::thread FThread;
};

class HeldRowPostTest : public tablestest::TCompanyDatabaseTest {
protected:
    void SetUp() override
    {
        // A separate, committed transaction makes the row visible to the second attachment. UPDATE
        // OR INSERT also works when the row is already there.
        TvhTransaction writer;
        writer.SetDefaultDatabase(Db.get());
        writer.vhBeginTrans(QString());
        TvhSQL insert;
        insert.SetTransaction(&writer);
        insert.SetSQL(QStringLiteral("UPDATE OR INSERT INTO RAPORTFOLDERRB (ID_RAPORTFOLDERRB, NAZWA) VALUES (%1, 'Wolny') "
                                     "MATCHING (ID_RAPORTFOLDERRB)")
                          .arg(FolderId));
        ASSERT_TRUE(insert.vhExecQuery(QString()));
        ASSERT_TRUE(writer.vhCommit(QString()));
    }
};

// In the interactive error mode with nobody to answer (no message window, or a host that only takes the
// texts), the post of a row another attachment holds gives up after the retries the settings allow and
// raises the conflict instead of asking "Powtórzyć?" unseen and retrying for ever.
TEST_F(HeldRowPostTest, WithoutAWindowTheHeldRowsConflictIsRaisedAfterTheRetries)
{
    // These two conditions make the test meaningful: the interactive mode is in force, but no
    // window class exists that could show a question.
    ASSERT_EQ(TopDbErrorHandlingType(), htOknoIAbort);
    ASSERT_FALSE(KomunikatyFormClassRegistered(QStringLiteral("TfKomunikat")));
    QStringList handed;
    TMessageRedirect host{true, [&handed](const QString& text) { handed << text; }};
    // Declared after the redirect and its list, so the global pointer is cleared before they go,
    // also when an ASSERT leaves the test early.
    const TFinally noHost([] { MessageRedirect = nullptr; });
    for (TMessageRedirect* redirect : {static_cast<TMessageRedirect*>(nullptr), &host}) {
        SCOPED_TRACE(redirect ? "a host takes the texts" : "no message window");
        MessageRedirect = redirect;
        std::unique_ptr<TQRAPORTFOLDERRB> folder(
            TvhQuery::NewEditable<TQRAPORTFOLDERRB>(nullptr, Tr.get(), true, true, false));
        tablestest::SelectFields(*folder, QStringLiteral("ID_RAPORTFOLDERRB = %1").arg(FolderId));
        ASSERT_TRUE(folder->vhOpen(QString()));
        ASSERT_TRUE(folder->vhEdit(QStringLiteral("-l")));
        folder->NAZWA->SetAsString(QStringLiteral("Zmieniony"));

        // Created only after vhEdit, so that opening and editing succeed and the conflict is met
        // by the post.
        THolder holder(File->FilePath());
        const auto start = std::chrono::steady_clock::now();
        bool raised = false;
        {
            TWatchdog watchdog(holder, 30s);
            try {
                folder->vhPost(QString());
            } catch (const EVhDbError& e) {
                raised = true;
                EXPECT_TRUE(vhDataSetTool::IsLockConflictCode(e.IBErrorCode())) << e.IBErrorCode();
                EXPECT_EQ(e.ObjectClassName(), QStringLiteral("RAPORTFOLDERRB"));
                EXPECT_TRUE(e.Message().contains(QStringLiteral("concurrent"))) << e.Message().toStdString();
            }
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(raised) << "the post waited for the holder instead of raising the conflict";
        // The lower bound proves that the post was retried and did not give up at the first
        // conflict; the upper one separates this from a release by the watchdog.
        EXPECT_GE(elapsed, 4500ms) << "the retries the settings allow come first";
        EXPECT_LT(elapsed, std::chrono::milliseconds(vhtest::EndsAfterTimeOutsMs(5000)));
        // The failed post leaves the row in edit mode, so both the edit and the transaction are
        // ended before the next pass.
        EXPECT_TRUE(folder->vhCancel(QString()));
        Tr->vhRollback(QString());
    }
    EXPECT_FALSE(handed.join(u'\n').contains(QStringLiteral("Powtórzyć?"))) << "no question handed to the host";
}

} // namespace
