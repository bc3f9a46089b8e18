/*
 * Picks control colours from the application's widget style and palette. The colour methods ask
 * ThemesEnabled first; under the classic style they need no scheme, otherwise the border and frame
 * colours depend on the one JakieKoloryXP recognises. Nothing is cached, so a new style or palette
 * counts from the next call.
 */
#include "controls/buttons/xptheme.h"

#include "foundation/system/FromEventKeyDown.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {

QColor InactiveCaption()
{
    return QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
}

QColor InactiveCaptionText()
{
    return QApplication::palette().color(QPalette::Inactive, QPalette::HighlightedText);
}

bool SameRgb(const QColor& color, int r, int g, int b)
{
    return color.red() == r && color.green() == g && color.blue() == b;
}

} // namespace

bool Txptheme::ThemesEnabled()
{
    const QStyle* style = QApplication::style();
    return style && style->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0;
}

bool Txptheme::IsWindowsXP()
{
    return IsWindowsXPText(FromEventKeyDown::GetWindowsVersionText());
}

bool Txptheme::IsWindowsXPText(const QString& versionText)
{
    // Comparing as text works because the parts have fixed widths with leading zeros:
    // "002.006.000" passes and "002.005.000" does not. Unpadded numbers would sort wrongly.
    return versionText.compare(QStringLiteral("002.005.001")) >= 0;
}

QColor Txptheme::BackGroundColor()
{
    return QApplication::palette().color(ThemesEnabled() ? QPalette::Base : QPalette::Button);
}

QColor Txptheme::BorderColor()
{
    if (!ThemesEnabled())
        return Qt::black;
    switch (JakieKoloryXP()) {
    case jkxpOlive:
        return QColor(164, 185, 127);
    case jkxpSilver:
        return QColor(165, 172, 178);
    case jkxpBlue:
    case jkxpOther:
        break;
    }
    return QColor(127, 157, 185);
}

QColor Txptheme::FrameDarkColor()
{
    if (!ThemesEnabled())
        return QColor(128, 128, 128);
    // In the silver scheme the caption is white and its text grey (162, 161, 161), so the two swap
    // roles to keep this colour the darker one.
    return JakieKoloryXP() == jkxpSilver ? InactiveCaptionText() : InactiveCaption();
}

QColor Txptheme::FrameLightColor()
{
    if (!ThemesEnabled())
        return Qt::white;
    // The olive caption text and the silver caption are both pure white, so they are darkened; the
    // other schemes use the caption text as it is.
    switch (JakieKoloryXP()) {
    case jkxpOlive:
        return Global::DarkenColor(InactiveCaptionText(), 10);
    case jkxpSilver:
        return Global::DarkenColor(InactiveCaption(), 10);
    case jkxpBlue:
    case jkxpOther:
        break;
    }
    return InactiveCaptionText();
}

TJakieKoloryXP Txptheme::JakieKoloryXP()
{
    const QColor c = InactiveCaption();
    const QColor t = InactiveCaptionText();
    // Both colours must match exactly. One step off in any channel gives jkxpOther, which the
    // colour methods treat like blue.
    if (SameRgb(c, 122, 150, 223) && SameRgb(t, 216, 228, 248))
        return jkxpBlue;
    if (SameRgb(c, 212, 214, 186) && SameRgb(t, 255, 255, 255))
        return jkxpOlive;
    if (SameRgb(c, 255, 255, 255) && SameRgb(t, 162, 161, 161))
        return jkxpSilver;
    return jkxpOther;
}

void Txptheme::CreateMgr() {}

void Txptheme::FreeMgr() {}

void Txptheme::TransformForm(QWidget*) {}

void Txptheme::TransformControls(QWidget*, QWidget*) {}

void Txptheme::CorectTabsOnPageControls(QWidget*) {}
