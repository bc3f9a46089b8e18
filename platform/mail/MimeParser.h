#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// One entity of a MIME text read line by line: its headers, its content lines and, for a multipart
// entity, its children.
struct TMimeEntity {
    QString ContentType;
    QString CharSet;
    QString Boundary;
    QString ContentTransferEncoding;
    QString ContentDisposition;
    QString ContentID;
    // The file name of the disposition, else the name of the content type; encoded words decoded.
    QString FileName;
    QStringList Content;
    std::vector<TMimeEntity> Children;

    bool IsMultipart() const { return ContentType.startsWith(QStringLiteral("multipart/"), Qt::CaseInsensitive); }
    // The content with its transfer encoding undone.
    QByteArray DecodedData() const;
    // The content of a text entity as text (its character set; ISO-8859-2 when none is named).
    QString DecodedText() const;
};

namespace Mime {

// Reads the lines of a multipart body divided by "--" + boundary into an entity of the given type;
// nested multiparts are read through the boundaries their headers declare. Lines before the first
// boundary line are the preamble and are dropped.
TMimeEntity ParseMultipart(const QStringList& lines, const QString& boundary, const QString& contentType);
// The entity's header fields from "Name: value" lines (continuation lines begin with a blank).
void ParseHeaders(const QStringList& headerLines, TMimeEntity& entity);

} // namespace Mime
