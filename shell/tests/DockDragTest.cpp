/*
 * Drives docking by mouse with simulated events and compares the outcome with fixed geometry. The
 * first tests ask the target indicator and the transparent preview directly, without a main
 * window. The DockDragTest fixture then builds a main window with an 800 by 600 panel and three
 * docked windows; its window drags run from PressCaption() through a move over the indicator to a
 * release, which either docks the window in a zone or leaves it floating. The fixture replaces
 * global hooks and the clock of the dock manager, so SetUp() and TearDown() must stay in step.
 */
#include "foundation/settings/ScreenMetrics.h"
#include "shell/docking/oDockableButtons.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/docking/vhDragObjects.h"
#include "shell/docking/vhTransparentForms.h"
#include "shell/tests/DockTestWindows.h"
#include "testing/TempDir.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace dockTest;

// A list window that may be docked and remembers its last close.
class TOknoZamykane : public TOknoDokowane {
    Q_OBJECT

public:
    using TOknoDokowane::TOknoDokowane;
    // Q_INVOKABLE puts the method into the meta-object, so a caller that holds only a QWidget can
    // reach it by name. Because the Q_OBJECT class stands in a .cpp file, the include of
    // DockDragTest.moc at the end is needed for it to link.
    Q_INVOKABLE int GetLastCloseAction() const { return LastCloseAction; }
    // Records the requests in order, so a test can compare the whole sequence: {true, false} means
    // locked once and then released once.
    Q_INVOKABLE void SetLockSizing(bool aValue) { Locks.append(aValue); }
    int LastCloseAction = 0;
    QList<bool> Locks;
};

// Tells the marks from other labels by their text. The list follows the order of the indicator's
// children and is a snapshot, so fetch it again after UpdateControls().
QList<QLabel*> Marks(const TfDockableButtons& aIndicator)
{
    QList<QLabel*> marks;
    for (QLabel* label : aIndicator.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->text() == QLatin1String("X"))
            marks.append(label);
    }
    return marks;
}

TEST(DockableButtonsTest, TheCrossAndTheArrowsAnswerTheirTargets)
{
    TfDockableButtons indicator;
    // With the cross at a known place, the points below read as 245 + x, 171 + y, where x and y
    // are offsets inside the cross.
    indicator.I_Center->move(245, 171);
    // The case at offset (40, 10) depends on this: the upper arm is refused, so a point on it
    // answers diNone, just as the middle (45, 45) and the corner (5, 5) do.
    indicator.SetEnableDockImage(TDockImage::diInnerTop, false);
    const struct {
        QPoint Point;
        TDockImage Target;
    } cases[] = {
        {{13 + 5, 202 + 5}, TDockImage::diLeft},
        {{546 + 30, 202 + 28}, TDockImage::diRight},
        {{274, 6}, TDockImage::diTop},
        {{274 + 10, 382 + 30}, TDockImage::diBottom},
        {{245 + 0, 171 + 30}, TDockImage::diInnerLeft},
        {{245 + 29, 171 + 58}, TDockImage::diInnerLeft},
        {{245 + 40, 171 + 10}, TDockImage::diNone},
        {{245 + 60, 171 + 30}, TDockImage::diInnerRight},
        {{245 + 58, 171 + 88}, TDockImage::diInnerBottom},
        {{245 + 45, 171 + 45}, TDockImage::diNone},
        {{245 + 5, 171 + 5}, TDockImage::diNone},
        {{100, 100}, TDockImage::diNone},
    };
    for (const auto& test : cases)
        EXPECT_EQ(indicator.CalcDockImage(test.Point, false), test.Target) << test.Point.x() << "," << test.Point.y();
    // The flag true says that the point is in screen coordinates. (20, 210) is mapped to the
    // screen first and must still be found on the left arrow.
    EXPECT_EQ(indicator.CalcDockImage(indicator.mapToGlobal(QPoint(20, 210)), true), TDockImage::diLeft);

    // The inner and the outer target of a side share one alignment, so the alignment alone cannot
    // tell which of the two was hit.
    const std::pair<TDockImage, TAlign> aligns[] = {
        {TDockImage::diLeft, TAlign::alLeft},          {TDockImage::diInnerLeft, TAlign::alLeft},
        {TDockImage::diTop, TAlign::alTop},            {TDockImage::diInnerTop, TAlign::alTop},
        {TDockImage::diRight, TAlign::alRight},        {TDockImage::diInnerRight, TAlign::alRight},
        {TDockImage::diBottom, TAlign::alBottom},      {TDockImage::diInnerBottom, TAlign::alBottom},
        {TDockImage::diTab, TAlign::alClient},         {TDockImage::diNone, TAlign::alNone},
    };
    for (const auto& [image, align] : aligns)
        EXPECT_EQ(TfDockableButtons::CalcAlign(image), align);
}

TEST(DockableButtonsTest, RefusedSideTargetsCarryARedX)
{
    TfDockableButtons indicator;
    EXPECT_FALSE(indicator.GetEnableDockImage(TDockImage::diTab));
    indicator.SetEnableDockImage(TDockImage::diLeft, false);
    indicator.SetEnableDockImage(TDockImage::diInnerBottom, false);
    // Two targets are refused, but the mark of an inner one also depends on the cross being shown.
    // The indicator itself is not visible yet, so isVisible() would be false in both passes; what
    // differs between them is the explicit hide() and show() of the cross.
    indicator.I_Center->hide();
    indicator.UpdateControls();
    ASSERT_EQ(Marks(indicator).size(), 1);
    EXPECT_FALSE(indicator.I_Left->isEnabled());
    EXPECT_EQ(Marks(indicator).front()->geometry().center(), indicator.I_Left->geometry().center());
    QLabel* mark = Marks(indicator).front();
    EXPECT_EQ(mark->palette().color(QPalette::WindowText), QColor(Qt::red));
    // QFontInfo gives the size really in use, whereas QFont::pointSizeF() returns -1 for a font
    // that was set in pixels.
    EXPECT_DOUBLE_EQ(mark->font().pointSizeF(), QFontInfo(indicator.font()).pointSizeF() + 6);

    indicator.I_Center->show();
    indicator.UpdateControls();
    const QList<QLabel*> marks = Marks(indicator);
    ASSERT_EQ(marks.size(), 2);
    // The lower arm spans the offsets (30, 60) to (58, 88), both corners included, so its mark has
    // to be centred on (44, 74).
    const QRect innerBottom = QRect(QPoint(30, 60), QPoint(58, 88)).translated(indicator.I_Center->pos());
    EXPECT_EQ(marks.back()->geometry().center(), innerBottom.center());
    EXPECT_EQ(indicator.CalcDockImage(innerBottom.center(), false), TDockImage::diNone);
    indicator.show();
    indicator.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/dock-indicator.png"));
}

TEST(TransparentFormTest, IsAFramelessTopPreviewTheMousePassesThrough)
{
    TTransparentForm form;
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(form.testAttribute(Qt::WA_TransparentForMouseEvents));
    // An opacity of 100 on a scale up to 255 is about 0.39 on Qt's scale from 0 to 1.
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 100 / 255.0);
    EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Highlight));
}

class DockDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DockingActive = true;
        Main = std::make_unique<TTestMainWindow>(Dir.Path());
        vhDockingUtils::SetMainDockPanel(Main->Panel);
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        Manager = TvhDockManager::GetMainInstance();
        // The manager reads Now as its clock, so the test decides how much time passes. The lambda
        // holds this, which is why TearDown() must put the old function back before the fixture is
        // gone.
        TvhDockManager::TickCount = [this] { return Now; };
        TTransparentDragDockObject::InstallStartHook();
        Main->Open(Main->Action(QStringLiteral("AKontrahenci")));
        Towary = Main->Open(Main->Action(QStringLiteral("ATowary")));
        // Dokumenty is the window that the tests drag. It is placed under Towary, which therefore
        // has to be open first.
        Dokumenty = Main->Open(Main->Action(QStringLiteral("ADokumenty")), TAlign::alBottom, Towary);
        Manager->ReUpdateALL();
    }
    void TearDown() override
    {
        TvhDockManager::TickCount = Saved;
        TvhDockManager::BeginDockDrag = {};
        Main.reset();
        DockingActive = false;
    }

    // Presses on the window's caption and moves far enough for the drag to start.
    void PressCaption(QWidget* aWindow)
    {
        // The caption belongs to the panel and lies above the window, so the point is half a
        // grabber above the window's top edge and the events go to the panel.
        const QPoint caption(aWindow->x() + 20, aWindow->y() - Manager->GrabberSize() / 2);
        QTest::mousePress(Main->Panel, Qt::LeftButton, {}, caption);
        // Moves the clock on, so that the press and the moves do not share a tick. The first move
        // covers 3 + 3 = 6 pixels, below Qt's default drag distance of 10, and the second goes
        // beyond it; after that a drag object must exist and the window must be hidden.
        Now += 25;
        QTest::mouseMove(Main->Panel, caption + QPoint(3, 3));
        QTest::mouseMove(Main->Panel, caption + QPoint(3 + QApplication::startDragDistance(), 3));
        ASSERT_NE(TTransparentDragDockObject::Current(), nullptr);
        ASSERT_TRUE(aWindow->isHidden());
    }
    // The panel point over a point of the indicator.
    QPoint OverIndicator(const QPoint& aPoint) const
    {
        return Main->Panel->mapFromGlobal(TTransparentDragDockObject::Indicator()->mapToGlobal(aPoint));
    }
    // geometry() is relative to the parent, so this fits direct children of the indicator. For an
    // arm of the cross, use OverIndicator() with the position of the cross added.
    QPoint OverImage(const QWidget* aImage) const { return OverIndicator(aImage->geometry().center()); }

    vhtest::TempDir Dir;
    std::unique_ptr<TTestMainWindow> Main;
    TvhDockManager* Manager = nullptr;
    QWidget* Towary = nullptr;
    QWidget* Dokumenty = nullptr;
    uint32_t Now = 1000;
    // Filled when the fixture object is made, before SetUp() replaces TickCount, so it holds the
    // original clock.
    std::function<uint32_t()> Saved = TvhDockManager::TickCount;
};

TEST_F(DockDragTest, DroppingOnTheRightArrowDocksIntoTheRightHalf)
{
    PressCaption(Dokumenty);
    TfDockableButtons* indicator = TTransparentDragDockObject::Indicator();
    const QPoint target = OverImage(indicator->I_Right);
    QTest::mouseMove(Main->Panel, target);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->geometry(), QRect(Main->Panel->mapToGlobal(QPoint(0, 0)), Main->Panel->size()));
    EXPECT_EQ(TTransparentDragDockObject::Current()->DockImage(), TDockImage::diRight);
    TDockTransparentForm* preview = TTransparentDragDockObject::TransparentForm();
    EXPECT_TRUE(preview->isVisible());
    // The preview shows the place the window would take: half of 800 is 400, so it starts at x =
    // 400 and is 400 wide at the full height of 600.
    EXPECT_EQ(preview->geometry(),
              QRect(Main->Panel->mapToGlobal(QPoint(400, 0)), QSize(400, 600)));
    indicator->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/dock-indicator-drag.png"));

    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, target);
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(Dokumenty->isVisible());
    EXPECT_EQ(Dokumenty->parentWidget(), Main->Panel);
    TvhDockZone* zone = Manager->ZoneByCC(Dokumenty);
    ASSERT_NE(zone, nullptr);
    // An outer target docks against the whole panel, so the new zone sits directly under the top
    // zone. doVertical means zones side by side; the stacked ones in the next test are
    // doHorizontal.
    EXPECT_EQ(zone->ParentZone(), Manager->TopZone());
    EXPECT_EQ(zone->ParentOrientation(), TDockOrientation::doVertical);
    EXPECT_EQ(zone, Manager->TopZone()->LastVisibleChild());
    // The border between the zones may take its width out of either half, so the window may begin
    // up to BorderWidth() before 400.
    EXPECT_GE(Dokumenty->x(), 400 - Manager->BorderWidth());
}

TEST_F(DockDragTest, HoveringADockedWindowOffersItsInnerTargets)
{
    PressCaption(Dokumenty);
    TfDockableButtons* indicator = TTransparentDragDockObject::Indicator();
    // The point is 50 below the middle of Towary to show that the cross is centred on the hovered
    // window and not on the mouse. The geometry is read after PressCaption(), when Dokumenty has
    // already left the layout.
    QTest::mouseMove(Main->Panel, Towary->geometry().center() + QPoint(0, 50));
    EXPECT_EQ(indicator->HostControl(), Towary);
    ASSERT_TRUE(indicator->I_Center->isVisible());
    EXPECT_EQ(indicator->mapToGlobal(indicator->I_Center->geometry().center()),
              Towary->mapToGlobal(Towary->rect().center()));
    // Worked out only after the hover, because that is what moves the cross over Towary. Offset
    // (44, 75) lies inside the lower arm.
    const QPoint innerBottom = OverIndicator(indicator->I_Center->pos() + QPoint(44, 75));
    QTest::mouseMove(Main->Panel, innerBottom);
    EXPECT_EQ(TTransparentDragDockObject::Current()->DockImage(), TDockImage::diInnerBottom);
    // An odd height gives its spare pixel to the lower half: for 301 the preview begins at 150 and
    // is 301 - 150 = 151 high.
    const QRect lowerHalf(Towary->mapToGlobal(QPoint(0, Towary->height() / 2)),
                          QSize(Towary->width(), Towary->height() - Towary->height() / 2));
    EXPECT_EQ(TTransparentDragDockObject::TransparentForm()->geometry(), lowerHalf);

    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, innerBottom);
    TvhDockZone* zone = Manager->ZoneByCC(Dokumenty);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->ParentZone(), Manager->ZoneByCC(Towary)->ParentZone());
    EXPECT_EQ(zone->ParentOrientation(), TDockOrientation::doHorizontal);
    EXPECT_GT(Dokumenty->y(), Towary->y());
}

TEST_F(DockDragTest, AWindowTooWideForTheRestGetsItsSideTargetsRefused)
{
    // Must be set before the drag, because the refused targets are expected to be known as soon as
    // PressCaption() returns. A width of 560 leaves 240 of the panel's 800 for the other windows,
    // too little for docking at a side, while the top and the bottom stay open.
    Dokumenty->setMinimumWidth(560);
    PressCaption(Dokumenty);
    TfDockableButtons* indicator = TTransparentDragDockObject::Indicator();
    EXPECT_FALSE(indicator->GetEnableDockImage(TDockImage::diLeft));
    EXPECT_FALSE(indicator->GetEnableDockImage(TDockImage::diRight));
    EXPECT_TRUE(indicator->GetEnableDockImage(TDockImage::diTop));
    EXPECT_TRUE(indicator->GetEnableDockImage(TDockImage::diBottom));
    QList<QPoint> centres;
    for (QLabel* mark : Marks(*indicator))
        centres.append(mark->geometry().center());
    EXPECT_TRUE(centres.contains(indicator->I_Left->geometry().center()));
    EXPECT_TRUE(centres.contains(indicator->I_Right->geometry().center()));
    EXPECT_FALSE(centres.contains(indicator->I_Top->geometry().center()));
    EXPECT_FALSE(centres.contains(indicator->I_Bottom->geometry().center()));

    // A drop on a refused arrow counts as a drop on no target: the window ends up floating and has
    // no zone.
    const QPoint right = OverImage(indicator->I_Right);
    QTest::mouseMove(Main->Panel, right);
    EXPECT_EQ(TTransparentDragDockObject::Current()->DockImage(), TDockImage::diNone);
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, right);
    EXPECT_EQ(Manager->ZoneByCC(Dokumenty), nullptr);
    EXPECT_TRUE(Dokumenty->isWindow());
}

TEST_F(DockDragTest, ADropOutsideEveryTargetFloatsTheWindowOnTheScreen)
{
    PressCaption(Dokumenty);
    const QPoint corner(795, 595);
    QTest::mouseMove(Main->Panel, corner);
    EXPECT_EQ(TTransparentDragDockObject::Current()->DockImage(), TDockImage::diNone);
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, corner);
    EXPECT_TRUE(Dokumenty->isWindow());
    EXPECT_TRUE(Dokumenty->isVisible());
    EXPECT_FALSE(Manager->FormsList().contains(Dokumenty));
    const QRect screen(QPoint(0, 0), ScreenMetrics::ScreenSize());
    EXPECT_TRUE(screen.contains(Dokumenty->geometry())) << Dokumenty->geometry().x() << "," << Dokumenty->geometry().y();
    // Placed at the drop point, the window could hang over the screen's edge, so it has to be
    // shifted back until it fits. Its last pixel then falls on the screen's last pixel, since
    // bottomRight() of a QRect is still inside the rectangle.
    EXPECT_EQ(Dokumenty->geometry().bottomRight(), screen.bottomRight());
}

TEST_F(DockDragTest, CanDockMeasuresWhatIsLeftBesideAndBelow)
{
    TOknoDokowane window(Dir.Path(), Main->Action(QStringLiteral("ADokumenty")));
    // Vert stands for docking side by side and Horiz for stacking. In the 800 by 600 panel a
    // minimum width of 560 leaves 240 and rules out Vert, a minimum height of 440 leaves 160 and
    // rules out Horiz, and a width of 800 leaves nothing and rules out both.
    const struct {
        QSize Minimum;
        bool Vert;
        bool Horiz;
    } cases[] = {
        {{120, 80}, true, true},
        {{560, 80}, false, true},
        {{120, 440}, true, false},
        {{800, 80}, false, false},
    };
    for (const auto& test : cases) {
        window.setMinimumSize(test.Minimum);
        bool vert = false;
        bool horiz = false;
        TDockingUtils::CanDock(&window, nullptr, Main->Panel, vert, horiz);
        EXPECT_EQ(vert, test.Vert) << test.Minimum.width() << "x" << test.Minimum.height();
        EXPECT_EQ(horiz, test.Horiz) << test.Minimum.width() << "x" << test.Minimum.height();
    }
    window.setMinimumSize(120, 80);
    bool vert = false;
    bool horiz = false;
    // The panel itself in place of a window is accepted both ways. This also leaves both flags
    // true, so the false expected after the next call cannot be left over.
    TDockingUtils::CanDock(Main->Panel, nullptr, Main->Panel, vert, horiz);
    EXPECT_TRUE(vert && horiz);
    auto* icons = new QWidget(Main.get());
    // The reserve goes by object name and counts the panel while it is hidden. 600 - 530 = 70 is
    // less than the window's minimum height of 80, so both directions are refused. Once the panel
    // is shown, the reserve drops to 0.
    icons->setObjectName(QStringLiteral("P_Ikony"));
    icons->setGeometry(0, 0, 10, 530);
    icons->hide();
    EXPECT_EQ(TDockingUtils::ReservedPanelHeight(), 530);
    TDockingUtils::CanDock(&window, nullptr, Main->Panel, vert, horiz);
    EXPECT_FALSE(vert || horiz);
    icons->show();
    EXPECT_EQ(TDockingUtils::ReservedPanelHeight(), 0);
    // The hidden widths of both bars add up: 30 + 30 = 60.
    for (const QString& name : {QStringLiteral("P_PasekUlubione"), QStringLiteral("S_PasekUlubione")}) {
        auto* bar = new QWidget(Main.get());
        bar->setObjectName(name);
        bar->setGeometry(0, 0, 30, 10);
        bar->hide();
    }
    EXPECT_EQ(TDockingUtils::ReservedPanelWidth(), 60);
}

TEST_F(DockDragTest, ShowDockableFormDocksAnMdiChildAndRefusesTheRest)
{
    auto* freed = new TOknoZamykane(Dir.Path(), Main->Action(QStringLiteral("ADokumenty")));
    freed->LastCloseAction = TDockingUtils::caFree;
    EXPECT_FALSE(TDockingUtils::ShowDockableForm(freed, Main->Panel));
    delete freed;

    TOknoListy plain(Dir.Path(), Main->Action(QStringLiteral("ATowary")));
    EXPECT_FALSE(TDockingUtils::ShowDockableForm(&plain, Main->Panel));
    // The refusal has a side effect: a form that cannot be docked is made to stay on top.
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QMdiArea area;
    auto* child = new TOknoZamykane(Dir.Path(), Main->Action(QStringLiteral("AMiejsca")));
    child->setObjectName(QStringLiteral("Mdi"));
    // The area wraps the child in a QMdiSubWindow and takes it over, so docking has to move it out
    // to the panel. The recorded locks show that sizing is locked and released again during the
    // call.
    area.addSubWindow(child);
    EXPECT_TRUE(TDockingUtils::ShowDockableForm(child, Main->Panel));
    EXPECT_EQ(child->Locks, (QList<bool>{true, false}));
    EXPECT_EQ(child->parentWidget(), Main->Panel);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(Manager->ZoneByCC(child)->ParentZone(), Manager->TopZone());
    EXPECT_TRUE(TDockingUtils::ShowDockableForm(child, Main->Panel));

    // UnDock() answers false for a window that is not docked and for a null panel. After the
    // successful call the child is a window of its own, and the test deletes it.
    EXPECT_FALSE(TDockingUtils::UnDock(Main->Panel, &plain));
    EXPECT_FALSE(TDockingUtils::UnDock(nullptr, child));
    EXPECT_TRUE(TDockingUtils::UnDock(Main->Panel, child));
    EXPECT_TRUE(child->isWindow());
    EXPECT_EQ(Manager->ZoneByCC(child), nullptr);
    delete child;
}

TEST_F(DockDragTest, DraggingAStripTowardsTheRightEdgeMovesItThere)
{
    auto* strip = new QWidget(Main.get());
    strip->setGeometry(0, 0, 800, 24);
    ControlAlign::SetAlign(strip, TAlign::alTop);
    strip->show();
    QList<TAlign> before;
    QList<TAlign> after;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(400, 10));
    // Created while the button is held on the strip. The later moves and the release go to Main,
    // so the drag object has to follow the mouse beyond the widget it moves.
    auto* drag = new TTransparentDragControlObject(strip);
    drag->SetDockSite(Main->Panel);
    drag->OnBeforeAlignChange = [&before](QObject*, TAlign aAlign) { before.append(aAlign); };
    drag->OnAfterAlignChange = [&after, strip](QObject*, TAlign aAlign) {
        after.append(aAlign);
        EXPECT_EQ(ControlAlign::GetAlign(strip), aAlign);
    };
    QTest::mouseMove(strip, QPoint(420, 12));
    // The mouse is still near the top, the side the strip already has, so no preview is due.
    EXPECT_FALSE(TTransparentDragControlObject::PreviewForm()->isVisible());
    QTest::mouseMove(Main.get(), QPoint(790, 300));
    TTransparentForm* preview = TTransparentDragControlObject::PreviewForm();
    EXPECT_TRUE(preview->isVisible());
    const QPoint origin = Main->Panel->mapToGlobal(QPoint(0, 0));
    // The strip keeps its thickness of 24 but stands upright: it starts at 800 - 24 = 776 from the
    // panel's left edge and 24 above its top, and is 600 + 24 = 624 long.
    EXPECT_EQ(preview->geometry(), QRect(QPoint(origin.x() + 800 - 24, origin.y() - 24), QSize(24, 624)));
    QTest::mouseRelease(Main.get(), Qt::LeftButton, {}, QPoint(790, 300));
    EXPECT_EQ(ControlAlign::GetAlign(strip), TAlign::alRight);
    // Both handlers run once for the whole drag, and the second one already finds the new
    // alignment on the strip.
    EXPECT_EQ(before, QList<TAlign>{TAlign::alRight});
    EXPECT_EQ(after, QList<TAlign>{TAlign::alRight});

    // Taken in an 800 by 600 area, (600, 100) is 100 from the top and 200 from the right and goes
    // to the top. (700, 100) is 100 from both and goes to the right, so a side edge wins that tie,
    // as it does for the left at (100, 100).
    const struct {
        QPoint Point;
        TAlign Side;
    } sides[] = {
        {{790, 300}, TAlign::alRight}, {{10, 300}, TAlign::alLeft},  {{400, 5}, TAlign::alTop},
        {{400, 595}, TAlign::alBottom}, {{600, 100}, TAlign::alTop}, {{700, 100}, TAlign::alRight},
        {{100, 100}, TAlign::alLeft},   {{100, 550}, TAlign::alBottom},
    };
    TTransparentDragControlObject probe(strip);
    for (const auto& test : sides)
        EXPECT_EQ(probe.TargetAlign(test.Point), test.Side) << test.Point.x() << "," << test.Point.y();
    // This probe has no mouse release to end it, so it is finished by hand before it leaves scope.
    probe.Finished();
}

} // namespace

#include "DockDragTest.moc"
