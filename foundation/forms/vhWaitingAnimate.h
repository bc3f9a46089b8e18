#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

enum class TAnimationBackground : uint8_t {
    abGray,
    abWhite,
};

// The waiting icon (32 × 32): while active, its frame counter advances every AnimationSpeed ms;
// whatever the settings, it paints the static icon at its top-left corner.
class TvhWaitingAnimate : public QWidget {
    Q_OBJECT

public:
    explicit TvhWaitingAnimate(QWidget* owner = nullptr);

    bool Active() const { return FActive; }
    void SetActive(bool value);
    int32_t AnimationSpeed() const { return FAnimationSpeed; }
    void SetAnimationSpeed(int32_t value);
    bool StaticIcon() const { return FStaticIcon; }
    void SetStaticIcon(bool value) { FStaticIcon = value; }
    bool Painting() const { return FPainting; }
    void SetPainting(bool value) { FPainting = value; }
    int32_t Start() const { return FStart; }
    void SetStart(int32_t value) { FStart = value; }
    TAnimationBackground AnimationBackground() const { return FAnimationBackground; }
    void SetAnimationBackground(TAnimationBackground value) { FAnimationBackground = value; }

    int32_t Frame = 0;

    // The picture every waiting icon shows.
    static QPixmap StaticIconPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FActive = false;
    int32_t FAnimationSpeed = 150;
    bool FStaticIcon = false;
    bool FPainting = false;
    int32_t FStart = 0;
    TAnimationBackground FAnimationBackground = TAnimationBackground::abGray;
    QTimer FTimer;
    std::optional<QPixmap> FIcon;
};
