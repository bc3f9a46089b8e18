#pragma once

#include "print/engine/objects/PrintTextObject.h"

#include <map>

// Which lines of a divided text went on one page and the height they used.
struct TPrintTextObjectDividedPageInfo {
    int32_t StartTextLine = 0;
    int32_t StopTextLine = 0;
    TPrintLength Height;
    TPrintLength HeightSum;
};

// Which sides of a divided text's frame are drawn.
struct TPrintTextObjectDividedFrame {
    bool Top = false;
    bool Bottom = false;
    bool Left = false;
    bool Right = false;
};

// A text split over pages by whole lines, with paddings and per-page frames. Its text is broken for a
// forced width rather than the width the layout offers.
class TPrintTextObjectDivided : public TPrintTextObject {
public:
    static constexpr int32_t AllPagesKey = -1;
    static constexpr int32_t FirstPageKey = 0;
    static constexpr int32_t LastPageKey = -99;

    TPrintTextObjectDivided(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign);

    virtual void SetForceWidth(TPrintLength aWidth);
    virtual void AddFrameToPage(int32_t aPageNo, bool aTop, bool aLeft, bool aRight, bool aBottom);
    virtual void AddFrameToAllPages(bool aTop, bool aLeft, bool aRight, bool aBottom);
    virtual void AddFrameToFirstPage(bool aTop, bool aLeft, bool aRight, bool aBottom);
    virtual void AddFrameToLastPage(bool aTop, bool aLeft, bool aRight, bool aBottom);

    void SetTextPadding(TPrintLength aTop, TPrintLength aLeft, TPrintLength aRight, TPrintLength aBottom);
    void SetFrameSizeFix(TPrintLength aTop, TPrintLength aLeft, TPrintLength aRight, TPrintLength aBottom);
    void SetHeightFix(TPrintLength aHeight) { FHeightFix = aHeight; }
    TPrintLength HeightFix() const { return FHeightFix; }
    const std::map<int32_t, TPrintTextObjectDividedPageInfo>& PagesInfo() const { return FPagesInfo; }

    void AvailableWidth(TPrintLength aWidth) override;
    void AvailableHeight(TPrintLength aHeight) override;
    bool CanDivideOnPage() override { return true; }
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    bool ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight) override;
    void ClearAfterAction() override;

private:
    int32_t LineCount() const;
    // The last line from aFrom that fits the height; aUsed includes the line that did not fit.
    int32_t FittingLines(int32_t aFrom, TPrintLength aAvailable, TPrintLength& aUsed) const;
    // The first page that holds a line of the text, 0 when none does.
    int32_t FirstTextPage() const;
    TPrintTextObjectDividedFrame PageFrame() const;

    TPrintLength FHeightFix;
    std::map<int32_t, TPrintTextObjectDividedPageInfo> FPagesInfo;
    std::map<int32_t, TPrintTextObjectDividedFrame> FPagesFrame;
    TPrintLength fForceWidth;
    TPrintLength fTrueAvailableWidth;
    TPrintLength fTopPadding, fLeftPadding, fRightPadding, fBottomPadding;
    TPrintLength fTopFrameFix, fLeftFrameFix, fRightFrameFix, fBottomFrameFix;
};
