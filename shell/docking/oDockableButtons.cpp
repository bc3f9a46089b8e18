/*
 * Paints the dock targets, tells which one a point hits and turns a target into an alignment. The
 * constructor makes five picture labels, each remembering its design rectangle so that a resize
 * can place it again. The enable flags are the shared state: SetEnableDockImage changes one and
 * UpdateControls carries it to the side labels and the red marks. CalcDockImage reads the labels'
 * enabled state for the outer targets and the flags for those inside the cross. Outside code that
 * moves or hides the cross must call UpdateControls for the marks to follow.
 */
#include "shell/docking/oDockableButtons.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace {

struct TCrossTarget {
    TDockImage Target;
    QRect Rect;
};

// The cross's targets in its own coordinates, tested in this order; right and bottom are exclusive.
const std::array<TCrossTarget, 5> CrossTargets{{
    {TDockImage::diInnerLeft, QRect(QPoint(0, 30), QPoint(29, 58))},
    {TDockImage::diInnerTop, QRect(QPoint(30, 0), QPoint(58, 29))},
    {TDockImage::diInnerRight, QRect(QPoint(60, 30), QPoint(88, 58))},
    {TDockImage::diInnerBottom, QRect(QPoint(30, 60), QPoint(58, 88))},
    {TDockImage::diTab, QRect(QPoint(30, 30), QPoint(59, 59))},
}};

// The targets that get a red mark when refused; diTab is left out, so a refused centre shows none.
constexpr std::array<TDockImage, 8> SideTargets{TDockImage::diLeft,      TDockImage::diTop,
                                                TDockImage::diRight,     TDockImage::diBottom,
                                                TDockImage::diInnerLeft, TDockImage::diInnerTop,
                                                TDockImage::diInnerRight, TDockImage::diInnerBottom};

constexpr QColor Frame(0x33, 0x5e, 0xa8);

// An arrow pointing to one side inside the rectangle.
void PaintArrow(QPainter& aPainter, const QRect& aRect, TDockImage aArrow)
{
    aPainter.setPen(QPen(Frame, 1));
    aPainter.setBrush(QColor(0xe8, 0xf0, 0xfc));
    aPainter.drawRoundedRect(aRect.adjusted(0, 0, -1, -1), 3, 3);
    const QPointF c = QRectF(aRect).center();
    // A quarter of the shorter side: a 31 by 29 picture gives 7.25, so the arrow is 14.5 long and
    // just as wide.
    const qreal s = std::min(aRect.width(), aRect.height()) / 4.0;
    QPolygonF arrow;
    switch (aArrow) {
    case TDockImage::diLeft:
    case TDockImage::diInnerLeft:
        arrow << QPointF(c.x() - s, c.y()) << QPointF(c.x() + s, c.y() - s) << QPointF(c.x() + s, c.y() + s);
        break;
    case TDockImage::diRight:
    case TDockImage::diInnerRight:
        arrow << QPointF(c.x() + s, c.y()) << QPointF(c.x() - s, c.y() - s) << QPointF(c.x() - s, c.y() + s);
        break;
    case TDockImage::diTop:
    case TDockImage::diInnerTop:
        arrow << QPointF(c.x(), c.y() - s) << QPointF(c.x() - s, c.y() + s) << QPointF(c.x() + s, c.y() + s);
        break;
    case TDockImage::diBottom:
    case TDockImage::diInnerBottom:
        arrow << QPointF(c.x(), c.y() + s) << QPointF(c.x() - s, c.y() - s) << QPointF(c.x() + s, c.y() - s);
        break;
    default:
        aPainter.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
        return;
    }
    aPainter.setBrush(Frame);
    aPainter.drawPolygon(arrow);
}

// For diTab the picture is the whole cross with its five targets, for another target one arrow
// filling the given size.
QPixmap Picture(const QSize& aSize, TDockImage aArrow)
{
    QPixmap picture(aSize);
    // A new pixmap's content is undefined, so the corners around the rounded frames must be
    // cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (aArrow != TDockImage::diTab) {
        PaintArrow(painter, picture.rect(), aArrow);
        return picture;
    }
    for (const TCrossTarget& target : CrossTargets)
        PaintArrow(painter, target.Rect, target.Target);
    return picture;
}

} // namespace

TfDockableButtons::TfDockableButtons(QWidget* aOwner) : QWidget(aOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fDockableButtons"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run before the labels below exist.
    resize(DesignSize);
    I_Left = MakeImage("I_Left", QRect(13, 202, 31, 29), TDockImage::diLeft);
    I_Right = MakeImage("I_Right", QRect(546, 202, 31, 29), TDockImage::diRight);
    I_Bottom = MakeImage("I_Bottom", QRect(274, 382, 29, 31), TDockImage::diBottom);
    I_Top = MakeImage("I_Top", QRect(274, 6, 29, 31), TDockImage::diTop);
    I_Center = MakeImage("I_Center", QRect(245, 171, CrossSize, CrossSize), TDockImage::diTab);
    L_Debug = new QLabel(this);
    L_Debug->setObjectName(QStringLiteral("L_Debug"));
    L_Debug->setGeometry(245, 150, 49, 13);
    QFont bold = font();
    bold.setBold(true);
    L_Debug->setFont(bold);
    L_Debug->hide();
    // Side targets start allowed; the centre stays refused until SetEnableDockImage allows it, and
    // the flag of diNone has to stay false.
    fEnabled.fill(true);
    fEnabled[static_cast<size_t>(TDockImage::diNone)] = false;
    fEnabled[static_cast<size_t>(TDockImage::diTab)] = false;
}

QLabel* TfDockableButtons::MakeImage(const char* aName, const QRect& aDesign, TDockImage aArrow)
{
    auto* image = new QLabel(this);
    image->setObjectName(QLatin1String(aName));
    image->setGeometry(aDesign);
    // PlaceImages computes from this rectangle and not from the current geometry, so rounding does
    // not add up over repeated resizes.
    image->setProperty("designRect", aDesign);
    image->setPixmap(Picture(aDesign.size(), aArrow));
    return image;
}

void TfDockableButtons::PlaceImages()
{
    // Unanchored images keep their centres at the same share of the form's size.
    for (QLabel* image : {I_Left, I_Right, I_Bottom, I_Top, I_Center}) {
        const QRect design = image->property("designRect").toRect();
        // I_Left's doubled centre is 2 * 13 + 31 = 57: at the design width 57 * 585 / 1170 gives
        // 28, less 15 gives the designed 13; at a width of 1170 it gives 57 and x becomes 42.
        // Doubling keeps the half pixel until the division.
        const int cx = (2 * design.left() + design.width()) * width() / (2 * DesignSize.width());
        const int cy = (2 * design.top() + design.height()) * height() / (2 * DesignSize.height());
        image->move(cx - design.width() / 2, cy - design.height() / 2);
    }
}

void TfDockableButtons::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    const bool crossShown = !I_Center->isHidden();
    const QPoint cross = I_Center->pos();
    PlaceImages();
    // The cross follows the window under the mouse, not the form.
    if (crossShown)
        I_Center->move(cross);
    // The marks lie at fixed positions, so they are made anew at the images' new places.
    UpdateControls();
}

void TfDockableButtons::showEvent(QShowEvent* aEvent)
{
    QWidget::showEvent(aEvent);
    raise();
    L_Debug->hide();
}

TDockImage TfDockableButtons::ImageTarget(const QWidget* aImage) const
{
    if (aImage == I_Left)
        return TDockImage::diLeft;
    if (aImage == I_Right)
        return TDockImage::diRight;
    if (aImage == I_Bottom)
        return TDockImage::diBottom;
    if (aImage == I_Top)
        return TDockImage::diTop;
    if (aImage == I_Center)
        return TDockImage::diTab;
    return TDockImage::diNone;
}

// The first shown and enabled image under the point decides. A refused side arrow is passed over,
// so the cross can still answer where it lies under one. Without aScreenPoint the point must be in
// the indicator's own coordinates.
TDockImage TfDockableButtons::CalcDockImage(const QPoint& aPoint, bool aScreenPoint) const
{
    const QPoint point = aScreenPoint ? mapFromGlobal(aPoint) : aPoint;
    for (QLabel* image : {I_Left, I_Right, I_Bottom, I_Top, I_Center}) {
        if (image->isHidden() || !image->isEnabled() || !image->geometry().contains(point))
            continue;
        if (image != I_Center)
            return ImageTarget(image);
        const QPoint inCross = point - image->pos();
        // Both corners of these rectangles count as inside. With the cross at (245, 171) the point
        // (275, 181) becomes (30, 10) and hits diInnerTop; (304, 181) becomes (59, 10), lies in
        // the gap beside the top target and gives diNone.
        for (const TCrossTarget& target : CrossTargets) {
            if (target.Rect.contains(inCross) && GetEnableDockImage(target.Target))
                return target.Target;
        }
        return TDockImage::diNone;
    }
    return TDockImage::diNone;
}

// Inner and outer targets of one side give the same alignment, so a caller must keep the target
// itself to know whether the panel or the window under the mouse is meant.
TAlign TfDockableButtons::CalcAlign(TDockImage aDI)
{
    switch (aDI) {
    case TDockImage::diLeft:
    case TDockImage::diInnerLeft:
        return TAlign::alLeft;
    case TDockImage::diTop:
    case TDockImage::diInnerTop:
        return TAlign::alTop;
    case TDockImage::diRight:
    case TDockImage::diInnerRight:
        return TAlign::alRight;
    case TDockImage::diBottom:
    case TDockImage::diInnerBottom:
        return TAlign::alBottom;
    case TDockImage::diTab:
        return TAlign::alClient;
    case TDockImage::diNone:
        break;
    }
    return TAlign::alNone;
}

bool TfDockableButtons::GetEnableDockImage(TDockImage aDI) const
{
    return fEnabled[static_cast<size_t>(aDI)];
}

void TfDockableButtons::SetEnableDockImage(TDockImage aDI, bool aValue)
{
    if (aDI == TDockImage::diNone)
        return;
    fEnabled[static_cast<size_t>(aDI)] = aValue;
    UpdateControls();
}

QRect TfDockableButtons::TargetRect(TDockImage aDI) const
{
    switch (aDI) {
    case TDockImage::diLeft:
        return I_Left->geometry();
    case TDockImage::diTop:
        return I_Top->geometry();
    case TDockImage::diRight:
        return I_Right->geometry();
    case TDockImage::diBottom:
        return I_Bottom->geometry();
    default:
        break;
    }
    if (I_Center->isHidden())
        return {};
    for (const TCrossTarget& target : CrossTargets) {
        if (target.Target == aDI)
            return target.Rect.translated(I_Center->pos());
    }
    return {};
}

void TfDockableButtons::UpdateControls()
{
    I_Left->setEnabled(GetEnableDockImage(TDockImage::diLeft));
    I_Top->setEnabled(GetEnableDockImage(TDockImage::diTop));
    I_Right->setEnabled(GetEnableDockImage(TDockImage::diRight));
    I_Bottom->setEnabled(GetEnableDockImage(TDockImage::diBottom));
    // Old marks are known only by their text, so no other direct child label, L_Debug included,
    // may show just "X". The loop runs over a list of its own, which deleting a label does not
    // change.
    for (QLabel* mark : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (mark->text() == QLatin1String("X"))
            delete mark;
    }
    QFont markFont = font();
    // The form's font is set in pixels, so its own pointSizeF is -1. QFontInfo gives the real
    // size: 11 pixels at 96 dpi are 8.25 points, which makes 14.25 for the mark.
    markFont.setPointSizeF(QFontInfo(font()).pointSizeF() + 6);
    for (TDockImage target : SideTargets) {
        const QRect rect = TargetRect(target);
        if (GetEnableDockImage(target) || rect.isEmpty())
            continue;
        auto* mark = new QLabel(QStringLiteral("X"), this);
        mark->setFont(markFont);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        mark->setPalette(palette);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->adjustSize();
        QRect bounds = mark->geometry();
        bounds.moveCenter(rect.center());
        mark->setGeometry(bounds);
        // A child made under a visible parent stays hidden until it is shown itself.
        mark->show();
    }
}
