/*
 * Manages the windows docked on a site: finds them, moves the focus between them, places their
 * captions, limits splitters and saves or loads window sets. A shared registry holds one manager
 * per site; GetInstance looks there and creates what is missing. A mouse press goes through
 * HitTest and starts splitter sizing or arms a caption drag. ReUpdateALL repairs zones below their
 * minimum, lays the tree out and refreshes the captions. Load opens a set's windows through their
 * actions, reads the layout over them and hands what found no place to the tab strip.
 */
#include "shell/docking/uVhDockManager.h"

#include "foundation/forms/ParentForm.h"
#include "foundation/system/SystemFunctions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"
#include "shell/desktop/VclUtils.h"
#include "shell/docking/uDWMStyles.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockProtocol.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int CaptionDragDelay = 25;

using TRegistry = std::vector<std::pair<TvhDockManager*, QWidget*>>;

// Exists from the first manager until the last one is destroyed, so code that reads it must expect
// null.
std::unique_ptr<TRegistry>& Registry()
{
    static std::unique_ptr<TRegistry> registry;
    return registry;
}

std::function<QColor(QAction*)>& ModuleColorProvider()
{
    static std::function<QColor(QAction*)> provider;
    return provider;
}

QPointer<QAction>& LastExecAction()
{
    static QPointer<QAction> action;
    return action;
}

QPointer<QWidget>& RememberedFocus()
{
    static QPointer<QWidget> control;
    return control;
}

bool MainIsErpWindow()
{
    return vhDockingUtils::MainWindow() != nullptr;
}

uint32_t SteadyTickCount()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return static_cast<uint32_t>(timer.elapsed());
}

TvhDockTabSet* MainTabSet()
{
    return qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
}

bool IsPanel(const QWidget* aSite)
{
    return qobject_cast<const QFrame*>(aSite) != nullptr;
}

bool IsForm(const QWidget* aControl)
{
    return qobject_cast<const QDialog*>(aControl) != nullptr;
}

// In a doHorizontal parent the zones lie one above the other, so the height is what counts;
// doVertical measures the width. No orientation gives 0.
int MinimumOf(const QWidget* aControl, TDockOrientation aOrientation)
{
    if (aOrientation == TDockOrientation::doHorizontal)
        return std::max(0, aControl->minimumHeight());
    if (aOrientation == TDockOrientation::doVertical)
        return std::max(0, aControl->minimumWidth());
    return 0;
}

int SizeOf(const TvhDockZone* aZone, TDockOrientation aOrientation)
{
    if (aOrientation == TDockOrientation::doNoOrient)
        return 0;
    return aZone->LimitSize(aOrientation);
}

// The docked form that holds the widget: the ancestor whose parent is a dock site with a manager.
QWidget* DockedForm(QWidget* aWidget)
{
    for (QWidget* widget = aWidget; widget != nullptr; widget = widget->parentWidget()) {
        if (QWidget* parent = widget->parentWidget(); parent != nullptr && DockSite::IsDockSite(parent))
            return widget;
    }
    return nullptr;
}

// What a form does when it is given the focus: the control it last focused takes it, else the form.
void SendSetFocus(QWidget* aForm)
{
    QWidget* last = aForm->focusWidget();
    if (last != nullptr && last != aForm && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::OtherFocusReason);
    else
        aForm->setFocus(Qt::OtherFocusReason);
}

// A press on a docked list window that does not hold the focus gives it the focus first, also where the
// pressed control takes no focus of its own.
class TDockedListClickFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() != QEvent::MouseButtonPress || !aWatched->isWidgetType() || !TvhDockManager::DockingOn())
            return false;
        QWidget* form = ParentForm::Of(static_cast<QWidget*>(aWatched));
        if (form == nullptr || !SystemFunctions::InheritsFromClassName(form, QStringLiteral("TfRE_formaBazyProsta"))
            || DockedForm(form) != form)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (focus != form && !form->isAncestorOf(focus))
            SendSetFocus(form);
        // The press itself is passed on, so the pressed control handles it after the focus has
        // moved.
        return false;
    }
};

} // namespace

std::function<uint32_t()> TvhDockManager::TickCount = SteadyTickCount;
std::function<void(QWidget* aControl)> TvhDockManager::BeginDockDrag;

TvhDockManager::TvhDockManager(QWidget* aDockSite) : TvhDockTree(aDockSite)
{
    SetBorderWidth(3);
    SetGrabberSize(TVhCaptionPanel::CaptionHeight());
    std::unique_ptr<TRegistry>& registry = Registry();
    if (!registry)
        registry = std::make_unique<TRegistry>();
    // A second manager for the same site is refused. The throw comes before an entry is added, and
    // the destructor does not run for an object whose constructor threw, so the first manager's
    // entry stays.
    const bool taken = std::any_of(registry->cbegin(), registry->cend(),
                                   [aDockSite](const auto& aEntry) { return aEntry.second == aDockSite; });
    if (taken)
        throw Exception(QStringLiteral("TvhDockManager może być tylko 1 dla DockSite!!!"));
    registry->emplace_back(this, aDockSite);
}

TvhDockManager::~TvhDockManager()
{
    std::unique_ptr<TRegistry>& registry = Registry();
    if (!registry)
        return;
    std::erase_if(*registry, [this](const auto& aEntry) { return aEntry.first == this; });
    if (registry->empty())
        registry.reset();
}

// Asking has a side effect: a dock site without a manager gets one here. Null comes back only for
// a widget that is no dock site.
TvhDockManager* TvhDockManager::GetInstance(QWidget* aDockSite)
{
    if (!DockSite::IsDockSite(aDockSite))
        return nullptr;
    if (const std::unique_ptr<TRegistry>& registry = Registry()) {
        for (const auto& [manager, site] : *registry) {
            if (site == aDockSite)
                return manager;
        }
    }
    return new TvhDockManager(aDockSite);
}

TvhDockManager* TvhDockManager::GetMainInstance()
{
    return GetInstance(vhDockingUtils::GetMainDockPanel());
}

bool TvhDockManager::DockingOn()
{
    return DockingActive;
}

QList<QWidget*> TvhDockManager::AllForms()
{
    QList<QWidget*> forms;
    if (const std::unique_ptr<TRegistry>& registry = Registry()) {
        for (const auto& entry : *registry)
            forms.append(entry.first->FormsList());
    }
    // The strip's windows also when the strip has no manager yet.
    if (TvhDockTabSet* strip = MainTabSet()) {
        for (QWidget* client : strip->Clients()) {
            if (IsForm(client) && !forms.contains(client))
                forms.append(client);
        }
    }
    return forms;
}

// With a strip and aResetGroupIndex the main panel is left to SetGroupIndex(-1); otherwise its
// manager closes the forms. After that the strip closes its windows, and any form it still holds
// is taken off it.
void TvhDockManager::CloseAllFormOnAllDockSites(bool aResetGroupIndex)
{
    TvhDockTabSet* strip = MainTabSet();
    if (strip != nullptr && aResetGroupIndex)
        strip->SetGroupIndex(-1);
    else if (TvhDockManager* main = GetMainInstance())
        main->CloseAllForms();
    if (strip != nullptr) {
        strip->CloseAllWindow();
        for (QWidget* client : strip->Clients()) {
            if (IsForm(client))
                strip->vhRemoveControl(client);
        }
    }
}

// The strip is searched first: a client that is or holds the focus makes the step go through the
// tabs. Otherwise the docked form around the focus steps through the zones of its site; with no
// docked form there, nothing happens.
void TvhDockManager::FocusNextDockClient(bool aDirection)
{
    QWidget* focus = QApplication::focusWidget();
    if (TvhDockTabSet* strip = MainTabSet()) {
        for (QWidget* client : strip->Clients()) {
            if (client == focus || client->isAncestorOf(focus)) {
                GetInstance(strip)->InnerFocusNextDockClient(client, aDirection);
                return;
            }
        }
    }
    QWidget* form = DockedForm(focus);
    if (form == nullptr)
        return;
    if (TvhDockManager* manager = GetInstance(form->parentWidget()))
        manager->InnerFocusNextDockClient(form, aDirection);
}

// Without aInvert a form on the main panel loses its zone there, and another form is undocked from
// the strip. With aInvert a form on the panel is left alone, and one that lives elsewhere loses
// the zone it may still have on the panel.
void TvhDockManager::RemoveZoneForControl(QWidget* aForm, bool aInvert)
{
    if (aForm == nullptr)
        return;
    QWidget* panel = vhDockingUtils::GetMainDockPanel();
    const bool onPanel = (aForm->parentWidget() == panel) != aInvert;
    if (!onPanel) {
        if (TvhDockTabSet* strip = MainTabSet(); strip != nullptr && !aInvert)
            strip->UndockClient(aForm);
        return;
    }
    if (TvhDockManager* manager = GetInstance(panel)) {
        manager->RemoveControl(aForm);
        manager->ReUpdateALL();
    }
}

// The form's own answer wins; the last executed action stands in only when the form gives none.
QAction* TvhDockManager::GetRunFormAction(QWidget* aForm)
{
    if (aForm == nullptr)
        return nullptr;
    return DockProtocol::ActionFromMenu(aForm).value_or(LastExecAction().data());
}

QColor TvhDockManager::GetModuleColor(QWidget* aForm)
{
    const std::function<QColor(QAction*)>& provider = ModuleColorProvider();
    return provider ? provider(GetRunFormAction(aForm)) : QColor(255, 0, 0);
}

QIcon TvhDockManager::GetFormImage(QWidget* aForm)
{
    const QAction* action = GetRunFormAction(aForm);
    return action != nullptr ? action->icon() : QIcon();
}

TVhCaptionPanel* TvhDockManager::vhCaptionPanel(QWidget* aForm)
{
    if (aForm == nullptr)
        return nullptr;
    // A detached panel stays with its form; a placed one lives in the dock site above the form.
    if (auto* own = aForm->findChild<TVhCaptionPanel*>(QStringLiteral("VHCaptionPanel"), Qt::FindDirectChildrenOnly))
        return own;
    if (QWidget* site = aForm->parentWidget()) {
        for (auto* panel : site->findChildren<TVhCaptionPanel*>(QStringLiteral("VHCaptionPanel"),
                                                                Qt::FindDirectChildrenOnly)) {
            if (panel->Form() == aForm)
                return panel;
        }
    }
    return nullptr;
}

void TvhDockManager::AddControlCaption(QWidget* aForm)
{
    if (aForm == nullptr || !DockSite::IsDockSite(aForm->parentWidget()))
        return;
    TVhCaptionPanel* panel = vhCaptionPanel(aForm);
    if (panel == nullptr)
        panel = new TVhCaptionPanel(aForm);
    RemoveZoneForControl(aForm, true);
    QWidget* site = aForm->parentWidget();
    // Reparenting resets the position and hides the widget, so the geometry and show() have to
    // come after it.
    if (panel->parentWidget() != site)
        panel->setParent(site);
    const std::unique_ptr<TRegistry>& registry = Registry();
    const int grabber = registry && !registry->empty() ? registry->front().first->GrabberSize() : 0;
    // The panel ends where the form begins: with a grabber of 21 and a form at y 24 it starts at
    // 24 - 21 + 1 = 4 and is 20 high.
    panel->setGeometry(aForm->x(), aForm->y() - grabber + 1, aForm->width(), grabber - 1);
    panel->setAutoFillBackground(false);
    panel->PineButton()->SetDockCaptionPinButton(site == vhDockingUtils::GetMainDockPanel()
                                                     ? TDockCaptionPinButton::dcpbDown
                                                     : TDockCaptionPinButton::dcpbUp);
    panel->PineButton()->setVisible(DockProtocol::CanDock(aForm).value_or(false));
    panel->show();
    panel->raise();
}

void TvhDockManager::DelControlCaption(QWidget* aForm)
{
    if (TVhCaptionPanel* panel = vhCaptionPanel(aForm)) {
        // Back under the form, the panel is found again by vhCaptionPanel and is destroyed with
        // the form.
        panel->setParent(aForm);
        panel->hide();
    }
}

void TvhDockManager::PlaceCaptions()
{
    for (QWidget* form : FormsList()) {
        // A form counts as hidden only through its own state, so one whose site is not shown yet
        // still gets its caption.
        if (!form->isHidden())
            AddControlCaption(form);
    }
}

// Needs an existing QApplication, which also owns the filter. The flag keeps a second call from
// installing the filter and the connection twice.
void TvhDockManager::InstallApplicationHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ParentForm::NearestFormIsParent = DockingOn;
    qApp->installEventFilter(new TDockedListClickFocus(qApp));
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState aState) {
        if (aState == Qt::ApplicationActive)
            ApplicationActivate();
        else if (aState == Qt::ApplicationInactive)
            ApplicationDeactivate();
    });
}

// Gives the focus back to the remembered control if it still exists and can take it, then drops
// the cached caption look, so that colours changed in the system meanwhile are read anew.
void TvhDockManager::ApplicationActivate()
{
    if (!MainIsErpWindow() || !DockingOn())
        return;
    QWidget* control = RememberedFocus();
    if (control != nullptr && TVclUtils::CanFocus(control)) {
        if (IsForm(control))
            SendSetFocus(control);
        else
            control->setFocus(Qt::ActiveWindowFocusReason);
    }
    TDWMStyles::Reload();
}

void TvhDockManager::ApplicationDeactivate()
{
    // Without an active window of this application null is remembered, and the next activation
    // moves no focus.
    if (DockingOn() && MainIsErpWindow())
        RememberedFocus() = QApplication::activeWindow() != nullptr ? QApplication::focusWidget() : nullptr;
}

void TvhDockManager::SetModuleColorProvider(std::function<QColor(QAction*)> aProvider)
{
    ModuleColorProvider() = std::move(aProvider);
}

void TvhDockManager::SetLastExecAction(QAction* aAction)
{
    LastExecAction() = aAction;
}

QAction* TvhDockManager::TakeLastExecAction()
{
    QAction* action = LastExecAction();
    LastExecAction() = nullptr;
    return action;
}

// Lists a strip's dialogs in the order of its clients or a panel's in the order of the zone walk;
// a site of another kind gives an empty list. The result is a list of its own, so callers may
// remove zones while they go through it.
QList<QWidget*> TvhDockManager::FormsList() const
{
    QList<QWidget*> forms;
    if (auto* strip = qobject_cast<TvhDockTabSet*>(DockSite())) {
        for (QWidget* client : strip->Clients()) {
            if (IsForm(client))
                forms.append(client);
        }
        return forms;
    }
    if (!IsPanel(DockSite()))
        return forms;
    WalkZones(TopZone(), [&forms](TvhDockZone* aZone) {
        if (IsForm(aZone->ChildControl()))
            forms.append(aZone->ChildControl());
        return false;
    });
    return forms;
}

void TvhDockManager::CloseAllForms()
{
    // A form that refuses to close loses its zone all the same, unlike in CloseAndRemove. The
    // layout is brought up to date once, after the last form.
    for (QWidget* form : FormsList()) {
        form->close();
        RemoveControl(form);
    }
    ReUpdateALL();
}

// True means that the form is docked here, not that it closed: one that stays visible keeps its
// zone.
bool TvhDockManager::CloseAndRemove(QWidget* aForm)
{
    if (!FormsList().contains(aForm))
        return false;
    aForm->close();
    if (!aForm->isVisible())
        RemoveControl(aForm);
    return true;
}

TvhDockZone* TvhDockManager::ZoneByCC(const QWidget* aChildControl) const
{
    TvhDockZone* zone = FindControlZone(aChildControl);
    return zone != nullptr && zone->Visible() ? zone : nullptr;
}

// Callers have to go by aHitCode and not by the pointer: a zone can come back together with
// HTNOWHERE after a click on a caption button. A child that is no caption settles the answer by
// itself; captions and bare places are looked up by rectangle, a zone's splitter before its
// caption.
TvhDockZone* TvhDockManager::HitTest(const QPoint& aPoint, int& aHitCode) const
{
    aHitCode = HTNOWHERE;
    // childAt returns the innermost widget; the loop climbs to the site's direct child, since that
    // is what a zone holds.
    QWidget* control = DockSite()->childAt(aPoint);
    while (control != nullptr && control->parentWidget() != DockSite())
        control = control->parentWidget();
    if (control != nullptr && control->objectName() != QLatin1String("VHCaptionPanel")) {
        TvhDockZone* zone = FindControlZone(control);
        if (zone != nullptr)
            aHitCode = HTCLIENT;
        return zone;
    }
    TvhDockZone* hit = nullptr;
    WalkZones(TopZone()->FirstVisibleChild(), [&](TvhDockZone* aZone) {
        if (SplitterRect(aZone).contains(aPoint)) {
            aHitCode = HTBORDER;
        } else if (aZone->ChildControl() != nullptr && CaptionRect(aZone).contains(aPoint)) {
            // Right after a click on one of the caption's buttons the caption itself was not hit.
            aHitCode = TSystemCaptionButton::LastClicked() == nullptr ? HTCAPTION : HTNOWHERE;
            TSystemCaptionButton::ForgetLastClicked();
        } else {
            return false;
        }
        hit = aZone;
        return true;
    });
    return hit;
}

void TvhDockManager::MouseDown(QMouseEvent* aEvent)
{
    int code = HTNOWHERE;
    const QPoint pos = aEvent->position().toPoint();
    TvhDockZone* zone = HitTest(pos, code);
    if (code == HTBORDER)
        BeginSizing(zone, zone->ParentOrientation() == TDockOrientation::doHorizontal ? pos.y() : pos.x());
    fMovedControl = nullptr;
    fDragControl = nullptr;
    // This only arms the drag. A press at tick 1000 lets it begin with the first move at tick 1025
    // or later.
    if (code == HTCAPTION) {
        fMovedControl = zone->ChildControl();
        FCheckTickCount = TickCount() + CaptionDragDelay;
    }
}

void TvhDockManager::MouseMove(QMouseEvent* aEvent)
{
    const QPoint pos = aEvent->position().toPoint();
    if (fMovedControl && TickCount() >= FCheckTickCount) {
        fDragControl = fMovedControl;
        // The distance is measured from here and not from the press, so movement during the delay
        // does not count.
        fDragOrigin = pos;
        fMovedControl = nullptr;
    }
    if (fDragControl && (pos - fDragOrigin).manhattanLength() >= QApplication::startDragDistance()) {
        QWidget* control = fDragControl;
        // Cleared before the call, so a move handled while the drag runs cannot start it again.
        fDragControl = nullptr;
        if (BeginDockDrag)
            BeginDockDrag(control);
    }
    if (SizingZone() != nullptr)
        fModified = true;
    TvhDockTree::MouseMove(aEvent);
}

void TvhDockManager::MouseUp(QMouseEvent* aEvent)
{
    fMovedControl = nullptr;
    fDragControl = nullptr;
    TvhDockTree::MouseUp(aEvent);
}

// Sums what lies before or after aZone outside its own parent: from the parent upwards it adds the
// visible siblings at each level that is divided in aOrientation. The siblings of aZone itself are
// left to the caller.
int TvhDockManager::SiblingSizes(TvhDockZone* aZone, bool aBefore, TDockOrientation aOrientation) const
{
    int sum = 0;
    for (TvhDockZone* level = aZone->ParentZone(); level != nullptr && level->ParentZone() != nullptr;
         level = level->ParentZone()) {
        if (level->ParentOrientation() != aOrientation)
            continue;
        for (TvhDockZone* sibling = aBefore ? level->PrevVisible() : level->NextVisible(); sibling != nullptr;
             sibling = aBefore ? sibling->PrevVisible() : sibling->NextVisible())
            sum += SizeOf(sibling, aOrientation);
    }
    return sum;
}

// Keeps the splitter between what must stay before it and what must stay after it. With a grabber
// of 21 the margin is 24: 200 before, 150 after and a site of 600 allow 224 to 426, so 100 becomes
// 224 and 500 becomes 426.
int TvhDockManager::ClampSplitter(int aPos)
{
    TvhDockZone* zone = SizingZone();
    const TDockOrientation orientation = zone->ParentOrientation();
    const int margin = GrabberSize() + 3;
    int before = SiblingSizes(zone, true, orientation) + ZoneConstrain(zone, true, true);
    for (TvhDockZone* sibling = zone->PrevVisible(); sibling != nullptr; sibling = sibling->PrevVisible())
        before += SizeOf(sibling, orientation);
    int after = SiblingSizes(zone, false, orientation);
    if (TvhDockZone* next = zone->NextVisible()) {
        after += ZoneConstrain(next, false, true);
        for (TvhDockZone* sibling = next->NextVisible(); sibling != nullptr; sibling = sibling->NextVisible())
            after += SizeOf(sibling, orientation);
    }
    int pos = std::max(aPos, before + margin);
    // Applied last, so the upper limit wins when the room is too small for both.
    pos = std::min(pos, SizeOf(TopZone(), orientation) - after - margin);
    return pos;
}

// The least size a zone needs in one direction. Children divided in that direction add up, of
// others the largest minimum counts. With aSplit the child nearest the splitter counts with its
// minimum and the rest with their present size: minimums 100 and 50, sizes 180 and 120 and aPrev
// give 50 + 180 = 230. With aOnlyConstraints the minimums alone add up, here to 150. Null and the
// top zone need 0.
int TvhDockManager::ZoneConstrain(TvhDockZone* aZone, bool aPrev, bool aSplit,
                                  std::optional<TDockOrientation> aOrient, bool aOnlyConstraints) const
{
    if (aZone == nullptr || aZone->ParentZone() == nullptr)
        return 0;
    // The recursion passes the direction down, so nested zones divided the other way are still
    // measured in it.
    const TDockOrientation orientation = aOrient.value_or(aZone->ParentOrientation());
    if (QWidget* control = aZone->ChildControl())
        return MinimumOf(control, orientation);
    int along = 0;
    int across = 0;
    bool first = true;
    for (TvhDockZone* child = aPrev ? aZone->LastVisibleChild() : aZone->FirstVisibleChild(); child != nullptr;
         child = aPrev ? child->PrevVisible() : child->NextVisible()) {
        const bool useMinimum = first ? aSplit || aOnlyConstraints : aOnlyConstraints;
        first = false;
        const bool sameOrientation = child->ParentOrientation() == orientation;
        if (QWidget* control = child->ChildControl()) {
            if (sameOrientation)
                along += useMinimum ? MinimumOf(control, orientation) : SizeOf(child, orientation);
            else
                across = std::max(across, MinimumOf(control, orientation));
        } else if (!sameOrientation) {
            across = std::max(across, ZoneConstrain(child, aPrev, aSplit, orientation, aOnlyConstraints));
        } else {
            along += useMinimum ? ZoneConstrain(child, aPrev, aSplit, orientation, aOnlyConstraints)
                                : SizeOf(child, orientation);
        }
    }
    return std::max(along, across);
}

// Finds the zone whose size falls furthest below its need, such as 90 where 120 are needed; null
// when none falls short. On a tie the first one found stays.
TvhDockZone* TvhDockManager::WorstZone() const
{
    TvhDockZone* worst = nullptr;
    int worstDeficit = 0;
    WalkZones(TopZone()->FirstVisibleChild(), [&](TvhDockZone* aZone) {
        if (aZone->ParentZone() != nullptr) {
            const int deficit = ZoneConstrain(aZone) - SizeOf(aZone, aZone->ParentOrientation());
            if (deficit > worstDeficit) {
                worst = aZone;
                worstDeficit = deficit;
            }
        }
        return false;
    });
    return worst;
}

// Tries combinations of the zones divided in the same direction anywhere in the tree until no zone
// falls short. The bits of subset choose them: 1 the first, 2 the second, 3 both. Limits are not
// put back between rounds, so the changes add up. When another zone has become the worst, it is
// repaired by recursion; aRepairing keeps out a zone that is already being repaired. If no
// combination helps, the method just ends.
void TvhDockManager::RepairConstraints(TvhDockZone* aZone, std::vector<TvhDockZone*>& aRepairing)
{
    if (aZone == nullptr || aZone->ParentZone() == nullptr
        || std::find(aRepairing.cbegin(), aRepairing.cend(), aZone) != aRepairing.cend())
        return;
    aRepairing.push_back(aZone);
    const TDockOrientation orientation = aZone->ParentOrientation();
    std::vector<TvhDockZone*> siblings;
    WalkZones(TopZone()->FirstVisibleChild(), [&](TvhDockZone* aVisited) {
        if (aVisited->ParentOrientation() == orientation)
            siblings.push_back(aVisited);
        return false;
    });
    const int extra = orientation == TDockOrientation::doHorizontal ? GrabberSize() + 6 : 18;
    // At most 20 zones take part, which bounds the rounds at 2^20 - 1 = 1048575.
    const uint64_t subsets = (uint64_t{1} << std::min<size_t>(siblings.size(), 20)) - 1;
    for (uint64_t subset = 1; subset <= subsets; ++subset) {
        for (size_t bit = 0; bit < siblings.size() && bit < 20; ++bit) {
            if ((subset & (uint64_t{1} << bit)) == 0)
                continue;
            TvhDockZone* zone = siblings[bit];
            // A limit of 300 with a need of 120, a size of 90 and an extra of 18 becomes 348. A
            // zone that needs 50 and has 200 goes down by 132 and so gives room away.
            zone->SetZoneLimit(zone->ZoneLimit() + ZoneConstrain(zone) - SizeOf(zone, orientation) + extra);
        }
        ResetBounds();
        TvhDockZone* worst = WorstZone();
        if (worst == nullptr)
            break;
        if (worst != aZone)
            RepairConstraints(worst, aRepairing);
    }
    aRepairing.pop_back();
}

// Sets fModified even when the layout comes out the same, so Load clears the flag afterwards. Does
// nothing while the application is closing down.
void TvhDockManager::ReUpdateALL()
{
    if (QCoreApplication::closingDown())
        return;
    fModified = true;
    std::vector<TvhDockZone*> repairing;
    RepairConstraints(WorstZone(), repairing);
    // Needed also when nothing was repaired, because RepairConstraints then returns without a
    // layout.
    ResetBounds();
    UpdateAll();
    for (QWidget* form : FormsList()) {
        if (TVhCaptionPanel* panel = vhCaptionPanel(form)) {
            panel->SetDrawFocused(form->isAncestorOf(QApplication::focusWidget()));
            panel->update();
        }
    }
    TDockingUtils::UpdatePanelColor();
}

void TvhDockManager::InnerFocusNextDockClient(QWidget* aForm, bool aDirection)
{
    if (auto* strip = qobject_cast<TvhDockTabSet*>(DockSite())) {
        // The strip's next tab, from the last round to the first (backward: from the first to the last).
        const int count = static_cast<int>(strip->Clients().size());
        if (count == 0)
            return;
        // Steps wrap around: of 4 tabs, one back from 0 is (0 + 3) % 4 = 3. Without a current tab
        // the step goes to the first or, backwards, to the last. The strip goes by its index, not
        // by aForm.
        const int index = strip->TabIndex();
        if (index < 0)
            strip->SetTabIndex(aDirection ? 0 : count - 1);
        else
            strip->SetTabIndex((index + (aDirection ? 1 : count - 1)) % count);
        return;
    }
    TvhDockZone* start = FindControlZone(aForm);
    if (start == nullptr)
        return;
    bool stepped = false;
    // The search can climb to a parent and go down again, so its calls are limited to four for
    // each zone walked here.
    int budget = 0;
    WalkZones(TopZone(), [&budget](TvhDockZone*) {
        budget += 4;
        return false;
    });
    const std::function<TvhDockZone*(TvhDockZone*)> search = [&](TvhDockZone* aZone) -> TvhDockZone* {
        if (--budget < 0)
            return nullptr;
        if (aZone != start && aZone->ChildControl() != nullptr)
            return aZone;
        TvhDockZone* found = nullptr;
        // Children are entered only after the first step to a neighbour; before that, climbing
        // from the start would lead straight back down into the children of its own parent.
        if (stepped) {
            if (TvhDockZone* child = aDirection ? aZone->FirstVisibleChild() : aZone->LastVisibleChild())
                found = search(child);
        }
        if (found == nullptr) {
            if (TvhDockZone* next = aDirection ? aZone->NextVisible() : aZone->PrevVisible()) {
                stepped = true;
                found = search(next);
            }
        }
        if (found == nullptr && aZone->ParentZone() != nullptr)
            found = search(aZone->ParentZone());
        return found;
    };
    TvhDockZone* found = search(start);
    // With nothing further in this direction the search starts again from the other end.
    if (found == nullptr) {
        if (TvhDockZone* first = aDirection ? TopZone()->FirstVisibleChild() : TopZone()->LastVisibleChild())
            found = search(first);
    }
    if (found != nullptr && TVclUtils::CanFocus(found->ChildControl()))
        SendSetFocus(found->ChildControl());
}

// Adds to both lists or to neither, since one index stands for the same window in each. A form of
// another class than TfReMiejsceData, or one that gives no id, is stored with 0.
bool TvhDockManager::AddToSet(TvhDockGroup* aSaved, QWidget* aForm)
{
    QAction* action = GetRunFormAction(aForm);
    if (action == nullptr
        || !SystemFunctions::InheritsFromClassName(aForm, QStringLiteral("TfRE_formaPozycjaRozmiary")))
        return false;
    aSaved->ActionList.append(action->objectName());
    const bool miejsce = SystemFunctions::InheritsFromClassName(aForm, QStringLiteral("TfReMiejsceData"));
    aSaved->IdList.append(miejsce ? DockProtocol::LastId_Miejsce(aForm).value_or(0) : 0);
    return true;
}

void TvhDockManager::Save(TvhDockGroup* aSaved)
{
    aSaved->HexStream = vhDockGroups::EncodeLayout(SaveToStream());
    aSaved->ActionList.clear();
    aSaved->IdList.clear();
    QWidget* panel = vhDockingUtils::GetMainDockPanel();
    for (QObject* found : TVclUtils::FindComponentsByAncestorClassNameA(panel, true,
                                                                         QStringLiteral("TfRE_formaPozycjaRozmiary"))) {
        auto* form = qobject_cast<QWidget*>(found);
        // Hosted: docked in a zone of the panel; a closed window waiting to be freed is not.
        if (form->parentWidget() == panel && FindControlZone(form) != nullptr)
            AddToSet(aSaved, form);
    }
    fModified = false;
}

// Returns False, with nothing closed or opened, when the set lacks its layout, actions or ids or
// when no action list is found.
bool TvhDockManager::Load(TvhDockGroup* aSave)
{
    if (aSave == nullptr)
        return false;
    fModified = false;
    QWidget* main = vhDockingUtils::MainWindow();
    QObject* actionList = TVclUtils::FindComponentByAncestorClassName(main, true, QStringLiteral("TActionList"));
    if (aSave->HexStream.isEmpty() || aSave->ActionList.isEmpty() || aSave->IdList.isEmpty() || actionList == nullptr)
        return false;
    main->setUpdatesEnabled(false);
    fLoading = true;
    // Ending the load can fail as well; after a failed load the load's error is the one reported.
    const TFinally cleanUp([this, main] {
        // Runs after loadingEnd, which is created later and so destroyed earlier.
        main->setUpdatesEnabled(true);
        fLoading = false;
        fLoadingId = 0;
        QCoreApplication::processEvents();
        ReUpdateALL();
        // ReUpdateALL sets this flag, so it is cleared after that call and a loaded set starts
        // unmodified.
        fModified = false;
        if (TvhDockTabSet* strip = MainTabSet())
            strip->HideCurrentWindow();
    });
    // A load, also a failed one, ends what the loading handlers began; after a failed load the load's error is
    // the one reported.
    const TFinally loadingEnd([this] {
        if (OnItemsLoadingEnd)
            OnItemsLoadingEnd(this);
    });
    CloseAllForms();
    // Taken after the old forms were closed and before the actions run, so that windows already
    // open are not later treated as unplaced.
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    const QList<QAction*> actions = actionList->findChildren<QAction*>(Qt::FindDirectChildrenOnly);
    for (int index = 0; index < aSave->ActionList.size(); ++index) {
        for (QAction* action : actions) {
            if (action->objectName().compare(aSave->ActionList[index], Qt::CaseInsensitive) != 0)
                continue;
            // Set before the trigger, so the id is in place while the action runs. An IdList
            // shorter than ActionList gives 0.
            fLoadingId = aSave->IdList.value(index);
            if (OnItemLoad)
                OnItemLoad(aSave, index, action);
            action->trigger();
        }
    }
    if (OnLoadMovementStart)
        OnLoadMovementStart(this);
    // Read after the actions have run, so the windows they opened are there to be placed.
    QList<QWidget*> unplaced = LoadFromStream(vhDockGroups::DecodeLayout(aSave->HexStream));
    // The windows that found no room in the panel and that the layout did not place either float: they join the tabs.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!windowsBefore.contains(window) && !window->isHidden() && TDockingUtils::FormDockable(window))
            unplaced.append(window);
    }
    ReturnToTabSet(unplaced, *aSave);
    return true;
}

// Docks the windows in the order of the set's actions. With three actions, a window of the second
// has place 1 and one whose action is not in the set place 3, behind the others; equal places keep
// their order. Only the main panel's manager does this.
void TvhDockManager::ReturnToTabSet(QList<QWidget*> aWindows, const TvhDockGroup& aSave)
{
    TvhDockTabSet* strip = MainTabSet();
    if (strip == nullptr || DockSite() != vhDockingUtils::GetMainDockPanel())
        return;
    const auto place = [&aSave](QWidget* aWindow) {
        const QAction* action = GetRunFormAction(aWindow);
        for (qsizetype index = 0; action != nullptr && index < aSave.ActionList.size(); ++index) {
            if (aSave.ActionList[index].compare(action->objectName(), Qt::CaseInsensitive) == 0)
                return index;
        }
        return aSave.ActionList.size();
    };
    std::stable_sort(aWindows.begin(), aWindows.end(),
                     [&place](QWidget* aLeft, QWidget* aRight) { return place(aLeft) < place(aRight); });
    for (QWidget* window : aWindows) {
        if (IsForm(window))
            strip->DockClient(window);
    }
}

void TvhDockManager::SaveToFile(const QString& aFileName) const
{
    TWholeFile file(aFileName, TWholeFile::TAccess::Usual);
    file.Write(SaveToStream());
    file.Commit();
}

// Windows that the layout did not place are not passed to the strip here as in Load; the returned
// list is dropped.
void TvhDockManager::LoadFromFile(const QString& aFileName)
{
    QFile file(aFileName);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw EInOutError(QStringLiteral("Cannot open the dock layout \"%1\": %2").arg(aFileName, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    LoadFromStream(file.readAll());
}
