#include "controls/tests/ControlsTestSupport.h"
#include "controls/typed/QComboBox.h"
#include "controls/typed/QMaskEdit.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {


// Types each character as a key press carrying its text, also letters no key code stands for.
void TypeUnicode(QWidget* control, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier,
                        QString(c));
        QApplication::sendEvent(control, &press);
    }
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
    const Case cases[] = {
        {QMaskEdit::TINTEGER, 0, 0, "007", "7", "", false},
        {QMaskEdit::TINTEGER, 5, 10, "3", "3", "Podaj wartość większą lub równą : 5", true},
        {QMaskEdit::TINTEGER, 5, 10, "11", "11", "Podaj wartość mniejszą lub równą: 10", true},
        {QMaskEdit::TWORD, 0, 0, "65536", "0", "Przekroczono zakres", true},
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
        edit.setText(QString::fromUtf8(c.text));
        form.Other->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.left)) << c.text;
        EXPECT_EQ(messages.Texts.join(QString()), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(exits, c.keepsFocus ? 0 : 1) << c.text;
        EXPECT_EQ(edit.hasFocus(), c.keepsFocus) << c.text;
    }
}

TEST(QMaskEdit, RangeSettersFollowTheType)
{
    TQMaskEdit word;
    word.Settypdanych(QMaskEdit::TWORD);
    word.SetMax(70000);
    EXPECT_EQ(word.Max(), 65535);
    word.SetMin(-3);
    EXPECT_EQ(word.Min(), 0);
    EXPECT_TRUE(word.MinCheck());
    TQMaskEdit text;
    text.SetMin(5);
    EXPECT_EQ(text.Min(), 0);
    text.SetMax(9);
    EXPECT_EQ(text.Max(), 0);
    word.Settypdanych(QMaskEdit::TINTEGER);
    EXPECT_EQ(word.Max(), 0);
    EXPECT_FALSE(word.MaxCheck());
}

TEST(QMaskEdit, ValuesByType)
{
    TPolishDates dates;
    TQMaskEdit edit;
    edit.Settypdanych(QMaskEdit::TDOUBLE);
    edit.SetPrecision(2);
    edit.SetValue(1234.567);
    EXPECT_EQ(edit.text(), QStringLiteral("1\u00A0234,57"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 1234.57);
    edit.setText(QString());
    EXPECT_TRUE(edit.Value().isNull());
    edit.Settypdanych(QMaskEdit::TBOOLEAN);
    edit.SetValue(true);
    EXPECT_EQ(edit.text(), QStringLiteral("T"));
    EXPECT_TRUE(edit.Value().toBool());
    edit.Settypdanych(QMaskEdit::TINTEGER_Z_SEPARATOR);
    edit.SetValue(1234567);
    EXPECT_EQ(edit.text(), QStringLiteral("1\u00A0234\u00A0567"));
    EXPECT_EQ(edit.Value().toLongLong(), 1234567);
    edit.ustawTyp(ftDateTime);
    EXPECT_EQ(edit.typdanych(), QMaskEdit::TQDATETIME);
    EXPECT_EQ(edit.podajTyp(), ftDateTime);
    TMessageCatcher messages;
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
    EXPECT_EQ(edit.EditMask(), QStringLiteral("!9000-00-00 90:00"));
    edit.SetText(TQMaskEdit::BlankDateTime);
    EXPECT_EQ(edit.Value().toString(), QString());
    edit.SetText(QStringLiteral("2026-02-30 10:00"));
    EXPECT_FALSE(edit.TestDateTimeValue(false));
    edit.SetText(QStringLiteral("2026-02-28 10:05"));
    EXPECT_TRUE(edit.TestDateTimeValue(false));
    EXPECT_EQ(edit.Value().toString(), QStringLiteral("2026-02-28 10:05"));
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
    box.SetText(QStringLiteral("Nie"));
    box.setFocus();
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
        TQComboBox box(&owner);
        box.addItems({QStringLiteral("abcd"), QStringLiteral("efghi"), QStringLiteral("jk")});
        box.SetMaxLength(10);
        box.SetMultiselect(c.multiselect);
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
