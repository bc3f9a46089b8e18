#include "platform/rtl/WholeFile.h"

#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto& [permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    return mode;
}

QString Native(const QString& fileName) { return QDir::toNativeSeparators(fileName); }

} // namespace

// The file under its device: unbuffered, so that each write reaches the system at once and its error code is
// the one the failure had.
class TWholeFile::TDevice : public QFile {
public:
    int FError = 0;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        errno = 0;
        const qint64 written = QFile::writeData(data, len);
        if (written != len && FError == 0) {
            FError = errno != 0 ? errno : EIO;
            setErrorString(ErrorText(FError));
        }
        return written;
    }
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
    default: return QString::fromLocal8Bit(std::strerror(errorCode));
    }
}

TWholeFile::TWholeFile(QString fileName, TMode mode, QFileDevice::Permissions permissions)
    : FFileName(std::move(fileName)), FTarget(FFileName), FMode(mode), FDevice(std::make_unique<TDevice>())
{
    const QFileInfo info(FFileName);
    // A link stays a link: what it points to is the file replaced.
    if (info.isSymLink() && info.exists())
        FTarget = info.canonicalFilePath();
    const QByteArray target = QFile::encodeName(FTarget);
    struct stat st {};
    FRegular = ::stat(target.constData(), &st) != 0 || S_ISREG(st.st_mode);
    const mode_t fileMode = ModeOf(permissions);
    int fd = -1;
    // Who reads the device's name for a message names the user's file.
    FDevice->setFileName(FFileName);
    if (!FRegular) {
        fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    } else if (FMode == TMode::Append) {
        fd = ::open(target.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, fileMode);
        FCreated = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0 && !FCreated) {
            struct stat opened {};
            FEarlierSize = ::fstat(fd, &opened) == 0 ? opened.st_size : 0;
        }
    } else {
        const QFileInfo targetInfo(FTarget);
        QByteArray pattern = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                                               + QStringLiteral(".XXXXXX"));
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            FMade = pattern;
            FCreated = true;
            if (::fchmod(fd, fileMode) != 0) {
                const int error = errno;
                ::close(fd);
                fd = -1;
                errno = error;
            }
        }
    }
    if (fd < 0) {
        const int error = errno;
        Discard();
        throw EInOutError(QStringLiteral("Nie można utworzyć pliku \"%1\": %2.").arg(Native(FFileName), ErrorText(error)));
    }
    const QIODevice::OpenMode openMode = !FRegular               ? QIODevice::WriteOnly | QIODevice::Unbuffered
                                         : FMode != TMode::Append  ? QIODevice::ReadWrite | QIODevice::Unbuffered
                                                                   : QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    if (!FDevice->open(fd, openMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Fail(FDevice->errorString());
    }
    FOpened = true;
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
    return QStringLiteral("Nie można zapisać pliku \"%1\": %2.").arg(Native(FFileName), why);
}

void TWholeFile::Finish()
{
    if (FFinished)
        return;
    Check();
    if (!FDevice->flush())
        Fail();
    if (FRegular && ::fsync(FDevice->handle()) != 0) {
        FDevice->FError = errno;
        Fail();
    }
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
        if (std::rename(FMade.constData(), QFile::encodeName(FTarget).constData()) != 0) {
            FDevice->FError = errno;
            Fail();
        }
    }
    FCommitted = true;
}

void TWholeFile::Discard() noexcept
{
    if (FCommitted || FDiscarded)
        return;
    FDiscarded = true;
    FDevice->close();
    const QByteArray target = QFile::encodeName(FTarget);
    if (FCreated)
        ::unlink(FMode == TMode::Append ? target.constData() : FMade.constData());
    if (FOpened && FRegular && FMode == TMode::Append && !FCreated)
        static_cast<void>(::truncate(target.constData(), FEarlierSize));
    if (FRegular && FMode == TMode::Reserved)
        ::unlink(target.constData());
}

void TWholeFile::Fail(const QString& why)
{
    const int error = FDevice->FError;
    const QString cause = !why.isEmpty() ? why : error != 0 ? ErrorText(error) : FDevice->errorString();
    Discard();
    FFailure = Failure(cause);
    throw EInOutError(FFailure);
}
