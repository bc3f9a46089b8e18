/*
 * Turns characters, numbers, colours, names and data into the bytes a PDF file holds. For text the
 * path starts at a font's character set: Effective replaces the default set, CodePageOf finds the
 * code page that goes with the result, and Decode reads bytes through it. Differences decodes the
 * high bytes the same way, compares them with Cp1252Char and names the ones that differ through
 * GlyphName. No state is kept between calls; the tables are constants.
 */
#include "platform/pdf/PdfTypes.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <zlib.h>

#include <algorithm>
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

// The names of the letters and accents Windows-1250 has beyond Windows-1252.
constexpr std::array<std::pair<char16_t, const char*>, 53> GlyphNames{{
    {0x0102, "Abreve"},        {0x0103, "abreve"},        {0x0104, "Aogonek"},       {0x0105, "aogonek"},
    {0x0106, "Cacute"},        {0x0107, "cacute"},        {0x010C, "Ccaron"},        {0x010D, "ccaron"},
    {0x010E, "Dcaron"},        {0x010F, "dcaron"},        {0x0110, "Dcroat"},        {0x0111, "dcroat"},
    {0x0118, "Eogonek"},       {0x0119, "eogonek"},       {0x011A, "Ecaron"},        {0x011B, "ecaron"},
    {0x0139, "Lacute"},        {0x013A, "lacute"},        {0x013D, "Lcaron"},        {0x013E, "lcaron"},
    {0x0141, "Lslash"},        {0x0142, "lslash"},        {0x0143, "Nacute"},        {0x0144, "nacute"},
    {0x0147, "Ncaron"},        {0x0148, "ncaron"},        {0x0150, "Ohungarumlaut"}, {0x0151, "ohungarumlaut"},
    {0x0154, "Racute"},        {0x0155, "racute"},        {0x0158, "Rcaron"},        {0x0159, "rcaron"},
    {0x015A, "Sacute"},        {0x015B, "sacute"},        {0x015E, "Scedilla"},      {0x015F, "scedilla"},
    {0x0162, "Tcommaaccent"},  {0x0163, "tcommaaccent"},  {0x0164, "Tcaron"},        {0x0165, "tcaron"},
    {0x016E, "Uring"},         {0x016F, "uring"},         {0x0170, "Uhungarumlaut"}, {0x0171, "uhungarumlaut"},
    {0x0179, "Zacute"},        {0x017A, "zacute"},        {0x017B, "Zdotaccent"},    {0x017C, "zdotaccent"},
    {0x02C7, "caron"},         {0x02D8, "breve"},         {0x02D9, "dotaccent"},     {0x02DB, "ogonek"},
    {0x02DD, "hungarumlaut"},
}};

} // namespace

namespace PdfCharset {

// A binary search, so GlyphNames must stay in ascending order of character; an entry out of place
// could be missed. U+0105 gives "aogonek"; U+0416 has no entry and gives "uni0416".
QByteArray GlyphName(char16_t ch)
{
    const auto found = std::lower_bound(GlyphNames.cbegin(), GlyphNames.cend(), ch,
                                        [](const auto& entry, char16_t value) { return entry.first < value; });
    if (found != GlyphNames.cend() && found->first == ch)
        return found->second;
    // The form needs four digits, so U+00E9 is padded from "E9" to "uni00E9". Only the digits are
    // made upper case, not the prefix.
    return "uni" + QByteArray::number(unsigned(ch), 16).toUpper().rightJustified(4, '0');
}

// Decodes each high byte on its own and lists it if Windows-1252 reads it differently. In code
// page 1250 byte 0xB9 is U+0105, where Windows-1252 has U+00B9, so the result holds "185
// /aogonek".
QByteArray Differences(int codePage)
{
    if (codePage == 1252)
        return {};
    QByteArray result;
    for (int code = 0x80; code <= 0xFF; ++code) {
        const QString ch = Decode(QByteArray(1, char(code)), codePage);
        // An empty decoding counts as 0, which the test below drops along with the control
        // characters.
        const char16_t own = ch.isEmpty() ? 0 : ch.at(0).unicode();
        // Codes the code page leaves unused keep what WinAnsiEncoding gives them.
        if (own < 0xA0 || own == 0xFFFD || own == Cp1252Char(uint8_t(code)))
            continue;
        if (!result.isEmpty())
            result += ' ';
        result += QByteArray::number(code) + " /" + GlyphName(own);
    }
    return result;
}

int SystemAnsiCodePage()
{
    // Ties the number returned to the code page library: if its ANSI page changes, the build stops
    // here instead of the two disagreeing at run time.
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

// Default becomes 238, by way of code page 1250. The table must keep its entry for the system's
// page, or Default would come back unresolved. Other values, Symbol included, pass unchanged.
uint8_t Effective(uint8_t charset)
{
    return charset == Default ? CharsetOfCodePage(SystemAnsiCodePage()) : charset;
}

// The table read the other way round: 238 gives 1250 and 0 gives 1252. Symbol and an unresolved
// Default have no entry and end at 1250.
int CodePageOf(uint8_t effectiveCharset)
{
    for (const auto& [page, charset] : CodePageCharsets)
        if (charset == effectiveCharset)
            return page;
    return SystemAnsiCodePage();
}

// The table starts at 0x80, so byte 0x80 takes entry 0, U+20AC. From 0xA0 up, and below 0x80, the
// byte is its own character.
char16_t Cp1252Char(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char16_t(byte);
}

QString Decode(const QByteArray& text, int codePage)
{
    if (codePage != 1252)
        return CodePage::Decode(text, TCodePage::Windows1250);
    // One byte makes one character, so the length is known beforehand and the loop fills each
    // position of the uninitialized string.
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
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return QByteArray(buffer, int(result.ptr - buffer));
}

// Components are taken in 8-bit steps and alpha is dropped: a red of 128 gives 128 / 255, written
// "0.5020".
QByteArray Color(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return Fixed(rgb.red() / 255.0) + ' ' + Fixed(rgb.green() / 255.0) + ' ' + Fixed(rgb.blue() / 255.0);
}

} // namespace PdfNumber

namespace PdfName {

// "Times New Roman" becomes "Times#20New#20Roman". "#" itself has to be escaped, or a name holding
// it would be read back as an escape.
QByteArray Escape(const QByteArray& name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    static constexpr std::string_view Delimiters = "()<>[]{}/%#";
    QByteArray result;
    result.reserve(name.size());
    for (const char c : name) {
        // Unsigned, because where char is signed a byte such as 0xC4 would be negative and index
        // Hex out of range.
        const auto byte = static_cast<unsigned char>(c);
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
    // compressBound gives the largest size the stream can take, so the buffer cannot prove too
    // small. compress2 replaces size with the real length, to which the result is then cut.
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
