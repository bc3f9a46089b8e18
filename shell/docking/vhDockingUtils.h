#pragma once

#include "windows/forms/ActionList.h"

class QAction;
class QWidget;

// The shared rules of docking.
class TDockingUtils {
public:
    TDockingUtils() = delete;

    // Whether aControl fits beside (aCanVert) or below (aCanHoriz) the others of the site, or of the drop
    // control when one is given: at least its minimum size + 5 pixels must remain.
    static void CanDock(QWidget* aControl, QWidget* aDropControl, QWidget* aHostDockSite, bool& aCanVert,
                        bool& aCanHoriz);
    // Docks the form at the right side, else at the bottom; True when it sits in aDockSite afterwards.
    static bool Dock(QWidget* aForm, QWidget* aDockSite);
    // Floats a docked client of aHost at its present size; False when it is none.
    static bool UnDock(QWidget* aHost, QWidget* aClient);
    // Shows an MDI child window docked in aDockSite; True when handled.
    static bool ShowDockableForm(QWidget* aForm, QWidget* aDockSite);
    static bool FormDockable(QWidget* aForm);
    static int FormLastCloseAction(QWidget* aForm);
    // Whether the form has SetLockSizing (called with Value when it has).
    static bool SetFormLockSizing(QWidget* aForm, bool Value);
    // Hides the main dock panel while aLock is True.
    static void DockPanelLockPaint(bool aLock);
    // The main dock panel shows its parent's background while it holds fewer than 2 docked windows and
    // takes its parent's colour.
    static void UpdatePanelColor();
    static void ReUpdateAll(QWidget* aControl);
    // Space other parts of the main window may take later.
    static int ReservedPanelHeight();
    static int ReservedPanelWidth();
    // Close action 2: the window was freed at its last close.
    static constexpr int caFree = 2;
};

namespace vhDockingUtils {

// The ERP main window: the first top-level window of class TfRE_MNU or a descendant; null when none.
QWidget* MainWindow();
// The cached main dock panel; when none is cached, the first panel of the main window that is a dock
// site, which is then cached. Null without a main window.
QWidget* GetMainDockPanel();
void SetMainDockPanel(QWidget* aPanel);
// The same for the main window's tab strip (class TvhDockTabSet) that is a dock site.
QWidget* GetMainDockTabSet();
void SetMainDockTabSet(QWidget* aTabSet);

} // namespace vhDockingUtils
