/*
 * Turns the lines of a MIME message into a tree of entities and decodes their contents on demand.
 * ParseMultipart cuts the lines at the boundary and hands each piece to ParseEntity, which reads
 * its headers and, for a nested multipart, goes back to the cutting one level deeper. Leaves keep
 * their lines as received; DecodedData and DecodedText undo the transfer encoding only when
 * called.
 */
#include "platform/mail/MimeParser.h"

#include "platform/mail/MailCharset.h"
#include "platform/mail/MimeEncoding.h"


namespace {

// The parameter of a header value ("type; name=value; ..."), quotes removed; RFC 2231 "name*" with a
// character set and percent escapes is understood.
QString Parameter(const QString& value, const QString& name)
{
    // The first item is the main value, so the search starts at the second. The first matching
    // parameter wins, in plain or starred form.
    const QStringList items = value.split(u';');
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = item.left(eq).trimmed();
        QString text = item.mid(eq + 1).trimmed();
        // The length test keeps a single quote character from counting as both the opening and the
        // closing one.
        if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
            text = text.mid(1, text.size() - 2);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return Mime::DecodeHeader(text);
        if (key.compare(name + u'*', Qt::CaseInsensitive) == 0) {
            // UTF-8''a%C4%85.txt splits into a character set, an empty language and the escaped
            // text, giving "aą.txt". With any other number of pieces the last one is read as
            // UTF-8.
            const QStringList pieces = text.split(u'\'');
            const QString charset = pieces.size() == 3 ? pieces[0] : QStringLiteral("UTF-8");
            return MailCharset::Decode(QByteArray::fromPercentEncoding(pieces.last().toLatin1()), charset);
        }
    }
    return QString();
}

QString MainValue(const QString& value) { return value.section(u';', 0, 0).trimmed(); }

TMimeEntity ParseMultipartAt(const QStringList& lines, const QString& boundary, const QString& contentType, int depth);

TMimeEntity ParseEntity(const QStringList& lines, int depth)
{
    // Only a line with no characters ends the headers. Without one, all lines are headers and the
    // content is empty.
    const qsizetype blank = lines.indexOf(QString());
    const QStringList headers = blank < 0 ? lines : lines.mid(0, blank);
    TMimeEntity entity;
    Mime::ParseHeaders(headers, entity);
    const QStringList content = blank < 0 ? QStringList() : lines.mid(blank + 1);
    // The entity returned here carries just type, boundary and children; the other header fields
    // of a nested container are dropped. A multipart without a boundary cannot be cut and stays a
    // leaf with its lines.
    if (entity.IsMultipart() && !entity.Boundary.isEmpty())
        return ParseMultipartAt(content, entity.Boundary, entity.ContentType, depth + 1);
    entity.Content = content;
    return entity;
}

TMimeEntity ParseMultipartAt(const QStringList& lines, const QString& boundary, const QString& contentType, int depth)
{
    // Bounds the mutual recursion with ParseEntity, so deeply nested input raises an error instead
    // of exhausting the stack.
    if (depth > Mime::MaxMultipartDepth)
        throw EMimeNestingError(
            QStringLiteral("Części wiadomości MIME są zagnieżdżone głębiej niż %1 poziomów.").arg(Mime::MaxMultipartDepth));
    TMimeEntity entity;
    entity.ContentType = contentType;
    entity.Boundary = boundary;
    const QString delimiter = QStringLiteral("--") + boundary;
    const QString closing = delimiter + QStringLiteral("--");
    QStringList current;
    bool inPart = false;
    for (const QString& raw : lines) {
        QString line = raw;
        // Trailing blanks and CR are ignored only for the comparison; the part receives the raw
        // line.
        while (line.endsWith(u' ') || line.endsWith(u'\t') || line.endsWith(u'\r'))
            line.chop(1);
        if (line == delimiter || line == closing) {
            // Lines before the first delimiter are not part of anything and are skipped, as are
            // those after the closing one.
            if (inPart)
                entity.Children.push_back(ParseEntity(current, depth));
            current.clear();
            inPart = line == delimiter;
            if (!inPart)
                break;
            continue;
        }
        if (inPart)
            current << raw;
    }
    // The closing delimiter is missing: what was gathered still becomes the last part.
    if (inPart)
        entity.Children.push_back(ParseEntity(current, depth));
    return entity;
}

} // namespace

QByteArray TMimeEntity::DecodedData() const
{
    const QString encoding = ContentTransferEncoding.trimmed().toLower();
    // The lines are joined without breaks, as a group of four base64 characters may run across two
    // lines.
    if (encoding == u"base64")
        return QByteArray::fromBase64(Content.join(QString()).toLatin1());
    // ISO-8859-1 turns each character up to U+00FF into the byte of the same value, which recovers
    // the bytes from lines held as text. No CR LF follows the last line, as the one before a
    // delimiter belongs to the delimiter.
    const QByteArray raw = MailCharset::Encode(Content.join(QStringLiteral("\r\n")), QStringLiteral("ISO-8859-1"));
    return encoding == u"quoted-printable" ? Mime::DecodeQuotedPrintable(raw) : raw;
}

QString TMimeEntity::DecodedText() const
{
    const QString encoding = ContentTransferEncoding.trimmed().toLower();
    // Lines in 8-bit form are already text.
    if (encoding != u"base64" && encoding != u"quoted-printable")
        return Content.join(QStringLiteral("\r\n"));
    return MailCharset::Decode(DecodedData(), CharSet.isEmpty() ? QStringLiteral("ISO-8859-2") : CharSet);
}

namespace Mime {

void ParseHeaders(const QStringList& headerLines, TMimeEntity& entity)
{
    QStringList fields;
    for (const QString& line : headerLines) {
        // A folded line continues the field before it, joined by one blank.
        if ((line.startsWith(u' ') || line.startsWith(u'\t')) && !fields.isEmpty())
            fields.last() += u' ' + line.trimmed();
        else
            fields << line;
    }
    QString disposition;
    QString type;
    for (const QString& field : fields) {
        const qsizetype colon = field.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = field.left(colon).trimmed().toLower();
        const QString value = field.mid(colon + 1).trimmed();
        // Type and disposition are only collected here and taken apart after the loop; when a
        // field is repeated, the last one counts.
        if (name == u"content-type")
            type = value;
        else if (name == u"content-transfer-encoding")
            entity.ContentTransferEncoding = MainValue(value);
        else if (name == u"content-disposition")
            disposition = value;
        else if (name == u"content-id")
            entity.ContentID = value;
    }
    entity.ContentType = type.isEmpty() ? QStringLiteral("text/plain") : MainValue(type);
    entity.CharSet = Parameter(type, QStringLiteral("charset"));
    entity.Boundary = Parameter(type, QStringLiteral("boundary"));
    entity.ContentDisposition = MainValue(disposition);
    entity.FileName = Parameter(disposition, QStringLiteral("filename"));
    // Some mail names the file only in the content type.
    if (entity.FileName.isEmpty())
        entity.FileName = Parameter(type, QStringLiteral("name"));
}

TMimeEntity ParseMultipart(const QStringList& lines, const QString& boundary, const QString& contentType)
{
    // The outermost container is level 1, so MaxMultipartDepth levels are accepted and the next
    // one raises EMimeNestingError.
    return ParseMultipartAt(lines, boundary, contentType, 1);
}

} // namespace Mime
