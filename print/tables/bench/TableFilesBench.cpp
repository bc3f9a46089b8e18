/*
 * Compares three table writers with Python writing the same rows. Table builds the shared source
 * once; each benchmark hands AgainstPython a function that writes one file and answers its path,
 * together with the script to compare with. AgainstPython times those calls, then runs the script
 * on the last file, which is thus both our output and Python's input. The results are medians
 * given as counters, and a failed script marks the benchmark as failed.
 */
#include "print/devices/printer/AllPrinters.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/bench/BenchTableColumns.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

// A table of 50,000 rows and 12 columns (an ordinal number, six texts with Polish letters, separators, quotes
// and line breaks, three amounts, two dates) written as the table export's CSV and XML files and, cell by cell,
// as the line-report printer's sheet file; beside each, python3 writing the same rows with its csv module or
// with xml.etree.ElementTree. Python reads the rows back from our file before its clock starts. "ratio" is our
// median time over python's (the goal is at most 1), "same_bytes" whether python's CSV is byte for byte ours.

namespace {

constexpr int Rows = 50000;

std::unique_ptr<TPrintTable> BuildTable()
{
    auto table = BenchTableColumns();
    for (int r = 0; r < Rows; ++r) {
        table->NewRow();
        table->AddText(QStringLiteral("Kontrahent Łódź-Żółć %1").arg(r));
        table->AddText(QStringLiteral("ul. Świętokrzyska %1, lok. %2").arg(r % 300).arg(r % 7));
        // Every tenth row, 5000 in all, holds quotes and a semicolon, so a CSV writer has to
        // enclose the text in quotes and double the inner ones.
        table->AddText(r % 10 == 0 ? QStringLiteral("opis \"w cudzysłowie\"; %1").arg(r)
                                   : QStringLiteral("opis %1").arg(r));
        table->AddText(QStringLiteral("Pozycja %1 kolumny 4 z opisem").arg(r));
        // One row in fifty carries a lone carriage return, which needs quoting in CSV, and
        // characters that XML writers escape.
        table->AddText(r % 50 == 0 ? QStringLiteral("dwie\rlinie <&>") : QStringLiteral("x"));
        table->AddText(QString());
        for (int c = 1; c <= 3; ++c)
            table->AddCurr(Currency::FromRaw(int64_t(r) * 12345 + c));
        for (int c = 1; c <= 2; ++c)
            table->AddDate(TDateTime::EncodeDate(2024, 1 + r % 12, 1 + r % 28));
    }
    return table;
}

TPrintTable& Table()
{
    // Built on the first call and kept until the program ends; that call comes before the timed
    // loop, so building 50,000 rows is left out of the results.
    static const std::unique_ptr<TPrintTable> table = BuildTable();
    return *table;
}

// Arguments are our file, the output path and the repeat count. Opening with newline='' keeps line
// breaks inside cells as they are, which the byte comparison needs. The printed line is the wall
// median, the CPU median and 1 or 0 for equal bytes.
const char* const PythonCsv = R"(import csv, statistics, sys, time
src, out, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(src, encoding='cp1250', newline='') as f:
    rows = list(csv.reader(f, delimiter=';'))
wall, cpu = [], []
for _ in range(repeat):
    w, c = time.perf_counter(), time.process_time()
    with open(out, 'w', encoding='cp1250', newline='') as f:
        csv.writer(f, delimiter=';').writerows(rows)
    wall.append(time.perf_counter() - w)
    cpu.append(time.process_time() - c)
with open(src, 'rb') as a, open(out, 'rb') as b:
    same = a.read() == b.read()
print(statistics.median(wall), statistics.median(cpu), int(same))
)";

// Takes the same arguments and also prints three figures, but the last is a fixed -1, since no
// bytes are compared. An element without text reads as None and becomes an empty string.
const char* const PythonXml = R"(import statistics, sys, time
import xml.etree.ElementTree as ET
src, out, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3])
table = ET.parse(src).getroot()
columns = [(c.findtext('Name'), c.findtext('Title'), c.findtext('FullTitle')) for c in table.find('Header/Columns')]
rows = [[v.text or '' for v in r] for r in table.find('Data/Rows')]
wall, cpu = [], []
for _ in range(repeat):
    w, c = time.perf_counter(), time.process_time()
    root = ET.Element('Table')
    cols = ET.SubElement(ET.SubElement(root, 'Header'), 'Columns', Count=str(len(columns)))
    for i, (name, title, full) in enumerate(columns):
        col = ET.SubElement(cols, 'Column')
        ET.SubElement(col, 'Name').text = name
        ET.SubElement(col, 'Title').text = title
        ET.SubElement(col, 'FullTitle').text = full
        ET.SubElement(col, 'ColumnIndex').text = str(i)
    rows_el = ET.SubElement(ET.SubElement(root, 'Data'), 'Rows', Count=str(len(rows)))
    for r, row in enumerate(rows):
        row_el = ET.SubElement(rows_el, 'Row', RowIndex=str(r))
        for i, text in enumerate(row):
            ET.SubElement(row_el, 'Value', ColumnIndex=str(i)).text = text
    ET.ElementTree(root).write(out, encoding='UTF-8', xml_declaration=True)
    wall.append(time.perf_counter() - w)
    cpu.append(time.process_time() - c)
print(statistics.median(wall), statistics.median(cpu), -1)
)";

// The clock counts the CPU time of all threads of the process, so a difference can exceed the
// elapsed time when work runs in parallel.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Takes the values by copy because sorting reorders them, and needs at least one. 3, 1, 2 gives 2;
// 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times aWrite (one file per call, answering its path) and then python3's script on the last file.
void AgainstPython(benchmark::State& state, const std::function<QString()>& aWrite, const char* aScript,
                   const QString& aPythonOut)
{
    std::vector<double> wall, cpu;
    QString file;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = CpuSeconds();
        const QString written = aWrite();
        cpu.push_back(CpuSeconds() - startCpu);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(wall.back());
        // Only a file with another name is removed: a writer reusing its path has just replaced
        // the old file, and the new one must stay for Python.
        if (!file.isEmpty() && file != written)
            QFile::remove(file);
        file = written;
    }
    // The number of passes goes along, so Python's median is taken over as many runs as ours.
    const auto python = vhtest::RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(aScript),
                                                                     file, aPythonOut, QString::number(wall.size())});
    const QStringList figures = python.Out.split(u' ', Qt::SkipEmptyParts);
    if (python.ExitCode != 0 || figures.size() < 3) {
        state.SkipWithError(("python3 failed: " + python.Output).toStdString().c_str());
        return;
    }
    const double pythonWall = figures.at(0).toDouble();
    const double pythonCpu = figures.at(1).toDouble();
    state.counters["ours_ms"] = Median(wall) * 1000;
    state.counters["python_ms"] = pythonWall * 1000;
    state.counters["ratio"] = Median(wall) / pythonWall;
    state.counters["ours_cpu_ms"] = Median(cpu) * 1000;
    state.counters["python_cpu_ms"] = pythonCpu * 1000;
    state.counters["cpu_ratio"] = Median(cpu) / pythonCpu;
    if (figures.at(2).toInt() >= 0)
        state.counters["same_bytes"] = figures.at(2).toDouble();
}

void TableExport(benchmark::State& state, TPrintType aKind, const char* aScript)
{
    vhtest::TempDir dir;
    TGlobalParams global;
    TPrintParamList params(&global);
    params.SetDirectoryName(dir.Path());
    params.SetFileName(QStringLiteral("bench"));
    // Must match delimiter=';' in PythonCsv, or the script would split the rows into different
    // cells.
    params.SetCalcFileSeparator(cfsSemiColon);
    params.SetPrintType(aKind);
    Table().SetParams(&params);
    AgainstPython(
        state,
        [&params] {
            Table().WriteToTable(paPrintWrite);
            return params.GeneratedFile();
        },
        aScript, dir.File(QStringLiteral("python.out")));
}

void CsvAgainstPython(benchmark::State& state)
{
    TableExport(state, ptCalcFile, PythonCsv);
}

void XmlAgainstPython(benchmark::State& state)
{
    TableExport(state, ptXMLFile, PythonXml);
}

// The table's header and cell texts, written cell by cell to the multi-output printer's sheet file.
void SheetAgainstPython(benchmark::State& state)
{
    // The texts are gathered before the timing, so the clock covers the printer's work and not the
    // reading of the table.
    TPrintTable& table = Table();
    table.SetPrintedColumn(table.GetColumnOrder());
    const QList<TPrintColumn*>& columns = table.ListaKolumn()->PrintedList();
    QList<QStringList> lines;
    QStringList header;
    for (TPrintColumn* column : columns)
        header << column->GetText();
    lines << header;
    for (int32_t r = 0; r < table.RowCount(); ++r) {
        QStringList cells;
        for (TPrintColumn* column : columns) {
            // A cell that is not a text object leaves an empty string, which keeps the later cells
            // under their own columns.
            const auto* cell = dynamic_cast<TPrintTextObject*>(table.Row(r)->GetPrintObject(column));
            cells << (cell ? cell->GetText() : QString());
        }
        lines << cells;
    }
    // Declared before the printer, so the directory object is destroyed after it.
    vhtest::TempDir dir;
    TAllPrinter printer;
    printer.KatalogPlikow = dir.Path();
    printer.ZnakArkusza = QStringLiteral(";");
    printer.SetNiePokazujInfoPowstalePliki(true);
    printer.SetRodzajDrukowania(rdArkusz);
    // Each pass writes a whole document, from BeginDoc to EndDoc, and answers the last path in the
    // printer's list of files.
    AgainstPython(
        state,
        [&] {
            printer.BeginDoc();
            for (const QStringList& line : std::as_const(lines)) {
                for (const QString& cell : line)
                    printer.AddTekstBezTl(cell);
                printer.AddLinia(QString());
            }
            printer.EndDoc();
            return printer.PrintListFile().last();
        },
        PythonCsv, dir.File(QStringLiteral("python.out")));
}

} // namespace

// UseManualTime reports the times given to SetIterationTime. The iteration count is also Python's
// repeat count, here 5.
BENCHMARK(CsvAgainstPython)
    ->Name("TableFiles/CSV/50000x12")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(XmlAgainstPython)
    ->Name("TableFiles/XML/50000x12")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(SheetAgainstPython)
    ->Name("TableFiles/Sheet/50000x12")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
