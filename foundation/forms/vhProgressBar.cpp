/*
 * Keeps a position inside a range and paints it as a two-colour bar with an optional percentage
 * and frame. Setters that change the look store the value and call update(), so Qt paints later
 * and several changes in a row can share one paint. Steps go through SetPosition and so get the
 * same clamping as a direct assignment.
 */
#include "foundation/forms/vhProgressBar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <exception>

TvhProgressBar::TvhProgressBar(QWidget* owner) : QWidget(owner)
{
    resize(150, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TvhProgressBar::SetProgressColor(Global::TColor value)
{
    FProgressColor = value;
    update();
}

void TvhProgressBar::SetBackColor(Global::TColor value)
{
    FBackColor = value;
    update();
}

void TvhProgressBar::SetBorderColor(Global::TColor value)
{
    FBorderColor = value;
    update();
}

void TvhProgressBar::SetMin(int32_t value)
{
    // With Max 100, a value of 100 or more becomes 99, and a lower position then rises to 99. The
    // bound is corrected first because std::clamp needs its low limit not above the high one.
    FMin = value >= FMax ? FMax - 1 : value;
    FPosition = std::clamp(FPosition, FMin, FMax);
    update();
}

void TvhProgressBar::SetMax(int32_t value)
{
    FMax = value <= FMin ? FMin + 1 : value;
    FPosition = std::clamp(FPosition, FMin, FMax);
    update();
}

void TvhProgressBar::SetPosition(int32_t value)
{
    FPosition = std::clamp(value, FMin, FMax);
    update();
}

void TvhProgressBar::SetStep(int32_t value)
{
    FStep = std::max(value, 1);
}

void TvhProgressBar::SetShowBorder(bool value)
{
    FShowBorder = value;
    update();
}

void TvhProgressBar::SetShowText(bool value)
{
    FShowText = value;
    update();
}

void TvhProgressBar::SetOrientation(TProgressBarOrientation value)
{
    // At design time a turned bar keeps its proportions; at run time only the painting changes.
    FOrientation = value;
    update();
}

void TvhProgressBar::StepIt()
{
    SetPosition(FPosition + FStep);
}

void TvhProgressBar::StepBy(int32_t delta)
{
    SetPosition(FPosition + delta);
}

int TvhProgressBar::FilledLength() const
{
    const int64_t length = FOrientation == TProgressBarOrientation::pbVertical ? height() : width();
    // Position 25 of 100 on 150 pixels gives 3750 / 100 = 37. The 64-bit product cannot overflow,
    // and the zero check matters because Max may be 0 when Min is negative.
    return FMax == 0 ? 0 : int(int64_t(FPosition) * length / FMax);
}

QString TvhProgressBar::PercentText() const
{
    return FMax == 0 ? QStringLiteral("0%") : QString::number(int64_t(FPosition) * 100 / FMax) + u'%';
}

void TvhProgressBar::paintEvent(QPaintEvent*)
{
    if (parent() == nullptr)
        return;
    // A failing paint must not take the operation it reports on down with it.
    try {
        Paint();
    } catch (const std::exception&) {
        return;
    }
}

void TvhProgressBar::Paint()
{
    QPainter painter(this);
    const QRect area = rect();
    const int filled = FilledLength();
    if (FOrientation == TProgressBarOrientation::pbVertical) {
        // A vertical bar grows from the bottom: at height 200 with 50 filled, the background takes
        // rows 0 to 149.
        painter.fillRect(QRect(0, 0, area.width(), area.height() - filled), Global::ColorToQColor(FBackColor));
        painter.fillRect(QRect(0, area.height() - filled, area.width(), filled),
                         Global::ColorToQColor(FProgressColor));
    } else {
        painter.fillRect(QRect(0, 0, filled, area.height()), Global::ColorToQColor(FProgressColor));
        painter.fillRect(QRect(filled, 0, area.width() - filled, area.height()), Global::ColorToQColor(FBackColor));
    }
    if (FShowText) {
        FText = PercentText();
        painter.drawText(area.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom, FText);
    }
    if (FShowBorder) {
        painter.setPen(Global::ColorToQColor(FBorderColor));
        // The outline reaches one pixel beyond the given width and height, so the rectangle is
        // shrunk to keep its right and bottom edges visible.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
}
