#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <cstdint>

// The hook for extra operations on trade documents. The module that owns them derives from it; this base
// does nothing and handles no key.
class TOperNaDokGM {
public:
    TOperNaDokGM() = default;
    virtual ~TOperNaDokGM() = default;
    TOperNaDokGM(const TOperNaDokGM&) = delete;
    TOperNaDokGM& operator=(const TOperNaDokGM&) = delete;

    // The document kind, document group and header table the hook works on.
    virtual void UstawDaneDok(int32_t AId_RodzajDok, int32_t AId_GrupaDok, int32_t ABazaNagl)
    {
        Q_UNUSED(AId_RodzajDok);
        Q_UNUSED(AId_GrupaDok);
        Q_UNUSED(ABazaNagl);
    }
    // True when the key pressed on the document (header and item ids) was handled.
    virtual bool ObsKlDok(Global::Tklawisz AKl, int32_t AID_Nagl, int32_t AId_Poz)
    {
        Q_UNUSED(AKl);
        Q_UNUSED(AID_Nagl);
        Q_UNUSED(AId_Poz);
        return false;
    }
};
