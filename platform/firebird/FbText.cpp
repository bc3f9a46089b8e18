/*
 * Converts text between QString and the bytes of a Firebird character set. Encode and Decode work
 * with the connection's set, while the variants taking a set id pick a codec for that id and hand
 * ids they have no case for to the connection's set. No state is kept between calls.
 */
#include "platform/firebird/FbText.h"

#include "platform/firebird/FbCharSetIds.h"
#include "platform/rtl/CodePage.h"

#include <QStringDecoder>

namespace FbText {

namespace {

QString DecodeWith(QStringDecoder::Encoding encoding, const char* bytes, int length)
{
    QStringDecoder decoder(encoding);
    return decoder.decode(QByteArrayView(bytes, length));
}

QString DecodeNamed(const char* name, const char* bytes, int length, TFbCharSet connection)
{
    QStringDecoder decoder(name);
    // Which names Qt can decode depends on how it was built, so an unknown one falls back to the
    // connection's set instead of giving no text.
    if (!decoder.isValid())
        return Decode(bytes, length, connection);
    return decoder.decode(QByteArrayView(bytes, length));
}

} // namespace

QString CharSetName(TFbCharSet charSet)
{
    return charSet == TFbCharSet::Utf8 ? QStringLiteral("UTF8") : QStringLiteral("WIN1250");
}

QByteArray Encode(const QString& text, TFbCharSet charSet)
{
    return charSet == TFbCharSet::Utf8 ? text.toUtf8() : CodePage::Encode(text, TCodePage::Windows1250);
}

QString Decode(const char* bytes, int length, TFbCharSet charSet)
{
    if (charSet == TFbCharSet::Utf8)
        return QString::fromUtf8(bytes, length);
    // fromRawData wraps the caller's bytes without copying, so they need to stay valid only during
    // this call.
    return CodePage::Decode(QByteArray::fromRawData(bytes, length), TCodePage::Windows1250);
}

QString Decode(const QByteArray& bytes, TFbCharSet charSet)
{
    return Decode(bytes.constData(), int(bytes.size()), charSet);
}

QByteArray EncodeCharSetId(const QString& text, unsigned charSetId, TFbCharSet connection)
{
    // Only the low byte selects the set: 0x0204 and 0x0004 both look up 4.
    switch (charSetId & 0xFFu) {
    case CsUtf8:
    case CsUnicodeFss:
        return text.toUtf8();
    case CsWin1250:
        return Encode(text, TFbCharSet::Win1250);
    case CsDos852:
        return CodePage::Encode(text, TCodePage::Cp852);
    // ASCII is the first 128 codes of Latin-1, so one conversion serves both.
    case CsAscii:
    case CsIso8859_1:
        return text.toLatin1();
    default:
        return Encode(text, connection);
    }
}

QString DecodeCharSetId(const char* bytes, int length, unsigned charSetId, TFbCharSet connection)
{
    switch (charSetId & 0xFFu) {
    case CsUtf8:
    case CsUnicodeFss:
        return QString::fromUtf8(bytes, length);
    case CsWin1250:
        return Decode(bytes, length, TFbCharSet::Win1250);
    case CsDos852:
        return CodePage::Decode(QByteArray::fromRawData(bytes, length), TCodePage::Cp852);
    case CsAscii:
    case CsIso8859_1:
        return DecodeWith(QStringDecoder::Latin1, bytes, length);
    case CsIso8859_2:
        return DecodeNamed("ISO-8859-2", bytes, length, connection);
    // Bytes in these sets carry no usable encoding of their own, so they are read as the
    // connection's text.
    case CsNone:
    case CsOctets:
    default:
        return Decode(bytes, length, connection);
    }
}

} // namespace FbText
