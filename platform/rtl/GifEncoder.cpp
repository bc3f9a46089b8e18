/*
 * Encodes an image as a single-frame GIF, row by row, so only one line of indices is held in
 * memory. Write fills a fixed colour table, and PaletteIndex computes each pixel's place in it by
 * arithmetic instead of searching, so the two must agree on the table's layout. giflib's output
 * goes through PutBytes into the caller's device.
 */
#include "platform/rtl/GifEncoder.h"

#include <QIODevice>

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace GifEncoder {

namespace {

constexpr int CubeLevels = 6;
constexpr int GreyLevels = 40;

int PaletteIndex(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    // Channels less than 16 apart count as grey, since the ramp has finer steps than the cube's
    // diagonal. 0x808080 gives grey 128, step (128 * 39 + 127) / 255 = 20, index 236.
    if (std::max({r, g, b}) - std::min({r, g, b}) < 16) {
        const int grey = (r * 30 + g * 59 + b * 11) / 100;
        return CubeLevels * CubeLevels * CubeLevels + (grey * (GreyLevels - 1) + 127) / 255;
    }
    // Adding 127 rounds to the nearest level: 127 gives 2, 128 gives 3. Pure red becomes (5 * 6 +
    // 0) * 6 + 0 = 180.
    const auto level = [](int c) { return (c * (CubeLevels - 1) + 127) / 255; };
    return (level(r) * CubeLevels + level(g)) * CubeLevels + level(b);
}

struct TMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        // Runs on early returns, where an earlier error is already being reported, so this one is
        // dropped.
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

int PutBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return int(device->write(reinterpret_cast<const char*>(bytes), count));
}

QString Reason(int error) { return QString::fromUtf8(GifErrorString(error)); }

} // namespace

QString Write(QIODevice& device, int width, int height, const std::function<const uint32_t*(int)>& lineAt)
{
    // The format keeps each side in 16 bits: a larger one would be written cut to its low bits.
    constexpr int largest = 65535;
    if (width < 1 || height < 1 || width > largest || height > largest)
        return QStringLiteral("Obraz %1 x %2 punktów nie mieści się w pliku GIF (najwięcej %3 punktów w każdą stronę).")
            .arg(width)
            .arg(height)
            .arg(largest);
    GifColorType colors[256] = {};
    for (int r = 0; r < CubeLevels; ++r)
        for (int g = 0; g < CubeLevels; ++g)
            for (int b = 0; b < CubeLevels; ++b) {
                GifColorType& color = colors[(r * CubeLevels + g) * CubeLevels + b];
                // Steps of 51 take levels 0 to 5 exactly from 0 to 255.
                color.Red = GifByteType(r * 51);
                color.Green = GifByteType(g * 51);
                color.Blue = GifByteType(b * 51);
            }
    for (int i = 0; i < GreyLevels; ++i) {
        GifColorType& color = colors[CubeLevels * CubeLevels * CubeLevels + i];
        color.Red = color.Green = color.Blue = GifByteType(i * 255 / (GreyLevels - 1));
    }
    std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(256, colors));
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpen(&device, PutBytes, &error));
    if (!gif)
        return Reason(error);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR
        || EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return Reason(gif->Error);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // The pointer must give at least width pixels and is used only until the next call of
        // lineAt.
        const uint32_t* pixels = lineAt(y);
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = GifPixelType(PaletteIndex(pixels[x]));
        if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR)
            return Reason(gif->Error);
    }
    // Released first, so that the deleter does not close it a second time; closing writes the
    // file's end and can fail too.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        return Reason(error);
    return QString();
}

} // namespace GifEncoder
