#pragma once

#include "platform/data/DataSet.h"

#include <QString>

// The in-memory data set: fields defined in code (field definitions or persistent fields), rows appended,
// edited and deleted in memory, optionally kept sorted by fields. Closing drops the rows.
class TMemDataSet : public TDataSet {
    Q_OBJECT

public:
    enum TSortOption : unsigned { soDescending = 1, soCaseInsensitive = 2 };
    using TSortOptions = QFlags<TSortOption>;
    enum TCopyOption : unsigned { coStructure = 1, coRestart = 2, coAppend = 4 };
    using TCopyOptions = QFlags<TCopyOption>;

    explicit TMemDataSet(QObject* owner = nullptr);
    ~TMemDataSet() override;

    // Opens an empty table from the field definitions (or the persistent fields).
    void CreateDataSet();
    // Removes every row; the table stays open.
    void EmptyDataSet();

    // The ";"-separated fields the rows are kept sorted by; empty for the order of entry.
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& fieldNames);
    TSortOptions SortOptions() const { return FSortOptions; }
    void SetSortOptions(TSortOptions options);

    // Copies from another data set: coStructure takes its fields as this table's structure (the table is
    // closed and rebuilt), coRestart starts from the source's first row, coAppend appends its rows
    // (fields matched by name; source fields without a match are skipped). The source's position is
    // restored unless coRestart.
    void CopyDataSet(TDataSet& source, TCopyOptions options);

protected:
    void InternalOpen() override;
    bool InternalFetch(int count) override;
    void InternalClose() override;
    void InternalPost(TRecordBuffer record, const std::byte* oldRecord) override;
    void InternalDelete(const std::byte* record) override;
    void InternalRefresh() override;
    void DoAfterPost() override;
    void DoAfterOpen() override;

private:
    void ApplySort();
    bool SortLess(const std::byte* a, const std::byte* b) const;

    QString FIndexFieldNames;
    TSortOptions FSortOptions;
    std::vector<TField*> FSortFields;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TMemDataSet::TSortOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMemDataSet::TCopyOptions)
