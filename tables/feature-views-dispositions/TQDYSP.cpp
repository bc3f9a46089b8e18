#include "tables/generated/feature-views-dispositions.h"

#include "database/vhFields.h"

bool TQDYSP::SprPrzelacznikCreatedByDok(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x4) == 0x4;
}

bool TQDYSP::SprPrzelacznikWZDOFWZ(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x20) == 0x20;
}

bool TQDYSP::SprPrzelacznikRecznaZmianaStanu(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x1) == 0x1;
}

bool TQDYSP::RECZNAZMIANASTANU_Modified() const
{
    // A new row, or a switch that was empty when read, has no old value: it counts as no bit set.
    const QVariant old = PRZELACZNIK1->OldValue();
    const int32_t before = old.isNull() ? 0 : old.toInt();
    return SprPrzelacznikRecznaZmianaStanu(PRZELACZNIK1->AsInteger()) != SprPrzelacznikRecznaZmianaStanu(before);
}
