/*
 * Drives the folder picker functions and the TSelDir dialog through simulated keys and clicks, and
 * checks the drive rules directly. Opening a picker or the dialog blocks the test, so each test
 * first queues its step on a zero timer; the step runs inside the modal loop and must close the
 * window before the blocking call can return. Results, the messages recorded by TScriptedMessages
 * and the folders on disk are compared afterwards.
 */
#include "print/engine/tests/ScriptedMessages.h"
#include "print/engine/ui/SelectDir.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the step on the folder picker once it is open.
void OnPicker(const std::function<void(QFileDialog*)>& aStep)
{
    // Must be queued before the blocking picker call: the timer fires only when that call's own
    // event loop runs, and by then the picker is the active modal widget.
    QTimer::singleShot(0, [aStep] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda, so the step is skipped while the test body
        // goes on when the picker call returns.
        ASSERT_NE(picker, nullptr);
        aStep(picker);
    });
}

void Choose(QFileDialog* aPicker, const QString& aFolder)
{
    // This is the object name Qt gives the name field of its own widget dialog; a native system
    // dialog has no such child to find.
    auto* edit = aPicker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // Types the last part of the path alone, so the folder must lie directly in the directory the
    // picker is showing.
    QTest::keyClicks(edit, QFileInfo(aFolder).fileName());
    QTest::keyClick(edit, Qt::Key_Return);
}

void Cancel(QFileDialog* aPicker) { QTest::keyClick(aPicker, Qt::Key_Escape); }

// A button that cannot be found counts as off.
bool NewFolderButtonOn(QFileDialog* aPicker)
{
    auto* button = aPicker->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    return button && button->isEnabled();
}

class PickerTest : public ::testing::Test {
protected:
    // The order of these members matters: start and target are built from temp, which has to be
    // constructed before them.
    vhtest::TempDir temp;
    QString start = temp.Path();
    QString target = QDir(temp.Path()).filePath(QStringLiteral("wybrany"));
    // The picker selects existing folders, so the target is made before any test opens it.
    void SetUp() override { ASSERT_TRUE(QDir(start).mkdir(QStringLiteral("wybrany"))); }
};

TEST_F(PickerTest, WybierzKatalogGivesTheChosenFolderOrTheStartFolder)
{
    OnPicker([this](QFileDialog* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Katalog wydruków"));
        EXPECT_EQ(QDir(picker->directory()).absolutePath(), QDir(start).absolutePath());
        EXPECT_TRUE(NewFolderButtonOn(picker));
        Choose(picker, target);
    });
    EXPECT_EQ(WybierzKatalog(start, true, QStringLiteral("Folder"), QStringLiteral("Katalog wydruków")), target);

    // Second round: new folders are not allowed and the user cancels, so the start folder itself
    // is the expected answer.
    OnPicker([](QFileDialog* picker) {
        EXPECT_FALSE(NewFolderButtonOn(picker));
        Cancel(picker);
    });
    EXPECT_EQ(WybierzKatalog(start, false, QString(), QStringLiteral("Katalog")), start);
}

TEST_F(PickerTest, CzyWybranoKatalogLeavesTheFolderWhenCancelled)
{
    // Differs from the start folder, so the check after cancelling tells an untouched variable
    // from one overwritten with the start folder.
    QString folder = QStringLiteral("/poprzedni");
    OnPicker(Cancel);
    EXPECT_FALSE(CzyWybranoKatalog(start, false, folder, QStringLiteral("Import")));
    EXPECT_EQ(folder, QStringLiteral("/poprzedni"));

    OnPicker([this](QFileDialog* picker) { Choose(picker, target); });
    EXPECT_TRUE(CzyWybranoKatalog(start, false, folder, QStringLiteral("Import")));
    EXPECT_EQ(folder, target);
}

struct DriveCase {
    TSelDir::TDriveKind kind;
    int64_t freeBytes;
    bool accepted;
    // Null means that no message is expected.
    const char16_t* message;
};

class DriveCheckTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveCheckTest, ADriveNeedsToExistWithOneMegabyteFree)
{
    printtest::TScriptedMessages messages;
    // The quiet call comes first because Shown gathers messages: it must still be empty before the
    // second call, which may report.
    EXPECT_EQ(TSelDir::CheckDriveSpace(GetParam().kind, GetParam().freeBytes, false), GetParam().accepted);
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_EQ(TSelDir::CheckDriveSpace(GetParam().kind, GetParam().freeBytes, true), GetParam().accepted);
    const QStringList expected = GetParam().message ? QStringList{QString::fromUtf16(GetParam().message)} : QStringList{};
    EXPECT_EQ(messages.Shown, expected);
}

using Kind = TSelDir::TDriveKind;
// The limit is 1024 * 1024 = 1048576 bytes: exactly that much is accepted, and 1048575, one byte
// less, is refused. The Missing case has plenty of bytes free, which shows that the kind of drive
// decides before the space does.
INSTANTIATE_TEST_SUITE_P(
    Drives, DriveCheckTest,
    ::testing::Values(DriveCase{Kind::Missing, 1 << 30, false, u"Dysk nie istnieje."},
                      DriveCase{Kind::Fixed, 1048575, false, u"Pojemność dysku mniejsza od wymaganej tzn. 1MB"},
                      DriveCase{Kind::Fixed, 0, false, u"Pojemność dysku mniejsza od wymaganej tzn. 1MB"},
                      DriveCase{Kind::Fixed, 1048576, true, nullptr},
                      DriveCase{Kind::Removable, 1048575, false,
                                u"Dysk wymienialny o pojemności mniejszej niż minimalna wymagana tzn. 1MB"},
                      DriveCase{Kind::Removable, 1048576, true, nullptr}));

TEST(DriveKindTest, TheTemporaryFolderLiesOnAFixedVolume)
{
    vhtest::TempDir temp;
    // Holds on machines whose temporary folder is on a fixed disk.
    EXPECT_EQ(TSelDir::DriveKind(temp.Path()), TSelDir::TDriveKind::Fixed);
}

class SelDirTest : public ::testing::Test {
protected:
    int Show(const QString& aFolder, const std::function<void()>& aStep)
    {
        dialog.SetTworz(true);
        dialog.SetFolder(aFolder);
        // With the dialog as context, the step is dropped should the dialog be destroyed before
        // the timer fires.
        QTimer::singleShot(0, &dialog, aStep);
        return dialog.ShowModal();
    }
    void TypeFolder(const QString& aFolder)
    {
        // Selecting the old text first makes the typed keys replace it instead of adding to it.
        dialog.DirName->selectAll();
        QTest::keyClicks(dialog.DirName, aFolder);
    }

    vhtest::TempDir temp;
    TSelDir dialog;
    printtest::TScriptedMessages messages;
};

TEST_F(SelDirTest, AMissingFolderIsCreatedWithItsParentsAfterYes)
{
    const QString folder = QDir(temp.Path()).filePath(QStringLiteral("a/b/c"));
    // Without room on the volume the dialog could refuse for a reason this test is not about, so
    // that is ruled out first.
    ASSERT_TRUE(TSelDir::CheckDrive(folder, false)) << "the temporary folder's volume has room";
    const int result = Show(temp.Path(), [this, folder] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wybierz folder"));
        EXPECT_EQ(dialog.size(), QSize(392, 276));
        TypeFolder(folder);
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    // No answer is scripted here, and the question still counts as agreed to: the folder exists
    // afterwards.
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Utworzyć folder?")});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(dialog.Folder(), folder);
}

TEST_F(SelDirTest, NoKeepsTheDialogOpenAndAFailureIsReported)
{
    const QString file = temp.Write(QStringLiteral("plik"), "x");
    // One answer serves the first question only; the second question gets the agreeing default, so
    // creation is really attempted there.
    messages.Answers = {TKomButtonType::kNie};
    const int result = Show(temp.Path(), [this, file] {
        TypeFolder(QDir(temp.Path()).filePath(QStringLiteral("nowy")));
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // A plain file stands where a parent folder would be needed, so this path cannot be
        // created.
        TypeFolder(file + QStringLiteral("/pod"));
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // A widget reports focus only in an active window, hence the wait before the focus check.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(dialog.DirName->hasFocus());
        QTest::mouseClick(dialog.BtnAnuluj, Qt::LeftButton);
    });
    EXPECT_EQ(result, 2);
    // The first question was declined, the second agreed to, and the failed creation adds the
    // third message.
    EXPECT_EQ(messages.Shown, (QStringList{QStringLiteral("Utworzyć folder?"), QStringLiteral("Utworzyć folder?"),
                                           QStringLiteral("Nie można utworzyć folderu o takiej nazwie!")}));
    EXPECT_FALSE(QFileInfo::exists(QDir(temp.Path()).filePath(QStringLiteral("nowy"))));
}

TEST_F(SelDirTest, TheFolderListPutsItsFolderIntoTheName)
{
    ASSERT_TRUE(QDir(temp.Path()).mkdir(QStringLiteral("dokumenty")));
    const int result = Show(temp.Path(), [this] {
        EXPECT_EQ(dialog.NapedCombo->currentText(), TSelDir::DriveOf(temp.Path()));
        const QList<QListWidgetItem*> items = dialog.DirListBox->findItems(QStringLiteral("dokumenty"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The item's rectangle means something only once the window is laid out, and scrolling
        // first brings the item into the part that can be clicked.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.DirListBox->scrollToItem(items.first());
        const QRect place = dialog.DirListBox->visualItemRect(items.first());
        ASSERT_TRUE(place.isValid());
        // A double click as the system delivers it: a click, then the double click.
        QTest::mouseClick(dialog.DirListBox->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(dialog.DirListBox->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_EQ(dialog.DirName->text(), QDir(temp.Path()).filePath(QStringLiteral("dokumenty")));
        const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures"));
        // Making "." creates the pictures folder itself when it is not there yet.
        ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(dialog.grab().save(pictures.filePath(QStringLiteral("SelDir.png"))));
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    // The chosen folder exists, so OK closes the dialog without asking.
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
