/*
 * Turns SQL text with named parameters into a prepared Firebird statement and runs it. ExecQuery
 * goes through Prepare, which translates, encodes and prepares the text and describes the
 * parameter and field buffers; it then opens a cursor for a SELECT or executes anything else once.
 * Next overwrites one shared row buffer with each fetch. The statement registers with its database
 * and transaction, whose notifications make it drop its cursor, handle or pointers before these go
 * stale.
 */
#include "platform/firebird/FbStatement.h"

#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDatabase.h"

#include <QtDebug>

namespace {

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Index just past a quoted run starting at `from` (the quote doubled inside stands for itself).
qsizetype SkipQuoted(const QString& sql, qsizetype from, QChar quote)
{
    // Traced on 'it''s' from 0: the doubled quote at 3 and 4 is stepped over, the one at 6 ends
    // the run and 7 is returned. An unclosed run extends to the end of the text.
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

} // namespace

// Scans once, copying each quoted run, comment and word whole, so a colon or question mark inside
// one is never taken for a parameter. "A = :id AND B = ?" becomes "A = ? AND B = ?" with the names
// "ID" and "".
QString TFbStatement::TranslateParams(const QString& sql, QStringList& names)
{
    names.clear();
    QString out;
    out.reserve(sql.size());
    bool body = false;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = SkipQuoted(sql, i, c);
        } else if (c == u'-' && next == u'-') {
            // The line break itself is left for the next round, which copies it, so the comment
            // still ends there in the output.
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == u':' && !body && (next == u'"' || next.isLetter() || next == u'_')) {
            if (next == u'"') {
                end = SkipQuoted(sql, i + 1, next);
                // Strips the colon and both quotes and undoubles inner quotes: :"My""Id" gives
                // My"Id, with its case kept.
                names.append(sql.mid(i + 2, end - i - 3).replace(QLatin1String("\"\""), QLatin1String("\"")));
            } else {
                end = i + 1;
                while (end < n && IsNameChar(sql[end]))
                    ++end;
                names.append(sql.mid(i + 1, end - i - 1).toUpper());
            }
            out += u'?';
            i = end;
            continue;
        } else if (c == u'?' && !body) {
            // The empty name keeps names aligned with the positions the server counts; the mark
            // itself is copied below.
            names.append(QString());
        } else if (c.isLetter() || c == u'_') {
            // Takes the whole word, so BEGINNING does not count as BEGIN. Once set, body stays set
            // to the end of the text.
            while (end < n && IsNameChar(sql[end]))
                ++end;
            // The PSQL body of EXECUTE BLOCK, procedures and triggers uses ":name" for its variables.
            if (sql.mid(i, end - i).compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0)
                body = true;
        }
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

TFbStatement::TFbStatement(QObject* owner) : QObject(owner), FParams(*this), FFields(*this) {}

TFbStatement::~TFbStatement()
{
    // An exception must not leave a destructor, so a failed free is only logged and the
    // deregistration below still happens.
    try {
        FreeHandle();
    } catch (const Exception& e) {
        qWarning().noquote() << "Freeing a statement being destroyed failed:" << e.Message();
    }
    if (FTransaction)
        FTransaction->RemoveClient(this);
    if (FDatabase)
        FDatabase->RemoveStatement(this);
}

void TFbStatement::SetDatabase(TFbDatabase* database)
{
    if (database == FDatabase)
        return;
    // The handle belongs to the old connection, so it is freed while FDatabase still points there.
    FreeHandle();
    if (FDatabase)
        FDatabase->RemoveStatement(this);
    FDatabase = database;
    if (FDatabase)
        FDatabase->AddStatement(this);
}

void TFbStatement::SetTransaction(TFbTransaction* transaction)
{
    if (transaction == FTransaction)
        return;
    // Close needs the old transaction to decide whether the server can still be asked to close the
    // cursor.
    Close();
    if (FTransaction)
        FTransaction->RemoveClient(this);
    FTransaction = transaction;
    if (FTransaction)
        FTransaction->AddClient(this);
}

// Leaves any prepared handle alone; the next Prepare notices the changed text and replaces it.
void TFbStatement::SetSQL(const QString& text) { FSQL = text.split(u'\n'); }

void TFbStatement::CheckReady(const char* what)
{
    if (!FDatabase)
        throw EFbError(QStringLiteral("Cannot %1: the statement has no database").arg(QLatin1String(what)));
    // Called for its check alone. The order of the tests matters: the transaction pointer is
    // tested before it is used.
    FDatabase->CheckedAttachment();
    if (!FTransaction)
        throw EFbError(QStringLiteral("Cannot %1: the statement has no transaction").arg(QLatin1String(what)));
    if (!FTransaction->Active())
        throw EFbError(QStringLiteral("Cannot %1: the transaction is not active").arg(QLatin1String(what)));
}

void TFbStatement::Prepare()
{
    const QString text = SQLText();
    if (Prepared() && text == FPreparedText)
        return;
    CheckReady("prepare the statement");
    if (text.trimmed().isEmpty())
        throw EFbError(QStringLiteral("The statement text is empty"));
    // Freed only after the checks, so a failed check leaves the former statement prepared.
    // FPreparedText stays empty until everything below succeeds, so a failure halfway makes the
    // next call prepare again.
    FreeHandle();
    QStringList names;
    const QByteArray encoded = FDatabase->EncodeText(TranslateParams(text, names));
    Fb::TFbStatus status(FDatabase->CharSet());
    // The length is in encoded bytes, not characters: in UTF-8 one Polish letter takes two.
    FStatement.reset(FDatabase->Attachment()->prepare(&status, FTransaction->Handle(), unsigned(encoded.size()), encoded.constData(),
                                                      unsigned(FDatabase->SQLDialect()), Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    FType = TFbStatementType(FStatement->getType(&status));
    Fb::TRef<Firebird::IMessageMetadata> input(FStatement->getInputMetadata(&status));
    Fb::TRef<Firebird::IMessageMetadata> output(FStatement->getOutputMetadata(&status));
    FParams.Describe(input.get(), names);
    FFields.Describe(output.get());
    FPreparedText = text;
}

void TFbStatement::FreeHandle()
{
    // The cursor goes before the statement it was opened from.
    ReleaseCursor();
    FParams.Clear();
    FFields.Clear();
    FPreparedText.clear();
    FType = TFbStatementType::Unknown;
    if (!FStatement)
        return;
    if (FDatabase && FDatabase->Connected()) {
        Fb::TFbStatus status(FDatabase->CharSet());
        try {
            FStatement->free(&status);
        } catch (const EFbError&) {
            // Not freed (the connection is broken): the handle is dropped all the same, never used again.
            FStatement.reset();
            throw;
        }
        // A freed statement has released its interface.
        static_cast<void>(FStatement.release());
    } else {
        FStatement.reset();
    }
}

void TFbStatement::ExecQuery()
{
    Prepare();
    // Parameters set since the last run survive, as an unchanged text is not prepared again; only
    // the former run's cursor is closed.
    Close();
    FRowsAffected = 0;
    FParams.WriteBlobs();
    Fb::TFbStatus status(FDatabase->CharSet());
    Firebird::ITransaction* transaction = FTransaction->Handle();
    if (FType == TFbStatementType::Select || FType == TFbStatementType::SelectForUpdate) {
        FCursor.reset(FStatement->openCursor(&status, transaction, FParams.Metadata(), FParams.Buffer(), FFields.Metadata(), 0));
        Next();
    } else {
        FStatement->execute(&status, transaction, FParams.Metadata(), FParams.Buffer(), FFields.Metadata(), FFields.Buffer());
        // A statement returning columns has its single row in FFields now, so Eof is false; a
        // following Next finds no cursor and sets it.
        FEof = FFields.Count() == 0;
    }
    FRowsAffected = int64_t(FStatement->getAffectedRecords(&status));
}

bool TFbStatement::Next()
{
    if (!FCursor) {
        FEof = true;
        return false;
    }
    Fb::TFbStatus status(FDatabase->CharSet());
    return Next(status);
}

void TFbStatement::Close()
{
    if (!FCursor)
        return;
    // With the transaction or connection gone there is nothing to close on the server, and only
    // the local reference is dropped.
    if (FTransaction && FTransaction->Active() && FDatabase && FDatabase->Connected()) {
        Fb::TFbStatus status(FDatabase->CharSet());
        FCursor->close(&status);
        // A closed cursor has released its interface.
        static_cast<void>(FCursor.release());
    }
    ReleaseCursor();
}

void TFbStatement::ReleaseCursor()
{
    FCursor.reset();
    FEof = true;
}

// Prepares first, since the parameters exist only once the text is described. Changing the text
// afterwards discards the values set.
TFbSQLDA& TFbStatement::Params()
{
    Prepare();
    return FParams;
}

TFbSQLVar& TFbStatement::ParamByName(const QString& name) { return Params().ByName(name, "Parameter"); }

TFbSQLVar& TFbStatement::FieldByName(const QString& name) { return FFields.ByName(name, "Field"); }

void TFbStatement::TransactionEnded(TFbTransaction&, TFbTransactionAction)
{
    // The server closed the cursor with the transaction.
    ReleaseCursor();
}

void TFbStatement::TransactionDestroyed(TFbTransaction&)
{
    // No RemoveClient here: the transaction is going away itself and only the pointer has to be
    // cleared.
    ReleaseCursor();
    FTransaction = nullptr;
}

void TFbStatement::DatabaseDestroyed()
{
    ReleaseCursor();
    // Releases the reference without a free on the server; Prepared then reports false.
    FStatement.reset();
    FDatabase = nullptr;
}

Firebird::IAttachment* TFbStatement::BlobAttachment()
{
    CheckReady("read or write a blob");
    return FDatabase->Attachment();
}

Firebird::ITransaction* TFbStatement::BlobTransaction()
{
    CheckReady("read or write a blob");
    return FTransaction->Handle();
}

// Without a database the set falls back to Windows-1250.
TFbCharSet TFbStatement::ConnectionCharSet() const { return FDatabase ? FDatabase->CharSet() : TFbCharSet::Win1250; }
