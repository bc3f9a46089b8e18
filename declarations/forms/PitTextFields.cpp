/*
 * Fields that show a text or a chosen list item twice: as a print text object drawn on the
 * canvases and as an editor laid over the box. A field takes its starting content from a value
 * object and registers itself and its editor there, so that later changes can reach it through
 * SetText or SetSelectedIndex, which keep the printed text and the editor in step. The canvases
 * and the available width have to be set before Print, because the text is measured and broken
 * with them. The derived fields mainly change fonts, offsets and what is drawn around the value.
 */
#include "declarations/forms/PitTextFields.h"

namespace {

// A box at most this high prints its value on one line.
bool JednaLinia(TPrintLength aHeight) { return aHeight <= MmD(85); }

} // namespace

std::unique_ptr<TPrintTextObject> PitValueText(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign)
{
    auto text = std::make_unique<TPrintTextObject>(aText, aSize, aBold, aAlign, QStringLiteral("Arial"));
    text->SetNieDzielNaSylaby(true);
    return text;
}

// The derived class supplies the print object, and with it the font size and alignment. The value
// object must not be null, as it is read at once; the field keeps a plain pointer to it and does
// not own it.
template <class Value, class Editor>
TPitFieldTextValue<Value, Editor>::TPitFieldTextValue(Value* aTextValue, const QString& aNr, const QString& aCaption,
                                                      TPrintLength aWidth, TPrintLength aHeight, int32_t aCaptionSize,
                                                      std::unique_ptr<TPrintTextObject> aPrintText)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, aCaptionSize), fPrintText(std::move(aPrintText)),
      fEdit(std::make_unique<Editor>()), fTextValue(aTextValue), fText(aTextValue->Text())
{
    fEdit->SetTextValue(fText);
    aTextValue->PrintObject = this;
}

template <class Value, class Editor> TPitFieldTextValue<Value, Editor>::~TPitFieldTextValue() = default;

// The text is held in three places, and all of them must change together or the print and the
// editor would differ. The value object is not written back.
template <class Value, class Editor> void TPitFieldTextValue<Value, Editor>::SetText(const QString& source)
{
    fText = source;
    fPrintText->SetText(source);
    fEdit->SetTextValue(source);
}

template <class Value, class Editor> void TPitFieldTextValue<Value, Editor>::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
    // The editor starts 0.5 mm below hA and ends 0.5 mm above the bottom of the box. With hA of 3
    // mm in an 8.5 mm box it covers 3.5 to 8 mm.
    PolozEdytor(fEdit.get(), X + Currency(1), Y + hA + MmD(5), fWidth - Currency(2), fHeight - Currency(1) - hA);
}

template <class Value, class Editor> void TPitFieldTextValue<Value, Editor>::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    // The 3 mm are the 1.5 mm left margin used in Print and an equal one on the right.
    MeasureValue(fPrintText.get(), fWidth - Currency(3));
}

template <class Value, class Editor> void TPitFieldTextValue<Value, Editor>::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y + MmD(35));
}

template <class Value, class Editor>
void TPitFieldTextValue<Value, Editor>::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    // The print object is a separate object held by this class, so it has to be given the canvases
    // here as well.
    fPrintText->SetCanvas(aPrintCanvas, aBuforCanvas);
}

// The member definitions stand in this file, so other files can link only against the pairs
// instantiated here. A new pair of value and editor needs its own line.
template class TPitFieldTextValue<TPitValueText, TPrintEdit>;
template class TPitFieldTextValue<TPitValueMultilineText, TPrintArea>;

TPitFieldText::TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight, int32_t aCaptionSize, int32_t aSize)
    : TPitFieldTextValue(aTextValue, aNr, aCaption, aWidth, aHeight, aCaptionSize,
                         PitValueText(aTextValue->Text(), aSize, false, paCenter))
{
    // The limit is inclusive: 8.5 mm gives one line, 8.6 mm allows several. It is decided once,
    // from the height at construction.
    fPrintText->SetOnlyOneLine(JednaLinia(aHeight));
    SetQEditFontSize(aSize);
    // The value gets a plain pointer, while the field goes on owning the editor, so the pointer is
    // good only as long as the field lives.
    aTextValue->SetPrintEdit(fEdit.get());
}

void TPitFieldText::SetQEditFontSize(int32_t aSize) { fEdit->SetFont(QStringLiteral("Arial"), aSize); }

TPitFieldText::TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight, RozmiarOpisu, 10)
{
}

// This overload differs from the next one only in the type of its last argument: true sets
// AllwaysAllText, while an int such as 8 sets the font size of the value.
TPitFieldText::TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight, bool AllwaysAllText)
    : TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight)
{
    fPrintText->SetAllwaysAllText(AllwaysAllText);
}

TPitFieldText::TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight, int32_t aSize)
    : TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight, RozmiarOpisu, aSize)
{
}

TPitFieldText* TPitFieldText::MCreate(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                                      TPrintLength aWidth, TPrintLength aHeight, int32_t aSize)
{
    // Here aSize goes to the caption and the value stays at 10, the reverse of the public
    // constructor with the same argument list.
    return new TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight, aSize, 10);
}

void TPitFieldTextPES::Print(TPrintLength X, TPrintLength Y)
{
    fPrintText->BreakTextToLine();
    // Broken text that differs from the full text means it did not fit unchanged. From size 10 the
    // loop takes at most five steps, ending at 5 even if the text still does not fit. The reduced
    // size is kept, so a later Print starts from it.
    while (fPrintText->TextObject()->BreakedText() != fPrintText->GetText() && fPrintText->GetSize() > 5) {
        fPrintText->SetSize(fPrintText->GetSize() - 1);
        SetQEditFontSize(QEditFontSize() - 1);
        // The buffer canvas must have the smaller font before the text is broken again, or the new
        // line would be worked out for the old size.
        fBuforCanvas->ZmienFont(fPrintText->GetFontName(), fPrintText->GetSize(), fPrintText->GetFontStyle());
        fPrintText->BreakTextToLine();
    }
    TPitFieldText::Print(X, Y);
}

TPitFieldTextDoted::TPitFieldTextDoted(TPitValueText* aTextValue, const QString& aNr, TPrintLength aWidth,
                                       TPrintLength aHeight)
    : TPitFieldText(aTextValue, aNr, QString(), aWidth, aHeight)
{
}

void TPitFieldTextDoted::PrintEdit(TPrintLength X, TPrintLength Y)
{
    // The call goes past the direct base class, whose editor position below the caption is not
    // wanted: this field has no caption and its editor starts 0.5 mm from the top.
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    PolozEdytor(fEdit.get(), X + Currency(1), Y + MmD(5), fWidth - Currency(2), fHeight - Currency(1));
}

void TPitFieldTextDoted::Print(TPrintLength X, TPrintLength Y)
{
    Print2(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y);
    // A text of spaces alone counts as blank and still gets the line. In data-only mode the line
    // is never drawn.
    if (!fTylkoDane && (EditState() || fPrintText->GetText().trimmed().isEmpty()))
        fPrintCanvas->Line(X, Y + fHeight, X + fWidth, Y + fHeight);
}

TPitAffix::TPitAffix(const QString& aAffixText, TPrintLength aAffixLength, TAffixType aAffixType)
    : fAffixType(aAffixType), fPrintAffix(PitValueText(aAffixText, 10, true, paCenter)), fAffixText(aAffixText),
      fAffixLength(aAffixLength)
{
    fPrintAffix->SetOnlyOneLine(true);
}

TPitAffix::~TPitAffix() = default;

void TPitAffix::SetAffixText(const QString& Value)
{
    fAffixText = Value;
    fPrintAffix->SetText(Value);
}

// Only the affix gets its new width here. The width left for the value is worked out in the
// field's AvailableWidth, which has to run again after this call.
void TPitAffix::SetAffixLength(TPrintLength Value)
{
    fAffixLength = Value;
    fPrintAffix->SetAvailableWidth(Value);
}

TPitFieldTextAffix::TPitFieldTextAffix(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                                       TPrintLength aWidth, TPrintLength aHeight, const QString& aAffixText,
                                       TPrintLength aAffixLength, TAffixType aAffixType)
    : TPitFieldAffix(aTextValue, aNr, aCaption, aWidth, aHeight, aAffixText, aAffixLength, aAffixType)
{
}

void TPitFieldTextAffix::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldText::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
    // With a 60 mm field and a 10 mm affix the editor is 48 mm wide: afxPre puts it at 11 to 59
    // mm, afxPost at 1 to 49 mm.
    const TPrintLength szerokosc = fWidth - Currency(2) - fAffixLength;
    switch (fAffixType) {
    case afxPre:
        PolozEdytor(fEdit.get(), X + Currency(1) + fAffixLength, Y + hA + MmD(5), szerokosc,
                    fHeight - Currency(1) - hA);
        break;
    case afxPost:
        PolozEdytor(fEdit.get(), X + Currency(1), Y + hA + MmD(5), szerokosc, fHeight - Currency(1) - hA);
        break;
    case afxEmptyUnder:
        // For this type the affix length also serves as a vertical offset, raising the editor as
        // Print raises the value.
        PolozEdytor(fEdit.get(), X + Currency(1), Y + hA + MmD(5) - fAffixLength, szerokosc, fHeight - hA);
        break;
    }
}

void TPitFieldTextAffix::Print(TPrintLength X, TPrintLength Y)
{
    // Print2 is used because the full Print of the base would also write the value at its place
    // without an affix.
    Print2(X, Y);
    const TPrintLength y = Y + MmD(35);
    switch (fAffixType) {
    case afxPre:
        DrukujZPrzedrostkiem(X, y);
        break;
    case afxEmptyUnder:
        // Data-only mode drops the affix but leaves the value where it would stand beside it, so
        // it still meets a preprinted form. The value goes above the affix, since y grows
        // downwards.
        if (!fTylkoDane)
            DrukujWartosc(fPrintAffix.get(), X + MmD(15), y);
        DrukujWartosc(fPrintText.get(), X + MmD(15), y - fAffixLength);
        break;
    case afxPost:
        if (!fTylkoDane)
            fPrintAffix->Print(X + fWidth - fAffixLength + MmD(15), y + PrzesuniecieStronyY());
        DrukujWartosc(fPrintText.get(), X + MmD(15), y);
        break;
    }
}

TPitFieldTextEdit::TPitFieldTextEdit(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                                     TPrintLength aWidth, TPrintLength aWidthText, TPrintLength aHeight)
    : TPitFieldTextValue(aTextValue, aNr, aCaption, aWidth, aHeight, RozmiarOpisu,
                         PitValueText(aTextValue->Text(), 8, false, paCenter)),
      fSzerokoscTekstu(aWidthText)
{
    fPrintText->SetOnlyOneLine(JednaLinia(aHeight));
    fEdit->SetFont(QStringLiteral("Arial"), 8);
    aTextValue->SetPrintEdit(fEdit.get());
}

void TPitFieldTextEdit::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // The caption's width is taken off the left: a 100 mm field with fSzerokoscTekstu of 30 mm
    // gives an editor from 31 to 99 mm.
    PolozEdytor(fEdit.get(), X + Currency(1) + fSzerokoscTekstu, Y + MmD(5), fWidth - fSzerokoscTekstu - Currency(2),
                fHeight - Currency(1));
}

void TPitFieldTextEdit::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y);
}

TPitFieldTextArea::TPitFieldTextArea(TPitValueMultilineText* aTextValue, const QString& aNr, const QString& aCaption,
                                     TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldTextValue(aTextValue, aNr, aCaption, aWidth, aHeight, RozmiarOpisu,
                         PitValueText(aTextValue->Text(), 10, false, paJustify))
{
    aTextValue->SetPrintArea(fEdit.get());
}

TPitFieldTextArea::TPitFieldTextArea(TPitValueMultilineText* aTextValue, const QString& aNr, const QString& aCaption,
                                     TPrintLength aWidth, TPrintLength aHeight, int32_t aMaxLines)
    : TPitFieldTextArea(aTextValue, aNr, aCaption, aWidth, aHeight)
{
    // The limit applies to the editor alone; the printed text is not cut to aMaxLines.
    fEdit->Edit()->SetMaxLines(aMaxLines);
}

TPitFieldComboText::TPitFieldComboText(TPitValueComboText* aCBValue, const QString& aNr, const QString& aCaption,
                                       TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu),
      fPrintText(PitValueText(aCBValue->getSelectedItem(), 10, false, paLeft)),
      fCombo(std::make_unique<TPrintComboBox>()), fCBValue(aCBValue), fIndex(aCBValue->ItemIndex())
{
    // The combo gets the address of the value's own list, and gets it before the index, which
    // refers to an entry of that list.
    fCombo->SetItems(&aCBValue->Items());
    fCombo->SetSelectedIndex(fIndex);
    aCBValue->SetPrintCombo(fCombo.get());
    aCBValue->PrintObject = this;
}

void TPitFieldComboText::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
    PolozEdytor(fCombo.get(), X + Currency(1), Y + hA + MmD(5), fWidth - Currency(2), fHeight - Currency(1) - hA);
}

TPitFieldComboText::~TPitFieldComboText() = default;

void TPitFieldComboText::SetSelectedIndex(int32_t Value)
{
    fIndex = Value;
    fCombo->SetSelectedIndex(Value);
    // The text is read from the value object and not looked up by Value, so the value object must
    // already hold the new selection when this is called.
    fPrintText->SetText(fCBValue->getSelectedItem());
}

void TPitFieldComboText::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    MeasureValue(fPrintText.get(), fWidth - Currency(3));
}

void TPitFieldComboText::Print(TPrintLength X, TPrintLength Y)
{
    // The return comes before the base call, so the frame, number and caption are skipped along
    // with the item.
    if (fTylkoDane)
        return;
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y + MmD(35));
}

void TPitFieldComboText::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintText->SetCanvas(aPrintCanvas, aBuforCanvas);
}
