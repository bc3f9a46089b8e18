/*
 * Drives the dock manager through a real main window: list windows are docked, saved, reloaded,
 * dragged, focused and closed, and the zones, captions and hooks are checked after each step. The
 * fixture turns docking on, builds the window around a temporary folder and fetches the manager of
 * its dock panel; most layouts then come from DockThree. Clock, drag and colour hooks are static
 * and replaced by tests, so TearDown puts them back. Mouse and focus tests need a window that is
 * exposed or active before they send events.
 */
#include "foundation/forms/ParentForm.h"
#include "platform/rtl/Exception.h"
#include "shell/desktop/VclUtils.h"
#include "shell/docking/DWMStyleSourceQt.h"
#include "shell/docking/uDWMStyles.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/tests/DockTestWindows.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace dockTest;

// Holds one main window with its dock site per test. Docking is switched by a global flag, so a
// test that turns it off affects just itself: SetUp turns it on again for the next one.
class DockManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DockingActive = true;
        Main = std::make_unique<TTestMainWindow>(Dir.Path());
        // The panel must be named as the main one before GetMainInstance is asked for its manager
        // below.
        vhDockingUtils::SetMainDockPanel(Main->Panel);
        Main->show();
        // Real mouse events and final geometry need a window that is on the screen, so the test
        // waits for it. A failed assertion here keeps the test body from running, while TearDown
        // still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        Manager = TvhDockManager::GetMainInstance();
        ASSERT_NE(Manager, nullptr);
    }
    void TearDown() override
    {
        // These hooks are static and may hold lambdas that captured a finished test's locals by
        // reference. Leaving one in place would let a later event call into dead variables.
        TvhDockManager::TickCount = Saved;
        TvhDockManager::BeginDockDrag = {};
        TvhDockManager::SetModuleColorProvider({});
        Main.reset();
        DockingActive = false;
    }

    // Three list windows: two side by side, the third below the second.
    void DockThree()
    {
        // Gives a left zone with Kontrahenci and a right column with Towary above Dokumenty. The
        // column lies inside a parent zone of its own, which the splitter and constraint tests
        // rely on. The final ReUpdateALL settles the geometry before a test reads it.
        Main->Open(Main->Action(QStringLiteral("AKontrahenci")));
        QWidget* second = Main->Open(Main->Action(QStringLiteral("ATowary")));
        Main->Open(Main->Action(QStringLiteral("ADokumenty")), TAlign::alBottom, second);
        Manager->ReUpdateALL();
    }

    // Finds a docked window by its exact object name among the panel's descendants, or gives null
    // when there is none.
    QWidget* Window(const QString& aName) const { return Main->Panel->findChild<QWidget*>(aName); }

    // Keyed by object name, so windows without names would fall onto one key. Tests that use it
    // check for three entries first, or compare two such maps.
    QMap<QString, QRect> Geometries() const
    {
        QMap<QString, QRect> geometries;
        for (QWidget* form : Manager->FormsList())
            geometries.insert(form->objectName(), form->geometry());
        return geometries;
    }

    // Declared before Main and so destroyed after it, as the main window is given this folder's
    // path.
    vhtest::TempDir Dir;
    std::unique_ptr<TTestMainWindow> Main;
    // Borrowed from the dock site in SetUp; the fixture does not delete it.
    TvhDockManager* Manager = nullptr;
    // Copied when the fixture is constructed, before a test can put in its own clock, so TearDown
    // has the original to restore.
    std::function<uint32_t()> Saved = TvhDockManager::TickCount;
};

TEST_F(DockManagerTest, OneManagerPerDockSite)
{
    EXPECT_EQ(TvhDockManager::GetInstance(Main->Panel), Manager);
    EXPECT_EQ(TvhDockManager::GetInstance(nullptr), nullptr);
    // An ordinary frame is no dock site: the lookup gives null, and the count below shows that
    // asking did not create a manager on the way.
    QFrame plain(Main.get());
    EXPECT_EQ(TvhDockManager::GetInstance(&plain), nullptr);
    EXPECT_EQ(plain.findChildren<TvhDockManager*>().size(), 0);
    try {
        // The constructor itself refuses a second manager. As it throws, the language frees the
        // memory of the new expression, and the lookup after it must still find the first manager.
        new TvhDockManager(Main->Panel);
        FAIL() << "a second manager was made";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("TvhDockManager może być tylko 1 dla DockSite!!!"));
    }
    EXPECT_EQ(TvhDockManager::GetInstance(Main->Panel), Manager);
    EXPECT_EQ(Manager->BorderWidth(), 3);
}

TEST_F(DockManagerTest, SavingThreeListWindowsGivesTheirActionsAndZeroIds)
{
    DockThree();
    // This window has an action but floats, so it must be missing from the saved lists.
    TOknoListy floating(Dir.Path(), Main->Action(QStringLiteral("AMiejsca")));
    TvhDockGroup group;
    Manager->Save(&group);
    EXPECT_EQ(group.ActionList,
              (QStringList{QStringLiteral("AKontrahenci"), QStringLiteral("ATowary"), QStringLiteral("ADokumenty")}));
    EXPECT_EQ(group.IdList, (QList<int32_t>{0, 0, 0}));
    EXPECT_FALSE(group.HexStream.isEmpty());
    // Saving also clears the modified mark that docking the windows may have set.
    EXPECT_FALSE(Manager->Modified());

    Main->Open(Main->Action(QStringLiteral("AMiejsca")), TAlign::alTop);
    Manager->Save(&group);
    EXPECT_EQ(group.ActionList.size(), 4);
    // The two lists run in parallel, so the id stands at the index of its action. The index is
    // looked up because a window docked at the top need not come last. Were the action missing,
    // value(-1) would give 0 and the check would fail.
    EXPECT_EQ(group.IdList.value(group.ActionList.indexOf(QStringLiteral("AMiejsca"))), 77);
}

TEST_F(DockManagerTest, LoadReopensTheWindowsInOrderIntoTheSameZones)
{
    DockThree();
    TvhDockGroup group;
    Manager->Save(&group);
    // Ids other than the saved zeros, so that the windows opened again show which number each was
    // given.
    group.IdList = {5, 6, 7};
    const QMap<QString, QRect> before = Geometries();
    ASSERT_EQ(before.size(), 3);
    const QStringList order{QStringLiteral("AKontrahenci"), QStringLiteral("ATowary"), QStringLiteral("ADokumenty")};
    // One action name is put in lower case: the set must still find it, and the callback below
    // compares the action's own spelling.
    group.ActionList = {order[0], order[1].toLower(), order[2]};
    // DockThree opened windows as well, so both records are emptied to hold what Load does.
    Main->LoadingIds.clear();
    Main->WasLoading.clear();
    QList<int> indexes;
    Manager->OnItemLoad = [&](TvhDockGroup* aSave, int aIndex, QAction* aAction) {
        EXPECT_EQ(aSave, &group);
        EXPECT_EQ(aAction->objectName(), order[aIndex]);
        indexes.append(aIndex);
    };
    int movementStarts = 0;
    // Must come once, and not before the three windows are docked: the set first opens its windows
    // and only then moves them into their zones.
    Manager->OnLoadMovementStart = [&](QObject* aSender) {
        EXPECT_EQ(aSender, Manager);
        EXPECT_EQ(Manager->FormsList().size(), 3);
        ++movementStarts;
    };

    EXPECT_TRUE(Manager->Load(&group));
    EXPECT_EQ(indexes, (QList<int>{0, 1, 2}));
    EXPECT_EQ(movementStarts, 1);
    EXPECT_EQ(Main->LoadingIds, (QList<int32_t>{5, 6, 7}));
    // Each window saw the manager's Loading flag set while it was being opened, and the flag is
    // down again after Load returns.
    EXPECT_EQ(Main->WasLoading, (QList<bool>{true, true, true}));
    EXPECT_FALSE(Manager->Loading());
    EXPECT_FALSE(Manager->Modified());
    EXPECT_EQ(Geometries(), before);
}

// Windows without a name are found again by their class, each zone taking a window of its own.
TEST_F(DockManagerTest, UnnamedWindowsGoBackIntoTheirZonesByTheirClass)
{
    // Set before DockThree, since the windows are opened there.
    Main->Unnamed = true;
    DockThree();
    // A list in the order of the forms, because a map by name would merge the three nameless
    // windows into one entry.
    const auto geometries = [this] {
        QList<QRect> list;
        for (const QWidget* form : Manager->FormsList())
            list.append(form->geometry());
        return list;
    };
    const QList<QRect> before = geometries();
    ASSERT_EQ(before.size(), 3);
    TvhDockGroup group;
    Manager->Save(&group);
    EXPECT_TRUE(Manager->Load(&group));
    // Equal lists mean that no two zones settled on the same window and that the order of the
    // forms held.
    EXPECT_EQ(geometries(), before);
}

TEST_F(DockManagerTest, AnIncompleteSetIsNotLoaded)
{
    DockThree();
    TvhDockGroup group;
    Manager->Save(&group);
    const QList<QWidget*> open = Manager->FormsList();
    // Each function empties one part of an otherwise good set, so a refusal can be put down to
    // that part alone.
    for (const auto& spoil : std::vector<std::function<void(TvhDockGroup&)>>{
             [](TvhDockGroup& aGroup) { aGroup.IdList.clear(); },
             [](TvhDockGroup& aGroup) { aGroup.ActionList.clear(); },
             [](TvhDockGroup& aGroup) { aGroup.HexStream.clear(); }}) {
        TvhDockGroup incomplete = group;
        spoil(incomplete);
        EXPECT_FALSE(Manager->Load(&incomplete));
        // The same pointers, not just the same number of windows: the refusal comes before any
        // open window is closed and reopened.
        EXPECT_EQ(Manager->FormsList(), open);
    }
    EXPECT_FALSE(Manager->Load(nullptr));
}

TEST_F(DockManagerTest, ADamagedLayoutRaisesAfterTheCleanUp)
{
    DockThree();
    TvhDockGroup group;
    Manager->Save(&group);
    const QByteArray stream = vhDockGroups::DecodeLayout(group.HexStream);
    // Four kinds of damage: the last 3 bytes cut off, the first 4 bytes replaced, one byte too
    // many at the end, and the first 8 bytes kept but followed by nine bytes of 0x7F.
    for (const QByteArray& damaged : {stream.left(stream.size() - 3), QByteArray("XXXX") + stream.mid(4),
                                      stream + QByteArray(1, '\0'), stream.left(8) + QByteArray(9, '\x7f')}) {
        group.HexStream = vhDockGroups::EncodeLayout(damaged);
        // The same manager takes all four in turn, so a flag left standing by one failure would
        // show in the checks after it. Updates must be on again too, or the main window would stop
        // painting.
        EXPECT_THROW(Manager->Load(&group), Exception);
        EXPECT_FALSE(Manager->Loading());
        EXPECT_FALSE(Manager->Modified());
        EXPECT_TRUE(Main->updatesEnabled());
        EXPECT_EQ(Manager->FormsList().size(), 3);
    }
}

TEST_F(DockManagerTest, TheLayoutStreamGoesToAFileAndBack)
{
    DockThree();
    const QMap<QString, QRect> before = Geometries();
    Manager->SaveToFile(Dir.File(QStringLiteral("uklad.bin")));
    Manager->RemoveControl(Window(QStringLiteral("Towary")));
    Manager->InsertControl(Window(QStringLiteral("Towary")), TAlign::alLeft, nullptr);
    // Shows that docking Towary at the left really changed the layout; without it the comparison
    // after loading could pass with nothing restored.
    EXPECT_NE(Geometries(), before);
    Manager->LoadFromFile(Dir.File(QStringLiteral("uklad.bin")));
    EXPECT_EQ(Geometries(), before);
    EXPECT_THROW(Manager->LoadFromFile(Dir.File(QStringLiteral("brak.bin"))), EInOutError);
}

// A layout saved on a full disk says why in Polish and leaves no cut file beside the earlier one.
TEST_F(DockManagerTest, ALayoutSavedOnAFullDiskFailsAndLeavesNoCutFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    DockThree();
    const QByteArray earlier("wcześniejszy układ");
    // Written before Fill, while there is still room. It is the file that the failed save must
    // leave untouched.
    disk.Write(QStringLiteral("uklad.bin"), earlier);
    disk.Fill();
    // Once over an existing file and once to a new name, as the two could fail in different ways.
    for (const char* name : {"uklad.bin", "nowy.bin"}) {
        SCOPED_TRACE(name);
        const QString path = disk.File(QString::fromLatin1(name));
        QString message;
        try {
            Manager->SaveToFile(path);
        } catch (const EInOutError& e) {
            message = e.Message();
        }
        // The message stays empty when nothing is thrown, so a save that wrongly succeeds fails
        // here as well.
        EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path));
    }
    // Neither the new name nor a temporary file may remain; a single entry in the folder rules out
    // both.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("uklad.bin")});
    QFile file(disk.File(QStringLiteral("uklad.bin")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
}

TEST_F(DockManagerTest, ACaptionDragStartsOnlyAfterTheDelay)
{
    DockThree();
    uint32_t now = 1000;
    // Time stands still unless the test moves it, which makes the delay exact: 24 is too early and
    // 25 is enough.
    TvhDockManager::TickCount = [&now] { return now; };
    QList<QWidget*> dragged;
    TvhDockManager::BeginDockDrag = [&dragged](QWidget* aControl) { dragged.append(aControl); };
    QWidget* window = Window(QStringLiteral("Kontrahenci"));
    // A point in the strip above the window, half a grabber high, where the caption lies. The hit
    // test confirms it before the mouse is used.
    const QPoint caption(window->x() + 20, window->y() - Manager->GrabberSize() / 2);
    int code = 0;
    ASSERT_EQ(Manager->HitTest(caption, code), Manager->ZoneByCC(window));
    ASSERT_EQ(code, TvhDockManager::HTCAPTION);

    QTest::mousePress(Main->Panel, Qt::LeftButton, {}, caption);
    now += 24;
    QTest::mouseMove(Main->Panel, caption + QPoint(5, 5));
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, caption + QPoint(5, 5));
    EXPECT_TRUE(dragged.isEmpty());

    // After the delay the mouse must still go the drag distance: a jiggle stays a click.
    const int distance = QApplication::startDragDistance();
    QTest::mousePress(Main->Panel, Qt::LeftButton, {}, caption);
    now += 25;
    QTest::mouseMove(Main->Panel, caption + QPoint(1, 0));
    // The distance counts from the first move after the delay, not from the press. With a distance
    // of 10 the moves go to 1 and then 10, which is 9 apart and starts nothing.
    QTest::mouseMove(Main->Panel, caption + QPoint(distance, 0));
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, caption + QPoint(distance, 0));
    EXPECT_TRUE(dragged.isEmpty());

    QTest::mousePress(Main->Panel, Qt::LeftButton, {}, caption);
    now += 25;
    // This first move past the delay merely sets the starting point, though it is already well
    // away from the press. The next one lies the full distance from it and begins the drag.
    QTest::mouseMove(Main->Panel, caption + QPoint(10, 10));
    EXPECT_TRUE(dragged.isEmpty());
    QTest::mouseMove(Main->Panel, caption + QPoint(10 + distance, 10));
    EXPECT_EQ(dragged, QList<QWidget*>{window});
    // Further moves under the same press must not begin the drag a second time.
    QTest::mouseMove(Main->Panel, caption + QPoint(20 + distance, 20));
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, caption + QPoint(20 + distance, 20));
    EXPECT_EQ(dragged.size(), 1);
}

TEST_F(DockManagerTest, ASplitterDragKeepsTheNeighbourAtItsMinimum)
{
    DockThree();
    QWidget* upper = Window(QStringLiteral("Towary"));
    QWidget* lower = Window(QStringLiteral("Dokumenty"));
    TvhDockZone* zone = Manager->ZoneByCC(upper);
    // The strip between the two stacked windows belongs to the upper zone, so that zone is the one
    // to ask and the one the hit test returns.
    const QRect splitter = Manager->SplitterRect(zone);
    int code = 0;
    ASSERT_EQ(Manager->HitTest(splitter.center(), code), zone);
    ASSERT_EQ(code, TvhDockManager::HTBORDER);

    QTest::mousePress(Main->Panel, Qt::LeftButton, {}, splitter.center());
    // Far past the limit, at the last row of a site 600 high, so the position has to be clamped.
    QTest::mouseMove(Main->Panel, QPoint(splitter.center().x(), 599));
    EXPECT_TRUE(Manager->Modified());
    const int margin = Manager->GrabberSize() + 3;
    // During the drag SizePos holds the clamped position. A zone needs its window's minimum plus
    // grabber and border: with a minimum of 80 and a grabber of 20 the splitter stops at 600 - 80
    // - 23 = 497.
    EXPECT_EQ(Manager->SizePos(), 600 - lower->minimumHeight() - margin);
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, QPoint(splitter.center().x(), 599));
    EXPECT_EQ(Manager->ZoneByCC(lower)->Height(), lower->minimumHeight() + margin);
    EXPECT_GE(lower->height(), lower->minimumHeight());

    // The first drag moved the strip, so its rectangle is fetched again before pressing on it.
    // This time the upper window is the one squeezed to its minimum.
    const QRect moved = Manager->SplitterRect(zone);
    QTest::mousePress(Main->Panel, Qt::LeftButton, {}, moved.center());
    QTest::mouseMove(Main->Panel, QPoint(moved.center().x(), 1));
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, QPoint(moved.center().x(), 1));
    EXPECT_EQ(Manager->ZoneByCC(upper)->Height(), upper->minimumHeight() + margin);

    // A side-by-side splitter is clamped the same way along the width.
    QWidget* left = Window(QStringLiteral("Kontrahenci"));
    const QRect vertical = Manager->SplitterRect(Manager->ZoneByCC(left));
    QTest::mousePress(Main->Panel, Qt::LeftButton, {}, vertical.center());
    QTest::mouseMove(Main->Panel, QPoint(0, vertical.center().y()));
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, QPoint(0, vertical.center().y()));
    EXPECT_EQ(Manager->ZoneByCC(left)->Width(), left->minimumWidth() + margin);
}

TEST_F(DockManagerTest, SplitterStripsEndBeforeTheirRightAndBottomEdges)
{
    DockThree();
    for (QWidget* form : Manager->FormsList()) {
        TvhDockZone* zone = Manager->ZoneByCC(form);
        ASSERT_NE(zone, nullptr);
        const int l = zone->Left();
        const int t = zone->Top();
        const int w = zone->Width();
        const int h = zone->Height();
        // QRect built from two points includes both. For a stacked zone at 0,0 sized 400 by 300
        // the strip covers x 0 to 396 and y 297 to 299, leaving the last 3 columns free; side by
        // side it covers x 397 to 399 and the full height.
        const QRect expected = zone->ParentOrientation() == TDockOrientation::doHorizontal
            ? QRect(QPoint(l, t + h - 3), QPoint(l + w - 3 - 1, t + h - 1))
            : QRect(QPoint(l + w - 3, t), QPoint(l + w - 1, t + h - 1));
        EXPECT_EQ(Manager->SplitterRect(zone), expected) << form->objectName().toStdString();
    }
}

TEST_F(DockManagerTest, ZoneConstrainAddsAlongAndTakesTheWidestAcross)
{
    DockThree();
    // The column that holds Towary and Dokumenty, stacked one above the other.
    TvhDockZone* right = Manager->ZoneByCC(Window(QStringLiteral("Towary")))->ParentZone();
    ASSERT_EQ(right->Orientation(), TDockOrientation::doHorizontal);
    EXPECT_EQ(Manager->ZoneConstrain(Manager->ZoneByCC(Window(QStringLiteral("Towary")))), 80);
    // Along the stack the minimums add up, 80 + 80 = 160. Across it, in the next check, they do
    // not: the widest one, 120, is enough for both.
    EXPECT_EQ(Manager->ZoneConstrain(right, false, false, TDockOrientation::doHorizontal, true), 160);
    EXPECT_EQ(Manager->ZoneConstrain(right), 120);
    // With the third argument set, the last window counts with its present height in place of its
    // minimum, while the first still counts with 80.
    EXPECT_EQ(Manager->ZoneConstrain(right, false, true, TDockOrientation::doHorizontal),
              80 + Manager->ZoneByCC(Window(QStringLiteral("Dokumenty")))->Height());
    // Null and the top zone both give 0, so callers need not test for them first.
    EXPECT_EQ(Manager->ZoneConstrain(nullptr), 0);
    EXPECT_EQ(Manager->ZoneConstrain(Manager->TopZone()), 0);
}

TEST_F(DockManagerTest, AShortWindowIsGivenItsMinimumBack)
{
    DockThree();
    QWidget* lower = Window(QStringLiteral("Dokumenty"));
    // Raised after docking, so the zone is too short until ReUpdateALL spreads the space anew. The
    // zone also holds the caption, hence at least 400 and not exactly.
    lower->setMinimumHeight(400);
    Manager->ReUpdateALL();
    EXPECT_GE(Manager->ZoneByCC(lower)->Height(), 400);
}

// The docked list window that holds the focus.
QWidget* FocusedForm()
{
    // The focus sits in an edit inside the window, so the search climbs through the parents. It
    // gives null when the focus lies outside the list windows.
    QWidget* focused = QApplication::focusWidget();
    while (focused != nullptr && qobject_cast<TOknoListy*>(focused) == nullptr)
        focused = focused->parentWidget();
    return focused;
}

TEST_F(DockManagerTest, FocusCyclingWrapsAround)
{
    DockThree();
    Main->activateWindow();
    // Qt reports a focus widget just for the active window, so cycling would have no starting
    // point before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    const QList<QWidget*> forms = Manager->FormsList();
    ASSERT_EQ(forms.size(), 3);
    static_cast<TOknoListy*>(forms.first())->Edit->setFocus();
    QList<QWidget*> forward;
    for (int step = 0; step < 3; ++step) {
        TvhDockManager::FocusNextDockClient(true);
        forward.append(FocusedForm());
    }
    // From the first form forward gives 1, 2 and back to 0. The backward run goes on from there
    // and wraps at once to 2.
    EXPECT_EQ(forward, (QList<QWidget*>{forms[1], forms[2], forms[0]}));
    QList<QWidget*> backward;
    for (int step = 0; step < 3; ++step) {
        TvhDockManager::FocusNextDockClient(false);
        backward.append(FocusedForm());
    }
    EXPECT_EQ(backward, (QList<QWidget*>{forms[2], forms[1], forms[0]}));
}

TEST_F(DockManagerTest, ReturningToTheApplicationRestoresTheFocusAndReloadsTheCaptionStyle)
{
    DockThree();
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    int sources = 0;
    // Counts how often the caption style is read from a fresh source.
    TDWMStyles::SetSourceFactory([&sources] {
        ++sources;
        return std::make_unique<TDWMStyleSourceQt>();
    });
    TDWMStyles::Reload();
    TDWMStyles::BarColor(true);
    auto* second = static_cast<TOknoListy*>(Window(QStringLiteral("Towary")));
    second->Edit->setFocus();
    // Leaving the application remembers the edit of Towary. The focus is then moved elsewhere, so
    // that the return has something to undo.
    TvhDockManager::ApplicationDeactivate();
    static_cast<TOknoListy*>(Window(QStringLiteral("Kontrahenci")))->Edit->setFocus();

    TvhDockManager::ApplicationActivate();
    EXPECT_EQ(QApplication::focusWidget(), second->Edit);
    TDWMStyles::BarColor(true);
    // One source for the query before leaving and a second for the query after the return:
    // activation threw the old style away.
    EXPECT_EQ(sources, 2);
    // The factory captured a local counter, so it is removed, and the reload drops the style it
    // made.
    TDWMStyles::SetSourceFactory({});
    TDWMStyles::Reload();
}

TEST_F(DockManagerTest, ADockedWindowIsTheParentFormOfItsControls)
{
    TvhDockManager::InstallApplicationHooks();
    DockThree();
    auto* window = static_cast<TOknoListy*>(Window(QStringLiteral("Towary")));
    // The docked window, not the main window around it, counts as the form of its edit.
    EXPECT_EQ(ParentForm::Of(window->Edit), window);
    EXPECT_TRUE(TVclUtils::CanFocus(window->Edit));
    window->SetActiveControl(window->Edit);
    EXPECT_EQ(window->GetActiveControl(), window->Edit);
    window->SetActiveControl(window->Edit);
    window->Edit->hide();
    // This edit belongs to the main window, so the docked one may not take it as its active
    // control. Having a parent, it is freed along with the main window.
    EXPECT_THROW(window->SetActiveControl(new QLineEdit(Main.get())), Exception);
    window->Edit->show();

    // With docking off the parent form is the main window again, and a docked window is refused
    // even its own edit as active control.
    DockingActive = false;
    EXPECT_EQ(ParentForm::Of(window->Edit), Main.get());
    auto* other = static_cast<TOknoListy*>(Window(QStringLiteral("Kontrahenci")));
    EXPECT_THROW(other->SetActiveControl(other->Edit), Exception);
}

TEST_F(DockManagerTest, APressOnADockedListWindowGivesItTheFocus)
{
    TvhDockManager::InstallApplicationHooks();
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    auto* other = static_cast<TOknoListy*>(Main->Open(Main->Action(QStringLiteral("AKontrahenci"))));
    QWidget* plain = Main->Open(Main->Action(QStringLiteral("ATowary")));
    // A different class from the test's own list windows: a press gives the focus to this kind of
    // docked window and leaves the other kind alone.
    auto* list = new TfRE_formaBazyProsta;
    list->setObjectName(QStringLiteral("Lista"));
    list->setMinimumSize(120, 80);
    Manager->InsertControl(list, TAlign::alBottom, nullptr);
    // Buttons that take the press but no focus: the press never reaches the window itself.
    QList<QPushButton*> buttons;
    // The cast gives both entries of the braced list one type, which the loop needs.
    for (QWidget* form : {plain, static_cast<QWidget*>(list)}) {
        auto* button = new QPushButton(QStringLiteral("Przycisk"), form);
        button->setFocusPolicy(Qt::NoFocus);
        button->show();
        buttons.append(button);
    }
    Manager->ReUpdateALL();

    other->Edit->setFocus();
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // The press on the plain window left the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), other->Edit);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Either the window or something inside it may hold the focus, since a form can pass it on to
    // a child.
    EXPECT_TRUE(QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));

    other->Edit->setFocus();
    // The hooks stay installed, so this shows that they look at the flag on each press.
    DockingActive = false;
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), other->Edit);
}

// A system without caption styles: buttons have no background images, so the pin's lines show alone.
class TNoCaptionStyle : public IDWMStyleSource {
public:
    bool Open() override { return false; }
    QByteArray AtlasStream() override { return {}; }
    std::optional<QRect> AtlasRect(int, int) override { return std::nullopt; }
    int ImageCount(int, int) override { return 0; }
    int ColorPrevalence() override { return 0; }
    std::optional<QColor> ColorizationColor() override { return std::nullopt; }
    // This answer has no empty form, so it gives a default font and a height of 12.
    QFont CaptionFont(int& aHeight) override
    {
        aHeight = 12;
        return QFont();
    }
    int AppliedDpi() override { return 96; }
    QString LastError() const override { return {}; }
};

TEST_F(DockManagerTest, ThePinsLinesStopBeforeTheirEndPoints)
{
    // Set before the window is opened and followed by a reload, so that no style read earlier puts
    // an image behind the pin.
    TDWMStyles::SetSourceFactory([] { return std::make_unique<TNoCaptionStyle>(); });
    TDWMStyles::Reload();
    QWidget* window = Main->Open(Main->Action(QStringLiteral("ADokumenty")));
    Manager->ReUpdateALL();
    TSystemCaptionButton* pin = TvhDockManager::vhCaptionPanel(window)->PineButton();
    // Offsets from the pin's origin that must be painted or left bare. The bare ones include
    // points just past a line's last pixel: with the pin down, 6,7 and 3,11 are inked while 7,7
    // and 3,12 are not.
    const struct {
        TDockCaptionPinButton State;
        int Lift;
        QList<QPoint> Ink;
        QList<QPoint> Blank;
    } cases[] = {
        {TDockCaptionPinButton::dcpbDown, 5, {{1, 2}, {5, 6}, {6, 7}, {3, 11}}, {{7, 7}, {3, 12}}},
        {TDockCaptionPinButton::dcpbUp, 0, {{9, 0}, {4, 4}, {3, 5}, {2, 2}}, {{3, 6}, {10, 4}}},
    };
    for (const auto& test : cases) {
        pin->SetDockCaptionPinButton(test.State);
        const QImage image = pin->grab().toImage();
        // Near the button's middle, moved up by Lift. For a button 20 by 20 with the pin down it
        // is 8,3, so the offset 1,2 is read at 9,5. Widget units match image pixels at a pixel
        // ratio of 1.
        const QPoint origin(pin->width() / 2 - 2, pin->height() / 2 - 2 - test.Lift);
        // The corner lies clear of the pin and gives the colour of the bare button.
        const QRgb ground = image.pixel(0, 0);
        for (const QPoint& point : test.Ink)
            EXPECT_NE(image.pixel(origin + point), ground) << point.x() << "," << point.y();
        for (const QPoint& point : test.Blank)
            EXPECT_EQ(image.pixel(origin + point), ground) << point.x() << "," << point.y();
    }
    TDWMStyles::SetSourceFactory({});
    TDWMStyles::Reload();
}

TEST_F(DockManagerTest, ModuleColourAndRunAction)
{
    Main->Open(Main->Action(QStringLiteral("ATowary")));
    QWidget* window = Window(QStringLiteral("Towary"));
    // Red is the answer while no provider is set.
    EXPECT_EQ(TvhDockManager::GetModuleColor(window), QColor(255, 0, 0));
    TvhDockManager::SetModuleColorProvider([](QAction* aAction) {
        return aAction->objectName() == QLatin1String("ATowary") ? QColor(Qt::blue) : QColor(Qt::black);
    });
    EXPECT_EQ(TvhDockManager::GetModuleColor(window), QColor(Qt::blue));
    EXPECT_EQ(TvhDockManager::GetRunFormAction(window), Main->Action(QStringLiteral("ATowary")));
    QWidget plain;
    // A window that no action opened falls back on the action run last, while the docked window
    // above gave its own.
    TvhDockManager::SetLastExecAction(Main->Action(QStringLiteral("ADokumenty")));
    EXPECT_EQ(TvhDockManager::GetRunFormAction(&plain), Main->Action(QStringLiteral("ADokumenty")));
    // The last action is static and belongs to this test's main window, so it must not outlast it.
    TvhDockManager::SetLastExecAction(nullptr);
    EXPECT_EQ(TvhDockManager::GetRunFormAction(nullptr), nullptr);
}

TEST_F(DockManagerTest, ClosingRemovesTheWindowsFromTheTree)
{
    DockThree();
    EXPECT_EQ(TvhDockManager::AllForms().size(), 3);
    // The site paints its own background while windows are docked and stops once the last one has
    // gone.
    EXPECT_TRUE(Main->Panel->autoFillBackground());
    QWidget* window = Window(QStringLiteral("Towary"));
    QWidget stranger;
    // A window that is not docked here is refused with false and changes nothing.
    EXPECT_FALSE(Manager->CloseAndRemove(&stranger));
    EXPECT_TRUE(Manager->CloseAndRemove(window));
    EXPECT_EQ(Manager->FormsList().size(), 2);
    TvhDockManager::CloseAllFormOnAllDockSites(false);
    EXPECT_TRUE(Manager->FormsList().isEmpty());
    EXPECT_FALSE(Main->Panel->autoFillBackground());
}

TEST_F(DockManagerTest, EveryDockedWindowGetsACaptionPanelAboveIt)
{
    DockThree();
    const int grabber = Manager->GrabberSize();
    for (QWidget* form : Manager->FormsList()) {
        TVhCaptionPanel* panel = TvhDockManager::vhCaptionPanel(form);
        ASSERT_NE(panel, nullptr) << form->objectName().toStdString();
        EXPECT_EQ(panel->parentWidget(), Main->Panel);
        // The panel ends exactly where the window begins: with a grabber of 20 and a window at y
        // 20 it starts at 1 and is 19 high, leaving one free row above.
        EXPECT_EQ(panel->geometry(), QRect(form->x(), form->y() - grabber + 1, form->width(), grabber - 1));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(panel->CloseButton()->isHidden());
        EXPECT_EQ(panel->CloseButton()->objectName(), QStringLiteral("vhBClose"));
        EXPECT_EQ(panel->CloseButton()->toolTip(), QStringLiteral("Zamykanie okna"));
        EXPECT_TRUE(panel->MaxButton()->isHidden());
        EXPECT_TRUE(panel->MinButton()->isHidden());
        EXPECT_EQ(panel->PineButton()->objectName(), QStringLiteral("vhBPine"));
        // Of the three windows just Dokumenty has a pin; the others keep theirs hidden.
        EXPECT_EQ(panel->PineButton()->isHidden(), form->objectName() != QLatin1String("Dokumenty"));
        EXPECT_EQ(panel->PineButton()->DockCaptionPinButton(), TDockCaptionPinButton::dcpbDown);
        // Flush with the right edge, as right() names the last column inside the rectangle.
        EXPECT_EQ(panel->CloseButton()->geometry().right(), panel->width() - 1);
    }
    QWidget* pinned = Window(QStringLiteral("Dokumenty"));
    TVhCaptionPanel* panel = TvhDockManager::vhCaptionPanel(pinned);
    // The pictures are for looking at; no check depends on whether they were saved.
    panel->grab().save(QDir::current().filePath(QStringLiteral("caption-panel.png")));
    EXPECT_EQ(panel->PineButton()->toolTip(), QStringLiteral("Odepnij z zestawu okien"));
    Main->grab().save(QDir::current().filePath(QStringLiteral("dock-panel.png")));
}

TEST(CaptionPanelTest, ACaptionIsCutToTheSpaceLeft)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("Kontrahenci i ich adresy");
    // Widths are measured with the same metrics that the cut uses, so the test holds whatever font
    // the system supplies.
    const int full = metrics.horizontalAdvance(text);
    EXPECT_EQ(TVhCaptionPanel::FitCaption(text, metrics, full), text);
    EXPECT_EQ(TVhCaptionPanel::FitCaption(text, metrics, 0), QString());
    const QString cut = TVhCaptionPanel::FitCaption(text, metrics, full / 2);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_EQ(cut.left(cut.size() - 3), text.left(cut.size() - 3));
    // The dots replace the last three characters that fit and their own width is not measured. If
    // 12 characters fit, the result is 9 of them and three dots; one character more would no
    // longer fit.
    EXPECT_LE(metrics.horizontalAdvance(text.left(cut.size())), full / 2);
    EXPECT_GT(metrics.horizontalAdvance(text.left(cut.size() + 1)), full / 2);
    // Room for three letters leaves nothing but the dots.
    EXPECT_EQ(TVhCaptionPanel::FitCaption(text, metrics, metrics.horizontalAdvance(QStringLiteral("Kon"))),
              QStringLiteral("..."));
}

TEST_F(DockManagerTest, TheCloseButtonTakesTheZoneAwayBeforeTheWindowCloses)
{
    DockThree();
    auto* closing = static_cast<TOknoListy*>(Window(QStringLiteral("Towary")));
    QWidget* other = Window(QStringLiteral("Kontrahenci"));
    TVhCaptionPanel* panel = TvhDockManager::vhCaptionPanel(closing);
    QTest::mouseClick(panel->CloseButton(), Qt::LeftButton);
    // A caption test right after the click does not count as a press on the caption.
    const QPoint caption(other->x() + 20, other->y() - Manager->GrabberSize() / 2);
    int code = 0;
    Manager->HitTest(caption, code);
    EXPECT_EQ(code, TvhDockManager::HTNOWHERE);
    Manager->HitTest(caption, code);
    EXPECT_EQ(code, TvhDockManager::HTCAPTION);
    // The click merely queues the closing, so the window is still docked until events are
    // processed.
    EXPECT_EQ(Manager->FormsList().size(), 3);

    QApplication::processEvents();
    // The test window notes whether it still had a zone as it closed: the zone has to go first.
    EXPECT_FALSE(closing->ZoneAtClose);
    EXPECT_EQ(Manager->FormsList().size(), 2);
}

TEST_F(DockManagerTest, TheCaptionShowsWhichWindowHasTheFocus)
{
    DockThree();
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    auto* first = static_cast<TOknoListy*>(Window(QStringLiteral("Kontrahenci")));
    auto* second = static_cast<TOknoListy*>(Window(QStringLiteral("Towary")));
    first->Edit->setFocus();
    // The captions follow the focus at once, with no event processing in between.
    EXPECT_TRUE(TvhDockManager::vhCaptionPanel(first)->DrawFocused());
    EXPECT_FALSE(TvhDockManager::vhCaptionPanel(second)->DrawFocused());
    second->Edit->setFocus();
    EXPECT_FALSE(TvhDockManager::vhCaptionPanel(first)->DrawFocused());
    EXPECT_TRUE(TvhDockManager::vhCaptionPanel(second)->DrawFocused());
}

TEST_F(DockManagerTest, APressOnTheCaptionPanelStartsTheDragInTheDockSite)
{
    DockThree();
    uint32_t now = 1000;
    TvhDockManager::TickCount = [&now] { return now; };
    QList<QWidget*> dragged;
    TvhDockManager::BeginDockDrag = [&dragged](QWidget* aControl) { dragged.append(aControl); };
    QWidget* window = Window(QStringLiteral("Kontrahenci"));
    TVhCaptionPanel* panel = TvhDockManager::vhCaptionPanel(window);
    const QPoint onPanel(20, panel->height() / 2);
    // The point must miss the caption's buttons, or one of them would take the press.
    ASSERT_EQ(panel->childAt(onPanel), nullptr);
    QTest::mousePress(panel, Qt::LeftButton, {}, onPanel);
    now += 30;
    // The panel's parent is the dock site, so mapToParent gives the coordinates in which the site
    // receives the moves. The first move sets the starting point and this one lies exactly the
    // drag distance beyond it.
    const QPoint away = panel->mapToParent(onPanel) + QPoint(8 + QApplication::startDragDistance(), 8);
    QTest::mouseMove(Main->Panel, panel->mapToParent(onPanel) + QPoint(8, 8));
    QTest::mouseMove(Main->Panel, away);
    QTest::mouseRelease(Main->Panel, Qt::LeftButton, {}, away);
    EXPECT_EQ(dragged, QList<QWidget*>{window});
}

// A floating window that may dock is found by its name ignoring case; a floating window of that name that may not
// dock makes the layout a damaged one, which leaves the tree and the window as they were.
TEST_F(DockManagerTest, ALayoutFindsAWindowOfTheApplicationByNameIgnoringCase)
{
    // Names no window of another test shares.
    QWidget* window = Main->Open(Main->Action(QStringLiteral("ADokumenty")));
    window->setObjectName(QStringLiteral("Plywajace"));
    QWidget* second = Main->Open(Main->Action(QStringLiteral("ATowary")));
    second->setObjectName(QStringLiteral("Drugie"));
    Manager->ReUpdateALL();
    // This layout names both windows as they are now; the renaming below differs from it in case.
    const QByteArray stream = Manager->SaveToStream();
    Manager->RemoveControl(window);
    // Out of the tree and without a parent, the window floats, so the reader has to look for it
    // beyond the site.
    window->setParent(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("PLYWAJACE"));
    Manager->LoadFromStream(stream);
    EXPECT_EQ(window->parentWidget(), Main->Panel);
    EXPECT_NE(Manager->FindControlZone(window), nullptr);

    // Hidden, it is passed over; shown, it damages the layout.
    Manager->RemoveControl(second);
    // In Qt setParent also hides the widget, so the next load meets this window hidden.
    second->setParent(nullptr, Qt::Window);
    second->setObjectName(QStringLiteral("drugie"));
    const QByteArray without = Manager->SaveToStream();
    Manager->LoadFromStream(stream);
    EXPECT_EQ(second->parentWidget(), nullptr);
    // The layout was read with the zone of the missing window dropped, which gives the same tree
    // as before.
    EXPECT_EQ(Manager->SaveToStream(), without);
    second->show();
    EXPECT_THROW(Manager->LoadFromStream(stream), Exception);
    EXPECT_EQ(Manager->SaveToStream(), without);
    EXPECT_EQ(second->parentWidget(), nullptr);
    // Without a parent it would not be freed with the main window.
    delete second;
}

} // namespace
