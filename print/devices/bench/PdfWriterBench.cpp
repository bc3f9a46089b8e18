/*
 * Compares two PDF writers on the same pages. Row supplies the text as ANSI bytes, which Ours
 * passes on directly and QtWriter first decodes to QString. Both draw at the same coordinates and
 * report pages per second and file size, so their figures can be set side by side.
 */
#include "platform/rtl/CodePage.h"
#include "print/devices/pdf/ExportToPdf.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

// 200 pages of an invoice-like printout: 40 lines of Polish text and a ruled table per page, written by
// the system's writer (fonts embedded or not) and, side by side, by Qt's QPdfWriter.

namespace {

constexpr int Pages = 200;
constexpr int Rows = 40;

const QByteArray& Row(int i)
{
    // Encoded at the first call and kept, so later calls cost only a lookup.
    static const QList<QByteArray> rows = [] {
        QList<QByteArray> list;
        for (int r = 0; r < Rows; ++r)
            list << CodePage::Encode(
                QStringLiteral("%1. Zażółć gęślą jaźń – pozycja faktury %2, 12,50 zł").arg(r + 1).arg(r * 7),
                CodePage::Ansi);
        return list;
    }();
    return rows[i];
}

void Ours(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.pdf"));
    for (auto _ : state) {
        TExportToPdf pdf(nullptr, path, 595, 842);
        // The benchmark's argument decides: 1 embeds the fonts, 0 does not.
        pdf.SetEmbedFonts(state.range(0) != 0);
        pdf.StartJob();
        for (int page = 0; page < Pages; ++page) {
            pdf.StartPage();
            for (int r = 0; r < Rows; ++r) {
                pdf.DrawText(Row(r), 40, 40 + r * 18, 400, 14);
                pdf.DrawLine(40, 56 + r * 18, 555, 56 + r * 18);
            }
            // Takes two corners, here (36, 36) and (559, 760). QRectF below takes a size instead:
            // 559 - 36 = 523 wide and 760 - 36 = 724 high.
            pdf.DrawRect(36, 36, 559, 40 + Rows * 18);
            pdf.EndPage();
        }
        pdf.EndJob();
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(Pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Each iteration writes the same path anew, so this is the size of one document.
    state.counters["bytes"] = double(QFile(path).size());
}

void QtWriter(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qt.pdf"));
    QList<QString> rows;
    for (int r = 0; r < Rows; ++r)
        rows << CodePage::Decode(Row(r), CodePage::Ansi);
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one unit is one point, which lets the coordinates match those in
        // Ours.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        for (int page = 0; page < Pages; ++page) {
            // The writer begins with a page of its own; a call for page 0 would leave a blank one.
            if (page > 0)
                writer.newPage();
            for (int r = 0; r < Rows; ++r) {
                painter.drawText(QRectF(40, 40 + r * 18, 400, 14), rows[r]);
                painter.drawLine(QLineF(40, 56 + r * 18, 555, 56 + r * 18));
            }
            painter.drawRect(QRectF(36, 36, 523, Rows * 18 + 4));
        }
        // Finishes the document inside the timed loop, as EndJob does in Ours.
        painter.end();
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(Pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(QFile(path).size());
}

} // namespace

BENCHMARK(Ours)->Name("TExportToPdf/embedded")->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Ours)->Name("TExportToPdf/not_embedded")->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QtWriter)->Name("QPdfWriter")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // Must precede QApplication, which reads the variable when constructed. A platform already set
    // is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
