/*
 * Decides what a caught database failure turns into. HandleDbException records it in the globals
 * and in the caller's fields, then follows the mode on top of the stack: without windows it raises
 * an exception for the caller, with windows it shows the error and aborts silently. In window mode
 * lost connections leave that path: they go to the disconnect callback, and a network error can
 * end the process. The look-ups of a lock's owner stand apart and read through plain TFb
 * statements.
 */
#include "database/vhDbError.h"

#include "database/IbErrorWnd.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QLoggingCategory>
#include <QObject>
#include <cstdlib>

QString LastDbErrorMessage;
int32_t LastDbErrorCode = 0;
QString LastDbErrorPolMessage;
std::function<bool()> IsServerHostRunning;

namespace {

Q_LOGGING_CATEGORY(lcDbError, "vh.dberror")

constexpr int32_t CodeConnectionLost = 335544648;
constexpr int32_t CodeConnectionShutdown = 335544741;
// Firebird 3 reports an attachment ended by the server or an administrator this way.
constexpr int32_t CodeAttachmentShutdown = 335544856;
// Kept out of IsLostConnection: HandleDbException gives this code a branch of its own, which sets
// NetworkErrorFlag and may end the program.
constexpr int32_t CodeNetworkError = 335544721;
// The client's own codes for a connection that broke under it: reading from it, writing to it.
constexpr int32_t CodeNetReadError = 335544726;
constexpr int32_t CodeNetWriteError = 335544727;

bool IsLostConnection(int32_t code)
{
    return code == CodeConnectionLost || code == CodeConnectionShutdown || code == CodeAttachmentShutdown
           || code == CodeNetReadError || code == CodeNetWriteError;
}

// Set by HandleDbException and not cleared in this file, the only place that can reach it; from
// then on failures are logged and go no further.
bool NetworkErrorFlag = false;
TDbDisconnectCallback DbDisconnectCallback;

TvhDbErrorHandlingTypeStack& ErrorHandlingStack()
{
    static TvhDbErrorHandlingTypeStack stack;
    return stack;
}

// Closes a connection that may already be broken; its handle goes in any case.
void ForceClose(TvhDatabase* database)
{
    if (!database)
        return;
    try {
        // An exception that left this function would keep HandleDbException from closing the
        // second database and from reaching its exit call.
        database->Close();
    } catch (const Exception& e) {
        qCWarning(lcDbError).noquote() << "Closing the database" << database->objectName() << "failed:" << e.Message();
    }
}

// The first row of a statement, read in a read-only transaction of its own so that nothing here reaches
// the error handler while an error is being reported; empty when there is no row. Raises on failure.
QVariantList ReadFirstRow(TFbDatabase& database, const QString& sql)
{
    TFbTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    // Read-only with rec_version takes the last committed version of a row, and nowait fails at
    // once instead of waiting, which matters when the look-up is itself caused by a lock.
    transaction.TRParams() = QStringList{QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                         QStringLiteral("nowait")};
    transaction.StartTransaction();
    TFbStatement statement;
    statement.SetDatabase(&database);
    statement.SetTransaction(&transaction);
    statement.SetSQL(sql);
    statement.ExecQuery();
    QVariantList row;
    if (!statement.Eof()) {
        for (int i = 0; i < statement.FieldCount(); ++i)
            row << (statement.Field(i).IsNull() ? QVariant() : statement.Field(i).Value());
    }
    return row;
}

// Reads through the default database of GlobalSystemTransaction, not the database in which the
// lock was met. No system connection, no such row and a failed query all give an empty name, and
// FetchLockOwnerText then leaves the line out.
QString StationName(int64_t station)
{
    if (!GlobalSystemTransaction || !GlobalSystemTransaction->DefaultDatabase())
        return QString();
    try {
        const QVariantList row = ReadFirstRow(*GlobalSystemTransaction->DefaultDatabase(),
                                              QStringLiteral("SELECT NAZWASTANOWISKA FROM STANOW WHERE ID_STANOW = ") + QString::number(station));
        return row.isEmpty() ? QString() : row.first().toString();
    } catch (const Exception&) {
        // The lock message goes out without the station: the lock conflict is the error that counts.
        return QString();
    }
}

void AddLine(QString& text, const QString& line)
{
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += line;
}

} // namespace

void TvhDbErrorHandlingTypeStack::AddTop(TvhDbErrorHandlingType AType) { FList.append(AType); }

void TvhDbErrorHandlingTypeStack::DeleteTop()
{
    // TDbErrorHandlingTypeScope pops in its destructor, where an exception would end the program,
    // so each pop needs its own earlier push.
    if (FList.isEmpty())
        throw EListError(QStringLiteral("List index out of bounds (-1)"));
    FList.removeLast();
}

TvhDbErrorHandlingType TvhDbErrorHandlingTypeStack::GetTop() const { return FList.isEmpty() ? htOknoIAbort : FList.last(); }

void PushDbErrorHandlingType(TvhDbErrorHandlingType AType) { ErrorHandlingStack().AddTop(AType); }

void PopDbErrorHandlingType() { ErrorHandlingStack().DeleteTop(); }

TvhDbErrorHandlingType TopDbErrorHandlingType() { return ErrorHandlingStack().GetTop(); }

EVhDbError::EVhDbError(const QString& message) : Exception(message) {}

// The translation is made here, while the caller's database pointer is at hand, and stored as
// text; the exception can therefore outlive the connection it came from.
EVhDbError EVhDbError::MCreateIB(const QString& ADatabaseName, const QString& AObjectClassName, const EFbError& EIB,
                                 TvhDatabase* ADatabase)
{
    EVhDbError error(EIB.Message());
    error.FDatabaseName = ADatabaseName;
    error.FObjectClassName = AObjectClassName;
    error.FSQLCode = EIB.SQLCode();
    error.FIBErrorCode = EIB.IBErrorCode();
    error.FPolMessage = TranslateFibError(EIB, ADatabase);
    return error;
}

// Replaces what the list held. The object line appears only when a name is known, so the lines
// after it have no fixed position.
void EVhDbError::FillErrorList(QStringList& LinesList) const
{
    LinesList.clear();
    LinesList << QStringLiteral("Kod wyjątku : ") + QString::number(FIBErrorCode)
              << QStringLiteral("Kod SQL : ") + QString::number(FSQLCode)
              << QStringLiteral("Baza danych : ") + FDatabaseName;
    if (!FObjectClassName.isEmpty())
        LinesList << QStringLiteral("Obiekt : ") + FObjectClassName;
    LinesList << QString() << QStringLiteral("Treść : ") + Message();
}

bool IsNetworkErrorShutdown() { return NetworkErrorFlag; }

void SetDbDisconnectCallback(const TDbDisconnectCallback& ACallback) { DbDisconnectCallback = ACallback; }

TDbDisconnectCallback GetDbDisconnectCallback() { return DbDisconnectCallback; }

void HandleDbException(QObject* AObject, const QString& AObjectName, const std::exception* E, const QString& AddInfo,
                       const QString& Options, std::exception_ptr& LastError, std::optional<EFbError>& LastIbError,
                       QString& LastErrorStr, TFbSQLDA* AParams)
{
    if (!E)
        return;
    // Checked before anything is recorded, so the LastDbError variables keep the values of the
    // network error itself.
    if (NetworkErrorFlag) {
        // The connection is gone and its owner has been told; what fails afterwards is still logged.
        qCWarning(lcDbError).noquote() << "After the network error:" << AObjectName << ExceptionMessage(*E);
        return;
    }
    const QString message = ExceptionMessage(*E);
    LastError = std::current_exception();
    LastErrorStr = message;
    LastDbErrorMessage = message;
    LastDbErrorCode = 0;

    const bool noAbort = Options.contains(QLatin1String("-a"));
    const bool noMessage = Options.contains(QLatin1String("-e"));
    const auto* fbError = dynamic_cast<const EFbError*>(E);
    auto* database = qobject_cast<TvhDatabase*>(AObject);
    const QString databaseName = AObject ? AObject->objectName() : QString();

    // This mode is settled before the connection checks: a lost connection or a network error is
    // raised like the rest, with no callback and no exit. The option "-a" holds back only Firebird
    // errors here, since other errors are raised before it is looked at.
    if (TopDbErrorHandlingType() == htBezOkna) {
        if (!fbError) {
            LastIbError.reset();
            throw Exception(message);
        }
        LastIbError = *fbError;
        LastDbErrorCode = fbError->IBErrorCode();
        if (!noAbort)
            throw EVhDbError::MCreateIB(databaseName, AObjectName, *fbError, database);
        return;
    }

    if (!fbError) {
        LastIbError.reset();
        // EAbort is the silent abort, so it gets no window of its own when it passes through the
        // handler.
        if (!noMessage && !dynamic_cast<const EAbort*>(E))
            BladOk(QStringLiteral("błąd: \r") + message, 100);
    } else {
        LastIbError = *fbError;
        LastDbErrorCode = fbError->IBErrorCode();
        LastDbErrorPolMessage = TranslateFibError(*fbError, database);
        // Neither "-a" nor "-e" is consulted in this branch: no window appears and Abort is not
        // called, so the caller has to treat the return as a failure.
        if (fbError->IsServerError() && IsLostConnection(LastDbErrorCode)) {
            if (DbDisconnectCallback)
                DbDisconnectCallback(*E);
            return;
        }
        if (LastDbErrorCode == CodeNetworkError) {
            // Set before anything else in this branch, because closing the databases below may
            // fail and come back here; with the flag up such errors are only logged.
            NetworkErrorFlag = true;
            // Under a server host the process lives on: the callback is told and the flag stays
            // set. Otherwise the program shows the error, even under "-e", closes both databases
            // and ends.
            if (IsServerHostRunning && IsServerHostRunning()) {
                if (DbDisconnectCallback)
                    DbDisconnectCallback(*E);
                return;
            }
            ShowFibErrorWnd(*fbError, databaseName, AObjectName, database, AddInfo, nullptr);
            ForceClose(GlobalFirmaDatabase);
            ForceClose(GlobalSystemDatabase);
            // A failure, so that whoever started the program (cron, systemd) sees it.
            qCCritical(lcDbError).noquote() << "Network error: the program ends." << fbError->Message();
            std::exit(1);
        }
        if (!noMessage)
            ShowFibErrorWnd(*fbError, databaseName, AObjectName, database, AddInfo, AParams);
    }
    if (!noAbort)
        Abort();
}

// Searches without regard to case and collects the digits among the 16 characters that follow the
// phrase and one separator. "... number is 4711" gives the digits "4711" and the result 4711;
// without digits toLongLong fails and the answer is 0, which FetchLockOwnerText takes as nothing
// to look up.
int64_t GetConcurrentTransactionId(const QString& Message)
{
    const QLatin1String phrase("concurrent transaction number is");
    const qsizetype p = Message.indexOf(phrase, 0, Qt::CaseInsensitive);
    if (p < 0)
        return 0;
    QString digits;
    for (const QChar c : Message.mid(p + phrase.size() + 1, 16)) {
        if (c.isDigit())
            digits += c;
    }
    bool ok = false;
    const int64_t id = digits.toLongLong(&ok);
    return ok ? id : 0;
}

void FetchLockOwnerText(int64_t TransactionId, TvhDatabase& Database, QString& Text)
{
    Text.clear();
    if (TransactionId == 0)
        return;
    const QString where = QStringLiteral(" WHERE MT.MON$TRANSACTION_ID = ") + QString::number(TransactionId);
    try {
        // Only a database with this table can link an attachment to a user and a station; without
        // it Text stays empty and the address query below takes over.
        if (Database.TableExists(QStringLiteral("SOLVANE_CONNECTION"))) {
            const QVariantList row = ReadFirstRow(
                Database, QStringLiteral("SELECT U.NAZWISKOIMIE, PR.ID_STANOW, MA.MON$REMOTE_ADDRESS FROM MON$TRANSACTIONS MT "
                                         "left outer join SOLVANE_CONNECTION PR on PR.LASTCONNECTION = MT.MON$ATTACHMENT_ID "
                                         "left outer join UZYTKOWNIK U on U.ID_UZYTKOWNIK = PR.ID_UZYTKOWNIK "
                                         "left outer join MON$ATTACHMENTS MA on MA.MON$ATTACHMENT_ID = MT.MON$ATTACHMENT_ID")
                              + where);
            if (!row.isEmpty()) {
                if (!row.at(0).isNull())
                    AddLine(Text, QStringLiteral("Użytkownik: ") + row.at(0).toString());
                const int64_t station = row.at(1).toLongLong();
                const QString stationName = station != 0 ? StationName(station) : QString();
                if (!stationName.isEmpty())
                    AddLine(Text, QStringLiteral("Stanowisko: ") + stationName);
                if (!row.at(2).isNull())
                    AddLine(Text, QStringLiteral("Adres IP: ") + row.at(2).toString());
            }
        }
    } catch (const Exception&) {
        // A failed full look-up falls back to the address alone, below.
        Text.clear();
    }
    if (!Text.isEmpty())
        return;
    try {
        const QVariantList row = ReadFirstRow(
            Database, QStringLiteral("SELECT MA.MON$REMOTE_ADDRESS FROM MON$TRANSACTIONS MT "
                                     "left outer join MON$ATTACHMENTS MA on MA.MON$ATTACHMENT_ID = MT.MON$ATTACHMENT_ID")
                          + where);
        if (!row.isEmpty() && !row.at(0).isNull())
            AddLine(Text, QStringLiteral("Adres IP: ") + row.at(0).toString());
    } catch (const Exception&) {
        // The lock message goes out without its owner: the lock conflict is the error that counts.
        Text.clear();
    }
}
