#pragma once

#include "platform/mail/MimeEncoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One part of a MIME message: a text (lines in a character set), an attachment (bytes) or a
// multipart container whose children name it as their parent.
class TMimePart {
public:
    enum class TKind { Text, Attachment };

    explicit TMimePart(TKind kind) : FKind(kind) {}

    TKind Kind() const { return FKind; }
    bool IsMultipart() const { return ContentType.startsWith(QStringLiteral("multipart/"), Qt::CaseInsensitive); }
    // "type/subtype" with optional parameters; a charset parameter is kept in CharSet.
    void SetContentType(const QString& value);

    QString ContentType;
    // Empty: the mail default for the text (see MailCharset::Choose).
    QString CharSet;
    // Empty: chosen when the message is generated.
    QString ContentTransferEncoding;
    QString ContentDisposition;
    QString ContentID;
    QString FileName;
    QStringList Body;
    QByteArray Data;
    // Index of the multipart part this part belongs to; -1 for the top level.
    int ParentPart = -1;

private:
    TKind FKind;
};

// A mail message: envelope headers, a body and parts, generated as RFC 5322 / MIME text with CR LF
// line ends. Header texts go out as encoded words in HeaderCharSet when they are not plain ASCII.
class TMimeMessage {
public:
    QDateTime Date;
    TMailAddress From;
    TMailAddressList ReplyTo;
    TMailAddressList Recipients;
    TMailAddressList CCList;
    TMailAddressList BCCList;
    QString Subject;
    // The type of the whole message; a charset parameter is kept in CharSet.
    void SetContentType(const QString& value);
    QString ContentType;
    QString CharSet;
    QString ContentTransferEncoding;
    QStringList Body;
    QString HeaderCharSet = QStringLiteral("ISO-8859-2");

    int PartCount() const { return static_cast<int>(FParts.size()); }
    TMimePart& Part(int index) const { return *FParts.at(static_cast<size_t>(index)); }
    int IndexOfPart(const TMimePart* part) const;
    TMimePart& AddPart(TMimePart::TKind kind);
    // Reads the file now; raises EInOutError naming it when it cannot be read.
    TMimePart& AddFileAttachment(const QString& path);
    // Children of the part become top-level parts.
    void RemovePart(const TMimePart* part);
    bool HasAttachments() const;

    // Addresses, subject and date.
    void ClearHeader();
    // Body, content type and parts.
    void ClearBody();

    // Every line break of a text (a lone CR or LF as well) goes out as CR LF. Raises EMailAddressError for
    // an address that is not one mailbox and EMailHeaderError for a type, character set, disposition or
    // identifier that holds a control character.
    QByteArray Generate() const;
    // The header block alone, for a body that follows as raw lines in the returned character set.
    QByteArray GenerateHeaderForRawBody(QString& charset) const;
    // Every address of To, Cc and Bcc.
    QStringList EnvelopeRecipients() const;

private:
    QByteArray EnvelopeHeaders() const;
    QString BodyText() const;

    std::vector<std::unique_ptr<TMimePart>> FParts;
};
