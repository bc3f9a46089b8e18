/*
 * Keeps picture rules as one text and looks up the picture for a field's value in it. AddField
 * appends to the owner's rules, GetFullFielsdToPaintImage joins them with the built-in ones, and
 * GetImageIndexOf parses the result on each call, so changes take effect at once.
 */
#include "controls/grids/vhCxGridImages.h"

#include "controls/grids/vhCxGridHooks.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"

TvhCxGridHooks vhCxGridHooks;

TFielsdToPaintImageInCell::TFielsdToPaintImageInCell()
    : FFielsdToPaintImage_Standard(QStringLiteral(
          "DODRUKU:1:0;JESTUWAGA:1:1;JESTOSTRZEZENIE:1:3;PRZEKROCZONE7DNI:1:6;STANFISK:1:4;DOKFISK:2:5"))
{
}

void TFielsdToPaintImageInCell::AddField(const QString& AFieldName, const QString& AValue, int32_t AImgIndex)
{
    const QString rule = AFieldName + u':' + AValue + u':' + QString::number(AImgIndex);
    FFielsdToPaintImage = FFielsdToPaintImage.isEmpty() ? rule : FFielsdToPaintImage + u';' + rule;
}

QString TFielsdToPaintImageInCell::GetFullFielsdToPaintImage() const
{
    if (!FAddStandard)
        return FFielsdToPaintImage;
    if (FFielsdToPaintImage.isEmpty())
        return FFielsdToPaintImage_Standard;
    // The order matters: the first match wins, so an owner's rule overrides a built-in one for the
    // same value.
    return FFielsdToPaintImage + u';' + FFielsdToPaintImage_Standard;
}

int32_t TFielsdToPaintImageInCell::GetImageIndexOf(const QString& AFieldName, const QString& AValue) const
{
    const QString rules = GetFullFielsdToPaintImage();
    const int count = Global::GetIloscPol(rules);
    for (int n = 1; n <= count; ++n) {
        const QString rule = Global::GetNazwaPola(rules, n);
        // Field names ignore case, but the value below must match exactly. With the built-in
        // rules, "dokfisk" and "2" give picture 5.
        if (Global::GetNazwaPola(rule, 1, u':').compare(AFieldName, Qt::CaseInsensitive) != 0)
            continue;
        const QString indexText = Global::GetNazwaPola(rule, 3, u':');
        bool ok = false;
        int index = indexText.toInt(&ok);
        // Only "0" itself reads as picture 0; any other text reading as 0, or no number, is no picture.
        if (!ok || (index == 0 && indexText != QLatin1String("0")))
            index = -1;
        // A rule without a usable picture is skipped, so a later one may still match.
        if (index == -1)
            continue;
        if (Global::GetNazwaPola(rule, 2, u':') == AValue)
            return index;
    }
    return -1;
}
