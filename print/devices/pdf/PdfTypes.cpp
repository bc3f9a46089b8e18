/*
 * These helpers turn values into the bytes a PDF file needs: character sets and code pages into
 * each other, code page text into Unicode, and numbers, colours, names and stream data into their
 * written form. They share only constant tables and keep no state, so they can be called in any
 * order. Compress reports failure by an exception; the character set lookups fall back to a
 * default instead.
 */
#include "print/devices/pdf/PdfTypes.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <zlib.h>

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace {

// Code page and character set pairs, as Windows pairs them.
constexpr std::array<std::pair<int, uint8_t>, 14> CodePageCharsets{{
    {1252, 0},
    {932, 128},
    {949, 129},
    {1361, 130},
    {936, 134},
    {950, 136},
    {874, 222},
    {1253, 161},
    {1254, 162},
    {1258, 163},
    {1255, 177},
    {1256, 178},
    {1257, 186},
    {1250, 238},
}};

// Windows-1252 differs from Latin-1 only between 0x80 and 0x9F; its five unused codes stay themselves.
constexpr std::array<char16_t, 32> Cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace PdfCharset {

int SystemAnsiCodePage()
{
    // The number below is written by hand, so the build stops if the system code page is ever
    // changed without it.
    static_assert(CodePage::Ansi == TCodePage::Windows1250);
    return 1250;
}

uint8_t CharsetOfCodePage(int codePage)
{
    for (const auto& [page, charset] : CodePageCharsets)
        if (page == codePage)
            return charset;
    return Default;
}

uint8_t Effective(uint8_t charset)
{
    // Default stands for the system's own character set: code page 1250 gives 238. Any other value
    // passes unchanged.
    return charset == Default ? CharsetOfCodePage(SystemAnsiCodePage()) : charset;
}

int CodePageOf(uint8_t effectiveCharset)
{
    for (const auto& [page, charset] : CodePageCharsets)
        if (charset == effectiveCharset)
            return page;
    return SystemAnsiCodePage();
}

char16_t Cp1252Char(unsigned char byte)
{
    // Byte 0x80 takes entry 0, U+20AC, and 0x9F the last entry, U+0178; bytes outside that range
    // are their own Unicode value.
    return byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char16_t(byte);
}

QString Decode(const QByteArray& text, int codePage)
{
    // Only 1252 is decoded by the table here; every other number is read as 1250.
    if (codePage != 1252)
        return CodePage::Decode(text, TCodePage::Windows1250);
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char byte : text)
        *out++ = QChar(Cp1252Char(static_cast<unsigned char>(byte)));
    return result;
}

} // namespace PdfCharset

namespace PdfNumber {

QByteArray Fixed(double value)
{
    char buffer[48];
    // to_chars writes a decimal point whatever the locale, which PDF syntax requires, and in fixed
    // form no exponent can appear.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray Color(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // The components go from 0..255 to 0..1: red 255, green 128, blue 0 becomes "1.0000 0.5020
    // 0.0000".
    return Fixed(rgb.red() / 255.0) + ' ' + Fixed(rgb.green() / 255.0) + ' ' + Fixed(rgb.blue() / 255.0);
}

} // namespace PdfNumber

namespace PdfName {

QByteArray Escape(const QByteArray& name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    static constexpr std::string_view Delimiters = "()<>[]{}/%#";
    QByteArray result;
    result.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Blanks, control codes, bytes above 0x7E and PDF delimiters would end or change the name,
        // so each becomes "#" and two hex digits: "Arial CE" gives "Arial#20CE". The unsigned copy
        // keeps the shift below from going negative.
        if (byte < 0x21 || byte > 0x7E || Delimiters.find(c) != std::string_view::npos) {
            result += '#';
            result += Hex[byte >> 4];
            result += Hex[byte & 0x0F];
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace PdfName

namespace PdfFlate {

QByteArray Compress(const QByteArray& data)
{
    // size goes in as the room available, the worst case for this input, and comes back as the
    // length used, to which the result is then cut.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray result(int(size), Qt::Uninitialized);
    const int status =
        compress2(reinterpret_cast<Bytef*>(result.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION);
    if (status != Z_OK)
        throw Exception(QStringLiteral("Nie można skompresować danych PDF (zlib %1)").arg(status));
    result.truncate(int(size));
    return result;
}

} // namespace PdfFlate
