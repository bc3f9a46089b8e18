/*
 * Keeps the application's event loop turning while a piece of work or a process runs. On the
 * application's thread both waits spin a local QEventLoop with a TInputBlock in place, and leave
 * it on a signal that the work or process has ended, or on a timeout for a process. On another
 * thread they block directly, with no filter or cursor.
 */
#include "platform/desktop/BusyWait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace BusyWait {

namespace {

bool OnApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

// Drops the user's input to every window of the application, and a window manager's request to close one,
// for its lifetime; a busy cursor shows meanwhile.
class TInputBlock : public QObject {
public:
    // An override cursor needs a QGuiApplication; under a plain QCoreApplication only the filter
    // is installed. FCursor remembers the choice, so the destructor pops a cursor only if one was
    // pushed.
    TInputBlock() : FCursor(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        QCoreApplication::instance()->installEventFilter(this);
        if (FCursor)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~TInputBlock() override
    {
        if (FCursor)
            QGuiApplication::restoreOverrideCursor();
        QCoreApplication::instance()->removeEventFilter(this);
    }
    TInputBlock(const TInputBlock&) = delete;
    TInputBlock& operator=(const TInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true ends the event's delivery here, before its receiver sees it.
        return DropsEvent(*event) || QObject::eventFilter(watched, event);
    }

private:
    const bool FCursor;
};

} // namespace

bool DropsEvent(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        // Spontaneous closes come from the window system; a close() called by the program itself
        // still goes through.
        return event.spontaneous();
    default:
        return false;
    }
}

void Run(const std::function<void()>& work)
{
    if (!OnApplicationThread()) {
        work();
        return;
    }
    std::exception_ptr error;
    // Capturing by reference works because Run does not return before the thread has ended.
    const std::unique_ptr<QThread> thread(QThread::create([&work, &error] {
        try {
            work();
        } catch (...) {
            // An exception leaving the thread's function would terminate the program, so it is
            // carried over to the caller's thread.
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    // The queued quit waits as an event for the loop, so work that ends before exec() still ends
    // the loop; a direct quit() at that moment would be lost.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    {
        const TInputBlock block;
        thread->start();
        loop.exec();
    }
    // finished is emitted shortly before the thread really ends. Waiting keeps the QThread from
    // being destroyed while running and makes error readable without a lock.
    thread->wait();
    if (error)
        std::rethrow_exception(error);
}

bool ForProcess(QProcess& process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    if (!OnApplicationThread()) {
        process.waitForFinished(timeoutMs);
        // The state decides, since waitForFinished also returns false for a process that had
        // already ended.
        return process.state() == QProcess::NotRunning;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A process that fails to start emits no finished signal, so this ends the wait. Errors that
    // leave it running, such as a failed write, do not.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    {
        const TInputBlock block;
        limit.start(timeoutMs);
        // The process may have ended while the waiting was being set up.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    // Whichever signal ended the loop, a process that has stopped by now counts as ended, even if
    // the limit ran out too.
    return process.state() == QProcess::NotRunning;
}

} // namespace BusyWait
