#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "print/engine/PrintContracts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TPrintObject;
class TPitList;
class TPitValueCheck;
class TPitValueCurr;
class TPrintEdit;
class TPrintArea;
class TPrintQEdit;
class TEditCheckBoxList;
class TPrintEditDate;
class TPrintComboBox;
class QWidget;

// The field objects a value hands its changes to, one per kind of value.
class IPitTextField {
public:
    virtual ~IPitTextField() = default;
    virtual void SetText(const QString& aText) = 0;
};
class IPitCurrField {
public:
    virtual ~IPitCurrField() = default;
    virtual void SetCurr(Currency aValue) = 0;
};
class IPitDateField {
public:
    virtual ~IPitDateField() = default;
    virtual void SetDate(TDateTime aValue) = 0;
};
class IPitComboField {
public:
    virtual ~IPitComboField() = default;
    virtual void SetSelectedIndex(int32_t aIndex) = 0;
};
// A single-choice field takes the index; a multi-check field marks the squares of aCheck.
class IPitCheckField {
public:
    virtual ~IPitCheckField() = default;
    virtual void CheckChanged(TPitValueCheck* aCheck, int32_t aIndex) = 0;
};

// The error of a value of another kind than its field number needs.
Exception PitInnyRodzaj(int32_t aFieldNo);

using TNotifyEvent = std::function<void(TObject* aSender)>;
using TEditWzorProcedure = std::function<bool(TPitValueCurr* aPitValueCurr, int32_t& aId_Wzor)>;
using TRecalculateFormulaProcedure = std::function<void(TPitValueCurr* aPitValueCurr)>;
using TUstawOpisWzoruProcedure = std::function<void(TPitValueCurr* aPitValueCurr)>;
using TExecuteCustomAction = std::function<void(TPitValueCurr* aPitValueCurr)>;
using TGetCaptionCustomAction = std::function<QString(int32_t aNrPole)>;
using TOnChangeCheckProc = std::function<void(int32_t aIndex)>;
using TOnChangeCurrProc = std::function<void(Currency aValue)>;

// The value of one numbered field of a declaration form. Every setter compares first: an equal value changes
// nothing, which ends the round trip value, field object, editor. A real change is stored, handed to the
// field object, announced by the kind's event and passed on to the dependents.
class TPitValue : public TPitValueABS {
public:
    explicit TPitValue(int32_t aFieldNo);

    int32_t FieldNo() const { return fFieldNo; }
    int32_t FieldNoBase = 0;
    // The field object that prints the value; not owned.
    TPrintObject* PrintObject = nullptr;
    TNotifyEvent AfterWymuszenie;

    bool Wymuszenie() const { return fWymuszenie; }
    virtual void SetWymuszenie(bool aValue);
    // Takes the value of another value of the same kind; another kind is refused naming the field.
    virtual void Copy(TPitValue* aPitValue) = 0;
    virtual void ZmianaWartosci() {}

    // Recolours the editor, when there is one.
    void ChangeState() override;
    void SetIsReadOnly(bool aValue) override;
    bool IsForceValue() override { return fWymuszenie; }

    void ExecuteChange() { ZmianaWartosci(); }
    // No kind of value brings a panel of its own to the preview.
    QWidget* GetEditPanel() const { return nullptr; }
    // Registers this value as a dependent of aValue; registered twice, it is told twice.
    void AddDependent(TPitValue* aValue);
    void NotifyDependents();
    // aValue follows aSource: it is among its dependents, directly or through other values.
    static bool ZalezyOd(TPitValue* aValue, TPitValue* aSource);

protected:
    template <class T> T* SameKind(TPitValue* aPitValue) const;

    // The editor of the value, not owned; it is told the value.
    void UstawEdytor(IPrintEdit* aEdit);

    bool fWymuszenie = false;
    IPrintEdit* fEdit = nullptr;

private:
    int32_t fFieldNo;
    QList<TPitValue*> fDependents;
};

// What the kinds of value share: the value of type T, its editor and the copy from another value of the same kind.
// Self is the kind, Field the interface of the field objects that show it.
template <class Self, class T, class Editor, class Field> class TPitValueOf : public TPitValue {
public:
    Editor* PrintEdit() const { return fPrintEdit; }
    void SetPrintEdit(Editor* aEdit);
    // Takes the value the editor holds, when there is one.
    void ValueChangedOnEdit() override;
    void Copy(TPitValue* aPitValue) override;

protected:
    TPitValueOf(int32_t aFieldNo, T aValue);
    // A changed value is stored, shown on the field object and followed by Zmieniona; an equal one changes nothing.
    // A dependent that refuses it leaves the earlier value, shown and followed again, and its error goes on.
    void Ustaw(const T& aValue);
    // What follows a real change: the dependents are told.
    virtual void Zmieniona() { NotifyDependents(); }

    T fValue;
    Editor* fPrintEdit = nullptr;

private:
    void Przyjmij(const T& aValue);
};

class TPitValueCurr : public TPitValueOf<TPitValueCurr, Currency, TPrintQEdit, IPitCurrField> {
public:
    TPitValueCurr(int32_t aFieldNo, Currency aValue);

    Currency Value() const { return fValue; }
    void SetValue(Currency aValue) { Ustaw(aValue); }
    Currency ValueWyliczoneRecznie() const { return fValueWyliczoneRecznie; }
    void SetValueWyliczoneRecznie(Currency aValue);
    bool WyliczaneZInnych() const { return fWyliczaneZInnych; }
    bool MoznaWymusic() const { return (fAvaibleFormula && Id_Wzor > 0) || fValueSolved; }

    // The formula descriptions live in the editor; without one they are empty and not kept.
    QString OpisWzoru() const;
    void SetOpisWzoru(const QString& aText);
    QString OpisWyliczenia() const;
    void SetOpisWyliczenia(const QString& aText);
    QString OpisWzoruRozbityNaz() const;
    void SetOpisWzoruRozbityNaz(const QString& aText);
    QString OpisWzoruRozbityKw() const;
    void SetOpisWzoruRozbityKw(const QString& aText);

    void SetWymuszenie(bool aValue) override;
    bool IsFormula() override { return Id_Wzor != 0 || fValueSolved; }
    void OnEditWzor() override;
    void RecalculateFormula();
    void OdswiezOpisWzoru();

    int32_t Id_Wzor = 0;
    TEditWzorProcedure EditWzorProcedure;
    TRecalculateFormulaProcedure OnRecalculateFormula;
    TUstawOpisWzoruProcedure OnUstawOpisWzoru;
    QString Caption;
    TExecuteCustomAction OnExecuteCustomAction;
    TGetCaptionCustomAction OnGetCaptionCustomAction;
    bool IfReadOnlyCustomActionEnabled = false;
    Currency BeforeWymusValue;
    int32_t CzyZl = 0;
    int32_t CzyZaokraglac = 0;
    TNotifyEvent OnChangeValue;
    TNotifyEvent AfterRecalculateFormula;

protected:
    // The event, the dependents, and the value kept for the end of a forced value.
    void Zmieniona() override;

    bool fWyliczaneZInnych = false;

private:
    Currency fValueWyliczoneRecznie;
};

class TPitValueDate : public TPitValueOf<TPitValueDate, TDateTime, TPrintEditDate, IPitDateField> {
public:
    // A date outside 0001-01-01 to 9999-12-31 is refused naming the field.
    TPitValueDate(int32_t aFieldNo, TDateTime aDate);
    TDateTime Date() const { return fValue; }
    void SetDate(TDateTime aDate);

private:
    void SprawdzDate(TDateTime aDate) const;
};

class TPitValueText : public TPitValueOf<TPitValueText, QString, TPrintEdit, IPitTextField> {
public:
    TPitValueText(int32_t aFieldNo, const QString& aText);
    const QString& Text() const { return fValue; }
    void SetText(const QString& aText) { Ustaw(aText); }
    bool IsMemo = false;
};

class TPitValueMultilineText : public TPitValueOf<TPitValueMultilineText, QString, TPrintArea, IPitTextField> {
public:
    TPitValueMultilineText(int32_t aFieldNo, const QString& aText);
    const QString& Text() const { return fValue; }
    void SetText(const QString& aText) { Ustaw(aText); }
    TPrintArea* PrintArea() const { return PrintEdit(); }
    void SetPrintArea(TPrintArea* aEdit) { SetPrintEdit(aEdit); }
};

class TPitValueComboText : public TPitValueOf<TPitValueComboText, int32_t, TPrintComboBox, IPitComboField> {
public:
    TPitValueComboText(int32_t aFieldNo, QStringList aItems);
    int32_t ItemIndex() const { return fValue; }
    void SetItemIndex(int32_t aIndex) { Ustaw(aIndex); }
    const QStringList& Items() const { return fItems; }
    // The item at ItemIndex; empty outside the list.
    QString getSelectedItem() const;
    TPrintComboBox* PrintCombo() const { return PrintEdit(); }
    void SetPrintCombo(TPrintComboBox* aEdit) { SetPrintEdit(aEdit); }

private:
    QStringList fItems;
};

// The choice of a check field: the 1-based square, 0 for none; a square of a multi-check field is 1 or 0.
class TPitValueCheck : public TPitValueOf<TPitValueCheck, int32_t, TEditCheckBoxList, IPitCheckField> {
public:
    TPitValueCheck(int32_t aFieldNo, int32_t aIndex);
    int32_t Index() const { return fValue; }
    void SetIndex(int32_t aIndex) { Ustaw(aIndex); }
    TNotifyEvent OnChanveValue;

protected:
    // The event, then the dependents.
    void Zmieniona() override;
};

extern template class TPitValueOf<TPitValueCurr, Currency, TPrintQEdit, IPitCurrField>;
extern template class TPitValueOf<TPitValueDate, TDateTime, TPrintEditDate, IPitDateField>;
extern template class TPitValueOf<TPitValueText, QString, TPrintEdit, IPitTextField>;
extern template class TPitValueOf<TPitValueMultilineText, QString, TPrintArea, IPitTextField>;
extern template class TPitValueOf<TPitValueComboText, int32_t, TPrintComboBox, IPitComboField>;
extern template class TPitValueOf<TPitValueCheck, int32_t, TEditCheckBoxList, IPitCheckField>;

class TPCheckWithEvent : public TPitValueCheck {
public:
    using TPitValueCheck::TPitValueCheck;
    // The first handler makes the value its own dependent, so its own changes reach ZmianaWartosci.
    void SetOnChange(TOnChangeCheckProc aHandler);
    void ZmianaWartosci() override;

private:
    TOnChangeCheckProc fOnChange;
};

class TPCurrWithEvent : public TPitValueCurr {
public:
    using TPitValueCurr::TPitValueCurr;
    void SetOnChange(TOnChangeCurrProc aHandler);
    void ZmianaWartosci() override;

private:
    TOnChangeCurrProc fOnChange;
};

// An amount computed from other values of its list; it cannot be typed in.
class TPVCurrChange : public TPitValueCurr {
public:
    TPVCurrChange(int32_t aFieldNo, TPitList* aList);
    // The number must name a value already in the list. A value that depends on this one, directly or
    // through others, is refused naming both fields.
    virtual void DependOn(int32_t aFieldNo);
    void DependOn(TPitValue* aFieldValue);

protected:
    TPitList* fList;
};

// The sum of the amounts of the field numbers it depends on, kept up to date.
class TPVCurrTotal : public TPVCurrChange {
public:
    using TPVCurrChange::DependOn;
    using TPVCurrChange::TPVCurrChange;
    void DependOn(int32_t aFieldNo) override;
    void ZmianaWartosci() override;

private:
    QList<int32_t> fFieldNos;
};

// The values of one form, in the order of addition, owned; field numbers may repeat.
class TPitList : public Global::TlistObject {
public:
    TPitValueCheck* AddCheck(int32_t aFieldNo);
    TPitValueComboText* AddCombo(int32_t aFieldNo, QStringList aValues);
    TPitValueCurr* AddCurr(int32_t aFieldNo);
    TPitValueDate* AddDate(int32_t aFieldNo);
    TPitValueMultilineText* AddMultilineText(int32_t aFieldNo);
    TPitValueText* AddText(int32_t aFieldNo);

    TPitValue* Value(int aIndex) const { return static_cast<TPitValue*>(Items(aIndex)); }
    // The last value with the number; nil when none.
    TPitValue* GetPitValue(int32_t aFieldNo) const;
    // A value of another kind than asked for is an error naming the field.
    TPitValueCheck* GetCheck(int32_t aFieldNo) const { return Typed<TPitValueCheck>(aFieldNo); }
    TPitValueComboText* GetCombo(int32_t aFieldNo) const { return Typed<TPitValueComboText>(aFieldNo); }
    TPitValueCurr* GetCurr(int32_t aFieldNo) const { return Typed<TPitValueCurr>(aFieldNo); }
    TPitValueDate* GetDate(int32_t aFieldNo) const { return Typed<TPitValueDate>(aFieldNo); }
    TPitValueMultilineText* GetMultilineText(int32_t aFieldNo) const { return Typed<TPitValueMultilineText>(aFieldNo); }
    TPitValueText* GetPVText(int32_t aFieldNo) const { return Typed<TPitValueText>(aFieldNo); }
    TPitValueText* GetText(int32_t aFieldNo) const { return Typed<TPitValueText>(aFieldNo); }
    // The next value with the number after aPitValue (from the start when it is nil or not in the list).
    bool GetPitValueNext(int32_t aFieldNo, TPitValue*& aPitValue) const;
    // Updates the values with the same numbers in the same order in place and appends the missing ones.
    void Copy(TPitList* aList);

private:
    template <class T> T* Typed(int32_t aFieldNo) const;
    TPitValue* AddLike(TPitValue* aSource);
};

template <class T> T* TPitList::Typed(int32_t aFieldNo) const
{
    TPitValue* value = GetPitValue(aFieldNo);
    if (!value)
        return nullptr;
    auto* typed = dynamic_cast<T*>(value);
    if (!typed)
        throw PitInnyRodzaj(aFieldNo);
    return typed;
}
