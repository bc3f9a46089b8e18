#pragma once

#include "shell/docking/vhDockGroup.h"
#include "shell/docking/vhDockTree.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class TVhCaptionPanel;

// Called for each window Load re-opens: the set, the window's index in it and the action that opens it.
using TOnItemLoad = std::function<void(TvhDockGroup* aSave, int aIndex, QAction* aAction)>;
using TDockNotifyEvent = std::function<void(QObject* Sender)>;

// The dock manager of a dock site while docking is on: one per site, with its own hit test and splitter
// handling that keep docked windows at their minimum sizes, a short delay before a caption drag starts,
// focus cycling, and the saving and restoring of a window set.
class TvhDockManager : public TvhDockTree {
    Q_OBJECT

public:
    // Hit codes: nothing, a docked window, its caption, a splitter.
    enum THitCode { HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTBORDER = 18 };

    // Raises Exception when the site already has a manager.
    explicit TvhDockManager(QWidget* aDockSite);
    ~TvhDockManager() override;

    // The site's manager, made when it has none; null for no site or a widget that is not a dock site.
    static TvhDockManager* GetInstance(QWidget* aDockSite);
    static TvhDockManager* GetMainInstance();
    static bool DockingOn();
    // The forms of all managers, in registry order.
    static QList<QWidget*> AllForms();
    static void CloseAllFormOnAllDockSites(bool aResetGroupIndex);
    // Moves the focus to the next (aDirection) or previous docked window of the active window's site.
    static void FocusNextDockClient(bool aDirection);
    // Takes the form out of the main dock panel's tree (aInvert: out of the tree that does not hold it).
    static void RemoveZoneForControl(QWidget* aForm, bool aInvert);
    // The window's published ActionFromMenu; the last executed main-menu action when it has none.
    static QAction* GetRunFormAction(QWidget* aForm);
    // The module colour of the run action; pure red while no provider is installed.
    static QColor GetModuleColor(QWidget* aForm);
    // The image of the run action; a null icon without one.
    static QIcon GetFormImage(QWidget* aForm);
    // Gives a docked form its caption panel over the caption strip above it.
    static void AddControlCaption(QWidget* aForm);
    // Detaches and hides the form's caption panel.
    static void DelControlCaption(QWidget* aForm);
    // The form's caption panel ("VHCaptionPanel"), or null.
    static TVhCaptionPanel* vhCaptionPanel(QWidget* aForm);

    // Follows the application's activation from then on, answers a docked window as the parent form of its
    // controls and gives the focus to a docked list window pressed on. Once at start-up; later calls add nothing.
    static void InstallApplicationHooks();
    // When the main window is an ERP main window: gives the focus back to the control that had it when
    // the application was left, and reloads the caption styles.
    static void ApplicationActivate();
    // Remembers the focused control of the active window while docking is on.
    static void ApplicationDeactivate();

    static void SetModuleColorProvider(std::function<QColor(QAction*)> aProvider);
    static void SetLastExecAction(QAction* aAction);
    // The last executed main-menu action, which is then forgotten.
    static QAction* TakeLastExecAction();
    // The tick count in milliseconds the caption-drag delay is measured with.
    static std::function<uint32_t()> TickCount;
    // Starts the drag of a docked control by its caption, installed by the drag machinery.
    static std::function<void(QWidget* aControl)> BeginDockDrag;

    QList<QWidget*> FormsList() const;
    void CloseAllForms();
    bool CloseAndRemove(QWidget* aForm);
    void InnerFocusNextDockClient(QWidget* aForm, bool aDirection);
    // After every change of the docked windows: repairs constraints and lays the site out again.
    void ReUpdateALL();
    // The minimum extent of a zone along aOrient (its parent's orientation when none).
    int ZoneConstrain(TvhDockZone* aZone, bool aPrev = false, bool aSplit = false,
                      std::optional<TDockOrientation> aOrient = std::nullopt, bool aOnlyConstraints = false) const;
    // The visible zone that holds the control, or null.
    TvhDockZone* ZoneByCC(const QWidget* aChildControl) const;
    // The zone at a point of the site's client area and the hit code.
    TvhDockZone* HitTest(const QPoint& aPoint, int& aHitCode) const;

    void Save(TvhDockGroup* aSaved);
    // Windows of the set that its layout does not place go back to the main tab strip, in the set's order.
    bool Load(TvhDockGroup* aSave);
    void SaveToFile(const QString& aFileName) const;
    void LoadFromFile(const QString& aFileName);

    bool Modified() const { return fModified; }
    void SetModified(bool aValue) { fModified = aValue; }
    bool Loading() const { return fLoading; }
    int32_t LoadingId() const { return fLoadingId; }
    QWidget* MovedControl() const { return fMovedControl; }

    TOnItemLoad OnItemLoad;
    TDockNotifyEvent OnLoadMovementStart;
    TDockNotifyEvent OnItemsLoadingEnd;

protected:
    void MouseDown(QMouseEvent* aEvent) override;
    void MouseMove(QMouseEvent* aEvent) override;
    void MouseUp(QMouseEvent* aEvent) override;
    int ClampSplitter(int aPos) override;
    void PlaceCaptions() override;

private:
    // Appends a list window with a run action to the set: the action's name and the record id the window
    // shows; answers whether it was appended.
    static bool AddToSet(TvhDockGroup* aSaved, QWidget* aForm);
    void ReturnToTabSet(QList<QWidget*> aWindows, const TvhDockGroup& aSave);
    TvhDockZone* WorstZone() const;
    void RepairConstraints(TvhDockZone* aZone, std::vector<TvhDockZone*>& aRepairing);
    int SiblingSizes(TvhDockZone* aZone, bool aBefore, TDockOrientation aOrientation) const;

    QPointer<QWidget> fMovedControl;
    uint32_t FCheckTickCount = 0;
    // After the delay: the control whose drag begins once the mouse has gone the drag distance from
    // fDragOrigin.
    QPointer<QWidget> fDragControl;
    QPoint fDragOrigin;
    bool fModified = false;
    bool fLoading = false;
    int32_t fLoadingId = 0;
};
