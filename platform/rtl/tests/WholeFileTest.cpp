#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray Earlier = QByteArray("earlier file of the user\n").repeated(40);

// Writes `size` bytes in lines, as the exports do, and commits; returns the failure's message.
QString WriteAndCommit(const QString& file, TWholeFile::TMode mode, int size)
{
    try {
        TWholeFile out(file, mode);
        const QByteArray line = QByteArray("0123456789", 10).repeated(10) + '\n';
        for (int written = 0; written < size; written += int(line.size()))
            out.Device().write(line);
        out.Commit();
        return {};
    } catch (const EInOutError& e) {
        return e.Message();
    }
}

} // namespace

TEST(WholeFile, AFullDiskKeepsTheEarlierFileAndSaysSo)
{
    const struct {
        const char* Name;
        TWholeFile::TMode Mode;
        qint64 LeaveFree;
        int Size;
    } cases[] = {
        {"replace, full in the middle", TWholeFile::TMode::Replace, 8192, 64 * 1024},
        {"replace, full in the last kilobytes", TWholeFile::TMode::Replace, 8192, 8192 + 1500},
        {"append, full in the middle", TWholeFile::TMode::Append, 8192, 64 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        vhtest::SmallDisk disk(256);
        VH_REQUIRE_SMALL_DISK(disk);
        const QString file = disk.Write(QStringLiteral("wynik.txt"), Earlier);
        disk.Fill(c.LeaveFree);
        const QString message = WriteAndCommit(file, c.Mode, c.Size);
        EXPECT_TRUE(message.contains(file)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("brak miejsca na dysku"))) << message.toStdString();
        EXPECT_EQ(ReadAll(file), Earlier);
        EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("wynik.txt")});
    }
}

TEST(WholeFile, AFileMadeOnAFullDiskIsRemoved)
{
    for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append}) {
        vhtest::SmallDisk disk(128);
        VH_REQUIRE_SMALL_DISK(disk);
        disk.Fill(4096);
        EXPECT_TRUE(WriteAndCommit(disk.File(QStringLiteral("nowy.txt")), mode, 32 * 1024).contains(u"brak miejsca"));
        EXPECT_TRUE(disk.Entries().isEmpty()) << disk.Entries().join(u' ').toStdString();
    }
}

TEST(WholeFile, ACompleteFileReplacesOrExtendsTheEarlierOneAndIsTheOwners)
{
    const vhtest::TempDir dir;
    const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
    ASSERT_TRUE(WriteAndCommit(file, TWholeFile::TMode::Append, 101).isEmpty());
    EXPECT_EQ(ReadAll(file), Earlier + QByteArray("0123456789").repeated(10) + '\n');
    ASSERT_TRUE(WriteAndCommit(file, TWholeFile::TMode::Replace, 202).isEmpty());
    EXPECT_EQ(ReadAll(file), (QByteArray("0123456789").repeated(10) + '\n').repeated(2));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.txt")});
    // A link keeps pointing at the file it named, now the new one.
    const QString link = dir.File(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(WriteAndCommit(link, TWholeFile::TMode::Replace, 101).isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(file).size(), 101);
}

TEST(WholeFile, AnOutputLeftUncommittedLeavesTheEarlierFile)
{
    const vhtest::TempDir dir;
    const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
    for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append}) {
        TWholeFile out(file, mode);
        out.Write("half of it");
    }
    EXPECT_EQ(ReadAll(file), Earlier);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.txt")});
}

// A device is written as it stands: nothing is made beside it, and its refusal is the failure.
TEST(WholeFile, ADeviceThatRefusesWritesFailsTheOutput)
{
    const QString message = WriteAndCommit(QStringLiteral("/dev/full"), TWholeFile::TMode::Replace, 1000);
    EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"/dev/full\": brak miejsca na dysku."));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(QDir(QStringLiteral("/dev")).entryList({QStringLiteral(".full.*")}, QDir::Hidden | QDir::Files).isEmpty());
    EXPECT_TRUE(WriteAndCommit(QStringLiteral("/dev/null"), TWholeFile::TMode::Append, 1000).isEmpty());
}
