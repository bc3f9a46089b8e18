#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <Qt>

#include <cstdint>

// Windows character sets a font asks for, and the code pages that go with them.
namespace PdfCharset {

constexpr uint8_t Ansi = 0;
constexpr uint8_t Default = 1;
constexpr uint8_t Symbol = 2;

// The system's ANSI code page (the code page of the system's 8-bit texts).
int SystemAnsiCodePage();
// The character set of a code page; the default set for a code page not in the table.
uint8_t CharsetOfCodePage(int codePage);
// The font's set, the default one replaced by the set of the system's ANSI code page.
uint8_t Effective(uint8_t charset);
// The code page 8-bit text of an effective set is read in; the ANSI code page for a set not in the table.
int CodePageOf(uint8_t effectiveCharset);
// 8-bit text of a code page as Unicode; a code page without a table of ours is read as the ANSI one.
QString Decode(const QByteArray& text, int codePage);
// The character a Windows-1252 byte stands for.
char16_t Cp1252Char(unsigned char byte);
// The Adobe glyph name of a character ("uniXXXX" for one without a name of its own).
QByteArray GlyphName(char16_t ch);
// The /Differences array that turns WinAnsiEncoding into a code page: "code /name ..." for every byte the two
// read differently; empty for Windows-1252 itself.
QByteArray Differences(int codePage);

} // namespace PdfCharset

// The font of the next text: what the writer needs of a GDI font.
struct TPdfFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QColor Color = Qt::black;
    uint8_t Charset = PdfCharset::Default;
};

// The pen of lines and rectangle borders.
struct TPdfPen {
    int Width = 1; // screen pixels
    QColor Color = Qt::black;
    Qt::PenStyle Style = Qt::SolidLine;
};

// The line end of the file's texts.
inline const QByteArray CRLF = QByteArrayLiteral("\r\n");

// Numbers as the file writes them: four decimals and "." whatever the locale.
namespace PdfNumber {
QByteArray Fixed(double value);
// A colour as its three components, red first: "r g b" with four decimals each.
QByteArray Color(const QColor& color);
} // namespace PdfNumber

namespace PdfName {
// The bytes of a name as a PDF name writes them: a byte outside "!" .. "~", a delimiter or "#" becomes
// "#" and two hexadecimal digits.
QByteArray Escape(const QByteArray& name);
} // namespace PdfName

namespace PdfFlate {
// zlib stream (with its header, as /FlateDecode reads it) at zlib's default level.
QByteArray Compress(const QByteArray& data);
} // namespace PdfFlate
