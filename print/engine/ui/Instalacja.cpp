/*
 * Connects the print engine to its windows by filling global hooks. Each kind of parameter gets
 * the static Create function of its panel class, which the panel list can later call without
 * knowing the class.
 */
#include "print/engine/ui/Instalacja.h"

#include "print/engine/MailWydrukow.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/ui/PanelNaglowekZestawienia.h"
#include "print/engine/ui/PanelPrintParamPredef.h"
#include "print/engine/ui/PrintWindow.h"
#include "windows/dialogs/CzytajCos.h"

namespace printengine_ui {

namespace {

// The longest address list the question takes.
constexpr int AdresaciWydrukuDlugosc = 255;

} // namespace

void Zainstaluj()
{
    InstallPrintWindow();
    // These are plain assignments, so another call would store the same functions again.
    PanelPrintParamHooks.Bool = &TPanelPrintBool::Create;
    PanelPrintParamHooks.Radio = &TPanelPrintRadio::Create;
    PanelPrintParamHooks.CheckList = &TPanelCheckList::Create;
    PanelPrintParamHooks.EditStr = &TPanelPrintEditStr::Create;
    PanelPrintParamHooks.EditInt = &TPanelPrintEditInt::Create;
    PanelPrintParamHooks.Combo = &TPanelPrintCombo::Create;
    PanelPrintParamHooks.Object = &TPanelPrintObject::Create;
    PanelPrintParamHooks.TextHTML = &TPanelPrintTextHTML::Create;
    PanelPrintParamHooks.PityPrzesun = &TPanelPrintPityPrzesun::Create;
    PanelPrintParamHooks.NaglowekZestawienia = &TPrintNaglowekZestawieniaAdvancePanel::Create;
    // The addresses are passed by reference, so the dialog can start from the caller's text and
    // put the answer back there; the dialog's result is returned unchanged.
    PodajAdresatowWydrukowHook = [](QString& adresy) {
        return CzytajString(QStringLiteral("Adres e-mail odbiorcy wydruku (kilka adresów oddziel średnikami)"), adresy,
                            AdresaciWydrukuDlugosc, true);
    };
}

} // namespace printengine_ui
