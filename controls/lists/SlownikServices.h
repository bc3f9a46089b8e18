#pragma once

#include "foundation/system/biblStr.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace Global {
class TFieldsInt;
}
class TFieldDataLink;

// Told after the query behind a lookup list has been opened again.
class TAbsQueryListener {
public:
    virtual ~TAbsQueryListener() = default;
    virtual void AfterOpen() = 0;
};

// The rows a lookup combo lists, read from a dictionary table.
class IGetLookupList {
public:
    virtual ~IGetLookupList() = default;

    // Sets up the next read; nothing is read yet. Display and memory columns are ";"-separated. A table
    // filter may name a searched key as the parameter :LOOKUP_KEY, which the list binds from idValue. With an
    // active-column name only rows whose active column equals activeValue are read.
    virtual void SetParams(const QString& tableName, const QString& idFieldName, const QString& displayFields,
                           const QString& tableWhere, const QString& orderBy, const QString& valueSeparator,
                           const QString& memoryFields, bool oneValue, const QVariant& idValue,
                           const QString& activeField, int32_t activeValue) = 0;
    // The condition added to the table filter; true when the list's content changed and the combo must reload.
    virtual bool SetDynamicParams(const QString& params) = 0;
    virtual void Open() = 0;
    // The current row's text (display columns joined by the separator) and integer key, then the next row;
    // false when no row is left, the key column is no integer column or memory columns were asked for.
    virtual bool Next(QString& text, int64_t& key) = 0;
    // As Next; active is true exactly when the key is not 0.
    virtual bool NextActive(QString& text, int64_t& key, bool& active) = 0;
    // As Next for a text key column without memory columns.
    virtual bool NextString(QString& text, QString& key) = 0;
    // Only with memory columns: a new record keyed by the key column holding the memory columns.
    virtual bool NextFields(QString& text, std::unique_ptr<Global::TFieldsInt>& record) = 0;
    virtual void Close() = 0;
    // The list reads through the database and transaction of the link's data set.
    virtual void SetDataLink(TFieldDataLink* link) = 0;
    virtual void SetListener(TAbsQueryListener* listener) = 0;
};

// The dictionary windows behind a dictionary button.
class IDictionaryService {
public:
    virtual ~IDictionaryService() = default;

    virtual void Init(const QString& idFieldName, const QString& slownikName) = 0;
    virtual void SetParams(const QString& params) = 0;
    virtual void Choose(int32_t& id, bool& changed, biblStr::TDictionaryResult& result) = 0;
    virtual void GetDefault(int32_t& id) = 0;
    virtual void Show(int32_t id) = 0;
    virtual void Edit(int32_t id, bool& changed) = 0;
    virtual void Add(int32_t& id, bool& added) = 0;
    virtual void CtrlP(int32_t id) = 0;
    virtual bool CanSetDefault() = 0;
    virtual bool CanShow() = 0;
    virtual bool CanAdd() = 0;
    virtual bool CanEdit() = 0;
    virtual bool CanChoose() = 0;
    virtual bool CanCtrlP() = 0;
    virtual bool HasActiveColumn() = 0;
    virtual void GetActiveColumnName(QString& name) = 0;
};

using IGetLookupListRef = std::shared_ptr<IGetLookupList>;
using IDictionaryServiceRef = std::shared_ptr<IDictionaryService>;

using TLookupListCreateEvent =
    std::function<void(const QString& aID_FieldName, const QString& aSlownikName, IGetLookupListRef& aGetLookupList)>;
using TDictionaryServiceCreateEvent = std::function<void(const QString& aID_FieldName, const QString& aSlownikName,
                                                         IDictionaryServiceRef& aDictionaryService)>;

// The factories of the two services; the application assigns them.
class TGlobalEvent {
public:
    TLookupListCreateEvent onLookupListCreateEvent;
    TDictionaryServiceCreateEvent onDictionaryServiceCreateEvent;
};

TGlobalEvent& GlobalEventInstance();

// Raises EDatabaseError naming the text when it is not a plain SQL name: a name of letters, digits, "_" and
// "$" starting with a letter, or a quoted name, optionally qualified by one more such name.
void CheckLookupName(const QString& name);
