/*
 * Shows a fixed clock-like icon and runs a timer that counts frames and asks for a repaint on
 * every tick. Activity and speed act on the timer alone; the painted picture does not depend on
 * the frame.
 */
#include "foundation/forms/vhWaitingAnimate.h"

#include <QPainter>
#include <QPainterPath>

TvhWaitingAnimate::TvhWaitingAnimate(QWidget* owner) : QWidget(owner)
{
    resize(32, 32);
    setAutoFillBackground(false);
    FTimer.setInterval(FAnimationSpeed);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        ++Frame;
        update();
    });
}

void TvhWaitingAnimate::SetActive(bool value)
{
    // Stopping leaves Frame as it is, so a later start counts on from there.
    FActive = value;
    if (value)
        FTimer.start();
    else
        FTimer.stop();
}

void TvhWaitingAnimate::SetAnimationSpeed(int32_t value)
{
    FAnimationSpeed = value;
    FTimer.setInterval(value);
}

QPixmap TvhWaitingAnimate::StaticIconPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x42, 0x84, 0xC6), 2));
    painter.setBrush(QColor(0xE6, 0xEB, 0xF0));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QPainterPath hands;
    hands.moveTo(16, 7);
    hands.lineTo(16, 16);
    hands.lineTo(23, 20);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hands);
    return picture;
}

void TvhWaitingAnimate::paintEvent(QPaintEvent*)
{
    // The picture is drawn once, at the first paint, and reused by the later ones.
    if (!FIcon)
        FIcon = StaticIconPicture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, *FIcon);
}
