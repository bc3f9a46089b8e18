#pragma once

#include "foundation/forms/XPForm.h"

#include <cstdint>

class QKeyEvent;

// The keys that move the focus between fields.
enum TNavigationKey : uint8_t { nkEnter, nkUpDnArrows, nkCtrlTab };
using TNavigationKeys = uint8_t; // bit per TNavigationKey

constexpr TNavigationKeys NavigationKeysAll = (1u << nkEnter) | (1u << nkUpDnArrows) | (1u << nkCtrlTab);

// The program-wide switch of keyboard navigation; an in-grid editor turns it off while it needs the keys.
class TcsEZFormOptions {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

private:
    bool FEnabled = true;
};
TcsEZFormOptions& GetcsEZFormOptions();

// The dialog base with keyboard navigation: Enter (Shift+Enter backwards), the up/down arrows in line
// edits and Ctrl+Tab move between the form's fields. The form sees the keys before its controls.
class TcsEZForm : public TXPForm {
    Q_OBJECT

public:
    explicit TcsEZForm(QWidget* AOwner = nullptr);
    ~TcsEZForm() override;

    TNavigationKeys NavigationKeys() const { return FNavigationKeys; }
    void SetNavigationKeys(TNavigationKeys value) { FNavigationKeys = value; }

    // Whether the key may move the focus away from the control.
    virtual bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EnterStepOnGrid = false;
    bool FNotSelectNextFromMemo = false;
    bool NotEnabledNextFocus = false;

private:
    bool EZKeyDown(QKeyEvent* event);
    bool MemoKeepsEnter(QWidget* Ctrl) const;

    TNavigationKeys FNavigationKeys = NavigationKeysAll;
};

// The edit-line of dialogs: descendants get activation through FormActivate.
class TformEdycjaPodstawa : public TcsEZForm {
    Q_OBJECT

public:
    explicit TformEdycjaPodstawa(QWidget* AOwner = nullptr);

    virtual void FormActivate();

protected:
    bool event(QEvent* event) override;
};
