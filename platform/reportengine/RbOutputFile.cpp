#include "platform/reportengine/RbOutputFile.h"

#include "platform/reportengine/RbError.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RbOutput {

namespace {

// The unit's failure as the report engine's error.
template <class TAction>
void Unit(const TAction& action)
{
    try {
        action();
    } catch (const EInOutError& error) {
        throw EReportError(error.Message());
    }
}

} // namespace

void CannotWrite(const QString& fileName, const QString& why)
{
    throw EReportError(QStringLiteral("Nie można zapisać pliku \"%1\"%2.")
                           .arg(QDir::toNativeSeparators(fileName), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

TOutputFile::TOutputFile(QString fileName) : FFileName(std::move(fileName))
{
    // The server's files are made beside their targets and given their mode: in a folder the server may not
    // write an output is refused, never written over in place.
    const QByteArray folder = QFile::encodeName(QFileInfo(FFileName).absolutePath());
    const int refused = ::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    if (refused == EACCES || refused == EPERM || refused == EROFS)
        Fail(TWholeFile::ErrorText(refused));
    Unit([this] { FFile = std::make_unique<TWholeFile>(FFileName, TWholeFile::TAccess::Private); });
    // A device or a pipe named as the output is written as it stands, and keeps its mode.
    const QByteArray made = FFile->WritePath();
    struct stat st {};
    if (::stat(made.constData(), &st) == 0 && S_ISREG(st.st_mode)
        && ::chmod(made.constData(), S_IRUSR | S_IWUSR | S_IRGRP) != 0)
        Fail(TWholeFile::ErrorText(errno));
}

TOutputFile::~TOutputFile() = default;

QIODevice& TOutputFile::Device() { return FFile->Device(); }

void TOutputFile::Fail(const QString& why) const
{
    const QString cause = why.isEmpty() && FFile ? FFile->Device().errorString() : why;
    if (FFile)
        FFile->Discard();
    CannotWrite(FFileName, cause);
}

void TOutputFile::Check() { Unit([this] { FFile->Check(); }); }

void TOutputFile::Finish(const QByteArray& trailer)
{
    if (FFinished)
        return;
    Check();
    if (!trailer.isEmpty()) {
        QIODevice& device = FFile->Device();
        const qint64 written = device.pos();
        const qint64 tail = std::min<qint64>(written, trailer.size() + 64);
        const bool sought = device.seek(written - tail);
        // The seek hands the written bytes to the system first: a write it did not take says why.
        Check();
        if (!sought || !device.read(tail).trimmed().endsWith(trailer))
            Fail(QStringLiteral("plik jest niekompletny"));
    }
    Unit([this] { FFile->Finish(); });
    FFinished = true;
}

void TOutputFile::Rename()
{
    Finish();
    Unit([this] { FFile->Commit(); });
}

TOutputSet::~TOutputSet()
{
    if (!FCommitted)
        for (const QString& file : std::as_const(FRenamed))
            QFile::remove(file);
}

TOutputFile& TOutputSet::Add(const QString& fileName)
{
    FFiles.push_back(std::make_unique<TOutputFile>(fileName));
    return *FFiles.back();
}

QStringList TOutputSet::Commit()
{
    for (const auto& file : FFiles)
        file->Finish();
    for (const auto& file : FFiles) {
        file->Rename();
        FRenamed << file->FileName();
    }
    FCommitted = true;
    return FRenamed;
}

} // namespace RbOutput
