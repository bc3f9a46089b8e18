#pragma once

#include "system/session/LoginPotwierdzenie.h"
#include "windows/forms/csEZForm.h"

#include <QStringList>
#include <cstdint>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TDMsystem;
class TPolaLogowania;
class TfRE_MNU;

// "Logowanie": the login of the desktop programs, also the administrators-only login and the
// identification of a user without logging in (for confirmations).
class TfLogin : public TcsEZForm {
    Q_OBJECT

public:
    explicit TfLogin(TDMsystem& ADM, QWidget* AOwner = nullptr);
    ~TfLogin() override;

    // True when the window closed with OK: the user logged in and the firm connected where needed.
    bool Run(bool AcceptOnlyAdmin);
    // The identified user's id, 0 when cancelled.
    int32_t RunTlkoUstal(bool AOnlyConfirmAktUser, bool ACloseAppIfCancel, bool AOnlyAdmin);
    // Reads the command line: true when there were arguments and no named firm was missing.
    bool GetParams();

    void SetThisIsProgramStart(bool value) { FThisIsProgramStart = value; }
    void SetTrueMainForm(TfRE_MNU* value) { FTrueMainForm = value; }
    // The command line read by GetParams; the program's own arguments unless set.
    void SetArgumenty(const QStringList& value) { FArgumenty = value; }
    // How the window waits after bad logins.
    void SetCzekanie(const TCzekanie& value) { FPotwierdzenie.Czekanie = value; }
    uint16_t CountBadLogin() const { return FPotwierdzenie.CountBadLogin(); }
    bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const override;

    TDMsystem* pDM;

    QComboBox* CB_Firma;
    QLabel* L_firma;
    QFrame* P_I_firma;
    QFrame* P_uzyt;
    QLabel* L_LUzyt;
    QLineEdit* E_uzyt;
    QLabel* L_haslo;
    QLineEdit* E_haslo;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BB_Inne;
    QPushButton* BitBtn5;
    QTimer* TM_AutoLoad;

public slots:
    void reject() override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Potwierdz();
    void BB_InneClick();
    void LogowanieSerwisowe();
    void Przygotuj(bool AOnlyAdmin);
    void UstawNapisy(bool AOnlyAdmin);
    void WypelnijFirmy();
    void UstawWidocznoscFirm();
    void UstawDomyslne();
    // An administrators-only identification accepts administrators alone.
    bool AdministratorUstalony(int32_t AId);
    TfRE_MNU* GlowneOkno() const;

    TPotwierdzenieLogowania FPotwierdzenie;
    std::unique_ptr<TPolaLogowania> FPola;
    QStringList FArgumenty;
    bool FTylkoUstal = false;
    int32_t FTylkoUstalID_Uzytkownik = 0;
    bool FInneWidoczne = false;
    bool FAcceptOnlyAdmin = false;
    bool FCloseAppIfCancel = true;
    bool FThisIsProgramStart = false;
    bool FShowMe = true;
    TfRE_MNU* FTrueMainForm = nullptr;
};

// Makes the system data module log in and identify users through TfLogin, and the main window log in
// through TfLoginPanel in touch-panel mode.
void ZainstalujOknaLogowania();
