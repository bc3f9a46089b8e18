/*
 * Checks a combo box built as an edit with its own button and a separate list widget, which is
 * laid over the edit while the combo has the focus. Items are chosen by an integer, text or object
 * key, and the data-aware variant carries that key between the chosen item and a dataset field.
 * The focus tests put the combo into a shown form beside a second edit, because entering and
 * leaving are what bring the list and take it away. The look tests switch the application-wide
 * style and must put Fusion back for the tests that follow.
 */
#include "controls/lists/vhComboBox.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "testing/IdlePaints.h"

#include "controls/lists/SlownikBtn.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace {

using Global::TInt64;

TEST(ComboBoxKeys, TheSameIntegerKeyTwiceSelectsTheLaterAndAnObjectTheFirstHoldingIt)
{
    TvhComboBox combo;
    combo.AddInt(QStringLiteral("pierwszy"), 7);
    combo.AddInt(QStringLiteral("drugi"), 7);
    // One object is held by items 2 and 3, and its number 9 also serves as their integer key.
    auto* shared = new TInt64(9);
    combo.AddObj(QStringLiteral("trzeci"), shared);
    combo.AddItem(QStringLiteral("czwarty"), shared);

    combo.SetIntIndex(7);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.text(), QStringLiteral("drugi"));
    combo.SetObjIndex(shared);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.IntIndex(), 9);
    // A search for 9 from scratch would end on the later holder, item 3. Since the selected item
    // already has the key 9, no search is made and the selection stays on item 2.
    combo.SetIntIndex(9);
    EXPECT_EQ(combo.ItemIndex(), 2) << "the value it already has changes nothing";
    // A key that no item has clears both the selection and the text, so the earlier choice does
    // not stay visible.
    combo.SetIntIndex(8);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.text(), QString());
}

TEST(ComboBoxKeys, TextKeysAreCaseSensitiveAndTheLastMatchWins)
{
    TvhComboBox combo;
    combo.AddStr(QStringLiteral("szt."), QStringLiteral("SZT"));
    combo.AddStr(QStringLiteral("kg"), QStringLiteral("kg"));
    combo.AddStr(QStringLiteral("kilogram"), QStringLiteral("kg"));
    // Items 1 and 2 share the key "kg", and the later one is taken, as with integer keys. The
    // search goes by the key and not by the caption: "szt" finds nothing although the first item's
    // key is "SZT".
    combo.SetStrIndex(QStringLiteral("kg"));
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.Items().GetPozFromStr(QStringLiteral("szt")), -1);
    combo.SetStrIndex(QStringLiteral("SZT"));
    EXPECT_EQ(combo.StrIndex(), QStringLiteral("SZT"));
    // An item added with a text key has no integer key and reports -1.
    EXPECT_EQ(combo.IntIndex(), -1);
}

TEST(ComboBoxKeys, DeletingItemsKeepsTheSelectionOnItsItem)
{
    struct Case {
        int Deleted;
        int Expected;
    };
    // The keys are 10 to 13 and 12 is selected at index 2. Deleting index 0 or 1 moves the
    // selection down to 1, deleting 3 leaves it at 2, and deleting the selected item itself
    // selects nothing instead of passing to a neighbour.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, -1}, Case{3, 2}}) {
        TvhComboBox combo;
        for (int i = 0; i < 4; ++i)
            combo.AddInt(QStringLiteral("p%1").arg(i), 10 + i);
        combo.SetIntIndex(12);
        combo.Items().Delete(c.Deleted);
        EXPECT_EQ(combo.ItemIndex(), c.Expected) << "deleted " << c.Deleted;
        if (c.Expected >= 0) {
            EXPECT_EQ(combo.IntIndex(), 12);
        }
    }
    // Deleting the last remaining item must clear the text as well as the index.
    TvhComboBox single;
    single.AddInt(QStringLiteral("jedyny"), 1);
    single.SetIntIndex(1);
    single.Items().Delete(0);
    EXPECT_EQ(single.ItemIndex(), -1);
    EXPECT_EQ(single.text(), QString());
}

TEST(ComboBoxKeys, LoadingClearsATextEqualToTheNameAndGrowsOwnerDrawnItems)
{
    TvhComboBox combo;
    combo.setObjectName(QStringLiteral("cbMagazyn"));
    combo.setText(QStringLiteral("cbMagazyn"));
    combo.SetStyle(csOwnerDrawVariable);
    // Loaded() works on what was set before it, so the name, the text and the style come first. A
    // text equal to the object name counts as no text and is dropped, and the owner-drawn style
    // ends up with an item height of 17. That style also makes the edit read-only, which
    // csDropDown lifts again.
    combo.Loaded();
    EXPECT_EQ(combo.text(), QString());
    EXPECT_EQ(combo.ItemHeight(), 17);
    EXPECT_TRUE(combo.isReadOnly());
    combo.SetStyle(csDropDown);
    EXPECT_FALSE(combo.isReadOnly());
}

TEST(ComboBoxLook, TheButtonSitsOnAPanelBesideTheStyledEditAndInsideTheClassicOne)
{
    // This half relies on the style already in force being a styled one, where the button has a
    // panel of its own. That is why tests that change the style restore it.
    QWidget styledForm;
    auto* styled = new TvhComboBox(&styledForm);
    styled->setGeometry(10, 20, 200, 24);
    styledForm.show();
    const int buttonWidth = styled->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, styled);
    ASSERT_NE(styled->ButtonPanel(), nullptr);
    EXPECT_EQ(styled->ButtonPanel()->parentWidget(), &styledForm);
    // The panel is a child of the form, not of the edit, so its position is in form coordinates:
    // one pixel inside the right and top edges of the edit, and two pixels lower in height than
    // the edit.
    EXPECT_EQ(styled->ButtonPanel()->geometry(),
              QRect(10 + 200 - buttonWidth - 1, 21, buttonWidth, styled->Height() - 2));
    EXPECT_EQ(styled->ComboButton()->geometry(), QRect(0, 0, buttonWidth, styled->Height() - 2));
    // A sibling widget does not follow a move by itself, so the combo has to shift its panel. With
    // the edit at (30, 40) the top of the panel goes to 41.
    styled->move(30, 40);
    EXPECT_EQ(styled->ButtonPanel()->geometry().topLeft(), QPoint(30 + 200 - buttonWidth - 1, 41));

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    {
        // The inner block destroys this form before the style changes back, so its widgets live
        // under a single style.
        QWidget classicForm;
        auto* classic = new TvhComboBox(&classicForm);
        classic->setGeometry(10, 20, 200, 24);
        classicForm.show();
        const int width = classic->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, classic);
        const QMargins frame = classic->contentsMargins();
        EXPECT_EQ(classic->ButtonPanel(), nullptr);
        EXPECT_EQ(classic->ComboButton()->parentWidget(), classic);
        // Inside the classic edit the button is placed in the edit's own coordinates, against the
        // right end of what the frame margins leave of the 200 by 24 pixels.
        EXPECT_EQ(classic->ComboButton()->geometry(),
                  QRect(200 - frame.left() - frame.right() - width, 0, width, 24 - frame.top() - frame.bottom()));
        EXPECT_FALSE(classic->ComboButton()->autoRaise());
        auto* button = new TSlownikBtn(&classicForm);
        button->show();
        EXPECT_EQ(button->frameShape(), QFrame::Box);
        EXPECT_EQ(button->Arrow()->geometry(), QRect(0, 0, 16, button->height() - 4));
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

class ComboBoxUse : public ::testing::Test {
protected:
    // The handlers are connected before the form is shown, so the counters may already have moved
    // when a test begins; a test that depends on one resets it. The form's layout takes over the
    // combo. A window that does not become active fails here, and the test body is then skipped,
    // since focus changes would prove nothing.
    void SetUp() override
    {
        Combo = new TvhComboBox;
        Combo->AddInt(QStringLiteral("Magazyn główny"), 1);
        Combo->AddInt(QStringLiteral("Magazyn zewnętrzny"), 2);
        Combo->AddInt(QStringLiteral("Sklep"), 3);
        Combo->OnChange = [this](QObject*) { ++Changes; };
        Combo->OnExit = [this](QObject*) { ++Exits; };
        Combo->OnDropDown = [this](QObject*) { ++DropDowns; };
        Combo->OnCloseUp = [this](QObject*) { ++CloseUps; };
        Form = std::make_unique<TTestForm>(Combo);
        ASSERT_TRUE(Form->Active);
    }

    TvhComboBox* Combo = nullptr;
    std::unique_ptr<TTestForm> Form;
    int Changes = 0;
    int Exits = 0;
    int DropDowns = 0;
    int CloseUps = 0;
};

TEST_F(ComboBoxUse, EnteringLaysTheListOverTheEditAndKeysChoose)
{
    Combo->SetIntIndex(1);
    // The focus is first moved away so that setFocus() below is a real entry. Whatever exit this
    // move counted is then wiped.
    Form->Other->setFocus();
    Exits = 0;
    Combo->setFocus();
    ASSERT_TRUE(Combo->ListShown());
    TvhComboWew* list = Combo->ComboWew();
    EXPECT_EQ(list->geometry().topLeft(), Combo->geometry().topLeft());
    EXPECT_TRUE(list->hasFocus());
    EXPECT_FALSE(list->view()->isVisible()) << "entering does not open the list";
    // The keys go to the list, which holds the focus although it is closed. The count of 1
    // afterwards also shows that SetIntIndex() above did not raise OnChange.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Combo->IntIndex(), 2);
    EXPECT_EQ(Combo->text(), QStringLiteral("Magazyn zewnętrzny"));
    EXPECT_EQ(Changes, 1);
    // Leaving the list counts as leaving the combo: one exit in total, so the earlier passage of
    // the focus from the edit to the list did not count as one. The list is taken off the form and
    // has no parent afterwards.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(Combo->ListShown());
    EXPECT_EQ(list->parentWidget(), nullptr);
    EXPECT_EQ(Exits, 1);
    EXPECT_EQ(Combo->IntIndex(), 2);
}

TEST_F(ComboBoxUse, TheButtonOpensTheListAndAClickedItemIsChosen)
{
    Form->Other->setFocus();
    TSpecCBBtn* button = Combo->ComboButton();
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Combo->ListShown());
    QAbstractItemView* view = Combo->ComboWew()->view();
    // The item rectangles are used once the popup window is on screen. They are in viewport
    // coordinates, which is why the click goes to the viewport and not to the view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect third = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(Combo->IntIndex(), 3);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(DropDowns, 1);
    EXPECT_EQ(CloseUps, 1);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(Combo->ListShown()) << "the list stays over the edit until it loses the focus";
}

TEST_F(ComboBoxUse, AReadOnlyDisabledOrButtonlessComboNeverDropsDown)
{
    // Each state is tried with a click on the edit, a click on the button and a direct call of
    // DropDownList(). ComboWew() is still null afterwards, so none of the three attempts even
    // created a list.
    const std::function<void(TvhComboBox&)> states[] = {
        [](TvhComboBox& c) { c.SetReadOnly(true); },
        [](TvhComboBox& c) { c.setEnabled(false); },
        [](TvhComboBox& c) { c.SetShowComboBtn(false); },
    };
    for (const auto& state : states) {
        auto* combo = new TvhComboBox;
        combo->AddInt(QStringLiteral("a"), 1);
        TTestForm form(combo);
        // The state is set after the form is shown, so it has to take effect on a combo already in
        // use.
        state(*combo);
        form.Other->setFocus();
        QTest::mouseClick(combo, Qt::LeftButton);
        QTest::mouseClick(combo->ComboButton(), Qt::LeftButton);
        combo->DropDownList();
        EXPECT_FALSE(combo->ListShown());
        EXPECT_EQ(combo->ComboWew(), nullptr);
    }
    Combo->SetShowComboBtn(false);
    EXPECT_FALSE(Combo->ComboButton()->isVisible());
}

TEST_F(ComboBoxUse, TextTypedIntoAnEditableListStaysAfterCloseUp)
{
    Combo->SetStyle(csDropDown);
    Form->Other->setFocus();
    Combo->setFocus();
    ASSERT_TRUE(Combo->ListShown());
    // The text is typed into the list's own edit field and matches no item. When the list goes
    // away it has to be carried over to the edit beneath, while the item index stays at -1.
    QTest::keyClicks(Combo->ComboWew(), QStringLiteral("Hurtownia"));
    Form->Other->setFocus();
    EXPECT_FALSE(Combo->ListShown());
    EXPECT_EQ(Combo->ItemIndex(), -1);
    EXPECT_EQ(Combo->text(), QStringLiteral("Hurtownia"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Hurtownia"));
}

// A data-aware combo over the integer field ID_MAG and the text field JM of one row.
class DBComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rows.FieldDefs().Add(QStringLiteral("ID_MAG"), ftInteger);
        Rows.FieldDefs().Add(QStringLiteral("JM"), ftString, 10);
        Rows.FieldDefs().Add(QStringLiteral("ID_DUZY"), ftLargeint);
        Rows.CreateDataSet();
        Rows.Append();
        Rows.FieldByName(QStringLiteral("ID_MAG"))->SetAsInteger(2);
        Rows.FieldByName(QStringLiteral("JM"))->SetAsString(QStringLiteral("kg"));
        // 5000000000 does not fit into 32 bits, so it shows whether a key is cut on its way to or
        // from the field.
        Rows.FieldByName(QStringLiteral("ID_DUZY"))->SetAsLargeInt(5000000000LL);
        // The row is posted, so the tests start with the dataset browsing and can tell whether the
        // combo started an edit.
        Rows.Post();
        Source.SetDataSet(&Rows);
    }

    // Fills a combo with keys of the field's kind, binds it and puts it on a new form. Assigning
    // Form destroys the previous form together with its combo, so a pointer from an earlier call
    // must not be used after the next one.
    TvhDBComboBox* Bound(const QString& field)
    {
        auto* combo = new TvhDBComboBox;
        if (field == QStringLiteral("JM")) {
            combo->AddStr(QStringLiteral("sztuka"), QStringLiteral("szt"));
            combo->AddStr(QStringLiteral("kilogram"), QStringLiteral("kg"));
        } else {
            combo->AddInt(QStringLiteral("Magazyn główny"), 1);
            combo->AddInt(QStringLiteral("Magazyn zewnętrzny"), 2);
            combo->AddInt(QStringLiteral("Duży"), 5000000000LL);
        }
        combo->SetDataSource(&Source);
        combo->SetDataField(field);
        Form = std::make_unique<TTestForm>(combo);
        return combo;
    }

    // Members are destroyed in reverse order: the form with its bound combo goes first, then the
    // source, then the rows they refer to.
    TMemDataSet Rows;
    TDataSource Source;
    std::unique_ptr<TTestForm> Form;
};

TEST_F(DBComboBoxTest, TheFieldSelectsTheItemAndAChoiceWritesTheKey)
{
    TvhDBComboBox* combo = Bound(QStringLiteral("ID_MAG"));
    EXPECT_EQ(combo->text(), QStringLiteral("Magazyn zewnętrzny"));
    Form->Other->setFocus();
    combo->setFocus();
    // Up moves from key 2 to key 1. The choice puts the dataset into edit state and writes the key
    // at once, before the focus leaves.
    QTest::keyClick(combo->ComboWew(), Qt::Key_Up);
    EXPECT_EQ(Rows.State(), dsEdit);
    EXPECT_EQ(Rows.FieldByName(QStringLiteral("ID_MAG"))->AsInteger(), 1);
    Form->Other->setFocus();
    Rows.Post();
    EXPECT_EQ(Rows.FieldByName(QStringLiteral("ID_MAG"))->AsInteger(), 1);

    Rows.Edit();
    Rows.FieldByName(QStringLiteral("ID_MAG"))->SetAsInteger(44);
    EXPECT_EQ(combo->ItemIndex(), -1) << "a value without an item shows nothing";
    combo->StoreData();
    EXPECT_TRUE(Rows.FieldByName(QStringLiteral("ID_MAG"))->IsNull()) << "choosing nothing clears the field";
    // SetIntIndex() just selects; StoreData() does the writing. The field is a 32-bit integer, and
    // 5000000000 cut to 32 bits would be stored as 705032704, another key, so the write has to
    // fail.
    combo->SetIntIndex(5000000000LL);
    EXPECT_THROW(combo->StoreData(), ERangeError);
}

TEST_F(DBComboBoxTest, TextAndBigintFieldsAreBoundByTheirKeys)
{
    TvhDBComboBox* units = Bound(QStringLiteral("JM"));
    EXPECT_EQ(units->text(), QStringLiteral("kilogram"));
    Form->Other->setFocus();
    units->setFocus();
    QTest::keyClick(units->ComboWew(), Qt::Key_Up);
    EXPECT_EQ(Rows.FieldByName(QStringLiteral("JM"))->AsString(), QStringLiteral("szt"));
    Rows.Post();

    // The units combo is gone from here on, as the second Bound() replaced its form.
    TvhDBComboBox* wide = Bound(QStringLiteral("ID_DUZY"));
    EXPECT_EQ(wide->text(), QStringLiteral("Duży"));
    Rows.Edit();
    Rows.FieldByName(QStringLiteral("ID_DUZY"))->Clear();
    EXPECT_EQ(wide->ItemIndex(), -1);
    wide->SetIntIndex(5000000000LL);
    wide->StoreData();
    EXPECT_EQ(Rows.FieldByName(QStringLiteral("ID_DUZY"))->AsLargeInt(), 5000000000LL);
}

TEST_F(DBComboBoxTest, AReadOnlyDataSetKeepsItsValue)
{
    TvhDBComboBox* combo = Bound(QStringLiteral("ID_MAG"));
    // Without automatic editing a key press cannot open the row. The combo then has to stay on the
    // field's value 2 instead of showing a choice that would not be saved.
    Source.SetAutoEdit(false);
    Form->Other->setFocus();
    combo->setFocus();
    QTest::keyClick(combo->ComboWew(), Qt::Key_Up);
    EXPECT_EQ(Rows.State(), dsBrowse);
    EXPECT_EQ(combo->IntIndex(), 2);
    EXPECT_EQ(Rows.FieldByName(QStringLiteral("ID_MAG"))->AsInteger(), 2);
}

} // namespace

// A combo box standing idle paints nothing, in both looks: its paint asks nothing of its button.
TEST(ComboBoxLook, AnIdleComboBoxPaintsNothing)
{
    for (const char* style : {"Fusion", "Windows"}) {
        SCOPED_TRACE(style);
        // The style is set before the combo is created, because the button is built differently in
        // the two looks.
        QApplication::setStyle(QStyleFactory::create(QLatin1String(style)));
        auto* combo = new TvhComboBox;
        combo->AddInt(QStringLiteral("Magazyn główny"), 1);
        TTestForm form(combo);
        // With the focus elsewhere the list does not lie over the edit.
        form.Other->setFocus();
        // One late paint is tolerated; a paint that triggers the next one would go well past that.
        EXPECT_LE(vhtest::PaintsWhileIdle(&form), 1);
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
