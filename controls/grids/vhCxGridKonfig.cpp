/*
 * Reads the export-format choice from the configuration, testing for null first.
 */
#include "controls/grids/vhCxGridHooks.h"

#include "system/config/Konfiguracja.h"

bool vhCxGridNativeExportFormat() { return Konfig == nullptr || Konfig->NatywnyFormatDlaEksportuZTabZaawansowanej(); }
