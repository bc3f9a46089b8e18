#include "archive/paker/Paker.h"
#include "archive/ui/PakWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class PakWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZainstalujOknaArchiwum();
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath(QStringLiteral("src/big.txt")), QByteArray("pozycja faktury ").repeated(20000));
        WriteFile(dir.filePath(QStringLiteral("src/small.txt")), "maly");
    }
    void TearDown() override
    {
        PakWindowFactory = nullptr;
        PakErrorWindow = nullptr;
    }
    QTemporaryDir dir;
};

// Presses Cancel in the progress window at the first progress report.
void CancelAtFirstBlock(Tpaker& paker, QString& caption, QString& proc)
{
    paker.ProcessCallBack = [&caption, &proc](Tpaker*, int, int) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfwinPak*>(widget); window && window->isVisible()) {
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
    EXPECT_EQ(caption, QStringLiteral("Tworzenie archiwum: a.VHP"));
    EXPECT_TRUE(proc.endsWith(QStringLiteral(" %")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.VHP"))));
}

TEST_F(PakWindowsTest, CancelWhileUnpackingDeletesTheFileBeingWritten)
{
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
    WriteFile(dir.filePath(QStringLiteral("k/BAZA_gbk.vhp")), "x");
    WriteFile(dir.filePath(QStringLiteral("k/BAZA_gbkk.VHP")), "x");
    WriteFile(dir.filePath(QStringLiteral("k/BAZA_gbk.zip")), "x");
    TfChoiceOfPackFile window(dir.filePath(QStringLiteral("k")), Global::raVhp);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wybór plików archiwum"));
    ASSERT_EQ(window.PackFileList->count(), 2);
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

} // namespace
