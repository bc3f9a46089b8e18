/*
 * Checks the texts that describe the current session: server, login session, user and network
 * address. CzytajZmiennaSesji answers a few Windows-style names from the system itself and looks
 * other names up in the environment, and OpisSesji joins three of the parts into one line. The
 * tests set environment variables through TEnvGuard, and the address rule is tested on fixed lists
 * before the machine's own address.
 */
#include "system/session/SystemSessionParams.h"
#include "testing/EnvGuard.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace SystemSessionParams;
using vhtest::TEnvGuard;

namespace {

TEST(SystemSessionParamsTest, TheSessionTextJoinsServerSessionAndAddress)
{
    TEnvGuard session("XDG_SESSION_ID", "c7");
    EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("LOGONSERVER")), QSysInfo::machineHostName());
    EXPECT_EQ(OpisSesji(), QSysInfo::machineHostName() + QStringLiteral(" [c7] ") + LokalnyAdresIP());
}

TEST(SystemSessionParamsTest, TheSessionIsTheLoginSessionElseTheDisplayElseNothing)
{
    {
        // An empty XDG_SESSION_ID counts as missing, so the display takes its place. The inner
        // block ends these guards before the next pair is set.
        TEnvGuard session("XDG_SESSION_ID", "");
        TEnvGuard x("DISPLAY", ":1");
        EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("SESSIONNAME")), QStringLiteral(":1"));
    }
    TEnvGuard session("XDG_SESSION_ID", "");
    TEnvGuard x("DISPLAY", "");
    EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("SESSIONNAME")), QString());
    // A missing part stays empty.
    EXPECT_TRUE(OpisSesji().endsWith(QStringLiteral(" [] ") + LokalnyAdresIP()));
}

TEST(SystemSessionParamsTest, TheUserIsTheAccountTheProcessRunsAsAndOtherNamesComeFromTheEnvironment)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    // A different name in the environment must not win over the account of the process.
    TEnvGuard name("USERNAME", "ktos-inny");
    EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("USERNAME")), QString::fromLocal8Bit(entry->pw_name));
    TEnvGuard other("VH_SESJA_TEST", "wartość");
    EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("VH_SESJA_TEST")), QStringLiteral("wartość"));
    EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("VH_BRAK_TAKIEJ_ZMIENNEJ")), QString());
    // An environment name cannot contain an equals sign, so this must come back empty.
    EXPECT_EQ(CzytajZmiennaSesji(QStringLiteral("A=B")), QString());
}

TEST(SystemSessionParamsTest, TheAddressIsTheFirstIPv4ThatIsNotLoopback)
{
    struct TCase {
        QList<QHostAddress> Addresses;
        const char* Expected;
    };
    const QHostAddress loop(QStringLiteral("127.0.0.1"));
    const QHostAddress v6(QStringLiteral("fe80::1"));
    const QHostAddress first(QStringLiteral("192.168.1.20"));
    const QHostAddress second(QStringLiteral("10.0.0.5"));
    for (const TCase& c : {TCase{{loop, v6, first, second}, "192.168.1.20"}, TCase{{second, first}, "10.0.0.5"},
                           TCase{{loop, v6}, "0.0.0.0"}, TCase{{}, "0.0.0.0"}})
        EXPECT_EQ(PierwszyAdresIPv4(c.Addresses), QString::fromLatin1(c.Expected));

    // The machine's own: an address of one of its interfaces that are up.
    const QString own = LokalnyAdresIP();
    if (own != QLatin1String("0.0.0.0")) {
        bool found = false;
        for (const QHostAddress& address : QNetworkInterface::allAddresses())
            found = found || address.toString() == own;
        EXPECT_TRUE(found) << own.toStdString();
        EXPECT_FALSE(QHostAddress(own).isLoopback());
    }
}

} // namespace
