#pragma once

#include "platform/firebird/FbDataSet.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class TdefPola;
class TvhDataSetTool;

// The data set of one table with the vh operations of a query: every operation goes to its dataset
// tool (locks, retries, option strings, error handling); the table adds its key columns, its name
// (for the generator of new ids) and an opening filtered to one key value.
class TvhTable : public TFbDataSet {
    Q_OBJECT

public:
    // On GlobalFirmaDatabase; the transaction is the caller's to set.
    explicit TvhTable(QObject* AOwner = nullptr);
    ~TvhTable() override;

    bool EditInsertState() const;
    TDataSetState BeforePostState() const { return FBeforePostState; }
    void SetBeforePostState(TDataSetState value) { FBeforePostState = value; }
    const QString& IdColumns() const { return FIdColumns; }
    void SetIdColumns(const QString& value) { FIdColumns = value; }
    QString DeleteStr() const;
    void SetDeleteStr(const QString& value);
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& value) { FTableName = value; }
    TvhDataSetTool& DataSetTool() const { return *FvhDataSetTool; }

    bool vhAppend(const QString& param);
    bool vhAppendNextRow(const QString& param);
    bool vhApplyUpdates(const QString& param);
    bool vhCancel(const QString& param);
    bool vhCancelIfNeed(const QString& param);
    bool vhCancelUpdates(const QString& param);
    bool vhClose(const QString& param);
    bool vhDelete(const QString& param);
    bool vhEdit(const QString& param);
    bool vhEditIfNeed(const QString& param);
    bool vhFirst(const QString& param);
    bool vhInsert(const QString& param);
    bool vhLast(const QString& param);
    bool vhNext(const QString& param);
    bool vhOpen(const QString& param);
    bool vhPostIfNeed(const QString& param);
    bool vhPrior(const QString& param);
    bool vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options, const QString& param);
    bool vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                      const QString& param);
    // Records the state before posting, even when the post then fails.
    bool vhPost(const QString& param);
    // Locks the current row with retries and no message of its own.
    bool vhLockRow(const QString& param);
    // Failures go to the error handler.
    void vhRefresh(const QString& param);
    // Opens only the row with that key: any earlier filter is replaced.
    bool vhOpenIdValue(int32_t AidValue, const QString& param);
    int32_t GetNextIdValue(const QString& param);

    using TDataSet::AddField;
    TField* AddField(TdefPola& fd);
    TField* AddField(int32_t TableDefId, const QString& FieldName);
    void AddFields(int32_t TableDefId, const QString& FieldNames);
    TField* LastField() const;
    // The key of the current row: one value, or a list (positions 1 to n as 0 to n-1) for several key
    // columns; -1 (in every element) when the table is empty.
    QVariant IdValue() const;

protected:
    // A value the field cannot take keeps the row from being posted (see TvhDataSetTool).
    void SetFieldData(TField* field, const void* buffer) override;

private:
    std::unique_ptr<TvhDataSetTool> FvhDataSetTool;
    QString FIdColumns;
    TDataSetState FBeforePostState = dsInactive;
    QString FTableName;
};
