#pragma once

#include "declarations/forms/PitEditors.h"
#include "declarations/forms/PitField.h"
#include "declarations/forms/PitValues.h"

enum TAffixType : uint8_t { afxPost, afxPre, afxEmptyUnder };

// A field showing a text value of kind Value through an editor of kind Editor: the printed text under the number
// and caption, the editor in the same place.
template <class Value, class Editor> class TPitFieldTextValue : public TPitFieldData, public IPitTextField {
public:
    ~TPitFieldTextValue() override;

    const QString& Text() const { return fText; }
    void SetText(const QString& source) override;

    void AvailableWidth(TPrintLength aWidth) override;
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;

protected:
    TPitFieldTextValue(Value* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                       TPrintLength aHeight, int32_t aCaptionSize, std::unique_ptr<TPrintTextObject> aPrintText);

    std::unique_ptr<TPrintTextObject> fPrintText;
    std::unique_ptr<Editor> fEdit;
    Value* fTextValue;
    QString fText;
};

// A text under the field's number and caption; one line when the box is at most 8.5 mm high.
class TPitFieldText : public TPitFieldTextValue<TPitValueText, TPrintEdit> {
public:
    TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                  TPrintLength aHeight);
    TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                  TPrintLength aHeight, bool AllwaysAllText);
    TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                  TPrintLength aHeight, int32_t aSize);
    // The caption in aSize.
    static TPitFieldText* MCreate(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                                  TPrintLength aWidth, TPrintLength aHeight, int32_t aSize);

    TPrintTextObject* PrintText() const { return fPrintText.get(); }
    TPitValueText* TextValue() const { return fTextValue; }
    TPrintEdit* Edit() const { return fEdit.get(); }
    int32_t QEditFontSize() const { return fEdit->FontSize(); }
    void SetQEditFontSize(int32_t aSize);

    // Frame, number and caption, without the value.
    void Print2(TPrintLength X, TPrintLength Y) { TPitFieldData::Print(X, Y); }

protected:
    TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                  TPrintLength aHeight, int32_t aCaptionSize, int32_t aSize);
};

// A text that shrinks one point at a time, never below 5, until it fits one line.
class TPitFieldTextPES : public TPitFieldText {
public:
    using TPitFieldText::TPitFieldText;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// A text on a writing line: the line shows while the text is blank or the form is being edited.
class TPitFieldTextDoted : public TPitFieldText {
public:
    TPitFieldTextDoted(TPitValueText* aTextValue, const QString& aNr, TPrintLength aWidth, TPrintLength aHeight);
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// The fixed bold word of a field, before, after or above its value.
class TPitAffix {
public:
    TPitAffix(const QString& aAffixText, TPrintLength aAffixLength, TAffixType aAffixType);
    ~TPitAffix();

    TAffixType AffixType() const { return fAffixType; }
    const QString& AffixText() const { return fAffixText; }
    void SetAffixText(const QString& Value);
    TPrintLength AffixLength() const { return fAffixLength; }
    void SetAffixLength(TPrintLength Value);

protected:
    TAffixType fAffixType;
    std::unique_ptr<TPrintTextObject> fPrintAffix;
    QString fAffixText;
    TPrintLength fAffixLength;
};

// A field of kind Field with an affix; Value is the field's accessor of its printed value, which gets the width
// the affix leaves.
template <class Field, auto Value> class TPitFieldAffix : public Field, public TPitAffix {
public:
    template <class FieldValue>
    TPitFieldAffix(FieldValue* aValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                   TPrintLength aHeight, const QString& aAffixText, TPrintLength aAffixLength, TAffixType aAffixType)
        : Field(aValue, aNr, aCaption, aWidth, aHeight), TPitAffix(aAffixText, aAffixLength, aAffixType)
    {
    }

    void AvailableWidth(TPrintLength aWidth) override
    {
        Field::AvailableWidth(aWidth);
        this->MeasureValue(fPrintAffix.get(), fAffixLength);
        this->MeasureValue((this->*Value)(), this->fWidth - fAffixLength - Currency(3));
    }

    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override
    {
        Field::SetCanvas(aPrintCanvas, aBuforCanvas);
        fPrintAffix->SetCanvas(aPrintCanvas, aBuforCanvas);
    }

protected:
    // The affix at the left edge and the value after it, on the line at y.
    void DrukujZPrzedrostkiem(TPrintLength X, TPrintLength y)
    {
        if (!this->fTylkoDane)
            this->DrukujWartosc(fPrintAffix.get(), X + MmD(15), y);
        this->DrukujWartosc((this->*Value)(), X + fAffixLength + MmD(15), y);
    }
};

// A text with a fixed bold word before, after or above it.
class TPitFieldTextAffix : public TPitFieldAffix<TPitFieldText, &TPitFieldText::PrintText> {
public:
    TPitFieldTextAffix(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                       TPrintLength aHeight, const QString& aAffixText, TPrintLength aAffixLength,
                       TAffixType aAffixType);

    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// A text in size 8 at the top of the box, beside a caption of a fixed width.
class TPitFieldTextEdit : public TPitFieldTextValue<TPitValueText, TPrintEdit> {
public:
    TPitFieldTextEdit(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                      TPrintLength aWidthText, TPrintLength aHeight);

    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    TPrintLength fSzerokoscTekstu;
};

// A justified multi-line text.
class TPitFieldTextArea : public TPitFieldTextValue<TPitValueMultilineText, TPrintArea> {
public:
    TPitFieldTextArea(TPitValueMultilineText* aTextValue, const QString& aNr, const QString& aCaption,
                      TPrintLength aWidth, TPrintLength aHeight);
    TPitFieldTextArea(TPitValueMultilineText* aTextValue, const QString& aNr, const QString& aCaption,
                      TPrintLength aWidth, TPrintLength aHeight, int32_t aMaxLines);

    TPrintArea* Area() const { return fEdit.get(); }
};

// The chosen item of a list; nothing at all in data-only mode.
class TPitFieldComboText : public TPitFieldData, public IPitComboField {
public:
    TPitFieldComboText(TPitValueComboText* aCBValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                       TPrintLength aHeight);
    ~TPitFieldComboText() override;

    int32_t SelectedIndex() const { return fIndex; }
    void SetSelectedIndex(int32_t Value) override;
    TPrintTextObject* PrintText() const { return fPrintText.get(); }
    TPrintComboBox* Combo() const { return fCombo.get(); }
    void AvailableWidth(TPrintLength aWidth) override;
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;

private:
    std::unique_ptr<TPrintTextObject> fPrintText;
    std::unique_ptr<TPrintComboBox> fCombo;
    TPitValueComboText* fCBValue;
    int32_t fIndex;
};

// The value text objects of the form fields: "Arial", no hyphenation.
std::unique_ptr<TPrintTextObject> PitValueText(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign);
