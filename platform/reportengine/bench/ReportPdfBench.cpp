#include "platform/data/MemDataSet.h"
#include "platform/reportengine/RbPipeline.h"
#include "platform/reportengine/RbReport.h"
#include "testing/TempDir.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Rows = 10'000;
constexpr double RowHeight = 6;
constexpr double Top = 10, Left = 10, HeaderHeight = 8, FooterHeight = 8, PageHeight = 297, Bottom = 10;

const char* const Definition = R"(<report name="Bench">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <bands>
    <band kind="pageHeader" height="8"><label left="0" top="0" width="80" height="6" bold="true">Kontrahent</label></band>
    <band kind="detail" height="6">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <field left="20" top="0" width="80" height="6" field="NAME"/>
      <field left="120" top="0" width="40" height="6" field="AMOUNT" format="#,##0.00" align="right"/>
    </band>
    <band kind="pageFooter" height="8"><expression left="0" top="0" width="100" height="6">'Strona ' &amp; Page &amp; ' z ' &amp; PageCount</expression></band>
  </bands>
</report>)";

TMemDataSet& Data()
{
    static std::unique_ptr<TMemDataSet> table = [] {
        auto t = std::make_unique<TMemDataSet>();
        t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("NAME"), ftString, 60);
        t->FieldDefs().Add(QStringLiteral("AMOUNT"), ftFloat);
        t->CreateDataSet();
        for (int i = 0; i < Rows; ++i) {
            t->Append();
            t->FieldByName(QStringLiteral("ID"))->SetAsInteger(i + 1);
            t->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Kontrahent Łódź-Żółć %1").arg(i));
            t->FieldByName(QStringLiteral("AMOUNT"))->SetAsFloat(i * 1.25);
            t->Post();
        }
        return t;
    }();
    return *table;
}

void EnginePdf(benchmark::State& state)
{
    vhtest::TempDir dir;
    auto report = TvhIntf<iTvhReport>::Attach((new TRbReport(nullptr))->NewReference());
    report->LoadFromText(QString::fromUtf8(Definition));
    report->SetDataSetDane(&Data());
    report->SetDeviceType(QStringLiteral("PDF"));
    report->SetTextFileName(dir.File(QStringLiteral("bench.pdf")));
    int64_t pages = 0;
    for (auto _ : state) {
        report->Print();
        pages += report->PageCount();
    }
    state.counters["pages"] = double(report->PageCount());
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

// The same pages drawn straight onto QPdfWriter: header, rows and footer at the same places.
void DirectPdf(benchmark::State& state)
{
    vhtest::TempDir dir;
    TMemDataSet& data = Data();
    const int perPage = int((PageHeight - Bottom - FooterHeight - Top - HeaderHeight) / RowHeight);
    const int pageCount = (Rows + perPage - 1) / perPage;
    int64_t pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(dir.File(QStringLiteral("direct.pdf")));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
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
        data.First();
        for (int page = 1; page <= pageCount; ++page) {
            if (page > 1)
                writer.newPage();
            painter.setFont(bold);
            painter.drawText(rect(Left, Top, 80, 6), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Kontrahent"));
            painter.setFont(plain);
            double y = Top + HeaderHeight;
            for (int row = 0; row < perPage && !data.Eof(); ++row, data.Next(), y += RowHeight) {
                painter.drawText(rect(Left, y, 15, 6), Qt::AlignLeft | Qt::AlignTop, id->AsString());
                painter.drawText(rect(Left + 20, y, 80, 6), Qt::AlignLeft | Qt::AlignTop, name->AsString());
                painter.drawText(rect(Left + 120, y, 40, 6), Qt::AlignRight | Qt::AlignTop,
                                 QString::number(amount->AsFloat(), 'f', 2));
            }
            painter.drawText(rect(Left, PageHeight - Bottom - FooterHeight, 100, 6), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Strona %1 z %2").arg(page).arg(pageCount));
        }
        painter.end();
        pages += pageCount;
    }
    state.counters["pages"] = double(pageCount);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

BENCHMARK(EnginePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
