/*
 * Checks the progress bar's defaults, limits and painting, and the frame counter of the waiting
 * animation. Painting is tested by grabbing the widget into an image and reading pixels well
 * inside the filled and empty parts. The animation test runs the event loop itself, since frames
 * advance only while events are processed.
 */
#include "foundation/forms/vhProgressBar.h"
#include "foundation/forms/vhWaitingAnimate.h"
#include "testing/TimeBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(vhProgressBarTest, StartsWithItsDefaults)
{
    TvhProgressBar bar;
    EXPECT_EQ(bar.ProgressColor(), 0xFFB442);
    EXPECT_EQ(bar.BackColor(), 0xF0EBE6);
    EXPECT_EQ(bar.BorderColor(), 0xC0C0C0);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_TRUE(bar.ShowBorder());
    EXPECT_FALSE(bar.ShowText());
    EXPECT_EQ(bar.Orientation(), TProgressBarOrientation::pbHorizontal);
    EXPECT_EQ(bar.width(), 150);
}

TEST(vhProgressBarTest, SettersKeepMinBelowMaxAndClampThePosition)
{
    TvhProgressBar bar;
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetMax(40);
    EXPECT_EQ(bar.Position(), 40);
    // The minimum has to stay below the maximum of 40, so it stops at 39. The next call is limited
    // the other way: 10 is raised to 39 + 1 = 40.
    bar.SetMin(40);
    EXPECT_EQ(bar.Min(), 39);
    bar.SetMax(10);
    EXPECT_EQ(bar.Max(), 40);
    bar.SetPosition(-5);
    EXPECT_EQ(bar.Position(), 39);
    // A step of 0 becomes 1, so StepIt moves from 39 to 40.
    bar.SetStep(0);
    EXPECT_EQ(bar.Step(), 1);
    bar.StepIt();
    EXPECT_EQ(bar.Position(), 40);
    bar.StepBy(-1);
    EXPECT_EQ(bar.Position(), 39);
}

TEST(vhProgressBarTest, FillsPositionTimesLengthOverMaxAndShowsTruncatedPercent)
{
    QWidget owner;
    TvhProgressBar bar(&owner);
    bar.setGeometry(0, 0, 200, 12);
    bar.SetMax(300);
    bar.SetPosition(100);
    // 100 * 200 / 300 is 66.67 and the percentage 33.3; both are cut, not rounded.
    EXPECT_EQ(bar.FilledLength(), 66);
    EXPECT_EQ(bar.PercentText(), QStringLiteral("33%"));
    bar.SetShowBorder(false);
    const QImage picture = bar.grab().toImage();
    // Colours keep red in the lowest byte, so 0xFFB442 is painted as red 0x42, green 0xB4, blue
    // 0xFF.
    EXPECT_EQ(picture.pixelColor(10, 6), QColor(0x42, 0xB4, 0xFF));
    EXPECT_EQ(picture.pixelColor(150, 6), QColor(0xE6, 0xEB, 0xF0));

    bar.SetOrientation(TProgressBarOrientation::pbVertical);
    bar.setGeometry(0, 0, 12, 300);
    const QImage vertical = bar.grab().toImage();
    // A vertical bar fills from the bottom: a third of 300 pixels is filled, which includes row
    // 290 but not row 10.
    EXPECT_EQ(vertical.pixelColor(6, 290), QColor(0x42, 0xB4, 0xFF));
    EXPECT_EQ(vertical.pixelColor(6, 10), QColor(0xE6, 0xEB, 0xF0));
}

TEST(vhWaitingAnimateTest, AdvancesItsFrameOnlyWhileActive)
{
    TvhWaitingAnimate icon;
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_FALSE(icon.Active());
    EXPECT_EQ(icon.AnimationSpeed(), 150);
    icon.SetAnimationSpeed(5);
    icon.SetActive(true);
    QElapsedTimer clock;
    clock.start();
    // The deadline ends the loop if frames do not advance, so a failure shows in the check below
    // instead of a hang.
    while (icon.Frame < 2 && clock.elapsed() < vhtest::EventWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(icon.Frame, 2);
    icon.SetActive(false);
    const int32_t frame = icon.Frame;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(icon.Frame, frame);
}

} // namespace
