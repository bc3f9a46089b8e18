#pragma once

#include "shell/desktop/ControlAlign.h"
#include "shell/docking/vhDockGroup.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;

enum class TLinePosition { lpNone, lpTop, lpBottom };

class TvhDockTabSet;
using TOnGetName = std::function<void(QObject* aSender, QString& aName)>;
using TOnBeforeExecuteGroup = std::function<void(QObject* aSender, bool& aDo)>;
using TOnEditGroups = std::function<TvhDockGroups(TvhDockTabSet* aTabSet, bool& aComplete)>;

// The panel in which the strip shows a tab's window over the main dock panel; the window fills it, and the
// panel follows the dock panel when that moves or changes its size.
class TvhTabDockPanel : public QWidget {
    Q_OBJECT

public:
    explicit TvhTabDockPanel(QWidget* aForm, QWidget* aParent);
    QWidget* Form() const { return fForm; }
    // Lays the panel over the main dock panel.
    void Cover();

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QPointer<QWidget> fForm;
};

// The tab strip of docked windows above the dock panel: one tab per window with its image, title, close
// zone and module colour, a set control at the leading end standing for the dock panel's window set, and
// the list of window sets with the commands on them in its popup menu.
class TvhDockTabSet : public QWidget {
    Q_OBJECT

public:
    // The last error of a set command; etNoWindows: a save found no window docked in the panel (the
    // strip's tabs are not part of a set), so nothing was saved.
    enum class TErrorType { etSameName, etWrongPropSaver, etNoWindows };
    static constexpr int CloseZone = 30;
    static constexpr QColor UnselectedColor{0xE5, 0xE5, 0xE5};
    static constexpr QColor SelectedColor{0xCC, 0xCC, 0xCC};

    explicit TvhDockTabSet(QWidget* aOwner);
    ~TvhDockTabSet() override;

    // Docks a window as a new tab; non-windowed controls raise Exception.
    void DockClient(QWidget* aControl);
    // Takes a window's tab away and shows the window of the tab before it.
    void UndockClient(QWidget* aControl);
    QList<QWidget*> Clients() const;
    int TabIndex() const { return fTabIndex; }
    void SetTabIndex(int aIndex);
    // The window of the current tab shows over the dock panel; -1 hides it.
    void ShowDockClient(int aIndex);
    void HideCurrentWindow();
    // The dock panel's set shows: the set control is pressed and no tab's window covers the panel.
    void ShowSet();

    void CloseAllWindow();
    void vhRemoveControl(int aTabIndex);
    void vhRemoveControl(QWidget* aControl);
    // Saves the dock panel's layout into the active set; answers whether a valid set was active. A layout
    // without a window a set can open again is not stored: the set keeps what it held.
    bool SaveCurrentGroup(bool aUnused = false);

    const TvhDockGroups& Groups() const { return fGroups; }
    void SetGroups(TvhDockGroups aGroups);
    int GroupIndex() const { return fGroupIndex; }
    void SetGroupIndex(int aIndex);
    // Adds a set; a duplicate name raises OnError and adds nothing.
    bool AddGroup(std::unique_ptr<TvhDockGroup> aGroup);

    int Size() const { return fSize; }
    void SetSize(int aSize);
    int TabWidth() const { return fTabWidth; }
    void SetTabWidth(int aWidth);
    TLinePosition LinePosition() const { return FLinePosition; }
    void SetLinePosition(TLinePosition aPosition);
    int HotTabIndex() const { return fHotTabIndex; }
    void SetHotTabIndex(int aIndex);
    QColor HotColor() const { return fHotColor; }
    void SetHotColor(const QColor& aColor);
    int DragTimerInterval() const { return fDragTimer.interval(); }
    void SetDragTimerInterval(int aInterval) { fDragTimer.setInterval(aInterval); }
    bool AutoDock() const { return true; }
    bool HideOnClick = false;
    bool AnimatedOpen = true;
    TErrorType LastErrorType() const { return fLastErrorType; }
    // Re-reads the side the strip is aligned to: tab position and thickness follow.
    void Realign();

    // The rectangles the tabs were last drawn in; the set control's and its drop-down box's.
    const QList<QRect>& TabsRect() const { return fTabsRect; }
    QRect GroupControlRect() const { return fGroupControlRect; }
    QRect PopUpClickRect() const { return fPopUpClickRect; }
    bool GroupControlDown() const { return fGroupControlDown; }
    int MouseInCloseTabIndex() const { return fMouseInCloseTabIndex; }
    // The set control's label: the active set's name or "Brak zestawu".
    QString GroupLabel() const;
    // A caption shortened with "..." to fit a tab of the width; empty when nothing fits.
    QString FitCaption(const QString& aCaption, int aTabWidth) const;
    QMenu* PopupMenu() const { return fPopUp; }
    QAction* MenuItem(const QString& aName) const;
    // Brings the menu's items up to date before it opens (aOnTab: the click was on a tab).
    void PreparePopup(bool aOnTab);
    // The drag timer's tick: with the left button still down a drag of the tab or the strip begins.
    void DragTimerTimer();

    TOnGetName OnNewGroupName;
    TOnGetName OnEditGroupName;
    TOnBeforeExecuteGroup OnDeleteGroup;
    TOnBeforeExecuteGroup OnAutoSaveGroup;
    TOnEditGroups OnEditGroups;
    std::function<void(QObject*)> OnError;

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;
    void mouseReleaseEvent(QMouseEvent* aEvent) override;
    void leaveEvent(QEvent* aEvent) override;
    void contextMenuEvent(QContextMenuEvent* aEvent) override;

private:
    bool Vertical() const;
    int Margin() const;
    int MeasureTab(int aIndex) const;
    void LayoutTabs();
    void DrawTab(QPainter& aPainter, int aIndex, const QRect& aRect);
    int TabAt(const QPoint& aPoint) const;
    QRect CloseZoneOf(int aIndex) const;
    bool ValidClient(int aIndex) const { return aIndex >= 0 && aIndex < fClients.size(); }
    bool CurrentIsForm() const;
    void CloseCommand(const QString& aName);
    void GroupItemClicked(QAction* aItem);
    void NewGroup();
    void SaveNewGroup();
    void SaveActiveGroup();
    bool GroupNameTaken(const QString& aName) const;
    // The dock panel's layout as a set; null when it holds no window a set can open again.
    std::unique_ptr<TvhDockGroup> PanelSet() const;
    // Stores PanelSet into the active set; False when there was nothing to store.
    bool StorePanelSet();
    void EditGroupName();
    void DeleteGroup();
    void EditGroups();
    void RaiseError(TErrorType aType);
    void CheckGroupItems();
    void StartDrag();
    void DragMove(const QPoint& aPoint);
    void EndDrag(const QPoint& aPoint);
    void MoveTab(int aFrom, int aTo);

    QList<QRect> fTabsRect;
    QMenu* fPopUp;
    TvhDockGroups fGroups;
    QList<QAction*> fGroupItems;
    int fGroupIndex = -1;
    int fSize = 36;
    int fDragIndex = -1;
    int fTabWidth = 0;
    TErrorType fLastErrorType = TErrorType::etSameName;
    bool fLoadingGroups = false;
    QRect fGroupControlRect;
    bool fGroupControlDown = false;
    bool fAutoSave = true;
    QRect fPopUpClickRect;
    bool fPopUpClickedDown = false;
    bool fMouseInPopUpRect = false;
    int fMouseInCloseTabIndex = -1;
    QTimer fDragTimer;
    TLinePosition FLinePosition = TLinePosition::lpNone;
    QList<QIcon> fPngImages;
    int fHotTabIndex = -2;
    QColor fHotColor{0xDB, 0xDB, 0xDB};
    QList<QPointer<QWidget>> fClients;
    QList<QPointer<TvhTabDockPanel>> fPanels;
    int fTabIndex = -1;
    bool fDragging = false;
    bool fTabDrag = false;
};
