/*
 * Spreads one text over several pages by whole lines and draws on each page its share of them,
 * with frame lines where they were asked for. AvailableWidth breaks the text; then
 * ShareRowsOnPages, called page by page in ascending order, notes in FPagesInfo which lines each
 * page takes. Height and Print look up the record of the current page, fActPageNo, and give
 * nothing for a page without one. ClearAfterAction drops these records, while the frame settings
 * in FPagesFrame stay.
 */
#include "print/engine/objects/PrintTextObjectDivided.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/engine/objects/TextChars.h"

TPrintTextObjectDivided::TPrintTextObjectDivided(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign)
    : TPrintTextObject(aText, aSize, aBold, aAlign)
{
}

void TPrintTextObjectDivided::SetForceWidth(TPrintLength aWidth)
{
    fForceWidth = aWidth;
    // The lines keep their old breaks until the next BreakTextToLine, which AvailableWidth calls.
    fAvailableWidth = aWidth;
}

void TPrintTextObjectDivided::AddFrameToPage(int32_t aPageNo, bool aTop, bool aLeft, bool aRight, bool aBottom)
{
    // emplace keeps an existing entry, so the first frame set for a key wins and a later call for
    // the same key changes nothing. The special keys are 0 and negative and share the map with
    // real page numbers, which therefore have to be above 0. The struct lists its sides in another
    // order than the parameters, so the braces rearrange them.
    FPagesFrame.emplace(aPageNo, TPrintTextObjectDividedFrame{aTop, aBottom, aLeft, aRight});
}

void TPrintTextObjectDivided::AddFrameToAllPages(bool aTop, bool aLeft, bool aRight, bool aBottom)
{
    AddFrameToPage(AllPagesKey, aTop, aLeft, aRight, aBottom);
}

void TPrintTextObjectDivided::AddFrameToFirstPage(bool aTop, bool aLeft, bool aRight, bool aBottom)
{
    AddFrameToPage(FirstPageKey, aTop, aLeft, aRight, aBottom);
}

void TPrintTextObjectDivided::AddFrameToLastPage(bool aTop, bool aLeft, bool aRight, bool aBottom)
{
    AddFrameToPage(LastPageKey, aTop, aLeft, aRight, aBottom);
}

void TPrintTextObjectDivided::SetTextPadding(TPrintLength aTop, TPrintLength aLeft, TPrintLength aRight,
                                             TPrintLength aBottom)
{
    fTopPadding = aTop;
    fLeftPadding = aLeft;
    fRightPadding = aRight;
    fBottomPadding = aBottom;
}

void TPrintTextObjectDivided::SetFrameSizeFix(TPrintLength aTop, TPrintLength aLeft, TPrintLength aRight,
                                              TPrintLength aBottom)
{
    fTopFrameFix = aTop;
    fLeftFrameFix = aLeft;
    fRightFrameFix = aRight;
    fBottomFrameFix = aBottom;
}

void TPrintTextObjectDivided::AvailableWidth(TPrintLength aWidth)
{
    // The offered width is only remembered. The parent's version is not called, as it would break
    // the text for that width instead of the forced one.
    fTrueAvailableWidth = aWidth;
    if (fForceWidth != TPrintLength() && fForceWidth != fAvailableWidth)
        fAvailableWidth = fForceWidth;
    BreakTextToLine();
}

// The fix is added at the moment of the call, so a later SetHeightFix leaves fAvailableHeight as
// it is.
void TPrintTextObjectDivided::AvailableHeight(TPrintLength aHeight) { fAvailableHeight = aHeight + FHeightFix; }

int32_t TPrintTextObjectDivided::LineCount() const
{
    // Counts the lines of the broken text, so the text has to be broken before pages are shared
    // out.
    return int32_t(Global::GetIloscPol(fTextObject->BreakedText(), TextChars::Lf));
}

int32_t TPrintTextObjectDivided::FittingLines(int32_t aFrom, TPrintLength aAvailable, TPrintLength& aUsed) const
{
    const int32_t lines = LineCount();
    for (int32_t k = aFrom; k <= lines; ++k) {
        aUsed += fTextObject->HeightLine();
        if (aUsed > aAvailable + FHeightFix)
            return k - 1;
    }
    return lines;
}

// Unlike the parent, this gives the height of the current page's share, not of the whole text, and
// does not break the text.
TPrintLength TPrintTextObjectDivided::Height()
{
    if (fActPageNo <= 0)
        return TPrintLength();
    const auto info = FPagesInfo.find(fActPageNo);
    return info == FPagesInfo.end() ? TPrintLength() : info->second.Height;
}

bool TPrintTextObjectDivided::ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight)
{
    aUsedHeight = TPrintLength();
    int32_t start = 1;
    const TPrintTextObjectDividedPageInfo* previous = nullptr;
    if (!FPagesInfo.empty()) {
        // The map is sorted by page number, so its last record is the preceding page only if pages
        // are shared out in ascending order.
        previous = &FPagesInfo.rbegin()->second;
        start = previous->StopTextLine + 1;
    }
    const int32_t lines = LineCount();
    const int32_t r = FittingLines(start, aAvailableHeight, aUsedHeight);
    int32_t stop = r;
    if (r < lines)
        stop = r - 1;
    else
        aUsedHeight += fTextObject->HeightLine();
    // Not even one line fitted: nothing goes on this page and the next one starts at the same line.
    if (stop < start) {
        stop = start - 1;
        aUsedHeight = TPrintLength();
    }
    TPrintTextObjectDividedPageInfo info;
    info.StartTextLine = start;
    info.StopTextLine = stop;
    info.Height = aUsedHeight;
    info.HeightSum = previous ? previous->HeightSum + aUsedHeight : aUsedHeight;
    FPagesInfo[aPageNo] = info;
    // True once the last line has a page, which tells the caller that the text is finished.
    return stop >= lines;
}

void TPrintTextObjectDivided::ClearAfterAction()
{
    TPrintTextObject::ClearAfterAction();
    FPagesInfo.clear();
}

int32_t TPrintTextObjectDivided::FirstTextPage() const
{
    // A page that had no room for a line keeps an empty record; the text starts on the next one.
    for (const auto& [page, info] : FPagesInfo)
        if (info.StopTextLine >= info.StartTextLine)
            return page;
    return 0;
}

TPrintTextObjectDividedFrame TPrintTextObjectDivided::PageFrame() const
{
    // Later settings replace earlier ones as a whole: the frame for all pages gives way to that of
    // this page number, and that to the first page's frame.
    TPrintTextObjectDividedFrame frame;
    if (const auto all = FPagesFrame.find(AllPagesKey); all != FPagesFrame.end())
        frame = all->second;
    if (const auto page = FPagesFrame.find(fActPageNo); page != FPagesFrame.end())
        frame = page->second;
    if (fActPageNo == FirstTextPage())
        if (const auto first = FPagesFrame.find(FirstPageKey); first != FPagesFrame.end())
            frame = first->second;
    if (!FPagesInfo.empty() && fActPageNo == FPagesInfo.rbegin()->first)
        if (const auto last = FPagesFrame.find(LastPageKey); last != FPagesFrame.end()) {
            // The last page's sides are added rather than replacing the others, so when the text
            // fits on one page, a first frame with top, left and right and a last frame with
            // bottom make a closed box.
            frame.Top = frame.Top || last->second.Top;
            frame.Bottom = frame.Bottom || last->second.Bottom;
            frame.Left = frame.Left || last->second.Left;
            frame.Right = frame.Right || last->second.Right;
        }
    return frame;
}

void TPrintTextObjectDivided::Print(TPrintLength X, TPrintLength Y)
{
    // Calls the base class directly, because the parent's Print would draw the lines from the
    // first one on instead of this page's share.
    TPrintObject::Print(X, Y);
    const auto found = FPagesInfo.find(fActPageNo);
    if (found == FPagesInfo.end())
        return;
    const TPrintTextObjectDividedPageInfo& info = found->second;
    const TTextObject& t = *fTextObject;
    fPrintCanvas->ZmienFont(t.FontName(), t.Size(), t.Color(), t.GetFontStyle());
    const int32_t lines = LineCount();
    TPrintLength top = Y;
    for (int32_t i = info.StartTextLine; i <= info.StopTextLine; ++i) {
        bool hard = false;
        const QString line = PrintedLine(i, hard);
        TPrintLength left;
        TPrintLength lineWidth;
        LineRoom(i, X, left, lineWidth);
        // The right padding narrows every line but the first, which gives up its indent instead.
        if (i != 1)
            lineWidth -= fRightPadding;
        top += fTopPadding;
        // Here lines counts the whole text, so a paragraph that runs on to the next page keeps its
        // last line on this page stretched.
        PrintLine(line, X, left + fLeftPadding, top, lineWidth, hard || i == lines);
        top += t.HeightLine();
        // Leaving here also skips the frame.
        if (t.MaxHeigthLine() != TPrintLength() && top > Y + t.MaxHeigthLine())
            return;
    }
    const TPrintTextObjectDividedFrame frame = PageFrame();
    if (!frame.Top && !frame.Bottom && !frame.Left && !frame.Right)
        return;
    const TPrintLength left = X + fLeftFrameFix;
    const TPrintLength ftop = Y + fTopFrameFix;
    // The right edge is reckoned from the corrected left one, so the left fix shifts both: X 10,
    // left fix -1, width 100 and right fix 2 give 9 and 111. The top fix acts on the bottom edge
    // in the same way.
    const TPrintLength right = left + fAvailableWidth + fRightFrameFix;
    const TPrintLength bottom = ftop + info.Height + fBottomFrameFix;
    if (frame.Top)
        fPrintCanvas->Line(left, ftop, right, ftop);
    if (frame.Bottom)
        fPrintCanvas->Line(left, bottom, right, bottom);
    if (frame.Left)
        fPrintCanvas->Line(left, ftop, left, bottom);
    if (frame.Right)
        fPrintCanvas->Line(right, ftop, right, bottom);
}
