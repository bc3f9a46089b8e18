#include "print/engine/GifWriter.h"

#include "platform/rtl/GifEncoder.h"

namespace GifWriter {

void Save(const QImage& picture, const QString& fileName, TWholeFile::TAccess access, TWholeFile::TMode mode)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    TWholeFile file(fileName, access, mode);
    const QString reason = GifEncoder::Write(file.Device(), image.width(), image.height(), [&image](int y) {
        return reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    });
    // A failed write is told by its cause (a full disk), not by the encoder's words for it.
    file.Check();
    if (!reason.isEmpty())
        file.Fail(reason);
    file.Commit();
}

} // namespace GifWriter
