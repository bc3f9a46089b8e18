/*
 * Paints the four button pictures in code and packs them into an image list. Names and Picture are
 * tied only by index: 0 is the bare table, 1 adds a minus, 2 a plus and 3 an arrow. Create takes
 * its count from Names, so a fifth name without a branch of its own in Picture would get the
 * minus.
 */
#include "controls/grids/vhCxGridButtonImages.h"

#include "controls/images/vhPngImageList.h"

#include <QPainter>
#include <QPixmap>

namespace vhCxGridButtonImages {

namespace {

// The coordinates below are written for 24 pixels and don't scale with this value.
constexpr int Size = 24;

// A small table: a title row and three rows of two cells.
void DrawTable(QPainter& painter)
{
    painter.setPen(QColor(0x33, 0x55, 0x88));
    painter.setBrush(QColor(0xDD, 0xE8, 0xF5));
    painter.drawRect(2, 3, 19, 17);
    painter.fillRect(3, 4, 18, 4, QColor(0x55, 0x77, 0xAA));
    // Draws lines at y = 12 and 16 only; the frame's bottom edge at 20 closes the third row.
    for (int y = 12; y < 20; y += 4)
        painter.drawLine(3, y, 20, y);
    painter.drawLine(11, 8, 11, 19);
}

// A table with a sign in a circle at its lower right: minus, plus or an arrow out.
QPixmap Picture(int index)
{
    QPixmap picture(Size, Size);
    // A new QPixmap has undefined contents, so it's cleared before the table is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTable(painter);
    if (index == 0)
        return picture;
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(index == 3 ? QColor(0x2E, 0x8B, 0x57) : QColor(0xE0, 0x7B, 0x00));
    painter.drawEllipse(QRect(12, 12, 11, 11));
    painter.setPen(QPen(Qt::white, 1.6));
    if (index == 3) {
        painter.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
        painter.drawLine(QPointF(18, 15), QPointF(20.5, 17.5));
        painter.drawLine(QPointF(18, 20), QPointF(20.5, 17.5));
        return picture;
    }
    // The bar serves both remaining signs: alone it's the minus, and index 2 crosses it at the
    // circle's centre, 17.5, to make the plus.
    painter.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
    if (index == 2)
        painter.drawLine(QPointF(17.5, 14.5), QPointF(17.5, 20.5));
    return picture;
}

} // namespace

QStringList Names()
{
    return {QStringLiteral("table4_24"), QStringLiteral("table2_collapse2_24"), QStringLiteral("table2_elapse2_24"),
            QStringLiteral("table3_export_24")};
}

TvhPngImageList* Create(QObject* AOwner)
{
    auto* list = new TvhPngImageList(AOwner);
    for (int i = 0; i < int(Names().size()); ++i)
        list->Add(Picture(i));
    return list;
}

} // namespace vhCxGridButtonImages
