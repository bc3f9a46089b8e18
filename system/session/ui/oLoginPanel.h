#pragma once

#include "shell/touch/RE_FormaPanelPodstawa.h"
#include "system/session/LoginPotwierdzenie.h"

#include <QStringList>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class TDMsystem;
class TPolaLogowania;

// "Logowanie" of the touch-screen programs: the login on a full-screen panel with large fonts; the right
// button confirms, the left one leaves, the centre one shows the on-screen keyboard.
class TfLoginPanel : public TfRE_FormaPanelPodstawa {
    Q_OBJECT

public:
    explicit TfLoginPanel(TDMsystem& ADM, QWidget* AOwner = nullptr);
    ~TfLoginPanel() override;

    // True when the panel was left with OK: the user logged in and the firm connected where needed.
    bool Run();
    // A new login on a running panel: empty fields and the firm list locked.
    bool User();
    // The identified user's id, 0 when cancelled.
    int32_t RunTlkoUstal(bool AOnlyConfirmAktUser, bool ACloseAppIfCancel);
    // Cancel without showing when the command line locked the firm choice to a firm that is missing.
    int ShowModal() override;

    void SB_RightClick() override;
    void SB_LeftClick() override;
    void SB_CentClick() override;

    void SetThisIsProgramStart(bool value) { FThisIsProgramStart = value; }
    bool ThisIsProgramStart() const { return FThisIsProgramStart; }
    // Identifying for the trade module: the firm is not chosen here.
    void SetUstalanieZGM(bool value) { fUstalanieZGM = value; }
    bool ForceCursorEnabled() const { return FForceCursorEnabled; }
    void SetForceCursorEnabled(bool value) { FForceCursorEnabled = value; }
    // The command line read by Run; the program's own arguments unless set.
    void SetArgumenty(const QStringList& value) { FArgumenty = value; }
    // How the panel waits after bad logins.
    void SetCzekanie(const TCzekanie& value) { FPotwierdzenie.Czekanie = value; }
    uint16_t CountBadLogin() const { return FPotwierdzenie.CountBadLogin(); }

    TDMsystem* pDM;

    QLabel* L_Tytul;
    QLabel* L_Wersja;
    QLabel* L_Firma;
    QComboBox* CB_Firma;
    QLineEdit* E_uzyt;
    QLineEdit* E_haslo;
    QTimer* TM_AutoLoad;

public slots:
    void done(int r) override;

private:
    void Przygotuj();
    void WypelnijFirmy();
    void UstawWidocznoscFirm();
    void UstawDomyslne();
    void UstawWersje();
    void GetParams();

    TPotwierdzenieLogowania FPotwierdzenie;
    std::unique_ptr<TPolaLogowania> FPola;
    QStringList FArgumenty;
    bool FTylkoUstal = false;
    int32_t FTylkoUstalID_Uzytkownik = 0;
    bool FCloseAppIfCancel = true;
    bool FThisIsProgramStart = false;
    bool FShowMe = true;
    bool FForceCursorEnabled = false;
    bool fUstalanieZGM = false;
};
