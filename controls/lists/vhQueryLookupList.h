#pragma once

#include "controls/lists/SlownikServices.h"
#include "controls/lists/vhLookupComboBox.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class TFbDataSet;
class TFbDatabase;
class TFbTransaction;
class TField;
class TvhQuery;
class TvhTransaction;
namespace Global {
class TIntList;
}
class IQueryListener;

// A provider of cached dictionaries: the keys a lookup list shows and the query holding their rows.
class TAbsCacheQueryLookup {
public:
    virtual ~TAbsCacheQueryLookup() = default;
    // The cached keys for the list, or none when it is not cached.
    virtual std::unique_ptr<Global::TIntList> GetList(const class TvhQueryLookupList* aList) = 0;
    virtual TvhQuery* GetQuery() = 0;
};

// Installed by an application keeping dictionaries in memory; none by default.
extern TAbsCacheQueryLookup* CacheQueryLookup;

// The lookup list read by a query on a dictionary table. Table, column and order names are checked to be
// plain SQL names (qualified names and a table alias allowed) before they go into the statement; a searched
// key is bound as the parameter :LOOKUP_KEY. The table filter is the program's own condition text.
class TvhQueryLookupList : public IGetLookupList {
public:
    // The database and transaction read until a data link names those of its data set; without either the
    // list reads the company database in a read-only transaction of its own.
    explicit TvhQueryLookupList(TFbDatabase* database = nullptr, TFbTransaction* transaction = nullptr);
    ~TvhQueryLookupList() override;

    void SetParams(const QString& tableName, const QString& idFieldName, const QString& displayFields,
                   const QString& tableWhere, const QString& orderBy, const QString& valueSeparator,
                   const QString& memoryFields, bool oneValue, const QVariant& idValue,
                   const QString& activeField, int32_t activeValue) override;
    bool SetDynamicParams(const QString& params) override;
    void Open() override;
    bool Next(QString& text, int64_t& key) override;
    bool NextActive(QString& text, int64_t& key, bool& active) override;
    bool NextString(QString& text, QString& key) override;
    bool NextFields(QString& text, std::unique_ptr<Global::TFieldsInt>& record) override;
    void Close() override;
    void SetDataLink(TFieldDataLink* link) override;
    void SetListener(TAbsQueryListener* listener) override;

    // The dictionary's key column and name, for a cache provider.
    virtual void GetDictionaryInfo(QString& idField, QString& dictionaryName) const;
    // The statement prepared last.
    QString SelectText() const { return BuildSelect(); }

    QString fListTableName;
    QString fListID_FieldName;
    QString fListDisplayFields;
    QString fListTableWhere;
    QString fListOrderBy;
    bool fOneValue = false;
    QVariant fID_Value;
    QString fActiveField;
    bool fActiveValue = false;

protected:
    virtual QString FieldText(const TField& field) const;
    // Called when the parameter text changed; true when the list must be read again.
    virtual bool ParamsChanged();
    QString BuildSelect() const;
    QString BuildWhere() const;
    QString DefaultOrder() const;

    QString fDictionaryID_Field;
    QString fDictionaryName;
    QString fDynamicWhere;
    TAbsQueryListener* fAbsListener = nullptr;

private:
    bool RowReady() const;
    QString RowText() const;
    QString TextOfId(int64_t id) const;
    TField* KeyField() const;
    void OpenOwnQuery();

    TFbDataSet* fQuery = nullptr;
    std::unique_ptr<TFbDataSet> fOwnQuery;
    TFbDatabase* fDatabase;
    TFbTransaction* fLinkTransaction;
    std::unique_ptr<TvhTransaction> fTransaction;
    QString fValueSeparator;
    QString fListMemoryFields;
    QString fParams;
    bool fIsCached = false;
    std::unique_ptr<Global::TIntList> fCachedList;
    int fCachedID = 0;
    // The cache's query is the cache's own and may go before the list.
    QPointer<TvhQuery> fQueryForListener;
    std::unique_ptr<IQueryListener> fReopenForwarder;
};

// The data-aware lookup combo reading its dictionary with a query-based lookup list.
class TvhLookupComboBox : public TvhCustomLookupComboBox {
    Q_OBJECT

public:
    using TvhCustomLookupComboBox::TvhCustomLookupComboBox;

    void GetLookupList(const QString& slownikName, IGetLookupListRef& list) override;
    // Reads the lookup list anew from its query.
    void RefreshLockupList() { RefreshLookupList(); }
};
