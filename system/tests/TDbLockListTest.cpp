/*
 * Lets two workstations, A as user 5 and B as user 7, compete for locks and checks who gets one,
 * who is refused, and which rows, messages and server calls remain. AddLock registers the lock,
 * looks for live locks that exclude it and then holds it; it answers with the lock's id, with -1
 * when refused, or with 1 when the operation is switched off. The same lists are tried on the
 * current and the older schema, over TCP, against a SOAP lock server and on the installed
 * database. The registry of definitions, the conflict windows, the refresh timer and the SOAP
 * settings are process-wide, so tests that alter the windows or the settings put them back.
 */
#include "database/uSoapGlobal.h"
#include "database/vhDbError.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exception.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/PodtrzymanieSesjiSoap.h"
#include "system/locks/uLockSessionBean.h"
#include "system/locks/uLockUserBean.h"
#include "system/locks/vhDbLocks.h"
#include "system/session/SystemSessionParams.h"
#include "system/tests/DbLocksTestSupport.h"
#include "testing/SoapStub.h"
#include "testing/TimeBounds.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>

#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>

using locktest::Rows;

namespace {

// Compared word for word with the message shown when a lock depends on an operation that is
// switched off.
const QString TextWylaczone = QStringLiteral("Wyłączono blokady w konfiguracji programu. Zgłoś administratorowi systemu.");

// The two workstations at "STAN-A" and "STAN-B".
class TDbLockListTest : public locktest::TDwieStacje {
protected:
    // The flag chooses the schema built by the base class; false gives the older one, which
    // TDbLockListOldSchemaTest uses.
    explicit TDbLockListTest(bool modern = true) : TDwieStacje(modern) {}

    // Registers the seven definitions below. Operations 16 and 99 are built inside single tests
    // and stay out of the registry.
    void SetUp() override
    {
        TDwieStacje::SetUp();
        Define(Okres);
        Define(Dokument);
        Define(Wszystko);
        Define(Wszystkie);
        Define(Okresowa);
        Define(Odswiezana);
        Define(Import);
    }

    // The registry gets copies; the tests lock with the registry's.
    void Define(TLockDef& def)
    {
        LockDefList().AddDef(std::make_unique<TLockDef>(def));
    }
    // The registry's copy of a definition.
    static TLockDef& Reg(const TLockDef& def) { return *LockDefList().GetDefOperacji(def.Operacja); }

    // One text per row, oldest first: "5|10|0|okres" is user 5, operation 10, object 0 (no
    // particular object) and the object's name.
    QStringList LockRows() const
    {
        return Rows(File, QStringLiteral("SELECT ID_UZYTKOWNIK, OPERACJA, ID_OBIEKTU, NAZWAOBIEKTU FROM BLOKADA ORDER BY ID_BLOKADA"));
    }

    TDbErrorHandlingTypeScope Errors{htBezOkna};
    // Collects the message texts, so a test can prove that a refusal was silent as well as what
    // was said.
    vhdbtest::TMessageCapture Messages;

    // The second value lists the operations that stand in the way of this one. The list is read
    // from the side of the lock being taken, so an exclusion has to be entered in both definitions
    // to work both ways, as here between 10 and 11.
    TLockDef Okres{10, {11}, QStringLiteral("Zamknięcie okresu"), false, ldtActiveTransaction, false};
    TLockDef Dokument{11, {10}, QStringLiteral("Edycja dokumentów"), true, ldtActiveTransaction, true};
    // -1 in the list stands for every defined operation.
    TLockDef Wszystko{12, {-1}, QStringLiteral("Archiwizacja"), false, ldtActiveTransaction, false};
    // An empty list does not mean "no conflicts": any other live lock stands in the way.
    TLockDef Wszystkie{13, {}, QStringLiteral("Przeliczenie"), false, ldtActiveTransaction, false};
    // Lists itself, so two stations cannot run it together. Its transaction is restarted from time
    // to time by the refresh.
    TLockDef Okresowa{14, {14}, QStringLiteral("Długie przeliczenie"), false, ldtActiveTransactionPeriod, false};
    // Held by a time stamp that has to be refreshed, with no transaction open.
    TLockDef Odswiezana{15, {15}, QStringLiteral("Praca zdalna"), false, ldtTimeDelta, false};
    // Excludes just 77, which no other definition uses, so it never conflicts with the rest here.
    TLockDef Import{20, {77}, QStringLiteral("Import"), false, ldtActiveTransaction, false};
};

TEST_F(TDbLockListTest, AFreeOperationIsLockedAndHeldUntilItIsDeleted)
{
    // After the definition come the object's id and name, a flag that asks for the window listing
    // all conflicts, the options ("-k" makes a refusal silent), and at the very end the id of a
    // lock row to skip.
    const int32_t id = ListA->AddLock(Reg(Okres), 0, QStringLiteral("2026/01"), false, QString(), 0, 0);
    // Ids from the database lie above 100, so they cannot be taken for the answers 1 and -1.
    ASSERT_GT(id, 100);
    ASSERT_EQ(ListA->Count(), 1);
    EXPECT_TRUE(ListA->GetLock(0)->IsLocked());
    // This open transaction is what keeps the lock alive; the row alone does not block others.
    EXPECT_TRUE(ListA->GetLock(0)->TransactionLck().Active());
    EXPECT_EQ(LockRows(), QStringList{QStringLiteral("5|10|0|2026/01")});
    EXPECT_EQ(Rows(File, QStringLiteral("SELECT STANOWISKO, SESJA FROM BLOKADA")),
              QStringList{ListA->Stanowisko() + QStringLiteral("|")});

    // Ids that are not on the list are ignored, so a caller may pass on the -1 of a refused lock
    // without testing it first.
    ListA->DeleteLock(-1);
    ListA->DeleteLock(id + 1000);
    EXPECT_EQ(ListA->Count(), 1);
    ListA->DeleteLock(id);
    EXPECT_EQ(ListA->Count(), 0);
    EXPECT_TRUE(LockRows().isEmpty());
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

// The lock's row is written before the conflicts are searched, so a refusal has to remove it
// again. After both attempts only A's row is left.
TEST_F(TDbLockListTest, AConflictIsRefusedAndTheRefusedRowIsDeleted)
{
    ASSERT_GT(ListA->AddLock(Reg(Okres), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);

    // With "-k" neither a message nor a window appears; the answer -1 is all the caller gets.
    EXPECT_EQ(ListB->AddLock(Reg(Dokument), 0, QStringLiteral("FV 1"), false, QStringLiteral("-a-k"), 0, 0), -1);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(ListB->Count(), 0);
    EXPECT_EQ(LockRows(), QStringList{QStringLiteral("5|10|0|okres")});

    // Without "-k" the window of the conflict tells the user who blocks the operation.
    const TDbLockWindows saved = DbLockWindows();
    QStringList shown;
    // The window gets the definition asked for first and the blocking one second, then the user,
    // workstation and object of the blocking lock. The handler refers to local variables, so the
    // saved windows have to be restored before the test ends.
    DbLockWindows().PokazOknoBlokady = [&](const TLockDef& LockDef, const TLockDef& LockDefBlok,
                                           const QString& Uzytkownik, const QString& Stanowisko,
                                           const QString& NazwaObiektu, TDateTime) {
        shown << LockDef.NazwaPelna << LockDefBlok.NazwaPelna << Uzytkownik << Stanowisko << NazwaObiektu;
    };
    EXPECT_EQ(ListB->AddLock(Reg(Dokument), 0, QStringLiteral("FV 1"), false, QString(), 0, 0), -1);
    DbLockWindows() = saved;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Edycja dokumentów"), QStringLiteral("Zamknięcie okresu"),
                                  QStringLiteral("Nowak Anna"), ListA->Stanowisko(), QStringLiteral("okres")}));
    // The window takes the place of a message; the user is not told twice.
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(LockRows(), QStringList{QStringLiteral("5|10|0|okres")});
}

TEST_F(TDbLockListTest, ARowWhoseOwnerHasGoneIsIgnoredAndStays)
{
    // A row written straight into the table, with no transaction holding it, as a program that
    // ended abruptly would leave behind.
    File.Execute(QStringLiteral("INSERT INTO BLOKADA (ID_BLOKADA, ID_UZYTKOWNIK, OPERACJA, ID_OBIEKTU, NAZWAOBIEKTU, TYP) "
                                "VALUES (50, 5, 10, 0, 'porzucona', 0);"));
    // A list that is destroyed frees its locks without releasing them: their rows are left to others.
    ASSERT_GT(ListA->AddLock(Reg(Okres), 0, QStringLiteral("okres"), false, QString(), 0, 0), 100);
    ListA.reset();

    // Both rows carry operation 10, which 11 excludes, but no living owner holds them. The lock is
    // granted and the dead rows are neither counted nor deleted.
    const int32_t id = ListB->AddLock(Reg(Dokument), 0, QStringLiteral("FV 1"), false, QStringLiteral("-k"), 0, 0);
    EXPECT_GT(id, 100);
    EXPECT_EQ(LockRows(), (QStringList{QStringLiteral("5|10|0|porzucona"), QStringLiteral("5|10|0|okres"),
                                       QStringLiteral("7|11|0|FV 1")}));
}

TEST_F(TDbLockListTest, ExclusionOfEveryOperationSparesOnlyTheOwnRow)
{
    // This lock's own row also matches the -1 in its list; it is granted because a lock leaves its
    // own row out of the search.
    ASSERT_GT(ListA->AddLock(Reg(Wszystko), 0, QString(), false, QString(), 0, 0), 100);
    // The same operation held by another station does count as a conflict.
    EXPECT_EQ(ListB->AddLock(Reg(Wszystko), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
    // The list of operation 10 names just 11, so a running 12 does not stop it.
    EXPECT_GT(ListB->AddLock(Reg(Okres), 0, QString(), false, QStringLiteral("-k"), 0, 0), 100);
    // Operation 12 excludes every defined operation, 10 included, but 10 does not exclude 12.
    ListA->DeleteLock(ListA->GetLock(0)->Id_Blokada());
    EXPECT_EQ(ListA->AddLock(Reg(Wszystko), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
}

// Operation 13 does not name 10, yet is refused while 10 is held, and granted once nothing else is
// alive.
TEST_F(TDbLockListTest, AnEmptyExclusionListConflictsWithEveryOtherLiveLock)
{
    ASSERT_GT(ListA->AddLock(Reg(Okres), 0, QString(), false, QString(), 0, 0), 100);
    EXPECT_EQ(ListB->AddLock(Reg(Wszystkie), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
    ListA->DeleteLock(ListA->GetLock(0)->Id_Blokada());
    EXPECT_GT(ListB->AddLock(Reg(Wszystkie), 0, QString(), false, QStringLiteral("-k"), 0, 0), 100);
}

// Object 0 stands for the operation as a whole, on either side.
TEST_F(TDbLockListTest, ObjectIdsNarrowConflictsWithAnOperationThatNamesObjects)
{
    struct TCase {
        int32_t Held;
        int32_t Searching;
        bool Conflict;
    };
    // Equal ids collide (7 and 7), different ones do not (8 and 7). A 0 collides with whatever the
    // other side names, whether it is held (0 and 7) or searching (8 and 0).
    for (const TCase& c : {TCase{7, 7, true}, TCase{0, 7, true}, TCase{8, 7, false}, TCase{8, 0, true}}) {
        SCOPED_TRACE(QStringLiteral("held %1, searching %2").arg(c.Held).arg(c.Searching).toStdString());
        const int32_t held = ListA->AddLock(Reg(Dokument), c.Held, QString(), false, QString(), 0, 0);
        ASSERT_GT(held, 100);
        const int32_t id = ListB->AddLock(Reg(Okres), c.Searching, QString(), false, QStringLiteral("-k"), 0, 0);
        EXPECT_EQ(id == -1, c.Conflict);
        // When the lock was refused, id is -1 and this call does nothing.
        ListB->DeleteLock(id);
        ListA->DeleteLock(held);
    }
}

TEST_F(TDbLockListTest, CompaniesKeepTheirLocksApartAndCompanyZeroIsStoredAsNull)
{
    // The proxies of one station share its lock list and differ in the company they add to a lock.
    // The two left without a company stand for the system itself.
    TDbLockListProxy firma3A(ListA.get());
    firma3A.SetId_Firma(3);
    TDbLockListProxy firma3B(ListB.get());
    firma3B.SetId_Firma(3);
    TDbLockListProxy firma4B(ListB.get());
    firma4B.SetId_Firma(4);
    TDbLockListProxy systemA(ListA.get());
    TDbLockListProxy systemB(ListB.get());
    EXPECT_EQ(firma4B.LockList(), ListB.get());
    EXPECT_EQ(firma4B.Database(), &DbB);
    EXPECT_EQ(firma4B.Id_Uzytkownik(), 7);
    EXPECT_TRUE(ListB->FirmaLockEnabled());

    // A holds operation 10 once for company 3 and once for no company. B's operation 11 therefore
    // passes for company 4 and is refused for company 3 and for the system.
    ASSERT_GT(firma3A.AddLock(Reg(Okres), 0, QString(), false, QString(), 0), 100);
    ASSERT_GT(systemA.AddLock(Reg(Okres), 0, QString(), false, QString(), 0), 100);
    EXPECT_GT(firma4B.AddLock(Reg(Dokument), 0, QString(), false, QStringLiteral("-k"), 0), 100);
    EXPECT_EQ(firma3B.AddLock(Reg(Dokument), 0, QString(), false, QStringLiteral("-k"), 0), -1);
    EXPECT_EQ(systemB.AddLock(Reg(Dokument), 0, QString(), false, QStringLiteral("-k"), 0), -1);
    // The refused attempts left no rows, and a lock without a company is stored with null and not
    // 0.
    EXPECT_EQ(Rows(File, QStringLiteral("SELECT ID_FIRMA FROM BLOKADA ORDER BY ID_BLOKADA")),
              (QStringList{QStringLiteral("3"), QStringLiteral("<null>"), QStringLiteral("4")}));
}

TEST_F(TDbLockListTest, ALockThatMayNotBlockSkipsTheNamedRow)
{
    const int32_t held = ListA->AddLock(Reg(Okres), 0, QString(), false, QString(), 0, 0);
    ASSERT_GT(held, 100);
    // The last argument names A's row, which would otherwise refuse operation 11, as the conflict
    // test shows.
    EXPECT_GT(ListB->AddLock(Reg(Dokument), 0, QString(), false, QStringLiteral("-k"), 0, held), 100);
}

TEST_F(TDbLockListTest, DisabledOperationsTakeNoLock)
{
    // Parameter 20 of the program configuration lists the operations that take no locks; "*"
    // stands for all of them.
    File.Execute(QStringLiteral("INSERT INTO KONFPROGR VALUES (20, '*');"));
    // The setting is read here and kept, so it has to be called again after each change in the
    // table.
    ListB->InitCapabilities();
    EXPECT_EQ(ListB->DisabledLocks(), QStringLiteral("*"));
    // 1 counts as success for the caller, though no row is written and nothing is held.
    EXPECT_EQ(ListB->AddLock(Reg(Okres), 0, QString(), false, QString(), 0, 0), 1);

    File.Execute(QStringLiteral("UPDATE KONFPROGR SET WARTOSC = '12,15' WHERE NUMERPARAM = 20;"));
    ListB->InitCapabilities();
    // Operations 12 and 15 are switched off by number now. Taking them succeeds without a lock and
    // without a message.
    EXPECT_EQ(ListB->AddLock(Reg(Wszystko), 0, QString(), false, QString(), 0, 0), 1);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(ListB->AddLock(Reg(Odswiezana), 0, QString(), false, QStringLiteral("-k"), 0, 0), 1);
    // Operation 16 is not switched off itself but excludes 15, which is. As 15 leaves no trace
    // that could be found, the conflict cannot be ruled out and the lock is refused, with a
    // message even under "-k".
    TLockDef wykluczajaca15{16, {3, 15}, QStringLiteral("Przegląd"), false, ldtActiveTransaction, false};
    EXPECT_EQ(ListB->AddLock(wykluczajaca15, 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
    EXPECT_EQ(Messages.Texts, QStringList{TextWylaczone});
    // An operation that has nothing to do with the setting is still locked for real, and its row
    // is the only one in the table.
    EXPECT_GT(ListB->AddLock(Reg(Okres), 0, QString(), false, QString(), 0, 0), 100);
    EXPECT_EQ(LockRows().size(), 1);
}

TEST_F(TDbLockListTest, ALockWhoseRowCannotBeHeldIsRefusedAndLeavesNoRow)
{
    // Nothing else is locked here, so the refusal comes not from a conflict but from the failed
    // hold of the freshly written row, which this object name brings about.
    EXPECT_EQ(ListA->AddLock(Reg(Okres), 0, QStringLiteral("zajęty"), false, QStringLiteral("-k"), 0, 0), -1);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(ListA->AddLock(Reg(Okres), 0, QStringLiteral("zajęty"), false, QString(), 0, 0), -1);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Operacja jest zablokowana.")});
    // Both attempts had registered a row before the hold failed; neither may leave it behind, as
    // other stations would find it.
    EXPECT_TRUE(LockRows().isEmpty());
    EXPECT_EQ(ListA->Count(), 0);
}

TEST_F(TDbLockListTest, TheRegistrationCarriesTheKindTheSessionAndAShortenedName)
{
    // Longer than the 80 characters the row keeps.
    const QString longName = QString(100, u'x');
    ASSERT_GT(ListA->AddLock(Reg(Dokument), 4, longName, false, QString(), 0, 0), 100);
    ASSERT_GT(ListA->AddLock(Reg(Okresowa), 0, QString(), false, QString(), 0, 0), 100);
    // The first column is the kind: 0 for a lock held by one transaction, 2 for one restarted
    // periodically. The session's description is stored for operation 11 and left empty for 14.
    EXPECT_EQ(Rows(File, QStringLiteral("SELECT TYP, SESJA, CHAR_LENGTH(NAZWAOBIEKTU) FROM BLOKADA ORDER BY ID_BLOKADA")),
              (QStringList{QStringLiteral("0|") + SystemSessionParams::OpisSesji() + QStringLiteral("|80"),
                           QStringLiteral("2||0")}));
    // The shortening concerns the row; the lock object keeps all 100 characters.
    EXPECT_EQ(ListA->GetLock(0)->NazwaObiektu(), longName);
}

TEST_F(TDbLockListTest, TheConflictListWindowGetsEveryConflictAndMayRetry)
{
    // The workstation's own locks exclude each other like anyone's: these three do not.
    ASSERT_GT(ListA->AddLock(Reg(Okres), 0, QStringLiteral("I"), false, QString(), 0, 0), 100);
    // 10, 20 and 99 do not appear in each other's lists, so one station can hold the three
    // together.
    ASSERT_GT(ListA->AddLock(Reg(Import), 0, QStringLiteral("II"), false, QString(), 0, 0), 100);
    // An operation without a definition in the registry is named after its number.
    TLockDef bezDefinicji{99, {99}, QStringLiteral("Spoza rejestru"), false, ldtActiveTransaction, false};
    ASSERT_GT(ListA->AddLock(bezDefinicji, 0, QStringLiteral("III"), false, QString(), 0, 0), 100);

    TDbLockWindows saved = DbLockWindows();
    QStringList seen;
    // This window receives the waiting lock itself and not just a description, so it can repeat
    // the search and take the row while AddLock is still under way.
    DbLockWindows().PokazOknoBlokadEx = [&](TDbLock& caller) {
        for (int i = 0; i < caller.ListaWykrytychBlokad().Count(); ++i) {
            const TBlokadaWykl* w = caller.ListaWykrytychBlokad().GetLock(i);
            seen << w->LdefWykl->NazwaPelna + u'|' + w->NazwiskoImie + u'|' + w->NazwaObiektu;
        }
        // What a retry does once the others have finished.
        ListA->DeleteLock(ListA->GetLock(0)->Id_Blokada());
        // The list moves up after each deletion, so index 0 is the next lock each time.
        ListA->DeleteLock(ListA->GetLock(0)->Id_Blokada());
        ListA->DeleteLock(ListA->GetLock(0)->Id_Blokada());
        // The conflicts were collected before the window opened and do not follow later releases;
        // without a new search the count would still be 3.
        caller.BudujListeBlokad();
        // Returning true promises AddLock that the lock is held, so LockRow is called once no
        // conflict is left, and its answer is passed on.
        return caller.ListaWykrytychBlokad().Count() == 0 && caller.LockRow();
    };
    // The flag true picks the window with the full list; the other tests pass false and get the
    // window for a single conflict.
    const int32_t id = ListB->AddLock(Reg(Wszystkie), 0, QString(), true, QString(), 0, 0);
    DbLockWindows() = saved;

    // Operation 13 has an empty exclusion list, so it meets all three locks, in the order in which
    // they were made.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Zamknięcie okresu|Nowak Anna|I"),
                                 QStringLiteral("Import|Nowak Anna|II"),
                                 QStringLiteral("Operacja 99|Nowak Anna|III")}));
    ASSERT_GT(id, 100);
    EXPECT_TRUE(ListB->GetLock(0)->IsLocked());
    EXPECT_EQ(LockRows(), QStringList{QStringLiteral("7|13|0|")});
}

// A tick comes every 30 s, so the hold is renewed after 11 ticks, about 5.5 minutes. The test
// calls OnTimer directly instead of waiting.
TEST_F(TDbLockListTest, APeriodicLockRestartsOnTheEleventhTickAndStampsItsPing)
{
    QTimer& timer = DbLockTimeDelta()->Timer();
    EXPECT_EQ(timer.interval(), 30000);
    EXPECT_TRUE(timer.isActive());

    const int32_t id = ListA->AddLock(Reg(Okresowa), 0, QString(), false, QString(), 0, 0);
    ASSERT_GT(id, 100);
    const QString old = QStringLiteral("2000-01-01 00:00:00");
    // A date far in the past makes a new stamp visible without comparing exact times.
    const QString setOld = QStringLiteral("UPDATE BLOKADA_PING SET DATACZAS = '2000-01-01';");
    const QString ping = QStringLiteral("SELECT DATACZAS FROM BLOKADA_PING");
    File.Execute(setOld);
    // The first ten ticks just raise the counter; the stamp must stay old.
    for (int tick = 1; tick <= 10; ++tick)
        DbLockTimeDelta()->OnTimer();
    EXPECT_EQ(Rows(File, ping), QStringList{old});
    EXPECT_EQ(ListA->GetLock(0)->RefreshCount(), 10);
    // The eleventh tick restarts the hold, writes the stamp and sets the counter back to 0.
    DbLockTimeDelta()->OnTimer();
    EXPECT_NE(Rows(File, ping), QStringList{old});
    EXPECT_EQ(ListA->GetLock(0)->RefreshCount(), 0);
    EXPECT_TRUE(timer.isActive());
    // Still held after the restart.
    EXPECT_EQ(ListB->AddLock(Reg(Okresowa), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);

    // A release without deletion stamps the ping too.
    File.Execute(setOld);
    // With false the hold is given up and the row stays, so the object remains on the list
    // unlocked and the table still has one row.
    ListA->GetLock(0)->UnlockRow(false);
    EXPECT_FALSE(ListA->GetLock(0)->IsLocked());
    EXPECT_NE(Rows(File, ping), QStringList{old});
    EXPECT_EQ(LockRows().size(), 1);
}

// With no transaction to show that the owner lives, the age of the stamp in BLOKADA_PING decides.
TEST_F(TDbLockListTest, ATimeDeltaLockLivesWhileItIsRefreshed)
{
    EXPECT_TRUE(ListA->SupportForTimeDeltaLocks());
    ASSERT_GT(ListA->AddLock(Reg(Odswiezana), 0, QString(), false, QString(), 0, 0), 100);
    TDbLock& lock = *ListA->GetLock(0);
    EXPECT_EQ(lock.Typ(), ldtTimeDelta);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(lock.TransactionLck().Active());
    EXPECT_EQ(ListB->AddLock(Reg(Odswiezana), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);

    // Not refreshed for long: stale.
    File.Execute(QStringLiteral("UPDATE BLOKADA_PING SET DATACZAS = '2000-01-01';"));
    // The old stamp makes A's lock count as dead, although A still has it on its list.
    const int32_t taken = ListB->AddLock(Reg(Odswiezana), 0, QString(), false, QStringLiteral("-k"), 0, 0);
    ASSERT_GT(taken, 100);
    // B has to give the lock up again, or its own lock would take part in the next check.
    ListB->DeleteLock(taken);

    // The stamp is old once more, but this time A's refresh runs before B tries: a single tick is
    // enough to bring the lock back to life.
    File.Execute(QStringLiteral("UPDATE BLOKADA_PING SET DATACZAS = '2000-01-01';"));
    DbLockTimeDelta()->OnTimer();
    EXPECT_EQ(ListB->AddLock(Reg(Odswiezana), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
}

TEST_F(TDbLockListTest, AChangedLockSchemaEndsTheOperation)
{
    // Taking a lock calls this procedure; its absence looks like a lock system changed while the
    // program was running.
    File.Execute(QStringLiteral("DROP PROCEDURE LS_CHECK_BLOKADA;"));
    // In the mode without windows the operation ends quietly with EAbort.
    EXPECT_THROW(ListA->AddLock(Reg(Okres), 0, QString(), false, QString(), 0, 0), EAbort);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    {
        // The inner scope switches to the mode with a window for one attempt, which then shows the
        // text and ends with EAbort as well.
        TDbErrorHandlingTypeScope windows(htOknoIAbort);
        EXPECT_THROW(ListA->AddLock(Reg(Okres), 0, QString(), false, QString(), 0, 0), EAbort);
    }
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Nastąpiła zmiana systemu blokad! \r\n\r\nUruchom ponownie program.")});
    EXPECT_EQ(ListA->Count(), 0);
}

// A database of the older lock schema: no company column, no blokada_ping, no optional parameters.
class TDbLockListOldSchemaTest : public TDbLockListTest {
protected:
    TDbLockListOldSchemaTest() : TDbLockListTest(false) {}
};

TEST_F(TDbLockListOldSchemaTest, TimeDeltaLocksAreHeldByATransactionWithoutChangingTheDefinition)
{
    // The lists find out for themselves what the schema offers and fall back where something is
    // missing.
    EXPECT_FALSE(ListA->SupportForTimeDeltaLocks());
    EXPECT_FALSE(ListA->FirmaLockEnabled());
    TDbLockListProxy firma(ListA.get());
    firma.SetId_Firma(3);
    ASSERT_GT(firma.AddLock(Reg(Odswiezana), 0, QString(), false, QString(), 0), 100);
    TDbLock& lock = *ListA->GetLock(0);
    // The fallback changes the kind of this one lock. The shared definition keeps its own kind, so
    // other lists using it on a newer schema are not affected.
    EXPECT_EQ(lock.Typ(), ldtActiveTransaction);
    // The company given to the proxy is dropped, as the older table has no column for it.
    EXPECT_EQ(lock.Id_Firma(), -1);
    EXPECT_EQ(Reg(Odswiezana).Typ, ldtTimeDelta);
    EXPECT_TRUE(lock.TransactionLck().Active());
    EXPECT_EQ(ListB->AddLock(Reg(Odswiezana), 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
    EXPECT_EQ(LockRows(), QStringList{QStringLiteral("5|15|0|")});
}

// Two programs reaching the database through the loopback server: the locks and the global lock exclude
// each other between the server's attachments as between embedded ones.
TEST(TDbLockListServerDatabaseTest, LocksExcludeEachOtherOverTcp)
{
    // Makes the database file for the server and names it "file"; the two connections below reach
    // it by path through 127.0.0.1.
    VH_FIREBIRD_SERVER_DATABASE(file, locktest::LockDdl(true));
    TDbErrorHandlingTypeScope errors(htBezOkna);
    vhdbtest::TMessageCapture messages;
    TvhDatabase dbA;
    TvhDatabase dbB;
    vhdbtest::Locate(dbA, *file, QStringLiteral("127.0.0.1"));
    vhdbtest::Locate(dbB, *file, QStringLiteral("127.0.0.1"));
    dbA.SetConnected(true);
    dbB.SetConnected(true);
    LockDefList().AddDef(std::make_unique<TLockDef>(10, QList<int32_t>{11}, QStringLiteral("Zamknięcie okresu"), false,
                                                    ldtActiveTransaction, false));
    // Passed to AddLock directly and not registered, whereas operation 10 is taken from the
    // registry.
    TLockDef dokument{11, {10}, QStringLiteral("Edycja dokumentów"), false, ldtActiveTransaction, false};
    {
        // The block ends the lists and global locks while their databases are still connected and
        // before the registry is cleared.
        TDbLockList listA;
        listA.SetDatabase(&dbA);
        listA.SetId_Uzytkownik(5);
        listA.InitCapabilities();
        TDbLockList listB;
        listB.SetDatabase(&dbB);
        listB.SetId_Uzytkownik(7);
        listB.InitCapabilities();
        const int32_t held = listA.AddLock(*LockDefList().GetDefOperacji(10), 0, QString(), false, QString(), 0, 0);
        EXPECT_GT(held, 100);
        EXPECT_EQ(listB.AddLock(dokument, 0, QString(), false, QStringLiteral("-k"), 0, 0), -1);
        listA.DeleteLock(held);
        // Once A has released its lock the same attempt succeeds, so the refusal came from A's
        // lock and not from the connection.
        EXPECT_GT(listB.AddLock(dokument, 0, QString(), false, QStringLiteral("-k"), 0, 0), 100);

        TGlobalDatabaseLock globalA;
        globalA.SetDatabase(&dbA);
        TGlobalDatabaseLock globalB;
        globalB.SetDatabase(&dbB);
        EXPECT_TRUE(globalA.Lock(QString()));
        // The global lock admits one holder: B's attempt fails while A has it and succeeds after
        // A's release.
        EXPECT_FALSE(globalB.LockUnLock(QStringLiteral("-k")));
        globalA.UnLock();
        EXPECT_TRUE(globalB.LockUnLock(QStringLiteral("-k")));
    }
    // The registry outlives this test, so it is emptied for those that follow.
    LockDefList().Clear();
    EXPECT_TRUE(messages.Texts.isEmpty());
}

// Lock-server mode: A and B are sessions of the loopback lock server; the database keeps no lock rows.
class TDbLockListSerwerTest : public TDbLockListTest {
protected:
    // The address and namespace have to be set before the first bean is used. The two
    // registrations then give the sessions 41 and 42 that appear in the expected calls.
    void SetUp() override
    {
        TDbLockListTest::SetUp();
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetBlokadySoapAdres(Stub.BaseAddress());
        SoapGlobal::SetBlokadySOAP(true);
        SessionA = GetLockSessionBean()->getSessionId(QStringLiteral("STAN-A"), QStringLiteral("Nowak Anna"));
        SessionB = GetLockSessionBean()->getSessionId(QStringLiteral("STAN-B"), QStringLiteral("Kowalski Jan"));
    }
    // The settings are process-wide; left as they are, later tests would send their locks to a
    // server that is gone.
    void TearDown() override
    {
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
        TDbLockListTest::TearDown();
    }

    // The lock service's calls after the two registrations.
    QStringList UserCalls() const
    {
        QStringList calls;
        // Skips the two getSessionId calls made in SetUp.
        for (const QJsonObject& request : Stub.Requests().mid(2)) {
            QStringList args;
            for (const QJsonValue& arg : request.value(QStringLiteral("args")).toArray())
                args << (arg.isString() ? arg.toString() : QString::number(arg.toInt()));
            // A call reads like "unLockUser 42,501", with " !" at the end when the server answered
            // it with a failure.
            calls << request.value(QStringLiteral("operation")).toString() + u' ' + args.join(u',')
                         + (request.value(QStringLiteral("failed")).toBool() ? QStringLiteral(" !") : QString());
        }
        return calls;
    }

    // Stub is built from Ns, so Ns has to be declared first.
    const QString Ns = QStringLiteral("urn:test:locks/");
    vhtest::SoapStub Stub{Ns};
    int32_t SessionA = 0;
    int32_t SessionB = 0;
};

TEST_F(TDbLockListSerwerTest, LocksLiveOnTheServerAndAConflictIsRefused)
{
    // The program has one current session. As the test plays both stations, it switches the
    // session before each one acts.
    SoapGlobal::SetSoapSessionId(SessionA);
    const int32_t id = ListA->AddLock(Reg(Okres), 0, QStringLiteral("okres"), false, QString(), 0, 0);
    // The server numbers its locks from 501 and uses up a number for refused ones too, which is
    // why the last lock of this test is 504.
    ASSERT_EQ(id, 501);
    EXPECT_TRUE(ListA->GetLock(0)->IsLocked());
    // In this mode the server keeps the lock; no database transaction is open for it.
    EXPECT_FALSE(ListA->GetLock(0)->TransactionLck().Active());

    SoapGlobal::SetSoapSessionId(SessionB);
    EXPECT_EQ(ListB->AddLock(Reg(Dokument), 5, QStringLiteral("FV 1"), false, QStringLiteral("-k"), 0, 0), -1);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    const TDbLockWindows saved = DbLockWindows();
    QStringList shown;
    DbLockWindows().PokazOknoBlokady = [&](const TLockDef&, const TLockDef&, const QString&, const QString& Stanowisko,
                                           const QString&, TDateTime DataCzas) {
        // The workstation and the time of the conflict come from the server's answer, not from a
        // table.
        shown << Stanowisko << DataCzas.ToQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    };
    EXPECT_EQ(ListB->AddLock(Reg(Dokument), 5, QStringLiteral("FV 1"), false, QString(), 0, 0), -1);
    DbLockWindows() = saved;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("STAN-A"), QStringLiteral("2026-01-02 10:00:00")}));
    // The refresh has nothing to do for them.
    DbLockTimeDelta()->OnTimer();

    SoapGlobal::SetSoapSessionId(SessionA);
    ListA->DeleteLock(id);
    SoapGlobal::SetSoapSessionId(SessionB);
    EXPECT_EQ(ListB->AddLock(Reg(Dokument), 5, QStringLiteral("FV 1"), false, QString(), 0, 0), 504);

    // A refused lock asks for its conflicts once and is released at once (502 and 503). A granted
    // one asks twice (501 and 504). The refresh between them leaves no call at all.
    EXPECT_EQ(UserCalls(), (QStringList{QStringLiteral("lockUser 41,0,0,10,okres"),
                                        QStringLiteral("getConflictList 41,501,11"),
                                        QStringLiteral("getConflictList 41,501,11"),
                                        QStringLiteral("lockUser 42,5,0,11,FV 1"),
                                        QStringLiteral("getConflictList 42,502,10"),
                                        QStringLiteral("unLockUser 42,502"),
                                        QStringLiteral("lockUser 42,5,0,11,FV 1"),
                                        QStringLiteral("getConflictList 42,503,10"),
                                        QStringLiteral("unLockUser 42,503"),
                                        QStringLiteral("unLockUser 41,501"),
                                        QStringLiteral("lockUser 42,5,0,11,FV 1"),
                                        QStringLiteral("getConflictList 42,504,10"),
                                        QStringLiteral("getConflictList 42,504,10")}));
    EXPECT_TRUE(LockRows().isEmpty());
}

// A lock whose conflicts cannot be read is released; a release the lock server does not confirm is repeated at the
// session's next lock, so that the lock does not shut the others out while the session lives.
TEST_F(TDbLockListSerwerTest, AFailedReleaseIsRepeatedAtTheNextLock)
{
    SoapGlobal::SetSoapSessionId(SessionB);
    // Both the search for conflicts and the release that should follow its failure go wrong, so
    // lock 501 stays on the server with nobody using it.
    Stub.Fail({QStringLiteral("getConflictList"), QStringLiteral("unLockUser")});
    // The caller gets the error, and the lock does not appear on the list.
    EXPECT_THROW(ListB->AddLock(Reg(Dokument), 5, QStringLiteral("FV 1"), false, QStringLiteral("-k"), 0, 0), ESoapError);
    EXPECT_EQ(ListB->Count(), 0);
    Stub.Fail({});
    // Before asking for its own lock, this call repeats the release left over from before; the
    // expected calls show unLockUser ahead of lockUser.
    EXPECT_EQ(ListB->AddLock(Reg(Okresowa), 0, QStringLiteral("przeliczenie"), false, QStringLiteral("-k"), 0, 0), 502);

    SoapGlobal::SetSoapSessionId(SessionA);
    // Operation 10 excludes 11, so A would be refused here if lock 501 were still alive.
    EXPECT_EQ(ListA->AddLock(Reg(Okres), 0, QStringLiteral("okres"), false, QStringLiteral("-k"), 0, 0), 503);
    EXPECT_EQ(UserCalls(), (QStringList{QStringLiteral("lockUser 42,5,0,11,FV 1"),
                                        QStringLiteral("getConflictList 42,501,10 !"),
                                        QStringLiteral("unLockUser 42,501 !"),
                                        QStringLiteral("unLockUser 42,501"),
                                        QStringLiteral("lockUser 42,0,0,14,przeliczenie"),
                                        QStringLiteral("getConflictList 42,502,14"),
                                        QStringLiteral("getConflictList 42,502,14"),
                                        QStringLiteral("lockUser 41,0,0,10,okres"),
                                        QStringLiteral("getConflictList 41,503,11"),
                                        QStringLiteral("getConflictList 41,503,11")}));
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 0);
}

// A release of a lock the lock server does not confirm takes the lock off the list and is repeated by the refresh
// until the server confirms it, and once more before the session ends.
TEST_F(TDbLockListSerwerTest, AFailedReleaseIsRepeatedAtTheRefreshAndAtTheEndOfTheSession)
{
    SoapGlobal::SetSoapSessionId(SessionB);
    // Two documents can be locked side by side because operation 11 does not exclude itself.
    const int32_t pierwsza = ListB->AddLock(Reg(Dokument), 5, QStringLiteral("FV 1"), false, QStringLiteral("-k"), 0, 0);
    const int32_t druga = ListB->AddLock(Reg(Dokument), 6, QStringLiteral("FV 2"), false, QStringLiteral("-k"), 0, 0);
    ASSERT_EQ(druga, 502);
    Stub.Fail({QStringLiteral("unLockUser")});
    // The error reaches the caller, but the lock leaves the list all the same; what remains is a
    // noted release, kept apart from the list.
    EXPECT_THROW(ListB->DeleteLock(pierwsza), ESoapError);
    EXPECT_EQ(ListB->Count(), 1);
    // The server is still away at the first refresh, back at the second.
    DbLockTimeDelta()->OnTimer();
    Stub.Fail({});
    // The failed attempt in the first pass raised no error and kept the release noted, so this
    // pass repeats it and is confirmed.
    DbLockTimeDelta()->OnTimer();
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 0);

    Stub.Fail({QStringLiteral("unLockUser")});
    EXPECT_THROW(ListB->DeleteLock(druga), ESoapError);
    EXPECT_EQ(ListB->Count(), 0);
    Stub.Fail({});
    // Ending the session sends the outstanding release first: the log has unLockUser 42,502 before
    // unRegisterSession 42.
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 0);
    EXPECT_EQ(UserCalls(), (QStringList{QStringLiteral("lockUser 42,5,0,11,FV 1"),
                                        QStringLiteral("getConflictList 42,501,10"),
                                        QStringLiteral("getConflictList 42,501,10"),
                                        QStringLiteral("lockUser 42,6,0,11,FV 2"),
                                        QStringLiteral("getConflictList 42,502,10"),
                                        QStringLiteral("getConflictList 42,502,10"),
                                        QStringLiteral("unLockUser 42,501 !"),
                                        QStringLiteral("unLockUser 42,501 !"),
                                        QStringLiteral("unLockUser 42,501"),
                                        QStringLiteral("unLockUser 42,502 !"),
                                        QStringLiteral("unLockUser 42,502"),
                                        QStringLiteral("unRegisterSession 42")}));
}

// The lock server ended station A's session during an outage of its keep-alive, and station B took an operation that
// A's lock had excluded. When A's session is replaced, the keep-alive takes A's locks again under the new one off the
// window's thread; the one B's lock now excludes is lost, with a message naming who holds it, and is not released
// later.
TEST_F(TDbLockListSerwerTest, AfterTheSessionIsReplacedTheLocksAreTakenAgainOrToldLost)
{
    SoapGlobal::SetSoapSessionId(SessionA);
    const int32_t okres = ListA->AddLock(Reg(Okres), 0, QStringLiteral("okres"), false, QString(), 0, 0);
    const int32_t import = ListA->AddLock(Reg(Import), 0, QStringLiteral("import"), false, QString(), 0, 0);
    ASSERT_EQ(import, 502);
    // Ends the session on the server behind the program's back; A's lists still take both locks
    // for held.
    GetLockSessionBean()->unRegisterSession(SessionA);
    // Station B's program: one session of its own.
    EXPECT_EQ(GetLockUserBean()->lockUser(SessionB, 5, 0, 11, QStringLiteral("FV 1")), 503);

    // The new session is registered first and then put in place of the old one, so the locks can
    // be matched against its number.
    const int32_t nowa = GetLockSessionBean()->getSessionId(QStringLiteral("STAN-A"), QStringLiteral("Nowak Anna"));
    SoapGlobal::SetSoapSessionId(SessionA);
    KonfiguracjaSoap::ZastapSesjeSoap(nowa);
    ASSERT_EQ(KonfiguracjaSoap::GetSoapSessionId(), nowa);
    // The keep-alive's taking: the locks not yet taken under the new session, taken on a thread of their own, and the
    // answers applied on the window's thread.
    QList<TOdnowienieBlokady> blokady = DbLockTimeDelta()->BlokadyDoOdnowienia(nowa);
    ASSERT_EQ(blokady.size(), 2);
    const std::unique_ptr<LockUserBean> bean = GetLockUserBean();
    // get() waits for the thread, so the answers are complete before they are applied and the
    // references stay valid.
    std::async(std::launch::async, [&] { OdnowBlokadyNaSerwerze(blokady, *bean); }).get();
    bool wszystkie = false;
    QList<TOdnowienieBlokady> zwolnij;
    // Applies the answers to the lock objects and returns one text for each lost lock. The flag
    // reports that the whole batch was dealt with, and the last list, empty here, takes locks that
    // have to be given back.
    const QStringList utracone = DbLockTimeDelta()->ZastosujOdnowione(blokady, wszystkie, zwolnij);
    EXPECT_TRUE(wszystkie);
    EXPECT_TRUE(zwolnij.isEmpty());
    EXPECT_EQ(utracone, QStringList{QStringLiteral(
                            "Blokada operacji \"Zamknięcie okresu\" (okres) wygasła na serwerze blokad w czasie przerwy w "
                            "połączeniu i nie może zostać założona ponownie.\r\nBlokadę ma teraz: Kowalski Jan, stanowisko "
                            "STAN-B, operacja \"Edycja dokumentów\" (FV 1).")});
    // The lost lock stays on A's list, marked as not held, so the caller's id still finds it when
    // the work ends.
    EXPECT_FALSE(ListA->GetLock(0)->IsLocked());
    EXPECT_TRUE(ListA->GetLock(1)->IsLocked());
    EXPECT_EQ(ListA->GetLock(1)->SesjaNaSerwerze(), nowa);
    // Taken again once only; the callers' ids stay.
    EXPECT_TRUE(DbLockTimeDelta()->BlokadyDoOdnowienia(nowa).isEmpty());
    // For the lost lock no call goes out. For the other the caller passes its old id 502, and the
    // server is told to release 505, the number under the new session.
    ListA->DeleteLock(okres);
    ListA->DeleteLock(import);
    EXPECT_EQ(ListA->Count(), 0);
    const QString a = QString::number(nowa);
    // The first six calls belong to the two original locks, three for each. After that, 504 is
    // taken, found in conflict with B's lock and given back at once, while 505 is kept until A
    // deletes it.
    EXPECT_EQ(UserCalls().mid(6), (QStringList{QStringLiteral("unRegisterSession %1").arg(SessionA),
                                               QStringLiteral("lockUser 42,5,0,11,FV 1"),
                                               QStringLiteral("getSessionId STAN-A,Nowak Anna"),
                                               QStringLiteral("lockUser %1,0,0,10,okres").arg(a),
                                               QStringLiteral("getConflictList %1,504,11").arg(a),
                                               QStringLiteral("unLockUser %1,504").arg(a),
                                               QStringLiteral("lockUser %1,0,0,20,import").arg(a),
                                               QStringLiteral("getConflictList %1,505,77").arg(a),
                                               QStringLiteral("unLockUser %1,505").arg(a)}));
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 0);
}

// Polls until the condition holds, for at most 30 s.
bool DoczekajSie(const std::function<bool()>& AWarunek)
{
    QElapsedTimer czas;
    czas.start();
    while (!AWarunek()) {
        // The condition is tested before the time, so one that already holds costs no wait. False
        // on a time-out lets the caller's ASSERT_TRUE name the place.
        if (czas.elapsed() > 30000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The server ends a session left without a ping, yet answers the pings of the ended session all the same: a gap
// between the keep-alive's pings longer than a session may stay silent replaces the session, and the application
// locks are taken again or told lost.
TEST_F(TDbLockListSerwerTest, AGapBetweenPingsReplacesTheSessionAndTakesTheLocksAgain)
{
    // A server of its own for this test, whose sessions end after a short silence; the address is
    // switched so that the sessions below are registered there.
    vhtest::SoapStub krotki(Ns, vhtest::SoapStub::TMode::Serve, 3000);
    ASSERT_TRUE(krotki.Running()) << krotki.WhyNot().toStdString();
    SoapGlobal::SetBlokadySoapAdres(krotki.BaseAddress());
    const int32_t sesjaA = GetLockSessionBean()->getSessionId(QStringLiteral("STAN-A"), QStringLiteral("Nowak Anna"));
    SoapGlobal::SetSoapSessionId(sesjaA);
    const int32_t okres = ListA->AddLock(Reg(Okres), 0, QStringLiteral("okres"), false, QString(), 0, 0);
    ASSERT_GT(okres, 1);
    // Looks for the session's entry in the server's list, which is separated by semicolons. The
    // query names no session, so asking does not keep one alive.
    const auto zyje = [](int32_t ASesja) {
        return GetLockSessionBean()->getLockSessionList().split(u';').contains(QString::number(ASesja) + QStringLiteral("^STAN-A^Nowak Anna"));
    };
    TPodtrzymanieSesjiSoap podtrzymanie;
    int32_t sesjaB = 0;
    // One step of the keep-alive. Once B has a session it is pinged here too, because it would
    // otherwise end while the test waits for A.
    const auto takt = [&] {
        if (sesjaB != 0)
            GetLockSessionBean()->ping(sesjaB);
        EXPECT_EQ(podtrzymanie.Takt(std::chrono::milliseconds(50)), TPodtrzymanieSesjiSoap::TZdarzenie::Brak);
    };
    int pingi = 0;
    ASSERT_TRUE(DoczekajSie([&] {
        takt();
        // Requests returns the whole log each time, so the count starts again from 0.
        pingi = 0;
        for (const QJsonObject& zadanie : krotki.Requests())
            pingi += zadanie.value(QStringLiteral("operation")).toString() == QStringLiteral("ping");
        return pingi >= 3;
    }));
    // No tick until the server has ended the session; station B takes what excludes A's lock meanwhile.
    ASSERT_TRUE(DoczekajSie([&] { return !zyje(sesjaA); }));
    sesjaB = GetLockSessionBean()->getSessionId(QStringLiteral("STAN-B"), QStringLiteral("Kowalski Jan"));
    // Operation 11 is in the list of A's operation 10, so A cannot get its lock back.
    GetLockUserBean()->lockUser(sesjaB, 5, 0, 11, QStringLiteral("FV 1"));
    // The keep-alive notices the gap itself and registers a new session; the test just watches for
    // the number to change.
    ASSERT_TRUE(DoczekajSie([&] {
        takt();
        return KonfiguracjaSoap::GetSoapSessionId() != sesjaA;
    }));
    // A replaced session is not an outage, as the server was reachable throughout.
    EXPECT_FALSE(podtrzymanie.Awaria());
    // The locks are taken again off the window's thread: their answers come at a later tick, told once.
    QStringList utracone;
    ASSERT_TRUE(DoczekajSie([&] {
        takt();
        utracone << podtrzymanie.ZabierzUtraconeBlokady();
        return !utracone.isEmpty();
    }));
    // One more tick and one more collection: taking the messages removes them, so the list must
    // not grow.
    takt();
    utracone << podtrzymanie.ZabierzUtraconeBlokady();
    EXPECT_EQ(utracone,
              QStringList{QStringLiteral("Blokada operacji \"Zamknięcie okresu\" (okres) wygasła na serwerze blokad w czasie "
                                         "przerwy w połączeniu i nie może zostać założona ponownie.\r\nBlokadę ma teraz: "
                                         "Kowalski Jan, stanowisko STAN-B, operacja \"Edycja dokumentów\" (FV 1).")});
    EXPECT_FALSE(ListA->GetLock(0)->IsLocked());
    ListA->DeleteLock(okres);
}

// While the keep-alive finds the lock server away, a kept release waits for its return: a server that hangs does not
// hold the refresh pass for a call's time-out.
TEST_F(TDbLockListSerwerTest, AKeptReleaseWaitsForTheServersReturnDuringAnOutage)
{
    SoapGlobal::SetSoapSessionId(SessionB);
    const int32_t id = ListB->AddLock(Reg(Dokument), 5, QStringLiteral("FV 1"), false, QStringLiteral("-k"), 0, 0);
    // Leaves one release outstanding, which the refresh would normally repeat.
    Stub.Fail({QStringLiteral("unLockUser")});
    EXPECT_THROW(ListB->DeleteLock(id), ESoapError);
    // This server accepts calls and never answers, so a call to it would last until its time-out.
    vhtest::SoapStub silent(Ns, vhtest::SoapStub::TMode::Silent);
    ASSERT_TRUE(silent.Running()) << silent.WhyNot().toStdString();
    SoapGlobal::SetBlokadySoapAdres(silent.BaseAddress());
    // Marks the outage the way the keep-alive does; the refresh reads this mark and does not try
    // the server.
    KonfiguracjaSoap::UstawPrzerweSoap(true);
    QElapsedTimer czas;
    czas.start();
    DbLockTimeDelta()->OnTimer();
    // Finishing within this bound shows that no call was made, and the count of 1 shows that the
    // release was kept and not dropped.
    EXPECT_LT(czas.elapsed(), vhtest::AtOnceMs);
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 1);
    // Back: the next pass releases it.
    SoapGlobal::SetBlokadySoapAdres(Stub.BaseAddress());
    Stub.Fail({});
    // Lifting the mark is what lets the next pass send the release; the working address alone
    // would not do.
    KonfiguracjaSoap::UstawPrzerweSoap(false);
    DbLockTimeDelta()->OnTimer();
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 0);
}

// The two workstations on a system database as the installation makes it, with its own lock procedures.
class TDbLockListInstalacjaTest : public locktest::TDwieStacje {
protected:
    // The script is built by a static function, because the base class needs it before this object
    // exists.
    TDbLockListInstalacjaTest() : TDwieStacje(InstalowanaBaza()) {}

    void SetUp() override
    {
        // The two users behind stations A and B are entered by hand, ahead of the base class's
        // setup.
        File.Execute(QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, LOGIN, NAZWISKOIMIE) VALUES (5, 'ANNA', 'Nowak Anna');\n"
                                    "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, LOGIN, NAZWISKOIMIE) VALUES (7, 'JAN', 'Kowalski Jan');"));
        TDwieStacje::SetUp();
        LockDefList().AddDef(std::make_unique<TLockDef>(Okresowa));
    }

    // The generated system schema and the installation's script, whose closing commit the test database does itself.
    static QString InstalowanaBaza()
    {
        QString ddl;
        // The schema comes first, as the installation's script works on its tables. A file that
        // cannot be opened is reported with its name and the rest is still put together.
        for (const char* plik : {TABLES_SYSTEM_SCHEMA_FILE, VH_DEMO_SYSTEM_SQL}) {
            QFile skrypt(QString::fromUtf8(plik));
            EXPECT_TRUE(skrypt.open(QIODevice::ReadOnly)) << plik;
            ddl += QString::fromUtf8(skrypt.readAll()) + u'\n';
        }
        // With the multiline option ^ and $ match at line ends, so just lines consisting of
        // COMMIT; are removed and the word elsewhere in the script is left alone.
        ddl.remove(QRegularExpression(QStringLiteral("^COMMIT;$"), QRegularExpression::MultilineOption));
        // The workstations log in as another user than the database's owner.
        for (const char* procedura : {"LS_CHECK_BLOKADA", "LS_LOCK_BLOKADA", "LS_DELETE_BLOKADA"})
            ddl += QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO PUBLIC;\n").arg(QLatin1String(procedura));
        return ddl + QStringLiteral("GRANT USAGE ON EXCEPTION BLOKADA_ZAJETA TO PUBLIC;\n");
    }

    TDbErrorHandlingTypeScope Errors{htBezOkna};
    vhdbtest::TMessageCapture Messages;

    // Excludes itself, so the second station competes for the very same operation.
    TLockDef Okresowa{14, {14}, QStringLiteral("Długie przeliczenie"), false, ldtActiveTransactionPeriod, false};
};

// A period lock stays held while its owner restarts the hold: another workstation trying it between the
// restart's commit and the hold taken again is refused, and so after it.
TEST_F(TDbLockListInstalacjaTest, APeriodLockIsHeldThroughTheRestartOfItsHold)
{
    TLockDef& okresowa = *LockDefList().GetDefOperacji(Okresowa.Operacja);
    ASSERT_GT(ListA->AddLock(okresowa, 0, QStringLiteral("przeliczenie"), false, QStringLiteral("-k"), 0, 0), 0);
    TDbLock& blokada = *ListA->GetLock(0);
    bool wPrzerwie = false;
    int32_t drugaStacja = 0;
    // Called when the transaction holding the lock ends, which during a restart is the moment
    // between the commit and the new hold. B's attempt is made from inside that gap.
    blokada.TransactionLck().OnTransactionEnded = [&](TFbTransaction&) {
        // Lets just the first end through, so B tries once and a later end cannot overwrite the
        // answer.
        if (std::exchange(wPrzerwie, true))
            return;
        drugaStacja = ListB->AddLock(okresowa, 0, QStringLiteral("przeliczenie"), false, QStringLiteral("-k"), 0, 0);
    };
    // Eleven passes, from 0 to 10, as the restart comes on the eleventh.
    for (int tick = 0; tick <= 10; ++tick)
        DbLockTimeDelta()->OnTimer();
    // The handler refers to local variables of this test, so it is removed before the lock can end
    // its transaction again.
    blokada.TransactionLck().OnTransactionEnded = nullptr;
    // Proves that a restart took place; without it the check of the gap would say nothing.
    ASSERT_TRUE(wPrzerwie);
    EXPECT_EQ(drugaStacja, -1);
    EXPECT_TRUE(blokada.IsLocked());
    // Outside the gap the answer is the same, so the hold was really taken again.
    EXPECT_EQ(ListB->AddLock(okresowa, 0, QStringLiteral("przeliczenie"), false, QStringLiteral("-k"), 0, 0), -1);
    EXPECT_EQ(ListB->Count(), 0);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(Rows(File, QStringLiteral("SELECT ID_UZYTKOWNIK, OPERACJA, ID_OBIEKTU, NAZWAOBIEKTU FROM BLOKADA")),
              QStringList{QStringLiteral("5|14|0|przeliczenie")});
}

} // namespace
