/*
 * Restores and saves a window's bounds per user and window id, and keeps the list of MDI windows
 * informed. The constructor loads the settings through TpropSaverPR, whose setters fill the
 * FOdczyt fields without moving anything; FormShow applies them later, and an accepted close saves
 * the current bounds if FSaveWndOnExit is set. For an MDI child the bounds are those of its
 * QMdiSubWindow. Maximising such a child is replaced by stretching it over the MDI area.
 */
#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/settings/ScreenMetrics.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "windows/forms/OknaHooks.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int MinWidth = 200;
constexpr int MinHeight = 140;

} // namespace

TfRE_formaPozycjaRozmiary* TpropSaverPR::Window() const
{
    // Null when SavedClass is unset or of another type; the getters then return 0 or wsNormal and
    // the setters do nothing.
    return qobject_cast<TfRE_formaPozycjaRozmiary*>(SavedClass);
}

int TpropSaverPR::Left() const { return Window() != nullptr ? Window()->BoundsWidget()->x() : 0; }

void TpropSaverPR::SetLeft(int Value)
{
    if (Window() != nullptr)
        Window()->FOdczytLeft = std::max(Value, 0);
}

int TpropSaverPR::Top() const { return Window() != nullptr ? Window()->BoundsWidget()->y() : 0; }

void TpropSaverPR::SetTop(int Value)
{
    if (Window() != nullptr)
        Window()->FOdczytTop = std::max(Value, 0);
}

int TpropSaverPR::Width() const { return Window() != nullptr ? Window()->BoundsWidget()->width() : 0; }

void TpropSaverPR::SetWidth(int Value)
{
    // Uses the stored left position, so Left has to be loaded before Width. A fitted width of 150
    // is raised to 200.
    if (Window() != nullptr)
        Window()->FOdczytWidth = std::max(FitW(Window()->FOdczytLeft, Value), MinWidth);
}

int TpropSaverPR::Height() const { return Window() != nullptr ? Window()->BoundsWidget()->height() : 0; }

void TpropSaverPR::SetHeight(int Value)
{
    if (Window() != nullptr)
        Window()->FOdczytHeight = std::max(ScaleH(Value, 1), MinHeight);
}

int TpropSaverPR::WindowState() const
{
    const TfRE_formaPozycjaRozmiary* window = Window();
    if (window == nullptr)
        return wsNormal;
    // A child stretched over the area is in normal state as far as Qt knows, so the flag has to be
    // checked as well.
    if (window->FMaksymalizuj || window->BoundsWidget()->isMaximized())
        return wsMaximized;
    return window->BoundsWidget()->isMinimized() ? wsMinimized : wsNormal;
}

void TpropSaverPR::SetWindowState(int Value)
{
    // Other states are ignored: a window saved minimised opens in its normal state.
    if (Window() != nullptr && Value == wsMaximized)
        Window()->SetMaksymalizuj(true);
}

TfRE_formaPozycjaRozmiary::TfRE_formaPozycjaRozmiary(QWidget* AOwner, int32_t AWindowId)
    : TfRE_formaPozycjaRozmiary(AOwner, AWindowId, zg_UstawieniaUserId, zg_UstawieniaKatalog)
{
}

TfRE_formaPozycjaRozmiary::TfRE_formaPozycjaRozmiary(QWidget* AOwner, int32_t AWindowId, int32_t AUserId,
                                                     const QString& AStoreDirectory)
    : TfRE_formaPODSTAWA(AOwner), FUserId(AUserId), FWindowId(AWindowId), FStoreDirectory(AStoreDirectory)
{
    // The size for a window without stored settings; it has to precede loading.
    resize(579, 217);
    LoadWindowSettings();
}

void TfRE_formaPozycjaRozmiary::LoadWindowSettings()
{
    if (FPropSaver == nullptr) {
        FPropSaver = new TpropSaverPR(this);
        FPropSaver->SavedClass = this;
    }
    // Id, user and directory must be set before LoadFromFile, as they tell the saver which
    // settings to read.
    FPropSaver->SetWindowID(FWindowId);
    FPropSaver->SetUserId(FUserId);
    FPropSaver->SetDirectory(FStoreDirectory);
    // Without a settings key nothing is read and no error is shown.
    if (HasSettingsKey() && !FPropSaver->LoadFromFile(QString()))
        BladOk(QStringLiteral("Błąd odczytu ustawień okna"), 100);
}

void TfRE_formaPozycjaRozmiary::SaveWindowSettings()
{
    const QWidget* bounds = BoundsWidget();
    // Refreshing these fields as well lets a later FormShow put the window back where it was last
    // saved.
    FOdczytTop = bounds->y();
    FOdczytLeft = bounds->x();
    FOdczytHeight = bounds->height();
    FOdczytWidth = bounds->width();
    if (FPropSaver != nullptr && HasSettingsKey() && !FPropSaver->SaveToFile())
        BladOk(QStringLiteral("Błąd zapisu ustawień okna"), 100);
}

bool TfRE_formaPozycjaRozmiary::HasSettingsKey() const
{
    // A window without a settings owner, id or folder (no user logged in) has nowhere to keep them.
    return FWindowId != 0 && FUserId != 0 && !FStoreDirectory.isEmpty();
}

void TfRE_formaPozycjaRozmiary::SetMaksymalizuj(bool Value) { FMaksymalizuj = Value; }

void TfRE_formaPozycjaRozmiary::ShowMdiWindow() {}

QString TfRE_formaPozycjaRozmiary::PropSaverProfileFile() const
{
    return FPropSaver != nullptr ? Global::JoinPath(FPropSaver->GetActUserDir(), FPropSaver->GetWindowFileName())
                                 : QString();
}

IListaOkienMDI* TfRE_formaPozycjaRozmiary::GetFromListaOkienMDI() { return Okna::ListaOkienMDI(); }

QMdiSubWindow* TfRE_formaPozycjaRozmiary::MdiSubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QWidget* TfRE_formaPozycjaRozmiary::BoundsWidget() const
{
    if (QMdiSubWindow* sub = MdiSubWindow())
        return sub;
    // The cast lets const getters and the code that moves the window share this lookup.
    return const_cast<TfRE_formaPozycjaRozmiary*>(this);
}

void TfRE_formaPozycjaRozmiary::FormShow()
{
    TfRE_formaPODSTAWA::FormShow();
    if (FOdczytWidth >= 0 && FOdczytHeight >= 0) {
        const QSize screen = ScreenMetrics::ScreenSize();
        // The size is limited first, so centring cannot give a negative position. On a 1920 wide
        // screen, left 1500 with width 800 would end at 2300, so left becomes 960 - 400 = 560.
        FOdczytWidth = std::min(FOdczytWidth, screen.width());
        FOdczytHeight = std::min(FOdczytHeight, screen.height());
        if (FOdczytLeft + FOdczytWidth > screen.width())
            FOdczytLeft = screen.width() / 2 - FOdczytWidth / 2;
        if (FOdczytTop + FOdczytHeight > screen.height())
            FOdczytTop = screen.height() / 2 - FOdczytHeight / 2;
        QWidget* bounds = BoundsWidget();
        bounds->move(FOdczytLeft, FOdczytTop);
        bounds->resize(FOdczytWidth, FOdczytHeight);
    }
    // An action already taken is kept when the window is shown again.
    if (Okna::DockingOn() && FAkcjaZMenu == nullptr)
        FAkcjaZMenu = Okna::TakeLastExecAction();
    if (IListaOkienMDI* lista = GetFromListaOkienMDI(); lista && MdiSubWindow())
        lista->AddOknoMDI(this);
}

void TfRE_formaPozycjaRozmiary::FormActivate()
{
    TfRE_formaPODSTAWA::FormActivate();
    if (IListaOkienMDI* lista = GetFromListaOkienMDI())
        lista->ActivateOknoMDI(this);
    // Done at the first activation only, so a later change of size by the user is not undone.
    if (FMaksymalizuj && !FMaksymalizowanoStart) {
        FMaksymalizowanoStart = true;
        WypelnijMDI();
    }
    // Comes last, because closing takes the window off the list that was updated above.
    if (FCloseOnActivate)
        close();
}

void TfRE_formaPozycjaRozmiary::WypelnijMDI()
{
    QMdiSubWindow* sub = MdiSubWindow();
    QMdiArea* area = sub != nullptr ? sub->mdiArea() : nullptr;
    if (area == nullptr)
        return;
    // The viewport is measured, not the area, to leave out the frame and scroll bars.
    sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
}

void TfRE_formaPozycjaRozmiary::SubWindowStateChanged(Qt::WindowStates, Qt::WindowStates newState)
{
    QMdiSubWindow* sub = MdiSubWindow();
    if (sub == nullptr || !newState.testFlag(Qt::WindowMaximized))
        return;
    // Maximising an MDI child fills the area with it instead, so the other children stay where they are.
    SetMaksymalizuj(true);
    // This changes the state again and calls the slot once more, but without the maximised flag,
    // so that call returns at the check above.
    sub->showNormal();
    WypelnijMDI();
}

void TfRE_formaPozycjaRozmiary::FollowSubWindow()
{
    QMdiSubWindow* sub = MdiSubWindow();
    // ParentChange can arrive with the same sub-window; connecting again would run the slot twice
    // for each change.
    if (sub == FFollowed)
        return;
    if (FFollowed)
        disconnect(FFollowed, nullptr, this, nullptr);
    FFollowed = sub;
    if (sub == nullptr)
        return;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &TfRE_formaPozycjaRozmiary::SubWindowStateChanged);
}

void TfRE_formaPozycjaRozmiary::FormClose()
{
    if (FSaveWndOnExit)
        SaveWindowSettings();
}

void TfRE_formaPozycjaRozmiary::closeEvent(QCloseEvent* event)
{
    // The base handles the event first and may refuse it; a refused close neither saves settings
    // nor leaves the list.
    TfRE_formaPODSTAWA::closeEvent(event);
    if (!event->isAccepted())
        return;
    FormClose();
    if (IListaOkienMDI* lista = GetFromListaOkienMDI())
        lista->DeleteOknoMDI(this);
}

bool TfRE_formaPozycjaRozmiary::event(QEvent* event)
{
    // Qt sends ParentChange after the new parent is set, so MdiSubWindow() already finds the new
    // sub-window.
    if (event->type() == QEvent::ParentChange)
        FollowSubWindow();
    if (event->type() == QEvent::WindowTitleChange)
        if (IListaOkienMDI* lista = GetFromListaOkienMDI())
            lista->ChangeCaptionOknoMDI(this);
    return TfRE_formaPODSTAWA::event(event);
}
