#pragma once

#include "system/config/KonfigType.h"

#include <QImage>
#include <array>
#include <cstdint>

// The flags of a text cell as the configuration tree gives them: vertically centred single line, left
// (36), centred (37) or right (38) aligned.
namespace DrawTextFormat {
constexpr int32_t DT_CENTER = 0x01;
constexpr int32_t DT_RIGHT = 0x02;
constexpr int32_t DT_VCENTER = 0x04;
constexpr int32_t DT_SINGLELINE = 0x20;
constexpr int32_t Left = DT_SINGLELINE | DT_VCENTER;
constexpr int32_t Centre = Left | DT_CENTER;
constexpr int32_t Right = Left | DT_RIGHT;
// The Qt alignment and text flags of a flag set.
int QtFlags(int32_t aFormatFlags);
} // namespace DrawTextFormat

// The text of a value; light grey while the parameter cannot be changed.
class TPRString : public TParamRenderer {
public:
    static TPRString* getInstance() { return SharedParamObjects::Instance<TPRString>(); }
    void Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool aEnable) override;

    int32_t FormatFlags = DrawTextFormat::Left;
};

// A swatch of the colour the value holds, with Text over it. Negative values are system colours and
// are drawn in the palette's colour of that role.
class TPRColor : public TParamRenderer {
public:
    static TPRColor* getInstance() { return SharedParamObjects::Instance<TPRColor>(); }
    void Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool aEnable) override;

    int32_t FormatFlags = DrawTextFormat::Left;
    QString Text;
};

// A tick for "TAK", otherwise a cross, each in an enabled and a disabled look.
class TPRBooleanIcon : public TParamRenderer {
public:
    TPRBooleanIcon();
    static TPRBooleanIcon* getInstance() { return SharedParamObjects::Instance<TPRBooleanIcon>(); }
    void Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool aEnable) override;

private:
    // Tick enabled, tick disabled, cross enabled, cross disabled.
    std::array<QImage, 4> FIcons;
};
