#pragma once

#include <QByteArray>

// A font file's bytes taken through the PDF writer's whole font path: the reader (the first two faces of a
// collection), the metrics, the character map and widths, subsets, and a one-page document that draws a text
// in the font and embeds it. Shared by the font fuzzer and the test that replays its corpus: hostile bytes
// end in an error or a document, never a crash.
namespace FontExercise {
// The document; throws Exception when the bytes hold no readable TrueType font.
QByteArray Run(const QByteArray& file);
} // namespace FontExercise
