#include "shell/desktop/OknoGlowneShell.h"

#include "shell/desktop/ListaOkienMDI.h"
#include "shell/desktop/RE_InterfaceStart.h"
#include "windows/forms/OknaHooks.h"
#include "windows/main/fRE_MNU.h"
#include "windows/tests/GlowneOknoTestowe.h"

#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using wintest::TGlowneOkno;

class OknoGlowneShellTest : public ::testing::Test {
protected:
    OknoGlowneShellTest()
    {
        ZainstalujPowlokeOknaGlownego();
        ZainstalujListeOkienWOknach();
    }
    ~OknoGlowneShellTest() override
    {
        MainHooks = TMainHooks();
        OknaHooks = TOknaHooks();
    }
};

} // namespace

TEST_F(OknoGlowneShellTest, TheStartUpWindowShowsTheStepAndProgress)
{
    TGlowneOkno okno;
    std::unique_ptr<IOknoStartu> start = MainHooks.UtworzOknoStartu(&okno);
    start->Pokaz();
    start->SetPostepUruchomienia(40);
    start->Czynnosc(QStringLiteral("Tworzenie konfiguracji"));
    TfStart* pokazany = TfStart::Pokazany();
    ASSERT_NE(pokazany, nullptr);
    EXPECT_EQ(pokazany->windowTitle(), QStringLiteral("Uruchamianie programu ..."));
    EXPECT_EQ(pokazany->L_co->text(), QStringLiteral("Tworzenie konfiguracji"));
    EXPECT_EQ(pokazany->PB_progress->value(), 40);
    start->Ukryj();
    EXPECT_EQ(TfStart::Pokazany(), nullptr);
}

TEST_F(OknoGlowneShellTest, TheTabStripFollowsTheOpenWindows)
{
    TGlowneOkno okno;
    std::shared_ptr<void> menedzer = MainHooks.UtworzMenedzerOkienMDI(okno.TC_MgrOkienMDI);
    QWidget pierwsze;
    pierwsze.setWindowTitle(QStringLiteral("Kontrahenci"));
    QWidget drugie;
    drugie.setWindowTitle(QStringLiteral("Towary"));
    Okna::ListaOkienMDI()->AddOknoMDI(&pierwsze);
    Okna::ListaOkienMDI()->AddOknoMDI(&drugie);
    ASSERT_EQ(okno.TC_MgrOkienMDI->count(), 2);
    EXPECT_EQ(okno.TC_MgrOkienMDI->tabText(1), QStringLiteral("Towary"));
    Okna::ListaOkienMDI()->DeleteOknoMDI(&pierwsze);
    Okna::ListaOkienMDI()->DeleteOknoMDI(&drugie);
    EXPECT_EQ(okno.TC_MgrOkienMDI->count(), 0);
}
