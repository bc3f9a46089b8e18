/*
 * Shows dates and amounts in form boxes, each value having an editor for the screen and a print
 * object for the page. A constructor reads the starting value from the value object, hands it to
 * both, and registers the editor and the field with that value object. Later values enter through
 * SetDate or SetCurr, which refresh the field's copy, the print object and the editor together.
 * PrintEdit places the editor and Print draws the text, both on the same bottom band, except in
 * the dotted date, which works from the top of its box.
 */
#include "declarations/forms/PitCurrFields.h"

namespace {

// The value band sits 5 mm above the bottom of the box.
TPrintLength Pasek(TPrintLength Y, TPrintLength aHeight) { return Y + aHeight - Currency(5); }

} // namespace

// aDateValue must not be null, because the initializer list already reads it. The field owns the
// print object and the editor, but not the value object.
TPitFieldDate::TPitFieldDate(TPitValueDate* aDateValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight, TDateFormat aDateFormat)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu),
      fPrintDate(std::make_unique<TPrintDateObject>(aDateValue->Date(), 10, false, paCenter, QString())),
      fEditDate(std::make_unique<TPrintEditDate>()), fDateValue(aDateValue), fDate(aDateValue->Date())
{
    fEditDate->SetDateValue(fDate);
    aDateValue->SetPrintEdit(fEditDate.get());
    fPrintDate->SetFontName(QStringLiteral("Arial"));
    fPrintDate->SetNieDzielNaSylaby(true);
    fPrintDate->SetOnlyOneLine(true);
    fPrintDate->SetFormat(aDateFormat);
    aDateValue->PrintObject = this;
}

TPitFieldDate::~TPitFieldDate() = default;

// Works in one direction: the new date goes to the copy, the print object and the editor, and
// nothing is written to fDateValue here.
void TPitFieldDate::SetDate(TDateTime Value)
{
    fDate = Value;
    fPrintDate->SetDate(Value);
    fEditDate->SetDateValue(Value);
}

void TPitFieldDate::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // For a box 40 mm wide and 12 mm high at Y = 20, the band starts at 20 + 12 - 5 = 27 and the
    // editor is 38 mm wide, 1 mm in from each side.
    PolozEdytor(fEditDate.get(), X + Currency(1), Pasek(Y, fHeight), fWidth - Currency(2), MmD(45));
}

void TPitFieldDateDoted::PrintEdit(TPrintLength X, TPrintLength Y)
{
    // Goes straight to TPitFieldData, since TPitFieldDate::PrintEdit would also put the editor on
    // the bottom band.
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    PolozEdytor(fEditDate.get(), X + Currency(1), Y + MmD(5), fWidth - Currency(2), fHeight - Currency(1));
}

void TPitFieldDate::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    // The text is measured against the field's fWidth less 3 mm, not against the argument: a 40 mm
    // box leaves 37 mm.
    MeasureValue(fPrintDate.get(), fWidth - Currency(3));
}

void TPitFieldDate::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    DrukujWartosc(fPrintDate.get(), X + MmD(15), Pasek(Y, fHeight));
}

void TPitFieldDate::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintDate->SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPitFieldDateDoted::TPitFieldDateDoted(TPitValueDate* aDateValue, const QString& aNr, TPrintLength aWidth,
                                       TPrintLength aHeight, TDateFormat aDateFormat)
    : TPitFieldDate(aDateValue, aNr, QString(), aWidth, aHeight, aDateFormat)
{
}

void TPitFieldDateDoted::Print(TPrintLength X, TPrintLength Y)
{
    Print2(X, Y);
    DrukujWartosc(fPrintDate.get(), X + MmD(15), Y);
    // The line stands in for a missing date: it is drawn along the bottom edge while editing or
    // when the text is blank, so a filled-in date prints without it. With fTylkoDane set it is
    // left out in both cases.
    if (!fTylkoDane && (EditState() || fPrintDate->GetText().trimmed().isEmpty()))
        fPrintCanvas->Line(X, Y + fHeight, X + fWidth, Y + fHeight);
}

TPitFieldCurr::TPitFieldCurr(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                             TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu),
      fPrintValue(std::make_unique<TPrintCurrObject>(aCurrValue->Value(), 10, false, paRight)),
      fQEdit(std::make_unique<TPrintQEdit>()), fCurrValue(aCurrValue), fCurr(aCurrValue->Value())
{
    fPrintValue->SetFontName(QStringLiteral("Arial"));
    fPrintValue->SetNieDzielNaSylaby(true);
    fPrintValue->SetOnlyOneLine(true);
    // Sent through the setter so that the editor and the print object start with the same number
    // of places; both must exist by now.
    SetPrecision(fPrecision);
    fQEdit->SetCurrValue(fCurr);
    aCurrValue->SetPrintEdit(fQEdit.get());
    aCurrValue->PrintObject = this;
}

TPitFieldCurr* TPitFieldCurr::CreateInt(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                                        TPrintLength aWidth, TPrintLength aHeight)
{
    // The caller receives a plain pointer to a new object.
    auto* pole = new TPitFieldCurr(aCurrValue, aNr, aCaption, aWidth, aHeight);
    pole->SetPrecision(0);
    pole->fQEdit->QEdit()->ustawTyp(3);
    // Comes last because the constructor gave the editor its amount while the precision was still
    // 2.
    pole->fQEdit->PokazWartosc();
    return pole;
}

TPitFieldCurr::~TPitFieldCurr() = default;

void TPitFieldCurr::SetCurr(Currency Value)
{
    fCurr = Value;
    fPrintValue->SetValue(Value);
    fQEdit->SetCurrValue(Value);
}

void TPitFieldCurr::SetPrecision(uint8_t Value)
{
    fPrecision = Value;
    TPitQEdit* edit = fQEdit->QEdit();
    // Only the editor is capped at 4 places; the print object below gets Value as it is.
    edit->SetPrecision(std::min<uint8_t>(Value, 4));
    // Drops the handler of an earlier call, so repeated calls with 0 do not stack handlers and a
    // later non-zero precision leaves none. On the first call the handle is empty and this does
    // nothing.
    QObject::disconnect(fKursorNaKoniec);
    if (Value == 0)
        fKursorNaKoniec = QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            // For whole numbers each text change moves the cursor to the end, but only once the
            // editor sits in a parent widget.
            if (edit->parentWidget())
                edit->setCursorPosition(int(edit->text().size()));
        });
    fPrintValue->SetPrecision(Value);
}

void TPitFieldCurr::SetMin(int32_t Value)
{
    fQEdit->QEdit()->SetMin(Value);
    fQEdit->QEdit()->SetMinCheck(true);
    fQEdit->PokazWartosc();
}

void TPitFieldCurr::SetMax(int32_t Value)
{
    fQEdit->QEdit()->SetMax(Value);
    fQEdit->QEdit()->SetMaxCheck(true);
}

void TPitFieldCurr::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    PolozEdytor(fQEdit.get(), X + Currency(1), Pasek(Y, fHeight), fWidth - Currency(2), MmD(45));
}

void TPitFieldCurr::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldData::AvailableWidth(aWidth);
    MeasureValue(fPrintValue.get(), fWidth - Currency(3));
}

void TPitFieldCurr::Print(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::Print(X, Y);
    // While editing, the editor shows the amount, so only the frame, number and caption are drawn.
    if (!EditState())
        DrukujWartosc(fPrintValue.get(), X + MmD(15), Pasek(Y, fHeight));
}

void TPitFieldCurr::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitFieldData::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintValue->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPitFieldCurr::SetParams(TPrintParamList* aParamList)
{
    TPitFieldData::SetParams(aParamList);
    // Concerns the printed text alone; fCurr and the editor keep their zero.
    fPrintValue->SetSpaceIfZero(PitParam::Bool(aParamList, PitParam::NieDrukujZer));
}

TPitFieldCurrAffix::TPitFieldCurrAffix(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                                       TPrintLength aWidth, TPrintLength aHeight, const QString& aAffixText,
                                       TPrintLength aAffixLength, TAffixType aAffixType)
    : TPitFieldAffix(aCurrValue, aNr, aCaption, aWidth, aHeight, aAffixText, aAffixLength, aAffixType)
{
}

TPitFieldCurrAffix* TPitFieldCurrAffix::CreateInt(TPitValueCurr* aCurrValue, const QString& aNr,
                                                  const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight,
                                                  const QString& aAffixText, TPrintLength aAffixLength,
                                                  TAffixType aAffixType)
{
    // Repeats the steps of TPitFieldCurr::CreateInt, which builds a plain TPitFieldCurr and so
    // could not carry an affix.
    auto* pole =
        new TPitFieldCurrAffix(aCurrValue, aNr, aCaption, aWidth, aHeight, aAffixText, aAffixLength, aAffixType);
    pole->SetPrecision(0);
    pole->fQEdit->QEdit()->ustawTyp(3);
    pole->fQEdit->PokazWartosc();
    return pole;
}

void TPitFieldCurrAffix::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldCurr::PrintEdit(X, Y);
    const TPrintLength left = X + Currency(1) + (fAffixType == afxPre ? fAffixLength : TPrintLength());
    // Replaces the full-width placement made by the base call. With a 40 mm box and a 10 mm affix
    // the editor is 28 mm wide, starting at X + 11 for a prefix and at X + 1 otherwise.
    PolozEdytor(fQEdit.get(), left, Pasek(Y, fHeight), fWidth - Currency(2) - fAffixLength, MmD(45));
}

void TPitFieldCurrAffix::Print(TPrintLength X, TPrintLength Y)
{
    // TPitFieldCurr::Print would draw the amount as well, without regard to the affix.
    Print2(X, Y);
    const TPrintLength b = Pasek(Y, fHeight);
    if (fAffixType == afxPre) {
        DrukujZPrzedrostkiem(X, b);
        return;
    }
    // The fixed word is dropped when only data is printed, yet the amount keeps its place. In a 40
    // mm box a 10 mm affix has its column from X + 30.
    if (!fTylkoDane)
        DrukujWartosc(fPrintAffix.get(), X + fWidth - fAffixLength + MmD(15), b);
    DrukujWartosc(fPrintValue.get(), X + MmD(15), b);
}
