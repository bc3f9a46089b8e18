#include "tables/generated/import-feature-asset-device.h"

#include "database/vhFields.h"

// A valuation is fully depreciated when its depreciation equals its value exactly (NULL reads as 0).

bool TQSRODEKTRWALYWART::JestUmorzenieBIL(Currency aWartoscOdzyskana) const
{
    return UMORZENIEBIL->AsCurrency() == WARTOSCBIL->AsCurrency() - aWartoscOdzyskana;
}

bool TQSRODEKTRWALYWART::JestUmorzeniePOD() const { return UMORZENIEPOD->AsCurrency() == WARTOSCPOD->AsCurrency(); }

bool TQSRODEKTRWALYWART::JestUmorzenieWAL() const { return UMORZENIEWAL->AsCurrency() == WARTOSCWAL->AsCurrency(); }
