/*
 * Lays the printout's objects out on pages and later draws those pages. ShareObjectsOnPages
 * measures on fBuforCanvas and walks the flow, filling the top and bottom list of each page in
 * fPageList; PrintPage then replays those lists on fPrintCanvas. The state between the steps is in
 * fLayout, where s.Remaining is the height still free on the open page and must follow each
 * placement. Both canvases have to be set before the layout starts.
 */
#include "print/engine/PrintManager.h"

#include "platform/rtl/Finally.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/objects/PrintFooterObjects.h"

#include <algorithm>

namespace {

// The measuring canvas's block around one object, closed also on failure.
auto MeasuringBlock(IBuforCanvas* canvas)
{
    // The returned guard has to be kept in a named variable: dropped at once, it would close the
    // block before the object is measured.
    canvas->PoczatekBloku();
    return TFinally([canvas] { canvas->KoniecBloku(); });
}

// Both canvases' blocks around drawing one object.
auto DrawingBlock(IBuforCanvas* bufor, IPrintCanvas* print, TPrintLength y)
{
    bufor->PoczatekBloku();
    print->PoczatekBloku(y);
    return TFinally([bufor, print] {
        print->KoniecBloku();
        bufor->KoniecBloku();
    });
}

bool IsShown(TPrintObject* o) { return o->GetVisible() && o->VisibleProgramer(); }

const TPrintLength EndlessPageHeight = Currency(10000000);

} // namespace


bool TPrintManager::IsFramed() const
{
    return fPrintParamList->RectangleType() && fPrintParamList->IsGraphicsPrintType();
}

TPrintLength TPrintManager::FrameWidth() const
{
    return IsFramed() ? fBuforCanvas->PodajParametr(cpSzerokoscRamki) : TPrintLength();
}

TPrintLength TPrintManager::FrameHeight() const
{
    return IsFramed() ? fBuforCanvas->PodajParametr(cpWysokoscRamki) : TPrintLength();
}

bool TPrintManager::IsEndlessPaper() const
{
    return fPrintParamList->TxtPaperFullHeight() && fPrintParamList->IsTextPrintType();
}

bool TPrintManager::IsEveryPageTop(TPrintObject* aObject) const
{
    for (int i = 0; i < fPrintEveryPageTop.Count(); ++i)
        if (fPrintEveryPageTop.Items(i) == aObject)
            return true;
    return false;
}

TPrintLength TPrintManager::PageAvailableHeight() const
{
    const TPrintLength height = IsEndlessPaper() ? EndlessPageHeight : fPrintParamList->ClientPageHeight();
    return height - fLayout->FooterReservation;
}

// A framed page leaves the footer out of the lists, because PrintPage draws it separately at the
// margin corner.
bool TPrintManager::FooterInLists() const { return fMoveFooter && !IsFramed(); }

void TPrintManager::SetObjectWidths()
{
    TPrintParamList* p = fPrintParamList.get();
    for (int i = 0; i < fPrintAllObjectList->Count(); ++i) {
        const auto block = MeasuringBlock(fBuforCanvas);
        TPrintObject* object = fPrintAllObjectList->Items(i);
        object->SetParams(p);
        object->SetAvailableWidth(p->ClientPageWidth() - FrameWidth() * Currency(2));
    }
    if (fMoveFooter) {
        const auto block = MeasuringBlock(fBuforCanvas);
        fMoveFooter->SetParams(p);
        // The footer keeps the full width, since on a framed page it starts at the margin and not
        // inside the frame.
        fMoveFooter->AvailableWidth(p->ClientPageWidth());
    }
}

void TPrintManager::ShareObjectsOnPages()
{
    fLayout = std::make_unique<TLayoutState>();
    TLayoutState& s = *fLayout;
    for (int i = 0; i < fPrintAllObjectList->Count(); ++i) {
        TPrintObject* object = fPrintAllObjectList->Items(i);
        object->BeforePrinting();
        object->SetCanvas(fPrintCanvas, fBuforCanvas);
    }
    if (fMoveFooter)
        fMoveFooter->SetCanvas(fPrintCanvas, fBuforCanvas);
    SetObjectWidths();
    s.FooterReservation = fMoveFooter ? fMoveFooter->Height() + FrameHeight() * Currency(2) : TPrintLength();
    s.EveryPageTopHeight = fPrintEveryPageTop.TotalHeight();
    s.EveryPageBottomHeight = fPrintEveryPageBottom.TotalHeight();
    s.EveryPageHeight = s.EveryPageTopHeight + s.EveryPageBottomHeight;
    // When the repeated objects alone would fill the page, nothing would be left for the flow, so
    // they stop repeating: 60 mm of them against 60 mm available already counts. The flag and the
    // zeroed heights go together, as NewPage, EndPage and PlaceObject test the flag while
    // s.Remaining uses the heights.
    fPomijamyStopki = PageAvailableHeight() <= s.EveryPageHeight;
    if (fPomijamyStopki) {
        s.EveryPageBottomHeight = TPrintLength();
        s.EveryPageHeight = TPrintLength();
    }
    NewPage();

    fIndexOfObject = 0;
    fStartGettingObject = true;
    TPrintObject* object = NextObject();
    while (object) {
        if (dynamic_cast<TPrintEndOfPiece*>(object)) {
            const TPrintLength h = PieceHeight();
            // A piece that does not fit moves whole to a new page, and one that fits exactly moves
            // too: 40 mm against 40 remaining. On a page with nothing placed yet it stays, because
            // a new page would offer no more room.
            if (h != TPrintLength() && h >= s.Remaining && !s.Fresh) {
                EndPage();
                NewPage();
            }
        }
        PlaceObject(object);
        object = NextObject();
        if (dynamic_cast<TPrintEndOfPageNewPage*>(object)) {
            // The section ends before its marker is placed: its pages get their total, and the
            // zeroed counters make the next NewPage give RealPageNo 1.
            SetSectionPageCount();
            s.SectionPage = 0;
            s.SectionPages = 0;
        }
    }

    // The closing page does not repeat the every-page bottom objects, which come up in
    // fPrintAllObjectBottom itself, so the height held back for them is free again.
    s.Remaining += s.EveryPageBottomHeight;
    for (int i = 0; i < fPrintAllObjectBottom.Count(); ++i) {
        TPrintObject* o = fPrintAllObjectBottom.Items(i);
        if (!IsShown(o))
            continue;
        const auto block = MeasuringBlock(fBuforCanvas);
        if (o->CanDivideOnPage()) {
            TPrintLength used;
            while (!o->ShareRowsOnPages(s.Page->PageNo, used, s.Remaining)) {
                s.Page->PrintBottomList()->Add(o);
                EndClosingPage();
                NewPage();
                s.Remaining += s.EveryPageBottomHeight;
            }
            s.Page->PrintBottomList()->Add(o);
            s.Remaining -= used;
        } else {
            const TPrintLength h = o->Height();
            if (s.Remaining < h) {
                EndClosingPage();
                NewPage();
                s.Remaining += s.EveryPageBottomHeight;
            }
            s.Page->PrintBottomList()->Add(o);
            s.Remaining -= h;
        }
    }
    EndClosingPage();
    SetSectionPageCount();
    fPrintParamList->SetPageCount(fPageList->Count());
    fPrintParamList->SetPageColumnCount(fPrintAllObjectList->GetMaxColumnCount());
}

// Each call hands out one object: a top object, then its under objects one at a time, then the
// next top object. The caller sets fIndexOfObject to 0 and fStartGettingObject to true beforehand;
// the flag makes the first top object come out itself before its under objects are asked for.
TPrintObject* TPrintManager::NextObject()
{
    if (fIndexOfObject >= fPrintAllObjectTop.Count())
        return nullptr;
    if (fStartGettingObject) {
        fStartGettingObject = false;
        return fPrintAllObjectTop.Items(fIndexOfObject);
    }
    if (TPrintObject* under = fPrintAllObjectTop.Items(fIndexOfObject)->GetActUnderObject())
        return under;
    ++fIndexOfObject;
    return fIndexOfObject < fPrintAllObjectTop.Count() ? fPrintAllObjectTop.Items(fIndexOfObject) : nullptr;
}

TPrintLength TPrintManager::PieceHeight()
{
    // Walks the flow after the current object, depth first like NextObject, without moving the iterator.
    TPrintLength height;
    const auto add = [&height](TPrintObject* o) {
        if (dynamic_cast<TPrintEndOfPiece*>(o))
            return true;
        if (IsShown(o))
            height += o->AbsoluteHeight();
        return false;
    };
    for (int i = fIndexOfObject; i < fPrintAllObjectTop.Count(); ++i) {
        TPrintObject* o = fPrintAllObjectTop.Items(i);
        // The top object at fIndexOfObject has been handed out already, so only what remains under
        // it counts.
        if (i > fIndexOfObject && add(o))
            break;
        if (o->VisitRemainingUnderObjects(add))
            break;
    }
    return height;
}

void TPrintManager::NewPage()
{
    TLayoutState& s = *fLayout;
    s.Fresh = true;
    s.Page = fPageList->Add();
    ++s.SectionPage;
    ++s.SectionPages;
    s.Page->PageNo = fPageList->Count();
    s.Page->RealPageNo = s.SectionPage;
    s.Page->RealPageMax = s.SectionPages;
    s.Remaining = PageAvailableHeight() - s.EveryPageHeight;
    if (FooterInLists() && fPrintParamList->FooterOnTop())
        s.Page->PrintTopList()->Add(fMoveFooter.get());
    if (s.Page->PageNo >= 2 && !fPomijamyStopki)
        for (int i = 0; i < fPrintEveryPageTop.Count(); ++i)
            if (IsShown(fPrintEveryPageTop.Items(i)))
                s.Page->PrintTopList()->Add(fPrintEveryPageTop.Items(i));
}

void TPrintManager::EndPage()
{
    TLayoutState& s = *fLayout;
    if (!fPomijamyStopki)
        for (int i = 0; i < fPrintEveryPageBottom.Count(); ++i)
            if (IsShown(fPrintEveryPageBottom.Items(i)))
                s.Page->PrintBottomList()->Add(fPrintEveryPageBottom.Items(i));
    if (FooterInLists() && !fPrintParamList->FooterOnTop())
        s.Page->PrintBottomList()->Add(fMoveFooter.get());
}

// Closes a page of the final block; unlike EndPage it leaves out fPrintEveryPageBottom, as those
// objects are placed there on their own.
void TPrintManager::EndClosingPage()
{
    TLayoutState& s = *fLayout;
    s.Remaining += s.EveryPageBottomHeight;
    if (FooterInLists() && !fPrintParamList->FooterOnTop())
        s.Page->PrintBottomList()->Add(fMoveFooter.get());
    if (IsEndlessPaper())
        fPrintParamList->SetPageHeight(EndlessPageHeight - s.Remaining + s.EveryPageHeight + s.FooterReservation);
}

void TPrintManager::SetSectionPageCount()
{
    const TLayoutState& s = *fLayout;
    const int count = fPageList->Count();
    // With 7 pages and s.SectionPage 3 the items 4 to 6 get RealPageMax 3; NewPage could only give
    // them the count so far.
    for (int i = std::max(0, count - s.SectionPage); i < count; ++i)
        fPageList->Items(i)->RealPageMax = s.SectionPages;
}

void TPrintManager::PlaceDivisible(TPrintObject* aObject)
{
    TLayoutState& s = *fLayout;
    TPrintLength used;
    while (!aObject->ShareRowsOnPages(s.Page->PageNo, used, s.Remaining)) {
        // When no row fitted, the object is not listed on this page, where it would have nothing
        // to print.
        if (used > TPrintLength())
            s.Page->PrintTopList()->Add(aObject);
        EndPage();
        NewPage();
    }
    s.Page->PrintTopList()->Add(aObject);
    s.Remaining -= used;
}

void TPrintManager::PlaceObject(TPrintObject* aObject)
{
    if (!IsShown(aObject))
        return;
    TLayoutState& s = *fLayout;
    const auto block = MeasuringBlock(fBuforCanvas);
    // On page 1 the every-page top objects come from the flow, as NewPage adds them only from page
    // 2 on. An indivisible one takes nothing from s.Remaining, because NewPage has already held
    // back its height.
    if (s.Page->PageNo == 1 && !fPomijamyStopki && IsEveryPageTop(aObject)) {
        if (aObject->CanDivideOnPage())
            PlaceDivisible(aObject);
        else
            s.Page->PrintTopList()->Add(aObject);
    } else if (aObject->CanDivideOnPage()) {
        PlaceDivisible(aObject);
    } else {
        const TPrintLength h = aObject->Height();
        // On an empty first page of a section an object taller than the page is placed all the
        // same, since breaking would only leave a blank page: 300 mm against 250 leaves
        // s.Remaining at -50, and the next indivisible object breaks.
        if (s.Remaining < h && (s.Page->RealPageNo != 1 || s.Page->PrintTopList()->Count() > 0)) {
            EndPage();
            NewPage();
        }
        s.Page->PrintTopList()->Add(aObject);
        s.Remaining -= h;
    }
    s.Fresh = false;
}

void TPrintManager::PrintList(TPrintList* aList, int32_t aPageNo, int32_t aColumnNo, TPrintLength X, TPrintLength& Y)
{
    for (int i = 0; i < aList->Count(); ++i) {
        TPrintObject* o = aList->Items(i);
        const auto block = DrawingBlock(fBuforCanvas, fPrintCanvas, Y);
        // A divided object is listed on several pages, so it is told which one is drawn before it
        // prints.
        o->SetPageNo(aPageNo, aColumnNo);
        o->Print(X, Y);
        Y += o->Height();
    }
}

void TPrintManager::PositionBottomList(TPageContainer* aPage, TPrintLength& Y)
{
    const auto block = DrawingBlock(fBuforCanvas, fPrintCanvas, Y);
    // Anchors the block to the page bottom: 270 high, 20 of objects, shift 5 and frame 2 give 253,
    // and the space from Y up to there is skipped on the canvas.
    const TPrintLength newY = fPrintParamList->ClientPageHeight() - aPage->PrintBottomList()->TotalHeight()
                              + VerticalMarginShift() - FrameHeight();
    fPrintCanvas->VerticalSpace(newY - Y);
    Y = newY;
}

void TPrintManager::PrintPage(int32_t aPageNo, int32_t aColumnNo)
{
    TPageContainer* page = fPageList->FindPage(aPageNo);
    if (!page)
        return;
    TPrintLength Y = VerticalMarginShift() + FrameHeight();
    const TPrintLength X = HorizontalMarginShift() + FrameWidth();
    PrintList(page->PrintTopList(), aPageNo, aColumnNo, X, Y);
    PositionBottomList(page, Y);
    PrintList(page->PrintBottomList(), aPageNo, aColumnNo, X, Y);
    if (IsFramed() && fMoveFooter) {
        const auto block = DrawingBlock(fBuforCanvas, fPrintCanvas, VerticalMarginShift());
        fMoveFooter->SetPageNo(aPageNo, aColumnNo);
        fMoveFooter->Print(HorizontalMarginShift(), VerticalMarginShift());
    }
}

TPageContainer* TPageContainerList::Add()
{
    // PageNo stays 0 until NewPage sets it. The pointer returned survives further additions,
    // because the vector moves the unique_ptrs and not the pages, and ends with Clear.
    fPages.push_back(std::make_unique<TPageContainer>());
    return fPages.back().get();
}

TPageContainer* TPageContainerList::FindPage(int32_t aPageNo) const
{
    for (const auto& page : fPages)
        if (page->PageNo == aPageNo)
            return page.get();
    return nullptr;
}
