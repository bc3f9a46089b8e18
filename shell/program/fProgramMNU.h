#pragma once

#include "windows/main/fRE_MNU.h"

#include <memory>

class TKonfig;

// The program's configuration, made by the main window's start-up; kept by the caller.
struct TKonfiguracjaProgramu {
    TKonfiguracjaProgramu();
    ~TKonfiguracjaProgramu();
    std::unique_ptr<TKonfig> Konfig;
};

// The framework's own small program: the main window with the configuration of the system and the
// logged-in company, and nothing of the ERP's modules. A system database without the account "ADMIN" gets it,
// with the password its first user chooses, before the login. The configuration is the caller's, so that it
// outlives the window's disconnection at destruction.
class TfProgramMNU : public TfRE_MNU {
    Q_OBJECT

public:
    explicit TfProgramMNU(TKonfiguracjaProgramu& AKonfig, QWidget* AOwner = nullptr);

    void PrzygotujProgram() override;
    void TworzKonfiguracje() override;
    int32_t IdAdministratora() const override;

private:
    TKonfiguracjaProgramu& FKonfig;
};
