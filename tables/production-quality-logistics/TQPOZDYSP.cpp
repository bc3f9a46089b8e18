/*
 * Tests single bits of a switch value: bit 0 and bit 1 are independent, so 3 passes both tests.
 */
#include "tables/generated/production-quality-logistics.h"

bool TQPOZDYSP::SprPozDyspCreatedByJL(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x1) == 0x1;
}

bool TQPOZDYSP::SprPozDyspCreatedByZamOdbRez(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x2) == 0x2;
}
