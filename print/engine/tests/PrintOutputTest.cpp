#include "print/engine/GifWriter.h"
#include "print/engine/KatalogWydrukow.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "print/engine/PrintGIFCanvas.h"
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "testing/ChildProcess.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/EnvGuard.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace printtest;

namespace {

// The tool's standard output, trimmed.
QString RunTool(const QString& program, const QStringList& arguments)
{
    return vhtest::RunTool(program, arguments).Out.trimmed();
}

// An invoice-like printout of two pages with a footer, a copy mark, a grid and a barcode.
std::function<void(TTestJob&)> Invoice()
{
    return [](TTestJob& j) {
        j.Params()->SetOrginalCopyPossible(true);
        j.Params()->SetPrintOriginalCopy(true);
        j.AddObjectTop(new TPrintOryginalKopia(12, true), false);
        j.AddObjectTop(new TPrintTextObject(QStringLiteral("Faktura VAT nr FV/12345"), 14, true, paCenter), false);
        auto* grid = new TPrintGridObjectRow;
        grid->AddColumnMM(Mm(30));
        grid->AddColumnPercent(40);
        grid->AddColumnPercent(40);
        for (int i = 1; i <= 5; ++i) {
            grid->AddRow(false);
            grid->AddData(new TPrintTextObject(QString::number(i), 10, false, paRight));
            grid->AddData(new TPrintTextObject(QStringLiteral("Towar %1").arg(i), 10, false, paLeft));
            grid->AddData(new TPrintTextObject(QStringLiteral("%1,00").arg(i * 10), 10, false, paRight));
        }
        j.AddObjectTop(grid, false);
        auto* barcode = new TPrintObjectBarcode(QStringLiteral("FV12345"));
        barcode->SetModul(2);
        j.AddObjectTop(barcode, false);
        j.AddObjectTop(new TPrintEndOfPage, false);
        j.AddObjectTop(new TPrintTextObject(QStringLiteral("Warunki płatności: przelew 14 dni"), 10, false, paLeft), false);
        j.AddObjectTop(new TPrintTextDotText(QStringLiteral("Wystawił"), QStringLiteral("podpis"), Mm(60)), false);
    };
}

} // namespace

TEST(PrintOutputGif, OneA4FilePerPageNamedByPageAndDocument)
{
    vhtest::TempDir dir;
    TTestJob job(Invoice(), QStringLiteral("Faktura"));
    job.Params()->SetPrintType(ptGifFile);
    job.Params()->SetDirectoryName(dir.Path());
    const int32_t document = TPrintGIFCanvas::NextDocumentNumber();
    job.ExecutePrint();
    const QStringList expected{QDir(dir.Path()).filePath(QStringLiteral("Faktura.1.%1.gif").arg(document)),
                               QDir(dir.Path()).filePath(QStringLiteral("Faktura.2.%1.gif").arg(document))};
    EXPECT_EQ(job.Files, expected);
    for (const QString& file : expected)
        EXPECT_EQ(RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h"), file}),
                  QStringLiteral("794x1123"));
    EXPECT_EQ(RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), expected[0]}), QStringLiteral("CODE-39:FV12345"));
    EXPECT_EQ(job.Params()->FileParamList()->Count(), 0) << "the list of generated files is cleared after the action";

    // The page for people to look at.
    QImage page(expected[0]);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("print-job-page.png"))));

    const QString taken = QDir(dir.Path()).filePath(QStringLiteral("Faktura.2.%1.gif").arg(document + 1));
    // A name another process holds is not free.
    QFile held(taken);
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
    job.DoPrintAction(paPrintWrite);
    EXPECT_EQ(job.Files.value(1).toStdString(),
              QDir(dir.Path()).filePath(QStringLiteral("Faktura.2.%1_1.gif").arg(document + 1)).toStdString());
}

TEST(PrintOutputGif, NoFreeNameStopsTheRenderAfterTheMessage)
{
    vhtest::TempDir dir;
    TScriptedMessages messages;
    const QString name = QString(300, u'x');
    TTestJob job(Invoice(), name);
    job.Params()->SetPrintType(ptGifFile);
    job.Params()->SetDirectoryName(dir.Path());
    EXPECT_THROW(job.ExecutePrint(), EAbort);
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].startsWith(QStringLiteral("Nie można utworzyć pliku: ^") + dir.Path()));
    EXPECT_TRUE(messages.Shown[0].endsWith(QStringLiteral(".gif: ") + TWholeFile::ErrorText(ENAMETOOLONG) + u'.'))
        << messages.Shown[0].toStdString();
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files).isEmpty());
}

// Another user of the machine (uid 65534) printing into his own folder that he may not write is told which file
// in which folder could not be made, and why.
TEST(PrintOutputGif, AFolderTheUserMayNotWriteIsNamedWithTheCause)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    vhtest::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 0755), 0);
    const QString folder = dir.File(QStringLiteral("wydruki"));
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0500), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    const QString tekst = vhtest::AsOtherUser([&folder] {
        TScriptedMessages messages;
        TTestJob job(Invoice(), QStringLiteral("Faktura"));
        job.Params()->SetPrintType(ptGifFile);
        job.Params()->SetDirectoryName(folder);
        try {
            job.ExecutePrint();
        } catch (const std::exception&) {
        }
        return messages.Shown.join(u'|');
    });
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie można utworzyć pliku: ^%1/Faktura.").arg(folder))
                && tekst.endsWith(QStringLiteral(".gif: brak uprawnień do zapisu.")) && !tekst.contains(u'|'))
        << tekst.toStdString();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// A page never replaces a file that is there, from an earlier start of the program say: its name and every
// numbered variant taken, the page goes to the next free number and the files stay as they were.
TEST(PrintOutputGif, TakenNamesArePassedOverAndKept)
{
    vhtest::TempDir dir;
    TTestJob job(Invoice(), QStringLiteral("Faktura"));
    job.Params()->SetPrintType(ptGifFile);
    job.Params()->SetDirectoryName(dir.Path());
    const QString base = QStringLiteral("Faktura.1.%1").arg(TPrintGIFCanvas::NextDocumentNumber());
    QStringList taken{base + QStringLiteral(".gif")};
    for (int i = 1; i <= 26; ++i)
        taken << QStringLiteral("%1_%2.gif").arg(base).arg(i);
    for (const QString& name : taken)
        dir.Write(name, "earlier");
    job.ExecutePrint();
    EXPECT_EQ(job.Files.value(0).toStdString(), QDir(dir.Path()).filePath(base + QStringLiteral("_27.gif")).toStdString());
    for (const QString& name : taken) {
        QFile file(dir.File(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), "earlier") << name.toStdString();
    }
}

namespace {

// The permission bits of a path itself, a link not followed.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Prints the job: the text of the input/output error it raised, empty when none.
QString InOutError(TTestJob& job)
{
    try {
        job.ExecutePrint();
    } catch (const EInOutError& e) {
        return e.Message();
    }
    return QString();
}

// The mode of a new file the user makes: 0666 less the umask.
unsigned UsualMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// Printouts hold a company's figures: with no folder set they go into the user's own one in the temporary folder
// (<tmp>/<login>/Wydruki). That one, made by the printout or the user's own open to others, is for the user alone,
// the pages in it made as any file of his; another user's folder or a link in its place is refused with a message
// naming it, nothing written.
TEST(PrintOutputGif, TheDefaultFolderIsTheUsersOwn)
{
    const auto folder = [](const QString& path) { return ::mkdir(QFile::encodeName(path).constData(), 0755) == 0; };
    const struct {
        const char* Name;
        std::function<bool(const QString&, const QString&)> Make;
        QString Refusal;
    } cases[] = {
        {"made by the printout", [](const QString&, const QString&) { return true; }, QString()},
        {"own and open to others", [&folder](const QString& path, const QString&) { return folder(path); }, QString()},
        {"another user's", [&folder](const QString& path, const QString&) {
             return folder(path) && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
         }, QStringLiteral("należy do innego użytkownika")},
        {"a link to an own folder", [&folder](const QString& path, const QString& elsewhere) {
             return folder(elsewhere) && ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()) == 0;
         }, QStringLiteral("jest dowiązaniem")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        vhtest::TempDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 01777), 0);
        const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(dir.Path()));
        const QString own = dir.File(KatalogUzytkownika::Login());
        const QString elsewhere = dir.File(QStringLiteral("elsewhere"));
        ASSERT_TRUE(c.Make(own, elsewhere));
        const unsigned made = Mode(own);
        TTestJob job(Invoice(), QStringLiteral("Faktura"));
        job.Params()->SetPrintType(ptGifFile);
        job.Params()->SetDirectoryName(KatalogWydrukow::Domyslny());
        const QString error = InOutError(job);
        if (c.Refusal.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(Mode(own), 0700u);
            EXPECT_EQ(Mode(KatalogWydrukow::Domyslny()), 0700u);
            ASSERT_EQ(job.Files.size(), 2);
            for (const QString& file : job.Files)
                EXPECT_EQ(Mode(file), UsualMode()) << file.toStdString();
        } else {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Katalog użytkownika ") + own) && error.contains(c.Refusal))
                << error.toStdString();
            EXPECT_TRUE(job.Files.isEmpty());
            EXPECT_EQ(Mode(own), made) << "the folder is left as it is";
            EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        }
    }
}

namespace {

// What printing the invoice as GIF pages into the folder tells: the error raised and the messages shown, one a line.
QString PrintsInto(const QString& folder)
{
    TScriptedMessages messages;
    TTestJob job(Invoice(), QStringLiteral("Faktura"));
    job.Params()->SetPrintType(ptGifFile);
    job.Params()->SetDirectoryName(folder);
    QString error;
    try {
        job.ExecutePrint();
    } catch (const std::exception& e) {
        error = ExceptionMessage(e);
    }
    return (QStringList{error} + messages.Shown).join(u'\n');
}

// What another user of the machine (uid 65534, umask 022) meets printing into the folder.
QString OtherUserPrintsInto(const QString& folder)
{
    return vhtest::AsOtherUser([&folder] {
        ::umask(022);
        return PrintsInto(folder);
    });
}

} // namespace

// A folder the user named in the print settings is his choice, taken as it is: it keeps its mode and owner and
// takes printouts wherever he may write (his own folder open to his group inside a folder all may write, a folder
// shared with his group, a folder all may write that keeps each one's files), each page made as any file of his.
// Where he may not write he is told so for the file; a link another user left in a folder all may write is refused.
TEST(PrintOutputGif, ANamedFolderTakesPrintoutsAsItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    vhtest::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 01777), 0);
    const auto folder = [](const QString& path, mode_t mode, uid_t owner, gid_t group) {
        const QByteArray name = QFile::encodeName(path);
        return ::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), owner, group) == 0
               && ::chmod(name.constData(), mode) == 0;
    };
    const auto link = [](const QString& target, const QString& path, uid_t owner) {
        const QByteArray name = QFile::encodeName(path);
        return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0
               && ::lchown(name.constData(), owner, owner) == 0;
    };
    const QString elsewhere = dir.File(QStringLiteral("elsewhere"));
    const QString his = dir.File(QStringLiteral("his"));
    ASSERT_TRUE(folder(elsewhere, 0777, 0, 0));
    ASSERT_TRUE(folder(his, 0755, 65534, 65534));
    const struct {
        const char* Name;
        std::function<bool(const QString&)> Make;
        unsigned Mode;
        // Where the pages go; empty: none are written, and the text says why.
        QString Into;
        QString Refusal;
    } cases[] = {
        {"made by the printout", [](const QString&) { return true; }, 0755, QStringLiteral("."), QString()},
        {"his own open to his group", [&](const QString& p) { return folder(p, 0775, 65534, 65534); }, 0775,
         QStringLiteral("."), QString()},
        {"shared with his group", [&](const QString& p) { return folder(p, 02775, 0, 65534); }, 02775,
         QStringLiteral("."), QString()},
        {"all may write, each one's files kept", [&](const QString& p) { return folder(p, 01777, 0, 0); }, 01777,
         QStringLiteral("."), QString()},
        {"another user's he may not write", [&](const QString& p) { return folder(p, 0755, 0, 0); }, 0755, QString(),
         QStringLiteral(".gif: brak uprawnień do zapisu.")},
        {"his own link", [&](const QString& p) { return link(his, p, 65534); }, 0777, his, QString()},
        {"another user's link", [&](const QString& p) { return link(elsewhere, p, 12345); }, 0777, QString(),
         QStringLiteral("jest dowiązaniem do innego miejsca")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.File(QStringLiteral("Wydruki%1").arg(++n));
        ASSERT_TRUE(c.Make(path));
        const QString text = OtherUserPrintsInto(path);
        const QString into = c.Into == QStringLiteral(".") ? path : c.Into;
        EXPECT_EQ(Mode(path), c.Mode) << "the folder keeps its mode";
        if (c.Refusal.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            const QStringList pages = QDir(into).entryList(QDir::Files);
            EXPECT_EQ(pages.size(), 2) << pages.join(u' ').toStdString();
            for (const QString& page : pages) {
                const QFileInfo info(into + u'/' + page);
                EXPECT_EQ(Mode(info.filePath()), 0644u) << page.toStdString();
                EXPECT_EQ(info.ownerId(), 65534u) << page.toStdString();
            }
            QFile::remove(into + u'/' + pages.value(0));
            QFile::remove(into + u'/' + pages.value(1));
        } else {
            EXPECT_TRUE(text.contains(c.Refusal)) << text.toStdString();
            EXPECT_TRUE(QDir(path).entryList(QDir::Files).isEmpty());
        }
    }
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files).isEmpty());
}

// On a read-only disk the printout says so, for a folder the user named and for his own default one alike.
TEST(PrintOutputGif, AReadOnlyDiskIsToldAsTheCause)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    const QString named = disk.File(QStringLiteral("wspolne"));
    ASSERT_EQ(::mkdir(QFile::encodeName(named).constData(), 0775), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(named).constData(), 0775), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(disk.Path()).constData(), 01777), 0);
    const QString own = disk.File(KatalogUzytkownika::Login());
    ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    disk.ReadOnly();
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(disk.Path()));
    for (const QString& folder : {named, KatalogWydrukow::Domyslny()}) {
        SCOPED_TRACE(folder.toStdString());
        const QString text = PrintsInto(folder);
        EXPECT_TRUE(text.contains(QStringLiteral("dysk jest tylko do odczytu"))) << text.toStdString();
        EXPECT_EQ(Mode(named), 0775u);
    }
}

// Where only the user may write, a link set as the printout folder is the user's own choice and leads to its
// folder, which takes the printouts as any folder he may write.
TEST(PrintOutputGif, AnOwnLinkOutsideASharedFolderLeadsToItsFolder)
{
    vhtest::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 0755), 0);
    const auto linkTo = [&dir](const QString& target, const QString& link) {
        return QDir().mkdir(dir.File(target))
               && ::symlink(QFile::encodeName(dir.File(target)).constData(), QFile::encodeName(dir.File(link)).constData()) == 0;
    };
    ASSERT_TRUE(linkTo(QStringLiteral("dane"), QStringLiteral("Wydruki")));
    ASSERT_TRUE(linkTo(QStringLiteral("obce"), QStringLiteral("Obce")));
    ASSERT_EQ(::chown(QFile::encodeName(dir.File(QStringLiteral("obce"))).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.File(QStringLiteral("obce"))).constData(), 0777), 0);
    const struct {
        const char* Link;
        const char* Target;
        QString Refusal;
    } cases[] = {
        {"Wydruki", "dane", QString()},
        {"Obce", "obce", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        TTestJob job(Invoice(), QStringLiteral("Faktura"));
        job.Params()->SetPrintType(ptGifFile);
        job.Params()->SetDirectoryName(dir.File(QString::fromLatin1(c.Link)));
        const QString error = InOutError(job);
        const QStringList written = QDir(dir.File(QString::fromLatin1(c.Target))).entryList(QDir::Files);
        if (c.Refusal.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(written.size(), 2);
            for (const QString& file : written)
                EXPECT_EQ(Mode(dir.File(QString::fromLatin1(c.Target) + u'/' + file)), UsualMode()) << file.toStdString();
        } else {
            EXPECT_TRUE(error.contains(c.Refusal)) << error.toStdString();
            EXPECT_TRUE(written.isEmpty());
        }
    }
}

namespace {

// What another user of the machine (uid 65534) meets making the default printout folder ready and writing the
// file of that name in it: 0 when it worked, else the refusal's text on stderr.
int OtherUserPrints(const QString& name)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int result = 2;
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            try {
                const QString folder = KatalogWydrukow::Domyslny();
                KatalogWydrukow::Przygotuj(folder);
                const int fd = ::open(QFile::encodeName(folder + u'/' + name).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL, 0600);
                result = fd >= 0 && ::close(fd) == 0 ? 0 : 3;
            } catch (const Exception& e) {
                std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
                result = 1;
            }
        }
        ::_exit(result);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Two users of one machine, with no printout folder set and one temporary folder: each prints into a folder of
// their own, whoever printed first.
TEST(PrintOutputGif, TwoUsersOfOneMachinePrintWithNoSetting)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    vhtest::TempDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(shared.Path()));
    ASSERT_EQ(OtherUserPrints(QStringLiteral("1.gif")), 0) << "the other user prints first";

    TTestJob job(Invoice(), QStringLiteral("Faktura"));
    job.Params()->SetPrintType(ptGifFile);
    const QString error = InOutError(job);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QString own = shared.File(QStringLiteral("root/Wydruki"));
    EXPECT_EQ(job.Params()->DirectoryName(), own);
    ASSERT_EQ(job.Files.size(), 2);
    for (const QString& file : job.Files) {
        EXPECT_EQ(QFileInfo(file).path(), own);
        EXPECT_EQ(Mode(file), UsualMode()) << file.toStdString();
    }
    EXPECT_EQ(Mode(shared.File(QStringLiteral("root"))), 0700u);
    EXPECT_EQ(Mode(own), 0700u);

    ASSERT_EQ(OtherUserPrints(QStringLiteral("2.gif")), 0) << "and prints again after the first user";
    const QFileInfo other(shared.File(QStringLiteral("nobody/Wydruki/2.gif")));
    EXPECT_EQ(other.ownerId(), 65534u);
    EXPECT_EQ(Mode(shared.File(QStringLiteral("nobody"))), 0700u);
}

TEST(PrintOutputGif, APageThatFailsToBeWrittenIsNotAGeneratedFile)
{
    vhtest::TempDir dir;
    TGlobalParams global;
    TPrintParamList params(&global);
    params.SetDirectoryName(dir.Path());
    params.SetFileName(QStringLiteral("Strona"));
    params.SetPageWidth(Currency(210));
    params.SetPageHeight(Currency(297));
    TPrintGIFCanvas canvas;
    canvas.SetParams(&params);
    canvas.BeginDoc();
    canvas.NewPage();
    {
        // Files may grow to 100 bytes only, far less than a page; the write then fails instead of
        // stopping the process.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(canvas.EndPage(), EInOutError);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
    }
    EXPECT_EQ(params.FileParamList()->Count(), 0);
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files).isEmpty()) << "the half-written page is removed";
    canvas.NewPage();
    canvas.EndPage();
    canvas.EndDoc();
    ASSERT_EQ(params.FileParamList()->Count(), 1);
    EXPECT_TRUE(QFileInfo(params.FileParamList()->GetParam(0)->fFileName).size() > 100);
}

TEST(PrintOutputGif, APageOnAFullDiskSaysSoInPolishAndLeavesNothing)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    TGlobalParams global;
    TPrintParamList params(&global);
    params.SetDirectoryName(disk.Path());
    params.SetFileName(QStringLiteral("Strona"));
    params.SetPageWidth(Currency(210));
    params.SetPageHeight(Currency(297));
    TPrintGIFCanvas canvas;
    canvas.SetParams(&params);
    canvas.BeginDoc();
    canvas.NewPage();
    disk.Fill();
    try {
        canvas.EndPage();
        ADD_FAILURE() << "the page reported success";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można zapisać pliku \"%1/Strona.").arg(disk.Path())))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(".gif\": brak miejsca na dysku."))) << e.Message().toStdString();
    }
    canvas.EndDoc();
    EXPECT_EQ(params.FileParamList()->Count(), 0);
    EXPECT_EQ(disk.Entries(), QStringList());
}

TEST(PrintOutputGif, APageThatCannotBeWrittenIsAnError)
{
    QImage page(10, 10, QImage::Format_RGB32);
    page.fill(Qt::white);
    EXPECT_THROW(GifWriter::Save(page, QStringLiteral("/proc/no-such-folder/page.gif"), TWholeFile::TAccess::Private), EInOutError);
}

TEST(PrintOutputMail, TheMessageCarriesTheFilesOfTheJobAndItsLinkedJob)
{
    vhtest::TempDir dir;
    const QString record = dir.File(QStringLiteral("mail.txt"));
    const QString script = dir.Write(
        QStringLiteral("mail.sh"),
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString savedProgram = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(script);
    // The desktop's mail program, on a display.
    const vhtest::TEnvGuard display("DISPLAY", ":0");

    TTestJob job(Invoice(), QStringLiteral("Faktura"));
    job.Params()->SetPrintTypeToEmail(ptGifFile);
    job.Params()->SetDirectoryName(dir.Path());
    job.SetEmailAdress(QStringLiteral(" biuro@firma.pl ;; ksiegowosc@firma.pl; "));
    auto* linked = new TTestJob([](TTestJob& j) { j.AddObjectTop(new TPrintTextObject(QStringLiteral("Załącznik"), 10, false, paLeft), false); },
                                QStringLiteral("Zalacznik"));
    linked->Params()->SetDirectoryName(dir.Path());
    job.AddAdditionalManager(linked);
    job.ExecuteSendEmail();
    DesktopLauncher::SetMailProgram(savedProgram);

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList args = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_TRUE(args.last().isEmpty()) << "every argument ends its line";
    args.removeLast();
    EXPECT_EQ(args.mid(0, 3), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Faktura")}));
    EXPECT_EQ(args.count(QStringLiteral("--attach")), 3);
    EXPECT_EQ(args.filter(QStringLiteral("Zalacznik.1.")).size(), 1);
    ASSERT_GE(args.size(), 3);
    EXPECT_TRUE(args[args.size() - 3].endsWith(QStringLiteral(".gif"))) << "the recipients follow the last file";
    EXPECT_EQ(args.mid(args.size() - 2), (QStringList{QStringLiteral("biuro@firma.pl"), QStringLiteral("ksiegowosc@firma.pl")}))
        << "the recipients trimmed, empty ones left out";
}

namespace {

// The PDFs cups-pdf writes for a job title, once `count` of them have arrived and can be read.
QStringList WaitForPdfs(const QStringList& before, const QString& title, int count)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 90000) {
        QStringList found;
        for (const QString& file : vhtest::CupsPdfPrinter::Outputs())
            if (!before.contains(file) && QFileInfo(file).fileName().contains(title)
                && RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).contains(QStringLiteral("No syntax or stream encoding errors")))
                found << file;
        if (found.size() >= count) {
            found.sort();
            return found;
        }
        QThread::msleep(300);
    }
    return {};
}

} // namespace

TEST(PrintOutputPrinter, TwoCopiesOfTwoPagesOnTheCupsPdfQueue)
{
    VH_CUPS_PDF_PRINTER();
    const QString title = QStringLiteral("PrintJobCopies%1").arg(QCoreApplication::applicationPid());
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    TTestJob job(Invoice(), title);
    job.Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job.Params()->SetCopyCount(2);
    job.ExecutePrint();
    const QStringList pdfs = WaitForPdfs(before, title, 2);
    ASSERT_EQ(pdfs.size(), 2);
    QStringList texts;
    for (const QString& pdf : pdfs) {
        EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
        texts << RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    const QString both = texts.join(u'\n');
    EXPECT_EQ(both.count(QStringLiteral("Strona 1 z 2")), 2);
    EXPECT_EQ(both.count(QStringLiteral("Strona 2 z 2")), 2);
    // cups-pdf gets the document as PostScript from cairo, which gives a font's Windows-1252 letters and its
    // other letters two fonts of one name; Ghostscript draws the first letter shown from the second one
    // without a text mapping: the Ł is drawn but pdftotext cannot name it.
    EXPECT_EQ(both.count(QStringLiteral("ORYGINA")), 1) << both.toStdString();
    EXPECT_EQ(both.count(QStringLiteral("KOPIA")), 1);
    EXPECT_TRUE(both.contains(QStringLiteral("Faktura VAT nr FV/12345")));
}

TEST(PrintOutputPrinter, WithoutAChoiceAndADefaultTheErrorSaysWhatIsMissing)
{
    VH_CUPS_PDF_PRINTER();
    const vhtest::TEnvGuard noDefault("PRINTER", "Nie_Ma_Takiej_Drukarki");
    TTestJob job(Invoice(), QStringLiteral("BezDrukarki"));
    job.Params()->SetPrinterName(QString());
    try {
        job.ExecutePrint();
        ADD_FAILURE() << "printed without a printer";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().toStdString(), "Nie wybrano drukarki, a nie ma ustawionej drukarki domyślnej.");
    }
}

TEST(PrintOutputPrinter, TheSpooledDocumentCarriesEveryPolishLetterAsText)
{
    VH_CUPS_PDF_PRINTER();
    const QString letters = QStringLiteral("Spółka ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    // The raw queue hands the spooled document unchanged to this socket.
    const auto queue = vhtest::CupsPdfPrinter::LockRawQueue();
    QTcpServer socket;
    ASSERT_TRUE(socket.listen(QHostAddress::LocalHost, 9101)) << socket.errorString().toStdString();
    TTestJob job([&](TTestJob& j) { j.AddObjectTop(new TPrintTextObject(letters, 10, false, paLeft), false); },
                 QStringLiteral("PolskieLitery"));
    job.Params()->SetPrinterName(QStringLiteral("TalvoRB_Raw"));
    job.ExecutePrint();

    QByteArray received;
    QTcpSocket* connection = nullptr;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        if (!connection && socket.waitForNewConnection(100))
            connection = socket.nextPendingConnection();
        if (connection) {
            connection->waitForReadyRead(100);
            received += connection->readAll();
            if (connection->state() == QAbstractSocket::UnconnectedState)
                break;
        }
    }
    ASSERT_TRUE(received.startsWith("%PDF")) << received.left(64).toStdString();
    vhtest::TempDir dir;
    const QString pdf = QDir(dir.Path()).filePath(QStringLiteral("spooled.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(received);
    file.close();
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(letters)) << text.toStdString();
}

namespace {

class TOpenedDocuments : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { Urls << url; }

public:
    QList<QUrl> Urls;
};

} // namespace

TEST(PrintOutputGif, ThePreviewOfAFileOutputOpensEveryPage)
{
    vhtest::TempDir dir;
    TOpenedDocuments opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    TTestJob job(Invoice(), QStringLiteral("Podglad"));
    job.Params()->SetPrintType(ptGifFile);
    job.Params()->SetDirectoryName(dir.Path());
    job.ExecutePreview();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.Urls.size(), 2);
    EXPECT_EQ(opened.Urls[0], QUrl::fromLocalFile(job.Files[0]));
}

#include "PrintOutputTest.moc"
