#pragma once

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/firebird/FbTransaction.h"

#include <QObject>
#include <QStringList>

class TFbDatabase;

// The kind of a prepared statement, as the server reports it.
enum class TFbStatementType {
    Unknown = 0,
    Select = 1,
    Insert = 2,
    Update = 3,
    Delete = 4,
    DDL = 5,
    GetSegment = 6,
    PutSegment = 7,
    ExecProcedure = 8,
    StartTrans = 9,
    Commit = 10,
    Rollback = 11,
    SelectForUpdate = 12,
    SetGenerator = 13,
    SavePoint = 14,
};

// One SQL statement: DDL, DML, EXECUTE PROCEDURE, EXECUTE BLOCK or a SELECT read row by row from the
// statement itself. Parameters are written ":NAME" (the same name may occur several times; inside a
// BEGIN ... END body ":NAME" is PSQL's own and left alone) or "?", and are set by name or position.
class TFbStatement : public QObject, public TFbTransactionClient, public TFbBlobContext {
    Q_OBJECT

public:
    explicit TFbStatement(QObject* owner = nullptr);
    ~TFbStatement() override;

    TFbDatabase* Database() const { return FDatabase; }
    void SetDatabase(TFbDatabase* database);
    TFbTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TFbTransaction* transaction);

    QStringList& SQL() { return FSQL; }
    const QStringList& SQL() const { return FSQL; }
    void SetSQL(const QString& text);
    // The text as it is sent: the lines joined with line breaks.
    QString SQLText() const { return FSQL.join(u'\n'); }

    // Prepares the text when it is not prepared or has changed since.
    void Prepare();
    bool Prepared() const { return FStatement != nullptr; }
    // Drops the prepared statement on the server.
    void FreeHandle();
    TFbStatementType StatementType() const { return FType; }

    // Runs the statement. A SELECT is opened and its first row fetched (Eof when there is none);
    // other statements fill the output row when they return one.
    void ExecQuery();
    // The next row of an open SELECT; false at the end.
    bool Next();
    // The same with the caller's status, for loops that read many rows; inline, as it runs once a row.
    bool Next(Fb::TFbStatus& status)
    {
        if (!FCursor) {
            FEof = true;
            return false;
        }
        FEof = FCursor->fetchNext(&status, FFields.Buffer()) != Firebird::IStatus::RESULT_OK;
        return !FEof;
    }
    bool Eof() const { return FEof; }
    bool IsOpen() const { return FCursor != nullptr; }
    void Close();
    // Rows inserted, updated or deleted by the last run.
    int64_t RowsAffected() const { return FRowsAffected; }

    TFbSQLDA& Params();
    int ParamCount() { return Params().Count(); }
    TFbSQLVar& Param(int index) { return Params()[index]; }
    TFbSQLVar& ParamByName(const QString& name);
    TFbSQLDA& Fields() { return FFields; }
    int FieldCount() const { return FFields.Count(); }
    TFbSQLVar& Field(int index) { return FFields[index]; }
    TFbSQLVar& FieldByName(const QString& name);

    void TransactionEnded(TFbTransaction& transaction, TFbTransactionAction action) override;
    void TransactionDestroyed(TFbTransaction& transaction) override;
    Firebird::IAttachment* BlobAttachment() override;
    Firebird::ITransaction* BlobTransaction() override;
    TFbCharSet ConnectionCharSet() const override;

    // ":NAME" parameters become "?"; names gets one entry per position (upper-cased unless quoted,
    // empty for a "?" of the text).
    static QString TranslateParams(const QString& sql, QStringList& names);

private:
    friend class TFbDatabase;

    void DatabaseDestroyed();
    void CheckReady(const char* what);
    void ReleaseCursor();

    TFbDatabase* FDatabase = nullptr;
    TFbTransaction* FTransaction = nullptr;
    QStringList FSQL;
    QString FPreparedText;
    Fb::TRef<Firebird::IStatement> FStatement;
    Fb::TRef<Firebird::IResultSet> FCursor;
    TFbSQLDA FParams;
    TFbSQLDA FFields;
    TFbStatementType FType = TFbStatementType::Unknown;
    bool FEof = true;
    int64_t FRowsAffected = 0;
};
