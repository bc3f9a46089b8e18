#include "platform/rtl/WholeFile.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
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

// The earlier file's ACL on the new one, or none where it had none (a folder's default one is dropped).
int KeepAcl(int fd, int earlier)
{
    for (const char* name : AclAttributes) {
        const ssize_t size = ::fgetxattr(earlier, name, nullptr, 0);
        if (size < 0) {
            if (!NoAttribute(errno))
                return errno;
            if (::fremovexattr(fd, name) != 0 && !NoAttribute(errno))
                return errno;
            continue;
        }
        QByteArray value(size, '\0');
        const ssize_t read = ::fgetxattr(earlier, name, value.data(), size_t(value.size()));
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
int KeepAccess(int fd, int earlierFd, const struct stat& earlier)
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
    return KeepAcl(fd, earlierFd) == 0 ? 0 : NotKept;
}

// Copies bytes [from, to) of `source` to the same place of `target`: 0, else the error code.
int CopyRange(int source, int target, qint64 from, qint64 to)
{
    QByteArray buffer(qsizetype(std::min<qint64>(to - from, 1024 * 1024)), Qt::Uninitialized);
    for (qint64 at = from; at < to;) {
        const ssize_t got = ::pread(source, buffer.data(), size_t(std::min<qint64>(to - at, buffer.size())), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(target, buffer.constData() + done, size_t(got - done), at + done);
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

// Opens an append target and holds it shared while its writer lives, so that its maker removes it only while
// no other writer holds it. A name removed meanwhile is opened again.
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
        // A lock held long by a program of another kind is waited for a while only: the append goes on.
        for (int wait = 0; wait < 1000 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
             ++wait)
            ::usleep(1000);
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
// blocks landed, so that only its own end is cut back.
class TWholeFile::TDevice : public QFile {
public:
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
    bool seek(qint64 offset) override { return FlushBuffer() && QFile::seek(offset); }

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
        while (len > 0) {
            const ssize_t written = ::write(handle(), data, size_t(std::min<qint64>(len, SSIZE_MAX)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                FError = written < 0 ? errno : EIO;
                setErrorString(ErrorText(FError));
                return false;
            }
            if (FAppend)
                Landed(written);
            data += written;
            len -= written;
        }
        return true;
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

    QByteArray FBuffer;
};

QString TWholeFile::ErrorText(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("brak miejsca na dysku");
    case EACCES:
    case EPERM: return QStringLiteral("brak uprawnień do zapisu");
    case EROFS: return QStringLiteral("dysk jest tylko do odczytu");
    case EFBIG: return QStringLiteral("plik przekroczył dopuszczalny rozmiar");
    case ENOENT: return QStringLiteral("folder nie istnieje");
    case EIO: return QStringLiteral("błąd wejścia-wyjścia urządzenia");
    case ENAMETOOLONG: return QStringLiteral("nazwa pliku jest za długa");
    case ENOTDIR: return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR: return QStringLiteral("to jest folder");
    case ELOOP: return QStringLiteral("za dużo dowiązań symbolicznych w ścieżce");
    case ETXTBSY: return QStringLiteral("plik jest używany przez uruchomiony program");
    case EMFILE:
    case ENFILE: return QStringLiteral("za dużo otwartych plików");
    default: return QString::fromLocal8Bit(std::strerror(errorCode));
    }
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
      FDevice(std::make_unique<TDevice>())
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
            // Only a file the process may write is replaced, as `open` would have it.
            FEarlier = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (FEarlier < 0 && errno != ENOENT) {
                FDevice->FError = errno;
                Fail();
            }
            exists = FEarlier >= 0 && ::fstat(FEarlier, &earlier) == 0;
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
                    : keep                      ? KeepAccess(fd, FEarlier, earlier)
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
                // Not held open while the new file is renamed over it (a network folder may refuse that).
                if (FEarlier >= 0)
                    ::close(std::exchange(FEarlier, -1));
            } else {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0 && error == 0 && (errno == EACCES || errno == EPERM) && FEarlier >= 0) {
            // A file the user may write whose place the new one cannot take (a folder he may not write).
            fd = Stage();
            FInPlace = fd >= 0;
            if (FInPlace)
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
    FOpened = true;
}

int TWholeFile::Stage()
{
    FStageFolder = TempFolder();
    const QByteArray folder = QFile::encodeName(FStageFolder);
    // A file with no name: no one else opens it, and a killed writer leaves nothing.
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray made;
        fd = MakeTemporary(FStageFolder, QFileInfo(FTarget).fileName(), WritingMark, 0600, made);
        if (fd >= 0)
            ::unlink(made.constData());
    }
    return fd;
}

QByteArray TWholeFile::WritePath() const
{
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
            WriteInPlace(FLock);
        } else if (std::rename(FMade.constData(), QFile::encodeName(FTarget).constData()) != 0) {
            const int error = errno;
            struct stat made {};
            if (FLock >= 0 && ::fstat(FLock, &made) == 0 && made.st_nlink == 0)
                Fail(QStringLiteral("plik tymczasowy \"%1\" zniknął przed zakończeniem zapisu (usunął go inny program)")
                         .arg(Native(QFile::decodeName(FMade))));
            if ((error == EPERM || error == EACCES) && FMode == TMode::Replace
                && (FEarlier = ::open(QFile::encodeName(FTarget).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) >= 0) {
                // The folder's rules refuse the rename (a sticky one): the complete file goes in place.
                FInPlace = true;
                WriteInPlace(FLock);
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

void TWholeFile::WriteInPlace(int source)
{
    // Two writers putting their content in place at once would leave a mixture of both: the second waits for the
    // first. A lock held long by a program of another kind (an appender) is waited for a while only.
    for (int wait = 0; wait < 10000 && ::flock(FEarlier, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
         ++wait)
        ::usleep(1000);
    struct stat made {};
    struct stat earlier {};
    if (::fstat(source, &made) != 0 || ::fstat(FEarlier, &earlier) != 0) {
        FDevice->FError = errno;
        Fail();
    }
    FPlacing = true;
    // What lies beyond the earlier end goes first: a disk that cannot hold it leaves the earlier file as it was.
    if (made.st_size > earlier.st_size) {
        const int error = CopyRange(source, FEarlier, earlier.st_size, made.st_size);
        if (error != 0) {
            static_cast<void>(::ftruncate(FEarlier, earlier.st_size));
            FDevice->FError = error;
            Fail();
        }
    }
    FOverwriting = true;
    int error = CopyRange(source, FEarlier, 0, std::min(made.st_size, earlier.st_size));
    if (error == 0 && made.st_size < earlier.st_size && ::ftruncate(FEarlier, made.st_size) != 0)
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
    FOverwriting = false;
    FPlacing = false;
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
        // meanwhile stays.
        const int fd = FDevice->handle();
        struct stat now {};
        const bool read = ::fstat(fd, &now) == 0;
        // A file this job made is removed only while no other writer holds it (each holds it shared), and
        // only while its name still names it; else it is cut back, as its other writer goes on.
        const auto removable = [&] {
            struct stat named {};
            return FCreated && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::stat(target.constData(), &named) == 0
                   && named.st_dev == now.st_dev && named.st_ino == now.st_ino;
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
