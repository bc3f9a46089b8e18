/*
 * Exercises TkonfOxu as the configuration that other code reaches through globals: the pointers
 * KonfOxu and Konfig, the hooks of the table objects, the rights handler and the number formats.
 * Company values are put straight into KONFFIRMY with SQL, past the object, so a test can tell
 * whether a getter reads afresh or keeps what it read. The pointer and the hooks belong to the
 * latest instance and are emptied when it goes, even if an older one is still alive. The last test
 * needs no database; it works on the settings file and the service addresses that depend on it.
 */
#include "database/DefFields.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfigType.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/TreeList.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using systest::TSystemAndCompany;

namespace {

class KonfiguracjaOxuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Konf.SetAktStanowisko(QStringLiteral("STAN"));
        Konf.SetAktUser(5);
    }
    // The handler is a global and may hold a lambda that refers to locals of a finished test, so
    // it is dropped here.
    void TearDown() override { JestPrawoDoAkcjiHandler = nullptr; }

    void Firma(int32_t param, const QString& value)
    {
        Db.FirmaFile.Execute(QStringLiteral("UPDATE OR INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (%1, '%2');")
                                 .arg(param)
                                 .arg(value));
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TkonfOxu Konf;
};

TEST_F(KonfiguracjaOxuTest, TheModuleIsTheProgramsInvoicingConfigurationWhileItExists)
{
    EXPECT_EQ(KonfOxu, &Konf);
    EXPECT_EQ(Konfig, &Konf);
    EXPECT_EQ(Konf.fKONTRAH_UZYWAJ_GLOWNI, -1);
    EXPECT_TRUE(Konf.FSaveWebPanelConf);
    EXPECT_EQ(Konf.qBank, nullptr);
    // Its price and warehouse rights answer; without a rights module every row is allowed.
    ASSERT_TRUE(Konf.FPrawaDoCenSprz && Konf.FPrawaDoMagazynow);
    EXPECT_TRUE(Konf.FPrawaDoCenSprz->JestPrawoDoCeny(1));
    EXPECT_TRUE(Konf.FPrawaDoMagazynow->JestPrawoDoMag(7));
    {
        // The newer instance takes over the global pointer, and its end sets the pointer to null
        // instead of handing it back to Konf, which still exists.
        TkonfOxu other;
        EXPECT_EQ(KonfOxu, &other);
    }
    EXPECT_EQ(KonfOxu, nullptr);
    EXPECT_FALSE(DlugoscSyntetykiHook);
}

TEST_F(KonfiguracjaOxuTest, AccountLengthIsTwoOrThreeAndKeptOnceRead)
{
    const struct {
        const char* stored;
        int32_t length;
    } cases[] = {{"5", 3}, {"2", 2}, {"3", 3}, {"x", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Firma(108, QString::fromLatin1(c.stored));
        // Each case needs a fresh object, since a length once read is kept; the hook follows the
        // newest object. Of the stored values 2 and 3 are taken as they are, while 5 and the
        // unreadable x both give 3.
        TkonfOxu konf;
        EXPECT_EQ(konf.GetDlugoscSyntetykiKonta(), c.length);
        ASSERT_TRUE(DlugoscSyntetykiHook);
        EXPECT_EQ(DlugoscSyntetykiHook(), c.length);
    }
    Firma(108, QStringLiteral("2"));
    // This is the first read by Konf in this test, so it picks up 2 and goes on answering 2 after
    // the row becomes 3.
    EXPECT_EQ(Konf.GetDlugoscSyntetykiKonta(), 2);
    Firma(108, QStringLiteral("3"));
    EXPECT_EQ(Konf.GetDlugoscSyntetykiKonta(), 2);
    // A stored 0 is not kept: the next read sees the new value.
    TkonfOxu zero;
    Firma(108, QStringLiteral("0"));
    EXPECT_EQ(zero.GetDlugoscSyntetykiKonta(), 3);
    Firma(108, QStringLiteral("2"));
    EXPECT_EQ(zero.GetDlugoscSyntetykiKonta(), 2);
}

// The table objects read the session and company settings through their hooks while the module lives.
TEST_F(KonfiguracjaOxuTest, TheTableObjectsReadTheSettingsThroughTheirHooks)
{
    Firma(2252, QStringLiteral("1"));
    Firma(922, QStringLiteral("1"));
    EXPECT_EQ(tables::AktUser(), 5);
    EXPECT_TRUE(tables::GetRzutujCechy());
    EXPECT_TRUE(tables::GetDomyslnieJakoAnalitykaFK());
    ASSERT_TRUE(tables::KonfigHooks.SaKolumnyRozszerzone);
    EXPECT_TRUE(tables::SaKolumnyRozszerzone());
    // A stored 1 is reported as true but 2 as false, and the change is seen at once, without a new
    // object.
    Firma(922, QStringLiteral("2"));
    EXPECT_FALSE(tables::GetDomyslnieJakoAnalitykaFK());
    {
        // Creating and destroying a second instance clears the hooks, so the table functions fall
        // back to 0 and false although Konf still exists.
        TkonfOxu other;
    }
    EXPECT_EQ(tables::AktUser(), 0);
    EXPECT_FALSE(tables::GetRzutujCechy());
    EXPECT_FALSE(tables::KonfigHooks.SaKolumnyRozszerzone);
}

TEST_F(KonfiguracjaOxuTest, AccessorsGiveTheirDefaultsAndStoredValues)
{
    EXPECT_FALSE(Konf.GetPokazSposZaliczeniaDoKosztow());
    EXPECT_EQ(Konf.GetParam1027(), 0);
    EXPECT_EQ(Konf.GetPanelKlawiszFunkcyjny(), 0);
    EXPECT_FALSE(Konf.GetEdycjaGenNrDostawyPartii());
    EXPECT_FALSE(Konf.GetTlumaczeniaAktywne());
    EXPECT_FALSE(Konf.GetObslugaKolumnyKs());
    EXPECT_FALSE(Konf.GetAkceptacjaDokumentow());
    EXPECT_TRUE(TkonfOxu::OdwrotneObciazenieTylkoDoOdczytu());
    EXPECT_FALSE(Konf.GetNieWykonujProcDef());
    EXPECT_EQ(Konf.GetGenNrDostawyPartii(), 1);
    EXPECT_TRUE(Konf.GetMiesVAT());
    EXPECT_EQ(Konf.GetLimitRozmiaruDokZew(), 100);
    EXPECT_FALSE(Konf.GetRzutujCechy());
    EXPECT_FALSE(Konf.GetWydrukUproszczony());
    EXPECT_FALSE(Konf.GetDokPrzesylElektron());
    EXPECT_FALSE(Konf.GetAutoAkceptPoz());
    EXPECT_EQ(Konf.GetDomyslnieJakoAnalitykaFK(), 0);
    EXPECT_EQ(Konf.GetTransTestowac(), 0);
    EXPECT_EQ(Konf.GetTransLogDir(), QString());
    EXPECT_EQ(Konf.GetTransInterwal(), 5);
    EXPECT_EQ(Konf.GetTransTimeActive(), 5);
    EXPECT_EQ(Konf.GetModulZarzadzaniaProdukcja(), mzpPoprzedniaPP);
    EXPECT_FALSE(Konf.GetUseDatabaseForRB());
    EXPECT_FALSE(Konf.GetRodzajGrupKartDoZakresuPoz());
    EXPECT_EQ(Konf.GetGmWydrDefTxtSeparator(), QStringLiteral(":"));
    EXPECT_EQ(Konf.GetMMAutoRealizacja(), 0);
    // A document in EUR of 100.01 is above the threshold, one of exactly 100 is not.
    EXPECT_GT(Currency::FromDouble(100.01), Konf.GetProgWydrukUproszczonyWaluta());
    EXPECT_FALSE(Currency(100) > Konf.GetProgWydrukUproszczonyWaluta());
    EXPECT_EQ(Konf.GetProgWydrukUproszczony(), Currency(450));

    // The same object gave the defaults for these parameters above, so the new answers show that
    // none of them was held. The comma in 500,5 is read as the decimal sign, giving 500.5.
    for (const auto& [param, value] : {std::pair{2263, "1"}, {1005, ";"}, {814, "0"}, {2167, "500,5"}, {553, "9"}})
        Firma(param, QString::fromLatin1(value));
    EXPECT_TRUE(Konf.GetNieWykonujProcDef());
    EXPECT_EQ(Konf.GetGmWydrDefTxtSeparator(), QStringLiteral(";"));
    EXPECT_FALSE(Konf.GetMiesVAT());
    EXPECT_EQ(Konf.GetTransInterwal(), 9);
    EXPECT_EQ(Konf.GetProgWydrukUproszczony(), Currency::FromDouble(500.5));
}

// Opened documents go where the user set, else into the user's own folder of the shared temporary folder: named for
// the user and for the user alone.
TEST_F(KonfiguracjaOxuTest, ExternalDocumentFolderFallsBackToTheUsersOwnFolder)
{
    vhtest::TempDir shared;
    // Mode 01777 makes the folder behave like a system temporary folder: anyone may write in it,
    // and the sticky bit keeps users from removing each other's entries.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(shared.Path()));
    const QString own = shared.File(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    EXPECT_EQ(Konf.GetKatalogDokZew(), own);
    // Qt reports the User flags for the current user beside the Owner flags, so both sets are
    // listed; what matters is that no Group or Other flag appears.
    EXPECT_EQ(QFileInfo(own).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                                | QFile::WriteUser | QFile::ExeUser);
    vhtest::TempDir folder;
    Konf.KonfUser->SetParamStr(48, folder.Path());
    EXPECT_EQ(Konf.GetKatalogDokZew(), folder.Path());
    // A configured folder is used only if it exists; the missing /brak sends the getter back to
    // the user's own folder.
    Konf.KonfUser->SetParamStr(48, folder.Path() + QStringLiteral("/brak"));
    EXPECT_EQ(Konf.GetKatalogDokZew(), own);
}

TEST_F(KonfiguracjaOxuTest, ACompanyChangeSetsTheNumberFormats)
{
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_FIRMY) VALUES (1, '2020-01-01', 'Alfa');"));
    Firma(160, QStringLiteral("3"));
    Firma(159, QStringLiteral("4"));
    Konf.SetAktFirma(1, QStringLiteral("F"), QStringLiteral("Firma"), false);
    EXPECT_EQ(PrecyzjaIlosci, 3);
    EXPECT_EQ(PrecyzjaCenyZakupu, 4);
    // Nothing is stored for this price, which in that case keeps its last value, so 2 holds only
    // while nothing in the process has set another.
    EXPECT_EQ(PrecyzjaCenyEwid, 2);
    EXPECT_EQ(PrecyzjaCenySprzUmProm, 2);
    EXPECT_EQ(PrecyzjaIlosciKPCzynnosci, 0);
    for (const TrodzajWysw kind : {rwIloscGM, rwIloscZeroGM, rwIloscZZerem}) {
        EXPECT_EQ(FormatyWysw().DisplayFormat(kind), QStringLiteral(",##0.000")) << int(kind);
        EXPECT_EQ(FormatyWysw().EditFormat(kind), QStringLiteral("##0.000")) << int(kind);
    }
    EXPECT_EQ(FormatyWysw().DisplayFormat(rwCenaZakupuKart), QStringLiteral(",##0.0000"));
    EXPECT_EQ(FormatyWysw().EditFormat(rwIloscKPCzynnosci), QStringLiteral("##0"));
    // New precisions take effect through another company switch, even to the same company. A
    // precision of 3 gives ,##0.000, while 0 drops the decimal point as well and gives ,##0.
    Firma(160, QStringLiteral("0"));
    Firma(2131, QStringLiteral("5"));
    Konf.SetAktFirma(1, QStringLiteral("F"), QStringLiteral("Firma"), false);
    EXPECT_EQ(FormatyWysw().DisplayFormat(rwIloscGM), QStringLiteral(",##0"));
    EXPECT_EQ(FormatyWysw().EditFormat(rwIloscGM), QStringLiteral("##0"));
    EXPECT_EQ(FormatyWysw().EditFormat(rwCenaEwid), QStringLiteral("##0.00000"));
    // The evidence price keeps its last value when the company stores none.
    Db.FirmaFile.Execute(QStringLiteral("DELETE FROM KONFFIRMY WHERE NUMERPARAM = 2131;"));
    Konf.SetAktFirma(1, QStringLiteral("F"), QStringLiteral("Firma"), false);
    EXPECT_EQ(PrecyzjaCenyEwid, 5);
}

TEST_F(KonfiguracjaOxuTest, ModuleRightsAskForTheMainWindowOfEachModule)
{
    EXPECT_TRUE(Konf.JestPrawoUserDoJakiegosModulu());
    QList<int32_t> asked;
    int32_t allowed = 38510;
    // The search stops at the first allowed window: 38510 is the fourteenth one asked. With
    // allowed at -1 nothing matches, so all 19 are asked. The lambda reads allowed by reference,
    // which is why changing the variable below is enough.
    JestPrawoDoAkcjiHandler = [&](int32_t window, int32_t action, bool showNoAccess) {
        EXPECT_EQ(action, 0);
        EXPECT_FALSE(showNoAccess);
        asked << window;
        return window == allowed;
    };
    EXPECT_TRUE(Konf.JestPrawoUserDoJakiegosModulu());
    EXPECT_EQ(asked, (QList<int32_t>{6600, 6610, 6620, 6640, 0, 6630, 7800, 7810, 32880, 33980, 32200, 32530, 33990, 38510}));
    allowed = -1;
    asked.clear();
    EXPECT_FALSE(Konf.JestPrawoUserDoJakiegosModulu());
    EXPECT_EQ(asked.size(), 19);
    EXPECT_EQ(asked.value(17), 63900);
    Firma(2114, QString::number(mzpNowaPP));
    EXPECT_EQ(Konf.OknoModulu(13), 62760);
}

TEST(KonfiguracjaOxuAdresy, GovernmentServicesFollowTheTestOrProductionChoiceOfTheSettingsFile)
{
    // Every test of this executable runs in its own process: the settings file is held under a lock.
    QLockFile blokada(biblStr::SetFileName() + QStringLiteral(".lock"));
    // Zero turns off expiry by age; with the default, a waiting process could treat the lock of a
    // long-running test as left over and take it.
    blokada.setStaleLockTime(0);
    ASSERT_TRUE(blokada.lock());
    // Declared after the lock, so it is destroyed first: the file is removed while the lock is
    // still held.
    const TFinally sprzatanie([] { QFile::remove(biblStr::SetFileName()); });
    QFile::remove(biblStr::SetFileName());
    // The order matters: the missing value has to come first, while the file does not exist, and a
    // production case must precede the test ones, because its addresses become the reference.
    // Letter case is ignored for TEST, and 1 counts as test while 0 counts as production.
    const struct {
        const char* Wartosc;
        bool Test;
    } przypadki[] = {{nullptr, false}, {"PROD", false}, {"0", false}, {"TEST", true}, {"test", true}, {"1", true}};
    QStringList produkcyjne;
    for (const auto& p : przypadki) {
        if (p.Wartosc != nullptr)
            biblStr::WriteSetString(KluczSrodowiskaEDeklaracji, QString::fromLatin1(p.Wartosc));
        EXPECT_EQ(SrodowiskoTestoweEDeklaracji(), p.Test) << p.Wartosc;
        const QStringList adresy{GetAdresEDeklaracje(false), GetAdresEDeklaracje(true), GetAdresIntrastatWsChannel()};
        EXPECT_TRUE(adresy[0].startsWith(QStringLiteral("https://")) && adresy[0].endsWith(QStringLiteral("/uslugi/dokumenty")));
        EXPECT_TRUE(adresy[1].startsWith(QStringLiteral("https://")) && adresy[1].endsWith(QStringLiteral("/uslugi/dokumenty")));
        EXPECT_TRUE(adresy[2].startsWith(QStringLiteral("https://"))
                    && adresy[2].endsWith(QStringLiteral("/seap_wsChannel/DocumentHandlingPort")));
        EXPECT_NE(adresy[0], adresy[1]);
        if (!p.Test && produkcyjne.isEmpty())
            produkcyjne = adresy;
        // Production and test never share an address of any of the three services.
        for (int i = 0; i < adresy.size(); ++i)
            EXPECT_EQ(adresy[i] == produkcyjne.value(i), !p.Test) << i;
        if (p.Test) {
            EXPECT_EQ(adresy[2], GetAdresIntrastatWsChannelTestowy());
        }
    }
    // The setting still says 1 here, so the comparison uses the production address saved in the
    // loop.
    EXPECT_NE(GetAdresIntrastatWsChannelTestowy(), produkcyjne.value(2));
}

} // namespace
