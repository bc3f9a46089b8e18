/*
 * Paints the scope dialog's button pictures in code, so no image files are needed. PngIL runs one
 * small drawing routine per button through Drawn, which supplies a blank canvas, and Tick and
 * Sheet are the shapes that several pictures share.
 */
#include "windows/dialogs/ZakresWyboruObrazki.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ZakresWyboruObrazki {

namespace {

const QColor TickBlue(0x1E, 0x6F, 0xD9);
const QColor PaperLine(0x80, 0x80, 0x80);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Skin(0xF2, 0xC2, 0x8F);
const QColor Outline(0x5A, 0x5A, 0x5A);
const QColor CloseRed(0xD9, 0x2B, 0x2B);

QPixmap Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(Size, Size);
    // A new pixmap has undefined content, so it must be cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

void Tick(QPainter& painter, QPointF origin, qreal scale)
{
    QPainterPath path;
    // With origin (2, 2) and scale 1 the stroke runs (2, 8), (7, 13), (16, 2). The pen width
    // scales along with the shape.
    path.moveTo(origin + QPointF(0, 6) * scale);
    path.lineTo(origin + QPointF(5, 11) * scale);
    path.lineTo(origin + QPointF(14, 0) * scale);
    painter.setPen(QPen(TickBlue, 3 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A sheet with a folded corner and text lines from the given height down.
void Sheet(QPainter& painter, const QRectF& sheet, qreal linesFrom)
{
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - 5, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + 5);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(Outline, 1));
    painter.setBrush(Paper);
    painter.drawPath(outline);
    painter.setPen(QPen(PaperLine, 1));
    // For a sheet ending at 20.5 with lines from 6.5, they fall at 6.5, 9.5, 12.5, 15.5 and 18.5.
    // Half coordinates centre a one-wide pen on a pixel row and keep it sharp.
    for (qreal y = linesFrom; y < sheet.bottom() - 1; y += 3)
        painter.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
}

} // namespace

// Callers pick pictures by position, so the order must match the buttons. Each call paints a new
// set, and Qt needs its GUI application object to exist first.
QList<QPixmap> PngIL()
{
    return {
        Drawn([](QPainter& p) {
            Tick(p, QPointF(2, 2), 1);
            Tick(p, QPointF(8, 10), 1);
        }),
        Drawn([](QPainter& p) {
            Sheet(p, QRectF(6.5, 1.5, 15, 19), 6.5);
            // The pointing hand over the sheet's lower left corner.
            p.setPen(QPen(Outline, 1));
            p.setBrush(Skin);
            p.drawRoundedRect(QRectF(1.5, 14.5, 9, 8), 2, 2);
            p.drawRoundedRect(QRectF(8.5, 15.5, 8, 3), 1.5, 1.5);
        }),
        Drawn([](QPainter& p) { Tick(p, QPointF(3, 5), 1.25); }),
        Drawn([](QPainter& p) {
            Sheet(p, QRectF(3.5, 1.5, 17, 21), 7.5);
            p.setPen(QPen(TickBlue, 2));
            p.drawLine(QPointF(6.5, 4.5), QPointF(13.5, 4.5));
        }),
        Drawn([](QPainter& p) {
            p.setPen(QPen(CloseRed, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5, 5), QPointF(19, 19));
            p.drawLine(QPointF(19, 5), QPointF(5, 19));
        }),
    };
}

} // namespace ZakresWyboruObrazki
