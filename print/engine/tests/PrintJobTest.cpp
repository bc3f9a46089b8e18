/*
 * Runs print jobs against fake canvases, scripted messages and temporary folders, and compares the
 * traces they leave. Execute(true) prepares a job without rendering, Execute(false) goes through
 * the window hook, and DoPrintAction then renders, repeatedly if wanted, on the same job. Canvas
 * factory, window hook, saver, provider and log helper are global, so a test that sets one has to
 * unset it, mostly through a scope object. The later tests cover stored INI settings on folders
 * that refuse writing, failures during a render, and PDF files.
 */
#include "foundation/forms/oPostep.h"
#include "foundation/tests/TestServerHelper.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/Finally.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/ChildProcess.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace printtest;

namespace {

// Pages of one block each, named after their page, that log where they are drawn.
std::function<void(TTestJob&)> Pages(int count, QStringList* log, int columns = 1)
{
    return [count, log, columns](TTestJob& j) {
        for (int i = 1; i <= count; ++i) {
            // A page has 287 mm to print on, so a 281 mm block leaves 6 mm and the next block must
            // start a new page. That is what makes block number and page number agree.
            auto* block = new TBlock(QString::number(i), 281, log);
            block->Columns = columns;
            j.AddObjectTop(block, false);
        }
    };
}

struct TRangeCase {
    const char* name;
    bool all;
    int32_t since, to;
    const char* printed;
};

// The first case sets the range 3 to 4 as well, to show that printing all pages ignores it.
const TRangeCase RangeCases[] = {
    {"all pages", true, 3, 4, "1@1.1 2@2.1 3@3.1 4@4.1 5@5.1"},
    {"a range past the end stops at the last page", false, 3, 99, "3@3.1 4@4.1 5@5.1"},
    {"a range from 0 starts at the first page", false, 0, 2, "1@1.1 2@2.1"},
};

class PrintJobRange : public ::testing::TestWithParam<TRangeCase> {};

} // namespace

TEST_P(PrintJobRange, PrintsThePagesOfTheRange)
{
    TFakeCanvases canvases;
    QStringList log;
    TTestJob job(Pages(5, &log));
    job.Params()->SetPrintAllPage(GetParam().all);
    job.Params()->SetPageRangeSince(GetParam().since);
    job.Params()->SetPageRangeTo(GetParam().to);
    // The range has to be set before this call, which defines, lays out and prints in one go.
    job.ExecutePrint();
    EXPECT_EQ(log.join(u' '), QString::fromLatin1(GetParam().printed));
}

// Test names may not hold spaces, so the cases are named by index, case0 to case2, and not by
// their description.
INSTANTIATE_TEST_SUITE_P(Cases, PrintJobRange, ::testing::ValuesIn(RangeCases),
                         [](const ::testing::TestParamInfo<TRangeCase>& info) { return "case" + std::to_string(info.index); });

TEST(PrintJob, CopiesArePrintedAsDocumentsOfTheirOwnAndNoneForZero)
{
    TFakeCanvases canvases;
    QStringList log;
    TTestJob job(Pages(2, &log));
    job.Params()->SetCopyCount(2);
    job.ExecutePrint();
    // Both copies go to one canvas, as two documents on it.
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("begindoc")), 2);
    EXPECT_EQ(log.join(u' '), QStringLiteral("1@1.1 2@2.1 1@1.1 2@2.1"));
    EXPECT_EQ(job.Params()->CopyNo(), 2);

    log.clear();
    job.Params()->SetCopyCount(0);
    // The job is printed again without being defined anew. The earlier canvas had recorded two
    // documents, so a count of 0 also shows that this action got a new one.
    job.DoPrintAction(paPrintWrite);
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("begindoc")), 0);
    EXPECT_TRUE(log.isEmpty());

    // The copy count is still 0 here: it governs the printer output, while a file output ignores
    // it.
    job.Params()->SetPrintType(ptGifFile);
    job.DoPrintAction(paPrintWrite);
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("begindoc")), 1) << "a file output is written once";
    EXPECT_EQ(log.join(u' '), QStringLiteral("1@1.1 2@2.1"));
}

TEST(PrintJob, DescendingOrderRunsColumnsAndPagesBackwards)
{
    TFakeCanvases canvases;
    QStringList log;
    TTestJob job(Pages(2, &log, 2));
    job.Params()->SetPageOrderType(potDownto);
    job.ExecutePrint();
    // Columns form the outer loop and pages the inner one, both descending: column 2 of pages 2
    // and 1, then column 1 of pages 2 and 1.
    EXPECT_EQ(log.join(u' '), QStringLiteral("2@2.2 1@1.2 2@2.1 1@1.1"));
}

TEST(PrintJob, OddPagesFirstAsksBeforeTheEvenOnes)
{
    TFakeCanvases canvases;
    TScriptedMessages messages;
    QStringList log;
    TTestJob job(Pages(2, &log));
    job.Params()->SetPageOrderType(potFirstOdd);
    job.Params()->SetPrintAllPage(false);
    // With page 2 alone in the range the odd pass has nothing to draw, yet the question is still
    // asked before the even pass.
    job.Params()->SetPageRangeSince(2);
    job.Params()->SetPageRangeTo(2);
    job.ExecutePrint();
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Wydrukowano nieparzyste strony. Kontynuować parzyste?")});
    // The filter keeps begindoc and enddoc and drops the page calls, leaving one pair per pass.
    EXPECT_EQ(canvases.Factory.LastCanvas->Calls.filter(QStringLiteral("doc")).join(u' '),
              QStringLiteral("begindoc enddoc begindoc enddoc"))
        << "the odd pass opens and closes an empty document";
    EXPECT_EQ(log.join(u' '), QStringLiteral("2@2.1"));

    log.clear();
    // With the whole range and two copies, a full run would log four pages. The No after the first
    // odd pass leaves just page 1, so page 2 and the second copy are both dropped.
    messages.Answers = {TKomButtonType::kNie};
    job.Params()->SetPrintAllPage(true);
    job.Params()->SetCopyCount(2);
    job.DoPrintAction(paPrintWrite);
    EXPECT_EQ(log.join(u' '), QStringLiteral("1@1.1")) << "No ends the whole printing, further copies included";
}

TEST(PrintJob, NewSheetForEveryPageAsksAndPrintsEachPageAlone)
{
    TFakeCanvases canvases;
    TScriptedMessages messages;
    QStringList log;
    TTestJob job(Pages(3, &log, 2));
    job.Params()->SetPageOrderType(potAscEveryPage);
    // Three pages of two columns could ask six times. OK prints page 1 column 1, No skips the next
    // sheet and goes on asking, and Cancel at the third question ends the printing.
    messages.Answers = {TKomButtonType::kOK, TKomButtonType::kNie, TKomButtonType::kAnuluj};
    job.ExecutePrint();
    EXPECT_EQ(log.join(u' '), QStringLiteral("1@1.1"));
    ASSERT_EQ(messages.Shown.size(), 3);
    EXPECT_EQ(messages.Shown[0], QStringLiteral("Drukuję 1 stronę z 3, 1 kolumnę z 2 . Włóż nową kartkę."));
    // The two sheets that were turned down add no document of their own.
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("begindoc")), 1);
}

namespace {

// Kept apart from the provider because the job receives the provider as a unique_ptr; the test
// reads and changes this log instead.
struct TProviderLog {
    int Saved = 0;
    TPrintType SavedType = ptGraphics;
    bool CanSave = true;
};

class TTestProvider : public TPrintBaseSaverProvider {
public:
    explicit TTestProvider(TProviderLog* aLog) : fLog(aLog) {}
    int32_t SaveToBase(TPrintParamList*, TPrintType aPrintType, const QString&, const QString&) override
    {
        ++fLog->Saved;
        fLog->SavedType = aPrintType;
        // An arbitrary id, which the job is expected to hand back as the last stored printout.
        return 41;
    }
    bool CanSave(TPrintParamList*) override { return fLog->CanSave; }
    void ShowBrowse(int32_t, int32_t) override {}
    bool BrowseHasRows(int32_t, int32_t) override { return false; }

private:
    TProviderLog* fLog;
};

// Registers a provider class for the life of the object.
class TProviderScope {
public:
    TProviderScope()
    {
        // The lambda captures this, so the scope must stay at its address and outlive the jobs
        // that create providers through it. Copying is deleted for that reason.
        TPrintManager::SetPrintBaseSaverProviderClass(
            [this](int32_t) { return std::make_unique<TTestProvider>(&Log); });
    }
    ~TProviderScope() { TPrintManager::SetPrintBaseSaverProviderClass({}); }
    TProviderScope(const TProviderScope&) = delete;
    TProviderScope& operator=(const TProviderScope&) = delete;
    TProviderLog Log;
};

} // namespace

TEST(PrintJob, AProviderThatKeepsPrintoutsGetsASecondRenderAsPdfBase)
{
    TFakeCanvases canvases;
    TProviderScope provider;
    QStringList log;
    TTestJob job(Pages(1, &log));
    job.ExecutePrint();
    // One print action renders twice: first in the chosen type, then as ptPDFBase for the copy
    // that is stored.
    EXPECT_EQ(job.Types, (QList<TPrintType>{ptGraphics, ptPDFBase}));
    EXPECT_EQ(provider.Log.Saved, 1);
    EXPECT_EQ(provider.Log.SavedType, ptGraphics) << "the type the user chose is stored with the copy";
    EXPECT_EQ(job.GetLast_ID_DODDOKUMWYDRUK(), 41);
    // The second render switches the type and action for its own use; both have to be back
    // afterwards, or the next print would go out as a database PDF.
    EXPECT_EQ(job.Params()->PrintType(), ptGraphics);
    EXPECT_EQ(job.getPrintAction(), paPrintWrite);

    // Types gathers entries across actions, so it is emptied to look at the next one alone.
    job.Types.clear();
    job.DoPrintAction(paPreview);
    EXPECT_EQ(job.Types, QList<TPrintType>{ptGraphics}) << "a preview is never stored";
    EXPECT_FALSE(canvases.Factory.LastDevice);

    job.Types.clear();
    // With storing refused, the second render is skipped as well and not just the save.
    provider.Log.CanSave = false;
    job.DoPrintAction(paPrintWrite);
    EXPECT_EQ(job.Types, QList<TPrintType>{ptGraphics});
}

TEST(PrintJob, ProviderThatAllowsOnlyYesForcesTheDatabaseCopy)
{
    TFakeCanvases canvases;
    TProviderScope provider;
    // The allowed kinds are narrowed inside the definition, while the job is being prepared. With
    // psYes as the single kind left, preparation has to settle on it without asking.
    TTestJob job([](TTestJob& j) {
        j.Provider()->PrintSaveToRegisterKindSet = {psYes};
    });
    job.Execute(true);
    EXPECT_EQ(job.Params()->SaveToRegisterKind(), psYes);
}

namespace {

// The counters are static because the job creates the saver through the registered function and
// the test holds no pointer to it. They carry over between tests, so a test resets them first.
class TCountingSaver : public IPrintSaver {
public:
    using IPrintSaver::IPrintSaver;
    void Read(Global::TlistObject*) override { ++Reads; }
    void Write(Global::TlistObject*) override { ++Writes; }
    static inline int Reads = 0;
    static inline int Writes = 0;
};

} // namespace

TEST(PrintJob, SettingsAreWrittenOnlyWhenTheWindowKeepsThem)
{
    TFakeCanvases canvases;
    TPrintManager::SetPrintSaver({[](QObject* owner, const QString&, const QString&) { return new TCountingSaver(owner); }, false});
    int result = 13;
    // The hook holds result by reference, so changing it between the two runs changes what the
    // window answers. The preview inside it needs the settings read already.
    ShowPrintWindowHook = [&result](TPrintManager& job, bool) {
        job.DoPrintAction(paPreview);
        return result;
    };
    TCountingSaver::Reads = TCountingSaver::Writes = 0;
    {
        // The inner block destroys the job before the hook and the saver are taken away.
        TTestJob job;
        job.Execute(false);
        result = 2;
        job.Execute(false);
    }
    // Must be cleared before the test returns, because the hook refers to the local result.
    ShowPrintWindowHook = nullptr;
    TPrintManager::SetPrintSaver({});
    // Both runs read the settings, but just one of the two window results leads to a write.
    EXPECT_EQ(TCountingSaver::Reads, 2);
    EXPECT_EQ(TCountingSaver::Writes, 1);
}

namespace {

// Writes down the progress window's heading as its preparation and its render see it.
class THeadingsJob : public TTestJob {
public:
    THeadingsJob()
        : TTestJob([](TTestJob& j) { j.AddObjectTop(new TBlock(QStringLiteral("1"), 20), false); },
                   QStringLiteral("Wydruki definiowane"))
    {
        // The base constructor turns progress off; these headings exist while it is on.
        SetNoProgress(false);
    }
    // Notes the heading while the objects are defined. PrepareData notes it a second time, so a
    // full run leaves two entries.
    void DefineObjects() override { Headings << PodajZarzadcePostepu()->OpisNagl(); }
    bool PrepareData() override
    {
        Headings << PodajZarzadcePostepu()->OpisNagl();
        return true;
    }
    QStringList Headings;
};

} // namespace

// The progress window is one for the whole program: a printout's preparation and its render are headed with the
// printout's own title, not with what an earlier task (a data copy) left there, which comes back afterwards.
TEST(PrintJob, ItsProgressTasksAreHeadedWithThePrintoutsTitle)
{
    TFakeCanvases canvases;
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    const QString archiwum = QStringLiteral("Archiwizacja bazy firmy: FIRMA01");
    // Stands for a heading left by an earlier task; the job must replace it while working and
    // restore it at the end.
    postep->SetOpisNagl(archiwum);
    THeadingsJob job;
    job.Execute(true);
    job.DoPrintAction(paPrintWrite);
    // Two calls but one action: Execute(true) prepares the job and renders nothing.
    EXPECT_EQ(job.Actions.size(), 1);
    EXPECT_EQ(job.Headings, QStringList(2, QStringLiteral("Wydruk: Wydruki definiowane")));
    EXPECT_EQ(postep->OpisNagl(), archiwum);
    // A null current task shows that the job closed the progress tasks it had opened.
    EXPECT_EQ(postep->AktProgress(), nullptr);
}

TEST(PrintJob, AFailingIniSaverLeavesTheJobWithoutStoredSettings)
{
    TFakeCanvases canvases;
    // The true after the function marks a saver whose failure to start is logged and tolerated.
    // The job then has a null saver and works with defaults.
    TPrintManager::SetPrintSaver(
        {[](QObject*, const QString&, const QString&) -> IPrintSaver* { throw Exception(QStringLiteral("no folder")); }, true});
    TTestServerHelper host(true);
    ServerHelper = &host;
    // The helper is a local object behind a global pointer. Clearing it this way also covers an
    // early return from the ASSERT below.
    TFinally unset([] { ServerHelper = nullptr; });
    TTestJob job;
    EXPECT_NO_THROW(job.Execute(true));
    EXPECT_EQ(job.Saver(), nullptr);
    ASSERT_EQ(host.Lines.size(), 1) << "the failure is logged once";
    EXPECT_TRUE(host.Lines.at(0).contains(QStringLiteral("no folder"))) << host.Lines.at(0).toStdString();
    EXPECT_TRUE(host.Lines.at(0).contains(QStringLiteral("ustawień domyślnych"))) << host.Lines.at(0).toStdString();
    // The same failure with false is not tolerated: the exception reaches the caller of Execute.
    TPrintManager::SetPrintSaver(
        {[](QObject*, const QString&, const QString&) -> IPrintSaver* { throw Exception(QStringLiteral("no table")); }, false});
    TTestJob other;
    EXPECT_THROW(other.Execute(true), Exception);
    TPrintManager::SetPrintSaver({});
}

namespace {

// The program's INI store on the folders given, unset again at the end.
class TIniStore {
public:
    TIniStore(const QString& aStan, const QString& aWspolny)
    {
        TPrintManager::SetPrintSaver(
            {[](QObject* owner, const QString& local, const QString& common) -> IPrintSaver* {
                 return new TPrintSaverINI(owner, local, common);
             },
             true});
        // The saver function receives these two folders as its local and common arguments, so both
        // are set before a job runs.
        TPrintManager::SetCommonDirectory(aWspolny);
        TPrintManager::SetLocalDirectory(aStan);
        ServerHelper = &Host;
    }
    ~TIniStore()
    {
        ServerHelper = nullptr;
        // The store does not set this hook itself; it clears it so that tests using the store need
        // no cleanup for their window lambdas.
        ShowPrintWindowHook = nullptr;
        TPrintManager::SetPrintSaver({});
        TPrintManager::SetCommonDirectory(QString());
        TPrintManager::SetLocalDirectory(QString());
    }
    TIniStore(const TIniStore&) = delete;
    TIniStore& operator=(const TIniStore&) = delete;

    TTestServerHelper Host{true};
};

// What a save the user asks for says, the job run to its end.
QString SaveMessage(TTestJob& job)
{
    try {
        // Passing false brings in the window hook, whose result decides whether a save is tried.
        // An empty return therefore means that nothing was thrown, including the case where no
        // save was asked for.
        job.Execute(false);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// Settings kept on a disk the user may only read (a shared folder closed to him, a read-only disk) are read all
// the same: the printout has them. A save he asks for says which folder and why it failed.
TEST(PrintJob, IniSettingsOnADiskTheUserMayOnlyReadAreReadAndASaveSaysWhyItFails)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    QDir().mkpath(disk.File(QStringLiteral("stanowisko")));
    // The workstation folder holds settings per print id, and the common folder holds the global
    // ones. One value in each shows that both files are read.
    disk.Write(QStringLiteral("stanowisko/UstWydr"), "[PRINTID_7]\nCOPYCOUNT=3\n");
    disk.Write(QStringLiteral("UstOnlyWydr"), "[GLOBAL]\nDONAZWAPLIKDODAJNAZWAFIRMA=1\n");
    // The files have to be written before this, as nothing can be added afterwards.
    disk.ReadOnly();
    TFakeCanvases canvases;
    TIniStore store(disk.File(QStringLiteral("stanowisko")), disk.Path());
    int copies = 0;
    bool prefix = false;
    // By the time the window opens the settings are loaded, so the hook can note them. It then
    // prints and asks to keep the settings, which starts the failing save.
    ShowPrintWindowHook = [&](TPrintManager& job, bool) {
        copies = job.Params()->CopyCount();
        prefix = job.Params()->DoNazwaPlikDodajNazwaFirma();
        job.DoPrintAction(paPrintWrite);
        return int(TPrintManager::PrintWindowKeepSettings);
    };
    TTestJob job(Pages(1, nullptr));
    EXPECT_EQ(SaveMessage(job), QStringLiteral("Ustawienia wydruku \"Test\" nie zostały zapisane: wspólny katalog \"%1\": "
                                               "dysk jest tylko do odczytu.")
                                    .arg(disk.Path()));
    EXPECT_EQ(copies, 3);
    EXPECT_TRUE(prefix);
    EXPECT_EQ(job.Actions.size(), 1) << "the printout ran";
    // A failed read would be logged; the failed save is told to the caller alone.
    EXPECT_EQ(store.Host.Lines, QStringList()) << "nothing kept them from being read";
}

// A workstation folder that cannot be made leaves the printout with its defaults; a save the user asks for says
// why nothing was kept instead of passing for done.
TEST(PrintJob, AWorkstationFolderThatCannotBeMadeMakesTheSaveSayWhy)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    disk.ReadOnly();
    TFakeCanvases canvases;
    // The folder does not exist, and the disk is already read-only, so the saver can neither read
    // from it nor create it.
    const QString stanowisko = disk.File(QStringLiteral("Wydruki_stacja_nobody"));
    TIniStore store(stanowisko, disk.Path());
    ShowPrintWindowHook = [](TPrintManager& job, bool) {
        job.DoPrintAction(paPrintWrite);
        return int(TPrintManager::PrintWindowKeepSettings);
    };
    TTestJob job(Pages(1, nullptr));
    EXPECT_EQ(SaveMessage(job),
              QStringLiteral("Ustawienia wydruku \"Test\" nie zostały zapisane: nie można utworzyć katalogu: %1: dysk jest "
                             "tylko do odczytu.")
                  .arg(stanowisko));
    EXPECT_EQ(job.Actions.size(), 1) << "the printout ran";
    // The one line comes from the reading, which fell back to defaults. The save failure arrives
    // as the exception compared above.
    ASSERT_EQ(store.Host.Lines.size(), 1);
    EXPECT_TRUE(store.Host.Lines.at(0).contains(QStringLiteral("ustawień domyślnych"))) << store.Host.Lines.at(0).toStdString();
}

// Settings that another workstation is writing at the moment: the printout goes on with its defaults and a save the
// user asks for fails; each message says once what could not be done, for which printout, and why.
TEST(PrintJob, SettingsAnotherWorkstationHoldsAreToldOnceWhenReadAndWhenSaved)
{
    vhtest::TempDir stan;
    vhtest::TempDir wspolny;
    TFakeCanvases canvases;
    TIniStore store(stan.Path(), wspolny.Path());
    // Replaces the function the store has just registered, so it must follow the store's
    // construction. The shorter lock timeout keeps the test from waiting long, once for the read
    // and once for the save; the store's destructor unregisters this function too.
    TPrintManager::SetPrintSaver({[](QObject* owner, const QString& local, const QString& common) -> IPrintSaver* {
                                      auto* saver = new TPrintSaverINI(owner, local, common);
                                      saver->SetLockTimeoutMs(200);
                                      return saver;
                                  },
                                  true});
    // Taking this lock file plays the other workstation. It stays held through both the read and
    // the save, until the test ends.
    QLockFile other(wspolny.File(QStringLiteral("UstOnlyWydr.lock")));
    ASSERT_TRUE(other.tryLock(0));
    // Nothing is printed in the window, so the messages come from reading and saving alone.
    ShowPrintWindowHook = [](TPrintManager&, bool) { return int(TPrintManager::PrintWindowKeepSettings); };
    TTestJob job(Pages(1, nullptr));
    const QString busy = QStringLiteral("wspólny katalog \"%1\" jest teraz zajęty przez inny program.").arg(wspolny.Path());
    EXPECT_EQ(SaveMessage(job), QStringLiteral("Ustawienia wydruku \"Test\" nie zostały zapisane: ") + busy);
    ASSERT_EQ(store.Host.Lines.size(), 1);
    // Compares the end of the line, so the log may put something in front of the message.
    EXPECT_TRUE(store.Host.Lines.at(0).endsWith(QStringLiteral("Nie można odczytać ustawień wydruku: ") + busy
                                                + QStringLiteral(" Wydruk użyje ustawień domyślnych.")))
        << store.Host.Lines.at(0).toStdString();
}

namespace {

// What another user of the machine (uid 65534) meets printing with the program's INI store on these folders and
// asking to keep the settings: the copy count and company prefix the printout had, then what the save said.
QString OtherUserSaves(const QString& aStan, const QString& aWspolny)
{
    // The canvases, store and job are built inside the lambda, so they are made and used as the
    // other user. The answer comes out as a single string, such as "3 1|" followed by the save
    // message.
    return vhtest::AsOtherUser([&] {
        TFakeCanvases canvases;
        TIniStore store(aStan, aWspolny);
        QString read;
        ShowPrintWindowHook = [&read](TPrintManager& job, bool) {
            read = QStringLiteral("%1 %2|").arg(job.Params()->CopyCount()).arg(job.Params()->DoNazwaPlikDodajNazwaFirma());
            return int(TPrintManager::PrintWindowKeepSettings);
        };
        TTestJob job(Pages(1, nullptr));
        // Has to run before read is used below: the window hook fills read during this call.
        const QString message = SaveMessage(job);
        return read + message;
    });
}

} // namespace

// An ordinary user whom the installation's shared folder lets only read gets the shared settings and his own, and
// a save he asks for says it failed and why; so does one whose workstation folder cannot be made there.
TEST(PrintJob, AUserWhoMayNotWriteTheSharedFolderLearnsWhyASaveFails)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    vhtest::TempDir shared;
    // With 0755 the other user may enter the folder and read it, but not create or replace files
    // there.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 0755), 0);
    shared.Write(QStringLiteral("UstOnlyWydr"), "[GLOBAL]\nDONAZWAPLIKDODAJNAZWAFIRMA=1\n");
    const QString own = shared.File(QStringLiteral("Wydruki_stacja_nobody"));
    ASSERT_TRUE(QDir().mkpath(own));
    const QString ustWydr = shared.Write(QStringLiteral("Wydruki_stacja_nobody/UstWydr"), "[PRINTID_7]\nCOPYCOUNT=3\n");
    // The user owns his folder and its file, so the shared folder is the one place that can refuse
    // him.
    for (const QString& path : {own, ustWydr})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    // The leading "3 1" shows that the copy count from his own file and the prefix from the shared
    // file were both read before the save failed.
    EXPECT_EQ(OtherUserSaves(own, shared.Path()),
              QStringLiteral("3 1|Ustawienia wydruku \"Test\" nie zostały zapisane: wspólny katalog \"%1\": brak "
                             "uprawnień do zapisu.")
                  .arg(shared.Path()));
    // The user may write both folders, not a file that another user made there for himself alone: the save
    // changes neither file.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 0777), 0);
    // This file was written by root, so the user can read it but not write it, although the folder
    // itself is now open to him.
    const QString ustOnlyWydr = shared.File(QStringLiteral("UstOnlyWydr"));
    EXPECT_EQ(OtherUserSaves(own, shared.Path()),
              QStringLiteral("3 1|Ustawienia wydruku \"Test\" nie zostały zapisane: plik \"%1\": brak uprawnień do "
                             "zapisu.")
                  .arg(ustOnlyWydr));
    // Turns the case round: the shared file now belongs to the user and his own settings file to
    // root. The message has to name the other file this time.
    shared.Write(QStringLiteral("UstOnlyWydr"), "[GLOBAL]\nDONAZWAPLIKDODAJNAZWAFIRMA=1\n");
    ASSERT_EQ(::chown(QFile::encodeName(ustOnlyWydr).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chown(QFile::encodeName(ustWydr).constData(), 0, 0), 0);
    EXPECT_EQ(OtherUserSaves(own, shared.Path()),
              QStringLiteral("3 1|Ustawienia wydruku \"Test\" nie zostały zapisane: plik \"%1\": brak uprawnień do "
                             "zapisu.")
                  .arg(ustWydr));
    // The user could have written this file, so unchanged contents show that the save did not
    // store one half and then fail on the other.
    QFile wspolny(ustOnlyWydr);
    ASSERT_TRUE(wspolny.open(QIODevice::ReadOnly));
    EXPECT_EQ(wspolny.readAll(), QByteArray("[GLOBAL]\nDONAZWAPLIKDODAJNAZWAFIRMA=1\n"));
    // Closes the shared folder again, so that the missing workstation folder below cannot be
    // created in it.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 0755), 0);

    const QString none = shared.File(QStringLiteral("Wydruki_stacja2_nobody"));
    // "1 0" are the defaults. The shared file still says 1 for the prefix, but without the
    // workstation folder neither file's values are used.
    EXPECT_EQ(OtherUserSaves(none, shared.Path()),
              QStringLiteral("1 0|Ustawienia wydruku \"Test\" nie zostały zapisane: nie można utworzyć katalogu: %1: brak "
                             "uprawnień do zapisu.")
                  .arg(none));
}

TEST(PrintJob, AFailingPageStillClosesThePageAndDocumentAndClearsTheRender)
{
    TFakeCanvases canvases;
    QStringList log;
    TBlock* failing = nullptr;
    TTestJob job([&](TTestJob& j) {
        // Pages returns a function, which is called at once on this job. The last object is then
        // the block of page 2, and the cast holds because Pages adds nothing but TBlock objects.
        Pages(2, &log)(j);
        failing = static_cast<TBlock*>(j.LastObject());
    });
    // Preparing first runs the definition, which sets the pointer; the block can then be told to
    // fail before the render starts.
    job.Execute(true);
    failing->Fail = true;
    EXPECT_THROW(job.DoPrintAction(paPrintWrite), Exception);
    // Keeps the document and page calls and leaves out whatever drawing calls the canvas recorded
    // between them.
    const QStringList calls = canvases.Factory.LastCanvas->Calls.filter(QRegularExpression(QStringLiteral("doc|page")));
    // The second newpage belongs to the page whose drawing throws. It is still followed by endpage
    // and enddoc, so the output is closed in the usual order.
    EXPECT_EQ(calls.join(u' '), QStringLiteral("begindoc newpage endpage newpage endpage enddoc"));
    EXPECT_EQ(job.PageList()->Count(), 0);
}

namespace {

// An output canvas whose page and document ends fail.
class TFailingCloseCanvas : public TPageRecordingCanvas {
public:
    void EndPage() override
    {
        // The call is recorded before the throw, so the test can count attempts to close that
        // failed.
        TPageRecordingCanvas::EndPage();
        throw Exception(QStringLiteral("closing the page failed"));
    }
    void EndDoc() override
    {
        TPageRecordingCanvas::EndDoc();
        throw Exception(QStringLiteral("closing the document failed"));
    }
};

class TFailingCloseFactory : public TFakeCanvasFactory {
public:
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager&, TPrintType, bool) override
    {
        auto canvas = std::make_unique<TFailingCloseCanvas>();
        LastCanvas = canvas.get();
        return canvas;
    }
};

// pageFails adds a drawing failure in front of the two closing failures, and error is the message
// expected to win.
struct TCloseFailureCase {
    bool pageFails;
    const char* error;
};

class PrintJobCloseFailure : public ::testing::TestWithParam<TCloseFailureCase> {};

} // namespace

TEST_P(PrintJobCloseFailure, TheFirstErrorReachesTheCaller)
{
    TFakeCanvases canvases;
    TFailingCloseFactory factory;
    // Takes the place of the factory that canvases installed. The destructor of canvases sets the
    // hook to null at the end, which covers this one too.
    PrintCanvasFactoryHook = &factory;
    QStringList log;
    TBlock* failing = nullptr;
    TTestJob job([&](TTestJob& j) {
        Pages(1, &log)(j);
        failing = static_cast<TBlock*>(j.LastObject());
    });
    job.Execute(true);
    failing->Fail = GetParam().pageFails;
    try {
        job.DoPrintAction(paPrintWrite);
        FAIL() << "the render must fail";
    } catch (const Exception& e) {
        // With a failing page three exceptions occur: drawing, page end, document end. The drawing
        // error must come through; without it, the page error must win over the document error.
        EXPECT_EQ(e.Message(), QString::fromLatin1(GetParam().error));
    }
    // One attempt at each close, even though the page end throws before the document end is
    // reached.
    EXPECT_EQ(factory.LastCanvas->Count(QStringLiteral("endpage")), 1);
    EXPECT_EQ(factory.LastCanvas->Count(QStringLiteral("enddoc")), 1);
    EXPECT_EQ(job.PageList()->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintJobCloseFailure,
                         ::testing::Values(TCloseFailureCase{true, "drawing failed"},
                                           TCloseFailureCase{false, "closing the page failed"}));

TEST(PrintJob, FooterTextCarriesThePrintingTime)
{
    TFakeCanvases canvases;
    TTestJob job;
    job.Params()->SetDateAndTimeOnFooter(true);
    job.ExecutePreview();
    ASSERT_NE(job.MoveFooter(), nullptr);
    // Checks the shape of the date and time and not their value, which depends on when the test
    // runs. The pattern ends in two spaces.
    const QString stamp = QStringLiteral("^\\(data i czas wydruku: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\)  ");
    // The footer made by the first render adds a space to its text; a renewed text is taken as it is.
    EXPECT_TRUE(QRegularExpression(stamp + QStringLiteral(" $")).match(job.MoveFooter()->LeftText()).hasMatch())
        << job.MoveFooter()->LeftText().toStdString();
    job.DoPrintAction(paPreview);
    EXPECT_TRUE(QRegularExpression(stamp + u'$').match(job.MoveFooter()->LeftText()).hasMatch())
        << job.MoveFooter()->LeftText().toStdString();
}

TEST(PrintJob, APrinterPreviewOnlyOpensAndClosesTheDocument)
{
    TFakeCanvases canvases;
    QStringList log;
    TTestJob job(Pages(2, &log));
    // The job lays the pages out without drawing them, so the canvas sees an empty document and
    // the log stays empty although there are two pages.
    job.ExecutePreview();
    EXPECT_EQ(canvases.Factory.LastCanvas->Calls.join(u' '), QStringLiteral("begindoc enddoc"));
    EXPECT_EQ(job.Params()->CopyNo(), 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST(PrintJob, SaveAsPdfNamesTheMissingPdfCanvas)
{
    // No canvas factory is installed here, so making the PDF output has to fail with an error that
    // names the type.
    TTestJob job;
    // saveAsPdf works on a copy of the job. Without this function createCopy returns null.
    job.Copy = [] { return new TTestJob(); };
    vhtest::TempDir dir;
    try {
        job.saveAsPdf(dir.Path(), QStringLiteral("x.pdf"));
        FAIL() << "no PDF canvas is registered";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ptPDFFile"))) << e.Message().toStdString();
    }
}

namespace {

// A block that writes itself to a table output.
class TTableBlock : public TBlock {
public:
    using TBlock::TBlock;
    bool CanWriteToTable() override { return true; }
    void WriteToTable(TPrAction aPrintAction) override { Written << aPrintAction; }
    QList<TPrAction> Written;
};

// An output canvas that writes one file per document into the settings' folder.
class TFileCanvas : public TPageRecordingCanvas {
public:
    // Has to be called before EndDoc, which takes the folder and file name from these settings.
    // The canvas keeps the pointer and does not own it.
    void SetParams(TPrintParamList* aParamList) override { fParams = aParamList; }
    void EndDoc() override
    {
        const QString name = QDir(fParams->DirectoryName()).filePath(fParams->FileNameForPrintToFile() + QStringLiteral(".pdf"));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write("%PDF-1.4 new");
        file.close();
        // Reports the written path in the settings, so that the job can find the file and move it
        // to the name the caller asked for.
        fParams->SetGeneratedFile(name);
    }

private:
    TPrintParamList* fParams = nullptr;
};

class TFileCanvasFactory : public TFakeCanvasFactory {
public:
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager&, TPrintType, bool) override
    {
        return std::make_unique<TFileCanvas>();
    }
};

} // namespace

TEST(PrintJob, TableOutputsWriteThemselvesWithoutCanvases)
{
    TFakeCanvases canvases;
    // The test keeps the pointer to read Written after the run, while the job is still alive.
    auto* block = new TTableBlock(QStringLiteral("T"), 10);
    TTestJob job([block](TTestJob& j) { j.AddObjectTop(block, false); });
    job.Params()->SetPrintType(ptDBFFile);
    job.ExecutePrint();
    EXPECT_TRUE(job.Params()->CanWriteToTabObj());
    EXPECT_EQ(block->Written, QList<TPrAction>{paPrintWrite});
    // The block wrote itself, so the factory was not asked for an output canvas.
    EXPECT_EQ(canvases.Factory.Made, 0);
}

TEST(PrintJob, SaveAsPdfMovesTheGeneratedFileOverAnExistingOne)
{
    TFileCanvasFactory factory;
    PrintCanvasFactoryHook = &factory;
    vhtest::TempDir dir;
    const QString target = dir.Write(QStringLiteral("wynik.pdf"), "old");
    TTestJob job(Pages(1, nullptr), QStringLiteral("Faktura"));
    // The copy carries the same title, so its canvas first writes Faktura.pdf, and that file is
    // then moved to wynik.pdf.
    job.Copy = [] { return new TTestJob(Pages(1, nullptr), QStringLiteral("Faktura")); };
    job.saveAsPdf(dir.Path(), QStringLiteral("wynik.pdf"));
    PrintCanvasFactoryHook = nullptr;
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-1.4 new"));
    // The intermediate file must be gone, which tells a move from a plain copy.
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("Faktura.pdf"))));
}

// A PDF saved over another user's file in a shared folder writes it over: the file keeps its mode, owner and group.
TEST(PrintJob, SaveAsPdfOverAFileKeepsItsModeOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TFileCanvasFactory factory;
    PrintCanvasFactoryHook = &factory;
    // Clears the hook on the early returns of the ASSERT lines as well, since the factory is local
    // to the test.
    const TFinally unhook([] { PrintCanvasFactoryHook = nullptr; });
    vhtest::TempDir dir;
    const QString target = dir.Write(QStringLiteral("wynik.pdf"), "old");
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    // Group write is not part of the mode a new file gets under the common umask of 022, so a file
    // created afresh would show up in the mode check below.
    ASSERT_EQ(::chmod(path.constData(), 0664), 0);
    TTestJob job(Pages(1, nullptr), QStringLiteral("Faktura"));
    job.Copy = [] { return new TTestJob(Pages(1, nullptr), QStringLiteral("Faktura")); };
    job.saveAsPdf(dir.Path(), QStringLiteral("wynik.pdf"));
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // The mask strips the file type bits that st_mode also carries and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-1.4 new"));
    // Hidden entries are listed too, so a temporary file left beside the target would fail the
    // comparison.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("wynik.pdf")});
}

TEST(PrintJob, PreviewPrintHandlersUseADeviceCanvasAndPutThePreviewBack)
{
    TFakeCanvases canvases;
    QStringList log;
    // The preview of a printer output keeps its pages while its window is open: the handlers run then.
    struct TPreviewJob : TTestJob {
        using TTestJob::TTestJob;
        void AfterPrintAction(TPrAction aPrintAction) override
        {
            // The flag keeps the handler from being started again if printing from it leads back
            // to this method.
            if (aPrintAction == paPreview && !InHandler) {
                InHandler = true;
                Preview = PrintCanvas();
                // Prints page 2 from inside the open preview. That needs a canvas of its own, so
                // the preview's canvas is noted before and compared after.
                onPrintPage(2, 1, nullptr);
                Restored = PrintCanvas() == Preview;
            }
            TTestJob::AfterPrintAction(aPrintAction);
        }
        bool InHandler = false;
        bool Restored = false;
        IPrintCanvas* Preview = nullptr;
    };
    TPreviewJob preview(Pages(3, &log));
    preview.ExecutePreview();
    EXPECT_TRUE(preview.Restored);
    // A printer preview draws no pages itself, so this single entry comes from the handler.
    EXPECT_EQ(log.join(u' '), QStringLiteral("2@2.1"));
    // The last canvas made is the handler's, and it was requested for the device, unlike the
    // preview's own.
    EXPECT_TRUE(canvases.Factory.LastDevice);
}

TEST(PrintJob, PreparingTheDefinitionKeepsTheProgrammersValuesAndAppliesTheBasicKit)
{
    TPrintParamEditStr* note = nullptr;
    TTestJob job([&note](TTestJob& j) {
        // Made inside the definition, so the outer pointer is null until PrepareDefinition has
        // run.
        note = new TPrintParamEditStr(20, QStringLiteral("Uwagi"), QStringLiteral("programista"));
        note->SetPrintParamOnWindow(ppwKit);
        j.Params()->AddParam(note);
        // Set by the definition; the basic kit applied afterwards must leave it at 2.
        j.Params()->SetCopyCount(2);
    });
    job.PrepareDefinition();
    ASSERT_NE(note, nullptr);
    // One parameter was added, so one value is kept: the text it was created with, stored before
    // the kit is applied.
    ASSERT_EQ(job.Params()->ProgramerDefinitionObjectList()->Count(), 1);
    EXPECT_EQ(job.Params()->ProgramerDefinitionObjectList()->Strings(0), QStringLiteral("programista"));
    EXPECT_TRUE(note->IsSaved()) << "the basic kit applied its values";
    EXPECT_EQ(job.Params()->KitOfParams(), 1);
    EXPECT_EQ(job.Params()->CopyCount(), 2);
}
