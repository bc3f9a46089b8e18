#pragma once

#include "platform/rtl/Object.h"
#include "print/engine/objects/PrintObject.h"

#include <memory>
#include <vector>

// One laid-out page: the objects printed from its top down and the block that ends at its bottom.
// Owns both lists, not the objects.
class TPageContainer : public TObject {
public:
    int32_t PageNo = 0;
    int32_t RealPageNo = 0;
    int32_t RealPageMax = 0;
    TPrintList* PrintTopList() { return &fPrintTopList; }
    TPrintList* PrintBottomList() { return &fPrintBottomList; }

private:
    TPrintList fPrintTopList;
    TPrintList fPrintBottomList;
};

// The pages of one render, owned; the settings point here so that the footer finds its page's numbers.
class TPageContainerList : public TObject {
public:
    int Count() const { return int(fPages.size()); }
    TPageContainer* Items(int index) const { return fPages.at(size_t(index)).get(); }
    TPageContainer* Add();
    void Clear() { fPages.clear(); }
    // The page whose PageNo is aPageNo; nil when there is none.
    TPageContainer* FindPage(int32_t aPageNo) const;

private:
    std::vector<std::unique_ptr<TPageContainer>> fPages;
};
