/*
 * Draws laid-out pages with QPainter, either on a painter the caller supplies or into a new image.
 * DrawPage scales each item from millimetres to device dots and changes pen and font only when
 * they differ from the last ones used. PageImage works out the size in dots, refuses pages that
 * are too large, and then calls DrawPage on a white image.
 */
#include "platform/reportengine/RbRender.h"

#include "platform/reportengine/RbError.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace RbRender {

namespace {

// A page is drawn whole in memory, four bytes a dot: a larger page is refused rather than taking the
// machine's memory (an A0 sheet at screen resolution is 14 million dots).
constexpr double LargestPageDots = 64.0 * 1024 * 1024;

QFont MakeFont(const Rb::TFontSpec& spec)
{
    QFont font(spec.Family);
    font.setPointSizeF(spec.Size);
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    return font;
}

int AlignFlags(const RbLayout::TItem& item)
{
    // Texts start at the top of their box; only the horizontal alignment varies.
    int flags = Qt::AlignTop;
    switch (item.Align) {
    case Rb::TAlign::Left: flags |= Qt::AlignLeft; break;
    case Rb::TAlign::Center: flags |= Qt::AlignHCenter; break;
    case Rb::TAlign::Right: flags |= Qt::AlignRight; break;
    }
    if (item.WordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

} // namespace

void DrawPage(QPainter& painter, const RbLayout::TPage& page, double dotsPerMm)
{
    const auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    const Rb::TFontSpec* current = nullptr;
    // No real width is negative, so the first item sets the pen whatever its width.
    double penWidth = -1;
    for (const auto& item : page.Items) {
        const QRectF rect = toDevice(item.Rect);
        if (item.PenWidth != penWidth) {
            penWidth = item.PenWidth;
            QPen pen(Qt::black);
            // At least one dot wide: 0.1 mm at 96 dpi would be 0.38 dots and is drawn as 1.
            pen.setWidthF(std::max(penWidth * dotsPerMm, 1.0));
            painter.setPen(pen);
        }
        switch (item.Kind) {
        case RbLayout::TItemKind::Text:
            // Compared by value with the font last set, so a run of texts in one font builds a
            // single QFont. The pointer refers into page.Items, which does not change during the
            // loop.
            if (!current || current->Family != item.Font.Family || current->Size != item.Font.Size
                || current->Bold != item.Font.Bold || current->Italic != item.Font.Italic) {
                painter.setFont(MakeFont(item.Font));
                current = &item.Font;
            }
            if (!item.Text.isEmpty())
                painter.drawText(rect, AlignFlags(item), item.Text);
            if (item.Border)
                painter.drawRect(rect);
            break;
        case RbLayout::TItemKind::Line:
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case RbLayout::TItemKind::Rect:
            painter.drawRect(rect);
            break;
        case RbLayout::TItemKind::Image:
            if (!item.Image.isNull())
                painter.drawImage(rect, item.Image);
            if (item.Border)
                painter.drawRect(rect);
            break;
        }
    }
}

QImage PageImage(const RbLayout::TDocument& document, int index, double dpi)
{
    // at() throws std::out_of_range for an index outside the document, including a negative one,
    // which becomes a huge size_t.
    return PageImage(document.Page, document.Pages.at(size_t(index)), dpi);
}

QImage PageImage(const Rb::TPageSetup& setup, const RbLayout::TPage& page, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    // Rounded to whole dots: A4 at 96 dpi is 793.7 x 1122.5 and becomes 794 x 1123. The values
    // stay floating-point until the size check has passed, so a huge page cannot overflow an int.
    const double width = std::floor(setup.Width * dotsPerMm + 0.5);
    const double height = std::floor(setup.Height * dotsPerMm + 0.5);
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!(width * height <= LargestPageDots))
        throw EReportError(QStringLiteral("Strona %1 x %2 mm jest zbyt duża na obraz: %3 x %4 punktów, najwięcej %5 "
                                          "milionów punktów.")
                               .arg(setup.Width)
                               .arg(setup.Height)
                               .arg(width)
                               .arg(height)
                               .arg(LargestPageDots / 1e6, 0, 'f', 0));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        throw EReportError(QStringLiteral("Brak pamięci na obraz strony %1 x %2 punktów.").arg(width).arg(height));
    // Qt turns point sizes into dots by the image's own resolution, so it must be set before
    // painting or texts would not match the scaled boxes. 96 dpi gives 3780 dots per metre.
    image.setDotsPerMeterX(int(dotsPerMm * 1000 + 0.5));
    image.setDotsPerMeterY(int(dotsPerMm * 1000 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawPage(painter, page, dotsPerMm);
    // The painter must let go of the image before the image is returned.
    painter.end();
    return image;
}

} // namespace RbRender
