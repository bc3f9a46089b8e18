#pragma once

#include "print/engine/PrintManager.h"

// The test printout of a text printer's control codes: densities, bold, italics and Polish letters.
class TTestPrintTxt : public TPrintManager {
public:
    explicit TTestPrintTxt(QObject* aOwner = nullptr);

    void DefinePrint() override;
};
