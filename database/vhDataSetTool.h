#pragma once

#include "platform/data/DataTypes.h"
#include "platform/firebird/EFbError.h"
#include "platform/rtl/Exception.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class TField;
class TFbDataSet;
class TFbSQLDA;
class TdefPola;
class TvhSQL;

// The option strings of the vh operations: a short text of flags ("-a", "+b", "-e" ...) that tunes one
// call. A flag is present when its text occurs anywhere in the string; flags need no separator, unknown
// text is ignored and the empty string means every default.
namespace vhDataSetTool {

inline bool HasFlag(const QString& param, QLatin1StringView flag) { return param.contains(flag); }

// "+b": fetch in chunks of 10 rows.
inline bool SmallChunks(const QString& param) { return HasFlag(param, QLatin1StringView("+b")); }
// "+r": prepare before opening.
inline bool PrepareFirst(const QString& param) { return HasFlag(param, QLatin1StringView("+r")); }
// "+t": after opening go to the last row and back to the first.
inline bool FetchAllOnOpen(const QString& param) { return HasFlag(param, QLatin1StringView("+t")); }
// "+z": post only when a value changed.
inline bool PostOnlyChanged(const QString& param) { return HasFlag(param, QLatin1StringView("+z")); }
// "+p": ask before deleting.
inline bool AskBeforeDelete(const QString& param) { return HasFlag(param, QLatin1StringView("+p")); }
// "+c": 30 lock attempts instead of 10.
inline bool LongLockWait(const QString& param) { return HasFlag(param, QLatin1StringView("+c")); }
// "-l": no row lock.
inline bool NoRowLock(const QString& param) { return HasFlag(param, QLatin1StringView("-l")); }
// "-a": no abort after a refused question, a refused lock or a handled error.
inline bool NoAbort(const QString& param) { return HasFlag(param, QLatin1StringView("-a")); }
// "-e": no message and no question.
inline bool NoMessage(const QString& param) { return HasFlag(param, QLatin1StringView("-e")); }
// "-m": a re-queried row of the null-updatable mode is not marked as updated.
inline bool NoUpdateMark(const QString& param) { return HasFlag(param, QLatin1StringView("-m")); }
// "r" of a re-query: refresh instead of close and open. The bare letter also matches "+r", "-r" ...
inline bool ReQueryRefresh(const QString& param) { return (u' ' + param).contains(u'r'); }
// "t" of a re-query: go to the last row afterwards. The bare letter also matches "+t" ...
inline bool ReQueryLast(const QString& param) { return (u' ' + param).contains(u't'); }

// Lock attempts before the user is asked: 30 with "+c", else 10.
inline int LockSleepCount(const QString& param) { return LongLockWait(param) ? 30 : 10; }

// Firebird reports a row held by another NO WAIT transaction as 335544336 (update conflict) and a
// refused table reservation as 335544345 (lock conflict): both mean "someone else holds it, try later".
bool IsLockConflictCode(int32_t ibErrorCode);

// The text of the delete question ("wiersz" names the row when the text is empty).
QString DeleteQuestionText(const QString& DelStr);
// The question after the post retries met a locked row.
QString PostLockQuestionText(const QString& tableName);
// The lines of the database row lock: a dummy update of the first id column, one condition per column.
QStringList LockSqlLines(const QString& tableName, const QString& idColumns);
// The information shown when the dummy update touched no row.
QString DeletedRowText(const QString& tableName);
// The message about a row held in the database; the tail differs between the question and the final
// message, and a known blocker is listed on its own lines.
QString BlockedRowText(const QString& tableName, const QString& blocker, bool question);
// The message about a row held through the lock server, from its holder description ('^'-separated);
// komunikat, when given, heads it.
QString LockServerHolderText(const QString& holder, const QString& komunikat);
// The refusal of a save whose row another workstation changed while the row's lock had lapsed; zmiany lists the
// changed columns, one a line.
QString ChangedRowText(const QString& tableName, const QStringList& zmiany);

// Filled by the keep-alive of the lock-server session while it runs: true when no ping has completed for longer
// than the server keeps a silent session, so that the server may have ended the session and its row locks unseen.
extern std::function<bool()> SesjaSerweraWatpliwa;

// The longest the data sets going together (a window's, all at once) wait on the window's thread for the lock server
// to let their rows go. The row locks taken again off the window's thread have no bound of their own: each call waits
// out the SOAP client's own time-out, as does a save waiting for its row's answer.
constexpr int NajdluzszeOdnowienieMs = 5000;

// One lock-server row lock to be taken again under a new session, and what the server answered.
struct TOdnowienieWiersza {
    enum class TWynik : uint8_t { Przyznana, Zajeta, BezOdpowiedzi };
    // The tool is only named: the lock is taken off the window's thread, and the tool may be gone by the answer.
    const void* Narzedzie = nullptr;
    uint64_t Numer = 0;
    QString DBName;
    QString TableName;
    int32_t Id = 0;
    // The session the lock is taken under.
    int32_t Sesja = 0;
    TWynik Wynik = TWynik::BezOdpowiedzi;
    QString Posiadacz;
};

// The longest one call to the lock server takes: the SOAP client's own time-outs, connection and answer.
int CzasWywolaniaMs();
// Whether a call begun at start and failed kept waiting for the server, rather than being refused at once: a taking
// does not ask such a server about the rest now, while a refusal of one row does not hold up the others.
bool CzekanoNaSerwer(std::chrono::steady_clock::time_point start);

// Takes the locks again under session at the lock server's baseAddress, on any thread, one call after another, each
// waiting out the call's own time-out; a call the server kept waiting in vain, or a set stop, ends the taking, and the
// rows not answered stay BezOdpowiedzi, for a later taking to carry on with. Each answer is published as it comes, for a
// save of its row to use.
void OdnowWiersze(QList<TOdnowienieWiersza>& AWiersze, int32_t session, const QString& baseAddress,
                  const std::shared_ptr<const std::atomic<bool>>& stop);
// Lets go, on any thread and in the same way, locks taken under their Sesja for rows nobody holds; returns
// those not let go, to be let go later.
QList<TOdnowienieWiersza> ZwolnijWiersze(const QList<TOdnowienieWiersza>& AWiersze, const QString& baseAddress,
                                         const std::shared_ptr<const std::atomic<bool>>& stop);

} // namespace vhDataSetTool

// Executes the vh operations of one data set: every failure goes to HandleDbException with the caller's
// option string, so that an operation reports success as a Boolean; it asks the delete question, retries
// a post that meets a locked row, fills defaults of a new row, numbers new rows from the generators and
// holds the row lock of its data set.
class TvhDataSetTool {
public:
    explicit TvhDataSetTool(TFbDataSet* AIBCustomDataSet);
    ~TvhDataSetTool();
    TvhDataSetTool(const TvhDataSetTool&) = delete;
    TvhDataSetTool& operator=(const TvhDataSetTool&) = delete;

    const QString& deleteStr() const { return FdeleteStr; }
    void SetdeleteStr(const QString& value) { FdeleteStr = value; }
    // The data set's parameters, listed in the error details; the owning query refreshes the link.
    TFbSQLDA* Params() const { return fParams; }
    void SetParams(TFbSQLDA* value) { fParams = value; }

    bool vhOpen(const QString& param);
    bool vhClose(const QString& param);
    bool vhAppend(const QString& param);
    bool vhInsert(const QString& param);
    bool vhAppendNextRow(const QString& param);
    bool vhEdit(const QString& param);
    bool vhEditIfNeed(const QString& param);
    bool vhPost(const QString& param);
    bool vhPostIfNeed(const QString& param);
    bool vhCancel(const QString& param);
    bool vhCancelIfNeed(const QString& param);
    bool vhCancelUpdates(const QString& param);
    bool vhDelete(const QString& param);
    bool vhFirst(const QString& param);
    bool vhLast(const QString& param);
    bool vhNext(const QString& param);
    bool vhPrior(const QString& param);
    bool vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options, const QString& param);
    bool vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                      const QString& param);
    bool vhPrepare(const QString& param);
    // Without effect: the platform keeps a prepared statement until the data set goes.
    bool vhUnPrepare(const QString& param);
    bool vhApplyUpdates(const QString& param);
    bool vhExecProc(const QString& param);
    bool vhLockRow(const QString& param, bool pentla, const QString& komunikat) { return LockRow(param, pentla, komunikat); }
    bool GetEditInsertState() const;
    int GetLock_Sleep_Count(const QString& param) const { return vhDataSetTool::LockSleepCount(param); }
    int32_t GetNextIdValue(const QString& GenTableName, const QString& param);
    const QString& GetLastErrorStr() const { return FLastErrorStr; }
    const std::exception_ptr& LastError() const { return FLastError; }
    const std::optional<EFbError>& LastIbError() const { return FLastIbError; }
    static bool DeleteQuestion(const QString& DelStr);
    void DoOnNewRecord();
    // Hands the exception being caught to HandleDbException (call inside the catch block).
    void HandleException(const std::exception& ExceptObject, const QString& param);
    // Locks the current row with retries: through the lock server when its locks are on and the row
    // has one id column, else by a dummy update in the data set's transaction.
    bool LockRow(const QString& param, bool pentla, const QString& komunikat);
    // Releases the rows locked through the lock server, if any.
    bool vhUnLockRow(const QString& param);
    // Before a save of a row whose lock-server lock lapsed, or may have, at any time since it was read: has the lock
    // again (the keep-alive's answer for the row, awaited while its call runs, else the server asked, each within the
    // call's own time-out and without freezing the window) and checks that the row in the database is still as read;
    // false, with the error reported as param says and the edit kept, when another workstation holds the row, the
    // server did not answer, or another workstation has changed or deleted the row.
    bool RetakeServerLock(const QString& param);
    int64_t IDLockedRow() const { return fIDLockedRow; }
    // The lock server's session the row lock is held under; 0 while it is not held.
    int32_t LockSession() const { return fLockSession; }

    // The lock server may have dropped the session's row locks (an outage, or no ping for longer than a session
    // lives): every row lock of the program is in doubt, and checked before its save, until the server says it holds
    // the session still.
    static void ServerLocksLapsed();
    // The lock server answered that it still holds session: the doubt about the row locks taken under it is gone; a
    // lock that lapsed with an earlier session stays lapsed.
    static void ServerLocksStand(int32_t session);
    // After the session was replaced: the row locks to be taken again under the new session, off the window's thread
    // by OdnowWiersze (onlyDue: only those the server did not answer for before, the answers it gave being kept).
    // From now until ApplyRetaken a save of one of them uses the answer OdnowWiersze gave for it, or waits for it
    // within the call's own time-out without freezing the window, instead of asking the server a second time.
    static QList<vhDataSetTool::TOdnowienieWiersza> ServerLocksToRetake(int32_t session, bool onlyDue);
    // The answers of OdnowWiersze applied on the window's thread, once it has ended: the messages of the rows another workstation
    // holds now, each naming the holder; complete is false when the server did not answer for some. A lock taken
    // for a row its tool no longer holds goes into release, to be let go off the window's thread.
    static QStringList ApplyRetaken(const QList<vhDataSetTool::TOdnowienieWiersza>& answers, int32_t session,
                                    bool& complete, QList<vhDataSetTool::TOdnowienieWiersza>& release);

    // Runs store, the data set's store of one value into field, and passes its error on. A value that
    // could not be stored keeps the edited row from being posted until the edit is cancelled or started
    // anew, or a later value of that field is stored, so that the row is never written as if it had been.
    template <typename Store>
    void StoreField(const TField& field, Store store)
    {
        try {
            store();
            FStoreFailures.remove(&field);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            FieldStoreFailed(field, e.Message());
            throw;
        }
    }
    QString StoreFailure() const { return FStoreFailures.isEmpty() ? QString() : FStoreFailures.first(); }

    // Fields made from table definitions and attached to the (closed) data set. An empty alias takes
    // the table definition's alias; FieldNames is "*" for every field of the definition, else a
    // ";"-list. A column the definition lacks raises Exception naming it.
    TField* AddField(TdefPola& fd, const QString& SqlAlias);
    TField* AddField(int32_t TableDefId, const QString& FieldName, const QString& SqlAlias);
    void AddFields(int32_t TableDefId, const QString& FieldNames, const QString& SqlAlias);

private:
    void FieldStoreFailed(const TField& field, const QString& message);
    enum class TLockAttempt { Granted, RowGone, Refused };
    TLockAttempt LockAttempt(const QString& idColumns, const QString& tableName);
    // The columns of the row that differ in the database from the row as read, one line each; raises when the row
    // is gone.
    QStringList ChangedSinceRead() const;
    // Whether the row being saved is the one locked through the lock server.
    bool SavesLockedRow() const noexcept;
    // The answer to the lock of this tool's row being taken again off the window's thread, waited for without freezing
    // the window; nothing when no taking of the row is under way.
    std::optional<vhDataSetTool::TOdnowienieWiersza> AwaitRetake() const;
    // The lock server's answer to the row's lock under session, asked without freezing the window.
    QString AskRowLock(int32_t session) const;
    // The row's record version in the database, when it can be read.
    std::optional<int64_t> RowVersion(const QString& tableName) const;
    // After a save: notes the row when the data set does not read it back, so that what triggers set is not
    // taken for another workstation's change.
    void WrittenUnread() noexcept;
    // Asks whether to try a held row again; no when nobody can answer.
    bool AskToRetry(const QString& param, const QString& question) const;
    // The held row's error after the retries: HandleException, raised instead of shown when nobody can see it.
    void HandleUnansweredConflict(const std::exception& e, const QString& param);
    QString ObjectName() const;
    QString TableName() const;
    QString IdColumns() const;
    QVariant IdValue() const;

    // After a post, cancel or close: the lock-server lock is held, as a lock in the database is, while the data set's
    // transaction may still write or has written the row; released at once otherwise.
    void ReleaseUnlessHeld(const QString& param, bool written);
    bool TransactionOpen() const;
    // The locked row is moved aside, to be released with the transaction, before another row is locked.
    void HoldLockedRow();

    struct THeldRow {
        int32_t Session = 0;
        QString DBName;
        QString TableName;
        int32_t Id = 0;
    };

    TFbDataSet* FIBCustomDataSet;
    const uint64_t FNumer;
    // Rows locked through the lock server before the current one, held until the data set's transaction ends.
    QList<THeldRow> fHeldRows;
    // The row of fIDLockedRow was written (posted or deleted) in the transaction still open.
    bool fLockWritten = false;
    std::exception_ptr FLastError;
    std::optional<EFbError> FLastIbError;
    QString FLastErrorStr;
    QString FdeleteStr;
    std::unique_ptr<TvhSQL> FLockQuery;
    QString FOldLockQuerySqlTxt;
    int64_t fIDLockedRow = 0;
    // The lock server's session that holds fIDLockedRow; 0 while it is not held (lost and not taken again).
    int32_t fLockSession = 0;
    // The lock of fIDLockedRow lapsed at some time since the row was read.
    bool fLockLapsed = false;
    // The server may have ended the session unseen (an outage, a gap between pings) and has not yet said that it holds
    // it still: until it does, the lock counts as lapsed.
    bool fLockDoubt = false;
    // The server did not answer when the lock was to be taken again under a new session.
    bool fRetakeDue = false;
    // The lock was taken again under fLockSession by the keep-alive after it lapsed, and no doubt about the session
    // arose since: a save uses that answer rather than asking the server again.
    bool fRetaken = false;
    // The row whose save was refused because another workstation had changed it, until a check finds it read again.
    int64_t fChangedRow = 0;
    QString fChangedTable;
    // The row this tool last saved without reading it back, and its record version when it was locked again.
    int64_t fWrittenRow = 0;
    QString fWrittenTable;
    std::optional<int64_t> fLockedVersion;
    QString fDBName;
    QString fTableName;
    // The lock server's holder description of the last refused attempt.
    QString FLockServerReply;
    TFbSQLDA* fParams = nullptr;
    QMap<const TField*, QString> FStoreFailures;
};
