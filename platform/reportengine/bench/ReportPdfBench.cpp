/*
 * Compares the report engine's PDF export with the same pages painted through QPainter onto
 * QPdfWriter, and measures the memory an export takes. The first argument picks the mode: the
 * registered benchmarks, the alternating ratio run, or the memory run, which starts this program
 * again with --child for each device and row count and parses the line it prints. The speed modes
 * share one table in memory, while a child builds its own. The comparison holds only while the
 * report definition, the layout constants and the direct drawing describe the same pages.
 */
#include "platform/data/MemDataSet.h"
#include "platform/reportengine/RbPipeline.h"
#include "platform/reportengine/RbReport.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

// Google Benchmark timings by default; `--ratio [rounds]` draws the same pages through the engine (the
// system's own PDF writer) and straight onto QPdfWriter in alternation and prints the median ratio and both
// file sizes; `--memory [rows...]` exports reports
// of 1,000 and 100,000 rows (or the counts given) to PDF and XLS, each in a process of its own, and prints
// every process's peak memory.
namespace {

constexpr int Rows = 10'000;
// Millimetres, matching the page and band attributes in Definition. A change on one side has to be
// made on the other too, or DrawDirect paints different pages from the engine.
constexpr double RowHeight = 6;
constexpr double Top = 10, Left = 10, HeaderHeight = 8, FooterHeight = 8, PageHeight = 297, Bottom = 10;

// Element positions are relative to the margin and to their band, so DrawDirect adds Left and the
// running y to the same offsets. The footer shows the total page count, which DrawDirect has to
// work out before its first page.
const char* const Definition = R"(<report name="Bench">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <bands>
    <band kind="pageHeader" height="8"><label left="0" top="0" width="80" height="6" bold="true">Kontrahent</label></band>
    <band kind="detail" height="6">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <field left="20" top="0" width="80" height="6" field="NAME"/>
      <field left="120" top="0" width="40" height="6" field="AMOUNT" format="0.00" align="right"/>
    </band>
    <band kind="pageFooter" height="8"><expression left="0" top="0" width="100" height="6">'Strona ' &amp; Page &amp; ' z ' &amp; PageCount</expression></band>
  </bands>
</report>)";

// IDs start at 1 while the other columns use the zero-based counter: i = 3 gives ID 4 and AMOUNT
// 3.75. The names contain letters outside Latin-1, so both sides have to cope with more than a
// simple single-byte font. At 100,000 rows the longest name has 26 characters, well within the
// field's 60.
std::unique_ptr<TMemDataSet> MakeData(int rows)
{
    auto t = std::make_unique<TMemDataSet>();
    t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("NAME"), ftString, 60);
    t->FieldDefs().Add(QStringLiteral("AMOUNT"), ftFloat);
    t->CreateDataSet();
    for (int i = 0; i < rows; ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("ID"))->SetAsInteger(i + 1);
        t->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Kontrahent Łódź-Żółć %1").arg(i));
        t->FieldByName(QStringLiteral("AMOUNT"))->SetAsFloat(i * 1.25);
        t->Post();
    }
    return t;
}

// The table is built on the first call and then kept until the process ends. Its current row is
// shared state: whoever reads it moves it, so a reader has to go back to the first row itself.
TMemDataSet& Data()
{
    static std::unique_ptr<TMemDataSet> table = MakeData(Rows);
    return *table;
}

// The report gets the address of the data set, so the caller must keep the table alive for as long
// as the report prints. The device and file name are set once here, so repeated Print calls go to
// the same file.
TvhIntf<iTvhReport> MakeReport(TDataSet& data, const QString& device, const QString& file)
{
    auto report = TvhIntf<iTvhReport>::Attach((new TRbReport(nullptr))->NewReference());
    report->LoadFromText(QString::fromUtf8(Definition));
    report->SetDataSetDane(&data);
    report->SetDeviceType(device);
    report->SetTextFileName(file);
    return report;
}

// The same pages drawn straight onto QPdfWriter: header, rows and footer at the same places, the same texts.
int DrawDirect(TMemDataSet& data, const QString& file)
{
    // Whole rows that fit between header and footer: (297 - 10 - 8 - 10 - 8) / 6 = 43.5, cut to
    // 43.
    const int perPage = int((PageHeight - Bottom - FooterHeight - Top - HeaderHeight) / RowHeight);
    // Rounds up so that a partly filled last page counts: (10000 + 42) / 43 gives 233 pages. An
    // empty table gives 0, and the page loop then draws nothing.
    const int pageCount = (data.RecordCount() + perPage - 1) / perPage;
    QPdfWriter writer(file);
    // The resolution has to be set before the scale below is taken from it: 600 / 25.4 is about
    // 23.6 dots per millimetre.
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the painter's origin is the corner of the sheet, so Left and Top can be
    // added by hand as absolute positions.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double mm = writer.resolution() / 25.4;
    const auto rect = [mm](double x, double y, double w, double h) { return QRectF(x * mm, y * mm, w * mm, h * mm); };
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPointSizeF(9);
    QFont bold = plain;
    bold.setBold(true);
    TField* id = data.FieldByName(QStringLiteral("ID"));
    TField* name = data.FieldByName(QStringLiteral("NAME"));
    TField* amount = data.FieldByName(QStringLiteral("AMOUNT"));
    // The previous run left the table at its end; without this the row loop would stop at once and
    // the pages would have no rows.
    data.First();
    for (int page = 1; page <= pageCount; ++page) {
        // QPdfWriter begins with a page already open, so a new one is asked for only from the
        // second page on.
        if (page > 1)
            writer.newPage();
        painter.setFont(bold);
        painter.drawText(rect(Left, Top, 80, 6), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Kontrahent"));
        painter.setFont(plain);
        double y = Top + HeaderHeight;
        // Two limits end a page: the row count and the end of the data. The table is not rewound
        // between pages, so each page goes on where the last one stopped.
        for (int row = 0; row < perPage && !data.Eof(); ++row, data.Next(), y += RowHeight) {
            painter.drawText(rect(Left, y, 15, 6), Qt::AlignLeft | Qt::AlignTop, id->AsString());
            painter.drawText(rect(Left + 20, y, 80, 6), Qt::AlignLeft | Qt::AlignTop, name->AsString());
            painter.drawText(rect(Left + 120, y, 40, 6), Qt::AlignRight | Qt::AlignTop,
                             QString::number(amount->AsFloat(), 'f', 2));
        }
        painter.setFont(plain);
        painter.drawText(rect(Left, PageHeight - Bottom - FooterHeight, 100, 6), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Strona %1 z %2").arg(page).arg(pageCount));
    }
    // Ends painting explicitly, so that the document is finished before the function returns.
    painter.end();
    return pageCount;
}

// The report is made outside the timed loop, so reading the definition is not measured; each
// iteration is one full Print. The page total over all iterations feeds the rate, while the plain
// counter shows the pages of one report.
void EnginePdf(benchmark::State& state)
{
    vhtest::TempDir dir;
    auto report = MakeReport(Data(), QStringLiteral("PDF"), dir.File(QStringLiteral("bench.pdf")));
    int64_t pages = 0;
    for (auto _ : state) {
        report->Print();
        pages += report->PageCount();
    }
    state.counters["pages"] = double(report->PageCount());
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

// Creating the writer and its file belongs to each timed iteration here, because DrawDirect does
// it on every call.
void DirectPdf(benchmark::State& state)
{
    vhtest::TempDir dir;
    int64_t pages = 0;
    int pageCount = 0;
    for (auto _ : state) {
        pageCount = DrawDirect(Data(), dir.File(QStringLiteral("direct.pdf")));
        pages += pageCount;
    }
    state.counters["pages"] = double(pageCount);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

// A fixed iteration count stops the library from choosing its own, which keeps runs this long
// predictable.
BENCHMARK(EnginePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Processor time of the whole process, all threads together, so it can exceed the wall-clock time
// when work runs in parallel.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Wall-clock and CPU seconds of one run.
std::pair<double, double> Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), CpuSeconds() - cpu};
}

// Takes a copy because it sorts. An even count averages the two middle values: {1, 2, 4, 9} gives
// 3. The list must not be empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Engine speed as a share of drawing the same pages directly: direct time / engine time.
int RunRatio(int rounds)
{
    vhtest::TempDir dir;
    auto report = MakeReport(Data(), QStringLiteral("PDF"), dir.File(QStringLiteral("engine.pdf")));
    const QString direct = dir.File(QStringLiteral("direct.pdf"));
    // One untimed run of each side first, so that one-time costs such as loading fonts and
    // building the shared table do not fall into the first round.
    report->Print();
    DrawDirect(Data(), direct);
    // Each round runs both, in turns, so that both see the same load; the ratio of each round is kept too.
    std::vector<double> engineWall, directWall, engineCpu, directCpu, pairWall, pairCpu;
    for (int i = 0; i < rounds; ++i) {
        // The side that goes first changes every round, so neither gains steadily from running
        // second.
        const bool engineFirst = i % 2 == 0;
        std::pair<double, double> e, d;
        if (engineFirst)
            e = Seconds([&] { report->Print(); });
        d = Seconds([&] { DrawDirect(Data(), direct); });
        if (!engineFirst)
            e = Seconds([&] { report->Print(); });
        engineWall.push_back(e.first);
        engineCpu.push_back(e.second);
        directWall.push_back(d.first);
        directCpu.push_back(d.second);
        // Direct time over engine time, so a value above 1 means the engine was faster: 130 ms
        // against 100 ms gives 1.3. The median of these per-round ratios can differ from the ratio
        // of the two medians, and both are printed.
        pairWall.push_back(d.first / e.first);
        pairCpu.push_back(d.second / e.second);
    }
    std::printf("rows %d, pages %d, rounds %d, medians: wall engine %.1f ms, direct %.1f ms, ratio %.3f "
                "(of rounds %.3f); cpu engine %.1f ms, direct %.1f ms, ratio %.3f (of rounds %.3f)\n",
                Rows, report->PageCount(), rounds, Median(engineWall) * 1000, Median(directWall) * 1000,
                Median(directWall) / Median(engineWall), Median(pairWall), Median(engineCpu) * 1000,
                Median(directCpu) * 1000, Median(directCpu) / Median(engineCpu), Median(pairCpu));
    const qint64 engineSize = QFileInfo(dir.File(QStringLiteral("engine.pdf"))).size();
    const qint64 directSize = QFileInfo(direct).size();
    std::printf("goal: engine at least 1.3x as fast as QPdfWriter: %s (%.3f); file no larger than QPdfWriter's: %s "
                "(engine %lld bytes, QPdfWriter %lld bytes)\n",
                Median(directWall) / Median(engineWall) >= 1.3 ? "met" : "NOT met",
                Median(directWall) / Median(engineWall), engineSize <= directSize ? "met" : "NOT met", engineSize,
                directSize);
    return 0;
}

// The key includes its colon. What follows is padding, a number and a unit, so trimming and taking
// the first word leaves the number in KB. Returns -1 when the file cannot be opened or has no such
// line.
qint64 StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// One export in this process; prints the resident size before it and the peak after it, in KB.
int RunChild(const QString& device, int rows)
{
    vhtest::TempDir dir;
    auto data = MakeData(rows);
    const QString file = dir.File(device == u"PDF" ? QStringLiteral("m.pdf") : QStringLiteral("m.xls"));
    auto report = MakeReport(*data, device, file);
    // Taken after the table is loaded and the report is made, so that the parent can tell the
    // memory of the data from what the export adds.
    const qint64 before = StatusKb("VmRSS:");
    try {
        report->Print();
    } catch (const std::exception& error) {
        // The parent expects four fields and exit code 0; on a failure it prints this text in
        // place of the figures.
        std::printf("failed %s\n", error.what());
        return 1;
    }
    // The order is a contract with RunMemory, which reads the fields by position: size before,
    // peak, pages, file bytes. VmHWM is the peak over the process's whole life, which is why one
    // process does one export only.
    std::printf("%lld %lld %d %lld\n", before, StatusKb("VmHWM:"), report->PageCount(),
                QFileInfo(file).size());
    return 0;
}

int RunMemory(const QString& self, const QList<int>& sizes)
{
    for (const char* device : {"PDF", "XLSData"}) {
        qint64 smallest = 0;
        for (const int rows : sizes) {
            QProcess child;
            child.start(self, {QStringLiteral("--child"), QString::fromLatin1(device), QString::number(rows)});
            // -1 waits without a time limit, as a large export may outlast the default one.
            child.waitForFinished(-1);
            const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() != 0 || f.size() < 4) {
                std::printf("%-8s %7d rows: %s\n", device, rows, f.join(' ').constData());
                continue;
            }
            const qint64 peak = f[1].toLongLong();
            // The first successful size of each device becomes the base for the ratios, whatever
            // its row count, so the order of the sizes matters.
            if (!smallest)
                smallest = peak;
            std::printf("%-8s %7d rows: peak %6lld KB (%.2fx the first; data loaded %6lld KB, export added %6lld KB), "
                        "%s pages, %s bytes\n",
                        device, rows, peak, double(peak) / double(smallest), f[0].toLongLong(),
                        peak - f[0].toLongLong(), f[2].constData(), f[3].constData());
            // The base run is not judged against itself, and the goal applies to PDF only.
            if (peak != smallest && QByteArray(device) == "PDF")
                std::printf("goal: PDF peak within 1.2x of the first: %s\n",
                            double(peak) <= 1.2 * double(smallest) ? "met" : "NOT met");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must happen before the application object is created, since Qt picks its platform then. A
    // value set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == u"--child")
        return RunChild(args[2], args[3].toInt());
    if (args.size() >= 2 && args[1] == u"--memory") {
        QList<int> sizes;
        for (const QString& arg : args.mid(2))
            sizes << arg.toInt();
        return RunMemory(app.applicationFilePath(), sizes.isEmpty() ? QList<int>{1'000, 100'000} : sizes);
    }
    // The default of 7 rounds is odd, so each median is a measured value rather than an average.
    if (args.size() >= 2 && args[1] == u"--ratio")
        return RunRatio(args.size() >= 3 ? args[2].toInt() : 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
