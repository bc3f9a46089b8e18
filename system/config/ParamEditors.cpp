/*
 * Forwards the editing of a parameter value to the set of windows installed in OknaEdytorow,
 * passing the editor itself so that the window can read its settings. Okna is the single gate to
 * that set and raises an error while none is installed. The integer editor also drops its limits
 * afterwards, and the password editor decrypts before the window opens and encrypts after it
 * closes.
 */
#include "system/config/ParamEditors.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfigSekret.h"

std::unique_ptr<IOknaEdytorow> OknaEdytorow;

namespace {

IOknaEdytorow& Okna()
{
    if (!OknaEdytorow)
        throw Exception(QStringLiteral("Okna edycji parametrów nie są dostępne w tym programie."));
    return *OknaEdytorow;
}

} // namespace

bool TPEBoolean::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

// The separate flag is needed because 0 is a possible limit and cannot stand for "none".
void TPEInteger::SetMaxValue(int32_t value)
{
    FMaxValue = value;
    FMaxValueSet = true;
}

void TPEInteger::SetMinValue(int32_t value)
{
    FMinValue = value;
    FMinValueSet = true;
}

bool TPEInteger::EditParam(TParamValue& aValue)
{
    IOknaEdytorow& okna = Okna();
    // The instance is shared, so limits left behind would apply to the next parameter edited. The
    // guard clears them on a normal return and when the window throws; only the flags are reset,
    // the numbers stay.
    const TFinally zapomnij([this] {
        FMaxValueSet = false;
        FMinValueSet = false;
    });
    return okna.Edytuj(*this, aValue);
}

// Only the pointer is kept, so the list must live until the editing is over.
void TPESimpleComboList::SetDictionaryList(const TParamList* aList, int32_t aResultType)
{
    FList = aList;
    FResultType = aResultType;
}

bool TPESimpleComboList::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEString::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPECurrency::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPECurrencyOnOff::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEDefaultStringValues::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

// The body looks the same as in the base class but is needed: the type of *this selects the Edytuj
// overload, and the inherited method would open the narrower window.
bool TPEDefaultStringValuesLong::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEDate::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEDirectory::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEFile::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEColor::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEGrayScale::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEStringValues::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEIntegerList::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

bool TPEIntegerOnOff::EditParam(TParamValue& aValue) { return Okna().Edytuj(*this, aValue); }

// The configuration keeps the password encrypted; confirming it unchanged keeps the stored text, unless
// that is still in an older, reversible form. A password this key cannot read (another key file) opens
// empty and stays stored until a new one is typed.
bool TPEStringPassword::EditParam(TParamValue& aValue)
{
    IOknaEdytorow& okna = Okna();
    QString current;
    bool readable = true;
    try {
        current = KonfigSekret::OdszyfrujHaslo(aValue.Value());
    } catch (const Exception& e) {
        readable = false;
        Inf(e.Message() + QStringLiteral(". Podaj hasło ponownie."), 100);
    }
    // The window edits a copy, so current stays available for telling whether the password was
    // changed.
    QString entered = current;
    if (!okna.Edytuj(*this, entered))
        return false;
    // An empty entry clears the password only if the stored one could be read. After a failed
    // read, current is empty as well, so an empty entry falls to the next branch and keeps the
    // stored text. An unchanged password in the older form reaches the last branch and is
    // encrypted anew.
    if (entered.isEmpty() && readable)
        aValue.SetAsString(QString());
    else if (entered == current && (KonfigSekret::Zaszyfrowany(aValue.Value()) || !readable))
        aValue.SetAsString(aValue.Value());
    else
        aValue.SetAsString(KonfigSekret::Zaszyfruj(entered));
    return true;
}
