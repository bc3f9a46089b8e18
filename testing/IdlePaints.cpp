#include "testing/IdlePaints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QtCore/qtestsupport_core.h>
#include <QWidget>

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

// How long a window is left after its first picture before its paints count.
constexpr int SettlingMs = 100;

} // namespace

int PaintsWhileIdle(QWidget* aWindow, int aMs)
{
    {
        // A picture made now, whether or not the window had made one before.
        TPaintCounter first(aWindow);
        aWindow->update();
        if (!QTest::qWaitFor([&first] { return first.Paints > 0; }, 5000))
            return -1;
    }
    QTest::qWait(SettlingMs);
    TPaintCounter counter(aWindow);
    QTest::qWait(aMs);
    return counter.Paints;
}

} // namespace vhtest
