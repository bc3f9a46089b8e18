/*
 * Paints a narrow button as a filled rectangle with three vertical dots. The paint handler fills
 * the background, draws a dot at each point DotCentres returns, and calls the base class only when
 * an icon or text is set.
 */
#include "controls/buttons/EllipsisButton.h"

#include <QPainter>

TEllipsisButton::TEllipsisButton(QWidget* parent)
    : TvhSpeedButton(parent), fPointsColor(0x99, 0x99, 0x99), FColor(0xD7, 0xD7, 0xD7)
{
    SetFlat(true);
    setEnabled(false);
    resize(15, height());
}

void TEllipsisButton::SetPointsColor(const QColor& value)
{
    fPointsColor = value;
    update();
}

void TEllipsisButton::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

QColor TEllipsisButton::Lighter(const QColor& color, int amount)
{
    return QColor(std::min(255, color.red() + amount), std::min(255, color.green() + amount),
                  std::min(255, color.blue() + amount));
}

QList<QPoint> TEllipsisButton::DotCentres() const
{
    const int x = width() / 2 + 1;
    const int y = height() / 2;
    // The gap is a seventh of the height but at least 12 pixels: a height of 70 gives 12, a height
    // of 140 gives 20.
    const int odstep = std::max(12, height() / 7);
    return {QPoint(x, y - odstep), QPoint(x, y), QPoint(x, y + odstep)};
}

void TEllipsisButton::DrawDot(QPainter& painter, const QPoint& centre) const
{
    // The widest and lightest disc goes first, because each later, darker one covers its middle
    // and leaves a soft rim.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lighter(fPointsColor, 40));
    painter.drawEllipse(centre, 4, 4);
    painter.setBrush(Lighter(fPointsColor, 20));
    painter.drawEllipse(centre, 3, 3);
    painter.setBrush(fPointsColor);
    painter.drawEllipse(centre, 2, 2);
}

void TEllipsisButton::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class paints, as a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), FColor);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QPoint& centre : DotCentres())
            DrawDot(painter, centre);
    }
    // The speed button's own painting follows: its glyph and caption, when it has any.
    if (!icon().isNull() || !text().isEmpty())
        TvhSpeedButton::paintEvent(event);
}
