/*
 * Checks how menu panels place and size their children, and how speed buttons, frame buttons and
 * theme colours follow the look and the application style. Layout tests fill a panel in a
 * deliberate order, call SetMenuOrderSet and compare exact coordinates. Drawing tests grab a
 * widget into an image and compare single pixels or whole pictures. The style instance, the
 * application style and the palette are shared by the whole process, so a test that changes one
 * puts it back for the tests that follow.
 */
#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhSpeedButton.h"
#include "controls/buttons/vhStyle.h"
#include "controls/buttons/xptheme.h"
#include "controls/lists/SPSysFrameButton.h"
#include "controls/tests/ControlsTestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QHBoxLayout>
#include <gtest/gtest.h>

namespace {

// The parent owns the button. With the default size of 32 by 30, the expected positions below are
// sums of 32 and the few widths passed explicitly.
TvhMenuFlatButton* Button(QWidget* parent, int order, int width = 32)
{
    auto* button = new TvhMenuFlatButton(parent);
    button->SetMenuOrder(order);
    button->resize(width, 30);
    return button;
}

TEST(MenuPanelTest, ChildrenAreLinedUpByMenuOrder)
{
    TvhMenuPanel panel;
    panel.resize(300, 36);
    // Creation order differs from menu order on purpose: the order 2 button comes before the order
    // 1 button, and a second order 2 button shows that equal orders keep their creation order.
    auto* second = Button(&panel, 2);
    auto* first = Button(&panel, 1, 20);
    auto* alsoSecond = Button(&panel, 2);
    auto* right = Button(&panel, -1);
    auto* bar = new TvhSpaceBar(&panel);
    bar->SetMenuOrder(-2);
    // 101 is just past the largest placed order, so the position set by hand must survive the
    // arrangement.
    auto* never = Button(&panel, 101);
    never->move(5, 5);
    panel.SetMenuOrderSet(true);
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(second->x(), 20);
    // The left side runs 0, then 0 + 20 = 20, then 20 + 32 = 52.
    EXPECT_EQ(alsoSecond->x(), 52);
    EXPECT_EQ(right->x(), 300 - 32);
    // Negative orders fill from the right edge inwards: -1 starts at 300 - 32 = 268, and the bar
    // of order -2, 8 wide, ends there and starts at 260.
    EXPECT_EQ(bar->x(), 300 - 32 - 8);
    EXPECT_EQ(never->pos(), QPoint(5, 5));
}

// The width of what the arrangement places: shown children with an order from 1 to 100 or -1 to -100, nested
// panels that show more than separators; a nested panel fitted to its children is that width plus 4.
TEST(MenuPanelTest, TheWidthOfThePlacedChildrenLeavesOutTheUnplacedOnes)
{
    TvhMenuPanel panel;
    panel.resize(400, 36);
    auto* group = new TvhMenuPanel(&panel);
    group->SetMenuOrder(1);
    auto* bar = new TvhSpaceBar(group);
    bar->SetMenuOrder(1);
    Button(group, 1);
    Button(group, -1, 20);
    // This button and the next three are each left out for a different reason: hidden, order 0,
    // and one step beyond either end of the range.
    Button(group, 2)->hide();
    Button(group, 0);
    Button(group, 101);
    Button(group, -101);
    auto* separators = new TvhMenuPanel(group);
    separators->SetMenuOrder(3);
    new TvhSpaceBar(separators);
    panel.show();
    // Only the bar, the order 1 button and the order -1 button count, which gives 60. The fitted
    // group is then 64 wide, and that is what the outer panel counts for it.
    EXPECT_EQ(group->MenuItemsWidth(), 8 + 32 + 20);
    panel.SetMenuOrderSet(true);
    EXPECT_EQ(group->width(), 8 + 32 + 20 + 4);
    EXPECT_EQ(panel.MenuItemsWidth(), group->width());
}

TEST(MenuPanelTest, AForeignChildStopsTheArrangement)
{
    TvhMenuPanel panel;
    panel.resize(300, 36);
    auto* button = Button(&panel, 1);
    button->move(50, 3);
    // One child that is not a menu control is enough to stop the whole arrangement, so even the
    // valid button stays where it was moved.
    new QLabel(&panel);
    panel.SetMenuOrderSet(true);
    EXPECT_EQ(button->pos(), QPoint(50, 3));
}

TEST(MenuPanelTest, NestedPanelsOfSeparatorsDisappearAndTheLookSetsTheHeight)
{
    TvhMenuPanel panel;
    panel.resize(300, 36);
    auto* nested = new TvhMenuPanel(&panel);
    nested->SetMenuOrder(1);
    new TvhSpaceBar(nested);
    auto* filled = new TvhMenuPanel(&panel);
    filled->SetMenuOrder(2);
    Button(filled, 1);
    Button(filled, 2);
    panel.show();
    panel.SetMenuOrderSet(true);
    EXPECT_TRUE(nested->isHidden());
    EXPECT_EQ(filled->x(), 0);
    // Two buttons of 32 plus 4 give 68. The group starts at 0 because the hidden separator panel
    // before it takes no room.
    EXPECT_EQ(filled->width(), 68);
    // A nested panel of a fixed width keeps it and the next one follows.
    filled->SetFixedMenuWidth(76);
    auto* next = new TvhMenuPanel(&panel);
    next->SetMenuOrder(3);
    Button(next, 1);
    // Qt leaves a child added to an already visible parent hidden until it is shown explicitly,
    // and a hidden panel would not be placed.
    next->show();
    panel.ArrangeMenu();
    EXPECT_EQ(filled->width(), 76);
    EXPECT_EQ(next->x(), 76);
    panel.SetWin10Look(true);
    EXPECT_EQ(panel.height(), 42);
    EXPECT_EQ(filled->y(), 3);
    panel.SetWin10Look(false);
    EXPECT_EQ(panel.height(), 36);
    // The argument selects the look to ask about, so the answer is 42 although the panel itself is
    // back at 36.
    EXPECT_EQ(panel.DefaultHeight(true), 42);
}

TEST(MenuPanelTest, AButtonShownLaterIsPlacedWithTheFlatLook)
{
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    TvhMenuPanel panel;
    // The panel took the flat look when it was constructed and keeps it. Resetting the shared
    // style at once keeps the look from leaking into later tests.
    TvhStyle::Instance()->SetWin10Look(false);
    panel.resize(300, panel.DefaultHeight());
    auto* first = Button(&panel, 1);
    auto* later = Button(&panel, 2);
    later->hide();
    panel.show();
    panel.SetMenuOrderSet(true);
    EXPECT_EQ(first->pos(), QPoint(0, 3));
    later->show();
    // Showing the child only posts a layout request to its parent. Delivering that event here
    // makes the new position readable without running the event loop.
    QCoreApplication::sendPostedEvents(&panel, QEvent::LayoutRequest);
    EXPECT_EQ(later->pos(), QPoint(32, 3));
}

// A group of a flat bar, 30 high, arranges its own buttons at its top, inside it.
TEST(MenuPanelTest, AFlatGroupLowerThanTheBarKeepsItsButtonsInside)
{
    TvhMenuPanel panel;
    panel.SetWin10Look(true);
    panel.resize(300, panel.DefaultHeight());
    auto* group = new TvhMenuPanel(&panel);
    group->SetWin10Look(true);
    group->SetMenuOrder(1);
    group->resize(72, 30);
    auto* button = Button(group, 1);
    // The group arranges its own children separately from the outer panel. A button 30 high fills
    // the group, so the 3 pixel offset used in the bar would push its bottom edge out; it has to
    // sit at 0.
    group->SetMenuOrderSet(true);
    panel.show();
    panel.SetMenuOrderSet(true);
    EXPECT_EQ(group->geometry(), QRect(0, 3, 36, 30));
    EXPECT_EQ(button->pos(), QPoint(0, 0));
}

TEST(SpeedButtonTest, NewControlsTakeTheStylesLookAndWhiteGlyphPixelsTakeTheHotColour)
{
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    auto* button = new TvhSpeedButton;
    TvhStyle::Instance()->SetWin10Look(false);
    EXPECT_TRUE(button->Win10Look());
    EXPECT_EQ(button->ColorHot(), QColor(219, 219, 219));
    EXPECT_EQ(button->ColorPushed(), QColor(204, 204, 204));
    QPixmap glyph(8, 8);
    glyph.fill(Qt::white);
    button->SetGlyph(glyph);
    // Green differs from both the white glyph and the default hot colour, so the pixel read below
    // can only match if this setting is used.
    button->SetColorHot(QColor(0, 200, 0));
    button->setFixedSize(40, 40);
    TTestForm form(button);
    QTest::mouseMove(button, QPoint(20, 20));
    QCoreApplication::processEvents();
    // Without a registered hover the pixel checks would prove nothing, so the test stops here.
    ASSERT_TRUE(button->MouseInControl());
    const QImage hovered = button->grab().toImage();
    EXPECT_EQ(hovered.pixelColor(20, 20), QColor(0, 200, 0));
    button->SetDown(true);
    // The mouse is still over the button, which shows that the pushed colour wins over the hot
    // one.
    EXPECT_EQ(button->grab().toImage().pixelColor(20, 20), QColor(204, 204, 204));
}

TEST(SpeedButtonTest, AHoveredMenuButtonTakesTheHotColourAndAPressedFrameButtonIsDrawnPressed)
{
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    auto* menuButton = new TvhMenuFlatButton;
    TvhStyle::Instance()->SetWin10Look(false);
    QPixmap png(16, 16);
    png.fill(Qt::blue);
    menuButton->SetPngImage(png);
    auto* frameButton = new TSPSysFrameButton;
    frameButton->SetBtnType(sbScrollDown);
    frameButton->setFixedSize(17, 17);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(menuButton);
    layout->addWidget(frameButton);
    TTestForm form(row);
    ASSERT_TRUE(form.Active);

    // The corner pixel must differ before the hover; otherwise the equality after the mouse move
    // would say nothing.
    EXPECT_NE(menuButton->grab().toImage().pixelColor(1, 1), QColor(219, 219, 219));
    QTest::mouseMove(menuButton, QPoint(16, 15));
    QCoreApplication::processEvents();
    EXPECT_EQ(menuButton->grab().toImage().pixelColor(1, 1), QColor(219, 219, 219));

    // Taken before the press as the reference picture. Press and release are sent separately so
    // that the button can be grabbed while it is held down.
    const QImage normal = frameButton->grab().toImage();
    QTest::mousePress(frameButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(frameButton->DrawsPressed());
    EXPECT_NE(frameButton->grab().toImage(), normal);
    QTest::mouseRelease(frameButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(frameButton->DrawsPressed());
}

TEST(ThemeTest, ColoursFollowTheLookAndTheScheme)
{
    // The name is kept rather than the pointer, because QApplication owns its style and deletes it
    // when another is set. The checks are EXPECTs, which carry on after a failure, so the
    // restoring lines at the end are still reached.
    const QString styleName = QApplication::style()->name();
    const QPalette saved = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    EXPECT_FALSE(Txptheme::ThemesEnabled());
    EXPECT_EQ(Txptheme::BorderColor(), QColor(Qt::black));
    EXPECT_EQ(Txptheme::FrameLightColor(), QColor(Qt::white));
    EXPECT_EQ(Txptheme::FrameDarkColor(), QColor(128, 128, 128));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_TRUE(Txptheme::ThemesEnabled());
    QPalette palette = saved;
    // A highlight that belongs to no known scheme gives jkxpOther and its own border colour. The
    // scheme is read from the inactive colours, the only group changed here.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(1, 2, 3));
    QApplication::setPalette(palette);
    EXPECT_EQ(Txptheme::JakieKoloryXP(), jkxpOther);
    EXPECT_EQ(Txptheme::BorderColor(), QColor(127, 157, 185));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(212, 214, 186));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);
    EXPECT_EQ(Txptheme::JakieKoloryXP(), jkxpOlive);
    EXPECT_EQ(Txptheme::BorderColor(), QColor(164, 185, 127));
    EXPECT_EQ(Txptheme::FrameLightColor(), QColor(245, 245, 245));
    QApplication::setPalette(saved);
    QApplication::setStyle(QStyleFactory::create(styleName));
    // The two texts differ only in their last digit, which pins the boundary between accepted and
    // refused.
    EXPECT_TRUE(Txptheme::IsWindowsXPText(QStringLiteral("002.005.001")));
    EXPECT_FALSE(Txptheme::IsWindowsXPText(QStringLiteral("002.005.000")));
}

TEST(FrameButtonTest, EveryKindIsDrawnByTheStyleAndDisabledDiffers)
{
    const QString styleName = QApplication::style()->name();
    for (const QString& look : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
        QApplication::setStyle(QStyleFactory::create(look));
        // The loop casts plain integers to the enum, so it relies on the kinds from sbButton3State
        // to sbSizeGrip having consecutive values.
        for (int kind = sbButton3State; kind <= sbSizeGrip; ++kind) {
            TSPSysFrameButton button;
            button.resize(17, 17);
            button.SetBtnType(TSysBtnType(kind));
            const QImage enabled = button.grab().toImage();
            // Same size and format as the grabbed picture, filled with the window colour, so a
            // difference means that something was drawn.
            QImage blank(enabled.size(), enabled.format());
            blank.fill(button.palette().color(QPalette::Window));
            EXPECT_NE(enabled, blank) << look.toStdString() << " " << kind;
        }
        TSPSysFrameButton combo;
        combo.resize(17, 17);
        combo.SetBtnType(sbScrollCombo);
        const QImage enabled = combo.grab().toImage();
        combo.setEnabled(false);
        EXPECT_TRUE(combo.DrawsDisabled());
        EXPECT_NE(combo.grab().toImage(), enabled) << look.toStdString();
        combo.setEnabled(true);
        // The button is enabled again first, so auto-raise is the only change from the reference
        // picture. The difference is expected under the Windows style only.
        combo.setAutoRaise(true);
        if (look == QStringLiteral("Windows")) {
            EXPECT_NE(combo.grab().toImage(), enabled);
        }
    }
    QApplication::setStyle(QStyleFactory::create(styleName));
}

} // namespace
