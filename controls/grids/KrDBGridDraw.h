#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class TKrDBGrid;

// The title row of the data grid: flat or Windows-10 titles, the sort arrows of the query's ORDER BY and
// the filter sign; a click released on the title it was pressed on is a title click, also when it ends a
// column move (the grid then does not sort).
class TKrDBGridTitle : public QHeaderView {
    Q_OBJECT

public:
    explicit TKrDBGridTitle(TKrDBGrid* AGrid);

signals:
    void TitleClick(int logicalIndex);
    void TitleRightClick(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TKrDBGrid* FGrid;
    int FPressed = -1;
    int FPressedSize = 0;
};

// The indicator column: the current row's arrow, the mark picture of a marked row in the classic look or
// a check box on every row in the Windows-10 look; a click in the box inverts the row's mark.
class TKrDBGridIndicator : public QHeaderView {
    Q_OBJECT

public:
    explicit TKrDBGridIndicator(TKrDBGrid* AGrid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TKrDBGrid* FGrid;
};

// The data cells: alternate row colours, the highlight of the current row, darker changed rows, pictures
// of graphic fields and the found text of the finger search; then the owner's cell drawing.
class TKrDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TKrDBGridDelegate(TKrDBGrid* AGrid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The colour a row's cells are filled with, the current row's highlight included.
    QColor CellBackground(int row) const { return Background(row, Selected(row)); }

private:
    QColor Background(int row, bool selected) const;
    bool Selected(int row) const;

    TKrDBGrid* FGrid;
};
