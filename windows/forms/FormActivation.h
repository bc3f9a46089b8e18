#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

// Runs a form's activation handling each time the form becomes the one the user works in: a top-level
// form when its window is activated; a form shown in an MDI sub-window when that sub-window becomes the
// area's active one (switching between MDI children activates no top-level window), and when the main
// window is activated again while it is the active child. Owned by the form.
class TFormActivation : public QObject {
    Q_OBJECT

public:
    TFormActivation(QWidget* AForm, std::function<void()> AOnActivate);

    // The sub-window that holds the form in an MDI area; null for any other form.
    QMdiSubWindow* SubWindow() const { return FSubWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowSubWindow();
    bool IsActiveSubWindow() const;

    QWidget* FForm;
    std::function<void()> FOnActivate;
    QPointer<QMdiSubWindow> FSubWindow;
};
