#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vhtest {

// A file system of a few kilobytes (tmpfs) mounted on a fresh folder for disk-full tests. It needs root; the
// first one moves the test process into a mount namespace of its own, so that a crashed test leaves no mount
// behind. Where it cannot be mounted Mounted() is false, and under CI=true the constructor raises.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    QString Path() const;
    QString File(const QString& name) const;
    QString Write(const QString& name, const QByteArray& bytes) const;
    // Takes all free room but `leaveFree` bytes (rounded down to whole pages) with a hidden filler file.
    void Fill(qint64 leaveFree = 0) const;
    // Gives back the room Fill took.
    void Unfill() const;
    // Whether the path is a disk's filler, which a listing of the disk's files leaves out.
    static bool IsFiller(const QString& path);
    // Mounts the disk again read-only: whatever is made there fails as on a read-only medium (EROFS).
    void ReadOnly() const;
    // The names in the folder but the filler, sorted.
    QStringList Entries() const;

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

} // namespace vhtest

// Skips a test that needs a small disk where none can be mounted.
#define VH_REQUIRE_SMALL_DISK(disk)                                                                                   \
    if (!(disk).Mounted())                                                                                             \
    GTEST_SKIP() << "no tmpfs can be mounted here"
