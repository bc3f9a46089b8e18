#include "archive/paker/PakVolumes.h"

#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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

TPakVolumeWriter::~TPakVolumeWriter() = default;

void TPakVolumeWriter::Open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Nie można utworzyć pliku \"%1\": %2").arg(path, file->errorString()));
    FFile = std::move(file);
    FPath = path;
    FCreated << path;
}

void TPakVolumeWriter::WriteAll(const char* data, int64_t size)
{
    if (size > 0 && FFile->write(data, size) != size)
        throw EInOutError(QStringLiteral("Błąd zapisu do strumienia."));
}

void TPakVolumeWriter::Write(const void* data, int64_t size)
{
    const char* bytes = static_cast<const char*>(data);
    if (!FFile)
        throw EInOutError(QStringLiteral("Błąd zapisu do strumienia."));
    while (FVolumeSize > 0 && FFile->pos() + size > FVolumeSize) {
        const int64_t fit = std::max<int64_t>(0, FVolumeSize - FFile->pos());
        WriteAll(bytes, fit);
        bytes += fit;
        size -= fit;
        const QString next = PakVolumes::NextVolumeName(FPath);
        Close();
        Open(next);
        if (FOnNewVolume)
            FOnNewVolume(next);
    }
    WriteAll(bytes, size);
}

void TPakVolumeWriter::Close()
{
    if (!FFile)
        return;
    const bool flushed = FFile->flush();
    FFile.reset();
    if (!flushed)
        throw EInOutError(QStringLiteral("Błąd zapisu do strumienia."));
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
