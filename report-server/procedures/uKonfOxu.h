#pragma once

// The firm settings of the invoicing module that the defined procedures read. The configuration module
// that loads them from the firm's parameters is not part of this program: the values are process-wide,
// set by whoever knows them, with the firm parameters' defaults.
class TkonfOxu {
public:
    // Firm parameter 2263: a defined procedure is created but not run.
    static bool GetNieWykonujProcDef();
    static void SetNieWykonujProcDef(bool value);
};
