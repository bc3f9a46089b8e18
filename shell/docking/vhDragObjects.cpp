/*
 * Runs two kinds of mouse drag: one docks a window into the dock panel, the other moves a control
 * to another side. Each drag object installs itself as an event filter on the application, follows
 * the mouse with a preview window and, on button release, ends in Finished(), which applies the
 * result and schedules the object's deletion. The dock drag finds its target in UpdateIndicator,
 * and TargetRect turns it into the preview's rectangle. The align drag derives the side from the
 * mouse position alone. Successive drags share the preview and indicator windows.
 */
#include "shell/docking/vhDragObjects.h"

#include "foundation/settings/ScreenMetrics.h"
#include "shell/desktop/VclUtils.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/docking/vhTransparentForms.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace {

// At most one dock drag is current. The pointer clears itself when that object is deleted.
QPointer<TTransparentDragDockObject>& CurrentDrag()
{
    static QPointer<TTransparentDragDockObject> drag;
    return drag;
}

// The QPointer notices when the main window has destroyed the form as its child; the next call
// then creates a new one. A fresh form starts hidden.
template <typename TForm>
TForm* ProcessWide(QPointer<TForm>& aForm)
{
    if (!aForm) {
        // Owned by the main window when there is one; kept to the end of the program.
        aForm = new TForm(vhDockingUtils::MainWindow());
        aForm->hide();
    }
    return aForm;
}

// The direct child of the panel under a screen point, disabled ones included.
QWidget* DockedWindowAt(QWidget* aPanel, const QPoint& aScreenPoint)
{
    // childAt answers the deepest widget under the point, such as a button inside a docked form,
    // so the loop climbs until it reaches the panel's own child.
    QWidget* control = aPanel->childAt(aPanel->mapFromGlobal(aScreenPoint));
    while (control != nullptr && control->parentWidget() != aPanel)
        control = control->parentWidget();
    return control;
}

QRect ScreenRect(const QWidget* aControl, const QRect& aClientRect)
{
    return aClientRect.translated(aControl->mapToGlobal(QPoint(0, 0)));
}

// The right and bottom edges given are exclusive, while QRect's corner points are inclusive, hence
// the -1: (0, 0, 400, 300) gives a rectangle 400 wide whose right() is 399.
QRect LeftTopRightBottom(int aLeft, int aTop, int aRight, int aBottom)
{
    return QRect(QPoint(aLeft, aTop), QPoint(aRight - 1, aBottom - 1));
}

} // namespace

// Starts the drag at the present mouse position and floats the control if it was docked. The
// control stays hidden until Finished() shows it; meanwhile the preview stands in for it.
TTransparentDragDockObject::TTransparentDragDockObject(QWidget* aControl) : fControl(aControl)
{
    TDockTransparentForm* form = TransparentForm();
    form->SetDragDockObject(this);
    form->SetLastOverControl(nullptr);
    TfDockableButtons* indicator = Indicator();
    fMouse = QCursor::pos();
    if (aControl != nullptr) {
        // The offset is taken before UnDock gives the control a new parent, so the preview can
        // keep the grabbed point under the mouse.
        fGrabOffset = aControl->mapFromGlobal(fMouse);
        aControl->hide();
    }
    QWidget* main = vhDockingUtils::MainWindow();
    QObject* panel = main == nullptr ? nullptr
                                     : TVclUtils::FindComponents(main, true, [](QObject*, QObject* aChild, bool& aExit) {
                                           auto* frame = qobject_cast<QFrame*>(aChild);
                                           aExit = frame != nullptr && DockSite::IsDockSite(frame);
                                           return aExit;
                                       }).value(0);
    SetDockingPanel(qobject_cast<QWidget*>(panel));
    // The control is hidden by now and UnDock restores that state, so it becomes a floating window
    // without appearing.
    TDockingUtils::UnDock(fDockingPanel, aControl);
    if (TTransparentDragDockObject* previous = CurrentDrag(); previous != nullptr && previous != this)
        delete previous;
    CurrentDrag() = this;
    indicator->SetHostControl(nullptr);
    EnableTargets(nullptr);
    // On the application object the filter sees mouse events whichever widget receives them.
    // Finished() removes it.
    qApp->installEventFilter(this);
}

TTransparentDragDockObject::~TTransparentDragDockObject()
{
    if (CurrentDrag() == this)
        CurrentDrag() = nullptr;
}

TTransparentDragDockObject* TTransparentDragDockObject::Current()
{
    return CurrentDrag();
}

void TTransparentDragDockObject::InstallStartHook()
{
    // Nothing keeps the new object's pointer here: it registers itself as the current drag and
    // deletes itself at the end. A modal dialog does not start a drag.
    TvhDockManager::BeginDockDrag = [](QWidget* aControl) {
        auto* dialog = qobject_cast<QDialog*>(aControl);
        if (TDockingUtils::FormDockable(aControl) && (dialog == nullptr || !dialog->isModal()))
            new TTransparentDragDockObject(aControl);
    };
}

TfDockableButtons* TTransparentDragDockObject::Indicator()
{
    static QPointer<TfDockableButtons> indicator;
    return ProcessWide(indicator);
}

TDockTransparentForm* TTransparentDragDockObject::TransparentForm()
{
    static QPointer<TDockTransparentForm> form;
    return ProcessWide(form);
}

void TTransparentDragDockObject::SetDockingPanel(QWidget* aPanel)
{
    fDockingPanel = aPanel;
    // The indicator covers the panel exactly; UpdateIndicator relies on that when it tests the
    // mouse against the indicator's geometry.
    if (aPanel != nullptr)
        Indicator()->setGeometry(ScreenRect(aPanel, aPanel->rect()));
}

// Left and right targets need room beside the others, top and bottom ones need room below. With
// enough width but too little height, only left and right are enabled. A drop window switches the
// inner targets, null the outer ones.
void TTransparentDragDockObject::EnableTargets(QWidget* aDropWindow)
{
    bool canVert = true;
    bool canHoriz = true;
    TDockingUtils::CanDock(fControl, aDropWindow, fDockingPanel, canVert, canHoriz);
    TfDockableButtons* indicator = Indicator();
    const bool inner = aDropWindow != nullptr;
    indicator->SetEnableDockImage(inner ? TDockImage::diInnerLeft : TDockImage::diLeft, canVert);
    indicator->SetEnableDockImage(inner ? TDockImage::diInnerRight : TDockImage::diRight, canVert);
    indicator->SetEnableDockImage(inner ? TDockImage::diInnerTop : TDockImage::diTop, canHoriz);
    indicator->SetEnableDockImage(inner ? TDockImage::diInnerBottom : TDockImage::diBottom, canHoriz);
}

void TTransparentDragDockObject::UpdateIndicator()
{
    TfDockableButtons* indicator = Indicator();
    TDockTransparentForm* form = TransparentForm();
    // Host and target are cleared on each update, so leaving a window or the panel does not keep
    // an old choice.
    indicator->SetHostControl(nullptr);
    fDockImage = TDockImage::diNone;
    const bool crossWasShown = !indicator->I_Center->isHidden();
    bool crossShown = false;
    if (fDockingPanel && indicator->geometry().contains(fMouse)) {
        QWidget* under = DockedWindowAt(fDockingPanel, fMouse);
        // Only a docked dialog other than the dragged one can be split, so only such a window gets
        // the cross.
        if (qobject_cast<QDialog*>(under) != nullptr && under != fControl) {
            indicator->SetHostControl(under);
            const QPoint centre = indicator->mapFromGlobal(ScreenRect(under, under->rect()).center());
            indicator->I_Center->move(centre - QPoint(TfDockableButtons::CrossSize / 2, TfDockableButtons::CrossSize / 2));
            indicator->I_Center->show();
            crossShown = true;
            // The fit is worked out again only when another window comes under the mouse, not on
            // each move within the same one.
            if (under != form->LastOverControl())
                EnableTargets(under);
            form->SetLastOverControl(under);
        }
    }
    if (!crossShown)
        indicator->I_Center->hide();
    // The controls are updated only when the cross appears or disappears; moving it from one
    // window to another does not count.
    if (crossShown != crossWasShown)
        indicator->UpdateControls();
    fDockImage = indicator->CalcDockImage(fMouse, true);
    if (fDockImage != TDockImage::diNone)
        indicator->SetCurrentDockImage(fDockImage);
}

// Answers the half of the panel or of the host window that the target stands for, in screen
// coordinates. Both halves share the edge w / 2: a panel 801 wide splits into 0 to 400 and 400 to
// 801, with no gap.
QRect TTransparentDragDockObject::TargetRect(TDockImage aDI) const
{
    const QWidget* host = Indicator()->HostControl();
    if (host == nullptr) {
        // Without a window under the mouse the inner targets stand for the outer ones.
        switch (aDI) {
        case TDockImage::diInnerLeft:
            aDI = TDockImage::diLeft;
            break;
        case TDockImage::diInnerTop:
            aDI = TDockImage::diTop;
            break;
        case TDockImage::diInnerRight:
            aDI = TDockImage::diRight;
            break;
        case TDockImage::diInnerBottom:
            aDI = TDockImage::diBottom;
            break;
        default:
            break;
        }
    }
    const QWidget* panel = fDockingPanel;
    if (panel == nullptr)
        return {};
    const int w = panel->width();
    const int h = panel->height();
    switch (aDI) {
    case TDockImage::diLeft:
        return ScreenRect(panel, LeftTopRightBottom(0, 0, w / 2, h));
    case TDockImage::diTop:
        return ScreenRect(panel, LeftTopRightBottom(0, 0, w, h / 2));
    case TDockImage::diRight:
        return ScreenRect(panel, LeftTopRightBottom(w / 2, 0, w, h));
    case TDockImage::diBottom:
        return ScreenRect(panel, LeftTopRightBottom(0, h / 2, w, h));
    default:
        break;
    }
    // host is set here for the inner targets: without one they were turned into outer targets
    // above and have already returned.
    const int hw = host->width();
    const int hh = host->height();
    switch (aDI) {
    case TDockImage::diInnerLeft:
        return ScreenRect(host, LeftTopRightBottom(0, 0, hw / 2, hh));
    case TDockImage::diInnerTop:
        return ScreenRect(host, LeftTopRightBottom(0, 0, hw, hh / 2));
    case TDockImage::diInnerRight:
        return ScreenRect(host, LeftTopRightBottom(hw / 2, 0, hw, hh));
    case TDockImage::diInnerBottom:
        return ScreenRect(host, LeftTopRightBottom(0, hh / 2, hw, hh));
    default:
        return {};
    }
}

void TTransparentDragDockObject::DrawDragDockImage(const QPoint& aScreenPoint)
{
    fMouse = aScreenPoint;
    // Records that the mouse has moved. Without a move, Finished() leaves the window's position
    // alone.
    fDoDock = true;
    UpdateIndicator();
    TDockTransparentForm* form = TransparentForm();
    const QSize size = fControl ? fControl->size() : QSize();
    // Over a target the preview shows the space to be taken; elsewhere it has the window's size
    // and follows the mouse. With the mouse at (500, 400) and a grab offset of (30, 10) it starts
    // at (470, 390).
    const QRect rect = fDockImage != TDockImage::diNone ? TargetRect(fDockImage)
                                                        : QRect(aScreenPoint - fGrabOffset, size);
    form->setGeometry(rect);
    TfDockableButtons* indicator = Indicator();
    if (indicator->isHidden())
        indicator->show();
    if (auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet()))
        strip->HideCurrentWindow();
    if (form->isHidden())
        form->show();
}

void TTransparentDragDockObject::EraseDragDockImage()
{
    TransparentForm()->hide();
}

void TTransparentDragDockObject::Finished()
{
    // deleteLater() acts only once control is back in the event loop, so this guard keeps a second
    // call from docking the window twice.
    if (fFinished)
        return;
    fFinished = true;
    qApp->removeEventFilter(this);
    EraseDragDockImage();
    TfDockableButtons* indicator = Indicator();
    QWidget* window = fControl;
    // The target is the one from the last mouse move; the release itself does not work it out
    // again.
    const bool accepted = fDockImage != TDockImage::diNone && fDockingPanel;
    if (accepted && window != nullptr) {
        TvhDockManager* manager = TvhDockManager::GetInstance(fDockingPanel);
        // Relies on the order of TDockImage: the inner targets come from diInnerLeft on, after the
        // outer ones. Only an inner target docks against the window under the mouse.
        const bool inner = fDockImage >= TDockImage::diInnerLeft;
        QWidget* drop = inner ? indicator->HostControl() : nullptr;
        const TAlign side = indicator->CurrentAlign();
        manager->InsertControl(window, side, drop);
        window->show();
        // Inserted again now that the window is shown, because a zone counts as visible only while
        // its control is not hidden.
        manager->InsertControl(window, side, drop);
        manager->ReUpdateALL();
    }
    indicator->hide();
    if (window != nullptr && !window->isVisible()) {
        if (!accepted && fDoDock) {
            TDockingUtils::UnDock(fDockingPanel, window);
            // The window lies fully on the screen where the preview was.
            const QSize screen = ScreenMetrics::ScreenSize();
            // Hiding the preview kept its geometry, so it still tells where the window was
            // dropped.
            QRect bounds = TransparentForm()->geometry();
            bounds.setSize(window->size());
            // On a screen 1080 high, a window 300 high dropped at 900 moves up to 780, and one
            // dropped at -20 moves to 0.
            bounds.moveTop(std::min(std::max(0, bounds.top()), screen.height() - bounds.height()));
            bounds.moveLeft(std::min(std::max(0, bounds.left()), screen.width() - bounds.width()));
            window->setGeometry(bounds);
        }
        window->show();
    }
    TDockingUtils::UpdatePanelColor();
    TDockingUtils::ReUpdateAll(window);
    // The shared form outlives this object, so its link is cleared before the deletion.
    TransparentForm()->SetDragDockObject(nullptr);
    deleteLater();
}

// The answer is False throughout, so the widgets still receive their mouse events.
bool TTransparentDragDockObject::eventFilter(QObject*, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::MouseMove) {
        DrawDragDockImage(static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint());
        return false;
    }
    if (aEvent->type() == QEvent::MouseButtonRelease) {
        fMouse = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint();
        Finished();
    }
    return false;
}

TTransparentDragControlObject::TTransparentDragControlObject(QWidget* aControl) : fControl(aControl)
{
    PreviewForm();
    // Paired with the single restoreOverrideCursor() in Finished(); in between, the cursor is only
    // changed, not pushed again.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    qApp->installEventFilter(this);
}

TTransparentForm* TTransparentDragControlObject::PreviewForm()
{
    static QPointer<TTransparentForm> form;
    return ProcessWide(form);
}

// Picks the nearest edge by first choosing the quadrant and then comparing the distances to its
// two edges. In a panel of 800 x 600, the point (600, 100) is 100 from the top and 200 from the
// right, so the answer is alTop; (750, 100) gives alRight. On a tie the left or right side wins.
TAlign TTransparentDragControlObject::TargetAlign(const QPoint& aClientPoint) const
{
    const QWidget* panel = vhDockingUtils::GetMainDockPanel();
    if (panel == nullptr)
        return TAlign::alNone;
    const int x = aClientPoint.x();
    const int y = aClientPoint.y();
    const int w = panel->width();
    const int h = panel->height();
    if (x > w / 2) {
        if (y <= h / 2)
            return y < w - x ? TAlign::alTop : TAlign::alRight;
        return h - y < w - x ? TAlign::alBottom : TAlign::alRight;
    }
    if (y <= h / 2)
        return y < x ? TAlign::alTop : TAlign::alLeft;
    return h - y < x ? TAlign::alBottom : TAlign::alLeft;
}

QRect TTransparentDragControlObject::PreviewRect(TAlign aAlign) const
{
    if (!fDockSite || !fControl)
        return {};
    const TAlign present = ControlAlign::GetAlign(fControl);
    const QPoint origin = fDockSite->mapToGlobal(QPoint(0, 0));
    int x = origin.x() + fDockSite->x();
    if (present == TAlign::alLeft)
        x -= fControl->width();
    const int y = origin.y();
    const int w = fDockSite->width();
    const int h = fDockSite->height();
    // The band is as thick as the control is now: its height at the top or bottom, its width at a
    // side. Any other alignment leaves 0.
    int d = 0;
    if (present == TAlign::alTop || present == TAlign::alBottom)
        d = fControl->height();
    else if (present == TAlign::alLeft || present == TAlign::alRight)
        d = fControl->width();
    QRect band;
    switch (aAlign) {
    case TAlign::alTop:
        band = LeftTopRightBottom(x, y, x + w, y + d);
        break;
    case TAlign::alBottom:
        band = LeftTopRightBottom(x, y + h - d, x + w, y + h);
        break;
    case TAlign::alLeft:
        band = LeftTopRightBottom(x, y, x + d, y + h);
        break;
    case TAlign::alRight:
        band = LeftTopRightBottom(x + w - d, y, x + w, y + h);
        break;
    default:
        return {};
    }
    // A control that turns from a side to the top or bottom, or the other way, frees its old
    // strip, so the band grows over it. From the right, 120 wide beside a site of 800, the top
    // band becomes 920 wide. The set calls move one edge only. Between opposite sides nothing is
    // added.
    const bool horizontal = aAlign == TAlign::alTop || aAlign == TAlign::alBottom;
    if (horizontal && present == TAlign::alLeft)
        band.setLeft(band.left() - d);
    else if (horizontal && present == TAlign::alRight)
        band.setRight(band.right() + d);
    else if (!horizontal && present == TAlign::alTop)
        band.setTop(band.top() - d);
    else if (!horizontal && present == TAlign::alBottom)
        band.setBottom(band.bottom() + d);
    return band;
}

void TTransparentDragControlObject::MoveHandling()
{
    if (!fDockSite || !fControl)
        return;
    const TAlign target = TargetAlign(fDockSite->mapFromGlobal(QPoint(fX, fY)));
    TTransparentForm* preview = PreviewForm();
    // Over its present side the control would not move, so there is nothing to preview.
    if (target == ControlAlign::GetAlign(fControl)) {
        preview->hide();
        return;
    }
    preview->setGeometry(PreviewRect(target));
    preview->show();
}

Qt::CursorShape TTransparentDragControlObject::DragCursor(const QPoint& aScreenPoint)
{
    // Repeated events at the same point do no work. The stored point is also the one from which
    // Finished() decides the side.
    if (aScreenPoint.x() != fX || aScreenPoint.y() != fY) {
        fX = aScreenPoint.x();
        fY = aScreenPoint.y();
        MoveHandling();
    }
    return Qt::DragMoveCursor;
}

void TTransparentDragControlObject::Finished()
{
    if (fFinished)
        return;
    fFinished = true;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    PreviewForm()->close();
    if (fDockSite && fControl) {
        const TAlign target = TargetAlign(fDockSite->mapFromGlobal(QPoint(fX, fY)));
        // Dropping the control on its present side changes nothing and calls neither handler;
        // otherwise the handlers run right before and right after the change.
        if (target != ControlAlign::GetAlign(fControl)) {
            if (OnBeforeAlignChange)
                OnBeforeAlignChange(this, target);
            ControlAlign::SetAlign(fControl, target);
            if (OnAfterAlignChange)
                OnAfterAlignChange(this, target);
        }
    }
    deleteLater();
}

bool TTransparentDragControlObject::eventFilter(QObject*, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::MouseMove) {
        QApplication::changeOverrideCursor(DragCursor(static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint()));
    } else if (aEvent->type() == QEvent::MouseButtonRelease) {
        // The release point is taken in first, so Finished() decides by where the button was let
        // go, not by the last move.
        DragCursor(static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint());
        Finished();
    }
    return false;
}
