#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The image stream of an image list: "VHIL", a 32-bit little-endian count, then for each image a 32-bit
// little-endian length and that many bytes of a BMP (any picture Qt reads serves).
namespace vhImageList {
// The images in list order; throws Exception when the stream does not follow the layout.
QList<QImage> Read(const QByteArray& stream);
} // namespace vhImageList
