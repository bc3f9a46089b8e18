/*
 * Lays out, paints and hit-tests a tab strip that can wrap onto several rows and take a flat look,
 * together with the tab widget that holds it. On a single row the geometry comes from QTabBar;
 * with several, Rows splits the tabs and TabRect turns that into places, which painting, mouse
 * handling and GetTabSheetAt share. The strip asks the control for its width, look and tab height,
 * so a change of these must make the strip's geometry be asked for again.
 */
#include "controls/pages/vhXPageControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace {

const QColor SelectedColor(0xCC, 0xCC, 0xCC);
const QColor HotColor(0xDB, 0xDB, 0xDB);
const QColor TabBrushColor(0xE5, 0xE5, 0xE5);

} // namespace

TvhXTabBar::TvhXTabBar(TvhXPageControl* AControl) : QTabBar(AControl), FControl(AControl)
{
    // Moves must arrive with no button pressed for the hot tab to follow the mouse.
    setMouseTracking(true);
}

QColor TvhXTabBar::TabColor(int AIndex) const
{
    // Selection is tested first, so the selected tab keeps its colour under the mouse.
    if (AIndex == currentIndex())
        return SelectedColor;
    return AIndex == FHotIndex ? HotColor : TabBrushColor;
}

QSize TvhXTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (FControl->Win10Look() && FControl->parentWidget() != nullptr)
        size.setHeight(FControl->Win10TabHeight());
    return size;
}

void TvhXTabBar::SetMultiLine(bool AValue)
{
    if (AValue == FMultiLine)
        return;
    FMultiLine = AValue;
    // The rows take the place of the scroll buttons, and every text is shown whole.
    if (AValue) {
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
    }
    else if (FControl->Win10Look())
        setUsesScrollButtons(true);
    updateGeometry();
    FControl->updateGeometry();
    // The control lays its tab strip and pages out again.
    QResizeEvent resize(FControl->size(), FControl->size());
    // Both sizes are equal, so nothing is resized; sendEvent runs the layout before it returns,
    // which lets the event live on the stack.
    QCoreApplication::sendEvent(FControl, &resize);
    update();
}

int TvhXTabBar::RowWidth() const
{
    // The control's width, not the strip's own, since the strip's size hint is itself built from
    // this.
    return qMax(FControl->width(), 1);
}

// Fills each row until the next tab no longer fits. Widths 120, 100, 90 and 80 in 300 pixels give
// {0, 1} and {2, 3}, as 220 + 90 passes 300. A tab wider than AWidth still gets a row, and no tabs
// give an empty list.
QList<QList<int>> TvhXTabBar::Rows(int AWidth) const
{
    QList<QList<int>> rows;
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = tabSizeHint(i).width();
        if (rows.isEmpty() || (x > 0 && x + w > AWidth)) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += w;
    }
    return rows;
}

int TvhXTabBar::RowCount() const
{
    return FMultiLine ? qMax(int(Rows(RowWidth()).size()), 1) : 1;
}

int TvhXTabBar::TabsWidth() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width += tabSizeHint(i).width();
    return width;
}

int TvhXTabBar::TabHeight() const
{
    // The base's hint is named explicitly: the override calls TabHeight when there are several
    // rows and would recurse without end on an empty strip.
    return count() > 0 ? tabSizeHint(0).height() : QTabBar::sizeHint().height();
}

QRect TvhXTabBar::TabRect(int AIndex) const
{
    if (!FMultiLine)
        return tabRect(AIndex);
    const int width = RowWidth();
    const QList<QList<int>> rows = Rows(width);
    // With three rows and the selected tab in row 0, the rows show in the order 1, 2, 0. The value
    // stays 0 when no tab is selected, so the first row then lies last too.
    int selectedRow = 0;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].contains(currentIndex()))
            selectedRow = r;
    }
    const int height = TabHeight();
    for (int r = 0; r < rows.size(); ++r) {
        const QList<int>& row = rows[r];
        if (!row.contains(AIndex))
            continue;
        // The rows turn so that the selected tab's row lies last, next to the pages.
        const int shownRow = (r + int(rows.size()) - 1 - selectedRow) % int(rows.size());
        int natural = 0;
        for (int i : row)
            natural += tabSizeHint(i).width();
        // Several rows are stretched to the full width; the spare pixels go to the first tabs.
        const int spare = rows.size() > 1 ? qMax(width - natural, 0) : 0;
        // Three tabs with 10 spare pixels grow by 4, 3 and 3, so the row ends exactly at the full
        // width.
        int x = 0;
        for (int k = 0; k < row.size(); ++k) {
            const int w = tabSizeHint(row[k]).width() + spare / int(row.size()) + (k < spare % row.size() ? 1 : 0);
            if (row[k] == AIndex)
                return QRect(x, shownRow * height, w, height);
            x += w;
        }
    }
    // An index that is in no row yields a null rectangle, which contains no point.
    return {};
}

int TvhXTabBar::TabAt(const QPoint& APoint) const
{
    if (!FMultiLine)
        return tabAt(APoint);
    for (int i = 0; i < count(); ++i) {
        if (TabRect(i).contains(APoint))
            return i;
    }
    return -1;
}

QSize TvhXTabBar::sizeHint() const
{
    if (!FMultiLine)
        return QTabBar::sizeHint();
    return {RowWidth(), RowCount() * TabHeight()};
}

QSize TvhXTabBar::minimumSizeHint() const
{
    if (!FMultiLine)
        return QTabBar::minimumSizeHint();
    // A minimum width of 0 lets the control become narrower, and the tabs then wrap onto more
    // rows.
    return {0, RowCount() * TabHeight()};
}

void TvhXTabBar::DrawTabWin10(QPainter& APainter, int AIndex) const
{
    QRect rect = TabRect(AIndex);
    // Unselected tabs are painted past their place, an 80 by 24 tab as 86 by 31, and so overlap
    // their neighbours.
    if (AIndex != currentIndex())
        rect.adjust(-2, -2, 4, 5);
    APainter.fillRect(rect, TabColor(AIndex));
    APainter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int top = rect.center().y() - metrics.height() * 4 / 5;
    APainter.drawText(QRect(rect.left() + 5, top, rect.width() - 5, metrics.height() * 2),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, u' ' + tabText(AIndex));
}

void TvhXTabBar::paintEvent(QPaintEvent* event)
{
    if (!FControl->Win10Look() && FMultiLine) {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            // initStyleOption fills in the base's single-row place and hover state, so both are
            // replaced with the strip's own.
            option.rect = TabRect(i);
            option.state.setFlag(QStyle::State_MouseOver, i == FHotIndex);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
        return;
    }
    if (!FControl->Win10Look()) {
        QTabBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The selected tab goes last so the grown neighbours do not cover it.
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            DrawTabWin10(painter, i);
    }
    if (currentIndex() >= 0)
        DrawTabWin10(painter, currentIndex());
}

void TvhXTabBar::SetHotIndex(int AIndex)
{
    if (AIndex == FHotIndex)
        return;
    FHotIndex = AIndex;
    update();
}

void TvhXTabBar::mousePressEvent(QMouseEvent* event)
{
    if (!FMultiLine) {
        QTabBar::mousePressEvent(event);
        return;
    }
    // The strip's own places of the tabs, not the single row the base lays out.
    const int index = TabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0 && isTabEnabled(index))
        setCurrentIndex(index);
    event->accept();
}

void TvhXTabBar::mouseMoveEvent(QMouseEvent* event)
{
    if (FControl->Win10Look() || FMultiLine)
        SetHotIndex(TabAt(event->position().toPoint()));
    // The base would work from its single-row places, so it gets no moves when there are several
    // rows.
    if (!FMultiLine)
        QTabBar::mouseMoveEvent(event);
}

void TvhXTabBar::leaveEvent(QEvent* event)
{
    SetHotIndex(-1);
    QTabBar::leaveEvent(event);
}

TvhXPageControl::TvhXPageControl(QWidget* AParent)
    : QTabWidget(AParent), FTabBar(new TvhXTabBar(this)), FWin10BrushColor(TabBrushColor)
{
    // The strip has to be in place before the first page is added.
    setTabBar(FTabBar);
    SetWin10Look(DefaultWin10Look);
}

void TvhXPageControl::SetWin10Look(bool Value)
{
    if (Value == FWin10Look)
        return;
    FWin10Look = Value;
    if (Value) {
        setFont(QFont(QStringLiteral("Segoe UI"), 10));
        FTabBar->setExpanding(false);
        FTabBar->setUsesScrollButtons(true);
        // Without the page frame the pages take the room of its border.
        setDocumentMode(true);
        ApplyParentLook();
    }
    FTabBar->updateGeometry();
    update();
}

void TvhXPageControl::SetWin10TabHeight(int Value)
{
    FWin10TabHeight = Value;
    FTabBar->updateGeometry();
}

// Runs when the look is switched on and again on a change of parent while it is on, because
// tabSizeHint gives the flat height only to a control with a parent. FWin10BrushColor is read
// here, not when it is set.
void TvhXPageControl::ApplyParentLook()
{
    QPalette brush = palette();
    brush.setColor(QPalette::Window, FWin10BrushColor);
    setPalette(brush);
    FTabBar->updateGeometry();
}

QWidget* TvhXPageControl::GetTabSheetAt(const QPoint& aP) const
{
    const int index = FTabBar->TabAt(FTabBar->mapFrom(this, aP));
    return index >= 0 ? widget(index) : nullptr;
}

QWidget* TvhXPageControl::HotTab() const
{
    return FTabBar->HotIndex() >= 0 ? widget(FTabBar->HotIndex()) : nullptr;
}

bool TvhXPageControl::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && FWin10Look)
        ApplyParentLook();
    return QTabWidget::event(event);
}
