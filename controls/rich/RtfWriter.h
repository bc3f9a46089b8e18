#pragma once

#include <QString>

class QTextDocument;

// RTF of a document as the rich-text panel formats it: paragraphs with their alignment, and runs with
// font, size, bold, italic, underline, strike-out, sub- and superscript, text and back colour.
namespace RtfWriter {
QString Write(const QTextDocument& document);
} // namespace RtfWriter
