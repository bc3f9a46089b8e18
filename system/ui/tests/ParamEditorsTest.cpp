/*
 * Drives the parameter editor windows with simulated keys and checks what they leave in the
 * parameter value. A typical test configures an editor obtained from getInstance, wraps a stored
 * text in a TParamValue and hands a key script to Edit, which queues the script and then opens the
 * window. The script runs while the window is modal, copies what it shows into locals of the test
 * and ends by confirming or cancelling; the test compares afterwards. The database tests take the
 * longer way: they register a parameter, call EditParam and SaveParam on its definition, and read
 * the tables with SQL. The script has to be queued before the call that opens the window, since
 * that call returns once the editing is over.
 */
#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/tests/ControlsTestSupport.h"
#include "foundation/coding/StrCoded.h"
#include "system/config/KonfigSekret.h"
#include "system/config/Konfiguracja.h"
#include "system/config/ui/OknaEdytorow.h"
#include "system/config/ui/ParamEditorWindows.h"
#include "system/config/ParamEditors.h"
#include "system/config/ParamFormatters.h"
#include "system/config/ParamKinds.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <functional>
#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Checked downcast for the key scripts. A window of another type, or a null pointer, ends in an
// exception, so a script does not go on sending keys to a dialog it was not written for.
template <typename W> W& As(QWidget* window)
{
    auto* typed = dynamic_cast<W*>(window);
    if (!typed)
        throw std::runtime_error("another window is open");
    return *typed;
}

// The keys go where the focus is; between two windows, to the modal one.
QWidget* KeyTarget()
{
    // With neither a focused widget nor a modal window the result is null, so keys have to be sent
    // while a window is open.
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : QApplication::activeModalWidget();
}

// The target is looked up once per call: the whole text goes to the widget that had the focus at
// the start, even if the focus moves while the text is being typed.
void Type(const QString& text) { QTest::keyClicks(KeyTarget(), text); }

// Looks the target up again at each call, so a Tab followed by Type or ReplaceText reaches the
// control the Tab moved to.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(), key, modifiers);
}

// The window manager gives the focus back to the window when a dialog over it closes; the offscreen
// platform does not.
void Reactivate(QWidget* window)
{
    if (!window->isActiveWindow())
        window->activateWindow();
    // A failed ASSERT leaves just this function; the caller goes on with its next line, with the
    // failure already recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Alt+Z, the accelerator of "&Zapisz"; a button pressed by its accelerator clicks a moment later.
void Confirm(QWidget* window)
{
    // Fetched through the common base TformaEDYCJA, so the same helper confirms the window of any
    // editor. It proves that the button was clicked, not that the window closed: after a refused
    // value the window is still visible, and the tests check isVisible for that.
    QPushButton* save = As<TformaEDYCJA>(window).BBzapisz;
    // The spy must exist before the key is sent, or a click delivered at once would be missed.
    QSignalSpy clicked(save, &QPushButton::clicked);
    Reactivate(window);
    QTest::keyClick(window, Qt::Key_Z, Qt::AltModifier);
    // The count is checked first because wait() looks for a further signal: if the click has
    // already come, waiting would run into the timeout and fail.
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait(vhtest::EventWaitMs));
}

// Esc goes to the focused widget, not to the window passed in; the parameter keeps the signature
// in line with Confirm.
void Cancel(QWidget*) { Key(Qt::Key_Escape); }

// Works on the focused field: Home and Shift+End select its text, Delete removes the selection,
// then the new text is typed. With an empty text it just clears the field.
void ReplaceText(const QString& text)
{
    Key(Qt::Key_Home);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    Type(text);
}

// Runs the editor while the keys drive its window.
bool Edit(TParamEditor& editor, TParamValue& value, const std::function<void(QWidget*)>& keys)
{
    // The keys are queued first because EditParam blocks while its window is open. The result is
    // that of EditParam: true after a confirmed edit, false after a cancelled one. The keys
    // therefore have to close the window in the end, also after a value that was refused on the
    // way.
    wintest::WhenModal(keys);
    return editor.EditParam(value);
}

// Builds the value as it would stand after reading this text from the store; each editor
// interprets the text in its own way.
TParamValue Stored(const QString& text)
{
    TParamValue value(1);
    value.SetAsString(text);
    return value;
}

// Common ground of the editor tests. The window factory is installed before the test body runs and
// dropped after it, so EditParam finds windows to open. GoogleTest builds a new fixture for each
// test, which gives each one its own key folder and an empty message list; settings made on an
// editor from getInstance are not part of the fixture.
class ParamEditorsTest : public ::testing::Test {
protected:
    ParamEditorsTest() { ZainstalujOknaEdytorow(); }
    ~ParamEditorsTest() override { OknaEdytorow.reset(); }

    TPolishDates Settings;
    vhtest::TempDir KeyDir;
    // Must stay below KeyDir, whose path its initialiser reads. Destruction runs in reverse, so
    // the variable is released before the folder goes. Only a path is set here, no file is made:
    // the test with a foreign key relies on that.
    vhtest::TEnvGuard KeyFile{"VH_CONFIG_KEY_FILE", (KeyDir.Path() + QStringLiteral("/klucz")).toUtf8()};
    // Validation messages end up in Messages.Texts, where the tests compare them word for word or
    // check that there are none.
    wintest::TMessages Messages;
    TDefParamList Lists;
};

// One row of the window table. The name labels failures and pictures, and the remaining fields are
// the expected look: caption, inner size in pixels and controls found by object name.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<TformaEDYCJA>()> make;
    QString caption;
    QSize client;
    // Controls besides L_Param and the buttons, with their place in the panel.
    std::vector<std::pair<QString, QRect>> controls;
    // Object name of the control that must have the focus when the window opens. The other tests
    // build on it: they start typing without clicking into a field first.
    QString mainControl;
};

// Returns a factory rather than a window, so the table can be built without creating any widget;
// the loop makes one window at a time and destroys it before the next.
template <typename W> std::function<std::unique_ptr<TformaEDYCJA>()> Window()
{
    return [] { return std::make_unique<W>(); };
}

// Opens each window directly, without its editor, and compares it with the table. Rectangles are
// x, y, width and height: the boolean check box {66, 55, 25, 17} starts 66 pixels from the left
// and is 25 wide. A change of layout has to be repeated here.
TEST_F(ParamEditorsTest, EveryWindowHasItsCaptionSizeAndControls)
{
    const QString ustaw = QStringLiteral("Ustaw");
    const std::vector<WindowCase> cases{
        {"boolean",
         Window<TfPEBoolean>(),
         ustaw,
         {367, 130},
         {{QStringLiteral("L_Param"), {10, 10, 343, 41}}, {QStringLiteral("CB_Boolean"), {66, 55, 25, 17}}},
         QStringLiteral("CB_Boolean")},
        {"integer",
         Window<TfPEInteger>(),
         ustaw,
         {304, 130},
         {{QStringLiteral("QE_Wartosc"), {56, 55, 225, 23}}},
         QStringLiteral("QE_Wartosc")},
        {"combo list",
         Window<TfPESimpleComboList>(),
         ustaw,
         {544, 125},
         {{QStringLiteral("CB_List"), {57, 49, 470, 23}}},
         QStringLiteral("CB_List")},
        {"string",
         Window<TfPEString>(),
         ustaw,
         {373, 134},
         {{QStringLiteral("E_String"), {57, 58, 288, 23}}},
         QStringLiteral("E_String")},
        {"currency",
         Window<TfPECurrency>(),
         ustaw,
         {369, 125},
         {{QStringLiteral("QE_Currency"), {56, 51, 289, 23}}},
         QStringLiteral("QE_Currency")},
        {"currency on/off",
         Window<TfPECurrencyOnOff>(),
         ustaw,
         {397, 152},
         {{QStringLiteral("CB_Wlacz"), {10, 51, 97, 17}}, {QStringLiteral("QE_Currency"), {68, 74, 292, 23}}},
         QStringLiteral("CB_Wlacz")},
        {"presets",
         Window<TfPEDefaultStringValues>(),
         ustaw,
         {416, 125},
         {{QStringLiteral("E_Value"), {10, 48, 177, 23}}, {QStringLiteral("CB_DefValue"), {188, 48, 205, 23}}},
         QStringLiteral("CB_DefValue")},
        {"long presets",
         Window<TfPEDefaultStringValuesLong>(),
         ustaw,
         {584, 125},
         {{QStringLiteral("E_Value"), {10, 40, 177, 23}}, {QStringLiteral("CB_DefValue"), {188, 40, 387, 23}}},
         QStringLiteral("CB_DefValue")},
        {"date",
         Window<TfPEDate>(),
         ustaw,
         {317, 127},
         {{QStringLiteral("DE_Value"), {64, 50, 137, 23}}},
         QStringLiteral("DE_Value")},
        {"directory",
         Window<TfPEDirectory>(),
         ustaw,
         {420, 141},
         {{QStringLiteral("E_Dir"), {56, 52, 300, 23}}, {QStringLiteral("SlownikBtn1"), {357, 52, 20, 23}}},
         QStringLiteral("E_Dir")},
        {"file",
         Window<TfPEFile>(),
         ustaw,
         {411, 148},
         {{QStringLiteral("E_File"), {59, 54, 285, 23}}, {QStringLiteral("SlownikBtn1"), {346, 54, 20, 23}}},
         QStringLiteral("E_File")},
        {"colour",
         Window<TfPEColor>(),
         ustaw,
         {371, 149},
         {{QStringLiteral("Box"), {20, 54, 89, 44}}, {QStringLiteral("B_Color"), {143, 54, 94, 25}}},
         QStringLiteral("B_Color")},
        {"grey",
         Window<TfPEGrayScale>(),
         ustaw,
         {324, 146},
         {{QStringLiteral("TB_Gray"), {16, 50, 217, 45}}, {QStringLiteral("Box"), {239, 50, 42, 44}}},
         QStringLiteral("TB_Gray")},
        {"suggestions",
         Window<TfPEStringValues>(),
         ustaw,
         {369, 142},
         {{QStringLiteral("E_String"), {10, 52, 305, 23}}, {QStringLiteral("SB_PopUp"), {316, 52, 20, 23}}},
         QStringLiteral("E_String")},
        {"integer list",
         Window<TfPEIntegerCobmoList>(),
         ustaw,
         {368, 131},
         {{QStringLiteral("CB_IntegerList"), {60, 54, 284, 23}}},
         QStringLiteral("CB_IntegerList")},
        {"integer on/off",
         Window<TfPEIntegerOnOff>(),
         QStringLiteral("fPEIntegerOnOff"),
         {396, 154},
         {{QStringLiteral("CB_Wlacz"), {10, 55, 97, 17}}, {QStringLiteral("QE_Integer"), {69, 79, 295, 23}}},
         QStringLiteral("CB_Wlacz")},
        {"password",
         Window<TfPEStringPassword>(),
         ustaw,
         {364, 134},
         {{QStringLiteral("E_Haslo"), {56, 49, 281, 23}}},
         QStringLiteral("E_Haslo")},
    };
    // Pictures of the windows for a look by eye, beside the test executable.
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/param-editors");
    // The results of mkpath and save are not checked, so a folder that cannot be written costs the
    // pictures but does not fail the test.
    QDir().mkpath(pictures);
    for (const WindowCase& c : cases) {
        const std::unique_ptr<TformaEDYCJA> window = c.make();
        auto* param = window->Pedycja->findChild<QLabel*>(QStringLiteral("L_Param"));
        // An ASSERT here or in the control loop ends the whole test, leaving the later rows
        // unchecked; the EXPECT lines record a failure and go on.
        ASSERT_NE(param, nullptr) << c.name;
        // No editor is involved that would fill the label, so the text is set by hand and tells
        // the pictures apart.
        param->setText(QStringLiteral("Parametr: %1").arg(QString::fromLatin1(c.name)));
        QString focused;
        wintest::WhenModal([&](QWidget* shown) {
            // The focus has to be read while the window is open, as it is gone after closing.
            // Without a focused widget the name stays empty and fails the comparison with
            // mainControl.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Blanks and slashes become hyphens, since a slash would name a subfolder: "currency
            // on/off" is saved as currency-on-off.png.
            shown->grab().save(QStringLiteral("%1/%2.png")
                                   .arg(pictures, QString::fromLatin1(c.name).replace(u' ', u'-').replace(u'/', u'-')));
            Cancel(shown);
        });
        EXPECT_EQ(window->exec(), mrCancel) << c.name;
        EXPECT_EQ(window->windowTitle(), c.caption) << c.name;
        EXPECT_EQ(window->size(), c.client) << c.name;
        EXPECT_EQ(focused, c.mainControl) << c.name;
        for (const auto& [name, rect] : c.controls) {
            // The search goes through the descendants of the panel Pedycja, so a control placed
            // straight on the window would not be found. The geometry is relative to the control's
            // own parent.
            const auto* control = window->Pedycja->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << c.name << " " << name.toStdString();
            EXPECT_EQ(control->geometry(), rect) << c.name << " " << name.toStdString();
        }
        EXPECT_EQ(window->BBzapisz->text(), QStringLiteral("&Zapisz")) << c.name;
        // The window is closed by now, so isVisible() would be false for any child; isVisibleTo
        // asks whether the button would show if the window did.
        EXPECT_TRUE(window->BBanuluj->isVisibleTo(window.get())) << c.name;
        EXPECT_TRUE(window->BBpomoc->isVisibleTo(window.get())) << c.name;
    }
}

// Runs the same value through a cancelled and a confirmed edit. The text typed before Esc must
// leave no trace: the value is still null and empty. Confirming the same text then clears the null
// mark.
TEST_F(ParamEditorsTest, CancellingLeavesTheValueAndItsNullMark)
{
    TParamValue value(3);
    value.Clear();
    TPEString& editor = *TPEString::getInstance();
    EXPECT_FALSE(Edit(editor, value, [](QWidget* window) {
        Type(QStringLiteral("nowy"));
        Cancel(window);
    }));
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(value.Value(), QString());
    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        Type(QStringLiteral("nowy"));
        Confirm(window);
    }));
    EXPECT_FALSE(value.IsNull());
    EXPECT_EQ(value.Value(), QStringLiteral("nowy"));
}

TEST_F(ParamEditorsTest, BooleanNameAndHelpReachTheWindow)
{
    // Name and help number are set on the editor, not on the window; they must arrive in the
    // window it opens.
    TPEBoolean& editor = *TPEBoolean::getInstance();
    editor.EditParamName = QStringLiteral("Drukuj od razu");
    editor.HelpContext = 10230;
    TParamValue value = Stored(QStringLiteral("0"));
    QString name;
    int help = 0;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        name = As<TfPEBoolean>(window).L_Param->text();
        // A missing property would give 0 through toInt(), so 10230 can come only from a property
        // that was really set.
        help = window->property("HelpContext").toInt();
        // Space toggles the check box that has the focus on opening, which turns the stored 0 into
        // 1.
        Key(Qt::Key_Space);
        Confirm(window);
    }));
    EXPECT_EQ(value.Value(), QStringLiteral("1"));
    EXPECT_EQ(name, QStringLiteral("Drukuj od razu"));
    EXPECT_EQ(help, 10230);
}

// Sets a lower limit and no upper one. The limit holds for the edit that follows PrepareEditor and
// is dropped afterwards, so one parameter's limit does not reach the next parameter edited with
// the same editor.
TEST_F(ParamEditorsTest, IntegerWithOnlyAMinimumKeepsItForOneUse)
{
    TKonfigBranch branch(QStringLiteral("Ogólne"), QImage());
    TDPInteger def(1, QStringLiteral("Kopie"), &branch, nullptr, QString());
    def.SetMinValue(3);
    // Hands the minimum over to the editor; the edits below call the editor directly and never go
    // through def again.
    def.PrepareEditor();
    TPEInteger& editor = *TPEInteger::getInstance();
    TParamValue value = Stored(QStringLiteral("4"));
    bool stayedOpen = false;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        ReplaceText(QStringLiteral("2"));
        // 2 is below the minimum 3: the button is clicked, the message appears and the window
        // stays, so the same script can go on with 25.
        Confirm(window);
        stayedOpen = window->isVisible();
        ReplaceText(QStringLiteral("25"));
        Confirm(window);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Podaj wartość większą lub równą : 3")});
    EXPECT_EQ(value.Value(), QStringLiteral("25"));
    EXPECT_FALSE(editor.MinValueSet());
    EXPECT_FALSE(editor.MaxValueSet());
    // -7 would fail the minimum of 3. That it is accepted proves the limit is gone from the editor
    // and not merely reported as unset.
    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        ReplaceText(QStringLiteral("-7"));
        Confirm(window);
    }));
    EXPECT_EQ(value.Value(), QStringLiteral("-7"));
}

// The second argument of SetDictionaryList decides what is written: with 1 the position in the
// list, with 2 the text itself. In the first mode "1" opens on "dzienny", one step down selects
// "miesięczny" and "2" is stored.
TEST_F(ParamEditorsTest, ComboListStoresPositionOrText)
{
    TDPStringListIndex index(1, QStringLiteral("Tryb"), nullptr, nullptr, QString());
    index.AddStrings({QStringLiteral("brak"), QStringLiteral("dzienny"), QStringLiteral("miesięczny")});
    TPESimpleComboList& editor = *TPESimpleComboList::getInstance();
    // The list is passed by pointer, so the definition that owns it stays alive for all the edits
    // of this test.
    editor.SetDictionaryList(&index.List(), 1);
    TParamValue value = Stored(QStringLiteral("1"));
    QString shown;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPESimpleComboList>(window).CB_List->currentText();
        Key(Qt::Key_Down);
        Confirm(window);
    }));
    EXPECT_EQ(shown, QStringLiteral("dzienny"));
    EXPECT_EQ(value.Value(), QStringLiteral("2"));
    // An index outside the list opens on the first item.
    value.SetAsString(QStringLiteral("9"));
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPESimpleComboList>(window).CB_List->currentText();
        Confirm(window);
    }));
    EXPECT_EQ(shown, QStringLiteral("brak"));
    EXPECT_EQ(value.Value(), QStringLiteral("0"));

    // In text mode an unknown text selects nothing, unlike the position mode, which falls back to
    // the first item. Confirming then writes an empty value in place of "nieznany".
    editor.SetDictionaryList(&index.List(), 2);
    value.SetAsString(QStringLiteral("nieznany"));
    // Starts at 0 so that the expected -1 can come only from the window.
    int selected = 0;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        selected = As<TfPESimpleComboList>(window).CB_List->currentIndex();
        Confirm(window);
    }));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(value.Value(), QString());
    value.SetAsString(QStringLiteral("dzienny"));
    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        Key(Qt::Key_Down);
        Confirm(window);
    }));
    EXPECT_EQ(value.Value(), QStringLiteral("miesięczny"));
}

// A name of 121 characters needs a taller label, and the window grows with it. Against the normal
// size in the window table the height goes from 125 to 155 and the list moves down from 49 to 54,
// while the widths stay.
TEST_F(ParamEditorsTest, ComboListWindowGrowsForALongName)
{
    TPESimpleComboList& editor = *TPESimpleComboList::getInstance();
    // Without a list there is nothing to select, so the stored 5 is not kept on confirming.
    editor.SetDictionaryList(nullptr, 0);
    editor.EditParamName = QString(121, u'x');
    TParamValue value = Stored(QStringLiteral("5"));
    QSize size;
    QRect combo;
    QRect label;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        auto& typed = As<TfPESimpleComboList>(window);
        // Copied while the window is open; the checks run after EditParam has returned.
        size = typed.size();
        combo = typed.CB_List->geometry();
        label = typed.L_Param->geometry();
        Confirm(window);
    }));
    EXPECT_EQ(size, QSize(544, 155));
    EXPECT_EQ(combo, QRect(57, 54, 470, 23));
    EXPECT_EQ(label.height(), 36 + 30);
    // Nothing to choose from writes 0.
    EXPECT_EQ(value.Value(), QStringLiteral("0"));
}

// With a precision of 2 the stored "12" is shown as "12,00". The amount is typed with a decimal
// comma, whereas FromDecimalText takes a point.
TEST_F(ParamEditorsTest, CurrencyShowsItsPrecisionAndReadsTheAmount)
{
    TPECurrency& editor = *TPECurrency::getInstance();
    editor.Precision = 2;
    TParamValue value = Stored(QStringLiteral("12"));
    QString shown;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPECurrency>(window).QE_Currency->text();
        ReplaceText(QStringLiteral("7,25"));
        Confirm(window);
    }));
    EXPECT_EQ(shown, QStringLiteral("12,00"));
    // Compares amounts, not texts, so the way the value spells 7.25 is left open.
    EXPECT_EQ(value.AsCurrency(), Currency::FromDecimalText(QStringLiteral("7.25")));
}

// Three edits on one value, each starting from what the last one left: 0 stays 0, is switched on
// and becomes 3,5, then is switched off and returns to the off value 0.
TEST_F(ParamEditorsTest, CurrencyOnOffOpensSwitchedOffForTheOffValue)
{
    TPECurrencyOnOff& editor = *TPECurrencyOnOff::getInstance();
    editor.Precision = 2;
    editor.CurrencyOffValue = Currency(0);
    TParamValue value = Stored(QStringLiteral("0"));
    // These start opposite to what is expected, so a script that never ran would fail the checks.
    bool checked = true;
    bool enabled = true;
    QString text = QStringLiteral("x");
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        auto& typed = As<TfPECurrencyOnOff>(window);
        checked = typed.CB_Wlacz->isChecked();
        enabled = typed.QE_Currency->isEnabled();
        text = typed.QE_Currency->text();
        Confirm(window);
    }));
    EXPECT_FALSE(checked);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(value.Value(), QStringLiteral("0"));

    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        // The order matters: the amount field is disabled until the check box is ticked, and Tab
        // can reach it only after that.
        Key(Qt::Key_Space);
        Key(Qt::Key_Tab);
        ReplaceText(QStringLiteral("3,5"));
        Confirm(window);
    }));
    EXPECT_EQ(value.Value(), QStringLiteral("3,5"));

    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        text = As<TfPECurrencyOnOff>(window).QE_Currency->text();
        // Opened with an amount, the window has the focus in the amount field, so Shift+Tab is
        // needed to get back to the check box. Opened switched off, it starts on the check box
        // itself.
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        Key(Qt::Key_Space);
        Confirm(window);
    }));
    EXPECT_EQ(text, QStringLiteral("3,50"));
    // The amount 3,50 was still in the field, yet the off value is stored: the check box decides.
    EXPECT_EQ(value.Value(), QStringLiteral("0"));
}

// Uses -1 as the off value, so 15 opens switched on. Switching off writes -1, and the second edit
// must recognise that -1 as switched off again.
TEST_F(ParamEditorsTest, IntegerOnOffWritesTheOffValueWhenSwitchedOff)
{
    TPEIntegerOnOff& editor = *TPEIntegerOnOff::getInstance();
    editor.IntegerOffValue = -1;
    TParamValue value = Stored(QStringLiteral("15"));
    QString text;
    bool checked = false;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        auto& typed = As<TfPEIntegerOnOff>(window);
        checked = typed.CB_Wlacz->isChecked();
        text = typed.QE_Integer->text();
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        Key(Qt::Key_Space);
        Confirm(window);
    }));
    EXPECT_TRUE(checked);
    EXPECT_EQ(text, QStringLiteral("15"));
    EXPECT_EQ(value.Value(), QStringLiteral("-1"));
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        checked = As<TfPEIntegerOnOff>(window).CB_Wlacz->isChecked();
        Key(Qt::Key_Space);
        Key(Qt::Key_Tab);
        ReplaceText(QStringLiteral("8"));
        Confirm(window);
    }));
    EXPECT_FALSE(checked);
    EXPECT_EQ(value.Value(), QStringLiteral("8"));
}

// The shown names and the stored codes are parallel lists: "PL" opens on "Polska", one step down
// is "Niemcy" and stores "DE". The third argument names the entry that stands for any value.
TEST_F(ParamEditorsTest, PresetsFillTheValue)
{
    TDPDefaultStringValues kind(1, QStringLiteral("Kraj"), nullptr, nullptr, QString());
    kind.AddDefaultStrings({QStringLiteral("Polska"), QStringLiteral("Niemcy")},
                           {QStringLiteral("PL"), QStringLiteral("DE")}, QStringLiteral("dowolny"));
    TPEDefaultStringValues& editor = *TPEDefaultStringValues::getInstance();
    editor.SetValueList(&kind.List());
    TParamValue value = Stored(QStringLiteral("PL"));
    QString preset;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        preset = As<TfPEDefaultStringValues>(window).CB_DefValue->currentText();
        Key(Qt::Key_Down);
        Confirm(window);
    }));
    EXPECT_EQ(preset, QStringLiteral("Polska"));
    EXPECT_EQ(value.Value(), QStringLiteral("DE"));
    // A value no preset has opens on the entry for any value; choosing that entry empties the value.
    value.SetAsString(QStringLiteral("CZ"));
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        preset = As<TfPEDefaultStringValues>(window).CB_DefValue->currentText();
        // The entry for any value stands above the presets, so Down goes to "Polska" and Up comes
        // back. This makes it a choice by the user instead of the state the window opened in.
        Key(Qt::Key_Down);
        Key(Qt::Key_Up);
        Confirm(window);
    }));
    EXPECT_EQ(preset, QStringLiteral("dowolny"));
    EXPECT_EQ(value.Value(), QString());

    TDPDefaultStringValuesLong longKind(2, QStringLiteral("Kraj"), nullptr, nullptr, QString());
    longKind.AddDefaultStrings({QStringLiteral("Polska")}, {QStringLiteral("PL")}, QStringLiteral("dowolny"));
    TPEDefaultStringValuesLong& longEditor = *TPEDefaultStringValuesLong::getInstance();
    longEditor.SetValueList(&longKind.List());
    EXPECT_TRUE(Edit(longEditor, value, [&](QWidget* window) {
        preset = As<TfPEDefaultStringValuesLong>(window).CB_DefValue->currentText();
        // The focus starts in the preset list; Shift+Tab goes back to the text field, where a code
        // outside the presets can be typed and is stored as it is.
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        Type(QStringLiteral("SK"));
        Confirm(window);
    }));
    EXPECT_EQ(preset, QStringLiteral("dowolny"));
    EXPECT_EQ(value.Value(), QStringLiteral("SK"));
}

// Digits are typed as day, month, year from the start of the field, without separators: 03022027
// is 3 February 2027. The value is stored as year-month-day, 2027-02-03.
TEST_F(ParamEditorsTest, DateIsTypedIntoTheDateEdit)
{
    TPEDate& editor = *TPEDate::getInstance();
    TParamValue value = Stored(QStringLiteral("2026-01-15"));
    QDate shown;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPEDate>(window).DE_Value->Date().ToQDate();
        Key(Qt::Key_Home);
        Type(QStringLiteral("03022027"));
        Confirm(window);
    }));
    EXPECT_EQ(shown, QDate(2026, 1, 15));
    EXPECT_EQ(value.Value(), QStringLiteral("2027-02-03"));
}

// A stored text that is no date opens the editor empty, and the date typed replaces it.
TEST_F(ParamEditorsTest, AStoredImpossibleDateOpensTheEditorToReplaceIt)
{
    TPEDate& editor = *TPEDate::getInstance();
    for (const char* stored : {"2024-02-31", "2024-13-01"}) {
        SCOPED_TRACE(stored);
        TParamValue value = Stored(QString::fromLatin1(stored));
        // Starts at -1 because the empty date edit gives 0; a script that did not run would
        // otherwise pass.
        double shown = -1;
        EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
            shown = As<TfPEDate>(window).DE_Value->Date().Value();
            Key(Qt::Key_Home);
            Type(QStringLiteral("03022027"));
            Confirm(window);
        }));
        EXPECT_EQ(shown, 0.0);
        EXPECT_EQ(value.Value(), QStringLiteral("2027-02-03"));
    }
    // Opening an unreadable stored date is silent: the user gets an empty field and no message.
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'\n').toStdString();
}

// A date the edit refuses keeps the window open; the stored date is not replaced by day 0.
TEST_F(ParamEditorsTest, RefusedDateKeepsTheWindowOpen)
{
    TPEDate& editor = *TPEDate::getInstance();
    TParamValue value = Stored(QStringLiteral("2026-01-15"));
    bool stayedOpen = false;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        Key(Qt::Key_Home);
        // 31 February does not exist, so the confirm is refused and the window has to stay for the
        // correction to 28 February.
        Type(QStringLiteral("31022027"));
        Confirm(window);
        stayedOpen = window->isVisible();
        // Had the window closed, the remaining keys would have no window to go to; the test then
        // fails at the check of stayedOpen.
        if (!stayedOpen)
            return;
        Key(Qt::Key_Home);
        Type(QStringLiteral("28022027"));
        Confirm(window);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(value.Value(), QStringLiteral("2027-02-28"));
}

// Answers the next file dialog with the path in its name field and Enter, or cancels it with Esc. The path
// is put in whole: typed, it would open the field's completion list.
void AnswerFileDialog(const QString& path, QWidget* owner)
{
    // Must be called before the action that opens the dialog, because that action blocks until the
    // dialog closes. The path is captured by copy: the script runs after this function has
    // returned. The owner is the editor window, itself modal at that moment.
    wintest::WhenModal(
        [path](QWidget* dialog) {
            // fileNameEdit is the object name of the name field in Qt's own file dialog; a native
            // dialog of the platform has no such child.
            auto* name = As<QFileDialog>(dialog).findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            if (path.isEmpty()) {
                QTest::keyClick(name, Qt::Key_Escape);
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        },
        owner);
}

// Opens the folder dialog twice in one edit: by the button, cancelled, which must leave the text
// alone, and by F6, answered with the subfolder.
TEST_F(ParamEditorsTest, FolderChosenWithF6OrTheButtonReplacesTheText)
{
    vhtest::TempDir root;
    // The folder must exist for the dialog to accept it.
    QDir(root.Path()).mkpath(QStringLiteral("raporty"));
    const QString chosen = root.Path() + QStringLiteral("/raporty");
    TPEDirectory& editor = *TPEDirectory::getInstance();
    editor.DialogLabel = QStringLiteral("Katalog raportów");
    TParamValue value = Stored(root.Path());
    QString afterCancel;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        auto& typed = As<TfPEDirectory>(window);
        AnswerFileDialog(QString(), window);
        typed.SlownikBtn1->Arrow()->click();
        afterCancel = typed.E_Dir->text();
        AnswerFileDialog(chosen, window);
        QTest::keyClick(typed.E_Dir, Qt::Key_F6);
        Confirm(window);
    }));
    EXPECT_EQ(afterCancel, root.Path());
    // Compared as folders, not as texts, so a different spelling of the same path does not fail
    // the test.
    EXPECT_EQ(QDir(value.Value()), QDir(chosen));
}

// The same file is chosen twice, by F6 and by the button. With SaveOnlyFileName off the full path
// is stored, with it on just "wzor.rtf".
TEST_F(ParamEditorsTest, FileChosenKeepsItsPathOrOnlyItsName)
{
    vhtest::TempDir root;
    const QString path = root.Path() + QStringLiteral("/wzor.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TPEFile& editor = *TPEFile::getInstance();
    // Pairs of label and mask separated by bars. The window turns them into Qt's form, so
    // "Dokumenty RTF|*.rtf" becomes "Dokumenty RTF (*.rtf)".
    editor.FileFilter = QStringLiteral("Dokumenty RTF|*.rtf|Wszystkie|*.*");
    editor.SaveOnlyFileName = false;
    TParamValue value = Stored(QString());
    QStringList filters;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        filters = As<TfPEFile>(window).OpenDialog->nameFilters();
        AnswerFileDialog(path, window);
        QTest::keyClick(As<TfPEFile>(window).E_File, Qt::Key_F6);
        Confirm(window);
    }));
    EXPECT_EQ(filters, QStringList({QStringLiteral("Dokumenty RTF (*.rtf)"), QStringLiteral("Wszystkie (*.*)")}));
    EXPECT_EQ(value.Value(), path);
    editor.SaveOnlyFileName = true;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        AnswerFileDialog(path, window);
        As<TfPEFile>(window).SlownikBtn1->Arrow()->click();
        Confirm(window);
    }));
    EXPECT_EQ(value.Value(), QStringLiteral("wzor.rtf"));
}

TEST_F(ParamEditorsTest, ColourComesFromTheColourDialog)
{
    TPEColor& editor = *TPEColor::getInstance();
    // QString::number writes decimal digits, so the stored text is "255", which is pure red in
    // this byte order.
    TParamValue value = Stored(QString::number(0x0000FF));
    Global::TColor shown = 0;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPEColor>(window).Box->BrushColor();
        wintest::WhenModal(
            [](QWidget* dialog) {
                As<QColorDialog>(dialog).setCurrentColor(QColor(0, 128, 255));
                As<QColorDialog>(dialog).accept();
            },
            window);
        // Space presses the colour button, which has the focus. The answer to the colour dialog is
        // queued before it, as the press blocks until that dialog closes.
        Key(Qt::Key_Space);
        Confirm(window);
    }));
    EXPECT_EQ(shown, 0x0000FF);
    // Red in the low byte.
    EXPECT_EQ(value.AsInteger(), 0xFF8000);
    EXPECT_FALSE(Edit(editor, value, [](QWidget* window) {
        // Neither rejecting the colour dialog nor leaving the editor with Esc may change the
        // colour stored before.
        wintest::WhenModal([](QWidget* dialog) { As<QColorDialog>(dialog).reject(); }, window);
        Key(Qt::Key_Space);
        Cancel(window);
    }));
    EXPECT_EQ(value.AsInteger(), 0xFF8000);
}

// Each Right moves the track bar by one, so 210 becomes 212, and the box follows while the window
// is still open.
TEST_F(ParamEditorsTest, GreyFollowsTheTrackBar)
{
    TPEGrayScale& editor = *TPEGrayScale::getInstance();
    TParamValue value = Stored(QStringLiteral("210"));
    Global::TColor box = 0;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        box = As<TfPEGrayScale>(window).Box->BrushColor();
        Confirm(window);
    }));
    // 65793 is 65536 + 256 + 1, so the product puts 212 into all three colour bytes: 0xD4D4D4, a
    // grey.
    EXPECT_EQ(box, 212 * 65793);
    EXPECT_EQ(value.Value(), QStringLiteral("212"));
}

// Three steps right put the caret behind "FV_". The chosen suggestion goes in there and the caret
// ends up behind it, so the "_" typed next lands before ".pdf".
TEST_F(ParamEditorsTest, SuggestionIsInsertedAtTheCaret)
{
    const QStringList suggestions{QStringLiteral("[NUMER]"), QStringLiteral("[DATA]")};
    TPEStringValues& editor = *TPEStringValues::getInstance();
    // The editor gets a pointer to the list, which therefore has to outlive the edit.
    editor.ValueList = &suggestions;
    TParamValue value = Stored(QStringLiteral("FV_.pdf"));
    QPoint menuAt;
    QPoint expectedAt;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        auto& typed = As<TfPEStringValues>(window);
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        typed.SB_PopUp->Arrow()->click();
        menuAt = typed.PM_Values->pos();
        // 20 is the width of the button in the window table, so the menu opens at its lower right
        // corner.
        expectedAt = typed.SB_PopUp->mapToGlobal(QPoint(20, typed.SB_PopUp->height()));
        // The menu opens with nothing highlighted: the first Down reaches "[NUMER]", the second
        // "[DATA]".
        QTest::keyClick(typed.PM_Values, Qt::Key_Down);
        QTest::keyClick(typed.PM_Values, Qt::Key_Down);
        QTest::keyClick(typed.PM_Values, Qt::Key_Return);
        Type(QStringLiteral("_"));
        Confirm(window);
    }));
    EXPECT_EQ(menuAt, expectedAt);
    EXPECT_EQ(value.Value(), QStringLiteral("FV_[DATA]_.pdf"));
}

// Clearing the field and confirming is refused with a message. The field takes digits and drops
// other characters, so "3a-5" becomes 35, a number that is not in the list and is accepted all the
// same.
TEST_F(ParamEditorsTest, IntegerListTakesDigitsOnlyAndNoEmptyText)
{
    const QStringList numbers{QStringLiteral("10"), QStringLiteral("20")};
    TPEIntegerList& editor = *TPEIntegerList::getInstance();
    editor.SetDictionaryList(&numbers);
    TParamValue value = Stored(QStringLiteral("20"));
    bool stayedOpen = false;
    QString typed;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        ReplaceText(QString());
        Confirm(window);
        stayedOpen = window->isVisible();
        // Typed straight after the refusal: the field is still empty and has the focus.
        Type(QStringLiteral("3a-5"));
        typed = As<TfPEIntegerCobmoList>(window).CB_IntegerList->currentText();
        Confirm(window);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Parametr wymaga podania wartości")});
    EXPECT_EQ(typed, QStringLiteral("35"));
    EXPECT_EQ(value.Value(), QStringLiteral("35"));
    value.SetAsString(QStringLiteral("10"));
    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        Key(Qt::Key_Down);
        Confirm(window);
    }));
    EXPECT_EQ(value.Value(), QStringLiteral("20"));
}

// Follows one value through its forms: the older coded text, the encrypted text after a plain
// confirm, a new password and finally none.
TEST_F(ParamEditorsTest, PasswordIsStoredEncryptedAndShownDecryptedAndMasked)
{
    TPEStringPassword& editor = *TPEStringPassword::getInstance();
    QString legacy;
    StrCoded::KodujDekodujTekst(QStringLiteral("stare"), true, legacy);
    TParamValue value = Stored(legacy);
    QString shown;
    QString masked;
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        auto& typed = As<TfPEStringPassword>(window);
        shown = typed.E_Haslo->text();
        masked = typed.E_Haslo->displayText();
        Confirm(window);
    }));
    EXPECT_EQ(shown, QStringLiteral("stare"));
    EXPECT_EQ(masked, QStringLiteral("*****"));
    // Confirmed unchanged, the older form is replaced by the encrypted one.
    EXPECT_TRUE(KonfigSekret::Zaszyfrowany(value.Value()));
    const QString sealed = value.Value();
    // Confirming an unchanged password that is already encrypted must keep the stored text
    // character for character.
    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) { Confirm(window); }));
    EXPECT_EQ(value.Value(), sealed);

    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        ReplaceText(QStringLiteral("Nowe#Haslo1"));
        Confirm(window);
    }));
    EXPECT_TRUE(KonfigSekret::Zaszyfrowany(value.Value()));
    EXPECT_FALSE(value.Value().contains(QStringLiteral("Nowe")));
    EXPECT_EQ(KonfigSekret::OdszyfrujHaslo(value.Value()), QStringLiteral("Nowe#Haslo1"));
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPEStringPassword>(window).E_Haslo->text();
        // Clearing the field removes the password: the value becomes truly empty and not an
        // encrypted empty text.
        ReplaceText(QString());
        Confirm(window);
    }));
    EXPECT_EQ(shown, QStringLiteral("Nowe#Haslo1"));
    EXPECT_EQ(value.Value(), QString());
}

// Another key file (a lost or replaced key): the stored password is kept until a new one is typed.
TEST_F(ParamEditorsTest, PasswordOfAnotherKeyOpensEmptyAndIsKeptUntilRetyped)
{
    QString foreign;
    {
        // The other key file applies inside this block only. When the guard goes, the variable
        // points to the fixture's file again, which does not exist, so the text made here cannot
        // be decrypted below.
        const vhtest::TEnvGuard otherKey("VH_CONFIG_KEY_FILE", (KeyDir.Path() + QStringLiteral("/inny")).toUtf8());
        foreign = KonfigSekret::Zaszyfruj(QStringLiteral("tajne"));
    }
    TParamValue value = Stored(foreign);
    TPFStringPassword& formatter = *TPFStringPassword::getInstance();
    // A password that cannot be decrypted is masked by the length of its stored text, since its
    // own length is unknown. After retyping, the mask has four asterisks for "nowe".
    EXPECT_EQ(formatter.getFormat(value).Value(), QString(foreign.size(), u'*'));
    // Reading makes no key: a fresh one could not read the stored password either.
    EXPECT_FALSE(QFile::exists(KonfigSekret::KeyFilePath()));

    TPEStringPassword& editor = *TPEStringPassword::getInstance();
    QString shown = QStringLiteral("?");
    EXPECT_TRUE(Edit(editor, value, [&](QWidget* window) {
        shown = As<TfPEStringPassword>(window).E_Haslo->text();
        // Nothing is typed, so the empty field does not count as a cleared password and the stored
        // text survives. This differs from a readable password, where emptying the field empties
        // the value.
        Confirm(window);
    }));
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(value.Value(), foreign);
    // Must be an ASSERT: the next line reads the first message.
    ASSERT_EQ(Messages.Texts.size(), 1);
    EXPECT_TRUE(Messages.Texts[0].contains(QStringLiteral("Podaj hasło ponownie")));
    EXPECT_FALSE(QFile::exists(KonfigSekret::KeyFilePath()));

    // The first password typed is encrypted under the fixture's key file, and from then on the
    // value can be read again.
    EXPECT_TRUE(Edit(editor, value, [](QWidget* window) {
        Type(QStringLiteral("nowe"));
        Confirm(window);
    }));
    EXPECT_NE(value.Value(), foreign);
    EXPECT_EQ(KonfigSekret::OdszyfrujHaslo(value.Value()), QStringLiteral("nowe"));
    EXPECT_EQ(formatter.getFormat(value).Value(), QStringLiteral("****"));
}

// Adds the system and company databases and a configuration on top of them, for tests that follow
// a parameter into its table, the operation register and the alerts. Db is declared before Konf
// and so outlives it.
class ParamEditorsDbTest : public ParamEditorsTest {
protected:
    void SetUp() override
    {
        Konf.SetAktStanowisko(QStringLiteral("KASA"));
        Konf.SetAktUser(5);
        Konf.TypesRegister().UstawKontekstDlaTypowKonfiguracji();
        // The help topic of the branch is a text; it reaches the editor window of its parameters
        // as the number 102.
        Branch.helptopic = QStringLiteral("102");
    }

    TSystemAndCompany Db;
    TKonfig Konf;
    TKonfigBranch Branch{QStringLiteral("Urządzenia"), QImage()};
};

// Saves a password and looks for it in each place the save leaves a trace: the table row, the
// operation register and the alert. Then it reads the parameter back, masked by Format and in
// clear text in the editor window.
TEST_F(ParamEditorsDbTest, PasswordParameterReachesTheTableOnlyEncrypted)
{
    TKonfigType& program = *Konf.TypesRegister().ktProgramu;
    TDefParam* def = Konf.KonfigManager2().RejestrujParametr(40, QStringLiteral("Hasło serwera"), &Branch, &program, 17,
                                                             QString());
    ASSERT_TRUE(def);
    QStringList alerts;
    PostAlertHandler = [&alerts](int32_t, const QString& text) { alerts << text; };
    // Used as a scope guard: the handler refers to the local list, so it must be removed even when
    // an ASSERT returns early. The pointer to alerts is there just because unique_ptr skips its
    // deleter for null; nothing is freed.
    const std::unique_ptr<void, void (*)(void*)> alertsOff(&alerts, [](void*) { PostAlertHandler = nullptr; });
    wintest::WhenModal([](QWidget* window) {
        Type(QStringLiteral("tajne"));
        Confirm(window);
    });
    ASSERT_TRUE(def->EditParam());
    def->SaveParam();
    // Reads the row with SQL, past the configuration classes, so the check sees the text as stored
    // and not as decrypted.
    const QStringList rows
        = TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT WARTOSC FROM KONFPROGR WHERE NUMERPARAM = 40"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("enc1:")));
    EXPECT_FALSE(rows[0].contains(QStringLiteral("tajne")));
    const QStringList register_
        = TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT COROBIONO FROM REJESTROPER"));
    ASSERT_EQ(register_.size(), 1);
    EXPECT_FALSE(register_[0].contains(QStringLiteral("tajne")));
    ASSERT_EQ(alerts.size(), 1);
    // The old value was empty and has its own wording; "tajne" has five letters and shows as five
    // asterisks.
    EXPECT_TRUE(alerts[0].endsWith(QStringLiteral("<b>[PUSTA WARTOŚĆ]</b> -> <b>*****</b>")))
        << alerts[0].toStdString();

    program.RozpocznijCzytanieZeZrodla();
    def->PrepareFormater();
    EXPECT_EQ(def->Format(*def->ReadParam()), QStringLiteral("*****"));
    QString shown;
    wintest::WhenModal([&](QWidget* window) {
        shown = As<TfPEStringPassword>(window).E_Haslo->text();
        EXPECT_EQ(window->property("HelpContext").toInt(), 102);
        Cancel(window);
    });
    EXPECT_FALSE(def->EditParam());
    EXPECT_EQ(shown, QStringLiteral("tajne"));
}

// The coded form of older programs could be turned back without a key: the register keeps asterisks.
TEST_F(ParamEditorsDbTest, OlderPasswordReachesTheRegisterOnlyAsAsterisks)
{
    QString legacy;
    StrCoded::KodujDekodujTekst(QStringLiteral("stare"), true, legacy);
    // The old row is written before the parameter is registered, so the edit starts from a value
    // in the coded form.
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO KONFPROGR VALUES (42, '%1');").arg(legacy));
    TKonfigType& program = *Konf.TypesRegister().ktProgramu;
    TDefParam* def = Konf.KonfigManager2().RejestrujParametr(42, QStringLiteral("Hasło poczty"), &Branch, &program, 17,
                                                             QString());
    ASSERT_TRUE(def);
    wintest::WhenModal([](QWidget* window) {
        // The window opens with the old password decrypted in the field, so it has to be replaced,
        // not just typed.
        ReplaceText(QStringLiteral("nowe1"));
        Confirm(window);
    });
    ASSERT_TRUE(def->EditParam());
    def->SaveParam();
    const QStringList register_
        = TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT COROBIONO FROM REJESTROPER"));
    ASSERT_EQ(register_.size(), 1);
    // The register must hold neither the coded old text nor the encrypted new one. "stare" and
    // "nowe1" both have five characters, hence five asterisks on either side.
    EXPECT_FALSE(register_[0].contains(legacy));
    EXPECT_FALSE(register_[0].contains(QStringLiteral("enc1:")));
    EXPECT_TRUE(register_[0].endsWith(QStringLiteral(";Stara wartość parametru: *****;Nowa wartość parametru: *****")))
        << register_[0].toStdString();
}

// The choices come from rows of the company database, while the choice is saved in the system
// database. No row exists for parameter 41, so its default 7 applies and opens on "Magazyn A"; one
// step down stores the key 8, not the name.
TEST_F(ParamEditorsDbTest, TableDictionaryParameterIsChosenFromItsRows)
{
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (7, 'Magazyn A');\n"
                                        "INSERT INTO KONFFIRMY VALUES (8, 'Magazyn B');"));
    TKonfigType& program = *Konf.TypesRegister().ktProgramu;
    // RejestrujParametr returns the general definition; the cast gives access to SetDictionary and
    // yields null if 2 stops producing this type, which the ASSERT catches.
    auto* def = dynamic_cast<TDPTableDictionaryList*>(Konf.KonfigManager2().RejestrujParametr(
        41, QStringLiteral("Magazyn"), &Branch, &program, 2, QStringLiteral("7")));
    ASSERT_TRUE(def);
    // Names the table, the key column, the text column and the condition. The last text appears as
    // the first item, above the rows.
    def->SetDictionary(QStringLiteral("KONFFIRMY"), QStringLiteral("NUMERPARAM"), QStringLiteral("WARTOSC"),
                       QStringLiteral("NUMERPARAM > 0"), true, QStringLiteral("(brak)"));
    QStringList items;
    QString current;
    wintest::WhenModal([&](QWidget* window) {
        auto& typed = As<TfPESimpleComboList>(window);
        for (int i = 0; i < typed.CB_List->count(); ++i)
            items << typed.CB_List->itemText(i);
        current = typed.CB_List->currentText();
        Key(Qt::Key_Down);
        Confirm(window);
    });
    ASSERT_TRUE(def->EditParam());
    def->SaveParam();
    EXPECT_EQ(items, QStringList({QStringLiteral("(brak)"), QStringLiteral("Magazyn A"), QStringLiteral("Magazyn B")}));
    EXPECT_EQ(current, QStringLiteral("Magazyn A"));
    EXPECT_EQ(
        TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT WARTOSC FROM KONFPROGR WHERE NUMERPARAM = 41")),
        QStringList{QStringLiteral("8")});
    def->PrepareFormater();
    // Formatting goes the other way and looks the stored key 8 up again, giving its name.
    EXPECT_EQ(def->Format(*def->ReadParam()), QStringLiteral("Magazyn B"));
}

} // namespace
