/*
 * Connects the data grids to the program's windows by filling the function slots of the shared
 * KrDBGridHooks object, so grid code can open prompts without including these dialogs.
 */
#include "windows/dialogs/KrDBGridDialogs.h"

#include "controls/grids/KrDBGridHooks.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/dialogs/oKrDBGridSchowek.h"
#include "windows/dialogs/oKrDbgValuesOfFields.h"

void ZainstalujDialogiSiatki()
{
    KrDBGridHooks.CzytajInteger = CzytajInteger;
    // The hook carries the range kind as a plain uint8_t, so this adapter casts it back to
    // TZakresMinMax.
    KrDBGridHooks.CzytajCurrency = [](const QString& ALabel, Currency& AValue, uint8_t APrecision, Currency AMin,
                                      Currency AMax, uint8_t ARange, bool AKeepFirstChar, bool ASelectAll) {
        return CzytajCurrency(ALabel, AValue, APrecision, AMin, AMax, static_cast<TZakresMinMax>(ARange),
                              AKeepFirstChar, ASelectAll);
    };
    KrDBGridHooks.CzytajDate = CzytajDate;
    KrDBGridHooks.KopiowanieDoSchowka = [](QWidget*, bool AActiveSelected, bool& ACopyHeaders) {
        TfCopyGridToClip& dialog = CopyGridToClipDialog();
        dialog.SetuserResult(AActiveSelected ? 1 : 0);
        dialog.SetactiveSelected(AActiveSelected);
        dialog.ShowModal();
        // The headers choice is copied out however the dialog was closed; the returned result
        // tells the outcome.
        ACopyHeaders = dialog.copyHeaders();
        return dialog.userResult();
    };
    KrDBGridHooks.ShowValuesOfFields = ShowValuesOfFields;
}
