/*
 * Builds reports in memory through the Add calls of TfShowRaportRtf and compares what comes out:
 * the HTML text, the plain lines of poz() and the saved files. The ShowRaportRtfHtml tests work on
 * strings alone and pin the page line by line. The ShowRaportRtf tests go through ShowRaport,
 * where the outcome depends on state: a message redirect, a server helper or an empty report keeps
 * the window hidden, and otherwise a modal window opens that the test itself has to close. Saving
 * follows the NoHTML setting, which decides between the page and the plain lines.
 */
#include "windows/dialogs/fShowRaportRtf.h"

#include "foundation/tests/TestServerHelper.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives one entry per table row, in page order, with "-" for a row without a class. A plain row is
// written as "<tr >", so the space is required and the class after it is optional: a shaded row
// followed by a plain one gives {"line", "-"}.
QStringList RowClasses(const QString& html)
{
    QStringList classes;
    static const QRegularExpression row(QStringLiteral("<tr (?:class=\"(\\w+)\")?>"));
    for (const QRegularExpressionMatch& match : row.globalMatch(html))
        classes << (match.captured(1).isEmpty() ? QStringLiteral("-") : match.captured(1));
    return classes;
}

// xmllint's HTML parser; its only complaint may be the bare "&nbsp" the page uses for empty cells.
void ExpectXmllintAccepts(const QString& fileName)
{
    // The exit code alone would not show which complaints were made, so each line of the error
    // output holding the word "error" is checked too; the other lines, such as quoted source, are
    // passed over.
    const auto xmllint =
        vhtest::RunTool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), fileName});
    EXPECT_EQ(xmllint.ExitCode, 0);
    for (const QString& line : xmllint.Err.split(u'\n')) {
        if (line.contains(QStringLiteral("error"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("htmlParseEntityRef: expecting ';'"))) << line.toStdString();
        }
    }
}

} // namespace

// Shading alternates over the text rows only. The first line is shaded, the second is plain, the
// separator and the title have classes of their own and do not count, so the third line is shaded
// again.
TEST(ShowRaportRtfHtml, PageHasTheSectionsRowsAndSeparatorsInOrder)
{
    TfShowRaportRtf report;
    report.AddLine(QStringLiteral("a <b> & c\r\nd"), QStringLiteral("01-02-2026 10:00:00"));
    report.AddLine(QString(), QString());
    report.AddSeparatorLine();
    report.NextSection(QStringLiteral("Druga"), QString());
    report.AddLine(TfShowRaportRtf::ShortSepLine, QString());
    report.AddSimplePoz(QStringLiteral("<b>x</b>"));

    // The handlers carry the id of the table they fold. Tables are numbered from t0, so the second
    // section answers to t1.
    const QString title =
        QStringLiteral("<th width=604 onclick=rozwin(\"t1\") onmouseover=podswietl(\"t1\") onmouseout=odswietl(\"t1\") "
                       "onmousedown=klick(this) onmouseup=unklick(this) colspan=2>");
    // A row with a time has two cells, and one without has a single cell over both columns. Text
    // is escaped and its CRLF becomes one <br>, so "a <b> & c\r\nd" turns into "a &lt;b&gt; &amp;
    // c<br>d". An empty text is filled with "&nbsp", while a separator leaves its cell empty,
    // which is the empty string in this list.
    const QStringList body{
        QStringLiteral("<table id=\"t0\" cellspacing=\"0\">"), QStringLiteral("<caption class=\"caption\">Raport</caption>"),
        QStringLiteral("<tr class=\"line\">"), QStringLiteral("<td width=\"125px\">"), QStringLiteral("01-02-2026 10:00:00"),
        QStringLiteral("</td>"), QStringLiteral("<td>"), QStringLiteral("a &lt;b&gt; &amp; c<br>d"), QStringLiteral("</td>"),
        QStringLiteral("</tr>"), QStringLiteral("<tr >"), QStringLiteral("<td colspan=2>"), QStringLiteral("&nbsp"),
        QStringLiteral("</td>"), QStringLiteral("</tr>"), QStringLiteral("<tr class=\"emptyrow\">"),
        QStringLiteral("<td colspan=2>"), QString(), QStringLiteral("</td>"), QStringLiteral("</tr>"),
        QStringLiteral("</table>"), QStringLiteral("<table id=\"t1\" cellspacing=\"0\">"),
        QStringLiteral("<tr class=\"title\">"), title};
    const QString html = report.GetAsHtml(true);
    // The page starts with seven fixed lines (doctype, html, head, style, script, end of head,
    // body), so the first table begins at index 7.
    const QStringList lines = html.split(u'\n');
    ASSERT_GE(lines.size(), 7 + body.size());
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html>"),
                                           QStringLiteral("<head>")}));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("<style>body{margin:2px;background:white}")));
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral(".err{border-bottom: 2px solid #FF0000}</style>")));
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("<script>function rozwin(c)")));
    EXPECT_TRUE(lines.at(4).endsWith(QStringLiteral("</script>")));
    EXPECT_EQ(lines.mid(5, 2), (QStringList{QStringLiteral("</head>"), QStringLiteral("<body>")}));
    EXPECT_EQ(lines.mid(7, body.size()), body);
    // The title line embeds its icon as image data, so only its two ends are compared.
    EXPECT_TRUE(lines.at(7 + body.size()).startsWith(QStringLiteral("&nbsp<img name=\"open\" src=\"data:image/png;base64,")));
    EXPECT_TRUE(lines.at(7 + body.size()).endsWith(QStringLiteral(">&nbspDruga")));
    // The short separator line gives an ordinary shaded row with an empty cell. AddSimplePoz puts
    // its text in unescaped and without a row around it. The last empty string comes from the line
    // break that ends the page.
    EXPECT_EQ(lines.mid(8 + body.size()),
              (QStringList{QStringLiteral("</th>"), QStringLiteral("</tr>"), QStringLiteral("<tr class=\"line\">"),
                           QStringLiteral("<td colspan=2>"), QString(), QStringLiteral("</td>"), QStringLiteral("</tr>"),
                           QStringLiteral("<b>x</b>"), QStringLiteral("</table>"), QStringLiteral("</body>"),
                           QStringLiteral("</html>"), QString()}));
    // The plain list keeps the texts as they were given, unescaped and with their CRLF. It holds
    // neither the times nor the title passed to NextSection.
    EXPECT_EQ(report.poz(), (QStringList{QStringLiteral("a <b> & c\r\nd"), QString(), TfShowRaportRtf::SepLine53,
                                         TfShowRaportRtf::ShortSepLine, QStringLiteral("<b>x</b>")}));

    vhtest::TempDir dir;
    const QString file = dir.File(QStringLiteral("raport.html"));
    EXPECT_EQ(report.GetAsHtml(true, file), html);
    ExpectXmllintAccepts(file);
}

// Two errors give three rows, because the first error also brings the warning row, and the second
// adds no other. The error rows alternate between error1 and error2, and the warning does not
// shift them: "a" still gets error1.
TEST(ShowRaportRtfHtml, FirstErrorPutsTheWarningOnTopOfItsSection)
{
    TfShowRaportRtf report;
    report.AddPoz(QStringLiteral("a"), false, true);
    report.AddPoz(QStringLiteral("b"), false, true);
    const QString html = report.GetAsHtml(false);
    EXPECT_EQ(RowClasses(html), (QStringList{QStringLiteral("error1"), QStringLiteral("error1"), QStringLiteral("error2")}));
    const qsizetype warning = html.indexOf(TfShowRaportRtf::ProblemyText);
    EXPECT_GE(warning, 0);
    // The search includes the cell's tags, since a bare "a" would be found much earlier in the
    // page. A missing cell gives -1 and fails the comparison as well.
    EXPECT_LT(warning, html.indexOf(QStringLiteral("<td>\na\n</td>")));
    EXPECT_EQ(report.ErrorCount(), 2);
    EXPECT_EQ(report.poz().first(), TfShowRaportRtf::ProblemyText);
    EXPECT_EQ(report.poz().last(), QStringLiteral("b"));
}

// A section without a title adds no title row, so only the three text rows are listed. The shading
// goes on from row to row: 1 shaded, 2 plain, 3 shaded. ClearRaport drops the rows but not this
// state, so 4 comes out plain.
TEST(ShowRaportRtfHtml, ShadingRunsOnAcrossSectionsAndClearing)
{
    TfShowRaportRtf report;
    report.AddLine(QStringLiteral("1"), QString());
    report.NextSection(QString(), QStringLiteral("Dalej"));
    report.AddLine(QStringLiteral("2"), QString());
    report.AddLine(QStringLiteral("3"), QString());
    EXPECT_EQ(RowClasses(report.GetAsHtml(false)),
              (QStringList{QStringLiteral("line"), QStringLiteral("-"), QStringLiteral("line")}));
    report.ClearRaport();
    report.AddLine(QStringLiteral("4"), QString());
    EXPECT_EQ(RowClasses(report.GetAsHtml(false)), QStringList{QStringLiteral("-")});
}

// The subgroup title and its list wait in buffers until the next AddPoz. That call closes the
// current table, opens the next one with the title, writes the waiting lines, then its own text,
// and leaves both buffers empty.
TEST(ShowRaportRtfHtml, PendingSubgroupTitleOpensANewTitledSection)
{
    TfShowRaportRtf report;
    report.AddPoz(QStringLiteral("przed"));
    report.SetOpisPodgrupyBuf(QStringLiteral("Grupa"));
    report.SetOpisPodgrupyBufList({QStringLiteral("opis")});
    report.AddPoz(QStringLiteral("po"));
    const QString html = report.GetAsHtml(false);
    const qsizetype close = html.indexOf(QStringLiteral("</table>\n<table id=\"t1\""));
    ASSERT_GE(close, 0);
    EXPECT_LT(html.indexOf(QStringLiteral("przed")), close);
    EXPECT_LT(close, html.indexOf(QStringLiteral("&nbspGrupa")));
    EXPECT_LT(html.indexOf(QStringLiteral("&nbspGrupa")), html.indexOf(QStringLiteral("\nopis\n")));
    EXPECT_LT(html.indexOf(QStringLiteral("\nopis\n")), html.indexOf(QStringLiteral("\npo\n")));
    EXPECT_TRUE(report.OpisPodgrupyBuf().isEmpty());
    EXPECT_TRUE(report.OpisPodgrupyBufList().isEmpty());
    // The search ignores case: the title was given as "Grupa".
    EXPECT_TRUE(report.ContainsPoz(QStringLiteral("GRUPA")));
}

TEST(ShowRaportRtf, RedirectTakesTheTitleAndLinesInsteadOfTheWindow)
{
    wintest::TMessages messages;
    TfShowRaportRtf report;
    report.SetRichEditLines({QStringLiteral("one"), QStringLiteral("two")});
    report.ShowRaport(QStringLiteral("Błędy"));
    // The title is followed by the lines joined with ", ". The list starts with an empty entry,
    // hence the comma straight after "Błędy: ".
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Błędy: , one, two")});
    EXPECT_FALSE(report.isVisible());
    EXPECT_EQ(RowClasses(report.GetAsHtml(false)),
              (QStringList{QStringLiteral("title"), QStringLiteral("line"), QStringLiteral("-")}))
        << "the straight lines become rows under the title";
}

TEST(ShowRaportRtf, EmptyReportAndServerModeShowNothing)
{
    TfShowRaportRtf empty;
    empty.ShowRaport(QStringLiteral("Nic"));
    EXPECT_FALSE(empty.isVisible());
    // The browser does not exist until a report is really shown.
    EXPECT_EQ(empty.WB_Raport, nullptr);

    TTestServerHelper host(true);
    // The global points at a local object, so it has to be cleared before the test ends, or later
    // tests would use a dead helper.
    ServerHelper = &host;
    const auto report = TfShowRaportRtf::CreateRaport(nullptr, QStringLiteral("Tytuł"));
    EXPECT_TRUE(report->NoHTML());
    EXPECT_NE(report->windowTitle(), QStringLiteral("Tytuł"));
    report->AddPoz(QStringLiteral("linia"));
    report->ShowRaport(QStringLiteral("Tytuł"));
    EXPECT_FALSE(report->isVisible());
    ServerHelper = nullptr;
    report->SetIgnoreShow(false);
}

TEST(ShowRaportRtf, ShownPageIsSavedAndBrowserLoadsNothingFromOutside)
{
    vhtest::TempDir dir;
    TfShowRaportRtf report;
    report.AddPoz(QStringLiteral("pozycja"));
    EXPECT_THROW(report.ZapiszDoPliku(dir.File(QStringLiteral("a.HTML"))), Exception) << "no page loaded yet";
    // This has to be set up before ShowRaport, which returns only when the window is closed; the
    // Escape at the end lets the test go on.
    wintest::WhenModal([](QWidget* modal) {
        modal->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/raport-viewer.png"));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    report.ShowRaport(QStringLiteral("Raport przetwarzania"));
    ASSERT_NE(report.WB_Raport, nullptr);
    EXPECT_TRUE(report.WB_Raport->toPlainText().contains(QStringLiteral("pozycja")));
    const QString file = dir.File(QStringLiteral("a.HTML"));
    report.ZapiszDoPliku(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report.GetAsHtml(true));
    // A QFile that is still open cannot be opened again, and it is reused below.
    saved.close();
    ExpectXmllintAccepts(file);
    EXPECT_EQ(report.TrescMaila(), report.GetAsHtml(true)) << "HTML mail without a configuration";

    // Both requests get an invalid answer. The local file was written just above, so its refusal
    // does not come from a missing file.
    EXPECT_FALSE(report.WB_Raport->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://x/a.png"))).isValid());
    EXPECT_FALSE(report.WB_Raport->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(file)).isValid());

    // Switching to plain text removes the browser, and the same save call now writes the plain
    // lines over the page.
    report.SetNoHTML(true);
    EXPECT_EQ(report.WB_Raport, nullptr);
    report.ZapiszDoPliku(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report.GetAllLinesAsString());
}

// A report the user saves over his file on a full disk says why in Polish, and his earlier file stays byte for byte.
TEST(ShowRaportRtf, ASaveOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    TfShowRaportRtf report;
    report.SetNoHTML(true);
    // The text is repeated after its number is put in, which gives 240 to 260 characters an entry
    // and 102,900 in all, without line breaks.
    for (int i = 0; i < 400; ++i)
        report.AddPoz(QStringLiteral("pozycja raportu numer %1 ").arg(i).repeated(10));
    // Each writer saves the report to the file and gives back what it raised.
    const std::pair<const char*, std::function<void(const QString&)>> writers[] = {
        {"tekst.HTML", [&report](const QString& path) { report.ZapiszDoPliku(path); }},
        {"strona.HTML", [&report](const QString& path) { report.GetAsHtml(true, path); }},
    };
    // One line takes 22 bytes in UTF-8, as "ś" needs two, so the file has 4400 bytes.
    const QByteArray earlier = QByteArray("wcześniejszy raport\r\n").repeated(200);
    // The files have to be there before the disk is filled, since no room is left for them
    // afterwards.
    for (const auto& [name, write] : writers)
        disk.Write(QString::fromLatin1(name), earlier);
    disk.Fill();
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const QString path = disk.File(QString::fromLatin1(name));
        // It stays empty if the writer raises nothing, and the check of its ending then fails.
        QString message;
        try {
            write(path);
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.endsWith(QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path)))
            << message.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
    }
    // Only the two files may remain, so a failed save leaves no temporary file behind.
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral("strona.HTML"), QStringLiteral("tekst.HTML")}));
}

// A report saved over a file keeps the file's mode, owner and group.
TEST(ShowRaportRtf, ASaveOverAnEarlierFileKeepsItsModeAndOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another owner is given by root only";
    vhtest::TempDir dir;
    TfShowRaportRtf report;
    report.SetNoHTML(true);
    report.AddPoz(QStringLiteral("pozycja"));
    const QString file = dir.Write(QStringLiteral("raport.HTML"), "wcześniejszy");
    const QByteArray path = QFile::encodeName(file);
    // Both values differ from what a newly created file would get: root would own it, and a usual
    // umask of 022 would give 0644. A save that loses the old attributes therefore shows.
    ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.constData(), 0664), 0);
    report.ZapiszDoPliku(file);
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // The mask drops the file type bits: a regular file's 0100664 becomes 0664.
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report.GetAllLinesAsString());
}

TEST(ShowRaportRtf, SavingAnEmptyDocumentSaysSo)
{
    wintest::TMessages messages;
    TfShowRaportRtf report;
    report.AP_ZapiszJako->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Pusty dokument!")});
}

TEST(ShowRaportRtf, AClickOnASectionTitleFoldsAndUnfoldsItsRows)
{
    TfShowRaportRtf report;
    report.AddLine(QStringLiteral("pierwsza sekcja"), QString());
    report.NextSection(QStringLiteral("Druga"), QString());
    report.AddLine(QStringLiteral("wiersz drugiej"), QString());
    QStringList widoczne;
    // The clicks run while ShowRaport is waiting on its modal window, so the texts are collected
    // here and checked after it returns.
    wintest::WhenModal([&widoczne](QWidget* modal) {
        auto* okno = static_cast<TfShowRaportRtf*>(modal);
        QTextBrowser* browser = okno->WB_Raport;
        const auto kliknijTytul = [browser](const QString& tytul) {
            // The document is searched anew for each click, so no position from before a fold is
            // reused. The title is not at the start of its block, because the icon comes first.
            for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
                if (!block.text().contains(tytul))
                    continue;
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + int(block.text().indexOf(tytul)) + 1);
                // cursorRect answers in viewport coordinates, and the viewport is the widget that
                // takes the mouse.
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(cursor).center());
                return;
            }
            // This failure does not stop the callback, so the Escape is still sent and the window
            // does not stay open.
            ADD_FAILURE() << "no title " << tytul.toStdString();
        };
        kliknijTytul(QStringLiteral("Druga"));
        widoczne << browser->toPlainText();
        kliknijTytul(QStringLiteral("Druga"));
        widoczne << browser->toPlainText();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    report.ShowRaport(QString());
    ASSERT_EQ(widoczne.size(), 2);
    EXPECT_FALSE(widoczne.at(0).contains(QStringLiteral("wiersz drugiej")));
    EXPECT_TRUE(widoczne.at(0).contains(QStringLiteral("pierwsza sekcja")));
    EXPECT_TRUE(widoczne.at(1).contains(QStringLiteral("wiersz drugiej")));
    EXPECT_TRUE(report.GetAsHtml(false).contains(QStringLiteral("wiersz drugiej"))) << "the page itself keeps the rows";
}
