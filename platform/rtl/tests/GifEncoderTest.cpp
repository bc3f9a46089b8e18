#include "platform/rtl/GifEncoder.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Writes a picture of one colour; the reason when it was refused.
QString Write(QBuffer& out, int width, int height)
{
    const std::vector<uint32_t> line(size_t(std::max(width, 1)), 0xFF0000FFu);
    out.open(QIODevice::WriteOnly);
    return GifEncoder::Write(out, width, height, [&line](int) { return line.data(); });
}

// A side beyond the format's 16 bits is refused with nothing written, not stored cut to its low bits; one at
// the limit is written with its whole size in the header.
TEST(GifEncoderTest, SidesBeyondTheFormatAreRefusedAndThoseWithinReadBack)
{
    for (const auto& [width, height] : {std::pair{75591, 151}, std::pair{10, 65536}, std::pair{0, 10}}) {
        QBuffer out;
        EXPECT_TRUE(Write(out, width, height).contains(QStringLiteral("nie mieści się w pliku GIF"))) << width << "x" << height;
        EXPECT_TRUE(out.data().isEmpty());
    }
    QBuffer out;
    ASSERT_EQ(Write(out, 65535, 2), QString());
    const QByteArray gif = out.data();
    ASSERT_GT(gif.size(), 10);
    EXPECT_TRUE(gif.startsWith("GIF8"));
    const auto side = [&gif](int at) { return uint8_t(gif[at]) | uint8_t(gif[at + 1]) << 8; };
    EXPECT_EQ(side(6), 65535);
    EXPECT_EQ(side(8), 2);
}

} // namespace
