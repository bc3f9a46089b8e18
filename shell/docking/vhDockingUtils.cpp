/*
 * Finds the main window's dock panel and tab strip, tests whether a form fits in a dock site, and
 * moves forms in and out of it. CanDock only measures; Dock and ShowDockableForm pass its two
 * answers to DockStep, which asks the site's dock manager to insert the form. Except when
 * ShowDockableForm sends a form straight to the main strip, both run DockStep before and after
 * show(), then refresh the panel's colour and layout. The pointers to panel and strip are cached
 * for the whole process and searched again once the widget is gone.
 */
#include "shell/docking/vhDockingUtils.h"

#include "shell/desktop/VclUtils.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockProtocol.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockTree.h"
#include "shell/docking/vhDragObjects.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <algorithm>

namespace vhDockingUtils {

namespace {

// The QPointer turns null when the panel is destroyed, so the next lookup searches again instead
// of handing out a dangling pointer.
QPointer<QWidget>& MainDockPanel()
{
    static QPointer<QWidget> panel;
    return panel;
}

QPointer<QWidget>& MainDockTabSet()
{
    static QPointer<QWidget> tabSet;
    return tabSet;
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
    // aExitSearch is set at the first match, and value(0) turns an empty result into null. A null
    // result is stored too, but it fails the cache test above, so the next call searches again.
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

QWidget* GetMainDockTabSet()
{
    QPointer<QWidget>& tabSet = MainDockTabSet();
    if (tabSet)
        return tabSet;
    QWidget* main = MainWindow();
    if (main == nullptr)
        return nullptr;
    QObject* found = TVclUtils::FindComponents(main, true, [](QObject*, QObject* aChild, bool& aExitSearch) {
                         auto* widget = qobject_cast<QWidget*>(aChild);
                         // The class is matched by name through the meta-object, so descendants of
                         // TvhDockTabSet match as well.
                         aExitSearch = widget != nullptr && aChild->inherits("TvhDockTabSet")
                             && DockSite::IsDockSite(widget);
                         return aExitSearch;
                     }).value(0);
    tabSet = qobject_cast<QWidget*>(found);
    return tabSet;
}

void SetMainDockTabSet(QWidget* aTabSet)
{
    MainDockTabSet() = aTabSet;
}

} // namespace vhDockingUtils

namespace {

bool IsForm(const QWidget* aControl)
{
    return qobject_cast<const QDialog*>(aControl) != nullptr;
}

bool IsPanel(const QWidget* aSite)
{
    return qobject_cast<const QFrame*>(aSite) != nullptr;
}

// A windowed component of the main window by name; null without one.
QWidget* MainComponent(const QString& aName)
{
    QWidget* main = vhDockingUtils::MainWindow();
    return main != nullptr ? main->findChild<QWidget*>(aName) : nullptr;
}

// A visible component already takes its own space, so only a hidden one counts: hidden and 40 high
// gives 40, shown or not found gives 0.
int HiddenHeight(const QString& aName)
{
    const QWidget* component = MainComponent(aName);
    return component != nullptr && component->isHidden() ? component->height() : 0;
}

int HiddenWidth(const QString& aName)
{
    const QWidget* component = MainComponent(aName);
    return component != nullptr && component->isHidden() ? component->width() : 0;
}

// The tab strip's thickness while it lies at one of the given sides.
int TabSetSize(TAlign aFirst, TAlign aSecond)
{
    const QWidget* tabSet = vhDockingUtils::GetMainDockTabSet();
    if (tabSet == nullptr)
        return 0;
    const TAlign align = ControlAlign::GetAlign(tabSet);
    if (align != aFirst && align != aSecond)
        return 0;
    return align == TAlign::alTop || align == TAlign::alBottom ? tabSet->height() : tabSet->width();
}

TvhDockTabSet* MainTabSet()
{
    return qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
}

// Into the main tab strip as a new tab, unless it is there already.
void DockIntoTabSet(QWidget* aForm)
{
    TvhDockTabSet* strip = MainTabSet();
    if (strip != nullptr && !strip->Clients().contains(aForm))
        strip->DockClient(aForm);
}

// Docks the form at the right side when it fits beside the others, else at the bottom when it fits below;
// into a tab strip site as a tab.
void DockStep(QWidget* aForm, QWidget* aDockSite, bool aCanVert, bool aCanHoriz)
{
    // Any tab strip given as the site leads to the main window's strip, since DockIntoTabSet looks
    // that one up itself.
    if (qobject_cast<TvhDockTabSet*>(aDockSite) != nullptr) {
        DockIntoTabSet(aForm);
        return;
    }
    TvhDockManager* manager = TvhDockManager::GetInstance(aDockSite);
    if (manager == nullptr || !IsPanel(aDockSite))
        return;
    // The right side wins when both fit. With neither, nothing is inserted, but the calls below
    // still run.
    if (aCanVert)
        manager->InsertControl(aForm, TAlign::alRight, nullptr);
    else if (aCanHoriz)
        manager->InsertControl(aForm, TAlign::alBottom, nullptr);
    TvhDockManager::RemoveZoneForControl(aForm, true);
    if (manager->FindControlZone(aForm) != nullptr)
        manager->ReUpdateALL();
}

} // namespace

// Both answers start as True and stay so when there is nothing to measure: the control is no
// dialog, the host is no frame, or it has no manager or zone. Otherwise the free space is what the
// zone has left after the minimum sizes of what it already holds.
void TDockingUtils::CanDock(QWidget* aControl, QWidget* aDropControl, QWidget* aHostDockSite, bool& aCanVert,
                            bool& aCanHoriz)
{
    aCanVert = true;
    aCanHoriz = true;
    if (!IsForm(aControl) || !IsPanel(aHostDockSite))
        return;
    TvhDockManager* manager = TvhDockManager::GetInstance(aHostDockSite);
    if (manager == nullptr)
        return;
    const bool top = aDropControl == nullptr;
    TvhDockZone* zone = top ? manager->TopZone() : manager->ZoneByCC(aDropControl);
    if (zone == nullptr)
        return;
    int height = zone->Height();
    int width = zone->Width();
    // Only docking against the whole site sets space aside for the hidden bars and the strip; the
    // zone of a drop control is measured as it is.
    if (top) {
        height -= ReservedPanelHeight();
        width -= ReservedPanelWidth();
    }
    const int minWidth = aControl->minimumWidth();
    const int minHeight = aControl->minimumHeight();
    // Too little room in one direction refuses both answers, because the control needs its full
    // minimum width and height whichever way the space is split.
    if (width < minWidth + 5 || height < minHeight + 5) {
        aCanVert = false;
        aCanHoriz = false;
        return;
    }
    int occupiedWidth = 0;
    int occupiedHeight = 0;
    if (!top) {
        occupiedHeight = aDropControl->minimumHeight();
        occupiedWidth = aDropControl->minimumWidth();
    } else {
        // A site without visible zones has nothing occupied, so after the size test above both
        // answers stay True.
        TvhDockZone* first = zone->FirstVisibleChild();
        if (first == nullptr || first->ParentZone() == nullptr)
            return;
        for (TvhDockZone* child = first; child != nullptr; child = child->NextVisible()) {
            const int childHeight = manager->ZoneConstrain(child, false, false, TDockOrientation::doHorizontal, true);
            const int childWidth = manager->ZoneConstrain(child, false, false, TDockOrientation::doVertical, true);
            // Along the parent's orientation the limits add up, each with 5 pixels more; across it
            // the largest one counts. Two zones side by side that need 250 and 300 occupy 255 +
            // 305 = 560. Of a width of 800 that leaves 240, so a control at least 200 wide fits,
            // because 205 < 240.
            if (child->ParentOrientation() == TDockOrientation::doHorizontal) {
                occupiedHeight += childHeight + 5;
                occupiedWidth = std::max(occupiedWidth, childWidth);
            } else if (child->ParentOrientation() == TDockOrientation::doVertical) {
                occupiedWidth += childWidth + 5;
                occupiedHeight = std::max(occupiedHeight, childHeight);
            }
        }
    }
    aCanVert = minWidth + 5 < width - occupiedWidth;
    aCanHoriz = minHeight + 5 < height - occupiedHeight;
}

bool TDockingUtils::Dock(QWidget* aForm, QWidget* aDockSite)
{
    if (aForm == nullptr || aDockSite == nullptr)
        return false;
    bool canVert = true;
    bool canHoriz = true;
    // The fit is measured once, before the form has a zone of its own; measuring again for the
    // second step could count the form itself as occupied space.
    CanDock(aForm, nullptr, aDockSite, canVert, canHoriz);
    aForm->setUpdatesEnabled(false);
    if (FormDockable(aForm)) {
        DockStep(aForm, aDockSite, canVert, canHoriz);
        aForm->show();
        // show() can change whether the form's zone counts as visible, so the step is repeated
        // with the form shown, using the same two answers.
        DockStep(aForm, aDockSite, canVert, canHoriz);
        UpdatePanelColor();
        ReUpdateAll(aForm);
    }
    aForm->setUpdatesEnabled(true);
    return aForm->parentWidget() == aDockSite;
}

bool TDockingUtils::UnDock(QWidget* aHost, QWidget* aClient)
{
    if (aHost == nullptr || aClient == nullptr || aClient->parentWidget() != aHost)
        return false;
    TvhDockManager* manager = TvhDockManager::GetInstance(aHost);
    if (manager == nullptr || manager->FindControlZone(aClient) == nullptr)
        return false;
    // The screen position is read while the client is still a child of the host, because setParent
    // changes what its coordinates map to.
    const QRect bounds(aClient->mapToGlobal(QPoint(0, 0)), aClient->size());
    const bool hidden = aClient->isHidden();
    TvhDockManager::DelControlCaption(aClient);
    manager->RemoveControl(aClient);
    aClient->setParent(nullptr, Qt::Window);
    aClient->setGeometry(bounds);
    // setParent hides the widget, so the state it had before is set again here.
    aClient->setHidden(hidden);
    manager->ReUpdateALL();
    return true;
}

bool TDockingUtils::ShowDockableForm(QWidget* aForm, QWidget* aDockSite)
{
    if (!DockingActive || aForm == nullptr || FormLastCloseAction(aForm) == caFree)
        return false;
    SetFormLockSizing(aForm, true);
    QWidget* main = vhDockingUtils::MainWindow();
    if (!FormDockable(aForm)) {
        QWidget* window = aForm->window();
        if (main != nullptr && main->screen() != nullptr)
            window->setScreen(main->screen());
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return false;
    }
    TvhDockManager* manager = TvhDockManager::GetInstance(aDockSite);
    const bool loading = manager != nullptr && manager->Loading();
    const bool docked = aForm->parentWidget() != nullptr && DockSite::IsDockSite(aForm->parentWidget());
    TvhDockTabSet* strip = MainTabSet();
    const bool inStrip = strip != nullptr && strip->Clients().contains(aForm);
    // While the manager is loading, a form is docked anew even when it already sits in a site or
    // in the strip. Otherwise only a form that is in neither takes this branch.
    if (loading || !(docked || inStrip)) {
        if (loading && inStrip)
            strip->UndockClient(aForm);
        // Only a form still wrapped in an MDI sub-window can be moved from here; for any other the
        // answer is False.
        auto* subWindow = qobject_cast<QMdiSubWindow*>(aForm->parentWidget());
        if (subWindow == nullptr)
            return false;
        DockSite::SetDockSite(aForm, true);
        TTransparentDragDockObject::InstallStartHook();
        bool locked = false;
        if (aDockSite != nullptr && main != nullptr) {
            // Remembers whether painting was on, so that the end of this branch does not lift a
            // lock the caller had set.
            locked = main->updatesEnabled();
            main->setUpdatesEnabled(false);
            aForm->setWindowOpacity(1.0);
        }
        // Out of its MDI sub-window: a window of its own on top until it docks.
        subWindow->setWidget(nullptr);
        aForm->setParent(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        // The form has left the sub-window by now, so it is not destroyed along with it as a child
        // would be.
        subWindow->deleteLater();
        bool canVert = true;
        bool canHoriz = true;
        CanDock(aForm, nullptr, aDockSite, canVert, canHoriz);
        TvhDockTabSet* strip = MainTabSet();
        // With a main strip the form becomes a tab there even when aDockSite is the panel. While
        // loading, or when the strip itself is the site, DockStep places it.
        const bool intoStrip = strip != nullptr && !loading && aDockSite != strip;
        if (intoStrip)
            DockIntoTabSet(aForm);
        else
            DockStep(aForm, aDockSite, canVert, canHoriz);
        aForm->show();
        if (!intoStrip)
            DockStep(aForm, aDockSite, canVert, canHoriz);
        UpdatePanelColor();
        if (intoStrip)
            strip->SetTabIndex(static_cast<int>(strip->Clients().indexOf(aForm)));
        else
            ReUpdateAll(aForm);
        if (locked)
            main->setUpdatesEnabled(true);
        SetFormLockSizing(aForm, false);
        return true;
    }
    // From here on the form is already docked, so it is only brought forward: its tab is selected
    // if it has one, then it is shown and focused.
    if (strip != nullptr && !inStrip) {
        strip->ShowSet();
        if (TvhDockManager* panelManager = TvhDockManager::GetMainInstance())
            panelManager->ReUpdateALL();
    }
    if (inStrip)
        strip->SetTabIndex(static_cast<int>(strip->Clients().indexOf(aForm)));
    if (aForm->isHidden())
        aForm->show();
    if (TVclUtils::CanFocus(aForm))
        aForm->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TDockingUtils::FormDockable(QWidget* aForm)
{
    // A form that gives no answer counts as not dockable.
    return DockProtocol::CanDock(aForm).value_or(false);
}

int TDockingUtils::FormLastCloseAction(QWidget* aForm)
{
    // No answer becomes 0, which differs from caFree, so ShowDockableForm does not turn such a
    // form away.
    return DockProtocol::GetLastCloseAction(aForm).value_or(0);
}

bool TDockingUtils::SetFormLockSizing(QWidget* aForm, bool Value)
{
    return DockProtocol::SetLockSizing(aForm, Value);
}

// Locks are not counted: the first unlock shows the panel, even if it was hidden before the lock.
void TDockingUtils::DockPanelLockPaint(bool aLock)
{
    if (QWidget* panel = vhDockingUtils::GetMainDockPanel())
        panel->setVisible(!aLock);
}

// The manager is looked up through the control's present parent, so this has to run after the
// control was docked, not before.
void TDockingUtils::ReUpdateAll(QWidget* aControl)
{
    if (aControl == nullptr)
        return;
    if (TvhDockManager* manager = TvhDockManager::GetInstance(aControl->parentWidget()))
        manager->ReUpdateALL();
}

int TDockingUtils::ReservedPanelHeight()
{
    // A hidden bar 30 high and a strip 100 wide at the left reserve 130 pixels; a strip at the top
    // or bottom adds nothing here.
    return HiddenHeight(QStringLiteral("P_Ikony")) + TabSetSize(TAlign::alLeft, TAlign::alRight);
}

int TDockingUtils::ReservedPanelWidth()
{
    return HiddenWidth(QStringLiteral("P_PasekUlubione")) + HiddenWidth(QStringLiteral("S_PasekUlubione"))
        + TabSetSize(TAlign::alTop, TAlign::alBottom);
}

void TDockingUtils::UpdatePanelColor()
{
    QWidget* panel = vhDockingUtils::GetMainDockPanel();
    TvhDockManager* manager = TvhDockManager::GetInstance(panel);
    if (manager == nullptr)
        return;
    panel->setAutoFillBackground(manager->FormsList().size() >= 2);
    if (QWidget* parent = panel->parentWidget()) {
        // Only the Window colour is copied; the panel keeps the rest of its palette.
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        panel->setPalette(palette);
    }
}
