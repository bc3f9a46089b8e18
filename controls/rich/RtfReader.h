#pragma once

#include <QString>

class QTextDocument;

// Reads RTF into a document: the paragraphs, alignments and character formats the panel writes, the
// font and colour tables, "\'hh" characters in the document's code page and "\u" characters. Other
// destinations are skipped. Throws Exception for text that is not RTF or whose groups do not close.
namespace RtfReader {
void Read(const QString& rtf, QTextDocument& document);
} // namespace RtfReader
