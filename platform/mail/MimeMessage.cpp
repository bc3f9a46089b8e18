#include "platform/mail/MimeMessage.h"

#include "platform/mail/MailCharset.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace {

const QString ContentTypeField = QStringLiteral("Content-Type");

// Splits "type/subtype; charset=x; ..." into the bare type and the charset.
void SplitContentType(const QString& value, QString& type, QString& charset)
{
    // Parameters other than charset are dropped, and charset keeps its earlier value when the text
    // has none. For example, text/html; charset="utf-8" gives text/html and utf-8.
    const QStringList items = value.split(u';');
    type = items.value(0).trimmed();
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        if (item.startsWith(QStringLiteral("charset="), Qt::CaseInsensitive)) {
            QString cs = item.mid(8).trimmed();
            cs.remove(u'"');
            charset = cs;
        }
    }
}

// Two random 64-bit numbers in hex after a five-character prefix give at most 37 characters,
// within the 70 that MIME allows. The "=_" cannot occur in quoted-printable output, where "=" is
// followed by hex digits or a line end. Because of the "=", the boundary has to stand in quotes in
// the header.
QByteArray NewBoundary()
{
    return "=_vh_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

// 7-bit data: short lines of ASCII without NUL, each ended by CR LF.
bool IsSevenBit(const QByteArray& bytes)
{
    if (Mime::HasBareLineBreak(bytes))
        return false;
    int column = 0;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            return false;
        // The CR is counted too, so a line ended by CR LF passes with at most 997 characters
        // before it.
        column = c == '\n' ? 0 : column + 1;
        if (column > 998)
            return false;
    }
    return true;
}

// Lines joined with CR LF and ended by one.
QString JoinLines(const QStringList& lines)
{
    // No lines give an empty text, while one empty line gives a single CR LF.
    return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Encodes a body for its transfer encoding; an empty or a 7-bit encoding that the bytes do not
// allow becomes quoted-printable. Bytes whose CR or LF is no line break (a character set that is not
// ASCII-based) go as base64, which keeps them and carries no line end of theirs.
QByteArray EncodeBody(const QByteArray& bytes, QString& encoding)
{
    // The encoding is both input and output: the caller must write its header from the value left
    // here, not from the one it asked for.
    const QString lower = encoding.trimmed().toLower();
    encoding = lower;
    if (lower == u"base64" || Mime::HasBareLineBreak(bytes)) {
        encoding = QStringLiteral("base64");
        return Mime::EncodeBase64Lines(bytes);
    }
    if (lower == u"8bit" || lower == u"binary")
        return bytes;
    if ((lower.isEmpty() || lower == u"7bit") && IsSevenBit(bytes)) {
        encoding = QStringLiteral("7bit");
        return bytes;
    }
    // Reached for quoted-printable itself, for a name not handled above, and for an empty or 7bit
    // request whose bytes fail the test, such as a text with a byte of 0x80 or more.
    encoding = QStringLiteral("quoted-printable");
    return Mime::EncodeQuotedPrintable(bytes);
}

QByteArray FormatDate(const QDateTime& date)
{
    const int offset = date.offsetFromUtc() / 60;
    // The sign is taken off before dividing, since the remainder of a negative number is negative
    // as well. An offset of -210 minutes gives 3 and 30, written as -0330.
    const int absolute = offset < 0 ? -offset : offset;
    // The C locale keeps the day and month names English, as mail headers require, whatever the
    // user's language.
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           (offset < 0 ? "-" : "+") + QString::asprintf("%02d%02d", absolute / 60, absolute % 60).toLatin1();
}

// The type of the message's own body: its content type when that is a text type, else plain text.
QString BodyTypeOf(const QString& contentType)
{
    // A multipart type set on the message describes the container, so the body inside it, or a
    // message left without parts, falls back to text/plain.
    return contentType.startsWith(QStringLiteral("text/"), Qt::CaseInsensitive) ? contentType
                                                                                : QStringLiteral("text/plain");
}

struct TPartWriter {
    const TMimeMessage& Message;

    // Writes the remaining headers, the blank line and the body. The part is null for the
    // message's own body, whose headers then directly continue either the envelope headers or a
    // delimiter line.
    void WriteText(QByteArray& out, const QString& contentType, const QString& charsetWanted, QString encoding,
                   const QString& text, const TMimePart* part) const
    {
        const QString charset = MailCharset::Choose(charsetWanted, text);
        // A lone CR or LF of the text (a decoded escape, a file from another system) is a line break too.
        const QByteArray body = EncodeBody(MailCharset::Encode(Mime::WithCrLf(text), charset), encoding);
        out += "Content-Type: " + Mime::HeaderValue(ContentTypeField, contentType) + "; charset=\"" +
               Mime::HeaderValue(ContentTypeField, charset) + "\"\r\n";
        out += "Content-Transfer-Encoding: " + encoding.toLatin1() + "\r\n";
        if (part)
            WriteDispositionAndId(out, *part, part->ContentDisposition);
        out += "\r\n";
        out += body;
    }

    void WriteDispositionAndId(QByteArray& out, const TMimePart& part, const QString& disposition) const
    {
        // The file name travels as a parameter of the disposition, so without a disposition it is
        // not written here.
        if (!disposition.isEmpty()) {
            out += "Content-Disposition: " + Mime::HeaderValue(QStringLiteral("Content-Disposition"), disposition);
            if (!part.FileName.isEmpty())
                out += ";\r\n\t" + Mime::FormatParameter(QStringLiteral("filename"), part.FileName);
            out += "\r\n";
        }
        if (!part.ContentID.isEmpty())
            out += "Content-ID: " + Mime::HeaderValue(QStringLiteral("Content-ID"), part.ContentID) + "\r\n";
    }

    void WriteAttachment(QByteArray& out, const TMimePart& part) const
    {
        QString type = part.ContentType;
        if (type.isEmpty())
            type = QMimeDatabase().mimeTypeForFile(part.FileName, QMimeDatabase::MatchExtension).name();
        out += "Content-Type: " + Mime::HeaderValue(ContentTypeField, type);
        if (!part.FileName.isEmpty())
            out += ";\r\n\t" + Mime::FormatParameter(QStringLiteral("name"), part.FileName);
        out += "\r\n";
        // A message/* part must not be base64-encoded: its lines go as they are, ended by CR LF.
        QByteArray body;
        if (type.startsWith(QStringLiteral("message/"), Qt::CaseInsensitive)) {
            // Line breaks are unified before the 7-bit test, which would otherwise reject a lone
            // LF and label plain ASCII as 8bit.
            body = Mime::WithCrLf(part.Data);
            out += IsSevenBit(body) ? "Content-Transfer-Encoding: 7bit\r\n" : "Content-Transfer-Encoding: 8bit\r\n";
            if (!body.endsWith('\n'))
                body += "\r\n";
        } else {
            out += "Content-Transfer-Encoding: base64\r\n";
            body = Mime::EncodeBase64Lines(part.Data);
        }
        // A file name without a disposition implies "attachment"; this also gets the name written
        // as the filename parameter.
        const QString disposition = part.ContentDisposition.isEmpty() && !part.FileName.isEmpty()
                                        ? QStringLiteral("attachment")
                                        : part.ContentDisposition;
        WriteDispositionAndId(out, part, disposition);
        out += "\r\n";
        out += body;
    }

    // A part that names itself as parent does not count as its own child.
    bool HasChildren(int index) const
    {
        for (int i = 0; i < Message.PartCount(); ++i)
            if (Message.Part(i).ParentPart == index && index != i)
                return true;
        return false;
    }

    // Writes the parts that belong to the given parent, or the top-level ones when it is -1. With
    // withBody the message's own text becomes the first part. The opening sentence stands before
    // the first delimiter, where MIME readers ignore it.
    void WriteChildren(QByteArray& out, int parent, const QByteArray& boundary, bool withBody) const
    {
        out += "This is a multi-part message in MIME format.\r\n";
        if (withBody) {
            out += "\r\n--" + boundary + "\r\n";
            WriteText(out, BodyTypeOf(Message.ContentType), Message.CharSet, Message.ContentTransferEncoding, JoinLines(Message.Body), nullptr);
        }
        for (int i = 0; i < Message.PartCount(); ++i) {
            const TMimePart& part = Message.Part(i);
            // A multipart without children is left out, since MIME requires at least one part in a
            // container. Generate applies the same test, so the two must change together.
            if (!IsChildOf(part, i, parent) || (part.IsMultipart() && !HasChildren(i)))
                continue;
            // The CR LF before the dashes belongs to the delimiter, not to the part, so a body
            // need not end with a line break of its own.
            out += "\r\n--" + boundary + "\r\n";
            WritePart(out, i);
        }
        out += "\r\n--" + boundary + "--\r\n";
    }

    bool IsChildOf(const TMimePart& part, int index, int parent) const
    {
        // A parent index that is negative, out of range or the part's own makes it top level, so a
        // wrong index does not lose the part. With three parts, a ParentPart of 7 counts as top
        // level.
        const bool topLevel = part.ParentPart < 0 || part.ParentPart >= Message.PartCount() || part.ParentPart == index;
        return parent < 0 ? topLevel : part.ParentPart == parent && part.ParentPart != index;
    }

    // Recursion through WriteChildren ends because a part has one parent: going down from a
    // top-level part cannot lead back to a part already open.
    void WritePart(QByteArray& out, int index) const
    {
        const TMimePart& part = Message.Part(index);
        // Tested before the kind, so a multipart type makes a container of either kind of part,
        // and its Body and Data are not written.
        if (part.IsMultipart()) {
            // A nested container needs a boundary of its own, else its closing line would end the
            // outer one.
            const QByteArray boundary = NewBoundary();
            out += "Content-Type: " + Mime::HeaderValue(ContentTypeField, part.ContentType) + ";\r\n\tboundary=\"" +
                   boundary + "\"\r\n\r\n";
            WriteChildren(out, index, boundary, false);
        } else if (part.Kind() == TMimePart::TKind::Text) {
            WriteText(out, part.ContentType.isEmpty() ? QStringLiteral("text/plain") : part.ContentType, part.CharSet,
                      part.ContentTransferEncoding, JoinLines(part.Body), &part);
        } else {
            WriteAttachment(out, part);
        }
    }

};

} // namespace

void TMimePart::SetContentType(const QString& value) { SplitContentType(value, ContentType, CharSet); }

void TMimeMessage::SetContentType(const QString& value) { SplitContentType(value, ContentType, CharSet); }

// Compares addresses, not contents; a pointer that is not in the list gives -1.
int TMimeMessage::IndexOfPart(const TMimePart* part) const
{
    for (size_t i = 0; i < FParts.size(); ++i)
        if (FParts[i].get() == part)
            return static_cast<int>(i);
    return -1;
}

TMimePart& TMimeMessage::AddPart(TMimePart::TKind kind)
{
    // Parts are allocated one by one, so the returned reference stays valid while the list grows,
    // until RemovePart or ClearBody destroys the part.
    FParts.push_back(std::make_unique<TMimePart>(kind));
    return *FParts.back();
}

TMimePart& TMimeMessage::AddFileAttachment(const QString& path)
{
    QFile file(path);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw EInOutError(QStringLiteral("Nie można odczytać załącznika \"%1\": %2").arg(path, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    // Added only after the file has opened, so a failed open leaves the message without an empty
    // part. The content type stays empty and is derived from the file name when the message is
    // written.
    TMimePart& part = AddPart(TMimePart::TKind::Attachment);
    part.Data = file.readAll();
    part.FileName = QFileInfo(path).fileName();
    return part;
}

void TMimeMessage::RemovePart(const TMimePart* part)
{
    const int index = IndexOfPart(part);
    if (index < 0)
        return;
    // Destroys the part, so the caller's pointer is invalid afterwards.
    FParts.erase(FParts.begin() + index);
    // Later parts have moved down by one. After removing index 1, a ParentPart of 1 becomes -1, 2
    // becomes 1 and 0 stays.
    for (const auto& other : FParts) {
        if (other->ParentPart == index)
            other->ParentPart = -1;
        else if (other->ParentPart > index)
            --other->ParentPart;
    }
}

bool TMimeMessage::HasAttachments() const
{
    for (const auto& part : FParts)
        if (part->Kind() == TMimePart::TKind::Attachment)
            return true;
    return false;
}

void TMimeMessage::ClearHeader()
{
    // An invalid date makes the next generated header carry the current time. HeaderCharSet is
    // kept.
    Date = QDateTime();
    From = TMailAddress();
    ReplyTo.clear();
    Recipients.clear();
    CCList.clear();
    BCCList.clear();
    Subject.clear();
}

void TMimeMessage::ClearBody()
{
    Body.clear();
    ContentType.clear();
    CharSet.clear();
    ContentTransferEncoding.clear();
    FParts.clear();
}

// Bcc addresses are deliberately absent from the headers; they appear only in EnvelopeRecipients.
// The block ends without a blank line so that callers can add the content headers.
QByteArray TMimeMessage::EnvelopeHeaders() const
{
    QByteArray out;
    if (!From.Address.isEmpty() || !From.Name.isEmpty())
        out += "From: " + Mime::FormatAddress(From, HeaderCharSet) + "\r\n";
    if (!ReplyTo.isEmpty())
        out += "Reply-To: " + Mime::FormatAddressList(ReplyTo, HeaderCharSet) + "\r\n";
    if (!Recipients.isEmpty())
        out += "To: " + Mime::FormatAddressList(Recipients, HeaderCharSet) + "\r\n";
    if (!CCList.isEmpty())
        out += "Cc: " + Mime::FormatAddressList(CCList, HeaderCharSet) + "\r\n";
    out += "Subject: " + Mime::EncodeHeaderText(Subject, HeaderCharSet) + "\r\n";
    out += "Date: " + FormatDate(Date.isValid() ? Date : QDateTime::currentDateTime()) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    return out;
}

QString TMimeMessage::BodyText() const { return JoinLines(Body); }

QByteArray TMimeMessage::Generate() const
{
    const TPartWriter writer{*this};
    QByteArray out = EnvelopeHeaders();
    bool hasParts = false;
    // Looks for one top-level part that WriteChildren would write; empty containers alone leave a
    // plain text message.
    for (int i = 0; i < PartCount() && !hasParts; ++i)
        hasParts = writer.IsChildOf(Part(i), i, -1) && (!Part(i).IsMultipart() || writer.HasChildren(i));
    if (!hasParts) {
        writer.WriteText(out, BodyTypeOf(ContentType), CharSet, ContentTransferEncoding, BodyText(), nullptr);
        return out;
    }
    const QByteArray boundary = NewBoundary();
    // A text type on a message with parts is not lost: the container becomes multipart/mixed and
    // the body part takes the text type through BodyTypeOf.
    const QString type = ContentType.startsWith(QStringLiteral("multipart/"), Qt::CaseInsensitive)
                             ? ContentType
                             : QStringLiteral("multipart/mixed");
    out += "Content-Type: " + Mime::HeaderValue(ContentTypeField, type) + ";\r\n\tboundary=\"" + boundary + "\"\r\n\r\n";
    // A body of nothing but white space is not written as a part.
    writer.WriteChildren(out, -1, boundary, !BodyText().trimmed().isEmpty());
    return out;
}

QByteArray TMimeMessage::GenerateHeaderForRawBody(QString& charset) const
{
    QByteArray out = EnvelopeHeaders();
    // Set for multipart types as well, although their header does not name it; the raw lines have
    // to be encoded in this character set.
    charset = MailCharset::Choose(CharSet, BodyText());
    if (ContentType.startsWith(QStringLiteral("multipart/"), Qt::CaseInsensitive))
        out += "Content-Type: " + Mime::HeaderValue(ContentTypeField, ContentType) + ";\r\n\tboundary=\"" +
               NewBoundary() + "\"\r\n";
    else
        out += "Content-Type: " + Mime::HeaderValue(ContentTypeField, BodyTypeOf(ContentType)) + "; charset=\"" +
               Mime::HeaderValue(ContentTypeField, charset) + "\"\r\nContent-Transfer-Encoding: 8bit\r\n";
    return out;
}

QStringList TMimeMessage::EnvelopeRecipients() const
{
    QStringList result;
    // Addresses named in more than one list are repeated, and entries with only a name are
    // skipped.
    for (const TMailAddressList* list : {&Recipients, &CCList, &BCCList})
        for (const TMailAddress& address : *list)
            if (!address.Address.isEmpty())
                result << address.Address;
    return result;
}
