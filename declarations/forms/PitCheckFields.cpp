/*
 * Prints the check-box fields of a form and places their on-screen editors over the same spots.
 * Box positions and labels arrive as separated lists whose entries are numbered from 1, and
 * positions are in millimetres. One family of fields ties a single value to all its boxes, the
 * value's index naming the marked box; the other has one value per box, marked when its index is
 * 1. Constructors link each value to its editor and field by raw pointers, so these objects depend
 * on each other's lifetime. Print draws boxes and labels unless fTylkoDane is set, and draws the
 * marks in either case.
 */
#include "declarations/forms/PitCheckFields.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"

namespace {

const QString Znak = QStringLiteral("X");

// A label line by line, each 2.5 mm below the one before.
void Linie(IPrintCanvas* aCanvas, TPrintLength X, TPrintLength Y, const QString& aLabel)
{
    // A label such as "A\rB" puts A at Y and B at Y + 2.5 mm. A label without a carriage return
    // gives a single line.
    const QStringList linie = aLabel.split(u'\r');
    for (int j = 0; j < linie.size(); ++j)
        aCanvas->TextOut(X, Y + MmD(25) * Currency(j), TPrintLength(), linie[j]);
}

// Currency keeps four decimal places, so raw 12500 is 1.25 mm, the drop from the top of a box to
// its label.
const TPrintLength JedenICwierc = Currency::FromRaw(12500);

// Checks the left and top positions of every box of a multi-line check field: blank or whole millimetres.
void SprawdzPozycje(const QString& aPosCheck, const QString& aPosCheckTop, const QString& aPole)
{
    // The calls are made for their exception alone and the lengths are dropped. The number of
    // boxes comes from the left positions, so further entries in the top list are not looked at.
    for (int32_t n = 1; n <= Global::GetIloscPol(aPosCheck); ++n) {
        PitPozycje::CaleMm(aPosCheck, n, aPole);
        PitPozycje::CaleMm(aPosCheckTop, n, aPole);
    }
}

} // namespace

// Reads entry n as an amount, so unlike CaleMm it is not limited to whole millimetres.
TPrintLength PitPozycje::Kwota(const QString& aList, int32_t n)
{
    return Global::StrStToCurr(Global::GetNazwaPola(aList, n));
}

// Spaces around the entry are ignored: " 12 " gives 12 mm, while "12.5" is not an integer and
// throws with the field's name and the entry. A minus sign is accepted.
TPrintLength PitPozycje::CaleMm(const QString& aList, int32_t n, const QString& aPole)
{
    const QString entry = Global::GetNazwaPola(aList, n).trimmed();
    // A blank position counts as zero, which puts the box at the field's own edge.
    if (entry.isEmpty())
        return TPrintLength();
    bool ok = false;
    const int value = entry.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Pole %1: pozycja \"%2\" nie jest liczbą całych milimetrów.").arg(aPole, entry));
    return Currency(value);
}

// The linking comes last because it builds the editor from the positions, labels and square size
// set just before. The square is 3.5 mm here.
TPitFieldCheck::TPitFieldCheck(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                               const QString& aPosCheck, const QString& aNameCheck, TPrintLength aWidth,
                               TPrintLength aHeight, bool aTopCentralny)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu), fPosCheck(aPosCheck), fNameCheck(aNameCheck),
      fBokKwadrat(MmD(35)), fCheckValue(aCheckValue), fTopCentralny(aTopCentralny)
{
    Powiaz();
}

void TPitFieldCheck::Powiaz()
{
    // The editor list must exist before SetIndex, which passes the index on to it. The field keeps
    // ownership of the list, while the value receives plain pointers to the list and to the field.
    fCheckList = std::make_unique<TEditCheckBoxList>(fPosCheck, fNameCheck, fBokKwadrat);
    SetIndex(fCheckValue->Index());
    fCheckValue->SetPrintEdit(fCheckList.get());
    fCheckValue->PrintObject = this;
}

// Keeps the printed mark and the editor in step: Print reads fIndex and the editor gets its own
// copy. The value object is not written back. Index 0 means that no box is marked.
void TPitFieldCheck::SetIndex(int32_t Value)
{
    fIndex = Value;
    fCheckList->SetIndex(Value);
}

void TPitFieldCheck::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // In a field 10 mm high the editor starts 5 mm below the top, or at 3.5 mm with fTopCentralny.
    // That is half a millimetre above the printed boxes, as Pasek places them.
    PolozEdytor(fCheckList.get(), X, Y + fHeight - Currency(5) - (fTopCentralny ? MmD(15) : TPrintLength()),
                TPrintLength(), MmD(45));
}

// Gives the top edge of the row of boxes, 4.5 mm above the bottom of the field, so a 3.5 mm square
// leaves 1 mm below it. With fTopCentralny the row is 1.5 mm higher. The page shift is already
// included, so callers must not add it again.
TPrintLength TPitFieldCheck::Pasek(TPrintLength Y) const
{
    const TPrintLength t = Y + fHeight + PrzesuniecieStronyY() - MmD(45);
    return fTopCentralny ? t - MmD(15) : t;
}

// Both font helpers go through fFontName, so a derived class changes labels and marks together by
// setting that one field.
void TPitFieldCheck::FontOpisu() { UstawFont(fFontName, 6, 0); }

void TPitFieldCheck::FontZnaku() { UstawFont(fFontName, 10, fsBold); }

void TPitFieldCheck::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength t = Pasek(Y);
    const TPrintLength sx = X + PrzesuniecieStronyX();
    // With fTylkoDane set, the frame, boxes and labels are skipped and the mark alone is printed,
    // at the same coordinates as on the full form.
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        FontOpisu();
        for (int32_t n = 1; n <= Global::GetIloscPol(fPosCheck); ++n) {
            const TPrintLength x = sx + PitPozycje::Kwota(fPosCheck, n);
            // The boxes get a 0.5 mm pen, and the width goes back to 0.2 mm straight after, so the
            // thick pen does not carry over to later drawing.
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(x, t, x + fBokKwadrat, t + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
            // The label starts 5.5 mm from the left edge of the box, which leaves 2 mm after a 3.5
            // mm square.
            fPrintCanvas->TextOut(x + MmD(55), t + JedenICwierc, TPrintLength(), Global::GetNazwaPola(fNameCheck, n));
        }
    }
    // The font is set again here because the label font is still selected after a full print.
    FontZnaku();
    if (fIndex != 0)
        fPrintCanvas->TextOut(sx + PitPozycje::Kwota(fPosCheck, fIndex) + MmD(5), t, TPrintLength(), Znak);
}

TPitFieldCheckTopLeft::TPitFieldCheckTopLeft(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                                             const QString& aPosCheck, const QString& aPosCheckTop,
                                             const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldCheck(aCheckValue, aNr, aCaption, aPosCheck, aNameCheck, aWidth, aHeight, false),
      fPosCheckTop(aPosCheckTop)
{
    // Both lists are checked at construction, so a bad position is reported when the form is built
    // and not in the middle of printing. The editor list was already made by the base constructor,
    // so it can take the top positions right after.
    SprawdzPozycje(aPosCheck, aPosCheckTop, Nazwa());
    fCheckList->SetTopCheck(aPosCheckTop);
}

void TPitFieldCheckTopLeft::PrintEdit(TPrintLength X, TPrintLength Y)
{
    // Calls TPitFieldData directly, skipping TPitFieldCheck::PrintEdit, which would place the same
    // editor in the bottom row.
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // The editor starts at the top of the field and covers all but 4.5 mm of its height, because
    // its boxes may stand at different heights.
    PolozEdytor(fCheckList.get(), X, Y, TPrintLength(), fHeight - MmD(45));
}

TPitFieldCheckMultiLine::TPitFieldCheckMultiLine(TPitValueCheck* aCheckValue, const QString& aNr,
                                                 const QString& aCaption, const QString& aPosCheck,
                                                 const QString& aPosCheckTop, const QString& aNameCheck,
                                                 TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldCheckTopLeft(aCheckValue, aNr, aCaption, aPosCheck, aPosCheckTop, aNameCheck, aWidth, aHeight)
{
}

void TPitFieldCheckMultiLine::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength sx = X + PrzesuniecieStronyX();
    const TPrintLength sy = Y + PrzesuniecieStronyY();
    const QString pole = Nazwa();
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        FontOpisu();
        for (int32_t n = 1; n <= Global::GetIloscPol(fPosCheck); ++n) {
            // Each box has its own left and top, both measured from the field's corner, so Pasek
            // plays no part here. The mark below reads the same two lists with fIndex, which keeps
            // it on its box.
            const TPrintLength x = sx + PitPozycje::CaleMm(fPosCheck, n, pole);
            const TPrintLength y = sy + PitPozycje::CaleMm(fPosCheckTop, n, pole);
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(x, y, x + fBokKwadrat, y + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
            Linie(fPrintCanvas, x + MmD(55), y + JedenICwierc, Global::GetNazwaPola(fNameCheck, n));
        }
    }
    FontZnaku();
    if (fIndex != 0)
        fPrintCanvas->TextOut(sx + PitPozycje::CaleMm(fPosCheck, fIndex, pole) + MmD(5),
                              sy + PitPozycje::CaleMm(fPosCheckTop, fIndex, pole), TPrintLength(), Znak);
}

TPitFieldCheckSizeChange::TPitFieldCheckSizeChange(TPitValueCheck* aCheckValue, const QString& aNr,
                                                   const QString& aCaption, const QString& aPosCheck,
                                                   const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight,
                                                   bool aTopCentralny, TPrintLength aBokKwadratu,
                                                   TPrintLength aEditHeight, int32_t aWielkoscCzcionki)
    : TPitFieldCheck(aCheckValue, aNr, aCaption, aPosCheck, aNameCheck, aWidth, aHeight, aTopCentralny),
      fEditHeight(aEditHeight), fWielkoscCzcionki(aWielkoscCzcionki)
{
    // The base constructor has already built the editor with the 3.5 mm square, so the new size
    // must be set in both places, one for print and one for the screen.
    fBokKwadrat = aBokKwadratu;
    fCheckList->SquareSize = aBokKwadratu;
}

void TPitFieldCheckSizeChange::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // The extra half millimetre brings the editor level with the printed row: in a field 10 mm
    // high both start 5.5 mm down, before the page shift.
    PolozEdytor(fCheckList.get(), X, Y + fHeight - Currency(5) - (fTopCentralny ? MmD(15) : TPrintLength()) + MmD(5),
                TPrintLength(), fEditHeight + MmD(5));
}

void TPitFieldCheckSizeChange::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength t = Pasek(Y);
    const TPrintLength sx = X + PrzesuniecieStronyX();
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        UstawFont(fFontName, fWielkoscCzcionki, 0);
        for (int32_t n = 1; n <= Global::GetIloscPol(fPosCheck); ++n) {
            const TPrintLength x = sx + PitPozycje::Kwota(fPosCheck, n);
            fPrintCanvas->SetPenWidth(MmD(5));
            // Only the left and top edges move in by 0.5 mm, so a side of 3.5 mm is drawn as a 3
            // mm square.
            fPrintCanvas->Rectangle(x + MmD(5), t + MmD(5), x + fBokKwadrat, t + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
            // The boxes share one row, but each label is 2.5 mm lower than the one before: 1.25,
            // 3.75 and 6.25 mm below the row's top for the first three. Neighbouring labels can
            // thus be longer than the gap between boxes.
            fPrintCanvas->TextOut(x + MmD(55), t + JedenICwierc + MmD(25) * Currency(n - 1), TPrintLength(),
                                  Global::GetNazwaPola(fNameCheck, n));
        }
    }
    // The mark is four sizes larger than the labels, so a label size of 6 gives 10, the size
    // FontZnaku uses.
    UstawFont(fFontName, fWielkoscCzcionki + 4, fsBold);
    if (fIndex != 0)
        fPrintCanvas->TextOut(sx + PitPozycje::Kwota(fPosCheck, fIndex) + MmD(5), t, TPrintLength(), Znak);
}

TPitFieldCheckMultiLineBezNumeruNameAtLeft::TPitFieldCheckMultiLineBezNumeruNameAtLeft(
    TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption, const QString& aPosCheck,
    const QString& aPosCheckTop, const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight,
    TPrintLength aLengthNameCheck)
    : TPitFieldCheckTopLeft(aCheckValue, aNr, aCaption, aPosCheck, aPosCheckTop, aNameCheck, aWidth, aHeight),
      fLengthNameCheck(aLengthNameCheck)
{
}

void TPitFieldCheckMultiLineBezNumeruNameAtLeft::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength sx = X + PrzesuniecieStronyX();
    const TPrintLength sy = Y + PrzesuniecieStronyY();
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        FontOpisu();
        for (int32_t n = 1; n <= Global::GetIloscPol(fPosCheck); ++n) {
            // In this layout the position is the left edge of the label, and the box follows at a
            // fixed distance. With position 10 and fLengthNameCheck 20, the label starts at 10 mm,
            // the box runs from 30 to 33.5 mm and the mark stands at 31 mm.
            const TPrintLength x = sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa());
            const TPrintLength y = sy + PitPozycje::CaleMm(fPosCheckTop, n, Nazwa());
            fPrintCanvas->SetPenWidth(MmD(2));
            Linie(fPrintCanvas, x, y + JedenICwierc, Global::GetNazwaPola(fNameCheck, n));
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(x + fLengthNameCheck, y, x + fLengthNameCheck + fBokKwadrat, y + fBokKwadrat);
        }
    }
    FontZnaku();
    if (fIndex != 0)
        fPrintCanvas->TextOut(sx + PitPozycje::CaleMm(fPosCheck, fIndex, Nazwa()) + fLengthNameCheck + Currency(1),
                              sy + PitPozycje::CaleMm(fPosCheckTop, fIndex, Nazwa()), TPrintLength(), Znak);
}

TPitFieldChecBezNumerkNameAtLeft::TPitFieldChecBezNumerkNameAtLeft(TPitValueCheck* aCheckValue, const QString& aNr,
                                                                   const QString& aCaption, const QString& aPosCheck,
                                                                   const QString& aNameCheck, TPrintLength aWidth,
                                                                   TPrintLength aHeight, bool aTopCentralny)
    : TPitFieldCheck(aCheckValue, aNr, aCaption, aPosCheck, aNameCheck, aWidth, aHeight, aTopCentralny)
{
    // Set after the base constructor, yet in time for printing, since the font helpers read the
    // name when they are called.
    fFontName = QStringLiteral("Times New Roman");
}

void TPitFieldChecBezNumerkNameAtLeft::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength t = Pasek(Y);
    const TPrintLength sx = X + PrzesuniecieStronyX();
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        FontOpisu();
        for (int32_t n = 1; n <= Global::GetIloscPol(fPosCheck); ++n) {
            const TPrintLength x = sx + PitPozycje::Kwota(fPosCheck, n);
            const QString label = Global::GetNazwaPola(fNameCheck, n);
            fPrintCanvas->TextOut(x, t + JedenICwierc, TPrintLength(), label);
            // The label's width is taken as 1 mm per character, not measured, plus a gap of 1 mm.
            // A label of three characters puts the box 4 mm after its start. The mark below uses
            // the same rule with 1.5 mm, so it lands 0.5 mm inside the box; change the two
            // together.
            const TPrintLength kx = x + Currency(int(label.size())) + Currency(1);
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(kx, t, kx + fBokKwadrat, t + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
        }
    }
    FontZnaku();
    if (fIndex != 0)
        fPrintCanvas->TextOut(sx + PitPozycje::Kwota(fPosCheck, fIndex) +
                                  Currency(int(Global::GetNazwaPola(fNameCheck, fIndex).size())) + MmD(15),
                              t, TPrintLength(), Znak);
}

TPitFieldMultiCheck::TPitFieldMultiCheck(QList<TPitValueCheck*> aCheckValue, const QString& aNr, const QString& aNry,
                                         const QString& aCaption, const QString& aPosCheck, const QString& aNameCheck,
                                         TPrintLength aWidth, TPrintLength aHeight, TPrintLength aBok,
                                         TPrintLength aBokEdytora)
    : TPitFieldData(aNr, aCaption, aWidth, aHeight, RozmiarOpisu), fPosCheck(aPosCheck), fNameCheck(aNameCheck),
      fBokKwadrat(aBok), fCheckValue(std::move(aCheckValue)), fNry(aNry)
{
    // Print asks for a value for each position, so three positions with two values are refused
    // here. Fewer positions than values are allowed, and the surplus values are then not printed.
    if (Global::GetIloscPol(aPosCheck) > fCheckValue.size())
        throw Exception(QStringLiteral("Pole %1: pozycji kratek jest więcej (%2) niż wartości (%3).")
                            .arg(Nazwa())
                            .arg(Global::GetIloscPol(aPosCheck))
                            .arg(fCheckValue.size()));
    // The positions are checked before the loop below touches the values, so a bad entry throws
    // while they are still unlinked from this field.
    for (int32_t n = 1; n <= Global::GetIloscPol(aPosCheck); ++n)
        PitPozycje::CaleMm(aPosCheck, n, Nazwa());
    for (int32_t j = 0; j < fCheckValue.size(); ++j) {
        TPitValueCheck* value = fCheckValue[j];
        value->PrintObject = this;
        // Values count from 0 and list entries from 1, so value 0 takes entry 1. Each value gets
        // an editor of its own with a single box, which is why its index is 1 when marked. The
        // editors are held through unique_ptr, so the plain pointers handed to the values stay
        // valid while fCheckList grows.
        fCheckList.push_back(std::make_unique<TEditCheckBoxList>(Global::GetNazwaPola(aPosCheck, j + 1),
                                                                 Global::GetNazwaPola(aNameCheck, j + 1), aBokEdytora));
        fCheckList.back()->SetIndex(value->Index());
        value->SetPrintEdit(fCheckList.back().get());
    }
}

// Finds the editor by comparing value pointers. There is no early exit, so a value listed twice
// updates both editors, and a value unknown to the field changes nothing. Printing is unaffected,
// as it reads the values themselves.
void TPitFieldMultiCheck::SetCheckedCheck(TPitValueCheck* aCheck, int32_t aIndex)
{
    for (int32_t j = 0; j < fCheckValue.size(); ++j)
        if (fCheckValue[j] == aCheck)
            fCheckList[size_t(j)]->SetIndex(aIndex);
}

void TPitFieldMultiCheck::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // The editors all get the same corner; what sets them apart is the left position each was
    // built with.
    for (auto& list : fCheckList)
        PolozEdytor(list.get(), X, Y + fHeight - Currency(5), TPrintLength(), MmD(45));
}

// For fields whose boxes are numbered one by one through aNry, so the field's own number is passed
// as empty. Printed and on-screen squares are both 3.5 mm.
TPitFieldMultiCheck::TPitFieldMultiCheck(QList<TPitValueCheck*> aCheckValue, const QString& aNry,
                                         const QString& aCaption, const QString& aPosCheck, const QString& aNameCheck,
                                         TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldMultiCheck(std::move(aCheckValue), QString(), aNry, aCaption, aPosCheck, aNameCheck, aWidth, aHeight,
                          MmD(35), MmD(35))
{
}

// Counts from 0, unlike the position lists: with two values, 0 and 1 are valid and 2 throws.
// Checked and SetChecked both rely on this test.
TPitValueCheck* TPitFieldMultiCheck::Wartosc(int32_t i) const
{
    if (i < 0 || i >= fCheckValue.size())
        throw Exception(QStringLiteral("Pole %1 nie ma kratki %2.").arg(Nazwa()).arg(i));
    return fCheckValue[i];
}

bool TPitFieldMultiCheck::Checked(int32_t i) const { return Wartosc(i)->Index() == 1; }

// Writes to the value object, the same place Checked and Print read from, so the next print shows
// the change.
void TPitFieldMultiCheck::SetChecked(int32_t i, bool Value) { Wartosc(i)->SetIndex(Value ? 1 : 0); }

void TPitFieldMultiCheck::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength t = Y + fHeight + PrzesuniecieStronyY() - MmD(45);
    const TPrintLength sx = X + PrzesuniecieStronyX();
    // The constructor made sure there are at least this many values, so Checked(n - 1) stays in
    // range in the loop over the marks.
    const int32_t ile = Global::GetIloscPol(fPosCheck);
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        UstawFont(QStringLiteral("Arial"), 6, 0);
        for (int32_t n = 1; n <= ile; ++n) {
            const TPrintLength x = sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa());
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(x, t, x + fBokKwadrat, t + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
            fPrintCanvas->TextOut(x + MmD(55), t + JedenICwierc, TPrintLength(), Global::GetNazwaPola(fNameCheck, n));
        }
        UstawFont(QStringLiteral("Arial"), 7, fsBold);
        // The numbers have a loop of their own, so the bold font is chosen once for all of them.
        // Each stands 5 mm left of its box with a full stop added: entry "7" prints as "7."
        for (int32_t n = 1; n <= ile; ++n)
            fPrintCanvas->TextOut(sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa()) - Currency(5),
                                  t + Currency::FromRaw(2500), TPrintLength(), Global::GetNazwaPola(fNry, n) + u'.');
    }
    UstawFont(QStringLiteral("Arial"), 10, fsBold);
    for (int32_t n = 1; n <= ile; ++n)
        if (Checked(n - 1))
            fPrintCanvas->TextOut(sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa()) + MmD(5), t, TPrintLength(), Znak);
}

// The printed square is 6 mm while the editor keeps 3.5 mm. The field has one number of its own,
// so the list of box numbers is left empty.
TPitFieldMultiCheck1No::TPitFieldMultiCheck1No(QList<TPitValueCheck*> aCheckValue, const QString& aNr,
                                               const QString& aCaption, const QString& aPosCheck,
                                               const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldMultiCheck(std::move(aCheckValue), aNr, QString(), aCaption, aPosCheck, aNameCheck, aWidth, aHeight,
                          Currency(6), MmD(35))
{
}

void TPitFieldMultiCheck1No::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // The editor is 7 mm high and starts 7 mm above the bottom, so it reaches the field's lower
    // edge.
    for (auto& list : fCheckList)
        PolozEdytor(list.get(), X, Y + fHeight - Currency(7), TPrintLength(), Currency(7));
}

void TPitFieldMultiCheck1No::Print(TPrintLength X, TPrintLength Y)
{
    // A 6 mm box that starts 6.5 mm above the bottom leaves half a millimetre below it.
    const TPrintLength t = Y + fHeight + PrzesuniecieStronyY() - MmD(65);
    const TPrintLength sx = X + PrzesuniecieStronyX();
    const int32_t ile = Global::GetIloscPol(fPosCheck);
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        UstawFont(QStringLiteral("Arial"), 8, fsBold);
        for (int32_t n = 1; n <= ile; ++n) {
            const TPrintLength x = sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa());
            const QString label = Global::GetNazwaPola(fNameCheck, n);
            // Centres the label inside its 6 mm box: a label 2 mm wide starts (6 - 2) / 2 = 2 mm
            // from the left edge. For a label wider than the box the offset turns negative, and
            // the text sticks out equally on both sides. The 6 repeats the square size given in
            // the constructor, so the two must change together.
            fPrintCanvas->TextOut(x + (Currency(6) - fBuforCanvas->TextWidth(label)) / Currency(2), t + JedenICwierc,
                                  TPrintLength(), label);
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(x, t, x + fBokKwadrat, t + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
        }
    }
    // The mark is larger than in the other fields to suit the bigger box, and it is printed over
    // the label.
    UstawFont(QStringLiteral("Arial"), 14, 0);
    for (int32_t n = 1; n <= ile; ++n)
        if (Checked(n - 1))
            fPrintCanvas->TextOut(sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa()) + MmD(15), t, TPrintLength(), Znak);
}

TPitFieldMultiCheckMultiLine::TPitFieldMultiCheckMultiLine(QList<TPitValueCheck*> aCheckValue, const QString& aNr,
                                                           const QString& aNry, const QString& aCaption,
                                                           const QString& aPosCheck, const QString& aPosCheckTop,
                                                           const QString& aNameCheck, TPrintLength aWidth,
                                                           TPrintLength aHeight, TPrintLength aBok, bool aNumery)
    : TPitFieldMultiCheck(std::move(aCheckValue), aNr, aNry, aCaption, aPosCheck, aNameCheck, aWidth, aHeight, aBok,
                          aBok),
      fPosCheckTop(aPosCheckTop), fNumery(aNumery)
{
    // The base constructor has already checked the left positions, so the top ones are all that
    // remain. They are counted by the left list, since Print takes one top for each left position.
    for (int32_t n = 1; n <= Global::GetIloscPol(aPosCheck); ++n)
        PitPozycje::CaleMm(aPosCheckTop, n, Nazwa());
}

TPitFieldMultiCheckMultiLine::TPitFieldMultiCheckMultiLine(QList<TPitValueCheck*> aCheckValue, const QString& aNry,
                                                           const QString& aCaption, const QString& aPosCheck,
                                                           const QString& aPosCheckTop, const QString& aNameCheck,
                                                           TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldMultiCheckMultiLine(std::move(aCheckValue), QString(), aNry, aCaption, aPosCheck, aPosCheckTop,
                                   aNameCheck, aWidth, aHeight, MmD(35), true)
{
}

void TPitFieldMultiCheckMultiLine::PrintEdit(TPrintLength X, TPrintLength Y)
{
    TPitFieldData::PrintEdit(X, Y);
    WysokoscA();
    // There is one editor per value, placed at that box's own top less 0.5 mm, so here the height
    // of the field does not decide where it goes.
    for (size_t j = 0; j < fCheckList.size(); ++j)
        PolozEdytor(fCheckList[j].get(), X, Y + PitPozycje::CaleMm(fPosCheckTop, int32_t(j) + 1, Nazwa()) - MmD(5),
                    TPrintLength(), MmD(45));
}

void TPitFieldMultiCheckMultiLine::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength sx = X + PrzesuniecieStronyX();
    const TPrintLength sy = Y + PrzesuniecieStronyY();
    const int32_t ile = Global::GetIloscPol(fPosCheck);
    // Both helpers take a box number from 1 and include the page shift. The boxes, labels, numbers
    // and marks all go through them, so they cannot drift apart.
    auto x = [&](int32_t n) { return sx + PitPozycje::CaleMm(fPosCheck, n, Nazwa()); };
    auto y = [&](int32_t n) { return sy + PitPozycje::CaleMm(fPosCheckTop, n, Nazwa()); };
    if (!fTylkoDane) {
        TPitFieldData::Print(X, Y);
        UstawFont(QStringLiteral("Arial"), 6, 0);
        for (int32_t n = 1; n <= ile; ++n) {
            fPrintCanvas->SetPenWidth(MmD(5));
            fPrintCanvas->Rectangle(x(n), y(n), x(n) + fBokKwadrat, y(n) + fBokKwadrat);
            fPrintCanvas->SetPenWidth(MmD(2));
            Linie(fPrintCanvas, x(n) + MmD(55), y(n) + JedenICwierc, Global::GetNazwaPola(fNameCheck, n));
        }
        // fNry is read only inside this branch, so a field built without numbers may leave that
        // list empty.
        if (fNumery) {
            UstawFont(QStringLiteral("Arial"), 7, fsBold);
            for (int32_t n = 1; n <= ile; ++n)
                fPrintCanvas->TextOut(x(n) - Currency(5), y(n) + Currency::FromRaw(2500), TPrintLength(),
                                      Global::GetNazwaPola(fNry, n) + u'.');
        }
    }
    UstawFont(QStringLiteral("Arial"), 10, fsBold);
    // The marks come from the values and not from the editors, and are printed with or without the
    // form itself.
    for (int32_t n = 1; n <= ile; ++n)
        if (Checked(n - 1))
            fPrintCanvas->TextOut(x(n) + MmD(5), y(n), TPrintLength(), Znak);
}

// The field carries a single number, so numbering of the boxes is switched off and aNry is passed
// as empty.
TPitFieldMultiCheckMultiLine1No::TPitFieldMultiCheckMultiLine1No(QList<TPitValueCheck*> aCheckValue, const QString& aNr,
                                                                 const QString& aCaption, const QString& aPosCheck,
                                                                 const QString& aPosCheckTop, const QString& aNameCheck,
                                                                 TPrintLength aWidth, TPrintLength aHeight)
    : TPitFieldMultiCheckMultiLine(std::move(aCheckValue), aNr, QString(), aCaption, aPosCheck, aPosCheckTop,
                                   aNameCheck, aWidth, aHeight, MmD(35), false)
{
}

// The given square size goes to the base class, which uses it for both the printed boxes and the
// editors, in place of the usual 3.5 mm. The boxes keep their separate numbers from aNry.
TPitFieldMultiCheckMultiLineZmianaWielkosci::TPitFieldMultiCheckMultiLineZmianaWielkosci(
    QList<TPitValueCheck*> aCheckValue, const QString& aNry, const QString& aCaption, const QString& aPosCheck,
    const QString& aPosCheckTop, const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight,
    TPrintLength aBokKwadratu, TPrintLength aEditHeight, int32_t aWielkoscCzcionki)
    : TPitFieldMultiCheckMultiLine(std::move(aCheckValue), QString(), aNry, aCaption, aPosCheck, aPosCheckTop,
                                   aNameCheck, aWidth, aHeight, aBokKwadratu, true),
      fWielkoscCzcionki(aWielkoscCzcionki), fEditHeight(aEditHeight)
{
}
