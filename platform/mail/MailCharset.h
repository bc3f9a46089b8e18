#pragma once

#include <QByteArray>
#include <QString>

// The character sets of mail texts by their MIME names (any letter case): UTF-8, US-ASCII,
// ISO-8859-1, ISO-8859-2 and Windows-1250 are known; other names are tried through Qt's converters
// and read as ISO-8859-1 when Qt does not know them either.
namespace MailCharset {

// Characters the character set lacks become "?".
QByteArray Encode(const QString& text, const QString& charset);
QString Decode(const QByteArray& bytes, const QString& charset);
bool CanEncode(const QString& text, const QString& charset);
// The character set given, or where none is given the system's mail default: ISO-8859-2 when it
// holds every character of the text, else UTF-8.
QString Choose(const QString& charset, const QString& text);

} // namespace MailCharset
