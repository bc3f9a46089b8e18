#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

class KonfiguracjaOgolneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Konf.SetAktStanowisko(QStringLiteral("KASA"));
        Konf.SetAktUser(5);
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

TEST_F(KonfiguracjaOgolneTest, EachSettingInItsScope)
{
    Konf.SetAlertTimerInterval(15);
    Konf.SetSkins(QStringLiteral("Ciemny"));
    Konf.SetArchiwIloscKopii(4);
    Konf.SetPytacPrzedF5(false);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFPROGR")),
              QStringList{QStringLiteral("30|15")});
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, ID_UZYTKOWNIK, WARTOSC FROM KONFUZYT")),
              QStringList{QStringLiteral("222|5|Ciemny")});
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT * FROM KONFSTANOW WHERE NUMERPARAM = 78"))
                    .value(0).endsWith(QStringLiteral("|4")));
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY")),
              QStringList{QStringLiteral("866|0")});

    const struct {
        const char* name;
        int32_t value;
        int32_t expected;
    } defaults[] = {{"AlertTimerInterval", Konf.AlertTimerInterval(), 15}, {"ArchiwIloscKopii", Konf.ArchiwIloscKopii(), 4},
                    {"ArchiwCzestotliwosc", Konf.ArchiwCzestotliwosc(), 0}, {"TworzRejestrLogowania", Konf.TworzRejestrLogowania(), 1},
                    {"SkinsAnim", Konf.SkinsAnim(), 1}, {"PytacPrzedF5", Konf.PytacPrzedF5(), 0}};
    for (const auto& d : defaults)
        EXPECT_EQ(d.value, d.expected) << d.name;
}

TEST_F(KonfiguracjaOgolneTest, WithoutACompanyDatabaseSomeSettingsHaveTheirOwnValues)
{
    Db.Firma.SetConnected(false);
    EXPECT_TRUE(Konf.BrakPrzyciskuWyjscieNaOknie());
    EXPECT_TRUE(Konf.OknaEdModalne());
    EXPECT_FALSE(Konf.PytacPrzedF5());
    Konf.SetPytacPrzedF5(true);
    Db.Firma.SetConnected(true);
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT * FROM KONFFIRMY")).isEmpty());
    EXPECT_FALSE(Konf.BrakPrzyciskuWyjscieNaOknie());
    EXPECT_TRUE(Konf.PytacPrzedF5());
}

TEST_F(KonfiguracjaOgolneTest, BackupFolderOfAnEmptyStoredText)
{
    Konf.SetArchiwKat1(QString());
    EXPECT_EQ(Konf.ArchiwKat1(), ProgramDataFolder() + QStringLiteral("KOPIA"));
}

} // namespace
