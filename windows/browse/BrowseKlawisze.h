#pragma once

#include <functional>

class QAction;
class QKeyEvent;
class TfRE_formaBazyProsta;

// The keys of a list window: its actions run behind their rights, the grid's keys reach the actions, and
// Esc, Enter and the double click follow the window's state.
class TBrowseKlawisze {
public:
    explicit TBrowseKlawisze(TfRE_formaBazyProsta& AOkno);

    // Binds the action's work behind its right check; a failure is shown, a silent abort ends it quietly.
    void Podlacz(QAction* AAction, const std::function<void()>& AHandler);
    // Runs the action when it is enabled and its right is granted; false when refused.
    bool UruchomAkcje(QAction* AAction);
    // An MDI child that loses activation suspends its actions, so that its shortcuts do not fire.
    void WstrzymajAkcje(bool AWstrzymaj) { FAkcjeWstrzymane = AWstrzymaj; }
    bool AkcjeWstrzymane() const { return FAkcjeWstrzymane; }
    // Esc closes a window shown by ShowModalWindow.
    void SetEscZamyka(bool Value) { FEscZamyka = Value; }
    // A key pressed in the grid; false when it is not the window's.
    bool KlawiszSiatki(const QKeyEvent& AKey);
    // Whether Esc in the grid is the window's key rather than a shortcut's.
    bool PrzejmijSkrot(const QKeyEvent& AKey) const;
    // Esc of the window; false for any other key.
    bool KlawiszOkna(const QKeyEvent& AKey);
    // A double click on a row: by the program's setting in a normal list, the choice in a dictionary.
    void PodwojneKlikniecie();

private:
    TfRE_formaBazyProsta& FOkno;
    bool FAkcjeWstrzymane = false;
    bool FAkcjaOdmowiona = false;
    bool FEscZamyka = false;
};
