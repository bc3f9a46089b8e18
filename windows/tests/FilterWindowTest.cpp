/*
 * Drives the user filter dialog TformaParPol with real mouse and key events and checks its rows,
 * SQL, stored text, rights, focus and size. A test builds a window from the column lists below,
 * reaches its rows through LPP(), and reads the outcome with Sql() and Ustawienia(), two
 * renderings of the same rows. Rows are added and removed by their own buttons, and the window
 * then refits its height. Rights, help and edit colours come from globals, so a test that replaces
 * one has to put it back before the next test starts.
 */
#include "testing/TimeBounds.h"
#include "windows/filters/FilterRow.h"
#include "windows/filters/FilterRowList.h"
#include "windows/filters/FilterWindow.h"

#include "controls/edits/QEdit.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "windows/edit/HelpHooks.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/FilterColumnSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace UserFilter;

namespace {

using wintest::FilterColumn;

// The order matters: the first column is the one a new row starts with, so the tests expect
// K.NAZWA in rows they have not touched, and Key_End in the field combo lands on "Czas". The
// number given as the type comes back as the last part of a stored row, for instance the 3 of
// K.ILOSC.
QList<TFilterColumn> Normal()
{
    return {FilterColumn("K.NAZWA", "Nazwa", 1), FilterColumn("K.ILOSC", "Ilość", 3),
            FilterColumn("K.DATA", "Data", 11), FilterColumn("K.CZAS", "Czas", 11, rwDataCzasGodzMin)};
}

// K.UWAGI is the one column that only the longer list has, so its presence in a result tells which
// of the two lists the window used.
QList<TFilterColumn> All() { return Normal() << FilterColumn("K.UWAGI", "Uwagi", 16); }

// Saves the picture of the window beside the tests and checks that it shows its texts whole.
void Save(QWidget& window, const QString& name)
{
    window.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(name));
    // Comparing with an empty vector, rather than asking for its size, makes a failure print the
    // faults themselves.
    EXPECT_EQ(vhtest::LayoutFaults(window), std::vector<std::string>()) << name.toStdString();
}

class FilterWindowTest : public ::testing::Test {
protected:
    // Runs after the test body has ended, when the locals captured by reference in a test's
    // handler are already gone. Without the reset the next window would call into them.
    ~FilterWindowTest() override { JestPrawoDoAkcjiOknaHandler = nullptr; }
};

} // namespace

// One row gives 105, and each further one adds 50 up to four rows: 50 * 4 + 55 = 255. The fifth
// row leaves the height at 255 and is reached by scrolling. The save mode then adds wysEdycji()
// below, 255 + 124 = 379.
TEST_F(FilterWindowTest, HeightFollowsTheRowsAndTheSaveModeAddsItsPart)
{
    TformaParPol window(nullptr, Normal(), All(), false);
    window.show();
    EXPECT_EQ(window.height(), 105);
    EXPECT_TRUE(window.CB_Pola()->isVisible());
    for (int rows = 2; rows <= 4; ++rows) {
        // rows - 2 is the index of the last row before the click, and button 0 is its "i", which
        // appends a row joined with "and". Button 1, used for the fifth row, is "lub".
        QTest::mouseClick(window.LPP()->Row(rows - 2)->findChildren<QPushButton*>()[0], Qt::LeftButton);
        EXPECT_EQ(window.LPP()->Count(), rows);
        EXPECT_EQ(window.height(), 50 * rows + 55);
    }
    QTest::mouseClick(window.LPP()->Row(3)->findChildren<QPushButton*>()[1], Qt::LeftButton);
    EXPECT_EQ(window.LPP()->Count(), 5);
    EXPECT_EQ(window.height(), 255);
    EXPECT_EQ(window.SBpol()->verticalScrollBar()->value(), window.SBpol()->verticalScrollBar()->maximum());
    // Guards the check above, which would also hold as 0 == 0 if there were nothing to scroll.
    EXPECT_GT(window.SBpol()->verticalScrollBar()->maximum(), 0);
    Save(window, "filter-window.png");

    wintest::TMessages messages;
    // The first click only opens the save part. The second one tries to save, and with an empty
    // name it is refused with a message while the window stays open.
    QTest::mouseClick(window.BBZapisz(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.wysEdycji(), 124);
    EXPECT_EQ(window.height(), 255 + 124);
    QTest::mouseClick(window.BBZapisz(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts, QStringList{"Musisz podać nazwe filtru!"});
    EXPECT_TRUE(window.isVisible());
    Save(window, "filter-window-save-mode.png");
}

TEST_F(FilterWindowTest, SavingHandsOverTheNameOptionsAndFilterString)
{
    TformaParPol window(nullptr, Normal(), {}, false);
    // isVisibleTo asks about the state the box will have once its window shows; isVisible would be
    // false here whatever the constructor did. With no longer list there is nothing to switch to,
    // so the box is hidden.
    EXPECT_FALSE(window.CB_Pola()->isVisibleTo(&window));
    window.show();
    TparPola* row = window.LPP()->Row(0);
    QTest::keyClicks(row->ValueEdit(1), "O'Brien");
    // The value is upper-cased to match UPPER() on the column, its apostrophe is doubled for the
    // SQL literal, and "=" on a text column turns into a search for the text anywhere in it.
    EXPECT_EQ(window.Sql(), "(UPPER(K.NAZWA) like '%O''BRIEN%')");
    // Shows up as the fifth part of the stored row: 1 in the string expected below, 0 in rows
    // where this was not clicked.
    QTest::mouseClick(row->Pytaj(), Qt::LeftButton);

    QStringList saved;
    window.SetZapiszClick([&](const QString& nazwa, const QString& opis, const QString& ustawienia, const QKeySequence&,
                              bool wywolaj, bool pozwol, bool dlamnie) {
        saved << nazwa << opis << ustawienia << QString::number(wywolaj) << QString::number(pozwol)
              << QString::number(dlamnie);
    });
    QTest::mouseClick(window.BBZapisz(), Qt::LeftButton);
    // Still empty because the click above only switched to the save mode; the handler runs on the
    // next one, once a name is there.
    EXPECT_TRUE(saved.isEmpty());
    QTest::keyClicks(window.QNazwa(), "Klienci");
    QTest::keyClicks(window.MOpis(), "opis");
    window.CB_dlamnie()->setChecked(true);
    // Aims at the indicator near the left edge. A check box reacts only over its indicator and
    // text, so a click in the middle of a wide one could miss.
    QTest::mouseClick(window.Zapytaj(), Qt::LeftButton, {}, QPoint(6, window.Zapytaj()->height() / 2));
    EXPECT_FALSE(window.CB_dlamnie()->isEnabled());
    QTest::mouseClick(window.BBZapisz(), Qt::LeftButton);
    // The last "0" is the option checked a few steps earlier: it no longer counts once the click
    // on Zapytaj has disabled it. The stored filter keeps the apostrophe single, as the doubling
    // belongs to the SQL alone.
    EXPECT_EQ(saved, QStringList({"Klienci", "opis", "K.NAZWA;=;O'Brien;;1;1;1{", "1", "0", "0"}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(FilterWindowTest, RightsEnableSavingAndTheOptionForEveryone)
{
    QList<int> asked;
    // Has to be installed before the window is built, because the constructor does the asking.
    // Refusing 60090 alone separates the two rights: saving stays enabled while the two options
    // are disabled.
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t, bool) {
        asked << window;
        return window != 60090;
    };
    TformaParPol window(nullptr, Normal(), {}, false);
    EXPECT_EQ(asked, QList<int>({60080, 60090}));
    EXPECT_TRUE(window.BBZapisz()->isEnabled());
    EXPECT_FALSE(window.Zapytaj()->isEnabled());
    EXPECT_FALSE(window.CB_Pozwol()->isEnabled());
}

TEST_F(FilterWindowTest, AStoredFilterComesBackInTheRows)
{
    // A row is field;operator;from;to, two flags and the type, closed by "{", with the joining
    // word before "}". K.BRAK is in neither column list and K.UWAGI only in the longer one, so
    // three of the five rows survive the first load.
    const QString stored = "K.NAZWA;<>;ab*;;0;0;1{ or }K.ILOSC;w zakresie;;5;1;0;3{ and }K.BRAK;=;1;;0;0;3{ and }"
                           "K.CZAS;=;15-01-2024 08:30:00;;0;0;11{ and }K.UWAGI;=;x;;0;0;16{";
    TformaParPol window(nullptr, Normal(), All(), false);
    window.SetUstawienia(stored);
    EXPECT_EQ(window.LPP()->Count(), 3);
    EXPECT_EQ(window.Ustawienia(), "K.NAZWA;<>;ab*;;0;0;1{ or }K.ILOSC;w zakresie;;5;1;0;3{ and }"
                                   "K.CZAS;=;15-01-2024 08:30:00;;0;0;11{");
    // The trailing * becomes %, a range with only its upper end becomes a single <=, and the date
    // typed day first, 15-01, is written month first, 01-15.
    EXPECT_EQ(window.Sql(), "(UPPER(K.NAZWA) not like 'AB%') or ((K.ILOSC<=5)) and (K.CZAS='01-15-2024 08:30:00')");
    EXPECT_EQ(window.LPP()->GetWarunkiFiltru().size(), 3);

    // Must come before the load, since rows are matched against the columns offered at that
    // moment. The count of 4 also shows that loading replaces the earlier three rows instead of
    // adding to them.
    window.CB_Pola()->setChecked(true);
    window.SetUstawienia(stored);
    EXPECT_EQ(window.LPP()->Count(), 4);
    EXPECT_TRUE(window.Ustawienia().endsWith("K.UWAGI;=;x;;0;0;16{"));
}

TEST_F(FilterWindowTest, KeysMoveTheFocusBetweenGroupsAndRows)
{
    TformaParPol window(nullptr, Normal(), {}, false);
    window.show();
    // hasFocus() is true only inside the active window, so the focus checks mean nothing before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.LPP()->Row(0)->Press(1);
    window.LPP()->Row(1)->Press(2);
    TparPola* first = window.LPP()->Row(0);
    TparPola* middle = window.LPP()->Row(1);
    middle->SetSelectedField("K.ILOSC");
    middle->SetSelectedOperator("w zakresie");
    window.LPP()->SetFocusedWart(0);
    ASSERT_TRUE(first->ValueEdit(1)->hasFocus());

    QTest::keyClick(first->ValueEdit(1), Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(first->FieldCombo()->hasFocus());
    // Puts the focus back on the first value, so that each shortcut is tried from the same place.
    first->SetFocusedNr(3);
    QTest::keyClick(first->ValueEdit(1), Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(first->OperCombo()->hasFocus());
    first->SetFocusedNr(3);
    QTest::keyClick(first->ValueEdit(1), Qt::Key_Down);
    // Every visible value control takes the focus in turn: the second of the range keeps it.
    EXPECT_TRUE(middle->ValueEdit(2)->hasFocus());
    QTest::keyClick(middle->ValueEdit(2), Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(middle->ValueEdit(1)->hasFocus());
    QTest::keyClick(middle->ValueEdit(1), Qt::Key_4, Qt::ControlModifier);
    EXPECT_TRUE(middle->ValueEdit(2)->hasFocus());
    QTest::keyClick(middle->ValueEdit(2), Qt::Key_Up);
    EXPECT_TRUE(first->ValueEdit(1)->hasFocus());
    // At the first row Up stays where it is, and Down does the same at the last row; the rows do
    // not wrap.
    QTest::keyClick(first->ValueEdit(1), Qt::Key_Up);
    EXPECT_TRUE(first->ValueEdit(1)->hasFocus());
    window.LPP()->SetLastFocusedWart();
    TparPola* last = window.LPP()->Row(2);
    QTest::keyClick(last->ValueEdit(1), Qt::Key_Down);
    EXPECT_TRUE(last->ValueEdit(1)->hasFocus());

    // Stepping between the groups: a single value wraps to itself, a range reaches its second value.
    struct Step {
        TparPola* row;
        int from;
        int key;
        QWidget* expected;
    };
    // Positions count 1 for the field, 2 for the operator, 3 and 4 for the values. Right from 4
    // returns to 3, not to the field, while Left from 1 goes to the value.
    const QList<Step> steps{{first, 3, Qt::Key_Right, first->ValueEdit(1)},
                            {first, 3, Qt::Key_Left, first->OperCombo()},
                            {first, 1, Qt::Key_Left, first->ValueEdit(1)},
                            {middle, 3, Qt::Key_Right, middle->ValueEdit(2)},
                            {middle, 4, Qt::Key_Right, middle->ValueEdit(1)}};
    for (const Step& step : steps) {
        step.row->SetFocusedNr(step.from);
        step.row->ChangeFocused(step.key);
        EXPECT_TRUE(step.expected->hasFocus()) << step.from << " " << step.key;
    }
    window.LPP()->SetLastFocusedPol();
    EXPECT_TRUE(last->FieldCombo()->hasFocus());

    // "&anuluj" of the middle row hands the focus to the row that followed it.
    middle->Press(3);
    EXPECT_EQ(window.LPP()->Count(), 2);
    // The removal moves this row from index 2 to 1; the pointer still names it, where Row(2) would
    // not.
    EXPECT_TRUE(last->ValueEdit(1)->hasFocus());
}

TEST_F(FilterWindowTest, OnlyTheFocusedRowAnswersTheAltKeysAndEditorsShowTheActiveColour)
{
    std::unique_ptr<TInterfaceProperties> previous = std::move(zg_InterfaceProp);
    zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    // The low byte is red: 0x00FFFF reads as red FF, green FF, blue 00, the yellow QColor expected
    // below.
    zg_InterfaceProp->KolorEditActiv = 0x00FFFF;
    zg_InterfaceProp->KolorEditInActiv = 0xFFFFFF;
    {
        // The inner block destroys the window before the previous properties return, so no editor
        // outlives the set it was coloured from.
        TformaParPol window(nullptr, Normal(), {}, false);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.LPP()->Row(0)->Press(1);
        TparPola* first = window.LPP()->Row(0);
        TparPola* second = window.LPP()->Row(1);
        const auto captions = [](TparPola* row) {
            QStringList texts;
            for (const QPushButton* button : row->findChildren<QPushButton*>())
                texts << button->text();
            return texts.join(u' ');
        };
        window.LPP()->SetFocusedWart(0);
        EXPECT_EQ(captions(first), "&i &lub &anuluj");
        EXPECT_EQ(first->ValueEdit(1)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
        EXPECT_EQ(second->ValueEdit(1)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
        QTest::keyClick(first->ValueEdit(1), Qt::Key_Down);
        EXPECT_EQ(captions(first), "i lub anuluj");
        EXPECT_EQ(captions(second), "&i &lub &anuluj");
        EXPECT_EQ(first->ValueEdit(1)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
        // Every row has a "lub" button, but only the focused one carries the "&", so Alt+L is
        // unambiguous. The new row follows the second, which is why "or" stands after the second
        // row in the stored text.
        QTest::keyClick(second->ValueEdit(1), Qt::Key_L, Qt::AltModifier);
        // A mnemonic clicks its button the way a mouse click animates it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.LPP()->Count() == 3; }, vhtest::EventWaitMs));
        EXPECT_EQ(window.Ustawienia(), "K.NAZWA;=;;;0;1;1{ and }K.NAZWA;=;;;0;1;1{ or }K.NAZWA;=;;;0;1;1{");
    }
    zg_InterfaceProp = std::move(previous);
}

TEST_F(FilterWindowTest, HelpAndTheFocusOfTheSaveMode)
{
    QList<int> contexts;
    EditHelp::PokazPomoc = [&](int32_t context, const QString&) { contexts << context; };
    TformaParPol window(nullptr, Normal(), {}, false);
    window.SchowajFiltruj();
    // Done before show(), as the opening focus is settled there: with the name edit disabled it
    // falls to the value of the first row.
    window.QNazwa()->setEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.LPP()->Row(0)->ValueEdit(1)->hasFocus());
    QTest::mouseClick(window.BBpomoc(), Qt::LeftButton);
    EXPECT_EQ(contexts, QList<int>{10014});
    EXPECT_EQ(window.property("HelpContext").toInt(), 10014);
    EXPECT_TRUE(window.HotKey()->keySequence().isEmpty());
    // QKeySequenceEdit puts a prompt of its own into its inner line edit; the window has to blank
    // it.
    EXPECT_EQ(window.HotKey()->findChild<QLineEdit*>()->placeholderText(), "");
    EditHelp::PokazPomoc = nullptr;
}

TEST_F(FilterWindowTest, ARowTellsItsValuesConditionTextAndColumns)
{
    TformaParPol window(nullptr, Normal(), {}, false);
    TparPola* row = window.LPP()->Row(0);
    row->SetSelectedField("K.ILOSC");
    row->SetSelectedOperator("w zakresie");
    row->SetValueOd(5);
    row->SetValueDo(9);
    EXPECT_EQ(row->ValueOd().toInt(), 5);
    EXPECT_EQ(row->ValueDo().toInt(), 9);
    EXPECT_EQ(row->SQL(), "((K.ILOSC>=5)and(K.ILOSC<=9))");
    EXPECT_EQ(row->Ustawienia(), "K.ILOSC;w zakresie;5;9;0;0;3");
    EXPECT_EQ(row->WybranaKolumna(), "K.ILOSC");
    EXPECT_EQ(row->SelectDisplay(), "Ilość");
    EXPECT_EQ(row->Warunek(), "Ilość w zakresie od 5 do 9");
    row->Press(1);
    TparPola* next = window.LPP()->Row(1);
    next->SetSelectedField("K.DATA");
    // No second column is chosen here: the row takes K.CZAS, the other column of type 11.
    // WybraneKolumny() below therefore names both sides of the comparison.
    next->SetSelectedOperator("= polu");
    EXPECT_EQ(next->SQL(), "(K.DATA=K.CZAS)");
    EXPECT_EQ(window.WybraneKolumny(), "K.ILOSC;K.DATA;K.CZAS");
    next->Anuluj();
    EXPECT_EQ(window.LPP()->Count(), 1);
}

TEST_F(FilterWindowTest, TheWidthFollowsARowsValueControlsWhileOpen)
{
    TformaParPol window(nullptr, Normal(), All(), false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.width(), 672 + 20);
    TparPola& row = *window.LPP()->Row(0);
    row.FieldCombo()->setFocus();
    QTest::keyClick(row.FieldCombo(), Qt::Key_End);
    EXPECT_EQ(row.FieldCombo()->currentText(), "Czas");
    row.OperCombo()->setFocus();
    // Four steps down from the first operator reach the range, whose two date-time values need the
    // extra width. Key_Home later returns to a single value, and the window must shrink again.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(row.OperCombo(), Qt::Key_Down);
    EXPECT_EQ(row.OperCombo()->currentText(), "w zakresie");
    // A date-time range reaches past the usual row width.
    EXPECT_GT(row.MaxWidth(), 672);
    EXPECT_EQ(window.width(), row.MaxWidth() + 20);
    QTest::keyClick(row.OperCombo(), Qt::Key_Home);
    EXPECT_EQ(window.width(), 672 + 20);
}
