/*
 * Exports a report over an in-memory data set to each output device and checks the files with
 * outside tools, then checks what is left behind when writing fails. Fill makes the records and
 * Report ties them to a definition, a device and a file name; the tests then call Print and read
 * the result. Failures that need process-wide limits run through ExportInChild, which forks,
 * applies the limit and sends the outcome back over a pipe. Expected totals are computed again
 * from Towns and Amount, so these must stay in step with Fill.
 */
#include "platform/data/MemDataSet.h"
#include "platform/reportengine/RbReport.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Three towns of `perTown` sales each; the group header shows the town's total, the footer repeats it.
const char* const Definition = R"(<report name="Sprzedaz">
  <page width="210" height="148" left="10" top="10" right="10" bottom="10"/>
  <bands>
    <band kind="pageHeader" height="8"><label left="0" top="0" width="80" height="6" bold="true">Klient</label></band>
    <band kind="groupHeader" field="MIASTO" height="7"><expression left="0" top="0" width="160" height="6">'Miasto ' &amp; MIASTO &amp; ' suma ' &amp; FormatFloat('0.00', Sum(KWOTA))</expression></band>
    <band kind="detail" height="6">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <field left="20" top="0" width="80" height="6" field="KLIENT"/>
      <field left="120" top="0" width="40" height="6" field="KWOTA" format="0.00" align="right"/>
    </band>
    <band kind="groupFooter" field="MIASTO" height="7"><expression left="0" top="0" width="160" height="6">'Razem ' &amp; MIASTO &amp; ': ' &amp; FormatFloat('0.00', Sum(KWOTA))</expression></band>
    <band kind="pageFooter" height="8"><expression left="0" top="0" width="100" height="6">'Strona ' &amp; Page &amp; ' z ' &amp; PageCount</expression></band>
  </bands>
</report>)";

// Fill adds the records town by town in this order, so each town is one unbroken run for the group
// bands.
const QStringList Towns = {QStringLiteral("Gdańsk"), QStringLiteral("Kraków"), QStringLiteral("Łódź")};

// Multiples of 1.25 are exact in binary, so the totals carry no rounding error: ids 1 to 40 add up
// to 820, which gives 1025.00 for the first town.
double Amount(int id) { return id * 1.25; }

using vhtest::RunTool;
using vhtest::TToolResult;

// What a child process tells its parent: how the export ended.
struct TChildResult {
    // True only when the child exited by itself with code 0, which it does after writing its whole
    // answer. Check it before the other fields: a broken pipe or a crash leaves it false.
    bool Ended = false;
    // Set when the export threw an Exception, which is an answer like any other, so Ended is true
    // as well.
    bool Failed = false;
    QString Message;
    // Filled only when the export succeeded; Message holds the same lines joined.
    QStringList Files;
};

// Takes away root's power to write into folders it has no write permission for.
void DropFileOverride()
{
    // Version 3 of the capability interface passes 64 bits as two blocks of 32, hence the array of
    // two and the division by 32 below. A pid of 0 means the calling process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // Both sets are cleared: the kernel does not accept an effective capability that is not
        // permitted, and one gone from the permitted set cannot be raised again. This is why the
        // function is called only in a child process.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    syscall(SYS_capset, &header, data);
}

// Owns the temporary folder and the data set shared by a test's reports. The reports get a plain
// pointer to the data set, so a test that wants another number of records calls Fill before
// Report.
class ExportOutputTest : public ::testing::Test {
protected:
    ExportOutputTest() { Fill(40); }

    // Replaces the data set and destroys the earlier one. Ids run on across the towns: with 40 per
    // town the second town has 41 to 80 and the last record is 120.
    void Fill(int perTown)
    {
        FData = std::make_unique<TMemDataSet>();
        FData->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        FData->FieldDefs().Add(QStringLiteral("KLIENT"), ftString, 60);
        FData->FieldDefs().Add(QStringLiteral("MIASTO"), ftString, 40);
        FData->FieldDefs().Add(QStringLiteral("KWOTA"), ftFloat);
        FData->CreateDataSet();
        int id = 0;
        for (const QString& town : Towns)
            for (int i = 0; i < perTown; ++i) {
                ++id;
                FData->Append();
                FData->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
                FData->FieldByName(QStringLiteral("KLIENT"))->SetAsString(QStringLiteral("Klient Żółć %1").arg(id));
                FData->FieldByName(QStringLiteral("MIASTO"))->SetAsString(town);
                FData->FieldByName(QStringLiteral("KWOTA"))->SetAsFloat(Amount(id));
                FData->Post();
            }
        FPerTown = perTown;
    }

    // Returns a report that is ready but not yet printed, so that the caller decides where an
    // exception from Print is caught.
    TvhIntf<iTvhReport> Report(const QString& device, const QString& fileName,
                               const QString& definition = QString::fromUtf8(Definition))
    {
        auto report = TvhIntf<iTvhReport>::Attach((new TRbReport(nullptr))->NewReference());
        report->LoadFromText(definition);
        report->SetDataSetDane(FData.get());
        report->SetDeviceType(device);
        report->SetTextFileName(fileName);
        return report;
    }

    // The export run in a child process after `restrict` limited it.
    TChildResult ExportInChild(const QString& device, const QString& fileName, const std::function<void()>& restrict)
    {
        // A fork is needed because the restrictions hold for the whole process and cannot be taken
        // back; in the test process itself they would spoil every later test.
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return {};
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            restrict();
            // The answer is plain text: the first line says ok or error, and the rest is the list
            // of files or the message.
            QByteArray answer;
            try {
                auto report = Report(device, fileName);
                report->Print();
                QStringList files;
                report->GetOutputFiles(files);
                answer = "ok\n" + files.join(u'\n').toUtf8();
            } catch (const Exception& error) {
                answer = "error\n" + error.Message().toUtf8();
            }
            const ssize_t written = write(pipeFds[1], answer.constData(), size_t(answer.size()));
            // _exit skips static destructors and exit handlers, which belong to the parent's test
            // run that this process is only a copy of. A short write is turned into code 1, so a
            // cut answer does not pass as a whole one.
            _exit(written == answer.size() ? 0 : 1);
        }
        // The parent must close its own copy of the writing end, or read would never report the
        // end of the data and the loop below would wait forever.
        close(pipeFds[1]);
        QByteArray answer;
        char buffer[4096];
        // The pipe is emptied before waitpid: a child with an answer larger than the pipe's buffer
        // would block in write while the parent waited for it to exit.
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, n);
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        TChildResult result;
        const QStringList lines = QString::fromUtf8(answer).split(u'\n');
        result.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !lines.isEmpty();
        result.Failed = lines.value(0) == u"error";
        result.Message = lines.mid(1).join(u'\n');
        if (!result.Failed)
            result.Files = lines.mid(1);
        return result;
    }

    // Hidden files are included so that a temporary file with a leading dot counts as something
    // left behind.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    vhtest::TempDir FDir;
    std::unique_ptr<TMemDataSet> FData;
    int FPerTown = 0;
};

// One output device by the name SetDeviceType takes, with the file name to export to.
struct TDeviceCase {
    const char* Device;
    const char* File;
};

// Both text devices use the same file name, so the tests give each device a folder of its own.
const TDeviceCase Devices[] = {{"PDF", "raport.pdf"}, {"XLSData", "raport.xls"}, {"GIF", "raport.gif"},
                               {"PNG", "raport.png"}, {"JPEG", "raport.jpg"},    {"BMP", "raport.bmp"},
                               {"TextFile", "raport.txt"}, {"ReportTextFile", "raport.txt"}};

// Besides the mode, this checks that GetOutputFiles names exactly what is in the folder: a file
// written but not listed, or listed but not there, fails the test.
TEST_F(ExportOutputTest, EveryDeviceWritesCompleteFilesReadableByOwnerAndGroupOnly)
{
    for (const auto& c : Devices) {
        SCOPED_TRACE(c.Device);
        const QString folder = FDir.File(QString::fromLatin1(c.Device));
        ASSERT_TRUE(QDir().mkpath(folder));
        auto report = Report(QString::fromLatin1(c.Device), folder + u'/' + QString::fromLatin1(c.File));
        report->Print();
        QStringList files;
        report->GetOutputFiles(files);
        ASSERT_FALSE(files.isEmpty());
        QStringList names;
        for (const QString& file : files) {
            names << QFileInfo(file).fileName();
            struct stat info {};
            ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
            // Other users get no rights at all, and the group may only read.
            EXPECT_EQ(info.st_mode & 0777, 0640u) << file.toStdString();
        }
        names.sort();
        EXPECT_EQ(Entries(folder), names);
    }
    const TToolResult qpdf = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), FDir.File(QStringLiteral("PDF/raport.pdf"))});
    EXPECT_EQ(qpdf.ExitCode, 0) << qpdf.Output.toStdString();
    const TToolResult xlrd = RunTool(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("import sys, xlrd\n"
                                                     "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                     "print(s.nrows, s.cell_value(0, 1), s.cell_value(s.nrows - 1, 1))"),
                                      FDir.File(QStringLiteral("XLSData/raport.xls"))});
    // 121 rows are the heading and 3 * 40 records. The second column is read in the first and last
    // rows, which also shows that Polish letters survive.
    EXPECT_EQ(xlrd.Output.trimmed(), QStringLiteral("121 KLIENT Klient Żółć 120")) << xlrd.Output.toStdString();
}

// A device named as the output is written as it stands and keeps its mode: the server's own mode is for its files.
TEST_F(ExportOutputTest, ADeviceNamedAsTheOutputKeepsItsMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    const QString device = FDir.File(QStringLiteral("null"));
    const QByteArray path = QFile::encodeName(device);
    // Major 1, minor 3 is the null device on Linux, so the export has a real device to write to
    // without touching the one in /dev.
    ASSERT_EQ(::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // mknod takes the umask off the mode it is given, so a umask of 022 would leave 0644; chmod
    // sets the full 0666.
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    auto report = Report(QStringLiteral("TextFile"), device);
    report->Print();
    struct stat info {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    // An export that put a new file in place of the target would leave a regular file here.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0666u);
}

// Runs every device under both limits in a child process, over an earlier file of the same name.
// The export must fail with its cause, the earlier file must keep its bytes, and no second file
// may be left beside it.
TEST_F(ExportOutputTest, AFullDiskOrAReadOnlyFolderFailsTheExportAndLeavesNothing)
{
    const struct {
        const char* Name;
        std::function<void()> Restrict;
        QString Cause;
    } limits[] = {
        {"file size limit",
         [] {
             // By default the kernel ends a process that exceeds its file size limit with this
             // signal. Ignored, it lets the write fail with an error that the export can report.
             std::signal(SIGXFSZ, SIG_IGN);
             // 2048 bytes is below the size of every export here, which the test relies on. The
             // limit concerns files and not pipes, so the child can still send its answer.
             const rlimit limit{2048, 2048};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         QStringLiteral(": plik przekroczył dopuszczalny rozmiar.")},
        {"read-only folder", [] { DropFileOverride(); }, QStringLiteral(": brak uprawnień do zapisu.")},
    };
    for (const auto& limit : limits) {
        for (const auto& c : Devices) {
            SCOPED_TRACE(std::string(limit.Name) + " " + c.Device);
            const QString folder = FDir.File(QStringLiteral("%1-%2").arg(QString::fromLatin1(limit.Name), QString::fromLatin1(c.Device)));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString target = folder + u'/' + QString::fromLatin1(c.File);
            // An earlier good export of the same name stays as it was.
            const QByteArray earlier = "earlier export";
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(earlier);
            old.close();
            // Without write permission on the folder no file can be created, renamed or removed in
            // it, though the old file itself stays writable. Root would pass over this, hence
            // DropFileOverride in the child.
            if (QByteArray(limit.Name) == "read-only folder")
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            const TChildResult result = ExportInChild(QString::fromLatin1(c.Device), target, limit.Restrict);
            // Write permission comes back before the first assertion that could end the test, so
            // the temporary folder can be cleared in every case.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            ASSERT_TRUE(result.Ended);
            EXPECT_TRUE(result.Failed) << result.Files.join(u' ').toStdString();
            EXPECT_TRUE(result.Message.contains(QStringLiteral("Nie można zapisać pliku"))) << result.Message.toStdString();
            // The cause must be the end of the message, so a general failure text without the
            // reason does not pass.
            EXPECT_TRUE(result.Message.endsWith(limit.Cause)) << result.Message.toStdString();
            EXPECT_EQ(Entries(folder), QStringList{QString::fromLatin1(c.File)});
            QFile kept(target);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), earlier);
        }
    }
}

// A page of five metres square would be an image of 357 million dots: every image export refuses it
// before drawing and leaves no file.
TEST_F(ExportOutputTest, APageTooLargeForAnImageFailsTheImageExport)
{
    // At 96 dots per inch 5000 mm is about 18898 dots, and that squared gives the 357 million.
    const QString huge = QString::fromUtf8(Definition).replace(QStringLiteral(R"(width="210" height="148")"),
                                                               QStringLiteral(R"(width="5000" height="5000")"));
    // replace changes nothing when the text is not found, so an edited page size in Definition
    // would otherwise leave a normal page here and a misleading failure below.
    ASSERT_NE(huge, QString::fromUtf8(Definition));
    for (const char* device : {"GIF", "PNG", "JPEG", "BMP"}) {
        SCOPED_TRACE(device);
        const QString folder = FDir.File(QStringLiteral("wielka-%1").arg(QString::fromLatin1(device)));
        ASSERT_TRUE(QDir().mkpath(folder));
        auto report = Report(QString::fromLatin1(device), folder + QStringLiteral("/raport.img"), huge);
        try {
            report->Print();
            ADD_FAILURE() << "the export succeeded";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("zbyt duża na obraz"))) << error.Message().toStdString();
        }
        // Checked after the catch, so a partly written image is found even if the export did not
        // throw.
        EXPECT_TRUE(Entries(folder).isEmpty()) << Entries(folder).join(u' ').toStdString();
    }
}

// The number of pages is known only once all are laid out, and a group's total only after its last
// record, yet both are printed earlier: in each page's footer and in the group header.
TEST_F(ExportOutputTest, PageNumbersAndGroupTotalsHoldOnEveryPage)
{
    const QString pdf = FDir.File(QStringLiteral("strony.pdf"));
    auto report = Report(QStringLiteral("PDF"), pdf);
    report->Print();
    const int pages = report->PageCount();
    // The 120 records of 6 mm take 720 mm, against 128 mm between the margins of a page, so fewer
    // than five pages would mean lost rows.
    ASSERT_GE(pages, 5);
    for (int page = 1; page <= pages; ++page) {
        // The same page as first and last limits the text to that page, so a footer printed on the
        // wrong page is not found.
        const TToolResult text = RunTool(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_EQ(text.ExitCode, 0) << text.Output.toStdString();
        EXPECT_TRUE(text.Output.contains(QStringLiteral("Strona %1 z %2").arg(page).arg(pages))) << page;
    }
    const TToolResult all = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    int id = 0;
    for (const QString& town : Towns) {
        double total = 0;
        // The id runs on from town to town just as in Fill, giving totals of 1025,00, 3025,00 and
        // 5025,00.
        for (int i = 0; i < FPerTown; ++i)
            total += Amount(++id);
        // QString::number writes a decimal point whatever the locale, while the report prints a
        // comma.
        const QString sum = QString::number(total, 'f', 2).replace(u'.', u',');
        EXPECT_TRUE(all.Output.contains(QStringLiteral("Miasto %1 suma %2").arg(town, sum))) << town.toStdString();
        EXPECT_TRUE(all.Output.contains(QStringLiteral("Razem %1: %2").arg(town, sum))) << town.toStdString();
    }
}

// Through the system's own PDF writer: Polish text in every font extracts right, fonts go in as subsets of the
// glyphs used, and lines, frames and pictures are drawn.
TEST_F(ExportOutputTest, PdfTextFontsLinesAndPicturesComeOutRight)
{
    const QString pangram = QStringLiteral("Zażółć gęślą jaźń, pchnąć w tę łódź jeża lub ośm skrzyń fig.");
    const QString logo = FDir.File(QStringLiteral("logo.png"));
    // The size of 60 by 30 dots is what the pdfimages check below looks for, so the two must
    // change together.
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(logo));
    const QString definition = QStringLiteral(R"(<report name="Wykaz">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <bands>
    <band kind="pageHeader" height="40">
      <label left="0" top="0" width="120" height="7" font="Courier" bold="true">Wykaz należności ŻÓŁĆ</label>
      <memo left="0" top="8" width="60" height="20" border="true">%2</memo>
      <image left="130" top="0" width="30" height="15" file="%1"/>
      <rectangle left="0" top="30" width="190" height="8"/>
      <line left="0" top="39" width="190" height="0" pen="0.5"/>
    </band>
    <band kind="detail" height="6">
      <field left="0" top="0" width="15" height="6" field="ID"/>
      <field left="20" top="0" width="80" height="6" field="KLIENT" font="Liberation Serif" italic="true"/>
      <field left="120" top="0" width="40" height="6" field="KWOTA" format="0.00" align="right"/>
    </band>
  </bands>
</report>)").arg(logo, pangram);
    const QString pdf = FDir.File(QStringLiteral("wykaz.pdf"));
    auto report = TvhIntf<iTvhReport>::Attach((new TRbReport(nullptr))->NewReference());
    report->LoadFromText(definition);
    report->SetDataSetDane(FData.get());
    report->SetDeviceType(QStringLiteral("PDF"));
    report->SetTextFileName(pdf);
    report->Print();
    // More than one page is needed for the counts per page below to mean anything.
    ASSERT_GE(report->PageCount(), 2);

    const TToolResult qpdf = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(qpdf.ExitCode, 0) << qpdf.Output.toStdString();
    const TToolResult text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The label is in the page header, so it must come out exactly once on each page.
    EXPECT_EQ(text.Output.count(QStringLiteral("Wykaz należności ŻÓŁĆ")), report->PageCount())
        << text.Output.toStdString();
    EXPECT_TRUE(text.Output.contains(QStringLiteral("Klient Żółć 120"))) << text.Output.toStdString();
    // The memo wraps inside its 60 mm: no line holds the whole sentence.
    EXPECT_TRUE(text.Output.contains(QStringLiteral("Zażółć gęślą"))) << text.Output.toStdString();
    // Had the memo not wrapped, the sentence would be on one line and found whole.
    EXPECT_FALSE(text.Output.contains(pangram));

    const TToolResult fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    // Matches a pdffonts row: six capitals and a plus mark a subset, and the three yes columns say
    // that the font is embedded, is a subset and has a Unicode map, without which text could not
    // be extracted reliably.
    const QRegularExpression subset(QStringLiteral("\n[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes"));
    // The three are bold Courier, italic Liberation Serif and the default font of the elements
    // that name none.
    EXPECT_EQ(int(fonts.Output.count(subset)), 3) << fonts.Output.toStdString();
    // A whole DejaVu or Liberation font is 300-700 KB: the subsets of a few dozen glyphs are a small part of that.
    EXPECT_LT(QFileInfo(pdf).size(), 100'000);

    const TToolResult images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // pdfimages lists a picture for each page that shows it, so the header's logo gives one row
    // per page in its original size.
    EXPECT_EQ(int(images.Output.count(QRegularExpression(QStringLiteral("\n\\s+\\d+\\s+\\d+ image\\s+60\\s+30 ")))),
              report->PageCount())
        << images.Output.toStdString();
    // Drawn at 150 dpi, the frame of the rectangle and the line are dark pixels across the page.
    const TToolResult render =
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                             pdf, FDir.File(QStringLiteral("strona"))});
    ASSERT_EQ(render.ExitCode, 0) << render.Output.toStdString();
    const QImage page(FDir.File(QStringLiteral("strona.png")));
    ASSERT_FALSE(page.isNull());
    const double dotsPerMm = 150 / 25.4;
    // Counts the dark columns between 20 and 190 mm at a height given from the top of the page. At
    // 40 mm the row is 236, and the scan covers columns 118 to 1121, which is 1004 of them.
    const auto darkRun = [&](double yMm) {
        const int y = int(yMm * dotsPerMm + 0.5);
        int dark = 0;
        for (int x = int(20 * dotsPerMm); x < int(190 * dotsPerMm); ++x)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(page.pixel(x, y + dy)) < 128) {
                    ++dark;
                    break;
                }
        return dark;
    };
    // The 10 is the page's top margin and the 30 the rectangle's place in the band. More than 944
    // of the 1004 columns must be dark, so small gaps pass but a broken or missing edge does not.
    EXPECT_GT(darkRun(10 + 30), int(160 * dotsPerMm)) << "the rectangle's top edge";
    EXPECT_GT(darkRun(10 + 39), int(160 * dotsPerMm)) << "the line";
}

// An xls sheet ends at 65536 rows, and the heading is repeated on each sheet. The first therefore
// takes 65535 of the 69000 records, and the second the other 3465 and its heading, 3466 rows in
// all.
TEST_F(ExportOutputTest, RecordsBeyondOneSheetGoOnInTheNextSheet)
{
    // Must come before Report, which takes the pointer to the data set that Fill replaces.
    Fill(23'000);
    const QString xls = FDir.File(QStringLiteral("duzy.xls"));
    auto report = Report(QStringLiteral("XLSData"), xls);
    report->Print();
    const TToolResult read = RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xlrd\n"
                        "b = xlrd.open_workbook(sys.argv[1])\n"
                        "for s in b.sheets(): print(s.name, s.nrows, s.cell_value(0, 0), s.cell_value(1, 0), "
                        "s.cell_value(s.nrows - 1, 0))"),
         xls});
    EXPECT_EQ(read.Output.trimmed(), QStringLiteral("Dane 65536 ID 1.0 65535.0\nDane 2 3466 ID 65536.0 69000.0"))
        << read.Output.toStdString();
}

// A definition saved over a file on a full disk says so in Polish and leaves the earlier file byte for byte; one
// saved over a file of another owner keeps that file's mode, owner and group.
TEST_F(ExportOutputTest, ADefinitionSavedOverAFileKeepsItOnAFullDiskAndKeepsItsMode)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    // This report is never printed: it only supplies a definition to save, so its device and file
    // name play no part.
    auto report = Report(QStringLiteral("XLSData"), FDir.File(QStringLiteral("dane.xls")));
    const QByteArray earlier = QByteArray("<wcześniejsza definicja/>\n").repeated(200);
    const QString kept = FDir.Write(QStringLiteral("wzor.xml"), earlier);
    // Only root can give a file to another owner, so this part is passed over for other users and
    // the full disk is still tested.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(kept).constData(), 65534, 65534), 0);
        // 0664 differs from the 0640 that exports get, so a save that applied the export mode
        // would show.
        ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0664), 0);
        ASSERT_TRUE(report->SaveToFile(kept));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }

    const QString path = disk.Write(QStringLiteral("wzor.xml"), earlier);
    // The disk is filled only after the earlier file is on it, so that the save has a file to keep
    // but no room for a new one.
    disk.Fill();
    QString message;
    // A save that does not throw leaves the message empty, and the comparison below then fails.
    try {
        report->SaveToFile(path);
    } catch (const EInOutError& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    // No partly written file may stay on the disk beside the old definition.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("wzor.xml")});
}

} // namespace
