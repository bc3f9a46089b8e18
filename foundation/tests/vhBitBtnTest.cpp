/*
 * Checks that a strip is cut into fixed-size cells whose transparent colour is cleared, and that a
 * button carries its glyph and caption. Single marked pixels are looked up again in the cells and
 * on a canvas.
 */
#include "foundation/forms/vhBitBtn.h"

#include <gtest/gtest.h>

#include <QPainter>

TEST(vhImageList, AddMaskedCutsTheStripAndClearsTheTransparentColour)
{
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::magenta);
    strip.setPixel(3, 4, qRgb(0, 0, 255));
    // Column 20 lies in the second cell at 20 - 16 = 4, and drawn at (10, 10) it lands on canvas
    // column 14.
    strip.setPixel(20, 5, qRgb(255, 0, 0));
    TvhImageList list(16, 16);
    EXPECT_EQ(list.AddMasked(strip, Qt::magenta), 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 0);
    EXPECT_EQ(list.Image(0).pixel(3, 4), qRgb(0, 0, 255));
    EXPECT_EQ(list.Image(1).pixel(4, 5), qRgb(255, 0, 0));
    EXPECT_EQ(list.AddMasked(strip.copy(0, 0, 10, 16), Qt::magenta), 2);

    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    list.Draw(painter, 10, 10, 1);
    // Index 7 is past the last image.
    list.Draw(painter, 0, 0, 7);
    painter.end();
    EXPECT_EQ(canvas.pixel(14, 15), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(vhBitBtn, ShowsItsGlyphBesideTheCaption)
{
    TvhBitBtn button(QStringLiteral("&Zapisz"));
    QImage glyph(18, 18, QImage::Format_RGB32);
    glyph.fill(Qt::green);
    button.SetGlyph(glyph);
    EXPECT_EQ(button.iconSize(), QSize(18, 18));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.text(), QStringLiteral("&Zapisz"));
}
