#include "system/config/ParamEditors.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfigSekret.h"
#include "system/config/ParamEditorWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

// What every editor does with its window before filling it.
void PrepareWindow(TformaEDYCJA& window, QLabel& paramLabel, const TParamEditor& editor)
{
    window.setProperty("HelpContext", editor.HelpContext);
    paramLabel.setText(editor.EditParamName);
}

bool Confirmed(TformaEDYCJA& window) { return window.exec() == mrOk; }

Currency EditAmount(const TQEdit& edit) { return edit.GetValue().value<Currency>(); }

} // namespace

bool TPEBoolean::EditParam(TParamValue& aValue)
{
    TfPEBoolean window;
    PrepareWindow(window, *window.L_Param, *this);
    window.CB_Boolean->setChecked(aValue.AsBoolean());
    if (!Confirmed(window))
        return false;
    aValue.SetAsBoolean(window.CB_Boolean->isChecked());
    return true;
}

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
    TfPEInteger window;
    PrepareWindow(window, *window.L_Param, *this);
    if (FMaxValueSet) {
        window.QE_Wartosc->SetMax(FMaxValue);
        window.QE_Wartosc->SetMaxCheck(true);
    }
    if (FMinValueSet) {
        window.QE_Wartosc->SetMin(FMinValue);
        window.QE_Wartosc->SetMinCheck(true);
    }
    FMaxValueSet = false;
    FMinValueSet = false;
    window.QE_Wartosc->SetValue(aValue.AsInteger());
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.QE_Wartosc->GetValue().toInt());
    return true;
}

void TPESimpleComboList::SetDictionaryList(const TParamList* aList, int32_t aResultType)
{
    FList = aList;
    FResultType = aResultType;
}

bool TPESimpleComboList::EditParam(TParamValue& aValue)
{
    TfPESimpleComboList window;
    PrepareWindow(window, *window.L_Param, *this);
    window.SetParamName(EditParamName);
    const int count = FList ? FList->Count() : 0;
    if (FList)
        window.CB_List->addItems(FList->Texts());
    int selected = -1;
    if (FResultType == 2)
        selected = FList ? FList->IndexOfText(aValue.Value()) : -1;
    else if (FResultType == 0)
        selected = FList ? FList->IndexOfId(aValue.AsInteger()) : -1;
    else if (FResultType == 1 && aValue.AsInteger() >= 0 && aValue.AsInteger() < count)
        selected = aValue.AsInteger();
    if (FResultType != 2 && selected < 0 && count > 0)
        selected = 0;
    window.CB_List->setCurrentIndex(selected);
    if (!Confirmed(window))
        return false;
    const int chosen = window.CB_List->currentIndex();
    if (FResultType == 0)
        aValue.SetAsInteger(chosen >= 0 ? FList->Id(chosen) : 0);
    else if (FResultType == 1)
        aValue.SetAsInteger(chosen);
    else if (FResultType == 2)
        aValue.SetAsString(chosen >= 0 ? FList->Text(chosen) : QString());
    return true;
}

bool TPEString::EditParam(TParamValue& aValue)
{
    TfPEString window;
    PrepareWindow(window, *window.L_Param, *this);
    window.E_String->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_String->text());
    return true;
}

bool TPECurrency::EditParam(TParamValue& aValue)
{
    TfPECurrency window;
    PrepareWindow(window, *window.L_Param, *this);
    window.QE_Currency->SetPrecision(Precision);
    window.QE_Currency->SetValue(QVariant::fromValue(aValue.AsCurrency()));
    if (!Confirmed(window))
        return false;
    aValue.SetAsCurrency(EditAmount(*window.QE_Currency));
    return true;
}

bool TPECurrencyOnOff::EditParam(TParamValue& aValue)
{
    TfPECurrencyOnOff window;
    PrepareWindow(window, *window.L_Param, *this);
    window.QE_Currency->SetPrecision(Precision);
    const bool on = aValue.AsCurrency() != CurrencyOffValue;
    window.CB_Wlacz->setChecked(on);
    window.QE_Currency->Settypdanych(on ? TDOUBLE : TSTRING);
    if (on)
        window.QE_Currency->SetValue(QVariant::fromValue(aValue.AsCurrency()));
    else
        window.QE_Currency->clear();
    window.QE_Currency->setEnabled(on);
    if (!Confirmed(window))
        return false;
    aValue.SetAsCurrency(window.CB_Wlacz->isChecked() ? EditAmount(*window.QE_Currency) : CurrencyOffValue);
    return true;
}

namespace {

bool EditWithPresets(TfPEDefaultStringValues& window, const TParamEditor& editor, const TParamList* presets,
                     TParamValue& aValue)
{
    PrepareWindow(window, *window.L_Param, editor);
    window.SetPresets(presets, aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_Value->text());
    return true;
}

} // namespace

bool TPEDefaultStringValues::EditParam(TParamValue& aValue)
{
    TfPEDefaultStringValues window;
    return EditWithPresets(window, *this, FValueList, aValue);
}

bool TPEDefaultStringValuesLong::EditParam(TParamValue& aValue)
{
    TfPEDefaultStringValuesLong window;
    return EditWithPresets(window, *this, FValueList, aValue);
}

bool TPEDate::EditParam(TParamValue& aValue)
{
    TfPEDate window;
    PrepareWindow(window, *window.L_Param, *this);
    window.DE_Value->SetDate(aValue.AsDate());
    if (!Confirmed(window))
        return false;
    aValue.SetAsDate(window.DE_Value->Date());
    return true;
}

bool TPEDirectory::EditParam(TParamValue& aValue)
{
    TfPEDirectory window;
    PrepareWindow(window, *window.L_Param, *this);
    window.SetDirOptions(CreateDir, DirEditLabel, DialogLabel);
    window.E_Dir->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_Dir->text());
    return true;
}

bool TPEFile::EditParam(TParamValue& aValue)
{
    TfPEFile window;
    PrepareWindow(window, *window.L_Param, *this);
    window.SetFileFilter(FileFilter);
    window.SaveOnlyFileName = SaveOnlyFileName;
    window.E_File->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_File->text());
    return true;
}

bool TPEColor::EditParam(TParamValue& aValue)
{
    TfPEColor window;
    PrepareWindow(window, *window.L_Param, *this);
    window.Box->SetBrushColor(aValue.AsInteger());
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.Box->BrushColor());
    return true;
}

bool TPEGrayScale::EditParam(TParamValue& aValue)
{
    TfPEGrayScale window;
    PrepareWindow(window, *window.L_Param, *this);
    window.TB_Gray->setValue(aValue.AsInteger());
    window.TB_GrayChange();
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.TB_Gray->value());
    return true;
}

bool TPEStringValues::EditParam(TParamValue& aValue)
{
    TfPEStringValues window;
    PrepareWindow(window, *window.L_Param, *this);
    window.SetValues(ValueList ? *ValueList : QStringList());
    window.E_String->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_String->text());
    return true;
}

bool TPEIntegerList::EditParam(TParamValue& aValue)
{
    TfPEIntegerCobmoList window;
    PrepareWindow(window, *window.L_Param, *this);
    if (FList)
        window.CB_IntegerList->addItems(*FList);
    window.CB_IntegerList->setCurrentText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.CB_IntegerList->currentText());
    return true;
}

bool TPEIntegerOnOff::EditParam(TParamValue& aValue)
{
    TfPEIntegerOnOff window;
    PrepareWindow(window, *window.L_Param, *this);
    const bool on = aValue.AsInteger() != IntegerOffValue;
    window.CB_Wlacz->setChecked(on);
    window.QE_Integer->Settypdanych(on ? TINTEGER : TSTRING);
    if (on)
        window.QE_Integer->SetValue(aValue.AsInteger());
    else
        window.QE_Integer->clear();
    window.QE_Integer->setEnabled(on);
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.CB_Wlacz->isChecked() ? window.QE_Integer->GetValue().toInt() : IntegerOffValue);
    return true;
}

// The configuration keeps the password encrypted; confirming it unchanged keeps the stored text, unless
// that is still in an older, reversible form. A password this key cannot read (another key file) opens
// empty and stays stored until a new one is typed.
bool TPEStringPassword::EditParam(TParamValue& aValue)
{
    QString current;
    bool readable = true;
    try {
        current = KonfigSekret::OdszyfrujHaslo(aValue.Value());
    } catch (const Exception& e) {
        readable = false;
        Inf(e.Message() + QStringLiteral(". Podaj hasło ponownie."), 100);
    }
    TfPEStringPassword window;
    PrepareWindow(window, *window.L_Param, *this);
    window.E_Haslo->setText(current);
    if (!Confirmed(window))
        return false;
    const QString entered = window.E_Haslo->text();
    if (entered.isEmpty() && readable)
        aValue.SetAsString(QString());
    else if (entered == current && (KonfigSekret::Zaszyfrowany(aValue.Value()) || !readable))
        aValue.SetAsString(aValue.Value());
    else
        aValue.SetAsString(KonfigSekret::Zaszyfruj(entered));
    return true;
}
