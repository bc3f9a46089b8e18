#pragma once

#include "shell/calculators/oKalk.h"

// The program's calculator: the framework keeps no interest tables, so it has no interest-note page.
class TKalkulatorProgramu : public TFkalk {
    Q_OBJECT

public:
    explicit TKalkulatorProgramu(QWidget* AOwner = nullptr);
    ~TKalkulatorProgramu() override;

    std::unique_ptr<TobNotaOdsetkowa> CreateObNotaOdsetkowa() override;
};
