#pragma once

#include <QString>
#include <cstdint>

// The rules that show a picture instead of a value in a cell: "FIELD:VALUE:IMAGE" joined by ";", the
// owner's rules first and the built-in ones after them.
class TFielsdToPaintImageInCell {
public:
    TFielsdToPaintImageInCell();

    const QString& FielsdToPaintImage() const { return FFielsdToPaintImage; }
    void SetFielsdToPaintImage(const QString& value) { FFielsdToPaintImage = value; }
    bool AddStandard() const { return FAddStandard; }
    void SetAddStandard(bool value) { FAddStandard = value; }

    void AddField(const QString& AFieldName, const QString& AValue, int32_t AImgIndex);
    QString GetFullFielsdToPaintImage() const;
    // The picture of the value in that field, -1 for none.
    int32_t GetImageIndexOf(const QString& AFieldName, const QString& AValue) const;

private:
    QString FFielsdToPaintImage_Standard;
    QString FFielsdToPaintImage;
    bool FAddStandard = true;
};
