/*
 * Shows the grouped columns as buttons and turns mouse drags into grouping changes on the grid.
 * Painting, hit testing and drop positions all take their geometry from Buttons, so they agree on
 * the places. A press remembers the column under the mouse, and the release decides by position
 * whether to ungroup or move it.
 */
#include "controls/grids/vhCxGridGroupByBox.h"

#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridBuiltInMenus.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Gap = 8;

} // namespace

TvhCxGridGroupByBox::TvhCxGridGroupByBox(TvhCxGrid& AGrid, QWidget* AParent) : QLabel(AParent), FGrid(AGrid)
{
    setMargin(6);
    setText(QStringLiteral("Przeciągnij tutaj nagłówek kolumny, aby grupować"));
    setMinimumHeight(fontMetrics().height() + 6 + 2 * margin());
}

// Computed anew from the grid's group columns on each call, so nothing has to be refreshed when
// the grouping changes.
std::vector<TvhCxGridGroupByBox::TButton> TvhCxGridGroupByBox::Buttons() const
{
    std::vector<TButton> buttons;
    int left = margin();
    for (int column : FGrid.DBTableView->DataController().GroupColumns()) {
        const int width = fontMetrics().horizontalAdvance(FGrid.Columns()[column].Caption) + 16;
        buttons.push_back({column, QRect(left, margin(), width, fontMetrics().height() + 6)});
        left += width + Gap;
    }
    return buttons;
}

// Counts the buttons whose centre lies left of the point. With centres at 40 and 120, x = 80 gives
// 1, and a point past both gives 2, the end of the list.
int TvhCxGridGroupByBox::DropIndexAt(const QPoint& APos) const
{
    int index = 0;
    for (const TButton& button : Buttons())
        if (APos.x() > button.Rect.center().x())
            ++index;
    return index;
}

void TvhCxGridGroupByBox::paintEvent(QPaintEvent* event)
{
    const std::vector<TButton> buttons = Buttons();
    // With nothing grouped, the label paints its own hint text.
    if (buttons.empty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QRect& rect = buttons[i].Rect;
        painter.fillRect(rect, palette().button());
        painter.setPen(palette().dark().color());
        // drawRect with a thin pen reaches one pixel past the width and height, so the frame is
        // drawn one smaller to stay inside the button.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(palette().buttonText().color());
        painter.drawText(rect, Qt::AlignCenter, FGrid.Columns()[buttons[i].Column].Caption);
        if (i + 1 < buttons.size()) {
            const int y = rect.center().y();
            painter.setPen(palette().dark().color());
            painter.drawLine(rect.right() + 1, y, rect.right() + Gap - 1, y);
        }
    }
}

void TvhCxGridGroupByBox::mousePressEvent(QMouseEvent* event)
{
    FPressedColumn = -1;
    if (event->button() == Qt::LeftButton)
        for (const TButton& button : Buttons())
            if (button.Rect.contains(event->position().toPoint()))
                FPressedColumn = button.Column;
    QLabel::mousePressEvent(event);
}

void TvhCxGridGroupByBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int column = FPressedColumn;
    // Cleared before any return, so that a drag never outlives its release.
    FPressedColumn = -1;
    if (column < 0 || event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos)) {
        FGrid.UngroupColumn(column);
        return;
    }
    // Within the box the button takes the place it was dropped on, counted without itself.
    int index = 0;
    int place = 0;
    const std::vector<TButton> buttons = Buttons();
    for (int i = 0; i < int(buttons.size()); ++i) {
        if (buttons[i].Column == column)
            place = i;
        else if (pos.x() > buttons[i].Rect.center().x())
            ++index;
    }
    // For buttons A, B, C, dropping A right of C's centre gives index 2 against place 0, so A
    // moves to the end. Equal values mean a plain click or a drop on its own place, and the grid
    // is left alone.
    if (index != place)
        FGrid.GroupByColumn(column, index);
}

void TvhCxGridGroupByBox::contextMenuEvent(QContextMenuEvent* event)
{
    TvhCxGridBuiltInMenus::Popup(FGrid.GridPopupMenu()->GroupByBoxMenu(), event->globalPos());
}
