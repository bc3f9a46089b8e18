#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TvhQuery;
class TQPOZDEKRETU;
class TQWSKAZDEKR;
class TQSYNTETYKIROZRACHKONTA;

// Queries of one accounting table, one per fiscal year, made on first use and kept; vhClose closes them
// all so that each reads its year again on next use. The cache owns its queries.
class TCacheFilteredQuery : public TObject {
public:
    ~TCacheFilteredQuery() override;
    virtual void vhClose();
    int Count() const { return static_cast<int>(fList.size()); }

protected:
    // The query of the year, made with the table's object, select "*" and the year's condition.
    TvhQuery* GetYearQuery(int aID_RokObr, const QString& table, TvhQuery* (*create)());

private:
    std::vector<std::pair<int, std::unique_ptr<TvhQuery>>> fList;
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
TCachePozDekretu* GetCachePozDekretu();
TCacheWskazDekr* GetCacheWskazDekr();
TCacheSyntetykiRozrachKonta* GetCacheSyntetykiRozrachKonta();
// Frees the caches that were made, in a fixed order, while their database is still there.
void ZwolnijCacheRokObr();
