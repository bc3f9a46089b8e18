/*
 * Lays out and paints a tool button whose image is a glyph strip or a PNG pixmap. The image
 * setters rebuild the QIcon from which Qt draws the button at rest. In the flat look a hovered or
 * pressed button is painted by hand instead: CalcLayout finds the places, PaintFlatBackground
 * fills the area and writes the caption, and the image goes on top. The enter and leave events
 * keep the hover flag that helps to choose between the two ways.
 */
#include "controls/buttons/vhSpeedButton.h"


#include <QEnterEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>

TvhSpeedButton::TvhSpeedButton(QWidget* parent)
    : QToolButton(parent), fWin10Look(DefaultWin10Look), fColorHot(219, 219, 219),
      fColorPushed(204, 204, 204)
{
    setAttribute(Qt::WA_Hover);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TvhSpeedButton::SetColorHot(const QColor& value)
{
    fColorHot = value;
    update();
}

void TvhSpeedButton::SetColorPushed(const QColor& value)
{
    fColorPushed = value;
    update();
}

void TvhSpeedButton::SetGlyph(const QPixmap& glyph)
{
    FGlyph = glyph;
    UpdateIcon();
}

int TvhSpeedButton::NumGlyphs() const
{
    if (FGlyph.isNull() || FGlyph.height() == 0)
        return 1;
    // A strip of 32 by 16 gives 2. One of 10 by 16 would give 0, and the lower bound keeps the
    // divisions by this count valid.
    return std::max(1, FGlyph.width() / FGlyph.height());
}

void TvhSpeedButton::SetMargin(int margin)
{
    FMargin = margin;
    update();
}

void TvhSpeedButton::SetSpacing(int spacing)
{
    FSpacing = spacing;
    update();
}

void TvhSpeedButton::SetLayout(TButtonLayout layout)
{
    FLayout = layout;
    update();
}

void TvhSpeedButton::SetDown(bool down)
{
    // Qt ignores setChecked on a button that is not checkable, so this has to come first. The
    // button stays checkable afterwards, also after SetDown(false).
    setCheckable(true);
    setChecked(down);
}

void TvhSpeedButton::UpdateIcon()
{
    setIcon(QIcon(GlyphImage()));
    if (!FGlyph.isNull())
        setIconSize(QSize(FGlyph.width() / NumGlyphs(), FGlyph.height()));
}

QPixmap TvhSpeedButton::GlyphImage() const
{
    if (FGlyph.isNull())
        return {};
    const int count = NumGlyphs();
    const int width = FGlyph.width() / count;
    // In a strip of 32 by 16 the enabled image starts at x 0 and the disabled one at x 16.
    if (count == 2)
        return FGlyph.copy(isEnabled() ? 0 : width, 0, width, FGlyph.height());
    return FGlyph;
}

TvhSpeedButton::TLayoutPlaces TvhSpeedButton::CalcLayout(const QSize& glyphSize) const
{
    const QString caption = text();
    // An empty caption counts as 0 by 0, which makes the layout drop the spacing; the font's
    // height alone would shift a glyph placed above or below.
    return CalcLayout(glyphSize, caption.isEmpty() ? QSize(0, 0)
                                                   : QSize(fontMetrics().horizontalAdvance(caption),
                                                           fontMetrics().height()));
}

// Centres both parts across the layout direction, then settles margin and spacing along it, and
// last places the glyph from its edge and the caption from the glyph. Nothing is clamped: a glyph
// of 16, spacing 4 and a caption of 40 in a width of 40 give a centring margin of -10, and the
// parts run over both edges.
TvhSpeedButton::TLayoutPlaces TvhSpeedButton::CalcLayout(const QSize& glyphSize, const QSize& textSize) const
{
    const QRect client = rect();
    TButtonLayout layout = FLayout;
    // Left and right change places for right-to-left text; top and bottom stay.
    if (layoutDirection() == Qt::RightToLeft) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    QPoint glyphPos;
    QPoint textPos;
    if (across) {
        // The added 1 rounds an odd remainder up: a glyph 15 high in 30 starts at 8, not 7.
        glyphPos.setY((client.height() - glyphSize.height() + 1) / 2);
        textPos.setY((client.height() - textSize.height() + 1) / 2);
    } else {
        glyphPos.setX((client.width() - glyphSize.width() + 1) / 2);
        textPos.setX((client.width() - textSize.width() + 1) / 2);
    }
    int spacing = FSpacing;
    int margin = FMargin;
    // With one part missing there is no gap to keep, and a spacing of -1 becomes 0 as well. An
    // icon of 16 with margin -1 in a width of 32 then starts at 8.
    if (textSize.width() == 0 || glyphSize.width() == 0)
        spacing = 0;
    const int room = across ? client.width() : client.height();
    const int glyphLength = across ? glyphSize.width() : glyphSize.height();
    const int textLength = across ? textSize.width() : textSize.height();
    // Take a width of 100, a glyph of 16 and a caption of 40. With both values at -1 each gap is
    // (100 - 56) / 3 = 14; with spacing 4 the margin is (100 - 60) / 2 = 20, so the caption starts
    // at 40.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (room - (glyphLength + textLength)) / 3;
            spacing = margin;
        } else {
            margin = (room - (glyphLength + spacing + textLength)) / 2;
        }
    } else if (spacing == -1) {
        // The margin is fixed, so the caption is centred in what the glyph leaves: with margin 4
        // in the same example the spacing is (100 - 20 - 40) / 2 = 20.
        spacing = (room - (margin + glyphLength) - textLength) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(glyphPos.x() + glyphSize.width() + spacing);
        break;
    case blGlyphRight:
        glyphPos.setX(client.width() - margin - glyphSize.width());
        textPos.setX(glyphPos.x() - spacing - textSize.width());
        break;
    case blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(glyphPos.y() + glyphSize.height() + spacing);
        break;
    case blGlyphBottom:
        glyphPos.setY(client.height() - margin - glyphSize.height());
        textPos.setY(glyphPos.y() - spacing - textSize.height());
        break;
    }
    return {QRect(glyphPos, glyphSize), textPos};
}

QColor TvhSpeedButton::PaintFlatBackground(QPainter& painter, const TLayoutPlaces& places)
{
    // A checked button counts as pressed and keeps the pushed colour without the mouse.
    const QColor fill = Pressed() ? fColorPushed : fColorHot;
    painter.fillRect(rect(), fill);
    // An icon-only button shows its icon alone, as the style draws it when flat.
    if (!text().isEmpty() && (icon().isNull() || toolButtonStyle() != Qt::ToolButtonIconOnly)) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // drawText takes the baseline while TextPos holds the top of the caption, hence the added
        // ascent.
        painter.drawText(places.TextPos.x(), places.TextPos.y() + fontMetrics().ascent(), text());
    }
    return fill;
}

void TvhSpeedButton::paintEvent(QPaintEvent* event)
{
    if (!fWin10Look || (!Pressed() && !FMouseInControl)) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QPixmap image = GlyphImage();
    const TLayoutPlaces places = CalcLayout(image.isNull() ? QSize(0, 0) : image.size());
    const QColor fill = PaintFlatBackground(painter, places);
    if (image.isNull())
        return;
    // This format stores each pixel as one QRgb, which the cast of the scan line below relies on.
    QImage glyph = image.toImage().convertToFormat(QImage::Format_ARGB32);
    // Opaque pure white stands for the glyph's background and takes the fill colour. A pixel of
    // 254, 254, 254 stays as it is.
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == (white | 0xFF000000u))
                line[x] = fill.rgb();
    }
    painter.drawImage(places.GlyphRect.topLeft(), glyph);
}

void TvhSpeedButton::enterEvent(QEnterEvent* event)
{
    FMouseInControl = true;
    QToolButton::enterEvent(event);
    update();
}

void TvhSpeedButton::leaveEvent(QEvent* event)
{
    FMouseInControl = false;
    QToolButton::leaveEvent(event);
    update();
}

TvhPngSpeedButton::TvhPngSpeedButton(QWidget* parent) : TvhSpeedButton(parent) {}

void TvhPngSpeedButton::SetPngImage(const QPixmap& image)
{
    FPngImage = image;
    UpdatePngIcon();
}

void TvhPngSpeedButton::SetPngOptions(int options)
{
    FPngOptions = options;
    UpdatePngIcon();
}

// Adding a disabled pixmap keeps Qt from deriving its own, so the button at rest follows the PNG
// options too. An empty image clears the icon and leaves the icon size alone.
void TvhPngSpeedButton::UpdatePngIcon()
{
    QIcon icon(FPngImage);
    if (!FPngImage.isNull()) {
        icon.addPixmap(DisabledPngImage(), QIcon::Disabled);
        setIconSize(FPngImage.size());
    }
    setIcon(icon);
}

QPixmap TvhPngSpeedButton::CurrentPngImage() const
{
    return isEnabled() ? FPngImage : DisabledPngImage();
}

QPixmap TvhPngSpeedButton::DisabledPngImage() const
{
    if (FPngImage.isNull())
        return FPngImage;
    // The colours are not premultiplied in this format, so alpha can be halved without touching
    // them.
    QImage image = FPngImage.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb pixel = line[x];
            int alpha = qAlpha(pixel);
            // With both options an opaque pixel of 200, 100, 50 becomes grey 126 with alpha 127.
            if (FPngOptions & pngGrayscaleOnDisabled) {
                const int grey = qGray(pixel);
                pixel = qRgba(grey, grey, grey, alpha);
            }
            if (FPngOptions & pngBlendOnDisabled)
                alpha /= 2;
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return QPixmap::fromImage(image);
}
