#include "archive/paker/PakVolumes.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace PakVolumes {

QString NextVolumeName(const QString& Current)
{
    const QFileInfo info(Current);
    const QString ext = info.suffix();
    int number = 0;
    if (ext.compare(QStringLiteral("VHP"), Qt::CaseInsensitive) != 0) {
        bool ok = false;
        number = ext.mid(1).toInt(&ok);
        if (!ok)
            number = 0;
        ++number;
    }
    if (number > 99)
        throw Exception(QStringLiteral("Archiwum \"%1\" nie mieści się w 100 woluminach (.v00 - .v99). "
                                       "Zwiększ rozmiar woluminu.")
                            .arg(Current));
    const QString base = Current.left(Current.size() - ext.size());
    return base + QStringLiteral("v%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString FindFileNoCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    const QDir dir = info.dir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

} // namespace PakVolumes

TPakVolumeWriter::TPakVolumeWriter(const QString& firstPath, int64_t volumeSize, TNewVolume onNewVolume)
    : FVolumeSize(volumeSize), FOnNewVolume(std::move(onNewVolume))
{
    Open(firstPath);
}

TPakVolumeWriter::~TPakVolumeWriter() { Discard(); }

void TPakVolumeWriter::Failed(const QString& why)
{
    Discard();
    throw EInOutError(QStringLiteral("Błąd zapisu do strumienia. ") + why);
}

void TPakVolumeWriter::Open(const QString& path)
{
    struct stat earlier {};
    const bool replaces = ::lstat(QFile::encodeName(path).constData(), &earlier) == 0;
    if (FVolumes.empty() && replaces && S_ISREG(earlier.st_mode)) {
        FArchiveMode = int(earlier.st_mode & 0777);
        FArchiveOwner = earlier.st_uid;
        FArchiveGroup = earlier.st_gid;
    }
    FNew.push_back(!replaces);
    // The archive is a file the user names: it gets the usual access, or keeps the one of the file it replaces.
    try {
        FVolumes.push_back(std::make_unique<TWholeFile>(path, TWholeFile::TAccess::Usual));
    } catch (const std::exception& e) {
        Failed(ExceptionMessage(e));
    }
    FPath = path;
    FInVolume = 0;
}

void TPakVolumeWriter::WriteAll(const char* data, int64_t size)
{
    if (size <= 0)
        return;
    TWholeFile& file = *FVolumes.back();
    try {
        if (file.Device().write(data, size) != size)
            file.Fail();
        file.Check();
    } catch (const std::exception& e) {
        Failed(ExceptionMessage(e));
    }
    FInVolume += size;
    FTotal += size;
}

void TPakVolumeWriter::Write(const void* data, int64_t size)
{
    const char* bytes = static_cast<const char*>(data);
    if (FVolumes.empty() || FVolumes.back()->Committed())
        throw EInOutError(QStringLiteral("Błąd zapisu do strumienia."));
    while (FVolumeSize > 0 && FInVolume + size > FVolumeSize) {
        const int64_t fit = std::max<int64_t>(0, FVolumeSize - FInVolume);
        WriteAll(bytes, fit);
        bytes += fit;
        size -= fit;
        const QString next = PakVolumes::NextVolumeName(FPath);
        try {
            FVolumes.back()->Finish();
        } catch (const std::exception& e) {
            Failed(ExceptionMessage(e));
        }
        Open(next);
        if (FOnNewVolume)
            FOnNewVolume(next);
    }
    WriteAll(bytes, size);
}

void TPakVolumeWriter::Commit()
{
    try {
        // Each one on disk in full before the first takes its place.
        for (const auto& volume : FVolumes)
            volume->Finish();
        // A volume the earlier archive did not have is part of the same archive: it takes the access of the
        // archive's first file rather than the usual one, which may let others read what that file kept from them.
        for (size_t i = 1; i < FVolumes.size() && FArchiveMode >= 0; ++i) {
            if (!FNew[i])
                continue;
            const QByteArray made = FVolumes[i]->WritePath();
            if (::chown(made.constData(), FArchiveOwner, FArchiveGroup) != 0)
                static_cast<void>(::chown(made.constData(), uid_t(-1), FArchiveGroup));
            if (::chmod(made.constData(), mode_t(FArchiveMode)) != 0)
                FVolumes[i]->Fail(TWholeFile::ErrorText(errno));
        }
        for (const auto& volume : FVolumes)
            volume->Commit();
    } catch (const std::exception& e) {
        Failed(ExceptionMessage(e));
    }
}

void TPakVolumeWriter::Discard() noexcept
{
    for (const auto& volume : FVolumes)
        volume->Discard();
}

QStringList TPakVolumeWriter::Files() const
{
    QStringList files;
    for (const auto& volume : FVolumes)
        files << volume->FileName();
    return files;
}

TPakVolumeReader::TPakVolumeReader(const QString& firstPath, TNewVolume onNewVolume)
    : FPath(firstPath), FOnNewVolume(std::move(onNewVolume))
{
    auto file = std::make_unique<QFile>(firstPath);
    if (!file->open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Błąd odczytu ze strumienia."));
    FFile = std::move(file);
}

TPakVolumeReader::~TPakVolumeReader() = default;

bool TPakVolumeReader::OpenNext()
{
    if (QFileInfo(FPath).suffix().compare(QStringLiteral("v99"), Qt::CaseInsensitive) == 0)
        return false;
    const QString next = PakVolumes::FindFileNoCase(PakVolumes::NextVolumeName(FPath));
    if (next.isEmpty())
        return false;
    auto file = std::make_unique<QFile>(next);
    if (!file->open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Błąd odczytu ze strumienia."));
    FFile = std::move(file);
    FPath = next;
    if (FOnNewVolume)
        FOnNewVolume(next);
    return true;
}

int64_t TPakVolumeReader::Read(void* data, int64_t size)
{
    char* bytes = static_cast<char*>(data);
    int64_t done = 0;
    while (done < size) {
        const int64_t got = FFile->read(bytes + done, size - done);
        if (got < 0)
            throw EInOutError(QStringLiteral("Błąd odczytu ze strumienia."));
        done += got;
        if (done < size && !OpenNext())
            break;
    }
    return done;
}

void TPakVolumeReader::ReadExact(void* data, int64_t size)
{
    if (Read(data, size) != size)
        throw EInOutError(QStringLiteral("Błąd odczytu ze strumienia."));
}

bool TPakVolumeReader::AtEnd()
{
    while (FFile->atEnd())
        if (!OpenNext())
            return true;
    return false;
}

QStringList TPakVolumeReader::ExistingVolumes(const QString& firstPath)
{
    QStringList result;
    QString path = PakVolumes::FindFileNoCase(firstPath);
    for (int i = 0; !path.isEmpty() && i <= 100; ++i) {
        result << path;
        if (i == 100)
            break;
        path = PakVolumes::FindFileNoCase(PakVolumes::NextVolumeName(path));
    }
    return result;
}
