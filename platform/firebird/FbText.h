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

// Character set ids of the Firebird 3 catalogue (RDB$CHARACTER_SETS), the low byte of a column's id.
constexpr unsigned CsNone = 0;
constexpr unsigned CsOctets = 1;
constexpr unsigned CsAscii = 2;
constexpr unsigned CsUnicodeFss = 3;
constexpr unsigned CsUtf8 = 4;
constexpr unsigned CsIso8859_1 = 21;
constexpr unsigned CsIso8859_2 = 22;
constexpr unsigned CsDos852 = 45;
constexpr unsigned CsWin1250 = 51;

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
