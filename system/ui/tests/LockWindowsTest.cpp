#include "system/locks/vhDbLocks.h"
#include "system/locks/ui/vhDbLocksWnd.h"

#include "controls/buttons/vhSpeedButton.h"
#include "database/vhDbError.h"
#include "system/tests/DbLocksTestSupport.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Two workstations on one database, each with its own attachment; the conflict windows are the lock hooks.
class LockWindowsTest : public locktest::TDwieStacje {
protected:
    LockWindowsTest() : TDwieStacje(true) {}

    void SetUp() override
    {
        ZainstalujOknaBlokad();
        TDwieStacje::SetUp();
        LockDefList().AddDef(std::make_unique<TLockDef>(10, QList<int32_t>{11}, QStringLiteral("Zamknięcie okresu"),
                                                        false, ldtActiveTransaction, false));
        LockDefList().AddDef(std::make_unique<TLockDef>(11, QList<int32_t>{10}, QStringLiteral("Edycja dokumentów"),
                                                        true, ldtActiveTransaction, true));
    }

    void TearDown() override
    {
        DbLockWindows() = TDbLockWindows();
        TDwieStacje::TearDown();
    }
    static TLockDef& Reg(int32_t operacja) { return *LockDefList().GetDefOperacji(operacja); }
    // The start times of the matching lock rows as the windows show them, in the order of their ids.
    QStringList Started(const QString& where) const
    {
        QStringList stamps = locktest::Rows(
            File, QStringLiteral("SELECT CAST(DATACZAS AS VARCHAR(30)) FROM BLOKADA WHERE %1 ORDER BY ID_BLOKADA").arg(where));
        for (QString& stamp : stamps)
            stamp.truncate(19);
        return stamps;
    }

    TDbErrorHandlingTypeScope Errors{htBezOkna};
};

TEST_F(LockWindowsTest, TheRetryClosesOnceTheOtherStationHasFinishedAndTheOwnRowIsHeld)
{
    const int32_t idA = ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0);
    ASSERT_GT(idA, 100);
    QString blocked;
    QStringList firstRow;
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
        QTest::mouseClick(window->BBok, Qt::LeftButton);
        rowsAfterRetry = window->SGlista->rowCount();
        heldWithoutCheck = caller.IsLocked();
        QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
        QTest::mouseClick(window->BBok, Qt::LeftButton);
        heldWithCheck = caller.IsLocked();
        stillOpen = window->isVisible();
        QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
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
        QTest::mouseClick(window->SB_details, Qt::LeftButton);
        backPage = window->Notebook1->currentIndex();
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
    EXPECT_EQ(lines.at(4), QStringLiteral("Rozpoczętą o:\t\t") + Started(QStringLiteral("OPERACJA = 10")).constFirst());
    EXPECT_EQ(lines.at(5), QStringLiteral("na stanowisku: \t\t") + ListA->Stanowisko());
    EXPECT_EQ(lines.at(6), QStringLiteral("przez użytkownika: \t\tNowak Anna"));
}

TEST_F(LockWindowsTest, TheListShowsEveryConflictInSearchOrder)
{
    LockDefList().AddDef(std::make_unique<TLockDef>(12, QList<int32_t>{99}, QStringLiteral("Inwentaryzacja"), false,
                                                    ldtActiveTransaction, false));
    LockDefList().AddDef(std::make_unique<TLockDef>(14, QList<int32_t>{10, 12}, QStringLiteral("Księgowanie"), false,
                                                    ldtActiveTransaction, false));
    ASSERT_GT(ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);
    ASSERT_GT(ListA->AddLock(Reg(12), 0, QStringLiteral("magazyn"), false, QString(), 0, 0), 100);
    ASSERT_GT(ListA->AddLock(Reg(10), 0, QStringLiteral("okres 2"), false, QString(), 0, 0), 100);
    QStringList header;
    QList<QStringList> rows;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TfvhDbLocksWndEx*>(modal);
        for (int column = 0; column < window->SGlista->columnCount(); ++column)
            header << window->SGlista->horizontalHeaderItem(column)->text();
        for (int row = 0; row < window->SGlista->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < window->SGlista->columnCount(); ++column)
                cells << window->SGlista->item(row, column)->text();
            rows << cells;
        }
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(ListB->AddLock(Reg(14), 0, QStringLiteral("dekret"), true, QString(), 0, 0), -1);

    EXPECT_EQ(header, (QStringList{QStringLiteral("Operacja"), QStringLiteral("Rozpoczęta"), QStringLiteral("Przez"),
                                   QStringLiteral("Na stanowisku")}));
    const QStringList started = Started(QStringLiteral("ID_UZYTKOWNIK = 5"));
    ASSERT_EQ(started.size(), 3);
    const QStringList names{QStringLiteral("Zamknięcie okresu"), QStringLiteral("Inwentaryzacja"),
                            QStringLiteral("Zamknięcie okresu")};
    ASSERT_EQ(rows.size(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rows.at(row), (QStringList{names.at(row), started.at(row), QStringLiteral("Nowak Anna"),
                                             ListA->Stanowisko()}));
    EXPECT_EQ(ListB->Count(), 0);
}

TEST_F(LockWindowsTest, ARetryWhoseOwnRowCannotBeHeldKeepsTheWindowOpen)
{
    const int32_t idA = ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0);
    ASSERT_GT(idA, 100);
    wintest::TMessages messages;
    bool stillOpen = false;
    bool held = true;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TfvhDbLocksWndEx*>(modal);
        ListA->DeleteLock(idA);
        QTest::mouseClick(window->BBok, Qt::LeftButton);
        stillOpen = window->isVisible();
        held = window->Caller->IsLocked();
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    });
    // The owner of a lock on this object cannot hold its row.
    EXPECT_EQ(ListB->AddLock(Reg(11), 0, QStringLiteral("zajęty"), true, QString(), 0, 0), -1);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(held);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Operacja jest zablokowana.")});
    EXPECT_TRUE(locktest::Rows(File, QStringLiteral("SELECT OPERACJA FROM BLOKADA")).isEmpty());
}

// Both windows, with long operation names, show every text whole and no control over another, on either page.
TEST_F(LockWindowsTest, BothWindowsShowTheirTextsWhole)
{
    LockDefList().AddDef(std::make_unique<TLockDef>(
        15, QList<int32_t>{16}, QStringLiteral("Zamknięcie okresu obrachunkowego i przeksięgowanie sald na następny rok"),
        false, ldtActiveTransaction, false));
    LockDefList().AddDef(std::make_unique<TLockDef>(
        16, QList<int32_t>{15}, QStringLiteral("Edycja dokumentów sprzedaży wraz z korektami i rozliczeniami płatności"),
        true, ldtActiveTransaction, true));
    ASSERT_GT(ListA->AddLock(Reg(15), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list of conflicts" : "single conflict");
        QList<std::vector<std::string>> faults;
        wintest::WhenModal([&](QWidget* modal) {
            const QString name = QStringLiteral(QT_TESTCASE_BUILDDIR "/lock-window-%1")
                                     .arg(list ? QStringLiteral("list") : QStringLiteral("single"));
            modal->grab().save(name + QStringLiteral(".png"));
            faults << vhtest::LayoutFaults(*modal);
            if (auto* single = qobject_cast<TfVhDbLocksWnd*>(modal)) {
                QTest::mouseClick(single->SB_details, Qt::LeftButton);
                modal->grab().save(name + QStringLiteral("-details.png"));
                faults << vhtest::LayoutFaults(*modal);
            }
            static_cast<QDialog*>(modal)->reject();
        });
        EXPECT_EQ(ListB->AddLock(Reg(16), 0, QStringLiteral("FV 1"), list, QString(), 0, 0), -1);
        ASSERT_FALSE(faults.isEmpty());
        for (const std::vector<std::string>& page : std::as_const(faults))
            EXPECT_EQ(page, std::vector<std::string>());
    }
}

TEST_F(LockWindowsTest, NoWindowUnderTheQuietOption)
{
    ASSERT_GT(ListA->AddLock(Reg(10), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            static_cast<QDialog*>(modal)->done(0);
        }
    });
    watch.start();
    for (const bool list : {false, true}) {
        EXPECT_EQ(ListB->AddLock(Reg(11), 0, QStringLiteral("FV 1"), list, QStringLiteral("-x -k"), 0, 0), -1);
        QTest::qWait(50);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(ListB->Count(), 0);
}

} // namespace
