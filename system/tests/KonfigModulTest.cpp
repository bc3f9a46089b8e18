/*
 * Exercises the configuration module TKonfig on a system and a company database that the fixture
 * makes for each test. A TKonfig publishes itself through GlobalKonfig for as long as it exists,
 * and its answers depend on the process-wide program identifier, which TProgramGuard changes for
 * one scope. Where a test chooses a user, a company or an active module, it sets the workstation
 * first. Results are read from the module, from the hook counters of a descendant, or from the
 * parameter tables.
 */
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Sets the program identifier for one test and restores it.
class TProgramGuard {
public:
    // The old identifier is saved in the initializer list, before the body overwrites it. Declare
    // the guard ahead of the TKonfig, so that the module is also destroyed under the changed
    // identifier.
    explicit TProgramGuard(int32_t id) : FOld(biblStr::IdentyfikatorProgramu) { biblStr::IdentyfikatorProgramu = id; }
    ~TProgramGuard() { biblStr::IdentyfikatorProgramu = FOld; }
    // A copy would put the old identifier back a second time, at the end of its own scope, so
    // copying is forbidden.
    TProgramGuard(const TProgramGuard&) = delete;
    TProgramGuard& operator=(const TProgramGuard&) = delete;

private:
    int32_t FOld;
};

// Counts the change hooks a descendant sees.
class TKonfigZHakami : public TKonfig {
public:
    void PoZmianieFirmy() override { ++Firmy; }
    void PoZmianieUzytkownika() override { ++Uzytkownicy; }
    int Firmy = 0;
    int Uzytkownicy = 0;
};

class KonfigModulTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company name Alfa comes from this row, and the company data test expects it after
        // SetAktFirma.
        Db.FirmaFile.Execute(QStringLiteral(
            "INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_FIRMY) VALUES (1, '2020-01-01', 'Alfa');"));
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
};

TEST_F(KonfigModulTest, TheModuleIsTheGlobalInterfaceWhileItExists)
{
    {
        TKonfig konf;
        ASSERT_EQ(GlobalKonfig, &konf);
        konf.SetAktStanowisko(QStringLiteral("STAN"));
        konf.SetAktUser(5);
        // The settings are written through the global pointer and read through the object, or the
        // reverse, which shows that both lead to the same state.
        GlobalKonfig->SetSkins(QStringLiteral("Lilian"));
        GlobalKonfig->SetSkinsAnim(false);
        GlobalKonfig->SetRaportRTFSendMailType(false);
        GlobalKonfig->SetSkinActive(true);
        GlobalKonfig->SetEDI_XML_wJednejLini(true);
        EXPECT_EQ(konf.Skins(), QStringLiteral("Lilian"));
        EXPECT_FALSE(GlobalKonfig->SkinsAnim());
        EXPECT_FALSE(GlobalKonfig->RaportRTFSendMailType());
        EXPECT_TRUE(konf.SkinActive());
        EXPECT_TRUE(konf.EDI_XML_wJednejLini());
        // Three of the five settings leave a row in KONFUZYT, with false stored as 0.
        // SetSkinActive and SetEDI_XML_wJednejLini add nothing to this table.
        EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFUZYT "
                                                                         "ORDER BY 1")),
                  (QStringList{"222|Lilian", "223|0", "254|0"}));
    }
    // The destructor takes the module out of the global pointer, so code using it has to expect
    // null once the module is gone.
    EXPECT_EQ(GlobalKonfig, nullptr);
}

TEST_F(KonfigModulTest, CompanyDataAndFiscalPrinterFollowTheProgramIdentifier)
{
    // Program -5 gets no company name. Programs -2 and -12 find fiscal printer 4, while the others
    // keep 0 although the same printer row is there.
    const struct {
        int32_t program;
        const char* nazwa;
        int32_t drukarka;
    } cases[] = {{0, "Alfa", 0}, {-5, "", 0}, {-2, "Alfa", 4}, {-12, "Alfa", 4}, {-1, "Alfa", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TProgramGuard program(c.program);
        TKonfigZHakami konf;
        konf.SetAktStanowisko(QStringLiteral("KASA"));
        // The printer row needs the workstation's id, which is known only after SetAktStanowisko,
        // and it has to be in place before SetAktFirma looks for it.
        Db.FirmaFile.Execute(QStringLiteral("DELETE FROM DRUKARKAFISK; INSERT INTO DRUKARKAFISK (ID_DRUKARKAFISK, "
                                            "ID_STANOWISKA) VALUES (4, %1);").arg(konf.AktStanowiskoId()));
        konf.SetAktFirma(1, QStringLiteral("F"), QStringLiteral("Firma"), true);
        EXPECT_EQ(konf.NazwaFirmy(), QString::fromUtf8(c.nazwa));
        EXPECT_EQ(konf.IDDrukFisk(), c.drukarka);
        EXPECT_TRUE(konf.AktFirmaMaBazeDokZew());
        EXPECT_EQ(konf.Firmy, 1);
    }
}

TEST_F(KonfigModulTest, UserChangeCallsTheHookAndTheAdministrationProgramShowsNoGroupName)
{
    for (const int32_t program : {0, -1}) {
        SCOPED_TRACE(program);
        TProgramGuard guard(program);
        TKonfigZHakami konf;
        konf.SetAktStanowisko(QStringLiteral("STAN"));
        konf.SetAktUser(5);
        konf.SetAktUser(7);
        // The hook runs once for each SetAktUser call, so two users give 2.
        EXPECT_EQ(konf.Uzytkownicy, 2);
        EXPECT_EQ(konf.AktGrupa(), 1);
        // The group number is 1 in both programs; only the name is left empty under -1.
        EXPECT_EQ(konf.AktGrupaNazwa(), program == -1 ? QString() : QStringLiteral("Administratorzy"));
        EXPECT_TRUE(konf.JestPrawoUserDoJakiegosModulu());
    }
}

TEST_F(KonfigModulTest, SingleStartLockRefusesASecondInstanceOnTheSameWorkstation)
{
    TProgramGuard program(-13);
    TKonfig konf;
    // Without the program parameter nothing is locked.
    konf.SetAktStanowisko(QStringLiteral("STAN-A"));
    EXPECT_EQ(BlokadaStanowiska, nullptr);
    // Parameter 5 of the program switches the lock on, and it takes effect at the next
    // SetAktStanowisko.
    konf.KonfProgram->SetParamBool(5, true);

    // This object plays the instance that is already running. Its name is put together from the
    // program title, the workstation and the system user, and it must match the name the module
    // builds, or the second start would not be refused.
    TPSSharedMem other;
    ASSERT_TRUE(other.CreateShareMem(QStringLiteral("Panel menedżeraSTAN-B") + SystemUserName(), 1));
    // An object that already holds a lock refuses another name and reports it. That report is
    // message 0 below, so the refused start becomes message 1.
    EXPECT_FALSE(other.CreateShareMem(QStringLiteral("inna"), 1));
    try {
        konf.SetAktStanowisko(QStringLiteral("STAN-B"));
        ADD_FAILURE() << "a second start was not refused";
    } catch (const EAbort& e) {
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Blokada stanowiska!"));
    }
    EXPECT_EQ(Messages.Texts.value(0), QStringLiteral("Ta klasa ma już przypisany uchwyt!"));
    EXPECT_EQ(Messages.Texts.value(1),
              QStringLiteral("Na stanowisku \"STAN-B\" uruchomiono już \"Panel menedżera\". Ponowne uruchomienie z tego "
                             "samego stanowiska nie jest możliwe."));
    // A refused attempt leaves the lock object without a lock: a later call does nothing.
    ASSERT_NE(BlokadaStanowiska, nullptr);
    EXPECT_FALSE(BlokadaStanowiska->Created());
    konf.ZwolnijBlokadeStanowiska();

    // Another workstation name starts and holds its own lock until the module ends.
    konf.SetAktStanowisko(QStringLiteral("STAN-C"));
    ASSERT_NE(BlokadaStanowiska, nullptr);
    EXPECT_TRUE(BlokadaStanowiska->Created());
    // The probe looks the lock up by name without holding it, so it can see the lock both appear
    // and vanish.
    TPSSharedMem probe;
    EXPECT_TRUE(probe.ExistShareMem(konf.NazwaBlokadyStanowiska()));
    konf.ZwolnijBlokadeStanowiska();
    EXPECT_FALSE(probe.ExistShareMem(QStringLiteral("Panel menedżeraSTAN-C") + SystemUserName()));
}

TEST_F(KonfigModulTest, ModuleNumbersAndBits)
{
    // Module n has the bit 2 to the power n-1, so 32 is module 6 and 4096 is 13. Bits 16 and 65536
    // belong to no module, so 48, which is 16 + 32, gives 6. With 4096 and 8192 both set, the
    // lower one wins.
    const struct {
        int32_t bits;
        int32_t module;
    } toModule[] = {{48, 6}, {16, 0}, {65536, 0}, {0, 0}, {1, 1}, {4096 | 8192, 13}, {262144, 19}, {131072, 18}};
    for (const auto& c : toModule)
        EXPECT_EQ(TKonfig::BtToNrMod(c.bits), c.module) << c.bits;
    // The reverse direction has the same gaps: 5 and 17 give 0, as do 0 and 20, which lie outside
    // the numbering.
    const struct {
        int32_t module;
        int32_t bit;
    } toBit[] = {{1, 1}, {5, 0}, {6, 32}, {17, 0}, {18, 131072}, {19, 262144}, {0, 0}, {20, 0}};
    for (const auto& c : toBit)
        EXPECT_EQ(TKonfig::NrModToBt(c.module), c.bit) << c.module;
    // No bits at all means no restriction. Bit 16 alone gives no right but does not spoil bit 32
    // beside it, and 65536 is accepted although it maps to no module.
    const struct {
        uint32_t bits;
        bool allowed;
    } stations[] = {{0, true}, {16, false}, {65536, true}, {16 | 32, true}, {1u << 20, false}};
    for (const auto& c : stations)
        EXPECT_EQ(TKonfig::JestPrawoStanowiskaDlaJakiegosZBitow(c.bits), c.allowed) << c.bits;
}

TEST_F(KonfigModulTest, TheActiveModuleBelongsToTheMainProgramOnly)
{
    {
        TProgramGuard program(-13);
        TKonfig konf;
        konf.SetAktStanowisko(QStringLiteral("STAN"));
        // Under program -13 the call is ignored: the module stays 0, and parameter 30 is not
        // written, so reading it returns the default -1.
        konf.SetAktywnyModul(3);
        EXPECT_EQ(konf.AktywnyModul(), 0);
        EXPECT_EQ(konf.NazwaModulu(), QString());
        EXPECT_EQ(konf.KonfStan->GetParamInt(30, -1), -1);
    }
    TProgramGuard program(-2);
    TKonfig konf;
    konf.SetAktStanowisko(QStringLiteral("STAN"));
    EXPECT_EQ(konf.AktywnyModul(), 1);
    EXPECT_EQ(konf.NazwaModulu(), QStringLiteral("Handlowo-Magazynowy"));
    konf.SetAktywnyModul(13);
    // The workstation parameter keeps the module as its bit, not its number: module 13 is stored
    // as 4096.
    EXPECT_EQ(konf.KonfStan->GetParamInt(30, 0), 4096);
    EXPECT_EQ(konf.NazwaModulu(), QStringLiteral("Produkcja"));
    // The name is worked out on each call, so changing this company parameter renames module 13
    // without choosing it again.
    konf.KonfFirma->SetParamInt(2114, mzpNowaPP);
    EXPECT_EQ(konf.NazwaModulu(), QStringLiteral("Zarządzanie produkcją"));
    konf.SetAktywnyModul(4);
    EXPECT_EQ(konf.NazwaModulu(), QStringLiteral("Środki trwałe"));
    EXPECT_EQ(konf.AktywnyModulRodzaj(), rpmJest);
}

TEST_F(KonfigModulTest, WorkstationModuleFlagsAreSetForTheOpenCompany)
{
    TKonfig konf;
    // The rights stay closed until the next call has set the workstation's flags.
    EXPECT_FALSE(konf.JestPrawoDoJakiegosModulu());
    EXPECT_TRUE(konf.UstawPrawaStanowiskaAndModulyFirm());
    EXPECT_TRUE(konf.JestPrawoDoJakiegosModulu());
    EXPECT_TRUE(konf.JestPrawoDoGM() && konf.JestPrawoDoKPiR() && konf.JestPrawoDoDMS());
}

TEST_F(KonfigModulTest, TheSessionAsksTheConfigurationForTheWorkstationsModules)
{
    ZainstalujKonfiguracjeWSesji();
    // The hooks are global, so they are taken out again even when an assertion ends the test
    // early.
    const TFinally koniec([] {
        HakiSesji.UstawPrawaStanowiskaAndModulyFirm = nullptr;
        HakiSesji.JestPrawoDoJakiegosModulu = nullptr;
    });
    TDMsystem dm;
    {
        TKonfig konf;
        // While a TKonfig exists the hooks answer from it, so this is false until the flags are
        // set.
        EXPECT_FALSE(HakiSesji.JestPrawoDoJakiegosModulu(dm));
        EXPECT_TRUE(HakiSesji.UstawPrawaStanowiskaAndModulyFirm(dm));
        EXPECT_TRUE(HakiSesji.JestPrawoDoJakiegosModulu(dm));
    }
    // With the module gone both hooks answer true, so a session without a configuration is not
    // held back.
    EXPECT_TRUE(HakiSesji.UstawPrawaStanowiskaAndModulyFirm(dm));
    EXPECT_TRUE(HakiSesji.JestPrawoDoJakiegosModulu(dm));
}

} // namespace
