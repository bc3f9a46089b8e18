#include "system/config/Konfiguracja.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A name no other test run uses.
QString UniqueName() { return QStringLiteral("Program") + QUuid::createUuid().toString() + SystemUserName(); }

// Runs the body in a child process and gives its exit code.
template <typename Body>
int InChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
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
    EXPECT_EQ(InChild([&] {
                  TPSSharedMem other;
                  return !other.ExistShareMem(UniqueName()) ? 0 : 1;
              }),
              0);
}

TEST(BlokadaStanowiskaTest, TheLockEndsWithTheProcessThatHeldItEvenWhenKilled)
{
    const QString name = UniqueName();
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
    TPSSharedMem probe;
    EXPECT_TRUE(probe.ExistShareMem(name));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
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

} // namespace
