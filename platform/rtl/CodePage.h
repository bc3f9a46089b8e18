#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code pages the system reads and writes. Windows-1250 is the "ANSI" code page of the
// Polish installations: 8-bit strings of the system are in it unless a format names another.
enum class TCodePage {
    Windows1250,
    Cp852,
    Mazovia,
};

namespace CodePage {

constexpr TCodePage Ansi = TCodePage::Windows1250;

// Characters the code page lacks become the default character "?".
QByteArray Encode(const QString& text, TCodePage codePage);
QString Decode(const QByteArray& bytes, TCodePage codePage);
// The character a single byte stands for.
char16_t CharOf(unsigned char byte, TCodePage codePage);
// The characters of all 256 bytes, for decoding in a loop.
const char16_t* CharTable(TCodePage codePage);
// The byte of a character; false when the code page lacks it.
bool ByteOf(char16_t ch, TCodePage codePage, unsigned char& byte);

} // namespace CodePage
