#pragma once

#include <cstdint>

// The table definitions of the saved filters, registered once per program run.
namespace UserFilter {

int32_t DefId_FILTRDEF();
int32_t DefId_FILTRDEF_USER();

} // namespace UserFilter
