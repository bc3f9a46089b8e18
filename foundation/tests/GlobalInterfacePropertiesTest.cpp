/*
 * Checks the default look of the interface and the colour sets that can be loaded over it. Each
 * test starts from CreateDefault and compares colours, fonts and switches with fixed values;
 * LoadvhCxGridSet then overwrites the grid colours of such an object. Colours are numbers with red
 * in the lowest byte, the reverse of the usual web notation.
 */
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

namespace {

TEST(GlobalInterfacePropertiesTest, Defaults)
{
    const auto p = TInterfaceProperties::CreateDefault();
    EXPECT_EQ(p->KolorTabel, 0xAAD5AA);
    EXPECT_EQ(p->KolorParzystyTabel, 0xAAD5AA);
    // This default follows the palette of the running application, so it is compared with the
    // palette after conversion and not with a constant.
    EXPECT_EQ(Global::ColorToQColor(p->FixedKolorTabel), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(p->KolorEditActiv, 0xFFFFFF);
    EXPECT_EQ(p->KolorEditInActiv, 0xFFFFFF);
    EXPECT_EQ(p->GridDrawingStyle, TGridDrawingStyle::gdsGradient);
    EXPECT_FALSE(p->MarkBitmapDarkStyle);
    EXPECT_FALSE(p->KolorowanieWierszyParzystych);
    EXPECT_TRUE(p->AutoSaveOnExit);
    EXPECT_TRUE(p->MultiLinesInPageControl);
    EXPECT_EQ(p->vhCxChart_BackgroundColor, 0xFFFFFF);
    EXPECT_FALSE(p->vhCxGridShowRecordHorizontalLines);
    EXPECT_EQ(p->AlertWindowTitleBackground, 0xFFFFFF);
    EXPECT_EQ(p->AlertBackground, 0xFFFFFF);
    EXPECT_EQ(p->AlertWindowBackground, 0xFFFFFF);
    EXPECT_EQ(p->AlertBalloonHintHideAfter, Currency::FromDecimalText(QStringLiteral("5")));
    EXPECT_TRUE(p->AlertGlyphFlashing);

    // Navy titles, black data, dark grey alerts.
    const struct {
        // Refers to the fonts inside p, so p has to stay alive while the table is used.
        const TColoredFont& Font;
        const char* Family;
        int PointSize;
        Global::TColor Color;
    } fonts[] = {
        {p->GridTitleFont, "MS Sans Serif", 8, 0x800000},      {p->GridFont, "MS Sans Serif", 10, 0},
        {p->vhCxGrid_DataFont, "MS Sans Serif", 10, 0},        {p->vhCxGrid_HeaderFont, "MS Sans Serif", 8, 0x800000},
        {p->vhCxChart_DataFont, "MS Sans Serif", 10, 0},       {p->vhCxChart_HeaderFont, "Tahoma", 12, 0x800000},
        {p->AlertWindowTitleFont, "Calibri", 14, 0x585858},    {p->AlertTitleFont, "Arial", 13, 0x585858},
        {p->AlertTextFont, "Arial", 10, 0x585858},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.Font.family(), QString::fromLatin1(f.Family));
        EXPECT_EQ(f.Font.pointSize(), f.PointSize) << f.Family;
        EXPECT_EQ(f.Font.Color, f.Color) << f.Family << ' ' << f.PointSize;
    }
    // 0x800000 has 0x80 = 128 in the highest byte, which is blue, so the titles are navy and not
    // dark red.
    EXPECT_EQ(Global::ColorToQColor(p->GridTitleFont.Color), QColor(0, 0, 128));
    EXPECT_EQ(Global::ColorToQColor(p->AlertTextFont.Color), QColor(88, 88, 88));

    // A plain font brings a face and a size; the colour stays.
    TColoredFont font = p->GridTitleFont;
    font = QFont(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.Color, 0x800000);
    // Assigning another TColoredFont brings its colour along, unlike the plain QFont above.
    font = p->AlertTextFont;
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.Color, 0x585858);
}

TEST(GlobalInterfacePropertiesTest, AdvancedGridColourSets)
{
    const struct {
        int Set;
        // Header is also the expected footer colour; the sets give both the same value.
        Global::TColor Data1, Data2, Header, GroupBy, Selection;
    } cases[] = {
        {0, 0xFFFFFF, 0xF0F0F0, 0xE1E1E1, 0xC3C3C3, 0x9B9B9B},
        {7, 0xFFFFFF, 0xF0F0F0, 0xE1E1E1, 0xC3C3C3, 0x9B9B9B},
        {-1, 0xFFFFFF, 0xF0F0F0, 0xE1E1E1, 0xC3C3C3, 0x9B9B9B},
        {1, 0xFBF5F0, 0xFFEEDF, 0xF0DFD0, 0xD2C1B2, 0xAA998A},
        {2, 0xE1FFFF, 0xD2F0F0, 0xC3E1E1, 0xA5C3C3, 0x7D9B9B},
        {3, 0xF0F7F0, 0xD3EBD3, 0xC4DCC4, 0xA6BEA6, 0x7E967E},
    };
    const auto defaults = TInterfaceProperties::CreateDefault();
    for (const auto& c : cases) {
        // A fresh object for each row keeps colours of the previous set from hiding one that was
        // not written.
        auto p = TInterfaceProperties::CreateDefault();
        p->LoadvhCxGridSet(c.Set);
        EXPECT_EQ(p->vhCxGrid_DataColor1, c.Data1) << c.Set;
        EXPECT_EQ(p->vhCxGrid_DataColor2, c.Data2) << c.Set;
        EXPECT_EQ(p->vhCxGrid_HeaderColor, c.Header) << c.Set;
        EXPECT_EQ(p->vhCxGrid_FooterColor, c.Header) << c.Set;
        EXPECT_EQ(p->vhCxGrid_GroupByBoxColor, c.GroupBy) << c.Set;
        EXPECT_EQ(p->vhCxGrid_SelectionColor, c.Selection) << c.Set;
    }
    auto seven = TInterfaceProperties::CreateDefault();
    // Set 1 goes first because a new object already has the grey values for the two colours
    // compared below. Only after a change can the test show that an unknown number such as 7
    // writes the default set back instead of leaving the current one.
    seven->LoadvhCxGridSet(1);
    seven->LoadvhCxGridSet(7);
    EXPECT_EQ(seven->vhCxGrid_DataColor2, defaults->vhCxGrid_DataColor2);
    EXPECT_EQ(seven->vhCxGrid_SelectionColor, defaults->vhCxGrid_SelectionColor);
}

} // namespace
