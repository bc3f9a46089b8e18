/*
 * Runs TZarzadcaPostep through its steps, its stack of tasks and its break question, and checks
 * the positions, texts and geometry that result. Managers made by the fixture take their time from
 * one field that Step moves forward, so the estimates can be compared exactly. Without an
 * operation a test steps the manager itself and ShowWindow returns at once. With one, TimerTimer
 * runs the operation while ShowWindow is waiting, so that test gathers its findings inside the
 * operation and checks them after the window has gone.
 */
#include "windows/progress/oZarzadcaPostep.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/forms/vhProgressBar.h"
#include "foundation/toolbox/GlobalDates.h"
#include "testing/WindowLayoutCheck.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace oZarzadcaPostep;

// TDateTime counts in days, so a second is 1/86400 of one.
const double Sekunda = 1.0 / 86400.0;

// A manager whose estimates count on a clock the test moves.
class ProgressManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<TZarzadcaPostep> Manager(int32_t max, bool allowBreak, const TOnOperationZ& operation = {})
    {
        auto manager = std::make_unique<TZarzadcaPostep>(QStringLiteral("Przeliczanie magazynu"),
                                                         QStringLiteral("Dokumenty"), max, allowBreak, false, operation);
        // The lambda reads the fixture's field at every call, so moving the field is enough to let
        // time pass; the fixture has to outlive the manager.
        manager->Now = [this] { return TDateTime(now); };
        return manager;
    }
    // Steps the current task, the clock moving the given seconds before each step.
    void Step(TZarzadcaPostep& manager, int steps, double seconds)
    {
        for (int i = 0; i < steps; ++i) {
            now += seconds * Sekunda;
            manager.StepIt();
        }
    }
    // isHidden tells whether the label itself was hidden. isVisible would be false for every label
    // while the window is not yet shown, as in most of these tests.
    static bool TimeShown(TZarzadcaPostep& manager) { return !manager.AktProgress()->FLabelCzas->isHidden(); }

    // Early in the day count, so that sums of seconds keep their milliseconds.
    double now = 0.5;
};

// A bar's maximum and the last position at which the time is still hidden. For 100 a fiftieth is
// only 2, so the three decides: hidden at 3, shown at 4. For 10000 a fiftieth is 200, but passing
// 50 is enough: hidden at 50, shown at 51.
struct TTimeCase {
    int32_t max;
    int32_t lastHidden;
};

class ProgressTimeTest : public ProgressManagerTest, public ::testing::WithParamInterface<TTimeCase> {};

TEST_P(ProgressTimeTest, TheRemainingTimeAppearsOnlyPastAFiftiethAndThreeOrPastFifty)
{
    const TTimeCase& c = GetParam();
    auto manager = Manager(c.max, false);
    Step(*manager, c.lastHidden, 2);
    EXPECT_EQ(manager->Position(), c.lastHidden);
    EXPECT_FALSE(TimeShown(*manager));
    Step(*manager, 1, 2);
    EXPECT_TRUE(TimeShown(*manager));
    const int32_t position = c.lastHidden + 1;
    // Every step so far took 2 s, so the rest is priced the same: with a maximum of 100 at
    // position 4, the 96 steps left give 192 s.
    const double remaining = 2.0 * (c.max - position);
    EXPECT_EQ(manager->AktProgress()->FLabelCzas->text(), Global::IloscCzasToStr(TDateTime(remaining * Sekunda), true, false));
    // Under a second left: no time.
    Step(*manager, 3, 0);
    manager->SetPosition(c.max - 2);
    // One step is left after this. For a maximum of 100, about 8 s spread over 99 steps leaves
    // some 0.08 s, well under the second.
    Step(*manager, 1, 0.001);
    EXPECT_FALSE(TimeShown(*manager));
}

INSTANTIATE_TEST_SUITE_P(Bars, ProgressTimeTest, ::testing::Values(TTimeCase{100, 3}, TTimeCase{10000, 50}));

TEST_F(ProgressManagerTest, SteppingPastTheMaximumStartsTheBarAgain)
{
    auto manager = Manager(3, false);
    Step(*manager, 3, 1);
    EXPECT_EQ(manager->Position(), 3);
    // The fourth step on a bar of 3 counts as the first of a new round, so the position is 1 and
    // not 0.
    Step(*manager, 1, 1);
    EXPECT_EQ(manager->Position(), 1);
    manager->SetWyswietlajCzas(false);
    Step(*manager, 2, 100);
    EXPECT_FALSE(TimeShown(*manager));
}

TEST_F(ProgressManagerTest, ATaskDescriptionStandsAboveItsBar)
{
    auto manager = Manager(10, false);
    for (const QString& opis : {QStringLiteral("Dokumenty"), QStringLiteral("Pozycje dokumentów magazynowych")}) {
        manager->SetOpisOperacji(opis);
        const TPanelElem& zadanie = *manager->AktProgress();
        EXPECT_GE(zadanie.FLabel->y(), 0) << opis.toStdString();
        // QRect::bottom is the last row inside the label, so it may be at most the row just above
        // the bar.
        EXPECT_LE(zadanie.FLabel->geometry().bottom(), zadanie.FProgressBar->y() - 1) << opis.toStdString();
    }
}

TEST_F(ProgressManagerTest, TasksStackAndAnEndedTaskPanelIsReused)
{
    auto manager = Manager(10, false);
    TfPostepOp_V2& window = *manager->Okno();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Postęp operacji"));
    // A task takes 50 and the rest of the window 60: 110 for one task, 160 for two.
    EXPECT_EQ(window.height(), 50 * 1 + 60);
    manager->DodajOknoPostepu(QStringLiteral("Pozycje"), 200);
    EXPECT_EQ(window.height(), 50 * 2 + 60);
    EXPECT_EQ(manager->AktualnyProgress(), 1);
    // The top is 50 for the heading plus 50 for the first task.
    EXPECT_EQ(manager->AktProgress()->geometry(), QRect(6, 100, 350, 50));
    EXPECT_EQ(manager->AktProgress()->FProgressBar->objectName(), QStringLiteral("ProgresBar"));
    Step(*manager, 5, 1);
    // Ending a task early, here after 5 of 200 steps, fills its bar, sets its time to zero and
    // makes the task below current again. The panel stays in the list.
    manager->EndStepIt();
    EXPECT_EQ(manager->AktualnyProgress(), 0);
    EXPECT_EQ(manager->ListaZadan()[1]->Position(), 200);
    EXPECT_EQ(manager->ListaZadan()[1]->FLabelCzas->text(), QStringLiteral("0:00:00"));
    // A task with a maximum of 0 is not added, so the first task remains current.
    manager->DodajOknoPostepu(QStringLiteral("Nowe"), 0);
    EXPECT_EQ(manager->AktualnyProgress(), 0);
    // The idle second panel is taken again with the new maximum, but it keeps its old description,
    // as the check below shows.
    manager->DodajOknoPostepu(QStringLiteral("Nowe"), 50);
    EXPECT_EQ(manager->AktualnyProgress(), 1);
    EXPECT_EQ(manager->Max(), 50);
    EXPECT_EQ(manager->OpisOperacji(), QStringLiteral("Pozycje"));
    EXPECT_EQ(manager->ListaZadan().size(), 2u);
    manager->SetOpisNagl(QStringLiteral("Zamknięcie miesiąca"));
    Step(*manager, 20, 3);
    manager->ShowWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/progress-manager.png"));
    manager->Close();
    EXPECT_FALSE(window.isVisible());
}

// A step's description longer than the first one, a long heading and the break button: the window grows to
// show every text whole, nothing over anything else.
TEST_F(ProgressManagerTest, TheWindowGrowsToShowLongTextsWhole)
{
    auto manager = std::make_unique<TZarzadcaPostep>(
        QStringLiteral("Przeliczanie stanów magazynowych i wartości zapasów wszystkich magazynów firmy"),
        QStringLiteral("Dokumenty"), 10, true, false, [](TZarzadcaPostep*) {});
    manager->DodajOknoPostepu(QStringLiteral("Pozycje"), 20);
    TfPostepOp_V2& window = *manager->Okno();
    // Measured after the second task is added, so that only the longer description can account for
    // the growth.
    const int before = window.height();
    manager->StepIt(QStringLiteral("Pozycje dokumentów magazynowych przyjęcia zewnętrznego i wewnętrznego z "
                                   "korektami wartości oraz ilości"));
    EXPECT_GT(window.height(), before);
    // A plain show returns at once and leaves the empty operation aside; the layout is checked
    // only once the window is exposed.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/progress-manager-long.png"));
    EXPECT_EQ(vhtest::LayoutFaults(window), std::vector<std::string>());
    const TPanelElem& zadanie = *manager->AktProgress();
    EXPECT_LE(zadanie.FLabel->geometry().bottom(), zadanie.FProgressBar->y() - 1);
    window.hide();
}

TEST_F(ProgressManagerTest, AQuestionsPauseIsNotCountedAndClosingWaitsForAConfirmedBreak)
{
    // Both flags start at the failing value, so an operation that never ran cannot pass the checks
    // after ShowWindow.
    bool refusedToClose = false;
    bool brokenAfterNo = true;
    QString shownAfterPause;
    std::unique_ptr<TZarzadcaPostep> manager;
    manager = Manager(100, true, [&](TZarzadcaPostep* sender) {
        Step(*sender, 10, 1);
        {
            // The person thinks for thirty seconds and answers no.
            TMessageRedirect redirect;
            redirect.Active = true;
            redirect.TextReceiver = [&](const QString& text) {
                EXPECT_EQ(text, QStringLiteral("Czy na pewno przerwać?"));
                now += 30 * Sekunda;
            };
            // The redirect lives only in this block, so the global pointer must be cleared before
            // the block ends.
            MessageRedirect = &redirect;
            QTest::keyClick(sender->Okno(), Qt::Key_Escape);
            MessageRedirect = nullptr;
        }
        brokenAfterNo = sender->Przerwano();
        Step(*sender, 1, 1);
        shownAfterPause = sender->AktProgress()->FLabelCzas->text();
        // With the break not yet confirmed, Close leaves the window standing while the operation
        // runs.
        sender->Close();
        refusedToClose = sender->Okno()->isVisible();
        // This answer is used up by the question the break button asks; the list is checked to be
        // empty at the end.
        PresetAnswers = {TKomButtonType::kTak};
        QTest::mouseClick(sender->BitButton(), Qt::LeftButton);
    });
    // The heading, the task and the footer with the break button, one under another.
    EXPECT_EQ(manager->Okno()->height(), 50 + 50 * 1 + 50 + 10);
    EXPECT_EQ(manager->BitButton()->text(), QStringLiteral("Przerwij"));
    // Queued before ShowWindow, since that call does not return until the operation is over; the
    // timer fires in its event loop.
    QTimer::singleShot(0, manager->Okno(), [&] { manager->TimerTimer(); });
    manager->ShowWindow();
    EXPECT_FALSE(brokenAfterNo);
    // Eleven steps took 11 counted seconds, so the 89 left need 89 s. Had the 30 s pause counted,
    // 41 s over 11 steps would have given about 332 s.
    EXPECT_EQ(shownAfterPause, Global::IloscCzasToStr(TDateTime(89 * Sekunda), true, false));
    EXPECT_TRUE(refusedToClose);
    EXPECT_TRUE(manager->Przerwano());
    EXPECT_FALSE(manager->Okno()->isVisible());
    EXPECT_TRUE(PresetAnswers.isEmpty());
    manager->ResetujStan();
    EXPECT_FALSE(manager->Przerwano());
    EXPECT_EQ(manager->Position(), 0);
}

TEST_F(ProgressManagerTest, WithoutAnOperationTheWindowShowsAtOnceWithoutBreaking)
{
    // A maximum of 0 gives no first task, so the window holds the Animate widget and an empty task
    // list.
    auto manager = Manager(0, true);
    EXPECT_TRUE(manager->ListaZadan().empty());
    EXPECT_NE(manager->Okno()->findChild<QWidget*>(QStringLiteral("Animate")), nullptr);
    manager->ShowWindow();
    EXPECT_TRUE(manager->Okno()->isVisible());
    // The break was asked for in the constructor, but with no operation to break ShowWindow turns
    // it off and hides the button.
    EXPECT_FALSE(manager->AllowBreak());
    EXPECT_TRUE(manager->BitButton()->isHidden());
    manager->Close();
}

} // namespace
