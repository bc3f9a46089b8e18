/*
 * Checks how named sets of docked windows are switched on, saved, loaded, reopened and edited. The
 * DockFacadeTest fixture points the global settings at a temporary folder, lets a TDockFacade
 * supply the main window's dock panel and collects message texts in a list; its tests then pass
 * sets between the tab strip, the dock manager and the settings file. DockGroupEditorTest works
 * without a facade and fills the editor dialog with the sets built by Sets(). The tests change
 * global state, so what they set has to be put back for the next one.
 */
#include "foundation/forms/oPostep.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/tests/TestServerHelper.h"
#include "platform/rtl/Exception.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "shell/docking/fDockGroup.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockFacade.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/tests/DockTestWindows.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace dockTest;

// ReadDockingActive() looks only at the file, while InitDockingActive() also depends on
// ServerHelper. The table covers a negative number, which counts as on, and the word True, a wrong
// section and a missing file, which count as off.
TEST(DockingSwitchTest, OnlyANonZeroIntegerTurnsDockingOn)
{
    vhtest::TempDir dir;
    const struct {
        const char* Text;
        bool Active;
    } cases[] = {
        {"[Docking]\nActive=1\n", true},  {"[Docking]\nActive=-3\n", true}, {"[Docking]\nActive=0\n", false},
        {"[Docking]\nActive=True\n", false}, {"[Other]\nActive=1\n", false}, {nullptr, false},
    };
    for (const auto& test : cases) {
        const QString ini = dir.Path() + QStringLiteral("/program.ini");
        QFile::remove(ini);
        // The file object lives only in this block: its destructor flushes and closes the file, so
        // the text is on disk before it is read back. A null Text leaves the file out altogether.
        if (test.Text != nullptr) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.Text);
        }
        EXPECT_EQ(ReadDockingActive(ini), test.Active) << (test.Text != nullptr ? test.Text : "no file");
    }
    const QString ini = dir.Path() + QStringLiteral("/program.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Docking]\nActive=1\n");
    file.close();
    // The file says 1 through all three calls, so only the helper makes the difference: without a
    // helper, or with one made with true, docking stays off; with one made with false it comes on.
    InitDockingActive(ini);
    EXPECT_FALSE(DockingActive);
    TTestServerHelper server(true);
    ServerHelper = &server;
    InitDockingActive(ini);
    EXPECT_FALSE(DockingActive);
    TTestServerHelper desktop(false);
    ServerHelper = &desktop;
    InitDockingActive(ini);
    EXPECT_TRUE(DockingActive);
    // The helpers are local objects, so the global pointer must be cleared before they go out of
    // scope.
    ServerHelper = nullptr;
    DockingActive = false;
}

TEST(DockingSwitchTest, SetNamesTakeLettersDigitsAndSpaces)
{
    for (char16_t allowed : {u' ', u'0', u'9', u'A', u'z', u'ą', u'Ż', u'ł', u'Ó'})
        EXPECT_TRUE(DockGroupNameCharAllowed(allowed)) << static_cast<int>(allowed);
    // é and ß are letters in Unicode and are still refused, so a general letter test cannot
    // replace the check that lets the Polish letters through.
    for (char16_t refused : {u'_', u'-', u'.', u'/', u'é', u'ß', u'\t'})
        EXPECT_FALSE(DockGroupNameCharAllowed(refused)) << static_cast<int>(refused);
}

class DockFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DockingActive = true;
        SavedUser = zg_UstawieniaUserId;
        SavedFolder = zg_UstawieniaKatalog;
        zg_UstawieniaUserId = 12;
        zg_UstawieniaKatalog = Dir.Path();
        SavedCache = TpropSaver::GetUseCache();
        // Without the cache the sets reach the file as soon as they are saved, which a test checks
        // right after SaveGroups().
        TpropSaver::SetUseCache(false);
        Main = std::make_unique<TTestMainWindow>(Dir.Path());
        // The facade makes a dock panel of its own, so the one from the test window is removed
        // first. Main->Panel must then be set to the new panel, because until then it points to a
        // deleted widget.
        delete Main->Panel;
        Facade = std::make_unique<TDockFacade>(Main.get());
        Main->Panel = Facade->DockPanel();
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        Redirect.Active = true;
        Redirect.TextReceiver = [this](const QString& aText) { Messages.append(aText); };
        MessageRedirect = &Redirect;
    }
    void TearDown() override
    {
        // Cleared first, because it points to a member of this fixture whose receiver holds this.
        // The facade goes next, before the main window it was built on.
        MessageRedirect = nullptr;
        Facade.reset();
        Main.reset();
        vhDockingUtils::SetMainDockTabSet(nullptr);
        zg_UstawieniaUserId = SavedUser;
        zg_UstawieniaKatalog = SavedFolder;
        TpropSaver::SetUseCache(SavedCache);
        DockingActive = false;
    }

    vhtest::TempDir Dir;
    std::unique_ptr<TTestMainWindow> Main;
    std::unique_ptr<TDockFacade> Facade;
    TMessageRedirect Redirect;
    QStringList Messages;
    int32_t SavedUser = 0;
    QString SavedFolder;
    bool SavedCache = false;
};

// Goes through a whole program run: make sets, open windows, save and close, then start again with
// a new window and facade and read the same file.
TEST_F(DockFacadeTest, TheSetsOfAUserAreWrittenAtCloseAndReadAtStart)
{
    TvhDockTabSet* strip = Facade->DockTabSet();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(vhDockingUtils::GetMainDockTabSet(), strip);
    EXPECT_EQ(Facade->DockPanel()->objectName(), QStringLiteral("P_DockPanel"));
    TvhDockGroups groups;
    for (const QString& name : {QStringLiteral("Pierwszy"), QStringLiteral("Drugi")}) {
        auto group = std::make_unique<TvhDockGroup>();
        group->Name = name;
        groups.push_back(std::move(group));
    }
    strip->SetGroups(std::move(groups));
    // Selects "Pierwszy" before the windows are opened, so it is the set that SaveGroups() asks
    // about and fills with the three windows.
    strip->SetGroupIndex(0);
    Main->Open(Main->Action(QStringLiteral("AKontrahenci")));
    Main->Open(Main->Action(QStringLiteral("ATowary")));
    Main->Open(Main->Action(QStringLiteral("AMiejsca")));
    TvhDockManager::GetMainInstance()->ReUpdateALL();
    EXPECT_EQ(Facade->vhGetMDIChildCount(), 3);
    // Valid indexes run from 0 to count - 1, here 0 to 2; one past the end and a negative index
    // give null.
    EXPECT_EQ(Facade->vhGetMDIChildren(3), nullptr);
    EXPECT_EQ(Facade->vhGetMDIChildren(-1), nullptr);
    EXPECT_EQ(Facade->vhGetMDIChildren(0)->objectName(), QStringLiteral("Kontrahenci"));

    Facade->SaveGroups();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Zapisać zmiany w zestawie \"Pierwszy\"?")});
    EXPECT_EQ(Facade->vhGetMDIChildCount(), 0);
    // Takes no arguments: the path comes from the global settings, so it must be asked for while
    // the fixture's values are in force.
    TDockSave written;
    ASSERT_TRUE(QFile::exists(written.PlainFilePath()));

    auto second = std::make_unique<TTestMainWindow>(Dir.Path());
    // The facade is destroyed before the main window it belongs to, and only then does the new
    // window take its place.
    Facade.reset();
    Main.reset();
    Main = std::move(second);
    delete Main->Panel;
    Facade = std::make_unique<TDockFacade>(Main.get());
    Main->Panel = Facade->DockPanel();
    Facade->LoadGroups();
    // "Drugi" never had a window: it is not written.
    const TvhDockGroups& read = Facade->DockTabSet()->Groups();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->Name, QStringLiteral("Pierwszy"));
    EXPECT_EQ(read[0]->ActionList, (QStringList{"AKontrahenci", "ATowary", "AMiejsca"}));
    // The ids run parallel to the action names: the window of AMiejsca is stored with 77, the
    // other two with 0.
    EXPECT_EQ(read[0]->IdList, (QList<int32_t>{0, 0, 77}));

    // Opening the set re-opens its windows under the progress window, which is gone afterwards.
    Facade->DockTabSet()->SetGroupIndex(0);
    EXPECT_EQ(Facade->vhGetMDIChildCount(), 3);
    EXPECT_TRUE(PodajZarzadcePostepu()->ListaZadan().empty());
}

TEST_F(DockFacadeTest, OpeningASetLeavesNoProgressTaskBehind)
{
    Main->Open(Main->Action(QStringLiteral("AKontrahenci")));
    Main->Open(Main->Action(QStringLiteral("ATowary")));
    TvhDockManager* manager = TvhDockManager::GetMainInstance();
    TvhDockGroup group;
    manager->Save(&group);
    TZarzadcaPostep* progress = PodajZarzadcePostepu();
    // A task from outside is already running, so the tests below can tell a load that ends its own
    // task from one that ends or advances a foreign one.
    progress->DodajOknoPostepu(QStringLiteral("Zewnętrzne"), 10, false, false, nullptr);

    // The set's first action is gone: the task starts on the first window found and ends with the load.
    TvhDockGroup firstGone = group;
    firstGone.ActionList = {QStringLiteral("AUsunieta"), QStringLiteral("ATowary")};
    firstGone.IdList = {0, 0};
    QList<size_t> tasksWhileOpening;
    // The handler already installed is kept and called first. The count is taken after it, so a
    // task begun for the first window is included: 1 from outside + 1 from the load = 2.
    const TOnItemLoad shown = manager->OnItemLoad;
    manager->OnItemLoad = [&](TvhDockGroup* aSave, int aIndex, QAction* aAction) {
        shown(aSave, aIndex, aAction);
        tasksWhileOpening.append(progress->ListaZadan().size());
    };
    EXPECT_TRUE(manager->Load(&firstGone));
    // One entry for two actions: AUsunieta has no action any more, so the handler runs only for
    // ATowary.
    EXPECT_EQ(tasksWhileOpening, QList<size_t>{2});
    ASSERT_EQ(progress->ListaZadan().size(), 1u);
    // The load leaves the position of the outside task alone.
    EXPECT_EQ(progress->Position(), 0);

    // A damaged layout: the error comes back and the task that the load began is ended.
    TvhDockGroup damaged = group;
    damaged.HexStream = vhDockGroups::EncodeLayout(QByteArray("XXXX"));
    EXPECT_THROW(manager->Load(&damaged), Exception);
    // One entry is from the load before and two are from this one, so both windows were opened
    // before the damaged layout raised the error.
    EXPECT_EQ(tasksWhileOpening, (QList<size_t>{2, 2, 2}));
    ASSERT_EQ(progress->ListaZadan().size(), 1u);
    EXPECT_EQ(progress->OpisOperacji(), QStringLiteral("Zewnętrzne"));
    // The progress manager is shared, so the outside task is ended here and does not reach the
    // next test.
    progress->EndStepIt();
}

TEST_F(DockFacadeTest, TheActiveChildIsTheDockedWindowThatHoldsTheFocus)
{
    // Qt reports a focus widget only while one of the program's windows is active, so the test
    // waits for that before it sets the focus.
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    auto* first = static_cast<TOknoListy*>(Main->Open(Main->Action(QStringLiteral("AKontrahenci"))));
    QWidget* second = Main->Open(Main->Action(QStringLiteral("ATowary")));
    TvhDockManager::GetMainInstance()->ReUpdateALL();
    first->Edit->setFocus();
    EXPECT_EQ(Facade->vhGetActiveMDIChild(), first);
    // A form with the focus itself, not on one of its controls.
    second->setFocusPolicy(Qt::StrongFocus);
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(Facade->vhGetActiveMDIChild(), second);
    // The focus is now on the main window itself, outside the docked windows, so there is no
    // active child.
    Main->setFocus();
    EXPECT_EQ(Facade->vhGetActiveMDIChild(), nullptr);
}

// Settings number 0 keeps its sets in the settings cache, which writes them into the shared folder when the
// program ends; they are never read back.
TEST_F(DockFacadeTest, SettingsNumberZeroWritesItsSetsAtCloseButNeverReadsThem)
{
    // Overrides what SetUp() chose. This is undone too, because TearDown() restores the values
    // that were saved before SetUp() changed them.
    zg_UstawieniaUserId = 0;
    TpropSaver::SetUseCache(true);
    auto group = std::make_unique<TvhDockGroup>();
    group->Name = QStringLiteral("Wspólny");
    group->ActionList = {QStringLiteral("AKontrahenci")};
    group->IdList = {0};
    TvhDockGroups groups;
    groups.push_back(std::move(group));
    Facade->DockTabSet()->SetGroups(std::move(groups));
    Facade->SaveGroups();
    ASSERT_TRUE(TpropSaver::SaveAllToDisk());
    TDockSave saver;
    ASSERT_TRUE(QFile::exists(saver.PlainFilePath()));
    // The number 0 does not appear in the path as such; the file goes under U9999999.
    EXPECT_TRUE(saver.PlainFilePath().contains(QStringLiteral("U9999999"))) << saver.PlainFilePath().toStdString();
    QFile file(saver.PlainFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Wspólny")));

    // The strip is emptied first. The set is known to be in the file, so a strip that is still
    // empty after LoadGroups() proves that nothing was read.
    Facade->DockTabSet()->SetGroups(TvhDockGroups());
    Facade->LoadGroups();
    EXPECT_TRUE(Facade->DockTabSet()->Groups().empty());
}

TEST_F(DockFacadeTest, ADuplicateNameIsReported)
{
    // Answers both questions for a name with "1": MI_New creates that set and MI_SaveNew then
    // meets it again. No window is docked, which alone would stop a save, yet the message about
    // the name has to be the last one.
    Facade->DockTabSet()->OnNewGroupName = [](QObject*, QString& aName) { aName = QStringLiteral("1"); };
    Facade->DockTabSet()->MenuItem(QStringLiteral("MI_New"))->trigger();
    Facade->DockTabSet()->MenuItem(QStringLiteral("MI_SaveNew"))->trigger();
    EXPECT_EQ(Messages.last(), QStringLiteral("Zestaw o podanej nazwie już istnieje."));
}

// A window on a tab fills the panel's place and looks docked, but a set keeps only the panel's windows:
// saving with nothing in the panel says so and leaves the sets as they were.
TEST_F(DockFacadeTest, SavingASetWithOnlyTabsSaysItHoldsNoWindow)
{
    const QString refused = QStringLiteral(
        "Zestaw nie został zapisany, bo nie ma w nim żadnego okna.^Okna otwarte na zakładkach nie należą do "
        "zestawu - użyj przycisku \"Przypnij do zestawu okien\" na pasku tytułu okna.");
    TvhDockTabSet* strip = Facade->DockTabSet();
    TvhDockManager* manager = TvhDockManager::GetMainInstance();
    QString name;
    // The handler reads name by reference, so each assignment to it below decides the answer to
    // the next question.
    strip->OnNewGroupName = [&name](QObject*, QString& aName) { aName = name; };
    // Puts the window on a tab of the strip, not in the panel, so FormsList() stays empty.
    strip->DockClient(Main->Open(Main->Action(QStringLiteral("AKontrahenci"))));
    ASSERT_TRUE(manager->FormsList().isEmpty());
    name = QStringLiteral("zestaw2");
    strip->MenuItem(QStringLiteral("MI_SaveNew"))->trigger();
    EXPECT_TRUE(strip->Groups().empty());
    EXPECT_EQ(Messages, QStringList{refused});

    name = QStringLiteral("pusty");
    strip->MenuItem(QStringLiteral("MI_New"))->trigger();
    ASSERT_EQ(strip->Groups().size(), 1u);
    // Gives the set some content, so that a refused save which still overwrote it would be
    // noticed. The list is emptied again below, because the set is opened later and must then hold
    // no window.
    strip->Groups()[0]->ActionList = QStringList{QStringLiteral("ATowary")};
    strip->MenuItem(QStringLiteral("MI_Save"))->trigger();
    EXPECT_EQ(strip->Groups()[0]->ActionList, QStringList{QStringLiteral("ATowary")});
    EXPECT_EQ(Messages.size(), 2);
    strip->Groups()[0]->ActionList.clear();

    Main->Open(Main->Action(QStringLiteral("ADokumenty")));
    manager->ReUpdateALL();
    name = QStringLiteral("zestaw2");
    strip->MenuItem(QStringLiteral("MI_SaveNew"))->trigger();
    ASSERT_EQ(strip->Groups().size(), 2u);
    // The tabbed window of AKontrahenci is still open but is not saved; only the window docked in
    // the panel is.
    EXPECT_EQ(strip->Groups()[1]->ActionList, QStringList{QStringLiteral("ADokumenty")});
    EXPECT_EQ(Messages.size(), 2);

    strip->MenuItem(QStringLiteral("MIG_pusty"))->trigger();
    // A test body runs no event loop, so deletions left over from closing the windows are carried
    // out here before the next set is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(manager->FormsList().isEmpty());
    strip->MenuItem(QStringLiteral("MIG_zestaw2"))->trigger();
    ASSERT_EQ(manager->FormsList().size(), 1);
    EXPECT_EQ(manager->FormsList()[0]->objectName(), QStringLiteral("Dokumenty"));
}

} // namespace

namespace {

class DockGroupEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Main = std::make_unique<TTestMainWindow>(Dir.Path());
        // Owned by the main window as its parent, so the fixture does not delete it.
        Strip = new TvhDockTabSet(Main.get());
        Main->Action(QStringLiteral("AKontrahenci"))->setText(QStringLiteral("Kontrahenci"));
        Main->Action(QStringLiteral("ATowary"))->setText(QStringLiteral("Towary"));
    }
    // The answers are global, and one left over would reply to a question in a later test.
    void TearDown() override { PresetAnswers.clear(); }

    // Builds new sets for each call, since the list holds unique pointers and cannot be copied.
    // The first set has an action name in lower case, one without an action, and ids that run
    // parallel to the names, so the lookup and the deletion both have something to get wrong.
    TvhDockGroups Sets() const
    {
        TvhDockGroups groups;
        auto first = std::make_unique<TvhDockGroup>();
        first->Name = QStringLiteral("Pierwszy");
        first->ActionList = {QStringLiteral("akontrahenci"), QStringLiteral("AUsunieta"), QStringLiteral("ATowary")};
        first->IdList = {1, 2, 3};
        groups.push_back(std::move(first));
        auto second = std::make_unique<TvhDockGroup>();
        second->Name = QStringLiteral("Drugi");
        groups.push_back(std::move(second));
        return groups;
    }

    vhtest::TempDir Dir;
    std::unique_ptr<TTestMainWindow> Main;
    TvhDockTabSet* Strip = nullptr;
};

// The grids keep one empty row even without data, and the name cannot be edited because there is
// no set to take it. Run() with a null strip returns false.
TEST_F(DockGroupEditorTest, WithoutSetsOneEmptyRowAndAReadOnlyName)
{
    TfDockGroup editor;
    EXPECT_FALSE(editor.Run(nullptr, {}));
    editor.Prepare(Strip, {});
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Zestawy okien"));
    EXPECT_EQ(editor.SG_Main->rowCount(), 1);
    EXPECT_EQ(editor.SG_Main->item(0, 0)->text(), QString());
    EXPECT_TRUE(editor.LE_Name->isReadOnly());
    EXPECT_EQ(editor.SG_Wnds->rowCount(), 1);
}

TEST_F(DockGroupEditorTest, ListsWindowsByActionCaptionAndDeletesOneFromBothLists)
{
    TfDockGroup editor;
    editor.Prepare(Strip, Sets());
    // The count includes the window whose action is gone. That window keeps a row without an item,
    // so a row number is still the index into both lists.
    EXPECT_EQ(editor.SG_Main->item(0, 1)->text(), QStringLiteral("3"));
    ASSERT_EQ(editor.SG_Wnds->rowCount(), 3);
    EXPECT_EQ(editor.SG_Wnds->item(0, 0)->text(), QStringLiteral("Kontrahenci"));
    EXPECT_EQ(editor.SG_Wnds->item(1, 0), nullptr);
    EXPECT_EQ(editor.SG_Wnds->item(2, 0)->text(), QStringLiteral("Towary"));

    // The current row decides what is deleted, and the preset answer confirms the question.
    // Removing index 1 from {1, 2, 3} must leave {1, 3}, otherwise the ids would shift against the
    // actions.
    editor.SG_Wnds->setCurrentCell(1, 0);
    PresetAnswers = {TKomButtonType::kTak};
    editor.DeleteWindow();
    EXPECT_EQ(editor.fGroups[0]->ActionList, (QStringList{"akontrahenci", "ATowary"}));
    EXPECT_EQ(editor.fGroups[0]->IdList, (QList<int32_t>{1, 3}));
    EXPECT_EQ(editor.SG_Main->item(0, 1)->text(), QStringLiteral("2"));
}

TEST_F(DockGroupEditorTest, ATypedNameIsStoredWhenAnotherRowIsSelected)
{
    TfDockGroup editor;
    editor.Prepare(Strip, Sets());
    EXPECT_FALSE(editor.LE_Name->isReadOnly());
    QTest::keyClicks(editor.LE_Name, QStringLiteral(" nowy"));
    // The grid shows the typed text at once, while the set keeps its old name until the selection
    // moves to another row.
    EXPECT_EQ(editor.SG_Main->item(0, 0)->text(), QStringLiteral("Pierwszy nowy"));
    EXPECT_EQ(editor.fGroups[0]->Name, QStringLiteral("Pierwszy"));
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the table.
    const QRect second = editor.SG_Main->visualItemRect(editor.SG_Main->item(1, 0));
    QTest::mouseClick(editor.SG_Main->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(editor.fGroups[0]->Name, QStringLiteral("Pierwszy nowy"));
    EXPECT_EQ(editor.LE_Name->text(), QStringLiteral("Drugi"));
    // The strip still has no sets: the editor works on the list it was given and does not pass it
    // to the strip here.
    EXPECT_EQ(Strip->Groups().size(), 0u);
}

} // namespace
