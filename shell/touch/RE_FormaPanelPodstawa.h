#pragma once

#include "foundation/settings/propSaver.h"
#include "platform/rtl/Currency.h"
#include "shell/touch/Klawiatura.h"
#include "windows/forms/MWform.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;
class TvhQuery;

// How a touch panel was left.
enum TReturnActionPanel : uint8_t { rapNone, rapRight, rapCent, rapLeft, rapOk };

// Marks the saved settings of the touch panels.
class TpropSaverFPP : public TpropSaver {
    Q_OBJECT

public:
    using TpropSaver::TpropSaver;
};

// The base of the full-screen windows of touch-screen workstations: a cream edit area (P_Edycja) for the
// descendant's controls, big buttons below, a buffer that collects a barcode scanner's keystrokes, the
// on-screen keyboard and the touch calculator. The workstation's row of PANELDOTYKOWY decides whether the
// mouse cursor shows. Made in two steps: the constructor builds the window, Inicjuj then runs the
// virtual steps (ids, layout, saved properties, panel settings), so that a descendant's overrides take
// part; showing the panel runs Inicjuj when its creator did not.
class TfRE_FormaPanelPodstawa : public TMWform {
    Q_OBJECT

public:
    // Refocusing the scanner buffer after it lost the focus.
    static constexpr int OpoznienieBufora = 200;

    explicit TfRE_FormaPanelPodstawa(QWidget* AOwner = nullptr);
    ~TfRE_FormaPanelPodstawa() override;

    // The second step of the making; runs once.
    void Inicjuj();
    // Shows the mouse cursor whatever hid it; a panel's own showing then undoes nothing more.
    static void WlaczKursor();

    // Shows the panel modally and tells which way it was left.
    TReturnActionPanel ShowPanel();
    // Panels do not count as open modal forms.
    int ShowModal() override;

    virtual void SB_CentClick();
    virtual void SB_LeftClick();
    virtual void SB_RightClick();
    virtual void LoadWindowProps();
    virtual void SaveWindowProps();
    virtual void BeforeShowPanel();
    // Enter ended a non-empty scan; its text is BuforKlawiatury.
    virtual void BuforEntered();
    virtual void SetWindowLayout();
    virtual void ReadPanelSettings();
    virtual void InitWindowId();
    virtual void InitStoreSettings();
    // Runs each time the panel becomes the active window.
    virtual void FormActivate();

    // A large message; the scanner's input is off while it stands.
    void ShowKomunikat(const QString& AText, int AValue);
    // Shows the on-screen keyboard, or removes it when it is shown.
    void ToggleKlawiatura();
    // The touch calculator over the value; its result.
    Currency ShowKalkulator(Currency AValue);
    void ClearBufor();

    bool BuforActive() const { return FBuforActive; }
    void SetBuforActive(bool value);
    QString BuforKlawiatury() const;
    int32_t WindowId() const { return FWindowId; }
    void SetWindowId(int32_t value) { FWindowId = value; }
    int32_t UserId() const { return FUserId; }
    void SetUserId(int32_t value) { FUserId = value; }
    QString StoreDirectory() const { return FStoreDirectory; }
    void SetStoreDirectory(const QString& value) { FStoreDirectory = value; }
    TReturnActionPanel ReturnActionPanel() const { return fReturnActionPanel; }
    // The shown on-screen keyboard, null when none is.
    TPanelKlawiatura* Klawiatura() const { return fKlawiatura; }
    // Whether this panel keeps the mouse cursor hidden.
    bool KursorUkryty() const { return FKursorUkryty; }
    // The buffer's refocusing step, run by TimerBufor.
    void TimerBuforTimer();

    QLineEdit* Bufor;
    QTimer* TimerBufor;
    QFrame* P_Main;
    QPushButton* SB_Left;
    QPushButton* SB_Cent;
    QPushButton* SB_Right;
    QPushButton* SB_Kalkulator;
    QFrame* P_Window;
    QFrame* P_Edycja;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    TReturnActionPanel fReturnActionPanel = rapNone;

private:
    void UstawWynik(TReturnActionPanel AWynik);
    void RysujTlo();
    // Places the bottom buttons after a change of their captions or of the panel's size.
    void UlozPrzyciski();
    void UstawKoloryEdycji(QWidget* ARodzic);
    void UstawTylkoDoOdczytu(QWidget* ARodzic, bool ATylko);
    // True when the buffer took the key.
    bool KlawiszBufora(QKeyEvent* AKlawisz);
    // Enter moves to the next control, Shift+Enter to the previous one.
    void KlawiszFormy(QObject* AWatched, const QKeyEvent* AKlawisz);
    void KlawiszPuszczonyBufora(QKeyEvent* AKlawisz);
    void PokazKursor();
    void UkryjKursor();

    QString FStoreDirectory;
    int32_t FUserId = 0;
    int32_t FWindowId = 0;
    bool FBuforActive = false;
    QString BuforName;
    QPointer<TPanelKlawiatura> fKlawiatura;
    std::unique_ptr<TvhQuery> fQStanow;
    TpropSaverFPP* FPropSaver = nullptr;
    bool fJestControl = false;
    bool fJestAlt = false;
    bool FKursorUkryty = false;
    bool FZainicjowany = false;
};
