#include "database/bench/FetchComparison.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "testing/FirebirdFixture.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int LargestRun = 3'000'000;
constexpr int Sizes[] = {100'000, 1'000'000, 3'000'000};

using Clock = std::chrono::steady_clock;

// The table both loops read: the four column kinds of a typical document row.
const vhtest::TempFirebirdDatabase& ComparisonDatabase()
{
    static const vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE FETCHROWS (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), DATA TIMESTAMP);
GRANT ALL ON FETCHROWS TO PUBLIC;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO FETCHROWS VALUES (:I, 'Kontrahent numer ' || :I, :I * 1.25, DATEADD(MOD(:I, 86400) SECOND TO TIMESTAMP '2024-01-01 00:00:00'));
    I = I + 1;
  END
END^
SET TERM ; ^
)").arg(LargestRun));
    return file;
}

// The file both loops read. FETCH_COMPARISON_DB names a copy kept between runs (made when missing), so
// that repeated profiling runs skip filling the table.
QString ComparisonDatabasePath()
{
    const QString kept = qEnvironmentVariable("FETCH_COMPARISON_DB");
    if (kept.isEmpty())
        return ComparisonDatabase().FilePath();
    if (!QFileInfo::exists(kept))
        QFile::copy(ComparisonDatabase().FilePath(), kept);
    return kept;
}

QString SelectList() { return QStringLiteral("ID, NAZWA, KWOTA, DATA"); }
QString WhereFor(int rows) { return QStringLiteral("ID < %1").arg(rows); }

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What every loop folds the values into, so that no read is optimised away.
struct TChecksum {
    int64_t Integers = 0;
    int64_t Characters = 0;
    double Days = 0;
};

// The floor: the client library's own cursor over one message buffer, each value read once.
class TBareLoop {
public:
    explicit TBareLoop(const QString& path)
        : FMaster(Firebird::fb_get_master_interface()), FStatus(FMaster->getStatus())
    {
        Firebird::IXpbBuilder* dpb = FMaster->getUtilInterface()->getXpbBuilder(&FStatus, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&FStatus, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&FStatus, isc_dpb_lc_ctype, "WIN1250");
        const QByteArray name = path.toLocal8Bit();
        FAttachment = FMaster->getDispatcher()->attachDatabase(&FStatus, name.constData(), dpb->getBufferLength(&FStatus),
                                                               dpb->getBuffer(&FStatus));
        dpb->dispose();
        FTransaction = FAttachment->startTransaction(&FStatus, 0, nullptr);
    }

    ~TBareLoop()
    {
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
        std::vector<unsigned char> buffer(meta->getMessageLength(&FStatus));
        unsigned offsets[4];
        unsigned nulls[4];
        for (unsigned i = 0; i < 4; ++i) {
            offsets[i] = meta->getOffset(&FStatus, i);
            nulls[i] = meta->getNullOffset(&FStatus, i);
        }
        TChecksum sum;
        Firebird::IResultSet* cursor = statement->openCursor(&FStatus, FTransaction, nullptr, nullptr, meta, 0);
        const unsigned char* b = buffer.data();
        while (cursor->fetchNext(&FStatus, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            int32_t id = 0;
            uint16_t length = 0;
            int64_t amount = 0;
            ISC_TIMESTAMP stamp{};
            std::memcpy(&id, b + offsets[0], sizeof id);
            std::memcpy(&length, b + offsets[1], sizeof length);
            std::memcpy(&amount, b + offsets[2], sizeof amount);
            std::memcpy(&stamp, b + offsets[3], sizeof stamp);
            for (unsigned i = 0; i < 4; ++i)
                sum.Integers += b[nulls[i]];
            sum.Integers += id + amount;
            sum.Characters += length + static_cast<unsigned char>(b[offsets[1] + 2]);
            sum.Days += double(stamp.timestamp_date) + double(stamp.timestamp_time) / 864000000.0;
        }
        cursor->close(&FStatus);
        meta->release();
        statement->free(&FStatus);
        return sum;
    }

private:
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
        FDatabase.PrepareParams();
        FDatabase.SetConnected(true);
        FTransaction.SetDefaultDatabase(&FDatabase);
        GlobalFirmaDatabase = &FDatabase;
        GlobalFirmaTransaction = &FTransaction;
    }

    ~TQueryLoop()
    {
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

    // Heap bytes a buffered query holds for its rows, and what is left once it has closed.
    void Memory(int rows, std::size_t& held, std::size_t& leftAfterClose)
    {
        malloc_trim(0);
        const std::size_t before = HeapInUse();
        {
            TvhQuery query;
            query.SqlSet(SelectList(), QStringLiteral("FETCHROWS"), WhereFor(rows));
            query.vhOpen(QString());
            query.FetchAll();
            held = HeapInUse() - before;
            query.vhClose(QString());
            leftAfterClose = HeapInUse() > before ? HeapInUse() - before : 0;
        }
    }

private:
    TvhDatabase FDatabase;
    TvhTransaction FTransaction;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class TLoop>
double TimeOne(TLoop& loop, int rows)
{
    const auto start = Clock::now();
    const TChecksum sum = loop.Run(rows);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(sum);
    return seconds;
}

// The bytes of one row's values as the server hands them over: INTEGER 4, VARCHAR its length word and
// characters, NUMERIC(15,2) 8, TIMESTAMP 8.
double RowDataBytes(int rows)
{
    double characters = 0;
    for (int i = 0; i < rows; ++i)
        characters += double(QByteArray::number(i).size() + 17);
    return 4 + 2 + characters / rows + 8 + 8;
}

} // namespace

int RunSingleLoop(bool query, int rows, int repetitions)
{
    const QString path = ComparisonDatabasePath();
    std::unique_ptr<TBareLoop> bare;
    std::unique_ptr<TQueryLoop> vhQuery;
    if (query)
        vhQuery = std::make_unique<TQueryLoop>(path);
    else
        bare = std::make_unique<TBareLoop>(path);
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(query ? TimeOne(*vhQuery, rows) : TimeOne(*bare, rows));
    std::printf("%s, %d rows: median %.1f ms\n", query ? "TvhQuery" : "bare loop", rows, Median(times) * 1000);
    return 0;
}

int RunFetchComparison(int repetitions)
{
    const QString path = ComparisonDatabasePath();
    TBareLoop bare(path);
    TQueryLoop query(path);
    std::printf("%10s %12s %12s %8s %12s %12s %12s\n", "rows", "bare ms", "TvhQuery ms", "ratio", "data B/row", "held B/row",
                "left after");
    for (int rows : Sizes) {
        std::vector<double> bareTimes;
        std::vector<double> queryTimes;
        // One run each to warm the page cache, then alternating order so that neither loop always goes first.
        TimeOne(bare, rows);
        TimeOne(query, rows);
        for (int i = 0; i < repetitions; ++i) {
            if (i % 2 == 0) {
                bareTimes.push_back(TimeOne(bare, rows));
                queryTimes.push_back(TimeOne(query, rows));
            } else {
                queryTimes.push_back(TimeOne(query, rows));
                bareTimes.push_back(TimeOne(bare, rows));
            }
        }
        std::size_t held = 0;
        std::size_t left = 0;
        query.Memory(rows, held, left);
        const double bareMedian = Median(bareTimes);
        const double queryMedian = Median(queryTimes);
        std::printf("%10d %12.1f %12.1f %8.3f %12.1f %12.1f %12zu\n", rows, bareMedian * 1000, queryMedian * 1000,
                    bareMedian / queryMedian, RowDataBytes(rows), double(held) / rows, left);
        std::fflush(stdout);
    }
    return 0;
}
