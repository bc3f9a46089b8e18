/*
 * Ties one value object to two views of it, an editor placed on the form and a print object drawn
 * on the page. A field owns both views through unique_ptr and holds the value object by plain
 * pointer, so deleting the field does not delete the value object. SetDate and SetCurr carry a new
 * value to the field's copy and to both views. The dotted date and the affixed amount reuse this
 * state and override how the views are placed and drawn.
 */
#pragma once

#include "declarations/forms/PitTextFields.h"
#include "print/engine/objects/PrintValueObjects.h"

// A date on the bottom band of the box.
class TPitFieldDate : public TPitFieldData, public IPitDateField {
public:
    TPitFieldDate(TPitValueDate* aDateValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                  TPrintLength aHeight, TDateFormat aDateFormat);
    ~TPitFieldDate() override;

    TDateTime Date() const { return fDate; }
    void SetDate(TDateTime Value) override;
    TPrintDateObject* PrintDate() const { return fPrintDate.get(); }
    TPrintEditDate* EditDate() const { return fEditDate.get(); }
    int32_t QEditFontSize() const { return fEditDate->FontSize(); }
    // Sets the font name along with the size, so a different font given to the editor earlier is
    // replaced by Arial.
    void SetQEditFontSize(int32_t aSize) { fEditDate->SetFont(QStringLiteral("Arial"), aSize); }
    int32_t QPrintFontSize() const { return fPrintDate->GetSize(); }
    // Changes the printed size only; the editor's size is set separately.
    void SetQPrintFontSize(int32_t value) { fPrintDate->SetSize(value); }

    void AvailableWidth(TPrintLength aWidth) override;
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;

protected:
    std::unique_ptr<TPrintDateObject> fPrintDate;
    std::unique_ptr<TPrintEditDate> fEditDate;
    TPitValueDate* fDateValue;
    // Taken from the value object in the constructor and replaced by SetDate; it does not follow
    // fDateValue by itself.
    TDateTime fDate;
};

// A date on a writing line at the top of a box without a caption.
class TPitFieldDateDoted : public TPitFieldDate {
public:
    TPitFieldDateDoted(TPitValueDate* aDateValue, const QString& aNr, TPrintLength aWidth, TPrintLength aHeight,
                       TDateFormat aDateFormat);
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// A right-aligned amount on the bottom band of the box; a zero prints blank under "Nie drukuj zer".
class TPitFieldCurr : public TPitFieldData, public IPitCurrField {
public:
    TPitFieldCurr(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                  TPrintLength aHeight);
    // Whole numbers.
    static TPitFieldCurr* CreateInt(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                                    TPrintLength aWidth, TPrintLength aHeight);
    ~TPitFieldCurr() override;

    Currency Curr() const { return fCurr; }
    void SetCurr(Currency Value) override;
    // The precision last asked for, not the one the editor uses: after SetPrecision(6) this gives
    // 6 while the editor works with 4.
    uint8_t Precision() const { return fPrecision; }
    void SetPrecision(uint8_t Value);
    TPrintCurrObject* PrintValue() const { return fPrintValue.get(); }
    TPitValueCurr* CurrValue() const { return fCurrValue; }
    TPrintQEdit* QEdit() const { return fQEdit.get(); }
    int32_t QEditFontSize() const { return fQEdit->FontSize(); }
    void SetQEditFontSize(int32_t aSize) { fQEdit->SetFont(QStringLiteral("Arial"), aSize); }
    // The limits are kept in the editor alone; SetCurr stores and prints an amount without
    // comparing it with them.
    int32_t Min() const { return fQEdit->QEdit()->Min(); }
    void SetMin(int32_t Value);
    int32_t Max() const { return fQEdit->QEdit()->Max(); }
    void SetMax(int32_t Value);

    void AvailableWidth(TPrintLength aWidth) override;
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    // Frame, number and caption only.
    void Print2(TPrintLength X, TPrintLength Y) { TPitFieldData::Print(X, Y); }

protected:
    std::unique_ptr<TPrintCurrObject> fPrintValue;
    std::unique_ptr<TPrintQEdit> fQEdit;
    // Kept so that SetPrecision can remove the cursor handler; it is connected only while the
    // precision is 0.
    QMetaObject::Connection fKursorNaKoniec;
    // The constructor passes this starting number to SetPrecision, so a change here reaches both
    // views.
    uint8_t fPrecision = 2;
    TPitValueCurr* fCurrValue;
    // Holds the amount as given; SetPrecision does not round it.
    Currency fCurr;
};

// An amount with a fixed bold word before or after it.
class TPitFieldCurrAffix : public TPitFieldAffix<TPitFieldCurr, &TPitFieldCurr::PrintValue> {
public:
    TPitFieldCurrAffix(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                       TPrintLength aHeight, const QString& aAffixText, TPrintLength aAffixLength,
                       TAffixType aAffixType);
    // Hides the inherited CreateInt, so a call through this class has to supply the affix
    // arguments.
    static TPitFieldCurrAffix* CreateInt(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                                         TPrintLength aWidth, TPrintLength aHeight, const QString& aAffixText,
                                         TPrintLength aAffixLength, TAffixType aAffixType);

    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
};
