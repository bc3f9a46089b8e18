/*
 * Runs a tree widget in one of two modes: the platform's own drawing, or a flat look in which it
 * paints and hit-tests the rows itself. In the flat look, paintEvent sets the row height that the
 * delegate hands to the layout, and drawRow passes each row to DrawItem. The mouse handlers use
 * the same rectangle helpers as the painting, so a change to that geometry moves both together.
 * The hot and last selected nodes are plain pointers shared by painting and mouse handling, and
 * are cleared before rows leave the model. A change of the current node reaches OnChange through a
 * single-shot timer.
 */
#include "controls/buttons/vhTreeView.h"

#include "controls/images/vhMasterRepos.h"
#include "platform/rtl/Exception.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

const QColor TvhTreeView::BackgroundColor(229, 229, 229);
const QColor TvhTreeView::TextColor(51, 51, 51);
const QColor TvhTreeView::SelectedColor(184, 211, 234);
// Differs from SelectedColor only in red, 183 against 184.
const QColor TvhTreeView::SelectedHotColor(183, 211, 234);
const QColor TvhTreeView::HotColor(206, 220, 232);
const QColor TvhTreeView::ExpanderColor(193, 193, 193);

namespace {

// Rows as high as the look wants them.
class TNodeHeightDelegate : public QStyledItemDelegate {
public:
    explicit TNodeHeightDelegate(TvhTreeView* tree) : QStyledItemDelegate(tree), FTree(tree) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // NodeHeight is 0 until the first paint with the look, so until then the style's own
        // height stands.
        if (FTree->Win10Look() && FTree->NodeHeight() > 0)
            size.setHeight(FTree->NodeHeight());
        return size;
    }

protected:
    // The plain look shows a node's image from the control's list as the platform's decoration.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A null image leaves whatever the base class took from the node's own icon.
        const QPixmap image = FTree->Image(index.data(TvhTreeView::ImageIndexRole));
        if (FTree->Win10Look() || image.isNull())
            return;
        // The same image when the node is selected, not the platform's tinted copy.
        option->icon = QIcon(image);
        option->icon.addPixmap(image, QIcon::Selected);
        option->decorationSize = image.size();
        // The base class sets this flag only for a node with its own decoration; without it the
        // style would leave out the image.
        option->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    TvhTreeView* FTree;
};

} // namespace

TvhTreeView::TvhTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setItemDelegate(new TNodeHeightDelegate(this));
    // Without tracking, move events come only while a button is held, and no row would turn hot
    // under a free mouse.
    setMouseTracking(true);
    ApplyColor();
    SetWin10Look(DefaultWin10Look);
    // Nodes that go away must not stay remembered as hot or last selected.
    const auto forgetNodes = [this] {
        fHotNode = nullptr;
        fLastSelectedNode = nullptr;
    };
    // Both signals come while the nodes still exist. Removing any row forgets both nodes, even if
    // other rows go; the next mouse move and the next paint find them again.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetNodes);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, forgetNodes);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (FAutoExpand && current)
            current->setExpanded(true);
        // Starting a running timer begins the wait again. With a delay of 300 ms, changes at 0,
        // 100 and 200 ms give one OnChange at about 500 ms.
        FChangeTimer.start();
    });
    FChangeTimer.setSingleShot(true);
    // The current node is read when the timer fires, not kept from the change, so a node deleted
    // meanwhile is not passed on. It can be null in an emptied tree.
    connect(&FChangeTimer, &QTimer::timeout, this, [this] {
        if (OnChange)
            OnChange(this, currentItem());
    });
    SetReadOnly(false);
}

void TvhTreeView::SetReadOnly(bool value)
{
    FReadOnly = value;
    // The triggers only say how editing starts; a node also needs Qt::ItemIsEditable among its
    // flags.
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

TvhTreeView::~TvhTreeView()
{
    // The platform tree empties its model after this part is gone; the handlers must not hear of it.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

bool TvhTreeView::event(QEvent* event)
{
    // Only now does the object know its most derived class; an owner's own choice made before stays.
    if (event->type() == QEvent::Polish && !FAutoExpandSettled) {
        FAutoExpandSettled = true;
        // The look is read once, here. Switching it later leaves AutoExpand as it was settled.
        FAutoExpand = inherits("TKrDbTreeView") && !fWin10Look;
    }
    return QTreeWidget::event(event);
}

void TvhTreeView::SetHotNode(QTreeWidgetItem* node)
{
    // Mouse moves within one row end here, so they cause no repaint.
    if (node == fHotNode)
        return;
    fHotNode = node;
    viewport()->update();
}

// With the look on, the colour is only stored; it shows once SetWin10Look turns the look off.
void TvhTreeView::SetColor(const QColor& colour)
{
    FColor = colour;
    if (!fWin10Look)
        ApplyColor();
}

void TvhTreeView::ApplyColor()
{
    QPalette palette = this->palette();
    // DrawItem reads this Base colour back as the fill of rows that are neither selected nor hot.
    palette.setColor(QPalette::Base, fWin10Look ? BackgroundColor : FColor);
    setPalette(palette);
}

void TvhTreeView::SetWin10Look(bool value)
{
    fWin10Look = value;
    if (value) {
        QFont font(QStringLiteral("Segoe UI"));
        font.setPointSize(9);
        setFont(font);
        setFrameShape(QFrame::NoFrame);
        setLineWidth(0);
        // A level needs at least 18 pixels: the 12-pixel expander with a gap of 3 on each side. A
        // wider indentation is kept.
        setIndentation(std::max(indentation(), 12 + 3 + 3));
    } else {
        setFrameShape(QFrame::StyledPanel);
    }
    ApplyColor();
    viewport()->update();
}

void TvhTreeView::SetImages(const std::vector<QPixmap>& images)
{
    // The first image sets the icon size and, through ImageWidth, the room left of every text. An
    // empty list keeps the former icon size.
    FImages = images;
    if (!images.empty())
        setIconSize(images.front().size());
    viewport()->update();
}

QPixmap TvhTreeView::Image(const QVariant& index) const
{
    // An unset role must become -1, because an invalid variant converts to 0 and would show the
    // first image.
    const int i = index.isValid() ? index.toInt() : -1;
    return i >= 0 && std::size_t(i) < FImages.size() ? FImages[std::size_t(i)] : QPixmap();
}

int TvhTreeView::ImageWidth() const
{
    return FImages.empty() ? 0 : FImages.front().width();
}

void TvhTreeView::paintEvent(QPaintEvent* event)
{
    if (fWin10Look) {
        // The height follows the font: a font 15 pixels high gives rows of 35. It is checked at
        // each paint, but only a changed value asks for a new layout, in which the delegate reads
        // it. Laying out unconditionally would make every paint lead to another.
        const int height = std::abs(fontMetrics().height()) + 20;
        if (height != fNodeHeight) {
            fNodeHeight = height;
            scheduleDelayedItemsLayout();
        }
    }
    QTreeWidget::paintEvent(event);
}

QRect TvhTreeView::RowRect(QTreeWidgetItem* node) const
{
    // The item's rectangle starts after the indentation; the row must also cover the expander's
    // side, so it spans the whole viewport.
    const QRect item = visualItemRect(node);
    return QRect(0, item.top(), viewport()->width(), item.height());
}

QRect TvhTreeView::TextRect(QTreeWidgetItem* node) const
{
    // With an item starting at x = 18 and images 16 wide, the text starts at 18 + 16 + 3 = 37.
    // ImageRect and ExpanderRect work back from there: the image starts at 18 and the expander at
    // 3. Without images the text still moves 3 pixels.
    QRect text = visualItemRect(node);
    text.setLeft(text.left() + ImageWidth() + 3);
    return text;
}

QRect TvhTreeView::ImageRect(const QRect& textRect) const
{
    const int w = ImageWidth();
    const int right = textRect.left() - 3;
    // The image is taken as a square of the list's width and centred in the row: in a row of 35, a
    // 16-pixel image starts 17 - 8 = 9 pixels down.
    const int top = textRect.top() + textRect.height() / 2 - w / 2;
    // Right and bottom are the first pixels outside, so the image ends 3 pixels before the text.
    return QRect(right - w, top, w, w);
}

QRect TvhTreeView::ExpanderRect(const QRect& imageRect, const QRect& rowRect) const
{
    const int right = imageRect.left() - 3;
    // The expander sits a fixed 10 pixels below the row's top, whatever the row's height.
    const int top = rowRect.top() + 10;
    return QRect(right - 12, top, 12, 12);
}

void TvhTreeView::DrawImageAndExpander(QPainter& canvas, const QRect& textRect, bool, QTreeWidgetItem* node)
{
    const QRect image = ImageRect(textRect);
    const QRect expander = ExpanderRect(image, RowRect(node));
    canvas.setPen(ExpanderColor);
    // A node without an image leaves its place empty, so its text stays in line with its siblings.
    const QPixmap picture = Image(node->data(0, ImageIndexRole));
    if (!picture.isNull())
        canvas.drawPixmap(image.topLeft(), picture);
    if (node->childCount() == 0)
        return;
    // A repository that cannot be read leaves the tree without expanders rather than without rows.
    QImage* icon = nullptr;
    try {
        icon = MasterReposInstance()->GetPngImage(node->isExpanded() ? QStringLiteral("navigate_down_24")
                                                                     : QStringLiteral("navigate_right_24"),
                                                  isAuto);
    } catch (const Exception&) {
        icon = nullptr;
    }
    // The icon is scaled into the 12 by 12 expander, whatever its own size.
    if (icon && !icon->isNull())
        canvas.drawImage(expander, *icon);
}

void TvhTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!fWin10Look) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    // Drawing keeps the hot and last selected nodes, which painting is the place to learn.
    const_cast<TvhTreeView*>(this)->DrawItem(*painter, option, itemFromIndex(index));
}

// Paints background, image and expander, then text, in that order since each covers the one
// before. The two events come last, so a handler draws over the finished row with the painter's
// font and pen as set for the text.
void TvhTreeView::DrawItem(QPainter& painter, const QStyleOptionViewItem& option, QTreeWidgetItem* node)
{
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    const QRect text = TextRect(node);
    const bool hot = node == fHotNode;
    // The current node counts as selected even when the selection does not hold it.
    const bool selected = node->isSelected() || node == currentItem();
    if (selected && node != fLastSelectedNode) {
        QTreeWidgetItem* previous = fLastSelectedNode;
        fLastSelectedNode = node;
        // The row that was last selected may lie outside the area being painted, so it is asked to
        // repaint without its selection colour.
        if (previous)
            viewport()->update(RowRect(previous));
    }
    QColor fill = palette().color(QPalette::Base);
    // The order decides: focus beats hot, and hot alone colours a row only when no selection case
    // applies.
    if (selected && hasFocus())
        fill = SelectedColor;
    else if (selected && hot)
        fill = SelectedHotColor;
    else if (selected || node == fLastSelectedNode)
        fill = SelectedColor;
    else if (hot)
        fill = HotColor;
    painter.fillRect(row, fill);
    DrawImageAndExpander(painter, text, hot, node);
    painter.setPen(TextColor);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(node->text(0), Qt::ElideRight, text.width()));
    if (OnCustomDrawItem)
        OnCustomDrawItem(this, node, painter);
    if (OnAdvancedCustomDrawItem)
        OnAdvancedCustomDrawItem(this, node, painter);
}

void TvhTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The platform's branches would clash with the expander that DrawImageAndExpander paints.
    if (!fWin10Look)
        QTreeWidget::drawBranches(painter, rect, index);
}

void TvhTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Over the empty area below the rows itemAt gives null, which clears the hot node.
    if (fWin10Look)
        SetHotNode(itemAt(event->position().toPoint()));
    QTreeWidget::mouseMoveEvent(event);
}

void TvhTreeView::leaveEvent(QEvent* event)
{
    if (fWin10Look)
        SetHotNode(nullptr);
    QTreeWidget::leaveEvent(event);
}

bool TvhTreeView::BesideText(QTreeWidgetItem* node, const QPoint& pos) const
{
    const QRect text = TextRect(node);
    // Only the caption's measured width counts as text, not the rest of the row. A caption at x =
    // 37 and 50 wide ends at 86, so a point at 100 is beside it, and so is one on the image.
    const QRect textPart(text.topLeft(), QSize(fontMetrics().horizontalAdvance(node->text(0)), text.height()));
    const QRect expander = ExpanderRect(ImageRect(text), RowRect(node));
    return !textPart.contains(pos) && !(node->childCount() > 0 && expander.contains(pos));
}

// With the look, a left press has three outcomes: the expander toggles the node and leaves the
// current node alone, a place beside the text makes the node current, and the text goes to the
// platform's handling. Other buttons and the empty area go straight to the platform.
void TvhTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* node = fWin10Look ? itemAt(event->position().toPoint()) : nullptr;
    if (!node || event->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QRect expander = ExpanderRect(ImageRect(TextRect(node)), RowRect(node));
    if (node->childCount() > 0 && expander.contains(pos)) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    if (BesideText(node, pos)) {
        setCurrentItem(node);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TvhTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* node = fWin10Look ? itemAt(event->position().toPoint()) : nullptr;
    // A double click on the text goes to the platform, where the edit triggers from SetReadOnly
    // apply.
    if (node && event->button() == Qt::LeftButton && BesideText(node, event->position().toPoint())) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
