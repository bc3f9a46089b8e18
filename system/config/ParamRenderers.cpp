/*
 * Paints a parameter value into a rectangle as text, as a colour swatch or as an icon. The text
 * and swatch renderers turn their DT_ flags into Qt's through one shared function. A renderer that
 * changes the painter's pen, brush or background puts it back before returning, so whatever is
 * drawn next with the same painter is unaffected.
 */
#include "system/config/ParamRenderers.h"

#include "foundation/toolbox/GlobalSystem.h"

#include <QPainter>

namespace {

// The light grey of a parameter that cannot be changed.
constexpr Global::TColor DisabledTextColor = 12632256;

} // namespace

int DrawTextFormat::QtFlags(int32_t aFormatFlags)
{
    int flags = Qt::AlignLeft;
    // Centre is tested before right and wins if both bits are set. Flags 37 (32 + 4 + 1) give
    // AlignHCenter, AlignVCenter and TextSingleLine.
    if (aFormatFlags & DT_CENTER)
        flags = Qt::AlignHCenter;
    else if (aFormatFlags & DT_RIGHT)
        flags = Qt::AlignRight;
    flags |= (aFormatFlags & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (aFormatFlags & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    return flags;
}

void TPRString::Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool aEnable)
{
    const QPen saved = aCanvas.pen();
    if (!aEnable)
        aCanvas.setPen(Global::ColorToQColor(DisabledTextColor));
    aCanvas.drawText(aRect.adjusted(2, 0, -2, 0), DrawTextFormat::QtFlags(FormatFlags), aValue.Value());
    aCanvas.setPen(saved);
}

void TPRColor::Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool)
{
    const QColor colour = Global::ColorToQColor(aValue.AsInteger());
    const QBrush savedBrush = aCanvas.brush();
    aCanvas.setBrush(colour);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1
    // that keeps it inside the cell.
    aCanvas.drawRect(aRect.adjusted(0, 0, -1, -1));
    aCanvas.setBrush(savedBrush);
    if (Text.isEmpty())
        return;
    const QBrush savedBackground = aCanvas.background();
    const Qt::BGMode savedMode = aCanvas.backgroundMode();
    aCanvas.setBackground(colour);
    aCanvas.setBackgroundMode(Qt::OpaqueMode);
    aCanvas.drawText(aRect.adjusted(2, 2, -2, -2), DrawTextFormat::QtFlags(FormatFlags), Text);
    aCanvas.setBackground(savedBackground);
    aCanvas.setBackgroundMode(savedMode);
}

TPRBooleanIcon::TPRBooleanIcon()
    : FIcons{QImage(QStringLiteral(":/system/ICNK_BOOL_OE.png")), QImage(QStringLiteral(":/system/ICNK_BOOL_OD.png")),
             QImage(QStringLiteral(":/system/ICNK_BOOL_CE.png")), QImage(QStringLiteral(":/system/ICNK_BOOL_CD.png"))}
{
}

void TPRBooleanIcon::Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool aEnable)
{
    // The value picks the pair and the state the look within it: "TAK" disabled gives 0 + 1 = 1,
    // any other text enabled gives 2 + 0 = 2.
    const size_t index = (aValue.Value() == QStringLiteral("TAK") ? 0 : 2) + (aEnable ? 0 : 1);
    const QSize size = FIcons[0].size();
    aCanvas.drawImage(aRect.left() + (aRect.width() - size.width()) / 2,
                      aRect.top() + (aRect.height() - size.height()) / 2, FIcons[index]);
}
