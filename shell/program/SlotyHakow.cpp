/*
 * Keeps a table of the program's hook variables and writes to a text file which of them are
 * filled. An entry pairs a name with a small function that looks at the hook when asked, and may
 * carry a reason why the hook can stand empty. SlotyHakow builds the table once and shares it,
 * while ZapiszSlotyHakow walks it in order and turns each entry into one line. The state is read
 * at the moment of writing, so the report is meaningful only after the installing functions have
 * run. A hook that has no entry here does not appear in the report.
 */
#include "shell/program/SlotyHakow.h"

#include "archive/manager/PakerManager.h"
#include "archive/paker/PakVolumes.h"
#include "archive/paker/PakWindow.h"
#include "archive/store/DodDokZewBaza.h"
#include "controls/grids/KrDBGridHooks.h"
#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridHooks.h"
#include "controls/lists/vhQueryLookupList.h"
#include "database/BibIB.h"
#include "database/vhDataSetTool.h"
#include "database/vhDbError.h"
#include "database/vhGetGenerator.h"
#include "database/vhQuery.h"
#include "exchange/translation/TranslationMgr.h"
#include "fiscal/drivers/DrukFiskStatus.h"
#include "fiscal/drivers/RaportDrukFisk.h"
#include "foundation/forms/ParentForm.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/messages/PytanieOHaslo.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "foundation/system/NazProg.h"
#include "foundation/system/biblStr.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/WholeFile.h"
#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/PodgladDrukarki.h"
#include "print/engine/MailWydrukow.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintManager.h"
#include "print/engine/settings/PrintParam.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/RE_Wydruk.h"
#include "report-server/engine/ScriptDialogHooks.h"
#include "report-server/engine/uDrukarz.h"
#include "report-server/lookup/IDNumer.h"
#include "report-server/procedures/uInputParamsHooks.h"
#include "report-server/procedures/uProcDefRB.h"
#include "shell/alerts/GoToFromId.h"
#include "shell/alerts/ShowFromId.h"
#include "shell/calculators/oKalk.h"
#include "shell/desktop/DysData.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/touch/PanelHooks.h"
#include "system/config/KonfigType.h"
#include "system/config/ParamEditors.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/rights/BrakPrawa.h"
#include "system/session/DM_system.h"
#include "system/session/FirmaHooks.h"
#include "system/session/Numeracja.h"
#include "system/session/SprawdzenieBazy.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/TreeList.h"
#include "windows/browse/BrowseFilter.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/fRE_Zlicz.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/dialogs/fShowRaportRtf.h"
#include "windows/edit/AttachmentHooks.h"
#include "windows/edit/HelpHooks.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/edit/TranslationHooks.h"
#include "windows/forms/OknaHooks.h"
#include "windows/main/MainHooks.h"
#include "windows/main/fRE_MNU.h"
#include "windows/menus/MdiSeriesFormControl.h"
#include "windows/statements/RE_FORMAZESTAWIENIE.h"

namespace {

// One test serves hooks of different kinds: pointers to objects, pointers to functions and
// callable wrappers such as std::function. The hook is taken by const reference, so it is neither
// copied nor changed, and a type that cannot be copied would work as well. A type with no
// conversion to bool, such as QString, stops the build at its entry in the table.
template <typename T>
bool Wypelniony(const T& ASlot)
{
    // The cast must be written out, because std::function has an explicit operator bool, which a
    // plain return would not apply. For a pointer the result says only that it is not null, and
    // nothing about the object behind it. ServerHelper, for instance, gives true while a
    // TSerwerProgramu is registered and false once its destructor has cleared the pointer.
    return static_cast<bool>(ASlot);
}

// Builds the entry of a hook that has no excuse for being empty: the third member is an empty
// text, which the report turns into 0. The header and the name must be string literals, as the
// preprocessor puts them side by side with a space between and the compiler joins them. The entry
// for GoToService is thus named "shell/alerts/GoToFromId.h GoToService". The variable is pasted
// into the body of a lambda without captures, so it is read at each call and not when the entry is
// made; it has to be a global or a static member, as a local variable could not be named there.
#define VH_SLOT(naglowek, nazwa, zmienna)                                                                             \
    TSlotHaka { QStringLiteral(naglowek " " nazwa), [] { return Wypelniony(zmienna); }, QString() }
// Builds the entry of a hook that may rightly be empty, with the reason as its third member. The
// reason matters only while the hook is empty; once filled, the hook is reported like the others.
// The text has to be non-empty, or the entry behaves as if made with VH_SLOT. It must also hold no
// tab or line break, since it is written to the report as it stands and would split the line.
// Commas inside the literal are harmless, but a comma in the variable argument outside parentheses
// would be taken as the start of another macro argument.
#define VH_SLOT_W_TRAKCIE(naglowek, nazwa, zmienna, powod)                                                            \
    TSlotHaka { QStringLiteral(naglowek " " nazwa), [] { return Wypelniony(zmienna); }, QStringLiteral(powod) }

} // namespace

// To add a hook, include its header above and put an entry in the list. The compiler checks the
// variable but not the texts beside it, so a renamed or moved hook needs its name and header path
// changed by hand. Nothing looks for duplicates: a hook entered twice gives two lines. Hooks
// grouped in a structure, such as HakiSesji or MainHooks, are entered one member at a time, and a
// member added to the structure later stays out of the report until it gets its own entry.
const QList<TSlotHaka>& SlotyHakow()
{
    // Built on the first call, and the language guarantees that this happens once even if two
    // threads arrive together. Building the list stores the lambdas without running them, so an
    // early first call does not freeze any state. If the list is first asked for before
    // ZainstalujPomocProgramu, the entry for EditHelp::PokazPomoc answers false; after the
    // installation the same entry answers true. The header path in a name also keeps apart the two
    // groups both called KonfigHooks, one from system/locks and one from tables. The order of the
    // entries is the order of the lines in the report.
    static const QList<TSlotHaka> sloty = {
        VH_SLOT("archive/manager/PakerManager.h", "ChoiceOfPackFileHook", ChoiceOfPackFileHook),
        VH_SLOT_W_TRAKCIE("archive/paker/PakVolumes.h", "BeforeSetChange", PakVolumes::BeforeSetChange,
                          "przerwanie pakowania w testach"),
        VH_SLOT("archive/paker/PakWindow.h", "PakWindowFactory", PakWindowFactory),
        VH_SLOT("archive/paker/PakWindow.h", "PakErrorWindow", PakErrorWindow),
        VH_SLOT("archive/store/DodDokZewBaza.h", "WybierzPlikDokZewHandler", WybierzPlikDokZewHandler),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.CzytajInteger", KrDBGridHooks.CzytajInteger),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.CzytajCurrency", KrDBGridHooks.CzytajCurrency),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.CzytajDate", KrDBGridHooks.CzytajDate),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.KopiowanieDoSchowka",
                KrDBGridHooks.KopiowanieDoSchowka),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.ShowValuesOfFields", KrDBGridHooks.ShowValuesOfFields),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.FormNavigationEnabled",
                KrDBGridHooks.FormNavigationEnabled),
        VH_SLOT("controls/grids/KrDBGridHooks.h", "KrDBGridHooks.SetFormNavigationEnabled",
                KrDBGridHooks.SetFormNavigationEnabled),
        VH_SLOT("controls/grids/vhCxGrid.h", "AskFileName", TvhCxGrid::AskFileName),
        VH_SLOT("controls/grids/vhCxGrid.h", "AskFilterMask", TvhCxGrid::AskFilterMask),
        VH_SLOT("controls/grids/vhCxGridHooks.h", "vhCxGridHooks.ShowHelp", vhCxGridHooks.ShowHelp),
        VH_SLOT_W_TRAKCIE("controls/lists/vhQueryLookupList.h", "CacheQueryLookup", CacheQueryLookup,
                          "listy wyboru czytają słowniki wprost: bufora słowników dla nich nie daje żaden moduł"),
        VH_SLOT("database/BibIB.h", "WybierzKatalogSerwera", WybierzKatalogSerwera),
        VH_SLOT("database/vhDbError.h", "IsServerHostRunning", IsServerHostRunning),
        VH_SLOT("database/vhGetGenerator.h", "ShortGeneratorName", vhGetGenerator::ShortGeneratorName),
        VH_SLOT_W_TRAKCIE("database/vhDataSetTool.h", "SesjaSerweraWatpliwa", vhDataSetTool::SesjaSerweraWatpliwa,
                          "wypełnia go podtrzymanie sesji serwera blokad, gdy program z niego korzysta"),
        VH_SLOT("database/vhQuery.h", "NextIdHook", vhQuery::NextIdHook),
        VH_SLOT("database/vhQuery.h", "NextIdHook64", vhQuery::NextIdHook64),
        VH_SLOT("exchange/translation/TranslationMgr.h", "TranslationEditorFactory", TranslationEditorFactory),
        VH_SLOT("fiscal/drivers/DrukFiskStatus.h", "UtworzOknoStatusuDrukFisk", UtworzOknoStatusuDrukFisk),
        VH_SLOT("fiscal/drivers/RaportDrukFisk.h", "PokazRaportDrukFisk", PokazRaportDrukFisk),
        VH_SLOT("foundation/forms/ParentForm.h", "NearestFormIsParent", ParentForm::NearestFormIsParent),
        VH_SLOT("foundation/forms/WindowRights.h", "JestPrawoDoAkcjiOknaHandler", JestPrawoDoAkcjiOknaHandler),
        VH_SLOT("foundation/messages/PytanieOHaslo.h", "PytanieOHasloHook", PytanieOHasloHook),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.AktUserName",
                KonfigRaportyHooks.AktUserName),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.ShowPanelStron",
                KonfigRaportyHooks.ShowPanelStron),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.PrinterName",
                KonfigRaportyHooks.PrinterName),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.SetPrinterName",
                KonfigRaportyHooks.SetPrinterName),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.GmWydrDefTxtSeparator",
                KonfigRaportyHooks.GmWydrDefTxtSeparator),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.UseDatabaseForRB",
                KonfigRaportyHooks.UseDatabaseForRB),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.NieWykonujProcDef",
                KonfigRaportyHooks.NieWykonujProcDef),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.JestPrawoDoAkcji",
                KonfigRaportyHooks.JestPrawoDoAkcji),
        VH_SLOT("foundation/system/KonfigRaportyHooks.h", "KonfigRaportyHooks.SprawdzWiersz",
                KonfigRaportyHooks.SprawdzWiersz),
        VH_SLOT("foundation/system/NazProg.h", "zg_NazProg", zg_NazProg),
        VH_SLOT("foundation/system/biblStr.h", "GlobalQueryHook", biblStr::GlobalQueryHook),
        VH_SLOT("foundation/system/uGlobalInterface.h", "ServerHelper", ServerHelper),
        VH_SLOT("foundation/system/uGlobalInterface.h", "GlobalKonfig", GlobalKonfig),
        VH_SLOT_W_TRAKCIE("foundation/toolbox/GlobalSystem.h", "WaitMsHook", Global::WaitMsHook,
                          "zegar testów"),
        VH_SLOT("print/devices/canvas/CanvasFactory.h", "TworzKanwePodgladuHook", TworzKanwePodgladuHook),
        VH_SLOT("print/devices/drukarz/Drukarz.h", "OknoUstawienDrukarzaHook", OknoUstawienDrukarzaHook),
        VH_SLOT("print/devices/drukarz/Drukarz.h", "OknoPodpisuPDFHook", OknoPodpisuPDFHook),
        VH_SLOT("print/devices/drukarz/Drukarz.h", "DrukJestPrawo", DrukJestPrawo),
        VH_SLOT("print/devices/printer/PodgladDrukarki.h", "TworzPodgladDrukarkiHook", TworzPodgladDrukarkiHook),
        VH_SLOT("print/engine/MailWydrukow.h", "WyslijMailWydrukowHook", WyslijMailWydrukowHook),
        VH_SLOT("print/engine/MailWydrukow.h", "UstawPocztyWydrukowHook", UstawPocztyWydrukowHook),
        VH_SLOT("print/engine/MailWydrukow.h", "PodajAdresatowWydrukowHook", PodajAdresatowWydrukowHook),
        VH_SLOT("print/engine/PrintCanvasFactory.h", "PrintCanvasFactoryHook", PrintCanvasFactoryHook),
        VH_SLOT("print/engine/PrintManager.h", "ShowPrintWindowHook", ShowPrintWindowHook),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.Bool", PanelPrintParamHooks.Bool),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.Radio", PanelPrintParamHooks.Radio),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.CheckList", PanelPrintParamHooks.CheckList),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.EditStr", PanelPrintParamHooks.EditStr),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.EditInt", PanelPrintParamHooks.EditInt),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.Combo", PanelPrintParamHooks.Combo),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.Object", PanelPrintParamHooks.Object),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.TextHTML", PanelPrintParamHooks.TextHTML),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.PityPrzesun",
                PanelPrintParamHooks.PityPrzesun),
        VH_SLOT("print/engine/settings/PrintParam.h", "PanelPrintParamHooks.NaglowekZestawienia",
                PanelPrintParamHooks.NaglowekZestawienia),
        VH_SLOT("print/tables/PrintParamTable.h", "PrintParamTableSetPanel", PrintParamTableSetPanel),
        VH_SLOT("print/tables/PrintParamTable.h", "PrintParamTablePanel", PrintParamTablePanel),
        VH_SLOT("print/tables/RE_Wydruk.h", "RE_WydrukHooks.Pokaz", RE_WydrukHooks.Pokaz),
        VH_SLOT("print/tables/RE_Wydruk.h", "RE_WydrukHooks.PokazTab", RE_WydrukHooks.PokazTab),
        VH_SLOT("report-server/engine/ScriptDialogHooks.h", "SearchExpressionRun",
                ScriptDialogHooks::SearchExpressionRun),
        VH_SLOT("report-server/engine/ScriptDialogHooks.h", "PodajTekstAsk", ScriptDialogHooks::PodajTekstAsk),
        VH_SLOT("report-server/engine/uDrukarz.h", "TworzRE_WydrukRB", TworzRE_WydrukRB),
        VH_SLOT_W_TRAKCIE("report-server/lookup/IDNumer.h", "procGetIDPola", procGetIDPola,
                          "wybór wierszy słownika z raportów: program nie ma okna wyboru"),
        VH_SLOT("report-server/procedures/uInputParamsHooks.h", "InputParamsWindow",
                InputParamsHooks::InputParamsWindow),
        VH_SLOT("report-server/procedures/uInputParamsHooks.h", "ReadParamsValues", InputParamsHooks::ReadParamsValues),
        VH_SLOT("report-server/procedures/uInputParamsHooks.h", "SaveParamsValues", InputParamsHooks::SaveParamsValues),
        VH_SLOT_W_TRAKCIE("report-server/procedures/uProcDefRB.h", "ProcDefRBTableHandler", ProcDefRBTableHandler,
                          "ustawiany na czas definiowania procedury raportu"),
        VH_SLOT_W_TRAKCIE("report-server/procedures/uProcDefRB.h", "ProcDefRBAddHandler", ProcDefRBAddHandler,
                          "ustawiany na czas definiowania procedury raportu"),
        VH_SLOT("shell/alerts/GoToFromId.h", "GoToService", GoToService),
        VH_SLOT("shell/alerts/ShowFromId.h", "ShowFromIdService", ShowFromIdService),
        VH_SLOT("shell/calculators/oKalk.h", "Fkalk", Fkalk),
        VH_SLOT("shell/desktop/DysData.h", "DysDataRozpakuj", DysDataRozpakuj),
        VH_SLOT("shell/docking/uVhDockManager.h", "TickCount", TvhDockManager::TickCount),
        VH_SLOT("shell/docking/uVhDockManager.h", "BeginDockDrag", TvhDockManager::BeginDockDrag),
        VH_SLOT("shell/touch/PanelHooks.h", "PanelHooks.AktStanowiskoId", PanelHooks.AktStanowiskoId),
        VH_SLOT("shell/touch/PanelHooks.h", "PanelHooks.PanelKlawiszFunkcyjny", PanelHooks.PanelKlawiszFunkcyjny),
        VH_SLOT("system/config/KonfigType.h", "PostAlertHandler", PostAlertHandler),
        VH_SLOT("system/config/KonfigType.h", "JestPrawoDoAkcjiHandler", JestPrawoDoAkcjiHandler),
        VH_SLOT("system/config/ParamEditors.h", "OknaEdytorow", OknaEdytorow),
        VH_SLOT("system/documents/DefDokIParametryNaDate.h", "WybierzDefDok", ParamNaDateOkna::WybierzDefDok),
        VH_SLOT("system/documents/DefDokIParametryNaDate.h", "PokazParametry", ParamNaDateOkna::PokazParametry),
        VH_SLOT("system/documents/DefDokIParametryNaDate.h", "PodajWartosc", ParamNaDateOkna::PodajWartosc),
        VH_SLOT("system/rights/BrakPrawa.h", "PokazBrakPrawaHandler", PokazBrakPrawaHandler),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.UtworzPrawa", HakiSesji.UtworzPrawa),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.UstawPrawaStanowiskaAndModulyFirm",
                HakiSesji.UstawPrawaStanowiskaAndModulyFirm),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.JestPrawoDoJakiegosModulu",
                HakiSesji.JestPrawoDoJakiegosModulu),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.UzytkownicyFirmy", HakiSesji.UzytkownicyFirmy),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.FiltryIDrukarkiFiskalne", HakiSesji.FiltryIDrukarkiFiskalne),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.NaprawyJednorazowe", HakiSesji.NaprawyJednorazowe),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.PoprawkiStartowe", HakiSesji.PoprawkiStartowe),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.UtworzHistorieLogowan", HakiSesji.UtworzHistorieLogowan),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.OknoLogowania", HakiSesji.OknoLogowania),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.OknoUstaleniaUzytkownika", HakiSesji.OknoUstaleniaUzytkownika),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.OknoZmianyHasla", HakiSesji.OknoZmianyHasla),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.PierwszeHasloAdministratora",
                HakiSesji.PierwszeHasloAdministratora),
        VH_SLOT("system/session/DM_system.h", "HakiSesji.KomunikatZPolem", HakiSesji.KomunikatZPolem),
        VH_SLOT("system/session/FirmaHooks.h", "PoUstawieniuFirmyHandler", PoUstawieniuFirmyHandler),
        VH_SLOT("system/session/FirmaHooks.h", "PrzedRozlaczeniemFirmyHandler", PrzedRozlaczeniemFirmyHandler),
        VH_SLOT("system/session/Numeracja.h", "HakiNumeracji.CzytajInteger", HakiNumeracji.CzytajInteger),
        VH_SLOT_W_TRAKCIE("system/session/SprawdzenieBazy.h", "ReorganizacjaBazySystemowej", SprawdzenieBazy::ReorganizacjaBazySystemowej,
                          "reorganizacja bazy systemowej należy do programu administracyjnego"),
        VH_SLOT("system/locks/KonfiguracjaSoap.h", "KonfigHooks.BlokadySOAP",
                KonfiguracjaSoap::KonfigHooks.BlokadySOAP),
        VH_SLOT("system/locks/KonfiguracjaSoap.h", "KonfigHooks.BlokadySoapAdres",
                KonfiguracjaSoap::KonfigHooks.BlokadySoapAdres),
        VH_SLOT("system/locks/KonfiguracjaSoap.h", "KonfigHooks.AktStanowisko",
                KonfiguracjaSoap::KonfigHooks.AktStanowisko),
        VH_SLOT("system/locks/KonfiguracjaSoap.h", "KonfigHooks.AktUserName",
                KonfiguracjaSoap::KonfigHooks.AktUserName),
        VH_SLOT("tables/KonfigHooks.h", "KonfigHooks.AktUser", tables::KonfigHooks.AktUser),
        VH_SLOT("tables/KonfigHooks.h", "KonfigHooks.AktGrupa", tables::KonfigHooks.AktGrupa),
        VH_SLOT("tables/KonfigHooks.h", "KonfigHooks.GetRzutujCechy", tables::KonfigHooks.GetRzutujCechy),
        VH_SLOT("tables/KonfigHooks.h", "KonfigHooks.GetDomyslnieJakoAnalitykaFK",
                tables::KonfigHooks.GetDomyslnieJakoAnalitykaFK),
        VH_SLOT("tables/KonfigHooks.h", "KonfigHooks.SaKolumnyRozszerzone", tables::KonfigHooks.SaKolumnyRozszerzone),
        VH_SLOT("tables/cache/TreeList.h", "DlugoscSyntetykiHook", DlugoscSyntetykiHook),
        VH_SLOT("windows/browse/BrowseFilter.h", "DrukujLinie", BrowseFilterHooks::DrukujLinie),
        VH_SLOT("windows/browse/BrowseFilter.h", "UtworzTekst", BrowseFilterHooks::UtworzTekst),
        VH_SLOT("windows/browse/BrowseHooks.h", "BrowseHooks.DrukDef", BrowseHooks.DrukDef),
        VH_SLOT_W_TRAKCIE("windows/browse/BrowseHooks.h", "BrowseHooks.DefineWydrDefF3F5F8",
                          BrowseHooks.DefineWydrDefF3F5F8,
                          "automatyczny wydruk formularzy definiują moduły ERP; listy szkieletu ukrywają tę pozycję"),
        VH_SLOT("windows/browse/BrowseHooks.h", "BrowseHooks.DrukDefJoinMaker", BrowseHooks.DrukDefJoinMaker),
        VH_SLOT("windows/browse/BrowseHooks.h", "BrowseHooks.EdycjaMenu", BrowseHooks.EdycjaMenu),
        VH_SLOT("windows/browse/BrowseHooks.h", "BrowseHooks.ScalMenuOkna", BrowseHooks.ScalMenuOkna),
        VH_SLOT("windows/browse/BrowseHooks.h", "BrowseHooks.UtworzMenuReorder", BrowseHooks.UtworzMenuReorder),
        VH_SLOT("windows/browse/fRE_Zlicz.h", "DrukujWyniki", ZliczHooks::DrukujWyniki),
        VH_SLOT_W_TRAKCIE("windows/browse/fRE_Zlicz.h", "ZmienPolaOper", ZliczHooks::ZmienPolaOper,
                          "zmiana zapytań zliczania przez moduły ERP"),
        VH_SLOT_W_TRAKCIE("windows/dialogs/CzytajCos.h", "CzytajCosOnActivate", CzytajCosOnActivate,
                          "ustawiany na czas pytania o hasło"),
        VH_SLOT_W_TRAKCIE("windows/dialogs/fShowRaportRtf.h", "OnShowRaportCreate", TfShowRaportRtf::OnShowRaportCreate,
                          "zdarzenie programu-gospodarza okien raportu"),
        VH_SLOT_W_TRAKCIE("windows/dialogs/fShowRaportRtf.h", "OnShowRaportClose", TfShowRaportRtf::OnShowRaportClose,
                          "zdarzenie programu-gospodarza okien raportu"),
        VH_SLOT("windows/edit/AttachmentHooks.h", "Commit", EditAttachments::Commit),
        VH_SLOT("windows/edit/AttachmentHooks.h", "Rollback", EditAttachments::Rollback),
        VH_SLOT("windows/edit/HelpHooks.h", "PokazPomoc", EditHelp::PokazPomoc),
        VH_SLOT("windows/edit/RegisterHooks.h", "PokazRejestrOper", EditRegister::PokazRejestrOper),
        VH_SLOT("windows/edit/RegisterHooks.h", "RejestrDlaBazy", EditRegister::RejestrDlaBazy),
        VH_SLOT("windows/edit/TranslationHooks.h", "TranslationMgr", TranslationMgr),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.PokazKalkulator", OknaHooks.PokazKalkulator),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.PokazKalkulatorPrzepisz", OknaHooks.PokazKalkulatorPrzepisz),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.DockingOn", OknaHooks.DockingOn),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.TakeLastExecAction", OknaHooks.TakeLastExecAction),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.SetLastExecAction", OknaHooks.SetLastExecAction),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.UtworzDockFacade", OknaHooks.UtworzDockFacade),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.PokazDokowane", OknaHooks.PokazDokowane),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.ListaOkienMDI", OknaHooks.ListaOkienMDI),
        VH_SLOT("windows/forms/OknaHooks.h", "OknaHooks.ObszarMDI", OknaHooks.ObszarMDI),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.UtworzOknoStartu", MainHooks.UtworzOknoStartu),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.UtworzPasekIkon", MainHooks.UtworzPasekIkon),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.UtworzMenedzerOkienMDI", MainHooks.UtworzMenedzerOkienMDI),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.GetMainDockTabSet", MainHooks.GetMainDockTabSet),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.ZalogujPanelem", MainHooks.ZalogujPanelem),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.PokazOProgramie", MainHooks.PokazOProgramie),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.PokazKonfiguracjeWygladu", MainHooks.PokazKonfiguracjeWygladu),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.ZmienFirme", MainHooks.ZmienFirme),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.PokazBlad", MainHooks.PokazBlad),
        VH_SLOT("windows/main/MainHooks.h", "MainHooks.PrzygotujArchiwizacje", MainHooks.PrzygotujArchiwizacje),
        VH_SLOT("windows/main/fRE_MNU.h", "ObslugaWyjatkuAplikacji", ObslugaWyjatkuAplikacji),
        VH_SLOT("windows/menus/MdiSeriesFormControl.h", "DockLayoutLoading", TMdiSeriesFormControl::DockLayoutLoading),
        VH_SLOT_W_TRAKCIE("windows/statements/RE_FORMAZESTAWIENIE.h", "ZestawienieOnShow", ZestawienieOnShow,
                          "zdarzenie okien zestawień modułów ERP"),
    };
    // The caller gets a reference to the static list, not a copy. It stays valid until the statics
    // are destroyed at the end of the program, and being const it cannot be extended or reordered
    // from outside.
    return sloty;
}

#undef VH_SLOT
#undef VH_SLOT_W_TRAKCIE

// Writes one line for each entry: the name, a tab and the state. The state is 1 for a filled hook,
// 0 for an empty one without a reason, and a minus sign followed by a tab and the reason for an
// empty one that has it. After ZainstalujSkokiDoRekordow, for example, the line of
// ShowFromIdService ends in 1, and before it in 0. The hooks are only tested, not called or
// filled, so the report can be taken at any point of the start and shows what has been installed
// by then.
void ZapiszSlotyHakow(const QString& APlik)
{
    // The whole report is gathered in memory before the file object is created. An exception while
    // the hooks are being tested therefore leaves the function before the file named by the caller
    // is touched.
    QString tekst;
    // The loop runs over the shared list by const reference, so neither the list nor the texts and
    // the function of an entry are copied. The first call of SlotyHakow may happen here, in which
    // case the table is built before the first pass.
    for (const TSlotHaka& slot : SlotyHakow()) {
        // A name already contains a space between the header and the hook, so the fields are
        // separated by a tab. A reader that splits a line at tabs gets two fields for the states 1
        // and 0, and three when a reason follows the minus sign. Splitting at spaces would cut the
        // name, and often the reason too.
        tekst += slot.Nazwa + u'\t';
        // The hook itself is tested before its reason, and this order matters. CzytajCosOnActivate
        // has a reason, as it is set for the time of a question about a password; if the report is
        // written during that time, it shows 1 and leaves the reason out. With the reason tested
        // first, such a hook would be reported as empty even while filled. The reason then decides
        // between the two empty states: none gives 0, which marks a hook that was expected to be
        // filled, and any text gives the minus sign.
        if (slot.Wypelniony())
            tekst += u'1';
        else if (slot.Pusty.isEmpty())
            tekst += u'0';
        else
            tekst += QStringLiteral("-\t") + slot.Pusty;
        // The line feed follows the last entry as well, so the number of line feeds equals the
        // number of entries and no line is left open at the end.
        tekst += u'\n';
    }
    // A file the caller names: a check reads it whole or not at all.
    TWholeFile plik(APlik, TWholeFile::TAccess::Usual);
    // The reasons contain Polish letters, as in "słowniki" or "hasło", so the text is encoded as
    // UTF-8 whatever the locale of the system, and a reader has to decode it the same way. The
    // header paths and hook names are plain ASCII and come out byte for byte as in the table.
    plik.Write(tekst.toUtf8());
    // Committing is the last step, after the single write that carries the complete text. If the
    // write raises an exception, this line is not reached and the file is not committed.
    plik.Commit();
}
