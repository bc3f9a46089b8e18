/*
 * Drives a TQEdit with key presses, pastes, mouse clicks and focus changes, and checks the text it
 * shows, the value it reads back and whether it lets the focus go. Many tests place the edit on a
 * TTestForm and move the focus to the form's other widget, because leaving the edit is what starts
 * the range check, the limit checks and OnExit. Refusals are read from a TMessageCatcher, whose
 * list grows over a test unless the test clears it. The tests that expect a decimal comma or a
 * no-break space between thousands hold a TPolishDates object from their first line. The last test
 * needs no widget and calls the character filter on plain strings.
 */
#include "controls/edits/QEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <tuple>

namespace {

// Records the base colour of every paint of the edit.
class TPaintSpy : public QObject {
public:
    // Kept in paint order and never cleared, so a colour shown only for a moment is still found
    // after the palette has changed back.
    QList<QColor> Bases;

protected:
    // A filter sees the event before the watched widget does, so the palette read here is the one
    // the coming paint will use.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds only while the spy is installed on widgets; a plain QObject never gets a
        // paint event of its own.
        if (event->type() == QEvent::Paint)
            Bases << static_cast<QWidget*>(watched)->palette().color(QPalette::Base);
        // False lets the event go on to the edit; true would swallow the paint.
        return false;
    }
};

TEST(QEditTest, MinusGoesToFrontAndASecondOneIsDropped)
{
    TPolishDates settings;
    auto* edit = new TQEdit;
    edit->Settypdanych(TINTEGER);
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-5"));
    // The caret goes behind the 5, so the second minus is typed away from the sign that is already
    // there.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-5"));
    // With the whole text selected the old sign is about to be replaced, so this time the minus is
    // kept and stands alone.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
}

TEST(QEditTest, AmountsAreCutToPrecisionAndFormattedOutsideTheFocus)
{
    TPolishDates settings;
    auto* edit = new TQEdit;
    edit->Settypdanych(TDOUBLE);
    edit->SetPrecision(2);
    TTestForm form(edit);
    edit->setFocus();
    // The dot becomes the decimal comma and the keys 4 and 5 are dropped, since both decimal
    // places are already filled.
    QTest::keyClicks(edit, QStringLiteral("1.2345"));
    EXPECT_EQ(edit->text(), QStringLiteral("1,23"));
    form.Other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("1,23"));
    // Shift+Tab brings the focus back by keyboard, which selects the whole text so that typing
    // replaces it.
    QTest::keyClick(form.Other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1,23"));
    form.Other->setFocus();

    // Set while the focus is elsewhere, 1234.5 gets its thousands separator and is padded to two
    // decimals at once.
    edit->SetValue(QVariant::fromValue(Currency::FromDecimalText(QStringLiteral("1234.5"))));
    EXPECT_EQ(edit->text(), QStringLiteral("1\u00A0234,50"));
    EXPECT_FALSE(edit->Focused());
    // Entering takes the separator out, so the user edits 1234,50 and not the display form;
    // leaving puts it back.
    QTest::keyClick(form.Other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,50"));
    form.Other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("1\u00A0234,50"));
    // Entry by mouse must switch to the plain form too, not only entry by keyboard.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    // The amount has gone through display and edit form several times by now and must still equal
    // 1234.5.
    EXPECT_EQ(VarToCurrency(edit->GetValue()), Currency::FromDecimalText(QStringLiteral("1234.5")));
}

// The leftmost column inside the frame that holds a dark (text) pixel; -1 when none does.
int FirstTextColumn(const QImage& image)
{
    // Going column by column makes the first hit the leftmost one. The margin of 4 pixels keeps
    // the frame from counting as text; an image no more than 8 pixels wide or high has nothing
    // left to scan and gives -1.
    for (int x = 4; x < image.width() - 4; ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            if (qGray(image.pixel(x, y)) < 96)
                return x;
    return -1;
}

TEST(QEditTest, AmountsKeepEveryDigitOnLeavingAndOnesBeyondTheRangeAreRefused)
{
    TPolishDates settings;
    TMessageCatcher messages;
    auto* edit = new TQEdit;
    edit->Settypdanych(TDOUBLE);
    int exits = 0;
    // Counts completed departures: OnExit must run when the text is taken and stay silent when it
    // is refused.
    edit->OnExit = [&exits](QObject*) { ++exits; };
    TTestForm form(edit);
    // Each row is typed and then left. An empty Message means the text is taken; Left is the text
    // shown afterwards and Value the amount read back. Raw amounts count ten-thousandths, so
    // FromRaw(-1) is -0,0001 and the largest int64_t, 9223372036854775807, is
    // 922337203685477,5807.
    const struct {
        uint8_t Precision;
        const char* Typed;
        const char* Message;
        const char* Left;
        Currency Value;
    } cases[] = {
        {4, "922337203685477,5807", "", "922\u00A0337\u00A0203\u00A0685\u00A0477,5807",
         Currency::FromRaw(std::numeric_limits<int64_t>::max())},
        {4, "-922337203685477,5808", "", "-922\u00A0337\u00A0203\u00A0685\u00A0477,5808",
         Currency::FromRaw(std::numeric_limits<int64_t>::min())},
        {4, "192233703685477,5807", "", "192\u00A0233\u00A0703\u00A0685\u00A0477,5807",
         Currency::FromDecimalText(QStringLiteral("192233703685477.5807"))},
        {4, "-0,0001", "", "-0,0001", Currency::FromRaw(-1)},
        {2, "3000000000,55", "", "3\u00A0000\u00A0000\u00A0000,55",
         Currency::FromDecimalText(QStringLiteral("3000000000.55"))},
        {2, "123456789012345,67", "", "123\u00A0456\u00A0789\u00A0012\u00A0345,67",
         Currency::FromDecimalText(QStringLiteral("123456789012345.67"))},
        {2, "1000000000000000", "Przekroczono zakres", "0,00", Currency()},
    };
    // Carried across the rows and raised only by taken ones, so it ends at 6: the seventh row is
    // refused.
    int expectedExits = 0;
    for (const auto& c : cases) {
        // Without clearing, the joined messages below would include those of earlier rows.
        messages.Texts.clear();
        edit->SetPrecision(c.Precision);
        edit->setFocus();
        // Typing has to replace what the previous row left behind, not add to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.Typed));
        form.Other->setFocus();
        // A C string whose first character is zero is empty, which marks a row without a message.
        const bool taken = *c.Message == 0;
        EXPECT_EQ(messages.Texts.join(u'|'), QString::fromUtf8(c.Message)) << c.Typed;
        // A refused amount keeps the focus in the edit, although its text has already been
        // replaced by 0,00.
        EXPECT_EQ(edit->hasFocus(), !taken) << c.Typed;
        expectedExits += taken ? 1 : 0;
        EXPECT_EQ(exits, expectedExits) << c.Typed;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.Left)) << c.Typed;
        EXPECT_EQ(VarToCurrency(edit->GetValue()), c.Value) << c.Typed;
        // Entering again must show exactly what was typed, without separators and with no digit
        // lost. A refused row is left out because the focus never went away and the typed text is
        // gone.
        if (taken) {
            edit->setFocus();
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.Typed));
        }
    }
    // The ends of the range read back as given: where rounding to the precision would leave the range, the
    // edit shows every decimal of the amount instead.
    const Currency maks = Currency::FromRaw(std::numeric_limits<int64_t>::max());
    const Currency min = Currency::FromRaw(std::numeric_limits<int64_t>::min());
    // At precision 0 the largest amount would round up to 922337203685478, which the type cannot
    // hold, so its four decimals are shown. 922337203685477.5 has the same trouble and keeps its
    // single decimal, while at precision 2 it needs no rounding and is padded to ,50.
    // 922337203685476.5 rounds to ...477, which fits, so it is shown rounded.
    const std::tuple<uint8_t, Currency, const char*> ends[] = {
        {0, maks, "922\u00A0337\u00A0203\u00A0685\u00A0477,5807"},
        {1, maks, "922\u00A0337\u00A0203\u00A0685\u00A0477,5807"},
        {3, maks, "922\u00A0337\u00A0203\u00A0685\u00A0477,5807"},
        {0, min, "-922\u00A0337\u00A0203\u00A0685\u00A0477,5808"},
        {0, Currency::FromDecimalText(QStringLiteral("922337203685477.5")), "922\u00A0337\u00A0203\u00A0685\u00A0477,5"},
        {2, Currency::FromDecimalText(QStringLiteral("922337203685477.5")), "922\u00A0337\u00A0203\u00A0685\u00A0477,50"},
        {0, Currency::FromDecimalText(QStringLiteral("922337203685476.5")), "922\u00A0337\u00A0203\u00A0685\u00A0477"},
    };
    for (const auto& [precision, value, shown] : ends) {
        edit->SetPrecision(precision);
        edit->SetValue(QVariant::fromValue(value));
        EXPECT_EQ(edit->text(), QString::fromUtf8(shown)) << int(precision) << " " << shown;
        // The last row shows no comma because it was rounded for display, so its value is not
        // compared with the one set.
        if (std::string_view(shown).find(',') != std::string_view::npos) {
            EXPECT_EQ(VarToCurrency(edit->GetValue()), value) << int(precision) << " " << shown;
        }
    }
    // A number no amount can hold is shown as none.
    edit->SetValue(1e20);
    EXPECT_EQ(edit->text(), QString());
    edit->SetValue(QStringLiteral("1e300"));
    EXPECT_EQ(edit->text(), QString());
}

TEST(QEditTest, IntegersReadEveryDigitAndOnesBeyondTheEditsRangeAreRefusedWithAWord)
{
    TPolishDates settings;
    TMessageCatcher messages;
    auto* edit = new TQEdit;
    edit->Settypdanych(TINTEGER);
    TTestForm form(edit);
    // A whole number set to an edit of whole amounts reads back as itself; beyond the 32 bits of a plain integer
    // edit it is no number, not a cut one.
    edit->SetWholeAmounts(true);
    edit->SetValue(qlonglong(3000000000));
    EXPECT_EQ(edit->GetValue().toLongLong(), 3000000000);
    // The stored number is read again under the narrower rule. Cutting 3000000000 to 32 bits would
    // give -1294967296; the edit gives 0 instead.
    edit->SetWholeAmounts(false);
    EXPECT_EQ(edit->GetValue().toLongLong(), 0);
    edit->SetValue(-7);
    // Callers that look at the variant's type get a plain Int from an edit that is not set to
    // whole amounts.
    EXPECT_EQ(edit->GetValue().typeId(), QMetaType::Int);
    // Plain integers end at 2147483647. Whole amounts end at 922337203685477, the whole part of
    // the largest Currency, so one more is refused. The twenty nines do not fit even in 64 bits
    // and must be refused as well, not wrapped round.
    const struct {
        bool WholeAmounts;
        const char* Typed;
        const char* Message;
        qlonglong Value;
    } cases[] = {
        {false, "2147483647", "", 2147483647},
        {false, "3000000000", "Przekroczono zakres", 0},
        {true, "3000000000", "", 3000000000},
        {true, "-922337203685477", "", -922337203685477},
        {true, "922337203685478", "Przekroczono zakres", 0},
        {true, "99999999999999999999", "Przekroczono zakres", 0},
    };
    for (const auto& c : cases) {
        messages.Texts.clear();
        edit->SetWholeAmounts(c.WholeAmounts);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
        // Asked while the text is still as typed; once the focus has moved, a refused text may
        // have been replaced.
        EXPECT_EQ(edit->Accepts(), *c.Message == 0) << c.Typed;
        form.Other->setFocus();
        EXPECT_EQ(messages.Texts.join(u'|'), QString::fromUtf8(c.Message)) << c.Typed;
        EXPECT_EQ(edit->hasFocus(), *c.Message != 0) << c.Typed;
        // A refused number reads as 0, so no shortened or wrapped value gets through to a caller.
        EXPECT_EQ(edit->GetValue().toLongLong(), c.Value) << c.Typed;
    }
}

// What the edit says leaving would take is what leaving takes, for pasted texts too: a form holds a typed
// amount only when the edit would take it.
TEST(QEditTest, AcceptsTellsWhatLeavingTakes)
{
    TPolishDates settings;
    TMessageCatcher messages;
    for (const TtypDanych typ : {TINTEGER, TDOUBLE}) {
        auto* edit = new TQEdit;
        edit->Settypdanych(typ);
        edit->SetWholeAmounts(true);
        TTestForm form(edit);
        // Pasting gets round the filter on single keys when no OnFilter is set, so forms that
        // typing could not produce reach the check: hexadecimal, leading zeros, exponents and
        // words.
        for (const char* pasted : {"0x7FFFFFFF", "007", "-0012", "$FF", "NaN", "1e400", "99999999999999999999"}) {
            edit->setFocus();
            QApplication::clipboard()->setText(QString::fromLatin1(pasted));
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            // Must be read before the focus moves, because leaving can rewrite the text and change
            // the answer.
            const bool accepts = edit->Accepts();
            form.Other->setFocus();
            // Only the agreement is checked: whichever way a text is judged, Accepts and the focus
            // change have to judge it alike.
            EXPECT_EQ(accepts, !edit->hasFocus()) << typ << " " << pasted;
        }
    }
}

TEST(QEditTest, AFailingExitEventIsShownAndKeepsTheFocus)
{
    TPolishDates settings;
    TMessageCatcher messages;
    auto* edit = new TQEdit;
    edit->Settypdanych(TINTEGER);
    // With a minimum of 10, the 12 typed first passes the limits, so its refusal can come only
    // from OnExit.
    edit->SetMin(10);
    bool fail = true;
    int exits = 0;
    // The throw comes before the count, so exits holds only the calls that ran to their end.
    edit->OnExit = [&fail, &exits](QObject*) {
        if (fail)
            throw EConvertError(QStringLiteral("Nie policzono reszty"));
        ++exits;
    };
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    form.Other->setFocus();
    // The exception does not escape from setFocus; its text becomes a message and the focus
    // returns to the edit.
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Nie policzono reszty")});
    EXPECT_TRUE(edit->hasFocus());
    // The event would succeed from here on, but 5 is below the minimum, which shows that the
    // limits are still checked after a failed exit.
    fail = false;
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    form.Other->setFocus();
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Podaj wartość większą lub równą : 10"));
    EXPECT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("15"));
    form.Other->setFocus();
    // Exactly one: the call for 12 threw, and 5 was stopped before OnExit, which would otherwise
    // have counted it.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(edit->hasFocus());
}

TEST(QEditTest, TheCharCaseHoldsForTypedPastedAndSetText)
{
    auto* edit = new TQEdit;
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    // Changing the case also converts the text already in the edit, not only what is typed later.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->text(), QStringLiteral("AB"));
    // QTest::keyClicks works from Latin-1 characters, which do not include this letter, so the
    // event is sent with its text given outright.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("ć"), Qt::NoModifier);
    QTest::keyClicks(edit, QStringLiteral("d"));
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("ABĆDXY"));
    edit->SetCharCase(ecLowerCase);
    EXPECT_EQ(edit->text(), QStringLiteral("abćdxy"));
    edit->setText(QStringLiteral("Qq"));
    EXPECT_EQ(edit->text(), QStringLiteral("qq"));
    edit->SetCharCase(ecNormal);
    edit->setText(QStringLiteral("Qq"));
    EXPECT_EQ(edit->text(), QStringLiteral("Qq"));
}

TEST(QEditTest, ACopyForAGridRowPaintsTheNumberRightAlignedWhileFocused)
{
    TPolishDates settings;
    auto* edit = new TQEdit;
    edit->Settypdanych(TINTEGER);
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("7"));
    ASSERT_TRUE(edit->Focused());

    // Same size as the edit and filled with white, so any dark pixel found later was drawn by
    // PaintCopy.
    QImage copy(edit->size(), QImage::Format_RGB32);
    copy.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&copy);
        edit->PaintCopy(&painter, QPoint());
    }
    // The first dark column lies in the right half although the edit has the focus: the copy
    // follows the alignment of a number at rest.
    EXPECT_GT(FirstTextColumn(copy), edit->width() / 2);
    const int shownAt = FirstTextColumn(edit->grab().toImage());
    // Needed because -1, the answer for no text at all, would pass the next check.
    EXPECT_GE(shownAt, 0);
    EXPECT_LT(shownAt, edit->width() / 2);
}

TEST(QEditTest, AWordTooBigFlashesRedAndBecomesZero)
{
    TPolishDates settings;
    auto* edit = new TQEdit;
    edit->Settypdanych(TWORD);
    TTestForm form(edit);
    // Needed because the red background is gone by the time the key click returns; only the
    // recorded paints can prove it was there.
    TPaintSpy spy;
    edit->installEventFilter(&spy);
    edit->setFocus();
    // 70000 is above 65535, the largest value of a 16-bit word.
    QTest::keyClicks(edit, QStringLiteral("70000"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(spy.Bases.contains(QColor(255, 0, 0)));
    // The flash has to be over and the palette restored once the Tab key has been handled.
    EXPECT_NE(edit->palette().color(QPalette::Base), QColor(255, 0, 0));
    // A maximum beyond the type is lowered to the type's own limit, so 100000 becomes 65535.
    edit->SetMax(100000);
    EXPECT_EQ(edit->Max(), 65535);
}

TEST(QEditTest, LimitsAreCheckedOnLeavingAndKeepTheFocus)
{
    TPolishDates settings;
    TMessageCatcher messages;
    auto* edit = new TQEdit;
    edit->Settypdanych(TINTEGER);
    edit->SetMin(10);
    // Setting a minimum also switches its check on; no separate call is needed.
    EXPECT_TRUE(edit->MinCheck());
    TTestForm form(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // An ASSERT, because the next line reads the first message and the list must not be empty.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], QStringLiteral("Podaj wartość większą lub równą : 10"));
    EXPECT_TRUE(edit->hasFocus());

    // An empty edit that is not required has no value to check, so it can be left without a
    // message despite the minimum.
    edit->clear();
    form.Other->setFocus();
    EXPECT_EQ(messages.Texts.size(), 1);

    edit->setFocus();
    // Both limits hold now; 25 passes the minimum of 10 and fails the maximum of 20.
    edit->SetMax(20);
    QTest::keyClicks(edit, QStringLiteral("25"));
    form.Other->setFocus();
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Podaj wartość mniejszą lub równą: 20"));

    // A required edit left empty gets its zero, and the zero is below the minimum.
    ASSERT_TRUE(edit->hasFocus());
    edit->clear();
    edit->SetWymagane(true);
    form.Other->setFocus();
    // The third message follows those for 5 and 25. The zero is filled in before the limits are
    // checked, and it stays in the edit along with the focus.
    ASSERT_EQ(messages.Texts.size(), 3);
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Podaj wartość większą lub równą : 10"));
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_TRUE(edit->hasFocus());
}

TEST(QEditTest, PasteIsFilteredOnlyWithAFilterHandler)
{
    TPolishDates settings;
    auto* edit = new TQEdit;
    edit->Settypdanych(TINTEGER);
    TTestForm form(edit);
    QApplication::clipboard()->setText(QStringLiteral("12ab3"));
    // The handler does nothing itself. That it is set is enough to send each pasted character
    // through the integer filter, which drops the a and the b.
    edit->OnFilter = [](QObject*, char16_t&, Qt::KeyboardModifiers) {};
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));

    edit->clear();
    // Without a handler the pasted text goes in whole, so letters can stand in an integer edit
    // until it is left.
    edit->OnFilter = nullptr;
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12ab3"));
    // Leaving turns the unreadable text into 0.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
}

TEST(QEditTest, EscapeReachesTheDialogAndSelectAllStillWorks)
{
    QDialog dialog;
    auto* edit = new TQEdit(&dialog);
    edit->setText(QStringLiteral("abc"));
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("abc"));
    // The edit must not use up the key: QDialog closes with Rejected only when Escape reaches it.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(QEditTest, BooleansTakeOneLetterAndRequiredOnesBecomeNo)
{
    auto* edit = new TQEdit;
    // The number passed in and the one podajTyp returns belong to different numberings: 2 selects
    // TBOOLEAN, which is then reported as 5.
    edit->ustawTyp(2);
    EXPECT_EQ(edit->typdanych(), TBOOLEAN);
    EXPECT_EQ(edit->podajTyp(), 5);
    TTestForm form(edit);
    edit->setFocus();
    // The y is turned into T for yes; the n is dropped because one letter is already there.
    QTest::keyClicks(edit, QStringLiteral("yn"));
    EXPECT_EQ(edit->text(), QStringLiteral("T"));
    EXPECT_TRUE(edit->GetValue().toBool());
    edit->clear();
    // Only a required edit is filled when left empty, and for a boolean the filling is N.
    edit->SetWymagane(true);
    form.Other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("N"));
}

TEST(QEditTest, PrecisionChangesCutTheText)
{
    TPolishDates settings;
    TMessageCatcher messages;
    TQEdit edit;
    edit.Settypdanych(TDOUBLE);
    edit.SetPrecision(3);
    edit.setText(QStringLiteral("2,345"));
    // A precision of 5 is not taken and the earlier 3 stays in force.
    edit.SetPrecision(5);
    EXPECT_EQ(edit.Precision(), 3);
    // Lowering the precision cuts the text at once: 2,345 becomes 2,3, and at precision 0 the
    // comma goes as well.
    edit.SetPrecision(1);
    EXPECT_EQ(edit.text(), QStringLiteral("2,3"));
    edit.SetPrecision(0);
    EXPECT_EQ(edit.text(), QStringLiteral("2"));
    // An unknown type number leaves the current type as it was and is reported once.
    edit.ustawTyp(9);
    EXPECT_EQ(edit.typdanych(), TDOUBLE);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Zły typ danych dla komponentu QEdit.")});
}

TEST(QEditTest, NonZeroLeavesAZeroValueAlone)
{
    TPolishDates settings;
    TQEdit edit;
    edit.Settypdanych(TINTEGER_Z_SEPARATOR);
    // An empty string gives an empty edit, not a 0.
    edit.NonZero(QString());
    EXPECT_TRUE(edit.text().isEmpty());
    // The no-break space between thousands is part of the text only; the value is read as 12345.
    edit.NonZero(QStringLiteral("12\u00A0345"));
    EXPECT_EQ(edit.text(), QStringLiteral("12\u00A0345"));
    EXPECT_EQ(edit.GetValue().toInt(), 12345);
    // Called with an empty string, it also removes a text that was there before.
    edit.NonZero(QString());
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(QEditTest, TheStringFilterWorksOnAPlainText)
{
    TPolishDates settings;
    struct TCase {
        QString Text;
        char16_t Key;
        TtypDanych Typ;
        uint8_t Precision;
        QString Expected;
        bool Result;
    };
    // Result tells whether the filter dealt with the key, not whether the text changed: a second
    // minus, a third decimal and the euro sign are dropped with true. Only the backspace code 8
    // gives false, with the text untouched.
    const TCase cases[] = {
        {QStringLiteral("5"), u'-', TINTEGER, 0, QStringLiteral("-5"), true},
        {QStringLiteral("-5"), u'-', TINTEGER, 0, QStringLiteral("-5"), true},
        {QString(), u'0', TINTEGER, 0, QString(), true},
        {QStringLiteral("0"), u',', TDOUBLE, 2, QStringLiteral("0,"), true},
        {QStringLiteral("1,23"), u'4', TDOUBLE, 2, QStringLiteral("1,23"), true},
        {QStringLiteral("1"), u'.', TDOUBLE, 2, QStringLiteral("1,"), true},
        {QStringLiteral("ab"), u'ż', TSTRING, 0, QStringLiteral("abż"), true},
        {QStringLiteral("ab"), u'\u20AC', TSTRING, 0, QStringLiteral("ab"), true},
        {QStringLiteral("T"), u'N', TBOOLEAN, 0, QStringLiteral("T"), true},
        {QStringLiteral("12"), 8, TINTEGER, 0, QStringLiteral("12"), false},
    };
    for (const TCase& c : cases) {
        // The filter takes text, key and caret as variables it may change, so each row works on
        // copies.
        QString text = c.Text;
        char16_t key = c.Key;
        int caret = int(text.size());
        EXPECT_EQ(QEditFiltrujZnak(text, key, c.Typ, c.Precision, caret, 0), c.Result) << c.Text.toStdString();
        EXPECT_EQ(text, c.Expected) << c.Text.toStdString();
    }
}

} // namespace
