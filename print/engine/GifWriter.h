#pragma once

#include <QImage>
#include <QString>

// Saves a picture as a GIF with a fixed palette of 216 colours and 40 greys; raises EInOutError naming
// the file when it cannot be written completely, and leaves no partial file behind.
namespace GifWriter {

void Save(const QImage& image, const QString& fileName);

} // namespace GifWriter
