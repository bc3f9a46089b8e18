/*
 * Checks scope guards that act in their destructors, on normal exit and during an exception:
 * ValueForScope sets a variable and leaves a chosen value behind, and TFinally runs a callable.
 */
#include "platform/rtl/Finally.h"

#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TStepFlags {
    bool Inside = false;
    int Depth = 0;
};

void FailInside(TStepFlags& flags)
{
    // The guard needs a name: an unnamed one would be destroyed at the end of this statement,
    // before the check below.
    const auto inside = ValueForScope(flags.Inside, true, false);
    EXPECT_TRUE(flags.Inside);
    throw std::runtime_error("krok");
}

} // namespace

TEST(FinallyTest, AValueForTheScopeIsSetDuringItAndGivenItsAfterValueAlsoOnFailure)
{
    TStepFlags flags;
    {
        const auto depth = ValueForScope(flags.Depth, 1, 7);
        EXPECT_EQ(flags.Depth, 1);
    }
    // 7 is neither the initial 0 nor the 1 held inside, so a guard that restored the old value
    // would fail here.
    EXPECT_EQ(flags.Depth, 7);
    EXPECT_THROW(FailInside(flags), std::runtime_error);
    EXPECT_FALSE(flags.Inside);
    // A nested step ends with the after value, not the one it found: the outer step's flag is down from then on.
    {
        const auto outer = ValueForScope(flags.Inside, true, false);
        {
            const auto inner = ValueForScope(flags.Inside, true, false);
        }
        EXPECT_FALSE(flags.Inside);
    }
    EXPECT_FALSE(flags.Inside);
}

TEST(FinallyTest, ACleanupRunsInReverseOrderAndItsFailureReachesTheCallerOnlyWhenNothingElseFailed)
{
    QString order;
    {
        const TFinally first([&order] { order += u'1'; });
        const TFinally second([&order] { order += u'2'; });
    }
    EXPECT_EQ(order, QStringLiteral("21"));
    EXPECT_THROW({ const TFinally failing([] { throw std::logic_error("sprzątanie"); }); }, std::logic_error);
    try {
        // This guard is destroyed while the runtime_error is already unwinding; a second exception
        // leaving its destructor would end the program through std::terminate.
        const TFinally failing([] { throw std::logic_error("sprzątanie"); });
        throw std::runtime_error("praca");
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "praca");
    }
}
