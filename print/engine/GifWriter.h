#pragma once

#include "platform/rtl/WholeFile.h"

#include <QImage>
#include <QString>

// Saves a picture as a GIF with a fixed palette of 216 colours and 40 greys; raises EInOutError naming
// the file when it cannot be written completely, and leaves no partial file behind. A file Reserved under a
// free name just before is removed on a failure too.
namespace GifWriter {

void Save(const QImage& image, const QString& fileName, TWholeFile::TAccess access,
          TWholeFile::TMode mode = TWholeFile::TMode::Replace);

} // namespace GifWriter
