#pragma once

#include "controls/buttons/vhSpeedButton.h"

#include <QColor>

class QPainter;

// A narrow flat button of the quick-action bar drawing three vertical dots.
class TEllipsisButton : public TvhSpeedButton {
    Q_OBJECT

public:
    explicit TEllipsisButton(QWidget* parent = nullptr);

    QColor PointsColor() const { return fPointsColor; }
    void SetPointsColor(const QColor& value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);

    // Each of red, green and blue plus the amount, capped at 255.
    static QColor Lighter(const QColor& color, int amount);
    // The centres of the three dots.
    QList<QPoint> DotCentres() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawDot(QPainter& painter, const QPoint& centre) const;

    QColor fPointsColor;
    QColor FColor;
};
