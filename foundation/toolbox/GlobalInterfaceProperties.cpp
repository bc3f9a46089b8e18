/*
 * Builds the default look settings and derives the advanced grid's colours from a chosen set.
 * CreateDefault fills a new object field by field and calls LoadvhCxGridSet for the six grid
 * colours, which can be called again later to change only those. The result goes to the caller;
 * nothing here stores it in the global pointer.
 */
#include "foundation/toolbox/GlobalInterfaceProperties.h"

#include "foundation/toolbox/GlobalSystem.h"

// Empty until start-up code assigns it, so it must not be dereferenced before then.
std::unique_ptr<TInterfaceProperties> zg_InterfaceProp;

namespace {

// Colours are stored as 0x00BBGGRR.
constexpr Global::TColor clBlack = 0x000000;
constexpr Global::TColor clWhite = 0xFFFFFF;
// With blue in the high byte, 0x800000 is half-strength blue, not red.
constexpr Global::TColor clNavy = 0x800000;
// Red, green and blue 88 each.
constexpr Global::TColor DarkGrey = 0x585858;
// The system's button-face colour, resolved from the palette when drawn.
constexpr Global::TColor clBtnFace = static_cast<Global::TColor>(0x8000000FU);

} // namespace

std::unique_ptr<TInterfaceProperties> TInterfaceProperties::CreateDefault()
{
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<TInterfaceProperties> properties(new TInterfaceProperties);
    TInterfaceProperties& p = *properties;
    p.KolorTabel = 0xAAD5AA;
    p.KolorParzystyTabel = 0xAAD5AA;
    p.FixedKolorTabel = clBtnFace;
    p.KolorEditActiv = clWhite;
    p.KolorEditInActiv = clWhite;
    p.GridTitleFont = TColoredFont(QFont(QStringLiteral("MS Sans Serif"), 8), clNavy);
    p.GridFont = TColoredFont(QFont(QStringLiteral("MS Sans Serif"), 10), clBlack);
    p.GridDrawingStyle = TGridDrawingStyle::gdsGradient;
    p.MarkBitmapDarkStyle = false;
    p.KolorowanieWierszyParzystych = false;
    p.AutoSaveOnExit = true;
    p.MultiLinesInPageControl = true;
    // Set 0 has no case of its own and takes the default branch, with white as the data colour.
    p.LoadvhCxGridSet(0);
    p.vhCxGrid_DataFont = TColoredFont(QFont(QStringLiteral("MS Sans Serif"), 10), clBlack);
    p.vhCxGrid_HeaderFont = TColoredFont(QFont(QStringLiteral("MS Sans Serif"), 8), clNavy);
    p.vhCxChart_BackgroundColor = clWhite;
    p.vhCxChart_DataFont = TColoredFont(QFont(QStringLiteral("MS Sans Serif"), 10), clBlack);
    p.vhCxChart_HeaderFont = TColoredFont(QFont(QStringLiteral("Tahoma"), 12), clNavy);
    p.vhCxGridShowRecordHorizontalLines = false;
    p.AlertWindowTitleFont = TColoredFont(QFont(QStringLiteral("Calibri"), 14), DarkGrey);
    p.AlertWindowTitleBackground = clWhite;
    p.AlertBackground = clWhite;
    p.AlertWindowBackground = clWhite;
    p.AlertTitleFont = TColoredFont(QFont(QStringLiteral("Arial"), 13), DarkGrey);
    p.AlertTextFont = TColoredFont(QFont(QStringLiteral("Arial"), 10), DarkGrey);
    // The raw count is in ten-thousandths, so this is exactly 5.
    p.AlertBalloonHintHideAfter = Currency::FromRaw(5 * Currency::Scale);
    p.AlertGlyphFlashing = true;
    return properties;
}

void TInterfaceProperties::LoadvhCxGridSet(int setNumber)
{
    switch (setNumber) {
    case 1:
    case 3: {
        // Sets 1 and 3 share their derivation and differ only in two starting colours: bluish for
        // 1 and greenish for 3. The other shades come from base, not from data.
        const Global::TColor data = setNumber == 1 ? 0xFBF5F0 : 0xF0F7F0;
        const Global::TColor base = setNumber == 1 ? 0xF0DFD0 : 0xC4DCC4;
        vhCxGrid_DataColor1 = data;
        vhCxGrid_DataColor2 = Global::LightenColor(base, 15);
        vhCxGrid_HeaderColor = base;
        vhCxGrid_FooterColor = base;
        vhCxGrid_GroupByBoxColor = Global::DarkenColor(base, 30);
        // Reads the header colour assigned above; moved before that line, it would use the colour
        // of the previously loaded set.
        vhCxGrid_SelectionColor = Global::DarkenColor(vhCxGrid_HeaderColor, 70);
        break;
    }
    default: {
        // Here a single colour, pale yellow for set 2 and white otherwise, yields all the other
        // shades, each darkened by its own amount.
        const Global::TColor data = setNumber == 2 ? 0xE1FFFF : clWhite;
        vhCxGrid_DataColor1 = data;
        vhCxGrid_DataColor2 = Global::DarkenColor(data, 15);
        vhCxGrid_HeaderColor = Global::DarkenColor(data, 30);
        vhCxGrid_FooterColor = Global::DarkenColor(data, 30);
        vhCxGrid_GroupByBoxColor = Global::DarkenColor(data, 60);
        vhCxGrid_SelectionColor = Global::DarkenColor(data, 100);
        break;
    }
    }
}
