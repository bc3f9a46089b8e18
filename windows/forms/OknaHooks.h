#pragma once

#include "platform/rtl/Currency.h"

#include <QList>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QObject;
class QWidget;

// The main window's docking front, made by the shell while docking is on.
class IDockFacade {
public:
    virtual ~IDockFacade() = default;

    // Hides the main window's parts that only MDI windows use.
    virtual void DisableComponentsAndActions() = 0;
    // Reads the user's window sets.
    virtual void LoadGroups() = 0;
    // Saves the open set and writes the user's window sets.
    virtual void SaveGroups() = 0;
    virtual void CloseAllForms() = 0;
    virtual int vhGetMDIChildCount() const = 0;
    // Null for an index outside 0 .. count - 1.
    virtual QWidget* vhGetMDIChildren(int I) const = 0;
    virtual QWidget* vhGetActiveMDIChild() const = 0;
};

// The program's list of open MDI windows, as the base windows tell it about theirs.
class IListaOkienMDI {
public:
    virtual ~IListaOkienMDI() = default;
    virtual void AddOknoMDI(QWidget* AForm) = 0;
    virtual bool DeleteOknoMDI(QWidget* AForm) = 0;
    virtual bool ActivateOknoMDI(QWidget* AForm) = 0;
    virtual bool ChangeCaptionOknoMDI(QWidget* AForm) = 0;
    // Null for a position outside the list.
    virtual QWidget* GetOkno(int32_t ANrOkna) const = 0;
    virtual int32_t CountOkien() const = 0;

protected:
    IListaOkienMDI() = default;
};

// What the base windows reach of the desktop shell above them: the calculator, docking and the list of
// open MDI windows. The shell fills the hooks at start; a hook left empty means the program has no such
// service: no calculator opens, docking is off and there is no window list.
struct TOknaHooks {
    // Shows the shared calculator window modally.
    std::function<void()> PokazKalkulator;
    // Shows the calculator on the page with its close-and-copy command; true with its result after OK.
    std::function<bool(Currency& Result, uint8_t Page, const QList<Currency>& StartValues)> PokazKalkulatorPrzepisz;
    // Whether docking is switched on for the program.
    std::function<bool()> DockingOn;
    // The action last executed from the main menu, which the store then forgets.
    std::function<QAction*()> TakeLastExecAction;
    // Remembers the action just executed from the main menu.
    std::function<void(QAction*)> SetLastExecAction;
    // The docking front of the main window aMnu; null while docking is off.
    std::function<std::unique_ptr<IDockFacade>(QWidget* aMnu)> UtworzDockFacade;
    // Shows an MDI child window docked in the main window; false when the window stays an MDI child.
    std::function<bool(QWidget* aForm)> PokazDokowane;
    // The program-wide list of open MDI windows, made on first request.
    std::function<IListaOkienMDI*()> ListaOkienMDI;
    // The main window's MDI area that non-modal windows open in.
    std::function<QMdiArea*()> ObszarMDI;
};

extern TOknaHooks OknaHooks;

namespace Okna {

void PokazKalkulator();
// False with Result 0 without a calculator or when it was not closed with OK.
bool PokazKalkulatorPrzepisz(Currency& Result, uint8_t Page, const QList<Currency>& StartValues);
bool DockingOn();
QAction* TakeLastExecAction();
void SetLastExecAction(QAction* aAction);
// Null without a docking front.
std::unique_ptr<IDockFacade> UtworzDockFacade(QWidget* aMnu);
// False without docking or when the window was not docked.
bool PokazDokowane(QWidget* aForm);
IListaOkienMDI* ListaOkienMDI();
// Null without an MDI area.
QMdiArea* ObszarMDI();

} // namespace Okna
