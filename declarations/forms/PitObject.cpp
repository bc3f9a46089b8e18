/*
 * Gives form objects their shared print state and draws the areas that hold lines of fields.
 * SetParams decides between a full printout and data only, and in the latter case takes over a
 * shift for each page, which is looked up by fActPageNo. An area passes canvases, page number and
 * parameters on to its lines, so these calls must reach it before Print. Coordinates go down
 * unshifted, and each object adds the page shift when it draws.
 */
#include "declarations/forms/PitObject.h"

#include "print/engine/settings/PrintParamList.h"

bool PitParam::Bool(TPrintParamList* aParamList, int32_t aNumber)
{
    // A missing list, a missing parameter and one of another type all read as false.
    auto* param = aParamList ? dynamic_cast<TPrintParamBool*>(aParamList->GetParam(aNumber)) : nullptr;
    return param && param->Value();
}

TPrintPitObject::TPrintPitObject() : fSpaceTextX(Currency(1)), fSpaceTextY(Currency(1)) {}

void TPrintPitObject::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    auto* przesun =
        aParamList ? dynamic_cast<TPrintParamPityPrzesun*>(aParamList->GetParam(PitParam::TylkoDane)) : nullptr;
    // One parameter carries both the data-only switch and the shifts. When it is off the shifts
    // are cleared, so those of an earlier parameter list do not stay in force.
    fTylkoDane = przesun && przesun->Value();
    if (fTylkoDane)
        UstawPrzesuniecie(przesun->Przesuniecie);
    else
        WyczyscPrzesuniecie();
    // This has to follow the setting of fTylkoDane, since data-only printing must leave out the
    // grey background.
    fGreyBackGround = PitParam::Bool(aParamList, PitParam::DrukujCieniowane) && fCieniowane && !fTylkoDane;
}

TPrintLength TPrintPitObject::Przesuniecie(int aKolumna) const
{
    // Pages count from 1 and rows from 0. With two rows, page 2 uses row 1, while page 3 and an
    // unset page 0 get no shift.
    if (fActPageNo < 1 || fActPageNo > int32_t(fPrzesuniecie.size()))
        return TPrintLength();
    return fPrzesuniecie[size_t(fActPageNo - 1)][size_t(aKolumna)];
}

TPrintLength TPrintPitObject::PrzesuniecieStronyX() const { return Przesuniecie(0); }

TPrintLength TPrintPitObject::PrzesuniecieStronyY() const { return Przesuniecie(1); }

bool TPrintPitObject::EditState() const { return fParamList && fParamList->EditState(); }

void TPrintPitObject::UstawFont(const QString& aName, int32_t aSize, TFontStyles aStyle)
{
    // Both canvases change together, so that widths measured on one hold for text printed on the
    // other. The 0 is the text colour.
    fBuforCanvas->ZmienFont(aName, aSize, aStyle);
    fPrintCanvas->ZmienFont(aName, aSize, 0, aStyle);
}

TPitLine::TPitLine(TPrintLength aHeight) : fHeight(aHeight), fPrzesuniecie(MmD(75)) {}

void TPitLine::Print(TPrintLength X, TPrintLength Y)
{
    // The items start 7.5 mm in from the area's edge and follow each other without gaps: widths of
    // 40 and 60 with X 0 put them at 7.5 and 47.5.
    TPrintLength x = X + fPrzesuniecie;
    for (int i = 0; i < Count(); ++i) {
        Items(i)->Print(x, Y);
        x += Items(i)->Width();
    }
}

TPitArea::TPitArea(TAreaShape aAreaShape, TPrintLength aHeight, TPrintLength aWidth, int32_t aBrushColor)
    : fHeight(aHeight), fWidth(aWidth), fAreaShape(aAreaShape), fBrushColor(aBrushColor)
{
    if (MaLinieDolna())
        AddUnderObject(new TPitAreaSpace());
    // Without this flag SetParams would leave fGreyBackGround false and the colour would not be
    // filled in.
    if (aAreaShape == asColor || aAreaShape == asColorWithFrame)
        SetCieniowane(true);
}

TPitArea::TPitArea(const QString& aLetter, TPrintLength aHeight, TPrintLength aWidth, const QString& aAreaCaption,
                   TAreaShape aAreaShape, int32_t aBrushColor, int32_t aFontSize)
    : TPitArea(aAreaShape, aHeight, aWidth, aBrushColor)
{
    fLetter = aLetter;
    // Only this constructor makes a caption, so the other methods test fAreaCaption before they
    // touch the letter or the caption.
    fAreaCaption = std::make_unique<TPrintTextObject>(aAreaCaption, aFontSize, true, paLeft, QStringLiteral("Arial"));
    fAreaCaption->SetNieDzielNaSylaby(true);
    SetCieniowane(true);
}

TPitArea::~TPitArea() = default;

bool TPitArea::MaLinieDolna() const
{
    // These shapes get both the space object below the area and the heavy line that Print draws at
    // the end.
    return fAreaShape == asBottomWithOutRect || fAreaShape == asTopAndBottom || fAreaShape == asBottom;
}

// A new line is not given the canvases, page number or parameters the area already has, so lines
// should be added before those are set.
void TPitArea::AddLine(TPrintLength aHeight) { fLineList.push_back(std::make_unique<TPitLine>(aHeight)); }

// The area keeps ownership of the line; the result is null when there are no lines.
TPitLine* TPitArea::LastLine() const { return fLineList.empty() ? nullptr : fLineList.back().get(); }

void TPitArea::AvailableWidth(TPrintLength)
{
    TPrintPitObject::AvailableWidth(fWidth);
    if (fAreaCaption) {
        fBuforCanvas->ZmienFont(fAreaCaption->GetFontName(), fAreaCaption->GetSize(), fAreaCaption->GetFontStyle());
        fLetterWidth = fBuforCanvas->TextWidth(fLetter);
        // The letter takes its width plus 2 mm, but at least 7.5 mm. A 6 mm letter takes 8 mm from
        // the caption's width, a 5 mm one takes 7.5 mm.
        if (fLetterWidth + Currency(2) > MmD(75))
            fAreaCaption->AvailableWidth(fWidth - fLetterWidth - Currency(2));
        else
            fAreaCaption->AvailableWidth(fWidth - MmD(75));
    }
    for (auto& line : fLineList)
        line->SetAvailableWidth(fWidth);
}

TPrintLength TPitArea::Height()
{
    // fHeight is only the heading; the lines come below it. A heading of 8 with lines of 10 and 12
    // gives 30.
    TPrintLength height = fHeight;
    for (auto& line : fLineList)
        height += line->Height();
    return height;
}

void TPitArea::RysujKsztalt(TPrintLength L, TPrintLength T, TPrintLength R, TPrintLength B)
{
    IPrintCanvas* c = fPrintCanvas;
    c->SetPenWidth(MmD(5));
    switch (fAreaShape) {
    case asTopWithOutRect:
        c->Line(L, T, R, T);
        c->SetPenWidth(MmD(2));
        break;
    case asBottomWithOutRect:
        c->Line(L, B, R, B);
        c->SetPenWidth(MmD(2));
        break;
    case asTop:
    case asTopAndBottom:
        c->Line(L, T, R, T);
        c->SetPenWidth(MmD(2));
        c->Rectangle(L, T, R, B);
        break;
    case asNone:
    case asBottom:
        c->SetPenWidth(MmD(2));
        c->Rectangle(L, T, R, B);
        break;
    case asWithOutRectAndLine:
        break;
    case asColor:
        // With grey backgrounds off this shape draws nothing, as it has no frame of its own.
        if (fGreyBackGround) {
            // A colour of -1 keeps the brush as it is. Any other colour is set for this fill only
            // and then put back to the list's grey, so that later shapes do not take it over.
            if (fBrushColor != -1)
                c->SetBrushColor(fBrushColor);
            // The pen is switched off so that the fill has no outline, and must be made solid
            // again for the lines that follow.
            c->SetPenStyle(Qt::NoPen);
            c->SetPenWidth(TPrintLength());
            c->RectangleBackRound(L, T, R, B);
            c->SetPenStyle(Qt::SolidLine);
            if (fBrushColor != -1)
                c->SetBrushColor(fParamList->GreyColor());
        }
        break;
    case asColorWithFrame:
        c->SetPenWidth(MmD(2));
        if (fGreyBackGround) {
            if (fBrushColor != -1)
                c->SetBrushColor(fBrushColor);
            // Here the pen stays on, so the filled rectangle also gets its thin frame.
            c->RectangleBackRound(L, T, R, B);
            if (fBrushColor != -1)
                c->SetBrushColor(fParamList->GreyColor());
        } else {
            c->Rectangle(L, T, R, B);
        }
        break;
    case asTopAndBottomAndFrame:
        c->SetPenWidth(MmD(7));
        c->Line(L, B, L, T);
        c->Rectangle(L, T, R, B);
        break;
    }
    c->SetPenWidth(MmD(2));
}

void TPitArea::Print(TPrintLength X, TPrintLength Y)
{
    const TPrintLength L = X + PrzesuniecieStronyX();
    const TPrintLength T = Y + PrzesuniecieStronyY();
    const TPrintLength R = L + fAvailableWidth;
    const TPrintLength B = T + Height();
    if (!fTylkoDane) {
        TPrintPitObject::Print(L, T);
        RysujKsztalt(L, T, R, B);
        if (fAreaCaption) {
            fPrintCanvas->ZmienFont(fAreaCaption->GetFontName(), fAreaCaption->GetSize(), fAreaCaption->GetColor(),
                                    fAreaCaption->GetFontStyle());
            fPrintCanvas->TextOut(L + fSpaceTextX, T + fSpaceTextY, fLetterWidth, fLetter);
            fAreaCaption->Print(L + fLetterWidth + fSpaceTextX, T + fSpaceTextY);
        }
    }
    // The lines get X and Y without the page shift, because the fields add it themselves and would
    // otherwise be moved twice. They are printed in data-only mode too, as they hold the values.
    TPrintLength y = Y + fHeight;
    for (auto& line : fLineList) {
        line->Print(X, y);
        y += line->Height();
    }
    if (!fTylkoDane) {
        fPrintCanvas->SetPenWidth(MmD(5));
        // The bottom line comes after the fields, whose white fill could otherwise cover it.
        if (MaLinieDolna())
            fPrintCanvas->Line(L, B, R, B);
        fPrintCanvas->SetPenWidth(MmD(2));
    }
}

void TPitArea::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintPitObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    if (fAreaCaption)
        fAreaCaption->SetCanvas(aPrintCanvas, aBuforCanvas);
    for (auto& line : fLineList)
        line->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPitArea::SetPageNo(int32_t aPageNo, int32_t aColumnNo)
{
    TPrintPitObject::SetPageNo(aPageNo, aColumnNo);
    // The fields need the page number as well, since it selects their row of the page shifts.
    for (auto& line : fLineList)
        line->SetPageNo(aPageNo, aColumnNo);
}

void TPitArea::SetParams(TPrintParamList* aParamList)
{
    TPrintPitObject::SetParams(aParamList);
    for (auto& line : fLineList)
        line->SetParams(aParamList);
}
