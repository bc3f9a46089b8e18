/*
 * Exercises exporting a grid to HTML, XML, text, XLS and XLSX, both by direct calls to ExportTo
 * and by triggering the menu actions, with a canned answer in place of the file question. The
 * results are read back from disk by xmllint, by small Python scripts or as raw text, so the
 * checks rest on readers other than the exporter. Later tests turn to the file itself: full disk,
 * folder without write permission, kept owner and mode, umask and file size limit. Those that
 * change the user or the size limit do so in a child process, which hands its outcome back as a
 * string.
 */
#include "controls/grids/vhCxGridExport.h"
#include "controls/grids/vhCxGridMenus.h"
#include "controls/grids/vhCxGridModel.h"
#include "controls/tests/vhCxGridTestSupport.h"
#include "platform/data/MemDataSet.h"
#include "platform/xls/XlsWriter.h"
#include "testing/ChildProcess.h"
#include "testing/SmallDisk.h"
#include "testing/ToolRun.h"

#include <QAction>
#include <QTemporaryDir>

#include <functional>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cxgridtest;

namespace {

// Runs a checking tool; its standard output, or a failure with what it said.
// The tool's standard output, trimmed; the tool must succeed.
QString RunTool(const QString& program, const QStringList& arguments)
{
    // The exit code is checked with EXPECT because gtest's ASSERT macros need a function returning
    // void. The output is trimmed at both ends, which drops the tool's last line break but also a
    // leading blank, so callers must compare with trimmed text.
    const vhtest::TToolResult run = vhtest::RunTool(program, arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return run.Out.trimmed();
}

// Prints one line per row with cells joined by '|'. In xlrd ctype 2 is a number and every number
// is a float, so 2 prints as 2.0; a date has another ctype and prints as its day serial through
// str().
const char* const XlsReader = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    print('|'.join(repr(c.value) if c.ctype == 2 else str(c.value) for c in sheet.row(r)))
)";

// openpyxl gives whole numbers as int, dates as date objects and empty cells as None, so the same
// row prints differently here than through XlsReader: 2 rather than 2.0, and a readable date
// rather than a serial.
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
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
        // that was not made.
        ASSERT_TRUE(FDir.isValid());
        OpenWith(QStringLiteral("REGION:0######KWOTA:1#KWOTA:1"), SalesColumns);
        // Mode 2 puts a summary row after each group's rows; a test that needs the other mode sets
        // it again itself.
        FGrid->SetGroupFooters(2);
        // The ampersand is there on purpose: it has to come out escaped in HTML, and the Polish
        // letter shows whether the encoding holds.
        FGrid->ChartTitle = QStringLiteral("Sprzedaż & zwroty");
        // The handler is shared by the whole class, not held by one grid, and it captures this
        // fixture by pointer. It reads FAnswer at the moment of the call, so a test can change the
        // answer between two exports.
        TvhCxGrid::AskFileName = [this](QWidget*, const QString& filter, int index) {
            FAskedFilter = filter;
            FAskedIndex = index;
            return FAnswer;
        };
    }
    // gtest builds a new fixture object for every test, so the handler must go before this one is
    // destroyed, or it would keep a dangling pointer.
    void TearDown() override { TvhCxGrid::AskFileName = nullptr; }

    QString Path(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
    // Path the file question returns; empty stands for a cancelled question.
    QString FAnswer;
    // Filter and index of the latest question, overwritten by each one.
    QString FAskedFilter;
    int FAskedIndex = 0;
};

TEST_F(CxGridExportFixture, EveryItemAsksWithItsFilterIndex)
{
    struct Case {
        // Pointer to member, so one loop can pick a different action from the same menu object
        // with ->*.
        QAction* TvhCxGridPopupMenus::*item;
        int index;
        QString file;
    };
    // The index counts the name and pattern pairs of the filter from 1: "Wszystkie typy" is 1,
    // HTML 2, XML 3, Tekstowe 4, XLS 5 and XLSX 6. Adding or moving a pair in the filter shifts
    // these numbers.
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
    // The five files are those of the loop above, one for each extension; a sixth would mean that
    // the cancelled export wrote something.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(CxGridExportFixture, XmlAndHtmlAreWellFormedWithTheRows)
{
    FGrid->ExportTo(TcxExportKind::XML, Path(QStringLiteral("s.xml")));
    FGrid->ExportTo(TcxExportKind::HTML, Path(QStringLiteral("s.html")));
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path(QStringLiteral("s.xml"))});
    // The page is parsed twice: first by the strict XML parser, which demands closed tags and
    // escaped characters, then by the HTML parser. RunTool reports a non-zero exit code as a
    // failure, so the returned text can be ignored here.
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path(QStringLiteral("s.html"))});
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--html"), Path(QStringLiteral("s.html"))});
    const QString cells =
        RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(//group[1]/@caption)"),
                                            Path(QStringLiteral("s.xml"))});
    EXPECT_EQ(cells, QStringLiteral("REGION : Południe"));
    // Counts the data rows at any depth; group captions and footers are other elements and do not
    // add to the 5.
    const QString customers = RunTool(
        QStringLiteral("xmllint"),
        {QStringLiteral("--xpath"), QStringLiteral("count(//row)"), Path(QStringLiteral("s.xml"))});
    EXPECT_EQ(customers, QStringLiteral("5"));
    // The grid's footer stands after the groups, not inside the last one.
    EXPECT_EQ(RunTool(QStringLiteral("xmllint"),
                      {QStringLiteral("--xpath"), QStringLiteral("count(/grid/footer)"), Path(QStringLiteral("s.xml"))}),
              QStringLiteral("1"));
    // Number of footers directly inside one group, the group given as an XPath position such as 1
    // or last(). A grid footer wrongly nested in the last group would make that group's count one
    // higher than the first's.
    const auto footersOfGroup = [this](const QString& group) {
        return RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                   QStringLiteral("count(/grid/group[%1]/footer)").arg(group),
                                                   Path(QStringLiteral("s.xml"))});
    };
    EXPECT_EQ(footersOfGroup(QStringLiteral("last()")), footersOfGroup(QStringLiteral("1")));
    // The cell is found by its field attribute, not by its place, so the check does not depend on
    // the column order.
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
    // Lines must end in CR LF: with a bare LF the whole file would stay one element and the header
    // comparison would fail.
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("ID_SPRZEDAZ\tKLIENT\tKWOTA\tILOSC\tDATA"));
    EXPECT_EQ(lines[1], QStringLiteral("REGION : Południe"));
    // A data row under a group starts with two blanks before its first cell. The values are plain,
    // with the amount as 2000 and the date in ISO form, unlike the formatted sums in the group
    // footers.
    EXPECT_EQ(lines[2], QStringLiteral("  2\tBolek\t2000\t5\t2026-02-10"));
}

TEST_F(CxGridExportFixture, WorkbooksHoldTypedValues)
{
    FGrid->ExportTo(TcxExportKind::XLS, Path(QStringLiteral("s.xls")));
    FGrid->ExportTo(TcxExportKind::XLSX, Path(QStringLiteral("s.xlsx")));
    const QStringList xls =
        RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(XlsReader), Path(QStringLiteral("s.xls"))})
            .split(u'\n');
    // Guards the fixed indexes below: when the script fails, its output is empty and split gives a
    // single empty line.
    ASSERT_GE(xls.size(), 3);
    EXPECT_EQ(xls[0], QStringLiteral("ID_SPRZEDAZ|KLIENT|KWOTA|ILOSC|DATA"));
    EXPECT_TRUE(xls[1].startsWith(QStringLiteral("REGION : Południe")));
    // The date comes back as Excel's day number: 1 January 2026 is 46023, and 40 days later, 10
    // February, is 46063. A date stored as text would not give a number here.
    EXPECT_EQ(xls[2], QStringLiteral("2.0|Bolek|2000.0|5.0|46063.0"));
    const QStringList xlsx =
        RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(XlsxReader), Path(QStringLiteral("s.xlsx"))})
            .split(u'\n');
    ASSERT_GE(xlsx.size(), 3);
    EXPECT_EQ(xlsx[0], QStringLiteral("ID_SPRZEDAZ|KLIENT|KWOTA|ILOSC|DATA"));
    // Five columns make four separators, so a caption with four empty cells after it ends in
    // "||||".
    EXPECT_EQ(xlsx[1], QStringLiteral("REGION : Południe||||"));
    // Only the start is compared, since the date is a date object in Python and its text may go on
    // with a time of day.
    EXPECT_TRUE(xlsx[2].startsWith(QStringLiteral("2|Bolek|2000|5|2026-02-10"))) << xlsx[2].toStdString();
    // The footer's sum of the amounts, as a number.
    EXPECT_TRUE(xlsx.constLast().contains(QStringLiteral("3260.75"))) << xlsx.constLast().toStdString();
}

namespace {

// The first sheet's rows, a cell as "n:" and its number or "s:" and its text, read from the package's XML.
const char* const XlsxCells = R"(import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
book = zipfile.ZipFile(sys.argv[1])
shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
          for si in ET.fromstring(book.read('xl/sharedStrings.xml')).findall('m:si', ns)]
for row in ET.fromstring(book.read('xl/worksheets/sheet1.xml')).iter('{%s}row' % ns['m']):
    cells = []
    for c in row.findall('m:c', ns):
        v = c.find('m:v', ns)
        if v is None:
            continue
        cells.append('s:' + shared[int(v.text)] if c.get('t') == 's' else 'n:' + v.text)
    print('|'.join(cells))
)";

} // namespace

// Exports the same grid in both footer modes and expects identical results: a group's sums get a
// row of their own after its rows even in mode 1, where the grid shows them in the group's row.
// Text, XML and HTML carry the formatted sum, the workbooks the bare number.
TEST_F(CxGridExportFixture, EveryGroupsSumsAreExportedAsNumbersWhereverTheGridShowsThem)
{
    // The group footer's format puts a blank before a positive sum and a no-break space between thousands.
    const QString sumSouth = QStringLiteral(" 2") + QChar(0x00A0) + QStringLiteral("010,00");
    // The no-break space is spelled as a character code because in the source it would look like
    // an ordinary blank, and the comparison would fail with no visible difference.
    const QString sumNorth = QStringLiteral(" 1") + QChar(0x00A0) + QStringLiteral("300,75");
    const QString sumWest = QStringLiteral("-50,00");
    for (int column = 0; column < int(FGrid->Columns().size()); ++column)
        if (FGrid->Columns()[column].FieldName == QStringLiteral("KWOTA"))
            FGrid->SetColumnGroupFooterKind(column, skSum);
    // 1: the sums in the group's own row, 2: a summary row after the group's rows.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        FGrid->SetGroupFooters(mode);
        // Keeps the files of the two modes apart, as in g1.txt and g2.txt, so the second pass
        // cannot read a result of the first.
        const QString prefix = QStringLiteral("g%1.").arg(mode);
        const std::pair<TcxExportKind, const char*> kinds[] = {{TcxExportKind::Text, "txt"},
                                                               {TcxExportKind::XML, "xml"},
                                                               {TcxExportKind::HTML, "html"},
                                                               {TcxExportKind::XLS, "xls"},
                                                               {TcxExportKind::XLSX, "xlsx"}};
        for (const auto& [kind, extension] : kinds)
            FGrid->ExportTo(kind, Path(prefix + QString::fromLatin1(extension)));

        QFile text(Path(prefix + QStringLiteral("txt")));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 12);
        // With the header at 0, the first group takes caption 1, rows 2 and 3 and sums 4. The
        // second starts at 5 and has its sums at 8; the third has a single row, so caption 9, row
        // 10 and sums 11. The amount is the third of five columns, hence two tabs on either side.
        EXPECT_EQ(lines[4], QStringLiteral("  \t\t") + sumSouth + QStringLiteral("\t\t"));
        EXPECT_EQ(lines[5], QStringLiteral("REGION : Północ"));
        EXPECT_EQ(lines[8], QStringLiteral("  \t\t") + sumNorth + QStringLiteral("\t\t"));
        EXPECT_EQ(lines[11], QStringLiteral("  \t\t") + sumWest + QStringLiteral("\t\t"));

        const QString xml = Path(prefix + QStringLiteral("xml"));
        const auto xpath = [&xml](const QString& expression) {
            return RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, xml});
        };
        // One footer for each of the three groups; the path leaves out the grid's own footer,
        // which stands directly under the root.
        EXPECT_EQ(xpath(QStringLiteral("count(/grid/group/footer)")), QStringLiteral("3"));
        // RunTool has already cut the blank that the format puts before a positive sum, so the
        // expected text must lose it too. The no-break space inside the number stays.
        EXPECT_EQ(xpath(QStringLiteral("string(/grid/group[2]/footer/cell[@field='KWOTA'])")), sumNorth.trimmed());

        QFile html(Path(prefix + QStringLiteral("html")));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        for (const QString& sum : {sumSouth, sumNorth, sumWest})
            EXPECT_TRUE(page.contains(QStringLiteral("<th>") + sum + QStringLiteral("</th>"))) << sum.toStdString();

        // Runs one of the reader scripts on this mode's workbook and returns its lines, one for
        // each row printed.
        const auto read = [this, &prefix](const char* script, const QString& extension) {
            return RunTool(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), QString::fromUtf8(script), Path(prefix + extension)})
                .split(u'\n');
        };
        // contains() on a list compares whole lines, so each sum must stand alone in its row and
        // in the third column. The last one is the grid's total: 2010 + 1300.75 - 50 = 3260.75.
        const QStringList xls = read(XlsReader, QStringLiteral("xls"));
        for (const char* sums : {"||2010.0||", "||1300.75||", "||-50.0||", "||3260.75||"})
            EXPECT_TRUE(xls.contains(QString::fromLatin1(sums))) << sums << "\n" << xls.join(u'\n').toStdString();

        // This script skips cells without a value, so a summary row shrinks to its single number.
        // The "n:" prefix proves that the cell holds a number and not a shared string.
        const QStringList xlsx = read(XlsxCells, QStringLiteral("xlsx"));
        for (const char* sums : {"n:2010", "n:1300.75", "n:-50", "n:3260.75"})
            EXPECT_TRUE(xlsx.contains(QString::fromLatin1(sums))) << sums << "\n" << xlsx.join(u'\n').toStdString();
    }
}

// An Excel cell holds at most 32767 characters. A longer text must stop the export with an error,
// not be cut silently, and both workbook formats must say so in the same words.
TEST(CxGridExportLimits, ATextLongerThanACellHoldsFailsBothWorkbooksAndLeavesNoFile)
{
    // Declared before the model that reads it, so it is destroyed after the model.
    TMemDataSet rows;
    // The field is declared as wide as the value, so that the full 40000 characters can reach the
    // exporter.
    rows.FieldDefs().Add(QStringLiteral("OPIS"), ftString, 40000);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName(QStringLiteral("OPIS"))->SetAsString(QString(40000, u'x'));
    rows.Post();
    TvhCxGridModel model;
    TvhCxGridColumn column;
    column.FieldName = QStringLiteral("OPIS");
    column.Caption = QStringLiteral("Opis");
    model.Columns().push_back(column);
    model.SetDataSet(&rows);
    const TvhCxGridExporter exporter(model, {0}, false, QStringLiteral("Opisy"));
    QTemporaryDir dir;
    const std::pair<TcxExportKind, const char*> kinds[] = {{TcxExportKind::XLS, "a.xls"},
                                                           {TcxExportKind::XLSX, "a.xlsx"}};
    for (const auto& [kind, name] : kinds) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(QString::fromLatin1(name));
        try {
            exporter.Export(kind, file, true);
            // Reached only when Export returns normally; without it, a missing exception would let
            // the test pass.
            ADD_FAILURE() << "the export reported success";
        } catch (const EXlsError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("ma 40000 znaków; komórka mieści najwyżej 32767")))
                << e.Message().toStdString();
        }
        // The folder is listed after each kind, so a half-written workbook is caught in the pass
        // that left it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// An export the disk cannot hold says so naming the file, from whichever of the grid's menus it was chosen: the
// message is shown where the item's work ends, nothing is thrown out of the menu, and the user's earlier file stays
// byte for byte.
TEST_F(CxGridExportFixture, AnExportOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    // In UTF-8 the line takes 23 bytes, so each earlier file has 4600 bytes. That is enough to
    // notice a file cut short or partly overwritten.
    const QByteArray earlier = QByteArray("wcześniejszy eksport\r\n").repeated(200);
    // Every kind says it in the same words.
    const std::pair<QAction* TvhCxGridPopupMenus::*, const char*> items[] = {
        {&TvhCxGridPopupMenus::ExportToFileTxt, "g.txt"},
        {&TvhCxGridPopupMenus::ExportToFileHTML, "g.html"},
        {&TvhCxGridPopupMenus::ExportToFileXML, "g.xml"},
        {&TvhCxGridPopupMenus::ExportToFileExcelXP2003, "g.xls"},
        {&TvhCxGridPopupMenus::ExportToFileExcel2007, "g.xlsx"}};
    // The earlier files have to be on the disk before it is filled; afterwards there would be no
    // room for them.
    for (const auto& [item, name] : items)
        disk.Write(QString::fromLatin1(name), earlier);
    disk.Fill();
    for (TvhCxGridPopupMenus* menus : {FGrid->PopupMenuItems(), FGrid->MainMenuItems(), FGrid->ButtonMenuItems()})
        for (const auto& [item, name] : items) {
            SCOPED_TRACE(name);
            FAnswer = disk.File(QString::fromLatin1(name));
            // A new catcher for each export, so Texts holds just the messages of this one.
            TMessageCatcher messages;
            try {
                (menus->*item)->trigger();
            } catch (const std::exception& e) {
                // Caught here so that one escaping exception is reported under its file name and
                // the remaining menus and kinds still run.
                ADD_FAILURE() << "thrown out of the menu: " << e.what();
            }
            const QString message = QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(FAnswer);
            // Compares the whole list, so a second message for the same failure is an error as
            // well.
            EXPECT_EQ(messages.Texts, QStringList{message});
            QFile file(FAnswer);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier);
        }
    // Nothing but the five earlier files may remain, so a temporary file left by a failed export
    // would show up here.
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral("g.html"), QStringLiteral("g.txt"), QStringLiteral("g.xls"),
                                           QStringLiteral("g.xlsx"), QStringLiteral("g.xml")}));
}

namespace {

// Runs `work` in a child process as the ordinary user 65534; what it said, or "" when it succeeded.
std::string AsOtherUser(const std::function<void()>& work)
{
    // An exception cannot cross from the child to the parent process, so it is turned into its
    // text there and returned as the result. The empty string is kept for success.
    return vhtest::AsOtherUser([&work] {
               try {
                   work();
                   return QString();
               } catch (const std::exception& e) {
                   return ExceptionMessage(e);
               }
           })
        .toStdString();
}

} // namespace

// The user's own file in a folder he may not write is exported over in place, whatever its kind and whichever
// of the grid's menus it was chosen from, with no message, and nothing is made beside it.
TEST_F(CxGridExportFixture, EveryKindIsWrittenOverTheUsersFileInAFolderHeMayNotWrite)
{
    // Giving files away with chown and becoming another user both need root, so under an ordinary
    // account the test is skipped, not failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the other user is taken by root only";
    const QByteArray folder = QFile::encodeName(FDir.path());
    // QTemporaryDir makes its folder for the owner alone. Mode 0755 lets the other user enter and
    // list it but not create anything in it, which is the situation under test.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    const std::pair<QAction* TvhCxGridPopupMenus::*, const char*> items[] = {
        {&TvhCxGridPopupMenus::ExportToFileHTML, "w.html"},
        {&TvhCxGridPopupMenus::ExportToFileXML, "w.xml"},
        {&TvhCxGridPopupMenus::ExportToFileTxt, "w.txt"},
        {&TvhCxGridPopupMenus::ExportToFileExcel2007, "w.xlsx"},
        {&TvhCxGridPopupMenus::ExportToFileExcelXP2003, "w.xls"}};
    QStringList names;
    for (const auto& [item, name] : items)
        names << QString::fromLatin1(name);
    for (TvhCxGridPopupMenus* menus : {FGrid->PopupMenuItems(), FGrid->MainMenuItems(), FGrid->ButtonMenuItems()})
        for (const auto& [item, name] : items) {
            SCOPED_TRACE(name);
            const QString file = Path(QString::fromLatin1(name));
            QFile earlier(file);
            // Written anew for each menu, so every pass starts from the short text and not from
            // the previous export.
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate) && earlier.write("wcześniejszy") > 0);
            earlier.close();
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
            FAnswer = file;
            // The structured binding item is captured through an initializer, because C++17 does
            // not let a lambda capture a binding directly.
            EXPECT_EQ(AsOtherUser([menus = menus, item = item] {
                          // The catcher must live in the child, where the message is shown; the
                          // parent would never see it. Any message is rethrown as an exception,
                          // which makes it the string compared with "" in the parent.
                          TMessageCatcher messages;
                          (menus->*item)->trigger();
                          if (!messages.Texts.isEmpty())
                              throw Exception(messages.Texts.join(u'\n'));
                      }),
                      "");
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, 65534u);
            // The earlier text is only 13 bytes, so a size above 100 shows that the export really
            // replaced the content.
            EXPECT_GT(st.st_size, 100);
        }
    FAnswer.clear();
    names.sort();
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    // Both lists are sorted the same way before they are compared.
    QStringList entries = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    EXPECT_EQ(entries, names);
}

// A file the user exports over keeps its mode, owner and group, whatever its kind, and nothing is left beside it.
TEST_F(CxGridExportFixture, AnExportOverAnEarlierFileKeepsItsModeAndOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another owner is given by root only";
    const std::pair<TcxExportKind, const char*> kinds[] = {{TcxExportKind::HTML, "m.html"},
                                                           {TcxExportKind::XML, "m.xml"},
                                                           {TcxExportKind::Text, "m.txt"},
                                                           {TcxExportKind::XLSX, "m.xlsx"},
                                                           {TcxExportKind::XLS, "m.xls"}};
    for (const auto& [kind, name] : kinds) {
        SCOPED_TRACE(name);
        // A folder for each kind, so the listing at the end must hold exactly one name.
        QTemporaryDir dir;
        const QString file = dir.filePath(QString::fromLatin1(name));
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("wcześniejszy") > 0);
        earlier.close();
        const QByteArray path = QFile::encodeName(file);
        // Owner and group differ from those of the root process running the test, so a file simply
        // made anew in place of the old one would be noticed.
        ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.constData(), 0664), 0);
        FGrid->ExportTo(kind, file);
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        // The mask drops the file type bits of st_mode and leaves the permissions, including
        // setuid, setgid and sticky.
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_GT(st.st_size, 100);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)});
    }
}

// A new export is made as any file the user makes: 0666 less the umask, whatever its kind.
TEST_F(CxGridExportFixture, ANewExportIsMadeWithTheUsualMode)
{
    const std::pair<TcxExportKind, const char*> kinds[] = {{TcxExportKind::HTML, "n.html"},
                                                           {TcxExportKind::XML, "n.xml"},
                                                           {TcxExportKind::Text, "n.txt"},
                                                           {TcxExportKind::XLSX, "n.xlsx"},
                                                           {TcxExportKind::XLS, "n.xls"}};
    // With umask 002 the expected mode is 0666 less 002, which is 0664. The umask belongs to the
    // whole process, so the old value is kept and put back after the loop; the variable hides the
    // function's name, hence the :: there.
    const mode_t umask = ::umask(002);
    for (const auto& [kind, name] : kinds) {
        SCOPED_TRACE(name);
        const QString file = Path(QString::fromLatin1(name));
        FGrid->ExportTo(kind, file);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
    }
    ::umask(umask);
}

// An export beyond the size of file the process may write says so in Polish for every kind, as any file does: the
// Excel 2007 workbook without its library's English.
TEST_F(CxGridExportFixture, AnExportBeyondTheAllowedFileSizeSaysSoInPolish)
{
    const std::pair<QAction* TvhCxGridPopupMenus::*, const char*> items[] = {
        {&TvhCxGridPopupMenus::ExportToFileHTML, "r.html"},
        {&TvhCxGridPopupMenus::ExportToFileXML, "r.xml"},
        {&TvhCxGridPopupMenus::ExportToFileTxt, "r.txt"},
        {&TvhCxGridPopupMenus::ExportToFileExcel2007, "r.xlsx"},
        {&TvhCxGridPopupMenus::ExportToFileExcelXP2003, "r.xls"}};
    for (const auto& [item, name] : items) {
        SCOPED_TRACE(name);
        FAnswer = Path(QString::fromLatin1(name));
        // The whole export first, to set the limit below its size.
        (FGrid->PopupMenuItems()->*item)->trigger();
        const qint64 size = QFileInfo(FAnswer).size();
        ASSERT_GT(size, 100);
        // Removed so that the limited export starts without a file; the check after it can then
        // tell whether a partial one was left.
        ASSERT_TRUE(QFile::remove(FAnswer));
        // A lowered limit and an ignored signal would affect all later tests, so both are set in a
        // child and end with it.
        const QString told = vhtest::InChild([&, item = item] {
            // By default SIGXFSZ kills a process that writes past its limit. When it is ignored,
            // the write fails with EFBIG instead, and the export gets the chance to report it.
            std::signal(SIGXFSZ, SIG_IGN);
            // Half of the size just measured, so the limit is hit partway through for every kind:
            // a file of 6000 bytes would have to stop at 3000.
            const struct rlimit limit {rlim_t(size / 2), rlim_t(size / 2)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return QStringLiteral("<no limit>");
            TMessageCatcher messages;
            (FGrid->PopupMenuItems()->*item)->trigger();
            return messages.Texts.join(u'\n');
        });
        // If the limit could not be set, the child returns "<no limit>", which fails this
        // comparison, so the test cannot pass without having tested anything.
        EXPECT_EQ(told.toStdString(),
                  QStringLiteral("Nie można zapisać pliku \"%1\": plik przekroczył dopuszczalny rozmiar.").arg(FAnswer).toStdString());
        EXPECT_FALSE(QFileInfo::exists(FAnswer));
    }
    FAnswer.clear();
    // Each kind removed its full export and may leave no partial one, so the folder must be empty,
    // hidden files included.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
