/*
 * Drives the appearance settings window, TfKonfigWygl, through its own controls and compares the
 * result with the global zg_InterfaceProp. The fixture gives each test a fresh default set of
 * properties and puts the earlier set back afterwards. Some tests create and show the window
 * themselves; those that go through ShowKonfigWygl block until it closes, so they act on it from a
 * timer queued beforehand. The colours, fonts and check boxes tried here reach zg_InterfaceProp as
 * soon as they are changed, while the balloon time is taken only on OK, and several tests rest on
 * that difference.
 */
#include "foundation/forms/vhBitBtn.h"
#include "controls/buttons/vhSpeedButton.h"
#include "controls/dialogs/vhFontDialog.h"
#include "controls/pages/vhXPageControl.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "shell/alerts/oKonfWygl.h"
#include "shell/alerts/tests/AlertsTestSupport.h"
#include "testing/WindowLayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class KonfigWyglTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Moving the pointer out leaves the global empty, so the defaults must be in place before
        // a test creates a window.
        FSaved = std::move(zg_InterfaceProp);
        zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    }
    void TearDown() override { zg_InterfaceProp = std::move(FSaved); }

    std::unique_ptr<TInterfaceProperties> FSaved;
};

TEST_F(KonfigWyglTest, PagesAndTheSamplesOfTheSettings)
{
    TfKonfigWygl window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ustawienia wyglądu"));
    // The ampersand marks 4 as the keyboard mnemonic, and tabText returns it as part of the text.
    const QStringList pages = {QStringLiteral("1 Standardowe"), QStringLiteral("2 Nowa tabela"),
                               QStringLiteral("3 Nowy wykres"), QStringLiteral("&4 Alerty")};
    ASSERT_EQ(window.PC_Main->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.PC_Main->tabText(i), pages[i]);
    // Changed after the window was built but before it is shown: the sample can only match if the
    // window reads the settings later than in its constructor.
    zg_InterfaceProp->AlertBackground = Global::QColorToColor(QColor(10, 20, 30));
    zg_InterfaceProp->GridDrawingStyle = TGridDrawingStyle::gdsClassic;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the controls take their settings on activation";
    EXPECT_LE(window.BBzapisz->x(), window.BBanuluj->x()) << "OK stands where the hidden cancel button is";
    EXPECT_LT(window.BBzapisz->geometry().right(), window.BBpomoc->x()) << "clear of the help button";
    EXPECT_GE(window.width(), 366);
    EXPECT_GE(window.height(), 432);
    EXPECT_EQ(window.Sample(QStringLiteral("P_AlertBackground"))->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(window.Sample(QStringLiteral("P_AlertTitleFont"))->text(), QStringLiteral("Czcionka"));
    EXPECT_TRUE(window.ChB_NoGridEfects->isChecked());
    EXPECT_FALSE(window.SB_TloParzyste->isEnabled()) << "the even-row switch starts off";
    EXPECT_EQ(window.ME_BalloonHintHideAfter->text(), QStringLiteral("5,0"));
    EXPECT_EQ(window.vhCBRozdzielczosc->itemText(window.vhCBRozdzielczosc->count() - 1),
              QStringLiteral("<nie wymuszaj>"));
    EXPECT_EQ(window.vhCBRozdzielczosc->currentText(), QStringLiteral("<nie wymuszaj>"));
    for (int i = 0; i < 4; ++i) {
        window.PC_Main->setCurrentIndex(i);
        window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/appearance-page%1.png").arg(i + 1));
    }
}

// Every page shows its captions whole and the resolution list its longest choice.
TEST_F(KonfigWyglTest, EveryPageShowsItsTextsWhole)
{
    TfKonfigWygl window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int i = 0; i < window.PC_Main->count(); ++i) {
        SCOPED_TRACE(window.PC_Main->tabText(i).toStdString());
        window.PC_Main->setCurrentIndex(i);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the faults found.
        EXPECT_EQ(vhtest::LayoutFaults(window), std::vector<std::string>());
    }
    // Every tab lies whole on the tab bar, none behind its scroll arrows.
    const QTabBar* tabs = window.PC_Main->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
    // QTabBar keeps its scroll arrows as child buttons even when they are not needed, so
    // visibility is tested and not existence.
    for (const QToolButton* arrow : tabs->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
    EXPECT_GE(window.vhCBRozdzielczosc->width(), window.vhCBRozdzielczosc->sizeHint().width());
    EXPECT_GE(window.vhCBRozdzielczosc->width(),
              window.vhCBRozdzielczosc->fontMetrics().horizontalAdvance(QStringLiteral("<nie wymuszaj>")));
}

// The balloon time shows its digits without the mask's placeholders and keeps that shape after typing; every
// colour sample has a frame, so that a white one on any page is a sample and not a gap.
TEST_F(KonfigWyglTest, TheBalloonTimeReadsPlainlyAndEveryColourSampleHasAFrame)
{
    // Set before the window exists, so the samples come up white, the colour in which a missing
    // frame would be hardest to see.
    zg_InterfaceProp->KolorTabel = Global::QColorToColor(Qt::white);
    zg_InterfaceProp->vhCxGrid_DataColor1 = Global::QColorToColor(Qt::white);
    zg_InterfaceProp->vhCxChart_BackgroundColor = Global::QColorToColor(Qt::white);
    zg_InterfaceProp->AlertBackground = Global::QColorToColor(Qt::white);
    TfKonfigWygl window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.PC_Main->setCurrentWidget(window.TS_Alerty);
    window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/WygladProgramu-alerty.png"));
    QLineEdit* seconds = window.ME_BalloonHintHideAfter;
    EXPECT_EQ(seconds->displayText().trimmed(), QStringLiteral("5,0"));
    // displayText, unlike text, includes the mask's blank characters, so an underscore left in an
    // empty position would show up here.
    EXPECT_FALSE(seconds->displayText().contains(u'_'));
    seconds->setFocus();
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("7,5"));
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(seconds->displayText().trimmed(), QStringLiteral("7,5"));
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("12,5"));
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(seconds->displayText(), QStringLiteral("12,5"));

    // Counted so that the loop cannot pass by finding no samples at all.
    int samples = 0;
    for (int page = 0; page < window.PC_Main->count(); ++page) {
        // Labels on a page that is not current are not visible, and the filter below would skip
        // them.
        window.PC_Main->setCurrentIndex(page);
        for (QLabel* sample : window.PC_Main->currentWidget()->findChildren<QLabel*>()) {
            if (!sample->autoFillBackground() || !sample->isVisible())
                continue;
            SCOPED_TRACE(sample->objectName().toStdString());
            ++samples;
            const QImage image = sample->grab().toImage();
            const QColor fill = sample->palette().color(QPalette::Window);
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), fill);
            // The middle of the left, top, right and bottom edge; for a 40 by 20 sample these are
            // (0,10), (20,0), (39,10) and (20,19).
            for (const QPoint& edge : {QPoint(0, image.height() / 2), QPoint(image.width() / 2, 0),
                                       QPoint(image.width() - 1, image.height() / 2),
                                       QPoint(image.width() / 2, image.height() - 1)}) {
                const QColor line = image.pixelColor(edge);
                // The channel differences are added up: on white, a frame of (223,223,223) gives
                // 32 + 32 + 32 = 96 and just passes, while (230,230,230) gives 75 and fails.
                EXPECT_GE(std::abs(line.red() - fill.red()) + std::abs(line.green() - fill.green())
                              + std::abs(line.blue() - fill.blue()),
                          96)
                    << "a frame at " << edge.x() << "," << edge.y();
            }
        }
        window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/WygladProgramu-%1.png").arg(page + 1));
    }
    EXPECT_GE(samples, 13) << "every colour sample of the four pages";
}

TEST_F(KonfigWyglTest, ChangesActAtOnceAndTheSecondGridColourFollowsTheFirst)
{
    TfKonfigWygl window;
    QColor answer;
    // Takes the place of the colour dialog; answer is captured by reference, so each round of the
    // loop below can set a new choice.
    window.ChooseColor = [&answer](QColor& aColor) {
        aColor = answer;
        return true;
    };
    window.show();
    // The second colour lies 15 from the first in each channel, lighter for a dark colour and
    // darker for a light one, kept within 0 to 255. The direction holds for the whole colour: in
    // (250,250,0) the blue stays 0 instead of rising to 15.
    const std::pair<QColor, QColor> cases[] = {{QColor(100, 100, 100), QColor(115, 115, 115)},
                                               {QColor(250, 250, 0), QColor(235, 235, 0)},
                                               {QColor(Qt::white), QColor(240, 240, 240)},
                                               {QColor(Qt::black), QColor(15, 15, 15)}};
    for (const auto& [first, second] : cases) {
        answer = first;
        QTest::mouseClick(window.ChangeButton(QStringLiteral("SB_vhCxGrid_DataColor1")), Qt::LeftButton);
        EXPECT_EQ(Global::ColorToQColor(zg_InterfaceProp->vhCxGrid_DataColor1), first);
        EXPECT_EQ(Global::ColorToQColor(zg_InterfaceProp->vhCxGrid_DataColor2), second) << first.name().toStdString();
    }
    EXPECT_EQ(window.Sample(QStringLiteral("P_vhCxGrid_DataColor1"))->palette().color(QPalette::Window),
              QColor(Qt::black));

    window.CB_KolorWierszaParzystego->click();
    EXPECT_TRUE(zg_InterfaceProp->KolorowanieWierszyParzystych);
    EXPECT_TRUE(window.SB_TloParzyste->isEnabled());
    // The starting state is read rather than assumed, so the click is checked in whichever
    // direction it goes.
    const bool wasClassic = window.ChB_NoGridEfects->isChecked();
    window.ChB_NoGridEfects->click();
    EXPECT_EQ(zg_InterfaceProp->GridDrawingStyle,
              wasClassic ? TGridDrawingStyle::gdsGradient : TGridDrawingStyle::gdsClassic);
    window.ChooseFont = [](QFont& aFont) {
        aFont = QFont(QStringLiteral("DejaVu Sans"), 17);
        return true;
    };
    QTest::mouseClick(window.ChangeButton(QStringLiteral("SB_AlertTitleFont")), Qt::LeftButton);
    EXPECT_EQ(zg_InterfaceProp->AlertTitleFont.pointSize(), 17);
    window.ME_BalloonHintHideAfter->setText(QStringLiteral("12,5"));
    // Leaving without OK undoes nothing: the font was stored at the click, but the 12,5 was not,
    // so the default 5 remains.
    window.reject();
    EXPECT_EQ(zg_InterfaceProp->AlertTitleFont.pointSize(), 17) << "kept without OK";
    EXPECT_EQ(zg_InterfaceProp->AlertBalloonHintHideAfter, Currency(5)) << "the balloon time waits for OK";
}

// A font's "Zmień" opens the window's own font dialog, the one with the custom colour entry, on the font and
// its colour; its choice of both is taken, a cancelled dialog changes nothing.
TEST_F(KonfigWyglTest, TheFontButtonsOpenTheWindowsFontDialog)
{
    TfKonfigWygl window;
    ASSERT_NE(window.fvhFontDialog, nullptr);
    EXPECT_EQ(window.fvhFontDialog->ColorBox()->itemText(0), QStringLiteral("Niestandardowy..."));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLabel* sample = window.Sample(QStringLiteral("P_AlertTextFont"));
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(88, 88, 88)) << "the default dark grey";
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // The order matters: the cancelled round starts from the 19 point red font that the accepted
    // round stored, so 23 points and blue must leave no trace.
    for (const bool accept : {true, false}) {
        QWidget* shown = nullptr;
        QColor offered;
        // Queued before the click because the click returns only once the dialog is closed; the
        // timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&, accept] {
            auto* dialog = qobject_cast<TvhFontDialog*>(QApplication::activeModalWidget());
            shown = dialog;
            if (!dialog)
                return;
            offered = dialog->Color();
            dialog->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), accept ? 19 : 23));
            dialog->SetColor(accept ? red : blue);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(window.ChangeButton(QStringLiteral("SB_AlertTextFont")), Qt::LeftButton);
        EXPECT_EQ(shown, window.fvhFontDialog);
        EXPECT_EQ(offered, accept ? QColor(88, 88, 88) : red) << "the dialog opens on the font's colour";
        const char* why = accept ? "chosen" : "kept when cancelled";
        EXPECT_EQ(zg_InterfaceProp->AlertTextFont.pointSize(), 19) << why;
        EXPECT_EQ(Global::ColorToQColor(zg_InterfaceProp->AlertTextFont.Color), red) << why;
        EXPECT_EQ(sample->palette().color(QPalette::WindowText), red) << why;
        EXPECT_EQ(sample->font().pointSize(), 19) << why;
    }
}

TEST_F(KonfigWyglTest, OkTakesTheBalloonTimeAndOpeningOnAlertsShowsThe4thPage)
{
    QString page;
    // Must be queued first: ShowKonfigWygl blocks until the window closes, and this closes it with
    // OK.
    QTimer::singleShot(0, [&page] {
        auto* window = qobject_cast<TfKonfigWygl*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        page = window->PC_Main->tabText(window->PC_Main->currentIndex());
        window->ME_BalloonHintHideAfter->setText(QStringLiteral("7,5"));
        QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
    });
    EXPECT_TRUE(ShowKonfigWygl(true));
    EXPECT_EQ(page, QStringLiteral("&4 Alerty"));
    // Currency counts in ten-thousandths, so 7,5 is 75000 raw.
    EXPECT_EQ(zg_InterfaceProp->AlertBalloonHintHideAfter, Currency::FromRaw(75000));

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ShowKonfigWygl(false));
}

// Escape closes the window as its title bar's close does: the changes made stay, OK is not given.
TEST_F(KonfigWyglTest, EscapeClosesTheWindowWithoutOk)
{
    bool closed = false;
    QTimer::singleShot(0, [&closed] {
        auto* window = qobject_cast<TfKonfigWygl*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->CB_KolorWierszaParzystego->click();
        window->ME_BalloonHintHideAfter->setText(QStringLiteral("7,5"));
        // The key goes to the focused control, as real typing would, so the control must let
        // Escape through to the window.
        QTest::keyClick(window->focusWidget() != nullptr ? window->focusWidget() : window, Qt::Key_Escape);
        closed = !window->isVisible();
        // Closed by hand if Escape failed, or ShowKonfigWygl would not return; the flag already
        // holds the result.
        if (!closed)
            window->close();
    });
    EXPECT_FALSE(ShowKonfigWygl(false));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(zg_InterfaceProp->KolorowanieWierszyParzystych) << "kept without OK";
    EXPECT_EQ(zg_InterfaceProp->AlertBalloonHintHideAfter, Currency(5)) << "the balloon time waits for OK";
}

TEST_F(KonfigWyglTest, CtrlShiftAltBackslashRunsTheTransactionCheck)
{
    // Declared first so that the global databases exist before the check runs and until the window
    // is gone.
    alertstest::TAlertDatabases db;
    vhdbtest::TMessageCapture messages;
    // The answer is ready before the key press, so the message does not wait for a user; it is
    // cleared afterwards to keep it from later tests.
    PresetAnswers = {TKomButtonType::kDod1};
    TfKonfigWygl window;
    window.show();
    // Qt matches a window shortcut only in the active window, so the window is made active before
    // the key press.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(window.AST_CheckActiveTransEd->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Backslash));
    QTest::keyClick(&window, Qt::Key_Backslash, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    PresetAnswers.clear();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("Nie wykryto otwartych transakcji")));
}

} // namespace
