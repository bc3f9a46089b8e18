/*
 * Appends numbers and text to byte arrays in BIFF8's little-endian layout and frames finished
 * bodies as records. The wider Put functions are built from the narrower ones, so byte order is
 * decided in PutU16 alone: 0x0809 becomes 09 08.
 */
#include "platform/xls/BiffRecords.h"

#include <bit>
#include <cstring>

namespace Biff {

void PutU8(QByteArray& out, uint8_t value) { out.append(char(value)); }

void PutU16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void PutU32(QByteArray& out, uint32_t value)
{
    PutU16(out, uint16_t(value & 0xFFFF));
    PutU16(out, uint16_t(value >> 16));
}

void PutF64(QByteArray& out, double value)
{
    // Takes the double's bit pattern unchanged; the low half goes out first to keep the eight
    // bytes little-endian.
    const auto bits = std::bit_cast<uint64_t>(value);
    PutU32(out, uint32_t(bits & 0xFFFFFFFFu));
    PutU32(out, uint32_t(bits >> 32));
}

bool FitsCompressed(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

void PutCharacters(QByteArray& out, const QString& text, bool compressed)
{
    for (const QChar c : text) {
        if (compressed)
            PutU8(out, uint8_t(c.unicode()));
        else
            PutU16(out, c.unicode());
    }
}

void PutShortUnicodeString(QByteArray& out, const QString& text)
{
    const bool compressed = FitsCompressed(text);
    // The count is in UTF-16 units, not bytes, and has one byte here, so the text may have at most
    // 255 of them.
    PutU8(out, uint8_t(text.size()));
    PutU8(out, compressed ? 0x00 : 0x01);
    PutCharacters(out, text, compressed);
}

void PutUnicodeString(QByteArray& out, const QString& text)
{
    const bool compressed = FitsCompressed(text);
    PutU16(out, uint16_t(text.size()));
    PutU8(out, compressed ? 0x00 : 0x01);
    PutCharacters(out, text, compressed);
}

void TBiffStream::Write(uint16_t type, const QByteArray& data)
{
    // Checked in debug builds only; callers split longer data themselves.
    Q_ASSERT(data.size() <= MaxRecordData);
    PutU16(FBytes, type);
    PutU16(FBytes, uint16_t(data.size()));
    FBytes.append(data);
}

void TBiffStream::PatchU32(int position, uint32_t value)
{
    QByteArray bytes;
    PutU32(bytes, value);
    // Replaces bytes in place, so later positions stay valid; all four must already have been
    // written.
    std::memcpy(FBytes.data() + position, bytes.constData(), 4);
}

} // namespace Biff
