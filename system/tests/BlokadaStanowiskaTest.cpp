/*
 * Tests the lock that keeps a program from starting twice on one workstation. The lock itself is
 * tried between this process and forked children, under a fresh name each time so that parallel
 * runs do not meet. The last test goes through the configuration: it holds the workstation and
 * starts this same test binary again, limited to the disabled DISABLED_Start. That child learns
 * the workstation from an environment variable and answers with its exit code and printed message.
 */
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A name no other test run uses.
QString UniqueName() { return QStringLiteral("Program") + QUuid::createUuid().toString() + SystemUserName(); }

// Runs the body in a child process and gives its exit code.
template <typename Body>
int InChild(Body body)
{
    // The child gets a copy of the parent's memory, so a body may capture by reference, but what
    // it changes there does not come back; only the exit code does.
    const pid_t pid = ::fork();
    // Leaves without static destructors or the rest of the test run, which belong to the parent.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, so a crash cannot pass for an exit code of 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BlokadaStanowiskaTest, ASecondProcessSeesTheLockAndCannotTakeIt)
{
    const QString name = UniqueName();
    TPSSharedMem lock;
    ASSERT_TRUE(lock.CreateShareMem(name, 1));
    EXPECT_EQ(InChild([&] {
                  TPSSharedMem other;
                  return other.ExistShareMem(name) && !other.CreateShareMem(name, 1) ? 0 : 1;
              }),
              0);
    // The counterpart: a name nobody holds is reported free, so the check above does not pass
    // merely because every name looks taken.
    EXPECT_EQ(InChild([&] {
                  TPSSharedMem other;
                  return !other.ExistShareMem(UniqueName()) ? 0 : 1;
              }),
              0);
}

// Whether the thread of this process sleeps now, as the kernel tells its current system call.
bool Sleeps(pid_t thread)
{
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    // The file begins with the number of the call the thread is blocked in. For a running thread
    // it holds the word "running", which fails the conversion and counts as not sleeping.
    const long nr = call.readAll().split(' ').value(0).toLong(&number);
    return number && (nr == SYS_nanosleep || nr == SYS_clock_nanosleep);
}

TEST(BlokadaStanowiskaTest, AnotherStartersLookAtTheLockDoesNotStopTheTake)
{
    const QString name = UniqueName();
    const int look = ::open(QFile::encodeName(TPSSharedMem::LockPath(name)).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(look, 0);
    // An flock lock belongs to the opened file, not to the process, so this shared lock conflicts
    // with an exclusive one taken through another descriptor here.
    ASSERT_EQ(::flock(look, LOCK_SH | LOCK_NB), 0);
    // The look ends once the take has met it and waits to try again: the take sleeps only then.
    const pid_t taker = ::gettid();
    // Ends the polling below when the take returns without ever sleeping; otherwise the thread
    // would never finish.
    std::atomic<bool> done = false;
    // Written by the helper thread alone and read after its join, so it needs no atomic.
    bool met = false;
    std::thread lookEnds([look, taker, &done, &met] {
        while (!done && !(met = Sleeps(taker)))
            ::usleep(200);
        ::flock(look, LOCK_UN);
    });
    TPSSharedMem lock;
    EXPECT_TRUE(lock.CreateShareMem(name, 1));
    done = true;
    lookEnds.join();
    EXPECT_TRUE(met) << "the take met the look";
    ::close(look);
}

TEST(BlokadaStanowiskaTest, TheLockEndsWithTheProcessThatHeldItEvenWhenKilled)
{
    const QString name = UniqueName();
    // Tells the parent when the child has tried to take the lock; probing without it would race
    // the child's start.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        TPSSharedMem lock;
        const char taken = lock.CreateShareMem(name, 1) ? '1' : '0';
        (void)!::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, '1');
    // Opened for the test before the kill and used after it, so the same object must notice that
    // the lock has gone.
    TPSSharedMem probe;
    EXPECT_TRUE(probe.ExistShareMem(name));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been waited for by now, so its end cannot race this check.
    EXPECT_FALSE(probe.ExistShareMem(name));
    EXPECT_TRUE(probe.CreateShareMem(name, 1));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(BlokadaStanowiskaTest, TheLockFileLiesInTheUsersRuntimeFolderReadableByTheUserOnly)
{
    const QString name = UniqueName();
    TPSSharedMem lock;
    ASSERT_TRUE(lock.CreateShareMem(name, 1));
    const QFileInfo file(TPSSharedMem::LockPath(name));
    EXPECT_EQ(file.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}

// Differs from 0 for a passed run and 1 for failed tests, so a refusal is not confused with
// either.
constexpr int KodOdmowy = 3;
const char* const ZmiennaStanowiska = "VH_TEST_STANOWISKO";

// One start of a program with the single-start lock on, as its own process: its own databases, the
// workstation named by the parent. A refused start prints its message and ends with KodOdmowy.
TEST(BlokadaStanowiskaProces, DISABLED_Start)
{
    biblStr::IdentyfikatorProgramu = -13;
    // Lives outside the block, so the refusal is still known after the databases are gone.
    bool odmowa = false;
    {
        systest::TSystemAndCompany db;
        vhdbtest::TMessageCapture messages;
        TKonfig konf;
        konf.KonfProgram->SetParamBool(5, true);
        try {
            // A refusal arrives as EAbort; catching it here lets the block end normally and its
            // destructors run.
            konf.SetAktStanowisko(qEnvironmentVariable(ZmiennaStanowiska));
        } catch (const EAbort&) {
            std::fputs(messages.Texts.join(u'\n').toUtf8().constData(), stdout);
            // _exit below does not flush stdio, so without this the message could be lost on its
            // way to the parent.
            std::fflush(stdout);
            odmowa = true;
        }
    }
    // The refused start ends at once, but only once its databases went with their folders.
    if (odmowa)
        ::_exit(KodOdmowy);
}

struct TWynikStartu {
    int Kod;
    QString Wyjscie;
};

TWynikStartu DrugiStart(const QString& stanowisko)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ZmiennaStanowiska), stanowisko);
    process.setProcessEnvironment(env);
    // The link leads to the running test binary itself, and the filter keeps the child from
    // running the other tests, this one included.
    process.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=BlokadaStanowiskaProces.DISABLED_Start")});
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(BlokadaStanowiskaTest, ASecondProgramOnTheSameWorkstationIsRefusedAnotherWorkstationStarts)
{
    // The identifier is global to the process; it is put back at the end for the tests that
    // follow.
    const int32_t program = biblStr::IdentyfikatorProgramu;
    biblStr::IdentyfikatorProgramu = -13;
    const QString stanowisko = QStringLiteral("STAN-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    {
        // The block ends the configuration before the checks that the lock is released.
        systest::TSystemAndCompany db;
        vhdbtest::TMessageCapture messages;
        TKonfig konf;
        konf.KonfProgram->SetParamBool(5, true);
        konf.SetAktStanowisko(stanowisko);
        ASSERT_TRUE(BlokadaStanowiska && BlokadaStanowiska->Created());

        const TWynikStartu refused = DrugiStart(stanowisko);
        EXPECT_EQ(refused.Kod, KodOdmowy);
        EXPECT_TRUE(refused.Wyjscie.contains(QStringLiteral("Na stanowisku \"%1\" uruchomiono już \"Panel menedżera\". Ponowne "
                                                            "uruchomienie z tego samego stanowiska nie jest możliwe.")
                                                 .arg(stanowisko)))
            << refused.Wyjscie.toStdString();
        // Started while the first workstation is still locked, which shows that the lock goes by
        // workstation.
        EXPECT_EQ(DrugiStart(stanowisko + QStringLiteral("-B")).Kod, 0);
    }
    // The module's end released the lock: the same workstation starts again.
    EXPECT_EQ(BlokadaStanowiska, nullptr);
    EXPECT_EQ(DrugiStart(stanowisko).Kod, 0);
    biblStr::IdentyfikatorProgramu = program;
}

} // namespace
