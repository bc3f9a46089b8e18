/*
 * Wraps the operations of a Firebird data set (open, edit, post, cancel, delete, search) so that
 * errors go through one handler, and locks a row before it is edited or deleted. A lock comes from
 * a lock server over SOAP or, without it, from an update statement that changes no value and lasts
 * as long as the transaction. Server locks follow the transaction by hand: while one is open, rows
 * already written or left behind stay locked, and vhUnLockRow lets them go. When the server
 * session is replaced, ServerLocksToRetake collects the affected rows, OdnowWiersze asks for them
 * again, and ApplyRetaken stores the answers in the tools. vhPost checks that state before
 * writing, so that a row saved by another station while the lock had lapsed is not overwritten.
 * The set of tools and the taking under way each have a mutex; where both are needed, the tools'
 * mutex is taken first.
 */
#include "database/vhDataSetTool.h"

#include "database/DefFields.h"
#include "database/vhFields.h"
#include "database/vhTable.h"

#include "database/uFIBControler.h"
#include "database/uLockRowBean.h"
#include "platform/data/FieldDefs.h"
#include "platform/data/StdFields.h"
#include "database/uSoapGlobal.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGetGenerator.h"
#include "database/vhSqlMonitor.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "platform/desktop/BusyWait.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Finally.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Variants.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/rtl/SysUtils.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace vhDataSetTool {

// Optional hook, tested for being set before it is called. While it answers true, a save of the
// locked row asks the lock server again even if nothing else speaks against the lock.
std::function<bool()> SesjaSerweraWatpliwa;

// LockRow and vhPost wait and retry on these two codes alone; an exception with another code goes
// to HandleException at the first occurrence.
bool IsLockConflictCode(int32_t ibErrorCode) { return ibErrorCode == 335544345 || ibErrorCode == 335544336; }

QString DeleteQuestionText(const QString& DelStr)
{
    // An empty description falls back to the general word, so the question still reads as a
    // sentence.
    return QStringLiteral("Czy na pewno skasować %1?").arg(DelStr.isEmpty() ? QStringLiteral("wiersz") : DelStr);
}

QString PostLockQuestionText(const QString& tableName)
{
    return QStringLiteral("Podczas próby zapisu wiersza wystąpiła blokada jednego z powiązanych wierszy przez innego "
                          "użytkownika.^Tabela: \"")
           + tableName + QStringLiteral("\". Powtórzyć?");
}

// Builds an update that sets the first key column to itself: no value changes, yet Firebird locks
// the row until the transaction ends. For table T and columns "A;B" the lines join to "update T
// set A=A where (A = :ID1) and (B = :ID2)". The parameters are numbered from 1, and LockAttempt
// fills them by the same numbering.
QStringList LockSqlLines(const QString& tableName, const QString& idColumns)
{
    const QStringList columns = idColumns.split(u';');
    QStringList lines{QStringLiteral("update ") + tableName + QStringLiteral(" set ") + columns.first() + u'='
                      + columns.first() + QStringLiteral(" where ")};
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0)
            lines << QStringLiteral(" and ");
        lines << u'(' + columns[i] + QStringLiteral(" = :ID") + QString::number(i + 1) + u')';
    }
    return lines;
}

QString DeletedRowText(const QString& tableName)
{
    return QStringLiteral("Wiersz został usunięty przez innego użytkownika.^Tabela: \"") + tableName + u'"';
}

QString BlockedRowText(const QString& tableName, const QString& blocker, bool question)
{
    QString text = QStringLiteral("Wiersz jest zablokowany przez innego użytkownika.^Tabela: \"") + tableName
                   + QStringLiteral("\".");
    // Without a known holder a single space keeps the question on the same line; with one, the
    // holder's text gets its own paragraph.
    text += blocker.isEmpty() ? QStringLiteral(" ") : QStringLiteral("\r\n") + blocker + QStringLiteral("\r\n\r\n");
    if (question)
        text += QStringLiteral("Powtórzyć?");
    return text;
}

QString LockServerHolderText(const QString& holder, const QString& komunikat)
{
    // The server's reply is a list split at '^', of which items 1 to 4 are shown and item 0 is
    // not. For "a^b^c^d^e" the user is b, the workstation c, the time of the lock d and the server
    // time e. QStringList::value gives an empty string for a missing item, so a short reply leaves
    // labels without text instead of failing.
    const QStringList fields = holder.split(u'^');
    const QChar cr(u'\r');
    // Every line ends with a carriage return, the last one too, so callers append their own
    // sentence directly.
    return (komunikat.isEmpty() ? QString() : komunikat + cr) + QStringLiteral("Wiersz jest zablokowany, edycja nie jest możliwa.") + cr
           + QStringLiteral("Użytkownik: ") + fields.value(1) + cr + QStringLiteral("Stanowisko: ") + fields.value(2) + cr
           + QStringLiteral("Czas założenia blokady: ") + fields.value(3) + cr + QStringLiteral("Czas serwera: ") + fields.value(4) + cr;
}

// Expects one finished line for each changed field in zmiany, as ChangedSinceRead makes them.
QString ChangedRowText(const QString& tableName, const QStringList& zmiany)
{
    return QStringLiteral("Blokada wiersza wygasła na serwerze blokad, a inny użytkownik zmienił w tym czasie wiersz.\r\nTabela: \"")
           + tableName + QStringLiteral("\", zmienione pola:\r\n") + zmiany.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\nZmiany nie zostały zapisane. Anuluj edycję i odśwież dane, aby zobaczyć wiersz w obecnej postaci.");
}

} // namespace vhDataSetTool

namespace {

Q_LOGGING_CATEGORY(lcDataSetTool, "vh.datasettool")

// The tools of the program, whose lock-server row locks follow the session.
// Never destroyed: a data set may outlive the statics at the program's end.
QSet<TvhDataSetTool*>& Tools()
{
    static auto* tools = new QSet<TvhDataSetTool*>();
    return *tools;
}

// Data sets may be made on other threads; their rows are locked on the main thread only.
std::mutex& ToolsMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

// A value as a message shows it: dates as the workstation writes them (a DATE column's without a time, a TIME
// column's without a date), no binary bytes (also of a binary column its field holds as text), a long memo shortened.
QString ValueText(const QVariant& value, TFieldType column = ftUnknown)
{
    // Counted after white space has been collapsed: a text of 61 characters is shown as its first
    // 60 followed by three dots.
    constexpr int NajdluzszyTekst = 60;
    // Tested before the column type, so an empty binary column is shown as empty and not as binary
    // data.
    if (value.isNull())
        return QStringLiteral("(puste)");
    // The column's type decides before the value's own type, because a field may hold binary
    // content as a text variant.
    if (column == ftBlob)
        return QStringLiteral("(dane binarne)");
    QString text;
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("(dane binarne)");
    case QMetaType::QDateTime: {
        const QDateTime time = value.toDateTime();
        // The shortened value goes through this function again as a plain date or time, which adds
        // the quotes there.
        if (column == ftDate)
            return ValueText(time.date());
        if (column == ftTime)
            return ValueText(time.time());
        // Milliseconds appear only when they are not zero, so two times that differ by a fraction
        // of a second do not look equal in the list of changes.
        text = time.toString(time.time().msec() != 0 ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        break;
    }
    case QMetaType::QDate:
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        text = time.toString(time.msec() != 0 ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
        break;
    }
    default:
        // simplified() also turns line breaks into spaces, which keeps each changed field on one
        // line of the message.
        text = value.toString().simplified();
        if (text.size() > NajdluzszyTekst)
            text = text.left(NajdluzszyTekst) + QStringLiteral("...");
    }
    return u'"' + text + u'"';
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    // Null equals only null. An empty text and a null therefore count as a change, and the
    // comparison below never sees a null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// Row ids travel to the lock server as 32-bit integers.
int32_t LockServerId(const QVariant& id)
{
    // The range is tested before narrowing: 3000000000 raises ERangeError, where a bare cast would
    // wrap to -1294967296 and lock a different row.
    const int64_t value = VarToInt64(id);
    if (value < INT32_MIN || value > INT32_MAX)
        throw ERangeError(QStringLiteral("Identyfikator wiersza %1 jest poza zakresem serwera blokad.").arg(value));
    return int32_t(value);
}

bool IsLockConflict(const std::exception& e)
{
    // The cast gives null for exceptions of other kinds, which thus count as no conflict; the code
    // is read only from errors the database server reported.
    const auto* fbError = dynamic_cast<const EFbError*>(&e);
    return fbError && fbError->IsServerError() && vhDataSetTool::IsLockConflictCode(fbError->IBErrorCode());
}

// Pause between two tries for a locked row. With a limit of 10, vhPost waits ten times, about 5
// seconds, before it asks the user.
constexpr int LockRetryWaitMs = 500;

// A field for row like the data set's own field over column: from the same definition, else of the same type and
// size; of the column's own type where the column does not fit the field.
std::unique_ptr<TField> FieldAlike(TFbDataSet& row, const TField& field, const TFieldDef& column)
{
    // Used by ChangedSinceRead: two fields made alike convert a column value alike, so a
    // difference between them comes from the data and not from the conversion.
    std::unique_ptr<TField> alike;
    if (TdefPola* definition = GetFieldDefPola(&field)) {
        alike = CreateFieldFromDefPola(&row, *definition, QString());
        // The definition may describe another kind of field, but here the value has to come from
        // the query's column.
        alike->SetFieldKind(fkData);
    } else {
        alike = CreateDefaultField(field.DataType(), field.Size(), column.Name());
        const auto* bcd = dynamic_cast<const TBCDField*>(&field);
        // The precision is not among the arguments of CreateDefaultField, so it is copied over
        // separately for both decimal field classes.
        if (auto* to = dynamic_cast<TBCDField*>(alike.get()); to && bcd)
            to->SetPrecision(bcd->Precision());
        const auto* fmt = dynamic_cast<const TFMTBCDField*>(&field);
        if (auto* to = dynamic_cast<TFMTBCDField*>(alike.get()); to && fmt)
            to->SetPrecision(fmt->Precision());
    }
    // Replaces the field made above when it cannot take the column's type; opening the comparison
    // query with it would not work.
    if (!alike->AcceptsType(column.DataType()))
        alike = CreateDefaultField(column.DataType(), column.Size(), column.Name());
    // Set for every way the field was made, because the field has to match the result column by
    // name.
    alike->SetFieldName(column.Name());
    return alike;
}

// Tells a tool from a later one made at the same address.
uint64_t NextToolNumber()
{
    // Counts from 1 and is atomic, since tools may be made on several threads at once.
    static std::atomic<uint64_t> number{0};
    return ++number;
}

// The lock server a data set that went last found silent, its bound waited out, and when: the data sets going with it
// (a window's, all at once) do not wait for that server each in turn.
struct TSilentLockServer {
    std::mutex Mutex;
    QString Address;
    // A steady clock, so that a change of the system time neither prolongs nor cuts the period.
    std::chrono::steady_clock::time_point Since;
};

TSilentLockServer& SilentLockServer()
{
    static auto* silent = new TSilentLockServer;
    return *silent;
}

// True while the mark for this address is younger than the bound. After that the next caller tries
// the server again, so a mark wears off without anybody clearing it.
bool LockServerSilent(const QString& address)
{
    TSilentLockServer& silent = SilentLockServer();
    const std::lock_guard lock(silent.Mutex);
    return !silent.Address.isEmpty() && silent.Address == address
           && std::chrono::steady_clock::now() - silent.Since < std::chrono::milliseconds(vhDataSetTool::NajdluzszeOdnowienieMs);
}

// One address is remembered at a time, so marking a second server replaces the first. A good
// answer clears the mark only if it came from the marked server.
void MarkLockServerSilent(const QString& address, bool isSilent)
{
    TSilentLockServer& silent = SilentLockServer();
    const std::lock_guard lock(silent.Mutex);
    if (isSilent) {
        silent.Address = address;
        silent.Since = std::chrono::steady_clock::now();
    } else if (silent.Address == address) {
        silent.Address.clear();
    }
}

// Whether a call can still be made before deadline: one given a few milliseconds (what a time-out that fired early
// leaves) only times out in its turn.
bool TimeLeft(std::chrono::steady_clock::time_point deadline)
{
    constexpr std::chrono::milliseconds NajkrotszeWywolanie(250);
    // With 200 ms to go the answer is false; a deadline already past gives a negative difference
    // and is false too.
    return deadline - std::chrono::steady_clock::now() >= NajkrotszeWywolanie;
}

// A proxy of the row-lock service whose call ends by deadline, connection included.
std::unique_ptr<LockRowBean> BoundedLockRowBean(const QString& baseAddress, std::chrono::steady_clock::time_point deadline,
                                                const std::shared_ptr<const std::atomic<bool>>& stop)
{
    // The time left is split between connecting and answering, so the two together stay within the
    // deadline: of 3000 ms, 1000 go to the connection and 2000 to the response. A deadline already
    // past counts as 1 ms, and neither part falls below 1 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ms = int(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
    return GetLockRowBean(baseAddress, stop, std::max(1, ms / 3), std::max(1, ms - ms / 3));
}

// Lets a row lock go, within deadline when one is given; false, only logged, when a release just before waited out
// its bound on this server: a window's rows all let go together wait for a silent server once, not one by one.
bool ReleaseRowLock(const QString& address, std::optional<std::chrono::steady_clock::time_point> deadline, int32_t session,
                    const QString& dbName, const QString& tableName, int32_t id)
{
    const auto start = std::chrono::steady_clock::now();
    // The mark applies to calls with and without a deadline; the time left matters only when a
    // deadline was given.
    if (LockServerSilent(address) || (deadline && !TimeLeft(*deadline))) {
        qCWarning(lcDataSetTool).noquote() << "The lock of row" << id << "of" << tableName
                                           << "was not let go: the lock server does not answer";
        return false;
    }
    try {
        (deadline ? BoundedLockRowBean(address, *deadline, nullptr) : GetLockRowBean(address))->unLockRow(session, dbName, tableName, id);
        // Any answer proves the server is alive, so the next releases are tried without delay.
        MarkLockServerSilent(address, false);
        return true;
    } catch (const std::exception&) {
        // A server that refuses at once costs no wait; one that kept the call about as long as its bound is silent.
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(vhDataSetTool::NajdluzszeOdnowienieMs / 2))
            MarkLockServerSilent(address, true);
        // The caller decides what to do with the failure: the destructor logs it, vhUnLockRow
        // hands it to the exception handler.
        throw;
    }
}

// The row locks being taken again off the window's thread: the rows of the taking under way, each with its answer once
// it has come (its Sesja set), so that a save of one of them waits for that answer instead of asking a second time.
struct TOdnawiane {
    // Guards every other member. It is not held during a call to the lock server, so a save can
    // look at the list meanwhile.
    std::mutex Mutex;
    // Signalled when a taking begins, when an answer is published and when the taking ends;
    // waiting saves then look at the list again.
    std::condition_variable Zmiana;
    // Copies of the rows that OdnowWiersze works on, which is why it writes each answer back here
    // separately.
    QList<vhDataSetTool::TOdnowienieWiersza> Wiersze;
    // Set by ServerLocksToRetake before the calls start and cleared when OdnowWiersze ends; a row
    // still without an answer after that will not get one from this taking.
    bool Trwa = false;
    // When the call under way began.
    std::chrono::steady_clock::time_point Wywolanie;
};

TOdnawiane& Odnawiane()
{
    static auto* odnawiane = new TOdnawiane;
    return *odnawiane;
}

// Runs the operation and turns an exception into a false result after HandleException has dealt
// with it. If the handler itself raises, that exception leaves this function, so callers must not
// count on getting a result back.
template <typename Operation>
bool Guarded(TvhDataSetTool& tool, const QString& param, Operation operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception& e) {
        tool.HandleException(e, param);
        return false;
    }
}

} // namespace

TvhDataSetTool::TvhDataSetTool(TFbDataSet* AIBCustomDataSet) : FIBCustomDataSet(AIBCustomDataSet), FNumer(NextToolNumber())
{
    // From this point the static methods that walk through Tools() can reach this object.
    const std::lock_guard lock(ToolsMutex());
    Tools().insert(this);
}

TvhDataSetTool::~TvhDataSetTool()
{
    {
        // Leaves the set before anything else, so that no taking of locks changes the fields read
        // below. The block ends here because the mutex must not be held during the calls to the
        // server.
        const std::lock_guard lock(ToolsMutex());
        Tools().remove(this);
    }
    if (!SoapGlobal::GetBlokadySOAP())
        return;
    // Nobody is left to release the rows when the transaction ends: they are released now, within the bound.
    QList<THeldRow> rows = fHeldRows;
    // Adds the current row to those kept for the transaction. The range is tested here instead of
    // through LockServerId, because that function throws and a destructor must not.
    if (fIDLockedRow != 0 && fLockSession != 0 && fIDLockedRow >= INT32_MIN && fIDLockedRow <= INT32_MAX)
        rows << THeldRow{fLockSession, fDBName, fTableName, int32_t(fIDLockedRow)};
    const QString address = SoapGlobal::GetBlokadySoapAdres();
    // One deadline for all the rows together: the more the first ones use up, the less is left for
    // the rest, and ReleaseRowLock skips rows once too little time remains.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(vhDataSetTool::NajdluzszeOdnowienieMs);
    for (const THeldRow& row : std::as_const(rows)) {
        // Session 0 means that this tool has no lock on the row at present.
        if (row.Session == 0)
            continue;
        try {
            ReleaseRowLock(address, deadline, row.Session, row.DBName, row.TableName, row.Id);
        } catch (const std::exception& e) {
            // Logged instead of passed to HandleException, which could raise or open a window
            // while the object is being destroyed.
            qCWarning(lcDataSetTool).noquote() << "The lock of row" << row.Id << "of" << row.TableName
                                               << "was not let go:" << ExceptionMessage(e);
        }
    }
}

QString TvhDataSetTool::TableName() const
{
    if (const auto* query = dynamic_cast<const TvhQuery*>(FIBCustomDataSet))
        return query->PrimaryTableName();
    if (const auto* table = dynamic_cast<const TvhTable*>(FIBCustomDataSet))
        return table->TableName();
    // Other kinds of data set have no table name, and LockAttempt then lets the edit go on without
    // a lock.
    return QString();
}

QString TvhDataSetTool::IdColumns() const
{
    if (const auto* query = dynamic_cast<const TvhQuery*>(FIBCustomDataSet))
        return query->IdColumns();
    if (const auto* table = dynamic_cast<const TvhTable*>(FIBCustomDataSet))
        return table->IdColumns();
    return QString();
}

QVariant TvhDataSetTool::IdValue() const
{
    if (const auto* query = dynamic_cast<const TvhQuery*>(FIBCustomDataSet))
        return query->IdValue();
    if (const auto* table = dynamic_cast<const TvhTable*>(FIBCustomDataSet))
        return table->IdValue();
    return QVariant(-1);
}

// Name given to the error handler: the table for queries and tables, else the class of the data
// set, so that a report names something.
QString TvhDataSetTool::ObjectName() const
{
    if (dynamic_cast<const TvhQuery*>(FIBCustomDataSet) || dynamic_cast<const TvhTable*>(FIBCustomDataSet))
        return TableName();
    return QString::fromLatin1(FIBCustomDataSet->metaObject()->className());
}

void TvhDataSetTool::HandleException(const std::exception& ExceptObject, const QString& param)
{
    // A row that vanished is reported as deleted by another user, with the table's name, in place
    // of the library's own message. The statement and the last-error fields are filled as for
    // other errors.
    if (dynamic_cast<const EFbRowNotFound*>(&ExceptObject)) {
        const Exception deleted(vhDataSetTool::DeletedRowText(TableName()));
        HandleDbException(FIBCustomDataSet->Database(), ObjectName(), &deleted, FIBCustomDataSet->SelectSQL().join(u'\n'),
                          param, FLastError, FLastIbError, FLastErrorStr, fParams);
        return;
    }
    HandleDbException(FIBCustomDataSet->Database(), ObjectName(), &ExceptObject, FIBCustomDataSet->SelectSQL().join(u'\n'),
                      param, FLastError, FLastIbError, FLastErrorStr, fParams);
}

bool TvhDataSetTool::vhOpen(const QString& param)
{
    // An open data set is left as it is; it is not read again.
    if (FIBCustomDataSet->Active())
        return true;
    // Logged before the call, so a statement that fails to open is on record as well.
    vhSqlMonitor::Statement(vhSqlMonitor::rExecute, QString::fromLatin1(FIBCustomDataSet->metaObject()->className()),
                            FIBCustomDataSet->SelectSQL().join(u'\n'));
    try {
        FIBCustomDataSet->Open();
    } catch (const std::exception& e) {
        auto* query = dynamic_cast<TvhQuery*>(FIBCustomDataSet);
        // A sort order that no longer suits the query should not keep it from opening. The query
        // is tried once more without it if it allows this, has a sort order and was not aborted.
        const bool retryUnsorted = query && query->CheckSortOnOpen() && !query->SqlOrderBy().isEmpty()
                                   && !dynamic_cast<const EAbort*>(&e);
        if (!retryUnsorted) {
            HandleException(e, param);
            return false;
        }
        // The sort order stays cleared on the query afterwards, so later openings do not use it
        // either.
        query->SetSqlOrderBy(QString());
        query->SetSqlOrderType(QString());
        if (!Guarded(*this, param, [this] { FIBCustomDataSet->Open(); }))
            return false;
    }
    if (vhDataSetTool::FetchAllOnOpen(param)) {
        // Moving to the last row makes the data set fetch all rows; the cursor then goes back to
        // the start.
        FIBCustomDataSet->Last();
        FIBCustomDataSet->First();
    }
    return true;
}

bool TvhDataSetTool::vhClose(const QString& param)
{
    const bool closed = Guarded(*this, param, [this] { FIBCustomDataSet->Close(); });
    // Closed to be read again under the lock, the row stays locked for the edit that follows.
    ReleaseUnlessHeld(param, true);
    // Reports the closing alone; trouble with the release does not change the result.
    return closed;
}

bool TvhDataSetTool::vhAppend(const QString& param)
{
    // Failures noted for an earlier row would otherwise make vhPost refuse the new one.
    FStoreFailures.clear();
    return Guarded(*this, param, [this] { FIBCustomDataSet->Append(); });
}

bool TvhDataSetTool::vhInsert(const QString& param)
{
    FStoreFailures.clear();
    return Guarded(*this, param, [this] { FIBCustomDataSet->Insert(); });
}

bool TvhDataSetTool::vhAppendNextRow(const QString& param)
{
    if (!vhAppend(param))
        return false;
    // Runs after the append, so a missing connection or generator leaves the data set in insert
    // state with no id, and the caller gets false.
    return Guarded(*this, param, [this] {
        const QString idColumn = IdColumns();
        TField& field = *FIBCustomDataSet->FieldByName(idColumn);
        auto* generator = qobject_cast<TvhDatabase*>(FIBCustomDataSet->Database());
        if (!generator || !generator->GetGenerator())
            throw Exception(QStringLiteral("Brak połączenia z bazą danych dla generatora tabeli %1").arg(TableName()));
        // A 64-bit column asks the 64-bit generator call, since an id above 2147483647 does not
        // fit the other one.
        if (field.DataType() == ftLargeint)
            field.SetAsLargeInt(generator->GetGenerator()->GetIdValue64(TableName()));
        else
            field.SetAsInteger(generator->GetGenerator()->GetIdValue(TableName()));
    });
}

bool TvhDataSetTool::vhEdit(const QString& param)
{
    FStoreFailures.clear();
    // The row is locked before Edit, so nobody else can take it between the two steps. When the
    // lock is refused without an abort, Edit still runs, and the result tells the caller that the
    // row is not locked.
    const bool locked = LockRow(param, true, QString());
    if (!Guarded(*this, param, [this] { FIBCustomDataSet->Edit(); }))
        return false;
    return locked;
}

// A row already being edited or inserted is not locked a second time.
bool TvhDataSetTool::vhEditIfNeed(const QString& param) { return GetEditInsertState() || vhEdit(param); }

void TvhDataSetTool::FieldStoreFailed(const TField& field, const QString& message)
{
    // Kept for the field until an edit starts, is cancelled or is posted. While anything is noted,
    // vhPost refuses to save, so a value that was not stored cannot be lost unnoticed.
    FStoreFailures.insert(&field,
                          QStringLiteral("Wartość pola %1 nie została zapisana: %2").arg(field.DisplayName(), message));
}

bool TvhDataSetTool::vhPost(const QString& param)
{
    // Marks the operation as a post for as long as this object lives, on every way out of the
    // method.
    TOperationTypeScope kind(toPost);
    if (!FStoreFailures.isEmpty() && GetEditInsertState()) {
        const QString failure = StoreFailure();
        // Raised inside Guarded so that the refusal takes the same way as a database error: same
        // handler, same last-error fields.
        return Guarded(*this, param, [&] {
            throw Exception(failure + QStringLiteral(". Wiersz nie został zapisany."));
        });
    }
    // Must come before Post: once the row is written, another station's work in it would already
    // be gone.
    if (!RetakeServerLock(param))
        return false;
    // With a limit of 3 the user is asked at the fourth conflict in a row. A yes sets the counter
    // to 0, which allows another three silent tries.
    const int limit = GetLock_Sleep_Count(param);
    int counter = 0;
    for (;;) {
        try {
            FIBCustomDataSet->Post();
            FStoreFailures.clear();
            // Runs while the cursor is still on the saved row, because it notes that row's id.
            WrittenUnread();
            // The row is written: a failed release is reported but does not undo that. Until the write is committed
            // the row stays locked, or another station could read it as it was and overwrite this save after the
            // commit.
            if (fIDLockedRow != 0 && SavesLockedRow())
                fLockWritten = true;
            // With automatic commit the write is already final and other stations may have the
            // row; otherwise it stays locked until the transaction ends.
            if (FIBCustomDataSet->AutoCommit())
                vhUnLockRow(param);
            else
                ReleaseUnlessHeld(param, true);
            return true;
        } catch (const std::exception& e) {
            // Errors other than a lock conflict would fail again in the same way, so they are not
            // retried.
            if (!IsLockConflict(e)) {
                HandleException(e, param);
                return false;
            }
            ++counter;
            if (counter > limit) {
                if (!AskToRetry(param, vhDataSetTool::PostLockQuestionText(TableName()))) {
                    HandleUnansweredConflict(e, param);
                    return false;
                }
                counter = 0;
            }
        }
        // The scope covers the wait alone and has ended whenever the question is on the screen.
        Global::TKlepsydraScope klepsydra;
        Global::WaitMs(LockRetryWaitMs);
    }
}

// The conditions are tested from left to right, so the question appears only if messages are
// allowed, errors are shown in windows and somebody can answer. In all other cases the result is
// no.
bool TvhDataSetTool::AskToRetry(const QString& param, const QString& question) const
{
    // Unseen, the question would take its default yes and retry a held row for ever.
    return !vhDataSetTool::NoMessage(param) && TopDbErrorHandlingType() == htOknoIAbort && MoznaZapytac()
           && PytanieDomTak(question, 100);
}

void TvhDataSetTool::HandleUnansweredConflict(const std::exception& e, const QString& param)
{
    // The error window would wait for a person who is not there: the conflict is raised to the caller as
    // in the mode without windows.
    if (!vhDataSetTool::NoMessage(param) && TopDbErrorHandlingType() == htOknoIAbort && !MoznaZapytac()) {
        // In force until the return, so the former mode comes back even if HandleException raises.
        const TDbErrorHandlingTypeScope withoutWindows(htBezOkna);
        HandleException(e, param);
        return;
    }
    HandleException(e, param);
}

bool TvhDataSetTool::vhPostIfNeed(const QString& param) { return !GetEditInsertState() || vhPost(param); }

bool TvhDataSetTool::vhCancel(const QString& param)
{
    FStoreFailures.clear();
    const bool cancelled = Guarded(*this, param, [this] {
        FIBCustomDataSet->Cancel();
        // The data set can report a count of zero and still not be empty; moving to the last row
        // then gives the cursor a current row.
        if (FIBCustomDataSet->RecordCount() == 0 && !FIBCustomDataSet->IsEmpty())
            FIBCustomDataSet->Last();
    });
    // A row written earlier in the same transaction keeps its lock although this edit was
    // cancelled; a row that was merely opened for editing is let go at once.
    ReleaseUnlessHeld(param, fLockWritten);
    return cancelled;
}

bool TvhDataSetTool::vhCancelIfNeed(const QString& param) { return !GetEditInsertState() || vhCancel(param); }

bool TvhDataSetTool::vhCancelUpdates(const QString& param)
{
    const bool cancelled = Guarded(*this, param, [this] { FIBCustomDataSet->CancelUpdates(); });
    // Follows the same rule as vhCancel: uncommitted writes keep the row locked.
    ReleaseUnlessHeld(param, fLockWritten);
    return cancelled;
}

bool TvhDataSetTool::DeleteQuestion(const QString& DelStr)
{
    return PytanieDomTak(vhDataSetTool::DeleteQuestionText(DelStr), 100);
}

bool TvhDataSetTool::vhDelete(const QString& param)
{
    // A refusal by the user raises an abort unless the parameter forbids it, so code after the
    // call is not run by mistake.
    if (vhDataSetTool::AskBeforeDelete(param) && !DeleteQuestion(FdeleteStr)) {
        if (!vhDataSetTool::NoAbort(param))
            Abort();
        return false;
    }
    // Unlike vhEdit, a refused lock ends the operation here, before the data set is touched.
    if (!LockRow(param, true, QString()))
        return false;
    if (!Guarded(*this, param, [this] { FIBCustomDataSet->Delete(); }))
        return false;
    // Taken from the lock alone, not from SavesLockedRow: after the delete the cursor no longer
    // stands on the deleted row, so its id cannot be compared.
    fLockWritten = fIDLockedRow != 0;
    if (FIBCustomDataSet->AutoCommit())
        vhUnLockRow(param);
    else
        ReleaseUnlessHeld(param, true);
    return true;
}

// False tells the caller that there is no row to work on; vhLast answers in the same way.
bool TvhDataSetTool::vhFirst(const QString&)
{
    if (FIBCustomDataSet->IsEmpty())
        return false;
    FIBCustomDataSet->First();
    return true;
}

bool TvhDataSetTool::vhLast(const QString&)
{
    if (FIBCustomDataSet->IsEmpty())
        return false;
    FIBCustomDataSet->Last();
    return true;
}

bool TvhDataSetTool::vhNext(const QString&)
{
    // Moves first and tests afterwards, so a loop that processes a row and then calls this method
    // stops after the last one. vhPrior mirrors it towards the start.
    FIBCustomDataSet->Next();
    return !FIBCustomDataSet->Eof();
}

bool TvhDataSetTool::vhPrior(const QString&)
{
    FIBCustomDataSet->Prior();
    return !FIBCustomDataSet->Bof();
}

bool TvhDataSetTool::vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                              const QString& param)
{
    // Stays false when the search raises and the handler returns, so a caller cannot tell an error
    // from a row that was not found.
    bool found = false;
    Guarded(*this, param, [&] { found = FIBCustomDataSet->Locate(KeyFields, KeyValues, Options); });
    return found;
}

bool TvhDataSetTool::vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                                  const QString& param)
{
    bool found = false;
    Guarded(*this, param, [&] { found = FIBCustomDataSet->LocateNext(KeyFields, KeyValues, Options); });
    return found;
}

bool TvhDataSetTool::vhPrepare(const QString& param)
{
    return Guarded(*this, param, [this] { FIBCustomDataSet->Prepare(); });
}

bool TvhDataSetTool::vhUnPrepare(const QString&) { return true; }

bool TvhDataSetTool::vhApplyUpdates(const QString&) { return true; }

bool TvhDataSetTool::vhExecProc(const QString&) { return false; }

bool TvhDataSetTool::GetEditInsertState() const
{
    return FIBCustomDataSet->State() == dsEdit || FIBCustomDataSet->State() == dsInsert;
}

int32_t TvhDataSetTool::GetNextIdValue(const QString& GenTableName, const QString& param)
{
    // The result when no id could be obtained, so a caller has to check for 0 before using it.
    int32_t id = 0;
    Guarded(*this, param, [&] {
        auto* database = qobject_cast<TvhDatabase*>(FIBCustomDataSet->Database());
        if (!database || !database->GetGenerator())
            throw Exception(QStringLiteral("Brak połączenia z bazą danych dla generatora tabeli %1").arg(GenTableName));
        id = database->GetGenerator()->GetIdValue(GenTableName);
    });
    return id;
}

void TvhDataSetTool::DoOnNewRecord()
{
    for (const auto& field : FIBCustomDataSet->Fields()) {
        const QString& defaultText = field->DefaultExpression();
        const bool textKind = field->DataType() == ftString || field->DataType() == ftMemo || field->DataType() == ftBlob
                              || field->DataType() == ftFixedChar || field->DataType() == ftWideString
                              || field->DataType() == ftWideMemo;
        // Skips fields that already have a value and fields without a default, except required
        // text fields. A required ftString without a default gets an empty text instead of null,
        // while a required ftInteger stays null for the user to fill.
        if ((defaultText.isEmpty() && !(field->Required() && textKind)) || !field->IsNull())
            continue;
        switch (field->DataType()) {
        case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftWideMemo:
            field->SetAsString(defaultText);
            break;
        case ftSmallint: case ftInteger:
            // toInt gives 0 for a text that is not a whole number.
            field->SetAsInteger(defaultText.toInt());
            break;
        case ftFloat:
            field->SetAsFloat(StrToFloat(defaultText));
            break;
        case ftCurrency: case ftBCD:
            field->SetAsCurrency(StrToCurr(defaultText));
            break;
        case ftFMTBcd:
            // More than four decimals: read from the text with all its digits, as a currency holds only four.
            field->SetAsString(defaultText);
            break;
        default:
            break;
        }
    }
}

// Tries to lock the current row, again and again if pentla is true, and returns true once it is
// locked or no lock is wanted. Depending on param and the error handling in force, failure ends in
// false or in an abort. The lock server refuses by its answer, while the database refuses by an
// exception, which is why waiting and asking appear twice below.
bool TvhDataSetTool::LockRow(const QString& param, bool pentla, const QString& komunikat)
{
    TOperationTypeScope kind(toLockRow);
    if (vhDataSetTool::NoRowLock(param))
        return true;
    const int limit = GetLock_Sleep_Count(param);
    // Starts at 1 where vhPost starts at 0: with a limit of 3 the first question comes at the
    // third refusal. After a yes the counter is 0, and the next question comes at the fourth.
    int counter = 1;
    Global::TKlepsydraScope klepsydra;
    for (;;) {
        try {
            const TLockAttempt attempt = LockAttempt(IdColumns(), TableName());
            if (attempt == TLockAttempt::Granted)
                return true;
            if (attempt == TLockAttempt::Refused) {
                ++counter;
                // Without the loop a single refusal decides.
                bool retry = pentla;
                bool nobodyAsked = false;
                if (retry && counter > limit) {
                    // Noted before AskToRetry, which answers no without a window when nobody is
                    // there; the information further down is then still given.
                    nobodyAsked = !MoznaZapytac();
                    retry = AskToRetry(param, vhDataSetTool::LockServerHolderText(FLockServerReply, komunikat)
                                                  + QStringLiteral("\rPowtórzyć?"));
                    if (retry)
                        counter = 0;
                }
                if (!retry) {
                    // When errors are not shown in windows the caller gets a plain false, with no
                    // message and no abort.
                    if (TopDbErrorHandlingType() != htOknoIAbort)
                        return false;
                    // A retry loop nobody could stop still says which row was held.
                    if (!vhDataSetTool::NoMessage(param) && (!pentla || nobodyAsked))
                        Inf(vhDataSetTool::LockServerHolderText(FLockServerReply, komunikat), 100);
                    if (!vhDataSetTool::NoAbort(param))
                        Abort();
                    return false;
                }
                // This wait belongs to refusals by the lock server; conflicts raised by the
                // database wait at the end of the loop.
                Global::WaitMs(LockRetryWaitMs);
                continue;
            }
            // Neither granted nor refused: the locking update found no row, so trying again would
            // not help.
            Inf(vhDataSetTool::DeletedRowText(TableName()), 100);
            if (!vhDataSetTool::NoAbort(param))
                Abort();
            return false;
        } catch (const std::exception& e) {
            // The calls to Abort in the block above are inside the try, so what they raise arrives
            // here and goes through HandleException. The one at the end of this handler leaves the
            // method directly.
            if (!IsLockConflict(e)) {
                HandleException(e, param);
                return false;
            }
            ++counter;
            bool retry = pentla;
            bool nobodyAsked = false;
            // Who holds the row, asked only when a message is to name it.
            const auto blocker = [this, &e] {
                QString text;
                // The text stays empty if the connection is not a TvhDatabase, and the message
                // then names no holder.
                if (auto* database = qobject_cast<TvhDatabase*>(FIBCustomDataSet->Database()))
                    FetchLockOwnerText(GetConcurrentTransactionId(ExceptionMessage(e)), *database, text);
                return text;
            };
            if (retry && counter > limit) {
                // Here a caller's komunikat replaces the whole text, while on refusal by the lock
                // server it is put in front of the holder's details.
                const QString question = komunikat.isEmpty() ? vhDataSetTool::BlockedRowText(TableName(), blocker(), true)
                                                             : komunikat;
                nobodyAsked = !MoznaZapytac();
                retry = AskToRetry(param, question);
                if (retry)
                    counter = 0;
            }
            if (!retry) {
                // Without windows the original conflict goes to the handler, so the caller can see
                // its code.
                if (TopDbErrorHandlingType() == htBezOkna) {
                    HandleException(e, param);
                    return false;
                }
                if (!vhDataSetTool::NoMessage(param) && (!pentla || nobodyAsked))
                    Inf(komunikat.isEmpty() ? vhDataSetTool::BlockedRowText(TableName(), blocker(), false) : komunikat, 100);
                if (!vhDataSetTool::NoAbort(param))
                    Abort();
                return false;
            }
        }
        Global::WaitMs(LockRetryWaitMs);
    }
}

// Makes one attempt without waiting. Refused can come from the lock server alone and RowGone from
// the update statement alone; a conflict in the database leaves as an exception for LockRow to
// handle.
TvhDataSetTool::TLockAttempt TvhDataSetTool::LockAttempt(const QString& idColumns, const QString& tableName)
{
    // Without a table or key there is nothing to name the row by, so the edit goes on unlocked.
    if (idColumns.isEmpty() || tableName.isEmpty())
        return TLockAttempt::Granted;
    // The lock server identifies a row by one integer, so tables with a key of several columns are
    // locked by the update statement even when the server is in use.
    if (SoapGlobal::GetBlokadySOAP() && !idColumns.contains(u';')) {
        // An id outside 32 bits raises here, before any state changes, so the row locked before
        // stays recorded.
        const int32_t id = LockServerId(IdValue());
        const QString dbName = FIBCustomDataSet->Database() ? FIBCustomDataSet->Database()->DatabaseName() : QString();
        const int32_t session = SoapGlobal::GetSoapSessionId();
        // The row this tool holds already, asked again: whether its lock lapsed meanwhile stays known.
        const bool sameRow = fIDLockedRow == id && fDBName == dbName && fTableName == tableName;
        // The fields below describe one row; the previous one is parked or released first,
        // whatever the answer for the new row will be.
        if (!sameRow)
            HoldLockedRow();
        FLockServerReply = GetLockRowBean()->lockRow(session, dbName, tableName, id);
        MarkLockServerSilent(SoapGlobal::GetBlokadySoapAdres(), false);
        // An empty reply means the lock was given; any other text describes who holds the row.
        const bool granted = FLockServerReply.isEmpty();
        if (sameRow) {
            // A refusal shows that the lock had been lost. A grant does not clear the mark,
            // because somebody may have held and changed the row in between.
            fLockLapsed = fLockLapsed || !granted;
            // Held since this tool's own save, the row is locked for a new edit: its version is taken as below.
            if (granted && !fLockedVersion && fWrittenRow == id && fWrittenTable == tableName)
                fLockedVersion = RowVersion(tableName);
        } else {
            // After a refusal no row counts as locked by this tool, so nothing will be released
            // for it.
            fIDLockedRow = granted ? id : 0;
            fLockWritten = false;
            fLockLapsed = false;
            fLockDoubt = false;
            fRetaken = false;
            fLockedVersion.reset();
            // The row on the screen lacks what the database set on this tool's own save (triggers, defaults): its
            // version now, under the lock, tells later whether anybody wrote the row since.
            if (granted && fWrittenRow == id && fWrittenTable == tableName)
                fLockedVersion = RowVersion(tableName);
        }
        // Session 0 marks a row without a lock, so that another station's lock is not released by
        // mistake.
        fLockSession = granted ? session : 0;
        // The server has answered directly, so no earlier request for this row is left open.
        fRetakeDue = false;
        fDBName = dbName;
        fTableName = tableName;
        return granted ? TLockAttempt::Granted : TLockAttempt::Refused;
    }
    // Built at the first lock and kept. Later calls change just its transaction and parameters.
    if (!FLockQuery) {
        FLockQuery = std::make_unique<TvhSQL>();
        FLockQuery->SetDatabase(FIBCustomDataSet->Database());
        FLockQuery->SetTransaction(FIBCustomDataSet->Transaction());
        FLockQuery->SQL() = vhDataSetTool::LockSqlLines(tableName, idColumns);
        FOldLockQuerySqlTxt = FLockQuery->SQLText();
    }
    // The data set may have been given another transaction since; the lock has to belong to the
    // one in which the row is written.
    if (FLockQuery->Transaction() != FIBCustomDataSet->Transaction())
        FLockQuery->SetTransaction(FIBCustomDataSet->Transaction());
    // One key column comes as a plain value, several as a list in the order of the columns.
    const QVariant id = IdValue();
    const QStringList columns = idColumns.split(u';');
    if (columns.size() == 1) {
        FLockQuery->ParamByName(QStringLiteral("ID1")).SetAsInt64(VarToInt64(id));
    } else {
        const QVariantList ids = id.toList();
        for (int i = 0; i < columns.size(); ++i)
            FLockQuery->ParamByName(QStringLiteral("ID") + QString::number(i + 1)).SetAsInt64(VarToInt64(ids.value(i)));
    }
    FLockQuery->ExecQuery();
    // No row affected means that the row does not exist for this transaction.
    return FLockQuery->RowsAffected() > 0 ? TLockAttempt::Granted : TLockAttempt::RowGone;
}

bool TvhDataSetTool::TransactionOpen() const
{
    // Reading and writing may run in separate transactions; either one being active counts, since
    // uncommitted work may depend on the locks.
    const TFbTransaction* read = FIBCustomDataSet->Transaction();
    const TFbTransaction* update = FIBCustomDataSet->UpdateTransaction();
    return (read && read->Active()) || (update && update->Active());
}

void TvhDataSetTool::HoldLockedRow()
{
    if (fIDLockedRow == 0)
        return;
    // The exchange clears the session and the row while copying them, so from here on the tool has
    // no current row. The names are just copied, as the next lock overwrites them.
    const THeldRow row{std::exchange(fLockSession, 0), fDBName, fTableName,
                       LockServerId(QVariant(qlonglong(std::exchange(fIDLockedRow, 0))))};
    fLockWritten = false;
    fLockLapsed = false;
    fLockDoubt = false;
    fRetakeDue = false;
    fRetaken = false;
    if (row.Session == 0)
        return;
    // The row may have been written without a commit yet, so its lock is parked and released later
    // by vhUnLockRow.
    if (TransactionOpen()) {
        fHeldRows << row;
        return;
    }
    Guarded(*this, QStringLiteral("-a -e"),
            [&row] { GetLockRowBean()->unLockRow(row.Session, row.DBName, row.TableName, row.Id); });
}

// Called after a close, post, cancel or delete to settle the lock. Without an open transaction all
// locks go, whatever held says; with one, held keeps the current row locked, and otherwise that
// row alone is released while the parked ones stay.
void TvhDataSetTool::ReleaseUnlessHeld(const QString& param, bool held)
{
    if (!TransactionOpen()) {
        vhUnLockRow(param);
        return;
    }
    if (held || fIDLockedRow == 0 || !SoapGlobal::GetBlokadySOAP())
        return;
    // Cleared before the call to the server, so a release that fails leaves the tool without a
    // current row and is not repeated from here.
    const int32_t session = std::exchange(fLockSession, 0);
    fLockLapsed = false;
    fLockDoubt = false;
    fRetakeDue = false;
    fRetaken = false;
    fLockWritten = false;
    const int32_t id = LockServerId(QVariant(qlonglong(std::exchange(fIDLockedRow, 0))));
    if (session != 0)
        Guarded(*this, param, [this, session, id] { GetLockRowBean()->unLockRow(session, fDBName, fTableName, id); });
}

bool TvhDataSetTool::vhUnLockRow(const QString& param)
{
    // Locks made by the update statement end with the transaction, so without the lock server
    // there is nothing to release.
    if (!SoapGlobal::GetBlokadySOAP() || (fIDLockedRow == 0 && fHeldRows.isEmpty())) {
        fHeldRows.clear();
        return true;
    }
    // Emptied before the first call, so that no row is released twice even if the handler raises
    // halfway.
    QList<THeldRow> rows = std::exchange(fHeldRows, {});
    if (fIDLockedRow != 0) {
        // A lock another workstation holds now is not this one's to release.
        const int32_t session = std::exchange(fLockSession, 0);
        const int32_t id = LockServerId(QVariant(qlonglong(std::exchange(fIDLockedRow, 0))));
        if (session != 0)
            rows << THeldRow{session, fDBName, fTableName, id};
    }
    fLockLapsed = false;
    fLockDoubt = false;
    fRetakeDue = false;
    fRetaken = false;
    fLockWritten = false;
    bool released = true;
    const QString address = SoapGlobal::GetBlokadySoapAdres();
    for (const THeldRow& row : std::as_const(rows)) {
        if (row.Session == 0)
            continue;
        // Stays false when ReleaseRowLock skips the call because the server is silent. Every row
        // is tried even after a failure, and one row not released makes the whole result false.
        bool answered = false;
        released = Guarded(*this, param,
                           [&] { answered = ReleaseRowLock(address, std::nullopt, row.Session, row.DBName, row.TableName, row.Id); })
                   && answered && released;
    }
    return released;
}

bool TvhDataSetTool::SavesLockedRow() const noexcept
{
    // A new row cannot be the one locked, even if its id has yet to be filled in.
    if (FIBCustomDataSet->State() == dsInsert)
        return false;
    try {
        // A value that is no single number, as with a key of several columns, may fail to convert;
        // that row was not locked through the server, so the answer is no.
        return VarToInt64(IdValue()) == fIDLockedRow;
    } catch (const std::exception&) {
        return false;
    }
}

bool TvhDataSetTool::RetakeServerLock(const QString& param)
{
    // A new row, or another row than the one locked, has nothing to do with the locked row's lapse.
    if (!SoapGlobal::GetBlokadySOAP() || fIDLockedRow == 0 || !SavesLockedRow())
        return true;
    const int32_t session = SoapGlobal::GetSoapSessionId();
    // Covers a replaced session as well as a lock marked with session 0 after a refusal or at the
    // start of a new taking.
    if (fLockSession != session)
        fLockLapsed = true;
    const bool doubt = fLockDoubt || (vhDataSetTool::SesjaSerweraWatpliwa && vhDataSetTool::SesjaSerweraWatpliwa());
    // A row found changed keeps being checked until the data set has read it again: a cancelled edit shows the
    // row as it was read, and a later edit of it would overwrite the other workstation's work all the same.
    const bool changedBefore = fChangedRow == fIDLockedRow && fChangedTable == fTableName;
    // The usual case: the lock stands in the current session, and the save needs no call to the
    // lock server.
    if (!fLockLapsed && !doubt && !changedBefore)
        return true;
    // Another workstation may have been given the row while the lock had lapsed, and may have saved it: its work
    // must not be overwritten. The lock is taken again first, so that nobody changes the row between the check
    // and the save.
    return Guarded(*this, param, [this, session, doubt] {
        using TWynik = vhDataSetTool::TOdnowienieWiersza::TWynik;
        const auto noAnswer = [this] {
            // Leaves the row marked as due, so the next ServerLocksToRetake picks it up even when
            // just the due rows are wanted.
            fRetakeDue = true;
            fLockSession = 0;
            throw Exception(QStringLiteral("Blokada wiersza wygasła na serwerze blokad i nie można jej założyć ponownie:\r\n"
                                           "serwer blokad nie odpowiedział na próbę ponownego założenia blokady.\r\n"
                                           "Zmiany nie zostały zapisane."));
        };
        QString holder;
        // If a taking of this row is under way, this waits for its answer; nothing is returned if
        // the row is not part of one.
        const std::optional<vhDataSetTool::TOdnowienieWiersza> retaken = AwaitRetake();
        if (retaken && retaken->Wynik == TWynik::BezOdpowiedzi) {
            // The keep-alive's call for this row was not answered within its time-out.
            noAnswer();
        } else if (retaken && retaken->Sesja == session) {
            // Empty if the lock was given to this station; the check for changes then follows as
            // after a direct request.
            holder = retaken->Posiadacz;
        } else if (fLockSession == session && fRetaken && !doubt) {
            // The keep-alive took the lock again under this session: its answer stands.
        } else if (fRetakeDue && !retaken) {
            // The server did not answer the keep-alive's taking of the lock within the call's time-out: the save does
            // not wait for it a second time; a later taking carries on when the server answers.
            noAnswer();
        } else {
            try {
                // Nobody has an answer for this row yet, so the save asks the server itself and
                // waits for it.
                holder = AskRowLock(session);
            } catch (const EAbort&) {
                // An abort goes on unchanged, without being dressed up as a failure of the lock.
                throw;
            } catch (const std::exception& e) {
                throw Exception(QStringLiteral("Blokada wiersza wygasła na serwerze blokad i nie można jej założyć ponownie:\r\n")
                                + ExceptionMessage(e) + QStringLiteral("\r\nZmiany nie zostały zapisane."));
            }
        }
        fRetakeDue = false;
        if (!holder.isEmpty()) {
            // Another station has the row: with session 0, a later release does not touch that
            // station's lock.
            fLockSession = 0;
            fRetaken = false;
            throw Exception(vhDataSetTool::LockServerHolderText(
                                holder, QStringLiteral("Blokada wiersza wygasła na serwerze blokad, a wiersz zablokował w tym "
                                                       "czasie inny użytkownik."))
                            + QStringLiteral("Zmiany nie zostały zapisane."));
        }
        fLockSession = session;
        // Stays set after the lock is back, so each further save under it compares the row again
        // until another row is locked or the lock is released.
        fLockLapsed = true;
        const QStringList zmiany = ChangedSinceRead();
        if (!zmiany.isEmpty()) {
            // Remembered apart from the lock, because the lock may be released and taken anew
            // while the old values are still on the screen.
            fChangedRow = fIDLockedRow;
            fChangedTable = fTableName;
            // The row on the screen is older than the other station's save: only its columns can tell when it
            // has been read again, never a version taken at a later lock.
            fWrittenRow = 0;
            fLockedVersion.reset();
            throw Exception(vhDataSetTool::ChangedRowText(fTableName, zmiany));
        }
        // No difference was found, so the data set shows the row as it is stored and the earlier
        // warning no longer applies.
        fChangedRow = 0;
    });
}

std::optional<vhDataSetTool::TOdnowienieWiersza> TvhDataSetTool::AwaitRetake() const
{
    TOdnawiane& odnawiane = Odnawiane();
    // Copied into locals so that the function handed to BusyWait reads nothing from the tool while
    // it waits.
    const void* const tool = this;
    const uint64_t numer = FNumer;
    const QString db = fDBName;
    const QString table = fTableName;
    const int64_t id = fIDLockedRow;
    // Looked for in the taking under way each time: one begun meanwhile may carry on with the row.
    const auto find = [&]() -> const vhDataSetTool::TOdnowienieWiersza* {
        for (const auto& row : std::as_const(odnawiane.Wiersze))
            if (row.Narzedzie == tool && row.Numer == numer && row.DBName == db && row.TableName == table && row.Id == id)
                return &row;
        return nullptr;
    };
    {
        // A taking that has ended keeps its answers until the keep-alive has applied them.
        const std::lock_guard lock(odnawiane.Mutex);
        // The row is not part of any taking: the caller then decides by the tool's own flags or
        // asks the server.
        if (!find())
            return std::nullopt;
    }
    // The call under way ends within its own time-out; a little more lets its answer come.
    const auto czas = std::chrono::milliseconds(vhDataSetTool::CzasWywolaniaMs() + 1000);
    std::optional<vhDataSetTool::TOdnowienieWiersza> answer;
    Global::TKlepsydraScope klepsydra;
    BusyWait::Run([&] {
        std::unique_lock lock(odnawiane.Mutex);
        for (;;) {
            // The pointer leads into the shared list and is valid only while the mutex is held, so
            // the row is looked up anew after each wait.
            const vhDataSetTool::TOdnowienieWiersza* row = find();
            if (!row)
                return;
            // Ends with an answer, at the end of the taking, or when the current call is overdue.
            // In the last two cases the row is returned with its session still 0, which the caller
            // sees as not granted.
            if (row->Sesja != 0 || !odnawiane.Trwa || std::chrono::steady_clock::now() - odnawiane.Wywolanie > czas) {
                answer = *row;
                return;
            }
            // Waiting lets the mutex go, so OdnowWiersze can publish. The short limit makes sure
            // the overdue test runs even if no signal comes.
            odnawiane.Zmiana.wait_for(lock, std::chrono::milliseconds(100));
        }
    });
    return answer;
}

QString TvhDataSetTool::AskRowLock(int32_t session) const
{
    // Address, id and names are taken from the tool before the wait starts, so the call itself
    // uses local copies.
    const QString address = SoapGlobal::GetBlokadySoapAdres();
    const int32_t id = LockServerId(QVariant(qlonglong(fIDLockedRow)));
    const QString db = fDBName;
    const QString table = fTableName;
    std::unique_ptr<LockRowBean> bean = GetLockRowBean(address);
    QString holder;
    Global::TKlepsydraScope klepsydra;
    BusyWait::Run([&] { holder = bean->lockRow(session, db, table, id); });
    return holder;
}

std::optional<int64_t> TvhDataSetTool::RowVersion(const QString& tableName) const
{
    try {
        TFbDataSet row;
        row.SetDatabase(FIBCustomDataSet->Database());
        TFbTransaction* transaction = FIBCustomDataSet->UpdateTransaction();
        // The update transaction is preferred while it is active, because a row written in it
        // without a commit is visible only there.
        row.SetTransaction(transaction && transaction->Active() ? transaction : FIBCustomDataSet->Transaction());
        // RDB$RECORD_VERSION tells which transaction wrote the current version of a row, so two
        // equal readings mean that no other transaction wrote it in between. The condition has one
        // parameter, as tables locked through the server have a single key column.
        row.SetSelectSQL(QStringList{QStringLiteral("select RDB$RECORD_VERSION from ") + tableName
                                     + QStringLiteral(" where (") + IdColumns() + QStringLiteral(" = :ID1)")});
        row.ParamByName(QStringLiteral("ID1")).SetAsVariant(IdValue());
        row.Open();
        // A row that is gone has no version; the caller then falls back on comparing columns.
        if (row.IsEmpty())
            return std::nullopt;
        return row.Fields()[0]->AsVariant().toLongLong();
    } catch (const std::exception& e) {
        // Without the version the row is compared column by column.
        qCWarning(lcDataSetTool).noquote() << "The version of a row of" << tableName << "was not read:" << ExceptionMessage(e);
        return std::nullopt;
    }
}

void TvhDataSetTool::WrittenUnread() noexcept
{
    // Matters just for rows locked through the server, which have a single key column.
    if (!SoapGlobal::GetBlokadySOAP() || IdColumns().isEmpty() || IdColumns().contains(u';'))
        return;
    // The data set reads a row back after a post only if it is told to and has a statement for it.
    const bool readBack = FIBCustomDataSet->RefreshAfterPost()
                          && !FIBCustomDataSet->RefreshSQL().join(QString()).trimmed().isEmpty();
    try {
        const int64_t id = VarToInt64(IdValue());
        if (!readBack) {
            // What triggers and defaults wrote is missing in the data set, so comparing columns
            // later would report the user's own save as a foreign change. LockAttempt takes the
            // row's version for this id instead.
            fWrittenRow = id;
            fWrittenTable = TableName();
        } else if (fWrittenRow == id && fWrittenTable == TableName()) {
            // The row has been read back since, so its columns can be compared directly again.
            fWrittenRow = 0;
        }
    } catch (const std::exception&) {
        // A row the lock server cannot name is never locked through it.
        fWrittenRow = 0;
    }
}

QStringList TvhDataSetTool::ChangedSinceRead() const
{
    // Nobody wrote the row since this tool locked it after its own save.
    if (fLockedVersion && RowVersion(fTableName) == fLockedVersion)
        return {};
    // Reached as well when the version could not be read now, since an empty optional differs from
    // a stored one; the columns then decide.
    const QStringList columns = IdColumns().split(u';');
    TFbDataSet row;
    row.SetDatabase(FIBCustomDataSet->Database());
    TFbTransaction* transaction = FIBCustomDataSet->UpdateTransaction();
    row.SetTransaction(transaction && transaction->Active() ? transaction : FIBCustomDataSet->Transaction());
    // For a table T with the key A this gives "select * from T where (A = :ID1)".
    QStringList lines{QStringLiteral("select * from ") + fTableName + QStringLiteral(" where ")};
    for (int i = 0; i < columns.size(); ++i)
        lines << (i > 0 ? QStringLiteral(" and ") : QString()) + u'(' + columns[i] + QStringLiteral(" = :ID")
                     + QString::number(i + 1) + u')';
    row.SetSelectSQL(lines);
    const QVariant id = IdValue();
    // A single key is wrapped in a list, so the loop below treats both cases alike.
    const QVariantList ids = columns.size() == 1 ? QVariantList{id} : id.toList();
    for (int i = 0; i < columns.size(); ++i)
        row.ParamByName(QStringLiteral("ID") + QString::number(i + 1)).SetAsVariant(ids.value(i));
    // Makes the column definitions known, from which the fields are created before the statement
    // is opened.
    row.Prepare();
    // Each column is read into a field made as the data set's own field was made (from its definition, or of its
    // type and size), so that both hold the value alike: a DATE in a date-time field, a decimal at the field's scale.
    struct TPara {
        // Belongs to the tool's data set, while Odczyt belongs to the temporary one and lives no
        // longer than this call.
        const TField* Pole;
        const TField* Odczyt;
        TFieldType Kolumna;
    };
    QList<TPara> pary;
    for (int i = 0; i < row.FieldDefs().Count(); ++i) {
        const TFieldDef& column = row.FieldDefs()[i];
        const TField* field = FIBCustomDataSet->FindField(column.Name());
        // Columns the data set does not have, and fields that are not read from the table, have
        // nothing to compare; changes there go unreported.
        if (!field || field->FieldKind() != fkData)
            continue;
        pary << TPara{field, row.AddField(FieldAlike(row, *field, column)), column.DataType()};
    }
    row.Open();
    // Raised instead of returned as a change, because there is no row left to write to.
    if (row.IsEmpty())
        throw Exception(vhDataSetTool::DeletedRowText(fTableName) + QStringLiteral(" Zmiany nie zostały zapisane."));
    QStringList zmiany;
    for (const TPara& para : std::as_const(pary)) {
        // The value as it was read, before the user's typing; otherwise the user's own edits would
        // show up as foreign changes.
        const QVariant read = para.Pole->OldValue();
        const QVariant now = para.Odczyt->Value();
        if (!SameValue(read, now))
            zmiany << QStringLiteral("%1: było %2, jest %3")
                          .arg(para.Pole->DisplayName(), ValueText(read, para.Kolumna), ValueText(now, para.Kolumna));
    }
    return zmiany;
}

// Marks a doubt and not a lapse: the locks may still be there, and the next save of such a row
// asks the server to find out.
void TvhDataSetTool::ServerLocksLapsed()
{
    const std::lock_guard lock(ToolsMutex());
    for (TvhDataSetTool* tool : Tools())
        if (tool->fIDLockedRow != 0)
            tool->fLockDoubt = true;
}

// Takes the doubt back for locks of the confirmed session. A lock from another session, or one
// still waiting for an answer, keeps its mark, and a known lapse is not touched.
void TvhDataSetTool::ServerLocksStand(int32_t session)
{
    const std::lock_guard lock(ToolsMutex());
    for (TvhDataSetTool* tool : Tools())
        if (tool->fIDLockedRow != 0 && tool->fLockSession == session && !tool->fRetakeDue)
            tool->fLockDoubt = false;
}

// Collects the rows that need a new lock under session. With onlyDue false these are all rows held
// under a different session; with true, just those whose earlier request went unanswered.
// Returning rows also opens a taking that saves wait for, so the caller has to pass them on to
// OdnowWiersze, which closes it.
QList<vhDataSetTool::TOdnowienieWiersza> TvhDataSetTool::ServerLocksToRetake(int32_t session, bool onlyDue)
{
    QList<vhDataSetTool::TOdnowienieWiersza> rows;
    if (!SoapGlobal::GetBlokadySOAP())
        return rows;
    const std::lock_guard lock(ToolsMutex());
    for (TvhDataSetTool* tool : Tools()) {
        const auto add = [&](const QString& db, const QString& table, int32_t id) {
            vhDataSetTool::TOdnowienieWiersza row;
            row.Narzedzie = tool;
            row.Numer = tool->FNumer;
            row.DBName = db;
            row.TableName = table;
            row.Id = id;
            rows << row;
        };
        if (tool->fIDLockedRow != 0 && tool->fLockSession != session && (!onlyDue || tool->fRetakeDue)) {
            try {
                // Comes first because it throws for an id outside 32 bits; the flags below then
                // stay as they were.
                add(tool->fDBName, tool->fTableName, LockServerId(QVariant(qlonglong(tool->fIDLockedRow))));
                tool->fLockLapsed = true;
                // The session was replaced: the lock lapsed for certain, and is taken again under the new one.
                tool->fLockDoubt = false;
                // Until an answer arrives the row has no lock, and a release will skip it.
                tool->fLockSession = 0;
                tool->fRetaken = false;
            } catch (const std::exception&) {
                // A row the lock server cannot name was never locked through it.
            }
        }
        for (THeldRow& held : tool->fHeldRows) {
            // Rows locked under the current session need nothing. With onlyDue set, parked rows
            // with session 0 are taken and the others wait for a full pass.
            if (held.Session == session || (onlyDue && held.Session != 0))
                continue;
            held.Session = 0;
            add(held.DBName, held.TableName, held.Id);
        }
    }
    if (!rows.isEmpty()) {
        TOdnawiane& odnawiane = Odnawiane();
        const std::lock_guard lockOdnawiane(odnawiane.Mutex);
        // Replaces the list of the previous taking; a save waiting for a row from it looks the row
        // up in the new one.
        odnawiane.Wiersze = rows;
        // Set while the tools' mutex is still held, so a save that now finds its lock lapsed also
        // finds the taking to wait for.
        odnawiane.Trwa = true;
        odnawiane.Wywolanie = std::chrono::steady_clock::now();
        odnawiane.Zmiana.notify_all();
    }
    return rows;
}

// Brings the server's answers into the tools and returns messages for rows lost to other stations.
// The result in complete is false if a row still wanted got no answer and needs another pass;
// release receives locks that nobody wants any more and that ZwolnijWiersze can let go.
QStringList TvhDataSetTool::ApplyRetaken(const QList<vhDataSetTool::TOdnowienieWiersza>& answers, int32_t session,
                                         bool& complete, QList<vhDataSetTool::TOdnowienieWiersza>& release)
{
    using TWynik = vhDataSetTool::TOdnowienieWiersza::TWynik;
    complete = true;
    QStringList komunikaty;
    {
        // The tools hold the answers from now on.
        TOdnawiane& odnawiane = Odnawiane();
        const std::lock_guard lockOdnawiane(odnawiane.Mutex);
        // If a new taking has begun meanwhile, the list belongs to that one and must stay.
        if (!odnawiane.Trwa)
            odnawiane.Wiersze.clear();
    }
    const std::lock_guard lock(ToolsMutex());
    for (const auto& answer : answers) {
        TvhDataSetTool* tool = nullptr;
        // Searched by address without following the stored pointer, since the tool may be gone;
        // the number rules out a newer tool at the same address.
        for (TvhDataSetTool* candidate : Tools())
            if (candidate == answer.Narzedzie && candidate->FNumer == answer.Numer)
                tool = candidate;
        const bool granted = answer.Wynik == TWynik::Przyznana;
        const auto same = [&answer](const QString& db, const QString& table, int64_t id) {
            return db == answer.DBName && table == answer.TableName && id == answer.Id;
        };
        bool known = false;
        if (tool && tool->fIDLockedRow != 0 && same(tool->fDBName, tool->fTableName, tool->fIDLockedRow)) {
            known = true;
            // A save may have taken the lock itself meanwhile.
            if (tool->fLockSession == session)
                continue;
            // Without an answer the row stays due and is asked for in the next pass; a grant or a
            // refusal ends the request.
            tool->fRetakeDue = answer.Wynik == TWynik::BezOdpowiedzi;
            if (granted) {
                tool->fLockSession = session;
                tool->fRetaken = true;
            }
        } else if (tool) {
            for (qsizetype i = 0; i < tool->fHeldRows.size(); ++i) {
                THeldRow& held = tool->fHeldRows[i];
                // Considers rows without a lock or already under this session; one held under a
                // different session belongs to another taking.
                if ((held.Session != 0 && held.Session != session) || !same(held.DBName, held.TableName, held.Id))
                    continue;
                known = true;
                if (granted)
                    held.Session = session;
                else if (answer.Wynik == TWynik::Zajeta)
                    // Another workstation holds it now: nothing is left to release, nor to take again.
                    tool->fHeldRows.removeAt(i);
                // Leaves the loop at once, because the reference and the index are no longer valid
                // after a removal.
                break;
            }
        }
        if (!known) {
            // The tool let the row go meanwhile, or is gone: a lock taken for it is let go.
            if (granted)
                release << answer;
            continue;
        }
        if (answer.Wynik == TWynik::BezOdpowiedzi) {
            // Set only for rows a tool still wants; an unanswered request for an abandoned row
            // needs no further pass.
            complete = false;
            // When there was no answer, Posiadacz holds the text of the error instead of a holder.
            qCWarning(lcDataSetTool).noquote() << "The lock of row" << answer.Id << "of" << answer.TableName
                                               << "was not taken again:" << answer.Posiadacz;
            continue;
        }
        if (answer.Wynik == TWynik::Zajeta)
            komunikaty << vhDataSetTool::LockServerHolderText(
                answer.Posiadacz,
                QStringLiteral("Blokada wiersza tabeli \"%1\" wygasła na serwerze blokad i nie może zostać założona "
                               "ponownie; zmian w tym wierszu nie będzie można zapisać.")
                    .arg(answer.TableName));
    }
    return komunikaty;
}

TField* TvhDataSetTool::AddField(TdefPola& fd, const QString& SqlAlias)
{
    // The data set takes over the new field; the pointer returned is for use, not for deleting.
    return FIBCustomDataSet->AddField(CreateFieldFromDefPola(FIBCustomDataSet, fd, SqlAlias));
}

TField* TvhDataSetTool::AddField(int32_t TableDefId, const QString& FieldName, const QString& SqlAlias)
{
    TdefTabeli* table = GetDefTabeli(TableDefId);
    // Null both when the table has no field definitions and when the name is unknown, and both end
    // in the same error.
    TdefPola* fd = table->defPol ? table->defPol->PodajPole(FieldName) : nullptr;
    if (!fd)
        throw Exception(QStringLiteral("Nie ma pola %1 w definicji tabeli %2").arg(FieldName, table->NazwaTabeli));
    return AddField(*fd, SqlAlias.isEmpty() ? table->AliasTabeli : SqlAlias);
}

void TvhDataSetTool::AddFields(int32_t TableDefId, const QString& FieldNames, const QString& SqlAlias)
{
    // The star adds every field of the table's definition in the order defined there.
    if (FieldNames == QStringLiteral("*")) {
        TdefTabeli* table = GetDefTabeli(TableDefId);
        const QString alias = SqlAlias.isEmpty() ? table->AliasTabeli : SqlAlias;
        for (int i = 0; table->defPol && i < table->defPol->Count(); ++i)
            AddField(*table->defPol->PodajPole(i), alias);
        return;
    }
    // Empty names are skipped, so "A;;B" adds A and B. An unknown name raises, and the fields
    // added before it stay.
    for (const QString& name : FieldNames.split(u';', Qt::SkipEmptyParts))
        AddField(TableDefId, name, SqlAlias);
}

namespace vhDataSetTool {

int CzasWywolaniaMs()
{
    // Made just to read the default time-outs; no call goes through it. The sum is the longest a
    // call with these limits should take.
    const TSoapClient client{QString(), QString()};
    return client.ConnectTimeoutMs() + client.ResponseTimeoutMs();
}

bool CzekanoNaSerwer(std::chrono::steady_clock::time_point start)
{
    constexpr std::chrono::seconds OdmowaOdRazu(1);
    // Tells a server that is silent from one that refuses: a failure after 50 ms gives false, one
    // after 5 seconds gives true. The loops over rows below go on in the first case and stop in
    // the second.
    return std::chrono::steady_clock::now() - start >= OdmowaOdRazu;
}

// Asks the server for each row in turn and publishes every answer as soon as it is there, so a
// save waiting for one row need not wait for the rest. Rows not reached or not answered keep their
// session unset, and ApplyRetaken gets them in the same list.
void OdnowWiersze(QList<TOdnowienieWiersza>& AWiersze, int32_t session, const QString& baseAddress,
                  const std::shared_ptr<const std::atomic<bool>>& stop)
{
    TOdnawiane& odnawiane = Odnawiane();
    // Runs on every way out, the early returns included; without it saves would go on waiting for
    // answers that no longer come.
    const TFinally koniec([&odnawiane] {
        const std::lock_guard lock(odnawiane.Mutex);
        odnawiane.Trwa = false;
        odnawiane.Zmiana.notify_all();
    });
    const auto same = [](const TOdnowienieWiersza& a, const TOdnowienieWiersza& b) {
        return a.Narzedzie == b.Narzedzie && a.Numer == b.Numer && a.DBName == b.DBName && a.TableName == b.TableName
               && a.Id == b.Id;
    };
    const TSoapClient client{QString(), QString()};
    for (TOdnowienieWiersza& row : AWiersze) {
        if (stop && stop->load())
            return;
        const auto start = std::chrono::steady_clock::now();
        {
            const std::lock_guard lock(odnawiane.Mutex);
            // Set anew for each row, since AwaitRetake measures its limit from the start of the
            // current call and not of the whole taking.
            odnawiane.Wywolanie = start;
        }
        try {
            const QString holder = GetLockRowBean(baseAddress, stop, client.ConnectTimeoutMs(), client.ResponseTimeoutMs())
                                       ->lockRow(session, row.DBName, row.TableName, row.Id);
            // A session other than 0 marks the row as answered, for a grant and a refusal alike.
            row.Sesja = session;
            row.Wynik = holder.isEmpty() ? TOdnowienieWiersza::TWynik::Przyznana : TOdnowienieWiersza::TWynik::Zajeta;
            row.Posiadacz = holder;
        } catch (const std::exception& e) {
            row.Posiadacz = ExceptionMessage(e);
            // A silent server would cost the full time-out again for each remaining row; after a
            // quick refusal the next row is still tried.
            if (CzekanoNaSerwer(start))
                return;
            continue;
        }
        const std::lock_guard lock(odnawiane.Mutex);
        // Finds nothing if a newer taking has replaced the list in the meantime, and then nothing
        // is overwritten.
        for (TOdnowienieWiersza& published : odnawiane.Wiersze)
            if (same(published, row))
                published = row;
        odnawiane.Zmiana.notify_all();
    }
}

// Releases locks taken for rows that no tool wants any more, each under the session it was granted
// to. Returns those not released, so the caller can try them again.
QList<TOdnowienieWiersza> ZwolnijWiersze(const QList<TOdnowienieWiersza>& AWiersze, const QString& baseAddress,
                                         const std::shared_ptr<const std::atomic<bool>>& stop)
{
    const TSoapClient client{QString(), QString()};
    QList<TOdnowienieWiersza> rest;
    for (qsizetype i = 0; i < AWiersze.size(); ++i) {
        const TOdnowienieWiersza& row = AWiersze[i];
        // Once stopped, the current row and all after it are returned together with the ones that
        // failed before.
        if (stop && stop->load())
            return rest << AWiersze.mid(i);
        const auto start = std::chrono::steady_clock::now();
        try {
            GetLockRowBean(baseAddress, stop, client.ConnectTimeoutMs(), client.ResponseTimeoutMs())
                ->unLockRow(row.Sesja, row.DBName, row.TableName, row.Id);
        } catch (const std::exception& e) {
            qCWarning(lcDataSetTool).noquote() << "The lock of row" << row.Id << "of" << row.TableName
                                               << "was not let go:" << ExceptionMessage(e);
            // The server kept the call waiting, so the remaining rows, this one included, are
            // handed back untried.
            if (CzekanoNaSerwer(start))
                return rest << AWiersze.mid(i);
            // A quick failure concerns this row alone; the next ones are still attempted.
            rest << row;
        }
    }
    return rest;
}

} // namespace vhDataSetTool
