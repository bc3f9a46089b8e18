#include "shell/program/fProgramMNU.h"

#include "foundation/system/biblStr.h"
#include "system/config/Konfiguracja.h"
#include "system/session/ProgramInfo.h"

namespace {

// The account the framework's own installation gives its administrator unless its settings name another.
constexpr int32_t DomyslneIdAdministratora = 1;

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

int32_t TfProgramMNU::IdAdministratora() const
{
    const int32_t id = TfRE_MNU::IdAdministratora();
    return id > 0 ? id : DomyslneIdAdministratora;
}

void TfProgramMNU::TworzKonfiguracje() { FKonfig.Konfig = std::make_unique<TKonfig>(); }
