/*
 * Exercises the running of child programs and the packing and unpacking of backup archives, on
 * real files and with real programs: /bin/sh, /usr/bin/zip and unzip have to be installed. Both
 * suites share one fixture, which gives a test its own temporary folder and gathers redirected
 * messages in a list. The manager tests pack or unpack, then judge the call by its result, by the
 * lines of its report list and by the files left on disk.
 */
#include "archive/manager/PakerManager.h"
#include "archive/paker/Paker.h"
#include "archive/runner/CommandRunner.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "archive/tests/ArchiveTestFiles.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using arctest::ReadFile;
using arctest::WriteFile;

// googletest builds a new fixture object for each test, so the folder and the message list start
// empty. MessageRedirect and PresetAnswers outlive that object, which is why TearDown resets them.
class Quiet : public ::testing::Test {
protected:
    void SetUp() override
    {
        Redirect.Active = true;
        Redirect.TextReceiver = [this](const QString& text) { Messages << text; };
        MessageRedirect = &Redirect;
        // A fatal failure here skips the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The pointer leads to a member of this fixture; left set, it would dangle once the test
        // object is destroyed.
        MessageRedirect = nullptr;
        PresetAnswers.clear();
    }
    QString P(const QString& name) const { return dir.filePath(name); }
    TMessageRedirect Redirect;
    QStringList Messages;
    QTemporaryDir dir;
};

using RunnerTest = Quiet;

// A script for sh -c and the lines expected from it, in order.
struct OutputCase {
    const char* script;
    QStringList lines;
};

TEST_F(RunnerTest, OutputBecomesLinesOfTwoCharactersOrMore)
{
    // The doubled backslashes leave the escapes to the shell's printf. In the third case the
    // carriage returns end lines too: "one" and "two" are kept, the empty piece between the two \r
    // is dropped, and "three" is not reported because nothing ends it. The last case shows stderr
    // going into the same list as stdout.
    const QList<OutputCase> cases = {
        {"printf 'OK\\n'", {QStringLiteral("OK")}},
        {"printf 'A\\n'", {}},
        {"printf 'one\\r\\ntwo\\r\\rthree'", {QStringLiteral("one"), QStringLiteral("two")}},
        {"printf 'out\\n'; printf 'err\\n' >&2", {QStringLiteral("out"), QStringLiteral("err")}},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.script);
        QStringList lines;
        TCommandRunner runner;
        runner.SetBinary(QStringLiteral("/bin/sh"));
        runner.SetOutputcontrol(&lines);
        EXPECT_TRUE(runner.Run(QStringList{QStringLiteral("-c"), QString::fromLatin1(c.script)}));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(runner.ExitCode(), 0u);
    }
}

TEST_F(RunnerTest, ExitCodesAndMissingPrograms)
{
    TCommandRunner runner;
    runner.SetBinary(QStringLiteral("/bin/sh"));
    // The pwd run below depends on this folder.
    runner.SetWorkDir(P(QString()));
    EXPECT_FALSE(runner.Run(QStringList{QStringLiteral("-c"), QStringLiteral("exit 1")}));
    EXPECT_EQ(runner.ExitCode(), 1u);
    // The exit code's text is the system's message for the errno of the same number.
    EXPECT_EQ(runner.ExitCodeString(), QString::fromLocal8Bit(strerror(1)));
    ASSERT_TRUE(runner.Run(QStringList{QStringLiteral("-c"), QStringLiteral("pwd")}));
    // The temporary path may lead through symbolic links, so the canonical form is compared;
    // trimming removes the newline that pwd prints.
    EXPECT_EQ(runner.LastThreadOutput().trimmed(), QDir(P(QString())).canonicalPath());
    // A program killed by a signal ran: no exception and no message, an exit code that is not 0.
    EXPECT_FALSE(runner.Run(QStringList{QStringLiteral("-c"), QStringLiteral("kill -9 $$")}));
    // A Unix exit status fits in 0 to 255, so this value cannot be mistaken for one the program
    // returned itself.
    EXPECT_EQ(runner.ExitCode(), 65533u);
    // Has to stand before the missing program is tried, since that one does leave a message.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    TCommandRunner missing;
    missing.SetBinary(P(QStringLiteral("nie-ma-takiego-programu")));
    try {
        // A program that cannot be started makes Run throw instead of returning false, so FAIL is
        // reached only when no exception came.
        missing.Run(QStringList{});
        FAIL() << "ran a missing program";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Pproces not executed ...");
    }
    EXPECT_FALSE(Messages.isEmpty());
}

using PakerManagerTest = Quiet;

TEST_F(PakerManagerTest, OwnArchiverPacksTheBackupFilesIntoOneArchive)
{
    WriteFile(P("K/SYSTEMVH.gbk"), QByteArray("system ").repeated(5000));
    WriteFile(P("K/FIRMA.gbk"), QByteArray("firma ").repeated(5000));
    QStringList report;
    TPakerManager manager;
    manager.SetOutputList(&report);
    // The program folder is static, shared by all Tpaker objects, so the end of the test sets it
    // back to empty.
    Tpaker::SetProgramDir(P(QString()));
    // The files come as one string split at semicolons. The "=" and number after the first path
    // are not part of its name, as the report line below shows.
    ASSERT_TRUE(manager.Pakuj(P("K"), P("K"), QStringLiteral("%1=1048576;%2").arg(P("K/SYSTEMVH.gbk"), P("K/FIRMA.gbk")), QString()));
    EXPECT_TRUE(QFileInfo::exists(P("K/SYSTEMVH_GBK.VHP")));
    // A heading, one line for the single archive with both file names, and an empty closing line.
    ASSERT_EQ(report.size(), 3);
    EXPECT_EQ(report[0], QStringLiteral("Archiwizacja plików GBK"));
    EXPECT_EQ(report[1], QStringLiteral("SYSTEMVH.gbk;FIRMA.gbk -> ") + P("K/SYSTEMVH_GBK.VHP") + QStringLiteral(" - OK"));
    EXPECT_EQ(report[2], QString());

    report.clear();
    ASSERT_TRUE(manager.OdPakuj(P("K"), QStringLiteral("SYSTEMVH"), 1));
    EXPECT_TRUE(report.contains(P("K/SYSTEMVH_GBK.VHP") + QStringLiteral(" - OK"))) << report.join(u'\n').toStdString();
    Tpaker::SetProgramDir(QString());
}

TEST_F(PakerManagerTest, ArchiveNamesAndTheTemplate)
{
    TPakerManager manager;
    const QStringList files = {QStringLiteral("/k/BAZA.gbk"), QStringLiteral("/k/BAZA.gbk1"), QStringLiteral("/k/BAZA.gbkK")};
    // With one archive for all files the name comes from the first file, its extension in
    // capitals: BAZA.gbk gives BAZA_GBK, whatever the index.
    EXPECT_EQ(manager.ArchiveName(QStringLiteral("/z"), files, 2, QString()), QStringLiteral("/z/BAZA_GBK"));
    manager.SetJedenPlikArchiwum(false);
    // With separate archives the index picks the file and the case is kept: files[1] is BAZA.gbk1,
    // giving BAZA_gbk1. A name passed in, as in the next check, wins over both.
    EXPECT_EQ(manager.ArchiveName(QStringLiteral("/z"), files, 1, QString()), QStringLiteral("/z/BAZA_gbk1"));
    EXPECT_EQ(manager.ArchiveName(QStringLiteral("/z"), files, 1, QStringLiteral("/x/N")), QStringLiteral("/x/N"));
    // The space in "my dir" does not split the path: the template's four words stay four
    // arguments.
    EXPECT_EQ(TPakerManager::PackerArguments(QStringLiteral("a -tzip @PLIKARCHIWUM @PLIKZRODLO"), QStringLiteral("/k/my dir/FIRMA.zip"),
                                             QStringLiteral("FIRMA.gbk")),
              (QStringList{QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("/k/my dir/FIRMA.zip"), QStringLiteral("FIRMA.gbk")}));
    // A name cannot smuggle in further arguments or a shell.
    EXPECT_EQ(TPakerManager::PackerArguments(QStringLiteral("@PLIKARCHIWUM @PLIKZRODLO"), QStringLiteral("a.zip"),
                                             QStringLiteral("x; rm -rf / \"y")),
              (QStringList{QStringLiteral("a.zip"), QStringLiteral("x; rm -rf / \"y")}));
}

// The manager packing with zip as the external packer, its report going into the list.
void UseZip(TPakerManager& manager, QStringList& report)
{
    // Later calls write through this pointer, so the list must live as long as the manager is
    // used.
    manager.SetOutputList(&report);
    manager.SetRodzajArchiwizacja(Global::raInny);
    manager.SetInnyPakerExePath(QStringLiteral("/usr/bin/zip"));
    manager.SetInnyPakerExt(QStringLiteral("zip"));
    manager.SetInnyPakerParams(QStringLiteral("-q @PLIKARCHIWUM @PLIKZRODLO"));
}

TEST_F(PakerManagerTest, ZipIsTheExternalPackerAndItsArchivesUnpack)
{
    WriteFile(P("K/SYSTEMVH.gbk"), QByteArray("system ").repeated(5000));
    WriteFile(P("K/FIRMA.gbk"), QByteArray("firma ").repeated(5000));
    QStringList report;
    TPakerManager manager;
    UseZip(manager, report);
    QDir().mkpath(P("Z"));
    // The archive name is given without its extension; the manager adds the one set in UseZip.
    ASSERT_TRUE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/SYSTEMVH.gbk"), P("K/FIRMA.gbk")}, P("Z/BAZA")));
    EXPECT_TRUE(report.contains(QStringLiteral("FIRMA.gbk -> \"") + P("Z/BAZA.zip") + QStringLiteral("\" - OK")));
    const vhtest::TToolResult list = vhtest::RunTool(QStringLiteral("unzip"), {QStringLiteral("-l"), P("Z/BAZA.zip")});
    ASSERT_EQ(list.ExitCode, 0) << list.Output.toStdString();
    const QString listing = list.Out;
    EXPECT_TRUE(listing.contains(QStringLiteral("SYSTEMVH.gbk")) && listing.contains(QStringLiteral("FIRMA.gbk"))) << listing.toStdString();

    report.clear();
    // The test never creates "out", so unpacking has to make the folder itself.
    ASSERT_TRUE(manager.OdPakuj(P("out"), QStringList{P("Z/BAZA.zip")}));
    EXPECT_EQ(ReadFile(P("out/FIRMA.gbk")), ReadFile(P("K/FIRMA.gbk")));
    EXPECT_EQ(report[1], QStringLiteral("Dearchiwizacja plików archiwum"));
    EXPECT_TRUE(report.filter(QStringLiteral("Wypakowuje FIRMA.gbk")).size() == 1) << report.join(u'\n').toStdString();

    // A failing packer stops after its file with two error lines.
    report.clear();
    // The placeholder also works inside a longer word: SYSTEMVH.gbk becomes
    // nie-ma-pliku-SYSTEMVH.gbk, which does not exist, so zip fails.
    manager.SetInnyPakerParams(QStringLiteral("-q @PLIKARCHIWUM nie-ma-pliku-@PLIKZRODLO"));
    EXPECT_FALSE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/SYSTEMVH.gbk"), P("K/FIRMA.gbk")}, QString()));
    ASSERT_EQ(report.filter(QStringLiteral(" - BŁĄD")).size(), 1);
    EXPECT_EQ(report.filter(QStringLiteral("     Error Code: ")).size(), 1);
    EXPECT_EQ(report.filter(QStringLiteral("     Error Msg: ")).size(), 1);
    // No line for the second file means it was not tried after the first one failed.
    EXPECT_TRUE(report.filter(QStringLiteral("FIRMA.gbk ->")).isEmpty());

    report.clear();
    manager.SetInnyPakerExePath(P("brak/zip"));
    EXPECT_FALSE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/FIRMA.gbk")}, QString()));
    EXPECT_TRUE(report.contains(QStringLiteral("Nie znaleziono pliku :^") + P("brak/zip")));
}

// An earlier archive is replaced only by a whole new one: a packer that fails, is killed or ends well without
// writing its archive leaves it as it was and nothing beside it, and the failure is reported.
TEST_F(PakerManagerTest, AnEarlierArchiveStaysUntilTheNewOneIsWhole)
{
    WriteFile(P("K/FIRMA.gbk"), QByteArray("firma ").repeated(5000));
    WriteFile(P("K/INNA.gbk"), QByteArray("inna ").repeated(5000));
    TPakerManager manager;
    QStringList report;
    UseZip(manager, report);
    QDir().mkpath(P("Z"));
    ASSERT_TRUE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/FIRMA.gbk")}, P("Z/BAZA")));
    const QByteArray earlier = ReadFile(P("Z/BAZA.zip"));
    ASSERT_FALSE(earlier.isEmpty());
    // A non-zero exit, a signal and an exit of 0 with no archive written must all count as
    // failures, so the exit code alone cannot decide.
    for (const char* body : {"exit 3", "kill -9 $$", "exit 0", ": > \"$1\""}) {
        SCOPED_TRACE(body);
        WriteFile(P("paker.sh"), QByteArray("#!/bin/sh\n") + body + "\n");
        // The manager starts the script directly, so it needs the execute permission.
        QFile::setPermissions(P("paker.sh"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        manager.SetInnyPakerExePath(P("paker.sh"));
        report.clear();
        EXPECT_FALSE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/INNA.gbk")}, P("Z/BAZA")));
        EXPECT_EQ(ReadFile(P("Z/BAZA.zip")), earlier);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
        EXPECT_EQ(QDir(P("Z")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BAZA.zip")});
        EXPECT_EQ(report.filter(QStringLiteral("     Error Msg: ")).size(), 1) << report.join(u'\n').toStdString();
    }
    // A whole new archive replaces the earlier one and holds only what was packed now.
    manager.SetInnyPakerExePath(QStringLiteral("/usr/bin/zip"));
    // zip adds to an archive that already exists; had it been given the earlier file, FIRMA.gbk
    // would be listed as well.
    ASSERT_TRUE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/INNA.gbk")}, P("Z/BAZA")));
    const vhtest::TToolResult list = vhtest::RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), P("Z/BAZA.zip")});
    EXPECT_EQ(list.Out.trimmed(), QStringLiteral("INNA.gbk"));
}

// An archive whose name cannot be taken (another program made a folder of it) says why in Polish only, and the
// packed file goes.
TEST_F(PakerManagerTest, AnArchiveThatCannotTakeItsNameSaysWhyInPolish)
{
    WriteFile(P("K/FIRMA.gbk"), QByteArray("firma ").repeated(5000));
    TPakerManager manager;
    QStringList report;
    UseZip(manager, report);
    // The subfolder keeps BAZA.zip from being empty, so it cannot simply be replaced or removed
    // like an empty folder.
    ASSERT_TRUE(QDir().mkpath(P("Z/BAZA.zip/zajete")));
    EXPECT_FALSE(manager.Pakuj(P("Z"), P("K"), QStringList{P("K/FIRMA.gbk")}, P("Z/BAZA")));
    EXPECT_EQ(report.filter(QStringLiteral("     Error Msg: ")),
              QStringList{QStringLiteral("     Error Msg: Nie można zapisać archiwum %1: to jest folder").arg(P("Z/BAZA.zip"))});
    EXPECT_EQ(QDir(P("Z")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("BAZA.zip")});
}

TEST_F(PakerManagerTest, BackupArchivesAreFoundByTheirNames)
{
    // The content is no archive, so each file found fails with its own error line; three such
    // lines prove that all three names matched, in either case of the extension.
    for (const char* name : {"BAZA_gbk.vhp", "BAZA_gbk1.VHP", "BAZA_gbkk.vhp"})
        WriteFile(P(QStringLiteral("Z/") + QLatin1String(name)), "x");
    QStringList report;
    TPakerManager manager;
    manager.SetOutputList(&report);
    EXPECT_FALSE(manager.OdPakuj(P("Z"), QStringLiteral("BAZA"), 3));
    EXPECT_EQ(report.filter(QStringLiteral(" - BŁĄD")).size(), 3);
    EXPECT_TRUE(report.contains(P("Z/BAZA_gbk1.VHP") + QStringLiteral(" - BŁĄD")));
    // Cleared so that the message checked below can only come from the next call.
    Messages.clear();
    EXPECT_FALSE(manager.OdPakuj(P("Z"), QStringLiteral("INNA"), 2));
    EXPECT_TRUE(Messages.contains(QStringLiteral("W podanym katalogu nie znaleziono plików archiwum. Dearchiwizacja niemożliwa.")));
}

} // namespace
