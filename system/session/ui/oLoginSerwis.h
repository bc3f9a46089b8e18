#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TDMsystem;
class TLoginSerwis;

// "Logowanie serwisowe": a service technician logs in with a registered service password, or registers
// (renews) it from a service code typed in or read from a file.
class TfLoginSerwis : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TfLoginSerwis(TDMsystem& ADM, QWidget* AOwner = nullptr);
    ~TfLoginSerwis() override;

    // Logs the technician in; true when the window closed with OK.
    bool Run();
    // Identifies the technician's service account without logging in; AID_Uzytkownik is 0 when cancelled.
    bool RunTylkoUstal(int32_t& AID_Uzytkownik);

    void BBzapiszClick(QObject* Sender) override;
    bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const override;
    // Asks for the code file; the open dialog unless set.
    std::function<QString(QWidget*)> WybierzPlik;

    TDMsystem* pDM;
    QLabel* L_Rodzaj;
    QComboBox* CB_Rodzaj;
    QLabel* L_haslo;
    QLineEdit* E_haslo;
    QLabel* L_Kod;
    QLineEdit* E_Kod;
    QPushButton* B_Dyskietka;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CB_RodzajChange();
    void B_DyskietkaClick();
    void Logowanie();

    std::unique_ptr<TLoginSerwis> FLoginSerwis;
    bool FTylkoUstal = false;
    int32_t FTylkoUstalID_Uzytkownik = 0;
};
