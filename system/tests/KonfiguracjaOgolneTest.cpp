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

TEST_F(KonfiguracjaOgolneTest, EnumerationsAndTheNewProduction)
{
    EXPECT_EQ(Konf.ObsFunkcjaDblClick(), fdcPokaz);
    Konf.SetObsFunkcjaDblClick(fdcPopraw);
    EXPECT_EQ(Konf.ObsFunkcjaDblClick(), fdcPopraw);
    Konf.KonfProgram->SetParamInt(29, 9);
    EXPECT_EQ(Konf.TransTooLongDatabase(), ttldFirma);

    const struct {
        const char* mode;
        bool user;
        bool expected;
    } cases[] = {{"0", true, false}, {"1", false, false}, {"1", true, true}, {"2", false, true}};
    for (const auto& c : cases) {
        Konf.KonfFirma->SetParamStr(2114, QString::fromUtf8(c.mode));
        Konf.SetAktywnaNowaProdukcja(c.user);
        EXPECT_EQ(Konf.AktywnaNowaProdukcja(), c.expected) << c.mode << c.user;
    }
}

TEST_F(KonfiguracjaOgolneTest, BackupFolderOfAnEmptyStoredText)
{
    Konf.SetArchiwKat1(QString());
    EXPECT_EQ(Konf.ArchiwKat1(), ProgramDataFolder() + QStringLiteral("KOPIA"));
}

} // namespace
