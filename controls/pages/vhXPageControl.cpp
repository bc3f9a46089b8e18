#include "controls/pages/vhXPageControl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor SelectedColor(0xCC, 0xCC, 0xCC);
const QColor HotColor(0xDB, 0xDB, 0xDB);
const QColor TabBrushColor(0xE5, 0xE5, 0xE5);

} // namespace

TvhXTabBar::TvhXTabBar(TvhXPageControl* AControl) : QTabBar(AControl), FControl(AControl)
{
    setMouseTracking(true);
}

QColor TvhXTabBar::TabColor(int AIndex) const
{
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

void TvhXTabBar::DrawTabWin10(QPainter& APainter, int AIndex) const
{
    QRect rect = tabRect(AIndex);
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

void TvhXTabBar::mouseMoveEvent(QMouseEvent* event)
{
    if (FControl->Win10Look())
        SetHotIndex(tabAt(event->position().toPoint()));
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

void TvhXPageControl::ApplyParentLook()
{
    QPalette brush = palette();
    brush.setColor(QPalette::Window, FWin10BrushColor);
    setPalette(brush);
    FTabBar->updateGeometry();
}

QWidget* TvhXPageControl::GetTabSheetAt(const QPoint& aP) const
{
    const int index = FTabBar->tabAt(FTabBar->mapFrom(this, aP));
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
