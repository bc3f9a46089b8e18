/*
 * Draws the separators and flat buttons of a menu bar and lines them up by order number. Setting
 * the order flag, a resize and, in the flat look, a layout request all lead to ArrangeMenu, which
 * passes a start and a top to ArrangeContainer; that method calls itself for nested panels, which
 * then take a width of their own. Buttons leave geometry, fill and caption to TvhSpeedButton and
 * add the image on top.
 */
#include "controls/buttons/vhMenuPanel.h"


#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

TvhSpaceBar::TvhSpaceBar(QWidget* parent) : QFrame(parent), fWin10Look(DefaultWin10Look)
{
    setFrameShape(QFrame::NoFrame);
    resize(8, 30);
    setMinimumWidth(8);
    setMaximumWidth(8);
}

void TvhSpaceBar::SetWin10Look(bool value)
{
    fWin10Look = value;
    update();
}

void TvhSpaceBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (fWin10Look) {
        painter.setPen(QColor(92, 92, 92));
        painter.drawLine(width() / 2, 2, width() / 2, height() - 2);
        return;
    }
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // One embossed dot per 5 pixels: at height 30 the tops are 1, 6, 11, 16, 21 and 26. The light
    // square goes first, since the dark one overlaps it by a pixel and has to stay on top.
    for (int y = 1; y + 2 < height(); y += 5) {
        painter.setPen(light);
        painter.drawRect(2, y + 1, 1, 1);
        painter.setPen(shadow);
        painter.drawRect(1, y, 1, 1);
    }
}

TvhMenuFlatButton::TvhMenuFlatButton(QWidget* parent) : TvhPngSpeedButton(parent)
{
    SetFlat(true);
    resize(32, 30);
    // A fixed margin sets the image 4 pixels from the edge, and the negative spacing lets the
    // caption overlap it: a 24 pixel image puts the caption at 4 + 24 - 2 = 26.
    SetMargin(4);
    SetSpacing(-2);
    SetPngOptions(pngBlendOnDisabled | pngGrayscaleOnDisabled);
    // The base constructor has already taken TvhSpeedButton's default; this puts the default of
    // this class in its place.
    TvhSpeedButton::SetWin10Look(DefaultWin10Look);
}

void TvhMenuFlatButton::SetWin10Look(bool value)
{
    TvhSpeedButton::SetWin10Look(value);
    update();
}

void TvhMenuFlatButton::paintEvent(QPaintEvent* event)
{
    if (!Win10Look() || (!Pressed() && !MouseInControl())) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QPixmap image = CurrentPngImage();
    // A button made from an action has the action's icon rather than an image of its own.
    if (image.isNull() && !icon().isNull())
        image = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                              isChecked() ? QIcon::On : QIcon::Off);
    const TLayoutPlaces places = CalcLayout(image.isNull() ? QSize(0, 0) : image.size());
    PaintFlatBackground(painter, places);
    if (!image.isNull())
        painter.drawPixmap(places.GlyphRect.topLeft(), image);
}

TvhMenuPanel::TvhMenuPanel(QWidget* parent) : QFrame(parent), fWin10Look(DefaultWin10Look)
{
    setFrameShape(QFrame::NoFrame);
    resize(127, height());
}

void TvhMenuPanel::SetMenuOrderSet(bool value)
{
    // The flag only gates the automatic calls in event and resizeEvent. Clearing it leaves the
    // children where they stand.
    FMenuOrderSet = value;
    if (value)
        ArrangeMenu();
}

void TvhMenuPanel::SetWin10Look(bool value)
{
    fWin10Look = value;
    resize(width(), DefaultHeight(value));
}

int TvhMenuPanel::DefaultHeight() const
{
    return DefaultHeight(fWin10Look);
}

int TvhMenuPanel::DefaultHeight(bool win10Look) const
{
    return win10Look ? 42 : 36;
}

void TvhMenuPanel::ArrangeMenu()
{
    // A flat bar centres its buttons; a group lower than 36 within a bar keeps them at its top.
    const int offset = fWin10Look ? std::max(0, (height() - 36) / 2) : 0;
    // At the flat height of 42 the row starts at (42 - 36) / 2 = 3.
    ArrangeContainer(frameWidth(), offset + frameWidth(), false);
}

bool TvhMenuPanel::event(QEvent* event)
{
    const bool result = QFrame::event(event);
    // A child added, shown or hidden asks for a new layout.
    if (event->type() == QEvent::LayoutRequest && FMenuOrderSet && fWin10Look)
        ArrangeMenu();
    return result;
}

void TvhMenuPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Children with negative orders are measured from the right edge, so they have to move
    // whenever the width changes.
    if (FMenuOrderSet)
        ArrangeMenu();
}

namespace {

int MenuOrderOf(QWidget* child)
{
    if (auto* bar = qobject_cast<TvhSpaceBar*>(child))
        return bar->MenuOrder();
    if (auto* button = qobject_cast<TvhMenuFlatButton*>(child))
        return button->MenuOrder();
    if (auto* panel = qobject_cast<TvhMenuPanel*>(child))
        return panel->MenuOrder();
    // Neither pass of ArrangeContainer visits order 0, so a child without an order keeps its
    // place.
    return 0;
}

QList<QWidget*> ChildControls(const QWidget* parent)
{
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// A nested panel that shows nothing but separators.
bool OnlySeparatorsOrHidden(TvhMenuPanel* panel)
{
    // isHidden tells whether the child itself is hidden, so a button still counts while the window
    // around it is not yet shown. A panel without children gives true.
    for (QWidget* child : ChildControls(panel))
        if (!child->isHidden() && !qobject_cast<TvhSpaceBar*>(child))
            return false;
    return true;
}

} // namespace

int TvhMenuPanel::MenuItemsWidth() const
{
    int total = 0;
    for (QWidget* child : ChildControls(this)) {
        const int order = MenuOrderOf(child);
        // The same children are left out as in ArrangeContainer. Nothing is laid out here, so a
        // nested panel counts with its present width.
        if (child->isHidden() || order == 0 || order > 100 || order < -100)
            continue;
        auto* panel = qobject_cast<TvhMenuPanel*>(child);
        if (panel == nullptr || !OnlySeparatorsOrHidden(panel))
            total += child->width();
    }
    return total;
}

// Places the children in two passes, positive orders rightwards from start and negative ones
// leftwards from the opposite edge. Children that share an order follow each other as in the child
// list.
void TvhMenuPanel::ArrangeContainer(int start, int top, bool autoWidth)
{
    const QList<QWidget*> children = ChildControls(this);
    for (QWidget* child : children)
        if (!qobject_cast<TvhSpaceBar*>(child) && !qobject_cast<TvhMenuFlatButton*>(child)
            && !qobject_cast<TvhMenuPanel*>(child))
            return;
    int total = 0;
    int x = start;
    for (int order = 1; order <= 100; ++order)
        for (QWidget* child : children) {
            if (child->isHidden() || MenuOrderOf(child) != order)
                continue;
            auto* panel = qobject_cast<TvhMenuPanel*>(child);
            if (panel && OnlySeparatorsOrHidden(panel)) {
                // Once hidden here, the panel is skipped by later passes until something shows it
                // again.
                panel->hide();
                continue;
            }
            child->move(x, top);
            // The nested panel has to be laid out before its width is read below, because this
            // call resizes it.
            if (panel)
                panel->ArrangeContainer(0, 0, true);
            x += child->width();
            total += child->width();
        }
    // From here x is the right edge still free: in a bar 127 wide without a frame, a button of 32
    // with order -1 goes to 95 and a separator of 8 with order -2 to 87.
    x = width() - start;
    for (int order = -1; order >= -100; --order)
        for (QWidget* child : children) {
            if (child->isHidden() || MenuOrderOf(child) != order)
                continue;
            auto* panel = qobject_cast<TvhMenuPanel*>(child);
            if (panel) {
                if (OnlySeparatorsOrHidden(panel)) {
                    panel->hide();
                    continue;
                }
                panel->ArrangeContainer(0, 0, true);
            }
            child->move(x - child->width(), top);
            x -= child->width();
            total += child->width();
        }
    // Only nested panels are resized: two buttons of 32 give 68 unless a fixed width is set. The
    // bar itself keeps its width.
    if (autoWidth)
        resize(FFixedMenuWidth > 0 ? FFixedMenuWidth : total + 4, height());
    update();
}
