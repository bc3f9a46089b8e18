/*
 * Checks general program settings against real database rows: a test writes through the setters of
 * TKonfig, then reads the tables back with plain SQL or asks the getters again. TSystemAndCompany
 * supplies the system and the company database, and the fixture fixes the station and the user so
 * that rows tied to them are predictable. Some tests pin the answers given when nothing usable is
 * stored or when the company database is disconnected.
 */
#include "foundation/system/biblStr.h"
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
    // Comparing the whole table, not one row, shows that the other three setters left nothing
    // here; their values turn up below under 222, 78 and 866.
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFPROGR")),
              QStringList{QStringLiteral("30|15")});
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, ID_UZYTKOWNIK, WARTOSC FROM KONFUZYT")),
              QStringList{QStringLiteral("222|5|Ciemny")});
    // Only the end of the row is compared, because SELECT * brings its other columns too. With no
    // row, value(0) gives an empty string and the check simply fails.
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT * FROM KONFSTANOW WHERE NUMERPARAM = 78"))
                    .value(0).endsWith(QStringLiteral("|4")));
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY")),
              QStringList{QStringLiteral("866|0")});

    // The getters run while the array is built, after the four writes above. Three entries repeat
    // written values (15, 4 and false as 0); the others show the defaults 0, 1 and 1.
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

// While the company database is disconnected the getters give fixed answers, which may differ from
// the defaults of a connected company: PytacPrzedF5 is false when disconnected, but true when
// connected with an empty table.
TEST_F(KonfiguracjaOgolneTest, WithoutACompanyDatabaseSomeSettingsHaveTheirOwnValues)
{
    Db.Firma.SetConnected(false);
    EXPECT_TRUE(Konf.BrakPrzyciskuWyjscieNaOknie());
    EXPECT_TRUE(Konf.OknaEdModalne());
    EXPECT_TRUE(Konf.OdswiezajPrzyPrzalaczaniuOkienka());
    EXPECT_FALSE(Konf.PytacPrzedF5());
    // This write is dropped, not queued: KONFFIRMY is still empty after reconnecting, so the true
    // read further down is the default and not this value.
    Konf.SetPytacPrzedF5(true);
    Db.Firma.SetConnected(true);
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT * FROM KONFFIRMY")).isEmpty());
    EXPECT_FALSE(Konf.BrakPrzyciskuWyjscieNaOknie());
    EXPECT_TRUE(Konf.PytacPrzedF5());
    EXPECT_TRUE(Konf.OdswiezajPrzyPrzalaczaniuOkienka());
    Konf.SetOdswiezajPrzyPrzalaczaniuOkienka(false);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY")),
              QStringList{QStringLiteral("688|0")});
    EXPECT_FALSE(Konf.OdswiezajPrzyPrzalaczaniuOkienka());
    Db.Firma.SetConnected(false);
    // The stored 0 is not consulted without a connection, so the answer goes back to true.
    EXPECT_TRUE(Konf.OdswiezajPrzyPrzalaczaniuOkienka());
    Db.Firma.SetConnected(true);
}

TEST_F(KonfiguracjaOgolneTest, EnumerationsAndTheNewProduction)
{
    EXPECT_EQ(Konf.ObsFunkcjaDblClick(), fdcPokaz);
    Konf.SetObsFunkcjaDblClick(fdcPopraw);
    EXPECT_EQ(Konf.ObsFunkcjaDblClick(), fdcPopraw);
    Konf.KonfProgram->SetParamInt(29, 9);
    EXPECT_EQ(Konf.TransTooLongDatabase(), ttldFirma);

    // Parameter 2114 can overrule the flag: 0 gives false even with the flag set, 2 gives true
    // even without it, and 1 lets the flag decide.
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

TEST_F(KonfiguracjaOgolneTest, PrintSettingsTellWhetherTheyAreStored)
{
    QString port;
    // The starting values differ from the ones stored below, so a getter that returned true
    // without filling its argument would still fail the value checks.
    TPolishLetters letters = Latin;
    TPrintType type = ptGraphics;
    bool fonts = false;
    bool company = false;
    EXPECT_FALSE(Konf.GetPrintParam_PortToPrint(port));
    EXPECT_FALSE(Konf.GetPrintParam_PolishLetters(letters));
    EXPECT_FALSE(Konf.GetPrintParam_DoNazwyPlikDodFirma(company));
    Konf.SetPrintParam_PortToPrint(QStringLiteral("LPT2"));
    Konf.SetPrintParam_PolishLetters(WithOutPl);
    Konf.SetPrintParam_PrintTypeToEmail(ptPDFBase);
    Konf.SetPrintParam_JoinFontToPDF(true);
    Konf.SetPrintParam_DoNazwyPlikDodFirma(true);
    ASSERT_TRUE(Konf.GetPrintParam_PortToPrint(port));
    ASSERT_TRUE(Konf.GetPrintParam_PolishLetters(letters));
    ASSERT_TRUE(Konf.GetPrintParam_PrintTypeToEmail(type));
    ASSERT_TRUE(Konf.GetPrintParam_JoinFontToPDF(fonts));
    ASSERT_TRUE(Konf.GetPrintParam_DoNazwyPlikDodFirma(company));
    EXPECT_EQ(port, QStringLiteral("LPT2"));
    EXPECT_EQ(letters, WithOutPl);
    EXPECT_EQ(type, ptPDFBase);
    EXPECT_TRUE(fonts);
    EXPECT_TRUE(company);
    // Five settings were written but four rows match, so one of them is kept outside this range.
    // ORDER BY fixes the row order for the list comparison.
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFSTANOW "
                                                                     "WHERE NUMERPARAM > 170 ORDER BY 1")),
              (QStringList{"173|LPT2", "174|2", "176|1", "179|14"}));
    // An ordinal outside the enumeration counts as not stored.
    Konf.KonfStan->SetParamInt(178, 4);
    TCalcFileSeparator separator = cfsTab;
    EXPECT_FALSE(Konf.GetPrintParam_CalcFileSeparator(separator));
    EXPECT_EQ(separator, cfsTab);
}

TEST_F(KonfiguracjaOgolneTest, DefinedPrintoutsFolderDefaultsToTheSharedFolder)
{
    biblStr::GlobalSharedFolder = QStringLiteral("/srv/erp");
    EXPECT_EQ(Konf.KatWydDef(), QStringLiteral("/srv/erp/Formularze"));
    Konf.SetKatWydDef(QStringLiteral("/srv/wydruki"));
    EXPECT_EQ(Konf.KatWydDef(), QStringLiteral("/srv/wydruki"));
    // The folder is a global that outlives the fixture, so without this the path would stay set
    // for whatever runs next in the process.
    biblStr::GlobalSharedFolder.clear();
}

TEST_F(KonfiguracjaOgolneTest, ButtonSettingsKeepTheirDefaultsUntilOneIsWritten)
{
    const auto look = [this] {
        return QList<bool>{Konf.ButtonsDisableFrame(), Konf.ButtonsDisableThema(), Konf.ButtonsDisableHot()};
    };
    EXPECT_EQ(look(), (QList<bool>{false, true, false}));
    Konf.KonfUser->SetParamStr(263, QStringLiteral("{nie json"));
    EXPECT_EQ(look(), (QList<bool>{false, true, false}));
    // The first write ends the defaults for all three flags: Thema turns from true to false here
    // although only Frame was set.
    Konf.SetButtonsDisableFrame(true);
    EXPECT_EQ(look(), (QList<bool>{true, false, false}));
    Konf.SetButtonsDisableHot(true);
    Konf.SetButtonsDisableThema(true);
    EXPECT_EQ(look(), (QList<bool>{true, true, true}));
}

// Reading has a side effect: a missing value, or a small one such as 5, is answered as 2011 and
// that year is also written to parameter 202, while 2015 is returned and kept. The getter
// therefore has to run before the row is checked.
TEST_F(KonfiguracjaOgolneTest, VatNoticeCounterBecomesTheYearAfterTheChange)
{
    const struct {
        const char* stored;
        int32_t expected;
        const char* kept;
    } cases[] = {{nullptr, 2011, "2011"}, {"5", 2011, "2011"}, {"2015", 2015, "2015"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Db.SystemFile.Execute(QStringLiteral("DELETE FROM KONFUZYT;"));
        if (c.stored)
            Konf.SetVAT_ROK_SW_INFO(QString::fromUtf8(c.stored).toInt());
        EXPECT_EQ(Konf.VAT_ROK_SW_INFO(), c.expected);
        EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT WARTOSC FROM KONFUZYT WHERE NUMERPARAM = 202")),
                  QStringList{QString::fromUtf8(c.kept)});
    }
}

TEST_F(KonfiguracjaOgolneTest, ForcedResolutionIsAppliedThroughTheShell)
{
    QStringList applied;
    Konf.SetApplicationResolutionByKey = [&applied](const QString& key, bool apply) {
        applied << key + (apply ? QStringLiteral("+") : QStringLiteral("-"));
    };
    // With no resolution stored the callback is not called; the single entry expected below proves
    // it.
    Konf.PrzygotujRozdzielczoscEkranu();
    Konf.SetWymusRozdzielczosc(QStringLiteral("1280x1024"));
    Konf.PrzygotujRozdzielczoscEkranu();
    EXPECT_EQ(applied, QStringList{QStringLiteral("1280x1024+")});
}

} // namespace
