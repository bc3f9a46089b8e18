#include "testing/IdlePaints.h"
#include "testing/TimeBounds.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QtCore/qtestsupport_core.h>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace vhtest {

namespace {

// Counts the paints of a window and of every control in it.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* aWindow) : FWindow(aWindow) { qApp->installEventFilter(this); }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }

    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && FWindow) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == FWindow || FWindow->isAncestorOf(widget))
                ++Paints;
        }
        return false;
    }

private:
    QPointer<QWidget> FWindow;
};

// How long a window is left after its first picture and its work before its paints count.
constexpr int SettlingMs = 100;
// How long a window's work may take.
constexpr int WorkLimitMs = 60000;

// Work the window set going on a timer of its own that runs once (a read a while after the rows).
bool Working(const QWidget* aWindow)
{
    const QList<QTimer*> timers = aWindow->findChildren<QTimer*>();
    return std::any_of(timers.cbegin(), timers.cend(),
                       [](const QTimer* timer) { return timer->isSingleShot() && timer->isActive(); });
}

} // namespace

int PaintsWhileIdle(QWidget* aWindow, int aMs)
{
    {
        // A picture made now, whether or not the window had made one before.
        TPaintCounter first(aWindow);
        aWindow->update();
        if (!QTest::qWaitFor([&first] { return first.Paints > 0; }, vhtest::EventWaitMs))
            return -1;
    }
    const QPointer<QWidget> window = aWindow;
    do {
        if (!QTest::qWaitFor([&window] { return window.isNull() || !Working(window); }, WorkLimitMs))
            return -1;
        QTest::qWait(SettlingMs);
    } while (!window.isNull() && Working(window));
    TPaintCounter counter(aWindow);
    QTest::qWait(aMs);
    return counter.Paints;
}

} // namespace vhtest
