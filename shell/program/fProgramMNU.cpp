#include "shell/program/fProgramMNU.h"

#include "foundation/system/biblStr.h"
#include "system/config/Konfiguracja.h"

TKonfiguracjaProgramu::TKonfiguracjaProgramu() = default;
TKonfiguracjaProgramu::~TKonfiguracjaProgramu() = default;

TfProgramMNU::TfProgramMNU(TKonfiguracjaProgramu& AKonfig, QWidget* AOwner) : TfRE_MNU(AOwner), FKonfig(AKonfig)
{
}

void TfProgramMNU::PrzygotujProgram()
{
    biblStr::NazwaProgramu = QStringLiteral("Lumerak QOR");
    biblStr::NazwaWOknieLogowania = biblStr::NazwaProgramu;
}

void TfProgramMNU::TworzKonfiguracje() { FKonfig.Konfig = std::make_unique<TKonfig>(); }
