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

TPitFieldText::TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight, int32_t aCaptionSize, int32_t aSize)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, aCaptionSize),
      fPrintText(PitValueText(aTextValue->Text(), aSize, false, paCenter)), fTextValue(aTextValue),
      fText(aTextValue->Text())
{
    fPrintText->SetOnlyOneLine(JednaLinia(aHeight));
    fEdit = std::make_unique<TPrintEdit>();
    SetQEditFontSize(aSize);
    fEdit->SetTextValue(fText);
    aTextValue->SetPrintEdit(fEdit.get());
    aTextValue->PrintObject = this;
}

void TPitFieldText::SetQEditFontSize(int32_t aSize) { fEdit->SetFont(QStringLiteral("Arial"), aSize); }

TPitFieldText::TPitFieldText(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight, RozmiarOpisu, 10)
{
}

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
    return new TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight, aSize, 10);
}

TPitFieldText::~TPitFieldText() = default;

void TPitFieldText::SetText(const QString& source)
{
    fText = source;
    fPrintText->SetText(source);
    fEdit->SetTextValue(source);
}

void TPitFieldText::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
    PolozEdytor(fEdit.get(), X + Currency(1), Y + hA + MmD(5), fWidth - Currency(2), fHeight - Currency(1) - hA);
}

void TPitFieldText::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    MeasureValue(fPrintText.get(), fWidth - Currency(3));
}

void TPitFieldText::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y + MmD(35));
}

void TPitFieldText::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintText->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPitFieldTextPES::Print(TPrintLength X, TPrintLength Y)
{
    fPrintText->BreakTextToLine();
    while (fPrintText->TextObject()->BreakedText() != fPrintText->GetText() && fPrintText->GetSize() > 5) {
        fPrintText->SetSize(fPrintText->GetSize() - 1);
        SetQEditFontSize(QEditFontSize() - 1);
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
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    PolozEdytor(fEdit.get(), X + Currency(1), Y + MmD(5), fWidth - Currency(2), fHeight - Currency(1));
}

void TPitFieldTextDoted::Print(TPrintLength X, TPrintLength Y)
{
    Print2(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y);
    if (!fTylkoDane && (EditState() || fPrintText->GetText().trimmed().isEmpty()))
        fPrintCanvas->Line(X, Y + fHeight, X + fWidth, Y + fHeight);
}

TPitFieldTextAffix::TPitFieldTextAffix(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                                       TPrintLength aWidth, TPrintLength aHeight, const QString& aAffixText,
                                       TPrintLength aAffixLength, TAffixType aAffixType)
    : TPitFieldText(aTextValue, aNr, aCaption, aWidth, aHeight), fAffixType(aAffixType),
      fPrintAffix(PitValueText(aAffixText, 10, true, paCenter)), fAffixText(aAffixText), fAffixLength(aAffixLength)
{
    fPrintAffix->SetOnlyOneLine(true);
}

TPitFieldTextAffix::~TPitFieldTextAffix() = default;

void TPitFieldTextAffix::SetAffixText(const QString& Value)
{
    fAffixText = Value;
    fPrintAffix->SetText(Value);
}

void TPitFieldTextAffix::SetAffixLength(TPrintLength Value)
{
    fAffixLength = Value;
    fPrintAffix->SetAvailableWidth(Value);
}

void TPitFieldTextAffix::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldText::AvailableWidth(aWidth);
    MeasureValue(fPrintText.get(), fWidth - fAffixLength - Currency(3));
    MeasureValue(fPrintAffix.get(), fAffixLength);
}

void TPitFieldTextAffix::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldText::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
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
        PolozEdytor(fEdit.get(), X + Currency(1), Y + hA + MmD(5) - fAffixLength, szerokosc, fHeight - hA);
        break;
    }
}

void TPitFieldTextAffix::Print(TPrintLength X, TPrintLength Y)
{
    Print2(X, Y);
    const TPrintLength y = Y + MmD(35);
    switch (fAffixType) {
    case afxPre:
        if (!fTylkoDane)
            DrukujWartosc(fPrintAffix.get(), X + MmD(15), y);
        DrukujWartosc(fPrintText.get(), X + fAffixLength + MmD(15), y);
        break;
    case afxEmptyUnder:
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

void TPitFieldTextAffix::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldText::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintAffix->SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPitFieldTextEdit::TPitFieldTextEdit(TPitValueText* aTextValue, const QString& aNr, const QString& aCaption,
                                     TPrintLength aWidth, TPrintLength aWidthText, TPrintLength aHeight)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu),
      fPrintText(PitValueText(aTextValue->Text(), 8, false, paCenter)), fTextValue(aTextValue),
      fText(aTextValue->Text()), fSzerokoscTekstu(aWidthText)
{
    fPrintText->SetOnlyOneLine(JednaLinia(aHeight));
    fEdit = std::make_unique<TPrintEdit>();
    fEdit->SetFont(QStringLiteral("Arial"), 8);
    fEdit->SetTextValue(fText);
    aTextValue->SetPrintEdit(fEdit.get());
    aTextValue->PrintObject = this;
}

void TPitFieldTextEdit::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    PolozEdytor(fEdit.get(), X + Currency(1) + fSzerokoscTekstu, Y + MmD(5), fWidth - fSzerokoscTekstu - Currency(2),
                fHeight - Currency(1));
}

TPitFieldTextEdit::~TPitFieldTextEdit() = default;

void TPitFieldTextEdit::SetText(const QString& source)
{
    fText = source;
    fPrintText->SetText(source);
    fEdit->SetTextValue(source);
}

void TPitFieldTextEdit::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    MeasureValue(fPrintText.get(), fWidth - Currency(3));
}

void TPitFieldTextEdit::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y);
}

void TPitFieldTextEdit::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintText->SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPitFieldTextArea::TPitFieldTextArea(TPitValueMultilineText* aTextValue, const QString& aNr, const QString& aCaption,
                                     TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu),
      fPrintText(PitValueText(aTextValue->Text(), 10, false, paJustify)), fArea(std::make_unique<TPrintArea>()),
      fTextValue(aTextValue), fText(aTextValue->Text())
{
    fArea->SetTextValue(fText);
    aTextValue->SetPrintArea(fArea.get());
    aTextValue->PrintObject = this;
}

TPitFieldTextArea::TPitFieldTextArea(TPitValueMultilineText* aTextValue, const QString& aNr, const QString& aCaption,
                                     TPrintLength aWidth, TPrintLength aHeight, int32_t aMaxLines)
    : TPitFieldTextArea(aTextValue, aNr, aCaption, aWidth, aHeight)
{
    fArea->Edit()->SetMaxLines(aMaxLines);
}

TPitFieldTextArea::~TPitFieldTextArea() = default;

void TPitFieldTextArea::SetText(const QString& source)
{
    fText = source;
    fPrintText->SetText(source);
    fArea->SetTextValue(source);
}

void TPitFieldTextArea::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
    PolozEdytor(fArea.get(), X + Currency(1), Y + hA + MmD(5), fWidth - Currency(2), fHeight - Currency(1) - hA);
}

void TPitFieldTextArea::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    MeasureValue(fPrintText.get(), fWidth - Currency(3));
}

void TPitFieldTextArea::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintText.get(), X + MmD(15), Y + MmD(35));
}

void TPitFieldTextArea::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintText->SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPitFieldComboText::TPitFieldComboText(TPitValueComboText* aCBValue, const QString& aNr, const QString& aCaption,
                                       TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu),
      fPrintText(PitValueText(aCBValue->getSelectedItem(), 10, false, paLeft)),
      fCombo(std::make_unique<TPrintComboBox>()), fCBValue(aCBValue), fIndex(aCBValue->ItemIndex())
{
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
    fPrintText->SetText(fCBValue->getSelectedItem());
}

void TPitFieldComboText::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    MeasureValue(fPrintText.get(), fWidth - Currency(3));
}

void TPitFieldComboText::Print(TPrintLength X, TPrintLength Y)
{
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
