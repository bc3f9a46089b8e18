/*
 * Gives each kind of parameter editor its own Edytuj overload, so the editor's static type picks
 * the window at compile time. The editor's settings come in as const, while the value is a mutable
 * reference through which an edited result can get back to the caller. ZainstalujOknaEdytorow is
 * the only other entry point, and it needs no window object from its caller.
 */
#pragma once

#include "system/config/ParamEditors.h"

// The editors' windows of ParamEditorWindows.h, each filled from its editor's settings.
class TOknaEdytorow : public IOknaEdytorow {
public:
    bool Edytuj(const TPEBoolean& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEInteger& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPESimpleComboList& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEString& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPECurrency& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPECurrencyOnOff& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEDefaultStringValues& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEDefaultStringValuesLong& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEDate& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEDirectory& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEFile& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEColor& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEGrayScale& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEStringValues& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEIntegerList& aEditor, TParamValue& aValue) override;
    bool Edytuj(const TPEIntegerOnOff& aEditor, TParamValue& aValue) override;
    // Takes a plain QString, not a TParamValue, so a password window gets no access to the
    // parameter's value object.
    bool Edytuj(const TPEStringPassword& aEditor, QString& aHaslo) override;
};

// Puts these windows behind the parameter editors.
void ZainstalujOknaEdytorow();
