#pragma once

#include <QByteArray>
#include <QString>

// The character set a connection talks in. Text crosses the client library in it, so every QString is
// encoded on the way in and decoded on the way out with the connection's set.
enum class TFbCharSet {
    Win1250,
    Utf8,
};

namespace FbText {

// The Firebird name of the set ("WIN1250", "UTF8").
QString CharSetName(TFbCharSet charSet);
QByteArray Encode(const QString& text, TFbCharSet charSet);
QString Decode(const char* bytes, int length, TFbCharSet charSet);
QString Decode(const QByteArray& bytes, TFbCharSet charSet);
// Decodes bytes stored in the Firebird character set with this id; sets the client does not
// translate (NONE, OCTETS and those without a decoder here) fall back to the connection's set.
QByteArray EncodeCharSetId(const QString& text, unsigned charSetId, TFbCharSet connection);
QString DecodeCharSetId(const char* bytes, int length, unsigned charSetId, TFbCharSet connection);

} // namespace FbText
