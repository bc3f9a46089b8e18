#pragma once

#include "platform/rtl/Exception.h"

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

// A MIME text whose multipart entities nest deeper than the reader follows.
class EMimeNestingError : public Exception {
    using Exception::Exception;
};

namespace Mime {

// How deep multipart entities may nest in a MIME text that is read.
constexpr int MaxMultipartDepth = 50;

// Reads the lines of a multipart body divided by "--" + boundary into an entity of the given type;
// nested multiparts are read through the boundaries their headers declare, at most MaxMultipartDepth
// deep (EMimeNestingError beyond). Lines before the first boundary line are the preamble and are dropped.
TMimeEntity ParseMultipart(const QStringList& lines, const QString& boundary, const QString& contentType);
// The entity's header fields from "Name: value" lines (continuation lines begin with a blank).
void ParseHeaders(const QStringList& headerLines, TMimeEntity& entity);

} // namespace Mime
