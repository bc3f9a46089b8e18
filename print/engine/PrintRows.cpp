/*
 * Lays rows out over pages and later prints them from the records it kept. Layout goes page by
 * page through ShareRowsOnPages, which continues from fSharedRowsIndex, fills a TDataOfPage with
 * the range of rows and the heights used, and returns true once the last row is placed. Height,
 * LastRowOnPage and Print then look up the record of fActPageNo, so they have nothing to give for
 * a page that was not laid out. ClearAfterAction has to run before the same rows are laid out
 * again.
 */
#include "print/engine/PrintRows.h"

#include "print/engine/settings/PrintParamList.h"

TPrintRows::TPrintRows() : fRowList(std::make_unique<TPrintObjectList>()) {}

TPrintRows::~TPrintRows() = default;

TPrintLength TPrintRows::GetRowSpacing(int32_t, TPrintObject*) { return TPrintLength(); }
TPrintLength TPrintRows::GetFooterHeight() { return TPrintLength(); }
TPrintLength TPrintRows::GetLastFooterHeight() { return TPrintLength(); }
// Goes through the virtual GetTitleHeight, so a class overriding that one alone gets the same
// title height on the first page too.
TPrintLength TPrintRows::GetFirstTitleHeight() { return GetTitleHeight(); }
TPrintLength TPrintRows::GetTitleHeight() { return TPrintLength(); }
TPrintLength TPrintRows::GetAdditionalHeight() { return TPrintLength(); }
void TPrintRows::ClearData() { fRowList->Clear(); }

TDataOfPage* TPrintRows::GetDataOfPage(int32_t aPageNo) const
{
    for (const auto& page : fPageList)
        if (page->PageNo == aPageNo)
            return page.get();
    return nullptr;
}

bool TPrintRows::LastRowOnPage() const
{
    const TDataOfPage* page = GetDataOfPage(fActPageNo);
    return page && page->LastPage;
}

void TPrintRows::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    for (int i = 0; i < fRowList->Count(); ++i)
        fRowList->Items(i)->SetAvailableWidth(aWidth);
}

void TPrintRows::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fRowList->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintRows::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    fRowList->SetParams(aParamList);
}

TPrintLength TPrintRows::Height()
{
    if (fActPageNo == 0)
        return TPrintLength();
    const TDataOfPage* page = GetDataOfPage(fActPageNo);
    return page ? page->Height() : TPrintLength();
}

// The height in one unbroken piece, without row spacing and without the footer that a broken page
// carries.
TPrintLength TPrintRows::AbsoluteHeight()
{
    return GetLastFooterHeight() + fRowList->TotalHeight() + GetFirstTitleHeight() + GetAdditionalHeight();
}

void TPrintRows::ClearAfterAction()
{
    TPrintObject::ClearAfterAction();
    fPageList.clear();
    // Without this reset the next layout would find the index past the last row and report itself
    // finished with no height.
    fSharedRowsIndex = 0;
}

bool TPrintRows::ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight)
{
    const int32_t rows = fRowList->Count();
    // An empty container, or one already placed to its end, uses no height and leaves no record
    // for the page.
    if (fSharedRowsIndex >= rows) {
        aUsedHeight = TPrintLength();
        return true;
    }
    const bool nothingPlaced = fSharedRowsIndex == 0;
    const TPrintLength f = rows == 1 ? GetLastFooterHeight() : GetFooterHeight();
    const TPrintLength t = nothingPlaced ? GetFirstTitleHeight() : GetTitleHeight();
    const TPrintLength need = f + t + GetAdditionalHeight() + fRowList->Items(fSharedRowsIndex)->Height();
    // A start that does not fit waits for the next page when less than half a page is left. On a
    // 297 mm page with 120 needed, 100 left means waiting, but a need of 160 with 150 left still
    // goes on and fills what there is.
    if (need > aAvailableHeight && fParamList && aAvailableHeight < fParamList->PageHeight() / Currency(2)) {
        aUsedHeight = TPrintLength();
        return false;
    }
    auto page = std::make_unique<TDataOfPage>();
    page->PageNo = aPageNo;
    page->FirstRow = fSharedRowsIndex;
    page->FooterHeight = GetFooterHeight();
    page->TitleHeight = t;
    page->AdditionalHeight = GetAdditionalHeight();
    page->FirstPage = nothingPlaced;
    TPrintLength a = aAvailableHeight - page->Height();
    if (a < TPrintLength()) {
        aUsedHeight = TPrintLength();
        return false;
    }
    bool result = false;
    int32_t n = 1;
    TPrintLength s;
    bool done = false;
    while (!done) {
        TPrintObject* r = fRowList->Items(fSharedRowsIndex);
        // A row that can divide keeps its own place. While it has more to lay out the index stays
        // on it, so the next page continues with the same row.
        if (r->CanDivideOnPage()) {
            TPrintLength h;
            const bool all = r->ShareRowsOnPages(aPageNo, h, a);
            page->LastRow = fSharedRowsIndex;
            page->RowHeight += h;
            a -= h;
            if (!all) {
                done = true;
                continue;
            }
            ++fSharedRowsIndex;
            if (fSharedRowsIndex >= rows) {
                result = true;
                page->LastPage = true;
                done = true;
            }
            continue;
        }
        const TPrintLength sp = GetRowSpacing(n, r);
        const TPrintLength l = fSharedRowsIndex == rows - 1 ? GetLastFooterHeight() : TPrintLength();
        const TPrintLength rh = r->Height();
        // With 10 left, a row of 8 and a spacing of 3 fail here but pass the next test, which
        // places the row without spacing and closes the page.
        if (a >= rh + l + sp) {
            page->LastRow = fSharedRowsIndex;
            page->RowHeight += rh + sp;
            page->FooterHeight += l;
            a -= rh + sp;
            s = sp;
            ++fSharedRowsIndex;
            ++n;
        } else if (a >= rh + l) {
            page->LastRow = fSharedRowsIndex;
            page->RowHeight += rh;
            page->FooterHeight += l;
            a -= rh;
            s = TPrintLength();
            ++fSharedRowsIndex;
            done = true;
        } else if (page->LastRow >= 0) {
            done = true;
        } else {
            // The page holds no row yet, so this one is placed even when too tall, cut to the room
            // left; otherwise it would be put off from page to page without end.
            page->LastRow = fSharedRowsIndex;
            page->RowHeight = rh;
            if (a < rh) {
                page->RowHeight = a;
                r->SetMaxHeight(a - Currency(2));
            }
            page->FooterHeight += l;
            a -= r->Height();
            s = TPrintLength();
            ++fSharedRowsIndex;
            done = true;
        }
        if (fSharedRowsIndex >= rows) {
            result = true;
            page->LastPage = true;
            done = true;
        }
    }
    // The spacing counted after the last row separates nothing: three rows of 8 with a spacing of
    // 3 add up to 33 but take 30.
    page->RowHeight -= s;
    aUsedHeight = page->Height();
    if (page->LastRow >= 0)
        fPageList.push_back(std::move(page));
    return result;
}

void TPrintRows::Print(TPrintLength X, TPrintLength Y)
{
    const TDataOfPage* page = GetDataOfPage(fActPageNo);
    if (!page)
        return;
    int32_t n = 1;
    for (int32_t i = page->FirstRow; i <= page->LastRow; ++i, ++n) {
        TPrintObject* row = fRowList->Items(i);
        row->Print(X, Y);
        Y += row->Height() + GetRowSpacing(n, row);
    }
}
