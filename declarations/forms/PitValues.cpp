#include "declarations/forms/PitValues.h"

#include "declarations/forms/PitEditors.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintObject.h"

namespace {

template <class Field> Field* Pole(TPrintObject* aPrintObject) { return dynamic_cast<Field*>(aPrintObject); }

// Stores a changed value and shows it on the printed field; false when the value is the same.
template <class Field, class T, class Show>
bool Przypisz(T& aStored, const T& aValue, TPrintObject* aPrintObject, Show aShow)
{
    if (aValue == aStored)
        return false;
    aStored = aValue;
    if (auto* pole = Pole<Field>(aPrintObject))
        aShow(*pole);
    return true;
}

} // namespace

Exception PitInnyRodzaj(int32_t aFieldNo)
{
    return Exception(QStringLiteral("Pole %1 formularza ma wartość innego rodzaju.").arg(aFieldNo));
}

TPitValue::TPitValue(int32_t aFieldNo) : FieldNoBase(aFieldNo), fFieldNo(aFieldNo) {}

void TPitValue::SetWymuszenie(bool aValue)
{
    fWymuszenie = aValue;
    ChangeState();
    if (AfterWymuszenie)
        AfterWymuszenie(this);
}

void TPitValue::ChangeState()
{
    if (fEdit)
        fEdit->ChangeState();
}

void TPitValue::SetIsReadOnly(bool aValue)
{
    TPitValueABS::SetIsReadOnly(aValue);
    if (fEdit)
        fEdit->SetReadOnly(aValue);
}

void TPitValue::UstawEdytor(IPrintEdit* aEdit)
{
    fEdit = aEdit;
    if (aEdit)
        aEdit->SetPitValue(this);
}

void TPitValue::AddDependent(TPitValue* aValue) { aValue->fDependents.append(this); }

void TPitValue::NotifyDependents()
{
    for (TPitValue* dependent : QList<TPitValue*>(fDependents))
        dependent->ZmianaWartosci();
}

template <class T> T* TPitValue::SameKind(TPitValue* aPitValue) const
{
    auto* same = dynamic_cast<T*>(aPitValue);
    if (!same)
        throw PitInnyRodzaj(fFieldNo);
    return same;
}

TPitValueCurr::TPitValueCurr(int32_t aFieldNo, Currency aValue) : TPitValue(aFieldNo), fValue(aValue) {}

void TPitValueCurr::SetValue(Currency aValue)
{
    if (!Przypisz<IPitCurrField>(fValue, aValue, PrintObject, [&](auto& aPole) { aPole.SetCurr(aValue); }))
        return;
    if (OnChangeValue)
        OnChangeValue(this);
    NotifyDependents();
    if (!fWymuszenie)
        BeforeWymusValue = fValue;
}

void TPitValueCurr::SetValueWyliczoneRecznie(Currency aValue)
{
    fValueWyliczoneRecznie = aValue;
    if (!fWymuszenie && Id_Wzor == 0)
        SetValue(aValue);
}

void TPitValueCurr::SetWymuszenie(bool aValue)
{
    const bool byl = fWymuszenie;
    if (!byl)
        BeforeWymusValue = fValue;
    TPitValue::SetWymuszenie(aValue);
    if (byl && !aValue && !OnRecalculateFormula)
        SetValue(BeforeWymusValue);
}

void TPitValueCurr::SetPrintEdit(TPrintQEdit* aEdit)
{
    fPrintEdit = aEdit;
    UstawEdytor(aEdit);
}

QString TPitValueCurr::OpisWzoru() const { return fPrintEdit ? fPrintEdit->QEdit()->OpisWzoru : QString(); }

void TPitValueCurr::SetOpisWzoru(const QString& aText)
{
    if (fPrintEdit)
        fPrintEdit->QEdit()->OpisWzoru = aText;
}

QString TPitValueCurr::OpisWyliczenia() const { return fPrintEdit ? fPrintEdit->QEdit()->OpisWyliczenia : QString(); }

void TPitValueCurr::SetOpisWyliczenia(const QString& aText)
{
    if (fPrintEdit)
        fPrintEdit->QEdit()->OpisWyliczenia = aText;
}

QString TPitValueCurr::OpisWzoruRozbityNaz() const
{
    return fPrintEdit ? fPrintEdit->QEdit()->OpisWzoruRozbityNaz : QString();
}

void TPitValueCurr::SetOpisWzoruRozbityNaz(const QString& aText)
{
    if (fPrintEdit)
        fPrintEdit->QEdit()->OpisWzoruRozbityNaz = aText;
}

QString TPitValueCurr::OpisWzoruRozbityKw() const
{
    return fPrintEdit ? fPrintEdit->QEdit()->OpisWzoruRozbityKw : QString();
}

void TPitValueCurr::SetOpisWzoruRozbityKw(const QString& aText)
{
    if (fPrintEdit)
        fPrintEdit->QEdit()->OpisWzoruRozbityKw = aText;
}

void TPitValueCurr::ValueChangedOnEdit()
{
    if (fPrintEdit)
        SetValue(fPrintEdit->CurrValue());
}

void TPitValueCurr::Copy(TPitValue* aPitValue) { SetValue(SameKind<TPitValueCurr>(aPitValue)->Value()); }

void TPitValueCurr::RecalculateFormula()
{
    if (!OnRecalculateFormula)
        return;
    Global::TKlepsydraScope klepsydra;
    OnRecalculateFormula(this);
    if (AfterRecalculateFormula)
        AfterRecalculateFormula(this);
}

void TPitValueCurr::OdswiezOpisWzoru()
{
    if (!OnUstawOpisWzoru)
        return;
    Global::TKlepsydraScope klepsydra;
    OnUstawOpisWzoru(this);
}

void TPitValueCurr::OnEditWzor()
{
    int32_t id = Id_Wzor;
    if (!EditWzorProcedure || !EditWzorProcedure(this, id))
        return;
    Id_Wzor = id;
    if (id == 0)
        SetValue(Currency());
    RecalculateFormula();
    OdswiezOpisWzoru();
    ChangeState();
}

TPitValueDate::TPitValueDate(int32_t aFieldNo, TDateTime aDate) : TPitValue(aFieldNo), fDate(aDate) {}

void TPitValueDate::SetDate(TDateTime aDate)
{
    if (!Przypisz<IPitDateField>(fDate, aDate, PrintObject, [&](auto& aPole) { aPole.SetDate(aDate); }))
        return;
    NotifyDependents();
}

void TPitValueDate::SetPrintEdit(TPrintEditDate* aEdit)
{
    fPrintEdit = aEdit;
    UstawEdytor(aEdit);
}

void TPitValueDate::ValueChangedOnEdit()
{
    if (fPrintEdit)
        SetDate(fPrintEdit->DateValue());
}

void TPitValueDate::Copy(TPitValue* aPitValue) { SetDate(SameKind<TPitValueDate>(aPitValue)->Date()); }

TPitValueText::TPitValueText(int32_t aFieldNo, const QString& aText) : TPitValue(aFieldNo), fText(aText) {}

void TPitValueText::SetText(const QString& aText)
{
    if (!Przypisz<IPitTextField>(fText, aText, PrintObject, [&](auto& aPole) { aPole.SetText(aText); }))
        return;
    NotifyDependents();
}

void TPitValueText::SetPrintEdit(TPrintEdit* aEdit)
{
    fPrintEdit = aEdit;
    UstawEdytor(aEdit);
}

void TPitValueText::ValueChangedOnEdit()
{
    if (fPrintEdit)
        SetText(fPrintEdit->TextValue());
}

void TPitValueText::Copy(TPitValue* aPitValue) { SetText(SameKind<TPitValueText>(aPitValue)->Text()); }

TPitValueMultilineText::TPitValueMultilineText(int32_t aFieldNo, const QString& aText)
    : TPitValue(aFieldNo), fText(aText)
{
}

void TPitValueMultilineText::SetText(const QString& aText)
{
    if (!Przypisz<IPitTextField>(fText, aText, PrintObject, [&](auto& aPole) { aPole.SetText(aText); }))
        return;
    NotifyDependents();
}

void TPitValueMultilineText::SetPrintArea(TPrintArea* aEdit)
{
    fPrintArea = aEdit;
    UstawEdytor(aEdit);
}

void TPitValueMultilineText::ValueChangedOnEdit()
{
    if (fPrintArea)
        SetText(fPrintArea->TextValue());
}

void TPitValueMultilineText::Copy(TPitValue* aPitValue)
{
    SetText(SameKind<TPitValueMultilineText>(aPitValue)->Text());
}

TPitValueComboText::TPitValueComboText(int32_t aFieldNo, QStringList aItems)
    : TPitValue(aFieldNo), fItems(std::move(aItems))
{
}

void TPitValueComboText::SetItemIndex(int32_t aIndex)
{
    auto pokaz = [&](auto& aPole) { aPole.SetSelectedIndex(aIndex); };
    if (!Przypisz<IPitComboField>(fItemIndex, aIndex, PrintObject, pokaz))
        return;
    NotifyDependents();
}

QString TPitValueComboText::getSelectedItem() const { return fItems.value(fItemIndex); }

void TPitValueComboText::SetPrintCombo(TPrintComboBox* aEdit)
{
    fPrintCombo = aEdit;
    UstawEdytor(aEdit);
}

void TPitValueComboText::ValueChangedOnEdit()
{
    if (fPrintCombo)
        SetItemIndex(fPrintCombo->SelectedIndex());
}

void TPitValueComboText::Copy(TPitValue* aPitValue)
{
    SetItemIndex(SameKind<TPitValueComboText>(aPitValue)->ItemIndex());
}

TPitValueCheck::TPitValueCheck(int32_t aFieldNo, int32_t aIndex) : TPitValue(aFieldNo), fIndex(aIndex) {}

void TPitValueCheck::SetIndex(int32_t aIndex)
{
    if (!Przypisz<IPitCheckField>(fIndex, aIndex, PrintObject, [&](auto& aPole) { aPole.CheckChanged(this, aIndex); }))
        return;
    if (OnChanveValue)
        OnChanveValue(this);
    NotifyDependents();
}

void TPitValueCheck::SetPrintEdit(TEditCheckBoxList* aEdit)
{
    fPrintEdit = aEdit;
    UstawEdytor(aEdit);
}

void TPitValueCheck::ValueChangedOnEdit()
{
    if (fPrintEdit)
        SetIndex(fPrintEdit->Index());
}

void TPitValueCheck::Copy(TPitValue* aPitValue) { SetIndex(SameKind<TPitValueCheck>(aPitValue)->Index()); }

void TPCheckWithEvent::SetOnChange(TOnChangeCheckProc aHandler)
{
    if (!fOnChange)
        AddDependent(this);
    fOnChange = std::move(aHandler);
}

void TPCheckWithEvent::ZmianaWartosci()
{
    if (fOnChange)
        fOnChange(Index());
}

void TPCurrWithEvent::SetOnChange(TOnChangeCurrProc aHandler)
{
    if (!fOnChange)
        AddDependent(this);
    fOnChange = std::move(aHandler);
}

void TPCurrWithEvent::ZmianaWartosci()
{
    if (fOnChange)
        fOnChange(Value());
}

TPVCurrChange::TPVCurrChange(int32_t aFieldNo, TPitList* aList) : TPitValueCurr(aFieldNo, Currency()), fList(aList)
{
    fWyliczaneZInnych = true;
}

void TPVCurrChange::DependOn(int32_t aFieldNo)
{
    TPitValue* value = fList->GetPitValue(aFieldNo);
    if (!value)
        throw Exception(
            QStringLiteral("Pole %1 zależy od pola %2, którego nie ma w formularzu.").arg(FieldNo()).arg(aFieldNo));
    AddDependent(value);
}

void TPVCurrChange::DependOn(TPitValue* aFieldValue) { AddDependent(aFieldValue); }

void TPVCurrTotal::DependOn(int32_t aFieldNo)
{
    fList->GetCurr(aFieldNo);
    TPVCurrChange::DependOn(aFieldNo);
    fFieldNos.append(aFieldNo);
}

void TPVCurrTotal::ZmianaWartosci()
{
    Currency suma;
    for (int32_t numer : fFieldNos)
        suma += fList->GetCurr(numer)->Value();
    SetValue(suma);
}

TPitValueCheck* TPitList::AddCheck(int32_t aFieldNo)
{
    auto* value = new TPitValueCheck(aFieldNo, 0);
    Add(value);
    return value;
}

TPitValueComboText* TPitList::AddCombo(int32_t aFieldNo, QStringList aValues)
{
    auto* value = new TPitValueComboText(aFieldNo, std::move(aValues));
    Add(value);
    return value;
}

TPitValueCurr* TPitList::AddCurr(int32_t aFieldNo)
{
    auto* value = new TPitValueCurr(aFieldNo, Currency());
    Add(value);
    return value;
}

TPitValueDate* TPitList::AddDate(int32_t aFieldNo)
{
    auto* value = new TPitValueDate(aFieldNo, TDateTime());
    Add(value);
    return value;
}

TPitValueMultilineText* TPitList::AddMultilineText(int32_t aFieldNo)
{
    auto* value = new TPitValueMultilineText(aFieldNo, QString());
    Add(value);
    return value;
}

TPitValueText* TPitList::AddText(int32_t aFieldNo)
{
    auto* value = new TPitValueText(aFieldNo, QString());
    Add(value);
    return value;
}

TPitValue* TPitList::GetPitValue(int32_t aFieldNo) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Value(i)->FieldNo() == aFieldNo)
            return Value(i);
    return nullptr;
}

bool TPitList::GetPitValueNext(int32_t aFieldNo, TPitValue*& aPitValue) const
{
    for (int i = aPitValue ? IndexOf(aPitValue) + 1 : 0; i < Count(); ++i)
        if (Value(i)->FieldNo() == aFieldNo) {
            aPitValue = Value(i);
            return true;
        }
    return false;
}

TPitValue* TPitList::AddLike(TPitValue* aSource)
{
    const int32_t numer = aSource->FieldNo();
    if (dynamic_cast<TPitValueText*>(aSource))
        return AddText(numer);
    if (dynamic_cast<TPitValueCurr*>(aSource))
        return AddCurr(numer);
    if (dynamic_cast<TPitValueDate*>(aSource))
        return AddDate(numer);
    if (dynamic_cast<TPitValueComboText*>(aSource))
        return AddCombo(numer, {});
    if (dynamic_cast<TPitValueCheck*>(aSource))
        return AddCheck(numer);
    return AddMultilineText(numer);
}

void TPitList::Copy(TPitList* aList)
{
    TPitValue* kursor = nullptr;
    for (int i = 0; i < aList->Count(); ++i) {
        TPitValue* source = aList->Value(i);
        if (!GetPitValueNext(source->FieldNo(), kursor))
            kursor = AddLike(source);
        kursor->Copy(source);
    }
}
