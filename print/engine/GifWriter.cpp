#include "print/engine/GifWriter.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/GifEncoder.h"

#include <QSaveFile>

namespace GifWriter {

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& reason)
{
    throw EInOutError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, reason));
}

} // namespace

void Save(const QImage& picture, const QString& fileName)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        Fail(fileName, file.errorString());
    const QString reason = GifEncoder::Write(file, image.width(), image.height(), [&image](int y) {
        return reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    });
    if (!reason.isEmpty())
        Fail(fileName, reason);
    // Commit overlooks a failing flush of its buffer (a full disk): the file would be kept cut short.
    if (!file.flush() || !file.commit())
        Fail(fileName, file.errorString());
}

} // namespace GifWriter
