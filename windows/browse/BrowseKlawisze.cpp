/*
 * Turns grid keys, Esc and double clicks of a list window into runs of its actions. Podlacz wraps
 * an action's work in the suspension test, the right check and the error message, so a key and a
 * menu click pass the same gate. UruchomAkcje triggers the action and learns through
 * FAkcjaOdmowiona whether that wrapper refused. KlawiszSiatki and PodwojneKlikniecie choose the
 * action, while KlawiszOkna decides what Esc ends.
 */
#include "windows/browse/BrowseKlawisze.h"

#include "controls/grids/KrDBGrid.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "windows/browse/BrowseNarzedzia.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>

TBrowseKlawisze::TBrowseKlawisze(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

void TBrowseKlawisze::Podlacz(QAction* AAction, const std::function<void()>& AHandler)
{
    // However the action runs (key, button, menu), its right is asked first and its failure is shown.
    QObject::connect(AAction, &QAction::triggered, &FOkno, [this, AAction, AHandler] {
        // A signal returns nothing, so the refusal is left in FAkcjaOdmowiona for UruchomAkcje to
        // read.
        if (FAkcjeWstrzymane) {
            FAkcjaOdmowiona = true;
            return;
        }
        // An action without data gives 0 here and runs without a right check.
        const int right = AAction->data().toInt();
        if (right != 0 && !FOkno.MaPrawo(right, true)) {
            FAkcjaOdmowiona = true;
            return;
        }
        try {
            // Exceptions stop here, because they must not travel through Qt's signal delivery. A
            // handler that fails or aborts does not count as refused.
            AHandler();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            BladOk(ExceptionMessage(e), 100);
        }
    });
}

bool TBrowseKlawisze::UruchomAkcje(QAction* AAction)
{
    if (!AAction->isEnabled() || FAkcjeWstrzymane)
        return false;
    // Cleared first, so that an earlier refusal is not read as this one. The handler runs inside
    // trigger(), so the flag is already final on the next line.
    FAkcjaOdmowiona = false;
    AAction->trigger();
    return !FAkcjaOdmowiona;
}

void TBrowseKlawisze::PodwojneKlikniecie()
{
    // A double click on the titles belongs to sorting.
    const TKrDBGrid* grid = FOkno.DBGrid();
    const QPoint cursor = grid->viewport()->mapFromGlobal(QCursor::pos());
    // The titles lie above the viewport, so a click on them has a negative y in viewport
    // coordinates.
    if (grid->horizontalHeader()->isVisible() && cursor.y() < 0)
        return;
    if (FOkno.StanOkna() == soSlownik) {
        UruchomAkcje(FOkno.AZ_ZamknijWybierz);
    } else if (FOkno.StanOkna() == soNormal && Konfig != nullptr) {
        const TFunkcjaDblClick funkcja = Konfig->ObsFunkcjaDblClick();
        // Any setting other than fdcPokaz opens the row for editing.
        UruchomAkcje(funkcja == fdcPokaz ? FOkno.AD_Pokaz : FOkno.AD_Popraw);
    }
}

bool TBrowseKlawisze::KlawiszOkna(const QKeyEvent& AKey)
{
    if (AKey.key() != Qt::Key_Escape || AKey.modifiers() != Qt::NoModifier)
        return false;
    // While the user filter is on, Esc switches it off.
    if (FOkno.AS_FiltrAktywny->isChecked()) {
        // Triggering a checkable action turns its check off before the handler runs.
        UruchomAkcje(FOkno.AS_FiltrAktywny);
        return true;
    }
    // Esc cancels a dictionary run ("Zrezygnuj i zamknij") or closes a window shown by ShowModalWindow;
    // anywhere else it is used up.
    if (FOkno.StanOkna() == soSlownik) {
        // The result is set before the window closes, since the dictionary's caller reads it as
        // soon as the modal run ends.
        FOkno.SetDictionaryResult(drCancel);
        FOkno.done(mrCancel);
    } else if (FEscZamyka) {
        FOkno.done(mrCancel);
    }
    return true;
}

bool TBrowseKlawisze::PrzejmijSkrot(const QKeyEvent& AKey) const
{
    // While the user filter is on, Esc is the window's key (it switches the filter off), not a shortcut's.
    return AKey.key() == Qt::Key_Escape && AKey.modifiers() == Qt::NoModifier && FOkno.AS_FiltrAktywny->isChecked();
}

bool TBrowseKlawisze::KlawiszSiatki(const QKeyEvent& AKey)
{
    // Only Shift and Ctrl are kept, so Insert on the numeric keypad, which carries a modifier of
    // its own, works like the main one.
    const Qt::KeyboardModifiers modifiers = AKey.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QAction* action = nullptr;
    if (AKey.key() == Qt::Key_Insert) {
        if (modifiers == Qt::NoModifier)
            action = FOkno.AM_ZaznOdzn;
        else if (modifiers == Qt::ShiftModifier)
            action = FOkno.AM_ZaznAll;
        else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            action = FOkno.AM_OdznAll;
        else
            action = FOkno.AM_OdwrocZazn;
    } else if (AKey.key() == Qt::Key_L && modifiers == Qt::ControlModifier) {
        action = FOkno.AS_Zlicz;
    } else if (AKey.key() == Qt::Key_F7 && modifiers == Qt::ControlModifier) {
        action = FOkno.AS_FiltrAktywny;
    } else if (AKey.key() == Qt::Key_F7 && modifiers == Qt::ShiftModifier) {
        // The switch turns before it runs, as a click on it would.
        QAction* tylkoAktywne = FOkno.AS_FiltrColActive;
        if (tylkoAktywne->isEnabled())
            tylkoAktywne->setChecked(!tylkoAktywne->isChecked());
        // Called directly and not through UruchomAkcje, which would pass over a disabled switch in
        // silence; this way the user is told that the function is inactive.
        FOkno.FNarzedzia->FiltrColActiveExecute();
        return true;
    } else if (AKey.modifiers() != Qt::NoModifier) {
        // The full modifier set counts here: Alt+F3, for example, is not the window's key.
        return false;
    }
    // The value -1 skips the plain keys when a combination above has already chosen. Ctrl+F7 keeps
    // AS_FiltrAktywny and does not fall into the F7 case.
    switch (action != nullptr ? -1 : AKey.key()) {
    case -1:
        break;
    case Qt::Key_F11:
        action = FOkno.AS_Refresh;
        break;
    case Qt::Key_F4:
        action = FOkno.AS_Sort;
        break;
    case Qt::Key_F7:
        action = FOkno.AS_UstalFiltr;
        break;
    case Qt::Key_F9:
        action = FOkno.AD_Druk;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a dictionary Enter makes the choice, in a normal list it shows the row, and in any
        // other state the key is left to the grid. F2 shows the row without asking the state.
        if (FOkno.StanOkna() == soSlownik) {
            FOkno.AZ_ZamknijWybierzExecute();
            return true;
        }
        if (FOkno.StanOkna() != soNormal)
            return false;
        action = FOkno.AD_Pokaz;
        break;
    case Qt::Key_F2:
        action = FOkno.AD_Pokaz;
        break;
    case Qt::Key_F3:
        action = FOkno.AD_Dodaj;
        break;
    case Qt::Key_F5:
        action = FOkno.AD_Popraw;
        break;
    case Qt::Key_F8:
        action = FOkno.AD_Usun;
        break;
    default:
        return false;
    }
    // The key is used up even when the action is disabled or refused.
    UruchomAkcje(action);
    return true;
}
