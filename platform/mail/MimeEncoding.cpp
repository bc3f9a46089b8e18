/*
 * Writes and reads the text forms of mail: quoted-printable and Base64 bodies, encoded words in
 * headers, address lists and header parameters. Characters pass through MailCharset to become
 * bytes, and the bytes are then escaped to printable ASCII; decoding takes the same steps
 * backwards. Header texts are first made one line, and only the encoders here add line breaks, as
 * folds between words or addresses. Parsing is lenient and keeps what it cannot interpret, while
 * formatting an address or a header value throws when it holds characters that would break the
 * header.
 */
#include "platform/mail/MimeEncoding.h"

#include "platform/mail/MailCharset.h"

#include <QRegularExpression>

namespace Mime {

namespace {

// Both limits leave out the CR LF. An encoded word is counted with its "=?", character set name
// and "?=".
constexpr int MaxLine = 76;
constexpr int MaxEncodedWord = 75;
constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHexEscape(QByteArray& out, unsigned char byte)
{
    out.append('=');
    out.append(HexDigits[byte >> 4]);
    out.append(HexDigits[byte & 0x0F]);
}

// Gives -1 for anything but a hex digit. The decoders rely on that to tell a real escape from a
// stray "=".
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Takes one line without its break. A blank or tab at the very end is escaped, because trailing
// blanks can be lost on the way and DecodeQuotedPrintable strips them too.
QByteArray EncodeQuotedPrintableLine(const QByteArray& line)
{
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool last = i == line.size() - 1;
        // A token is one byte or a three-byte escape and is moved to the next line as a whole, so
        // a soft break never splits an escape.
        QByteArray token;
        if ((byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last))
            token.append(static_cast<char>(byte));
        else
            AppendHexEscape(token, byte);
        // The soft break "=" needs the last column of a line.
        const int room = last ? MaxLine : MaxLine - 1;
        if (column + token.size() > room) {
            out.append("=\r\n");
            column = 0;
        }
        out.append(token);
        column += static_cast<int>(token.size());
    }
    return out;
}

// "=", "?" and "_" are left out because they have a meaning inside an encoded word. A real
// underscore therefore becomes "=5F", and "_" can stand for a blank.
bool IsQSafe(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '!' || byte == '*' || byte == '+' || byte == '-' || byte == '/';
}

QByteArray QEncodeBytes(const QByteArray& bytes)
{
    QByteArray out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            out.append('_');
        else if (IsQSafe(byte))
            out.append(c);
        else
            AppendHexEscape(out, byte);
    }
    return out;
}

QByteArray QDecode(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out.append(' ');
        } else if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.append(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

bool IsPlainHeaderText(const QString& text)
{
    for (QChar ch : text)
        if (ch.unicode() < 32 || ch.unicode() > 126)
            return false;
    // A text with "=?" would look like an encoded word to a reader, so it counts as not plain and
    // gets encoded even if it is pure ASCII.
    return !text.contains(QStringLiteral("=?"));
}

// Tells whether a display name can stand without quotes. Blanks between words are allowed; the
// listed characters have a meaning in an address header.
bool IsAtomText(const QString& text)
{
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar ch : text)
        if (ch.unicode() < 32 || ch.unicode() > 126 || specials.contains(ch))
            return false;
    return true;
}

// A header text is one line: each line break in it (CR LF, a lone CR or LF) becomes a blank, so that a
// reader that decodes the header finds no line of its own in it.
QString OneLine(const QString& text)
{
    QString line = WithCrLf(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return line;
}

// The wanted character set is used only if it holds the whole text. Otherwise the choice is made
// anew from the text, so that no character turns into "?".
QString HeaderCharset(const QString& charset, const QString& text)
{
    if (!charset.isEmpty() && MailCharset::CanEncode(text, charset))
        return charset;
    return MailCharset::Choose(QString(), text);
}

// The address with its control characters shown as "\xHH", so that an error text stays on one line.
QString Visible(const QString& address)
{
    QString out;
    for (QChar ch : address) {
        // A tab, for example, is shown as "\x09"; the padding keeps two digits for small codes.
        if (ch.category() == QChar::Other_Control)
            out += QStringLiteral("\\x") + QString::number(ch.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += ch;
    }
    return out;
}

QString Unquote(QString text)
{
    text = text.trimmed();
    // The length is checked because a lone quote mark is both the start and the end of its text.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        text = text.mid(1, text.size() - 2);
        text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return text;
}

} // namespace

QByteArray EncodeQuotedPrintable(const QByteArray& data)
{
    QByteArray out;
    // Splitting "a\n" gives "a" and an empty piece. A break is written between pieces only, so the
    // result ends with one exactly when the data did. LF and CR LF both come out as CR LF, while a
    // lone CR stays in its line and is escaped as "=0D".
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        out.append(EncodeQuotedPrintableLine(line));
        if (i < lines.size() - 1)
            out.append("\r\n");
    }
    return out;
}

QByteArray DecodeQuotedPrintable(const QByteArray& data)
{
    QByteArray out;
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        // Blanks added at the line end in transport are dropped before the test for "=", or "abc=
        // " would not be seen as a soft break. Real trailing blanks are not harmed, since the
        // encoder writes them as escapes.
        while (line.endsWith('\r') || line.endsWith(' ') || line.endsWith('\t'))
            line.chop(1);
        const bool soft = line.endsWith('=');
        if (soft)
            line.chop(1);
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == '=' && i + 2 < line.size() && HexValue(line[i + 1]) >= 0 &&
                HexValue(line[i + 2]) >= 0) {
                out.append(static_cast<char>(HexValue(line[i + 1]) * 16 + HexValue(line[i + 2])));
                i += 2;
            } else {
                out.append(line[i]);
            }
        }
        // A soft break joins the lines: "abc=" followed by "def" gives "abcdef". The last piece
        // gets no break because none followed it in the data.
        if (!soft && n < lines.size() - 1)
            out.append("\r\n");
    }
    return out;
}

QByteArray EncodeBase64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Room for two bytes after each full line and two more for a shorter last one.
    out.reserve(encoded.size() + encoded.size() / MaxLine * 2 + 2);
    // 76 is a multiple of 4, so each full line holds whole Base64 groups, 57 data bytes. The last
    // line gets its CR LF too, and empty data gives an empty result.
    for (qsizetype i = 0; i < encoded.size(); i += MaxLine) {
        out.append(encoded.mid(i, MaxLine));
        out.append("\r\n");
    }
    return out;
}

QString WithCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out.append(QStringLiteral("\r\n"));
            // CR LF is a single break, so its LF is skipped. Without this step it would be written
            // as two; LF CR, on the other hand, does count as two.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

// The same rule for bytes as for text above; a change to one belongs in the other as well.
QByteArray WithCrLf(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 8);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            out.append("\r\n");
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            out.append(data[i]);
        }
    }
    return out;
}

// True when a CR lacks its LF or an LF lacks its CR, also at the two ends of the data. Whatever
// WithCrLf returns passes this test.
bool HasBareLineBreak(const QByteArray& data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))
            return true;
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))
            return true;
    }
    return false;
}

QByteArray EncodeHeaderText(const QString& headerText, const QString& charset)
{
    // Line breaks have to go before the plain test, since a break is a control character and would
    // force an otherwise plain text to be encoded.
    const QString text = OneLine(headerText);
    if (IsPlainHeaderText(text))
        return text.toLatin1();
    const QString cs = HeaderCharset(charset, text);
    const QByteArray prefix = "=?" + cs.toLatin1() + "?Q?";
    // The 2 is for the closing "?=". With ISO-8859-2 the prefix takes 15 bytes, which leaves 75 -
    // 15 - 2 = 58 for the encoded characters.
    const int room = MaxEncodedWord - static_cast<int>(prefix.size()) - 2;
    QList<QByteArray> words;
    QByteArray word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character is never split between two words, also not a surrogate pair.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray piece = QEncodeBytes(MailCharset::Encode(text.mid(i, length), cs));
        i += length - 1;
        // A new word begins when the next character would not fit. The test for an empty word
        // prevents writing a word without content.
        if (!word.isEmpty() && word.size() + piece.size() > room) {
            words.append(prefix + word + "?=");
            word.clear();
        }
        word.append(piece);
    }
    if (!word.isEmpty() || words.isEmpty())
        words.append(prefix + word + "?=");
    // Each further word starts on a folded line. DecodeHeader drops that break and blank again,
    // while the blanks of the text itself are kept inside the words as "_".
    return words.join("\r\n ");
}

QString DecodeHeader(const QString& text)
{
    static const QRegularExpression encodedWord(QStringLiteral("=\\?([^?\\s]+)\\?([QqBb])\\?([^?\\s]*)\\?="));
    QString out;
    qsizetype pos = 0;
    bool afterWord = false;
    QRegularExpressionMatchIterator it = encodedWord.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString gap = text.mid(pos, match.capturedStart() - pos);
        // White space between two encoded words only separates them and is dropped. Any other
        // text, and white space next to ordinary text, is kept.
        if (!(afterWord && gap.trimmed().isEmpty()))
            out += gap;
        // A language tag may follow the character set after "*": "utf-8*en" is read as "utf-8".
        const QString charset = match.captured(1).section(u'*', 0, 0);
        const QByteArray encoded = match.captured(3).toLatin1();
        const QByteArray bytes = match.captured(2).compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0
                                     ? QByteArray::fromBase64(encoded)
                                     : QDecode(encoded);
        out += MailCharset::Decode(bytes, charset);
        pos = match.capturedEnd();
        afterWord = true;
    }
    out += text.mid(pos);
    return out;
}

// The character set name has to begin with ISO, in any letter case; an encoded word in UTF-8 does
// not count.
bool HasIsoEncodedWord(const QString& text) { return text.contains(QStringLiteral("=?ISO"), Qt::CaseInsensitive); }

TMailAddressList ParseAddressList(const QString& text)
{
    TMailAddressList list;
    QString current;
    bool quoted = false;
    bool angled = false;
    // Entries with nothing but blanks are skipped, so "a,,b" gives two addresses and a trailing
    // comma adds none.
    const auto flush = [&] {
        if (!current.trimmed().isEmpty())
            list.append(ParseAddress(current));
        current.clear();
    };
    for (QChar ch : text) {
        if (ch == u'"' && !angled)
            quoted = !quoted;
        else if (ch == u'<' && !quoted)
            angled = true;
        else if (ch == u'>' && !quoted)
            angled = false;
        // A comma separates only outside quotes and angle brackets: "\"A, B\" <c>, d" has two
        // entries. The quotes and brackets are kept in the entry, because ParseAddress needs them
        // to find the name.
        if (ch == u',' && !quoted && !angled)
            flush();
        else
            current += ch;
    }
    // The last entry has no comma after it and would be lost without this call.
    flush();
    return list;
}

TMailAddress ParseAddress(const QString& text)
{
    // The last "<" is the one that opens the address, so an earlier one in the name does no harm.
    // Without any, the whole text is the address and the name is empty.
    const qsizetype open = text.lastIndexOf(u'<');
    if (open < 0)
        return {QString(), text.trimmed()};
    const qsizetype close = text.indexOf(u'>', open);
    // If the ">" is missing, everything after "<" is taken. The address is not checked here; that
    // happens in FormatAddress.
    const QString address = text.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    return {DecodeHeader(Unquote(text.left(open))), address};
}

QString MailboxFault(const QString& address)
{
    // Control characters are looked for first. A tab or line break is also white space, and the
    // second message would print it as it is, while Visible keeps this one on a single line.
    for (QChar ch : address)
        if (ch.category() == QChar::Other_Control)
            return QStringLiteral("Adres e-mail \"%1\" zawiera znak sterujący.").arg(Visible(address));
    for (QChar ch : address)
        if (ch.isSpace() || ch == u',' || ch == u';' || ch == u'<' || ch == u'>')
            return QStringLiteral("Adres e-mail \"%1\" nie jest pojedynczym adresem.").arg(address);
    return QString();
}

QByteArray FormatAddress(const TMailAddress& address, const QString& charset)
{
    // The address goes into the header without any escaping, so it must be checked before
    // something is built from it. The name needs no such check because it is quoted or encoded.
    if (const QString fault = MailboxFault(address.Address); !fault.isEmpty())
        throw EMailAddressError(fault);
    const QByteArray mailbox = address.Address.toUtf8();
    const QString name = OneLine(address.Name).trimmed();
    if (name.isEmpty())
        return mailbox;
    if (IsAtomText(name))
        return name.toLatin1() + " <" + mailbox + ">";
    if (IsPlainHeaderText(name)) {
        QString escaped = name;
        // Backslashes are doubled before quotes are escaped. In the other order the backslash put
        // before a quote would be doubled as well and the quote would end the name.
        escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
        escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
        return "\"" + escaped.toLatin1() + "\" <" + mailbox + ">";
    }
    return EncodeHeaderText(name, charset) + " <" + mailbox + ">";
}

QByteArray FormatAddressList(const TMailAddressList& list, const QString& charset)
{
    QList<QByteArray> items;
    for (const TMailAddress& address : list)
        items.append(FormatAddress(address, charset));
    // Each address after the first starts on a folded line. One faulty address makes the whole
    // call throw, and an empty list gives an empty value.
    return items.join(",\r\n ");
}

QByteArray FormatParameter(const QString& name, const QString& value)
{
    if (IsPlainHeaderText(value)) {
        QString escaped = value;
        escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
        escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
        return name.toLatin1() + "=\"" + escaped.toLatin1() + "\"";
    }
    // Other values are written as UTF-8 bytes in percent form, with "*" after the name to mark it:
    // "ż.txt" becomes "%C5%BC.txt" after the two apostrophes. What lies between the apostrophes is
    // the language, left empty.
    QByteArray out = name.toLatin1() + "*=UTF-8''";
    for (char c : value.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '.' || byte == '-' || byte == '_')
            out.append(c);
        else {
            out.append('%');
            out.append(HexDigits[byte >> 4]);
            out.append(HexDigits[byte & 0x0F]);
        }
    }
    return out;
}

QByteArray HeaderValue(const QString& field, const QString& value)
{
    // A line break in the value would start a new header line, so every control character but the
    // tab is refused. That also rules out a value that is already folded, such as a long result of
    // EncodeHeaderText.
    for (QChar ch : value)
        if (ch.category() == QChar::Other_Control && ch != u'\t')
            throw EMailHeaderError(
                QStringLiteral("Nagłówek %1: \"%2\" zawiera znak sterujący.").arg(field, Visible(value)));
    return value.toLatin1();
}

} // namespace Mime
