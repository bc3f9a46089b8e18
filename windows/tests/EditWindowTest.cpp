/*
 * Drives edit windows with simulated keys and clicks and checks their modes, the required-field
 * check, cancelling, key handling, colours and layout. The fixture binds a window's date edit
 * through a data source to an in-memory table whose date is required, so a save passes or fails
 * with the state of the appended row. RunWindow blocks until the window closes; the actions are
 * therefore registered with WhenModal first and store what they see in locals, which are checked
 * after the call. Tests of focus, colour and geometry use show instead and wait until the window
 * is active or exposed.
 */
#include "windows/edit/formaEDYCJA.h"

#include "controls/edits/DBCheckBox.h"
#include "controls/edits/DBDateEdit.h"
#include "controls/pages/vhXPageControl.h"
#include "controls/tests/ControlsTestSupport.h"
#include "database/vhFields.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "windows/dialogs/RE_Frame.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A version 1 edit window with a plain edit, one kept editable by its tag and a date bound to a field.
class TDateWindow : public TformaEDYCJA {
public:
    explicit TDateWindow(TDataSource* source)
    {
        auto* layout = new QVBoxLayout(Pedycja);
        Name = new QLineEdit(Pedycja);
        layout->addWidget(Name);
        Kept = new QLineEdit(Pedycja);
        Kept->setProperty("Tag", 1024);
        layout->addWidget(Kept);
        // The tag on a TreFrame also keeps the edit inside it editable in show mode, unlike the
        // same tag on the plain QFrame below, whose edit becomes read-only.
        auto* keptFrame = new TreFrame(Pedycja);
        keptFrame->setProperty("Tag", 1024);
        InKeptFrame = new QLineEdit(keptFrame);
        layout->addWidget(keptFrame);
        auto* taggedPanel = new QFrame(Pedycja);
        taggedPanel->setProperty("Tag", 1024);
        InTaggedPanel = new QLineEdit(taggedPanel);
        layout->addWidget(taggedPanel);
        Date = new TDBDateEdit(Pedycja);
        Date->SetDataSource(source);
        Date->SetDataField(QStringLiteral("DATA"));
        layout->addWidget(Date);
    }
    // The base method runs the checks; when one refuses the save, done must not be reached, or the
    // window would close with mrOk on an incomplete row. This window sets no BBzapiszModalResult
    // and so closes itself here.
    void BBzapiszClick(QObject* Sender) override
    {
        TformaEDYCJA::BBzapiszClick(Sender);
        done(mrOk);
    }
    QLineEdit* Name = nullptr;
    QLineEdit* Kept = nullptr;
    QLineEdit* InKeptFrame = nullptr;
    QLineEdit* InTaggedPanel = nullptr;
    TDBDateEdit* Date = nullptr;
};

class EditWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rows.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        Rows.FieldDefs().Add(QStringLiteral("DATA"), ftDate);
        Rows.CreateDataSet();
        // The field objects are looked up after CreateDataSet. The label set next is the name the
        // user reads in the refusal message.
        Rows.FieldByName(QStringLiteral("DATA"))->SetRequired(true);
        Rows.FieldByName(QStringLiteral("DATA"))->SetDisplayLabel(QStringLiteral("Data wystawienia"));
        Source.SetDataSet(&Rows);
        Window = std::make_unique<TDateWindow>(&Source);
    }

    // Members are destroyed from the last to the first, so the window goes before the source and
    // the rows its date edit is bound to.
    TPolishDates Dates;
    TMemDataSet Rows;
    TDataSource Source;
    std::unique_ptr<TDateWindow> Window;
};

TEST_F(EditWindowTest, ShowModeIsReadOnlyWithACloseButtonAndEditableAgainAfterwards)
{
    Window->SetklEdycji(Global::F2);
    bool readOnly = false;
    bool keptEditable = false;
    bool saveVisible = true;
    QString cancelCaption;
    // Has to come before RunWindow, which does not return while the window is open. The edits are
    // looked at inside the callback because the read-only state is lifted again by the time the
    // call returns.
    wintest::WhenModal([&](QWidget*) {
        readOnly = Window->Name->isReadOnly() && Window->InTaggedPanel->isReadOnly();
        keptEditable = !Window->Kept->isReadOnly() && !Window->InKeptFrame->isReadOnly();
        saveVisible = Window->BBzapisz->isVisible();
        cancelCaption = Window->BBanuluj->text();
        QTest::keyClick(Window->Name, Qt::Key_Escape);
    });
    EXPECT_FALSE(Window->RunWindow());
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(keptEditable);
    EXPECT_FALSE(saveVisible);
    EXPECT_EQ(cancelCaption, QStringLiteral("&Zamknij"));
    EXPECT_EQ(Window->WewModalResult, mrCancel);
    EXPECT_FALSE(Window->Name->isReadOnly());
}

TEST_F(EditWindowTest, EveryModeButShowEditsAndSaves)
{
    const Global::Tklawisz keys[] = {Global::F3, Global::F5, Global::F8, Global::CtrlF3};
    for (const Global::Tklawisz key : keys) {
        SCOPED_TRACE(int(key));
        Window = std::make_unique<TDateWindow>(&Source);
        // The appended row gets a date so that the required-field check passes; without it the
        // save would be refused in these modes.
        Rows.Append();
        Rows.FieldByName(QStringLiteral("DATA"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 15));
        Window->SetklEdycji(key);
        bool editable = false;
        bool saveVisible = false;
        QString cancelCaption;
        wintest::WhenModal([&](QWidget*) {
            editable = !Window->Name->isReadOnly() && !Window->InTaggedPanel->isReadOnly();
            saveVisible = Window->BBzapisz->isVisible();
            cancelCaption = Window->BBanuluj->text();
            QTest::mouseClick(Window->BBzapisz, Qt::LeftButton);
            // Reached with the window still open only if the save was refused. Closing it with
            // mrCancel lets RunWindow return, so the test fails on its expectations instead of
            // hanging.
            if (Window->isVisible())
                Window->done(mrCancel);
        });
        EXPECT_TRUE(Window->RunWindow());
        EXPECT_TRUE(editable);
        EXPECT_TRUE(saveVisible);
        EXPECT_EQ(cancelCaption, QStringLiteral("&Anuluj"));
        EXPECT_EQ(Window->WewModalResult, mrOk);
        // Drops the appended row, so the next key starts again from a new one.
        Rows.Cancel();
    }
}

TEST_F(EditWindowTest, AnEmptyRequiredFieldStopsTheSaveAndTakesTheFocus)
{
    wintest::TMessages messages;
    Rows.Append();
    Window->SetklEdycji(Global::F3);
    bool stayed = false;
    bool dateFocused = false;
    wintest::WhenModal([&](QWidget*) {
        // DATA is still null, so this click brings one message, leaves the window open and moves
        // the focus to the date edit.
        QTest::mouseClick(Window->BBzapisz, Qt::LeftButton);
        stayed = Window->isVisible();
        dateFocused = QApplication::focusWidget() == Window->Date;
        // Focus and selection are set again, so the digits replace whatever the edit holds,
        // wherever the focus went. They are read day first: 15032024 is 15 March 2024, and the
        // second save passes.
        Window->Date->setFocus();
        Window->Date->selectAll();
        QTest::keyClicks(Window->Date, QStringLiteral("15032024"));
        QTest::mouseClick(Window->BBzapisz, Qt::LeftButton);
        if (Window->isVisible())
            Window->done(mrCancel);
    });
    EXPECT_TRUE(Window->RunWindow());
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(dateFocused);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.at(0), QStringLiteral("Pole \"Data wystawienia\" wymaga podania wartości."));
    EXPECT_FALSE(Rows.FieldByName(QStringLiteral("DATA"))->IsNull());
}

TEST_F(EditWindowTest, RequiredFieldsAreSoughtInContainersAndDateEditsButNotInsideOtherControls)
{
    wintest::TMessages messages;
    Rows.Append();
    // QLabel and QTextEdit derive from QFrame, so the search cannot enter whatever counts as a
    // QFrame; these rows pin down that a plain frame is searched and its specialised descendants
    // are not.
    const struct {
        const char* Holder;
        bool Checked;
    } cases[] = {{"QGroupBox", true}, {"QFrame", true}, {"QLabel", false}, {"QTextEdit", false}};
    for (const auto& row : cases) {
        QWidget outer;
        // One branch is cast to QWidget* because the conditional needs a common type, and QLabel*
        // and QTextEdit* do not convert to each other. The holder and the date edit belong to
        // outer and go with it after each row.
        QWidget* holder = std::strcmp(row.Holder, "QGroupBox") == 0 ? new QGroupBox(&outer)
                          : std::strcmp(row.Holder, "QFrame") == 0 ? new QFrame(&outer)
                          : std::strcmp(row.Holder, "QLabel") == 0 ? static_cast<QWidget*>(new QLabel(&outer))
                                                                   : new QTextEdit(&outer);
        auto* date = new TDBDateEdit(holder);
        date->SetDataSource(&Source);
        date->SetDataField(QStringLiteral("DATA"));
        bool refused = false;
        try {
            Window->CheckRequiredFields(&outer);
        } catch (const EAbort&) {
            refused = true;
        }
        EXPECT_EQ(refused, row.Checked) << row.Holder;
    }
    // One message for each of the two refusals; the edits inside the label and the text edit bring
    // none.
    EXPECT_EQ(messages.Texts.size(), 2);
    Rows.Cancel();
}

// A data-aware check box takes part like the edits: its empty required field stops the save, and the show
// mode makes it read-only as well as disabled.
TEST_F(EditWindowTest, ADataAwareCheckBoxIsCheckedForItsRequiredFieldAndReadOnlyInShowMode)
{
    TMemDataSet flags;
    flags.FieldDefs().Add(QStringLiteral("AKTYWNY"), ftSmallint);
    flags.CreateDataSet();
    flags.FieldByName(QStringLiteral("AKTYWNY"))->SetRequired(true);
    TDataSource flagSource;
    flagSource.SetDataSet(&flags);
    auto* check = new TDBCheckBox(Window->Pedycja);
    check->SetDataSource(&flagSource);
    check->SetDataField(QStringLiteral("AKTYWNY"));

    wintest::TMessages messages;
    // Rows gets no new row in this test, so it is the empty AKTYWNY of this one that the check
    // refuses.
    flags.Append();
    EXPECT_THROW(Window->CheckRequiredFields(Window->Pedycja), EAbort);
    EXPECT_EQ(messages.Texts.size(), 1);
    // The row is given up before the window runs, since show mode is tested here without an edit
    // in progress.
    flags.Cancel();

    Window->SetklEdycji(Global::F2);
    bool readOnly = false;
    bool enabled = true;
    wintest::WhenModal([&](QWidget*) {
        readOnly = check->ReadOnly();
        enabled = check->isEnabled();
        QTest::keyClick(Window->Name, Qt::Key_Escape);
    });
    EXPECT_FALSE(Window->RunWindow());
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(check->ReadOnly());
}

TEST_F(EditWindowTest, ASaveButtonWithAModalResultClosesOnlyAfterTheChecksPass)
{
    wintest::TMessages messages;
    Rows.Append();
    TformaEDYCJA window;
    // With a modal result on the save button the window closes itself after a passed check, so
    // this plain TformaEDYCJA needs no overridden click method as TDateWindow does.
    window.BBzapiszModalResult = mrOk;
    auto* date = new TDBDateEdit(window.Pedycja);
    date->SetDataSource(&Source);
    date->SetDataField(QStringLiteral("DATA"));
    window.SetklEdycji(Global::F3);
    bool stayed = false;
    wintest::WhenModal([&](QWidget*) {
        // Space presses the button from the keyboard, which must go through the same check as a
        // mouse click: refused while the date is null, accepted once it is typed.
        QTest::keyClick(window.BBzapisz, Qt::Key_Space);
        stayed = window.isVisible();
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("01022024"));
        QTest::keyClick(window.BBzapisz, Qt::Key_Space);
        if (window.isVisible())
            window.done(mrCancel);
    });
    EXPECT_TRUE(window.RunWindow());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Pole \"Data wystawienia\" wymaga podania wartości.")));
}

TEST_F(EditWindowTest, DecliningTheCancelQuestionKeepsTheWindowOpen)
{
    // The answers are used in order: No for the question raised by Esc, which keeps the window
    // open, then Yes for the one raised by the cancel button, which closes it. An empty
    // PresetAnswers at the end shows that both questions were asked.
    wintest::TMessages messages({TKomButtonType::kNie, TKomButtonType::kTak});
    Window->SetklEdycji(Global::F5);
    Window->SetClosingWindowOptions(1u << cwoAskBeforeCancel);
    bool stayed = false;
    wintest::WhenModal([&](QWidget*) {
        QTest::keyClick(Window->Name, Qt::Key_Escape);
        stayed = Window->isVisible();
        QTest::mouseClick(Window->BBanuluj, Qt::LeftButton);
    });
    EXPECT_FALSE(Window->RunWindow());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Window->result(), mrCancel);
    EXPECT_TRUE(PresetAnswers.isEmpty());
}

TEST_F(EditWindowTest, EscWithTheCancelButtonHiddenLeavesTheWindowOpen)
{
    Window->SetklEdycji(Global::F5);
    bool open = false;
    wintest::WhenModal([&](QWidget*) {
        Window->BBanuluj->hide();
        QTest::keyClick(Window->Name, Qt::Key_Escape);
        open = Window->isVisible();
        // Esc has no effect while the cancel button is hidden, so the window is closed directly;
        // otherwise RunWindow would not return.
        Window->done(mrCancel);
    });
    Window->RunWindow();
    EXPECT_TRUE(open);
}

// Notes the characters typed and the Home keys pressed in the window, using up the letter q and Home.
class TKeyWindow : public TformaEDYCJA {
public:
    // The character is noted before it is used up, so Typed holds the q as well. Setting Key to a
    // null QChar keeps it from the control: typing "aqb" gives Typed "aqb" but the text "ab".
    void KeyPressHook(QObject*, QChar& Key) override
    {
        Typed += Key;
        if (Key == u'q')
            Key = QChar();
    }
    // Setting Key to 0 uses the key up; other keys return early and go on unchanged. Sender is
    // kept to show which control the key was meant for.
    void KeyDownHook(QObject* Sender, int& Key, Qt::KeyboardModifiers) override
    {
        if (Key != Qt::Key_Home)
            return;
        Homes << Sender;
        Key = 0;
    }
    QString Typed;
    QList<QObject*> Homes;
};

TEST(EditWindowKeysTest, TheKeyPressHookSeesTypedCharactersAndMayUseThemUp)
{
    TKeyWindow window;
    window.SetklEdycji(Global::F5);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A button takes no text, so this shows that the hook hears characters typed at any focused
    // control, not just at an edit.
    window.BBpomoc->setFocus();
    QTest::keyClick(window.BBpomoc, Qt::Key_Q);
    QTest::keyClick(window.BBpomoc, Qt::Key_W);
    EXPECT_EQ(window.Typed, QStringLiteral("qw"));
}

TEST(EditWindowKeysTest, TheWindowSeesTheKeysOfTheFocusedEditFirstAndMayUseThemUp)
{
    TKeyWindow window;
    window.SetklEdycji(Global::F5);
    auto* panel = new QFrame(window.Pedycja);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // An edit made after the window is shown is watched as well.
    auto* edit = new QLineEdit(panel);
    // A child made after its parent is shown stays hidden until shown itself, and a hidden edit
    // cannot take the focus.
    edit->show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("aqb"));
    EXPECT_EQ(window.Typed, QStringLiteral("aqb")) << "each character once";
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Home);
    // After "ab" the cursor stands at 2; had Home reached the edit, it would be at 0.
    EXPECT_EQ(edit->cursorPosition(), 2) << "Home was used up before the edit";
    EXPECT_EQ(window.Homes, QList<QObject*>{edit});
}

TEST_F(EditWindowTest, EnterMovesToTheNextFieldAndTheFocusedFieldTakesTheActiveColour)
{
    // The settings are global, so the previous object is kept aside and moved back at the end,
    // after the window is hidden.
    auto previous = std::exchange(zg_InterfaceProp, TInterfaceProperties::CreateDefault());
    zg_InterfaceProp->KolorEditActiv = 0x80FFFF;
    zg_InterfaceProp->KolorEditInActiv = 0xE0E0E0;
    const QColor active = Global::ColorToQColor(0x80FFFF);
    const QColor inactive = Global::ColorToQColor(0xE0E0E0);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Window->Name->setFocus();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Window->Name), active);
    // Return moves the focus from Name to Kept, the next edit in the panel, and both change
    // colour: the one left takes the inactive colour, the one entered the active one.
    QTest::keyClick(Window->Name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Window->Kept);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Window->Name), inactive);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Window->Kept), active);
    Window->hide();
    zg_InterfaceProp = std::move(previous);
}

TEST_F(EditWindowTest, ButtonsStandAtTheRightEdgeWhenHelpIsHidden)
{
    Window->BBpomoc->hide();
    Window->SetklEdycji(Global::F5);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    // QRect::right() is x + width - 1, so adding 1 gives the true edge. In a window 400 wide the
    // cancel button ends at 398; if it starts at 318, the save button ends at 316.
    EXPECT_EQ(Window->BBanuluj->geometry().right() + 1, Window->width() - 2);
    EXPECT_EQ(Window->BBzapisz->geometry().right() + 1, Window->BBanuluj->x() - 2);
    EXPECT_EQ(Window->height(), Window->Pedycja->height() + Window->OdstepPodPEdycja);
    Window->hide();
}

// Keeps a window from hearing of its activation, as on a display without a window manager.
class TNoActivation : public QObject {
protected:
    // Returning true stops the event before the window sees it; other events pass through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::WindowActivate; }
};

// In a font wider than the buttons' first size the captions show whole, side by side: in a window never
// activated (as on a display without a window manager) and, activated, in the show mode, whose close
// button takes the cancel button's place.
TEST(EditWindowButtonsTest, TheButtonsTakeTheirCaptionsWidthWithOrWithoutAnActivation)
{
    // Declared outside the loops so that the filter outlives the windows it is installed on.
    TNoActivation noActivation;
    for (const bool v2 : {false, true})
        for (const bool activated : {false, true}) {
            const QString picture =
                QStringLiteral(QT_TESTCASE_BUILDDIR "/edit-window-%1-%2.png").arg(v2 ? 2 : 1).arg(activated ? "show" : "inactive");
            SCOPED_TRACE(picture.toStdString());
            std::unique_ptr<TformaEDYCJAWsp> window;
            if (v2)
                window = std::make_unique<TformaEDYCJAv2>();
            else
                window = std::make_unique<TformaEDYCJA>();
            window->SetklEdycji(activated ? Global::F2 : Global::F3);
            QFont font = window->font();
            // The larger font is set before the window is shown, so the first layout already has
            // to make room for the wider captions.
            font.setPointSize(font.pointSize() + 3);
            window->setFont(font);
            if (!activated)
                window->installEventFilter(&noActivation);
            window->show();
            ASSERT_TRUE(activated ? QTest::qWaitForWindowActive(window.get())
                                  : QTest::qWaitForWindowExposed(window.get()));
            window->grab().save(picture);
            EXPECT_EQ(window->BBanuluj->text(), activated ? QStringLiteral("&Zamknij") : QStringLiteral("&Anuluj"));
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the faults found.
            EXPECT_EQ(vhtest::LayoutFaults(*window), std::vector<std::string>());
        }
}

// An edit window whose pages at the top of the panel have more tabs than one row holds, and a second
// page control lower down.
class TPagesWindow : public TformaEDYCJAWsp {
public:
    TPagesWindow()
    {
        Strony = Pages(0);
        Nizej = Pages(150);
    }
    TvhXPageControl* Pages(int top)
    {
        auto* pages = new TvhXPageControl(Pedycja);
        for (int i = 0; i < 7; ++i)
            pages->addTab(new QLabel(QStringLiteral("strona %1").arg(i)), QStringLiteral("Dane zakładki %1").arg(i));
        // The first control fills the panel's top 140 pixels; the second starts at 150, clear of
        // it, and so does not count as standing at the top.
        pages->setGeometry(0, top, Pedycja->width(), top == 0 ? 140 : 14);
        return pages;
    }
    TvhXPageControl* Strony = nullptr;
    TvhXPageControl* Nizej = nullptr;
};

TEST(EditWindowTabRowsTest, TopPagesTakeTheRowsOfTheUsersSettingAndAFixedWindowGrowsByThem)
{
    if (!zg_InterfaceProp)
        zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    const bool przedtem = zg_InterfaceProp->MultiLinesInPageControl;
    // Restored by a guard because a failed ASSERT leaves the test by return, and the setting is
    // shared with other tests.
    const TFinally przywroc([przedtem] { zg_InterfaceProp->MultiLinesInPageControl = przedtem; });
    for (const bool wiele : {true, false}) {
        zg_InterfaceProp->MultiLinesInPageControl = wiele;
        TPagesWindow window;
        // Measured before show, since showing the window is what adds the tab rows and makes the
        // panel grow.
        const int panel = window.Pedycja->height();
        // Seven tabs must be wider than the panel, or one row would do and the setting would make
        // no difference.
        ASSERT_GT(window.Strony->TabsWidth(), window.Pedycja->width());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(window.Strony->MultiLine(), wiele);
        EXPECT_FALSE(window.Nizej->MultiLine()) << "only page controls at the top of the panel";
        // The first row is already part of the designed height, so only further rows add to it: 3
        // rows of 20 pixels add 40 and the pages become 180 high, while a single row adds 0.
        const int dodatek = (window.Strony->RowCount() - 1) * window.Strony->TabHeight();
        EXPECT_EQ(dodatek > 0, wiele);
        EXPECT_EQ(window.Pedycja->height(), panel + dodatek);
        EXPECT_EQ(window.Strony->height(), 140 + dodatek);
        EXPECT_EQ(window.height(), window.Pedycja->height() + window.OdstepPodPEdycja);
        window.hide();
    }
}

TEST(RequiredFieldsCheckTest, ATextAllowedEmptyByItsDefinitionIsFilledByAnyValue)
{
    TMemDataSet rows;
    TdefPola definition;
    auto* plain = rows.CreateField<TmySF>(QStringLiteral("NAZWA"), 20);
    auto* allowed = rows.CreateField<TmySF>(QStringLiteral("UWAGI"), 20);
    // The field keeps the address of the definition, so the flag changed further down takes effect
    // without assigning it again.
    allowed->defPola = &definition;
    auto* large = rows.CreateField<TLargeintField>(QStringLiteral("ID64"));
    rows.CreateDataSet();
    for (TField* field : {static_cast<TField*>(plain), static_cast<TField*>(allowed), static_cast<TField*>(large)})
        field->SetRequired(true);
    rows.Append();
    EXPECT_TRUE(TRequiredFieldsCheck::IsEmptyRequired(plain, false));
    EXPECT_TRUE(TRequiredFieldsCheck::IsEmptyRequired(allowed, false));
    definition.AllowRequiredStringEmpty = true;
    // The flag allows an empty text, not a missing one: the field is still null after Append and
    // so still counts as empty.
    EXPECT_TRUE(TRequiredFieldsCheck::IsEmptyRequired(allowed, false));
    allowed->SetValue(QString(QStringLiteral("")));
    ASSERT_FALSE(allowed->IsNull());
    EXPECT_FALSE(TRequiredFieldsCheck::IsEmptyRequired(allowed, false));
    // The same empty text in a field without a definition is refused, so it is the flag that makes
    // the difference.
    plain->SetValue(QString(QStringLiteral("")));
    EXPECT_TRUE(TRequiredFieldsCheck::IsEmptyRequired(plain, false));
    // Only version 2 windows check 64-bit numbers.
    EXPECT_FALSE(TRequiredFieldsCheck::IsEmptyRequired(large, false));
    EXPECT_TRUE(TRequiredFieldsCheck::IsEmptyRequired(large, true));
    rows.Cancel();
    // After Cancel there is no appended row left to complete, so the required field is no longer
    // reported.
    EXPECT_FALSE(TRequiredFieldsCheck::IsEmptyRequired(plain, false));
}

} // namespace
