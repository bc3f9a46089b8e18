/*
 * Forwards each call to the matching function in the global OknaHooks and, when that hook is
 * empty, does nothing or gives a neutral result, so callers need no check of their own. Hooks are
 * tested anew at each call, so one filled later takes effect at once.
 */
#include "windows/forms/OknaHooks.h"

TOknaHooks OknaHooks;

namespace Okna {

void PokazKalkulator()
{
    if (OknaHooks.PokazKalkulator)
        OknaHooks.PokazKalkulator();
}

bool PokazKalkulatorPrzepisz(Currency& Result, uint8_t Page, const QList<Currency>& StartValues)
{
    Result = Currency();
    if (!OknaHooks.PokazKalkulatorPrzepisz)
        return false;
    if (OknaHooks.PokazKalkulatorPrzepisz(Result, Page, StartValues))
        return true;
    // The hook gets Result by reference and may have written to it before refusing, so it is
    // cleared again.
    Result = Currency();
    return false;
}

bool DockingOn() { return OknaHooks.DockingOn && OknaHooks.DockingOn(); }

QAction* TakeLastExecAction() { return OknaHooks.TakeLastExecAction ? OknaHooks.TakeLastExecAction() : nullptr; }

void SetLastExecAction(QAction* aAction)
{
    if (OknaHooks.SetLastExecAction)
        OknaHooks.SetLastExecAction(aAction);
}

std::unique_ptr<IDockFacade> UtworzDockFacade(QWidget* aMnu)
{
    return OknaHooks.UtworzDockFacade ? OknaHooks.UtworzDockFacade(aMnu) : nullptr;
}

bool PokazDokowane(QWidget* aForm) { return OknaHooks.PokazDokowane && OknaHooks.PokazDokowane(aForm); }

IListaOkienMDI* ListaOkienMDI() { return OknaHooks.ListaOkienMDI ? OknaHooks.ListaOkienMDI() : nullptr; }

QMdiArea* ObszarMDI() { return OknaHooks.ObszarMDI ? OknaHooks.ObszarMDI() : nullptr; }

} // namespace Okna
