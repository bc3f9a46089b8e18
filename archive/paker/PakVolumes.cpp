#include "archive/paker/PakVolumes.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

std::function<void(const QString&)> BeforeSetChange;

} // namespace PakVolumes

namespace {

QString Quoted(const QString& path) { return u'"' + path + u'"'; }

// The extended attributes that hold a file's ACL, by the file systems that have one.
constexpr const char* AclAttributes[] = {"system.posix_acl_access", "system.nfs4_acl", "system.richacl"};

bool NoAttribute(int error) { return error == ENODATA || error == EOPNOTSUPP || error == ENOTSUP; }

// The record of a set being put in place: a head line, a line per volume with its name, the name its content is
// linked under and the name it was written under (each percent-encoded, separated by tabs), and an end line
// written last: a record without it was cut short before any volume moved.
const QByteArray RecordHead = "V#H#R zestaw\n";
const QByteArray RecordEnd = "koniec\n";
// A record holds at most 101 lines of three names.
constexpr qint64 RecordLimit = 1024 * 1024;

bool SameFile(int folder, const QByteArray& a, const QByteArray& b)
{
    struct stat first {};
    struct stat second {};
    return ::fstatat(folder, a.constData(), &first, AT_SYMLINK_NOFOLLOW) == 0
           && ::fstatat(folder, b.constData(), &second, AT_SYMLINK_NOFOLLOW) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

bool Exists(int folder, const QByteArray& name)
{
    struct stat st {};
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void Lock(int fd, int operation)
{
    while (::flock(fd, operation) != 0)
        if (errno != EINTR)
            throw EInOutError(TWholeFile::ErrorText(errno));
}

// Why the file could not be removed, as far as the folder tells it beforehand: 0 when it may be.
int RemovalError(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    struct stat folderStat {};
    struct stat fileStat {};
    if (::stat(folder.constData(), &folderStat) != 0 || ::lstat(file.constData(), &fileStat) != 0)
        return errno == ENOENT ? 0 : errno;
    // In a folder with the sticky bit only the file's or the folder's owner removes it.
    const uid_t self = ::geteuid();
    if ((folderStat.st_mode & S_ISVTX) && self != 0 && fileStat.st_uid != self && folderStat.st_uid != self)
        return EPERM;
    return 0;
}

// An earlier volume that cannot be removed: the run's one message, as it stands.
class ECannotRemove : public EInOutError {
    using EInOutError::EInOutError;
};

ECannotRemove CannotRemove(const QString& path, int error)
{
    return ECannotRemove(QStringLiteral("Nie można usunąć pliku ") + Quoted(path) + QStringLiteral(" poprzedniego archiwum: ")
                       + TWholeFile::ErrorText(error) + u'.');
}

QString AbsolutePath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

TPakSetLock::TPakSetLock(const QString& firstPath, bool shared)
{
    const QFileInfo info(firstPath);
    FFolder = QDir::cleanPath(info.absolutePath());
    FBase = info.completeBaseName().toUpper();
    FRecord = u'.' + FBase + QStringLiteral(".vhp-zestaw");
    // A folder that cannot be opened or locked (one of a network) leaves the set unguarded.
    FFd = ::open(QFile::encodeName(FFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0)
        return;
    try {
        Lock(FFd, shared ? LOCK_SH : LOCK_EX);
    } catch (const std::exception&) {
        ::close(std::exchange(FFd, -1));
        return;
    }
    if (!Exists(FFd, QFile::encodeName(FRecord))) {
        // The links of a run ended before it wrote its record, each a volume's whole content, go before a change.
        if (!shared)
            DropLinks();
        return;
    }
    try {
        if (shared)
            Lock(FFd, LOCK_EX);
        Complete();
        if (shared)
            Lock(FFd, LOCK_SH);
    } catch (...) {
        ::close(std::exchange(FFd, -1));
        throw;
    }
}

TPakSetLock::~TPakSetLock()
{
    if (FFd >= 0)
        ::close(FFd);
}

QStringList TPakSetLock::OtherVolumes(const QStringList& keep) const
{
    const QDir dir(FFolder);
    // Taken literally, as a name may hold the characters of a mask ("*", "?", "[") and another archive must not be
    // taken for a volume.
    const QString prefix = FBase + QStringLiteral(".V");
    QStringList other;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        const QString upper = name.toUpper();
        if (upper.size() == prefix.size() + 2 && upper.startsWith(prefix) && !keep.contains(AbsolutePath(path)))
            other << path;
    }
    return other;
}

void TPakSetLock::DropLinks() const
{
    const QString links = FRecord + u'-';
    for (const QString& name : QDir(FFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(links))
            ::unlinkat(FFd, QFile::encodeName(name).constData(), 0);
}

void TPakSetLock::Complete()
{
    if (FFd < 0)
        return;
    const QByteArray record = QFile::encodeName(FRecord);
    const int fd = ::openat(FFd, record.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return;
    const auto failed = [this](const QString& file, int error) {
        return EInOutError(QStringLiteral("Nie można dokończyć przerwanego zapisu archiwum ")
                           + Quoted(QDir(FFolder).filePath(FBase)) + QStringLiteral(", pliku ") + Quoted(file)
                           + QStringLiteral(": ") + TWholeFile::ErrorText(error) + u'.');
    };
    if (fd < 0)
        throw failed(QDir(FFolder).filePath(FRecord), errno);
    // Followed only where whoever made it could have made its changes himself: in a folder that keeps each one's
    // files, only the reader's own. Another's, or no file at all, is left as it is and the set read as it stands.
    struct stat made {};
    struct stat folder {};
    if (::fstat(fd, &made) != 0 || ::fstat(FFd, &folder) != 0 || !S_ISREG(made.st_mode)
        || ((folder.st_mode & S_ISVTX) && made.st_uid != ::geteuid())) {
        ::close(fd);
        return;
    }
    QByteArray text;
    char buffer[65536];
    for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) != 0 && text.size() < RecordLimit;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw failed(QDir(FFolder).filePath(FRecord), error);
        }
        text.append(buffer, got);
    }
    ::close(fd);
    if (text.startsWith(RecordHead) && text.endsWith(RecordEnd)) {
        QStringList finals;
        for (const QByteArray& line : text.mid(RecordHead.size(), text.size() - RecordHead.size() - RecordEnd.size()).split('\n')) {
            const QList<QByteArray> names = line.split('\t');
            if (names.size() != 3)
                continue;
            const QByteArray final = QByteArray::fromPercentEncoding(names[0]);
            const QByteArray link = QByteArray::fromPercentEncoding(names[1]);
            const QByteArray temp = QByteArray::fromPercentEncoding(names[2]);
            // Only the archive's own volumes take a name, never from themselves.
            const QString upper = QFile::decodeName(final).toUpper();
            if (upper.size() != FBase.size() + 4 || !upper.startsWith(FBase + QStringLiteral(".V")) || link == final
                || temp == final || final.contains('/') || link.contains('/') || temp.contains('/'))
                continue;
            finals << AbsolutePath(QDir(FFolder).filePath(QFile::decodeName(final)));
            if (Exists(FFd, link)) {
                if (SameFile(FFd, link, final)) {
                    ::unlinkat(FFd, link.constData(), 0);
                } else {
                    if (PakVolumes::BeforeSetChange)
                        PakVolumes::BeforeSetChange(QFile::decodeName(final));
                    if (::renameat(FFd, link.constData(), FFd, final.constData()) != 0)
                        throw failed(QDir(FFolder).filePath(QFile::decodeName(final)), errno);
                }
            }
            if (temp != link && SameFile(FFd, temp, final))
                ::unlinkat(FFd, temp.constData(), 0);
        }
        for (const QString& path : OtherVolumes(finals)) {
            if (PakVolumes::BeforeSetChange)
                PakVolumes::BeforeSetChange(path);
            if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
                throw failed(path, errno);
        }
    } else {
        // Cut short before any volume moved: the earlier set stands; only the links go.
        DropLinks();
    }
    // The set's names on disk before the record that would complete it goes.
    static_cast<void>(::fsync(FFd));
    if (::unlinkat(FFd, record.constData(), 0) != 0 && errno != ENOENT)
        throw failed(QDir(FFolder).filePath(FRecord), errno);
    static_cast<void>(::fsync(FFd));
}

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
        const QByteArray first = QFile::encodeName(path);
        for (const char* name : AclAttributes) {
            const ssize_t size = ::lgetxattr(first.constData(), name, nullptr, 0);
            QByteArray value(size > 0 ? size : 0, '\0');
            if (size > 0 && ::lgetxattr(first.constData(), name, value.data(), size_t(value.size())) == size)
                FArchiveAcl.emplace_back(name, value);
            else
                FArchiveAcl.emplace_back(name, QByteArray());
        }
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

void TPakVolumeWriter::TakeArchiveAccess(TWholeFile& volume)
{
    const QByteArray made = volume.WritePath();
    if (::chown(made.constData(), FArchiveOwner, FArchiveGroup) != 0)
        static_cast<void>(::chown(made.constData(), uid_t(-1), FArchiveGroup));
    if (::chmod(made.constData(), mode_t(FArchiveMode)) != 0)
        volume.Fail(TWholeFile::ErrorText(errno));
    // The archive's ACL as well, or none where it has none (a folder's default one is dropped).
    for (const auto& [name, value] : FArchiveAcl) {
        const int result = value.isEmpty() ? ::removexattr(made.constData(), name)
                                           : ::setxattr(made.constData(), name, value.constData(), size_t(value.size()), 0);
        if (result != 0 && !NoAttribute(errno))
            volume.Fail(TWholeFile::ErrorText(errno));
    }
}

bool TPakVolumeWriter::WriteRecord(const TPakSetLock& lock)
{
    const int folder = lock.FolderFd();
    if (folder < 0)
        return false;
    const auto dropLinks = [this, folder] {
        for (const QString& link : std::as_const(FRecordLinks))
            ::unlinkat(folder, QFile::encodeName(link).constData(), 0);
        FRecordLinks.clear();
    };
    QByteArray text = RecordHead;
    for (size_t i = 0; i < FVolumes.size(); ++i) {
        const QByteArray made = FVolumes[i]->WritePath();
        const QFileInfo target(FVolumes[i]->FileName());
        const QFileInfo temporary(QFile::decodeName(made));
        const QByteArray final = QFile::encodeName(target.fileName());
        struct stat st {};
        // A volume written in place of another user's file, or through a link, moves with no rename of its own.
        if (made.startsWith("/proc/") || QDir::cleanPath(temporary.absolutePath()) != lock.Folder()
            || QDir::cleanPath(target.absolutePath()) != lock.Folder() || temporary.fileName() == target.fileName()
            || (::fstatat(folder, final.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))) {
            dropLinks();
            return false;
        }
        // The content under a name of the record's own, which no remover of ended writers' files takes.
        QString link = lock.Record() + QStringLiteral("-%1").arg(i, 2, 10, QLatin1Char('0'));
        const QByteArray linkName = QFile::encodeName(link);
        ::unlinkat(folder, linkName.constData(), 0);
        if (::linkat(folder, QFile::encodeName(temporary.fileName()).constData(), folder, linkName.constData(), 0) == 0)
            FRecordLinks << link;
        else
            link = temporary.fileName();
        text += final.toPercentEncoding() + '\t' + QFile::encodeName(link).toPercentEncoding() + '\t'
                + QFile::encodeName(temporary.fileName()).toPercentEncoding() + '\n';
    }
    text += RecordEnd;
    const QByteArray record = QFile::encodeName(lock.Record());
    const int fd = ::openat(folder, record.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        dropLinks();
        return false;
    }
    int error = 0;
    for (qsizetype done = 0; done < text.size() && error == 0;) {
        const ssize_t put = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (put < 0 && errno != EINTR)
            error = errno;
        else if (put > 0)
            done += put;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folder, record.constData(), 0);
        dropLinks();
        throw EInOutError(QStringLiteral("Nie można zapisać pliku ") + Quoted(QDir(lock.Folder()).filePath(lock.Record()))
                          + QStringLiteral(": ") + TWholeFile::ErrorText(error) + u'.');
    }
    static_cast<void>(::fsync(folder));
    return true;
}

void TPakVolumeWriter::Commit()
{
    std::unique_ptr<TPakSetLock> lock;
    QStringList earlier;
    try {
        // Each one on disk in full before the first takes its place.
        for (const auto& volume : FVolumes)
            volume->Finish();
        // A volume the earlier archive did not have is part of the same archive: it takes the access of the
        // archive's first file rather than the usual one, which may let others read what that file kept from them.
        for (size_t i = 1; i < FVolumes.size() && FArchiveMode >= 0; ++i)
            if (FNew[i])
                TakeArchiveAccess(*FVolumes[i]);
        // Another run's set, or one an ended run was putting in place, is whole before this one is put in place.
        lock = std::make_unique<TPakSetLock>(FVolumes.front()->FileName(), false);
        QStringList written;
        for (const auto& volume : FVolumes)
            written << AbsolutePath(volume->FileName());
        earlier = lock->OtherVolumes(written);
    } catch (const std::exception& e) {
        Failed(ExceptionMessage(e));
    }
    // A reader would go on from the new archive into an earlier volume left behind: one that cannot be removed
    // keeps the earlier archive in place.
    for (const QString& path : std::as_const(earlier))
        if (const int error = RemovalError(path)) {
            Discard();
            throw CannotRemove(path, error);
        }
    bool recorded = false;
    try {
        recorded = WriteRecord(*lock);
        for (const auto& volume : FVolumes) {
            if (PakVolumes::BeforeSetChange)
                PakVolumes::BeforeSetChange(volume->FileName());
            volume->Commit();
        }
        for (const QString& path : std::as_const(earlier)) {
            if (PakVolumes::BeforeSetChange)
                PakVolumes::BeforeSetChange(path);
            if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
                throw CannotRemove(path, errno);
        }
        // Drops the links and the record.
        lock->Complete();
    } catch (const std::exception& e) {
        // A set noted in the record goes on to its end where it can.
        if (recorded) {
            try {
                lock->Complete();
            } catch (const std::exception&) {
            }
        }
        if (dynamic_cast<const ECannotRemove*>(&e) != nullptr)
            throw;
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

TPakVolumeReader::TPakVolumeReader(const QString& firstPath, TNewVolume onNewVolume, std::unique_ptr<TPakSetLock> lock)
    : FLock(lock ? std::move(lock) : std::make_unique<TPakSetLock>(firstPath, true)), FPath(firstPath),
      FOnNewVolume(std::move(onNewVolume))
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
