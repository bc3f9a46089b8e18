#pragma once

#include "platform/data/MemDataSet.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>

class TvhQuery;

enum TSortType { stNone, stAsc, stDesc };

// Sort settings in the style of the grid's in-memory data set.
enum class TdxSortOption : unsigned { soDesc = 1, soCaseInsensitive = 2 };
using TdxSortOptions = QFlags<TdxSortOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TdxSortOptions)

// The value a field had before it was written, and where.
struct TOldFieldRecord {
    int32_t RecordNo = 0;
    TField* Field = nullptr;
    QVariant OldValue;
};

// An in-memory copy of the columns and rows of a query, so that a grid can sort, mark and edit rows
// without touching the database. Fields are built from the same definitions as the source query's; rows
// are marked by the integer value of a mark field; the old value of every field written since the table
// was opened is kept, also after the row was posted.
class TvhRamQuery : public TMemDataSet {
    Q_OBJECT

public:
    explicit TvhRamQuery(QObject* AOwner = nullptr);
    TvhRamQuery(QObject* aOwner, TvhQuery* avhQuery);
    // A copy of another in-memory query: its source query, its structure and its rows.
    TvhRamQuery(QObject* aOwner, TvhRamQuery* avhRamQuery);
    ~TvhRamQuery() override;

    const QString& IdColumns() const { return fIdColumns; }
    void SetIdColumns(const QString& value) { fIdColumns = value; }
    const QString& PrimaryTableName() const { return FPrimaryTableName; }
    void SetPrimaryTableName(const QString& value) { FPrimaryTableName = value; }
    bool UseSortingFieldNameFlag() const { return FUseSortingFieldNameFlag; }
    void SetUseSortingFieldNameFlag(bool value) { FUseSortingFieldNameFlag = value; }

    // The source query (not owned). Setting a query builds the fields from it and loads its rows.
    TvhQuery* vhQuery() const { return FvhQuery; }
    void SetvhQuery(TvhQuery* value);

    // Rebuilds the fields from the framework fields of aQuery (others are skipped); false when it has none
    // at all.
    bool CreateFieldsFromDataSet(TDataSet* aQuery);
    bool CreateFieldsFromVhQuery();
    // Appends the rows of aDataSet from its first row; takes its structure when this table has no fields.
    // Rows the table refuses are skipped.
    void LoadFromDataset(TDataSet* aDataSet);

    TField* CreateIntegerField(const QString& aName, const QString& aDisplayName, bool aVisible);
    TField* CreateInt64Field(const QString& aName, const QString& aDisplayName, bool aVisible);
    TField* CreateStringField(const QString& aName, const QString& aDisplayName, int aSize);
    TField* CreateDateTimeField(const QString& aName, const QString& aDisplayName);
    TField* CreateCurrencyField(const QString& aName, const QString& aDisplayName);
    // Closes and deletes the table; only for tables created with new.
    void CloseFree();

    bool vhFirst();
    bool vhNext();
    void InsertNext();
    // The id of the current row: the id column's value (-1 when empty or null), or for ";"-separated id
    // columns a list with one value per column.
    QVariant IdValue() const;
    // Rows whose aField equals aVal; the filter in force is kept.
    int GetValueCount(TField* aField, const QVariant& aVal);

    void PrepareMark(const QString& AIdColumn);
    void UnPrepareMark();
    void MarkRow();
    void UnMarkRow();
    void MarkUnmarkRow();
    void UnMarkAllRows();
    bool RowMarked() const;
    bool AnyRowMarked() const { return !fMarkList.isEmpty(); }
    bool MarkEnabled() const { return fMarkField != nullptr; }
    int MarkCount() const { return int(fMarkList.size()); }
    QString MarkListStr() const;
    const QList<int32_t>& MarkList() const { return fMarkList; }
    TField* MarkField() const { return fMarkField; }

    QString SortedField() const { return IndexFieldNames(); }
    void SetSortedField(const QString& value) { SetIndexFieldNames(value); }
    TSortType SortType() const { return fSortType; }
    void SetSortType(TSortType value);
    bool SortCaseInsensitive() const { return fSortCaseInsensitive; }
    void SetSortCaseInsensitive(bool value);
    TdxSortOptions SortOptions() const;
    void SetSortOptions(TdxSortOptions value);

protected:
    void SetFieldData(TField* field, const void* buffer) override;
    QVariant GetStateFieldValue(TDataSetState state, TField* field) override;
    void DoBeforePost() override;
    void InternalOpen() override;
    void InternalClose() override;

private:
    void RemoveAllFields();
    int64_t OldValueKey(const TField* field) const;
    template <class TFieldClass, class... Args>
    TFieldClass* CreateTypedField(const QString& aName, const QString& aDisplayName, TFieldType type, int size,
                                  Args&&... args);

    QString fIdColumns;
    QString FPrimaryTableName;
    QList<int32_t> fMarkList;
    TField* fMarkField = nullptr;
    TSortType fSortType = stNone;
    bool fSortCaseInsensitive = false;
    TvhQuery* FvhQuery = nullptr;
    bool FUseSortingFieldNameFlag = false;
    std::map<int64_t, TOldFieldRecord> FModifiedFields;
    std::map<int64_t, TOldFieldRecord> FPostedModifiedFields;
};
