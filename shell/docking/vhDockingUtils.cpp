#include "shell/docking/vhDockingUtils.h"

#include "shell/desktop/VclUtils.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockTree.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QFrame>
#include <QPalette>
#include <QPointer>

namespace vhDockingUtils {

namespace {

QPointer<QWidget>& MainDockPanel()
{
    static QPointer<QWidget> panel;
    return panel;
}

} // namespace

QWidget* MainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TfRE_MNU*>(window) != nullptr)
            return window;
    }
    return nullptr;
}

QWidget* GetMainDockPanel()
{
    QPointer<QWidget>& panel = MainDockPanel();
    if (panel)
        return panel;
    QWidget* main = MainWindow();
    if (main == nullptr)
        return nullptr;
    QObject* found = TVclUtils::FindComponents(main, true, [](QObject*, QObject* aChild, bool& aExitSearch) {
                         auto* frame = qobject_cast<QFrame*>(aChild);
                         aExitSearch = frame != nullptr && DockSite::IsDockSite(frame);
                         return aExitSearch;
                     }).value(0);
    panel = qobject_cast<QWidget*>(found);
    return panel;
}

void SetMainDockPanel(QWidget* aPanel)
{
    MainDockPanel() = aPanel;
}

} // namespace vhDockingUtils

void TDockingUtils::UpdatePanelColor()
{
    QWidget* panel = vhDockingUtils::GetMainDockPanel();
    TvhDockManager* manager = TvhDockManager::GetInstance(panel);
    if (manager == nullptr)
        return;
    panel->setAutoFillBackground(manager->FormsList().size() >= 2);
    if (QWidget* parent = panel->parentWidget()) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        panel->setPalette(palette);
    }
}
