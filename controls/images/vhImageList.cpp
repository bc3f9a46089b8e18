/*
 * Cuts a length-prefixed stream into pictures, and throws away the whole list at the first piece
 * that is cut short or unreadable.
 */
#include "controls/images/vhImageList.h"

#include "platform/rtl/Exception.h"

#include <QtEndian>

namespace vhImageList {

QList<QImage> Read(const QByteArray& stream)
{
    const auto fail = [](const QString& why) { return Exception(QStringLiteral("Niepoprawna lista obrazów: %1").arg(why)); };
    if (stream.size() < 8 || !stream.startsWith("VHIL"))
        throw fail(QStringLiteral("brak nagłówka"));
    const auto* data = reinterpret_cast<const uchar*>(stream.constData());
    const quint32 count = qFromLittleEndian<quint32>(data + 4);
    qsizetype pos = 8;
    QList<QImage> images;
    for (quint32 i = 0; i < count; ++i) {
        if (pos + 4 > stream.size())
            throw fail(QStringLiteral("obraz %1 urwany").arg(i));
        const qsizetype length = qFromLittleEndian<quint32>(data + pos);
        pos += 4;
        // Compared with the bytes left, so no sum of pos and a huge length is formed: in a 20-byte
        // stream the first image starts at 12 and may claim at most 8.
        if (length > stream.size() - pos)
            throw fail(QStringLiteral("obraz %1 urwany").arg(i));
        QImage image;
        if (!image.loadFromData(stream.mid(pos, length)))
            throw fail(QStringLiteral("obraz %1 nieczytelny").arg(i));
        images << image;
        pos += length;
    }
    // Bytes after the last counted image are ignored.
    return images;
}

} // namespace vhImageList
