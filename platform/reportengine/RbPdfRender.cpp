/*
 * Turns one laid-out page into PDF drawing calls. Each item's rectangle is converted from
 * millimetres to points and then drawn according to its kind. Texts take the longest path: they
 * are split into lines, measured, clipped if they overflow, and placed line by line on baselines
 * counted down from the box top. No state is kept between pages; the document passed in holds the
 * output.
 */
#include "platform/reportengine/RbPdfRender.h"

#include "platform/pdf/PdfDocument.h"

#include <algorithm>
#include <vector>

namespace RbPdfRender {

namespace {

// 72 points to the inch and 25.4 mm to the inch: a width of 210 mm becomes about 595.3 points.
constexpr double PointsPerMm = 72.0 / 25.4;
// The thinnest line QPainter draws on the 600 dpi page: one device dot.
constexpr double ThinnestLine = 72.0 / 600.0;

QRectF ToPoints(const QRectF& mm)
{
    return QRectF(mm.left() * PointsPerMm, mm.top() * PointsPerMm, mm.width() * PointsPerMm,
                  mm.height() * PointsPerMm);
}

QStringView TrimmedEnd(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The lines of a text in its box: its own line breaks, and where it wraps, breaks at blanks so that each
// line fits the width; a word wider than the box stays whole.
void BreakLines(TPdfDocument& document, int font, double size, QStringView text, bool wrap, double width,
                std::vector<QStringView>& lines)
{
    for (QStringView paragraph : text.tokenize(u'\n')) {
        // Text with CR LF line ends leaves the CR at the end of the piece, where it would be
        // measured and drawn.
        if (paragraph.endsWith(u'\r'))
            paragraph.chop(1);
        if (!wrap || document.Width(font, size, TrimmedEnd(paragraph)) <= width) {
            lines.push_back(paragraph);
            continue;
        }
        qsizetype start = 0;
        qsizetype lastBreak = -1;
        // The loop runs one step past the last character, so the end of the paragraph is tested
        // like a blank and the last word is measured too.
        for (qsizetype i = 0; i <= paragraph.size(); ++i) {
            if (i < paragraph.size() && !paragraph[i].isSpace())
                continue;
            const QStringView candidate = paragraph.mid(start, i - start);
            // With room for five characters, "aa bb cc" fits up to the second blank; at the end it
            // is too wide, so "aa bb" is pushed and the next line starts at "cc". The test on
            // lastBreak keeps a single overlong word whole, as there is no earlier blank to break
            // at.
            if (document.Width(font, size, TrimmedEnd(candidate)) > width && lastBreak > start) {
                lines.push_back(paragraph.mid(start, lastBreak - start));
                start = lastBreak;
                while (start < paragraph.size() && paragraph[start].isSpace())
                    ++start;
            }
            lastBreak = i;
        }
        if (start < paragraph.size())
            lines.push_back(paragraph.mid(start));
    }
}

void DrawText(TPdfDocument& document, const RbLayout::TItem& item, const QRectF& box)
{
    const int font = document.Font(item.Font.Family, item.Font.Bold, item.Font.Italic);
    const double size = item.Font.Size;
    std::vector<QStringView> lines;
    BreakLines(document, font, size, item.Text, item.WordWrap, box.width(), lines);
    const double ascent = document.Ascent(font, size);
    const double height = ascent + document.Descent(font, size);
    const double spacing = height + std::max(0.0, document.LineGap(font, size));
    std::vector<double> widths;
    widths.reserve(lines.size());
    // The last line counts without its gap: three lines of height 10 and spacing 12 need 34
    // points. The 0.01 allowance keeps rounding from causing a needless clip.
    bool overflows = spacing * double(lines.size() - 1) + height > box.height() + 0.01;
    for (const QStringView line : lines) {
        // Measured without trailing blanks, exactly as drawn below, so right-aligned and centred
        // lines are not shifted by them.
        widths.push_back(document.Width(font, size, TrimmedEnd(line)));
        overflows = overflows || widths.back() > box.width() + 0.01;
    }
    if (overflows)
        document.Clip(box);
    double baseline = box.top() + ascent;
    for (size_t i = 0; i < lines.size(); ++i, baseline += spacing) {
        double x = box.left();
        if (item.Align == Rb::TAlign::Right)
            x = box.right() - widths[i];
        else if (item.Align == Rb::TAlign::Center)
            x = box.left() + (box.width() - widths[i]) / 2;
        document.Text(font, size, x, baseline, TrimmedEnd(lines[i]));
    }
    if (overflows)
        document.EndClip();
}

} // namespace

void DrawPage(TPdfDocument& document, const RbLayout::TPage& page)
{
    document.BeginPage();
    for (const auto& item : page.Items) {
        const QRectF box = ToPoints(item.Rect);
        // A pen width of zero still gives a visible line of 0.12 points.
        const double pen = std::max(item.PenWidth * PointsPerMm, ThinnestLine);
        switch (item.Kind) {
        case RbLayout::TItemKind::Text:
            if (!item.Text.isEmpty())
                DrawText(document, item, box);
            if (item.Border)
                document.Rect(box, pen);
            break;
        case RbLayout::TItemKind::Line:
            // The rectangle of a line item holds its two end points, top-left and bottom-right.
            document.Line(box.left(), box.top(), box.right(), box.bottom(), pen);
            break;
        case RbLayout::TItemKind::Rect:
            document.Rect(box, pen);
            break;
        case RbLayout::TItemKind::Image:
            document.Image(item.Image, box);
            if (item.Border)
                document.Rect(box, pen);
            break;
        }
    }
    document.EndPage();
}

} // namespace RbPdfRender
