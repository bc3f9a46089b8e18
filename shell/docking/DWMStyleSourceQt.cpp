/*
 * Draws the caption buttons into one PNG atlas from the application style's title-bar icons, and
 * answers the accent colour, caption font and DPI from Qt. AtlasStream also records where each
 * part lies, so it has to run before AtlasRect can find one. Every part is a vertical strip of
 * four equally high states. A failed encoding or an unknown part leaves its reason for LastError.
 */
#include "shell/docking/DWMStyleSourceQt.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace {

constexpr int StateCount = 4;
constexpr QSize GlyphSize(16, 16);
constexpr QSize BackgroundSize(28, 22);

// One glyph strip: the part number AtlasRect looks it up by, the style icon it is drawn from, and
// whether the icon is recoloured white.
struct TGlyphPart {
    int Part;
    QStyle::StandardPixmap Pixmap;
    bool White;
};

// Glyphs of the close, maximise, minimise and restore buttons, their accent-caption forms in white and
// the small buttons 39 to 42.
constexpr TGlyphPart GlyphParts[] = {
    {12, QStyle::SP_TitleBarCloseButton, false}, {20, QStyle::SP_TitleBarMaxButton, false},
    {24, QStyle::SP_TitleBarMinButton, false},   {28, QStyle::SP_TitleBarNormalButton, false},
    {65, QStyle::SP_TitleBarCloseButton, true},  {73, QStyle::SP_TitleBarMaxButton, true},
    {77, QStyle::SP_TitleBarMinButton, true},    {81, QStyle::SP_TitleBarNormalButton, true},
    {39, QStyle::SP_TitleBarCloseButton, false}, {40, QStyle::SP_TitleBarMaxButton, false},
    {41, QStyle::SP_TitleBarMinButton, false},   {42, QStyle::SP_TitleBarNormalButton, false},
};

// Backgrounds of the maximise, minimise, restore and close buttons and of the small buttons.
constexpr int BackgroundParts[] = {4, 5, 6, 7, 37};

QImage Glyph(const TGlyphPart& aPart, int aState)
{
    // QIcon may answer a smaller pixmap than asked for; the final scaling makes every glyph
    // exactly 16 by 16, so it fills its cell. State 4 is the disabled look, the other states share
    // the normal one.
    const QIcon icon = QApplication::style()->standardIcon(aPart.Pixmap);
    QImage image = icon.pixmap(GlyphSize, aState == 4 ? QIcon::Disabled : QIcon::Normal)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(GlyphSize);
    if (aPart.White) {
        QPainter painter(&image);
        // SourceIn keeps the icon's alpha and replaces its colour, so the shape stays and only
        // turns white.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), Qt::white);
    }
    return image;
}

// Part 7 gets opaque reds in states 2 and 3. The other parts get black at alpha 0x1A (26 of 255,
// about 10%) and 0x33 (51 of 255, 20%), which lets the caption colour show through. States 1 and 4
// have no background.
QColor BackgroundColor(int aPart, int aState)
{
    const bool close = aPart == 7;
    switch (aState) {
    case 2:
        return close ? QColor(0xE8, 0x11, 0x23) : QColor(0, 0, 0, 0x1A);
    case 3:
        return close ? QColor(0xF1, 0x70, 0x7A) : QColor(0, 0, 0, 0x33);
    default:
        return Qt::transparent;
    }
}

} // namespace

bool TDWMStyleSourceQt::Open()
{
    return QApplication::style() != nullptr;
}

QByteArray TDWMStyleSourceQt::AtlasStream()
{
    // Twelve glyphs of 16 and five backgrounds of 28 give 192 + 140 = 332 pixels. The height
    // follows the taller backgrounds, 4 * 22 = 88, so the glyph strips use only the upper 64.
    const int width = static_cast<int>(std::size(GlyphParts)) * GlyphSize.width()
        + static_cast<int>(std::size(BackgroundParts)) * BackgroundSize.width();
    QImage atlas(width, StateCount * BackgroundSize.height(), QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    int left = 0;
    fParts.clear();
    for (const TGlyphPart& part : GlyphParts) {
        // The rectangle spans all states. Part 20, the second glyph, gets left 16, width 16 and
        // height 64, and its state 3 starts at y = 32.
        fParts[part.Part] = QRect(left, 0, GlyphSize.width(), StateCount * GlyphSize.height());
        for (int state = 1; state <= StateCount; ++state)
            painter.drawImage(left, (state - 1) * GlyphSize.height(), Glyph(part, state));
        left += GlyphSize.width();
    }
    // Backgrounds continue to the right of the glyphs: the first starts at x = 192, and part 7,
    // the fourth, at 192 + 3 * 28 = 276.
    for (const int part : BackgroundParts) {
        fParts[part] = QRect(left, 0, BackgroundSize.width(), StateCount * BackgroundSize.height());
        for (int state = 1; state <= StateCount; ++state)
            painter.fillRect(QRect(QPoint(left, (state - 1) * BackgroundSize.height()), BackgroundSize),
                             BackgroundColor(part, state));
        left += BackgroundSize.width();
    }
    // Painting has to be finished before the image is read for encoding.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!atlas.save(&buffer, "PNG")) {
        fLastError = QStringLiteral("The caption button images cannot be encoded as PNG.");
        return {};
    }
    return png;
}

// The state is ignored: the answer is the whole strip, and one state is its height divided by
// ImageCount, 64 / 4 = 16 for a glyph.
std::optional<QRect> TDWMStyleSourceQt::AtlasRect(int aPart, int)
{
    const auto found = fParts.find(aPart);
    if (found == fParts.end()) {
        fLastError = QStringLiteral("The caption style has no part %1.").arg(aPart);
        return std::nullopt;
    }
    return found->second;
}

int TDWMStyleSourceQt::ImageCount(int, int)
{
    return StateCount;
}

int TDWMStyleSourceQt::ColorPrevalence()
{
    return 0;
}

std::optional<QColor> TDWMStyleSourceQt::ColorizationColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QFont TDWMStyleSourceQt::CaptionFont(int& aHeight)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // The height is negative, as Windows fonts give a character height. A font set in points has
    // pixelSize -1 and is converted: 11 pt at 96 DPI is 14.67, rounded to -15.
    aHeight = font.pixelSize() > 0 ? -font.pixelSize()
                                   : -static_cast<int>(std::lround(font.pointSizeF() * AppliedDpi() / 72.0));
    return font;
}

int TDWMStyleSourceQt::AppliedDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the DPI is 0, and the height of a font set in points then becomes 0 too.
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 0;
}

// A later success does not clear the text, so it is meaningful only right after a failed call.
QString TDWMStyleSourceQt::LastError() const
{
    return fLastError;
}
