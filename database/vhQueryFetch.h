#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <cstdint>

class TField;
class TvhQuery;

// The re-reading of one query: reopening and positioning after a window's add, edit or delete, and the
// null-updatable mode, a result set changed only locally whose changed rows are re-read one by one.
class TvhQueryFetch {
public:
    explicit TvhQueryFetch(TvhQuery& query) : FQuery(query) {}
    TvhQueryFetch(const TvhQueryFetch&) = delete;
    TvhQueryFetch& operator=(const TvhQueryFetch&) = delete;

    // Reopens and positions the query; exceptions go to the caller.
    void ReQuery(Global::Tklawisz kl, const QVariant& IdValue, const QString& param);
    // The rows read anew are no longer changed locally.
    void ForgetChangedRows() { FNullUpdatableRows.clear(); }

    void PrepareNullUpdatableQuery(const QString& IdColumnName, const QString& IdColumnsPrefix);
    void ReQueryNullUpdate(Global::Tklawisz kl, const QVariant& NewIdValue, const QString& param);
    bool RowIsNullUpdatable() const;
    bool NullUpdatableQuery() const { return FNullUpdatableQuery; }

private:
    void Reopen(const QString& param);

    TvhQuery& FQuery;
    bool FNullUpdatableQuery = false;
    QString FIdColumnsPrefix;
    QSet<int64_t> FNullUpdatableRows;
    TField* FNullUpdatableField = nullptr;
};
