#include "platform/rtl/WholeFile.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

QString Native(const QString& fileName) { return QDir::toNativeSeparators(fileName); }

const QString WritingMark = QStringLiteral("zapis");
const QString ReservedMark = QStringLiteral("rezerwacja");

// ".<name>.<mark>-XXXXXX" beside the target. A name the system takes whole may leave no room for the rest:
// its end is then dropped, so that the temporary name is no longer than the longest one.
QByteArray TemporaryName(const QString& folder, const QString& name, const QString& mark)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix = u'.' + mark + u'-';
    for (int i = 0; i < 6; ++i)
        suffix += QChar::fromLatin1(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    QString shortened = name;
    while (!shortened.isEmpty() && QFile::encodeName(u'.' + shortened + suffix).size() > NAME_MAX)
        shortened.chop(shortened.size() > 1 && shortened.back().isLowSurrogate() ? 2 : 1);
    return QFile::encodeName(folder + QStringLiteral("/.") + shortened + suffix);
}

// A temporary name this long may hold a shortened name: no name of a reserved file is read from it.
bool MayBeShortened(const char* temporary) { return std::strlen(temporary) + 4 > NAME_MAX; }

// Makes the temporary file under a free name and locks it for its writer's life. A writer removing what an
// ended one left may take the name between its making and the lock: then it is made again under another.
int MakeTemporary(const QString& folder, const QString& name, const QString& mark, mode_t mode, QByteArray& made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = TemporaryName(folder, name, mark);
        const int fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // A file system without locks keeps the file from being taken for a leftover as well.
        static_cast<void>(::flock(fd, LOCK_EX));
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        made = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// A temporary file unchanged for this long is no running writer's, even where its lock does not reach here.
constexpr time_t LeftoverAge = 60 * 60;

// Removes the temporary files of this user's writers that ended without removing them (killed) from the
// folder, and the empty reserved names they were to fill; once a process. A file still locked is a running
// writer's; so is one changed within the hour, whose lock may stay on another machine (a network folder).
void RemoveLeftovers(const QString& folder)
{
    static QMutex mutex;
    static QSet<QString> done;
    {
        const QMutexLocker lock(&mutex);
        if (done.contains(folder))
            return;
        done.insert(folder);
    }
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return;
    static const QRegularExpression pattern(
        QStringLiteral("\\A\\.(.+)\\.(%1|%2)-[A-Za-z0-9]{6}\\z").arg(WritingMark, ReservedMark),
        QRegularExpression::DotMatchesEverythingOption);
    const int at = ::dirfd(dir);
    const time_t old = std::time(nullptr) - LeftoverAge;
    while (const dirent* entry = ::readdir(dir)) {
        const QRegularExpressionMatch match = pattern.match(QFile::decodeName(entry->d_name));
        struct stat st {};
        if (!match.hasMatch() || ::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || st.st_mtime > old)
            continue;
        // Open for writing where that is allowed: a network file system grants an exclusive lock only so.
        int fd = ::openat(at, entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev
            && opened.st_ino == st.st_ino && opened.st_nlink > 0 && opened.st_mtime <= old) {
            ::unlinkat(at, entry->d_name, 0);
            const QByteArray reserved = QFile::encodeName(match.captured(1));
            struct stat target {};
            if (match.captured(2) == ReservedMark && !MayBeShortened(entry->d_name) && ::fstatat(at, reserved.constData(), &target, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(target.st_mode) && target.st_size == 0 && target.st_uid == ::geteuid())
                ::unlinkat(at, reserved.constData(), 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// The reserved names of this process, by their full path, with their temporary files, open and locked, that
// their writers take over.
struct TReservation {
    QByteArray Made;
    int Fd = -1;
};

QMutex ReservationsMutex;
QHash<QString, TReservation> Reservations;

// The locked temporary file of a name this process reserved, handed over to its writer; -1 when there is none.
int TakeReservation(const QString& target, QByteArray& made)
{
    const QMutexLocker lock(&ReservationsMutex);
    const auto found = Reservations.constFind(target);
    if (found == Reservations.cend())
        return -1;
    made = found->Made;
    const int fd = found->Fd;
    Reservations.erase(found);
    return fd;
}

// The extended attributes that hold a file's ACL, by the file systems that have one.
constexpr const char* AclAttributes[] = {"system.posix_acl_access", "system.nfs4_acl", "system.richacl"};

// Whether a file system has no such attribute (or none at all).
bool NoAttribute(int error) { return error == ENODATA || error == EOPNOTSUPP || error == ENOTSUP; }

// The earlier file's ACL on the new one, or none where it had none (a folder's default one is dropped). Read by
// the earlier file's name: it is not opened, for reading or writing.
int KeepAcl(int fd, const QByteArray& path)
{
    for (const char* name : AclAttributes) {
        const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
        if (size < 0) {
            if (!NoAttribute(errno))
                return errno;
            if (::fremovexattr(fd, name) != 0 && !NoAttribute(errno))
                return errno;
            continue;
        }
        QByteArray value(size, '\0');
        const ssize_t read = ::getxattr(path.constData(), name, value.data(), size_t(value.size()));
        if (read < 0)
            return errno;
        if (::fsetxattr(fd, name, value.constData(), size_t(read), 0) != 0)
            return errno;
    }
    return 0;
}

// Returned where the new file could not take the earlier one's owner, group or ACL.
constexpr int NotKept = -1;

// The earlier file's owner, group, mode and ACL on the new one, still empty: 0, NotKept, else an error code.
// The set-id bits come at the end, as a write by an ordinary user clears them.
int KeepAccess(int fd, const QByteArray& earlierPath, const struct stat& earlier)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return errno;
    if ((made.st_uid != earlier.st_uid || made.st_gid != earlier.st_gid)
        && ::fchown(fd, earlier.st_uid, earlier.st_gid) != 0)
        return errno == EPERM ? NotKept : errno;
    if (::fchmod(fd, earlier.st_mode & 01777) != 0)
        return errno;
    // An ACL that cannot be read or given: in place, the earlier file keeps its own.
    return KeepAcl(fd, earlierPath) == 0 ? 0 : NotKept;
}

// Copies `length` bytes of `source` from `sourceAt` to `target` at `targetAt`: 0, else the error code. Each
// block is read whole before it is written, so that content moves towards the start of its own file.
int CopyRange(int source, qint64 sourceAt, int target, qint64 targetAt, qint64 length)
{
    QByteArray buffer(qsizetype(std::clamp<qint64>(length, 1, 1024 * 1024)), Qt::Uninitialized);
    for (qint64 at = 0; at < length;) {
        const ssize_t got = ::pread(source, buffer.data(), size_t(std::min<qint64>(length - at, buffer.size())), sourceAt + at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(target, buffer.constData() + done, size_t(got - done), targetAt + at + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? errno : EIO;
            done += put;
        }
        at += got;
    }
    return 0;
}

// The locks of appenders, on bytes far past any end of the file, so that no lock of another kind meets them:
// each appender holds the first shared for its life (its maker removes the file only while no other holds it),
// and the second alone while it writes a block or cuts one back.
constexpr off_t HolderByte = off_t(1) << 62;
constexpr off_t GateByte = HolderByte + 1;

// Locks (F_RDLCK, F_WRLCK) or unlocks (F_UNLCK) one byte for the open file: 0, else the error code.
int LockByte(int fd, short type, off_t at, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Whether a lock failed only because the file system has none.
bool NoLocks(int error) { return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS; }

// Whether the name names the file open under `fd`; false also where it names nothing.
bool StillNamed(const char* name, int fd)
{
    struct stat named {};
    struct stat opened {};
    return ::stat(name, &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev
           && named.st_ino == opened.st_ino;
}

// Opens an append target and holds it shared while its writer lives, so that its maker removes it only while
// no other writer holds it. A name removed meanwhile is opened again. A writer that may only write the file holds
// nothing: its maker may remove it, which it is told at the end.
int OpenForAppend(const QByteArray& target, mode_t mode, bool& created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Open for reading as well where that is allowed: a network file system grants a shared lock only so.
        int fd = ::open(target.constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(target.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
            if (fd < 0 && errno == EACCES)
                fd = ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == ENOENT && attempt + 1 < 100)
                continue;
            return -1;
        }
        static_cast<void>(LockByte(fd, F_RDLCK, HolderByte, true));
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether a link may be followed: not one another user left in a folder all may write that keeps each one's
// files (as /tmp), as the system's own open would not follow it there.
bool Followable(const QFileInfo& link)
{
    struct stat named {};
    struct stat folder {};
    if (::lstat(QFile::encodeName(link.absoluteFilePath()).constData(), &named) != 0
        || ::stat(QFile::encodeName(link.absolutePath()).constData(), &folder) != 0)
        return true;
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || named.st_uid == ::geteuid()
           || named.st_uid == folder.st_uid;
}

// Where a chain of links ends, whether a file stands there or not; empty where a link may not be followed.
QString LinkTarget(const QFileInfo& link)
{
    if (!Followable(link))
        return {};
    if (link.exists())
        return link.canonicalFilePath();
    QFileInfo end = link;
    for (int depth = 0; depth < 40 && end.isSymLink(); ++depth) {
        if (!Followable(end))
            return {};
        end.setFile(end.symLinkTarget());
    }
    return end.isSymLink() ? link.absoluteFilePath() : end.absoluteFilePath();
}

} // namespace

// The file under its device. Writes gather in a buffer of its own and go to the system in large blocks (an XML
// writer writes each tag); the error code of a failed block is the failure's. An append also notes where its
// blocks landed, so that only its own end is cut back. The content of an in-place write made aside goes to the
// next place that takes it where one is full; past the earlier file's end, the device's positions begin there.
class TWholeFile::TDevice : public QFile {
public:
    explicit TDevice(TWholeFile& owner) : FOwner(owner) {}

    int FError = 0;
    bool FAppend = false;
    qint64 FStart = -1;
    qint64 FEnd = -1;
    bool FContiguous = true;

    bool FlushBuffer()
    {
        if (FBuffer.isEmpty())
            return FError == 0;
        const bool put = Put(FBuffer.constData(), FBuffer.size());
        FBuffer.clear();
        return put;
    }
    void DropBuffer() { FBuffer.clear(); }
    bool seek(qint64 offset) override
    {
        return FlushBuffer() && QFile::seek(offset)
               && (FOwner.FStageBase == 0 || ::lseek(handle(), FOwner.FStageBase + offset, SEEK_SET) >= 0);
    }
    qint64 size() const override { return QFile::size() - FOwner.FStageBase; }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        if (FError != 0)
            return -1;
        if (FBuffer.size() + len > BufferSize && !FlushBuffer())
            return -1;
        if (len >= BufferSize)
            return Put(data, len) ? len : -1;
        FBuffer.append(data, len);
        return len;
    }
    qint64 readData(char* data, qint64 maxSize) override { return FlushBuffer() ? QFile::readData(data, maxSize) : -1; }

private:
    static constexpr qsizetype BufferSize = 64 * 1024;

    bool Put(const char* data, qint64 len)
    {
        // An appender writes each block where no other appender is cutting its own back.
        const bool gate = FAppend && LockByte(handle(), F_WRLCK, GateByte, true) == 0;
        while (len > 0) {
            const ssize_t written = ::write(handle(), data, size_t(std::min<qint64>(len, SSIZE_MAX)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) && FOwner.FInPlace
                && FOwner.Restage())
                continue;
            if (written <= 0) {
                FError = written < 0 ? errno : EIO;
                setErrorString(ErrorText(FError));
                break;
            }
            if (FAppend)
                Landed(written);
            data += written;
            len -= written;
        }
        if (gate)
            static_cast<void>(LockByte(handle(), F_UNLCK, GateByte, false));
        return len == 0;
    }
    void Landed(qint64 written)
    {
        const qint64 end = ::lseek(handle(), 0, SEEK_CUR);
        if (FStart < 0)
            FStart = end - written;
        else if (end - written != FEnd)
            FContiguous = false;
        FEnd = end;
    }

    TWholeFile& FOwner;
    QByteArray FBuffer;
};

QString TWholeFile::ErrorText(int errorCode, TUse use)
{
    const bool read = use == TUse::Read;
    switch (errorCode) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("brak miejsca na dysku");
    case EACCES:
    case EPERM: return read ? QStringLiteral("brak uprawnień do odczytu") : QStringLiteral("brak uprawnień do zapisu");
    case EROFS: return QStringLiteral("dysk jest tylko do odczytu");
    case EFBIG: return QStringLiteral("plik przekroczył dopuszczalny rozmiar");
    case ENOENT: return read ? QStringLiteral("plik nie istnieje") : QStringLiteral("folder nie istnieje");
    case EIO: return QStringLiteral("błąd wejścia-wyjścia urządzenia");
    case ENAMETOOLONG: return QStringLiteral("nazwa pliku jest za długa");
    case ENOTDIR: return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR: return QStringLiteral("to jest folder");
    case ELOOP: return QStringLiteral("za dużo dowiązań symbolicznych w ścieżce");
    case ETXTBSY: return QStringLiteral("plik jest używany przez uruchomiony program");
    case EMFILE:
    case ENFILE: return QStringLiteral("za dużo otwartych plików");
    case EBUSY: return QStringLiteral("plik lub urządzenie jest zajęte");
    case EPIPE: return QStringLiteral("odbiorca danych zakończył pracę (przerwany potok)");
    case EAGAIN: return QStringLiteral("zasób jest chwilowo niedostępny");
    case EINTR: return QStringLiteral("operacja została przerwana");
    case EEXIST: return QStringLiteral("plik o tej nazwie już istnieje");
    case ENOTEMPTY: return QStringLiteral("folder nie jest pusty");
    case EXDEV: return QStringLiteral("plik nie może zostać przeniesiony na inny dysk");
    case EINVAL: return QStringLiteral("nieprawidłowy argument operacji");
    case EBADF: return QStringLiteral("plik nie jest otwarty do tej operacji");
    case ENXIO:
    case ENODEV: return QStringLiteral("urządzenie nie istnieje lub nie jest gotowe");
    case ENOMEM: return QStringLiteral("brak pamięci");
    case ESTALE: return QStringLiteral("plik na dysku sieciowym jest już nieaktualny");
    case ETIMEDOUT: return QStringLiteral("przekroczony czas oczekiwania");
    case EOPNOTSUPP: return QStringLiteral("operacja nie jest obsługiwana przez system plików");
    case ENOLCK: return QStringLiteral("brak blokad plików");
    case EMLINK: return QStringLiteral("za dużo dowiązań do pliku");
    case EOVERFLOW: return QStringLiteral("wartość jest za duża");
    case ESPIPE: return QStringLiteral("plik nie pozwala na zmianę pozycji");
    case EDEADLK: return QStringLiteral("blokada pliku spowodowałaby zakleszczenie");
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH: return QStringLiteral("brak połączenia z dyskiem sieciowym");
    case ECANCELED: return QStringLiteral("operacja została anulowana");
    case EFAULT: return QStringLiteral("nieprawidłowy adres danych");
    case ENOSYS: return QStringLiteral("system nie obsługuje tej operacji");
    default: {
        // A cause with no wording of its own is named by the system's symbol, the same in every language.
        const char* name = ::strerrorname_np(errorCode);
        return name != nullptr ? QStringLiteral("błąd systemu %1 (%2)").arg(errorCode).arg(QString::fromLatin1(name))
                               : QStringLiteral("błąd systemu %1").arg(errorCode);
    }
    }
}

int TWholeFile::OpenToRead(QFile& file, QIODevice::OpenMode extra)
{
    if (file.open(QIODevice::ReadOnly | extra))
        return 0;
    // Qt keeps only the system's English for the cause: the system is asked again for its code.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    return folder ? EISDIR : EIO;
}

int TWholeFile::Reserve(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    const QString folder = info.absolutePath();
    RemoveLeftovers(folder);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0)
        return EEXIST;
    // The temporary file first: a run ended at any point leaves no reserved name without it.
    QByteArray made;
    // Made as any new file: a writer for the program's own use makes it the user's alone before writing.
    const int fd = MakeTemporary(folder, info.fileName(), ReservedMark, 0666, made);
    if (fd < 0)
        return errno;
    const int reserved = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int error = reserved < 0 ? errno : ::close(reserved) == 0 ? 0 : errno;
    if (error != 0) {
        if (reserved >= 0)
            ::unlink(name.constData());
        ::unlink(made.constData());
        ::close(fd);
        return error;
    }
    const QMutexLocker lock(&ReservationsMutex);
    Reservations.insert(info.absoluteFilePath(), TReservation{made, fd});
    return 0;
}

TWholeFile::TWholeFile(QString fileName, TAccess access, TMode mode)
    : FFileName(std::move(fileName)), FTarget(FFileName), FAccess(access), FMode(mode),
      FDevice(std::make_unique<TDevice>(*this))
{
    const QFileInfo info(FFileName);
    // A link stays a link: what it points to is the file replaced, or made where it points to none yet.
    if (info.isSymLink()) {
        FTarget = LinkTarget(info);
        if (FTarget.isEmpty()) {
            FTarget = FFileName;
            FDevice->FError = EACCES;
            Fail();
        }
    }
    const QByteArray target = QFile::encodeName(FTarget);
    struct stat earlier {};
    bool exists = ::stat(target.constData(), &earlier) == 0;
    FRegular = !exists || S_ISREG(earlier.st_mode);
    const mode_t newMode = FAccess == TAccess::Private ? 0600 : 0666;
    int fd = -1;
    int error = 0;
    // Who reads the device's name for a message names the user's file.
    FDevice->setFileName(FFileName);
    if (!FRegular) {
        fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    } else if (FMode == TMode::Append) {
        fd = OpenForAppend(target, newMode, FCreated);
        FDevice->FAppend = true;
    } else {
        const QFileInfo targetInfo(FTarget);
        const QString folder = targetInfo.absolutePath();
        RemoveLeftovers(folder);
        if (exists && FMode == TMode::Replace) {
            // Only a file the process may write is replaced, as `open` would have it; proved without opening it
            // for writing, which a program watching the folder would take for a new file.
            if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
                if (errno != ENOENT) {
                    FDevice->FError = errno;
                    Fail();
                }
                exists = false;
            }
            FEarlierDevice = exists ? quint64(earlier.st_dev) : 0;
            FEarlierInode = exists ? quint64(earlier.st_ino) : 0;
        }
        const bool keep = exists && FMode == TMode::Replace && FAccess == TAccess::Usual;
        if (FMode == TMode::Reserved)
            fd = TakeReservation(targetInfo.absoluteFilePath(), FMade);
        if (fd < 0)
            fd = MakeTemporary(folder, targetInfo.fileName(), FMode == TMode::Reserved ? ReservedMark : WritingMark,
                               keep ? 0600 : newMode, FMade);
        if (fd >= 0) {
            FCreated = true;
            error = FAccess == TAccess::Private ? (::fchmod(fd, 0600) == 0 ? 0 : errno)
                    : keep                      ? KeepAccess(fd, target, earlier)
                                                : 0;
            if (keep && (earlier.st_mode & 06000) != 0)
                FFinalMode = int(earlier.st_mode & 07777);
            if (error == NotKept) {
                // Another user's file, or an ACL the new one cannot hold: the earlier file is written in place.
                ::close(fd);
                ::unlink(FMade.constData());
                FMade.clear();
                FCreated = false;
                FFinalMode = -1;
                error = 0;
                fd = -1;
                errno = EPERM;
            } else if (error == 0) {
                FLock = ::dup(fd);
            } else {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0 && error == 0 && (errno == EACCES || errno == EPERM) && exists && FMode == TMode::Replace) {
            // A file the user may write whose place the new one cannot take (a folder he may not write).
            FEarlier = OpenEarlier();
            if (FEarlier >= 0) {
                FInPlace = true;
                fd = Stage(TStage::Beside);
            }
            if (fd >= 0)
                FLock = ::dup(fd);
        }
    }
    if (fd < 0 && error == 0)
        error = errno;
    if (fd < 0) {
        Discard();
        throw EInOutError(QStringLiteral("Nie można utworzyć pliku \"%1\": %2%3.")
                              .arg(Native(FFileName), ErrorText(error),
                                   FStageFolder.isEmpty() ? QString() : QStringLiteral("; nowa treść pliku powstawała w folderze tymczasowym \"%1\"")
                                                                            .arg(Native(FStageFolder))));
    }
    const QIODevice::OpenMode openMode = !FRegular                ? QIODevice::WriteOnly | QIODevice::Unbuffered
                                         : FMode != TMode::Append ? QIODevice::ReadWrite | QIODevice::Unbuffered
                                                                  : QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    if (!FDevice->open(fd, openMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Fail(FDevice->errorString());
    }
    // Past the earlier file's end: the device's start is there.
    if (FStageBase > 0 && ::lseek(fd, FStageBase, SEEK_SET) < 0) {
        FDevice->FError = errno;
        Fail();
    }
    FOpened = true;
}

int TWholeFile::OpenEarlier()
{
    const QByteArray target = QFile::encodeName(FTarget);
    // Read as well where that is allowed, so that the device reads back what it wrote past the earlier end.
    int fd = ::open(target.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && FEarlierInode != 0
        && (::fstat(fd, &opened) != 0 || quint64(opened.st_dev) != FEarlierDevice || quint64(opened.st_ino) != FEarlierInode)) {
        // Another program put its file under the name since it was proved writable: that one is left to it.
        ::close(fd);
        fd = -1;
        errno = EBUSY;
    }
    return fd;
}

namespace {

// A file with no name in the folder, for content made aside: no one else opens it, and a killed writer leaves
// nothing. The descriptor, else -1.
int UnnamedFile(const QString& folder, const QString& name)
{
    int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray made;
        fd = MakeTemporary(folder, name, WritingMark, 0600, made);
        if (fd >= 0)
            ::unlink(made.constData());
    }
    return fd;
}

// The device of the file system a descriptor's file is on; 0 where unknown.
quint64 DeviceOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? quint64(st.st_dev) : 0;
}

} // namespace

int TWholeFile::Stage(TStage from)
{
    const QFileInfo target(FTarget);
    if (from == TStage::Beside) {
        // Beside the target where the user may make files: on its disk, which is to hold the content anyway.
        const int fd = UnnamedFile(target.absolutePath(), target.fileName());
        if (fd >= 0) {
            FStage = TStage::Beside;
            FStageFolder.clear();
            FStageBase = 0;
            return fd;
        }
    }
    if (from != TStage::InFile) {
        const QString folder = TempFolder();
        struct stat st {};
        // The temporary folder on the target's disk, full already, can take no more.
        if (from != TStage::Temporary || ::stat(QFile::encodeName(folder).constData(), &st) != 0
            || quint64(st.st_dev) != FEarlierDevice) {
            const int fd = UnnamedFile(folder, target.fileName());
            if (fd >= 0) {
                FStage = TStage::Temporary;
                FStageFolder = folder;
                FStageBase = 0;
                return fd;
            }
        }
    }
    // Past the earlier file's end, which stays as it was until the commit; that file is held against other
    // writers in place meanwhile, as a second one would write past the same end: one still held after a while
    // is refused.
    int locked = -1;
    for (int wait = 0; wait < 10000 && (locked = ::flock(FEarlier, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
         ++wait)
        ::usleep(1000);
    struct stat earlier {};
    if ((locked != 0 && errno != ENOLCK && errno != EINVAL && errno != EOPNOTSUPP) || ::fstat(FEarlier, &earlier) != 0)
        return -1;
    const int fd = ::dup(FEarlier);
    if (fd >= 0) {
        FStage = TStage::InFile;
        FStageFolder.clear();
        FStageBase = qint64(earlier.st_size);
    }
    return fd;
}

bool TWholeFile::Restage()
{
    if (FStage == TStage::InFile || FLock < 0)
        return false;
    const int device = FDevice->handle();
    const qint64 base = FStageBase;
    const quint64 fullDevice = DeviceOf(device);
    struct stat made {};
    const qint64 position = ::lseek(device, 0, SEEK_CUR) - base;
    if (::fstat(device, &made) != 0 || position < 0)
        return false;
    const qint64 size = qint64(made.st_size) - base;
    for (TStage next = FStage == TStage::Beside ? TStage::Temporary : TStage::InFile;;
         next = TStage::InFile) {
        const int fd = Stage(next);
        if (fd < 0)
            return false;
        if (DeviceOf(fd) == fullDevice && FStage != TStage::InFile) {
            ::close(fd);
            continue;
        }
        const int error = CopyRange(device, base, fd, FStageBase, size);
        if (error == 0 && ::dup2(fd, device) >= 0 && ::lseek(device, FStageBase + position, SEEK_SET) >= 0) {
            ::close(fd);
            ::close(std::exchange(FLock, ::dup(device)));
            return FLock >= 0;
        }
        if (FStage == TStage::InFile) {
            static_cast<void>(::ftruncate(FEarlier, FStageBase));
            ::close(fd);
            return false;
        }
        ::close(fd);
    }
}

QByteArray TWholeFile::WritePath()
{
    // A library writes its file from the start: content made past the earlier file's end has no name of its own.
    if (FInPlace && FStage == TStage::InFile)
        Fail(QStringLiteral("ani w jego folderze, ani w folderze tymczasowym \"%1\" nie można przygotować nowej treści pliku")
                 .arg(Native(TempFolder())));
    if (FInPlace && FLock >= 0)
        return "/proc/self/fd/" + QByteArray::number(FLock);
    return FMade.isEmpty() ? QFile::encodeName(FTarget) : FMade;
}

TWholeFile::~TWholeFile() { Discard(); }

QIODevice& TWholeFile::Device() { return *FDevice; }

void TWholeFile::Write(const QByteArray& bytes)
{
    Check();
    FDevice->write(bytes);
    Check();
}

void TWholeFile::WriteFrom(QIODevice& source)
{
    Check();
    const auto* file = qobject_cast<QFileDevice*>(&source);
    const QString name = file != nullptr ? file->fileName() : QString();
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 got = source.read(buffer.data(), buffer.size());
        if (got < 0) {
            const int error = errno;
            const QString cause = file != nullptr && error != 0 ? ErrorText(error, TUse::Read) : source.errorString();
            Fail(name.isEmpty() ? QStringLiteral("nie można odczytać danych: %1").arg(cause)
                                : QStringLiteral("nie można odczytać pliku \"%1\": %2").arg(Native(name), cause));
        }
        // A file's end; a device that gathers data (a socket) is at its end only when no more comes.
        if (got == 0 && !(source.isSequential() && source.waitForReadyRead(-1)))
            break;
        if (got > 0 && FDevice->write(buffer.constData(), got) != got)
            Check();
    }
    Check();
}

void TWholeFile::Check()
{
    if (FDiscarded)
        throw EInOutError(FFailure.isEmpty() ? Failure(QStringLiteral("zapis został przerwany")) : FFailure);
    if (FDevice->FError != 0 || FDevice->error() != QFileDevice::NoError)
        Fail();
}

QString TWholeFile::Failure(const QString& why) const
{
    QString cause = why;
    if (FOverwriting)
        cause += QStringLiteral("; plik był zapisywany w miejscu poprzedniego i mógł zostać obcięty");
    else if (FPlacing)
        cause += QStringLiteral("; poprzedni plik pozostał bez zmian");
    else if (FInPlace && !FStageFolder.isEmpty())
        cause += QStringLiteral("; nowa treść pliku powstawała w folderze tymczasowym \"%1\", poprzedni plik "
                                "pozostał bez zmian")
                     .arg(Native(FStageFolder));
    if (FAppendLeft)
        cause += QStringLiteral("; w tym czasie do pliku dopisywał inny program, więc dopisana część pozostała w pliku");
    return QStringLiteral("Nie można zapisać pliku \"%1\": %2.").arg(Native(FFileName), cause);
}

void TWholeFile::Finish()
{
    if (FFinished)
        return;
    Check();
    if (!FDevice->FlushBuffer() || !FDevice->flush())
        Fail();
    if (FFinalMode >= 0 && ::fchmod(FDevice->handle(), mode_t(FFinalMode)) != 0) {
        FDevice->FError = errno;
        Fail();
    }
    if (FRegular && ::fsync(FDevice->handle()) != 0) {
        FDevice->FError = errno;
        Fail();
    }
    // A file removed while this writer appended (by a writer its lock did not reach) holds the lines nowhere.
    struct stat appended {};
    if (FRegular && FMode == TMode::Append && ::fstat(FDevice->handle(), &appended) == 0 && appended.st_nlink == 0)
        Fail(QStringLiteral("plik został w tym czasie usunięty (usunął go inny program), dopisane wiersze nie zostały "
                            "zapisane"));
    FDevice->close();
    Check();
    FFinished = true;
}

void TWholeFile::Commit()
{
    if (FCommitted)
        return;
    Finish();
    if (FRegular && FMode != TMode::Append) {
        if (FInPlace) {
            WriteInPlace();
        } else if (std::rename(FMade.constData(), QFile::encodeName(FTarget).constData()) != 0) {
            const int error = errno;
            struct stat made {};
            if (FLock >= 0 && ::fstat(FLock, &made) == 0 && made.st_nlink == 0)
                Fail(QStringLiteral("plik tymczasowy \"%1\" zniknął przed zakończeniem zapisu (usunął go inny program)")
                         .arg(Native(QFile::decodeName(FMade))));
            if ((error == EPERM || error == EACCES) && FMode == TMode::Replace && FEarlierInode != 0) {
                // The folder's rules refuse the rename (a sticky one): the complete file goes in place.
                FEarlier = OpenEarlier();
                if (FEarlier < 0)
                    Fail(errno == EBUSY ? Replaced() : ErrorText(errno));
                FInPlace = true;
                WriteInPlace();
                ::unlink(FMade.constData());
            } else {
                FDevice->FError = error;
                Fail();
            }
        }
    }
    FCommitted = true;
    if (FLock >= 0)
        ::close(std::exchange(FLock, -1));
    if (FEarlier >= 0)
        ::close(std::exchange(FEarlier, -1));
}

QString TWholeFile::Replaced()
{
    return QStringLiteral("w tym czasie inny program zapisał pod tą nazwą inny plik, który pozostał bez zmian; nowa treść "
                          "nie została zapisana");
}

void TWholeFile::CheckStillNamed(const char* target)
{
    if (StillNamed(target, FEarlier))
        return;
    FPlacing = false;
    FOverwriting = false;
    struct stat named {};
    Fail(::stat(target, &named) == 0
             ? Replaced()
             : QStringLiteral("plik został w tym czasie usunięty (usunął go inny program); nowa treść nie została zapisana"));
}

void TWholeFile::WriteInPlace()
{
    const QByteArray target = QFile::encodeName(FTarget);
    // Two writers putting their content in place at once would leave a mixture of both: the second waits for the
    // first. A lock held long by a program of another kind is waited for a while only.
    for (int wait = 0; wait < 10000 && ::flock(FEarlier, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
         ++wait)
        ::usleep(1000);
    struct stat made {};
    struct stat earlier {};
    if (::fstat(FLock, &made) != 0 || ::fstat(FEarlier, &earlier) != 0) {
        FDevice->FError = errno;
        Fail();
    }
    const qint64 size = qint64(made.st_size) - FStageBase;
    // The name must still name the file opened: one removed meanwhile is made anew, one another program put in
    // its place stays as that program left it.
    struct stat named {};
    if (::stat(target.constData(), &named) != 0 && errno == ENOENT) {
        WriteAnew(FLock, FStageBase, size);
        return;
    }
    CheckStillNamed(target.constData());
    FPlacing = true;
    int error = 0;
    if (FStage == TStage::InFile) {
        // The content stands past the earlier end: it moves to the start, over the earlier content.
        FOverwriting = true;
        error = CopyRange(FLock, FStageBase, FEarlier, 0, size);
    } else {
        const qint64 earlierSize = qint64(earlier.st_size);
        // What lies beyond the earlier end goes first: a disk that cannot hold it leaves the earlier file as it was.
        if (size > earlierSize) {
            error = CopyRange(FLock, FStageBase + earlierSize, FEarlier, earlierSize, size - earlierSize);
            if (error != 0) {
                static_cast<void>(::ftruncate(FEarlier, earlierSize));
                FDevice->FError = error;
                Fail();
            }
        }
        FOverwriting = true;
        error = CopyRange(FLock, FStageBase, FEarlier, 0, std::min(size, earlierSize));
    }
    if (error == 0 && ::fstat(FEarlier, &made) == 0 && qint64(made.st_size) > size && ::ftruncate(FEarlier, size) != 0)
        error = errno;
    if (error == 0 && ::fsync(FEarlier) != 0)
        error = errno;
    // A write by an ordinary user clears the set-id bits: the owner has them back.
    if (error == 0 && (earlier.st_mode & 06000) != 0 && earlier.st_uid == ::geteuid()
        && ::fchmod(FEarlier, earlier.st_mode & 07777) != 0)
        error = errno;
    if (error != 0) {
        FDevice->FError = error;
        Fail();
    }
    // Removed or replaced while it was written: the content is in no file under the name.
    CheckStillNamed(target.constData());
    FOverwriting = false;
    FPlacing = false;
}

void TWholeFile::WriteAnew(int source, qint64 base, qint64 size)
{
    const QFileInfo info(FTarget);
    const QByteArray target = QFile::encodeName(FTarget);
    const QString removed = QStringLiteral("plik został w tym czasie usunięty (usunął go inny program), a nowego nie można "
                                           "utworzyć: %1");
    QByteArray made;
    const int fd = MakeTemporary(info.absolutePath(), info.fileName(), WritingMark,
                                 FAccess == TAccess::Private ? 0600 : 0666, made);
    if (fd < 0)
        Fail(removed.arg(ErrorText(errno)));
    int error = CopyRange(source, base, fd, 0, size);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Never over a file another program made under the name meanwhile.
    if (error == 0 && ::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if (error == EINVAL && ::link(made.constData(), target.constData()) == 0)
            error = 0;
        else if (error == EINVAL)
            error = errno;
    }
    ::unlink(made.constData());
    ::close(fd);
    if (error == EEXIST)
        Fail(Replaced());
    if (error != 0)
        Fail(removed.arg(ErrorText(error)));
}

void TWholeFile::Discard() noexcept
{
    if (FCommitted || FDiscarded)
        return;
    FDiscarded = true;
    FDevice->DropBuffer();
    const QByteArray target = QFile::encodeName(FTarget);
    if (FOpened && FRegular && FMode == TMode::Append) {
        // Cut back only while the file ends where this job's writing ended: what another writer appended
        // meanwhile stays. No other appender writes between the look at the end and the cut.
        const int fd = FDevice->handle();
        const int gate = LockByte(fd, F_WRLCK, GateByte, true);
        const auto openGate = qScopeGuard([fd, gate] {
            if (gate == 0)
                static_cast<void>(LockByte(fd, F_UNLCK, GateByte, false));
        });
        struct stat now {};
        const bool read = (gate == 0 || NoLocks(gate)) && ::fstat(fd, &now) == 0;
        // A file this job made is removed only while no other writer holds it (each holds it shared), and
        // only while its name still names it; else it is cut back, as its other writer goes on.
        const auto removable = [&] {
            return FCreated && LockByte(fd, F_WRLCK, HolderByte, false) == 0 && StillNamed(target.constData(), fd);
        };
        if (FDevice->FStart < 0) {
            if (read && now.st_size == 0 && removable())
                ::unlink(target.constData());
        } else if (read && now.st_size == FDevice->FEnd && FDevice->FContiguous) {
            if (FDevice->FStart == 0 && removable())
                ::unlink(target.constData());
            else
                static_cast<void>(::ftruncate(fd, FDevice->FStart));
        } else {
            FAppendLeft = true;
        }
    }
    // Content made past the earlier file's end, not yet moved over it: the earlier file ends where it did.
    if (FInPlace && FStage == TStage::InFile && !FOverwriting && FEarlier >= 0)
        static_cast<void>(::ftruncate(FEarlier, FStageBase));
    FDevice->close();
    if (FCreated && FMode != TMode::Append)
        ::unlink(FMade.constData());
    if (FCreated && FMode == TMode::Append && !FOpened)
        ::unlink(target.constData());
    if (FRegular && FMode == TMode::Reserved)
        ::unlink(target.constData());
    if (FLock >= 0)
        ::close(std::exchange(FLock, -1));
    if (FEarlier >= 0)
        ::close(std::exchange(FEarlier, -1));
}

void TWholeFile::Fail(const QString& why)
{
    const int error = FDevice->FError;
    const QString cause = !why.isEmpty() ? why : error != 0 ? ErrorText(error) : FDevice->errorString();
    Discard();
    FFailure = Failure(cause);
    throw EInOutError(FFailure);
}
