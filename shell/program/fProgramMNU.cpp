#include "shell/program/fProgramMNU.h"

#include "foundation/system/biblStr.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/ProgramInfo.h"

namespace {

// The installation's administrator account: the first user of a new system database.
constexpr int32_t IdAdministratora = 1;

} // namespace

TKonfiguracjaProgramu::TKonfiguracjaProgramu() = default;
TKonfiguracjaProgramu::~TKonfiguracjaProgramu() = default;

TfProgramMNU::TfProgramMNU(TKonfiguracjaProgramu& AKonfig, QWidget* AOwner) : TfRE_MNU(AOwner), FKonfig(AKonfig)
{
}

void TfProgramMNU::PrzygotujProgram()
{
    ProgramInfo::UstawIdentyfikatorProgramu(ProgramInfo::CzytajIdentyfikatorProgramu());
    biblStr::NazwaProgramu = QStringLiteral("Lumerak QOR");
    biblStr::NazwaWOknieLogowania = biblStr::NazwaProgramu;
}

void TfProgramMNU::PolaczZBaza()
{
    TfRE_MNU::PolaczZBaza();
    DMsystem->SetIdAdministratora(IdAdministratora);
    DMsystem->CheckAdminExists();
}

void TfProgramMNU::TworzKonfiguracje() { FKonfig.Konfig = std::make_unique<TKonfig>(); }
