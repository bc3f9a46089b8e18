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

// The lookup list read by a query on a dictionary table. Table, column and order names are checked to be
// plain SQL names (qualified names and a table alias allowed) before they go into the statement; the searched
// key is bound as the parameter :LOOKUP_KEY. The table filter is the program's own condition text.
class TvhQueryLookupList : public IGetLookupList {
public:
    // The database and transaction read until a data link names those of its data set.
    explicit TvhQueryLookupList(TFbDatabase* database = nullptr, TFbTransaction* transaction = nullptr);
    ~TvhQueryLookupList() override;

    void Prepare(const QString& tableName, const QString& idFieldName, const QString& displayFields,
                 const QString& tableWhere, const QString& orderBy, const QString& valueSeparator,
                 const QString& memoryFields, bool oneValue, const QVariant& keyValue,
                 const QString& activeColumnName, int32_t activeValue) override;
    bool SetParams(const QString& params) override;
    void Open() override;
    bool NextInt(QString& text, int64_t& key) override;
    bool NextIntActive(QString& text, int64_t& key, bool& active) override;
    bool NextStr(QString& text, QString& key) override;
    bool NextObj(QString& text, std::unique_ptr<Global::TFieldsInt>& record) override;
    void Close() override;
    void SetDataLink(TFieldDataLink* link) override;
    void SetQueryListener(TAbsQueryListener* listener) override;

    // The statement prepared last.
    QString SelectText() const { return FSelect; }

private:
    bool RowReady() const;
    QString RowText() const;
    TField* KeyField() const;

    TFbDatabase* FDatabase;
    TFbTransaction* FTransaction;
    std::unique_ptr<TFbDataSet> FQuery;
    QString FSelect;
    QVariant FKeyValue;
    QString FSeparator;
    int FDisplayCount = 0;
    QStringList FMemoryNames;
    bool FActiveColumn = false;
    QString FParams;
    TAbsQueryListener* FListener = nullptr;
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
