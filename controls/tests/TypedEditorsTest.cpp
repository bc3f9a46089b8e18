/*
 * Exercises typed edits, combo boxes with their check combos, a panel of group rows and a tree
 * grid over memory rows. The edit tests mostly put the control on a form beside another edit,
 * enter a text and move the focus away, because leaving is what triggers the range check, the
 * tidying and the exit event. A message catcher has to exist before the step that shows a message.
 * The grid tests fill a memory query, connect it through a data source, and then compare the
 * link's record list, the hidden grid rows and the order of the ids.
 */
#include "controls/grids/GrupyPanel.h"
#include "controls/grids/KrDBGrid_Tree.h"
#include "database/vhRamQuery.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/tests/ControlsTestSupport.h"
#include "controls/typed/QComboBox.h"
#include "controls/typed/QMaskEdit.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <limits>

namespace {


// Types each character as a key press carrying its text, also letters no key code stands for.
void TypeUnicode(QWidget* control, const QString& text)
{
    // The key code is the upper case character for ASCII, so 'a' is sent as the A key, and 0 for
    // letters such as 'ż'. The typed character itself travels in the event's text. The event goes
    // straight to the control and no key release follows.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier,
                        QString(c));
        QApplication::sendEvent(control, &press);
    }
}

// Leaves the edit for the form's other edit, as a click there would, and lets a refused leave take the focus back.
void LeaveFor(TTestForm& form)
{
    form.Other->setFocus();
    QTest::qWait(20);
}

} // namespace

TEST(QMaskEdit, TypingFollowsTheType)
{
    TPolishDates dates;
    struct Case {
        QMaskEdit::TtypDanych type;
        uint8_t precision;
        const char* typed;
        const char* shown;
    };
    // A minus goes to the front wherever it is typed, and a second one does not take it away:
    // "1-2-3" gives "-123". In a decimal a dot becomes the comma, further commas are ignored, and
    // digits beyond the precision are dropped, not rounded: "3.456" stops at "3,45". The word type
    // takes neither letters nor a minus, and the boolean type passes over the "y" and turns "n"
    // into "N".
    const Case cases[] = {
        {QMaskEdit::TINTEGER, 0, "12-", "-12"},
        {QMaskEdit::TINTEGER, 0, "1-2-3", "-123"},
        {QMaskEdit::TDOUBLE, 2, "3.456", "3,45"},
        {QMaskEdit::TDOUBLE, 2, "1,2,3", "1,23"},
        {QMaskEdit::TWORD, 0, "4a-5", "45"},
        {QMaskEdit::TBOOLEAN, 0, "yT", "T"},
        {QMaskEdit::TBOOLEAN, 0, "n", "N"},
        {QMaskEdit::TSTRING, 0, "ab~", "ab~"},
    };
    for (const Case& c : cases) {
        // Made with new because the form takes the control by pointer; the test itself never
        // deletes it.
        auto* editOwned = new TQMaskEdit;
        TQMaskEdit& edit = *editOwned;
        edit.Settypdanych(c.type);
        edit.SetPrecision(c.precision);
        TTestForm form(editOwned);
        edit.setFocus();
        TypeUnicode(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(QMaskEdit, PolishLettersAndOtherCharactersInText)
{
    auto* editOwned = new TQMaskEdit;
    TQMaskEdit& edit = *editOwned;
    TTestForm form(editOwned);
    edit.setFocus();
    TypeUnicode(&edit, QStringLiteral("Żółć€"));
    // The euro sign is the one character dropped, while the Polish letters pass although their
    // events carry key code 0.
    EXPECT_EQ(edit.text(), QStringLiteral("Żółć"));
}

TEST(QMaskEdit, LeavingChecksRangeAndTidies)
{
    TPolishDates dates;
    struct Case {
        QMaskEdit::TtypDanych type;
        int min, max;
        const char* text;
        const char* left;
        const char* message;
        bool keepsFocus;
    };
    // With both bounds 0 no limit applies, so "007" passes and is only tidied to "7". A value
    // outside the given bounds keeps its text, as "3" does under a minimum of 5, while one the
    // type cannot hold is replaced by "0": 65536 is one more than a word's largest value. Both
    // kinds of refusal keep the focus.
    const Case cases[] = {
        {QMaskEdit::TINTEGER, 0, 0, "007", "7", "", false},
        {QMaskEdit::TINTEGER, 5, 10, "3", "3", "Podaj wartość większą lub równą : 5", true},
        {QMaskEdit::TINTEGER, 5, 10, "11", "11", "Podaj wartość mniejszą lub równą: 10", true},
        {QMaskEdit::TWORD, 0, 0, "65536", "0", "Przekroczono zakres", true},
        // An integer beyond 32 bits is refused with a word.
        {QMaskEdit::TINTEGER, 0, 0, "4294967296", "0", "Przekroczono zakres", true},
        {QMaskEdit::TINTEGER, 0, 0, "-99999999999999999999", "0", "Przekroczono zakres", true},
        {QMaskEdit::TDOUBLE, 0, 0, "0,5", "0,5", "", false},
    };
    for (const Case& c : cases) {
        TMessageCatcher messages;
        auto* editOwned = new TQMaskEdit;
        TQMaskEdit& edit = *editOwned;
        edit.Settypdanych(c.type);
        edit.SetMin(c.min);
        edit.SetMax(c.max);
        if (c.type == QMaskEdit::TDOUBLE)
            edit.SetPrecision(1);
        int exits = 0;
        edit.OnExit = [&exits](QObject*) { ++exits; };
        TTestForm form(editOwned);
        edit.setFocus();
        // Set after the edit has the focus, so that the leave below is the first to check this
        // text.
        edit.setText(QString::fromUtf8(c.text));
        form.Other->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.left)) << c.text;
        EXPECT_EQ(messages.Texts.join(QString()), QString::fromUtf8(c.message)) << c.text;
        // The exit event belongs to an accepted leave only; a refused one must not reach it.
        EXPECT_EQ(exits, c.keepsFocus ? 0 : 1) << c.text;
        EXPECT_EQ(edit.hasFocus(), c.keepsFocus) << c.text;
    }
}

TEST(QMaskEdit, AnAmountBeyondTheRangeIsRefusedAndLaterLeavesStillCheck)
{
    TPolishDates dates;
    TMessageCatcher messages;
    auto* edit = new TQMaskEdit;
    edit->Settypdanych(QMaskEdit::TDOUBLE);
    edit->SetPrecision(2);
    edit->SetMin(5);
    int exits = 0;
    edit->OnExit = [&exits](QObject*) { ++exits; };
    TTestForm form(edit);
    // All steps run on the same edit, so each one also shows that the refusal before it left the
    // check working. The amounts have four decimals in a 64-bit integer, so the largest is about
    // 922 337 203 685 477; the 16 digits of the first step go beyond it and are reset to "0,00".
    // The 3 fits but is below the minimum, so it stays, tidied to "3,00".
    const struct {
        const char* Typed;
        const char* Message;
        const char* Left;
        bool Leaves;
    } steps[] = {
        {"1234567890123456", "Przekroczono zakres", "0,00", false},
        {"3", "Podaj wartość większą lub równą : 5", "3,00", false},
        {"-98765432109876543", "Przekroczono zakres", "0,00", false},
        {"7", "", "7,00", true},
    };
    int expectedExits = 0;
    for (const auto& step : steps) {
        messages.Texts.clear();
        edit->setFocus();
        QTest::qWait(20);
        // Selecting first makes the typed text replace what the previous step left.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(step.Typed));
        LeaveFor(form);
        EXPECT_EQ(messages.Texts.join(u'|'), QString::fromUtf8(step.Message)) << step.Typed;
        EXPECT_EQ(edit->text(), QString::fromUtf8(step.Left)) << step.Typed;
        EXPECT_EQ(edit->hasFocus(), !step.Leaves) << step.Typed;
        expectedExits += step.Leaves ? 1 : 0;
        // The count runs over all steps: it stays 0 through the three refusals and becomes 1 with
        // the 7.
        EXPECT_EQ(exits, expectedExits) << step.Typed;
    }
}

TEST(QMaskEdit, AmountsKeepEveryDigit)
{
    TPolishDates dates;
    TMessageCatcher messages;
    auto* edit = new TQMaskEdit;
    edit->Settypdanych(QMaskEdit::TDOUBLE);
    edit->SetPrecision(4);
    TTestForm form(edit);
    // The first two amounts are the ends of the 64-bit range divided by 10000: 9223372036854775807
    // becomes 922337203685477,5807. That is 19 digits, more than a double can carry, so a detour
    // through floating point would change the last ones. The smallest step, raw 1, is 0,0001.
    const struct {
        const char* Typed;
        const char* Left;
        Currency Value;
    } cases[] = {
        {"922337203685477,5807", "922\u00A0337\u00A0203\u00A0685\u00A0477,5807",
         Currency::FromRaw(std::numeric_limits<int64_t>::max())},
        {"-922337203685477,5808", "-922\u00A0337\u00A0203\u00A0685\u00A0477,5808",
         Currency::FromRaw(std::numeric_limits<int64_t>::min())},
        {"192233703685477,5807", "192\u00A0233\u00A0703\u00A0685\u00A0477,5807",
         Currency::FromDecimalText(QStringLiteral("192233703685477.5807"))},
        {"123456789012345,6789", "123\u00A0456\u00A0789\u00A0012\u00A0345,6789",
         Currency::FromDecimalText(QStringLiteral("123456789012345.6789"))},
        {"0,0001", "0,0001", Currency::FromRaw(1)},
    };
    for (const auto& c : cases) {
        edit->setFocus();
        QTest::qWait(20);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.Typed));
        LeaveFor(form);
        EXPECT_FALSE(edit->hasFocus()) << c.Typed;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.Left));
        // The value is read while the text is grouped with non-breaking spaces, so reading has to
        // cope with them.
        EXPECT_EQ(VarToCurrency(edit->Value()), c.Value) << c.Typed;
        edit->setFocus();
        // Entering the edit takes the group separators out again and gives back exactly the typed
        // text.
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.Typed));
        LeaveFor(form);
    }
    EXPECT_EQ(messages.Texts, QStringList());
}

TEST(QMaskEdit, AFailingExitEventIsShownAndTheNextLeaveStillChecks)
{
    TPolishDates dates;
    TMessageCatcher messages;
    auto* edit = new TQMaskEdit;
    edit->Settypdanych(QMaskEdit::TINTEGER);
    edit->SetMin(5);
    bool fail = true;
    int exits = 0;
    // Throws before counting, so a failed exit leaves the count alone. The flag is captured by
    // reference, which lets the test switch the failure off later without a new handler.
    edit->OnExit = [&fail, &exits](QObject*) {
        if (fail)
            throw EConvertError(QStringLiteral("Nie zapisano wartości"));
        ++exits;
    };
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    LeaveFor(form);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Nie zapisano wartości")});
    // An exception from the handler counts as a refused leave: its text is shown and the focus
    // returns.
    EXPECT_TRUE(edit->hasFocus());
    fail = false;
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3"));
    LeaveFor(form);
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Podaj wartość większą lub równą : 5"));
    EXPECT_TRUE(edit->hasFocus());
    // Still 0: the first leave threw before the counter, and the second was stopped by the minimum
    // before the event.
    EXPECT_EQ(exits, 0);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("8"));
    LeaveFor(form);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(edit->hasFocus());
}

TEST(QMaskEdit, RangeSettersFollowTheType)
{
    TQMaskEdit word;
    word.Settypdanych(QMaskEdit::TWORD);
    // Bounds are pulled into the range of the type, 70000 to 65535 and -3 to 0. The minimum check
    // is on even though the stored bound ends up as 0.
    word.SetMax(70000);
    EXPECT_EQ(word.Max(), 65535);
    word.SetMin(-3);
    EXPECT_EQ(word.Min(), 0);
    EXPECT_TRUE(word.MinCheck());
    TQMaskEdit text;
    // The edit still has the type it was created with, and there both setters leave the bounds at
    // 0.
    text.SetMin(5);
    EXPECT_EQ(text.Min(), 0);
    text.SetMax(9);
    EXPECT_EQ(text.Max(), 0);
    // A change of type forgets the maximum: the 65535 set above is back to 0 and its check is off.
    // Set the type first, then the bounds.
    word.Settypdanych(QMaskEdit::TINTEGER);
    EXPECT_EQ(word.Max(), 0);
    EXPECT_FALSE(word.MaxCheck());
}

TEST(QMaskEdit, NonZeroLooksAtTheTextGivenAndHeightStaysUnderItsLimit)
{
    TQMaskEdit edit;
    edit.Settypdanych(QMaskEdit::TINTEGER);
    // The outcome depends on the argument, not on the text already in the edit: "12" is written
    // into an empty edit, and an empty argument clears the "5".
    edit.NonZero(QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.setText(QString());
    edit.NonZero(QString());
    EXPECT_EQ(edit.text(), QString());
    edit.setText(QStringLiteral("5"));
    edit.NonZero(QString());
    EXPECT_EQ(edit.text(), QString());

    // The limit of 20 holds for both ways of placing the edit, with requested heights of 40 and
    // 35. A limit of 0 means none, so the last resize gets its full 35.
    edit.SetMaxHeight(20);
    edit.setGeometry(0, 0, 80, 40);
    EXPECT_EQ(edit.height(), 20);
    edit.SetBounds(0, 0, 80, 35);
    EXPECT_EQ(edit.height(), 20);
    edit.SetMaxHeight(0);
    edit.resize(80, 35);
    EXPECT_EQ(edit.height(), 35);
}

TEST(QMaskEdit, ValuesByType)
{
    TPolishDates dates;
    TQMaskEdit edit;
    edit.Settypdanych(QMaskEdit::TDOUBLE);
    edit.SetPrecision(2);
    // Setting a value rounds to the precision, unlike typing, which cuts. The value is then read
    // back from the shown text, so 1234.567 returns as 1234.57.
    edit.SetValue(1234.567);
    EXPECT_EQ(edit.text(), QStringLiteral("1\u00A0234,57"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 1234.57);
    edit.setText(QString());
    // An empty number reads as a null variant, not as 0.
    EXPECT_TRUE(edit.Value().isNull());
    edit.Settypdanych(QMaskEdit::TBOOLEAN);
    edit.SetValue(true);
    EXPECT_EQ(edit.text(), QStringLiteral("T"));
    EXPECT_TRUE(edit.Value().toBool());
    edit.Settypdanych(QMaskEdit::TINTEGER_Z_SEPARATOR);
    edit.SetValue(1234567);
    EXPECT_EQ(edit.text(), QStringLiteral("1\u00A0234\u00A0567"));
    EXPECT_EQ(edit.Value().toLongLong(), 1234567);
    // A whole number beyond the 32 bits the edit takes is no number: read as an integer it would be a cut one.
    edit.SetValue(qlonglong(4294967396));
    // 4294967396 is 2 to the power 32 plus 100, so keeping just the low 32 bits would give a
    // believable 100; the edit must answer 0.
    EXPECT_EQ(edit.Value().toLongLong(), 0);
    edit.SetValue(7);
    EXPECT_EQ(edit.Value().typeId(), QMetaType::Int);
    edit.ustawTyp(ftDateTime);
    EXPECT_EQ(edit.typdanych(), QMaskEdit::TQDATETIME);
    EXPECT_EQ(edit.podajTyp(), ftDateTime);
    TMessageCatcher messages;
    // A field type the edit does not support gives a message and leaves the earlier type in place.
    edit.ustawTyp(ftBlob);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Zły typ danych dla komponentu QEdit.")});
    EXPECT_EQ(edit.typdanych(), QMaskEdit::TQDATETIME);
}

TEST(QMaskEdit, DateTimeTakesItsMaskAndABlankIsEmpty)
{
    auto* editOwned = new TQMaskEdit;
    TQMaskEdit& edit = *editOwned;
    edit.Settypdanych(QMaskEdit::TQDATETIME);
    TTestForm form(editOwned);
    edit.setFocus();
    TypeUnicode(&edit, QStringLiteral("2026"));
    // The mask is looked at after typing in the focused edit.
    EXPECT_EQ(edit.EditMask(), QStringLiteral("!9000-00-00 90:00"));
    // The blank text must read as an empty string, not as the mask's leftover characters.
    edit.SetText(TQMaskEdit::BlankDateTime);
    EXPECT_EQ(edit.Value().toString(), QString());
    // Fits the mask, but February 2026 has 28 days, so the check must look at the calendar and not
    // just at the shape.
    edit.SetText(QStringLiteral("2026-02-30 10:00"));
    EXPECT_FALSE(edit.TestDateTimeValue(false));
    edit.SetText(QStringLiteral("2026-02-28 10:05"));
    EXPECT_TRUE(edit.TestDateTimeValue(false));
    EXPECT_EQ(edit.Value().toString(), QStringLiteral("2026-02-28 10:05"));
    // The folder is relative to the working directory and has to exist first, because saving a
    // picture does not create it.
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(form.grab().save(QStringLiteral("pictures/cell-editor-datetime.png")));
}

TEST(QComboBox, OnlyFromListTakesTheListsSpellingOrTheEnteredText)
{
    auto* boxOwned = new TQComboBox;
    TQComboBox& box = *boxOwned;
    box.addItems({QStringLiteral("Nie"), QStringLiteral("Tak")});
    box.SetStyle(TQComboBox::csOwnerDrawFixed);
    EXPECT_TRUE(box.OnlyFromList());
    TTestForm form(boxOwned);
    // Set before the box gets the focus, so "Nie" is the text it is entered with.
    box.SetText(QStringLiteral("Nie"));
    box.setFocus();
    // A text that differs from a list entry only in case takes the entry's spelling. One that
    // matches nothing falls back to the text at entry: after "Może" the box shows "Nie", not the
    // "Tak" set in between.
    box.SetText(QStringLiteral("tak"));
    EXPECT_EQ(box.Text(), QStringLiteral("Tak"));
    box.SetText(QStringLiteral("Może"));
    EXPECT_EQ(box.Text(), QStringLiteral("Nie"));
    box.SetStyle(TQComboBox::csDropDown);
    EXPECT_FALSE(box.OnlyFromList());
}

TEST(QComboBox, TooLongTextIsCutWithAMessage)
{
    struct Case {
        bool multiselect;
        const char* message;
    };
    const Case cases[] = {
        {false, "Łączna długość wybranych wartości przekracza długość pola wartości (10 znaków).\n\rZapisana wartosć "
                "zostanie obcięta do 10 znaków. Proszę skrócić nazwy wartości."},
        {true, "Łączna długość wybranych wartości przekracza długość pola wartości (10 znaków).\n\r"},
    };
    for (const Case& c : cases) {
        TMessageCatcher messages;
        QWidget owner;
        // Declared after its parent, so it is destroyed first. The other way round, the parent
        // would try to delete an object on the stack.
        TQComboBox box(&owner);
        box.addItems({QStringLiteral("abcd"), QStringLiteral("efghi"), QStringLiteral("jk")});
        box.SetMaxLength(10);
        box.SetMultiselect(c.multiselect);
        // 4 + 1 + 5 characters make exactly 10, which is allowed without a message. With ";jk"
        // added there are 13, and the first 10 remain.
        box.SetText(QStringLiteral("abcd;efghi"));
        EXPECT_EQ(box.Text(), QStringLiteral("abcd;efghi"));
        EXPECT_TRUE(messages.Texts.isEmpty());
        box.SetText(QStringLiteral("abcd;efghi;jk"));
        EXPECT_EQ(box.Text(), QStringLiteral("abcd;efghi"));
        EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(c.message)});
        if (c.multiselect) {
            EXPECT_TRUE(box.CheckCombo()->Text() == QStringLiteral("abcd;efghi"));
        }
    }
}

TEST(QComboBox, VisibilityFollowsMultiselect)
{
    QWidget owner;
    TQComboBox box(&owner);
    owner.show();
    // In multiselect the check combo stands in for the box, so showing or hiding the box acts on
    // the check combo and the box itself stays hidden. The owner is shown first because no child
    // counts as visible inside a hidden parent.
    box.SetMultiselect(true);
    box.setVisible(true);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(box.CheckCombo()->isVisible());
    box.setVisible(false);
    EXPECT_FALSE(box.CheckCombo()->isVisible());
    box.SetMultiselect(false);
    box.setVisible(true);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.CheckCombo()->isVisible());
}

TEST(QComboBox, TheCheckComboIsFilledWhenEntered)
{
    auto* box = new TQComboBox;
    TTestForm form(box);
    // Keyboard focus is given only in an active window; without one the checks below would say
    // nothing about the combo.
    ASSERT_TRUE(form.Active);
    box->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    box->SetMultiselect(true);
    box->SetText(QStringLiteral("A;C"));
    box->SetMaxLength(12);
    // Emptied on purpose, so that the three items found later can only come from the entry.
    box->CheckCombo()->SetItems({});
    // Entered by the mouse or the tab key, not through SetFocus.
    box->CheckCombo()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(box->CheckCombo()->hasFocus());
    EXPECT_EQ(box->CheckCombo()->MaxLength(), 12);
    ASSERT_EQ(box->CheckCombo()->count(), 3);
    // The text "A;C" ticks the first and third items and leaves B clear.
    EXPECT_TRUE(box->CheckCombo()->Checked(0));
    EXPECT_FALSE(box->CheckCombo()->Checked(1));
    EXPECT_TRUE(box->CheckCombo()->Checked(2));
}

TEST(QComboBox, TicksOutliveTheDropDownClosingAndALaterEntry)
{
    // The check combo stands beside the box under the same parent, as in a grid.
    auto* holder = new QWidget;
    auto* box = new TQComboBox(holder);
    TTestForm form(holder);
    ASSERT_TRUE(form.Active);
    box->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    box->SetMultiselect(true);
    box->SetText(QStringLiteral("A"));
    box->CheckCombo()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(box->CheckCombo()->hasFocus());
    box->SetDroppedDown(true);
    QApplication::processEvents();
    // Ticked while the list is open; closing it is expected to carry the tick over into the box's
    // text.
    box->CheckCombo()->SetChecked(2, true);
    box->SetDroppedDown(false);
    QApplication::processEvents();
    EXPECT_TRUE(box->Text() == QStringLiteral("A;C"));
    // The focus comes back from the drop-down, from another window, and by a new entry.
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        // Moving the focus away first makes each round a real entry. An entry that refilled the
        // ticks from an outdated text would bring back the single "A" and lose the C.
        form.Other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->CheckCombo()->setFocus(reason);
        QApplication::processEvents();
        ASSERT_TRUE(box->CheckCombo()->hasFocus()) << reason;
        EXPECT_TRUE(box->Text() == QStringLiteral("A;C")) << reason;
        EXPECT_TRUE(box->CheckCombo()->Checked(2)) << reason;
        EXPECT_FALSE(box->CheckCombo()->Checked(1)) << reason;
    }
}

TEST(QComboBox, HelpersSeeTheComboAndItsCheckComboAsOne)
{
    auto* box = new TQComboBox;
    TTestForm form(box);
    box->addItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_TRUE(QComboHelper::IsQCombo(box));
    EXPECT_TRUE(QComboHelper::IsQCombo(box->CheckCombo()));
    EXPECT_FALSE(QComboHelper::IsQCombo(form.Other));
    for (QWidget* control : std::initializer_list<QWidget*>{box, box->CheckCombo()}) {
        // The check combo shows in the box's place with several values.
        box->SetMultiselect(control != box);
        // Filled by hand, since this loop never enters the check combo through the focus.
        box->FillCheckCombo();
        QComboHelper::SetQComboDroppedDown(control, true);
        EXPECT_TRUE(QComboHelper::QComboDroppedDown(control));
        QComboHelper::SetQComboDroppedDown(control, false);
        EXPECT_FALSE(QComboHelper::QComboDroppedDown(control));
    }
    box->SetMultiselect(false);
    // For a control that is not a combo the call does nothing, and the state reads as closed.
    QComboHelper::SetQComboDroppedDown(form.Other, true);
    EXPECT_FALSE(QComboHelper::QComboDroppedDown(form.Other));

    // The raw style waits for the window to be made again.
    box->vhSetFStyle(TQComboBox::csOwnerDrawFixed);
    // The new style can be read back at once, but it takes effect only with vhRecreateWnd: until
    // then the box still accepts texts outside its list.
    EXPECT_EQ(box->vhGetFStyle(), TQComboBox::csOwnerDrawFixed);
    EXPECT_FALSE(box->OnlyFromList());
    box->vhRecreateWnd();
    EXPECT_TRUE(box->OnlyFromList());
}

TEST(GrupyPanel, RowsStackAndRequiredKindsNeedAGroup)
{
    TMessageCatcher messages;
    TGrupyPanel panel;
    panel.resize(460, 200);
    TPanelGrupa* colour = panel.AddRodzaj(1, QStringLiteral("Kolor"), true);
    TPanelGrupa* size = panel.AddRodzaj(2, QStringLiteral("Rozmiar bardzo długiej nazwy rodzaju grupy kartoteki"), false);
    // The first row starts 10 pixels down and each further one a row height lower. A longer name
    // gets a wider label.
    EXPECT_EQ(colour->y(), 10);
    EXPECT_EQ(size->y(), 10 + TPanelGrupa::RowHeight);
    EXPECT_GT(size->LabelRodzaj()->width(), colour->LabelRodzaj()->width());
    // A freshly added required row passes. It fails only once it is set explicitly to no group,
    // with id 0 and the last argument true.
    EXPECT_TRUE(panel.CheckRequiredData(true, false));
    colour->SetGrupa(0, QStringLiteral("-"), QStringLiteral("-"), true);
    EXPECT_FALSE(panel.CheckRequiredData(true, false));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Określenie grupy dla rodzaju \"Kolor\" jest wymagane.")});
    // The handler answers through its reference parameters. For kind 1 it returns the id 100 and
    // clears the "none" flag, which is what satisfies the required kind afterwards.
    colour->OnBtnClick = [](QObject*, int32_t kind, int32_t& id, QString& code, QString& name, bool& none) {
        id = kind * 100;
        code = QStringLiteral("CZ");
        name = QStringLiteral("Czerwony");
        none = false;
    };
    // Calls the button's handler directly instead of clicking; the row then stores the answer it
    // got.
    colour->SlownikBtn()->OnDictionaryBtnClick(colour->SlownikBtn());
    EXPECT_EQ(colour->IdGrupa(), 100);
    EXPECT_EQ(colour->Kod(), QStringLiteral("CZ"));
    EXPECT_TRUE(panel.CheckRequiredData(true, false));
}

namespace {

// Adds the rows in the order given, as pairs of id and parent id. A parent of 0 marks a top row,
// whose ID_NAD is left unset. It ends on the first row of the whole set, not on the first added
// one, and callers rely on that position.
void AppendTreeRows(TvhRamQuery& data, const QList<QPair<int, int>>& rows)
{
    for (const auto& [id, parent] : rows) {
        data.Append();
        data.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        if (parent != 0)
            data.FieldByName(QStringLiteral("ID_NAD"))->SetAsInteger(parent);
        data.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Pozycja %1").arg(id));
        data.Post();
    }
    data.First();
}

// Memory rows with their own ids and their parents' ids.
std::unique_ptr<TvhRamQuery> TreeRows(const QList<QPair<int, int>>& rows)
{
    // The fields are created before CreateDataSet, which opens the set with them. The caller owns
    // the result and must keep it alive as long as a data source points at it.
    auto data = std::make_unique<TvhRamQuery>();
    data->CreateIntegerField(QStringLiteral("ID"), QStringLiteral("ID"), true);
    data->CreateIntegerField(QStringLiteral("ID_NAD"), QStringLiteral("ID_NAD"), true);
    data->CreateStringField(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 20);
    data->CreateDataSet();
    AppendTreeRows(*data, rows);
    return data;
}

} // namespace

TEST(KrDBGrid_Tree, ParentsShowBoxesAndChildrenStepIn)
{
    // A chain of three levels: 2 lies under 1, and 3 under 2.
    auto data = TreeRows({{1, 0}, {2, 1}, {3, 2}});
    TDataSource source;
    source.SetDataSet(data.get());
    auto* grid = new TKrDBGrid_Tree;
    TTestForm form(grid);
    grid->SetDataSource(&source);
    grid->SetMasterField(QStringLiteral("ID"));
    grid->SetSlaveField(QStringLiteral("ID_NAD"));
    ASSERT_TRUE(grid->TreeMode());
    TVH_TreeGridDataLink& link = grid->DataLink();
    // Collapsed, the list holds just the visible top row. The link counts records from 1 and the
    // grid counts rows from 0, so grid row 1 is the hidden id 2. RecordExpandable gives 0 for no
    // box, 1 for a closed one and 2 for an open one.
    ASSERT_EQ(link.RecordList().size(), 1u);
    EXPECT_EQ(link.RecordExpandable(1), 1);
    EXPECT_TRUE(grid->isRowHidden(1));
    grid->RowExpand();
    ASSERT_EQ(link.RecordList().size(), 2u);
    EXPECT_EQ(link.RecordExpandable(1), 2);
    EXPECT_EQ(link.RecordLevel(2), 1);
    EXPECT_EQ(link.RecordExpandable(2), 1);
    // RowExpand works on the current record, so the cursor has to move to id 2 before its own
    // child can be opened.
    data->Next();
    grid->RowExpand();
    ASSERT_EQ(link.RecordList().size(), 3u);
    EXPECT_EQ(link.RecordExpandable(3), 0);
    EXPECT_EQ(link.RecordLevel(3), 2);
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(form.grab().save(QStringLiteral("pictures/tree-grid.png")));

    // A snapshot comes back once.
    grid->ExpandSave();
    grid->ColapseAll();
    EXPECT_EQ(link.RecordList().size(), 1u);
    grid->ExpandRestore();
    EXPECT_EQ(link.RecordList().size(), 3u);
    // The restore brings back the current record as well as the open rows; id 2 was hidden while
    // everything was collapsed.
    EXPECT_EQ(data->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    grid->ColapseAll();
    // The first restore used up the snapshot, so this one changes nothing and the tree stays
    // collapsed.
    grid->ExpandRestore();
    EXPECT_EQ(link.RecordList().size(), 1u);

    // A locked id shows no box and locking an expanded row collapses it.
    grid->ExpandAll();
    EXPECT_EQ(link.RecordList().size(), 3u);
    grid->SetCustomRecordExpandable(1, false);
    EXPECT_EQ(link.RecordList().size(), 1u);
    EXPECT_EQ(link.RecordExpandable(1), 0);
}

TEST(KrDBGrid_Tree, AChildNotRightAfterItsParentGivesNoBox)
{
    // Row 2 belongs to 1 but comes after the unrelated 4. Whether a row gets a box is judged by
    // the row right after it, so data has to arrive in tree order. Row 2 itself is not in the
    // record list, which holds two entries.
    auto data = TreeRows({{1, 0}, {4, 0}, {2, 1}});
    TDataSource source;
    source.SetDataSet(data.get());
    auto* grid = new TKrDBGrid_Tree;
    TTestForm form(grid);
    grid->SetDataSource(&source);
    grid->SetMasterField(QStringLiteral("ID"));
    grid->SetSlaveField(QStringLiteral("ID_NAD"));
    EXPECT_EQ(grid->DataLink().RecordExpandable(1), 0);
    EXPECT_EQ(grid->DataLink().RecordList().size(), 2u);
}

TEST(KrDBGrid_Tree, InsertMarksTheRowAndMovesDown)
{
    auto data = TreeRows({{1, 0}, {2, 0}, {3, 0}});
    // Marks are kept as values of this field, so the list holds ids and not row numbers.
    data->PrepareMark(QStringLiteral("ID"));
    TDataSource source;
    source.SetDataSet(data.get());
    auto* grid = new TKrDBGrid_Tree;
    TTestForm form(grid);
    grid->SetDataSource(&source);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(data->MarkList(), QList<int32_t>{1});
    EXPECT_EQ(data->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    // A refused row is not marked, but the cursor still moves on, so Insert can be pressed
    // repeatedly past it.
    grid->OnCanMarkRow = [](int id, bool& allowed) { allowed = id != 2; };
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(data->MarkList(), QList<int32_t>{1});
    EXPECT_EQ(data->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
}

TEST(KrDBGrid_Tree, RowsAddedOrDeletedRecountTheTreeAndAReopenStartsAfresh)
{
    auto data = TreeRows({{1, 0}, {2, 1}, {3, 2}});
    TDataSource source;
    source.SetDataSet(data.get());
    auto* grid = new TKrDBGrid_Tree;
    TTestForm form(grid);
    grid->SetDataSource(&source);
    grid->SetMasterField(QStringLiteral("ID"));
    grid->SetSlaveField(QStringLiteral("ID_NAD"));
    grid->RowExpand();
    TVH_TreeGridDataLink& link = grid->DataLink();
    ASSERT_EQ(link.RecordList().size(), 2u);

    AppendTreeRows(*data, {{4, 0}});
    // Id 4 is the third entry, because id 3 is still folded away under 2. The list is indexed from
    // 0 here. Among the grid's four rows only the third is hidden.
    ASSERT_EQ(link.RecordList().size(), 3u);
    EXPECT_EQ(link.RecordList()[2].Master_ID, 4);
    const QList<bool> hiddenAfterAppend{grid->isRowHidden(0), grid->isRowHidden(1), grid->isRowHidden(2),
                                        grid->isRowHidden(3)};
    EXPECT_EQ(hiddenAfterAppend, QList<bool>({false, false, true, false}));

    // A deleted row leaves the hidden rows hidden.
    ASSERT_TRUE(data->Locate(QStringLiteral("ID"), 4));
    data->Delete();
    ASSERT_EQ(link.RecordList().size(), 2u);
    EXPECT_TRUE(grid->isRowHidden(2));
    EXPECT_FALSE(grid->isRowHidden(1));

    // Closed and opened again: collapsed, and locks forgotten.
    grid->SetCustomRecordExpandable(2, false);
    EXPECT_EQ(link.RecordExpandable(2), 0);
    data->Close();
    // The fields outlive the closing, so the set is opened again without creating them. The same
    // three rows come back, and any difference in the tree is due to the reopening.
    data->CreateDataSet();
    AppendTreeRows(*data, {{1, 0}, {2, 1}, {3, 2}});
    EXPECT_EQ(link.RecordList().size(), 1u);
    EXPECT_TRUE(grid->isRowHidden(1));
    grid->RowExpand();
    EXPECT_EQ(link.RecordExpandable(2), 1);
}

namespace {

// Reads the data set itself, so rows folded away in the grid are included. It moves the cursor
// through all rows and leaves it on the first.
QList<int> Ids(TvhRamQuery& data)
{
    QList<int> ids;
    for (data.First(); !data.Eof(); data.Next())
        ids << data.FieldByName(QStringLiteral("ID"))->AsInteger();
    data.First();
    return ids;
}

// Clicks the title 5 pixels from its left edge at half height. The position is relative to the
// header's viewport, so the column must be scrolled into view.
void ClickTitle(TKrDBGrid& grid, int column)
{
    QHeaderView* titles = grid.horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
}

// Memory rows in a tree grid that sorts on title clicks.
struct TSortableTree {
    explicit TSortableTree(const QList<QPair<int, int>>& rows)
        : Data(TreeRows(rows)), Grid(new TKrDBGrid_Tree), Form(Grid)
    {
        Source.SetDataSet(Data.get());
        Grid->TitleClickSortEnabled = true;
        Grid->SetDataSource(&Source);
    }
    // The order matters: members are built from top to bottom, so the grid exists when the form
    // receives it. They are destroyed in reverse, so the form goes before the source and the
    // source before the data it points at.
    std::unique_ptr<TvhRamQuery> Data;
    TDataSource Source;
    TKrDBGrid_Tree* Grid;
    TTestForm Form;
};

} // namespace

TEST(KrDBGrid_Tree, TitleClicksSortMemoryDataThroughAscendingDescendingAndNone)
{
    TSortableTree tree({{3, 0}, {1, 0}, {2, 0}});
    TvhRamQuery* data = tree.Data.get();
    TKrDBGrid_Tree* grid = tree.Grid;
    const int name = grid->FindColumnIndex(QStringLiteral("NAZWA"));
    // The names are "Pozycja" and the id, so sorting by name gives the order of the ids. Clicks go
    // from none to ascending, descending and back to none.
    ClickTitle(*grid, name);
    EXPECT_EQ(grid->ColumnSortType(), cstASC);
    EXPECT_EQ(grid->LastSortFieldName(), QStringLiteral("NAZWA"));
    EXPECT_TRUE(grid->SortStrAssigned());
    EXPECT_EQ(Ids(*data), QList<int>({1, 2, 3}));
    ClickTitle(*grid, name);
    EXPECT_EQ(grid->ColumnSortType(), cstDESC);
    EXPECT_EQ(Ids(*data), QList<int>({3, 2, 1}));
    EXPECT_EQ(grid->TitleSortArrow(name), cstDESC);
    EXPECT_EQ(grid->TitleSortArrow(grid->FindColumnIndex(QStringLiteral("ID"))), cstNONE);
    // A sort reported from outside puts an arrow on its own column; it is cleared again before the
    // next click.
    grid->LastSortFieldNameExternal = QStringLiteral("ID");
    grid->ColumnSortTypeExternal = cstASC;
    EXPECT_EQ(grid->TitleSortArrow(grid->FindColumnIndex(QStringLiteral("ID"))), cstASC);
    grid->LastSortFieldNameExternal.clear();
    grid->ColumnSortTypeExternal = cstNONE;
    ClickTitle(*grid, name);
    EXPECT_EQ(grid->ColumnSortType(), cstNONE);

    // The finger search looks in the sorted field.
    ClickTitle(*grid, name);
    grid->setFocus();
    // The search ignores case and needs the sort switched on by the fourth click. The extra "x"
    // matches no row, and the cursor stays on id 2.
    QTest::keyClicks(grid, QStringLiteral("pozycja 2"));
    EXPECT_EQ(data->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_EQ(data->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
}

TEST(KrDBGrid_Tree, AColumnTheOwnerRefusesLeavesTheMemoryDataAsItIs)
{
    TSortableTree tree({{3, 0}, {1, 0}, {2, 0}});
    TvhRamQuery* data = tree.Data.get();
    TKrDBGrid_Tree* grid = tree.Grid;
    // A refused title click changes neither the sort state nor the row order; the ID column is
    // still allowed and shows that sorting as such works.
    grid->OnCanSortColumn = [](const TColumn& column, bool& can) { can = column.FieldName != QStringLiteral("NAZWA"); };
    ClickTitle(*grid, grid->FindColumnIndex(QStringLiteral("NAZWA")));
    EXPECT_EQ(grid->ColumnSortType(), cstNONE);
    EXPECT_EQ(Ids(*data), QList<int>({3, 1, 2}));
    ClickTitle(*grid, grid->FindColumnIndex(QStringLiteral("ID")));
    EXPECT_EQ(grid->ColumnSortType(), cstASC);
    EXPECT_EQ(Ids(*data), QList<int>({1, 2, 3}));
}

TEST(KrDBGrid_Tree, TreeSortKeepsEveryChildUnderItsParent)
{
    // Two top rows, 1 with 2 and 5 below it and 3 with 4. Row 6 belongs to 5 but is stored last,
    // so the sort has to move it.
    TSortableTree tree({{1, 0}, {2, 1}, {5, 1}, {3, 0}, {4, 3}, {6, 5}});
    TvhRamQuery* data = tree.Data.get();
    TKrDBGrid_Tree* grid = tree.Grid;
    grid->SetMasterField(QStringLiteral("ID"));
    grid->SetSlaveField(QStringLiteral("ID_NAD"));
    grid->ExpandAll();
    const int name = grid->FindColumnIndex(QStringLiteral("NAZWA"));
    // The first click sorts ascending and the second descending; the nesting must hold in both.
    for (int click = 0; click < 2; ++click) {
        ClickTitle(*grid, name);
        QHash<int, int> parentOf;
        QList<int> order;
        for (data->First(); !data->Eof(); data->Next()) {
            const int id = data->FieldByName(QStringLiteral("ID"))->AsInteger();
            parentOf.insert(id, data->FieldByName(QStringLiteral("ID_NAD"))->AsInteger());
            order << id;
        }
        ASSERT_EQ(order.size(), 6) << click;
        // A child stands right after its parent or after a row of the parent's own subtree.
        for (int i = 0; i < order.size(); ++i) {
            const int parent = parentOf.value(order[i]);
            if (parent == 0)
                continue;
            ASSERT_GT(i, 0);
            // Climbs from the row above through its parents until it meets this row's parent or
            // runs out at 0. In the order 1, 2, 5 the row above 5 is 2, whose parent is 1, as
            // wanted. Were 6 still after 4, the climb would go 4, 3, 0 and miss 5.
            int above = order[i - 1];
            while (above != 0 && above != parent)
                above = parentOf.value(above);
            EXPECT_EQ(above, parent) << "row " << order[i] << " click " << click;
        }
    }
    // All six rows are in the list, so sorting has not collapsed the tree.
    EXPECT_EQ(grid->DataLink().RecordList().size(), 6u);
}

TEST(KrDBGrid_Tree, TheStoredSortComesOnWhenTheMemoryDataOpens)
{
    auto data = TreeRows({{3, 0}, {1, 0}, {2, 0}});
    TDataSource source;
    source.SetDataSet(data.get());
    auto* grid = new TKrDBGrid_Tree;
    TTestForm form(grid);
    // Set before the data source is connected, so the sort is applied without any title click. The
    // rows come out as 3, 2, 1 although they were stored as 3, 1, 2.
    grid->SortStr = QStringLiteral("NAZWA");
    grid->SortTypeStr = QStringLiteral("DESC");
    grid->SetDataSource(&source);
    EXPECT_TRUE(grid->SortStrAssigned());
    EXPECT_EQ(grid->LastSortFieldName(), QStringLiteral("NAZWA"));
    EXPECT_EQ(grid->ColumnSortType(), cstDESC);
    EXPECT_EQ(Ids(*data), QList<int>({3, 2, 1}));
}
