/*
 * Runs the four installers a program would call at start and checks that the global hooks they are
 * meant to fill are set. The hooks are process-wide variables, so the test ends by emptying or
 * restoring them. A hook added to an installer therefore needs both a check and a matching reset
 * here.
 */
#include "controls/grids/KrDBGridHooks.h"
#include "database/BibIB.h"
#include "foundation/messages/PytanieOHaslo.h"
#include "shell/touch/PanelHooks.h"
#include "system/config/KonfigType.h"
#include "system/config/ParamEditors.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/locks/vhDbLocks.h"
#include "system/rights/BrakPrawa.h"
#include "system/session/DM_system.h"
#include "system/session/Numeracja.h"
#include "shell/alerts/Instalacja.h"
#include "shell/calculators/oKalk.h"
#include "system/ui/SystemUi.h"
#include "windows/Instalacja.h"
#include "windows/forms/OknaHooks.h"

#include <gtest/gtest.h>

namespace {

// The installers of the system windows, the window framework and the alerts fill every hook the logic opens a
// window through; none is left to a static initialiser.
TEST(SystemUiTest, InstallingFillsEveryHookOfTheLogic)
{
    // The session hooks are copied before installing and put back from this copy at the end, so
    // whatever they held earlier survives.
    const THakiSesji sesja = HakiSesji;
    system_ui::Zainstaluj();
    windows::Zainstaluj();
    shell_alerts::Zainstaluj();
    ZainstalujKalkulatorWOknach();
    // The checks are EXPECT rather than ASSERT: a failed ASSERT would leave the test at once and
    // skip the resets below.
    EXPECT_NE(OknaEdytorow, nullptr);
    EXPECT_TRUE(ParamNaDateOkna::WybierzDefDok);
    EXPECT_TRUE(ParamNaDateOkna::PokazParametry);
    EXPECT_TRUE(ParamNaDateOkna::PodajWartosc);
    EXPECT_TRUE(PokazBrakPrawaHandler);
    EXPECT_TRUE(DbLockWindows().PokazOknoBlokady);
    EXPECT_TRUE(DbLockWindows().PokazOknoBlokadEx);
    EXPECT_TRUE(HakiSesji.OknoLogowania);
    EXPECT_TRUE(HakiSesji.OknoUstaleniaUzytkownika);
    EXPECT_TRUE(HakiSesji.OknoZmianyHasla);
    EXPECT_TRUE(HakiNumeracji.CzytajInteger);
    EXPECT_TRUE(WybierzKatalogSerwera);
    EXPECT_TRUE(PytanieOHasloHook);
    EXPECT_TRUE(KrDBGridHooks.CzytajInteger);
    EXPECT_TRUE(KrDBGridHooks.CzytajCurrency);
    EXPECT_TRUE(KrDBGridHooks.CzytajDate);
    EXPECT_TRUE(KrDBGridHooks.KopiowanieDoSchowka);
    EXPECT_TRUE(KrDBGridHooks.ShowValuesOfFields);
    EXPECT_TRUE(OknaHooks.PokazKalkulator);
    EXPECT_TRUE(OknaHooks.PokazKalkulatorPrzepisz);
    EXPECT_TRUE(PanelHooks.AktStanowiskoId);
    EXPECT_TRUE(PanelHooks.PanelKlawiszFunkcyjny);
    EXPECT_TRUE(PostAlertHandler);

    OknaEdytorow.reset();
    ParamNaDateOkna::WybierzDefDok = nullptr;
    ParamNaDateOkna::PokazParametry = nullptr;
    ParamNaDateOkna::PodajWartosc = nullptr;
    PokazBrakPrawaHandler = nullptr;
    // Assigning a fresh object clears all the lock windows' hooks in one go, including those not
    // checked above.
    DbLockWindows() = TDbLockWindows();
    HakiSesji = sesja;
    HakiNumeracji = THakiNumeracji();
    WybierzKatalogSerwera = nullptr;
    PytanieOHasloHook = nullptr;
    KrDBGridHooks = TKrDBGridHooks();
    // Only the two calculator hooks are cleared here; the other members of OknaHooks keep their
    // values.
    OknaHooks.PokazKalkulator = nullptr;
    OknaHooks.PokazKalkulatorPrzepisz = nullptr;
    PanelHooks = TPanelHooks();
    PostAlertHandler = nullptr;
}

} // namespace
