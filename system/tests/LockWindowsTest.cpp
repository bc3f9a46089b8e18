/*
 * Plays two workstations on one temporary database and clicks through the modal windows that
 * appear when their locks conflict. Station A takes operation 10, then station B asks for
 * operation 11 and its AddLock stays inside the conflict window until the window closes. The
 * clicks are therefore handed to WhenModal before that call, store what they see in locals, and
 * the checks follow after AddLock has returned. B's fourth AddLock argument selects the window:
 * true brings the list with a retry, false the window for a single conflict.
 */
#include "system/locks/vhDbLocks.h"
#include "system/locks/vhDbLocksWnd.h"

#include "controls/buttons/vhSpeedButton.h"
#include "database/vhDbError.h"
#include "system/tests/DbLocksTestSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Two workstations on one database, each with its own attachment, and the conflict windows installed.
class LockWindowsTest : public ::testing::Test {
protected:
    LockWindowsTest() : File(locktest::LockDdl(true)) {}

    void SetUp() override
    {
        vhdbtest::ConnectEmbedded(DbA, File);
        vhdbtest::ConnectEmbedded(DbB, File);
        ListA = MakeList(DbA, 5);
        ListB = MakeList(DbB, 7);
        // The definitions name each other, 10 lists 11 and 11 lists 10; the tests need A's lock on
        // 10 to stand in the way of B's request for 11.
        LockDefList().AddDef(std::make_unique<TLockDef>(10, QList<int32_t>{11}, QStringLiteral("Zamknięcie okresu"),
                                                        false, ldtActiveTransaction, false));
        LockDefList().AddDef(std::make_unique<TLockDef>(11, QList<int32_t>{10}, QStringLiteral("Edycja dokumentów"),
                                                        true, ldtActiveTransaction, true));
        // Read before the installation replaces it, so that TearDown can put back the process-wide
        // windows.
        Saved = DbLockWindows();
        ZainstalujOknaBlokad();
    }

    void TearDown() override
    {
        DbLockWindows() = Saved;
        // The lists were given pointers to DbA and DbB, so they go while both databases still
        // exist.
        ListA.reset();
        ListB.reset();
        // The registry is global; left filled, the next SetUp would add operations 10 and 11 a
        // second time.
        LockDefList().Clear();
    }

    static std::unique_ptr<TDbLockList> MakeList(TvhDatabase& db, int32_t user)
    {
        auto list = std::make_unique<TDbLockList>();
        list->SetDatabase(&db);
        list->SetId_Uzytkownik(user);
        list->InitCapabilities();
        return list;
    }
    // Dereferences the definition found, so the operation must be one registered in SetUp: 10 or
    // 11.
    static TLockDef& Reg(int32_t operacja) { return *LockDefList().GetDefOperacji(operacja); }

    // Members are destroyed in reverse order, so File comes first to outlive the two databases
    // attached to it.
    vhtest::TempFirebirdDatabase File;
    TDbErrorHandlingTypeScope Errors{htBezOkna};
    TvhDatabase DbA;
    TvhDatabase DbB;
    std::unique_ptr<TDbLockList> ListA;
    std::unique_ptr<TDbLockList> ListB;
    TDbLockWindows Saved;
};

TEST_F(LockWindowsTest, TheRetryClosesOnceTheOtherStationHasFinishedAndTheOwnRowIsHeld)
{
    const int32_t idA = ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0);
    ASSERT_GT(idA, 100);
    QString blocked;
    QStringList firstRow;
    // These start with values the checks reject, so a window script that never ran cannot pass.
    int rowsAfterRetry = -1;
    bool heldWithoutCheck = true;
    bool heldWithCheck = false;
    bool stillOpen = false;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TfvhDbLocksWndEx*>(modal);
        blocked = window->L_blokada->text();
        for (int column = 0; column < 4; ++column)
            firstRow << window->SGlista->item(0, column)->text();
        TDbLock& caller = *window->Caller;
        // A still holds its lock: the retry leaves the window open with one row, and B's own lock
        // is not held.
        QTest::mouseClick(window->BBok, Qt::LeftButton);
        rowsAfterRetry = window->SGlista->rowCount();
        heldWithoutCheck = caller.IsLocked();
        // With the box ticked, the same retry holds B's lock although the conflict remains, and
        // the window stays open.
        QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
        QTest::mouseClick(window->BBok, Qt::LeftButton);
        heldWithCheck = caller.IsLocked();
        stillOpen = window->isVisible();
        QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
        // A finishes while B is still waiting in its window, so the next retry succeeds and closes
        // it. Nothing may touch the window after that click.
        ListA->DeleteLock(idA);
        QTest::mouseClick(window->BBok, Qt::LeftButton);
    });
    const int32_t idB = ListB->AddLock(Reg(11), 0, QStringLiteral("FV 1"), true, QString(), 0, 0);

    EXPECT_EQ(blocked, QStringLiteral("Edycja dokumentów"));
    ASSERT_EQ(firstRow.size(), 4);
    EXPECT_EQ(firstRow.at(0), QStringLiteral("Zamknięcie okresu"));
    EXPECT_EQ(firstRow.at(2), QStringLiteral("Nowak Anna"));
    EXPECT_EQ(firstRow.at(3), ListA->Stanowisko());
    EXPECT_EQ(rowsAfterRetry, 1);
    EXPECT_FALSE(heldWithoutCheck);
    EXPECT_TRUE(heldWithCheck);
    EXPECT_TRUE(stillOpen);
    ASSERT_GT(idB, 100);
    EXPECT_TRUE(ListB->GetLock(0)->IsLocked());
}

TEST_F(LockWindowsTest, CancellingTheListLeavesNoRowBehind)
{
    ASSERT_GT(ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);
    wintest::WhenModal([](QWidget* modal) {
        QTest::mouseClick(static_cast<TfvhDbLocksWndEx*>(modal)->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(ListB->AddLock(Reg(11), 0, QStringLiteral("FV 1"), true, QString(), 0, 0), -1);
    EXPECT_EQ(ListB->Count(), 0);
    // Looks into the table as well as the list: a row left by B would add "11" to the result.
    EXPECT_EQ(locktest::Rows(File, QStringLiteral("SELECT OPERACJA FROM BLOKADA")), QStringList{QStringLiteral("10")});
}

TEST_F(LockWindowsTest, TheSingleConflictWindowNamesBothOperationsAndShowsDetailsOnDemand)
{
    ASSERT_GT(ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);
    QStringList labels;
    int startPage = -1;
    int detailsPage = -1;
    int backPage = -1;
    QString details;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TfVhDbLocksWnd*>(modal);
        labels << window->L_blokada1->text() << window->L_blokada2->text();
        startPage = window->Notebook1->currentIndex();
        QTest::mouseClick(window->SB_details, Qt::LeftButton);
        detailsPage = window->Notebook1->currentIndex();
        details = window->M_details->toPlainText();
        // The same button leads back: the pages go 0, 1, 0.
        QTest::mouseClick(window->SB_details, Qt::LeftButton);
        backPage = window->Notebook1->currentIndex();
        // Unlike in the list window, this button does not try again; AddLock returns -1.
        QTest::mouseClick(window->BBok, Qt::LeftButton);
    });
    EXPECT_EQ(ListB->AddLock(Reg(11), 0, QStringLiteral("FV 1"), false, QString(), 0, 0), -1);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Edycja dokumentów"), QStringLiteral("Zamknięcie okresu")}));
    EXPECT_EQ(startPage, 0);
    EXPECT_EQ(detailsPage, 1);
    EXPECT_EQ(backPage, 0);
    const QStringList lines = details.split(u'\n');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(0), QStringLiteral("Blokada przez operację: "));
    EXPECT_EQ(lines.at(2), QStringLiteral("\"Zamknięcie okresu\""));
    // Only the start of this line is compared, because the time after it differs from run to run.
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("Rozpoczętą o:\t\t")));
    EXPECT_EQ(lines.at(5), QStringLiteral("na stanowisku: \t\t") + ListA->Stanowisko());
    EXPECT_EQ(lines.at(6), QStringLiteral("przez użytkownika: \t\tNowak Anna"));
}

} // namespace
