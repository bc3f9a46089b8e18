/*
 * Builds a tinted rectangle that lets clicks through and never takes activation, and passes each
 * move of the dock variant on to the drag set on it.
 */
#include "shell/docking/vhTransparentForms.h"

#include "shell/docking/vhDragObjects.h"

#include <QPalette>

TTransparentForm::TTransparentForm(QWidget* aOwner) : QWidget(aOwner)
{
    // Inside a constructor this virtual call runs this class's version, even when a derived class
    // overrides it.
    ApplyTransparency();
}

void TTransparentForm::ApplyTransparency()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                   | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
    setPalette(colours);
    setWindowOpacity(AlphaBlendValue / 255.0);
}

void TDockTransparentForm::moveEvent(QMoveEvent* aEvent)
{
    TTransparentForm::moveEvent(aEvent);
    // The QPointer turns null once the drag is destroyed, so a later move does nothing here.
    if (fDragDockObject)
        fDragDockObject->UpdateIndicator();
}
