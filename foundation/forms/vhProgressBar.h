#pragma once

#include "foundation/toolbox/GlobalSystem.h"

#include <QString>
#include <QWidget>
#include <cstdint>

enum class TProgressBarOrientation : uint8_t {
    pbHorizontal,
    pbVertical,
};

// An owner-drawn progress bar: the filled part in ProgressColor, the rest in BackColor, an optional
// frame and an optional percentage at the bottom-right corner.
class TvhProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit TvhProgressBar(QWidget* owner = nullptr);

    Global::TColor ProgressColor() const { return FProgressColor; }
    void SetProgressColor(Global::TColor value);
    Global::TColor BackColor() const { return FBackColor; }
    void SetBackColor(Global::TColor value);
    Global::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(Global::TColor value);

    // Min stays below Max and Max above Min; Position is always clamped to Min..Max.
    int32_t Min() const { return FMin; }
    void SetMin(int32_t value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t value);
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t value);
    // At least 1.
    int32_t Step() const { return FStep; }
    void SetStep(int32_t value);

    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value);
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);

    void StepIt();
    void StepBy(int32_t delta);

    // The length of the filled part in pixels: position × length / Max, truncated.
    int FilledLength() const;
    // The percentage text the bar draws: position × 100 / Max, truncated, and "%".
    QString PercentText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint();

    Global::TColor FProgressColor = 0xFFB442;
    Global::TColor FBackColor = 0xF0EBE6;
    Global::TColor FBorderColor = 0xC0C0C0;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
    int32_t FStep = 10;
    bool FShowBorder = true;
    bool FShowText = false;
    TProgressBarOrientation FOrientation = TProgressBarOrientation::pbHorizontal;
    QString FText;
};
