#pragma once

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/TrueTypeFont.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <vector>

// A font file's bytes taken through the PDF writer's whole font path: the reader (the first two faces of a
// collection), the metrics, the character map and widths, subsets, and a one-page document that draws a text
// in the font and embeds it. Shared by the font fuzzer and the test that replays its corpus: hostile bytes
// end in an error or a document, never a crash.
namespace FontExercise {

inline const QString Sample = QStringLiteral("Zażółć gęślą jaźń 0123 ĄĘ €ﬁ");

// The outlines of the sample's glyphs, then of every glyph, and the subsets read back.
inline void Probe(const TTrueTypeFont& font)
{
    font.Metrics(true, 238);
    font.Embeddable();
    std::vector<bool> used(size_t(std::max(1, font.GlyphCount())), false);
    for (const QChar ch : Sample) {
        const int glyph = font.Glyph(ch.unicode());
        font.CharWidth(ch.unicode());
        font.GlyphWidth(glyph);
        if (glyph >= 0 && size_t(glyph) < used.size())
            used[size_t(glyph)] = true;
    }
    for (const std::vector<bool>& glyphs : {used, std::vector<bool>(used.size(), true)}) {
        const TTrueTypeFont subset(font.Subset(glyphs), 0);
        subset.Metrics(false, 0);
    }
}

// The document; throws Exception when the bytes hold no readable TrueType font.
inline QByteArray Run(const QByteArray& file)
{
    for (const int face : {0, 1}) {
        const TTrueTypeFont font(file, face);
        if (font.IsValid())
            Probe(font);
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TPdfDocument pdf(out, 200, 100);
    const int font = pdf.Font(file, 0, QStringLiteral("Probe"));
    pdf.BeginPage();
    pdf.Text(font, 10, 10, 20 + pdf.Ascent(font, 10), Sample);
    pdf.Text(font, 10, 10 + pdf.Width(font, 10, Sample), 40 + pdf.Descent(font, 10) + pdf.LineGap(font, 10), Sample);
    pdf.EndPage();
    pdf.Finish();
    return out.data();
}

} // namespace FontExercise
