#pragma once

#include "database/vhBitSet.h"
#include "database/vhListaID.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalContainers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TField;
class TvhQuery;

// Told when the marks of a query change.
class IMarkListener {
public:
    virtual ~IMarkListener() = default;
    virtual void MarkChanged(QObject* Sender, biblStr::TOnMarkChangeType MarkType) = 0;
};

// One entry of a query's mark listeners; the listener is not owned.
class TMarkListenerOb {
public:
    explicit TMarkListenerOb(IMarkListener* listener) : FListener(listener) {}
    IMarkListener* Listener() const { return FListener; }

private:
    IMarkListener* FListener;
};

// The row marks of one query: the ids of the rows the user marked, the notifications of their changes
// and the lists of the chosen rows' ids. The query is the sender of every notification.
class TvhQueryMarks {
public:
    explicit TvhQueryMarks(TvhQuery& query) : FQuery(query) {}
    TvhQueryMarks(const TvhQueryMarks&) = delete;
    TvhQueryMarks& operator=(const TvhQueryMarks&) = delete;

    void Prepare(const QString& aIdColumnName);
    void UnPrepare();
    bool Enabled() const;
    // The key fields of the marks, found by name each time the data set opens.
    void BindFields();
    void UnbindFields();
    const QString& IdColumnName() const { return FIdColumnName; }

    void MarkRow();
    void UnMarkRow();
    void ReverseMarkRow();
    bool RowMarked() const;
    int32_t Count() const;
    int32_t VisibleCount();
    void MarkAllRows();
    void UnMarkAllRows(bool OnlyExisting);
    void ReverseMarkAllRows();
    TvhBitSet* MarkedRows() const { return FMarkedRows.get(); }
    TvhBitSet64* MarkedRows64() const { return FMarkedRows64.get(); }
    TvhBitSetStr* MarkedRowsStr() const { return FMarkedRowsStr.get(); }

    void AddListener(IMarkListener* Sender);
    void RemoveListener(IMarkListener* Sender);
    void ClearListeners() { FOnMarkChangedEventList.clear(); }
    const std::function<void(QObject* Sender)>& OnMarkCahnged() const { return FOnMarkCahnged; }
    void SetOnMarkCahnged(std::function<void(QObject* Sender)> value) { FOnMarkCahnged = std::move(value); }
    // Uses the integer mark sets of another query's marks.
    void ShareFrom(const TvhQueryMarks& other);

    QString GetMarkedRows() const;
    QString GetMarkedRows(const QString& aIdColumn) const;
    QString GetMarkedRows(int32_t aCol) const;
    QString GetMarkedRows(int32_t aIndex, int32_t aCol) const;
    QString GetMarkedRowsasString(biblStr::TSelectFromListType ASelectFromListType, const QString& AFieldName);
    QList<int32_t> GetMarkedRowsAsList(biblStr::TSelectFromListType ASelectFromListType, const QString& AFieldName);
    std::unique_ptr<TvhListaID> PobierzListeID(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj);
    std::unique_ptr<Global::TIntegerList> PobierzListeIDInt(biblStr::TSelectFromListType ASelectFromListType,
                                                            bool ASortuj);
    QList<int32_t> PobierzListeIDGeneric(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj);
    QString PobierzListeIDStr(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj,
                              const QString& ASeparator);

private:
    enum class TMarkOp { Mark, UnMark, Reverse };
    void ApplyMark(TMarkOp op);
    void MarkWalk(const QString& AOpis, TMarkOp op);
    void DoMarkChanged(biblStr::TOnMarkChangeType MarkType);
    // Runs perRow on the rows from the first while it answers true, with controls disabled and the
    // position restored.
    void ForEachRow(const std::function<bool()>& perRow);
    int32_t RowIdForList() const;
    QList<int32_t> ChosenIds(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj);

    TvhQuery& FQuery;
    // At most one mark set is in use. The integer sets may be shared with another query.
    std::shared_ptr<TvhBitSet> FMarkedRows;
    std::shared_ptr<TvhBitSet64> FMarkedRows64;
    std::unique_ptr<TvhBitSetStr> FMarkedRowsStr;
    TField* FMarkFieldInt = nullptr;
    TField* FMarkField64 = nullptr;
    QString FIdColumnName;
    bool fOutsideMark = false;
    std::function<void(QObject* Sender)> FOnMarkCahnged;
    std::vector<std::unique_ptr<TMarkListenerOb>> FOnMarkChangedEventList;
};
