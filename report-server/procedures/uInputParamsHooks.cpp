/*
 * Defines the three process-wide hooks, empty until a program assigns them.
 */
#include "report-server/procedures/uInputParamsHooks.h"

namespace InputParamsHooks {

TInputParamsWindow InputParamsWindow;
TReadParamsValues ReadParamsValues;
TSaveParamsValues SaveParamsValues;

} // namespace InputParamsHooks
