#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace PakVolumes {

// The name of the volume after Current: ".VHP" (any case) is followed by ".v00", ".vNN" by ".v(NN+1)".
// Past ".v99" the two-digit numbering ends: raises.
QString NextVolumeName(const QString& Current);
// The file of that name in its folder, whatever the case of its name; empty when there is none.
QString FindFileNoCase(const QString& path);

// Called with the name of each file of an archive set just before it is put in place or, as an earlier volume
// the new set does not have, removed: where a test stops a packing run.
extern std::function<void(const QString&)> BeforeSetChange;

} // namespace PakVolumes

// The archive set of a folder held against a change while it is read, or for a change. Packing runs put their
// sets in place one after the other, and never while one is read, by a lock on the archive's folder. A run that
// puts a set in place first notes it in a record beside it (".<NAME>.vhp-zestaw", the volumes' new contents
// linked under names of its own); a run ended between its volumes' renames (killed) leaves the record, and
// whoever takes the lock next completes that set before anything else: a set reads as the earlier one or the
// new one, never a mixture.
class TPakSetLock {
public:
    // Shared: while the set is read; else exclusive, for a change. A record left by an ended run is completed.
    TPakSetLock(const QString& firstPath, bool shared);
    ~TPakSetLock();
    TPakSetLock(const TPakSetLock&) = delete;
    TPakSetLock& operator=(const TPakSetLock&) = delete;

    const QString& Folder() const { return FFolder; }
    int FolderFd() const { return FFd; }
    // The record's name in the folder.
    const QString& Record() const { return FRecord; }
    // The archive's own name followed by ".V" and two characters, whatever the case, that are not among
    // `keep` (absolute paths): the earlier set's volumes a new set leaves behind.
    QStringList OtherVolumes(const QStringList& keep) const;
    // Completes the set a record names, where there is one.
    void Complete();

private:
    // Removes the links a record names its volumes' contents by.
    void DropLinks() const;

    QString FFolder;
    QString FBase;
    QString FRecord;
    int FFd = -1;
};

class TWholeFile;

// Writes the archive stream, cutting it into volume files of at most VolumeSize bytes (0: one file). Every
// volume is made whole under a temporary name beside its own; they take the place of the files of their
// names only at Commit, once all were written in full. Whatever was not committed is removed: a run that
// fails leaves the files of those names as they were.
class TPakVolumeWriter {
public:
    // Called with the path of every new volume file after it is created.
    using TNewVolume = std::function<void(const QString&)>;

    TPakVolumeWriter(const QString& firstPath, int64_t volumeSize, TNewVolume onNewVolume);
    ~TPakVolumeWriter();
    TPakVolumeWriter(const TPakVolumeWriter&) = delete;
    TPakVolumeWriter& operator=(const TPakVolumeWriter&) = delete;

    // A failed write raises "Błąd zapisu do strumienia." with its cause.
    void Write(const void* data, int64_t size);
    // Puts every volume in place of the file of its name.
    void Commit();
    // Drops what was written.
    void Discard() noexcept;
    const QString& CurrentPath() const { return FPath; }
    // The names of the volumes written, the first one included.
    QStringList Files() const;
    // The bytes of the stream written so far, all volumes together.
    int64_t Written() const { return FTotal; }

private:
    void Open(const QString& path);
    void WriteAll(const char* data, int64_t size);
    [[noreturn]] void Failed(const QString& why);
    // The earlier archive's access on a volume it did not have.
    void TakeArchiveAccess(TWholeFile& volume);
    // Notes the set in the lock's record, where every volume is made beside its name: false where it is not.
    bool WriteRecord(const TPakSetLock& lock);

    std::vector<std::unique_ptr<TWholeFile>> FVolumes;
    QString FPath;
    int64_t FVolumeSize;
    // Bytes in the current volume and in all of them.
    int64_t FInVolume = 0;
    int64_t FTotal = 0;
    TNewVolume FOnNewVolume;
    // Per volume: no file had its name before.
    std::vector<bool> FNew;
    // The earlier archive's first file: its permission bits (-1: there was none), owner and group.
    int FArchiveMode = -1;
    uint32_t FArchiveOwner = 0;
    uint32_t FArchiveGroup = 0;
    // The earlier archive's first file's ACL, by attribute (empty: none).
    std::vector<std::pair<const char*, QByteArray>> FArchiveAcl;
    // The names the new volumes' contents are linked under for the record.
    QStringList FRecordLinks;
};

// Reads the archive stream on through its volume files.
class TPakVolumeReader {
public:
    using TNewVolume = std::function<void(const QString&)>;

    // Holds the set's lock while it lives: the one given, else its own.
    TPakVolumeReader(const QString& firstPath, TNewVolume onNewVolume, std::unique_ptr<TPakSetLock> lock = nullptr);
    ~TPakVolumeReader();
    TPakVolumeReader(const TPakVolumeReader&) = delete;
    TPakVolumeReader& operator=(const TPakVolumeReader&) = delete;

    // Fewer bytes only at the very end of the last volume.
    int64_t Read(void* data, int64_t size);
    // Exactly size bytes, else "Błąd odczytu ze strumienia.".
    void ReadExact(void* data, int64_t size);
    // At the end of the last volume.
    bool AtEnd();
    const QString& CurrentPath() const { return FPath; }

    // The archive and its volumes that exist, in order.
    static QStringList ExistingVolumes(const QString& firstPath);

private:
    bool OpenNext();

    std::unique_ptr<TPakSetLock> FLock;
    std::unique_ptr<QFile> FFile;
    QString FPath;
    TNewVolume FOnNewVolume;
};
