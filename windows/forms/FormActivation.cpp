/*
 * Calls one callback from two sources. One is the form's own WindowActivate, seen through an event
 * filter; the other is aboutToActivate of the MDI sub-window holding the form. FollowSubWindow
 * renews the second link when the form's parent changes.
 */
#include "windows/forms/FormActivation.h"

#include <QEvent>
#include <QMdiArea>
#include <QWidget>

TFormActivation::TFormActivation(QWidget* AForm, std::function<void()> AOnActivate)
    : QObject(AForm), FForm(AForm), FOnActivate(std::move(AOnActivate))
{
    FForm->installEventFilter(this);
    FollowSubWindow();
}

void TFormActivation::FollowSubWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(FForm->parentWidget());
    if (sub == FSubWindow)
        return;
    // The QPointer is null once the old sub-window is deleted, so only a living one is
    // disconnected.
    if (FSubWindow)
        disconnect(FSubWindow, nullptr, this, nullptr);
    FSubWindow = sub;
    if (sub != nullptr)
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { FOnActivate(); });
}

// Needs a sub-window; eventFilter checks FSubWindow before calling.
bool TFormActivation::IsActiveSubWindow() const
{
    const QMdiArea* area = FSubWindow->mdiArea();
    return area != nullptr && area->activeSubWindow() == FSubWindow;
}

bool TFormActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FForm) {
        if (event->type() == QEvent::ParentChange)
            FollowSubWindow();
        // The top-level window's activation reaches every MDI child; only the active one is activated again.
        else if (event->type() == QEvent::WindowActivate && (!FSubWindow || IsActiveSubWindow()))
            FOnActivate();
    }
    return QObject::eventFilter(watched, event);
}
