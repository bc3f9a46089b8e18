/*
 * Times one four-column SELECT read through a raw Firebird cursor, the framework's TvhQuery and
 * Qt's QIBASE driver, and reports wall time, processor time and memory. Each loop class connects
 * in its constructor and offers Run(rows), which returns a checksum, so the TimeOne template can
 * time them all alike without counting the connection. TimeFetchOnce and RunSingleLoop build one
 * loop by its kind, while RunFetchComparison keeps the raw and the framework loop open side by
 * side and prints a table. The framework loop fills two global pointers while it lives, so only
 * one may exist at a time.
 */
#include "database/bench/FetchComparison.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/CodePage.h"
#include "testing/FirebirdFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <malloc.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The table is filled to this size, so the last entry of FetchSizes has to be the largest; a
// bigger run would find too few rows.
constexpr int LargestRun = FetchSizes[std::size(FetchSizes) - 1];

using Clock = std::chrono::steady_clock;

// The table both loops read: the four column kinds of a typical document row.
const vhtest::TempFirebirdDatabase& ComparisonDatabase()
{
    // Built on the first call and kept until the process ends, so the path handed out stays valid.
    // Row 3, for example, holds the amount 3.75 and a time three seconds after midnight; MOD keeps
    // every timestamp within the one day.
    static const vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE FETCHROWS (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), DATA TIMESTAMP);
GRANT ALL ON FETCHROWS TO PUBLIC;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO FETCHROWS VALUES (:I, 'Kontrahent żółć numer ' || :I, :I * 1.25, DATEADD(MOD(:I, 86400) SECOND TO TIMESTAMP '2024-01-01 00:00:00'));
    I = I + 1;
  END
END^
SET TERM ; ^
)").arg(LargestRun));
    return file;
}

} // namespace

QString FetchComparisonDatabasePath()
{
    // The variable names a file that outlives the run. It is filled from the generated database
    // only when it does not exist yet; a file already there is used as it is, whatever rows it
    // holds.
    const QString kept = qEnvironmentVariable("FETCH_COMPARISON_DB");
    if (kept.isEmpty())
        return ComparisonDatabase().FilePath();
    if (!QFileInfo::exists(kept))
        QFile::copy(ComparisonDatabase().FilePath(), kept);
    return kept;
}

namespace {

QString SelectList() { return QStringLiteral("ID, NAZWA, KWOTA, DATA"); }
// IDs start at 0 without gaps, so "ID < 100" selects exactly 100 rows.
QString WhereFor(int rows) { return QStringLiteral("ID < %1").arg(rows); }

// The process's resident memory, as a user watching it sees it.
std::size_t ResidentBytes()
{
    // The first two numbers in statm are the total and the resident size, both in pages, hence the
    // multiplication by the page size. The result is 0 when the file cannot be opened or parsed.
    std::size_t size = 0;
    std::size_t resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu %zu", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// What every loop folds the values into, so that no read is optimised away.
struct TChecksum {
    // The sums need not agree between loops: the bare loop also adds null flags, the first
    // character's code and the count of kept rows, and the day counts start from different epochs.
    int64_t Integers = 0;
    int64_t Characters = 0;
    double Days = 0;
};

// Rows packed one after another in 2 MB blocks: id, amount, timestamp, the name's length and bytes.
class TKeptRows {
public:
    static constexpr std::size_t BlockSize = std::size_t(2) << 20;

    // A row takes 22 fixed bytes plus its text and never straddles two blocks; what is left at the
    // end of a block stays unused. Even the longest text a 16-bit length allows fits in a fresh
    // block.
    void Add(int32_t id, int64_t amount, const ISC_TIMESTAMP& stamp, const unsigned char* name, uint16_t length)
    {
        const std::size_t size = sizeof id + sizeof amount + sizeof stamp + sizeof length + length;
        // FLeft starts at 0, so the first row allocates the first block.
        if (FLeft < size) {
            // Not zeroed: a page of the block is taken when a row is written to it.
            FBlocks.emplace_back(new std::byte[BlockSize]);
            FCursor = FBlocks.back().get();
            FLeft = BlockSize;
        }
        std::byte* at = FCursor;
        // Rows follow each other without padding, so a field can land on any address; memcpy
        // writes it without needing alignment.
        std::memcpy(at, &id, sizeof id);
        at += sizeof id;
        std::memcpy(at, &amount, sizeof amount);
        at += sizeof amount;
        std::memcpy(at, &stamp, sizeof stamp);
        at += sizeof stamp;
        std::memcpy(at, &length, sizeof length);
        at += sizeof length;
        std::memcpy(at, name, length);
        FCursor = at + length;
        FLeft -= size;
        ++FCount;
    }
    std::size_t Count() const { return FCount; }

private:
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::byte* FCursor = nullptr;
    std::size_t FLeft = 0;
    std::size_t FCount = 0;
};

// The floor: the client library's own cursor over one message buffer, each value read once as a program
// would use it: the text decoded from the connection's character set into a QString (through a table made
// once, the quickest way to do it), the others as numbers. Keeping, it also packs every row into
// TKeptRows, held until the cursor is closed.
class TBareLoop {
public:
    explicit TBareLoop(const QString& path, bool keep = false)
        : FKeep(keep), FMaster(Firebird::fb_get_master_interface()), FStatus(FMaster->getStatus())
    {
        Firebird::IXpbBuilder* dpb = FMaster->getUtilInterface()->getXpbBuilder(&FStatus, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&FStatus, isc_dpb_user_name, "SYSDBA");
        // The single-byte character set is what lets Run turn each byte into one character through
        // a table of 256 entries.
        dpb->insertString(&FStatus, isc_dpb_lc_ctype, "WIN1250");
        const QByteArray name = path.toLocal8Bit();
        FAttachment = FMaster->getDispatcher()->attachDatabase(&FStatus, name.constData(), dpb->getBufferLength(&FStatus),
                                                               dpb->getBuffer(&FStatus));
        // The parameter buffer belongs to the builder, so it can go only after the attach call has
        // read it.
        dpb->dispose();
        // The transaction a query of the framework gets by default, so that both sides read rows alike.
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_nowait, isc_tpb_read_committed, isc_tpb_rec_version};
        FTransaction = FAttachment->startTransaction(&FStatus, sizeof tpb, tpb);
    }

    ~TBareLoop()
    {
        // The transaction has to end before its attachment is detached, and the status goes last
        // because both calls report through it.
        FTransaction->commit(&FStatus);
        FAttachment->detach(&FStatus);
        FStatus.dispose();
    }

    TBareLoop(const TBareLoop&) = delete;
    TBareLoop& operator=(const TBareLoop&) = delete;

    TChecksum Run(int rows)
    {
        const QByteArray sql = QStringLiteral("SELECT %1 FROM FETCHROWS WHERE %2").arg(SelectList(), WhereFor(rows)).toLatin1();
        Firebird::IStatement* statement =
            FAttachment->prepare(&FStatus, FTransaction, 0, sql.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* meta = statement->getOutputMetadata(&FStatus);
        // One message buffer serves every row; each fetch overwrites it, so values must be copied
        // out before the next one. The offsets are asked for once, outside the timed row loop's
        // body.
        std::vector<unsigned char> buffer(meta->getMessageLength(&FStatus));
        unsigned offsets[4];
        unsigned nulls[4];
        for (unsigned i = 0; i < 4; ++i) {
            offsets[i] = meta->getOffset(&FStatus, i);
            nulls[i] = meta->getNullOffset(&FStatus, i);
        }
        std::array<char16_t, 256> win1250{};
        for (unsigned i = 0; i < 256; ++i)
            win1250[i] = CodePage::CharOf(static_cast<unsigned char>(i), TCodePage::Windows1250);
        TChecksum sum;
        TKeptRows kept;
        Firebird::IResultSet* cursor = statement->openCursor(&FStatus, FTransaction, nullptr, nullptr, meta, 0);
        const unsigned char* b = buffer.data();
        // The end of the data returns another code and ends the loop, while an error is thrown by
        // the status wrapper.
        while (cursor->fetchNext(&FStatus, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            int32_t id = 0;
            uint16_t length = 0;
            int64_t amount = 0;
            ISC_TIMESTAMP stamp{};
            // A VARCHAR arrives as a two-byte length followed by its bytes, which is why the text
            // starts at offsets[1] + 2. The NUMERIC(15,2) arrives as a scaled integer, 3.75 as
            // 375.
            std::memcpy(&id, b + offsets[0], sizeof id);
            std::memcpy(&length, b + offsets[1], sizeof length);
            std::memcpy(&amount, b + offsets[2], sizeof amount);
            std::memcpy(&stamp, b + offsets[3], sizeof stamp);
            // Only the first byte of each null indicator is added, enough to make the loop read
            // it; it is zero when the column has a value.
            for (unsigned i = 0; i < 4; ++i)
                sum.Integers += b[nulls[i]];
            sum.Integers += id + amount;
            // The characters can start uninitialised because the loop below writes all of them,
            // one for each byte.
            QString name(length, Qt::Uninitialized);
            char16_t* characters = reinterpret_cast<char16_t*>(name.data());
            for (uint16_t i = 0; i < length; ++i)
                characters[i] = win1250[b[offsets[1] + 2 + i]];
            // Reading the first character makes the decoded text count as used; front() may not be
            // called on an empty string.
            sum.Characters += name.size() + (name.isEmpty() ? 0 : name.front().unicode());
            // The time part counts ten-thousandths of a second, 864000000 to a day, so noon,
            // 432000000, adds 0.5.
            sum.Days += double(stamp.timestamp_date) + double(stamp.timestamp_time) / 864000000.0;
            if (FKeep)
                kept.Add(id, amount, stamp, b + offsets[1] + 2, length);
        }
        // Adding the count ties the packed rows to the result; it is 0 when nothing is kept.
        sum.Integers += int64_t(kept.Count());
        cursor->close(&FStatus);
        meta->release();
        statement->free(&FStatus);
        return sum;
    }

private:
    bool FKeep;
    // Declared before FStatus because members are initialised in this order and FStatus is made
    // from FMaster.
    Firebird::IMaster* FMaster;
    Firebird::ThrowStatusWrapper FStatus;
    Firebird::IAttachment* FAttachment = nullptr;
    Firebird::ITransaction* FTransaction = nullptr;
};

// The framework's query as an application uses it: open, walk every row reading each field, close.
class TQueryLoop {
public:
    explicit TQueryLoop(const QString& path)
    {
        const QFileInfo info(path);
        FDatabase.SetDatabaseDir(info.absolutePath());
        FDatabase.SetDatabaseFileName(info.fileName());
        // The directory and file name are set before the parameters are prepared, and those before
        // the connection opens.
        FDatabase.PrepareParams();
        FDatabase.SetConnected(true);
        FTransaction.SetDefaultDatabase(&FDatabase);
        // Run gives its query neither a database nor a transaction; these globals hold this
        // object's pair for as long as it lives.
        GlobalFirmaDatabase = &FDatabase;
        GlobalFirmaTransaction = &FTransaction;
    }

    ~TQueryLoop()
    {
        // The destructor body runs before the members are destroyed, so the globals never point at
        // a dead database or transaction.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    TQueryLoop(const TQueryLoop&) = delete;
    TQueryLoop& operator=(const TQueryLoop&) = delete;

    TChecksum Run(int rows)
    {
        TvhQuery query;
        query.SqlSet(SelectList(), QStringLiteral("FETCHROWS"), WhereFor(rows));
        query.vhOpen(QString());
        // The field objects are looked up once, in the order of SelectList, and read again for
        // each row as the query moves on.
        TField* id = query.Fields()[0];
        TField* name = query.Fields()[1];
        TField* amount = query.Fields()[2];
        TField* stamp = query.Fields()[3];
        TChecksum sum;
        for (; !query.Eof(); query.Next()) {
            sum.Integers += id->AsInteger() + amount->AsCurrency().Raw();
            sum.Characters += name->AsString().size();
            sum.Days += stamp->AsDateTime().Value();
        }
        query.vhClose(QString());
        return sum;
    }

    // Resident bytes a buffered query holds for its rows, and what is left once it has closed.
    void Memory(int rows, std::size_t& held, std::size_t& leftAfterClose)
    {
        // Returns free heap pages to the system first; otherwise the query could reuse memory left
        // from earlier runs and its rows would not show as growth.
        malloc_trim(0);
        const std::size_t before = ResidentBytes();
        {
            TvhQuery query;
            query.SqlSet(SelectList(), QStringLiteral("FETCHROWS"), WhereFor(rows));
            query.vhOpen(QString());
            // The reading below has to see all rows in memory, so they are fetched before it.
            query.FetchAll();
            held = ResidentBytes() - before;
            query.vhClose(QString());
        }
        // Taken after the inner scope, when the query object itself is gone too. The sizes are
        // unsigned, so a drop below the start is reported as 0 instead of wrapping round.
        const std::size_t after = ResidentBytes();
        leftAfterClose = after > before ? after - before : 0;
    }

private:
    TvhDatabase FDatabase;
    // Declared after FDatabase and therefore destroyed before it, while the database it refers to
    // still exists.
    TvhTransaction FTransaction;
};

// Qt's own Firebird driver on the same embedded database: a scrolling QSqlQuery keeps every row it read.
class TQtSqlLoop {
public:
    explicit TQtSqlLoop(const QString& path)
    {
        // Only a local handle: Qt keeps the connection under its name, and Run fetches it by that
        // name. No handle or query may be alive when the destructor removes the connection, so
        // none is stored as a member.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), Connection());
        database.setDatabaseName(path);
        database.setUserName(QStringLiteral("SYSDBA"));
        database.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1250"));
        if (!database.open())
            throw std::runtime_error("Qt's Firebird driver cannot open " + path.toStdString() + ": "
                                     + database.lastError().text().toStdString());
    }

    ~TQtSqlLoop() { QSqlDatabase::removeDatabase(Connection()); }

    TQtSqlLoop(const TQtSqlLoop&) = delete;
    TQtSqlLoop& operator=(const TQtSqlLoop&) = delete;

    TChecksum Run(int rows)
    {
        TChecksum sum;
        // The false asks for the connection without opening it, which the constructor has already
        // done.
        QSqlQuery query(QSqlDatabase::database(Connection(), false));
        query.setForwardOnly(false);
        if (!query.exec(QStringLiteral("SELECT %1 FROM FETCHROWS WHERE %2").arg(SelectList(), WhereFor(rows))))
            throw std::runtime_error("Qt's Firebird driver: " + query.lastError().text().toStdString());
        while (query.next()) {
            // The amount is read as a double and scaled to hundredths, 3.75 to 375, so it weighs
            // in the sum as in the bare loop.
            sum.Integers += query.value(0).toInt() + qint64(query.value(2).toDouble() * 100);
            sum.Characters += query.value(1).toString().size();
            sum.Days += double(query.value(3).toDateTime().toSecsSinceEpoch()) / 86400.0;
        }
        return sum;
    }

private:
    static QString Connection() { return QStringLiteral("fetch-comparison"); }
};

// Counts only the processor time of the calling thread; waiting, and work done on other threads,
// show up in the wall time alone.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Covers preparing, opening, reading and closing, but not connecting, since the loop is already
// built.
template <class TLoop>
TFetchTimes TimeOne(TLoop& loop, int rows)
{
    const auto start = Clock::now();
    const double cpuStart = ThreadSeconds();
    const TChecksum sum = loop.Run(rows);
    TFetchTimes times{std::chrono::duration<double>(Clock::now() - start).count(), ThreadSeconds() - cpuStart};
    // Keeps the compiler from dropping the reads as unused.
    benchmark::DoNotOptimize(sum);
    return times;
}

struct TSeries {
    std::vector<double> Wall;
    std::vector<double> Cpu;
    void Add(const TFetchTimes& times)
    {
        Wall.push_back(times.Wall);
        Cpu.push_back(times.Cpu);
    }
};

} // namespace

// Works on its own copy, so the caller's series keeps its order. There must be at least one value;
// for an even count the upper of the middle two is taken, so 1, 2, 3, 4 gives 3.
double FetchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The average size of a row's bare values: id 4, length 2, text, amount 8, timestamp 8. The fixed
// part of the name is 22 bytes in the single-byte character set, and the digits of the ID follow.
// For 10 rows the text is 23 bytes and the result 45. The row count must be above 0.
double FetchRowDataBytes(int rows)
{
    double characters = 0;
    for (int i = 0; i < rows; ++i)
        characters += double(QByteArray::number(i).size() + 22);
    return 4 + 2 + characters / rows + 8 + 8;
}

bool QtFirebirdDriverAvailable() { return QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")); }

// Connects anew on each call, so nothing cached by an earlier connection carries over; the
// connecting itself is not timed.
TFetchTimes TimeFetchOnce(TFetchLoop kind, const QString& path, int rows)
{
    if (kind == TFetchLoop::QtSql) {
        TQtSqlLoop loop(path);
        return TimeOne(loop, rows);
    }
    if (kind == TFetchLoop::Query) {
        TQueryLoop loop(path);
        return TimeOne(loop, rows);
    }
    // The bare and the keeping kind share one class and differ only in the flag.
    TBareLoop loop(path, kind == TFetchLoop::Keep);
    return TimeOne(loop, rows);
}

namespace {

// All repetitions run on one connection and all are counted, the first one included.
template <class TLoop>
TSeries TimeRepeated(TLoop& loop, int rows, int repetitions)
{
    TSeries times;
    for (int i = 0; i < repetitions; ++i)
        times.Add(TimeOne(loop, rows));
    return times;
}

} // namespace

// Needs at least one repetition for the medians. Wall and processor medians are found separately
// and may come from different runs.
int RunSingleLoop(TFetchLoop kind, int rows, int repetitions)
{
    const QString path = FetchComparisonDatabasePath();
    TSeries times;
    const char* name = "bare loop";
    if (kind == TFetchLoop::Query) {
        TQueryLoop loop(path);
        times = TimeRepeated(loop, rows, repetitions);
        name = "TvhQuery";
    } else if (kind == TFetchLoop::QtSql) {
        TQtSqlLoop loop(path);
        times = TimeRepeated(loop, rows, repetitions);
        name = "QSqlQuery";
    } else {
        TBareLoop loop(path, kind == TFetchLoop::Keep);
        times = TimeRepeated(loop, rows, repetitions);
        if (kind == TFetchLoop::Keep)
            name = "loop keeping rows";
    }
    std::printf("%s, %d rows: median %.1f ms, processor %.1f ms\n", name, rows, FetchMedian(times.Wall) * 1000,
                FetchMedian(times.Cpu) * 1000);
    return 0;
}

// Matches the whole word, case included; on false the caller's loop value is left untouched.
bool FetchLoopNamed(const char* name, TFetchLoop& loop)
{
    const std::pair<const char*, TFetchLoop> names[] = {
        {"bare", TFetchLoop::Bare}, {"keep", TFetchLoop::Keep}, {"query", TFetchLoop::Query}, {"qtsql", TFetchLoop::QtSql}};
    for (const auto& [word, kind] : names) {
        if (std::strcmp(name, word) == 0) {
            loop = kind;
            return true;
        }
    }
    return false;
}

// An onlyRows of 0 or less runs every size; a size not in FetchSizes prints just the heading.
int RunFetchComparison(int repetitions, int onlyRows)
{
    const QString path = FetchComparisonDatabasePath();
    TBareLoop bare(path);
    TQueryLoop query(path);
    std::printf("%10s %10s %12s %7s %10s %12s %7s %10s %10s %10s\n", "rows", "bare ms", "TvhQuery ms", "ratio", "bare min",
                "TvhQuery min", "ratio", "data B/row", "held B/row", "left after");
    for (int rows : FetchSizes) {
        if (onlyRows > 0 && rows != onlyRows)
            continue;
        TSeries bareTimes;
        TSeries queryTimes;
        // One run each to warm the page cache, then alternating order so that neither loop always goes first.
        TimeOne(bare, rows);
        TimeOne(query, rows);
        for (int i = 0; i < repetitions; ++i) {
            // An even number of repetitions gives each loop the first place equally often; with 5,
            // the bare loop leads three times.
            if (i % 2 == 0) {
                bareTimes.Add(TimeOne(bare, rows));
                queryTimes.Add(TimeOne(query, rows));
            } else {
                queryTimes.Add(TimeOne(query, rows));
                bareTimes.Add(TimeOne(bare, rows));
            }
        }
        std::size_t held = 0;
        std::size_t left = 0;
        // Measured after the timed runs, so trimming the heap cannot slow them.
        query.Memory(rows, held, left);
        const double bareWall = FetchMedian(bareTimes.Wall);
        const double queryWall = FetchMedian(queryTimes.Wall);
        // The fastest runs are the ones least disturbed by other work on the machine.
        const double bareFastest = *std::min_element(bareTimes.Wall.begin(), bareTimes.Wall.end());
        const double queryFastest = *std::min_element(queryTimes.Wall.begin(), queryTimes.Wall.end());
        // The ratio is bare time over query time: 80 ms against 100 ms prints 0.800, and the
        // nearer to 1 the less the framework adds. Held bytes per row stand next to the bare data
        // size for the same comparison in memory.
        std::printf("%10d %10.1f %12.1f %7.3f %10.1f %12.1f %7.3f %10.1f %10.1f %10zu\n", rows, bareWall * 1000, queryWall * 1000,
                    bareWall / queryWall, bareFastest * 1000, queryFastest * 1000, bareFastest / queryFastest, FetchRowDataBytes(rows),
                    double(held) / rows, left);
        // Shows each line as soon as its size is done, even when the output goes to a pipe or
        // file.
        std::fflush(stdout);
    }
    return 0;
}
