#pragma once

#include "foundation/forms/FromEventKeyDown.h"

#include <QDialog>
#include <functional>

class QTimer;

// A handler taking the object that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The number of base forms shown modally right now (suppressed ones do not count).
extern int XPFormModalCount;

// The base of the framework's forms. Unattended hosts can suppress forms by class name: a suppressed
// form shows nothing, ShowModal returns a preset result and an optional handler runs instead. The
// settings are process-wide per class name; those stored under "TXPForm" are the default for every
// class. Descendants declare Q_OBJECT, since the class name is what the settings are kept under.
class TXPForm : public QDialog {
    Q_OBJECT

public:
    explicit TXPForm(QWidget* parent = nullptr);

    // The form's class name without namespaces.
    QString ClassName() const;

    bool IgnoreShow() const;
    void SetIgnoreShow(bool value);
    int IgnoreShowModalResult() const;
    void SetIgnoreShowModalResult(int value);
    TNotifyEvent OnIgnoreShow() const;
    // An empty handler clears it: the class then no longer falls back to the handler of TXPForm.
    void SetOnIgnoreShow(const TNotifyEvent& value);

    // Shows the form, or runs the class's OnIgnoreShow handler when the class is suppressed.
    void Show();
    // The modal result; a suppressed class returns its IgnoreShowModalResult without showing anything.
    virtual int ShowModal();
    int exec() override;
    void setVisible(bool visible) override;

    // The form's active control: the one that has, or gets when the form is activated, the focus.
    QWidget* GetActiveControl() const;
    // Makes the control the active one (the focus moves there); none clears the form's focus.
    void SetActiveControl(QWidget* control);

    // Re-applies the form's look after a theme change.
    virtual void RefreshTheme();

    // The key handlers every base form runs before its own key handling; made on first call.
    static TFromEventKeyDownLista* GetFromEventKeyDownLista();

protected:
    // The focus-correction tick after activation.
    virtual void CorrectFocus();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Set by descendants that close themselves at the first focus correction after they are shown.
    bool FCloseOnActivate = false;
    // Kept for descendants; the base form does not read it.
    bool FDontDock = false;

private:
    void DoIgnoreShow();

    QTimer* FCorrectFocusTimer = nullptr; // created on first activation, owned by the form
};
