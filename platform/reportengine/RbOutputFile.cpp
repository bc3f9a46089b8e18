#include "platform/reportengine/RbOutputFile.h"

#include "platform/reportengine/RbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace RbOutput {

namespace {

QString TempTemplate(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

void CannotWrite(const QString& fileName, const QString& why)
{
    throw EReportError(QStringLiteral("Nie można zapisać pliku \"%1\"%2.")
                           .arg(QDir::toNativeSeparators(fileName), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

TOutputFile::TOutputFile(QString fileName) : FFileName(std::move(fileName)), FTemp(TempTemplate(FFileName))
{
    if (!FTemp.open())
        Fail(FTemp.errorString());
    if (!FTemp.setPermissions(OwnerAndGroupRead))
        Fail(FTemp.errorString());
}

void TOutputFile::Fail(const QString& why) const { CannotWrite(FFileName, why); }

void TOutputFile::Check()
{
    if (FTemp.error() != QFileDevice::NoError)
        Fail(FTemp.errorString());
}

void TOutputFile::Finish(const QByteArray& trailer)
{
    if (FFinished)
        return;
    Check();
    if (!FTemp.flush())
        Fail(FTemp.errorString());
    if (::fsync(FTemp.handle()) != 0)
        Fail(SystemError());
    const qint64 written = FTemp.pos();
    if (FTemp.size() != written)
        Fail(QStringLiteral("zapisano %1 z %2 bajtów").arg(FTemp.size()).arg(written));
    if (!trailer.isEmpty()) {
        const qint64 tail = std::min<qint64>(written, trailer.size() + 64);
        if (!FTemp.seek(written - tail) || !FTemp.read(tail).trimmed().endsWith(trailer))
            Fail(QStringLiteral("plik jest niekompletny"));
    }
    FTemp.close();
    Check();
    FFinished = true;
}

void TOutputFile::Rename()
{
    Finish();
    if (std::rename(QFile::encodeName(FTemp.fileName()).constData(), QFile::encodeName(FFileName).constData()) != 0)
        Fail(SystemError());
    FTemp.setAutoRemove(false);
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
