/*
 * Holds the values of a declaration form's fields and carries each change onward. A setter, a copy
 * or an edit ends in Ustaw, which drops equal values and hands real ones to Przyjmij. That stores
 * the value, shows it on the field object and calls Zmieniona, which tells the dependents. A
 * dependent may set its own value in turn, so one change runs depth-first through the values that
 * follow it, on the caller's stack. An error from any of them travels back along the same path,
 * and each Ustaw on the way restores its earlier value.
 */
#include "declarations/forms/PitValues.h"

#include "declarations/forms/PitEditors.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintObject.h"

#include <QSet>

#include <optional>

namespace {

// Shows a value on the field object of its kind.
void Pokaz(IPitCurrField& aPole, TPitValueCurr&, Currency aValue) { aPole.SetCurr(aValue); }
void Pokaz(IPitDateField& aPole, TPitValueDate&, TDateTime aValue) { aPole.SetDate(aValue); }
// Taking the base class lets the single-line and the multiline text kinds share this overload.
void Pokaz(IPitTextField& aPole, TPitValue&, const QString& aText) { aPole.SetText(aText); }
void Pokaz(IPitComboField& aPole, TPitValueComboText&, int32_t aIndex) { aPole.SetSelectedIndex(aIndex); }
void Pokaz(IPitCheckField& aPole, TPitValueCheck& aCheck, int32_t aIndex) { aPole.CheckChanged(&aCheck, aIndex); }

// The value an editor holds.
Currency Odczytaj(const TPrintQEdit& aEdit) { return aEdit.CurrValue(); }
TDateTime Odczytaj(const TPrintEditDate& aEdit) { return aEdit.DateValue(); }
QString Odczytaj(const TPrintEdit& aEdit) { return aEdit.TextValue(); }
QString Odczytaj(const TPrintArea& aEdit) { return aEdit.TextValue(); }
int32_t Odczytaj(const TPrintComboBox& aEdit) { return aEdit.SelectedIndex(); }
int32_t Odczytaj(const TEditCheckBoxList& aEdit) { return aEdit.Index(); }

} // namespace

Exception PitInnyRodzaj(int32_t aFieldNo)
{
    return Exception(QStringLiteral("Pole %1 formularza ma wartość innego rodzaju.").arg(aFieldNo));
}

TPitValue::TPitValue(int32_t aFieldNo) : FieldNoBase(aFieldNo), fFieldNo(aFieldNo) {}

// The flag is stored first, so that whatever ChangeState or AfterWymuszenie asks through
// IsForceValue sees the new state. There is no comparison with the old flag: setting the same
// state again recolours and calls the event again.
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

// The call is made on the follower: total->AddDependent(amount) puts total in the list of amount,
// and total is then told when amount changes.
void TPitValue::AddDependent(TPitValue* aValue) { aValue->fDependents.append(this); }

// Walks the dependents from aSource with a list of values still to visit. If B follows A and C
// follows B, ZalezyOd(C, A) takes A, finds B, then takes B and finds C: true.
bool TPitValue::ZalezyOd(TPitValue* aValue, TPitValue* aSource)
{
    // A value with an event of its own is its own dependent: the walk visits every value once.
    QList<TPitValue*> doOdwiedzenia{aSource};
    QSet<TPitValue*> odwiedzone{aSource};
    while (!doOdwiedzenia.isEmpty())
        for (TPitValue* dependent : doOdwiedzenia.takeLast()->fDependents) {
            // Tested before the visited set, which holds aSource from the start; otherwise a value
            // that is its own dependent would not be found when both arguments are that value.
            if (dependent == aValue)
                return true;
            if (!odwiedzone.contains(dependent)) {
                odwiedzone.insert(dependent);
                doOdwiedzenia.append(dependent);
            }
        }
    return false;
}

void TPitValue::NotifyDependents()
{
    // The loop runs over a copy, so a dependent registered by a handler cannot disturb it; the new
    // one is told from the next change on. An error from one dependent ends the loop, and those
    // after it are not told.
    for (TPitValue* dependent : QList<TPitValue*>(fDependents))
        dependent->ZmianaWartosci();
}

// Subclasses of T pass, so a computed amount can be copied into a plain one. A null pointer fails
// the cast as well and gives the same error, with the number of this field.
template <class T> T* TPitValue::SameKind(TPitValue* aPitValue) const
{
    auto* same = dynamic_cast<T*>(aPitValue);
    if (!same)
        throw PitInnyRodzaj(fFieldNo);
    return same;
}

template <class Self, class T, class Editor, class Field>
TPitValueOf<Self, T, Editor, Field>::TPitValueOf(int32_t aFieldNo, T aValue)
    : TPitValue(aFieldNo), fValue(std::move(aValue))
{
}

template <class Self, class T, class Editor, class Field>
void TPitValueOf<Self, T, Editor, Field>::SetPrintEdit(Editor* aEdit)
{
    // Two pointers to one editor: the typed one serves reading the value, the one kept by
    // UstawEdytor serves colour and read-only state. They must change together.
    fPrintEdit = aEdit;
    UstawEdytor(aEdit);
}

template <class Self, class T, class Editor, class Field> void TPitValueOf<Self, T, Editor, Field>::ValueChangedOnEdit()
{
    if (fPrintEdit)
        Ustaw(Odczytaj(*fPrintEdit));
}

template <class Self, class T, class Editor, class Field>
void TPitValueOf<Self, T, Editor, Field>::Copy(TPitValue* aPitValue)
{
    Ustaw(SameKind<Self>(aPitValue)->fValue);
}

template <class Self, class T, class Editor, class Field>
void TPitValueOf<Self, T, Editor, Field>::Ustaw(const T& aValue)
{
    if (aValue == fValue)
        return;
    // Przyjmij overwrites fValue, so the way back needs a copy. Say 10 becomes 20 and the second
    // dependent throws: Przyjmij(10) stores and shows 10 and tells the dependents again, so the
    // first one recomputes from 10. The original error is then rethrown.
    const T earlier = fValue;
    try {
        Przyjmij(aValue);
    } catch (...) {
        // A dependent refused the value (a sum beyond the range): the earlier one comes back, and with it
        // the dependents that had already followed.
        Przyjmij(earlier);
        throw;
    }
}

template <class Self, class T, class Editor, class Field>
void TPitValueOf<Self, T, Editor, Field>::Przyjmij(const T& aValue)
{
    // Stored before anything is told, because handlers and dependents read the value back from
    // this object.
    fValue = aValue;
    // The cast gives null both without a field object and for one that does not show this kind;
    // the change is then not shown but still announced.
    if (auto* pole = dynamic_cast<Field*>(PrintObject))
        Pokaz(*pole, static_cast<Self&>(*this), aValue);
    Zmieniona();
}

// The template members are defined only in this file, so each kind needs its instantiation here
// and the matching extern line in the header; a new kind without them fails to link.
template class TPitValueOf<TPitValueCurr, Currency, TPrintQEdit, IPitCurrField>;
template class TPitValueOf<TPitValueDate, TDateTime, TPrintEditDate, IPitDateField>;
template class TPitValueOf<TPitValueText, QString, TPrintEdit, IPitTextField>;
template class TPitValueOf<TPitValueMultilineText, QString, TPrintArea, IPitTextField>;
template class TPitValueOf<TPitValueComboText, int32_t, TPrintComboBox, IPitComboField>;
template class TPitValueOf<TPitValueCheck, int32_t, TEditCheckBoxList, IPitCheckField>;

TPitValueCurr::TPitValueCurr(int32_t aFieldNo, Currency aValue) : TPitValueOf(aFieldNo, aValue) {}

void TPitValueCurr::Zmieniona()
{
    if (OnChangeValue)
        OnChangeValue(this);
    NotifyDependents();
    // Reached only when the dependents have accepted the value. While the value is forced the
    // record stays as it was, which is what SetWymuszenie returns to.
    if (!fWymuszenie)
        BeforeWymusValue = fValue;
}

void TPitValueCurr::SetValueWyliczoneRecznie(Currency aValue)
{
    // The amount is remembered in any case, but becomes the value only when nothing is forced and
    // no formula is chosen.
    fValueWyliczoneRecznie = aValue;
    if (!fWymuszenie && Id_Wzor == 0)
        SetValue(aValue);
}

// With a value of 100, forcing records 100; a typed 150 leaves that record alone, and ending the
// force sets 100 again. With OnRecalculateFormula present the value is not put back here.
void TPitValueCurr::SetWymuszenie(bool aValue)
{
    const bool byl = fWymuszenie;
    if (!byl)
        BeforeWymusValue = fValue;
    TPitValue::SetWymuszenie(aValue);
    // AfterWymuszenie has already run with the flag down. A value it changed was recorded by
    // Zmieniona, so this call finds it equal and keeps it.
    if (byl && !aValue && !OnRecalculateFormula)
        SetValue(BeforeWymusValue);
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
    // The procedure works on a copy of the number, so a false result leaves the formula and the
    // value untouched.
    int32_t id = Id_Wzor;
    if (!EditWzorProcedure || !EditWzorProcedure(this, id))
        return;
    // Must precede the recalculation and the description, whose handlers receive this object and
    // can read the number from it.
    Id_Wzor = id;
    if (id == 0)
        SetValue(Currency());
    RecalculateFormula();
    OdswiezOpisWzoru();
    ChangeState();
}

TPitValueDate::TPitValueDate(int32_t aFieldNo, TDateTime aDate) : TPitValueOf(aFieldNo, aDate)
{
    SprawdzDate(aDate);
}

void TPitValueDate::SetDate(TDateTime aDate)
{
    // Checked before Ustaw, so a refused date changes nothing and tells nobody.
    SprawdzDate(aDate);
    Ustaw(aDate);
}

void TPitValueDate::SprawdzDate(TDateTime aDate) const
{
    if (!aDate.InRange())
        throw Exception(QStringLiteral("Data w polu %1 jest spoza zakresu dat od 0001-01-01 do 9999-12-31.")
                            .arg(FieldNo()));
}

TPitValueText::TPitValueText(int32_t aFieldNo, const QString& aText) : TPitValueOf(aFieldNo, aText) {}

TPitValueMultilineText::TPitValueMultilineText(int32_t aFieldNo, const QString& aText) : TPitValueOf(aFieldNo, aText) {}

TPitValueComboText::TPitValueComboText(int32_t aFieldNo, QStringList aItems)
    : TPitValueOf(aFieldNo, 0), fItems(std::move(aItems))
{
}

// QStringList::value returns an empty string for a negative or too large index instead of failing.
QString TPitValueComboText::getSelectedItem() const { return fItems.value(fValue); }

TPitValueCheck::TPitValueCheck(int32_t aFieldNo, int32_t aIndex) : TPitValueOf(aFieldNo, aIndex) {}

void TPitValueCheck::Zmieniona()
{
    if (OnChanveValue)
        OnChanveValue(this);
    NotifyDependents();
}

void TPCheckWithEvent::SetOnChange(TOnChangeCheckProc aHandler)
{
    // Replacing one handler with another must not register again, or each change would call the
    // handler twice.
    if (!fOnChange)
        AddDependent(this);
    fOnChange = std::move(aHandler);
}

void TPCheckWithEvent::ZmianaWartosci()
{
    // Runs inside the notification of the value's own change, so Index() is already the new one,
    // and an error thrown by the handler makes Ustaw restore the earlier index.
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
    DependOn(value);
}

// If A already follows B, B->DependOn(A) finds A among the dependents of B and throws before
// anything is registered. The comparison with this is needed because ZalezyOd does not count a
// value as following itself unless it is registered so.
void TPVCurrChange::DependOn(TPitValue* aFieldValue)
{
    // A value that follows this one, directly or through others, would follow itself without end.
    if (aFieldValue == this || ZalezyOd(aFieldValue, this))
        throw Exception(QStringLiteral("Pole %1 nie może zależeć od pola %2: pole %2 zależy od pola %1.")
                            .arg(FieldNo())
                            .arg(aFieldValue->FieldNo()));
    AddDependent(aFieldValue);
}

void TPVCurrTotal::DependOn(int32_t aFieldNo)
{
    // Called for its check alone: a field that is not an amount throws here, before it is
    // registered. A missing number passes as null and is refused by the next call.
    fList->GetCurr(aFieldNo);
    TPVCurrChange::DependOn(aFieldNo);
    // Added only after the dependency was accepted, so a refused field never enters the sum. The
    // total itself is not computed here; it follows at the next notification or ExecuteChange.
    fFieldNos.append(aFieldNo);
}

void TPVCurrTotal::ZmianaWartosci()
{
    // Added wider than the range, so that only the total is judged.
    __int128 suma = 0;
    // Summed afresh each time, so repeated notifications do no harm. With M as the largest amount,
    // M + M - M passes through 2M and still gives a valid M.
    for (int32_t numer : fFieldNos)
        suma += fList->GetCurr(numer)->Value().Raw();
    const std::optional<Currency> wynik = Currency::FromWide(suma);
    // The error goes back through NotifyDependents to the Ustaw of the amount that changed, which
    // restores it.
    if (!wynik)
        throw Exception(QStringLiteral("Suma w polu %1 przekracza zakres kwot.").arg(FieldNo()));
    SetValue(*wynik);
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
    // Searched from the end: with the numbers 5, 7, 5 a request for 5 gives the value at index 2.
    for (int i = Count() - 1; i >= 0; --i)
        if (Value(i)->FieldNo() == aFieldNo)
            return Value(i);
    return nullptr;
}

bool TPitList::GetPitValueNext(int32_t aFieldNo, TPitValue*& aPitValue) const
{
    // With the numbers 5, 7, 5 and a null start, successive calls for 5 give index 0, then index
    // 2, then false. On false aPitValue keeps its last value.
    for (int i = aPitValue ? IndexOf(aPitValue) + 1 : 0; i < Count(); ++i)
        if (Value(i)->FieldNo() == aFieldNo) {
            aPitValue = Value(i);
            return true;
        }
    return false;
}

// Creates the basic kind only: a total or a value with an event is added as a plain amount or
// check, without its dependencies or handler. What matches none of the casts is taken as multiline
// text.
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

// The cursor only moves forward, which pairs repeated numbers one to one. Copying 1, 2, 2 into 1,
// 2, 3 updates indexes 0 and 1 and appends the second 2 at index 3. Order matters: copying 2, 1
// into 1, 2 updates the 2 and appends another 1.
void TPitList::Copy(TPitList* aList)
{
    TPitValue* kursor = nullptr;
    for (int i = 0; i < aList->Count(); ++i) {
        TPitValue* source = aList->Value(i);
        if (!GetPitValueNext(source->FieldNo(), kursor))
            kursor = AddLike(source);
        // A pair of different kinds throws here, and the values copied before it keep their new
        // contents.
        kursor->Copy(source);
    }
}
