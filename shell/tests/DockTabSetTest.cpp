/*
 * Drives a dock tab strip through real mouse, menu and focus events and checks what happens to the
 * windows behind its tabs. The fixture builds a main window with the strip above its dock panel
 * and registers both as the global main ones, so that the docking code finds them without being
 * passed them. The tests then fill the strip with tabs, or open windows in the panel, and read
 * back titles, indexes, menu items and the manager's list of forms. Geometry is read from the
 * strip at run time, so a test lays out its tabs before it aims at one.
 */
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/tests/DockTestWindows.h"
#include "testing/TempDir.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace dockTest;

// Makes a set that has nothing but its name filled in. It comes back as a unique_ptr so that it
// can be pushed straight into a TvhDockGroups list, which then owns it.
std::unique_ptr<TvhDockGroup> Group(const QString& aName)
{
    auto group = std::make_unique<TvhDockGroup>();
    group->Name = aName;
    return group;
}

// Owns the main window; Strip and Manager are plain pointers that tests may use only between SetUp
// and TearDown. The strip is created on the main window and is not deleted separately.
class DockTabSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Docking is switched on before any window exists and off again after the main window is
        // gone, so it covers the whole life of the windows under test.
        DockingActive = true;
        Main = std::make_unique<TTestMainWindow>(Dir.Path());
        // The height is the strip's 36 plus the panel's 600, so the two fill the window without
        // overlapping.
        Main->resize(800, 636);
        Strip = new TvhDockTabSet(Main.get());
        Strip->setGeometry(0, 0, 800, 36);
        Main->Panel->setGeometry(0, 36, 800, 600);
        vhDockingUtils::SetMainDockPanel(Main->Panel);
        vhDockingUtils::SetMainDockTabSet(Strip);
        Main->show();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // therefore must not rely on Manager.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        Manager = TvhDockManager::GetMainInstance();
    }
    void TearDown() override
    {
        // The global pointer is cleared first, because resetting Main destroys the strip and would
        // leave the pointer dangling.
        vhDockingUtils::SetMainDockTabSet(nullptr);
        Main.reset();
        DockingActive = false;
    }

    // Five list windows as tabs, "Okno 1" to "Okno 5".
    QList<QWidget*> FiveTabs()
    {
        // The returned list is in tab order, so windows[3] is the window of tab 3. The pointers go
        // stale once a window is closed, because each window is set to delete itself on close.
        QList<QWidget*> windows;
        for (int index = 1; index <= 5; ++index) {
            auto* window = new TOknoDokowane(Dir.Path(), Main->Action(QStringLiteral("ADokumenty")));
            // All five windows come from the same action, so the constructor gives them the same
            // object name and title; both are replaced below to tell the tabs apart.
            window->setObjectName(QStringLiteral("Okno%1").arg(index));
            window->setWindowTitle(QStringLiteral("Okno %1").arg(index));
            window->setAttribute(Qt::WA_DeleteOnClose);
            Strip->DockClient(window);
            windows.append(window);
        }
        // repaint() paints at once instead of waiting for the event loop, so the tests can read
        // the tab rectangles straight after this call.
        Strip->repaint();
        return windows;
    }
    QStringList Titles() const
    {
        QStringList titles;
        for (QWidget* client : Strip->Clients())
            titles.append(client->windowTitle());
        return titles;
    }

    vhtest::TempDir Dir;
    std::unique_ptr<TTestMainWindow> Main;
    TvhDockTabSet* Strip = nullptr;
    TvhDockManager* Manager = nullptr;
};

TEST_F(DockTabSetTest, FocusCyclingInTheStripSelectsTheNextTabAndWraps)
{
    // Qt gives keyboard focus only within the active window, so without this the setFocus() below
    // would not take effect.
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    const QList<QWidget*> windows = FiveTabs();
    Strip->SetTabIndex(3);
    // FocusNextDockClient is told only the direction, so the starting point has to be set up
    // beforehand, as tab 3 with the focus inside its window.
    static_cast<TOknoListy*>(windows[3])->Edit->setFocus();
    QList<int> visited;
    for (bool forward : {true, true, false, false, false}) {
        TvhDockManager::FocusNextDockClient(forward);
        visited.append(Strip->TabIndex());
    }
    // From tab 3, two steps forward give 4 and then 0, past the end; three steps back give 4, past
    // the start, then 3 and 2.
    EXPECT_EQ(visited, (QList<int>{4, 0, 4, 3, 2}));
}

TEST_F(DockTabSetTest, TheSetControlNamesTheActiveSet)
{
    EXPECT_EQ(Strip->Size(), 36);
    EXPECT_EQ(Strip->height(), 36);
    EXPECT_EQ(Strip->GroupLabel(), QStringLiteral("Brak zestawu"));
    FiveTabs();
    Strip->SetTabIndex(1);
    Strip->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/tab-strip.png"));
    EXPECT_EQ(Strip->GroupControlRect().left(), 4);
    EXPECT_EQ(Strip->TabsRect().size(), 5);
    TvhDockGroups groups;
    groups.push_back(Group(QStringLiteral("Sprzedaż")));
    // The list holds unique_ptrs and cannot be copied, so it is moved in, and the strip owns the
    // sets from here on.
    Strip->SetGroups(std::move(groups));
    Strip->SetGroupIndex(0);
    EXPECT_EQ(Strip->GroupLabel(), QStringLiteral("Sprzedaż"));
    EXPECT_EQ(Strip->MenuItem(QStringLiteral("MIG_Sprzedaż"))->isChecked(), true);
    Strip->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/tab-strip-set.png"));

    // The three widths cover the three outcomes: a caption too long for 100 is cut and ends in
    // dots, 40 leaves no useful room and gives an empty string, and 400 returns the text
    // unchanged.
    EXPECT_TRUE(Strip->FitCaption(QStringLiteral("Kontrahenci i dostawcy"), 100).endsWith(QStringLiteral("...")));
    EXPECT_EQ(Strip->FitCaption(QStringLiteral("Kontrahenci"), 40), QString());
    EXPECT_EQ(Strip->FitCaption(QStringLiteral("K"), 400), QStringLiteral("K"));
}

TEST_F(DockTabSetTest, TheCloseZoneOfATabClosesItsWindow)
{
    const QList<QWidget*> windows = FiveTabs();
    const QRect tab = Strip->TabsRect().at(1);
    const QPoint inZone(tab.right() - 10, tab.center().y());
    // 40 pixels from the right end is on the tab but outside its close zone, so the tab is hot
    // while no close index is set; 10 pixels from the end is inside the zone.
    QTest::mouseMove(Strip, QPoint(tab.right() - 40, tab.center().y()));
    EXPECT_EQ(Strip->MouseInCloseTabIndex(), -1);
    EXPECT_EQ(Strip->HotTabIndex(), 1);
    QTest::mouseMove(Strip, inZone);
    EXPECT_EQ(Strip->MouseInCloseTabIndex(), 1);
    QTest::mouseClick(Strip, Qt::LeftButton, {}, inZone);
    EXPECT_EQ(Titles(), (QStringList{"Okno 1", "Okno 3", "Okno 4", "Okno 5"}));
    EXPECT_EQ(Strip->TabIndex(), 0);
    QTest::mouseMove(Strip, Strip->GroupControlRect().center());
    EXPECT_EQ(Strip->HotTabIndex(), -1);
}

TEST_F(DockTabSetTest, TheCloseCommandsCloseTheirSideOfTheCurrentTab)
{
    // Left lists the titles that must remain after the command runs with the third tab current.
    // MI_CloseLeft, for example, removes tabs 0 and 1 and keeps "Okno 3" itself.
    const struct {
        const char* Item;
        QStringList Left;
    } cases[] = {
        {"MI_CloseLeft", {"Okno 3", "Okno 4", "Okno 5"}},
        {"MI_CloseRight", {"Okno 1", "Okno 2", "Okno 3"}},
        {"MI_CloseOther", {"Okno 3"}},
        {"MI_Close", {"Okno 1", "Okno 2", "Okno 4", "Okno 5"}},
    };
    for (const auto& test : cases) {
        FiveTabs();
        const QRect third = Strip->TabsRect().at(2);
        // The event is built by hand with both local and global positions and sent synchronously.
        // The right click must also select the tab under it, since the close commands work from
        // the current tab.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, third.center(), Strip->mapToGlobal(third.center()));
        QApplication::sendEvent(Strip, &menu);
        EXPECT_EQ(Strip->TabIndex(), 2);
        EXPECT_TRUE(Strip->MenuItem(QStringLiteral("MI_CloseLeft"))->isVisible());
        Strip->PopupMenu()->hide();
        Strip->MenuItem(QLatin1String(test.Item))->trigger();
        EXPECT_EQ(Titles(), test.Left) << test.Item;
        for (QWidget* client : Strip->Clients())
            Strip->vhRemoveControl(client);
        // A window with WA_DeleteOnClose is deleted by a deferred event that normally waits for
        // the event loop. Delivering it here keeps closed windows from living on into the next
        // round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The loop has emptied the strip, so this click hits no tab and the window commands, with
    // their separator, must be hidden. The set commands checked below are hidden too, as no sets
    // were given.
    QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(790, 10), Strip->mapToGlobal(QPoint(790, 10)));
    QApplication::sendEvent(Strip, &outside);
    Strip->PopupMenu()->hide();
    for (const char* name : {"MI_Close", "MI_CloseOther", "MI_CloseLeft", "MI_CloseRight", "vhSep_Window"})
        EXPECT_FALSE(Strip->MenuItem(QLatin1String(name))->isVisible()) << name;
    EXPECT_FALSE(Strip->MenuItem(QStringLiteral("MI_EditGroups"))->isVisible());
    EXPECT_FALSE(Strip->MenuItem(QStringLiteral("MI_Delete"))->isVisible());

    // Standing at the side, the strip keeps its thickness of 36, now as its width, and the left
    // and right commands are worded as above and below.
    ControlAlign::SetAlign(Strip, TAlign::alLeft);
    Strip->Realign();
    EXPECT_EQ(Strip->width(), 36);
    Strip->PreparePopup(true);
    EXPECT_EQ(Strip->MenuItem(QStringLiteral("MI_CloseLeft"))->text(), QStringLiteral("Zamkni okna powyżej"));
    EXPECT_EQ(Strip->MenuItem(QStringLiteral("MI_CloseRight"))->text(), QStringLiteral("Zamknij okna poniżej"));
}

TEST_F(DockTabSetTest, PressingTheSetControlShowsTheSetUntilATabIsChosen)
{
    const QList<QWidget*> windows = FiveTabs();
    // The click is shifted 20 pixels left of the tab's centre, away from the close zone at its
    // right end, so it selects the tab and does not close it.
    QTest::mouseClick(Strip, Qt::LeftButton, {}, Strip->TabsRect().at(3).center() - QPoint(20, 0));
    EXPECT_EQ(Strip->TabIndex(), 3);
    EXPECT_TRUE(windows[3]->isVisible());
    EXPECT_FALSE(windows[2]->isVisible());
    QTest::mouseClick(Strip, Qt::LeftButton, {}, Strip->GroupControlRect().center() + QPoint(20, 0));
    EXPECT_TRUE(Strip->GroupControlDown());
    EXPECT_FALSE(windows[3]->isVisible());
    QTest::mouseClick(Strip, Qt::LeftButton, {}, Strip->TabsRect().at(0).center() - QPoint(20, 0));
    EXPECT_FALSE(Strip->GroupControlDown());
    EXPECT_TRUE(windows[0]->isVisible());
}

TEST_F(DockTabSetTest, SwitchingSetsSavesTheOldOneAndAsksOnlyWhenItChanged)
{
    QList<int> errors;
    Strip->OnError = [this, &errors](QObject*) { errors.append(static_cast<int>(Strip->LastErrorType())); };
    TvhDockGroups groups;
    groups.push_back(Group(QStringLiteral("Pierwszy")));
    groups.push_back(Group(QStringLiteral("Drugi")));
    // Names are compared without regard to case, so this third set clashes with "Drugi": it is
    // dropped, one error is reported and two sets remain.
    groups.push_back(Group(QStringLiteral("drugi")));
    Strip->SetGroups(std::move(groups));
    EXPECT_EQ(Strip->Groups().size(), 2u);
    EXPECT_EQ(errors, QList<int>{static_cast<int>(TvhDockTabSet::TErrorType::etWrongPropSaver)});
    EXPECT_EQ(Strip->MenuItem(QStringLiteral("MIG_Drugi"))->data().toInt(), 1);

    QStringList asked;
    bool answer = true;
    // The handler answers through aDo, and the count of "asked" entries shows how often the strip
    // wanted to save.
    Strip->OnAutoSaveGroup = [&asked, &answer](QObject*, bool& aDo) {
        asked.append(QStringLiteral("asked"));
        aDo = answer;
    };
    Strip->SetGroupIndex(0);
    Main->Open(Main->Action(QStringLiteral("AKontrahenci")));
    Main->Open(Main->Action(QStringLiteral("ATowary")));
    Manager->ReUpdateALL();
    // Set 0 was chosen while empty and two windows were opened since, so leaving it asks once and
    // records their actions. Set 1 holds no windows, so the panel ends up empty.
    Strip->SetGroupIndex(1);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Strip->Groups()[0]->ActionList, (QStringList{"AKontrahenci", "ATowary"}));
    EXPECT_TRUE(Manager->FormsList().isEmpty());

    Strip->SetGroupIndex(0);
    EXPECT_EQ(Manager->FormsList().size(), 2);
    // An index past the end is brought down to the last set, so 5 becomes 1. The count stays at
    // one because neither set was changed since it was opened.
    Strip->SetGroupIndex(5);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Strip->GroupIndex(), 1);

    // Choosing the item of the set that is already active switches it off, leaving no set, which
    // is index -1.
    Strip->MenuItem(QStringLiteral("MIG_Drugi"))->trigger();
    EXPECT_EQ(Strip->GroupIndex(), -1);
    // aName arrives with a proposed name, here "3" as two sets exist, and leaves as "Trzeci 3".
    // The menu item's object name gets an underscore in place of the space.
    Strip->OnNewGroupName = [](QObject*, QString& aName) { aName = QStringLiteral("Trzeci ") + aName; };
    Strip->MenuItem(QStringLiteral("MI_New"))->trigger();
    EXPECT_EQ(Strip->GroupIndex(), 2);
    EXPECT_EQ(Strip->Groups()[2]->Name, QStringLiteral("Trzeci 3"));
    EXPECT_NE(Strip->MenuItem(QStringLiteral("MIG_Trzeci_3")), nullptr);
    // This differs from "Pierwszy" only in case, so the rename is refused: a second error is
    // reported and the old name stays.
    Strip->OnEditGroupName = [](QObject*, QString& aName) { aName = QStringLiteral("PIERWSZY"); };
    Strip->MenuItem(QStringLiteral("MI_Edit"))->trigger();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(Strip->Groups()[2]->Name, QStringLiteral("Trzeci 3"));
    Strip->MenuItem(QStringLiteral("MI_Delete"))->trigger();
    EXPECT_EQ(Strip->Groups().size(), 2u);
    EXPECT_EQ(Strip->GroupIndex(), -1);
    EXPECT_EQ(Strip->MenuItem(QStringLiteral("MIG_Trzeci_3")), nullptr);
}

// Saving as a new set takes the panel's windows, each with its action and record id, and not the tabs' windows;
// opening the set brings the panel's windows back, one that found no room in the panel as a tab.
TEST_F(DockTabSetTest, ANewSetHoldsThePanelsWindowsAndOneWithoutRoomComesBackAsATab)
{
    Main->Open(Main->Action(QStringLiteral("AKontrahenci")));
    Main->Open(Main->Action(QStringLiteral("ADokumenty")));
    // Open() first docks the window in the panel and DockClient then moves it to the strip, which
    // is why it is absent from the forms list checked below.
    Strip->DockClient(Main->Open(Main->Action(QStringLiteral("AMiejsca"))));
    Manager->ReUpdateALL();
    const auto names = [](const QList<QWidget*>& aWindows) {
        QStringList list;
        for (const QWidget* window : aWindows)
            list.append(window->objectName());
        return list;
    };
    ASSERT_EQ(names(Manager->FormsList()), (QStringList{"Kontrahenci", "Dokumenty"}));
    // Set only after the windows were first docked, so that "Dokumenty" is recorded from the panel
    // but finds no room when the set is opened again.
    Main->Floating = QStringList{QStringLiteral("ADokumenty")};
    Strip->OnNewGroupName = [](QObject*, QString& aName) { aName = QStringLiteral("Magazyn"); };
    Strip->MenuItem(QStringLiteral("MI_SaveNew"))->trigger();
    ASSERT_EQ(Strip->Groups().size(), 1u);
    const TvhDockGroup& set = *Strip->Groups()[0];
    EXPECT_EQ(set.ActionList, (QStringList{"AKontrahenci", "ADokumenty"}));
    // IdList runs parallel to ActionList, one entry for each window, with 0 for both windows here.
    EXPECT_EQ(set.IdList, (QList<int32_t>{0, 0}));

    // Windows closed while the set was reopened may still await deletion; they are removed before
    // the lists are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(names(Manager->FormsList()), QStringList{QStringLiteral("Kontrahenci")});
    const QStringList tabs = names(Strip->Clients());
    EXPECT_TRUE(tabs.contains(QStringLiteral("Dokumenty"))) << tabs.join(u' ').toStdString();
    for (const QWidget* client : Strip->Clients())
        EXPECT_FALSE(client->isWindow()) << client->objectName().toStdString();
}

// The menu's separators are lines only, in their places among the items.
TEST_F(DockTabSetTest, TheMenuSeparatorsCarryNoText)
{
    QStringList order;
    for (const QAction* item : Strip->PopupMenu()->actions())
        order.append(item->objectName());
    EXPECT_EQ(order, (QStringList{"MI_Close", "MI_CloseOther", "MI_CloseLeft", "MI_CloseRight", "vhSep_Window",
                                  "vhSep_Group", "MI_New", "MI_Save", "MI_SaveNew", "MI_Edit", "MI_Delete", "vhSep_Edit",
                                  "MI_EditGroups"}));
    for (const QAction* item : Strip->PopupMenu()->actions()) {
        // The name prefix decides what is expected: an item has it exactly when it is a separator,
        // and exactly then its text is empty.
        const bool separator = item->objectName().startsWith(QLatin1String("vhSep_"));
        EXPECT_EQ(item->isSeparator(), separator) << item->objectName().toStdString();
        EXPECT_EQ(item->text().isEmpty(), separator) << item->objectName().toStdString();
    }
}

TEST_F(DockTabSetTest, ATabDraggedOverAWideNeighbourSwapsPastItsFarPart)
{
    const QList<QWidget*> windows = FiveTabs();
    windows[1]->setWindowTitle(QStringLiteral("Okno 2 z bardzo długim tytułem"));
    Strip->repaint();
    const QRect first = Strip->TabsRect().at(0);
    const QRect wide = Strip->TabsRect().at(1);
    ASSERT_LT(first.width(), wide.width());
    QTest::mousePress(Strip, Qt::LeftButton, {}, first.center() - QPoint(20, 0));
    // The timer's handler is called directly, so the drag starts without the test waiting for the
    // timer.
    Strip->DragTimerTimer();
    QTest::mouseMove(Strip, QPoint(wide.left() + 5, wide.center().y()));
    EXPECT_EQ(Titles().first(), QStringLiteral("Okno 1"));
    // Take adjoining tabs 100 and 250 wide from x = 0: the pointer goes to 100 + 250 - 100 + 2 =
    // 252. After the swap the dragged tab covers 250 to 350, so the pointer is still on it.
    // Swapping already at 105 would leave the pointer over the wide tab, ready to swap back.
    QTest::mouseMove(Strip, QPoint(wide.left() + wide.width() - first.width() + 2, wide.center().y()));
    EXPECT_EQ(Titles().mid(0, 2), (QStringList{"Okno 2 z bardzo długim tytułem", "Okno 1"}));
    EXPECT_EQ(Strip->TabIndex(), 1);
    QTest::mouseRelease(Strip, Qt::LeftButton, {}, QPoint(wide.right(), wide.center().y()));
}

TEST_F(DockTabSetTest, ThePinMovesAWindowToTheStripAndADropOnTheSetControlBack)
{
    // This action opens the kind of window whose CanDock() returns true, which the pin button
    // needs in order to show.
    QWidget* window = Main->Open(Main->Action(QStringLiteral("ADokumenty")));
    Manager->ReUpdateALL();
    TVhCaptionPanel* caption = TvhDockManager::vhCaptionPanel(window);
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->PineButton()->isVisible());
    QTest::mouseClick(caption->PineButton(), Qt::LeftButton);
    EXPECT_EQ(Strip->Clients(), QList<QWidget*>{window});
    // A window on the strip has no zone in the panel's dock tree, though it stays visible as the
    // current tab.
    EXPECT_EQ(Manager->ZoneByCC(window), nullptr);
    EXPECT_TRUE(window->isVisible());

    Strip->repaint();
    QTest::mousePress(Strip, Qt::LeftButton, {}, Strip->TabsRect().at(0).center() - QPoint(20, 0));
    Strip->DragTimerTimer();
    // Dropping a tab on the set control sends its window back to the panel, where it gets a zone
    // and the panel as its parent again.
    QTest::mouseMove(Strip, Strip->GroupControlRect().center() + QPoint(20, 0));
    QTest::mouseRelease(Strip, Qt::LeftButton, {}, Strip->GroupControlRect().center() + QPoint(20, 0));
    EXPECT_TRUE(Strip->Clients().isEmpty());
    EXPECT_NE(Manager->ZoneByCC(window), nullptr);
    EXPECT_EQ(window->parentWidget(), Main->Panel);
}

TEST_F(DockTabSetTest, DraggingTheStripToTheRightEdgeStandsItThere)
{
    FiveTabs();
    // This point lies to the right of the five tabs, so the press takes hold of the strip itself
    // and not of a tab.
    const QPoint empty(790, 18);
    QTest::mousePress(Strip, Qt::LeftButton, {}, empty);
    Strip->DragTimerTimer();
    // Mouse events sent to the strip use its own coordinates. With the panel 36 below the strip's
    // top, the panel point (795, 300) becomes (795, 336), well outside the strip.
    const QPoint edge = Strip->mapFromGlobal(Main->Panel->mapToGlobal(QPoint(795, 300)));
    QTest::mouseMove(Strip, edge);
    QTest::mouseRelease(Strip, Qt::LeftButton, {}, edge);
    EXPECT_EQ(ControlAlign::GetAlign(Strip), TAlign::alRight);
    EXPECT_EQ(Strip->width(), 36);

    // Standing at the side, the tabs run downwards with their close zones at their lower ends.
    Strip->setGeometry(0, 0, 36, 600);
    Strip->repaint();
    const QRect second = Strip->TabsRect().at(1);
    EXPECT_EQ(second.width(), 36);
    EXPECT_GT(second.top(), Strip->TabsRect().at(0).top());
    // 18 is the middle of the strip's width of 36. Only the vertical position now decides whether
    // the pointer is in the close zone: 5 above the tab's bottom is inside, 5 below its top is
    // not.
    QTest::mouseMove(Strip, QPoint(18, second.bottom() - 5));
    EXPECT_EQ(Strip->MouseInCloseTabIndex(), 1);
    QTest::mouseMove(Strip, QPoint(18, second.top() + 5));
    EXPECT_EQ(Strip->MouseInCloseTabIndex(), -1);
    Strip->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/tab-strip-right.png"));
}

} // namespace
