#include "windows/main/fRE_MNU.h"

#include "database/vhDbError.h"
#include "foundation/messages/komunikaty.h"

#include <QCloseEvent>

TfRE_MNU::TfRE_MNU(QWidget* AOwner) : TXPForm(AOwner) {}

bool TfRE_MNU::PotwierdzWyjscie()
{
    return fBezPytania || PytanieDomTak(QStringLiteral("Czy na pewno wyjść z programu?"), 100);
}

void TfRE_MNU::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = IsNetworkErrorShutdown() || !DisplayCloseQuery || PotwierdzWyjscie();
}

void TfRE_MNU::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        TXPForm::closeEvent(event);
    else
        event->ignore();
}
