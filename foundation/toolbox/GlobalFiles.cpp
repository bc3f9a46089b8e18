#include "foundation/toolbox/GlobalFiles.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Global {

namespace {

// A file descriptor closed with its owner.
class TFileHandle {
public:
    explicit TFileHandle(int fd) : FFd(fd) {}
    TFileHandle(TFileHandle&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    ~TFileHandle()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    // Closes now and answers whether the data reached the file system.
    bool Close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// Opened for reading and writing with no other holder of an exclusive lock: the file is not in use.
TFileHandle OpenExclusive(const QString& fileName, int extraFlags)
{
    TFileHandle handle(::open(NativePath(fileName).constData(), O_RDWR | O_CLOEXEC | extraFlags, 0666));
    if (handle.IsOpen() && ::flock(handle.Fd(), LOCK_EX | LOCK_NB) != 0)
        return TFileHandle(-1);
    return handle;
}

// The extension of a file name: from its last "." on; empty when it has none.
QString ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsDrivePath(const QString& path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':'; }

// Drive-letter ("C:...") and UNC ("\...") paths name nothing on this system.
bool IsWindowsOnlyPath(const QString& path) { return path.startsWith(u'\\') || IsDrivePath(path); }

// Linux paths, absolute or relative, are delimited by "/"; Windows paths by "\".
QChar DelimiterOf(const QString& path) { return IsWindowsOnlyPath(path) ? u'\\' : u'/'; }

// Index of the last delimiter of the path's kind, -1 when there is none.
qsizetype LastDelimiter(const QString& path)
{
    if (path.startsWith(u'\\'))
        return path.lastIndexOf(u'\\');
    if (IsDrivePath(path))
        return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
    return path.lastIndexOf(u'/');
}

// Every Linux path is local; of the Windows ones, UNC paths and drives C to Z.
bool IsLocalPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!IsDrivePath(path))
        return true;
    const QChar first = path[0];
    return (first >= u'C' && first <= u'Z') || (first >= u'c' && first <= u'z');
}

bool DirectoryExists(const QString& path) { return !IsWindowsOnlyPath(path) && QFileInfo(path).isDir(); }

bool FileExists(const QString& fileName) { return !IsWindowsOnlyPath(fileName) && QFileInfo(fileName).isFile(); }

bool MakeDirectory(const QString& folder)
{
    return !IsWindowsOnlyPath(folder) && ::mkdir(NativePath(folder).constData(), 0777) == 0;
}

bool IsReadOnly(const QFileInfo& info) { return !info.permissions().testFlag(QFileDevice::WriteOwner); }

// base + letters + extension for the n-th candidate: 0..25 are A..Z, 26.. are AA..ZZ.
QString LetterCandidate(const QString& base, int n, const QString& extension)
{
    QString letters;
    if (n < 26) {
        letters = QChar(u'A' + n);
    } else {
        const int m = n - 26;
        letters = QString(QChar(u'A' + m / 26)) + QChar(u'A' + m % 26);
    }
    return base + letters + extension;
}

constexpr int LetterCandidateCount = 26 + 26 * 26;

// Creates a file that does not exist yet, empty and for the user alone, reserved for the writer that fills it;
// 0, else the errno of the failure (EEXIST for a name that is taken, a link included).
int CreateNewFile(const QString& fileName)
{
    if (IsWindowsOnlyPath(fileName))
        return ENOENT;
    return TWholeFile::Reserve(fileName);
}

// Taken names are passed over; this bounds the search in a folder full of them.
constexpr int MaxNumberedNames = 10000;

// Content and last-write time of the source into the target, which is replaced only once the copy is whole:
// a failure leaves the earlier target as it was. On failure the text says why.
bool CopyFileContents(const QString& source, const QString& target, QString& failure)
{
    if (IsWindowsOnlyPath(source) || IsWindowsOnlyPath(target)) {
        failure = TWholeFile::ErrorText(ENOENT, TWholeFile::TUse::Read);
        return false;
    }
    QFile in(source);
    struct stat sourceStat {};
    if (const int error = TWholeFile::OpenToRead(in); error != 0 || ::fstat(in.handle(), &sourceStat) != 0) {
        failure = TWholeFile::ErrorText(error != 0 ? error : errno, TWholeFile::TUse::Read);
        return false;
    }
    // A file copied onto itself is busy.
    struct stat targetStat {};
    if (::stat(NativePath(target).constData(), &targetStat) == 0 && targetStat.st_dev == sourceStat.st_dev &&
        targetStat.st_ino == sourceStat.st_ino) {
        failure = TWholeFile::ErrorText(EBUSY);
        return false;
    }
    try {
        TWholeFile out(target, TWholeFile::TAccess::Usual);
        out.WriteFrom(in);
        out.Commit();
    } catch (const EInOutError& e) {
        failure = e.Message();
        return false;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
    if (::utimensat(AT_FDCWD, NativePath(target).constData(), times, 0) != 0) {
        failure = TWholeFile::ErrorText(errno);
        return false;
    }
    return true;
}

// The checks and the copy of CopyFileChecked; on failure the text says why.
bool TryCopyFile(const QString& source, const QString& target, bool clearReadOnly, QString& failure)
{
    if (IsFloppyPath(source) && !DiskInDrive(source[0])) {
        failure = QStringLiteral("Brak dyskietki źródłowej w stacji.");
        return false;
    }
    if (!FileExists(source)) {
        failure = QStringLiteral("Brak pliku źródłowego.");
        return false;
    }
    const uint32_t size = FileSizeByName(source);
    if (IsFloppyPath(target)) {
        if (!DiskInDrive(target[0])) {
            failure = QStringLiteral("Brak dyskietki w stacji.");
            return false;
        }
        if (int64_t(DiskFreeBytes(target[0])) < int64_t(size) + 100) {
            failure = QStringLiteral("Brak miejsca na dyskietce.");
            return false;
        }
    } else {
        const int64_t freeKB = FreeDiskSpaceKB(target);
        if (freeKB > 0 && freeKB < int64_t(size / 1024)) {
            failure = QStringLiteral("Brak miejsca na dysku docelowym.");
            return false;
        }
    }
    if (clearReadOnly && FileExists(target) && !SetFileReadOnly(target, false)) {
        failure = QStringLiteral("Plik posiada atrybut 'tylko do odczytu' i nie można go usunąć.");
        return false;
    }
    if (!CopyFileContents(source, target, failure))
        return false;
    if (!FileExists(target)) {
        failure = QStringLiteral("Nie odnaleziono pliku po skopiowaniu.");
        return false;
    }
    if (FileSizeByName(target) != size) {
        failure = QStringLiteral("Rozmiar po skopiowaniu pliku jest różny od rozmiaru pliku źródłowego.");
        return false;
    }
    return true;
}

// A mount of the mount table: where it is mounted, the numbers of its device ("8:17") and its source as the
// table names it ("/dev/sdb1").
struct TMount {
    QString Point;
    QByteArray Device;
    QString Source;
};

// A field of the mount table, in which the kernel writes a blank, tab, line break or backslash as "\" and
// three octal digits.
QString MountField(const QByteArray& field)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&field](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            bytes += char((field[i + 1] - '0') << 6 | (field[i + 2] - '0') << 3 | (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return QFile::decodeName(bytes);
}

// The mount that holds the path (absolute, links followed): the one with the longest mount point above it;
// of mounts on one point, the last, which hides the others.
std::optional<TMount> MountOf(const QString& path, const QByteArray& mountInfo)
{
    std::optional<TMount> found;
    for (const QByteArray& line : mountInfo.split('\n')) {
        // id, parent, major:minor, root, mount point, options, optional fields up to "-", type, source, ...
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 6 || separator < 6 || separator + 2 >= fields.size())
            continue;
        const QString point = MountField(fields[4]);
        const bool holds = point == u"/" || path == point || path.startsWith(point + u'/');
        if (holds && (!found || point.size() >= found->Point.size()))
            found = TMount{point, fields[2], MountField(fields[separator + 2])};
    }
    return found;
}

// The sysfs folder of the mount's block device: by its numbers, or, for a file system whose numbers name no
// block device (btrfs), by the device file its source names.
QString DeviceFolder(const TMount& mount, const QString& sysFolder)
{
    const QFileInfo byNumbers(sysFolder + QStringLiteral("/dev/block/") + QString::fromLatin1(mount.Device));
    if (byNumbers.exists())
        return byNumbers.canonicalFilePath();
    if (!mount.Source.startsWith(QStringLiteral("/dev/")))
        return {};
    const QString device = QFileInfo(mount.Source).canonicalFilePath();
    const QFileInfo byName(sysFolder + QStringLiteral("/class/block/") +
                           QFileInfo(device.isEmpty() ? mount.Source : device).fileName());
    return byName.exists() ? byName.canonicalFilePath() : QString();
}

// The first character of a small sysfs file; 0 when it cannot be read.
char SysFlag(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    char flag = 0;
    return file.getChar(&flag) ? flag : 0;
}

// The path made absolute with its links followed as far as it exists, as the mount table names mount points.
QString CanonicalPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest = existing.mid(slash) + rest;
        existing = slash > 0 ? existing.left(slash) : QStringLiteral("/");
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical == u"/" ? (rest.isEmpty() ? canonical : rest) : canonical + rest;
}

} // namespace

QString JoinPath(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty())
        return fileName;
    const QChar delimiter = DelimiterOf(folder);
    return folder.endsWith(delimiter) ? folder + fileName : folder + delimiter + fileName;
}

QString ExtractFileNameAny(const QString& path) { return path.mid(LastDelimiter(path) + 1); }

QString ExtractFilePathAny(const QString& path) { return path.left(LastDelimiter(path) + 1); }

QString ExtractFileNameNoExt(const QString& path)
{
    const QString name = ExtractFileNameAny(path);
    const QString extension = ExtensionOf(name);
    if (extension.isEmpty())
        return name;
    return name.left(name.indexOf(extension));
}

bool CreateDirectoryTree(const QString& folder)
{
    if (folder.isEmpty())
        throw EInOutError(QStringLiteral("Błąd tworzenia katalogu."));
    QString f = folder;
    const bool windows = IsWindowsOnlyPath(f);
    if (f.endsWith(DelimiterOf(f)))
        f.chop(1);
    // A drive's root ("C:") and the root folder ("/" without its delimiter) need no creating.
    if ((windows ? f.size() < 3 : f.isEmpty()) || DirectoryExists(f))
        return true;
    const QString parent = ExtractFilePathAny(f);
    if (parent == f)
        return true;
    // The first folder of a relative path has no parent to create.
    return (parent.isEmpty() || CreateDirectoryTree(parent)) && MakeDirectory(f);
}

QString PathFromStored(const QString& path)
{
    if (IsWindowsOnlyPath(path))
        return path;
    return QString(path).replace(u'\\', u'/');
}

void ForceDirectory(const QString& path)
{
    if (!IsLocalPath(path) || DirectoryExists(path))
        return;
    CreateDirectoryTree(path);
    if (!DirectoryExists(path))
        throw EInOutError(QStringLiteral("Nie można utworzyć katalogu: ") + path);
}

bool ForceDirectoryExists(const QString& path)
{
    ForceDirectory(path);
    return DirectoryExists(path);
}

bool LocalDirectoryExists(const QString& path) { return !IsLocalPath(path) || DirectoryExists(path); }

QString GetTempDir()
{
    const QString temp = TempFolder();
    return temp.endsWith(u'/') ? temp : temp + u'/';
}

QString GetWindowsDir() { return QStringLiteral("/"); }

QString GetSystemDir() { return QStringLiteral("/usr/lib"); }

bool GetSysWOW64Dir(QString& folder)
{
    folder = JoinPath(GetWindowsDir(), QStringLiteral("SysWOW64"));
    const bool exists = LocalDirectoryExists(folder);
    if (!exists)
        folder.clear();
    return exists;
}

bool SafeFileExists(const QString& fileName)
{
    const QString folder = ExtractFilePathAny(fileName);
    if (folder == QStringLiteral("a:\\") || folder == QStringLiteral("A:\\"))
        return false;
    if (!FileExists(fileName))
        return false;
    uint32_t dosDateTime = 0;
    return DateTimeToDosDateTime(QFileInfo(fileName).lastModified(), dosDateTime);
}

bool FileDosDateTime(const QString& fileName)
{
    if (fileName.startsWith(QStringLiteral("a:"), Qt::CaseInsensitive))
        return false;
    return SafeFileExists(fileName);
}

uint32_t FileSizeByName(const QString& fileName)
{
    if (IsWindowsOnlyPath(fileName))
        return 0;
    struct stat info {};
    if (::stat(NativePath(fileName).constData(), &info) != 0)
        return 0;
    return uint32_t(uint64_t(info.st_size) & 0xFFFFFFFFu);
}

bool IsFileLocked(const QString& fileName)
{
    if (!FileExists(fileName))
        return false;
    return !OpenExclusive(fileName, 0).IsOpen();
}

bool SetFileReadOnly(const QString& fileName, bool readOnly)
{
    const QFileInfo info(fileName);
    if (IsWindowsOnlyPath(fileName) || !info.exists())
        return false;
    if (IsReadOnly(info) == readOnly)
        return true;
    QFileDevice::Permissions permissions = info.permissions();
    if (readOnly)
        permissions &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
                         QFileDevice::WriteOther);
    else
        permissions |= QFileDevice::WriteOwner;
    return QFile::setPermissions(fileName, permissions);
}

void SetFileDate(const QString& fileName, uint32_t dosDateTime)
{
    if (IsWindowsOnlyPath(fileName))
        return;
    QDateTime local;
    if (!DosDateTimeToDateTime(dosDateTime, local))
        return;
    const TFileHandle handle(::open(NativePath(fileName).constData(), O_WRONLY | O_CLOEXEC));
    if (!handle.IsOpen())
        return;
    const qint64 ms = local.toMSecsSinceEpoch();
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), 0}};
    ::futimens(handle.Fd(), times);
}

void DeleteFileChecked(const QString& fileName)
{
    if (!FileExists(fileName))
        return;
    const bool deleted = SetFileReadOnly(fileName, false) && QFile::remove(fileName) && !FileExists(fileName);
    if (!deleted)
        throw EInOutError(QStringLiteral("Błąd podczas usuwania pliku: ") + fileName + u'.');
}

void DeleteFilesByMask(const QString& mask)
{
    const TKlepsydraScope waitCursor;
    const QString folder = ExtractFilePathAny(mask);
    if (IsWindowsOnlyPath(folder))
        return;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList names =
        dir.entryList({ExtractFileNameAny(mask)}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        QFile::remove(JoinPath(folder, name));
}

bool CopyFileChecked(const QString& source, const QString& target, bool clearReadOnly)
{
    QString failure = QStringLiteral("Nieznany błąd.");
    const auto report = [&source, &failure]() {
        BladOk(QStringLiteral("Błąd kopiowania pliku: ") + ExtractFileNameAny(source) + QStringLiteral("\r\r") + failure,
               100);
    };
    bool copied = false;
    try {
        copied = TryCopyFile(source, target, clearReadOnly, failure);
    } catch (...) {
        report();
        throw;
    }
    if (!copied)
        report();
    return copied;
}

void UniqueFileNameLetter(const QString& path, const QString& fileName, QChar extraChar, QString& result)
{
    QString folder = ExtractFilePathAny(path);
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    result = JoinPath(folder, fileName);
    const QString extension = ExtensionOf(fileName);
    QString base = fileName;
    if (!extension.isEmpty())
        base.remove(extension);
    if (IsFloppyPath(folder) && !DiskInDrive(folder[0]))
        return;
    if (!extraChar.isNull())
        result = JoinPath(folder, base + extraChar + extension);
    for (int n = 0; n < LetterCandidateCount && FileExists(result); ++n)
        result = JoinPath(folder, LetterCandidate(base, n, extension));
}

bool UniqueFileNameNumber(const QString& folder, const QString& fileName, int count, QString& result)
{
    int error = 0;
    return UniqueFileNameNumber(folder, fileName, count, result, error);
}

bool UniqueFileNameNumber(const QString& folder, const QString& fileName, int count, QString& result, int& error)
{
    result = JoinPath(folder, fileName);
    error = CreateNewFile(result);
    if (error == 0)
        return true;
    const QString base = ExtractFileNameNoExt(fileName);
    const QString extension = ExtensionOf(fileName);
    int failed = 0;
    for (int i = 1; i <= MaxNumberedNames && failed <= count; ++i) {
        result = JoinPath(folder, base + u'_' + QString::number(i) + extension);
        const int numbered = CreateNewFile(result);
        if (numbered == 0)
            return true;
        // A name taken says nothing of why none could be made.
        if (numbered != EEXIST) {
            error = numbered;
            ++failed;
        }
    }
    return false;
}

bool DateTimeToDosDateTime(const QDateTime& local, uint32_t& dosDateTime)
{
    if (!local.isValid())
        return false;
    const QDateTime time = local.toLocalTime();
    const QDate date = time.date();
    const QTime clock = time.time();
    if (date.year() < 1980 || date.year() > 2107)
        return false;
    const uint32_t packedDate = uint32_t(date.year() - 1980) << 9 | uint32_t(date.month()) << 5 | uint32_t(date.day());
    const uint32_t packedTime =
        uint32_t(clock.hour()) << 11 | uint32_t(clock.minute()) << 5 | uint32_t(clock.second() / 2);
    dosDateTime = packedDate << 16 | packedTime;
    return true;
}

bool DosDateTimeToDateTime(uint32_t dosDateTime, QDateTime& local)
{
    const uint32_t packedDate = dosDateTime >> 16;
    const uint32_t packedTime = dosDateTime & 0xFFFFu;
    const QDate date(int(packedDate >> 9) + 1980, int(packedDate >> 5 & 0x0F), int(packedDate & 0x1F));
    const int hour = int(packedTime >> 11);
    const int minute = int(packedTime >> 5 & 0x3F);
    const int second = int(packedTime & 0x1F) * 2;
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return false;
    local = QDateTime(date, QTime(hour, minute, second), Qt::LocalTime);
    return local.isValid();
}

bool IsFloppyPath(const QString& path)
{
    // A relative path ("backup/...") that merely begins with the letter names no drive.
    return !path.isEmpty() && (path[0] == u'a' || path[0] == u'A' || path[0] == u'b' || path[0] == u'B') &&
           (path.size() == 1 || path[1] == u':');
}

bool DiskInDrive(QChar drive)
{
    const QChar letter = drive >= u'a' && drive <= u'z' ? QChar(drive.unicode() - u'a' + u'A') : drive;
    if (letter < u'A' || letter > u'Z')
        throw EConvertError(QStringLiteral("Błędny identyfikator napędu."));
    return false;
}

bool IsRemovableDrive(const QString& path, const QByteArray& mountInfo, const QString& sysFolder)
{
    if (path.isEmpty() || IsWindowsOnlyPath(path))
        return false;
    const std::optional<TMount> mount = MountOf(CanonicalPath(path), mountInfo);
    const QString device = mount ? DeviceFolder(*mount, sysFolder) : QString();
    if (device.isEmpty())
        return false;
    // A partition's flag is its disk's.
    const bool partition = QFileInfo::exists(device + QStringLiteral("/partition"));
    return SysFlag(device + (partition ? QStringLiteral("/../removable") : QStringLiteral("/removable"))) == '1';
}

bool IsRemovableDrive(const QString& path)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    return IsRemovableDrive(path, mounts.readAll(), QStringLiteral("/sys"));
}

int32_t DiskFreeBytes(QChar drive)
{
    if (drive != u'@')
        return -1;
    const QStorageInfo storage(QDir::currentPath());
    if (!storage.isValid())
        return -1;
    const qint64 bytes = storage.bytesAvailable();
    if (bytes > 2147483647)
        throw EOverflow(QStringLiteral("Wolne miejsce na dysku (%1 B) przekracza zakres liczby całkowitej.").arg(bytes));
    return int32_t(bytes);
}

int64_t FreeDiskSpaceKB(const QString& path)
{
    if (path.isEmpty() || IsWindowsOnlyPath(path))
        return -1;
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return -1;
        info = QFileInfo(parent);
    }
    const QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid() || storage.blockSize() <= 0)
        return -1;
    const int64_t blockSize = storage.blockSize();
    return blockSize * (storage.bytesAvailable() / blockSize / 1024);
}

} // namespace Global
