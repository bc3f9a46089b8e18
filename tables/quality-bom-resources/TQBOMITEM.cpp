#include "tables/generated/quality-bom-resources.h"

#include "database/vhFields.h"

TQBOMITEM::TBomItemType TQBOMITEM::BomItemType() const
{
    // Phantom ids start above 10000; lower ids are goods cards.
    return ID_FANTOM->AsInteger() > 10000 ? bitFantom : bitKartoteka;
}
