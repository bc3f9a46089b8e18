#include "controls/grids/vhCxGridMenus.h"
#include "controls/tests/vhCxGridTestSupport.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>

using namespace cxgridtest;

namespace {

// Runs a checking tool; its standard output, or a failure with what it said.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

const char* const XlsReader = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    print('|'.join(repr(c.value) if c.ctype == 2 else str(c.value) for c in sheet.row(r)))
)";

const char* const XlsxReader = R"(import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows(values_only=True):
    print('|'.join('' if v is None else repr(v) if isinstance(v, float) else str(v) for v in row))
)";

} // namespace

class CxGridExportFixture : public CxGridFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        OpenWith(QStringLiteral("REGION:0######KWOTA:1#KWOTA:1"), SalesColumns);
        FGrid->SetGroupFooters(2);
        FGrid->ChartTitle = QStringLiteral("Sprzedaż & zwroty");
        TvhCxGrid::AskFileName = [this](QWidget*, const QString& filter, int index) {
            FAskedFilter = filter;
            FAskedIndex = index;
            return FAnswer;
        };
    }
    void TearDown() override { TvhCxGrid::AskFileName = nullptr; }

    QString Path(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
    QString FAnswer;
    QString FAskedFilter;
    int FAskedIndex = 0;
};

TEST_F(CxGridExportFixture, EveryItemAsksWithItsFilterIndex)
{
    struct Case {
        QAction* TvhCxGridPopupMenus::*item;
        int index;
        QString file;
    };
    const Case cases[] = {{&TvhCxGridPopupMenus::ExportToFileHTML, 2, QStringLiteral("a.html")},
                          {&TvhCxGridPopupMenus::ExportToFileXML, 3, QStringLiteral("a.xml")},
                          {&TvhCxGridPopupMenus::ExportToFileTxt, 4, QStringLiteral("a.txt")},
                          {&TvhCxGridPopupMenus::ExportToFileExcelXP2003, 5, QStringLiteral("a.xls")},
                          {&TvhCxGridPopupMenus::ExportToFileExcel2007, 6, QStringLiteral("a.xlsx")}};
    for (const Case& c : cases) {
        FAnswer = Path(c.file);
        (FGrid->PopupMenuItems()->*c.item)->trigger();
        EXPECT_EQ(FAskedIndex, c.index);
        EXPECT_EQ(FAskedFilter,
                  QStringLiteral("Wszystkie typy|*.*|HTML|*.html|XML|*.XML|Tekstowe|*.txt|XLS|*.XLS|XLSX|*.xlsx"));
        EXPECT_TRUE(QFileInfo::exists(FAnswer)) << c.file.toStdString();
    }
    // A cancelled question writes nothing.
    FAnswer.clear();
    FGrid->PopupMenuItems()->ExportToFileTxt->trigger();
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(CxGridExportFixture, XmlAndHtmlAreWellFormedWithTheRows)
{
    FGrid->ExportTo(TcxExportKind::XML, Path(QStringLiteral("s.xml")));
    FGrid->ExportTo(TcxExportKind::HTML, Path(QStringLiteral("s.html")));
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path(QStringLiteral("s.xml"))});
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path(QStringLiteral("s.html"))});
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--html"), Path(QStringLiteral("s.html"))});
    const QString cells =
        RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(//group[1]/@caption)"),
                                            Path(QStringLiteral("s.xml"))});
    EXPECT_EQ(cells, QStringLiteral("REGION : Południe"));
    const QString customers = RunTool(
        QStringLiteral("xmllint"),
        {QStringLiteral("--xpath"), QStringLiteral("count(//row)"), Path(QStringLiteral("s.xml"))});
    EXPECT_EQ(customers, QStringLiteral("5"));
    // The grid's footer stands after the groups, not inside the last one.
    EXPECT_EQ(RunTool(QStringLiteral("xmllint"),
                      {QStringLiteral("--xpath"), QStringLiteral("count(/grid/footer)"), Path(QStringLiteral("s.xml"))}),
              QStringLiteral("1"));
    const auto footersOfGroup = [this](const QString& group) {
        return RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                   QStringLiteral("count(/grid/group[%1]/footer)").arg(group),
                                                   Path(QStringLiteral("s.xml"))});
    };
    EXPECT_EQ(footersOfGroup(QStringLiteral("last()")), footersOfGroup(QStringLiteral("1")));
    const QString ela = RunTool(QStringLiteral("xmllint"),
                                {QStringLiteral("--xpath"),
                                 QStringLiteral("string(//group[1]/row[2]/cell[@field='KLIENT'])"),
                                 Path(QStringLiteral("s.xml"))});
    EXPECT_EQ(ela, QStringLiteral("Ela"));
    QFile html(Path(QStringLiteral("s.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Sprzedaż &amp; zwroty</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Celina</td>")));
}

TEST_F(CxGridExportFixture, TextHoldsEveryRowAndTheGroupLines)
{
    FGrid->ExportTo(TcxExportKind::Text, Path(QStringLiteral("s.txt")));
    QFile text(Path(QStringLiteral("s.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("ID_SPRZEDAZ\tKLIENT\tKWOTA\tILOSC\tDATA"));
    EXPECT_EQ(lines[1], QStringLiteral("REGION : Południe"));
    EXPECT_EQ(lines[2], QStringLiteral("  2\tBolek\t2000\t5\t2026-02-10"));
}

TEST_F(CxGridExportFixture, WorkbooksHoldTypedValues)
{
    FGrid->ExportTo(TcxExportKind::XLS, Path(QStringLiteral("s.xls")));
    FGrid->ExportTo(TcxExportKind::XLSX, Path(QStringLiteral("s.xlsx")));
    const QStringList xls =
        RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(XlsReader), Path(QStringLiteral("s.xls"))})
            .split(u'\n');
    ASSERT_GE(xls.size(), 3);
    EXPECT_EQ(xls[0], QStringLiteral("ID_SPRZEDAZ|KLIENT|KWOTA|ILOSC|DATA"));
    EXPECT_TRUE(xls[1].startsWith(QStringLiteral("REGION : Południe")));
    EXPECT_EQ(xls[2], QStringLiteral("2.0|Bolek|2000.0|5.0|46063.0"));
    const QStringList xlsx =
        RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(XlsxReader), Path(QStringLiteral("s.xlsx"))})
            .split(u'\n');
    ASSERT_GE(xlsx.size(), 3);
    EXPECT_EQ(xlsx[0], QStringLiteral("ID_SPRZEDAZ|KLIENT|KWOTA|ILOSC|DATA"));
    EXPECT_EQ(xlsx[1], QStringLiteral("REGION : Południe||||"));
    EXPECT_TRUE(xlsx[2].startsWith(QStringLiteral("2|Bolek|2000|5|2026-02-10"))) << xlsx[2].toStdString();
    // The footer's sum of the amounts, as a number.
    EXPECT_TRUE(xlsx.constLast().contains(QStringLiteral("3260.75"))) << xlsx.constLast().toStdString();
}
