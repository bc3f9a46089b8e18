#include "print/engine/objects/PrintTextObjectDivided.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/engine/objects/TextChars.h"

namespace {

QString LineTrimmed(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    while (text.startsWith(u' '))
        text.remove(0, 1);
    return text;
}

QString LineWithoutTrailingSpaces(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

TPrintTextObjectDivided::TPrintTextObjectDivided(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign)
    : TPrintTextObject(aText, aSize, aBold, aAlign)
{
}

void TPrintTextObjectDivided::SetForceWidth(TPrintLength aWidth)
{
    fForceWidth = aWidth;
    fAvailableWidth = aWidth;
}

void TPrintTextObjectDivided::AddFrameToPage(int32_t aPageNo, bool aTop, bool aLeft, bool aRight, bool aBottom)
{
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
    fTrueAvailableWidth = aWidth;
    if (fForceWidth != TPrintLength() && fForceWidth != fAvailableWidth)
        fAvailableWidth = fForceWidth;
    BreakTextToLine();
}

void TPrintTextObjectDivided::AvailableHeight(TPrintLength aHeight) { fAvailableHeight = aHeight + FHeightFix; }

int32_t TPrintTextObjectDivided::LineCount() const
{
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
            frame.Top = frame.Top || last->second.Top;
            frame.Bottom = frame.Bottom || last->second.Bottom;
            frame.Left = frame.Left || last->second.Left;
            frame.Right = frame.Right || last->second.Right;
        }
    return frame;
}

void TPrintTextObjectDivided::Print(TPrintLength X, TPrintLength Y)
{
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
        QString line = Global::GetNazwaPola(t.BreakedText(), i, TextChars::Lf);
        FWasEnterInLastBreakedLine = int32_t(line.indexOf(TextChars::Cr) + 1);
        line.remove(TextChars::Cr);
        TPrintLength x = X;
        TPrintLength lineWidth = fAvailableWidth - fRightPadding;
        if (i == 1) {
            x = X + t.SpaceForFirstLine();
            lineWidth = fAvailableWidth - t.SpaceForFirstLine();
        }
        fBuforCanvas->ZmienFont(t.FontName(), t.Size(), t.GetFontStyle());
        TPrintLength w = fBuforCanvas->TextWidth(line);
        const bool reduced = w > lineWidth && w != TPrintLength();
        if (reduced) {
            const int32_t size = int32_t((lineWidth * Currency(t.Size()) / w).Trunc());
            fPrintCanvas->ZmienSize(size);
            fBuforCanvas->ZmienSize(size);
            w = fBuforCanvas->TextWidth(line);
        }
        x += fLeftPadding;
        top += fTopPadding;
        switch (t.Align()) {
        case paLeft:
            fPrintCanvas->TextOut(x, top, w, line);
            break;
        case paCenter:
            fPrintCanvas->TextOut(x + (lineWidth - w) / Currency(2), top, w, LineTrimmed(line));
            break;
        case paRight:
            fPrintCanvas->TextOut(X + fAvailableWidth - w, top, w, line);
            break;
        case paJustify:
            if (FWasEnterInLastBreakedLine > 0 || i == lines)
                fPrintCanvas->TextOut(x, top, w, line);
            else
                fPrintCanvas->TextOut(x, top, lineWidth, LineWithoutTrailingSpaces(line));
            break;
        }
        if (reduced) {
            fPrintCanvas->ZmienSize(t.Size());
            fBuforCanvas->ZmienSize(t.Size());
        }
        top += t.HeightLine();
        if (t.MaxHeigthLine() != TPrintLength() && top > Y + t.MaxHeigthLine())
            return;
    }
    const TPrintTextObjectDividedFrame frame = PageFrame();
    if (!frame.Top && !frame.Bottom && !frame.Left && !frame.Right)
        return;
    const TPrintLength left = X + fLeftFrameFix;
    const TPrintLength ftop = Y + fTopFrameFix;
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
