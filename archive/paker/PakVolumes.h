#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace PakVolumes {

// The name of the volume after Current: ".VHP" (any case) is followed by ".v00", ".vNN" by ".v(NN+1)".
// Past ".v99" the two-digit numbering ends: raises.
QString NextVolumeName(const QString& Current);
// The file of that name in its folder, whatever the case of its name; empty when there is none.
QString FindFileNoCase(const QString& path);

} // namespace PakVolumes

// Writes the archive stream, cutting it into volume files of at most VolumeSize bytes (0: one file).
class TPakVolumeWriter {
public:
    // Called with the path of every new volume file after it is created.
    using TNewVolume = std::function<void(const QString&)>;

    TPakVolumeWriter(const QString& firstPath, int64_t volumeSize, TNewVolume onNewVolume);
    ~TPakVolumeWriter();
    TPakVolumeWriter(const TPakVolumeWriter&) = delete;
    TPakVolumeWriter& operator=(const TPakVolumeWriter&) = delete;

    void Write(const void* data, int64_t size);
    void Close();
    const QString& CurrentPath() const { return FPath; }
    // Every file this writer created, the first one included.
    const QStringList& CreatedFiles() const { return FCreated; }

private:
    void Open(const QString& path);
    void WriteAll(const char* data, int64_t size);

    std::unique_ptr<QFile> FFile;
    QString FPath;
    int64_t FVolumeSize;
    TNewVolume FOnNewVolume;
    QStringList FCreated;
};

// Reads the archive stream on through its volume files.
class TPakVolumeReader {
public:
    using TNewVolume = std::function<void(const QString&)>;

    TPakVolumeReader(const QString& firstPath, TNewVolume onNewVolume);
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

    std::unique_ptr<QFile> FFile;
    QString FPath;
    TNewVolume FOnNewVolume;
};
