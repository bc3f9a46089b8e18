#pragma once

#include "platform/mail/MimeEncoding.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/MimeParser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Outside texts taken through the mail builder: header texts, body lines (a raw MIME text among them,
// rebuilt into parts as the SMTP sender does) and an attachment, then the message generated. Shared by
// the mail fuzzer and the test that replays its corpus. The input is a row of fields divided by NUL bytes:
//   0 subject, 1 sender's name, 2 recipients ("Name <address>, ..."), 3 the message's content type,
//   4 its transfer encoding, 5 the body, lines divided by CR LF (a lone CR or LF stays in its line),
//   6 a boundary: when given, the body lines are a multipart text with that boundary, 7 the bytes of an
//   attachment, 8 the attachment's content type.
// Hostile texts end in an error of the builder or in a message, and a message is checked on its line ends.
namespace MailExercise {

inline QString Field(const QList<QByteArray>& fields, qsizetype index)
{
    return QString::fromUtf8(fields.value(index));
}

inline void AddEntity(TMimeMessage& message, const TMimeEntity& entity, int parent)
{
    const bool text = !entity.IsMultipart() && entity.ContentType.startsWith(QStringLiteral("text/"), Qt::CaseInsensitive);
    TMimePart& part = message.AddPart(text || entity.IsMultipart() ? TMimePart::TKind::Text : TMimePart::TKind::Attachment);
    part.ContentType = entity.ContentType;
    part.CharSet = entity.CharSet;
    part.ContentDisposition = entity.ContentDisposition;
    part.ContentID = entity.ContentID;
    part.FileName = entity.FileName;
    part.ParentPart = parent;
    const int index = message.IndexOfPart(&part);
    for (const TMimeEntity& child : entity.Children)
        AddEntity(message, child, index);
    if (text)
        part.Body << entity.DecodedText();
    else if (!entity.IsMultipart())
        part.Data = entity.DecodedData();
}

// The generated message; throws Exception when the builder refuses the texts.
inline QByteArray Run(const QByteArray& input)
{
    const QList<QByteArray> fields = input.split('\0');
    TMimeMessage message;
    message.Subject = Field(fields, 0);
    message.From = {Field(fields, 1), QStringLiteral("raporty@example.com")};
    message.Recipients = Mime::ParseAddressList(Field(fields, 2));
    message.SetContentType(Field(fields, 3));
    message.ContentTransferEncoding = Field(fields, 4);
    const QStringList lines = Field(fields, 5).split(QStringLiteral("\r\n"));
    const QString boundary = Field(fields, 6);
    if (boundary.isEmpty()) {
        message.Body = lines;
    } else {
        const TMimeEntity root = Mime::ParseMultipart(lines, boundary, QStringLiteral("multipart/mixed"));
        for (const TMimeEntity& child : root.Children)
            AddEntity(message, child, -1);
    }
    if (fields.size() > 7) {
        TMimePart& attachment = message.AddPart(TMimePart::TKind::Attachment);
        attachment.Data = fields[7];
        attachment.ContentType = Field(fields, 8);
        attachment.FileName = QStringLiteral("zalacznik.eml");
    }
    return message.Generate();
}

// What is wrong with a generated message's line ends, empty when nothing: every CR is followed by an LF and
// every LF follows a CR, and the header block holds only fields ("Name: value") and their continuation lines.
inline QString Fault(const QByteArray& message)
{
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] == '\r' && (i + 1 == message.size() || message[i + 1] != '\n'))
            return QStringLiteral("bare CR at byte %1").arg(i);
        if (message[i] == '\n' && (i == 0 || message[i - 1] != '\r'))
            return QStringLiteral("bare LF at byte %1").arg(i);
    }
    const qsizetype end = message.indexOf("\r\n\r\n");
    const QList<QByteArray> header = message.left(end < 0 ? message.size() : end).split('\n');
    for (const QByteArray& raw : header) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const qsizetype colon = line.indexOf(':');
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        bool name = colon > 0;
        for (qsizetype i = 0; name && i < colon; ++i)
            name = line[i] > ' ' && line[i] < 127;
        if (!continuation && !name)
            return QStringLiteral("header line that is no field: \"%1\"").arg(QString::fromLatin1(line.left(80)));
    }
    return QString();
}

} // namespace MailExercise
