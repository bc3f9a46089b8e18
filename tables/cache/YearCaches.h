#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TvhQuery;
class TmyTreeList;
class TQPOZDEKRETU;
class TQWSKAZDEKR;
class TQSYNTETYKIROZRACHKONTA;
class TQWZORPlanuKont;

// Queries of one accounting table, one per key (a fiscal year, or a chart within a year), made on first
// use and kept; vhClose closes them all so that each reads its rows again on next use. The cache owns its
// queries.
class TCacheFilteredQuery : public TObject {
public:
    ~TCacheFilteredQuery() override;
    virtual void vhClose();
    int Count() const { return static_cast<int>(fList.size()); }

protected:
    // The query kept under the key, or a new one of the table's object with select "*" and the condition.
    TvhQuery* GetKeyQuery(int key, const QString& table, const QString& where, TvhQuery* (*create)());
    const std::vector<std::pair<int, std::unique_ptr<TvhQuery>>>& List() const { return fList; }

private:
    std::vector<std::pair<int, std::unique_ptr<TvhQuery>>> fList;
};

// The account queries of one fiscal year, one per chart (template list).
class TCacheSpisWzorowKont : public TCacheFilteredQuery {
public:
    explicit TCacheSpisWzorowKont(int aID_ROKOBR) : fID_RokObr(aID_ROKOBR) {}
    TQWZORPlanuKont* GetQuery(int aID_Spis);
    // The first of the year's queries that holds the row, positioned on it; nullptr when none does.
    TQWZORPlanuKont* GetQueryFromID(int aID_WzorPlanuKont);
    void RefreshTreeList();

private:
    int fID_RokObr;
};

// The account queries of the program by fiscal year, then chart, and the chart-of-accounts tree handed
// out last. The trees belong to their account queries.
class TCacheWzorPlanuKont : public TCacheFilteredQuery {
public:
    ~TCacheWzorPlanuKont() override;
    void vhClose() override;
    int YearCount() const { return static_cast<int>(fYears.size()); }
    TQWZORPlanuKont* GetQuery(int aID_RokObr, int aID_SpisWzorowKont);
    // The query that holds the row, positioned on it; for a row that does not exist, the (empty) query of
    // year 0 and chart 0.
    TQWZORPlanuKont* GetQueryFromID(int aID_WzorPlanuKont);
    TmyTreeList* GetTreeList(int aID_RokObr, int aID_SpisWzorowKont);
    void RefreshTreeList();
    // True when no chart has an account in the year.
    bool YearIsEmpty(int aID_ROKOBR);

private:
    TCacheSpisWzorowKont* GetYearCache(int aID_RokObr);
    std::pair<int, int> GetYearAndListFromID(int aID_WzorPlanuKont);

    std::vector<std::pair<int, std::unique_ptr<TCacheSpisWzorowKont>>> fYears;
    std::unique_ptr<TvhQuery> fQuery;
    int fID_SpisWzorowKontMem = 0;
    int fID_RokObrMem = 0;
    TmyTreeList* fMemTreeList = nullptr;
    TQWZORPlanuKont* fMemQuery = nullptr;
};

class TCachePozDekretu : public TCacheFilteredQuery {
public:
    TQPOZDEKRETU* GetQuery(int aID_RokObr);
};

class TCacheWskazDekr : public TCacheFilteredQuery {
public:
    TQWSKAZDEKR* GetQuery(int aID_RokObr);
};

class TCacheSyntetykiRozrachKonta : public TCacheFilteredQuery {
public:
    TQSYNTETYKIROZRACHKONTA* GetQuery(int aID_RokObr);
};

// The single caches, made on first call.
TCacheWzorPlanuKont* GetCacheWzorPlanuKont();
TCachePozDekretu* GetCachePozDekretu();
TCacheWskazDekr* GetCacheWskazDekr();
TCacheSyntetykiRozrachKonta* GetCacheSyntetykiRozrachKonta();
// Frees the caches that were made, in the fixed order of the program's end, while their database is still
// there; each closes what it holds.
void ZwolnijCacheRokObr();
