/*
 * Paints the grid's title row, indicator column and data cells, and turns mouse presses on the two
 * headers into signals or grid calls. The three classes hold a pointer to the grid and ask it for
 * look, options, current row and query at each paint, so the only state kept here is the pressed
 * title and its width. Title and cell painting lay the background first and call the owner's
 * drawing handler last, after the painter is restored. Row values are read inside the grid model's
 * ReadRow, because a field itself carries no row number.
 */
#include "controls/grids/KrDBGridDraw.h"

#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

using namespace Global;

namespace {

const QColor TitleHot(219, 219, 219);
const QColor TitlePressed(204, 204, 204);
const QColor TitleSeparator(193, 193, 193);
// Serves the vertical cell lines of the Windows-10 look as well as the horizontal ones.
const QColor HorizLine(240, 240, 240);
const QColor ClassicSelection(142, 193, 253);
const QColor FilterSign(62, 102, 174);
const QColor FlatLine(160, 160, 160);
// clGradientInactiveCaption of the Windows-10 palette.
const QColor GradientInactiveCaption(191, 205, 219);

bool IsGraphicField(const TField* field)
{
    if (field->DataType() == ftGraphic)
        return true;
    // A plain blob column may still hold pictures: the field's definition decides, and a blob
    // without a definition is not treated as graphic.
    const TdefPola* def = field->DataType() == ftBlob ? GetFieldDefPola(field) : nullptr;
    return def != nullptr && def->FieldType == ftGraphic;
}

// The flat look's frame of any cell; a rectangle's bottom() is the last row inside it, the title's second
// line lies one above it.
void DrawFlatFrame(QPainter& painter, const QRect& r, bool title, bool firstColumn)
{
    painter.setPen(FlatLine);
    if (title)
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
    // Cells draw only their right edge, which doubles as the left edge of the next cell; the
    // leftmost one has no neighbour and needs its own left line.
    if (firstColumn)
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (title)
        painter.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
}

} // namespace

// ---- title row

TKrDBGridTitle::TKrDBGridTitle(TKrDBGrid* AGrid) : QHeaderView(Qt::Horizontal, AGrid), FGrid(AGrid)
{
    // A QHeaderView created by hand is not clickable by default; QTableView switches this on only
    // for the headers it makes itself.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TKrDBGridTitle::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    const bool win10 = FGrid->Win10Look();
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    // The rectangle test alone is not enough: the cursor may be over another window that covers
    // this title, which underMouse rules out.
    const bool hot = underMouse() && rect.contains(mouse) && (FGrid->Options() & dgTitleHotTrack);
    if (win10) {
        const QColor brush = hot && FPressed == logicalIndex ? TitlePressed
                             : hot                           ? TitleHot
                                                             : FGrid->Win10Options().TitleBrushColor();
        painter->fillRect(rect, brush);
        // Columns can be moved, so the place on screen is asked through visualIndex; the first
        // title shown has no separator before it.
        if (visualIndex(logicalIndex) > 0) {
            painter->setPen(TitleSeparator);
            painter->drawLine(rect.left() - 1, rect.top() + 3, rect.left() - 1, rect.bottom() - 3);
        }
    } else {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(214, 214, 214));
        painter->fillRect(rect, gradient);
    }
    // The left line is left out when the indicator column stands before the first title.
    if (FGrid->Flat())
        DrawFlatFrame(*painter, rect, true, visualIndex(logicalIndex) == 0 && FGrid->IndicatorWidth() == 0);
    painter->setPen(FGrid->palette().color(QPalette::WindowText));
    painter->setFont(font());
    const TColumn& column = FGrid->Columns(logicalIndex);
    TvhQuery* query = FGrid->Query();
    // The 12 pixels on the right are kept free for the sort arrow, which reaches from 11 to 3
    // pixels before the title's end.
    QRect text = rect.adjusted(3, 0, -12, 0);
    // Without the indicator's corner the filter's sign stands before the first title, which stays readable.
    if (query != nullptr && query->Active() && visualIndex(logicalIndex) == 0 && FGrid->IndicatorWidth() == 0
        && !query->SqlWhereFilter().isEmpty()) {
        // The sign is a centred square of 4 to 8 pixels. A title 20 high gives side 8 and a top
        // offset of 6; one 14 high gives side 6 and offset 4. The caption then starts 5 pixels
        // after the sign's last pixel.
        const int side = std::clamp(rect.height() - 8, 4, 8);
        const QRect sign(rect.left() + 3, rect.top() + (rect.height() - side) / 2, side, side);
        painter->fillRect(sign, FilterSign);
        text.setLeft(sign.right() + 5);
    }
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, column.Caption.trimmed());

    // Down for an ascending sort, up for a descending one.
    const auto drawArrow = [&](bool ascending) {
        const QColor arrow = DarkenColor(win10 ? FGrid->Win10Options().TitleBrushColor() : QColor(214, 214, 214), 160);
        // QRect's right() and bottom() are the last pixels inside, so one is added to count from
        // the outer edge.
        const int r = rect.right() + 1;
        const int b = rect.bottom() + 1;
        const QPolygon triangle =
            ascending ? QPolygon({QPoint(r - 11, rect.top() + 2), QPoint(r - 3, rect.top() + 2), QPoint(r - 7, b - 11)})
                      : QPolygon({QPoint(r - 11, b - 11), QPoint(r - 3, b - 11), QPoint(r - 7, rect.top() + 2)});
        painter->setPen(arrow);
        painter->setBrush(arrow);
        painter->drawPolygon(triangle);
    };
    if (query != nullptr && query->Active()) {
        if (!query->SqlOrderBy().isEmpty() && column.Field != nullptr) {
            // ORDER BY may name the column by its field name or by its SQL name, so both are
            // compared, ignoring case.
            const QString sqlName = GetFieldSqlName(column.Field);
            // Each item is compared whole after trimming, and one SqlOrderType gives the direction
            // for them all. With an order of "A, B" both columns get an arrow, pointing the same
            // way.
            for (const QString& item : query->SqlOrderBy().split(u',')) {
                const QString name = item.trimmed();
                if (name.compare(column.FieldName, Qt::CaseInsensitive) == 0 ||
                    name.compare(sqlName, Qt::CaseInsensitive) == 0)
                    drawArrow(query->SqlOrderType() == QLatin1String("ASC"));
            }
        }
    }
    // The grid's own sort arrow does not depend on the query, so it is drawn even when no query is
    // active.
    const TColumnSortType own = FGrid->TitleSortArrow(logicalIndex);
    if (own != cstNONE)
        drawArrow(own == cstASC);
    painter->restore();
    // The handler gets a painter in its initial state, and the second save and restore keep its
    // pen, font or brush from leaking into the next title.
    if (FGrid->OnDrawTitleCell) {
        painter->save();
        FGrid->OnDrawTitleCell(*painter, logicalIndex, rect);
        painter->restore();
    }
}

void TKrDBGridTitle::mousePressEvent(QMouseEvent* event)
{
    FPressed = logicalIndexAt(event->position().toPoint());
    // The width at the press is remembered so that the release can tell a resize from a click.
    FPressedSize = FPressed >= 0 ? sectionSize(FPressed) : 0;
    QHeaderView::mousePressEvent(event);
}

void TKrDBGridTitle::mouseReleaseEvent(QMouseEvent* event)
{
    // FPressed is cleared before the base handler runs, so a repaint from there no longer shows
    // the title as pressed; the local copy serves the rest of the method.
    const int pressed = FPressed;
    const bool resized = pressed >= 0 && sectionSize(pressed) != FPressedSize;
    const int released = logicalIndexAt(event->position().toPoint());
    FPressed = -1;
    QHeaderView::mouseReleaseEvent(event);
    if (pressed >= 0 && resized && FGrid->OnAfterSizeCol && pressed < FGrid->ColumnCount())
        FGrid->OnAfterSizeCol(FGrid->Columns(pressed));
    // Dragging a title's edge must not also count as a click, which could sort the grid. A press
    // outside the titles gives -1 and ends here too.
    if (pressed < 0 || resized)
        return;
    if (event->button() == Qt::RightButton && released == pressed)
        emit TitleRightClick(pressed);
    else if (event->button() == Qt::LeftButton && (FGrid->Options() & dgTitleClick))
        emit TitleClick(pressed);
}

// ---- indicator

TKrDBGridIndicator::TKrDBGridIndicator(TKrDBGrid* AGrid) : QHeaderView(Qt::Vertical, AGrid), FGrid(AGrid)
{
    // Row heights cannot be changed by dragging in the indicator.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(true);
    setHighlightSections(false);
}

void TKrDBGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    const bool win10 = FGrid->Win10Look();
    const bool marked = FGrid->RowIsMarked(logicalIndex);
    if (win10) {
        painter->fillRect(rect, FGrid->palette().color(QPalette::Base));
        // The box is drawn for unmarked rows too, with its state passed along, so that there is
        // something to click.
        if (FGrid->MarksEnabled())
            FGrid->DrawMarkCheckBox(*painter, rect, marked);
    } else {
        painter->fillRect(rect, FGrid->palette().color(QPalette::Button));
        if (FGrid->Flat())
            DrawFlatFrame(*painter, rect, false, true);
        // A triangle 4 pixels wide and up to 4 pixels above and below the row's middle, pointing
        // at the cells.
        if (logicalIndex == FGrid->CurrRow()) {
            painter->setPen(Qt::black);
            painter->setBrush(Qt::black);
            const int cy = rect.center().y();
            painter->drawPolygon(QPolygon({QPoint(rect.right() - 5, cy - 4), QPoint(rect.right() - 5, cy + 4),
                                           QPoint(rect.right() - 1, cy)}));
        }
        if (marked)
            painter->drawPixmap(rect.left() + 2, rect.top() + 1, FGrid->MarkBitmap());
    }
    painter->restore();
}

void TKrDBGridIndicator::mousePressEvent(QMouseEvent* event)
{
    const int row = logicalIndexAt(event->position().toPoint());
    // The owner hears of the press before the grid acts on it, also when it falls below the last
    // row, where row is -1.
    if (FGrid->EveryMouseDown)
        FGrid->EveryMouseDown(FGrid, event->button(), event->modifiers(), event->position().toPoint().x(),
                              event->position().toPoint().y());
    FGrid->ClearFingerSearchBuffer();
    // A press the grid has used up must not reach QHeaderView, which would also treat it as a
    // press on the row's section.
    if (row >= 0 && FGrid->IndicatorClick(row, event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

// ---- cells

TKrDBGridDelegate::TKrDBGridDelegate(TKrDBGrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

QColor TKrDBGridDelegate::Background(int row, bool selected) const
{
    // The highlight comes before the other colours, so neither alternate rows nor changed rows
    // show through on the selected row.
    if (selected) {
        if (!FGrid->Win10Look())
            return ClassicSelection;
        // Without focus the highlight stays but turns lighter, which shows that the keys go
        // elsewhere.
        return FGrid->hasFocus() ? GradientInactiveCaption : LightenColor(GradientInactiveCaption, 23);
    }
    // The alternating colours are laid last over the cell, so they hide the changed-row colour.
    if (zg_InterfaceProp && zg_InterfaceProp->KolorowanieWierszyParzystych) {
        // Grid rows count from the title row, so the first data row is an odd one.
        return ColorToQColor((row + 1) % 2 == 1 ? zg_InterfaceProp->KolorTabel : zg_InterfaceProp->KolorParzystyTabel);
    }
    TvhQuery* query = FGrid->Query();
    if (FGrid->MarkNullUpdatable && query != nullptr && query->NullUpdatableQuery()) {
        bool changed = false;
        // RowIsNullUpdatable takes no row, so it has to be asked inside ReadRow; the answer leaves
        // through the captured flag.
        FGrid->GridModel()->ReadRow(row, [&changed, query] { changed = query->RowIsNullUpdatable(); });
        if (changed)
            return DarkenColor(FGrid->palette().color(QPalette::Base), 15);
    }
    return FGrid->palette().color(QPalette::Base);
}

bool TKrDBGridDelegate::Selected(int row) const
{
    // Only the current row can be highlighted; marked rows are shown by the indicator. The
    // Windows-10 look keeps the highlight without focus, the classic look only with
    // dgAlwaysShowSelection.
    return row == FGrid->CurrRow() &&
           (FGrid->hasFocus() || (FGrid->Options() & dgAlwaysShowSelection) || FGrid->Win10Look());
}

void TKrDBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int col = index.column();
    const TColumn& column = FGrid->Columns(col);
    const bool selected = Selected(row);
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Background(row, selected));
    painter->setFont(option.font);
    // The Windows-10 highlight is pale, so its text keeps the normal colour.
    painter->setPen(selected && !FGrid->Win10Look() ? FGrid->palette().color(QPalette::HighlightedText)
                                                     : FGrid->palette().color(QPalette::Text));
    TField* field = column.Field;
    if (field != nullptr) {
        // The returns inside this lambda leave only the lambda: the lines and the owner's drawing
        // below are still done for pictures, blobs and found text.
        FGrid->GridModel()->ReadRow(row, [&] {
            if (IsGraphicField(field)) {
                QPixmap picture;
                // A null value or bytes that Qt cannot load as a picture leave just the
                // background. A picture is centred at its own size, without scaling.
                if (!field->IsNull() && picture.loadFromData(field->AsBytes()))
                    painter->drawPixmap(r.left() + (r.width() - picture.width()) / 2,
                                        r.top() + (r.height() - picture.height()) / 2, picture);
                return;
            }
            if (field->IsBlob() && field->DataType() != ftMemo && field->DataType() != ftWideMemo)
                return;
            const QRect textRect = r.adjusted(2, 0, -2, 0);
            // SearchRecNo counts from 1 while model rows count from 0, hence the added one. Only
            // the one cell found by the search is drawn in this way.
            if (!FGrid->SearchStr().isEmpty() && field == FGrid->SearchField() && row + 1 == FGrid->SearchRecNo()) {
                const QString text = field->DataType() == ftString || TKrDBGrid::IsEnumerationField(field)
                                         ? field->DisplayText()
                                         : field->AsString();
                QFont bold = option.font;
                bold.setBold(true);
                bold.setUnderline(true);
                painter->setFont(bold);
                const QString typed = FGrid->SearchStr();
                // The typed text replaces as many leading characters of the value. With "kow"
                // typed and the value "Kowalski", "kow" is drawn bold and underlined, then "alski"
                // follows in the normal font, set off by the measured width and 2 pixels.
                painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, typed);
                const int w = QFontMetrics(bold).horizontalAdvance(typed);
                painter->setFont(option.font);
                painter->drawText(textRect.adjusted(2 + w, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                  text.mid(typed.size()));
                return;
            }
            const QString text = field->DisplayText();
            const Qt::Alignment horizontal = field->Alignment() == taRightJustify ? Qt::AlignRight
                                             : field->Alignment() == taCenter     ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft;
            painter->drawText(textRect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text);
        });
    }
    if (FGrid->Win10Look()) {
        if (FGrid->Win10Options().DrawHorizLines()) {
            painter->setPen(HorizLine);
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        if (FGrid->Win10Options().DrawVertLines()) {
            painter->setPen(HorizLine);
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
    } else {
        // The pen set here also serves both kinds of line below.
        painter->setPen(FlatLine);
        if (FGrid->Options() & dgRowLines)
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if ((FGrid->Options() & dgColLines) || FGrid->AlwaysDrawVertLines)
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        // As in the title row, the left edge is needed only by the first column shown and only
        // without an indicator.
        if (FGrid->Flat())
            DrawFlatFrame(*painter, r, false, FGrid->horizontalHeader()->visualIndex(col) == 0 && FGrid->IndicatorWidth() == 0);
    }
    painter->restore();
    // Called after restore, so the owner can paint over everything drawn above, and its painter
    // settings end with this cell.
    if (FGrid->OnDrawColumnCell) {
        painter->save();
        FGrid->OnDrawColumnCell(*painter, r, col, column, selected);
        painter->restore();
    }
}
