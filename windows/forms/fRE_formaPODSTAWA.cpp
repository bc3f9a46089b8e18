/*
 * Gives list windows their grid look and the calculator shortcut. Showing the form sends it the
 * same refresh message that announces a changed look, so both cases end in WMRefreshGridLook. Keys
 * are caught by a filter on the application, installed in the constructor and removed in the
 * destructor.
 */
#include "windows/forms/fRE_formaPODSTAWA.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "windows/forms/FormActivation.h"
#include "windows/forms/GridLook.h"
#include "windows/forms/OknaHooks.h"

#include <QApplication>
#include <QKeyEvent>

TfRE_formaPODSTAWA::TfRE_formaPODSTAWA(QWidget* AOwner) : TXPForm(AOwner)
{
    resize(603, 234);
    new TFormActivation(this, [this] { FormActivate(); });
    // The form sees every key pressed in its controls.
    qApp->installEventFilter(this);
}

TfRE_formaPODSTAWA::~TfRE_formaPODSTAWA()
{
    FDestroying = true;
    qApp->removeEventFilter(this);
}

void TfRE_formaPODSTAWA::FormActivate() {}

void TfRE_formaPODSTAWA::FormShow()
{
    QEvent refresh(WMRefreshGridLookType);
    // Sent, not posted, so the look is applied before FormShow returns.
    QApplication::sendEvent(this, &refresh);
}

bool TfRE_formaPODSTAWA::FormKeyDown(QKeyEvent* event)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // Both modifiers must be held, but others are tolerated: Ctrl+Shift+Alt+K matches too.
    if (event->key() != Qt::Key_K || (event->modifiers() & both) != both)
        return false;
    Okna::PokazKalkulator();
    return true;
}

void TfRE_formaPODSTAWA::WMRefreshGridLook() { GridLook::Apply(*this); }

void TfRE_formaPODSTAWA::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    // Runs on each show event, not just the first, so overrides must bear repetition.
    FormShow();
}

bool TfRE_formaPODSTAWA::event(QEvent* event)
{
    if (event->type() == WMRefreshGridLookType) {
        WMRefreshGridLook();
        return true;
    }
    return TXPForm::event(event);
}

// The application filter sees events of all its objects; the focus test also keeps a key passed on
// to parent widgets from counting twice.
bool TfRE_formaPODSTAWA::eventFilter(QObject* watched, QEvent* event)
{
    // The control may lie in this form shown as an MDI child, whose window is the main window.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() && watched->isWidgetType()
        && isAncestorOf(static_cast<QWidget*>(watched)) && FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return TXPForm::eventFilter(watched, event);
}
