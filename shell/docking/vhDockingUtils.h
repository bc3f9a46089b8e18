#pragma once

#include <QObject>

class QAction;
class QWidget;

// The main window's list of the actions that open windows: its child actions.
class TActionList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

// The shared rules of docking.
class TDockingUtils {
public:
    TDockingUtils() = delete;

    // The main dock panel shows its parent's background while it holds fewer than 2 docked windows and
    // takes its parent's colour.
    static void UpdatePanelColor();
};

namespace vhDockingUtils {

// The ERP main window: the first top-level window of class TfRE_MNU or a descendant; null when none.
QWidget* MainWindow();
// The cached main dock panel; when none is cached, the first panel of the main window that is a dock
// site, which is then cached. Null without a main window.
QWidget* GetMainDockPanel();
void SetMainDockPanel(QWidget* aPanel);

} // namespace vhDockingUtils
