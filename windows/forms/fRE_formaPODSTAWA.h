#pragma once

#include "foundation/forms/XPForm.h"

#include <QEvent>

class QKeyEvent;

// The base of the list windows and of their small dialogs: it gives its DB grids the user's grid look
// (colours, fonts, drawing style, mark picture) when shown and on the message that the look changed, and
// opens the calculator on Ctrl+Shift+K from any of its controls.
class TfRE_formaPODSTAWA : public TXPForm {
    Q_OBJECT

public:
    // The message that the user's grid look changed; the main window posts it to every MDI child.
    static constexpr QEvent::Type WMRefreshGridLookType = static_cast<QEvent::Type>(2025);

    explicit TfRE_formaPODSTAWA(QWidget* AOwner = nullptr);
    ~TfRE_formaPODSTAWA() override;

    // Descendants call it first from their own activation handling.
    virtual void FormActivate();
    virtual void FormShow();
    // True while the form is being destroyed.
    bool IsDestroying() const { return FDestroying; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Ctrl+Shift+K opens the calculator; true when the key was used.
    virtual bool FormKeyDown(QKeyEvent* event);
    void WMRefreshGridLook();

private:
    bool FDestroying = false;
};
