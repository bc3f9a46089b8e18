/*
 * Checks three controls that work on a data set: a bar of edit buttons, a navigator and a popup
 * menu. The tests without a fixture look at layout, hints and shortcuts; those with one open a
 * query, bind the control to Source() and check what is enabled while the data set is closed,
 * empty, browsing or in edit. Clicks are sent through a shown form or an opened menu. The bar's
 * clicks are read from a handler, while those on the navigator and the menu show in the data set's
 * state. A test with several queries binds the control again after opening each.
 */
#include "controls/buttons/vhDbNavigator.h"
#include "controls/buttons/vhEditBtns.h"
#include "controls/menus/vhDBPopupMenu.h"
#include "controls/tests/DataAwareBarsTestSupport.h"
#include "platform/data/MemDataSet.h"

#include <QAction>

namespace {

// The enabled standard buttons of a bar, as a set.
TvhEditBtnsType EnabledStandard(const TvhEditBtns& bar)
{
    TvhEditBtnsType set = 0;
    // The range ends before the custom buttons, so their bits are never in the result and the
    // tests ask for those buttons one by one. Visibility does not count here: a hidden but enabled
    // button is included.
    for (int i = ebtPokaz; i <= ebtWDol; ++i) {
        if (bar.GetButton(TvhEditBtnType(i))->isEnabled())
            set |= EditBtnBit(TvhEditBtnType(i));
    }
    return set;
}

// One bit for each button type: ten types give 1024 - 1 = 1023.
constexpr TvhEditBtnsType AllTen = (1u << EditBtnTypeCount) - 1;

TEST(EditBtnsTest, ANewBarShowsAddEditAndDelete)
{
    TvhEditBtns bar;
    // Three buttons of 38 pixels and 4 pixels besides make 3 * 38 + 4 = 118.
    EXPECT_EQ(bar.size(), QSize(118, 26));
    EXPECT_EQ(bar.Buttons(), TvhEditBtns::DefaultButtons);
    EXPECT_EQ(bar.GetBtnCount(), 3);
    EXPECT_FALSE(bar.GetButton(ebtDodaj)->isHidden());
    EXPECT_TRUE(bar.GetButton(ebtPokaz)->isHidden());
    EXPECT_EQ(bar.GetButton(ebtPopraw)->geometry().width(), 38);
    EXPECT_EQ(bar.GetButton(ebtPopraw)->x() - bar.GetButton(ebtDodaj)->x(), 38);
    EXPECT_EQ(bar.GetButton(ebtPokaz)->toolTip(), QStringLiteral("Pokaż (F2)"));
    EXPECT_EQ(bar.GetButton(ebtWDol)->toolTip(), QStringLiteral("Przesuń w dół"));
    EXPECT_FALSE(bar.GetButton(ebtDodaj)->Glyph().isNull());
}

TEST(EditBtnsTest, AllTenButtonsAndTheCustomOrder)
{
    TvhEditBtns bar;
    bar.SetButtons(AllTen);
    // The same sum for ten buttons: 10 * 38 + 4 = 384.
    EXPECT_EQ(bar.width(), 384);
    // Positions are measured from the first button, so the checks do not depend on the bar's left
    // margin.
    const int origin = bar.GetButton(ebtPokaz)->x();
    EXPECT_EQ(bar.GetButton(ebtCustom3)->x() - origin, 9 * 38);
    // Custom1 moves from slot 7 to slot 0 and pushes the buttons before it one slot to the right.
    // Custom2 stays in slot 8, because Custom1 already stood ahead of it.
    bar.SetCustom1ButtonOrder(0);
    EXPECT_EQ(bar.GetButton(ebtCustom1)->x(), origin);
    EXPECT_EQ(bar.GetButton(ebtPokaz)->x() - origin, 38);
    EXPECT_EQ(bar.GetButton(ebtCustom2)->x() - origin, 8 * 38);
    // An empty set is ignored, and the bar keeps the buttons it had.
    bar.SetButtons(0);
    EXPECT_EQ(bar.Buttons(), AllTen);
    bar.SetOrientation(eboVertical);
    // In a vertical bar the buttons are stacked 28 pixels apart, which gives a height of 10 * 28 +
    // 4 = 284.
    EXPECT_EQ(bar.size(), QSize(34, 10 * 28 + 4));
}

TEST(EditBtnsTest, HintsComeFromTheSemicolonList)
{
    TvhEditBtns bar;
    // Hints are handed out by position, so the third one goes to Kopiuj. Popraw lies past the end
    // of the list and is left with no hint, not with its default one.
    bar.SetHint(QStringLiteral("a;b;c"));
    EXPECT_EQ(bar.GetButton(ebtKopiuj)->toolTip(), QStringLiteral("c"));
    EXPECT_EQ(bar.GetButton(ebtPopraw)->toolTip(), QString());
    bar.SetCustom3Hint(QStringLiteral("Drukuj"));
    EXPECT_EQ(bar.Custom3Hint(), QStringLiteral("Drukuj"));
    EXPECT_EQ(bar.GetButton(ebtCustom3)->toolTip(), QStringLiteral("Drukuj"));
    bar.SetTag(1024);
    // The bar passes its tag on to the buttons as a dynamic property.
    EXPECT_EQ(bar.GetButton(ebtUsun)->property("Tag").toInt(), 1024);
}

TEST(EditBtnsTest, ClicksReportTheOperationAndItsKey)
{
    auto* bar = new TvhEditBtns;
    bar->SetButtons(AllTen);
    std::vector<std::pair<TvhEditBtnType, Global::Tklawisz>> clicks;
    // Each click is stored as a pair of button type and key, in the order the clicks arrive.
    bar->OnEditButtonClick = [&](QObject*, TvhEditBtnType type, Global::Tklawisz key) { clicks.emplace_back(type, key); };
    TTestForm form(bar);
    ASSERT_TRUE(form.Active);
    for (TvhEditBtnType type : {ebtKopiuj, ebtCustom2, ebtDoGory})
        QTest::mouseClick(bar->GetButton(type), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0], std::make_pair(ebtKopiuj, Global::CtrlF3));
    // The custom button reports F0, whereas the copy and move buttons report their own key
    // combinations.
    EXPECT_EQ(clicks[1], std::make_pair(ebtCustom2, Global::F0));
    EXPECT_EQ(clicks[2], std::make_pair(ebtDoGory, Global::CtrlUp));
}

TEST_F(DataAwareBarsTest, TheBarFollowsTheDataSetState)
{
    TvhEditBtns bar;
    bar.SetButtons(AllTen);
    TvhQuery& closed = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK"), false, false);
    bar.SetDataSource(Source());
    // Bound to a closed query, the bar has no standard button enabled.
    EXPECT_EQ(EnabledStandard(bar), 0);

    TvhQuery& empty = Query(QStringLiteral("SELECT * FROM PUSTA"));
    bar.SetDataSource(Source());
    // With no rows there is nothing to show, change or delete, so of the standard buttons only
    // Dodaj stays enabled. Custom1 is enabled too, until its flag for empty data is switched off
    // and the buttons are refreshed.
    EXPECT_EQ(EnabledStandard(bar), EditBtnBit(ebtDodaj));
    EXPECT_TRUE(bar.GetButton(ebtCustom1)->isEnabled());
    bar.SetCustom1EnabledWhenEmpty(false);
    bar.RefreshButtons();
    EXPECT_FALSE(bar.GetButton(ebtCustom1)->isEnabled());

    closed.Open();
    bar.SetDataSource(nullptr);
    TvhQuery& users = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK"));
    bar.SetDataSource(Source());
    EXPECT_EQ(EnabledStandard(bar), AllTen & ~(EditBtnBit(ebtCustom1) | EditBtnBit(ebtCustom2) | EditBtnBit(ebtCustom3)));
    // During an edit all the standard buttons are disabled, and Cancel brings them back.
    users.Edit();
    EXPECT_EQ(EnabledStandard(bar), 0);
    users.Cancel();
    // The disabled set works on top of the data set's state: Usun goes off although the row could
    // be deleted, and Popraw is not affected.
    bar.SetDisabledButtons(EditBtnBit(ebtUsun));
    EXPECT_FALSE(bar.GetButton(ebtUsun)->isEnabled());
    EXPECT_TRUE(bar.GetButton(ebtPopraw)->isEnabled());
    // Binding the bar to another source does not close the query it showed before.
    EXPECT_TRUE(empty.Active());
}

TEST_F(DataAwareBarsTest, AReadOnlyTransactionLeavesOnlyShowing)
{
    TvhEditBtns bar;
    bar.SetButtons(AllTen);
    // The second argument makes the query read-only.
    Query(QStringLiteral("SELECT * FROM UZYTKOWNIK"), true);
    bar.SetDataSource(Source());
    EXPECT_EQ(EnabledStandard(bar), EditBtnBit(ebtPokaz));
    EXPECT_FALSE(bar.GetButton(ebtCustom1)->isEnabled());
    // F2 is the key of Pokaz, the one standard button still enabled. Of the custom buttons the
    // first and third are expected to join it: Custom1 through its own setter, ebtCustom3 through
    // the Custom4 one.
    bar.SetCustom1EnabledWhenF2(true);
    bar.SetCustom4EnabledWhenF2(true);
    bar.RefreshButtons();
    EXPECT_TRUE(bar.GetButton(ebtCustom1)->isEnabled());
    EXPECT_FALSE(bar.GetButton(ebtCustom2)->isEnabled());
    EXPECT_TRUE(bar.GetButton(ebtCustom3)->isEnabled());
    // With this flag the read-only transaction no longer holds the bar back, and Popraw is
    // enabled.
    bar.SetTransactionReadOnly(true);
    bar.RefreshButtons();
    EXPECT_TRUE(bar.GetButton(ebtPopraw)->isEnabled());
    // From here the data set no longer decides; only the disabled set switches a button off.
    bar.SetEnabledFromDataSet(false);
    bar.SetDisabledButtons(EditBtnBit(ebtDodaj));
    EXPECT_FALSE(bar.GetButton(ebtDodaj)->isEnabled());
    EXPECT_TRUE(bar.GetButton(ebtPokaz)->isEnabled());
}

TEST(NavigatorTest, FiveButtonsShareTheWidth)
{
    TvhDbNavigator navigator;
    EXPECT_EQ(navigator.ButtonWidth(), 47);
    // Five buttons of 47 pixels and 4 pixels besides: 5 * 47 + 4 = 239.
    EXPECT_EQ(navigator.width(), 239);
    EXPECT_EQ(navigator.Button(nbPost)->width(), 47);
    EXPECT_TRUE(navigator.Button(nbFirst)->isHidden());
    EXPECT_EQ(navigator.Button(nbNext)->toolTip(), QStringLiteral("Następny wiersz"));
    // Hints equal to the defaults are not kept as custom ones, so the list reads back empty.
    navigator.SetHints(TvhDbNavigator::DefaultHints());
    EXPECT_TRUE(navigator.Hints().isEmpty());
    // Hints go by button position. The empty first entry leaves nbFirst with its default text, and
    // the second replaces that of nbPrior.
    navigator.SetHints({QString(), QStringLiteral("Wstecz")});
    EXPECT_EQ(navigator.Button(nbPrior)->toolTip(), QStringLiteral("Wstecz"));
    EXPECT_EQ(navigator.Button(nbFirst)->toolTip(), QStringLiteral("Pierwszy wiersz"));
    EXPECT_FALSE(navigator.Button(nbInsert)->Glyph().isNull());
    EXPECT_EQ(navigator.BorderStyle(), TvhDbNavigator::bsSingle);
    navigator.SetBorderStyle(TvhDbNavigator::bsNone);
    EXPECT_EQ(navigator.frameShape(), QFrame::NoFrame);
}

TEST_F(DataAwareBarsTest, TheNavigatorFollowsAndDrivesTheQuery)
{
    TvhQuery& users = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK ORDER BY ID_UZYTKOWNIK"), false, false);
    auto* navigator = new TvhDbNavigator;
    // A mask with one bit for each button shows them all, including nbFirst, which a new navigator
    // hides.
    navigator->SetVisibleButtons(TButtonSet((1u << NavigateBtnCount) - 1));
    navigator->SetDataSource(Source());
    TTestForm form(navigator);
    ASSERT_TRUE(form.Active);
    for (int i = 0; i < NavigateBtnCount; ++i)
        EXPECT_FALSE(navigator->Button(TNavigateBtn(i))->isEnabled()) << i;
    // Opening puts the cursor on the first row, so there is nothing to go back to, while moving on
    // and editing are possible. The navigator follows without being bound again.
    users.Open();
    EXPECT_FALSE(navigator->Button(nbFirst)->isEnabled());
    EXPECT_TRUE(navigator->Button(nbNext)->isEnabled());
    EXPECT_TRUE(navigator->Button(nbEdit)->isEnabled());
    EXPECT_FALSE(navigator->Button(nbPost)->isEnabled());
    std::vector<TNavigateBtn> clicked;
    navigator->OnClick = [&](QObject*, TNavigateBtn button) { clicked.push_back(button); };
    QTest::mouseClick(navigator->Button(nbNext), Qt::LeftButton);
    EXPECT_EQ(users.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Jan"));
    EXPECT_TRUE(navigator->Button(nbFirst)->isEnabled());
    QTest::mouseClick(navigator->Button(nbEdit), Qt::LeftButton);
    EXPECT_EQ(users.State(), dsEdit);
    EXPECT_TRUE(navigator->Button(nbPost)->isEnabled());
    // Moving is blocked while the row is in edit, and only Post or Cancel leads out.
    EXPECT_FALSE(navigator->Button(nbNext)->isEnabled());
    QTest::mouseClick(navigator->Button(nbCancel), Qt::LeftButton);
    EXPECT_EQ(users.State(), dsBrowse);
    EXPECT_EQ(clicked, (std::vector<TNavigateBtn>{nbNext, nbEdit, nbCancel}));
}

TEST_F(DataAwareBarsTest, APressedButtonTakesTheFocusAndShowsIt)
{
    Query(QStringLiteral("SELECT * FROM UZYTKOWNIK ORDER BY ID_UZYTKOWNIK"));
    auto* navigator = new TvhDbNavigator;
    navigator->SetVisibleButtons(TButtonSet((1u << NavigateBtnCount) - 1));
    navigator->SetDataSource(Source());
    TTestForm form(navigator);
    ASSERT_TRUE(form.Active);
    // Focus is put elsewhere first, so the check below proves that the click brought it to the
    // navigator.
    form.Other->setFocus();
    QTest::mouseClick(navigator->Button(nbNext), Qt::LeftButton);
    EXPECT_TRUE(navigator->hasFocus());
    EXPECT_EQ(navigator->FocusedButton(), nbNext);
    EXPECT_TRUE(navigator->Button(nbNext)->ShowsFocus());
    QTest::keyClick(navigator, Qt::Key_Left);
    EXPECT_EQ(navigator->FocusedButton(), nbPrior);
    EXPECT_TRUE(navigator->Button(nbPrior)->ShowsFocus());
    EXPECT_FALSE(navigator->Button(nbNext)->ShowsFocus());
    // The mark belongs to the focus: it goes out when the navigator loses focus.
    form.Other->setFocus();
    EXPECT_FALSE(navigator->Button(nbPrior)->ShowsFocus());

    // Without a tab stop the navigator only notes the pressed button.
    navigator->setFocusPolicy(Qt::NoFocus);
    // nbFirst can be pressed because the click on nbNext has moved the cursor off the first row.
    QTest::mouseClick(navigator->Button(nbFirst), Qt::LeftButton);
    EXPECT_EQ(navigator->FocusedButton(), nbFirst);
    EXPECT_FALSE(navigator->hasFocus());
}

TEST_F(DataAwareBarsTest, DeclinedDeleteConfirmationKeepsTheRow)
{
    TvhQuery& users = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK"));
    auto* navigator = new TvhDbNavigator;
    navigator->SetDataSource(Source());
    navigator->SetConfirmDelete(true);
    TTestForm form(navigator);
    ASSERT_TRUE(form.Active);
    TMessageCatcher messages;
    // The answer to the confirmation is laid ready before the click, so no dialog waits for a
    // user. It is cleared afterwards so that it cannot answer a later question.
    PresetAnswers = {TKomButtonType::kAnuluj};
    QTest::mouseClick(navigator->Button(nbDelete), Qt::LeftButton);
    PresetAnswers.clear();
    EXPECT_EQ(users.RecordCount(), 2);
}

// The enabled, visible items of a menu, by caption.
QStringList EnabledItems(const TvhDBPopupMenu& menu)
{
    QStringList captions;
    // Goes over the menu's own items in the order of their type; actions that a form has added are
    // not included.
    for (int i = 0; i < PopupItemCount; ++i) {
        QAction* item = menu.Item(TPopupItem(i));
        if (item->isVisible() && item->isEnabled())
            captions << item->text();
    }
    return captions;
}

// Opens the menu and clicks the item with the mouse.
void ChooseFromPopup(TvhDBPopupMenu& menu, TPopupItem item)
{
    // popup returns at once, unlike exec, so the test can go on to send the click.
    menu.popup(QPoint(50, 50));
    // The item's place is known for certain only once the menu is on screen. A failed ASSERT
    // leaves just this helper, and the calling test runs on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(menu.Item(item)).center());
    EXPECT_FALSE(menu.isVisible());
}

TEST(PopupMenuTest, ANewMenuShowsFiveOfItsFourteenItems)
{
    TvhDBPopupMenu menu;
    QStringList visible;
    for (int i = 0; i < PopupItemCount; ++i) {
        if (menu.Item(TPopupItem(i))->isVisible())
            visible << menu.Item(TPopupItem(i))->text();
    }
    EXPECT_EQ(visible, (QStringList{QStringLiteral("Dodaj"), QStringLiteral("Usuń"), QStringLiteral("Popraw"),
                                    QStringLiteral("Zapisz zmiany"), QStringLiteral("Anuluj zmiany")}));
    EXPECT_EQ(menu.Item(piPost)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(menu.Item(piKopiuj)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F3")));
    EXPECT_EQ(TvhDBPopupMenu::ItemTag(menu.Item(piDown)), 13);
    // With no data source nothing can be chosen, although five items are visible.
    EXPECT_TRUE(EnabledItems(menu).isEmpty());
}

TEST(PopupMenuTest, FormItemsSurviveARebuild)
{
    TvhDBPopupMenu menu;
    QAction* own = menu.addAction(QStringLiteral("Własna"));
    // The tag 100 lies well above those of the menu's own items, of which piDown has 13.
    TvhDBPopupMenu::SetItemTag(own, 100);
    menu.BuildItems();
    EXPECT_TRUE(menu.actions().contains(own));
    // A rebuild has to replace the old items, not add to them: the menu's own items, two further
    // actions and the form's one make 14 + 2 + 1 = 17.
    EXPECT_EQ(menu.actions().size(), PopupItemCount + 2 + 1);
}

TEST_F(DataAwareBarsTest, ThePopupMenuFollowsTheDataSet)
{
    TvhDBPopupMenu menu;
    menu.SetPopupItems(TPopupSet((1u << PopupItemCount) - 1));
    // This query is both empty and read-only. The menu still offers Dodaj, whereas the button bar
    // on a read-only query leaves only Pokaz.
    Query(QStringLiteral("SELECT * FROM PUSTA"), true);
    menu.SetDataSource(Source());
    EXPECT_EQ(EnabledItems(menu), (QStringList{QStringLiteral("Dodaj"), QStringLiteral("Odswież")}));

    TvhQuery& users = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK"));
    menu.SetDataSource(Source());
    std::vector<TPopupItem> before;
    menu.BeforeAction = [&](QObject*, TPopupItem item) { before.push_back(item); };
    ChooseFromPopup(menu, piEdit);
    EXPECT_EQ(users.State(), dsEdit);
    // In edit only saving and cancelling are left, as with the navigator.
    EXPECT_EQ(EnabledItems(menu), (QStringList{QStringLiteral("Zapisz zmiany"), QStringLiteral("Anuluj zmiany")}));
    ChooseFromPopup(menu, piCancel);
    EXPECT_EQ(users.State(), dsBrowse);
    EXPECT_EQ(before, (std::vector<TPopupItem>{piEdit, piCancel}));
    // A menu switched off still lets the row be shown.
    menu.SetEnabled(false);
    EXPECT_EQ(EnabledItems(menu), (QStringList{QStringLiteral("Pokaż")}));
}

// A post the data set refuses, chosen from the menu or pressed on the navigator, is shown where the click's work
// ends, never thrown through Qt; the row stays in its edit to be put right.
TEST_F(DataAwareBarsTest, ARefusedPostOfTheMenuOrTheNavigatorIsShownAndTheRowStaysInItsEdit)
{
    TMessageCatcher messages;
    TvhQuery& users = Query(QStringLiteral("SELECT * FROM UZYTKOWNIK"));
    TvhDBPopupMenu menu;
    menu.SetDataSource(Source());
    ChooseFromPopup(menu, piEdit);
    ASSERT_EQ(users.State(), dsEdit);
    // An empty NAZWA makes the data set refuse the post that follows.
    users.FieldByName(QStringLiteral("NAZWA"))->Clear();
    ChooseFromPopup(menu, piPost);
    EXPECT_EQ(messages.Texts.size(), 1) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(users.State(), dsEdit);
    users.Cancel();

    TMemDataSet rows;
    // The last argument makes the field required, so a freshly inserted row with nothing typed in
    // it cannot be posted.
    rows.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20, true);
    rows.CreateDataSet();
    TDataSource source;
    source.SetDataSet(&rows);
    auto* navigator = new TvhDbNavigator;
    navigator->SetVisibleButtons(TButtonSet((1u << NavigateBtnCount) - 1));
    navigator->SetDataSource(&source);
    TTestForm form(navigator);
    ASSERT_TRUE(form.Active);
    QTest::mouseClick(navigator->Button(nbInsert), Qt::LeftButton);
    ASSERT_EQ(rows.State(), dsInsert);
    QTest::mouseClick(navigator->Button(nbPost), Qt::LeftButton);
    // The same catcher serves both halves, so the count includes the message from the menu.
    EXPECT_EQ(messages.Texts.size(), 2) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(rows.State(), dsInsert);
    rows.Cancel();
}

} // namespace
