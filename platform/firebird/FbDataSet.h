#pragma once

#include "platform/data/DataSet.h"
#include "platform/data/Params.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QChar>
#include <QPointer>
#include <QStringDecoder>
#include <QStringList>

#include <vector>

class TFbDatabase;

// When the key field of a new row takes the generator's next value.
enum TWhenGetGenID { wgNever, wgOnNewRecord, wgBeforePost };

// Numbering of new rows from a generator: KeyFields names the key field, GeneratorName the generator.
// UpdateTableName names the table the row is written to, for the code that builds modification texts.
struct TFbAutoUpdateOptions {
    QString UpdateTableName;
    QString KeyFields;
    QString GeneratorName;
    TWhenGetGenID WhenGetGenID = wgNever;
};

// A data set over a Firebird SELECT. The rows are fetched BufferChunks at a time into the record
// buffers; the fields follow the columns of the statement: SMALLINT, INTEGER, BIGINT, NUMERIC/DECIMAL
// (BCD up to four decimals, else an exact scaled FMTBcd), FLOAT, DOUBLE PRECISION, DATE, TIME,
// TIMESTAMP, CHAR (without its padding) and VARCHAR as strings, text blobs as memos (decoded with the
// blob's character set), other blobs as blobs, BOOLEAN. Blobs are read with their row. Columns are
// never marked required: NOT NULL columns filled by triggers must still post with a null value.
//
// The statement texts are line lists, as SQL is written. Parameters of SelectSQL are Params (by name,
// or by position for "?"); the statement is prepared at Open when it is not, and then each parameter's
// SqlType holds the Firebird type code with the nullable flag (e.g. 496 INTEGER NOT NULL, 497 nullable).
// InsertSQL and UpdateSQL run at Post, DeleteSQL at Delete and RefreshSQL at RefreshRecord (and after
// each Post unless RefreshAfterPost is off), in UpdateTransaction; their parameters are bound by name
// from the row: ":FIELD" the value being posted, ":OLD_FIELD" the value as it was read (Null in a new
// row); a parameter that names no field takes the SELECT parameter of the same name, and one that names
// neither raises EDatabaseError rather than writing NULL.
//
// A hard commit or rollback of Transaction closes the data set, after DoTransactionEnded.
class TFbDataSet : public TDataSet, public TFbTransactionClient {
    Q_OBJECT

public:
    explicit TFbDataSet(QObject* owner = nullptr);
    ~TFbDataSet() override;

    TFbDatabase* Database() const { return FDatabase; }
    void SetDatabase(TFbDatabase* database);
    // The transaction rows are read in.
    TFbTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TFbTransaction* transaction);
    // The transaction rows are written in; Transaction unless set.
    TFbTransaction* UpdateTransaction() const { return FUpdateTransaction ? FUpdateTransaction.data() : FTransaction.data(); }
    void SetUpdateTransaction(TFbTransaction* transaction);

    // Changing the select text closes the data set, drops the prepared statement and makes the
    // parameters anew from the text (without values).
    const QStringList& SelectSQL() const { return FSelectSQL; }
    void SetSelectSQL(const QStringList& lines);
    void SetSelectSQL(const QString& text) { SetSelectSQL(text.split(u'\n')); }
    const QStringList& InsertSQL() const { return FInsertSQL; }
    void SetInsertSQL(const QStringList& lines) { FInsertSQL = lines; }
    void SetInsertSQL(const QString& text) { FInsertSQL = text.split(u'\n'); }
    const QStringList& UpdateSQL() const { return FUpdateSQL; }
    void SetUpdateSQL(const QStringList& lines) { FUpdateSQL = lines; }
    void SetUpdateSQL(const QString& text) { FUpdateSQL = text.split(u'\n'); }
    const QStringList& DeleteSQL() const { return FDeleteSQL; }
    void SetDeleteSQL(const QStringList& lines) { FDeleteSQL = lines; }
    void SetDeleteSQL(const QString& text) { FDeleteSQL = text.split(u'\n'); }
    const QStringList& RefreshSQL() const { return FRefreshSQL; }
    void SetRefreshSQL(const QStringList& lines) { FRefreshSQL = lines; }
    void SetRefreshSQL(const QString& text) { FRefreshSQL = text.split(u'\n'); }

    TParams& Params() { return FParams; }
    const TParams& Params() const { return FParams; }
    int ParamCount() const { return FParams.Count(); }
    // Raises EDatabaseError "Parameter 'X' not found".
    TParam& ParamByName(const QString& name) const { return FParams.ParamByName(name); }
    TParam* FindParam(const QString& name) const { return FParams.FindParam(name); }

    // Prepares the select text and describes its columns in FieldDefs.
    void Prepare();
    bool Prepared() const { return FSelect.Prepared(); }
    void UnPrepare();

    // Commits the update transaction (retaining it) after each Post and Delete.
    bool AutoCommit() const { return FAutoCommit; }
    void SetAutoCommit(bool value) { FAutoCommit = value; }
    // Reads a posted row anew with RefreshSQL (when there is one), picking up what triggers changed.
    bool RefreshAfterPost() const { return FRefreshAfterPost; }
    void SetRefreshAfterPost(bool value) { FRefreshAfterPost = value; }
    // With cached updates Post and Delete change the fetched rows only; nothing is written.
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool value) { FCachedUpdates = value; }
    // Drops the changes kept by cached updates: the rows are read anew.
    void CancelUpdates();
    TFbAutoUpdateOptions& AutoUpdateOptions() { return FAutoUpdateOptions; }
    const TFbAutoUpdateOptions& AutoUpdateOptions() const { return FAutoUpdateOptions; }

    // Searches on from the row after the current one, as Locate does from the first.
    bool LocateNext(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});

    // The statement the rows are read with.
    TFbStatement& QSelect() { return FSelect; }

    void TransactionEnded(TFbTransaction& transaction, TFbTransactionAction action) override;
    void TransactionDestroyed(TFbTransaction& transaction) override;

protected:
    // The transaction the data set reads or writes in has ended (hard commit or rollback); runs before
    // the data set is closed for the end of its read transaction.
    virtual void DoTransactionEnded(TFbTransaction& transaction, TFbTransactionAction action);
    // The select text was changed (after the data set's own handling).
    virtual void DoSelectSQLChanged() {}

    void DoOnNewRecord() override;
    void InternalOpen() override;
    bool InternalFetch(int count) override;
    void InternalClose() override;
    void InternalPost(TRecordBuffer record, const std::byte* oldRecord) override;
    void InternalDelete(const std::byte* record) override;
    bool InternalRefreshRecord(TRecordBuffer record) override;

private:
    struct TColumn;
    enum class TModify { Insert, Update, Delete, Refresh };

    void CheckReady(const QString& what) const;
    QString DataSetName() const;
    void AttachTransactions(TFbTransaction* read, TFbTransaction* update);
    void DescribeFields();
    void BindSelectParams();
    std::vector<TColumn> Plan(TFbSQLDA& message, bool byFieldNo);
    void StoreRow(const std::vector<TColumn>& columns, TFbSQLDA& message, TRecordBuffer record, Fb::TFbStatus& status,
                  Firebird::ITransaction* transaction);
    static void PlanDirect(TColumn& column);
    QStringView DecodeText(const TColumn& column, const char* bytes, int length);
    void StoreDecodedText(TRecordBuffer record, const TColumn& column, const char* bytes, int length);
    qsizetype ReadBlob(Fb::TFbStatus& status, Firebird::ITransaction* transaction, const unsigned char* blobId);
    TFbStatement& RunModify(TModify kind, const std::byte* record, const std::byte* oldRecord);
    void BindRowParams(TFbStatement& statement, const std::byte* record, const std::byte* oldRecord);
    bool RefreshInto(TRecordBuffer record, const std::byte* oldRecord);
    // Closes an update or delete; one that touched no row raises EFbRowNotFound.
    void CheckTouched(TFbStatement& statement, TFbStatementType kind);
    void NumberNewRow(TRecordBuffer record);
    void AfterWrite();

    QPointer<TFbDatabase> FDatabase;
    QPointer<TFbTransaction> FTransaction;
    QPointer<TFbTransaction> FUpdateTransaction;
    QList<TFbTransaction*> FAttached;
    QStringList FSelectSQL;
    QStringList FInsertSQL;
    QStringList FUpdateSQL;
    QStringList FDeleteSQL;
    QStringList FRefreshSQL;
    TParams FParams;
    bool FAutoCommit = false;
    bool FRefreshAfterPost = true;
    bool FCachedUpdates = false;
    TFbAutoUpdateOptions FAutoUpdateOptions;

    TFbStatement FSelect;
    TFbStatement FInsert;
    TFbStatement FUpdate;
    TFbStatement FDelete;
    TFbStatement FRefresh;
    std::vector<TColumn> FColumns;
    bool FPlanned = false;
    bool FRowPending = false;
    QStringDecoder FUtf8;
    std::vector<QChar> FTextBuffer;
    std::vector<char> FBlobBuffer;
};
