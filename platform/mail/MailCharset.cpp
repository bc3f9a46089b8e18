/*
 * Turns mail texts into bytes and back for a character set given by its MIME name. KindOf first
 * sorts the name into a few kinds; those handled here go through the tables or CodePage, and other
 * names are passed to Qt, with ISO-8859-1 as the last resort. Encode, Decode and CanEncode must
 * agree on this sorting, because CanEncode promises that Encode will lose nothing. The functions
 * keep no state between calls.
 */
#include "platform/mail/MailCharset.h"

#include "platform/rtl/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace MailCharset {

namespace {

// ISO-8859-2 from 0xA0 on; below it the bytes are their own code points.
constexpr std::array<char16_t, 96> Latin2High = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

enum class TKind { Utf8, Ascii, Latin1, Latin2, Windows1250, Other };

// Blanks around the name are ignored. An empty name is not a special case and ends up as Other,
// like an unknown one.
TKind KindOf(const QString& charset)
{
    const QString name = charset.trimmed().toLower();
    if (name == u"utf-8" || name == u"utf8")
        return TKind::Utf8;
    if (name == u"us-ascii" || name == u"ascii")
        return TKind::Ascii;
    if (name == u"iso-8859-1" || name == u"latin1" || name == u"iso8859-1")
        return TKind::Latin1;
    if (name == u"iso-8859-2" || name == u"latin2" || name == u"iso8859-2")
        return TKind::Latin2;
    if (name == u"windows-1250" || name == u"cp1250")
        return TKind::Windows1250;
    return TKind::Other;
}

// Returns false and leaves the byte untouched when the kind has no such character. ASCII
// characters are the same in all the kinds that come here, so they are settled first.
bool ByteOf(char16_t ch, TKind kind, unsigned char& byte)
{
    if (ch < 0x80 || (kind == TKind::Latin1 && ch < 0x100) || (kind == TKind::Latin2 && ch < 0xA0)) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    if (kind == TKind::Latin2) {
        // The place in the table gives the byte: U+0105 stands at index 17, and 0xA0 + 17 is 0xB1.
        // Decode uses the same table the other way round.
        for (size_t i = 0; i < Latin2High.size(); ++i)
            if (Latin2High[i] == ch) {
                byte = static_cast<unsigned char>(0xA0 + i);
                return true;
            }
        return false;
    }
    if (kind == TKind::Windows1250)
        return CodePage::ByteOf(ch, TCodePage::Windows1250, byte);
    return false;
}

QByteArray EncodeSingleByte(const QString& text, TKind kind)
{
    QByteArray out;
    out.reserve(text.size());
    // Works on UTF-16 units, so a character outside the basic plane, being two units, becomes two
    // question marks.
    for (QChar ch : text) {
        unsigned char byte = 0;
        out.append(ByteOf(ch.unicode(), kind, byte) ? static_cast<char>(byte) : '?');
    }
    return out;
}

} // namespace

QByteArray Encode(const QString& text, const QString& charset)
{
    const TKind kind = KindOf(charset);
    if (kind == TKind::Utf8)
        return text.toUtf8();
    if (kind == TKind::Other) {
        if (auto encoding = QStringConverter::encodingForName(charset.toLatin1().constData())) {
            QStringEncoder encoder(*encoding);
            return encoder.encode(text);
        }
        // Unknown names fall back to ISO-8859-1 here and in Decode alike, so text within that set
        // survives the way there and back.
        return EncodeSingleByte(text, TKind::Latin1);
    }
    return EncodeSingleByte(text, kind);
}

QString Decode(const QByteArray& bytes, const QString& charset)
{
    const TKind kind = KindOf(charset);
    switch (kind) {
    case TKind::Utf8:
        return QString::fromUtf8(bytes);
    case TKind::Windows1250:
        return CodePage::Decode(bytes, TCodePage::Windows1250);
    case TKind::Latin2: {
        QString out;
        out.reserve(bytes.size());
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes below 0xA0 are taken as code points, which also keeps the index from going
            // negative. 0xB1 gives index 17 and so U+0105.
            out.append(QChar(byte < 0xA0 ? char16_t(byte) : Latin2High[byte - 0xA0]));
        }
        return out;
    }
    case TKind::Other:
        if (auto encoding = QStringConverter::encodingForName(charset.toLatin1().constData())) {
            QStringDecoder decoder(*encoding);
            return decoder.decode(bytes);
        }
        return QString::fromLatin1(bytes);
    // ASCII is read as ISO-8859-1, so bytes from 0x80 up still give characters, although Encode
    // would not write them for ASCII.
    case TKind::Ascii:
    case TKind::Latin1:
        break;
    }
    return QString::fromLatin1(bytes);
}

bool CanEncode(const QString& text, const QString& charset)
{
    const TKind kind = KindOf(charset);
    if (kind == TKind::Utf8)
        return true;
    // Qt's converters are not asked directly what they hold. The text is encoded and decoded
    // again, and any character replaced on the way makes the two differ.
    if (kind == TKind::Other)
        return Decode(Encode(text, charset), charset) == text;
    for (QChar ch : text) {
        unsigned char byte = 0;
        if (!ByteOf(ch.unicode(), kind, byte))
            return false;
    }
    return true;
}

QString Choose(const QString& charset, const QString& text)
{
    // A given name is returned without a look at the text; a caller who needs every character kept
    // must ask CanEncode first, as HeaderCharset does.
    if (!charset.isEmpty())
        return charset;
    return CanEncode(text, QStringLiteral("ISO-8859-2")) ? QStringLiteral("ISO-8859-2") : QStringLiteral("UTF-8");
}

} // namespace MailCharset
