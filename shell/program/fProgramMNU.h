#pragma once

#include "windows/main/fRE_MNU.h"

#include <memory>

class QTimer;
class TAlertButton;
class TKonfig;
class TTranslationMgr;
class TTransSpy;

// The program's configuration, made by the main window's start-up; kept by the caller.
struct TKonfiguracjaProgramu {
    TKonfiguracjaProgramu();
    ~TKonfiguracjaProgramu();
    std::unique_ptr<TKonfig> Konfig;
};

// The framework's own program: the main window with the configuration of the system and the logged-in
// company, the program's menu of the framework's windows, the alert button with its polling, and the data
// translations of the connected company. A system database without the account "ADMIN" gets it, with the
// password its first user chooses, before the login. The configuration is the caller's, so that it outlives
// the window's disconnection at destruction.
class TfProgramMNU : public TfRE_MNU {
    Q_OBJECT

public:
    explicit TfProgramMNU(TKonfiguracjaProgramu& AKonfig, QWidget* AOwner = nullptr);
    ~TfProgramMNU() override;

    void PrzygotujProgram() override;
    void UstawKatalogi(const QString& AIniFile = QString()) override;
    void TworzKonfiguracje() override;
    int32_t IdAdministratora() const override;
    void InicjalizacjaBazy() override;
    void WczytajUstawienia() override;
    void PoZmianieFirmy() override;

    // The icons of the bar when the user has not chosen any.
    static const QStringList DomyslneIkony;
    // The alerts' polling interval.
    static constexpr int InterwalAlertow = 30000;

    TAlertButton* AlertButton() const { return FAlertButton; }
    QTimer* T_Alerty = nullptr;

    // "Pomoc na temat": the help of the active window, else the program's.
    void PomocNaTemat();
    void DaneFirmy();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UstawAkcjePaska();
    void PrzygotujTlumaczenia();
    void ZwolnijTlumaczenia();

    TKonfiguracjaProgramu& FKonfig;
    TAlertButton* FAlertButton = nullptr;
    std::unique_ptr<TTranslationMgr> FTlumaczenia;
    // The periodic check of the company's open transactions, as the company's configuration sets it.
    std::unique_ptr<TTransSpy> FMonitorTransakcji;
};
