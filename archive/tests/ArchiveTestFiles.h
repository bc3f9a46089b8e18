#pragma once

#include "archive/paker/Paker.h"
#include "database/vhDatabase.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "platform/firebird/FbServices.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QString>
#include <algorithm>
#include <map>
#include <sys/mount.h>

namespace arctest {

// Writes the bytes to the file, making its folder first.
inline void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The file's bytes; none when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file system of the given size mounted over an empty folder for the life of the object (root only); what
// the folder held before is hidden meanwhile.
class TSmallFileSystem {
public:
    TSmallFileSystem(const QString& folder, const QByteArray& size) : FFolder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + size + ",mode=0700";
        FMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TSmallFileSystem()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
    }
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
    bool Mounted() const { return FMounted; }
    // Fills the file system with a file until only about keep bytes are free.
    void FillLeaving(int64_t keep) const
    {
        QStorageInfo storage(FFolder);
        storage.refresh();
        QFile filler(QDir(FFolder).filePath(QStringLiteral("wypelnienie")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        const int64_t size = std::max<int64_t>(0, storage.bytesAvailable() - keep);
        ASSERT_EQ(filler.write(QByteArray(size, 'x')), size);
    }

private:
    QString FFolder;
    bool FMounted = false;
};

// Every file under the folder (hidden ones too) with its bytes, by its path within the folder.
inline std::map<QString, QByteArray> Tree(const QString& folder)
{
    std::map<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree[QDir(folder).relativeFilePath(path)] = QFileInfo(path).isDir() ? QByteArray("<katalog>") : ReadFile(path);
    }
    return tree;
}

// A system and a company database of the system's user in work/baza (SYSTEMVH.fdb, FIRMA.fdb), with the
// location file work/baza.set that names them for the embedded engine.
inline void MakeCopyDatabases(const QString& work)
{
    vhtest::TempFirebirdDatabase seed(QStringLiteral("CREATE TABLE POZ (ID INTEGER);\nINSERT INTO POZ VALUES (7);\n"));
    const QString gbk = QDir(work).filePath(QStringLiteral("seed.gbk"));
    TFbServices sysdba;
    sysdba.SetUserName(QStringLiteral("SYSDBA"));
    sysdba.Attach();
    sysdba.Backup(seed.FilePath(), {gbk}, {}, false);
    TFbServices owner;
    owner.SetUserName(GetDbUserName());
    owner.Attach();
    QDir().mkpath(QDir(work).filePath(QStringLiteral("baza")));
    for (const char* name : {"SYSTEMVH.fdb", "FIRMA.fdb"})
        owner.Restore({gbk}, {QDir(work).filePath(QStringLiteral("baza/") + QLatin1String(name))}, {}, 8192,
                      TFbRestoreOptions{}, false);
    QFile::remove(gbk);
    TLokalizacjaBazyFile location(QDir(work).filePath(QStringLiteral("baza.set")));
    location.SetRemoteSerwer(false);
    location.SetDatabaseDir(QDir(work).filePath(QStringLiteral("baza")));
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
}

// The names of the files an archive of the system's archiver holds.
inline QStringList Unpacked(const QString& archive, const QString& folder)
{
    Tpaker paker;
    if (!paker.UnPakExecuteEx(QStringLiteral("-w-p"), archive, folder, QString()))
        return {QStringLiteral("<nie rozpakowano>")};
    return QDir(folder).entryList(QDir::Files);
}

} // namespace arctest
