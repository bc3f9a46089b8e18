/*
 * Checks the global ServerHelper pointer and the functions that go through it: with no host set,
 * log lines are dropped and the process counts as interactive, while a host receives the lines and
 * decides the mode. TearDown clears the pointer because the hosts are locals of the test bodies.
 */
#include "foundation/system/uGlobalInterface.h"
#include "foundation/tests/TestServerHelper.h"

#include <gtest/gtest.h>

namespace {

class uGlobalInterfaceTest : public ::testing::Test {
protected:
    void TearDown() override { ServerHelper = nullptr; }
};

TEST_F(uGlobalInterfaceTest, WithoutAHostNothingIsLoggedAndTheProcessIsInteractive)
{
    EXPECT_EQ(ServerHelper, nullptr);
    EXPECT_EQ(GlobalKonfig, nullptr);
    ServerHelperDoLog(QStringLiteral("nikt nie słucha"), 1);
    EXPECT_FALSE(IsServerProcess());
}

TEST_F(uGlobalInterfaceTest, AHostTakesTheLogLinesAndTellsTheMode)
{
    TTestServerHelper host(true);
    ServerHelper = &host;
    ServerHelperDoLog(QStringLiteral("IBError: x"), 100);
    // The host records the number and the text of a line joined by "|".
    EXPECT_EQ(host.Lines, QStringList{QStringLiteral("100|IBError: x")});
    EXPECT_TRUE(IsServerProcess());
    TTestServerHelper desktop(false);
    ServerHelper = &desktop;
    EXPECT_FALSE(IsServerProcess());
    EXPECT_FALSE(desktop.WebMode());
}

TEST_F(uGlobalInterfaceTest, InterfacesKeepTheirIdentifiers)
{
    EXPECT_EQ(IPluginSub::IID, QUuid(QStringLiteral("{806BA4E8-C8DC-49B4-8A40-C303643C35D1}")));
    EXPECT_EQ(IPluginData::IID, QUuid(QStringLiteral("{189F5335-7EFF-4665-8FE8-42B6522D41D6}")));
    EXPECT_EQ(IPluginProc::IID, QUuid(QStringLiteral("{C1C1329F-C99E-4643-B738-03D4838B1CDD}")));
    EXPECT_EQ(IPluginWindow::IID, QUuid(QStringLiteral("{D9B94362-8C36-42FD-BA11-7C26E428EBE1}")));
    EXPECT_EQ(IKonfig::IID, QUuid(QStringLiteral("{75C03D62-8872-4268-8C2E-C4451967589A}")));
    // A malformed text parses to a null QUuid, so two broken identifiers would compare equal; this
    // rules that out for IPluginProc.
    EXPECT_FALSE(IPluginProc::IID.isNull());
}

} // namespace
