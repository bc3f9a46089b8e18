/*
 * Drives the archiver's and the backup's windows as real widgets: the packing progress with its
 * Cancel, the backup's progress, the list of archives, the error list and the save dialog for
 * documents. Packing and modal dialogs block the calling test, so a test reaches their windows
 * from inside, through Tpaker's ProcessCallBack or a zero timer started beforehand.
 * OtworzPostepKopii likewise runs a lambda while its window is open. The progress manager is
 * shared between tests, so a task opened on it must be closed with EndStepIt.
 */
#include "archive/copy/Archiw.h"
#include "archive/paker/Paker.h"
#include "archive/store/DodDokZewBaza.h"
#include "archive/ui/PakWindows.h"
#include "archive/tests/ArchiveTestFiles.h"
#include "foundation/forms/oPostep.h"
#include "testing/WindowLayoutCheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using arctest::WriteFile;

class PakWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZainstalujOknaArchiwum();
        ASSERT_TRUE(dir.isValid());
        // 16 characters repeated 20000 times make 320 000 bytes, enough for the packer to report
        // progress many times; the painting test counts on more than five reports.
        WriteFile(dir.filePath(QStringLiteral("src/big.txt")), QByteArray("pozycja faktury ").repeated(20000));
        WriteFile(dir.filePath(QStringLiteral("src/small.txt")), "maly");
    }
    void TearDown() override
    {
        // These hooks are globals and would otherwise outlive the test that installed them.
        PakWindowFactory = nullptr;
        PakErrorWindow = nullptr;
        WybierzPlikDokZewHandler = nullptr;
    }
    QTemporaryDir dir;
};

// Presses Cancel in the progress window at the first progress report.
void CancelAtFirstBlock(Tpaker& paker, QString& caption, QString& proc)
{
    // The strings are captured by reference, so they must live as long as the paker may call back.
    // QTest::mouseClick hands the click straight to the button, with no event loop needed.
    paker.ProcessCallBack = [&caption, &proc](Tpaker*, int, int) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfwinPak*>(widget); window && window->isVisible()) {
                // The texts are copied before the click, while the window is surely still open.
                caption = window->windowTitle();
                proc = window->L_proc->text();
                QTest::mouseClick(window->Button1, Qt::LeftButton);
            }
    };
}

TEST_F(PakWindowsTest, CancelWhilePackingDeletesTheArchive)
{
    Tpaker paker;
    QString caption;
    QString proc;
    CancelAtFirstBlock(paker, caption, proc);
    EXPECT_FALSE(paker.PakExecuteEx(QString(), dir.filePath(QStringLiteral("src")), QStringLiteral("*.*"),
                                    dir.filePath(QStringLiteral("a"))));
    // The target was given as "a"; the packer adds ".VHP" itself, in the caption as well as in the
    // file's name.
    EXPECT_EQ(caption, QStringLiteral("Tworzenie archiwum: a.VHP"));
    EXPECT_TRUE(proc.endsWith(QStringLiteral(" %")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.VHP"))));
}

TEST(PakWindow, TheProgressWindowShowsItsTextsAndTakesCancel)
{
    TfwinPak window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Towrzenie archiwum"));
    const QStringList texts = {window.Label1->text(), window.L_fileName->text(), window.Label3->text(), window.L_elapsed->text(),
                               window.Label5->text(), window.L_estimated->text(), window.Label7->text(), window.L_all->text(),
                               window.L_proc->text(), window.Button1->text()};
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Plik:"), QStringLiteral("---"), QStringLiteral("Czas od począkku:"),
                                  QStringLiteral("00:00:00"), QStringLiteral("Przewidywany czas do końca:"), QStringLiteral("00:00:00"),
                                  QStringLiteral("Przewidywany czas całkowity:"), QStringLiteral("00:00:00"), QStringLiteral("00 %"),
                                  QStringLiteral("Anuluj")}));
    window.show();
    // Asked before and after the click, so the answer is shown to come from the button and not
    // from the window's starting state.
    EXPECT_FALSE(window.UserBreak());
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_TRUE(window.UserBreak());
}

// Nobody but the window processes events while the archiver works: a click waiting in the event queue
// still cancels.
TEST_F(PakWindowsTest, TheWindowTakesItsCancelClickDuringTheWork)
{
    bool clicked = false;
    // A zero timer fires only when events are processed, and the test runs no event loop of its
    // own. So the click can happen only if the window processes events during the packing.
    QTimer::singleShot(0, [&clicked] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfwinPak*>(widget); window && window->isVisible()) {
                QTest::mouseClick(window->Button1, Qt::LeftButton);
                clicked = true;
            }
    });
    Tpaker paker;
    EXPECT_FALSE(paker.PakExecuteEx(QString(), dir.filePath(QStringLiteral("src")), QStringLiteral("*.*"),
                                    dir.filePath(QStringLiteral("a"))));
    // Tells a cancel made by the click from a packing that failed for some other reason.
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.VHP"))));
}

// The archiver lets no events in before its first block ends, yet the progress window paints from the start
// and with every step: at each block the screen shows what the window shows.
TEST_F(PakWindowsTest, TheProgressWindowPaintsItsProgressAsTheArchiverGoes)
{
    Tpaker paker;
    QList<bool> naEkranie;
    paker.ProcessCallBack = [&naEkranie](Tpaker*, int, int) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfwinPak*>(widget); window && window->isVisible()) {
                // grabWindow takes what the screen holds, while grab renders the widget afresh.
                // They differ when the window has changed its contents but has not yet painted
                // them.
                const QImage ekran = window->screen()->grabWindow(window->winId()).toImage();
                const QImage okno = window->grab().toImage();
                // Both pictures are brought to one format, since images of different formats do
                // not compare equal. A failed screen grab counts as a mismatch.
                naEkranie << (!ekran.isNull()
                              && ekran.convertToFormat(QImage::Format_RGB32) == okno.convertToFormat(QImage::Format_RGB32));
            }
    };
    ASSERT_TRUE(paker.PakExecuteEx(QString(), dir.filePath(QStringLiteral("src")), QStringLiteral("*.*"),
                                   dir.filePath(QStringLiteral("a"))));
    // Without this, a callback that never found the window would leave the list empty and the
    // check for mismatches would pass.
    EXPECT_GT(naEkranie.size(), 5);
    EXPECT_EQ(naEkranie.count(false), 0) << naEkranie.size();
}

// The copy's progress window paints with its heading as a backup's task opens, and takes the events while the
// backup runs: the screen shows what the window shows.
TEST(PostepKopii, TheWindowIsPaintedWithItsHeadingWhileTheBackupRuns)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    QImage ekran;
    QImage obraz;
    bool widoczne = false;
    OtworzPostepKopii(QStringLiteral("Archiwizacja bazy firmy: FIRMA01"), [&] {
        QWidget* okno = postep->Okno();
        widoczne = okno->isVisible();
        ekran = okno->screen()->grabWindow(okno->winId()).toImage();
        obraz = okno->grab().toImage();
    });
    // The task is closed before the ASSERTs, because one that fails leaves the test at once and
    // would leave the task open in the shared manager.
    postep->EndStepIt();
    ASSERT_TRUE(widoczne);
    ASSERT_FALSE(ekran.isNull());
    EXPECT_EQ(ekran.convertToFormat(QImage::Format_RGB32), obraz.convertToFormat(QImage::Format_RGB32));
}

// The heading, the task's description and the "Przerwij" button all show, none over another.
TEST(PostepKopii, TheHeadingAndTheTaskEachHaveTheirOwnPlace)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    std::vector<std::string> bledy;
    QRect opisWOknie;
    QRect oknoWidac;
    bool przerwij = false;
    OtworzPostepKopii(QStringLiteral("Archiwizacja bazy firmy: FIRMA01"), [&] {
        QWidget* okno = postep->Okno();
        // Saved beside the test program for viewing by eye; no check depends on it.
        okno->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("postep-kopii.png")));
        bledy = vhtest::LayoutFaults(*okno);
        const QLabel* opis = postep->AktProgress()->FLabel;
        // The label's position is relative to its parent, so it is mapped to the window before
        // being compared with the window's rectangle.
        opisWOknie = QRect(opis->mapTo(okno, QPoint(0, 0)), opis->size());
        oknoWidac = okno->rect();
        // The null check comes first, as the button is used right after it. isVisibleTo asks
        // whether the button would show once the window does, whatever the window's own state.
        przerwij = postep->BitButton() != nullptr && postep->BitButton()->isVisibleTo(okno)
                   && postep->BitButton()->text() == QStringLiteral("Przerwij");
    });
    postep->EndStepIt();
    EXPECT_EQ(bledy, std::vector<std::string>());
    EXPECT_TRUE(oknoWidac.contains(opisWOknie));
    EXPECT_TRUE(przerwij);
}

// The copy's heading ends with the copy: the next task of the program's progress window (a grid's copy, a
// printout) is not headed "Archiwizacja".
TEST(PostepKopii, TheHeadingDoesNotOutliveTheCopy)
{
    // The empty lambda makes a copy that does nothing; only what it leaves behind matters here.
    OtworzPostepKopii(QStringLiteral("Archiwizacja bazy firmy: FIRMA01"), [] {});
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    postep->EndStepIt();
    postep->DodajOknoPostepu(QStringLiteral("Kopiowanie do schowka"), 10, false, true, {});
    // Read while the second task is still open, since closing it could change the heading.
    const QString naglowek = postep->OpisNagl();
    postep->EndStepIt();
    EXPECT_EQ(naglowek, QStringLiteral("Zadanie w toku"));
}

TEST_F(PakWindowsTest, CancelWhileUnpackingDeletesTheFileBeingWritten)
{
    // A separate Tpaker without the cancelling callback makes the archive, so that only the
    // unpacking is broken off.
    Tpaker packer;
    packer.SetRootDir(dir.filePath(QStringLiteral("src/")));
    ASSERT_TRUE(packer.PakExecuteEx(QStringLiteral("-w"), dir.filePath(QStringLiteral("src")), QStringLiteral("*.*"),
                                    dir.filePath(QStringLiteral("a"))));
    Tpaker paker;
    QString caption;
    QString proc;
    CancelAtFirstBlock(paker, caption, proc);
    EXPECT_FALSE(paker.UnPakExecuteEx(QStringLiteral("+y"), dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("out")), QString()));
    EXPECT_EQ(caption, QStringLiteral("Odtwarzanie z archiwum: a.VHP"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/big.txt"))));
}

TEST_F(PakWindowsTest, ChoiceOfPackFileListsTheArchivesOfTheKind)
{
    // Two archives whose extensions differ in letter case, and one of another kind: raVhp must
    // list the first two, raInny the zip alone.
    WriteFile(dir.filePath(QStringLiteral("k/BAZA_gbk.vhp")), "x");
    WriteFile(dir.filePath(QStringLiteral("k/BAZA_gbkk.VHP")), "x");
    WriteFile(dir.filePath(QStringLiteral("k/BAZA_gbk.zip")), "x");
    TfChoiceOfPackFile window(dir.filePath(QStringLiteral("k")), Global::raVhp);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wybór plików archiwum"));
    ASSERT_EQ(window.PackFileList->count(), 2);
    // Row 1 is the "gbkk" archive. Ticked gives back its full path and leaves out the unticked row
    // 0.
    window.PackFileList->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(window.Ticked(), QStringList{dir.filePath(QStringLiteral("k/BAZA_gbkk.VHP"))});
    TfChoiceOfPackFile zips(dir.filePath(QStringLiteral("k")), Global::raInny);
    EXPECT_EQ(zips.PackFileList->count(), 1);
}

TEST_F(PakWindowsTest, TheErrorWindowShowsTheList)
{
    TfwinPakError window({QStringLiteral("000 - a"), QStringLiteral("001 - b")});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Błędy - Komunikaty"));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("000 - a\n001 - b"));
    EXPECT_TRUE(window.Memo1->isReadOnly());
}

TEST(DokZewFilter, DialogFilterFromTheStoreFilter)
{
    // The part before the bar stays as the label; the patterns after it go into brackets, with the
    // semicolon turned into a space, as Qt's dialogs expect. A filter without a bar passes
    // unchanged.
    EXPECT_EQ(FiltrDialogu(QStringLiteral("Dokumenty(*.pdf,*.doc)|*.pdf;*.doc")),
              QStringLiteral("Dokumenty(*.pdf,*.doc) (*.pdf *.doc)"));
    EXPECT_EQ(FiltrDialogu(QStringLiteral("*.txt")), QStringLiteral("*.txt"));
}

// The save dialog proposes the name, and the chosen file gives the name and its folder with a trailing
// delimiter; without the right no dialog opens.
TEST_F(PakWindowsTest, DocumentTargetChosenInTheSaveDialog)
{
    TDodDokZewBaza store(true);
    bool prawo = false;
    // The right is granted for number 64400 alone, and only while prawo is true. The variable is
    // captured by reference, so changing it below changes the store's next answer.
    store.JestPrawoHandler = [&prawo](int32_t okno, bool) { return okno == 64400 && prawo; };
    QString name = QStringLiteral("umowa.pdf");
    QString folder;
    EXPECT_FALSE(store.SetDestDokZewFileNameAndDir(QStringLiteral("*.pdf"), name, folder, false));

    prawo = true;
    const QString target = dir.filePath(QStringLiteral("src/kopia.pdf"));
    QString proposed;
    QStringList filters;
    // Must be set before the call below, which blocks until the dialog closes; the timer then
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        dialog->selectFile(target);
        // QFileDialog declares accept as protected, while in QDialog it is public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(store.SetDestDokZewFileNameAndDir(QStringLiteral("*.pdf,*.doc"), name, folder, false));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("umowa.pdf")));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Dokumenty(*.pdf,*.doc) (*.pdf *.doc)")});
    EXPECT_EQ(name, QStringLiteral("kopia.pdf"));
    EXPECT_EQ(folder, QFileInfo(target).absolutePath() + u'/');
}

} // namespace
