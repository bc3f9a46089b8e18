#pragma once

#include "platform/rtl/Exception.h"
#include "windows/forms/MWform.h"

#include <QPoint>
#include <cstdint>
#include <functional>
#include <utility>

class QKeyEvent;
class QPushButton;

// The keys that move the focus between fields.
enum TNavigationKey : uint8_t { nkEnter, nkUpDnArrows, nkCtrlTab };
using TNavigationKeys = uint8_t; // bit per TNavigationKey

constexpr TNavigationKeys NavigationKeysAll = (1u << nkEnter) | (1u << nkUpDnArrows) | (1u << nkCtrlTab);

constexpr bool HasNavigationKey(TNavigationKeys keys, TNavigationKey key) { return (keys & (1u << key)) != 0; }

// The program-wide switch of keyboard navigation and the keys new forms navigate with. An in-grid editor
// turns the switch off while it needs Enter and the arrows, which gives every open navigation form back
// the default button and key preview it had by design.
class TcsEZFormOptions {
public:
    virtual ~TcsEZFormOptions() = default;
    // Enabled, with all three navigation keys.
    virtual void Init();

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    TNavigationKeys DefaultNavigationKeys() const { return FDefaultNavigationKeys; }
    // Open forms keep their keys.
    void SetDefaultNavigationKeys(TNavigationKeys Value) { FDefaultNavigationKeys = Value; }

private:
    bool FEnabled = true;
    TNavigationKeys FDefaultNavigationKeys = NavigationKeysAll;
};
TcsEZFormOptions& GetcsEZFormOptions();

// Placed on a form, it gives the form its navigation keys.
class TcsEZKeys : public QObject {
    Q_OBJECT

public:
    explicit TcsEZKeys(QObject* AOwner = nullptr) : QObject(AOwner) {}

    TNavigationKeys NavigationKeys() const { return FNavigationKeys; }
    void SetNavigationKeys(TNavigationKeys Value) { FNavigationKeys = Value; }

private:
    TNavigationKeys FNavigationKeys = NavigationKeysAll;
};

// The dialog base with keyboard navigation: Enter (Shift+Enter backwards), the up/down arrows in line
// edits and Ctrl+Tab move between the form's fields, and Ctrl+Shift+K opens the calculator. While Enter
// navigates, the form's default button is not default. The form sees the keys of its controls first
// while KeyPreview is on; descendants build their controls in their constructors, and the form takes
// its default button, key preview and keys from them when it is first polished (before it is shown).
class TcsEZForm : public TMWform {
    Q_OBJECT

public:
    explicit TcsEZForm(QWidget* AOwner = nullptr);

    // Makes a form; a failure of the making is shown in a box "Błąd" and ends in a silent abort.
    template <class TForm, class... Args>
    static TForm* PCreate(Args&&... args)
    {
        try {
            return new TForm(std::forward<Args>(args)...);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            ShowCreateError(e.Message());
            Abort();
        }
    }

    TNavigationKeys NavigationKeys() const { return FNavigationKeys; }
    void SetNavigationKeys(TNavigationKeys Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    bool JestShift() const { return FJestShift; }

    // Whether the key may move the focus away from the control.
    virtual bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const;
    // Clicks the remembered default button.
    virtual void SelectDefaultBtn();
    virtual void PokazKalkulator();
    // Opens the calculator for the number field in focus; its result goes into the field after OK.
    virtual void KalkulatorDoPola(const QPoint& AScreenPoint);

    // The form's own key handlers, run before navigation. OnKeyDown gets every key, OnKeyPress every typed
    // character (carriage return for Enter, line feed for Ctrl+Enter); a key set to 0 or a null character
    // stops the key there.
    std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(QChar& Key)> OnKeyPress;

    friend class TcsEZFormOptions;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EnterStepOnGrid = false;
    bool FNotSelectNextFromMemo = false;
    bool NotEnabledNextFocus = false;

private:
    static void ShowCreateError(const QString& AMessage);
    void Setup();
    bool EZKeyDown(QKeyEvent* event);
    bool EZKeyPress(QKeyEvent* event);
    // Enter without Shift, Ctrl or Alt clicks the push button that has the focus, before the form's key
    // handling sees it: a focused button is pressed by Enter even while Enter navigates.
    bool PressFocusedButton(QKeyEvent* event);
    bool MemoKeepsEnter(QWidget* Ctrl) const;
    // A DB grid: a view over a data set.
    static bool IsDBGrid(const QWidget* Ctrl);
    // An editor a grid opened inside itself.
    bool IsGridEditor(const QWidget* Ctrl) const;
    // The number field the calculator may write into; null when the focused control is none.
    QWidget* EditableNumberField() const;

    bool FSetUp = false;
    bool FJestShift = false;
    TNavigationKeys FNavigationKeys = NavigationKeysAll;
    QPushButton* FOldDefaultBtn = nullptr;
    bool FOldKeyPreview = false;
    bool FKeyPreview = false;
};

// The edit-line of dialogs: editing controls show the inactive-field colour and the active-field colour
// while they have the focus (zg_InterfaceProp). A control tagged 999 keeps the colour it was given, and a
// control whose colour is neither keeps it too.
class TformEdycjaPodstawa : public TcsEZForm {
    Q_OBJECT

public:
    // The tag of a control that keeps its own colour.
    static constexpr int TagOwnColor = 999;

    explicit TformEdycjaPodstawa(QWidget* AOwner = nullptr);

    // Runs at every activation, also of the form as an MDI child; descendants call it first.
    virtual void FormActivate();
    virtual void ZmienKolorKontrolki(QWidget* Control, const QColor& OldColor, const QColor& NewColor);
    // Colours the control and watches its focus (once); descends into containers.
    virtual void UstawEnterExit(QWidget* Control, bool KeepColor);
    virtual void UstawWszystkieEnterExit(QWidget* Owner);
    virtual void OnEnterControl(QObject* Sender);
    virtual void OnExitControl(QObject* Sender);

    // The background colour of an editing control.
    static QColor ControlColor(const QWidget* Control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
