/*
 * Draws a form box of fixed size and the number, caption or centred text inside it. SetCanvas has
 * to come first and AvailableWidth second, because texts are measured on fBuforCanvas and Print
 * relies on the widths found then. Print takes a point without the page shift and adds the shift
 * itself, so derived classes pass the original X and Y on to the base. With fTylkoDane set, these
 * Print methods draw nothing.
 */
#include "declarations/forms/PitField.h"

#include <algorithm>

int32_t WymuszonyRozmiarOpisu = 0;

namespace {

constexpr int32_t Bialy = 0xFFFFFF;

std::unique_ptr<TPrintHTML> Opis(const QString& aText, int32_t aSize, TPrintAlign aAlign)
{
    std::unique_ptr<TPrintHTML> opis(TPrintHTML::CreateFont(aText, QStringLiteral("Arial"), aSize, false, aAlign));
    opis->SetNieDzielNaSylaby(true);
    return opis;
}

} // namespace

TPitField::TPitField(TPrintLength aWidth, TPrintLength aHeight) : fHeight(aHeight), fWidth(aWidth) {}

// The offered width is ignored: a field keeps the width given to its constructor.
void TPitField::AvailableWidth(TPrintLength) { TPrintPitObject::AvailableWidth(fWidth); }

void TPitField::Print(TPrintLength X, TPrintLength Y)
{
    if (fTylkoDane)
        return;
    const TPrintLength L = X + PrzesuniecieStronyX();
    const TPrintLength T = Y + PrzesuniecieStronyY();
    const TPrintLength R = L + fWidth;
    const TPrintLength B = T + fHeight;
    TPrintPitObject::Print(L, T);
    fPrintCanvas->SetPenWidth(fBoldLine ? MmD(5) : MmD(2));
    // The white fill covers the whole box, so it has to come before the edges, which it would
    // otherwise paint over.
    if (!fCieniowane) {
        fPrintCanvas->SetBrushColor(Bialy);
        FillBackGround(L, T, R, B);
    }
    // The four edge flags add lines and do not replace the frame. To get a single edge, fNoFrame
    // must be set as well.
    if (fTylkoLewy)
        fPrintCanvas->Line(L, T, L, B);
    if (fTylkoGora)
        fPrintCanvas->Line(L, T, R, T);
    if (fTylkoDol)
        fPrintCanvas->Line(L, B, R, B);
    if (fTylkoPrawy)
        fPrintCanvas->Line(R, T, R, B);
    if (!fNoFrame)
        fPrintCanvas->Rectangle(L, T, R, B);
}

TPitFieldData::TPitFieldData(const QString& aNr, const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight,
                             int32_t aSize)
    : TPitField(aWidth, aHeight), fNr(aNr),
      fCaption(Opis(aCaption, WymuszonyRozmiarOpisu > 0 ? WymuszonyRozmiarOpisu : aSize, paLeft))
{
}

TPitFieldData::TPitFieldData(const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight, int32_t aSize)
    : TPitFieldData(QString(), aCaption, aWidth, aHeight, aSize)
{
}

TPitFieldData::~TPitFieldData() = default;

void TPitFieldData::AvailableWidth(TPrintLength aWidth)
{
    TPitField::AvailableWidth(aWidth);
    fBuforCanvas->ZmienFont(fCaption->FontName(), fCaption->ActSize(), fCaption->GetFontStyle());
    if (fNr.isEmpty()) {
        fNrWidth = TPrintLength();
        fCaption->AvailableWidth(fWidth - Currency(4));
    } else {
        fNrWidth = fBuforCanvas->TextWidth(fNr);
        // The number takes its width plus 3 mm, but at least 4 mm are kept back. In a 60 mm field
        // a 5 mm number leaves 52 mm for the caption, and a 0.5 mm number leaves 56 mm.
        fCaption->AvailableWidth(fWidth - std::max(fNrWidth + Currency(3), TPrintLength(Currency(4))));
    }
}

void TPitFieldData::Print(TPrintLength X, TPrintLength Y)
{
    if (fTylkoDane)
        return;
    TPitField::Print(X, Y);
    const TPrintLength x = X + PrzesuniecieStronyX() + MmD(15);
    const TPrintLength y = Y + PrzesuniecieStronyY() + MmD(2);
    fPrintCanvas->ZmienFont(fCaption->FontName(), fCaption->ActSize(), 0, fCaption->GetFontStyle());
    if (!fNr.isEmpty())
        fPrintCanvas->TextOut(x, y, fNrWidth, fNr);
    // The caption starts right after the number. fNrWidth is zero for a field without one, so the
    // caption then moves to the left inset.
    fCaption->Print(x + fNrWidth, y);
}

void TPitFieldData::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitField::SetCanvas(aPrintCanvas, aBuforCanvas);
    // The caption is a separate object held by this class, so it must be given the canvases here
    // before it can be measured or printed.
    fCaption->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPitFieldData::DrukujWartosc(TPrintObject* aValue, TPrintLength X, TPrintLength Y)
{
    // There is no test of fTylkoDane here, so a value still prints when the box is left out. The
    // page shift is added here, so callers pass the unshifted point.
    aValue->Print(X + PrzesuniecieStronyX(), Y + PrzesuniecieStronyY());
}

void TPitFieldData::MeasureValue(TPrintTextObject* aValue, TPrintLength aWidth)
{
    fBuforCanvas->ZmienFont(aValue->GetFontName(), aValue->GetSize(), aValue->GetFontStyle());
    aValue->AvailableWidth(aWidth);
}

TPrintLength TPitFieldData::WysokoscA()
{
    fBuforCanvas->ZmienFont(fCaption->FontName(), fCaption->ActSize(), fCaption->GetFontStyle());
    return fBuforCanvas->TextHeight(QStringLiteral("A"));
}

QString TPitFieldData::Nazwa() const
{
    return fNr.isEmpty() ? QStringLiteral("\"%1\"").arg(fCaption->GetHtmlText()) : fNr;
}

void TPitFieldData::PolozEdytor(IPrintEdit* aEdit, TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth,
                                TPrintLength aHeight)
{
    aEdit->SetPageNo(fActPageNo, fActColumnNo);
    // The bounds are used as given, with no page shift added.
    aEdit->SetBoundsMM(aLeft, aTop, aWidth, aHeight);
    fPrintCanvas->AddPrintEdit(aEdit);
}

TPitFieldOnlyText::TPitFieldOnlyText(const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight)
    : TPitField(aWidth, aHeight), fPrintOnlyText(Opis(aCaption, 8, paCenter))
{
}

TPitFieldOnlyText::~TPitFieldOnlyText() = default;

void TPitFieldOnlyText::AvailableWidth(TPrintLength aWidth)
{
    TPitField::AvailableWidth(aWidth);
    fBuforCanvas->ZmienFont(fPrintOnlyText->FontName(), fPrintOnlyText->ActSize(), fPrintOnlyText->GetFontStyle());
    // The 3 mm match the 1.5 mm inset in Print: in a 60 mm box the text gets 57 mm, with 1.5 mm
    // left on both sides.
    fPrintOnlyText->AvailableWidth(fWidth - Currency(3));
}

void TPitFieldOnlyText::Print(TPrintLength X, TPrintLength Y)
{
    if (fTylkoDane)
        return;
    TPitField::Print(X, Y);
    fPrintOnlyText->Print(X + PrzesuniecieStronyX() + MmD(15), Y + PrzesuniecieStronyY() + MmD(2));
}

void TPitFieldOnlyText::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPitField::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintOnlyText->SetCanvas(aPrintCanvas, aBuforCanvas);
}
