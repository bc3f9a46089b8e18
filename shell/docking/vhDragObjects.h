#pragma once

#include "shell/desktop/ControlAlign.h"
#include "shell/docking/oDockableButtons.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>

class TDockTransparentForm;
class TTransparentForm;

// The drag of a docked or floating window: it follows the mouse until the button is released, shows the
// indicator over the docking panel and the translucent preview, and docks, floats or leaves the window.
class TTransparentDragDockObject : public QObject {
    Q_OBJECT

public:
    // Starts the drag of the window: hides it and takes it out of the main dock panel.
    explicit TTransparentDragDockObject(QWidget* aControl);
    ~TTransparentDragDockObject() override;

    // The drag in progress, or null.
    static TTransparentDragDockObject* Current();
    // Makes a caption drag of a dockable, non-modal window start this drag.
    static void InstallStartHook();
    // The process-wide indicator and preview, made on first use.
    static TfDockableButtons* Indicator();
    static TDockTransparentForm* TransparentForm();

    QWidget* Control() const { return fControl; }
    QWidget* DockingPanel() const { return fDockingPanel; }
    // Places the indicator over the panel's screen rectangle.
    void SetDockingPanel(QWidget* aPanel);
    TDockImage DockImage() const { return fDockImage; }
    bool DoDock() const { return fDoDock; }

    // Works out the host window and the target under the mouse.
    void UpdateIndicator();
    // Follows the mouse to a screen point.
    void DrawDragDockImage(const QPoint& aScreenPoint);
    void EraseDragDockImage();
    // Ends the drag at the last mouse position.
    void Finished();
    // The screen rectangle a target stands for: a half of the panel or of the host window.
    QRect TargetRect(TDockImage aDI) const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    // Enables the targets for a drop window (inner ones) or for the whole panel (outer ones).
    void EnableTargets(QWidget* aDropWindow);

    QPointer<QWidget> fControl;
    QPointer<QWidget> fDockingPanel;
    TDockImage fDockImage = TDockImage::diNone;
    bool fDoDock = false;
    QPoint fMouse;
    QPoint fGrabOffset;
    bool fFinished = false;
};

using TAlignChange = std::function<void(QObject* Sender, TAlign aNewAlign)>;

// Moves a control (the tab strip) to another side of a panel, with a translucent preview of the band it
// would take there.
class TTransparentDragControlObject : public QObject {
    Q_OBJECT

public:
    // Follows the mouse from now until the button is released.
    explicit TTransparentDragControlObject(QWidget* aControl);

    static TTransparentForm* PreviewForm();

    QWidget* Control() const { return fControl; }
    QWidget* DockSite() const { return fDockSite; }
    void SetDockSite(QWidget* aSite) { fDockSite = aSite; }
    TAlignChange OnAfterAlignChange;
    TAlignChange OnBeforeAlignChange;

    // The side nearest to the mouse, in the dock site's client coordinates.
    virtual TAlign TargetAlign(const QPoint& aClientPoint) const;
    // The screen band the control would take at a side; empty for any other side.
    virtual QRect PreviewRect(TAlign aAlign) const;
    virtual void MoveHandling();
    // The drag cursor; a new mouse position runs the move handling.
    Qt::CursorShape DragCursor(const QPoint& aScreenPoint);
    void Finished();

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QPointer<QWidget> fControl;
    QPointer<QWidget> fDockSite;
    int32_t fX = 0;
    int32_t fY = 0;
    bool fFinished = false;
};
