/*
 * Points Fkalk at the calculator being constructed and answers a request for an interest-note
 * object with null.
 */
#include "shell/program/KalkulatorProgramu.h"

#include "shell/calculators/notaOdsetkowa.h"

TKalkulatorProgramu::TKalkulatorProgramu(QWidget* AOwner) : TFkalk(AOwner)
{
    Fkalk = this;
}

TKalkulatorProgramu::~TKalkulatorProgramu() = default;

std::unique_ptr<TobNotaOdsetkowa> TKalkulatorProgramu::CreateObNotaOdsetkowa() { return nullptr; }
