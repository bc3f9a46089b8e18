/*
 * Drives the alert window from its smallest controls up to the engine that fills it. Tests of the
 * strip, the scroll box and the button build widgets by hand, add panels with AddAlert and then
 * read back sizes, colours, names or generated HTML. The layout tests measure text in the
 * browser's own document and save pictures to the build directory. The polling tests post rows to
 * the test databases, call the timer handler directly and compare the panels with the rows'
 * STATUS: 0 new, 1 shown, 2 read, 3 archived.
 */
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/oAlertController.h"
#include "shell/alerts/tests/AlertsTestSupport.h"
#include "shell/alerts/uAlerts.h"
#include "system/patches/SystemUtils.h"
#include "system/session/DM_system.h"
#include "testing/WindowLayoutCheck.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QRegularExpression>
#include <QToolButton>
#include <QLabel>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using alertstest::TAlertDatabases;

namespace {

QStringList PanelNames(const TAlertButton& button)
{
    QStringList names;
    for (const TAlertPanel* panel : button.AlertPanels())
        names << panel->objectName();
    return names;
}

QPixmap Filled(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

TEST(NavigationStrip, ControlsStackFromTheirEdgeInTheOrderAdded)
{
    TNavigationPanel strip(nullptr);
    strip.resize(300, 30);
    auto* right1 = new TvhSpeedButton(&strip);
    auto* right2 = new TvhSpeedButton(&strip);
    // Labels and buttons share one numbering: the returned index is the control's place in
    // ControlList, whichever side it is aligned to. The labels get 0 and 2 here, the buttons 1 and
    // 3.
    EXPECT_EQ(strip.AddLabel(QStringLiteral("a")), 0);
    EXPECT_EQ(strip.AddButton(right1), 1);
    EXPECT_EQ(strip.AddLabel(QStringLiteral("b")), 2);
    EXPECT_EQ(strip.AddButton(right2), 3);
    strip.show();
    const QList<QWidget*>& c = strip.ControlList();
    EXPECT_LT(c[0]->x(), c[2]->x()) << "left-aligned: the first added is leftmost";
    EXPECT_GT(right1->x(), right2->x()) << "right-aligned: the first added is rightmost";
    EXPECT_EQ(right1->geometry().right(), strip.rect().right());
}

// A box 100 px high over a list 1000 px high.
class AlertScrollBoxTest : public ::testing::Test {
protected:
    // The list goes in at index 0, ahead of anything the content's layout already holds. The box
    // is shown here because its scroll bar needs a laid-out content to have a range.
    AlertScrollBoxTest()
    {
        auto* list = new QWidget;
        list->setFixedHeight(1000);
        static_cast<QVBoxLayout*>(Box.Content()->layout())->insertWidget(0, list);
        Box.resize(100, 100);
        Box.show();
    }
    // Sends one wheel step towards the user and returns where the bar ends up. The bar goes back
    // to 0 first, so the results of successive calls don't add up. The pixel delta is null, which
    // leaves the angle delta of -120 as the distance.
    int Turn(Qt::KeyboardModifiers keys)
    {
        Box.verticalScrollBar()->setValue(0);
        const QPointF at(50, 50);
        QWheelEvent event(at, Box.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Box.viewport(), &event);
        return Box.verticalScrollBar()->value();
    }
    TAlertScrollBox Box{nullptr};
};

TEST_F(AlertScrollBoxTest, AWheelTurnWithoutKeysScrollsByItsDeltaWithHiddenBars)
{
    EXPECT_FALSE(Box.verticalScrollBar()->isVisible());
    // The range is at least 1000 - 100 = 900, so a step of 120 is not clamped and arrives whole,
    // in pixels.
    EXPECT_EQ(Turn(Qt::NoModifier), 120);
    EXPECT_EQ(Turn(Qt::ControlModifier), 0);
    EXPECT_EQ(Turn(Qt::ShiftModifier), 0);
}

TEST_F(AlertScrollBoxTest, IgnoringChildTurnsTheBoxScrollsOnlyOnceAClickFocusedIt)
{
    // With this flag the wheel works once the box has the focus: the first turn leaves the bar at
    // 0, the click on the viewport gives the box the focus, and the same turn then moves it by
    // 120.
    Box.SetIgnoreChildWheel(true);
    EXPECT_EQ(Turn(Qt::NoModifier), 0);
    QTest::mouseClick(Box.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // The window's focusWidget() is asked rather than hasFocus(), which would also need the window
    // to be active.
    EXPECT_EQ(Box.window()->focusWidget(), &Box);
    EXPECT_EQ(Turn(Qt::NoModifier), 120);
}

TEST(AlertPanel, OnlyAPanelOfAButtonHidesItsBrowsersScrollBars)
{
    TAlertPanel free(nullptr, nullptr);
    EXPECT_EQ(free.WebBrowser()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    TAlertButton button;
    TAlertPanel* panel = button.AddAlert(QStringLiteral("T"), QStringLiteral("x"), TDateTime(), false);
    EXPECT_EQ(panel->WebBrowser()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel->WebBrowser()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The limit starts at 15. The sixteenth AddAlert returns null instead of pushing out an older
// panel, so callers must expect null.
TEST(AlertButton, HoldsAtMostMaxCountPanelsNamedWithTheSmallestFreeNumber)
{
    TAlertButton button;
    for (int i = 0; i < 15; ++i)
        ASSERT_NE(button.AddAlert(QStringLiteral("T%1").arg(i), QStringLiteral("x"), TDateTime(), false), nullptr);
    EXPECT_EQ(button.AddAlert(QStringLiteral("T16"), QString(), TDateTime(), false), nullptr);
    EXPECT_EQ(PanelNames(button).first(), QStringLiteral("P_AlertPanel1"));
    EXPECT_EQ(PanelNames(button).last(), QStringLiteral("P_AlertPanel15"));

    // Lowering the limit drops the surplus from the end of the list at once: 15 panels become 10,
    // and numbers 11 to 15 are free again.
    button.SetMaxCount(10);
    EXPECT_EQ(button.AlertPanels().size(), 10);
    EXPECT_EQ(PanelNames(button).last(), QStringLiteral("P_AlertPanel10"));

    // Removing the first panel frees number 1 while 2 to 10 stay in use. The next panel therefore
    // takes 1 and the one after it 11, so a number says nothing about a panel's age.
    EXPECT_EQ(button.RemoveAlert(button.AlertPanels().first()), 0);
    EXPECT_EQ(button.RemoveAlert(nullptr), -1);
    button.SetMaxCount(15);
    EXPECT_EQ(button.AddAlert(QStringLiteral("N"), QString(), TDateTime(), false)->objectName(),
              QStringLiteral("P_AlertPanel1"));
    EXPECT_EQ(button.AddAlert(QStringLiteral("N"), QString(), TDateTime(), false)->objectName(),
              QStringLiteral("P_AlertPanel11"));
    button.Clear();
    EXPECT_TRUE(button.AlertPanels().isEmpty());
}

// The limit is counted after markup has become blanks. In the second text the two tags turn into
// one blank each around the 46 letters, 48 characters in all; the first 45 are a blank and 44
// letters, and the dots follow. Exactly 45 characters stay whole.
TEST(AlertButton, BalloonTextIsCutAfter45CharactersAndQueuedUntilShown)
{
    TAlertButton button;
    TAlertPanel* whole = button.AddAlert(QStringLiteral("T"), QString(45, u'a'), TDateTime(), true);
    TAlertPanel* cut = button.AddAlert(QStringLiteral("T"), QStringLiteral("<b>") + QString(46, u'b') + QStringLiteral("</b>"),
                                       TDateTime(), true);
    EXPECT_EQ(whole->GetBalloonDescription(), QString(45, u'a'));
    EXPECT_EQ(cut->GetBalloonDescription(), u' ' + QString(44, u'b') + QStringLiteral("..."));
    EXPECT_EQ(button.BalloonHintsToShow().size(), 2);
    ASSERT_NE(button.BallonHintTimer(), nullptr);
    EXPECT_EQ(button.BallonHintTimer()->interval(), 1000);
}

TEST(AlertButton, AQueuedBalloonShowsWithItsPictureWhileTheProgramIsInTheForeground)
{
    QWidget host;
    auto* button = new TAlertButton(&host);
    TAlertPanel* panel = button->AddAlert(QStringLiteral("Tytuł"), QStringLiteral("Treść"), TDateTime(), true);
    panel->SetBalloonHintBitmap(Filled(QColor(200, 0, 0)));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The tick is called by hand, once the host window is active, instead of waiting a second for
    // the timer.
    button->BalloonHintTimerTick();
    EXPECT_TRUE(button->BalloonHintsToShow().isEmpty());
    EXPECT_TRUE(panel->BalloonHint().Showing);
    QWidget* tip = nullptr;
    // Qt shows a tool tip in a top-level widget with this object name, so it can be found without
    // Qt's private headers.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("qtooltip_label") && window->isVisible())
            tip = window;
    ASSERT_NE(tip, nullptr);
    const QImage shown = tip->grab().toImage();
    bool picture = false;
    for (int y = 0; y < shown.height() && !picture; ++y)
        for (int x = 0; x < shown.width() && !picture; ++x)
            picture = shown.pixelColor(x, y) == QColor(200, 0, 0);
    EXPECT_TRUE(picture) << "the definition's icon is drawn in the balloon";
    button->HideAllBalloonHints();
}

TEST(AlertButton, TheWindowIsAtLeast150AndAtMostTheScreenLess200High)
{
    TAlertButton button;
    EXPECT_EQ(button.CalcFormHeight(), 150);
    // Fifteen rows of 200 px ask for 3000 px, more than the cap on an ordinary screen: a height of
    // 1080 gives 880. The cap comes from the full screen geometry, task bars included.
    for (int i = 0; i < 15; ++i)
        button.AddAlert(QStringLiteral("T"), QString(300, u'x'), TDateTime(), false)->SetHeightCollapsed(200);
    EXPECT_EQ(button.CalcFormHeight(), QApplication::primaryScreen()->geometry().height() - 200);
}

TEST(AlertButton, HoverDarkensAndLeaveLightensBy15)
{
    TAlertButton button;
    TAlertPanel* white = button.AddAlert(QStringLiteral("T"), QString(), TDateTime(), false);
    // Entering takes 15 off each colour channel and leaving adds 15: white goes to 240 and back to
    // 255.
    button.AlertMouseEnter(white);
    EXPECT_EQ(white->BackgroundColor(), QColor(240, 240, 240));
    EXPECT_EQ(button.ActiveAlert(), white);
    button.AlertMouseLeave(white);
    EXPECT_EQ(white->BackgroundColor(), QColor(Qt::white));
    EXPECT_EQ(button.ActiveAlert(), nullptr);

    TAlertPanel* black = button.AddAlert(QStringLiteral("T"), QString(), TDateTime(), false);
    // Leaving does not restore a remembered colour. Black cannot get darker on entry, so the 15
    // added afterwards leave it lighter than it began.
    black->SetBackgroundColor(Qt::black);
    button.AlertMouseEnter(black);
    EXPECT_EQ(black->BackgroundColor(), QColor(Qt::black));
    button.AlertMouseLeave(black);
    EXPECT_EQ(black->BackgroundColor(), QColor(15, 15, 15));
}

TEST(AlertButton, ReadingTheLastUnreadPanelStopsTheAlertGlyph)
{
    TAlertButton button;
    button.SetGlyphAlert(Filled(Qt::red));
    button.SetGlyphNonAlert(Filled(Qt::gray));
    button.SetGlyphFlashing(true);
    EXPECT_EQ(button.GlyphFlashingTimer()->interval(), 500);
    TAlertPanel* first = button.AddAlert(QStringLiteral("A"), QString(), TDateTime(), false);
    TAlertPanel* second = button.AddAlert(QStringLiteral("B"), QString(), TDateTime(), false);
    EXPECT_TRUE(button.UnreadAlertExists());
    EXPECT_TRUE(button.CurrentGlyphAlert());
    EXPECT_TRUE(first->RawHTML().contains(QStringLiteral("font-weight: bold")));
    // Changing the read flag changes the page too: the title's weight in the HTML tells read from
    // unread. The glyph depends on the whole list, so one remaining unread panel is enough to keep
    // the alert state.
    first->SetWasRead(true);
    EXPECT_TRUE(first->RawHTML().contains(QStringLiteral("font-weight: normal")));
    EXPECT_TRUE(button.UnreadAlertExists());
    second->SetWasRead(true);
    EXPECT_FALSE(button.UnreadAlertExists());
    EXPECT_FALSE(button.CurrentGlyphAlert());
    EXPECT_EQ(button.Glyph().toImage().pixelColor(0, 0), QColor(Qt::gray));
}

TEST(AlertButton, APanelClickExpandsItAloneAndMarksItRead)
{
    TAlertButton button;
    TAlertPanel* first = button.AddAlert(QStringLiteral("A"), QStringLiteral("tekst"), TDateTime(), false);
    TAlertPanel* second = button.AddAlert(QStringLiteral("B"), QStringLiteral("tekst"), TDateTime(), false);
    QList<TAlertPanel*> clicked;
    button.OnAlertClick = [&clicked](TAlertPanel* panel) { clicked << panel; };
    button.ShowAlertForm();
    EXPECT_TRUE(first->Collapsed() && second->Collapsed());
    EXPECT_EQ(button.AlertForm()->width(), 370);
    EXPECT_GT(first->HeightExpanded(), first->HeightCollapsed());
    button.AlertForm()->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/alert-window.png"));

    // The mouse goes to the transparent layer over the browser, which takes the click for the
    // panel.
    QTest::mouseClick(second->TransparentPanel(), Qt::LeftButton);
    EXPECT_EQ(clicked, QList<TAlertPanel*>{second});
    EXPECT_FALSE(second->Collapsed());
    EXPECT_TRUE(second->NavigationPanelBrowser()->isVisibleTo(second));
    EXPECT_TRUE(second->WasRead());
    EXPECT_EQ(button.ExpandedAlert(), second);
    // The panel's strip is a second click target. Expanding this panel collapses the other one, so
    // they are not open together.
    QTest::mouseClick(first->NavigationPanel(), Qt::LeftButton);
    EXPECT_EQ(button.ExpandedAlert(), first);
    EXPECT_TRUE(second->Collapsed());
}

// Where the first line of an alert's text ends, where its whole page ends and where its title starts, in the
// browser's view.
struct TTextBottoms {
    qreal FirstLine = 0;
    qreal Page = 0;
    qreal Title = 0;
};

// A position in the document minus the scroll bar's value is a position in the view: a line ending
// at 60 on a page scrolled by 15 ends at 45. A result greater than the viewport's height means the
// text is cut off.
TTextBottoms TextBottoms(const TAlertPanel& panel)
{
    QTextDocument* page = panel.WebBrowser()->document();
    // The alert's text is taken to be the page's last block, so nothing may follow it in the
    // generated HTML.
    const QTextBlock text = page->lastBlock();
    const QRectF block = page->documentLayout()->blockBoundingRect(text);
    const int scrolled = panel.WebBrowser()->verticalScrollBar()->value();
    // A line's rectangle is relative to its block, hence the added block top. The top of the
    // page's first block serves as the title's start.
    return {block.top() + text.layout()->lineAt(0).rect().bottom() - scrolled, page->size().height() - scrolled,
            page->documentLayout()->blockBoundingRect(page->begin()).top() - scrolled};
}

// A collapsed row shows its title and its whole text, an expanded one adds the sender's strip below it.
TEST(AlertButton, EveryRowIsAsHighAsItsTextNeeds)
{
    TAlertButton button;
    const QString longText = QStringLiteral("Termin płatności faktury FV/2026/0142 dla kontrahenta Hurtownia Spożywcza "
                                            "Sp. z o.o. mija jutro; należność 12 480,00 zł pozostaje nierozliczona.");
    button.AddAlert(QStringLiteral("Płatności"), QStringLiteral("tekst"), TDateTime::EncodeDate(2026, 12, 16), false);
    TAlertPanel* wide = button.AddAlert(QStringLiteral("Przypomnienie o zaległej płatności kontrahenta"), longText,
                                        TDateTime::EncodeDate(2026, 12, 16), false);
    button.ShowAlertForm();
    QWidget* form = button.AlertForm();
    form->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/alert-rows-collapsed.png"));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults.
    EXPECT_EQ(vhtest::LayoutFaults(*form), std::vector<std::string>());
    for (TAlertPanel* panel : button.AlertPanels()) {
        SCOPED_TRACE(panel->AlertTitle().toStdString());
        EXPECT_LE(TextBottoms(*panel).FirstLine, panel->WebBrowser()->viewport()->height());
        EXPECT_GE(TextBottoms(*panel).Title, 0);
    }
    EXPECT_LE(TextBottoms(*wide).Page, wide->WebBrowser()->viewport()->height()) << "collapsed, the whole text";
    EXPECT_FALSE(wide->NavigationPanelBrowser()->isVisibleTo(wide));
    QTest::mouseClick(wide->TransparentPanel(), Qt::LeftButton);
    ASSERT_FALSE(wide->Collapsed());
    // Layout changes wait in the event queue as LayoutRequest events. Delivering them now lets the
    // picture and the measurements see the new geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    form->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/alert-rows-expanded.png"));
    EXPECT_LE(TextBottoms(*wide).Page, wide->WebBrowser()->viewport()->height());
    EXPECT_TRUE(wide->NavigationPanelBrowser()->isVisibleTo(wide));
    EXPECT_EQ(wide->HeightExpanded(), wide->HeightCollapsed() + wide->NavigationPanelBrowser()->height());
    EXPECT_EQ(vhtest::LayoutFaults(*form), std::vector<std::string>());
}

// The blocks of a row's page that hold only digits and separators: the posting date and time.
QList<QTextBlock> DateBlocks(const TAlertPanel& panel)
{
    static const QRegularExpression dateOrTime(QStringLiteral("^[0-9][0-9:./ -]*$"));
    QList<QTextBlock> blocks;
    for (QTextBlock block = panel.WebBrowser()->document()->begin(); block.isValid(); block = block.next())
        if (dateOrTime.match(block.text().trimmed()).hasMatch())
            blocks << block;
    return blocks;
}

class AlertWindowTest : public ::testing::TestWithParam<double> {};

// Opened from a toolbar button, the window leaves that button and its caption in sight, below it or above it as
// the button pops; each row shows its whole text, wrapped, and its date and time each on one line.
TEST_P(AlertWindowTest, TheWindowShowsEveryRowWholeAndLeavesItsButtonInSight)
{
    // Declared first, so it is in place before the widgets are built and is destroyed after them.
    const vhtest::TScaledAppFont czcionka(GetParam());
    QWidget host;
    host.setGeometry(100, 100, 600, 300);
    auto* caption = new QToolButton(&host);
    caption->setText(QStringLiteral("Alerty"));
    caption->setGeometry(400, 3, 70, 85);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    TAlertButton button;
    const QString demo = QStringLiteral("Dodano kontrahenta Hurtownia Pod Lipami: sprawdź jego dane.");
    const QString longText = QStringLiteral("Termin płatności faktury FV/2026/0142 dla kontrahenta Hurtownia Spożywcza "
                                            "Sp. z o.o. mija jutro; należność 12 480,00 zł pozostaje nierozliczona.");
    for (const auto& [title, text] : {std::pair{QStringLiteral("Nowy kontrahent"), demo},
                                      std::pair{QStringLiteral("Przypomnienie o zaległej płatności"), longText}}) {
        // The added value is a fraction of a day: 0.375 x 24 = 9 hours, which gives the row a time
        // to show.
        TAlertPanel* panel = button.AddAlert(title, text, TDateTime::EncodeDate(2024, 1, 2) + TDateTime(0.375), false);
        panel->SetTitleFontFamily(QStringLiteral("Arial"));
        panel->SetTitleFontSize(13);
    }
    const QRect captionOnScreen(caption->mapToGlobal(QPoint(0, 0)), caption->size());
    for (const TPopKind pop : {pkDown, pkUp}) {
        SCOPED_TRACE(pop == pkDown ? "down" : "up");
        button.SetPopKind(pop);
        // The alert button has no parent and is not told about the caption. The cursor on the
        // caption's centre is what links the window to it, so it must be set before the window
        // opens.
        QCursor::setPos(captionOnScreen.center());
        button.ShowAlertForm();
        QWidget* form = button.AlertForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form->grab().save(
            QStringLiteral(QT_TESTCASE_BUILDDIR "/OknoAlertow-%1-%2.png").arg(pop == pkDown ? "dol" : "gora").arg(int(GetParam() * 100)));
        EXPECT_FALSE(form->geometry().intersects(captionOnScreen))
            << "window " << form->geometry().y() << ".." << form->geometry().bottom() << ", button "
            << captionOnScreen.y() << ".." << captionOnScreen.bottom();
        EXPECT_EQ(vhtest::LayoutFaults(*form), std::vector<std::string>());
        for (TAlertPanel* panel : button.AlertPanels()) {
            SCOPED_TRACE(panel->AlertTitle().toStdString());
            ASSERT_TRUE(panel->Collapsed());
            EXPECT_LE(TextBottoms(*panel).Page, panel->WebBrowser()->viewport()->height()) << "the whole text";
            EXPECT_GE(TextBottoms(*panel).Title, 0);
            const QList<QTextBlock> dates = DateBlocks(*panel);
            // Both blocks must be found before their lines are counted, or an unrecognised date
            // would pass without a check.
            ASSERT_EQ(dates.size(), 2) << "the date and the time";
            for (const QTextBlock& date : dates)
                EXPECT_EQ(date.layout()->lineCount(), 1) << date.text().toStdString();
        }
        form->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Czcionki, AlertWindowTest, ::testing::Values(1.0, 1.6));

TEST(AlertButton, TheBrowserLoadsNothingFromOutside)
{
    TAlertBrowser browser;
    browser.setHtml(QStringLiteral("<img src=\"http://example.com/a.png\"><script>x()</script><p>tekst</p>"));
    // A plain QTextBrowser would read the local file. Here a web address and a file address both
    // give an invalid variant, so the page gets no image from either.
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.com/a.png")))
                     .isValid());
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/passwd"))).isValid());
    EXPECT_FALSE(browser.openLinks());
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("tekst")));
}

TEST(AlertButton, AnyBrowserTakesAnAlertPageAndATransparentLayer)
{
    QWidget host;
    auto* browser = new QTextBrowser(&host);
    browser->setGeometry(3, 4, 200, 80);
    TAlerts::LoadHtmlIntoBrowser(browser, QStringLiteral("<P>Alert</P>"));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Alert"));
    TAlerts::LoadHtmlIntoBrowser(nullptr, QStringLiteral("<P>x</P>"));
    // The layer becomes a child of the browser's parent, lying exactly over the browser as its
    // sibling. A browser without a parent therefore gets null, as a null browser does.
    const TPanelTransparent* layer = TAlerts::PutTransparentPanelOnBrowser(browser);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentWidget(), &host);
    EXPECT_EQ(layer->geometry(), browser->geometry());
    QTextBrowser orphan;
    EXPECT_EQ(TAlerts::PutTransparentPanelOnBrowser(&orphan), nullptr);
    EXPECT_EQ(TAlerts::PutTransparentPanelOnBrowser(nullptr), nullptr);
}

class AlertPollingTest : public ::testing::Test {
protected:
    // This body runs before the members go, and Button is destroyed before Engine. Detaching it
    // first keeps the engine from holding a pointer to a dead button.
    ~AlertPollingTest() override { Engine.PrepareButton(nullptr, {}); }

    TAlertDatabases Db;
    TAlerts Engine;
    TAlertButton Button;
    QTimer Timer;

    // Posts definition 3 to user 5 with user 7 as the initiator. The station is passed as 0, so
    // the engine fills in the current one. With a null transaction the engine commits its own,
    // which lets State read the row straight afterwards.
    int32_t Post(const QString& text)
    {
        return Engine.PostAlert(3, text, QString(), 0, 7, 0, QStringLiteral("5"), 0, 0, 0, 0, 0, nullptr, QString());
    }
    QString State(int32_t alert) const
    {
        return Db.Rows(QStringLiteral("SELECT STATUS FROM ALERTUZYT WHERE ID_ALERT = %1").arg(alert)).join(u',');
    }
};

TEST_F(AlertPollingTest, PollingShowsNewRowsUntilTheButtonIsFullAndTheRestComeLater)
{
    Engine.PrepareButton(&Button, {});
    Button.SetMaxCount(1);
    const int32_t first = Post(QStringLiteral("Pierwszy"));
    const int32_t second = Post(QStringLiteral("Drugi"));
    // A tick takes as many new rows as the button has room for and marks just those as shown. The
    // row left out keeps state 0, so a later tick finds it again.
    Engine.OnAlertTimer(&Timer);
    ASSERT_EQ(Button.AlertPanels().size(), 1);
    EXPECT_EQ(State(first), QStringLiteral("1"));
    EXPECT_EQ(State(second), QStringLiteral("0")) << "stays new while the button is full";
    TAlertPanel* panel = Button.AlertPanels().first();
    EXPECT_EQ(panel->AlertTitle(), QStringLiteral("Zmiana parametru"));
    const QList<QWidget*> labels = panel->NavigationPanelBrowser()->ControlList();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(static_cast<QLabel*>(labels[1])->text(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(static_cast<QLabel*>(labels[2])->text(), QStringLiteral("KASA1"));
    const QList<QWidget*> strip = panel->NavigationPanel()->ControlList();
    ASSERT_EQ(strip.size(), 2) << "the check box and the definition's icon";
    const QImage icon = TfAlertController::GetPng(AlertController().IL_Alert, 3).toImage();
    EXPECT_EQ(static_cast<QLabel*>(strip[1])->pixmap().toImage(), icon);
    EXPECT_EQ(panel->BalloonHint().Picture.toImage(), icon);

    // Tag carries the id of the recipient's row, not of the alert. Archiving removes the panel at
    // once, so its pointer is not used after this call.
    Engine.SetArchive(panel->Tag, nullptr);
    EXPECT_TRUE(Button.AlertPanels().isEmpty());
    EXPECT_EQ(State(first), QStringLiteral("3"));
    Engine.OnAlertTimer(&Timer);
    ASSERT_EQ(Button.AlertPanels().size(), 1);
    EXPECT_EQ(State(second), QStringLiteral("1"));

    Engine.SetRead(Button.AlertPanels().first()->Tag, nullptr);
    EXPECT_TRUE(Button.AlertPanels().first()->WasRead());
    EXPECT_EQ(State(second), QStringLiteral("2"));
    // With room for five, a full button cannot be why a single panel comes back: the refill leaves
    // out the archived row and keeps the other one's read state.
    Button.SetMaxCount(5);
    Engine.OnUserChange();
    ASSERT_EQ(Button.AlertPanels().size(), 1) << "the archived row stays off";
    EXPECT_TRUE(Button.AlertPanels().first()->WasRead());
}

TEST_F(AlertPollingTest, ADefinitionWithoutIconLeavesTheStripWithItsCheckBox)
{
    Engine.PrepareButton(&Button, {});
    // Posted directly because Post is bound to definition 3. Without an icon the strip gets no
    // label at all, not an empty one.
    Engine.PostAlert(4, QStringLiteral("Bez ikony"), QString(), 0, 7, 0, QStringLiteral("5"), 0, 0, 0, 0, 0, nullptr,
                     QString());
    Engine.OnAlertTimer(&Timer);
    ASSERT_EQ(Button.AlertPanels().size(), 1);
    EXPECT_EQ(Button.AlertPanels().first()->NavigationPanel()->ControlList().size(), 1);
    EXPECT_TRUE(Button.AlertPanels().first()->BalloonHint().Picture.isNull());
}

// The system data module's start-up patches end by telling the engine the user changed: the button is refilled.
TEST_F(AlertPollingTest, TheSessionsUserChangeRefillsTheButton)
{
    TDMsystem dm;
    // The module brings its own connections; the test's stay in use.
    GlobalFirmaDatabase = &Db.Firma;
    GlobalFirmaTransaction = &Db.FirmaTransaction;
    GlobalSystemDatabase = &Db.System;
    GlobalSystemTransaction = &Db.SystemTransaction;
    Engine.PrepareButton(&Button, {});
    Post(QStringLiteral("Czeka"));
    auto* utils = dm.findChild<TSystemUtils*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(utils, nullptr);
    // Preparing the button and posting do not fill it. Run does, without a timer tick.
    EXPECT_TRUE(Button.AlertPanels().isEmpty());
    utils->Run(false);
    ASSERT_EQ(Button.AlertPanels().size(), 1);
    EXPECT_EQ(Button.AlertPanels().first()->AlertText(), QStringLiteral("Czeka"));
}

} // namespace
