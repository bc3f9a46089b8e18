/*
 * Mounts a tmpfs of a given size over a temporary folder so that tests can run out of room without
 * touching the real disk. The constructor first moves into a private mount namespace, and the
 * destructor unmounts. Fill and Unfill take and return the free room through one hidden file,
 * which Entries leaves out.
 */
#include "testing/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <mutex>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace vhtest {

namespace {

const QString Filler = QStringLiteral(".wypelnienie");

// Runs once per process and keeps the outcome, a failure included. Making every mount private,
// recursively, stops later mounts from spreading back to the namespace the process came from.
bool OwnMountNamespace()
{
    static bool own = false;
    static std::once_flag once;
    std::call_once(once, [] {
        own = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    });
    return own;
}

} // namespace

SmallDisk::SmallDisk(int kilobytes)
{
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    FMounted = OwnMountNamespace()
               && ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          options.constData())
                      == 0;
    if (!FMounted && qgetenv("CI") == "true")
        throw std::runtime_error("cannot mount a small tmpfs for a disk-full test");
}

SmallDisk::~SmallDisk()
{
    // A lazy unmount works even while a file on the disk is still open; it comes before FDir
    // removes the folder underneath.
    if (FMounted)
        ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::Path() const { return FDir.path(); }

QString SmallDisk::File(const QString& name) const { return QDir(FDir.path()).filePath(name); }

QString SmallDisk::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = File(name);
    QFile f(path);
    // QFile buffers small writes, so a full disk may show only at the flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(("cannot write " + path).toStdString());
    return path;
}

void SmallDisk::Fill(qint64 leaveFree) const
{
    QFile f(File(Filler));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw std::runtime_error("cannot make the filler");
    const QByteArray page(4096, 'x');
    // Only a short or failed write ends the loop, so the disk must be mounted: nothing else bounds
    // the filler.
    while (f.write(page) == page.size()) {
    }
    f.close();
    // tmpfs gives back whole pages: with a filler of 40960 bytes and leaveFree 5000, the file
    // shrinks to 35960, which still takes nine pages, so 4096 bytes come free.
    if (leaveFree > 0 && !f.resize(std::max<qint64>(0, f.size() - leaveFree)))
        throw std::runtime_error("cannot shorten the filler");
}

void SmallDisk::Unfill() const
{
    // Throws when there is no filler, so a Fill has to come first.
    if (!QFile::remove(File(Filler)))
        throw std::runtime_error("cannot remove the filler");
}

bool SmallDisk::IsFiller(const QString& path) { return QFileInfo(path).fileName() == Filler; }

void SmallDisk::ReadOnly() const
{
    // A remount replaces the flags, so nosuid and nodev are given again.
    if (::mount(nullptr, QFile::encodeName(FDir.path()).constData(), nullptr,
                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
        != 0)
        throw std::runtime_error("cannot mount the small disk read-only");
}

QStringList SmallDisk::Entries() const
{
    QStringList names = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(Filler);
    return names;
}

} // namespace vhtest
