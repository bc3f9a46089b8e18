#include "tables/generated/trade-stock-bookkeeping.h"

TmyTreeList* TQWZORPlanuKont::GetTreeList(int, int)
{
    if (!fTreeList) {
        if (!Active())
            vhOpen(QString());
        fTreeList = std::make_unique<TmyTreeList>(this);
    }
    return fTreeList.get();
}

void TQWZORPlanuKont::RefreshTreeList()
{
    if (fTreeList)
        fTreeList->SetNeedRefresh(true);
}

bool TQWZORPlanuKont::vhClose(const QString& param)
{
    const bool closed = TvhQuery::vhClose(param);
    RefreshTreeList();
    return closed;
}

void TQWZORPlanuKont::DoAfterClose()
{
    TvhQuery::DoAfterClose();
    RefreshTreeList();
}
