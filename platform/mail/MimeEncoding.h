#pragma once

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A mailbox: display name (may be empty) and address.
struct TMailAddress {
    QString Name;
    QString Address;
};
using TMailAddressList = QList<TMailAddress>;

// An address that cannot be written as one mailbox.
class EMailAddressError : public Exception {
    using Exception::Exception;
};

// A header value that cannot be written as it stands: it holds a control character (a line break would
// end the header).
class EMailHeaderError : public Exception {
    using Exception::Exception;
};

// The encodings of MIME: transfer encodings of bodies and the encoded words of header texts.
namespace Mime {

// Lines end in CR LF; soft line breaks keep every line within 76 characters.
QByteArray EncodeQuotedPrintable(const QByteArray& data);
QByteArray DecodeQuotedPrintable(const QByteArray& data);
// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray EncodeBase64Lines(const QByteArray& data);

// Every line break (CR LF, a lone CR or a lone LF) as CR LF: the only line end a message may carry.
QString WithCrLf(const QString& text);
QByteArray WithCrLf(const QByteArray& data);
// True when a CR not followed by LF or an LF not preceded by CR is in the bytes.
bool HasBareLineBreak(const QByteArray& data);

// A header text: as it is when it is plain ASCII, else as encoded words (Q encoding) in the given
// character set (or the mail default, see MailCharset::Choose), folded so that no word exceeds 75
// characters. A line break in the text becomes a blank: a header text is one line.
QByteArray EncodeHeaderText(const QString& text, const QString& charset);
// Decodes the encoded words (Q or B) of a header text; blanks between two encoded words go.
QString DecodeHeader(const QString& text);
// True when the text holds an encoded word of an ISO character set ("=?ISO", any letter case).
bool HasIsoEncodedWord(const QString& text);

// "Name <address>" or "address", comma-separated; commas inside double quotes or angle brackets
// do not separate. Quotes around a name are removed.
TMailAddressList ParseAddressList(const QString& text);
TMailAddress ParseAddress(const QString& text);
// Why an address cannot stand as one mailbox in a header or an SMTP command: a control character
// (a line break would start a header or a command of its own), or a blank, comma, semicolon or angle
// bracket (it would be read as more than one address); empty when it can.
QString MailboxFault(const QString& address);
// One mailbox for a header: the name (one line, as in EncodeHeaderText) quoted or encoded as needed.
// Raises EMailAddressError when the address is not one mailbox (MailboxFault).
QByteArray FormatAddress(const TMailAddress& address, const QString& charset);
QByteArray FormatAddressList(const TMailAddressList& list, const QString& charset);

// A header parameter: name="value" for plain ASCII, else name*=UTF-8''<percent-encoded>.
QByteArray FormatParameter(const QString& name, const QString& value);
// A value written into the header field as it stands (a type, a character set, an identifier). Raises
// EMailHeaderError when it holds a control character other than a tab.
QByteArray HeaderValue(const QString& field, const QString& value);

} // namespace Mime
