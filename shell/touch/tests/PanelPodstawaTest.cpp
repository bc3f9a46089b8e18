/*
 * Tests the touch panel base through small descendants: its two-step making, the results of its
 * buttons, the scanner buffer, the on-screen keyboard, the focus colours and the hiding of the
 * mouse cursor. ShowPanel blocks, so GdyAktywny queues the steps beforehand and closes the panel
 * if they leave it open. Several tests replace global state, such as MessageRedirect,
 * zg_InterfaceProp, PanelHooks or the override cursor, and must put it back or clear it for the
 * tests that follow. The last suite adds a database with PANELDOTYKOWY rows, which decide whether
 * a workstation shows its cursor.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/forms/XPForm.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "shell/touch/Klawiatura.h"
#include "shell/touch/PanelHooks.h"
#include "shell/touch/RE_FormaPanelPodstawa.h"
#include "testing/FirebirdFixture.h"
#include "database/tests/FirmaTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A panel that closes after its buttons, as the program's panels do, and counts its scans.
class TPanelTestowy : public TfRE_FormaPanelPodstawa {
public:
    // The controls are created in the order in which Enter is expected to walk through them: Pole,
    // Wlasne, Lista, Przelacznik.
    TPanelTestowy()
    {
        auto* uklad = new QVBoxLayout(P_Edycja);
        Pole = new QLineEdit(P_Edycja);
        Pole->setObjectName(QStringLiteral("Pole"));
        Wlasne = new QLineEdit(P_Edycja);
        // The tag 999 keeps the focus colours off this field, which makes it the counterpart of
        // Pole in the colour test.
        Wlasne->setProperty("Tag", 999);
        Lista = new QComboBox(P_Edycja);
        Przelacznik = new QCheckBox(QStringLiteral("Zawsze"), P_Edycja);
        uklad->addWidget(Pole);
        uklad->addWidget(Wlasne);
        uklad->addWidget(Lista);
        uklad->addWidget(Przelacznik);
        // The simulated mouse clicks have an effect only on visible, enabled buttons.
        for (QPushButton* b : {SB_Left, SB_Cent, SB_Right}) {
            b->show();
            b->setEnabled(true);
        }
    }
    // The qualified name is needed: a plain call would be virtual and come straight back to this
    // override. The base's handler sets the result, and Zamknij then decides about closing.
    void SB_RightClick() override { Zamknij([this] { TfRE_FormaPanelPodstawa::SB_RightClick(); }); }
    void SB_LeftClick() override { Zamknij([this] { TfRE_FormaPanelPodstawa::SB_LeftClick(); }); }
    void SB_CentClick() override { Zamknij([this] { TfRE_FormaPanelPodstawa::SB_CentClick(); }); }
    // The buffer still holds the scan at this point and is emptied afterwards, so the text has to
    // be copied here.
    void BuforEntered() override { Skany << BuforKlawiatury(); }

    QLineEdit* Pole;
    QLineEdit* Wlasne;
    QComboBox* Lista;
    QCheckBox* Przelacznik;
    QStringList Skany;
    // The clicks that close the panel; the others only set the result.
    int Zamykajace = 1;

private:
    // Runs the base's handler before the closing, so the result is set by the time ShowPanel
    // returns. With Zamykajace at 2 the first click brings it to 1 and leaves the panel open, and
    // the second brings it to 0 and closes it.
    void Zamknij(const std::function<void()>& ABaza)
    {
        ABaza();
        if (--Zamykajace == 0)
            accept();
    }
};

// Runs the action once the panel is shown and active.
void GdyAktywny(TfRE_FormaPanelPodstawa& APanel, std::function<void()> AAkcja)
{
    // The panel is the timer's context, so the call is dropped if the panel dies first; the action
    // is captured by copy because the parameter is gone when the timer fires.
    QTimer::singleShot(0, &APanel, [&APanel, AAkcja] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&APanel));
        AAkcja();
        if (APanel.isVisible())
            APanel.reject();
    });
}

// The timer's time has come: the test decides when, nothing sleeps.
void Tyknij(QTimer* ATimer)
{
    // Emitting the signal by name does not stop the timer. When a test finds it inactive after
    // this, the panel's own handler has stopped it.
    ASSERT_TRUE(ATimer->isActive()) << ATimer->objectName().toStdString();
    QMetaObject::invokeMethod(ATimer, "timeout");
}

// Leaves a picture in the build directory for people to look at; no test compares it.
void Zapisz(QWidget& AOkno, const char* ANazwa)
{
    AOkno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/%1.png").arg(QString::fromLatin1(ANazwa)));
}

} // namespace

// The result is set once: with SB_Cent and then SB_Right clicked, the panel answers rapCent
// although the second click is the one that closes it.
TEST(PanelPodstawaTest, TheFirstButtonDecidesTheResult)
{
    struct Przypadek {
        std::vector<const char*> Przyciski;
        TReturnActionPanel Wynik;
    };
    for (const Przypadek& p : std::vector<Przypadek>{{{"SB_Right"}, rapRight},
                                                     {{"SB_Left"}, rapLeft},
                                                     {{"SB_Cent"}, rapCent},
                                                     {{"SB_Cent", "SB_Right"}, rapCent},
                                                     {{"SB_Left", "SB_Cent"}, rapLeft}}) {
        SCOPED_TRACE(p.Przyciski.front());
        TPanelTestowy panel;
        panel.Zamykajace = int(p.Przyciski.size());
        // Taken before the panel opens, since only the difference matters: the count must be the
        // same while the panel is shown modally.
        const int modalne = XPFormModalCount;
        GdyAktywny(panel, [&] {
            EXPECT_TRUE(panel.windowState().testFlag(Qt::WindowMaximized));
            EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_EQ(XPFormModalCount, modalne);
            EXPECT_EQ(panel.ReturnActionPanel(), rapNone);
            for (const char* nazwa : p.Przyciski)
                QTest::mouseClick(panel.findChild<QPushButton*>(QString::fromLatin1(nazwa)), Qt::LeftButton);
        });
        EXPECT_EQ(panel.ShowPanel(), p.Wynik);
    }
    TPanelTestowy panel;
    EXPECT_TRUE(panel.SB_Kalkulator->isHidden());
    // The empty action leaves the panel open, GdyAktywny rejects it, and a panel left without a
    // button answers rapNone.
    GdyAktywny(panel, [] {});
    EXPECT_EQ(panel.ShowPanel(), rapNone);
}

TEST(PanelPodstawaTest, AMessageStandsWithTheScannerOff)
{
    TPanelTestowy panel;
    panel.SetBuforActive(true);
    // Both flags start with the opposite of what is expected, so a receiver that never ran fails
    // the test.
    bool skanerPodczas = true;
    bool duzePodczas = false;
    QStringList teksty;
    TMessageRedirect przekierowanie;
    przekierowanie.Active = true;
    // Called from within ShowKomunikat, so it sees the state while the message stands; the checks
    // below see the state after it.
    przekierowanie.TextReceiver = [&](const QString& text) {
        teksty << text;
        skanerPodczas = panel.BuforActive();
        duzePodczas = LargeMessages;
    };
    TMessageRedirect* poprzednie = MessageRedirect;
    MessageRedirect = &przekierowanie;
    panel.ShowKomunikat(QStringLiteral("Zeskanuj kod."), -1);
    // Put back before the assertions: a failed ASSERT leaves the test at once, and the global
    // would go on pointing to a local variable.
    MessageRedirect = poprzednie;
    ASSERT_EQ(teksty.size(), 1);
    // Only the end of the text is compared, which leaves room for something in front of it.
    EXPECT_TRUE(teksty[0].endsWith(QStringLiteral("Zeskanuj kod."))) << teksty[0].toStdString();
    EXPECT_FALSE(skanerPodczas);
    EXPECT_TRUE(duzePodczas);
    EXPECT_FALSE(LargeMessages);
    EXPECT_TRUE(panel.BuforActive());
}

TEST(PanelPodstawaTest, TheBufferCollectsAScanAndTakesTheFocusBack)
{
    TPanelTestowy panel;
    GdyAktywny(panel, [&] {
        // Switching the buffer on moves the focus to it and blocks typing elsewhere: line edits
        // become read-only, while a combo box, which has no such state, is disabled.
        panel.SetBuforActive(true);
        EXPECT_EQ(QApplication::focusWidget(), panel.Bufor);
        EXPECT_TRUE(panel.Pole->isReadOnly());
        EXPECT_FALSE(panel.Lista->isEnabled());
        EXPECT_EQ(panel.TimerBufor->interval(), 200);
        QTest::keyClicks(panel.Bufor, QStringLiteral("5901234123457"));
        QTest::keyClick(panel.Bufor, Qt::Key_Return);
        EXPECT_EQ(panel.Skany, QStringList{"5901234123457"});
        EXPECT_TRUE(panel.BuforKlawiatury().isEmpty());
        // Return on an empty buffer is no scan, so the list stays at one entry.
        QTest::keyClick(panel.Bufor, Qt::Key_Return);
        EXPECT_EQ(panel.Skany.size(), 1);
        // Another control took the focus: the buffer has it again on the timer's tick.
        Tyknij(panel.TimerBufor);
        // The tick left from before is used up first, so the one below can only come from the
        // click on Pole.
        EXPECT_FALSE(panel.TimerBufor->isActive());
        QTest::mouseClick(panel.Pole, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), panel.Pole);
        Tyknij(panel.TimerBufor);
        EXPECT_EQ(QApplication::focusWidget(), panel.Bufor);
        EXPECT_FALSE(panel.TimerBufor->isActive());
        // Ctrl+Z is the centre button.
        QTest::keyPress(panel.Bufor, Qt::Key_Control);
        // Control goes down as a key press of its own and is not released before Z, as on a real
        // keyboard. The centre button's handler then closes the panel too, because Zamykajace is
        // 1.
        QTest::keyClick(panel.Bufor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(panel.ReturnActionPanel(), rapCent);
    });
    EXPECT_EQ(panel.ShowPanel(), rapCent);
    // Switching the buffer off must undo all that switching it on did to the controls, even on a
    // panel that is already closed.
    panel.SetBuforActive(false);
    EXPECT_FALSE(panel.Pole->isReadOnly());
    EXPECT_TRUE(panel.Lista->isEnabled());
    EXPECT_FALSE(panel.TimerBufor->isActive());
}

TEST(PanelPodstawaTest, EditsTakeTheFocusColoursUnlessTaggedToKeepTheirOwn)
{
    // The program's settings are moved aside so that the expected colours do not depend on them;
    // they are moved back at the end.
    std::unique_ptr<TInterfaceProperties> poprzednie = std::move(zg_InterfaceProp);
    zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    zg_InterfaceProp->KolorEditActiv = 0x00FFFF;
    zg_InterfaceProp->KolorEditInActiv = 0xE0E0E0;
    const QColor aktywny = Global::ColorToQColor(0x00FFFF);
    const QColor nieaktywny = Global::ColorToQColor(0xE0E0E0);
    {
        // The inner block destroys the panel before the previous settings come back.
        TPanelTestowy panel;
        // Read before the panel is shown, as the colour this field must keep through every change
        // of focus.
        const QColor wlasny = panel.Wlasne->palette().color(QPalette::Base);
        GdyAktywny(panel, [&] {
            // Puts the focus on another field first, so that Pole is surely seen in its inactive
            // colour.
            panel.Wlasne->setFocus();
            EXPECT_EQ(panel.Pole->palette().color(QPalette::Base), nieaktywny);
            panel.Pole->setFocus();
            EXPECT_EQ(panel.Pole->palette().color(QPalette::Base), aktywny);
            EXPECT_EQ(panel.Wlasne->palette().color(QPalette::Base), wlasny);
            panel.Wlasne->setFocus();
            EXPECT_EQ(panel.Pole->palette().color(QPalette::Base), nieaktywny);
            EXPECT_EQ(panel.Wlasne->palette().color(QPalette::Base), wlasny);
            // The buffer blends into the form and takes no focus colours.
            EXPECT_EQ(panel.Bufor->palette().color(QPalette::Base), panel.palette().color(QPalette::Window));
            // A check box takes the button face, whatever the focus.
            panel.Przelacznik->setFocus();
            const QPalette przelacznik = panel.Przelacznik->palette();
            // Qt paints a widget's Window colour by itself only with this flag set, so the palette
            // alone would not show.
            EXPECT_TRUE(panel.Przelacznik->autoFillBackground());
            EXPECT_EQ(przelacznik.color(QPalette::Window), przelacznik.color(QPalette::Button));
            EXPECT_NE(przelacznik.color(QPalette::Window), aktywny);
        });
        panel.ShowPanel();
    }
    zg_InterfaceProp = std::move(poprzednie);
}

TEST(PanelPodstawaTest, TheKeyboardTypesIntoTheFieldAndStandsAtTheBottomCentre)
{
    TPanelTestowy panel;
    GdyAktywny(panel, [&] {
        // A fixed size in place of the maximised one makes the position below predictable on any
        // screen.
        panel.setWindowState(Qt::WindowNoState);
        panel.setGeometry(0, 0, 1024, 768);
        EXPECT_EQ(panel.Klawiatura(), nullptr);
        panel.Pole->setFocus();
        panel.ToggleKlawiatura();
        TPanelKlawiatura* klawiatura = panel.Klawiatura();
        ASSERT_NE(klawiatura, nullptr);
        EXPECT_TRUE(klawiatura->isVisible());
        EXPECT_EQ(klawiatura->parentWidget(), panel.P_Edycja);
        // A keyboard 800 wide in 1024 leaves (1024 - 800) / 2 = 112 on each side. Its lower edge
        // lies at 388 + 294 = 682 within P_Edycja.
        EXPECT_EQ(klawiatura->pos(), QPoint(112, 388));
        EXPECT_EQ(klawiatura->size(), QSize(800, 294));
        // The target is the field that had the focus when the keyboard was opened.
        EXPECT_EQ(klawiatura->Target(), panel.Pole);
        const auto klik = [&](int kod) { QTest::mouseClick(klawiatura->Klawisz(uint16_t(kod)), Qt::LeftButton); };
        // Code 8 takes the D off again and 32 is the space, so these seven clicks leave "am1 x".
        for (int kod : {int('A'), int('D'), 8, int('M'), int('1'), 32, int('X')})
            klik(kod);
        EXPECT_EQ(panel.Pole->text(), QStringLiteral("am1 x"));
        // Clicking the keys must not take the focus from the field being typed into.
        EXPECT_EQ(QApplication::focusWidget(), panel.Pole);
        // Shift for one key; Caps and AltGr stay.
        klik(160);
        EXPECT_EQ(klawiatura->Klawisz('Q')->text(), QStringLiteral("Q"));
        // A button reads a single ampersand as a shortcut mark, so the caption doubles it to show
        // one.
        EXPECT_EQ(klawiatura->Klawisz('7')->text(), QStringLiteral("&&"));
        // The two Shift keys, 160 and 161, go down together.
        EXPECT_TRUE(klawiatura->Klawisz(161)->isChecked());
        // The first click still has Shift and types '!', which also releases it; the second types
        // a plain 1.
        klik('1');
        klik('1');
        EXPECT_EQ(panel.Pole->text(), QStringLiteral("am1 x!1"));
        EXPECT_FALSE(klawiatura->Klawisz(160)->isChecked());
        klik(165);
        EXPECT_EQ(klawiatura->Klawisz('A')->text(), QStringLiteral("ą"));
        // With AltGr down, a key that has no Polish letter shows an empty caption.
        EXPECT_EQ(klawiatura->Klawisz('Q')->text(), QString());
        klik('A');
        klik('L');
        klik(20);
        EXPECT_EQ(klawiatura->Klawisz('Z')->text(), QStringLiteral("Ż"));
        klik('Z');
        klik(165);
        klik('K');
        klik(20);
        klik('K');
        // AltGr gives ą and ł, Caps on top of it gives Ż. Then AltGr goes off and K comes out
        // large, and after Caps goes off it comes out small.
        EXPECT_EQ(panel.Pole->text(), QStringLiteral("am1 x!1ąłŻKk"));
        // Typing always appends, whatever the caret.
        panel.Pole->setCursorPosition(0);
        klik('Y');
        EXPECT_TRUE(panel.Pole->text().endsWith(u'y'));
        // The keys go to the keyboard's field, not to whatever has the focus.
        klawiatura->SetTarget(panel.Wlasne);
        // With the focus gone from Pole and the target set to Wlasne, the b shows which of the two
        // the keyboard follows.
        panel.Pole->clearFocus();
        klik('B');
        EXPECT_EQ(panel.Wlasne->text(), QStringLiteral("b"));
        Zapisz(panel, "panel-klawiatura");
        panel.ToggleKlawiatura();
        EXPECT_EQ(panel.Klawiatura(), nullptr);
        QTest::mouseClick(panel.SB_Right, Qt::LeftButton);
    });
    EXPECT_EQ(panel.ShowPanel(), rapRight);
}

// Return and the numeric pad's Enter both move on, and with Shift they move back, from a line edit
// as well as from a combo box.
TEST(PanelPodstawaTest, EnterMovesToTheNextControlAndShiftEnterBack)
{
    TPanelTestowy panel;
    QStringList wpisane;
    // Collects what the field itself sees, to show that moving the focus does not swallow the key.
    QObject::connect(panel.Pole, &QLineEdit::returnPressed, [&] { wpisane << panel.Pole->text(); });
    GdyAktywny(panel, [&] {
        panel.Pole->setFocus();
        QTest::keyClicks(panel.Pole, QStringLiteral("12"));
        QTest::keyClick(panel.Pole, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), panel.Wlasne);
        QTest::keyClick(panel.Wlasne, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(QApplication::focusWidget(), panel.Lista);
        QTest::keyClick(panel.Lista, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), panel.Wlasne);
        QTest::keyClick(panel.Wlasne, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), panel.Pole);
        // The buffer keeps its Enter.
        panel.SetBuforActive(true);
        // An active buffer takes Enter as the end of a scan, so the focus must stay where it is.
        QTest::keyClicks(panel.Bufor, QStringLiteral("77"));
        QTest::keyClick(panel.Bufor, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), panel.Bufor);
        EXPECT_EQ(panel.Skany, QStringList{"77"});
    });
    panel.ShowPanel();
    // The field still saw its own Enter.
    EXPECT_EQ(wpisane, QStringList{"12"});
}

// A panel whose virtual steps say where they ran.
class TPanelWlasnyUklad : public TfRE_FormaPanelPodstawa {
public:
    void InitWindowId() override { Kroki << QStringLiteral("InitWindowId"); }
    void InitStoreSettings() override { Kroki << QStringLiteral("InitStoreSettings"); }
    void SetWindowLayout() override
    {
        // Replaces the base's maximised layout without calling it; the size is checked later on
        // the shown panel.
        Kroki << QStringLiteral("SetWindowLayout");
        setWindowState(Qt::WindowNoState);
        resize(640, 480);
    }
    void LoadWindowProps() override { Kroki << QStringLiteral("LoadWindowProps"); }
    // The base's step is not called, so this panel leaves the mouse cursor alone, which the test
    // reads from KursorUkryty.
    void ReadPanelSettings() override { Kroki << QStringLiteral("ReadPanelSettings"); }
    QStringList Kroki;
};

TEST(PanelPodstawaTest, TheDescendantsStepsRunInTheInitialisation)
{
    const QStringList kroki = {"InitWindowId", "InitStoreSettings", "SetWindowLayout", "LoadWindowProps",
                               "ReadPanelSettings"};
    TPanelWlasnyUklad panel;
    // Nothing has run yet: a virtual call made in the base's constructor would not reach these
    // overrides, hence the separate second step.
    EXPECT_TRUE(panel.Kroki.isEmpty());
    panel.Inicjuj();
    // The second call must add nothing, so each step is recorded once.
    panel.Inicjuj();
    EXPECT_EQ(panel.Kroki, kroki);
    EXPECT_FALSE(panel.KursorUkryty());

    // Showing initialises a panel its creator did not.
    TPanelWlasnyUklad pokazany;
    GdyAktywny(pokazany, [&] {
        EXPECT_EQ(pokazany.Kroki, kroki);
        EXPECT_FALSE(pokazany.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(pokazany.size(), QSize(640, 480));
    });
    EXPECT_EQ(pokazany.ShowPanel(), rapNone);
}

TEST(PanelPodstawaTest, PanelsHideTheCursorInPairs)
{
    // Qt keeps the override cursors on a stack, so one left over from another test would spoil
    // every check below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TPanelTestowy pierwszy;
        pierwszy.Inicjuj();
        {
            TPanelTestowy drugi;
            drugi.Inicjuj();
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        }
        // Destroying the second panel takes off its own hiding alone; the first one still keeps
        // the cursor blank.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        // Forcing the cursor on: the panels' own showing then takes nobody's cursor off.
        TfRE_FormaPanelPodstawa::WlaczKursor();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Stands for a cursor set by other code. The first panel ends after it, and must not take
        // it off the stack as if it were its own.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

class PanelDotykowyTest : public vhdbtest::TFirmaSuite {
protected:
    static void SetUpTestSuite()
    {
        // Rows 1 and 2 are both active and differ in PRZELACZNIK1, 5 against 4, while row 3 is not
        // active. Only workstation 1 is expected to show its cursor.
        Polacz(QStringLiteral(R"(
CREATE TABLE PANELDOTYKOWY (ID_PANELDOTYKOWY INTEGER NOT NULL PRIMARY KEY, ID_STANOW INTEGER,
  PRZELACZNIK1 INTEGER, AKTYWNY SMALLINT);
INSERT INTO PANELDOTYKOWY VALUES (1, 1, 5, 1);
INSERT INTO PANELDOTYKOWY VALUES (2, 2, 4, 1);
INSERT INTO PANELDOTYKOWY VALUES (3, 3, 1, 0);
GRANT ALL ON PANELDOTYKOWY TO PUBLIC;
)"));
    }
    static void TearDownTestSuite() { Rozlacz(); }
    void SetUp() override
    {
        FPrzekierowanie.Active = true;
        FPrzekierowanie.TextReceiver = [this](const QString& t) { Komunikaty << t; };
        MessageRedirect = &FPrzekierowanie;
    }
    void TearDown() override
    {
        // The hook's lambda refers to a test's loop variable and must not outlast the test.
        PanelHooks = {};
        // The redirect is a member of this fixture, which is destroyed next, so the global has to
        // let go of it.
        MessageRedirect = nullptr;
        EXPECT_TRUE(Komunikaty.isEmpty()) << Komunikaty.join(u'|').toStdString();
    }

    TMessageRedirect FPrzekierowanie;
    QStringList Komunikaty;
};

TEST_F(PanelDotykowyTest, TheActiveRowOfTheWorkstationShowsTheCursor)
{
    struct TPrzypadek {
        int32_t Stanowisko;
        bool Kursor;
    };
    // Workstation 9 has no row, which counts the same as an inactive one: the cursor is hidden.
    for (const TPrzypadek& p : std::vector<TPrzypadek>{{1, true}, {2, false}, {3, false}, {9, false}}) {
        PanelHooks.AktStanowiskoId = [&p] { return p.Stanowisko; };
        {
            TPanelTestowy panel;
            // The constructor alone hides nothing; the row is taken into account in Inicjuj, so
            // the hook must be set before that call.
            EXPECT_FALSE(panel.KursorUkryty());
            panel.Inicjuj();
            EXPECT_EQ(panel.KursorUkryty(), !p.Kursor) << p.Stanowisko;
            EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, !p.Kursor) << p.Stanowisko;
        }
        // Destroying the panel gives the cursor back, which lets the next case start from a clear
        // state.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // With no hook to name a workstation, the panel falls back to hiding the cursor.
    PanelHooks = {};
    TPanelTestowy bezStanowiska;
    bezStanowiska.Inicjuj();
    EXPECT_TRUE(bezStanowiska.KursorUkryty());
}
