/*
 * Tests a progress window with two bars, an animation, a title and a button for breaking off. The
 * layout tests create it from a table of settings and measure it without showing it. The others
 * step the bars or call ShowWindow, which with an operation set returns only when that operation
 * has ended, and without one returns at once. A zero-delay timer calls the window's own timer
 * handler, so the operation starts from the event loop without waiting for the interval.
 */
#include "controls/progress/oPostepOp.h"
#include "controls/tests/ControlsTestSupport.h"
#include "foundation/forms/vhProgressBar.h"
#include "foundation/forms/vhWaitingAnimate.h"
#include "foundation/forms/vhBitBtn.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The first five fields are the inputs, the picture's file name and the settings; the rest is the
// expected layout. The bar's width is checked even when the bar is hidden.
struct TProgressLayout {
    const char* picture;
    int32_t max1;
    int32_t max2;
    bool allowBreak;
    bool forceAnimation;
    int height;
    bool animation;
    bool bar1;
    int bar1Width;
    bool bar2;
};

class ProgressWindowLayoutTest : public ::testing::TestWithParam<TProgressLayout> {};

TEST_P(ProgressWindowLayoutTest, HeightBarsAnimationAndButtonFollowTheSettings)
{
    const TProgressLayout& c = GetParam();
    // The window has no parent, so the smart pointer is its only owner.
    std::unique_ptr<TfPostepOp> window(
        TfPostepOp::MCreate(nullptr, QStringLiteral("Przeliczanie dokumentów magazynowych"), c.max1, c.max2,
                            c.allowBreak, c.forceAnimation, QString()));
    EXPECT_EQ(window->height(), c.height);
    EXPECT_EQ(window->width(), 357);
    // The window is not shown yet, so isVisible() would be false for every child; isHidden() tells
    // which ones were switched off.
    EXPECT_EQ(!window->Animate1->isHidden(), c.animation);
    EXPECT_EQ(window->Animate1->Active(), c.animation);
    EXPECT_EQ(!window->Image1->isHidden(), !c.animation);
    EXPECT_EQ(!window->PB_main1->isHidden(), c.bar1);
    EXPECT_EQ(window->PB_main1->width(), c.bar1Width);
    EXPECT_EQ(!window->PB_main2->isHidden(), c.bar2);
    EXPECT_EQ(!window->BB_Przerwij->isHidden(), c.allowBreak);
    EXPECT_EQ(window->BB_Przerwij->text(), QStringLiteral("Przerwij"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Operacja w toku"));
    // A one-line title stands in the middle of the animation's height.
    EXPECT_EQ(window->L_Opis->width(), 292);
    EXPECT_LT(window->L_Opis->height(), 31);
    // A label 15 pixels high, for example, starts at 10 + (31 - 15) / 2 = 18.
    EXPECT_EQ(window->L_Opis->y(), 10 + (31 - window->L_Opis->height()) / 2);
    window->SetPosition1(c.max1 / 2);
    window->SetPosition2(c.max2 / 3);
    window->grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QLatin1String(c.picture)));
}

// The animation runs when there is no bar or when it is forced, and the image stands in for it
// otherwise. A bar raises the height from 62 to 80, and the break button adds 32 more. Two bars
// share the 331 pixels with a gap of 2, so the first gets (331 - 2) / 2 = 164, rounded down.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressWindowLayoutTest,
    ::testing::Values(TProgressLayout{"progress-window-62.png", 0, 0, false, false, 62, true, false, 331, false},
                      TProgressLayout{"progress-window-80.png", 10, 0, false, false, 80, false, true, 331, false},
                      TProgressLayout{"progress-window-80-two-bars.png", 10, 6, false, true, 80, true, true, 164, true},
                      TProgressLayout{"progress-window-112.png", 100, 0, true, false, 112, false, true, 331, false}));

TEST(ProgressWindowTest, SteppingTheFirstBarEmptiesTheSecondAndATextReplacesTheTitle)
{
    std::unique_ptr<TfPostepOp> window(TfPostepOp::MCreate(nullptr, QStringLiteral("Start"), 5, 3, false, false,
                                                           QStringLiteral("Import")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Import"));
    EXPECT_EQ(window->PB_main2->x(), window->PB_main1->x() + window->PB_main1->width() + 2);
    // Two steps bring the second bar to 2 of 3, so the later 0 can only come from stepping the
    // first bar.
    window->StepIt(2);
    window->StepIt(2);
    EXPECT_EQ(window->Position2(), 2);
    window->StepIt(1, QStringLiteral("Dokument 2"));
    EXPECT_EQ(window->Position1(), 1);
    EXPECT_EQ(window->Position2(), 0);
    EXPECT_EQ(window->Title(), QStringLiteral("Dokument 2"));
    // A step without a text leaves the last title in place.
    window->StepIt(1);
    EXPECT_EQ(window->Title(), QStringLiteral("Dokument 2"));
}

TEST(ProgressWindowTest, EscapeAsksBeforeCancellingAndClosingIsRefusedWhileTheOperationRuns)
{
    TMessageCatcher messages;
    std::unique_ptr<TfPostepOp> window(TfPostepOp::MCreate(nullptr, QStringLiteral("Przerywalne"), 10, 0, true,
                                                           false, QString()));
    int steps = 0;
    bool refusedToClose = false;
    bool cancelledAfterNo = true;
    // Runs inside ShowWindow, so the locals captured by reference are still alive. Results are
    // stored here and checked after the window has returned.
    window->SetOnOperation([&](TfPostepOp* sender) {
        sender->StepIt(1);
        ++steps;
        QTest::keyClick(sender, Qt::Key_Escape);
        cancelledAfterNo = sender->Przerwano();
        // Closing in the middle of the operation must leave the window visible and let the second
        // step run.
        sender->close();
        refusedToClose = sender->isVisible();
        sender->StepIt(1);
        ++steps;
        // The answer is set only now, so that the question raised by Escape cannot use it up.
        PresetAnswers = {TKomButtonType::kTak};
        QTest::mouseClick(sender->BB_Przerwij, Qt::LeftButton);
    });
    // The timer's first tick, without waiting for its interval.
    QTimer::singleShot(0, window.get(), [&] { window->Timer1Timer(); });
    window->ShowWindow();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Czy na pewno przerwać?")});
    EXPECT_FALSE(cancelledAfterNo);
    EXPECT_TRUE(refusedToClose);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(window->Przerwano());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(PresetAnswers.isEmpty());
}

TEST(ProgressWindowTest, WithoutAnOperationTheWindowIsShownAtOnceAndCannotBeBroken)
{
    std::unique_ptr<TfPostepOp> window(TfPostepOp::MCreate(nullptr, QStringLiteral("Bez operacji"), 10, 0, true,
                                                           false, QString()));
    window->ShowWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    // Breaking was allowed on creation, but with no operation to stop it is switched off, and the
    // height is 80 instead of the 112 needed with the button.
    EXPECT_FALSE(window->AllowBreak());
    EXPECT_EQ(window->height(), 80);
    EXPECT_FALSE(window->mask().isEmpty());
    // The mask cuts off the corner pixel but keeps the point 5 pixels in from both edges.
    EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window->mask().contains(QPoint(5, 5)));
}

TEST(ProgressWindowTest, AnErrorOfTheOperationComesBackToTheCaller)
{
    std::unique_ptr<TfPostepOp> window(TfPostepOp::MCreate(nullptr, QStringLiteral("Błędne"), 10, 0, true, false,
                                                           QString()));
    // The error is thrown under a timer callback, yet it has to reach the caller of ShowWindow
    // with its type kept and the window hidden.
    window->SetOnOperation([](TfPostepOp*) { throw EInOutError(QStringLiteral("dysk pełny")); });
    QTimer::singleShot(0, window.get(), [&] { window->Timer1Timer(); });
    EXPECT_THROW(window->ShowWindow(), EInOutError);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
