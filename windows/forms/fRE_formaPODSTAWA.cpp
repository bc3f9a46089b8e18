#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QEvent>

TfRE_formaPODSTAWA::TfRE_formaPODSTAWA(QWidget* AOwner) : TXPForm(AOwner)
{
    resize(603, 234);
}

void TfRE_formaPODSTAWA::FormActivate() {}

bool TfRE_formaPODSTAWA::event(QEvent* event)
{
    const bool result = TXPForm::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}
