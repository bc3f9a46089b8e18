#include "testing/IdlePaints.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window that reads its list in parts after it is shown, each part a while after the last on a timer that runs
// once, as a window reads its details: every part shows in each of its labels.
class TWindowReadingInParts : public QWidget {
public:
    TWindowReadingInParts()
    {
        auto* layout = new QVBoxLayout(this);
        for (QLabel*& label : FLabels)
            layout->addWidget(label = new QLabel(QStringLiteral("część 0"), this));
        FNextPart = new QTimer(this);
        FNextPart->setSingleShot(true);
        FNextPart->setInterval(100);
        connect(FNextPart, &QTimer::timeout, this, [this] {
            ++FPart;
            for (QLabel* label : FLabels)
                label->setText(QStringLiteral("część %1").arg(FPart));
            if (FPart < Parts)
                FNextPart->start();
        });
        FNextPart->start();
    }

    static constexpr int Parts = 8;
    int Part() const { return FPart; }

private:
    QLabel* FLabels[4] = {};
    QTimer* FNextPart = nullptr;
    int FPart = 0;
};

} // namespace

// The watch of an idle window waits for the work the window still does, however slow the machine: the parts read
// after the watch began are not paints of an idle window.
TEST(IdlePaints, TheWorkAWindowStillDoesOnItsTimersEndsBeforeItsPaintsCount)
{
    TWindowReadingInParts window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LE(vhtest::PaintsWhileIdle(&window), 1);
    EXPECT_EQ(window.Part(), TWindowReadingInParts::Parts);
}
