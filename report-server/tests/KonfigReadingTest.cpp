#include "report-server/engine/DesktopGlobals.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KonfigReadingTest, WithoutAConfigurationModuleTheServersValues)
{
    ASSERT_EQ(Konfig, nullptr);
    EXPECT_EQ(KonfigAktUserName(), QStringLiteral(" "));
    EXPECT_TRUE(KonfigShowPanelStron());
    EXPECT_EQ(KonfigGmWydrDefTxtSeparator(), QStringLiteral(":"));
    EXPECT_FALSE(KonfigUseDatabaseForRB());
}

TEST(KonfigReadingTest, WithAConfigurationModuleItsStoredValues)
{
    systest::TSystemAndCompany db;
    TKonfig konf;
    konf.SetAktStanowisko(QStringLiteral("RAPORTY"));
    konf.SetAktUser(5);
    db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (1005, ';');\n"
                                        "INSERT INTO KONFFIRMY VALUES (2146, '1');"));
    konf.SetShowPanelStron(false);
    EXPECT_EQ(KonfigAktUserName(), QStringLiteral("Nowak Anna"));
    EXPECT_FALSE(KonfigShowPanelStron());
    EXPECT_EQ(KonfigGmWydrDefTxtSeparator(), QStringLiteral(";"));
    EXPECT_TRUE(KonfigUseDatabaseForRB());
}

} // namespace
