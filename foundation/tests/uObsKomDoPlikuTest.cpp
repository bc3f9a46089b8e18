/*
 * Checks TObsKomDoPliku, which collects message lines and writes them to a file named after the
 * current time in the Log folder beside the program. Lines go out through ZapiszDoPliku without an
 * argument or, if some are left, when the collector is destroyed; the overload with a text writes
 * just that text. The two differ on failure: the text overload throws EInOutError, the other does
 * not. The tests read the real folder, so the fixture locks and empties it around each one.
 */
#include "foundation/forms/uObsKomDoPliku.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString LogFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Log/");
}

QStringList LogFiles()
{
    return QDir(LogFolder()).entryList(QDir::Files, QDir::Name);
}

QString ReadLog(const QString& path)
{
    QFile file(path);
    // A fatal assertion needs a function returning void, so a failed open is recorded here and the
    // text comes back empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The collectors write beside the test program; each test starts and ends without that folder. The tests run
// as parallel processes, so each holds the folder for itself while it runs.
class ObsKomDoPlikuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lock comes first, since removing the folder earlier could delete the files of a test
        // running in another process.
        ASSERT_TRUE(FFolderLock.lock());
        QDir(LogFolder()).removeRecursively();
    }
    void TearDown() override { QDir(LogFolder()).removeRecursively(); }

private:
    // The lock file lies beside the folder, not in it, because the folder gets deleted. It is
    // released with the fixture, after TearDown has cleaned up.
    QLockFile FFolderLock{QCoreApplication::applicationDirPath() + QStringLiteral("/Log.test.lock")};
};

TEST_F(ObsKomDoPlikuTest, TheFileIsNamedAfterTheDateAndTimeInTheLogFolder)
{
    const TObsKomDoPliku collector;
    EXPECT_EQ(collector.SciezkaPliku(), LogFolder());
    const QString name = QFileInfo(collector.NazwaPliku()).fileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2}\.txt$)")).match(name).hasMatch())
        << name.toStdString();
}

TEST_F(ObsKomDoPlikuTest, WritesTheCollectedLinesAndClearsTheList)
{
    TObsKomDoPliku collector;
    int changes = 0;
    collector.SetOnChangeListaKomunikatow([&](TStringList&) { ++changes; });
    collector.ListaKomunikatow().Add(QStringLiteral("Błąd 1"));
    collector.ListaKomunikatow().Add(QStringLiteral("Błąd 2"));
    // The handler is called once for each line added.
    EXPECT_EQ(changes, 2);
    // Fixes the mask so that the expected mode does not depend on the environment: 0666 without
    // 022 is 0644. The old mask is put back right after the write.
    const mode_t mask = ::umask(022);
    collector.ZapiszDoPliku();
    ::umask(mask);
    const QStringList files = LogFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ReadLog(LogFolder() + files.first()), QStringLiteral("Błąd 1\nBłąd 2\n"));
    // The folder is the installation's: the log is made as any file there.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(LogFolder() + files.first()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(collector.ListaKomunikatow().Count(), 0);
}

TEST_F(ObsKomDoPlikuTest, NoLinesWriteNoFileNeitherOnSaveNorOnDestruction)
{
    {
        TObsKomDoPliku collector;
        collector.ZapiszDoPliku();
    }
    // Checked after the block, when the destructor has run too; not even the folder may have been
    // made.
    EXPECT_FALSE(QDir(LogFolder()).exists());
}

TEST_F(ObsKomDoPlikuTest, DestructionWritesWhatIsLeft)
{
    {
        TObsKomDoPliku collector;
        auto list = std::make_unique<TStringList>();
        list->Add(QStringLiteral("pozostało"));
        collector.SetListaKomunikatow(std::move(list));
    }
    const QStringList files = LogFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ReadLog(LogFolder() + files.first()), QStringLiteral("pozostało\n"));
}

TEST_F(ObsKomDoPlikuTest, WritesWithinOneSecondEachKeepTheirOwnFile)
{
    TObsKomDoPliku first;
    TObsKomDoPliku second;
    // File names go down to the second, so the three writes collide only within the same second.
    // If the clock moved on, the folder is emptied and the round repeated, at most three times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString before = first.NazwaPliku();
        first.ZapiszDoPliku(QStringLiteral("pierwszy"));
        second.ZapiszDoPliku(QStringLiteral("drugi"));
        second.ListaKomunikatow().Add(QStringLiteral("trzeci"));
        second.ZapiszDoPliku();
        if (second.NazwaPliku() != before) {
            QDir(LogFolder()).removeRecursively();
            continue;
        }
        const QString stem = QFileInfo(before).completeBaseName();
        // The names come sorted, and a space sorts before a dot, so the numbered files precede the
        // plain one.
        EXPECT_EQ(LogFiles(), QStringList({stem + QStringLiteral(" (2).txt"), stem + QStringLiteral(" (3).txt"),
                                           stem + QStringLiteral(".txt")}));
        EXPECT_EQ(ReadLog(before), QStringLiteral("pierwszy"));
        EXPECT_EQ(ReadLog(LogFolder() + stem + QStringLiteral(" (2).txt")), QStringLiteral("drugi"));
        // A collected line ends with a line break, while a text passed directly is written as it
        // is.
        EXPECT_EQ(ReadLog(LogFolder() + stem + QStringLiteral(" (3).txt")), QStringLiteral("trzeci\n"));
        return;
    }
    FAIL() << "the clock crossed a second on every attempt";
}

TEST_F(ObsKomDoPlikuTest, WritingOneTextReportsFileErrors)
{
    // A plain file takes the name of the folder, so the folder cannot be made and each write must
    // fail.
    QFile blocker(QCoreApplication::applicationDirPath() + QStringLiteral("/Log"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TObsKomDoPliku collector;
    EXPECT_THROW(collector.ZapiszDoPliku(QStringLiteral("tekst")), EInOutError);
    collector.ListaKomunikatow().Add(QStringLiteral("linia"));
    collector.ZapiszDoPliku();
    // The list is emptied even though its lines could not be written.
    EXPECT_EQ(collector.ListaKomunikatow().Count(), 0);
    // The fixture removes a folder, not a plain file of that name, so the test clears this away
    // itself.
    blocker.remove();
}

// A text written on a full disk says why in Polish and leaves no cut file in the log folder.
TEST_F(ObsKomDoPlikuTest, AWriteOnAFullDiskLeavesNoCutFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    const QString link = QCoreApplication::applicationDirPath() + QStringLiteral("/Log");
    // The log folder becomes a link to the small disk, so the collector writes there without
    // knowing it.
    ASSERT_TRUE(QFile::link(disk.Path(), link));
    disk.Fill();
    TObsKomDoPliku collector;
    QString message;
    try {
        // 17 bytes repeated 8000 times make 136000 bytes.
        collector.ZapiszDoPliku(QStringLiteral("linia komunikatu\n").repeated(8000));
    } catch (const EInOutError& e) {
        message = e.Message();
    }
    // Removes only the link, and does so before the checks. If nothing was thrown, the message is
    // still empty and the next check fails.
    QFile::remove(link);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można zapisać pliku \"%1").arg(LogFolder()))
                && message.endsWith(QStringLiteral("\": brak miejsca na dysku.")))
        << message.toStdString();
    EXPECT_EQ(disk.Entries(), QStringList());
}

} // namespace
