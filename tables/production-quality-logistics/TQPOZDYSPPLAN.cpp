/*
 * Tests bit 0 and ignores the others: 5 passes, 4 does not.
 */
#include "tables/generated/production-quality-logistics.h"

bool TQPOZDYSPPLAN::SprCreatedByJL(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x1) == 0x1;
}
