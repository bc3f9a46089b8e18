/*
 * Checks the strip of kit-editing check boxes that TPanelPrintParam adds on its right side, using
 * a minimal panel and a Boolean parameter that names this panel as its editor. Flags go from the
 * parameter to the check boxes when the panel is built, and return only on GetFromPanel. The cases
 * cover a parameter that may move to the main window, one bound to the kit page, and a panel built
 * outside kit editing, which has no strip and is enabled or disabled by CanChange.
 */
#include "print/engine/settings/PrintParam.h"
#include "print/engine/ui/PanelPrintParam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The least editor panel: a caption on the left of the kit strip.
class TCaptionPanel : public TPanelPrintParam {
public:
    TCaptionPanel(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
        : TPanelPrintParam(aOwner, aEditForKit, aPrintParam), FCaption(new QLabel(QStringLiteral("Drukuj ramkę"), this))
    {
        resize(400, 70);
    }
    // Only the left edge matters to this panel; the other two positions are ignored.
    void SetPositions(int aLeft, int, int) override { FCaption->move(aLeft, 4); }

    // Has the shape fPanelClass expects, so a parameter can name this panel as the one to build
    // for it.
    static TPanelPrintParam* Make(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    {
        return new TCaptionPanel(aOwner, aEditForKit, aPrintParam);
    }

private:
    QLabel* FCaption;
};

class TBoolWithPanel : public TPrintParamBool {
public:
    TBoolWithPanel(int32_t no, TPrintParamWindow window) : TPrintParamBool(no, QStringLiteral("Drukuj ramkę"), true)
    {
        // Lets TPanelPrintParamList::AddPanel build a TCaptionPanel for this parameter.
        fPanelClass = &TCaptionPanel::Make;
        fPrintParamOnWindow = window;
    }
};

// Clicks near the left edge, on the box itself: a check box reacts only over its mark and text, so
// the middle of a wide one could miss.
void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

TEST(KitStripTest, KitEditingShowsTheStripAndCarriesTheFlags)
{
    QWidget window;
    window.resize(420, 200);
    TBoolWithPanel param(12, ppwOptions);
    // Set before the panel is built, because the strip takes its state from the parameter then.
    param.SetIsSaved(true);
    TPanelPrintParamList panels;
    TPanelPrintParam* panel = panels.AddPanel(&param, &window, true);
    ASSERT_NE(panel, nullptr);
    // One parameter has at most one panel in a list: the second request gives null and the first
    // panel stays registered.
    EXPECT_EQ(panels.AddPanel(&param, &window, true), nullptr);
    EXPECT_EQ(panels.GetPanel(&param), panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QFrame* strip = panel->PanelForEditKitCtrls();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), TPanelPrintParam::KitStripWidth);
    // QRect::right() is x + width - 1, so a strip flush with the panel's edge ends at width - 1.
    EXPECT_EQ(strip->geometry().right(), panel->width() - 1);
    // Hidden, yet it still takes its place in the layout, as the row below is measured from it,
    // and its flag must come through GetFromPanel unchanged.
    EXPECT_FALSE(panel->CBIsSaved()->isVisible());
    EXPECT_TRUE(panel->CBCanChange()->isVisible());
    ASSERT_NE(panel->CBAdvanced(), nullptr);
    EXPECT_EQ(panel->CBCanChange()->text(), QStringLiteral("Pozwól zmienić"));
    EXPECT_EQ(panel->CBAdvanced()->text(), QStringLiteral("Na głównym oknie"));
    EXPECT_EQ(panel->CBIsSaved()->text(), QStringLiteral("Zapisz do wzorca"));
    EXPECT_TRUE(panel->CBIsSaved()->toolTip().contains(QStringLiteral("wsz;elkie zmiany")));
    EXPECT_TRUE(panel->CBAdvanced()->toolTip().startsWith(QStringLiteral("Umożliwia umieszczenie parametru na głownym")));
    EXPECT_EQ(panel->CBCanChange()->x(), 4);
    // bottom() is the last pixel row inside a widget, so + 3 leaves two empty rows between boxes,
    // and the + 21 below leaves twenty under the last one.
    EXPECT_EQ(panel->CBCanChange()->y(), panel->CBIsSaved()->geometry().bottom() + 3);
    EXPECT_EQ(panel->CBAdvanced()->y(), panel->CBCanChange()->geometry().bottom() + 3);
    EXPECT_EQ(strip->minimumHeight(), panel->CBAdvanced()->geometry().bottom() + 21);
    EXPECT_TRUE(panel->CBCanChange()->isChecked());
    EXPECT_FALSE(panel->CBAdvanced()->isChecked());

    // Each click reverses the state checked just above: CanChange goes to false, and ticking the
    // other box moves the parameter from ppwOptions to ppwMain.
    Click(panel->CBCanChange());
    Click(panel->CBAdvanced());
    panels.GetFromPanel();
    EXPECT_FALSE(param.CanChange());
    EXPECT_EQ(param.PrintParamOnWindow(), ppwMain);
    EXPECT_TRUE(param.IsSaved());

    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KitStrip.png"));
    ASSERT_TRUE(window.grab().save(png));

    panels.RemovePanel(&param);
    EXPECT_FALSE(panels.Exists(&param));
}

TEST(KitStripTest, KitPageParametersHaveNoMainWindowChoice)
{
    QWidget window;
    TBoolWithPanel param(13, ppwKit);
    TCaptionPanel panel(&window, true, &param);
    EXPECT_EQ(panel.CBAdvanced(), nullptr);
    // Without the second choice the strip ends under CBCanChange, with the same margin as before.
    EXPECT_EQ(panel.PanelForEditKitCtrls()->minimumHeight(), panel.CBCanChange()->geometry().bottom() + 21);
    panel.CBCanChange()->setChecked(false);
    panel.GetFromPanel();
    // With no check box for it, GetFromPanel must leave the window value alone.
    EXPECT_EQ(param.PrintParamOnWindow(), ppwKit);
    EXPECT_FALSE(param.CanChange());
}

TEST(KitStripTest, OutsideKitEditingThePanelFollowsCanChange)
{
    QWidget window;
    TBoolWithPanel param(14, ppwMain);
    param.SetCanChange(false);
    TCaptionPanel panel(&window, false, &param);
    EXPECT_EQ(panel.PanelForEditKitCtrls(), nullptr);
    // CanChange reaches the panel through SetToPanel, so it is called again after each change of
    // the flag.
    panel.SetToPanel();
    EXPECT_FALSE(panel.isEnabled());
    param.SetCanChange(true);
    panel.SetToPanel();
    EXPECT_TRUE(panel.isEnabled());
}

} // namespace
