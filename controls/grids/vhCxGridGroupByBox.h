#pragma once

#include <QLabel>
#include <QRect>
#include <vector>

class TvhCxGrid;

// The group-by box above the titles: one button per grouped column in group order. A title dropped on
// it groups by that column at the drop place; a button dragged out of it ungroups its column, dragged
// within it takes another place.
class TvhCxGridGroupByBox : public QLabel {
    Q_OBJECT

public:
    explicit TvhCxGridGroupByBox(TvhCxGrid& AGrid, QWidget* AParent);

    // The buttons of the grouped columns, as model columns and places in the box.
    struct TButton {
        int Column;
        QRect Rect;
    };
    std::vector<TButton> Buttons() const;
    // The group index a column dropped at that point of the box takes.
    int DropIndexAt(const QPoint& APos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TvhCxGrid& FGrid;
    int FPressedColumn = -1;
};
