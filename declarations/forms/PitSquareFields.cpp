/*
 * Prints a field's value one character per ruled cell and lays the on-screen editor over the box.
 * The text fields share one drawing routine, and their Print methods differ in the pitch, the top
 * line and the height of the cells above the bottom of the box. The amount field draws its own
 * centred row and refuses an amount that does not fit, both when its width is set and before it
 * prints. In data-only mode the cell lines are left out while the characters keep their places.
 */
#include "declarations/forms/PitSquareFields.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

TPitFieldTextSquare::TPitFieldTextSquare(TPitValueText* aTextValue, const QString& aNr, TPrintLength aWidth,
                                         TPrintLength aHeight, int32_t aCount, TPrintLength aSzerokoscKratka,
                                         TPrintLength aWysokoscKratka)
    : TPitFieldText(aTextValue, aNr, QString(), aWidth, aHeight), fCount(aCount), fSzerokoscKratka(aSzerokoscKratka),
      fWysokoscKratka(aWysokoscKratka)
{
    // The typing limit equals the number of cells, so a typed text has a cell for every character.
    fEdit->Edit()->setMaxLength(aCount);
}

void TPitFieldTextSquare::PrintEdit(TPrintLength X, TPrintLength Y)
{
    // The base places the editor too, so this call has to come first for the position below to
    // hold. The height is reduced by hA, which keeps the lower edge 1 mm above the bottom of the
    // box.
    TPitFieldText::PrintEdit(X, Y);
    const TPrintLength hA = WysokoscA();
    PolozEdytor(fEdit.get(), X + Currency(1), Y + hA, fWidth - Currency(2), fHeight - Currency(1) - hA);
}

void TPitFieldTextSquare::DrukujKratki(TPrintLength aLeft, TPrintLength aBottom, TPrintLength aPitch, bool aTop,
                                       const QString& aText)
{
    const TPrintLength top = aBottom - fWysokoscKratka;
    for (int32_t i = 0; i < fCount; ++i) {
        // The pitch decides the gap: cells 4 mm wide at a pitch of 5 mm start at 0, 5 and 10 mm
        // with 1 mm between them. With a pitch equal to the width, the right side of one cell
        // falls on the left side of the next.
        const TPrintLength left = aLeft + aPitch * Currency(i);
        const TPrintLength right = left + fSzerokoscKratka;
        if (!fTylkoDane) {
            fPrintCanvas->Line(left, top, left, aBottom);
            fPrintCanvas->Line(left, aBottom, right, aBottom);
            if (aTop)
                fPrintCanvas->Line(left, top, right, top);
            fPrintCanvas->Line(right, top, right, aBottom);
        }
        // A text shorter than the row leaves the remaining cells empty.
        if (i < aText.size()) {
            UstawFont(QStringLiteral("Arial"), 10, 0);
            fPrintCanvas->TextOut(left + Currency(1), top + Currency(1), TPrintLength(), aText.at(i));
        }
    }
}

void TPitFieldTextSquare::Print(TPrintLength X, TPrintLength Y)
{
    // Print2 draws the box without the value, which would otherwise appear a second time behind
    // the cells. The page shift is added here because the cells go straight to the canvas.
    Print2(X, Y);
    DrukujKratki(X + PrzesuniecieStronyX(), Y + fHeight + PrzesuniecieStronyY(), fSzerokoscKratka + Currency(1), true,
                 fText);
}

void TPitFieldTextFrame::Print(TPrintLength X, TPrintLength Y)
{
    Print2(X, Y);
    DrukujKratki(X + PrzesuniecieStronyX(), Y + fHeight + PrzesuniecieStronyY() - MmD(5), fSzerokoscKratka, false,
                 fText);
}

void TZusFieldTextSquare::Print(TPrintLength X, TPrintLength Y)
{
    Print2(X, Y);
    DrukujKratki(X + PrzesuniecieStronyX(), Y + fHeight + PrzesuniecieStronyY(), fSzerokoscKratka, true, fText);
}

TPitFieldCurrSquare::TPitFieldCurrSquare(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                                         TPrintLength aWidth, TPrintLength aHeight, int32_t aCount,
                                         TPrintLength aOdDolu)
    : TPitFieldCurr(aCurrValue, aNr, aCaption, aWidth, aHeight), fCount(aCount), fSzerokoscKratka(MmD(42)),
      fWysokoscKratka(Currency(6)), fWysokoscLini(aHeight), fOdDolu(aOdDolu)
{
    SetPrecision(0);
    // At most aCount characters are typed; the thousands separators the edit shows take no square, and an
    // amount set from code is shown whole.
    TPitQEdit* edit = fQEdit->QEdit();
    edit->OnFilter = [edit, aCount](QObject*, char16_t& aKey, Qt::KeyboardModifiers) {
        if (aKey == 0)
            return;
        QString reszta = edit->text();
        // Typing replaces the selection, so it does not count towards the limit. It is cut out
        // before the separators because selectionStart refers to the text as shown.
        if (edit->hasSelectedText())
            reszta.remove(edit->selectionStart(), edit->selectedText().size());
        if (const QChar tysiace = FormatSettings().ThousandSeparator; !tysiace.isNull())
            reszta.remove(tysiace);
        // With 6 cells, "123 456" counts as 6 once a space separator is removed, and a further key
        // is cancelled.
        if (reszta.size() >= aCount)
            aKey = 0;
    };
}

void TPitFieldCurrSquare::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldCurr::PrintEdit(X, Y);
    // With fOdDolu set, the editor starts 0.5 mm below the top of the 6 mm cells and ends 1 mm
    // above their bottom. For a 10 mm box and fOdDolu of 2 mm, the cells span 2 to 8 mm and the
    // editor 2.5 to 7 mm. A zero fOdDolu centres the editor in the box.
    const TPrintLength top =
        fOdDolu != TPrintLength() ? Y + fHeight - (fOdDolu + MmD(55)) : Y + (fHeight - MmD(45)) / Currency(2);
    PolozEdytor(fQEdit.get(), X + Currency(1), top, fWidth - Currency(2), MmD(45));
}

TPitFieldCurrSquare* TPitFieldCurrSquare::CreateInt(TPitValueCurr* aCurrValue, const QString& aNr,
                                                    const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight,
                                                    int32_t aCount)
{
    auto* pole = new TPitFieldCurrSquare(aCurrValue, aNr, aCaption, aWidth, aHeight, aCount, TPrintLength());
    pole->fQEdit->QEdit()->ustawTyp(3);
    // The value is shown again after the type is changed, so the editor's text follows the new
    // type.
    pole->fQEdit->PokazWartosc();
    return pole;
}

QString TPitFieldCurrSquare::Znaki() const
{
    // The decimal separator takes a cell of its own: 12.5 with a comma gives "12,5", four
    // characters.
    return fCurr.ToDecimalText().replace(u'.', FormatSettings().DecimalSeparator);
}

void TPitFieldCurrSquare::SprawdzKratki() const
{
    // In the edit state the editor shows the whole amount, and the user must be able to mend it there.
    const QString s = Znaki();
    if (s.size() > fCount && !EditState())
        throw ERangeError(QStringLiteral("Kwota %1 w polu %2 ma %3 znaków, a pole ma %4 kratek: obcięta byłaby "
                                         "inną kwotą, więc wydruku nie wykonano.")
                              .arg(s, Nazwa())
                              .arg(s.size())
                              .arg(fCount));
}

void TPitFieldCurrSquare::AvailableWidth(TPrintLength aWidth)
{
    TPitFieldCurr::AvailableWidth(aWidth);
    SprawdzKratki();
}

void TPitFieldCurrSquare::Print(TPrintLength X, TPrintLength Y)
{
    // The check is repeated before anything is drawn, since the amount may have changed after the
    // width was set.
    SprawdzKratki();
    Print2(X, Y);
    // A zero fOdDolu centres the cells by the height given at construction: a 10 mm box leaves 2
    // mm below them.
    const TPrintLength d = fOdDolu != TPrintLength() ? fOdDolu : (fWysokoscLini - Currency(6)) / Currency(2);
    const TPrintLength B = Y + fHeight + PrzesuniecieStronyY() - d;
    const TPrintLength pitch = fSzerokoscKratka + Currency(1);
    // The row has one gap fewer than cells: 10 cells take 42 + 9 = 51 mm, so in a 61 mm box it
    // starts 5 mm in.
    const TPrintLength rzad = fSzerokoscKratka * Currency(fCount) + Currency(fCount - 1);
    const TPrintLength A = X + PrzesuniecieStronyX() + (fWidth - rzad) / Currency(2);
    const QString s = Znaki();
    const TPrintLength top = B - fWysokoscKratka;
    for (int32_t i = 0; i < fCount; ++i) {
        const TPrintLength left = A + pitch * Currency(i);
        const TPrintLength right = left + fSzerokoscKratka;
        if (!fTylkoDane) {
            fPrintCanvas->Line(left, top, left, B);
            fPrintCanvas->Line(left, B, right, B);
            fPrintCanvas->Line(left, top, right, top);
            fPrintCanvas->Line(right, top, right, B);
        }
        // The amount fills the row from the left, and unused cells stay empty at the right end.
        if (i < s.size()) {
            UstawFont(QStringLiteral("Arial"), 10, 0);
            fPrintCanvas->TextOut(left + Currency(1), top + Currency(1), TPrintLength(), s.at(i));
        }
    }
}
