/*
 * Builds a list window and a series of windows for real and checks what their menus show, hide and
 * mark. In the first half the fixture stores menu definitions for two user groups; a test picks
 * the current user through TKonfig, builds the window, then calls Mcreate and FormActivate, and
 * only after that reads the menus. The second half needs no database: it clicks entries of
 * popped-up menus and follows how a menu command turns into a list of open windows and back. Both
 * halves compare menus through small helpers that turn the entries into names or texts.
 */
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/menus/MdiSeriesFormControl.h"
#include "windows/menus/vhPopupMenuReorder.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The POPUPMENU rows in the fixture repeat this number as plain SQL text, so a change here has to
// be made there too, or the window no longer matches its definitions.
constexpr int32_t OknoMiast = 7781;

// A list whose descendant items carry group tags: 2 and 3 go under the groups, 100 hides, 9 is never defined.
class TMiastaMenu : public TfRE_formaBazyProsta {
public:
    // The transaction is kept by reference and has to outlive the window.
    explicit TMiastaMenu(TvhTransaction& ATransaction) : FTransaction(ATransaction) { SetWindowId(OknoMiast); }

    void Mcreate(bool Dictionary) override
    {
        // Puts one action into both menus, so a change made to the action itself shows in both.
        // Each call inserts at the front, so the last item added stands highest: Stala, Ukryta,
        // Historia, Faktura. Calling front() needs a menu that already has at least one entry.
        const auto item = [this](const QString& name, const QString& caption, int32_t tag) {
            auto* action = new QAction(caption, this);
            action->setObjectName(name);
            MenuReorder::SetTag(action, tag);
            PM_main()->insertAction(PM_main()->actions().front(), action);
            MM_Okno()->insertAction(MM_Okno()->actions().front(), action);
            return action;
        };
        Faktura = item(QStringLiteral("MI_Faktura"), QStringLiteral("Wystaw &fakturę"), 2);
        Historia = item(QStringLiteral("MI_Historia"), QStringLiteral("Historia"), 3);
        Ukryta = item(QStringLiteral("MI_Ukryta"), QStringLiteral("Ukryta"), 100);
        Stala = item(QStringLiteral("MI_Stala"), QStringLiteral("Stała"), 9);
        // The items are already in both menus, with their tags, when the base class sets the
        // window up.
        TfRE_formaBazyProsta::Mcreate(Dictionary);
        // The query gets its text, id column, database and transaction before it is opened; the
        // grid is refreshed last, from the open query.
        QueryMain()->SqlSet(QStringLiteral("M.ID_MIASTO, M.NAZWA"), QStringLiteral("MIASTO M"), QString());
        QueryMain()->SetIdColumns(QStringLiteral("ID_MIASTO"));
        QueryMain()->SetDatabase(FTransaction.DefaultDatabase());
        QueryMain()->SetTransaction(&FTransaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }
    bool UseMenuReorder() const override { return true; }
    void InitMenuReorder() override
    {
        // The handler opens no editor, it counts the calls, so a test can tell that the command
        // arrived exactly once.
        static_cast<TvhPopupMenuReorder*>(PopupMenuReorder())->OnEditPopupMenu = [this](TvhPopupMenuReorder*) {
            ++Edycje;
        };
    }

    QAction* Faktura = nullptr;
    QAction* Historia = nullptr;
    QAction* Ukryta = nullptr;
    QAction* Stala = nullptr;
    int Edycje = 0;

private:
    TvhTransaction& FTransaction;
};

// Looks at the direct entries only, not inside submenus, and gives the first match or null. The
// lookup is by object name, so it also finds an entry that is a different action from the window's
// own member of that name.
QAction* Item(QMenu* AMenu, const QString& AName)
{
    for (QAction* item : AMenu->actions())
        if (item->objectName() == AName)
            return item;
    return nullptr;
}

// Separators are dropped but hidden entries are kept, so visibility has to be checked apart from
// this list.
QStringList Names(const QList<QAction*>& AItems)
{
    QStringList names;
    for (const QAction* item : AItems)
        if (!item->isSeparator())
            names << item->objectName();
    return names;
}

class MenuReorderTest : public ::testing::Test {
protected:
    MenuReorderTest()
    {
        // User 8 is added to group 3 here; the other users the tests switch to are not inserted by
        // this fixture.
        FDb.SystemFile.Execute(QStringLiteral(
            "INSERT INTO GRUPAUZYT VALUES (3, 'Magazyn');\n"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE) VALUES (8, 3, 'mag', 'Lis Ewa');\n"));
        // The generated tables come first because the inserts below fill them. Definition 1
        // belongs to group 2 and ends in 0, which keeps the groups; definition 2 belongs to group
        // 3 and ends in 1, which lays the items out flat. In POPUPMENUPOZ the last value 0 hides
        // an item and 1 shows it, so definition 1 hides AD_Usun and shows MI_Historia.
        FDb.FirmaFile.Execute(
            systest::GeneratedTables({QStringLiteral("POPUPMENU"), QStringLiteral("POPUPMENUUZYT"),
                                      QStringLiteral("POPUPMENUPOZ")})
            + QStringLiteral(
                "CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));\n"
                "GRANT ALL ON MIASTO TO PUBLIC;\n"
                "INSERT INTO MIASTO VALUES (1, 'Kraków');\n"
                "INSERT INTO POPUPMENU VALUES (1, 'Księgowość w grupach', 7781, 0);\n"
                "INSERT INTO POPUPMENUUZYT VALUES (1, 1, NULL, 2, 'Księgowość');\n"
                "INSERT INTO POPUPMENUPOZ VALUES (1, 1, 'AD_Usun', 0);\n"
                "INSERT INTO POPUPMENUPOZ VALUES (2, 1, 'MI_Historia', 1);\n"
                "INSERT INTO POPUPMENU VALUES (2, 'Magazyn płasko', 7781, 1);\n"
                "INSERT INTO POPUPMENUUZYT VALUES (2, 2, NULL, 3, 'Magazyn');\n"
                "INSERT INTO POPUPMENUPOZ VALUES (3, 2, 'AS_Zlicz', 0);\n"
                "INSERT INTO POPUPMENUPOZ VALUES (4, 2, 'MI_Stala', 0);\n"));
        // Every right is granted, so an item found hidden in these tests was not hidden for want
        // of a right.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
        InstallPopupMenuReorder();
    }
    ~MenuReorderTest() override
    {
        // The hooks and the rights handler outlive the fixture object, so they are put back here
        // for the next test in the same process.
        BrowseHooks = TBrowseHooks();
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }

    systest::TSystemAndCompany FDb;
};

// User 5 gets definition 1, grouped, and user 8 gets definition 2, flat. Each part has its own
// block, so the first window is destroyed before the user changes.
TEST_F(MenuReorderTest, TheUsersGroupGetsItsDefinitionGroupedOrFlat)
{
    TKonfig konfig;
    {
        konfig.SetAktUser(5);
        TMiastaMenu list(FDb.FirmaTransaction);
        list.Mcreate(false);
        list.FormActivate();
        QMenu* pm = list.PM_main();
        QAction* podstawowe = Item(pm, QStringLiteral("MI_GrupaPodstawowe"));
        // The checks that follow go through the submenu pointer, so the test stops here if the
        // group has none.
        ASSERT_NE(podstawowe->menu(), nullptr);
        EXPECT_EQ(Names(podstawowe->menu()->actions()), QStringList{QStringLiteral("MI_Faktura")});
        // The tag picks the group: MI_Faktura with 2 went to the first one, MI_Historia with 3
        // comes here.
        EXPECT_EQ(Names(Item(pm, QStringLiteral("MI_GrupaDodatkowe"))->menu()->actions()),
                  QStringList{QStringLiteral("MI_Historia")});
        EXPECT_TRUE(podstawowe->isVisible());
        EXPECT_FALSE(Item(pm, QStringLiteral("MI_GrupaOrganizacjaDanych"))->isVisible());
        EXPECT_FALSE(pm->actions().contains(list.Faktura));
        // Hiding an item leaves its command, its button and its shortcut alone; showing it again brings the item back.
        EXPECT_FALSE(Item(pm, QStringLiteral("AD_Usun"))->isVisible());
        // The entry found by name above is not the window's own action. That is why the menu can
        // hide it while the command stays visible and enabled.
        EXPECT_FALSE(pm->actions().contains(list.AD_Usun));
        EXPECT_TRUE(list.AD_Usun->isVisible());
        EXPECT_TRUE(list.AD_Usun->isEnabled());
        EXPECT_FALSE(list.findChild<QWidget*>(QStringLiteral("SB_Usun"))->isHidden());
        {
            // An answer of kNie is prepared before the key is pressed, so a question asked by the
            // command is declined instead of waiting for a user.
            wintest::TMessages messages({TKomButtonType::kNie});
            QSignalSpy usun(list.AD_Usun, &QAction::triggered);
            list.show();
            // Qt delivers a window's shortcuts only while that window is active, so the key press
            // has to wait for this.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
            list.DBGrid()->setFocus();
            QTest::keyClick(list.DBGrid(), Qt::Key_F8);
            EXPECT_EQ(usun.count(), 1);
            list.hide();
        }
        EXPECT_FALSE(list.Ukryta->isVisible());
        EXPECT_TRUE(list.Stala->isVisible());
        EXPECT_TRUE(list.AS_Zlicz->isVisible());
        // The "Okno" menu is grouped the same way, its items matched by caption.
        QAction* oknoPodstawowe = Item(list.MM_Okno(), QStringLiteral("MMI_GrupaPodstawowe"));
        ASSERT_NE(oknoPodstawowe->menu(), nullptr);
        EXPECT_TRUE(oknoPodstawowe->menu()->actions().contains(list.Faktura));
        auto* reorder = static_cast<TvhPopupMenuReorder*>(list.PopupMenuReorder());
        EXPECT_EQ(reorder->PopupMenuDef()->ID_POPUPMENU, 1);
        EXPECT_EQ(reorder->PopupMenuDef()->ObName, QStringLiteral("Księgowość w grupach"));
        EXPECT_FALSE(reorder->IsDisabledMIForUser(list.AD_Usun, true));
        EXPECT_TRUE(reorder->IsDisabledMIForUser(list.Historia, false));
        // Changing Visible alters only the definition held in memory; the menu follows when the
        // list is applied. Afterwards the window's own AD_Usun stands in the menu again.
        reorder->PopupMenuDef()->ItemsList.FindByName(QStringLiteral("AD_Usun"))->Visible = true;
        reorder->PopupMenuDef()->ApplyDataFromListToPopupMenu();
        EXPECT_TRUE(pm->actions().contains(list.AD_Usun));
        EXPECT_TRUE(Item(pm, QStringLiteral("AD_Usun"))->isVisible());
        EXPECT_EQ(reorder->ListaGrupUzyt()->Count(), 2);
        // The stored name is 'Magazyn', so the search ignores case.
        EXPECT_EQ(reorder->ListaGrupUzyt()->GetGrupUzytByName(QStringLiteral("MAGAZYN"))->ID_GrupaUzyt, 3);
        EXPECT_EQ(reorder->ListaGrupUzyt()->GetGrupUzyt(2), nullptr);
        // A second activation changes nothing; only an administrator may edit the menu.
        list.FormActivate();
        EXPECT_EQ(Names(podstawowe->menu()->actions()), QStringList{QStringLiteral("MI_Faktura")});
        EXPECT_FALSE(list.AW_EdycjaMenu->isVisible());
    }
    {
        konfig.SetAktUser(8);
        TMiastaMenu list(FDb.FirmaTransaction);
        list.Mcreate(false);
        list.FormActivate();
        QMenu* pm = list.PM_main();
        const QList<QAction*> top = pm->actions();
        // A flat menu leaves the group's heading in place but hidden and puts its items right
        // behind it, hence Faktura at grupa + 1. An index of -1 would make the next check look at
        // entry 0, so it is ruled out first.
        const qsizetype grupa = top.indexOf(Item(pm, QStringLiteral("MI_GrupaPodstawowe")));
        ASSERT_GE(grupa, 0);
        EXPECT_EQ(top.value(grupa + 1), list.Faktura);
        EXPECT_TRUE(top.contains(list.AW_IkonyVisible));
        for (const char* name : {"MI_GrupaPodstawowe", "MI_GrupaDodatkowe", "MI_GrupaOrganizacjaDanych"})
            EXPECT_FALSE(Item(pm, QString::fromLatin1(name))->isVisible()) << name;
        // Row 3 of POPUPMENUPOZ hides this entry, while the window's own command stays visible, as
        // with AD_Usun for the other group.
        EXPECT_FALSE(Item(pm, QStringLiteral("AS_Zlicz"))->isVisible());
        EXPECT_TRUE(list.AS_Zlicz->isVisible());
        EXPECT_TRUE(list.AD_Usun->isVisible());
        // Items tagged 9 are never part of a definition.
        EXPECT_TRUE(list.Stala->isVisible());
    }
}

TEST_F(MenuReorderTest, TheOldStyleHoldsOnlyWithoutADefinitionAndNeverForAdministrators)
{
    TKonfig konfig;
    // The option is on for all four users, so the differences below come from the definition and
    // the administrator's right alone.
    konfig.SetPopupMenuInOldStyle(true);
    // Group 2 has a definition, group 3 none; users 7 and 21 are administrators.
    const struct {
        int32_t user;
        bool oldStyle;
        bool admin;
    } cases[] = {{5, false, false}, {7, false, true}, {21, false, true}, {8, true, false}};
    // Only the link between group 3 and its definition goes; the definition itself stays in
    // POPUPMENU. User 8 is then without a definition, while user 5 in group 2 still has one.
    FDb.FirmaFile.Execute(QStringLiteral("DELETE FROM POPUPMENUUZYT WHERE ID_GRUPAUZYT = 3;\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        konfig.SetAktUser(c.user);
        TMiastaMenu list(FDb.FirmaTransaction);
        list.Mcreate(false);
        list.FormActivate();
        // In the old style the items stay directly in the menu, and even the one tagged 100, which
        // is otherwise hidden, can be seen.
        EXPECT_EQ(list.PM_main()->actions().contains(list.Faktura), c.oldStyle);
        EXPECT_EQ(list.Ukryta->isVisible(), c.oldStyle);
        if (c.oldStyle) {
            EXPECT_FALSE(Item(list.PM_main(), QStringLiteral("MI_GrupaPodstawowe"))->isVisible());
        }
        // "Edycja menu" is there for administrators of a window that offers an editor.
        EXPECT_EQ(list.AW_EdycjaMenu->isVisible(), c.admin);
        if (c.admin) {
            list.AW_EdycjaMenu->trigger();
            // The counter belongs to the window, which is new in each round, so one trigger gives
            // 1.
            EXPECT_EQ(list.Edycje, 1);
        }
    }
}

TEST_F(MenuReorderTest, WithoutADefinitionTheItemsStandInTheirGroupsAndAnEmptyGroupHides)
{
    TKonfig konfig;
    // User 8 is left without a definition as in the test before, but the old style is not switched
    // on here, so the items are grouped by their tags.
    FDb.FirmaFile.Execute(QStringLiteral("DELETE FROM POPUPMENUUZYT WHERE ID_GRUPAUZYT = 3;\n"));
    konfig.SetAktUser(8);
    TMiastaMenu list(FDb.FirmaTransaction);
    list.Mcreate(false);
    list.FormActivate();
    // Both menus have to pass the same checks; their group entries differ only by the prefix of
    // the object name.
    for (const auto& [menu, prefix] : {std::pair{list.PM_main(), QStringLiteral("MI_")},
                                       std::pair{list.MM_Okno(), QStringLiteral("MMI_")}}) {
        SCOPED_TRACE(prefix.toStdString());
        QAction* podstawowe = Item(menu, prefix + QStringLiteral("GrupaPodstawowe"));
        ASSERT_NE(podstawowe->menu(), nullptr);
        EXPECT_TRUE(podstawowe->menu()->actions().contains(list.Faktura));
        EXPECT_TRUE(podstawowe->isVisible());
        EXPECT_FALSE(Item(menu, prefix + QStringLiteral("GrupaOrganizacjaDanych"))->isVisible());
    }
    EXPECT_FALSE(list.Ukryta->isVisible());
}

// A series of plain list windows.
class TSeriaMiast : public TMdiSeriesFormControl {
public:
    using TMdiSeriesFormControl::TMdiSeriesFormControl;
    // Entries are never taken out: a destroyed window leaves a null pointer, so the indexes of the
    // others stay valid.
    QList<QPointer<TfRE_formaBazyProsta>> Okna;

protected:
    TfRE_formaBazyProsta* UtworzOkno() override
    {
        auto* okno = new TfRE_formaBazyProsta;
        okno->setAttribute(Qt::WA_DeleteOnClose);
        // The number comes from the list before the window is appended, so the first is "Miasta
        // 1". As destroyed windows still count, the next one after three is "Miasta 4".
        okno->setWindowTitle(QStringLiteral("Miasta %1").arg(Okna.size() + 1));
        Okna << okno;
        return okno;
    }
};

// Pops the menu up and clicks the entry with the mouse, so the click takes the same way as a
// user's. The geometry is read once the menu is on screen. It returns right after the click,
// because the click may rebuild the menu whose entries are being walked. A failure ends this
// helper only; the calling test goes on.
void ClickItem(QMenu* AMenu, const QString& AText)
{
    AMenu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AMenu));
    for (QAction* item : AMenu->actions())
        if (item->text() == AText) {
            QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(item).center());
            return;
        }
    FAIL() << AText.toStdString();
}

// Separators are kept as "-", so a comparison also checks where they stand.
QStringList Texts(const QMenu* AMenu)
{
    QStringList texts;
    for (const QAction* item : AMenu->actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

TEST(MdiSeriesTest, TheSeriesListsItsWindowsUpToTheLimitAndGivesTheCommandBack)
{
    QMenuBar bar;
    QMenu* kartoteki = bar.addMenu(QStringLiteral("Kartoteki"));
    QAction akcja(QStringLiteral("Miasta"));
    akcja.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    auto* polecenie = kartoteki->addAction(QStringLiteral("Miasta"));
    // The limit is 3 windows. The test itself connects akcja to Run on the next line.
    TSeriaMiast seria(polecenie, &akcja, 3);
    QObject::connect(&akcja, &QAction::triggered, [&seria] { seria.Run(); });
    wintest::TMessages messages;

    // The command carries the action's shortcut only while no window is open: it loses it when it
    // becomes a submenu and has it again once the last window is gone.
    EXPECT_EQ(polecenie->shortcut(), akcja.shortcut());
    ClickItem(kartoteki, QStringLiteral("Miasta"));
    ASSERT_EQ(seria.WndCount(), 1);
    EXPECT_EQ(polecenie->menu(), seria.MenuItemMenu());
    EXPECT_TRUE(polecenie->shortcut().isEmpty());
    // The second window is opened from one menu and the third from the other, since both offer the
    // same entry.
    ClickItem(seria.PopupMenu(), QStringLiteral("[Nowe okno]"));
    ClickItem(seria.MenuItemMenu(), QStringLiteral("[Nowe okno]"));
    EXPECT_EQ(Texts(seria.MenuItemMenu()), (QStringList{QStringLiteral("Miasta 1"), QStringLiteral("Miasta 2"),
                                                        QStringLiteral("Miasta 3"), QStringLiteral("-"),
                                                        QStringLiteral("[Nowe okno]")}));
    EXPECT_EQ(Texts(seria.PopupMenu()), Texts(seria.MenuItemMenu()));
    EXPECT_EQ(seria.Okna.at(1)->ActionFromMenu(), &akcja);
    // A fourth window is refused: the count stays 3. The list of messages holds just this one
    // text, so the earlier openings reported nothing.
    ClickItem(seria.PopupMenu(), QStringLiteral("[Nowe okno]"));
    EXPECT_EQ(seria.WndCount(), 3);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Maksymalnie można otworzyć \"3\" okien.")});

    seria.Okna.at(1)->setWindowTitle(QStringLiteral("Miasta - Kraków"));
    EXPECT_EQ(seria.PopupMenu()->actions().at(1)->text(), QStringLiteral("Miasta - Kraków"));
    // Activating a window moves the check mark to its entry, index 2 here, and leaves entry 0
    // without one.
    seria.Okna.at(2)->FormActivate();
    EXPECT_TRUE(seria.MenuItemMenu()->actions().at(2)->isChecked());
    EXPECT_FALSE(seria.MenuItemMenu()->actions().at(0)->isChecked());
    ClickItem(seria.MenuItemMenu(), QStringLiteral("Miasta 1"));
    EXPECT_TRUE(seria.Okna.at(0)->isVisible());

    // The entry goes with its window, so the renamed second window moves to the top.
    delete seria.Okna.at(0);
    EXPECT_EQ(Texts(seria.PopupMenu()).front(), QStringLiteral("Miasta - Kraków"));
    delete seria.Okna.at(1);
    delete seria.Okna.at(2);
    EXPECT_EQ(seria.WndCount(), 0);
    EXPECT_EQ(polecenie->menu(), nullptr);
    EXPECT_TRUE(seria.PopupMenu()->actions().isEmpty());
    EXPECT_EQ(polecenie->shortcut(), akcja.shortcut());
    ClickItem(kartoteki, QStringLiteral("Miasta"));
    EXPECT_EQ(seria.WndCount(), 1);
    // The three destroyed windows still hold indexes 0 to 2, so the reopened one is at 3.
    delete seria.Okna.at(3);

    // A limit of 0 selects the default of 6.
    TSeriaMiast domyslna(polecenie, &akcja, 0);
    EXPECT_EQ(domyslna.MaxWindow(), 6);
}

TEST(MdiSeriesTest, AClickOnAWindowsItemLeavesTheCheckMarksToTheActivation)
{
    QMenuBar bar;
    QMenu* kartoteki = bar.addMenu(QStringLiteral("Kartoteki"));
    QAction akcja(QStringLiteral("Miasta"));
    auto* polecenie = kartoteki->addAction(QStringLiteral("Miasta"));
    TSeriaMiast seria(polecenie, &akcja, 3);
    QObject::connect(&akcja, &QAction::triggered, [&seria] { seria.Run(); });
    ClickItem(kartoteki, QStringLiteral("Miasta"));
    ClickItem(seria.PopupMenu(), QStringLiteral("[Nowe okno]"));
    ASSERT_EQ(seria.WndCount(), 2);
    // This puts the mark on "Miasta 2", so the loop below starts from a menu that has one.
    seria.Okna.at(1)->FormActivate();

    const auto zaznaczone = [](const QMenu* AMenu) {
        QStringList teksty;
        for (const QAction* item : AMenu->actions())
            if (item->isChecked())
                teksty << item->text();
        return teksty;
    };
    // After the click on "Miasta 1" neither entry is marked, although "Miasta 2" was before; the
    // click on "Miasta 2" itself does not mark it either.
    for (const char* tekst : {"Miasta 1", "Miasta 2"}) {
        SCOPED_TRACE(tekst);
        ClickItem(seria.PopupMenu(), QLatin1String(tekst));
        EXPECT_TRUE(zaznaczone(seria.PopupMenu()).isEmpty());
    }
    seria.Okna.at(1)->FormActivate();
    // In the command's own submenu a click on the marked window keeps its mark, unlike the same
    // click in PopupMenu above.
    ClickItem(seria.MenuItemMenu(), QStringLiteral("Miasta 2"));
    EXPECT_EQ(zaznaczone(seria.MenuItemMenu()), QStringList{QStringLiteral("Miasta 2")});
    // The windows have no parent that would delete them, so they are destroyed here, before the
    // series and the menu bar go.
    for (const QPointer<TfRE_formaBazyProsta>& okno : std::as_const(seria.Okna))
        delete okno;
}

} // namespace
