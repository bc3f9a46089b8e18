/*
 * Runs a modal window for each kind of parameter editor and writes the answer back. The Edytuj
 * overloads share one path: create the window, set help context and label, load any limits or
 * lists and the current value, run it, and store the result only when it was confirmed. A false
 * result leaves the value untouched; true means confirmed, not necessarily changed.
 * ZainstalujOknaEdytorow puts an instance into the global through which the windows are reached.
 */
#include "system/config/ui/OknaEdytorow.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "platform/data/Variants.h"
#include "system/config/ui/ParamEditorWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

// What every editor does with its window before filling it.
void PrepareWindow(TformaEDYCJA& window, QLabel& paramLabel, const TParamEditor& editor)
{
    // The property is matched by name at run time: a mistyped name would still compile and merely
    // create another dynamic property.
    window.setProperty("HelpContext", editor.HelpContext);
    paramLabel.setText(editor.EditParamName);
}

// Blocks until the window closes; any result other than mrOk counts as a cancel.
bool Confirmed(TformaEDYCJA& window) { return window.exec() == mrOk; }

// QVariant::value gives a default-constructed Currency when the content does not convert, so no
// error is raised here.
Currency EditAmount(const TQEdit& edit) { return edit.GetValue().value<Currency>(); }

} // namespace

bool TOknaEdytorow::Edytuj(const TPEBoolean& aEditor, TParamValue& aValue)
{
    TfPEBoolean window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // Any text other than "1" opens unchecked, and confirming rewrites it as "0" or "1".
    window.CB_Boolean->setChecked(aValue.AsBoolean());
    if (!Confirmed(window))
        return false;
    aValue.SetAsBoolean(window.CB_Boolean->isChecked());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEInteger& aEditor, TParamValue& aValue)
{
    TfPEInteger window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // The bounds are independent and each check is switched on only with its bound, so a field
    // with just a minimum stays open upwards.
    if (aEditor.MaxValueSet()) {
        window.QE_Wartosc->SetMax(aEditor.MaxValue());
        window.QE_Wartosc->SetMaxCheck(true);
    }
    if (aEditor.MinValueSet()) {
        window.QE_Wartosc->SetMin(aEditor.MinValue());
        window.QE_Wartosc->SetMinCheck(true);
    }
    window.QE_Wartosc->SetValue(aValue.AsInteger());
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.QE_Wartosc->GetValue().toInt());
    return true;
}

// The result type says what the value keeps: 0 the item's id, 1 its index, 2 its text. It governs
// both the search for the current item and what is written back. With the items A (id 10) and B
// (id 20) and the stored text "20", type 0 selects B, type 1 finds 20 outside 0 to 1 and falls
// back to A, and type 2 finds no such text and selects nothing.
bool TOknaEdytorow::Edytuj(const TPESimpleComboList& aEditor, TParamValue& aValue)
{
    TfPESimpleComboList window;
    const TParamList* list = aEditor.List();
    const int32_t resultType = aEditor.ResultType();
    PrepareWindow(window, *window.L_Param, aEditor);
    window.SetParamName(aEditor.EditParamName);
    const int count = list ? list->Count() : 0;
    if (list)
        window.CB_List->addItems(list->Texts());
    int selected = -1;
    if (resultType == 2)
        selected = list ? list->IndexOfText(aValue.Value()) : -1;
    else if (resultType == 0)
        selected = list ? list->IndexOfId(aValue.AsInteger()) : -1;
    else if (resultType == 1 && aValue.AsInteger() >= 0 && aValue.AsInteger() < count)
        selected = aValue.AsInteger();
    // An unmatched id or index falls back to the first item, so confirming at once stores that
    // item. An unmatched text stays unselected instead, and confirming it unchanged stores an
    // empty text.
    if (resultType != 2 && selected < 0 && count > 0)
        selected = 0;
    // Set even when it is -1, because a combo box selects its first item by itself when items are
    // added to it while empty.
    window.CB_List->setCurrentIndex(selected);
    if (!Confirmed(window))
        return false;
    const int chosen = window.CB_List->currentIndex();
    // The list is dereferenced only for a choice of 0 or more, since a null list adds no items.
    // Without a selection, types 0, 1 and 2 store 0, -1 and an empty text.
    if (resultType == 0)
        aValue.SetAsInteger(chosen >= 0 ? list->Id(chosen) : 0);
    else if (resultType == 1)
        aValue.SetAsInteger(chosen);
    else if (resultType == 2)
        aValue.SetAsString(chosen >= 0 ? list->Text(chosen) : QString());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEString& aEditor, TParamValue& aValue)
{
    TfPEString window;
    PrepareWindow(window, *window.L_Param, aEditor);
    window.E_String->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_String->text());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPECurrency& aEditor, TParamValue& aValue)
{
    TfPECurrency window;
    PrepareWindow(window, *window.L_Param, aEditor);
    window.QE_Currency->SetPrecision(aEditor.Precision);
    // Currency is no built-in QVariant type, so it is wrapped here and unwrapped in EditAmount. A
    // text that is no amount opens as zero, and confirming replaces it.
    window.QE_Currency->SetValue(QVariant::fromValue(aValue.AsCurrency()));
    if (!Confirmed(window))
        return false;
    aValue.SetAsCurrency(EditAmount(*window.QE_Currency));
    return true;
}

bool TOknaEdytorow::Edytuj(const TPECurrencyOnOff& aEditor, TParamValue& aValue)
{
    TfPECurrencyOnOff window;
    PrepareWindow(window, *window.L_Param, aEditor);
    window.QE_Currency->SetPrecision(aEditor.Precision);
    // One amount stands for "off". With CurrencyOffValue at -1, a stored -1 opens unticked with an
    // empty, disabled field, while 0 opens ticked. Entering the off value with the box ticked
    // stores the same amount, so it opens as off the next time.
    const bool on = aValue.AsCurrency() != aEditor.CurrencyOffValue;
    window.CB_Wlacz->setChecked(on);
    // The type is set before the content: an amount when on, a cleared text when off.
    window.QE_Currency->Settypdanych(on ? TDOUBLE : TSTRING);
    if (on)
        window.QE_Currency->SetValue(QVariant::fromValue(aValue.AsCurrency()));
    else
        window.QE_Currency->clear();
    window.QE_Currency->setEnabled(on);
    if (!Confirmed(window))
        return false;
    aValue.SetAsCurrency(window.CB_Wlacz->isChecked() ? EditAmount(*window.QE_Currency) : aEditor.CurrencyOffValue);
    return true;
}

namespace {

// Takes the window by its base class so that the ordinary and the long variant share one path. The
// current text is handed over together with the presets, while the result is read from E_Value.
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

bool TOknaEdytorow::Edytuj(const TPEDefaultStringValues& aEditor, TParamValue& aValue)
{
    TfPEDefaultStringValues window;
    return EditWithPresets(window, aEditor, aEditor.ValueList(), aValue);
}

bool TOknaEdytorow::Edytuj(const TPEDefaultStringValuesLong& aEditor, TParamValue& aValue)
{
    TfPEDefaultStringValuesLong window;
    return EditWithPresets(window, aEditor, aEditor.ValueList(), aValue);
}

bool TOknaEdytorow::Edytuj(const TPEDate& aEditor, TParamValue& aValue)
{
    TfPEDate window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // A stored text that is no date opens empty, to be replaced.
    TDateTime date(0.0);
    // The result is ignored on purpose: "2024-02-30" gives false and leaves date at 0.0, and "abc"
    // sets it to 0.0, so both open alike. AsDate would throw on the first.
    aValue.TryAsDate(date);
    window.DE_Value->SetDate(date);
    if (!Confirmed(window))
        return false;
    aValue.SetAsDate(window.DE_Value->Date());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEDirectory& aEditor, TParamValue& aValue)
{
    TfPEDirectory window;
    PrepareWindow(window, *window.L_Param, aEditor);
    window.SetDirOptions(aEditor.CreateDir, aEditor.DirEditLabel, aEditor.DialogLabel);
    window.E_Dir->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_Dir->text());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEFile& aEditor, TParamValue& aValue)
{
    TfPEFile window;
    PrepareWindow(window, *window.L_Param, aEditor);
    window.SetFileFilter(aEditor.FileFilter);
    // The flag is for the window to apply; the text is stored just as E_File holds it, whether a
    // path or a bare name.
    window.SaveOnlyFileName = aEditor.SaveOnlyFileName;
    window.E_File->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_File->text());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEColor& aEditor, TParamValue& aValue)
{
    TfPEColor window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // The colour travels as the same integer that TPRColor draws; a text that is no number opens
    // as colour 0.
    window.Box->SetBrushColor(aValue.AsInteger());
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.Box->BrushColor());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEGrayScale& aEditor, TParamValue& aValue)
{
    TfPEGrayScale window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // A slider clamps to its range, so a stored value outside it is replaced by the nearest end
    // when confirmed.
    window.TB_Gray->setValue(aValue.AsInteger());
    // Called by hand because setValue signals nothing when the value stays the same, as with a
    // stored 0 on a slider already at 0.
    window.TB_GrayChange();
    if (!Confirmed(window))
        return false;
    aValue.SetAsInteger(window.TB_Gray->value());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEStringValues& aEditor, TParamValue& aValue)
{
    TfPEStringValues window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // A null list is passed on as an empty one, so SetValues is called in either case.
    window.SetValues(aEditor.ValueList ? *aEditor.ValueList : QStringList());
    window.E_String->setText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.E_String->text());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEIntegerList& aEditor, TParamValue& aValue)
{
    TfPEIntegerCobmoList window;
    PrepareWindow(window, *window.L_Param, aEditor);
    if (aEditor.List())
        window.CB_IntegerList->addItems(*aEditor.List());
    // In an editable box this puts in any text; in a fixed one it selects a matching item and
    // otherwise leaves the selection alone. The text is stored as chosen, with no conversion to a
    // number.
    window.CB_IntegerList->setCurrentText(aValue.Value());
    if (!Confirmed(window))
        return false;
    aValue.SetAsString(window.CB_IntegerList->currentText());
    return true;
}

bool TOknaEdytorow::Edytuj(const TPEIntegerOnOff& aEditor, TParamValue& aValue)
{
    TfPEIntegerOnOff window;
    PrepareWindow(window, *window.L_Param, aEditor);
    // The same scheme as for amounts: with IntegerOffValue at 0, both "0" and a text that is no
    // integer open as off.
    const bool on = aValue.AsInteger() != aEditor.IntegerOffValue;
    window.CB_Wlacz->setChecked(on);
    window.QE_Integer->Settypdanych(on ? TINTEGER : TSTRING);
    if (on)
        window.QE_Integer->SetValue(aValue.AsInteger());
    else
        window.QE_Integer->clear();
    window.QE_Integer->setEnabled(on);
    if (!Confirmed(window))
        return false;
    // With the box unticked the field is not read, so whatever it still holds has no effect.
    aValue.SetAsInteger(window.CB_Wlacz->isChecked() ? window.QE_Integer->GetValue().toInt() : aEditor.IntegerOffValue);
    return true;
}

// Works on a plain string instead of a TParamValue: the text goes in and out unchanged, and any
// encoding or storing is left to the caller.
bool TOknaEdytorow::Edytuj(const TPEStringPassword& aEditor, QString& aHaslo)
{
    TfPEStringPassword window;
    PrepareWindow(window, *window.L_Param, aEditor);
    window.E_Haslo->setText(aHaslo);
    if (!Confirmed(window))
        return false;
    aHaslo = window.E_Haslo->text();
    return true;
}

// Has to run before an editor is opened through the global OknaEdytorow. A second call puts a new
// object in place of the earlier one.
void ZainstalujOknaEdytorow() { OknaEdytorow = std::make_unique<TOknaEdytorow>(); }
