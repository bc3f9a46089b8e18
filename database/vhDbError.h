#pragma once

#include "platform/firebird/EFbError.h"
#include "platform/rtl/Exception.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class QObject;
class TFbSQLDA;
class TvhDatabase;

// What a database error becomes: a window and the silent abort, or an exception for the caller.
enum TvhDbErrorHandlingType : uint8_t { htOknoIAbort = 0, htBezOkna = 1 };

// The process-wide mode stack; the last element is the mode in force.
class TvhDbErrorHandlingTypeStack {
public:
    void AddTop(TvhDbErrorHandlingType AType);
    // Raises EListError on an empty stack.
    void DeleteTop();
    // htOknoIAbort while the stack is empty.
    TvhDbErrorHandlingType GetTop() const;

private:
    QList<TvhDbErrorHandlingType> FList;
};

void PushDbErrorHandlingType(TvhDbErrorHandlingType AType);
void PopDbErrorHandlingType();
TvhDbErrorHandlingType TopDbErrorHandlingType();

// Pushes a mode for the life of the object, so that the pop cannot be forgotten on an exception.
class TDbErrorHandlingTypeScope {
public:
    explicit TDbErrorHandlingTypeScope(TvhDbErrorHandlingType AType) { PushDbErrorHandlingType(AType); }
    ~TDbErrorHandlingTypeScope() { PopDbErrorHandlingType(); }
    TDbErrorHandlingTypeScope(const TDbErrorHandlingTypeScope&) = delete;
    TDbErrorHandlingTypeScope& operator=(const TDbErrorHandlingTypeScope&) = delete;
};

// A Firebird error as the layer hands it to programs without windows. Message() is the server's text.
class EVhDbError : public Exception {
public:
    static EVhDbError MCreateIB(const QString& ADatabaseName, const QString& AObjectClassName, const EFbError& EIB,
                                TvhDatabase* ADatabase);

    int32_t SQLCode() const noexcept { return FSQLCode; }
    int32_t IBErrorCode() const noexcept { return FIBErrorCode; }
    const QString& PolMessage() const noexcept { return FPolMessage; }
    const QString& DatabaseName() const noexcept { return FDatabaseName; }
    const QString& ObjectClassName() const noexcept { return FObjectClassName; }

    // The lines of the error's details, as administrators read them in a log.
    void FillErrorList(QStringList& LinesList) const;

private:
    explicit EVhDbError(const QString& message);

    int32_t FSQLCode = 0;
    int32_t FIBErrorCode = 0;
    QString FPolMessage;
    QString FDatabaseName;
    QString FObjectClassName;
};

// The last error that reached HandleDbException.
extern QString LastDbErrorMessage;
extern int32_t LastDbErrorCode;
// Written only for Firebird errors handled with windows.
extern QString LastDbErrorPolMessage;

// True once a network error has ended the database work of the process.
bool IsNetworkErrorShutdown();

// Told about a lost connection instead of the user.
using TDbDisconnectCallback = std::function<void(const std::exception&)>;
void SetDbDisconnectCallback(const TDbDisconnectCallback& ACallback);
TDbDisconnectCallback GetDbDisconnectCallback();

// Answers true when a server host runs this program (its helper with the server flag set); unassigned in
// ordinary programs.
extern std::function<bool()> IsServerHostRunning;

// The Polish text users see for a Firebird error; ADatabase (may be null) answers the names and owners
// that the text names.
QString TranslateFibError(const EFbError& E, TvhDatabase* ADatabase);

// The number of the blocking transaction in a lock-conflict message ("... concurrent transaction number
// is 4711"); 0 when the message names none.
int64_t GetConcurrentTransactionId(const QString& Message);

// Who holds transaction TransactionId: user, station and address lines joined by CR LF, as far as the
// database tells; empty for 0 or when it cannot be read. Never raises.
void FetchLockOwnerText(int64_t TransactionId, TvhDatabase& Database, QString& Text);

// The one path of every database failure of the layer; call it inside the catch block that caught E.
// AObject is the failing object's database component (its objectName is the database name shown),
// AObjectName the failing object's name, AddInfo the statement text, Options the caller's option string
// ("-a": do not abort or raise, "-e": show nothing). LastError, LastIbError and LastErrorStr are the
// caller's fields. Depending on the mode it shows the error and raises EAbort, raises EVhDbError or a plain
// Exception, or returns, after which the caller reports failure.
void HandleDbException(QObject* AObject, const QString& AObjectName, const std::exception* E, const QString& AddInfo,
                       const QString& Options, std::exception_ptr& LastError, std::optional<EFbError>& LastIbError,
                       QString& LastErrorStr, TFbSQLDA* AParams);
