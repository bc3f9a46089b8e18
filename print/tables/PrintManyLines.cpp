/*
 * Prints a table cell made of several lines stacked one under another, and can also serve as the
 * per-line total of such cells. AddCurr and AddEmpty append lines and, when a total is attached,
 * pass them on to it; AddToLine is the receiving end. Line sums are kept wider than the range of
 * amounts, and SprawdzSumy judges them once the adding is done.
 */
#include "print/tables/PrintManyLines.h"

#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintValueObjects.h"

TPrintManyLines::TPrintManyLines(int32_t aSize) : fListObject(std::make_unique<TPrintObjectList>()), fSize(aSize) {}

void TPrintManyLines::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    fListObject->SetAvailableWidth(aWidth);
}

TPrintLength TPrintManyLines::Height()
{
    return fListObject->TotalHeight();
}

void TPrintManyLines::Print(TPrintLength X, TPrintLength Y)
{
    for (int i = 0; i < fListObject->Count(); ++i) {
        TPrintObject* line = fListObject->Items(i);
        line->Print(X, Y);
        Y += line->Height();
    }
}

void TPrintManyLines::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fListObject->SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPrintLength TPrintManyLines::AbsoluteWidth()
{
    return fListObject->AbsoluteWidth();
}

TPrintObject* TPrintManyLines::GetCopy()
{
    // The copy gets its own copies of the lines, but neither the attached total nor the wide line
    // sums.
    auto* copy = new TPrintManyLines(fSize);
    for (int i = 0; i < fListObject->Count(); ++i)
        copy->fListObject->Add(fListObject->Items(i)->GetCopy());
    copy->fIsAnyValue = fIsAnyValue;
    copy->fSumujNieRozbijaj = fSumujNieRozbijaj;
    return copy;
}

void TPrintManyLines::SetSize(int32_t aSize)
{
    for (int i = 0; i < fListObject->Count(); ++i)
        if (auto* text = dynamic_cast<TPrintTextObject*>(fListObject->Items(i)))
            text->SetSize(aSize);
    // Lines added later take this size too.
    fSize = aSize;
}

bool TPrintManyLines::LineValue(int32_t i, Currency& aValue) const
{
    auto* amount = dynamic_cast<TPrintCurrObject*>(fListObject->Items(i));
    if (!amount)
        return false;
    aValue = amount->Value();
    return true;
}

void TPrintManyLines::AddToLine(int32_t i, Currency aValue)
{
    if (i < fListObject->Count()) {
        if (auto* amount = dynamic_cast<TPrintCurrObject*>(fListObject->Items(i))) {
            // The wide sum of a line starts from the amount already in it, so a line holding 5
            // that receives 7 goes to 12. It is kept apart because the printed amount stops
            // changing while the sum is out of range.
            if (!fSumyLinii.contains(i))
                fSumyLinii.insert(i, amount->Value().Raw());
            __int128& sum = fSumyLinii[i];
            sum += aValue.Raw();
            if (const std::optional<Currency> value = Currency::FromWide(sum))
                amount->SetValue(*value);
            if (sum != 0)
                fIsAnyValue = true;
            return;
        }
    }
    AddCurr(aValue);
}

void TPrintManyLines::AddCurr(Currency aValue)
{
    // Read before the line is added, when the count equals the new line's index.
    const int32_t lineNo = fListObject->Count();
    fListObject->Add(new TPrintCurrObject(aValue, fSize, false, paRight));
    if (aValue != Currency())
        fIsAnyValue = true;
    if (fTotalSum)
        fTotalSum->AddToLine(lineNo, aValue);
}

void TPrintManyLines::AddEmpty()
{
    fListObject->Add(new TPrintTextObject(QStringLiteral(" "), fSize, false, paRight));
    // The total gets an empty line only when it has fewer lines than this cell, so several cells
    // with a blank in the same place do not lengthen it repeatedly.
    if (fTotalSum && fTotalSum->LineCount() < LineCount())
        fTotalSum->AddEmpty();
}

// Meant for lines added before the total was attached. AddCurr already passes on later ones, which
// would be counted twice here.
void TPrintManyLines::AddTotalSum()
{
    if (!fTotalSum)
        return;
    for (int i = 0; i < fListObject->Count(); ++i) {
        Currency value;
        if (!LineValue(i, value))
            continue;
        fTotalSum->AddToLine(fSumujNieRozbijaj ? 0 : i, value);
    }
}

void TPrintManyLines::SprawdzSumy(const QString& aKolumna) const
{
    // Only lines that received a further amount have a wide sum; the others hold a single amount,
    // which is within range already.
    for (const __int128 sum : fSumyLinii)
        if (!Currency::FromWide(sum))
            throw EOverflow(QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot").arg(aKolumna));
}
