#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace GifEncoder {

// Writes width × height pixels (0xAARRGGBB, one line at a time from lineAt) into an open device as a GIF with a
// fixed palette of 216 colours and 40 greys. An empty text when it was written, else the reason.
QString Write(QIODevice& device, int width, int height, const std::function<const uint32_t*(int)>& lineAt);

} // namespace GifEncoder
