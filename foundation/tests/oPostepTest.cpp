/*
 * Drives TZarzadcaPostep, which keeps a stack of progress tasks in one window. A test pushes a
 * task with DodajOknoPostepu, advances it with StepIt, reads the panel, bar and window in between,
 * and pops it with EndStepIt. Given a breakable operation, DodajOknoPostepu runs the callback
 * itself and returns when it is over, but the task stays until EndStepIt. The tests also share two
 * globals, ServerHelper and PresetAnswers, which the fixture resets after each test.
 */
#include "foundation/forms/oPostep.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/tests/TestServerHelper.h"
#include "platform/rtl/Exception.h"
#include "testing/WindowLayoutCheck.h"

#include <QCoreApplication>
#include <QDir>

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gives each test its own manager. The manager outlives TearDown, so it is destroyed when
// ServerHelper is already null again.
class ProgressTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A host set by a test is a local of its body and is gone by now, so the pointer must not
        // stay behind for the next test.
        ServerHelper = nullptr;
        // An answer left unused by a test that failed early would otherwise reply to a question in
        // a later one.
        PresetAnswers.clear();
    }

    // A modal loop that hangs would stop the whole run: end it after a generous time.
    void GuardModalLoop()
    {
        // The window is the timer's context object, so the timer dies with it and cannot call into
        // a manager that no longer exists.
        QTimer::singleShot(10000, manager.Okno(), [this] { manager.Okno()->done(QDialog::Rejected); });
    }

    TZarzadcaPostep manager;
};

// One row of the scaling table: a task of count steps and the bar expected for it. In each row
// stepsForOneBarStep * barMax equals count (2 * 125 = 250), so the bar ends exactly full. A
// divCheck of 0 stands for a short task, whose bar moves on each step.
struct TScaling {
    int32_t count;
    int32_t divCheck;
    int32_t barMax;
    int32_t stepsForOneBarStep;
};

class ProgressScalingTest : public ProgressTest, public ::testing::WithParamInterface<TScaling> {};

TEST_P(ProgressScalingTest, TheBarAdvancesOncePerDivCheckSteps)
{
    // The expected divCheck agrees with count / 100 in whole numbers: 250 gives 2, 10000 gives 100
    // and 50 gives 0.
    const TScaling& c = GetParam();
    manager.DodajOknoPostepu(QStringLiteral("Pobieranie"), c.count, false, true, {});
    TPanelElem& task = *manager.AktProgress();
    EXPECT_EQ(task.fDivCheck, c.divCheck);
    EXPECT_EQ(task.fMax, c.barMax);
    EXPECT_EQ(task.FProgressBar->Max(), c.barMax);
    EXPECT_FALSE(task.FProgressBar->isHidden());
    // Stops one step short of the first bar move: 99 steps for a count of 10000, none at all for
    // 50.
    for (int i = 1; i < c.stepsForOneBarStep; ++i)
        manager.StepIt();
    EXPECT_EQ(task.FProgressBar->Position(), 0);
    manager.StepIt();
    EXPECT_EQ(task.FProgressBar->Position(), 1);
    // Makes the rest of the count. For 250 that is 1 step in the first loop, 1 between the loops
    // and 248 here, which leaves the bar at 125.
    for (int i = c.stepsForOneBarStep; i < c.count; ++i)
        manager.StepIt();
    EXPECT_EQ(task.FProgressBar->Position(), c.barMax);
    // The step counter is back at 0 after the full count, while the bar stays at its maximum.
    EXPECT_EQ(task.fCurrent, 0);
    manager.EndStepIt();
}

INSTANTIATE_TEST_SUITE_P(Counts, ProgressScalingTest,
                         ::testing::Values(TScaling{250, 2, 125, 2}, TScaling{10000, 100, 100, 100},
                                           TScaling{50, 0, 50, 1}));

TEST_F(ProgressTest, ATaskWithoutCountShowsTheIconAndNoBar)
{
    manager.DodajOknoPostepu(QStringLiteral("Czekaj"), 0, false, false, {});
    const TPanelElem& task = *manager.AktProgress();
    EXPECT_TRUE(task.FProgressBar->isHidden());
    EXPECT_FALSE(task.FAnimateNaPanel->isHidden());
    EXPECT_EQ(task.FAnimateNaPanel->size(), QSize(32, 32));
    EXPECT_FALSE(task.FAnimateNaPanel->Active());
    // The label starts at or after the right edge of the icon, so the two cannot overlap.
    EXPECT_GE(task.FLabel->x(), task.FAnimateNaPanel->x() + task.FAnimateNaPanel->width());
    EXPECT_EQ(task.FLabel->text(), QStringLiteral("Czekaj"));
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the faults found.
    EXPECT_EQ(vhtest::LayoutFaults(*manager.Okno()), std::vector<std::string>());
    manager.EndStepIt();
}

TEST_F(ProgressTest, AStepTextReplacesTheDescription)
{
    manager.DodajOknoPostepu(QStringLiteral("Start"), 10, false, true, {});
    manager.StepIt(QStringLiteral("Rekord 1"));
    EXPECT_EQ(manager.OpisOperacji(), QStringLiteral("Rekord 1"));
    // A step without a text moves the task on but keeps the last text given.
    manager.StepIt();
    EXPECT_EQ(manager.OpisOperacji(), QStringLiteral("Rekord 1"));
    manager.EndStepIt();
}

TEST_F(ProgressTest, NestedTasksEndInnerFirst)
{
    manager.DodajOknoPostepu(QStringLiteral("Zewnętrzne"), 100, false, true, {});
    TPanelElem* outer = manager.AktProgress();
    EXPECT_TRUE(manager.Okno()->isVisible());
    // The window takes 50 pixels for each task plus a fixed 67: 117 for one task, 167 for two.
    EXPECT_EQ(manager.Okno()->height(), 1 * 50 + 67);
    manager.DodajOknoPostepu(QStringLiteral("Wewnętrzne"), 20, false, true, {});
    EXPECT_EQ(manager.Okno()->height(), 2 * 50 + 67);
    // The index counts from 0, so 1 is the second, inner task.
    EXPECT_EQ(manager.AktualnyProgress(), 1);
    EXPECT_EQ(manager.AktProgress()->y(), 100);
    manager.EndStepIt();
    EXPECT_EQ(manager.ListaZadan().size(), 1u);
    // Ending the inner task makes the same outer panel current again, and the window stays up
    // until the last task ends.
    EXPECT_EQ(manager.AktProgress(), outer);
    EXPECT_TRUE(manager.Okno()->isVisible());
    manager.EndStepIt();
    EXPECT_TRUE(manager.ListaZadan().empty());
    EXPECT_EQ(manager.AktProgress(), nullptr);
    EXPECT_FALSE(manager.Okno()->isVisible());
}

// The window serves every task of the program: a heading set for one task (a data copy's) stays while it and
// the tasks within it run, and the next task, which sets none (a grid's copy, marking), is headed as a new one.
TEST_F(ProgressTest, AHeadingGoesWithTheLastTaskItHeaded)
{
    const QString archiwum = QStringLiteral("Archiwizacja bazy firmy: FIRMA01");
    // The heading is set while no task exists yet, and it then belongs to the outermost task added
    // next.
    manager.SetOpisNagl(archiwum);
    manager.DodajOknoPostepu(QStringLiteral("Kopiowanie"), 0, false, true, {});
    manager.DodajOknoPostepu(QStringLiteral("Wewnętrzne"), 20, false, true, {});
    manager.EndStepIt();
    // Ending the inner task must not reset the heading, because the outer one is still running.
    EXPECT_EQ(manager.OpisNagl(), archiwum);
    manager.EndStepIt();
    manager.DodajOknoPostepu(QStringLiteral("Kopiowanie danych"), 10, false, true, {});
    EXPECT_EQ(manager.OpisNagl(), QStringLiteral("Zadanie w toku"));
    manager.EndStepIt();
}

// Long texts wrap and push what lies below them down: the title, the descriptions and the bars all show.
TEST_F(ProgressTest, LongTextsTakeTheHeightTheyNeed)
{
    manager.SetOpisNagl(QStringLiteral("Archiwizacja bazy firmy: FIRMA01 wraz z dokumentami zewnętrznymi i załącznikami"));
    manager.DodajOknoPostepu(QStringLiteral("Kopiowanie"), 0, false, true, {});
    manager.DodajOknoPostepu(
        QStringLiteral("Przeliczanie stanów magazynowych wszystkich towarów w dokumentach przychodowych i rozchodowych"),
        500, false, true, {});
    const TPanelElem& inner = *manager.AktProgress();
    // The picture is only for looking at; the result of saving it is not checked.
    manager.Okno()->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("progress-long-texts.png")));
    EXPECT_EQ(vhtest::LayoutFaults(*manager.Okno()), std::vector<std::string>());
    // For whole numbers this means at least two text lines high, which proves that the description
    // wrapped.
    EXPECT_GT(inner.FLabel->height(), 2 * inner.FLabel->fontMetrics().height() - 1);
    EXPECT_GE(inner.FProgressBar->y(), inner.FLabel->y() + inner.FLabel->height());
    EXPECT_FALSE(inner.FProgressBar->isHidden());
    manager.EndStepIt();
    manager.EndStepIt();
}

TEST_F(ProgressTest, AfterAnInterruptStepsDoNothingUntilTheFirstTaskEnds)
{
    manager.DodajOknoPostepu(QStringLiteral("Długie"), 10, false, true, {});
    manager.StepIt();
    manager.Przerwij();
    manager.StepIt();
    manager.StepIt();
    // Only the step made before the interrupt was counted.
    EXPECT_EQ(manager.AktProgress()->fCurrent, 1);
    EXPECT_TRUE(manager.Przerwano());
    // A task added after an interrupt is refused and the list keeps its one entry, so a single
    // EndStepIt below closes everything and clears the interrupt.
    manager.DodajOknoPostepu(QStringLiteral("Nic"), 10, false, true, {});
    EXPECT_EQ(manager.ListaZadan().size(), 1u);
    manager.EndStepIt();
    EXPECT_FALSE(manager.Przerwano());
}

TEST_F(ProgressTest, TheInterruptButtonAsksAndStopsTheBreakableOperation)
{
    // Answers yes to the question the interrupt button asks, so that no one has to click.
    PresetAnswers = {TKomButtonType::kTak};
    int stepsDone = 0;
    bool refusedToClose = false;
    std::vector<std::string> faults;
    GuardModalLoop();
    manager.DodajOknoPostepu(QStringLiteral("Przerywalne"), 100, true, true, [&] {
        // The layout is examined while the window is up, but compared after the call, when the
        // window is already hidden.
        faults = vhtest::LayoutFaults(*manager.Okno());
        manager.StepIt();
        ++stepsDone;
        // Closing the window is refused while the operation runs; only the button may interrupt
        // it.
        manager.Okno()->close();
        refusedToClose = manager.Okno()->isVisible();
        ASSERT_NE(manager.BitButton(), nullptr);
        // The click is handled before it returns, so the next StepIt already meets the interrupt
        // and fCurrent stays at 1.
        manager.BitButton()->click();
        manager.StepIt();
    });
    EXPECT_TRUE(refusedToClose);
    EXPECT_EQ(stepsDone, 1);
    EXPECT_TRUE(manager.Przerwano());
    EXPECT_EQ(manager.AktProgress()->fCurrent, 1);
    EXPECT_FALSE(manager.Okno()->isVisible());
    EXPECT_EQ(manager.BitButton()->text(), QStringLiteral("Przerwij"));
    EXPECT_EQ(faults, std::vector<std::string>());
    // The interrupt can still be read after the call returns; ending the task is what clears it
    // along with the permission to break.
    manager.EndStepIt();
    EXPECT_FALSE(manager.Przerwano());
    EXPECT_FALSE(manager.AllowBreak());
}

TEST_F(ProgressTest, AnErrorOfTheBreakableOperationComesBackToTheCaller)
{
    GuardModalLoop();
    EXPECT_THROW(manager.DodajOknoPostepu(QStringLiteral("Błędne"), 10, true, false,
                                          [] { throw EInOutError(QStringLiteral("dysk pełny")); }),
                 EInOutError);
    EXPECT_FALSE(manager.Okno()->isVisible());
    // The failed operation leaves its task in the list, so the caller still has to end it.
    manager.EndStepIt();
}

TEST_F(ProgressTest, AServerProcessShowsNoWindowButStillRunsTheOperation)
{
    TTestServerHelper host(true);
    ServerHelper = &host;
    manager.DodajOknoPostepu(QStringLiteral("Serwer"), 10, false, true, {});
    EXPECT_FALSE(manager.Okno()->isVisible());
    manager.StepIt();
    // Steps are counted even though no window is shown.
    EXPECT_EQ(manager.Position(), 1);
    manager.EndStepIt();

    bool ran = false;
    manager.DodajOknoPostepu(QStringLiteral("Serwer przerywalny"), 10, true, true, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(manager.Okno()->isVisible());
    manager.EndStepIt();
}

TEST_F(ProgressTest, PropertiesWorkOnTheCurrentTaskOnly)
{
    // Without a current task the setter has no effect and the getter gives an empty text, while
    // the heading has its default.
    manager.SetOpisOperacji(QStringLiteral("bez zadania"));
    EXPECT_EQ(manager.OpisOperacji(), QString());
    EXPECT_EQ(manager.OpisNagl(), QStringLiteral("Zadanie w toku"));
    manager.DodajOknoPostepu(QStringLiteral("Zadanie"), 10, false, true, {});
    manager.SetMax(1000);
    EXPECT_EQ(manager.Max(), 1000);
    // Changing the maximum rescales the bar to 10 steps for each bar position. Position is given
    // in steps, so 500 puts the bar at 500 / 10 = 50.
    EXPECT_EQ(manager.AktProgress()->fDivCheck, 10);
    manager.SetPosition(500);
    EXPECT_EQ(manager.AktProgress()->FProgressBar->Position(), 50);
    manager.SetWyswietlajOpisOperacji(false);
    EXPECT_FALSE(manager.WyswietlajOpisOperacji());
    manager.EndStepIt();
}

TEST_F(ProgressTest, TheProcessWideManagerIsCreatedOnce)
{
    TZarzadcaPostep* first = PodajZarzadcePostepu();
    EXPECT_EQ(PodajZarzadcePostepu(), first);
    ZwolnijZarzadcePostepu();
    // Only non-null is checked, since a new manager may well get the address of the released one.
    // It has to be released in its turn.
    EXPECT_NE(PodajZarzadcePostepu(), nullptr);
    ZwolnijZarzadcePostepu();
}

} // namespace
