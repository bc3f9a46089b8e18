/*
 * Creates the list window's actions, connects them to their handlers and routes key presses
 * between the window, its grid and the shortcuts. Most handlers are registered through Podlacz,
 * which hands them to FKlawisze, the same object that later judges the keys. UtworzAkcje has to
 * run before the toolbar and menus are built, because those only place the actions made here.
 * Several actions start hidden and are brought out later by methods such as SetWndIdRejOper and
 * EnableFiltrColActive.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/messages/komunikaty.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/BrowseKlawisze.h"
#include "windows/browse/BrowseNarzedzia.h"
#include "windows/browse/BrowsePodsumowanie.h"
#include "windows/browse/BrowseZaznaczanie.h"
#include "windows/edit/RegisterHooks.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

// FKlawisze and FZaznaczanie must already exist, as they are called while the actions are being
// made. The panels and helpers named inside the handlers are reached only when an action runs, so
// they may be created afterwards.
void TfRE_formaBazyProsta::UtworzAkcje()
{
    // The number given as right is kept in the action's data: 1 to 4 for F2, F3, F5 and F8, 5 for
    // printing with F9, and 0 for the rest. An empty QKeySequence leaves an action without a
    // shortcut.
    const auto akcja = [this](const QString& name, const QString& caption, const QKeySequence& key, int right) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(key);
        // A list's key acts where the focus is in that list, wherever else the action stands: the lists share the
        // main window, and the active list's items stay in the main window's "Okno" menu after it leaves.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut context works through the widgets an action is attached to, so without this
        // call the keys would not act in the window.
        addAction(action);
        action->setData(right);
        return action;
    };
    AD_Pokaz = akcja(QStringLiteral("AD_Pokaz"), QStringLiteral("Pokaż"), QKeySequence(Qt::Key_F2), 1);
    AD_Dodaj = akcja(QStringLiteral("AD_Dodaj"), QStringLiteral("Dodaj"), QKeySequence(Qt::Key_F3), 2);
    AD_Popraw = akcja(QStringLiteral("AD_Popraw"), QStringLiteral("Popraw"), QKeySequence(Qt::Key_F5), 3);
    AD_Usun = akcja(QStringLiteral("AD_Usun"), QStringLiteral("Usuń"), QKeySequence(Qt::Key_F8), 4);
    AZ_Zamknij = akcja(QStringLiteral("AZ_Zamknij"), QStringLiteral("Zamknij"), QKeySequence(), 0);
    AZ_ZamknijWybierz = akcja(QStringLiteral("AZ_ZamknijWybierz"), QStringLiteral("Wybierz i zamknij"), QKeySequence(), 0);
    AZ_ZamknijRezygnuj = akcja(QStringLiteral("AZ_ZamknijRezygnuj"), QStringLiteral("Zrezygnuj i zamknij"), QKeySequence(Qt::Key_Escape), 0);
    AZ_ZamknijWyczysc = akcja(QStringLiteral("AZ_ZamknijWyczysc"), QStringLiteral("Zamknij i wyczyść"), QKeySequence(), 0);
    AW_ShowEdWindow = akcja(QStringLiteral("AW_ShowEdWindow"), QStringLiteral("Otwarte okna edycyjne"), QKeySequence(), 0);
    AD_PokazRejestr = akcja(QStringLiteral("AD_PokazRejestr"), QStringLiteral("Rejestr operacji"), QKeySequence(), 0);
    AM_ZaznOdzn = akcja(QStringLiteral("AM_ZaznOdzn"), QStringLiteral("Zaznacz/Odznacz"), QKeySequence(Qt::Key_Insert), 0);
    AM_ZaznAll = akcja(QStringLiteral("AM_ZaznAll"), QStringLiteral("Zaznacz wszystkie"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), 0);
    AM_OdznAll = akcja(QStringLiteral("AM_OdznAll"), QStringLiteral("Odznacz wszystkie"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert), 0);
    AM_OdwrocZazn = akcja(QStringLiteral("AM_OdwrocZazn"), QStringLiteral("Odwróć zaznaczenie"), QKeySequence(Qt::CTRL | Qt::Key_Insert), 0);
    AS_Refresh = akcja(QStringLiteral("AS_Refresh"), QStringLiteral("Odśwież"), QKeySequence(Qt::Key_F11), 0);
    AS_FiltrColActive = akcja(QStringLiteral("AS_FiltrColActive"), QStringLiteral("Pokaż tylko aktywne"), QKeySequence(Qt::SHIFT | Qt::Key_F7), 0);
    AS_Zlicz = akcja(QStringLiteral("AS_Zlicz"), QStringLiteral("Zlicz"), QKeySequence(Qt::CTRL | Qt::Key_L), 0);
    AD_Druk = akcja(QStringLiteral("AD_Druk"), QStringLiteral("Drukuj"), QKeySequence(Qt::Key_F9), 5);
    AS_Sort = akcja(QStringLiteral("AS_Sort"), QStringLiteral("Sortuj"), QKeySequence(Qt::Key_F4), 0);
    AS_UstalFiltr = akcja(QStringLiteral("AS_UstalFiltr"), QStringLiteral("Ustal filtr"), QKeySequence(Qt::Key_F7), 0);
    AS_FiltrAktywny = akcja(QStringLiteral("AS_FiltrAktywny"), QStringLiteral("Filtr aktywny"), QKeySequence(Qt::CTRL | Qt::Key_F7), 0);
    AW_IkonyVisible = akcja(QStringLiteral("AW_IkonyVisible"), QStringLiteral("Pasek ikon"), QKeySequence(), 0);
    AW_PasekStanu = akcja(QStringLiteral("AW_PasekStanu"), QStringLiteral("Pasek stanu"), QKeySequence(), 0);
    AW_PokazPodsumowanie = akcja(QStringLiteral("AW_PokazPodsumowanie"), QStringLiteral("Pasek podsumowania"), QKeySequence(), 0);
    AW_ShowNaMaksa = akcja(QStringLiteral("AW_ShowNaMaksa"), QStringLiteral("Zawsze pokaż zmaksymalizowane"), QKeySequence(), 0);
    AW_SaveWnd = akcja(QStringLiteral("AW_SaveWnd"), QStringLiteral("Zapisz wygląd okna"), QKeySequence(), 0);
    AW_EdycjaMenu = akcja(QStringLiteral("AW_EdycjaMenu"), QStringLiteral("Edycja menu"), QKeySequence(), 0);
    AW_EdycjaMenu->setToolTip(QStringLiteral("Edycja wyglądu menu podręcznego"));
    AW_EdycjaMenu->setVisible(false);
    AW_EdycjaMenu->setEnabled(false);
    AD_DrukDef = akcja(QStringLiteral("AD_DrukDef"), QStringLiteral("Wydruki definiowane"), QKeySequence(), 0);
    AD_DefineWydrDefF3F5F8 = akcja(QStringLiteral("AD_DefineWydrDefF3F5F8"), QStringLiteral("Definiuj automat. drukowanie formularzy"), QKeySequence(), 0);
    // Both bars start ticked. The ticks are set before the toggled signals are connected below, so
    // the panels are not touched while the window is still being put together.
    for (QAction* bar : {AW_IkonyVisible, AW_PasekStanu}) {
        bar->setCheckable(true);
        bar->setChecked(true);
    }
    AW_PokazPodsumowanie->setCheckable(true);
    AW_PokazPodsumowanie->setEnabled(false);
    AW_PokazPodsumowanie->setVisible(false);
    AW_ShowNaMaksa->setCheckable(true);
    Podlacz(AD_Druk, [this] { DrukujExecute(); });
    Podlacz(AS_Sort, [this] { RunSort(); });
    UtworzFiltr();
    Podlacz(AS_UstalFiltr, [this] { UstalFiltrExecute(); });
    Podlacz(AS_FiltrAktywny, [this] { FiltrAktywnyExecute(); });
    Podlacz(AD_DrukDef, [this] { CreatePMFiltr(); });
    Podlacz(AD_DefineWydrDefF3F5F8, [this] { UruchomHook(BrowseHooks.DefineWydrDefF3F5F8); });
    Podlacz(AW_EdycjaMenu, [this] { UruchomHook(BrowseHooks.EdycjaMenu); });
    // These two follow toggled and not the Podlacz route, so a setChecked call from code shows or
    // hides the bar just as a click does.
    connect(AW_IkonyVisible, &QAction::toggled, this, [this](bool on) { FP_przyciski->setVisible(on); });
    connect(AW_PasekStanu, &QAction::toggled, this, [this](bool on) { FSBmain->setVisible(on); });
    Podlacz(AW_PokazPodsumowanie, [this] { FPodsumowanie->Przelacz(); });
    // Ticking applies at once through WypelnijMDI; clearing the tick only passes on the setting
    // and leaves the window's present size alone.
    Podlacz(AW_ShowNaMaksa, [this] {
        TfRE_formaPozycjaRozmiary::SetMaksymalizuj(AW_ShowNaMaksa->isChecked());
        if (AW_ShowNaMaksa->isChecked())
            WypelnijMDI();
    });
    Podlacz(AW_SaveWnd, [this] { SaveWindowSettings(); });
    Podlacz(AS_Zlicz, [this] { RunZlicz(); });
    // Stays out of sight until EnableFiltrColActive supplies the column that the condition is
    // built from.
    AS_FiltrColActive->setCheckable(true);
    AS_FiltrColActive->setVisible(false);
    AS_FiltrColActive->setEnabled(false);
    FZaznaczanie->UstawAkcje(false);
    // The action is captured by value, so one shared handler can tell Zaznaczanie which of the
    // four was chosen.
    for (QAction* action : {AM_ZaznOdzn, AM_ZaznAll, AM_OdznAll, AM_OdwrocZazn})
        Podlacz(action, [this, action] { FZaznaczanie->Zaznaczanie(action); });
    Podlacz(AS_Refresh, [this] { Odswiez(); });
    Podlacz(AS_FiltrColActive, [this] { FNarzedzia->FiltrColActiveExecute(); });
    AW_ShowEdWindow->setEnabled(false);
    // The register has no window id to open with yet; SetWndIdRejOper supplies it and shows the
    // action.
    AD_PokazRejestr->setVisible(false);
    AD_PokazRejestr->setEnabled(false);
    // The four editing actions share one entry point and differ only in the key they pass on.
    Podlacz(AD_Pokaz, [this] { WykonajAkcjeEdycji(Global::F2); });
    Podlacz(AD_Dodaj, [this] { WykonajAkcjeEdycji(Global::F3); });
    Podlacz(AD_Popraw, [this] { WykonajAkcjeEdycji(Global::F5); });
    Podlacz(AD_Usun, [this] { WykonajAkcjeEdycji(Global::F8); });
    Podlacz(AZ_Zamknij, [this] { close(); });
    Podlacz(AZ_ZamknijWybierz, [this] { AZ_ZamknijWybierzExecute(); });
    // The dictionary result is set before done ends the window, so whatever done sets off already
    // finds it. Giving up is drCancel with mrCancel, while clearing is drClear with mrOk: the
    // modal result alone does not tell clearing from choosing.
    Podlacz(AZ_ZamknijRezygnuj, [this] {
        SetDictionaryResult(drCancel);
        done(mrCancel);
    });
    Podlacz(AZ_ZamknijWyczysc, [this] {
        SetDictionaryResult(drClear);
        done(mrOk);
    });
    FPM_ShowEdWindows = new QMenu(this);
    // The menu is of use only when edit windows are not modal. It is refreshed just before it
    // opens, so that it reflects the windows open at that moment.
    Podlacz(AW_ShowEdWindow, [this] {
        if (GetOknaEdModalne())
            return;
        OdswiezMenuOkienEd();
        // Under the button of the toolbar.
        const QToolButton* przycisk = FP_przyciski->findChild<QToolButton*>(QStringLiteral("SB_PokazOknoEd"));
        FPM_ShowEdWindows->popup(przycisk->mapToGlobal(QPoint(0, przycisk->height() + 4)));
    });
    Podlacz(AD_PokazRejestr, [this] {
        // Row ids are 64-bit but the register takes 32 bits. An id of 2147483647 still passes,
        // while 2147483648 is reported and refused, since the cast below would turn it into
        // another row's id.
        const int64_t id = GetIdDoRejOper();
        if (id < INT32_MIN || id > INT32_MAX) {
            BladOk(QStringLiteral("Identyfikator wiersza poza zakresem: ") + QString::number(id), 100);
            return;
        }
        if (EditRegister::PokazRejestrOper)
            // Both enumerations of the database kind keep one order.
            EditRegister::PokazRejestrOper(static_cast<biblStr::TRodzajBazyOkna>(FRodzajBazyOkna), FWndId_RejOper,
                                           static_cast<int32_t>(id));
    });
}

void TfRE_formaBazyProsta::Podlacz(QAction* AAction, const std::function<void()>& AHandler)
{
    FKlawisze->Podlacz(AAction, AHandler);
}

bool TfRE_formaBazyProsta::UruchomAkcje(QAction* AAction) { return FKlawisze->UruchomAkcje(AAction); }

bool TfRE_formaBazyProsta::AkcjeWstrzymane() const { return FKlawisze->AkcjeWstrzymane(); }

void TfRE_formaBazyProsta::GridDblClick() { FKlawisze->PodwojneKlikniecie(); }

// Zero means that the caller has no id of its own, and GetWindowIdRejOper supplies one. The action
// is shown in either case, so UtworzAkcje must have run first.
void TfRE_formaBazyProsta::SetWndIdRejOper(int32_t AWndId)
{
    FWndId_RejOper = AWndId != 0 ? AWndId : GetWindowIdRejOper();
    AD_PokazRejestr->setVisible(true);
    AD_PokazRejestr->setEnabled(true);
}

int64_t TfRE_formaBazyProsta::GetIdDoRejOper() const { return AktId(); }

// Works both ways: true hides and disables adding, amending and deleting, false brings them back.
// Viewing with F2 is left as it was unless PokazTez is set. Toolbar buttons follow on their own,
// because UtworzPanele ties them to the actions' changed signal.
void TfRE_formaBazyProsta::WylaczEdycje(bool Wylacz, bool PokazTez)
{
    QList<QAction*> actions{AD_Dodaj, AD_Popraw, AD_Usun};
    if (PokazTez)
        actions << AD_Pokaz;
    for (QAction* action : actions) {
        action->setEnabled(!Wylacz);
        action->setVisible(!Wylacz);
    }
}

// With FWlasneSprPraw set the answer is yes and SprawdzPrawo is not called. Otherwise
// FDisablePrawa is looked at, and WindowRights is asked last. ShowNoAccess travels through as
// AWithWindow.
bool TfRE_formaBazyProsta::MaPrawo(int32_t Right, bool ShowNoAccess) const
{
    return FWlasneSprPraw || SprawdzPrawo(GetWindowIdPraw(), Right, ShowNoAccess);
}

bool TfRE_formaBazyProsta::SprawdzPrawo(int32_t AWindowId, int32_t AActionId, bool AWithWindow) const
{
    return FDisablePrawa || WindowRights::JestPrawo(AWindowId, AActionId, AWithWindow);
}

// The base class sees a key only when KlawiszOkna returns false, so a key is not acted on twice.
void TfRE_formaBazyProsta::keyPressEvent(QKeyEvent* event)
{
    if (!FKlawisze->KlawiszOkna(*event))
        TfRE_formaPozycjaRozmiary::keyPressEvent(event);
}

// A grid key can arrive here twice. Qt first sends ShortcutOverride; accepting it stops the
// matching shortcut from firing and makes Qt deliver the key as an ordinary KeyPress, which then
// goes to KlawiszSiatki. An override that PrzejmijSkrot declines goes on to the base class, and
// the shortcut can still fire.
bool TfRE_formaBazyProsta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FDBGrid && event->type() == QEvent::ShortcutOverride
        && FKlawisze->PrzejmijSkrot(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (watched != FDBGrid || event->type() != QEvent::KeyPress)
        return TfRE_formaPozycjaRozmiary::eventFilter(watched, event);
    // True keeps the key from the grid; false lets the grid handle it itself.
    return FKlawisze->KlawiszSiatki(*static_cast<QKeyEvent*>(event));
}
