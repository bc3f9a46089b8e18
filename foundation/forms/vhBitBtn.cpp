/*
 * Gives a push button its picture and keeps a list of equally sized pictures, where AddMasked cuts
 * a strip into entries and returns the index that Draw later takes.
 */
#include "foundation/forms/vhBitBtn.h"

#include <QPainter>
#include <QPixmap>

TvhBitBtn::TvhBitBtn(QWidget* parent) : QPushButton(parent) {}

TvhBitBtn::TvhBitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void TvhBitBtn::SetGlyph(const QImage& glyph)
{
    setIcon(QIcon(QPixmap::fromImage(glyph)));
    setIconSize(glyph.size());
}

TvhImageList::TvhImageList(int width, int height) : FWidth(width), FHeight(height) {}

int TvhImageList::AddMasked(const QImage& bitmap, const QColor& transparent)
{
    const int first = Count();
    QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off, so a pixel matches by red, green and blue alone; a match becomes fully
    // transparent.
    const QRgb clear = transparent.rgb() & 0x00FFFFFF;
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == clear)
                line[x] = 0;
    }
    // A 50 pixel wide strip in a list of width 16 gives 50 / 16 = 3 pictures, and the last 2
    // columns are dropped.
    const int pieces = std::max(1, source.width() / std::max(1, FWidth));
    for (int i = 0; i < pieces; ++i)
        FImages.append(source.copy(i * FWidth, 0, FWidth, FHeight));
    return first;
}

void TvhImageList::Draw(QPainter& painter, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    painter.drawImage(x, y, FImages.at(index));
}
