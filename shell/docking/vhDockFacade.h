#pragma once

#include "foundation/settings/propSaver.h"
#include "shell/docking/vhDockGroup.h"
#include "shell/docking/vhDockTabSet.h"
#include "windows/forms/OknaHooks.h"

#include <QFrame>
#include <QPointer>

class QAction;
class QMdiArea;

// All window sets of one user in the property saver's file of window id 50420.
class TDockSave : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(QString Data READ Data WRITE SetData)
    Q_PROPERTY(int TabSetAlign READ TabSetAlign WRITE SetTabSetAlign)

public:
    static constexpr int32_t WindowId = 50420;

    // For the logged-in user in the program's settings folder.
    explicit TDockSave(QObject* aOwner = nullptr);

    // The compact JSON array of the sets.
    QString Data() const;
    // Raises Exception for a text that is not an array of sets.
    void SetData(const QString& aData);
    // The alignment of the attached strip by ordinal; none without a strip.
    int TabSetAlign() const;
    void SetTabSetAlign(int aAlign);

    TvhDockGroups Save;
    QPointer<QWidget> TabSet;
};

// The dock panel filling the main window; a resize lays its docked windows out again.
class TvhDockPanel : public QFrame {
    Q_OBJECT

public:
    explicit TvhDockPanel(QWidget* aParent);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
};

// The main window's MDI area under the dock panel: it holds only the windows that may not dock, so it shows
// only while one of them is open.
class TObszarMDIPrzyDokowaniu : public QObject {
    Q_OBJECT

public:
    explicit TObszarMDIPrzyDokowaniu(QMdiArea* aArea);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Update();

    QMdiArea* fArea;
};

// "Docking" "Active" of "<exe>.ini": an integer other than 0 is True; anything else is False.
bool ReadDockingActive(const QString& aIniFile);
// Sets DockingActive at start-up: only with a server helper that does not run unattended.
void InitDockingActive(const QString& aIniFile);
// The key filter of set names: space, digits, ASCII letters and the Polish letters pass.
bool DockGroupNameCharAllowed(char16_t aChar);

// The main window's docking front: the dock panel, the tab strip of window sets and the saving of the
// sets of the user.
class TDockFacade : public IDockFacade {
public:
    // Builds nothing while docking is off.
    explicit TDockFacade(QWidget* aMnu);

    TvhDockTabSet* DockTabSet() const { return fDockTabSet; }
    TvhDockPanel* DockPanel() const { return fDockPanel; }

    void DisableComponentsAndActions() override;
    void LoadGroups() override;
    void SaveGroups() override;
    void CloseAllForms() override;
    int vhGetMDIChildCount() const override;
    QWidget* vhGetMDIChildren(int I) const override;
    QWidget* vhGetActiveMDIChild() const override;
    static void SetLastExecAction(QAction* aAction);

private:
    void WireStrip();
    // Shows the opening of a set in the shared progress window.
    void WireLoading();
    bool AskName(const QString& aLabel, QString& aName);

    QPointer<TvhDockTabSet> fDockTabSet;
    QPointer<TvhDockPanel> fDockPanel;
    QPointer<QWidget> fMnu;
    QString fTabSetInputName;
};

// Lets the main window and the list windows of the window framework reach the docking: the front made
// for the main window while docking is on, the switch, the last executed main-menu action and the main
// tab strip of docked windows.
void ZainstalujDokowanieWOknach();
