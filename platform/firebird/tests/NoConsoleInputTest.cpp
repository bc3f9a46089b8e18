#include "platform/firebird/NoConsoleInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The device and node standard input reads.
std::pair<dev_t, ino_t> InputFile()
{
    struct stat st {};
    if (::fstat(0, &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

std::pair<dev_t, ino_t> NullDevice()
{
    struct stat st {};
    ::stat("/dev/null", &st);
    return {st.st_dev, st.st_ino};
}

// Two restores whose times overlap, the first ending first: standard input reads nothing while either runs and is
// the process's own again only when both have ended.
TEST(NoConsoleInput, OverlappingUsersGiveBackTheProcessInput)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int saved = ::dup(0);
    ::dup2(pipe[0], 0);
    const auto own = InputFile();

    auto first = std::make_unique<TNoConsoleInput>(true);
    EXPECT_EQ(InputFile(), NullDevice());
    auto second = std::make_unique<TNoConsoleInput>(true);
    first.reset();
    EXPECT_EQ(InputFile(), NullDevice());
    second.reset();
    EXPECT_EQ(InputFile(), own);
    {
        const TNoConsoleInput idle(false);
        EXPECT_EQ(InputFile(), own);
    }

    ::dup2(saved, 0);
    ::close(saved);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

} // namespace
