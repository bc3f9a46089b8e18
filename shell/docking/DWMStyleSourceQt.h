#pragma once

#include "shell/docking/uDWMStyles.h"

#include <map>

// The caption look on Linux: the style's title-bar icons laid out as an atlas, the palette's highlight as
// the accent colour (never shown on title bars), the system title font and the screen's logical DPI.
class TDWMStyleSourceQt : public IDWMStyleSource {
public:
    bool Open() override;
    QByteArray AtlasStream() override;
    std::optional<QRect> AtlasRect(int aPart, int aState) override;
    int ImageCount(int aPart, int aState) override;
    int ColorPrevalence() override;
    std::optional<QColor> ColorizationColor() override;
    QFont CaptionFont(int& aHeight) override;
    int AppliedDpi() override;
    QString LastError() const override;

private:
    std::map<int, QRect> fParts;
    QString fLastError;
};
